#include "DictionaryBuilder.h"

#include "Database.h"
#include "Error.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <bzlib.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

QString fromCodePoint(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

QByteArray decompressBz2(const QByteArray &in, const QString &path)
{
    QByteArray out;
    out.reserve(in.size() * 6);
    bz_stream s{};
    if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK)
        throw Error(u"%1: cannot start bzip2 decompression"_s.arg(path));
    s.next_in = const_cast<char *>(in.constData());
    s.avail_in = unsigned(in.size());
    static constexpr unsigned chunk = 1u << 16;
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        s.next_out = buffer.data();
        s.avail_out = chunk;
        const int rc = BZ2_bzDecompress(&s);
        out.append(buffer.constData(), qsizetype(chunk - s.avail_out));
        if (rc == BZ_STREAM_END) {
            if (s.avail_in == 0)
                break;
            // bzip2 files may hold several streams one after the other.
            char *next = s.next_in;
            const unsigned avail = s.avail_in;
            BZ2_bzDecompressEnd(&s);
            s = bz_stream{};
            if (BZ2_bzDecompressInit(&s, 0, 0) != BZ_OK)
                throw Error(u"%1: cannot start bzip2 decompression"_s.arg(path));
            s.next_in = next;
            s.avail_in = avail;
            continue;
        }
        if (rc != BZ_OK || (s.avail_in == 0 && s.avail_out != 0)) {
            BZ2_bzDecompressEnd(&s);
            throw Error(u"%1: damaged or truncated bzip2 data (code %2)"_s.arg(path).arg(rc));
        }
    }
    BZ2_bzDecompressEnd(&s);
    return out;
}

// Calls fn(codePoint, field, value) for every data line of a Unihan file.
void forEachUnihanLine(const QByteArray &data,
                       const std::function<void(char32_t, QByteArrayView, QByteArrayView)> &fn)
{
    qsizetype pos = 0;
    const qsizetype size = data.size();
    while (pos < size) {
        qsizetype end = data.indexOf('\n', pos);
        if (end < 0)
            end = size;
        const QByteArrayView line(data.constData() + pos, end - pos);
        pos = end + 1;
        if (!line.startsWith("U+"))
            continue;
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        if (tab2 < 0)
            continue;
        bool ok = false;
        const uint cp = line.sliced(2, tab1 - 2).toUInt(&ok, 16);
        if (!ok)
            continue;
        QByteArrayView value = line.sliced(tab2 + 1);
        if (value.endsWith('\r'))
            value.chop(1);
        fn(char32_t(cp), line.sliced(tab1 + 1, tab2 - tab1 - 1), value);
    }
}

// "85.7" or "120'.3" -> radical 85 / 120, residual 7 / 3. The apostrophe marks
// the simplified form of the radical; the number is the same radical.
bool parseRadicalStroke(QByteArrayView rs, int *radical, int *residual)
{
    const qsizetype space = rs.indexOf(' ');
    if (space >= 0)
        rs = rs.first(space); // the first value is the primary one
    const qsizetype dot = rs.indexOf('.');
    if (dot < 0)
        return false;
    QByteArrayView rad = rs.first(dot);
    while (rad.endsWith('\''))
        rad.chop(1);
    bool ok1 = false;
    bool ok2 = false;
    *radical = rad.toInt(&ok1);
    *residual = rs.sliced(dot + 1).toInt(&ok2);
    return ok1 && ok2;
}

struct CharData
{
    int tgh = 0;                 // number in the 2013 standard table, 0 when not there
    QStringList readings;        // kTGHZ2013, in the table's order, no repeats
    int totalStrokes = 0;        // kTotalStrokes (first value: the mainland count)
    QByteArray rsUnicode;        // kRSUnicode
    QByteArray rsKangXi;         // kRSKangXi
    QList<char32_t> traditional; // kTraditionalVariant
    QString definition;          // kDefinition
    QString mandarin;            // kMandarin (first value: the customary reading)
};

// One surname use of a character in one reading.
struct SurnameUse
{
    bool single = false;   // a surname of its own
    QString compound;      // else the first compound surname it belongs to
    int line = 0;          // first line of the list that names it
};

struct Lists
{
    // Key: character + '\t' + reading.
    QHash<QString, SurnameUse> surnames;
    QHash<char32_t, QString> sex;
    QSet<char32_t> inauspicious;
    QHash<char32_t, char32_t> traditional;
};

QString readingKey(char32_t ch, const QString &reading)
{
    return fromCodePoint(ch) + u'\t' + reading;
}

// Lines of a curated list: UTF-8, '#' starts a comment, blank lines skipped.
// Calls fn(lineNumber, fieldsSplitOnWhitespace).
void forEachListLine(const QString &dir, const QString &name,
                     const std::function<void(int, const QStringList &)> &fn)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2"_s.arg(path, file.errorString()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        // Readings compare in composed form, whatever the editor saved.
        const QStringList cleaned = line.normalized(QString::NormalizationForm_C)
                                        .simplified()
                                        .split(u' ', Qt::SkipEmptyParts);
        if (!cleaned.isEmpty())
            fn(i + 1, cleaned);
    }
}

// Every character of a run of text, whitespace left out.
QList<char32_t> charactersOf(const QStringList &fields)
{
    QList<char32_t> out;
    for (const QString &f : fields)
        for (uint cp : f.toUcs4())
            if (!QChar::isSpace(cp))
                out << char32_t(cp);
    return out;
}

Lists readLists(const QString &dir, const QHash<char32_t, CharData> &chars)
{
    Lists lists;
    QStringList problems;
    const auto where = [](const QString &file, int line) { return u"%1:%2"_s.arg(file).arg(line); };
    const auto inTable = [&](char32_t ch) {
        const auto it = chars.constFind(ch);
        return it != chars.cend() && it->tgh > 0;
    };

    // surnames.txt: "单 shàn", "欧阳 ōu yáng" -- the surname, then the reading
    // of each of its characters as a surname.
    forEachListLine(dir, u"surnames.txt"_s, [&](int n, const QStringList &f) {
        const QList<uint> word = f.first().toUcs4();
        if (f.size() != word.size() + 1) {
            problems << where(u"surnames.txt"_s, n) + u": one reading per character expected"_s;
            return;
        }
        for (int i = 0; i < word.size(); ++i) {
            const char32_t ch = word.at(i);
            const QString reading = f.at(i + 1);
            if (!inTable(ch) || !chars.value(ch).readings.contains(reading)) {
                problems << where(u"surnames.txt"_s, n) + u": %1 %2 is no reading of the standard table"_s
                                                               .arg(fromCodePoint(ch), reading);
                continue;
            }
            SurnameUse &use = lists.surnames[readingKey(ch, reading)];
            if (use.line == 0)
                use.line = n;
            if (word.size() == 1)
                use.single = true;
            else if (use.compound.isEmpty())
                use.compound = f.first();
        }
    });

    // sex.txt: "男 刚强勇…" / "女 娟婷…".
    forEachListLine(dir, u"sex.txt"_s, [&](int n, const QStringList &f) {
        const QString sex = f.first();
        if (sex != u"男"_s && sex != u"女"_s) {
            problems << where(u"sex.txt"_s, n) + u": a line starts with 男 or 女"_s;
            return;
        }
        for (char32_t ch : charactersOf(f.mid(1))) {
            if (!inTable(ch))
                problems << where(u"sex.txt"_s, n) + u": %1 is not in the standard table"_s.arg(fromCodePoint(ch));
            else if (lists.sex.contains(ch) && lists.sex.value(ch) != sex)
                problems << where(u"sex.txt"_s, n) + u": %1 is listed as 男 and as 女"_s.arg(fromCodePoint(ch));
            else
                lists.sex.insert(ch, sex);
        }
    });

    // inauspicious.txt: characters, grouped under comments by meaning.
    forEachListLine(dir, u"inauspicious.txt"_s, [&](int n, const QStringList &f) {
        for (char32_t ch : charactersOf(f)) {
            if (!inTable(ch))
                problems << where(u"inauspicious.txt"_s, n)
                                + u": %1 is not in the standard table"_s.arg(fromCodePoint(ch));
            else if (lists.inauspicious.contains(ch))
                problems << where(u"inauspicious.txt"_s, n) + u": %1 is listed twice"_s.arg(fromCodePoint(ch));
            lists.inauspicious.insert(ch);
        }
    });

    // traditional.txt: "台 臺" -- the traditional form naming uses where the
    // variant data lists several or lists the character itself.
    forEachListLine(dir, u"traditional.txt"_s, [&](int n, const QStringList &f) {
        const QList<char32_t> pair = charactersOf(f);
        if (pair.size() != 2 || !inTable(pair.first()))
            problems << where(u"traditional.txt"_s, n) + u": a character of the table and its traditional form"_s;
        else
            lists.traditional.insert(pair.at(0), pair.at(1));
    });

    for (auto it = lists.sex.cbegin(); it != lists.sex.cend(); ++it)
        if (lists.inauspicious.contains(it.key()))
            problems << u"%1 is in sex.txt and in inauspicious.txt"_s.arg(fromCodePoint(it.key()));

    if (!problems.isEmpty()) {
        problems.sort();
        throw Error(u"curated lists in %1:\n"_s.arg(dir) + problems.join(u'\n'));
    }
    return lists;
}

// Tone and toneless ASCII form of a reading: the tone is the mark (macron 1,
// acute 2, caron 3, grave 4, none 0); ü is written "v", ê "e".
struct Syllable
{
    int tone = 0;
    QString ascii;
};

Syllable analyse(const QString &reading)
{
    Syllable s;
    const QString nfd = reading.normalized(QString::NormalizationForm_D);
    for (qsizetype i = 0; i < nfd.size(); ++i) {
        const char16_t c = nfd.at(i).unicode();
        switch (c) {
        case 0x0304: s.tone = 1; break;
        case 0x0301: s.tone = 2; break;
        case 0x030C: s.tone = 3; break;
        case 0x0300: s.tone = 4; break;
        case 0x0308: // diaeresis: u -> v
            if (s.ascii.endsWith(u'u'))
                s.ascii.back() = u'v';
            break;
        case 0x0302: break; // circumflex: ê -> e
        default:
            s.ascii += QChar(c);
        }
    }
    s.ascii = s.ascii.toLower();
    return s;
}

// The initial of a toneless reading decides the element when the radical
// does not: b p m f water, d t n l fire, g k h wood, j q x zh ch sh r z c s
// metal, y w and none earth.
QString elementOfInitial(const QString &ascii)
{
    if (ascii.isEmpty())
        return u"土"_s;
    switch (ascii.front().unicode()) {
    case 'b': case 'p': case 'm': case 'f': return u"水"_s;
    case 'd': case 't': case 'n': case 'l': return u"火"_s;
    case 'g': case 'k': case 'h': return u"木"_s;
    case 'j': case 'q': case 'x': case 'z': case 'c': case 's': case 'r': return u"金"_s;
    default: return u"土"_s;
    }
}

// Kangxi radicals whose element the radical itself gives.
QString elementOfRadical(int radical)
{
    switch (radical) {
    case 85:  // 水 氵
    case 15:  // 冫
    case 173: // 雨
    case 195: // 鱼
        return u"水"_s;
    case 75:  // 木
    case 140: // 艹
    case 115: // 禾
    case 118: // 竹
        return u"木"_s;
    case 86: // 火 灬
    case 72: // 日
        return u"火"_s;
    case 167: // 金 钅
    case 18:  // 刀 刂
        return u"金"_s;
    case 32:  // 土
    case 46:  // 山
    case 112: // 石
    case 96:  // 玉 王
    case 102: // 田
        return u"土"_s;
    default:
        return {};
    }
}

// 一…十 count by value in naming practice.
int numeralStrokes(char32_t ch)
{
    static const QString numerals = u"一二三四五六七八九十"_s;
    const qsizetype i = numerals.indexOf(QChar(char16_t(ch)));
    return ch <= 0xFFFF && i >= 0 ? int(i) + 1 : 0;
}

const char *const toneNames[] = {"轻声", "阴平", "阳平", "上声", "去声"};

} // namespace

QByteArray readUnicodeFile(const QString &dir, const QString &name)
{
    const QString bz2 = QDir(dir).filePath(name + u".bz2"_s);
    const QString plain = QDir(dir).filePath(name);
    const bool compressed = QFile::exists(bz2);
    QFile file(compressed ? bz2 : plain);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2 (install Debian's unicode-data package)"_s.arg(file.fileName(), file.errorString()));
    const QByteArray data = file.readAll();
    return compressed ? decompressBz2(data, bz2) : data;
}

BuildSummary buildDictionary(const QString &dbPath, const BuildOptions &options)
{
    if (options.maxLevel < 1 || options.maxLevel > 3)
        throw Error(u"the level is 1, 2 or 3"_s);
    const QString &dir = options.unicodeDir;

    // Radical number -> the unified ideograph of its full form.
    QHash<int, char32_t> radicalChar;
    {
        const QStringList lines = QString::fromUtf8(readUnicodeFile(dir, u"CJKRadicals.txt"_s)).split(u'\n');
        for (const QString &line : lines) {
            if (line.startsWith(u'#'))
                continue;
            const QStringList f = line.split(u';');
            if (f.size() < 3 || f.at(0).trimmed().endsWith(u'\''))
                continue;
            bool ok1 = false;
            bool ok2 = false;
            const int number = f.at(0).trimmed().toInt(&ok1);
            const uint cp = f.at(2).trimmed().toUInt(&ok2, 16);
            if (ok1 && ok2)
                radicalChar.insert(number, char32_t(cp));
        }
        if (radicalChar.size() != 214)
            throw Error(u"CJKRadicals.txt: %1 Kangxi radicals found, 214 expected"_s.arg(radicalChar.size()));
    }

    QHash<char32_t, CharData> chars;
    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_OtherMappings.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          if (field == "kTGH" && value.startsWith("2013:"))
                              chars[cp].tgh = value.sliced(5).toInt();
                      });
    if (chars.size() < 8000)
        throw Error(u"Unihan: only %1 characters of the 2013 standard table found"_s.arg(chars.size()));
    const auto levelOf = [](int tgh) { return tgh <= 3500 ? 1 : tgh <= 6500 ? 2 : 3; };

    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_Readings.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          const auto it = chars.find(cp);
                          if (it == chars.end())
                              return;
                          if (field == "kTGHZ2013") {
                              for (const QString &item : QString::fromUtf8(value).split(u' ', Qt::SkipEmptyParts)) {
                                  const QString reading = item.section(u':', 1).normalized(QString::NormalizationForm_C);
                                  if (!reading.isEmpty() && !it->readings.contains(reading))
                                      it->readings << reading;
                              }
                          } else if (field == "kDefinition") {
                              it->definition = QString::fromUtf8(value);
                          } else if (field == "kMandarin") {
                              it->mandarin = QString::fromUtf8(value).section(u' ', 0, 0).normalized(QString::NormalizationForm_C);
                          }
                      });

    const Lists lists = readLists(options.listsDir, chars);

    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_Variants.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          const auto it = chars.find(cp);
                          if (it == chars.end() || field != "kTraditionalVariant")
                              return;
                          for (const QByteArray &v : value.toByteArray().split(' ')) {
                              bool ok = false;
                              const uint t = v.startsWith("U+") ? v.mid(2).toUInt(&ok, 16) : 0;
                              if (ok)
                                  it->traditional << char32_t(t);
                          }
                      });

    // Stroke and radical data is needed for the table's characters, their
    // traditional forms and the radicals themselves.
    QSet<char32_t> wanted;
    for (auto it = chars.cbegin(); it != chars.cend(); ++it) {
        wanted.insert(it.key());
        for (char32_t t : it->traditional)
            wanted.insert(t);
    }
    for (char32_t t : lists.traditional)
        wanted.insert(t);
    for (char32_t r : radicalChar)
        wanted.insert(r);
    QHash<char32_t, CharData> strokeData;
    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_IRGSources.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          if (!wanted.contains(cp))
                              return;
                          if (field == "kTotalStrokes") {
                              const qsizetype space = value.indexOf(' ');
                              strokeData[cp].totalStrokes = (space < 0 ? value : value.first(space)).toInt();
                          } else if (field == "kRSUnicode") {
                              strokeData[cp].rsUnicode = value.toByteArray();
                          }
                      });
    forEachUnihanLine(readUnicodeFile(dir, u"Unihan_RadicalStrokeCounts.txt"_s),
                      [&](char32_t cp, QByteArrayView field, QByteArrayView value) {
                          if (field == "kRSKangXi" && wanted.contains(cp))
                              strokeData[cp].rsKangXi = value.toByteArray();
                      });

    QHash<int, int> radicalStrokes;
    for (auto it = radicalChar.cbegin(); it != radicalChar.cend(); ++it)
        radicalStrokes.insert(it.key(), strokeData.value(it.value()).totalStrokes);

    // Naming count of a character: its traditional form, the radical counted
    // in its full form (氵 as 水 4, 艹 as 艸 6, 阝 as 阜 8 or 邑 7, 王 as 玉 5),
    // 一…十 by value.
    const auto kangxiStrokes = [&](char32_t simplified, char32_t trad) {
        if (const int n = numeralStrokes(simplified))
            return n;
        const CharData &d = strokeData[trad];
        int radical = 0;
        int residual = 0;
        if (!parseRadicalStroke(d.rsKangXi, &radical, &residual)
            && !parseRadicalStroke(d.rsUnicode, &radical, &residual))
            return d.totalStrokes;
        // A radical standing alone (王, 月, 心) keeps its own count.
        if (residual <= 0 || !radicalStrokes.value(radical))
            return d.totalStrokes;
        return radicalStrokes.value(radical) + residual;
    };

    struct Row
    {
        QString word, py, py1, fnORln, sex, xiong, wuxing, remark, trad, radical;
        int yd = 0, strokes = 0, kxStrokes = 0, level = 0;
    };
    QList<char32_t> order;
    for (auto it = chars.cbegin(); it != chars.cend(); ++it)
        if (it->tgh > 0 && levelOf(it->tgh) <= options.maxLevel)
            order << it.key();
    std::sort(order.begin(), order.end(), [&](char32_t a, char32_t b) { return chars[a].tgh < chars[b].tgh; });

    QList<Row> rows;
    BuildSummary summary;
    QStringList problems;
    for (char32_t ch : order) {
        const CharData &c = chars[ch];
        const QString word = fromCodePoint(ch);
        if (c.readings.isEmpty()) {
            problems << u"%1 has no reading in kTGHZ2013"_s.arg(word);
            continue;
        }
        const CharData &sd = strokeData[ch];
        char32_t trad = ch;
        if (lists.traditional.contains(ch)) {
            trad = lists.traditional.value(ch);
        } else {
            for (char32_t t : c.traditional)
                if (t != ch) {
                    trad = t;
                    break;
                }
        }
        int radicalNumber = 0;
        int residual = 0;
        if (!parseRadicalStroke(sd.rsUnicode, &radicalNumber, &residual)
            && !parseRadicalStroke(sd.rsKangXi, &radicalNumber, &residual)) {
            problems << u"%1 has no radical"_s.arg(word);
            continue;
        }
        // The radical as the simplified character shows it (钅 讠 纟 …).
        QString radical;
        {
            const QByteArray rs = sd.rsUnicode.split(' ').first();
            const QByteArray key = rs.left(rs.indexOf('.'));
            radical = fromCodePoint(radicalChar.value(radicalNumber));
            if (key.endsWith('\'')) {
                static const QHash<int, QString> simplifiedRadicals = {
                    {90, u"丬"_s}, {120, u"纟"_s}, {147, u"见"_s}, {149, u"讠"_s}, {154, u"贝"_s},
                    {159, u"车"_s}, {162, u"辶"_s}, {167, u"钅"_s}, {168, u"长"_s}, {169, u"门"_s},
                    {178, u"韦"_s}, {181, u"页"_s}, {182, u"风"_s}, {183, u"飞"_s}, {184, u"饣"_s},
                    {187, u"马"_s}, {195, u"鱼"_s}, {196, u"鸟"_s}, {197, u"卤"_s}, {199, u"麦"_s},
                    {201, u"黄"_s}, {205, u"黾"_s}, {210, u"齐"_s}, {211, u"齿"_s}, {212, u"龙"_s},
                    {213, u"龟"_s}};
                radical = simplifiedRadicals.value(radicalNumber, radical);
            } else if (residual > 0) {
                // Radicals that simplified characters only ever show as a side form.
                static const QHash<int, QString> sideForms = {
                    {140, u"艹"_s}, {162, u"辶"_s}, {163, u"阝"_s}, {170, u"阝"_s}};
                radical = sideForms.value(radicalNumber, radical);
            }
        }
        const QString radicalElement = elementOfRadical(radicalNumber);
        const int kx = kangxiStrokes(ch, trad);
        if (sd.totalStrokes <= 0 || kx <= 0) {
            problems << u"%1 has no stroke count"_s.arg(word);
            continue;
        }

        // Readings: those used as a surname first (single surnames before
        // compound ones), then the customary reading, then the rest in the
        // table's order -- a lookup that takes a character's first row then
        // gets its surname reading. Of two surname readings the list's first
        // (乐 yuè before lè) leads.
        QStringList readings = c.readings;
        const auto rank = [&](const QString &r) {
            const auto it = lists.surnames.constFind(readingKey(ch, r));
            if (it != lists.surnames.cend())
                return std::pair(it->single ? 0 : 1, it->line);
            return std::pair(r == c.mandarin ? 2 : 3, 0);
        };
        std::stable_sort(readings.begin(), readings.end(),
                         [&](const QString &a, const QString &b) { return rank(a) < rank(b); });

        const QString sex = lists.sex.value(ch);
        const bool xiong = lists.inauspicious.contains(ch);
        for (const QString &reading : readings) {
            const Syllable syl = analyse(reading);
            bool ascii = !syl.ascii.isEmpty() && syl.ascii.size() <= 8;
            for (QChar q : syl.ascii)
                ascii = ascii && q >= u'a' && q <= u'z';
            if (!ascii) {
                problems << u"%1 %2: toneless form \"%3\" is not 1-8 ASCII letters"_s.arg(word, reading, syl.ascii);
                continue;
            }
            Row r;
            r.word = word;
            r.py = reading;
            r.py1 = syl.ascii;
            r.yd = syl.tone;
            r.strokes = sd.totalStrokes;
            r.kxStrokes = kx;
            r.trad = fromCodePoint(trad);
            r.radical = radical;
            r.level = levelOf(c.tgh);
            const auto surname = lists.surnames.constFind(readingKey(ch, reading));
            r.fnORln = surname != lists.surnames.cend() ? u"1"_s : u"0"_s;
            r.sex = sex;
            r.xiong = xiong ? u"1"_s : u"0"_s;
            r.wuxing = radicalElement.isEmpty() ? elementOfInitial(syl.ascii) : radicalElement;

            QStringList others;
            for (const QString &o : c.readings)
                if (o != reading)
                    others << o;
            QStringList parts;
            parts << u"%1 %2（%3）"_s.arg(word, reading, QString::fromUtf8(toneNames[syl.tone]));
            parts << u"部首%1"_s.arg(radical);
            parts << (trad != ch ? u"繁体%1，康熙%2画"_s.arg(r.trad).arg(kx) : u"康熙%1画"_s.arg(kx));
            parts << u"五行%1"_s.arg(r.wuxing);
            if (surname != lists.surnames.cend())
                parts << (surname->single ? u"姓氏"_s : u"复姓%1用字"_s.arg(surname->compound));
            if (!sex.isEmpty())
                parts << (sex == u"男"_s ? u"多用于男名"_s : u"多用于女名"_s);
            if (xiong)
                parts << u"不宜取名"_s;
            if (!others.isEmpty())
                parts << u"又读%1"_s.arg(others.join(u'、'));
            QString remark = parts.join(u'，');
            if (!c.definition.isEmpty())
                remark += u"。"_s + c.definition;
            // One line, and no ASCII quote that a spliced statement could trip on.
            remark.replace(u'\'', u'’').replace(u'\n', u' ');
            r.remark = remark;

            rows << r;
            ++summary.perTone[r.yd];
            ++summary.perElement[r.wuxing];
            summary.surname += r.fnORln == u"1"_s;
            summary.male += sex == u"男"_s;
            summary.female += sex == u"女"_s;
            summary.inauspicious += xiong;
        }
        ++summary.characters;
    }
    if (!problems.isEmpty())
        throw Error(u"Unihan data:\n"_s + problems.join(u'\n'));
    summary.rows = int(rows.size());

    Database db(dbPath, Database::OpenMode::Create);
    Schema::createMissingTables(db);
    // The dictionary is replaced whole in one transaction (the table is made
    // anew, so an older layout of it is upgraded too); a parent's own tables,
    // the surname record and the word lists, are never touched.
    Transaction tx(db);
    db.exec(u"DROP TABLE IF EXISTS tWord;"_s);
    db.exec(Schema::wordTableSql() + u";"_s);
    Statement insert = db.prepare(
        u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,Xing,kxStrokes,trad,radical,level)"
        " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    for (const Row &r : rows) {
        // Xing is appended to a two-character surname's pinyin by the surname
        // lookup; empty text keeps that pinyin as it is.
        insert.bindAll({r.word, r.py, r.yd, r.py1, r.strokes, r.fnORln, r.sex, r.xiong, r.wuxing, r.remark,
                        u""_s, r.kxStrokes, r.trad, r.radical, r.level});
        insert.exec();
        insert.reset();
    }
    tx.commit();
    return summary;
}

} // namespace orv::dict
