// The build in named steps: read Unihan and the lists, pick the characters,
// make one row per reading (readings, strokes, elements, marks), put the rows
// in dictionary order, write.
#include "DictionaryBuilder.h"

#include "Commonness.h"
#include "Database.h"
#include "Elements.h"
#include "Error.h"
#include "Lists.h"
#include "Pinyin.h"
#include "Schema.h"
#include "Strokes.h"
#include "Unihan.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

struct Row
{
    char32_t ch = 0;
    QString word, py, py1, fnORln, sex, xiong, wuxing, remark, trad, radical, gloss;
    int yd = 0, strokes = 0, kxStrokes = 0, level = 0;
    bool nameReading = false;
    int freqRank = 0, nameRank = 0; // 0: unknown, written NULL
    bool common = false;
    int pyOrder = 0;
};

const char *const toneNames[] = {"轻声", "阴平", "阳平", "上声", "去声"};

// Levels 1 to maxLevel, plus every level-3 character a surname or a name
// character list names, in the table's order.
QList<char32_t> pickCharacters(const Unihan &unihan, const Lists &lists, int maxLevel)
{
    QList<char32_t> order;
    for (auto it = unihan.chars.cbegin(); it != unihan.chars.cend(); ++it)
        if (it->tgh > 0
            && (levelOf(it->tgh) <= maxLevel || lists.surnameChars.contains(it.key())
                || lists.nameChars.contains(it.key())))
            order << it.key();
    std::sort(order.begin(), order.end(),
              [&](char32_t a, char32_t b) { return unihan.at(a).tgh < unihan.at(b).tgh; });
    return order;
}

// The readings of a character as rows: the table's and those the lists add;
// surname readings first (single surnames before compound ones, the list's
// first first: 乐 yuè before lè), then the customary reading, then the rest
// -- a lookup that takes a character's first row gets its surname reading.
QStringList orderedReadings(char32_t ch, const CharData &c, const Lists &lists)
{
    QStringList readings = c.readings + lists.addedReadings.value(ch);
    const auto rank = [&](const QString &r) {
        const auto it = lists.surnames.constFind(readingKey(ch, r));
        if (it != lists.surnames.cend())
            return std::pair(it->single ? 0 : 1, it->line);
        return std::pair(r == c.mandarin ? 2 : 3, 0);
    };
    std::stable_sort(readings.begin(), readings.end(),
                     [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    return readings;
}

// The reading given names use: readings.txt, else the first of the rows
// that is not a surname reading (the customary reading leads those: 露 lù,
// 叶 yè, 说 shuō), else the customary one (万 wàn, not the mò of 万俟), else
// the first.
QString nameReadingOf(char32_t ch, const CharData &c, const QStringList &rows, const Lists &lists)
{
    if (lists.nameReadings.contains(ch))
        return lists.nameReadings.value(ch);
    for (const QString &r : rows)
        if (!lists.surnames.contains(readingKey(ch, r)))
            return r;
    return rows.contains(c.mandarin) ? c.mandarin : rows.first();
}

// The traditional form naming counts for one reading: traditional.txt for the
// reading, then for the character, then Unihan's first traditional variant,
// else the character itself.
char32_t traditionalOf(char32_t ch, const QString &reading, const CharData &c, const Lists &lists)
{
    if (const char32_t t = lists.traditionalByReading.value(readingKey(ch, reading)))
        return t;
    if (const char32_t t = lists.traditional.value(ch))
        return t;
    for (char32_t t : c.traditional)
        if (t != ch)
            return t;
    return ch;
}

QString remarkOf(const Row &r, const Lists &lists, const CharData &c, const QStringList &readings)
{
    QStringList others;
    for (const QString &o : readings)
        if (o != r.py)
            others << o;
    QStringList parts;
    parts << u"%1 %2（%3）"_s.arg(r.word, r.py, QString::fromUtf8(toneNames[r.yd]));
    parts << u"部首%1"_s.arg(r.radical);
    parts << (r.trad != r.word ? u"繁体%1，康熙%2画"_s.arg(r.trad).arg(r.kxStrokes) : u"康熙%1画"_s.arg(r.kxStrokes));
    parts << u"五行%1"_s.arg(r.wuxing);
    const auto surname = lists.surnames.constFind(readingKey(r.ch, r.py));
    if (surname != lists.surnames.cend())
        parts << (surname->single ? u"姓氏"_s : u"复姓%1用字"_s.arg(surname->compound));
    if (!r.sex.isEmpty())
        parts << (r.sex == u"男"_s ? u"多用于男名"_s : u"多用于女名"_s);
    if (r.xiong == u"1"_s)
        parts << u"不宜取名"_s;
    if (!others.isEmpty())
        parts << u"又读%1"_s.arg(others.join(u'、'));
    QString remark = parts.join(u'，') + u"。"_s;
    if (!r.gloss.isEmpty())
        remark += r.gloss + u"。"_s;
    remark += c.definition;
    // One line, and no ASCII quote that a spliced statement could trip on.
    return remark.replace(u'\'', u'’').replace(u'\n', u' ');
}

// Rows in Chinese dictionary order: toneless syllable as ASCII text, tone 1,
// 2, 3, 4, then the neutral tone, simplified strokes, code point.
void numberInDictionaryOrder(QList<Row> &rows)
{
    QList<qsizetype> order(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order[i] = i;
    const auto key = [&](qsizetype i) {
        const Row &r = rows.at(i);
        return std::tuple(r.py1, r.yd == 0 ? 5 : r.yd, r.strokes, r.ch, r.py);
    };
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return key(a) < key(b); });
    for (qsizetype i = 0; i < order.size(); ++i)
        rows[order.at(i)].pyOrder = int(i + 1);
}

void write(const QString &dbPath, const QList<Row> &rows, const QList<CompoundSurname> &compounds)
{
    Database db(dbPath, Database::OpenMode::Create);
    Schema::createMissingTables(db);
    // The dictionary is replaced whole in one transaction (the tables are
    // made anew, so an older layout is upgraded too); a parent's own tables,
    // the surname record and the word lists, are never touched.
    Transaction tx(db);
    db.exec(u"DROP TABLE IF EXISTS tWord;"_s);
    db.exec(Schema::wordTableSql() + u";"_s);
    db.exec(u"DROP TABLE IF EXISTS tCompoundSurname;"_s);
    db.exec(Schema::compoundSurnameTableSql() + u";"_s);
    Statement insert = db.prepare(
        u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,Xing,kxStrokes,trad,radical,level,"
        "gloss,nameReading,freqRank,nameRank,common,pyOrder) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    const auto rankOrNull = [](int rank) { return rank > 0 ? QVariant(rank) : QVariant(); };
    for (const Row &r : rows) {
        // Xing is appended to a two-character surname's pinyin by the surname
        // lookup; empty text keeps that pinyin as it is.
        insert.bindAll({r.word, r.py, r.yd, r.py1, r.strokes, r.fnORln, r.sex, r.xiong, r.wuxing, r.remark,
                        u""_s, r.kxStrokes, r.trad, r.radical, r.level, r.gloss, int(r.nameReading),
                        rankOrNull(r.freqRank), rankOrNull(r.nameRank), int(r.common), r.pyOrder});
        insert.exec();
        insert.reset();
    }
    Statement compound = db.prepare(u"INSERT INTO tCompoundSurname(Word,PY) VALUES(?,?)"_s);
    for (const CompoundSurname &c : compounds) {
        compound.bindAll({c.word, c.readings.join(u' ')});
        compound.exec();
        compound.reset();
    }
    tx.commit();
}

} // namespace

BuildSummary buildDictionary(const QString &dbPath, const BuildOptions &options)
{
    if (options.maxLevel < 1 || options.maxLevel > 3)
        throw Error(u"the level is 1, 2 or 3"_s);
    const Unihan unihan = readUnihan(options.unicodeDir);
    const Lists lists = readLists(options.listsDir, unihan);
    const Commonness commonness = readCommonness(options.frisoDir);
    const QList<char32_t> order = pickCharacters(unihan, lists, options.maxLevel);

    BuildSummary summary;
    summary.listSizes = lists.sizes;
    QStringList problems;
    QList<Row> rows;
    int belowSimplified = 0;
    for (char32_t ch : order) {
        const CharData &c = unihan.at(ch);
        const QString word = fromCodePoint(ch);
        if (c.readings.isEmpty() || c.totalStrokes <= 0) {
            problems << u"%1 has no reading in kTGHZ2013 or no stroke count"_s.arg(word);
            continue;
        }
        const ShownRadical radical = shownRadical(unihan, ch);
        if (radical.number == 0) {
            problems << u"%1 has no radical"_s.arg(word);
            continue;
        }
        const QStringList readings = orderedReadings(ch, c, lists);
        const QString nameReading = nameReadingOf(ch, c, readings, lists);
        const QString sex = lists.sex.value(ch);
        const bool inauspicious = lists.inauspicious.contains(ch);
        const int freqRank = commonness.freqRank.value(ch);
        const int nameRank = commonness.nameRank.value(ch);
        const int level = levelOf(c.tgh);
        const bool common = level == 1 || (freqRank > 0 && freqRank <= 3500) || nameRank > 0
                            || lists.nameChars.contains(ch);
        for (const QString &reading : readings) {
            const Syllable syl = analyse(reading);
            if (!isWellFormed(reading)) {
                problems << u"%1 %2: toneless form \"%3\" is not 1-8 ASCII letters"_s.arg(word, reading, syl.ascii);
                continue;
            }
            Row r;
            r.ch = ch;
            r.word = word;
            r.py = reading;
            r.py1 = syl.ascii;
            r.yd = syl.tone;
            r.strokes = c.totalStrokes;
            const char32_t trad = traditionalOf(ch, reading, c, lists);
            r.trad = fromCodePoint(trad);
            if (lists.kxExceptions.contains(ch))
                r.kxStrokes = lists.kxExceptions.value(ch);
            else if (const int n = numeralStrokes(ch))
                r.kxStrokes = n;
            else
                r.kxStrokes = namingStrokes(unihan, trad);
            if (r.kxStrokes <= 0) {
                problems << u"%1 (%2) has no naming stroke count"_s.arg(word, r.trad);
                continue;
            }
            // 一…十 count by value (四 4 under 5 written strokes).
            if (r.kxStrokes < r.strokes && !numeralStrokes(ch)) {
                if (lists.kxExceptions.contains(ch))
                    ++belowSimplified;
                else
                    problems << u"%1 %2: naming count %3 (%4) is below the simplified count %5; name the form in "
                                "traditional.txt or the count in kxexceptions.txt"_s
                                    .arg(word, reading).arg(r.kxStrokes).arg(r.trad).arg(r.strokes);
            }
            r.radical = radical.text;
            r.level = level;
            const bool surname = lists.surnames.contains(readingKey(ch, reading));
            r.fnORln = surname ? u"1"_s : u"0"_s;
            r.sex = sex;
            // The mark is about choosing a name; a family cannot choose its
            // surname, so a surname reading never carries it (仇 qiú).
            r.xiong = inauspicious && !surname ? u"1"_s : u"0"_s;
            r.wuxing = lists.elements.value(ch, elementOf(radical.number, syl.ascii));
            r.gloss = lists.glosses.value(ch);
            r.nameReading = reading == nameReading;
            r.freqRank = freqRank;
            r.nameRank = nameRank;
            r.common = common;
            r.remark = remarkOf(r, lists, c, readings);
            rows << r;

            ++summary.perTone[r.yd];
            ++summary.perElement[r.wuxing];
            summary.surname += surname;
            summary.male += sex == u"男"_s;
            summary.female += sex == u"女"_s;
            summary.inauspicious += r.xiong == u"1"_s;
            summary.addedReadings += !c.readings.contains(reading);
        }
        ++summary.characters;
        summary.level3 += level == 3;
        summary.common += common;
        summary.withFreqRank += freqRank > 0;
        summary.withNameRank += nameRank > 0;
        summary.elementOverrides += lists.elements.contains(ch);
        summary.glosses += lists.glosses.contains(ch);
    }

    // Every compound surname's syllables are rows of the table.
    QSet<QString> present;
    for (const Row &r : rows)
        present.insert(readingKey(r.ch, r.py));
    for (const CompoundSurname &cs : lists.compounds) {
        const QList<uint> chars = cs.word.toUcs4();
        for (int i = 0; i < chars.size(); ++i)
            if (!present.contains(readingKey(chars.at(i), cs.readings.at(i))))
                problems << u"compound surname %1: %2 %3 is no row of tWord"_s.arg(cs.word, fromCodePoint(chars.at(i)),
                                                                                  cs.readings.at(i));
    }
    // Exactly one name reading per character, whatever the lists said.
    QHash<char32_t, int> nameRows;
    for (const Row &r : rows)
        nameRows[r.ch] += r.nameReading;
    for (auto it = nameRows.cbegin(); it != nameRows.cend(); ++it)
        if (it.value() != 1)
            problems << u"%1 has %2 name readings"_s.arg(fromCodePoint(it.key())).arg(it.value());
    if (!problems.isEmpty())
        throw Error(u"Unihan data and the lists:\n"_s + problems.join(u'\n'));

    numberInDictionaryOrder(rows);
    summary.rows = int(rows.size());
    summary.compoundSurnames = int(lists.compounds.size());
    summary.checks
        << u"every character of the lists is in levels 1-3 of the 2013 table, listed once, with well-formed readings: ok"_s
        << u"every listed surname and name character is in the set (%1 of level 3 taken): ok"_s.arg(summary.level3)
        << u"naming count not below the simplified count, numerals aside: ok (%1 rows below it by kxexceptions.txt)"_s.arg(belowSimplified)
        << u"every compound surname's syllables are rows of tWord (%1 compounds): ok"_s.arg(summary.compoundSurnames)
        << u"one name reading per character, no inauspicious mark on a surname reading: ok"_s
        << u"element one of 金 木 水 火 土 on every row, dictionary order 1-%1: ok"_s.arg(summary.rows);
    write(dbPath, rows, lists.compounds);
    Database db(dbPath);
    summary.model = buildNameModel(db, {options.jiebaFile, options.frisoDir, options.listsDir, 10000});
    return summary;
}

} // namespace orv::dict
