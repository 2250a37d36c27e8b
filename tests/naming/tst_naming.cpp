/*
 * Exercises the orv naming library against a ten-row dictionary written into a fresh database file
 * before each test. init deletes and recreates the file, creates the tables through Schema and
 * inserts the fixture in one transaction, and cleanup closes it again so the next init can remove
 * the file. Most checks come in pairs: a _data slot lists the rows and a slot of the same name
 * fetches each row and runs it. The request() helper builds a run for the surname 欧阳. The
 * candidates() helper reads tName back as pipe-joined strings so whole result sets can be compared
 * at once.
 */
#include "../common/QueryText.h"

#include "Database.h"
#include "DictionaryFacts.h"
#include "Exclusion.h"
#include "Generator.h"
#include "TableGenerator.h"
#include "NameAnalysis.h"
#include "Schema.h"
#include "Surname.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using orv::Database;
using orv::GenerationMode;
using orv::SurnameRecord;

// These declarations let QTest::addColumn and QFETCH carry these library types in data rows.
Q_DECLARE_METATYPE(orv::ExclusionBoxes)
Q_DECLARE_METATYPE(orv::GenerationMode)
Q_DECLARE_METATYPE(orv::SurnameRecord)

namespace {

// A tiny dictionary: 行 has two readings of one tone, 晨 is inauspicious and
// has no sex (null), 丹 欧 阳 are surname characters, 乜 has no stroke count,
// 吖's pinyin holds a quote.
struct Char
{
    // word is the character, py its reading with tone mark, and py1 the same reading without the
    // mark.
    const char16_t *word, *py;
    // yd is the tone digit; the readings of a two-character name join their digits, so 博安 gives
    // "21".
    int yd;
    const char16_t *py1;
    // strokes is a QVariant so that 乜 can hold a null count, which the surname lookup counts as 0.
    QVariant strokes;
    // fnORln is "1" for the surname characters 丹 欧 阳 乜 and "0" for the rest.
    const char16_t *fnORln;
    // sex is a QVariant so that 晨 holds a real null rather than an empty string; the other rows
    // hold 男, 女 or empty text.
    QVariant sex;
    // xiong "1" marks the inauspicious 晨, and wuxing is the character's element.
    const char16_t *xiong, *wuxing;
};

const QList<Char> &fixture()
{
    // The static local is built once and shared by every init, so insertion order and IDs are the
    // same for every test.
    static const QList<Char> rows = {
        {u"博", u"bó", 2, u"bo", 12, u"0", u"男"_s, u"0", u"水"},
        {u"行", u"xíng", 2, u"xing", 6, u"0", u""_s, u"0", u"水"},
        {u"行", u"háng", 2, u"hang", 6, u"0", u""_s, u"0", u"水"},
        {u"安", u"ān", 1, u"an", 6, u"0", u""_s, u"0", u"土"},
        {u"丹", u"dān", 1, u"dan", 4, u"1", u"女"_s, u"0", u"火"},
        {u"晨", u"chén", 2, u"chen", 11, u"0", QVariant(), u"1", u"火"},
        {u"欧", u"ōu", 1, u"ou", 8, u"1", u""_s, u"0", u"土"},
        {u"阳", u"yáng", 2, u"yang", 6, u"1", u"男"_s, u"0", u"火"},
        {u"乜", u"niè", 4, u"nie", QVariant(), u"1", u""_s, u"0", u"土"},
        {u"吖", u"a'", 3, u"a", 6, u"0", u""_s, u"0", u"土"},
    };
    return rows;
}

// Maps the window's check-box numbers, which start at 2, to array slots: box 2 goes to slot 0 and
// box 10 to slot 8.
orv::ExclusionBoxes boxes(std::initializer_list<int> checkBoxNumbers)
{
    // Value-initialised, so every box not listed stays unticked; boxes({}) ticks none.
    orv::ExclusionBoxes b{};
    for (int n : checkBoxNumbers)
        b[size_t(n - 2)] = true;
    return b;
}

} // namespace

class TestNaming : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Reopened by each init on the same file inside m_dir, which lives as long as the test object.
    Database m_db;

    // Candidate rows as "Name|PY|YD|py1|wuxing|strokes|fnORln|sex|xiong", in the given order.
    QStringList candidates(const QString &order)
    {
        // order is pasted into the SQL as it stands, so only column names chosen by the tests go
        // here. NULL cells come back as ∅, keeping them apart from empty text.
        return rowsOf(m_db, u"SELECT Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong FROM tName ORDER BY "_s + order,
                      u"∅"_s);
    }

    // The second tone box is read through a callable, and the text is captured by value so the
    // callable outlives this call. The defaults are first tone 2 and second tone "1".
    orv::GenerationRequest request(GenerationMode mode, orv::ExclusionBoxes ex, int first = 2,
                                   const QString &second = u"1"_s)
    {
        orv::GenerationRequest r;
        r.mode = mode;
        r.surname = u"欧阳"_s;
        r.exclusion = ex;
        r.firstTone = first;
        r.secondToneText = [second] { return second; };
        return r;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The file is removed before opening with Create so that no table or row from an earlier
        // test survives.
        QFile::remove(m_dir.filePath(u"data.db"_s));
        m_db.open(m_dir.filePath(u"data.db"_s), Database::OpenMode::Create);
        orv::Schema::createMissingTables(m_db);
        // One transaction around all the inserts; the rows only become visible once commit runs.
        orv::Transaction tx(m_db);
        // IDs follow fixture order, so 行 xíng (ID 2) comes before 行 háng (ID 3), and "first
        // reading wins" relies on that.
        int id = 1;
        for (const Char &c : fixture())
            m_db.exec(u"INSERT INTO tWord(ID,Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing) VALUES(?,?,?,?,?,?,?,?,?,?)"_s,
                      {id++, QString::fromUtf16(c.word), QString::fromUtf16(c.py), c.yd, QString::fromUtf16(c.py1),
                       c.strokes, QString::fromUtf16(c.fnORln), c.sex, QString::fromUtf16(c.xiong),
                       QString::fromUtf16(c.wuxing)});
        tx.commit();
    }
    void cleanup() { m_db.close(); }

    void trimSurname_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("trimmed");
        // Only ASCII blanks and control characters at the two ends are cut off.
        QTest::newRow("blanks and controls around") << u" \t欧阳\r\n "_s << u"欧阳"_s;
        QTest::newRow("blank inside stays") << u" 欧 阳 "_s << u"欧 阳"_s;
        // U+3000, the ideographic space, is not trimmed.
        QTest::newRow("double-byte blank stays") << u"\u3000欧阳"_s << u"\u3000欧阳"_s;
    }
    void trimSurname()
    {
        QFETCH(QString, typed);
        QFETCH(QString, trimmed);
        QCOMPARE(orv::TrimSurname(typed), trimmed);
    }

    void lookupSurname_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<SurnameRecord>("record");
        const SurnameRecord empty;
        // The stroke field is the sum of the parts: 欧 8 + 阳 6 = 14 in the next row. Tones and
        // elements are joined per character, as in "12" and "土火".
        QTest::newRow("one character") << u"丹"_s << SurnameRecord{u"丹"_s, u"dān"_s, u"1"_s, u"4"_s, u"火"_s, u"0"_s};
        QTest::newRow("two characters") << u"欧阳"_s
                                        << SurnameRecord{u"欧阳"_s, u"ōuyáng"_s, u"12"_s, u"14"_s, u"土火"_s, u"00"_s};
        // Only the first two characters are looked up, so 丹 after 欧阳 changes nothing.
        QTest::newRow("third character ignored")
            << u"欧阳丹"_s << SurnameRecord{u"欧阳"_s, u"ōuyáng"_s, u"12"_s, u"14"_s, u"土火"_s, u"00"_s};
        // An unknown first character is dropped and the record is built from 阳 alone.
        QTest::newRow("first character missing")
            << u"龘阳"_s << SurnameRecord{u"阳"_s, u"yáng"_s, u"2"_s, u"6"_s, u"火"_s, u"0"_s};
        // 𠀀 is one code point stored as two UTF-16 units, yet it is dropped as one character, just
        // like 龘.
        QTest::newRow("character outside the BMP is one character")
            << u"𠀀阳"_s << SurnameRecord{u"阳"_s, u"yáng"_s, u"2"_s, u"6"_s, u"火"_s, u"0"_s};
        // 乜 has a null stroke count, so the strokes come to 0 + 6 = 6 while the tones still join
        // to "42".
        QTest::newRow("empty stroke count counts as 0")
            << u"乜阳"_s << SurnameRecord{u"乜阳"_s, u"nièyáng"_s, u"42"_s, u"6"_s, u"土火"_s, u"00"_s};
        // 行 has two rows, and the lookup takes xíng, the row inserted first.
        QTest::newRow("first reading wins") << u"行"_s << SurnameRecord{u"行"_s, u"xíng"_s, u"2"_s, u"6"_s, u"水"_s, u"0"_s};
        QTest::newRow("quote in the dictionary") << u"吖"_s << SurnameRecord{u"吖"_s, u"a'"_s, u"3"_s, u"6"_s, u"土"_s, u"0"_s};
        // Each of these inputs yields a default-constructed record rather than an error.
        QTest::newRow("one character missing") << u"龘"_s << empty;
        QTest::newRow("one byte") << u"a"_s << empty;
        QTest::newRow("three bytes") << u"a丹"_s << empty;
        // A quote and % are matched as plain text: they neither break the statement nor act as a
        // wildcard.
        QTest::newRow("quote and wildcard") << u"'%"_s << empty;
    }
    void lookupSurname()
    {
        QFETCH(QString, surname);
        QFETCH(SurnameRecord, record);
        QCOMPARE(orv::LookupSurname(m_db, surname), record);
    }

    // A compound surname reads its characters its own way; each character
    // alone keeps its first row's reading.
    void compoundSurnameReadings_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("py");
        QTest::addColumn<QString>("yd");
        QTest::newRow("尉迟 yù chí") << u"尉迟"_s << u"yùchí"_s << u"42"_s;
        QTest::newRow("尉 alone wèi") << u"尉"_s << u"wèi"_s << u"4"_s;
        QTest::newRow("not a compound: first rows") << u"尉阳"_s << u"wèiyáng"_s << u"42"_s;
    }
    void compoundSurnameReadings()
    {
        QFETCH(QString, surname);
        QFETCH(QString, py);
        QFETCH(QString, yd);
        // Adds 尉 with two readings, wèi inserted before yù, and 迟, so that only tCompoundSurname
        // can make 尉迟 read yù.
        m_db.exec(u"INSERT INTO tWord(ID,Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing) VALUES"
                  "(100,'尉','wèi',4,'wei',11,'1','','0','土'),(101,'尉','yù',4,'yu',11,'1','','0','土'),"
                  "(102,'迟','chí',2,'chi',7,'1','','0','金')"_s);
        // The compound's reading is stored with a blank between syllables, yet the record's pinyin
        // comes back joined as "yùchí".
        m_db.exec(u"INSERT INTO tCompoundSurname(Word,PY) VALUES('尉迟','yù chí')"_s);
        const SurnameRecord r = orv::LookupSurname(m_db, surname);
        QCOMPARE(r.word, surname);
        QCOMPARE(r.py, py);
        QCOMPARE(r.yd, yd);
        // 尉迟 counts as a known surname whichever surname this row looked up.
        QVERIFY(orv::IsKnownSurname(m_db, u"尉迟"_s));
    }

    // With the name readings only, a polyphonic character gives one row.
    void nameReadingsOnly()
    {
        // Marks háng as a reading not used in names, leaving xíng as the only name reading of 行.
        m_db.exec(u"UPDATE tWord SET nameReading=0 WHERE Word='行' AND PY='háng'"_s);
        orv::GenerationRequest r = request(GenerationMode::OneByTone, boxes({}), 2);
        r.nameReadingsOnly = true;
        orv::Generate(m_db, r);
        // One-character runs copy the dictionary fields straight into the row, shown here in the
        // candidates() layout.
        QCOMPARE(candidates(u"id"_s).filter(u"行|"_s), QStringList{u"行|xíng|2|xing|水|6|0||0"_s});
        r.nameReadingsOnly = false;
        orv::Generate(m_db, r);
        // With the flag off, both readings of 行 come back again.
        QCOMPARE(candidates(u"id"_s).filter(u"行|"_s).size(), 2);
    }

    // Every candidate's score is the one the analysis (and orvasel-name) gives
    // the same name: the reading of each character is the candidate's own.
    void scoreColumn_data()
    {
        QTest::addColumn<GenerationMode>("mode");
        QTest::addColumn<bool>("folkReckoning");
        QTest::addColumn<QStringList>("wanted");
        QTest::newRow("one character") << GenerationMode::OneByTone << false << QStringList();
        QTest::newRow("two characters") << GenerationMode::TwoByTones << false << QStringList();
        QTest::newRow("two characters, 水 wanted") << GenerationMode::TwoByTones << false << QStringList{u"水"_s};
        QTest::newRow("any combination, five grids weighed")
            << GenerationMode::AnyCombination << true << QStringList();
    }
    void scoreColumn()
    {
        QFETCH(GenerationMode, mode);
        QFETCH(bool, folkReckoning);
        QFETCH(QStringList, wanted);
        orv::GenerationRequest r = request(mode, boxes({}), 2);
        // The run's fiveGridsInScore and the FiveGrids part of the options below are set from the
        // same flag, so both sides score alike.
        r.fiveGridsInScore = folkReckoning;
        r.filters.wantedElements = wanted;
        orv::Generate(m_db, r);

        // The options are rebuilt by hand from the same inputs, then each stored score is checked
        // against analyseName.
        orv::ScoreOptions options;
        options.enable(orv::ScorePart::FiveGrids, folkReckoning);
        for (const QString &e : wanted)
            options.wantedElements << orv::elementFromText(e);
        const orv::DictionaryFacts facts = orv::DictionaryFacts::load(m_db);
        const orv::ScoreContext context(facts.surname(u"欧阳"_s), options);
        // The character's reading that the candidate's pinyin starts with.
        auto reading = [&](const QString &word, QString &py) -> orv::CharacterFacts {
            for (const orv::CharacterFacts *f : facts.readings(word))
                if (py.startsWith(f->reading)) {
                    py = py.mid(f->reading.size());
                    return *f;
                }
            return {};
        };
        orv::Statement st = m_db.prepare(u"SELECT Name, PY, score FROM tName ORDER BY id"_s);
        QSet<int> seen;
        int rows = 0;
        while (st.step()) {
            const QString name = st.text(0);
            QString py = st.text(1);
            QList<orv::CharacterFacts> given;
            for (const QChar c : name)
                given << reading(QString(c), py);
            // The whole pinyin must be used up, and the last character must have matched a
            // reading.
            QVERIFY2(py.isEmpty() && given.last().id != 0, qPrintable(name));
            QVERIFY2(!st.value(2).isNull(), qPrintable(name));
            QCOMPARE(st.int64(2), orv::analyseName(context, given).score.score);
            seen << int(st.int64(2));
            ++rows;
        }
        QVERIFY(rows > 0);
        // At least two distinct scores are required, so a constant score column cannot pass.
        QVERIFY2(seen.size() > 1, "the fixture's names should not all score alike");
    }

    // A candidate table from before the order key and the score gains both
    // when the tables are brought up to date; a run then fills them.
    void oldCandidateTableGainsItsColumns()
    {
        // Rebuilds tName in its older layout, without the pyKey and score columns.
        m_db.exec(u"DROP TABLE tName; CREATE TABLE tName(id INTEGER PRIMARY KEY, Name TEXT, PY TEXT, YD TEXT,"
                  " py1 TEXT, wuxing TEXT, strokes INTEGER, fnORln TEXT, sex TEXT, xiong INTEGER,"
                  " Flag INTEGER NOT NULL DEFAULT 0) STRICT"_s);
        // Bringing the schema up to date must add the two columns before the run writes into them.
        orv::Schema::createMissingTables(m_db);
        const orv::GenerationResult result = orv::Generate(m_db, request(GenerationMode::OneByTone, boxes({}), 2));
        QCOMPARE(result.failures, 0);
        // Tone 2 with no boxes ticked gives 博, 晨, 行 twice and 阳: five rows.
        QCOMPARE(result.rows, 5);
        orv::Statement st = m_db.prepare(u"SELECT count(*) FROM tName WHERE score IS NOT NULL AND pyKey IS NOT NULL"_s);
        QVERIFY(st.step());
        QCOMPARE(st.int64(0), 5);
    }

    void commonOnly()
    {
        // Marks 晨 as not common, so the commonOnly filter should drop it.
        m_db.exec(u"UPDATE tWord SET common=0 WHERE Word='晨'"_s);
        orv::GenerationRequest r = request(GenerationMode::OneByTone, boxes({}), 2);
        r.filters.commonOnly = true;
        orv::Generate(m_db, r);
        QCOMPARE(candidates(u"id"_s).filter(u"晨|"_s), QStringList());
        // The five tone-2 characters lose only 晨.
        QCOMPARE(candidates(u"id"_s).size(), 4);
        r.filters.commonOnly = false;
        orv::Generate(m_db, r);
        QCOMPARE(candidates(u"id"_s).filter(u"晨|"_s).size(), 1);
    }

    // A given name holds at least one wanted element, in either character.
    void wantedElements_data()
    {
        QTest::addColumn<GenerationMode>("mode");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("names"); // in pinyin order
        // Box 2 removes the inauspicious 晨, which leaves 阳 as the only 火 character of tone 2.
        QTest::newRow("one character, 火 (晨 is 凶)") << GenerationMode::OneByTone << QStringList{u"火"_s}
                                                  << QStringList{u"阳"_s};
        QTest::newRow("one character, 木 土: none") << GenerationMode::OneByTone << QStringList{u"木"_s, u"土"_s}
                                                  << QStringList();
        // The first characters are 博, 行 twice and 阳 (tone 2), and the second are 安, 丹 and 欧 (tone
        // 1). Every pair holding a 火 character (丹 or 阳) stays: 6 of the 12.
        QTest::newRow("two characters, 火 in either")
            << GenerationMode::TwoByTones << QStringList{u"火"_s}
            << QStringList{u"博丹"_s, u"行丹"_s, u"行丹"_s, u"阳安"_s, u"阳丹"_s, u"阳欧"_s};
        QTest::newRow("two characters, 木: none") << GenerationMode::TwoByTones << QStringList{u"木"_s}
                                                 << QStringList();
        // Only 阳丹 (火火) lacks both 水 and 土, so 11 of the 12 pairs remain.
        QTest::newRow("two characters, 水 or 土: all")
            << GenerationMode::TwoByTones << QStringList{u"水"_s, u"土"_s}
            << QStringList{u"博安"_s, u"博丹"_s, u"博欧"_s, u"行安"_s, u"行丹"_s, u"行欧"_s,
                           u"行安"_s, u"行丹"_s, u"行欧"_s, u"阳安"_s, u"阳欧"_s};
    }
    void wantedElements()
    {
        QFETCH(GenerationMode, mode);
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, names);
        orv::GenerationRequest r = request(mode, boxes({2}), 2);
        r.filters.wantedElements = wanted;
        // Any failed statement during the run turns into a test failure.
        orv::Generate(m_db, r, {.statementFailed = [](const QString &m) { QFAIL(qPrintable(m)); }});
        QStringList got;
        for (const QString &row : candidates(u"id"_s))
            got << row.section(u'|', 0, 0);
        QCOMPARE(got, names);
    }

    // The 更多条件 filters on two-character names of tones 2 and 1 (去凶).
    // A fixed character comes in every reading, whatever its position's tone box.
    void moreFilters_data()
    {
        QTest::addColumn<GenerationMode>("mode");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QStringList>("names"); // in pinyin order
        const auto two = GenerationMode::TwoByTones;
        QTest::newRow("fixed 行 at 1: both readings")
            << two << u"行"_s << 1 << QStringList() << QString()
            << QStringList{u"行安"_s, u"行丹"_s, u"行欧"_s, u"行安"_s, u"行丹"_s, u"行欧"_s};
        // 欧 is tone 1 but still comes at position 1, where the box asks for tone 2.
        QTest::newRow("fixed 欧 at 1: not of the first tone")
            << two << u"欧"_s << 1 << QStringList() << QString()
            << QStringList{u"欧安"_s, u"欧丹"_s, u"欧欧"_s};
        QTest::newRow("fixed 阳 at 2: not of the second tone")
            << two << u"阳"_s << 2 << QStringList() << QString()
            << QStringList{u"博阳"_s, u"行阳"_s, u"行阳"_s, u"阳阳"_s};
        // Fixing a character does not lift box 2: 晨 is inauspicious, so no name is left.
        QTest::newRow("fixed 晨 at 2: 去凶 still applies") << two << u"晨"_s << 2 << QStringList() << QString()
                                                         << QStringList();
        QTest::newRow("fixed 安 at 1, one character")
            << GenerationMode::OneByTone << u"安"_s << 1 << QStringList() << QString() << QStringList{u"安"_s};
        // A one-character name has no second position, so fixing one there leaves nothing.
        QTest::newRow("fixed 安 at 2, one character: none")
            << GenerationMode::OneByTone << u"安"_s << 2 << QStringList() << QString() << QStringList();
        // A blocked character is dropped at either position: without 行 and 丹, the first characters
        // 博 and 阳 pair only with 安 and 欧.
        QTest::newRow("blocked 行 丹") << two << QString() << 0 << QStringList{u"行"_s, u"丹"_s} << QString()
                                      << QStringList{u"博安"_s, u"博欧"_s, u"阳安"_s, u"阳欧"_s};
        QTest::newRow("blocked wins over fixed") << two << u"行"_s << 1 << QStringList{u"行"_s} << QString()
                                                << QStringList();
        // 男 removes characters marked 女, which here is only 丹; 博 and 阳 (男) and the unmarked
        // characters stay.
        QTest::newRow("男: no 女 character")
            << two << QString() << 0 << QStringList() << u"男"_s
            << QStringList{u"博安"_s, u"博欧"_s, u"行安"_s, u"行欧"_s, u"行安"_s, u"行欧"_s, u"阳安"_s, u"阳欧"_s};
        // 女 removes characters marked 男, so 博 and 阳 go, while 丹 and the unmarked 安 and 欧 stay.
        QTest::newRow("女: no 男 character")
            << two << QString() << 0 << QStringList() << u"女"_s
            << QStringList{u"行安"_s, u"行丹"_s, u"行欧"_s, u"行安"_s, u"行丹"_s, u"行欧"_s};
        QTest::newRow("either") << two << QString() << 0 << QStringList() << QString()
                                << QStringList{u"博安"_s, u"博丹"_s, u"博欧"_s, u"行安"_s, u"行丹"_s, u"行欧"_s,
                                               u"行安"_s, u"行丹"_s, u"行欧"_s, u"阳安"_s, u"阳丹"_s, u"阳欧"_s};
    }
    void moreFilters()
    {
        QFETCH(GenerationMode, mode);
        QFETCH(QString, fixed);
        QFETCH(int, position);
        QFETCH(QStringList, blocked);
        QFETCH(QString, sex);
        QFETCH(QStringList, names);
        orv::GenerationRequest r = request(mode, boxes({2}), 2);
        r.filters.fixedCharacter = fixed;
        r.filters.fixedPosition = position;
        r.filters.blocked = blocked;
        r.filters.sex = sex;
        orv::Generate(m_db, r, {.statementFailed = [](const QString &m) { QFAIL(qPrintable(m)); }});
        QStringList got;
        for (const QString &row : candidates(u"id"_s))
            got << row.section(u'|', 0, 0);
        QCOMPARE(got, names);
    }

    // A quote or % in the block list is a character like any other: stored,
    // restored and matched as itself (no pattern, no broken statement).
    void blockListHoldsQuotesAndPercent()
    {
        // Adds ' and % as tone-1, 土 characters without an ID, so they pair after 博 like any other
        // character.
        for (const QString &c : {u"'"_s, u"%"_s})
            m_db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing) VALUES(?,'x',1,'x',1,'0','','0','土')"_s,
                      {c});
        orv::GenerationRequest r = request(GenerationMode::TwoByTones, boxes({2}), 2);
        // With 博 fixed at position 1, the tone-1 second characters 安, 丹, 欧, ' and % lose all but 丹
        // and 欧. If % had worked as a LIKE wildcard, it would have blocked more.
        r.filters.blocked = {u"%"_s, u"'"_s, u"安"_s};
        r.filters.fixedCharacter = u"博"_s;
        r.filters.fixedPosition = 1;
        orv::Generate(m_db, r, {.statementFailed = [](const QString &m) { QFAIL(qPrintable(m)); }});
        QStringList got;
        for (const QString &row : candidates(u"id"_s))
            got << row.section(u'|', 0, 0);
        QCOMPARE(got, (QStringList{u"博丹"_s, u"博欧"_s}));
        // The block list is restored in the order it was given.
        QCOMPARE(orv::RestoreFilters(m_db)->blocked, r.filters.blocked);

        // With only the quote blocked, % comes back and matches itself alone: 博安, 博丹, 博欧 and 博%.
        r.filters.blocked = {u"'"_s};
        orv::Generate(m_db, r);
        got.clear();
        for (const QString &row : candidates(u"id"_s))
            got << row.section(u'|', 0, 0);
        QCOMPARE(got.filter(u"%"_s), QStringList{u"博%"_s});
        QCOMPARE(got.filter(u"'"_s), QStringList());
        QCOMPARE(got.size(), 4);
    }

    // A TFilter from before the fixed character and sex loads with their
    // defaults, and the tables brought up to date take them.
    void olderFilterTableLoads()
    {
        // Leaves a TFilter with only its first two columns and no TBlock table.
        m_db.exec(u"DROP TABLE TFilter; DROP TABLE TBlock;"
                  "CREATE TABLE TFilter (commonOnly INTEGER NOT NULL, elements TEXT NOT NULL) STRICT;"
                  "INSERT INTO TFilter VALUES(1, '木');"_s);
        std::optional<orv::GenerationFilters> stored = orv::RestoreFilters(m_db);
        QVERIFY(stored);
        // The missing columns take their defaults when restored: only commonOnly and the element
        // come from the old row.
        QVERIFY(*stored == (orv::GenerationFilters{true, {u"木"_s}}));
        // The up-to-date tables must exist before a filter with every field set can be saved and
        // read back unchanged.
        orv::Schema::createMissingTables(m_db);
        orv::GenerationFilters all{false, {}, u"子"_s, 2, {u"军"_s, u"建"_s}, u"女"_s};
        orv::SaveFilters(m_db, all);
        QVERIFY(*orv::RestoreFilters(m_db) == all);
    }

    // The run keeps its filters with the surname record; a file without
    // TFilter (made before it) restores none.
    void filtersAreStoredWithTheSurname()
    {
        // Before any run has saved filters, nothing is restored.
        QVERIFY(!orv::RestoreFilters(m_db));
        orv::GenerationRequest r = request(GenerationMode::OneByTone, boxes({}), 2);
        r.filters = {true, {u"火"_s, u"水"_s}};
        orv::Generate(m_db, r);
        std::optional<orv::GenerationFilters> stored = orv::RestoreFilters(m_db);
        QVERIFY(stored);
        QCOMPARE(stored->commonOnly, true);
        QCOMPARE(stored->wantedElements, (QStringList{u"水"_s, u"火"_s})); // in the window's order
        // Empty filters are saved too and replace the earlier ones rather than leaving them in
        // place.
        r.filters = {};
        orv::Generate(m_db, r);
        stored = orv::RestoreFilters(m_db);
        QVERIFY(stored);
        QVERIFY(*stored == orv::GenerationFilters{});
        m_db.exec(u"DROP TABLE TFilter"_s);
        // A missing TFilter table gives an empty optional, not an exception.
        QVERIFY(!orv::RestoreFilters(m_db));
    }

    void surnameIsStoredAndRestored()
    {
        QVERIFY(!orv::RestoreSurname(m_db));
        // Every field holds a quote, so each must be stored as a parameter or escaped.
        const SurnameRecord quoted{u"O'欧"_s, u"a'b"_s, u"12"_s, u"20"_s, u"土'"_s, u"0'"_s};
        orv::SaveSurname(m_db, SurnameRecord{u"丹"_s, u"dān"_s, u"1"_s, u"4"_s, u"火"_s, u"0"_s});
        // The second save replaces the first: TXing keeps a single row.
        orv::SaveSurname(m_db, quoted);
        QCOMPARE(orv::RestoreSurname(m_db).value(), quoted);
        orv::Statement count = m_db.prepare(u"SELECT count(*) FROM TXing"_s);
        QVERIFY(count.step());
        QCOMPARE(count.int64(0), 1);
    }

    void exclusionClause_data()
    {
        QTest::addColumn<orv::ExclusionBoxes>("ticked");
        QTest::addColumn<QString>("clause");
        QTest::newRow("none") << boxes({}) << QString();
        // Each condition starts with " and " plus one more blank; the clause is compared as exact
        // text.
        QTest::newRow("defaults") << boxes({2}) << u" and  xiong='0'"_s;
        QTest::newRow("男 and 土") << boxes({4, 10}) << u" and  sex<>'男' and  wuxing<>'土'"_s;
        // The clause follows box number whatever order the boxes were listed in: 2 xiong, 3
        // FnOrln, 4 and 5 sex, 6 to 10 the elements.
        QTest::newRow("all, in box order")
            << boxes({10, 9, 8, 7, 6, 5, 4, 3, 2})
            << u" and  xiong='0' and  FnOrln='0' and  sex<>'男' and  sex<>'女' and  wuxing<>'金'"
               " and  wuxing<>'木' and  wuxing<>'水' and  wuxing<>'火' and  wuxing<>'土'"_s;
    }
    void exclusionClause()
    {
        QFETCH(orv::ExclusionBoxes, ticked);
        QFETCH(QString, clause);
        QCOMPARE(orv::BuildExclusionClause(ticked), clause);
    }

    void toneBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone"); // -1: refused
        // Only one ASCII digit from 0 to 4, after trimming blanks, is taken.
        QTest::newRow("0") << u"0"_s << 0;
        QTest::newRow("4 with blanks") << u" 4 "_s << 4;
        QTest::newRow("5") << u"5"_s << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("two digits") << u"21"_s << -1;
        // Text that would change the SQL if pasted in is refused like any other non-digit.
        QTest::newRow("sql") << u"1 or 1=1"_s << -1;
        QTest::newRow("full-width digit") << u"２"_s << -1;
    }
    void toneBox()
    {
        QFETCH(QString, text);
        QFETCH(int, tone);
        // value_or(-1) turns a refusal into the -1 the rows expect.
        QCOMPARE(orv::ParseToneBox(text).value_or(-1), tone);
    }

    void generate_data()
    {
        QTest::addColumn<GenerationMode>("mode");
        QTest::addColumn<orv::ExclusionBoxes>("ticked");
        QTest::addColumn<int>("firstTone");
        QTest::addColumn<QStringList>("rows"); // in pinyin order
        // Rows sort by pinyin: bó, chén, háng, xíng, yáng.
        QTest::newRow("one character, tone 2, no filter")
            << GenerationMode::OneByTone << boxes({}) << 2
            << QStringList{u"博|bó|2|bo|水|12|0|男|0"_s, u"晨|chén|2|chen|火|11|0||1"_s, u"行|háng|2|hang|水|6|0||0"_s,
                           u"行|xíng|2|xing|水|6|0||0"_s, u"阳|yáng|2|yang|火|6|1|男|0"_s};
        QTest::newRow("one character, quote in pinyin")
            << GenerationMode::OneByTone << boxes({}) << 3 << QStringList{u"吖|a'|3|a|土|6|0||0"_s};
        // Two-character fields combine: tones "21", strokes 12 + 6 = 18 for 博安, fnORln "00", and
        // sex joined, as in 男 + empty = 男.
        QTest::newRow("two characters, defaults: pinyin order, each reading its own row")
            << GenerationMode::TwoByTones << boxes({2}) << 2
            << QStringList{u"博安|bóān|21|boan|水土|18|00|男|0"_s,       u"博丹|bódān|21|bodan|水火|16|01|男女|0"_s,
                           u"博欧|bóōu|21|boou|水土|20|01|男|0"_s,       u"行安|hángān|21|hangan|水土|12|00||0"_s,
                           u"行丹|hángdān|21|hangdan|水火|10|01|女|0"_s, u"行欧|hángōu|21|hangou|水土|14|01||0"_s,
                           u"行安|xíngān|21|xingan|水土|12|00||0"_s,     u"行丹|xíngdān|21|xingdan|水火|10|01|女|0"_s,
                           u"行欧|xíngōu|21|xingou|水土|14|01||0"_s,     u"阳安|yángān|21|yangan|火土|12|10|男|0"_s,
                           u"阳丹|yángdān|21|yangdan|火火|10|11|男女|0"_s, u"阳欧|yángōu|21|yangou|火土|14|11|男|0"_s};
        // Box 4 removes the 男 characters 博 and 阳, and box 10 removes the 土 characters 安, 欧, 乜 and
        // 吖. 晨 drops out because its sex is null. Tone 0 takes every tone, so 丹 and both readings
        // of 行 pair three by three into 9 rows, self-pairs included.
        QTest::newRow("any combination, 去男 去土: null sex dropped, pairs with itself")
            << GenerationMode::AnyCombination << boxes({4, 10}) << 0
            << QStringList{u"丹丹|dāndān|11|dandan|火火|8|11|女女|0"_s,      u"丹行|dānháng|12|danhang|火水|10|10|女|0"_s,
                           u"丹行|dānxíng|12|danxing|火水|10|10|女|0"_s,     u"行丹|hángdān|21|hangdan|水火|10|01|女|0"_s,
                           u"行行|hángháng|22|hanghang|水水|12|00||0"_s,     u"行行|hángxíng|22|hangxing|水水|12|00||0"_s,
                           u"行丹|xíngdān|21|xingdan|水火|10|01|女|0"_s,     u"行行|xíngháng|22|xinghang|水水|12|00||0"_s,
                           u"行行|xíngxíng|22|xingxing|水水|12|00||0"_s};
        // Box 3 removes the surname characters, and boxes 6, 7, 8 and 10 remove every element but
        // 火, which leaves only 晨. The marks sum to 1 + 1 = 2, the strokes to 11 + 11 = 22, and the
        // null sex stays null.
        QTest::newRow("any combination, marks summed, null sex stays null")
            << GenerationMode::AnyCombination << boxes({3, 6, 7, 8, 10}) << 0
            << QStringList{u"晨晨|chénchén|22|chenchen|火火|22|00|∅|2"_s};
    }
    void generate()
    {
        QFETCH(GenerationMode, mode);
        QFETCH(orv::ExclusionBoxes, ticked);
        QFETCH(int, firstTone);
        QFETCH(QStringList, rows);
        // A leftover row that the run must clear before writing its own.
        m_db.exec(u"INSERT INTO tName(Name) VALUES('上次')"_s); // the last run's rows go

        QStringList labels;
        SurnameRecord resolved;
        orv::GenerationCallbacks cb;
        cb.rowStarted = [&](const QString &w) { labels << w; };
        cb.surnameResolved = [&](const SurnameRecord &r) { resolved = r; };
        cb.statementFailed = [](const QString &m) { QFAIL(qPrintable(m)); };
        const orv::GenerationResult result = orv::Generate(m_db, request(mode, ticked, firstTone), cb);

        // Laid down in display order (pinyin, tone, strokes, code point): the
        // view may page by id.
        QCOMPARE(candidates(u"id"_s), rows);
        // Ordering by id and by pyKey gives the same list, so rows are written in display order.
        QCOMPARE(candidates(u"pyKey"_s), rows);
        QCOMPARE(result.rows, rows.size());
        QVERIFY(!result.stopped);
        QCOMPARE(resolved.word, u"欧阳"_s);
        QCOMPARE(result.surname, resolved);
        QCOMPARE(orv::RestoreSurname(m_db).value(), resolved);
        QVERIFY(!labels.isEmpty());
        // The run must end with no transaction left open.
        QVERIFY(!m_db.inTransaction());
    }

    void stopKeepsTheRowsSoFar()
    {
        orv::GenerationCallbacks cb;
        int started = 0;
        cb.rowStarted = [&](const QString &) { ++started; };
        // The stop is requested once the second dictionary row has started.
        cb.stopRequested = [&] { return started == 2; };
        const orv::GenerationResult result = orv::Generate(m_db, request(GenerationMode::AnyCombination, boxes({})), cb);
        QVERIFY(result.stopped);
        // The first two dictionary rows in pinyin order (吖 a, 安 an), each with
        // the 10 rows, committed: the stop is seen after every row.
        m_db.close();
        // Reopening without Create shows that the rows written before the stop were committed.
        m_db.open(m_dir.filePath(u"data.db"_s));
        const QStringList names = candidates(u"id"_s);
        QCOMPARE(names.size(), 20);
        QCOMPARE(result.rows, 20);
        QVERIFY(names.first().startsWith(u"吖吖|"_s));
        QVERIFY(names.last().startsWith(u"安阳|"_s));
    }

    void failingStatementIsReportedAndTheRunGoesOn()
    {
        // A mark that is no number cannot go into the integer column.
        m_db.exec(u"UPDATE tWord SET xiong='x' WHERE Word='博'"_s);
        QStringList messages;
        orv::GenerationCallbacks cb;
        cb.statementFailed = [&](const QString &m) { messages << m; };
        const orv::GenerationResult result = orv::Generate(m_db, request(GenerationMode::OneByTone, boxes({})), cb);
        QCOMPARE(messages.size(), 1);
        // The message is the database's error text followed directly by the failing statement,
        // which shows the character's value.
        QVERIFY2(messages.first().startsWith(u"cannot store TEXT value in INTEGER column tName.xiongINSERT INTO tName"_s),
                 qPrintable(messages.first()));
        QVERIFY(messages.first().contains(u"'博'"_s));
        QCOMPARE(result.failures, 1);
        // Only 博's row fails; the other four tone-2 rows are stored.
        QCOMPARE(candidates(u"id"_s).size(), 4);
    }

    void badSecondToneBoxFailsEveryCharacter()
    {
        QStringList messages;
        orv::GenerationCallbacks cb;
        cb.statementFailed = [&](const QString &m) { messages << m; };
        const orv::GenerationResult result =
            orv::Generate(m_db, request(GenerationMode::TwoByTones, boxes({2}), 2, u"1 or 1=1"_s), cb);
        QCOMPARE(result.rows, 0);
        QCOMPARE(messages.size(), 4); // 博, 行 háng, 行 xíng, 阳: one statement per row
        // The message names the second tone box by its label.
        QCOMPARE(messages.first(), orv::BadToneBoxMessage(orv::SecondToneBoxLabel));
        QVERIFY(messages.first().contains(u"第二字音调"_s));
    }

    void otherFailuresKeepTheRowsSoFar()
    {
        // A leftover candidate row and a stale surname, 丹, which the run replaces before the
        // failure.
        m_db.exec(u"INSERT INTO tName(Name) VALUES('上次')"_s);
        orv::SaveSurname(m_db, SurnameRecord{u"丹"_s, {}, {}, {}, {}, {}});
        orv::GenerationCallbacks cb;
        int started = 0;
        cb.rowStarted = [&](const QString &) {
            // Throwing on the second row's start stands for a database failure in the middle of a
            // run; the exception leaves Generate.
            if (++started == 2)
                throw orv::DatabaseError(u"disk I/O error"_s);
        };
        QVERIFY_THROWS_EXCEPTION(orv::DatabaseError,
                                 orv::Generate(m_db, request(GenerationMode::AnyCombination, boxes({})), cb));
        // The run must not leave a transaction open after the exception.
        QVERIFY(!m_db.inTransaction());
        // The first character (丹) with each of the 10 readings.
        QCOMPARE(candidates(u"id"_s).size(), 10);
        // The surname was saved before the failure and stays saved.
        QCOMPARE(orv::RestoreSurname(m_db)->word, u"欧阳"_s);
        // The next run works.
        QCOMPARE(orv::Generate(m_db, request(GenerationMode::OneByTone, boxes({})), {}).rows, 5);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestNaming)
#include "tst_naming.moc"
