/*
 * Reads the curated list files of one directory, checks every entry against the standard table,
 * and gathers the results into one Lists. readLists runs each of a Reader's per-file methods once,
 * in a fixed order. Each method records problems and carries on instead of stopping, and take at
 * the end either throws all problems in one sorted message or hands over the lists. The methods
 * share the per-file duplicate tables in m_seen and the readings added to m_lists.addedReadings,
 * which both surnames and readings feed.
 */
#include "Lists.h"

#include "Error.h"
#include "Pinyin.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

// elements() tests a one-character field against this string; a substring test alone would also
// accept "金木".
const QString elementNames = u"金木水火土"_s;

// Lines of a curated list: UTF-8, '#' starts a comment, blank lines skipped.
// Calls fn(lineNumber, fieldsSplitOnWhitespace).
void forEachListLine(const QString &dir, const QString &name,
                     const std::function<void(int, const QStringList &)> &fn)
{
    // A file that cannot be opened throws at once, unlike faults in a list's content, which are
    // collected.
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2"_s.arg(path, file.errorString()));
    // Line numbers passed on are 1-based and count blank and comment lines too. A CRLF file leaves
    // '\r' at line ends, which simplified() below removes.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // A line whose first non-blank character is '#' is dropped whole. Elsewhere '#' cuts the
        // rest of the line, so '#' can never be listed as a character.
        if (line.trimmed().startsWith(u'#'))
            continue;
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        // Readings compare in composed form, whatever the editor saved.
        const QStringList cleaned = line.normalized(QString::NormalizationForm_C)
                                        .simplified()
                                        .split(u' ', Qt::SkipEmptyParts);
        // simplified() turns tabs and runs of blanks into single spaces, so the tab of
        // meanings.txt splits fields like a blank. A line left empty calls nothing.
        if (!cleaned.isEmpty())
            fn(i + 1, cleaned);
    }
}

// Every character of a run of text, whitespace left out.
QList<char32_t> charactersOf(const QStringList &fields)
{
    // toUcs4 keeps a character beyond the BMP as one code point rather than two halves of a
    // surrogate pair.
    QList<char32_t> out;
    for (const QString &f : fields)
        for (uint cp : f.toUcs4())
            if (!QChar::isSpace(cp))
                out << char32_t(cp);
    return out;
}

// Holds a reference to the Unihan, which must outlive the Reader.
class Reader
{
public:
    Reader(const QString &dir, const Unihan &unihan)
        : m_dir(dir)
        , m_unihan(unihan)
    {
    }

    // Faults read "file:line: what". take sorts them as strings, so "x.txt:10" comes before
    // "x.txt:9".
    void fault(const QString &file, int line, const QString &what)
    {
        m_problems << u"%1:%2: %3"_s.arg(file).arg(line).arg(what);
    }

    // A character of levels 1-3, else a fault.
    bool known(const QString &file, int line, char32_t ch)
    {
        if (m_unihan.inStandardTable(ch))
            return true;
        fault(file, line, u"%1 is not in levels 1-3 of the 2013 standard table"_s.arg(fromCodePoint(ch)));
        return false;
    }

    // A character listed once per list, else a fault.
    bool once(const QString &file, int line, char32_t ch)
    {
        // Each file gets its own table of first lines, so a character may appear once in each of
        // several lists. value() gives 0 for an absent character, and 0 can never be a real line.
        QHash<char32_t, int> &seen = m_seen[file];
        if (const int first = seen.value(ch)) {
            fault(file, line, u"%1 is listed twice (first on line %2)"_s.arg(fromCodePoint(ch)).arg(first));
            return false;
        }
        // Only the first line is kept, so every later duplicate points back to it.
        seen.insert(ch, line);
        return true;
    }

    bool tableHas(char32_t ch, const QString &reading) const
    {
        return m_unihan.at(ch).readings.contains(reading);
    }

    void addReading(char32_t ch, const QString &reading)
    {
        // operator[] creates an entry for ch even when nothing gets added, so a key may map to an
        // empty list.
        QStringList &added = m_lists.addedReadings[ch];
        // A reading already in the table, or already added by another list, is not repeated.
        if (!tableHas(ch, reading) && !added.contains(reading))
            added << reading;
    }

    void surnames();
    void readings();
    void marks();
    void traditional();
    void elements();
    void meanings();
    void nameChars();
    void kxExceptions();

    // Call once, after every list has been read; the lists are moved out.
    Lists take()
    {
        if (!m_problems.isEmpty()) {
            m_problems.sort();
            throw Error(u"curated lists in %1:\n"_s.arg(m_dir) + m_problems.join(u'\n'));
        }
        return std::move(m_lists);
    }

    QString m_dir;
    const Unihan &m_unihan;
    Lists m_lists;
    QStringList m_problems;
    QHash<QString, QHash<char32_t, int>> m_seen;
};

// surnames.txt: "单 shàn", "欧阳 ōu yáng" -- the surname, then the reading of
// each of its characters as a surname. A reading written "+tǒu" is one the
// standard table lacks; it is added as a row.
void Reader::surnames()
{
    const QString file = u"surnames.txt"_s;
    QSet<QString> seenWords;
    forEachListLine(m_dir, file, [&](int n, const QStringList &f) {
        // "欧阳 ōu yáng" gives a word of 2 characters and 3 fields, so the check passes.
        const QList<uint> word = f.first().toUcs4();
        if (f.size() != word.size() + 1) {
            fault(file, n, u"one reading per character expected"_s);
            return;
        }
        // Only an identical line counts as a repeat. The same surname with other readings is a
        // separate entry, and a repeated line is still processed.
        if (seenWords.contains(f.join(u' ')))
            fault(file, n, u"%1 is listed twice"_s.arg(f.join(u' ')));
        seenWords.insert(f.join(u' '));
        QStringList readings;
        for (int i = 0; i < word.size(); ++i) {
            const char32_t ch = word.at(i);
            QString reading = f.at(i + 1);
            const bool added = reading.startsWith(u'+');
            if (added)
                reading.remove(0, 1);
            // The reading is kept before any check, so the compound has one reading per character
            // even when a character faults. Any fault makes take throw anyway.
            readings << reading;
            if (!known(file, n, ch))
                continue;
            if (!isWellFormed(reading)) {
                fault(file, n, u"%1 %2 is no well-formed reading"_s.arg(fromCodePoint(ch), reading));
                continue;
            }
            // Both mismatches fault. "+tǒu" for 钭 passes only because the table lacks tǒu, and a
            // plain "shàn" for 单 passes only because the table has it.
            if (added == tableHas(ch, reading)) {
                fault(file, n, added ? u"%1 %2 is a reading of the standard table: drop the +"_s.arg(fromCodePoint(ch), reading)
                                     : u"%1 %2 is no reading of the standard table (write +%2 to add it)"_s.arg(fromCodePoint(ch), reading));
                continue;
            }
            if (added)
                addReading(ch, reading);
            m_lists.surnameChars.insert(ch);
            // One entry per character and reading. Its line is the first that names it. single is
            // set if any one-character surname uses it, and compound keeps the first compound
            // found.
            SurnameUse &use = m_lists.surnames[readingKey(ch, reading)];
            if (use.line == 0)
                use.line = n;
            if (word.size() == 1)
                use.single = true;
            else if (use.compound.isEmpty())
                use.compound = f.first();
        }
        if (word.size() > 1)
            m_lists.compounds << CompoundSurname{f.first(), readings};
        // Counts lines, not characters.
        ++m_lists.sizes[file];
    });
}

// readings.txt: "晟 shèng" -- the reading given names use.
void Reader::readings()
{
    const QString file = u"readings.txt"_s;
    forEachListLine(m_dir, file, [&](int n, const QStringList &f) {
        const QList<uint> word = f.first().toUcs4();
        if (f.size() != 2 || word.size() != 1) {
            fault(file, n, u"a character, a blank, a reading expected"_s);
            return;
        }
        const char32_t ch = word.first();
        // readings are exact strings, already in NFC.
        if (!known(file, n, ch) || !once(file, n, ch))
            return;
        if (!isWellFormed(f.at(1))) {
            fault(file, n, u"%1 %2 is no well-formed reading"_s.arg(f.first(), f.at(1)));
            return;
        }
        addReading(ch, f.at(1));
        // Stored whether or not the table already has the reading; addReading adds it as a row
        // only when the table lacks it.
        m_lists.nameReadings.insert(ch, f.at(1));
        ++m_lists.sizes[file];
    });
}

// sex.txt: "男 刚强勇…" / "女 娟婷…"; inauspicious.txt: characters grouped
// under comments by meaning.
void Reader::marks()
{
    const QString sexFile = u"sex.txt"_s;
    forEachListLine(m_dir, sexFile, [&](int n, const QStringList &f) {
        const QString sex = f.first();
        if (sex != u"男"_s && sex != u"女"_s) {
            fault(sexFile, n, u"a line starts with 男 or 女"_s);
            return;
        }
        // Every character after the marker counts, however it is spaced.
        for (char32_t ch : charactersOf(f.mid(1)))
            if (known(sexFile, n, ch) && once(sexFile, n, ch)) {
                m_lists.sex.insert(ch, sex);
                ++m_lists.sizes[sexFile];
            }
    });
    const QString badFile = u"inauspicious.txt"_s;
    forEachListLine(m_dir, badFile, [&](int n, const QStringList &f) {
        for (char32_t ch : charactersOf(f))
            if (known(badFile, n, ch) && once(badFile, n, ch)) {
                m_lists.inauspicious.insert(ch);
                ++m_lists.sizes[badFile];
            }
    });
    // Runs after both files are read. These problems carry no file or line.
    for (auto it = m_lists.sex.cbegin(); it != m_lists.sex.cend(); ++it)
        if (m_lists.inauspicious.contains(it.key()))
            m_problems << u"%1 is in sex.txt and in inauspicious.txt"_s.arg(fromCodePoint(it.key()));
}

// traditional.txt: "台 臺" -- the form naming counts, where the variant data
// lists several or none fits names; "发 fà 髮" -- the same for one reading.
void Reader::traditional()
{
    const QString file = u"traditional.txt"_s;
    forEachListLine(m_dir, file, [&](int n, const QStringList &f) {
        const bool perReading = f.size() == 3;
        // Takes the first and the last field, so "发 fà 髮" gives 发 and 髮, and each field must be
        // one character.
        const QList<char32_t> pair = charactersOf({f.first(), f.last()});
        if ((f.size() != 2 && !perReading) || pair.size() != 2) {
            fault(file, n, u"a character of the table, optionally a reading, and its traditional form expected"_s);
            return;
        }
        const char32_t ch = pair.first();
        const char32_t trad = pair.last();
        // Only the simplified character must be in the table. The traditional form only needs a
        // stroke count, and a missing count still lets the entry be stored.
        if (!known(file, n, ch))
            return;
        if (m_unihan.at(trad).totalStrokes <= 0)
            fault(file, n, u"Unihan has no stroke count for %1"_s.arg(f.last()));
        if (perReading) {
            // tableHas looks at Unihan alone, so a reading added through surnames.txt or
            // readings.txt cannot be named here.
            if (!tableHas(ch, f.at(1)))
                fault(file, n, u"%1 %2 is no reading of the standard table"_s.arg(f.first(), f.at(1)));
            m_lists.traditionalByReading.insert(readingKey(ch, f.at(1)), trad);
        } else if (once(file, n, ch)) {
            m_lists.traditional.insert(ch, trad);
        }
        ++m_lists.sizes[file];
    });
}

// wuxing.txt: "木 嘉佳家…" -- an element, then the characters it overrides.
void Reader::elements()
{
    const QString file = u"wuxing.txt"_s;
    forEachListLine(m_dir, file, [&](int n, const QStringList &f) {
        const QString element = f.first();
        if (element.size() != 1 || !elementNames.contains(element)) {
            fault(file, n, u"a line starts with one of 金 木 水 火 土 and a blank"_s);
            return;
        }
        for (char32_t ch : charactersOf(f.mid(1)))
            if (known(file, n, ch) && once(file, n, ch)) {
                m_lists.elements.insert(ch, element);
                ++m_lists.sizes[file];
            }
    });
}

// meanings.txt: "嘉<TAB>美好，善；…" -- one character, then its gloss.
void Reader::meanings()
{
    const QString file = u"meanings.txt"_s;
    forEachListLine(m_dir, file, [&](int n, const QStringList &f) {
        const QList<uint> word = f.first().toUcs4();
        // Two fields at least, so a gloss is present.
        if (word.size() != 1 || f.size() < 2) {
            fault(file, n, u"a character, a tab, its gloss expected"_s);
            return;
        }
        if (known(file, n, word.first()) && once(file, n, word.first())) {
            // The gloss is rejoined with single spaces, and any tab or run of blanks inside it
            // becomes one space.
            m_lists.glosses.insert(word.first(), f.mid(1).join(u' '));
            ++m_lists.sizes[file];
        }
    });
}

// namechars.txt: characters of given names the dictionary takes even from
// level 3.
void Reader::nameChars()
{
    const QString file = u"namechars.txt"_s;
    forEachListLine(m_dir, file, [&](int n, const QStringList &f) {
        for (char32_t ch : charactersOf(f))
            if (known(file, n, ch) && once(file, n, ch)) {
                m_lists.nameChars.insert(ch);
                ++m_lists.sizes[file];
            }
    });
}

// kxexceptions.txt: "璐 18 王 beside 路 13, which Unihan counts one short" --
// a naming count set by hand where the rule cannot see how the character is
// written, with the reason; such a count may also lie below the simplified
// count.
void Reader::kxExceptions()
{
    const QString file = u"kxexceptions.txt"_s;
    forEachListLine(m_dir, file, [&](int n, const QStringList &f) {
        const QList<uint> word = f.first().toUcs4();
        bool ok = false;
        // Fewer than three fields leaves ok false, so a reason is required. "璐 18 …" gives 18, and
        // a zero, a negative or a non-number faults.
        const int count = f.size() >= 3 ? f.at(1).toInt(&ok) : 0;
        if (word.size() != 1 || !ok || count <= 0) {
            fault(file, n, u"a character, its naming count and the reason expected"_s);
            return;
        }
        if (known(file, n, word.first()) && once(file, n, word.first())) {
            m_lists.kxExceptions.insert(word.first(), count);
            ++m_lists.sizes[file];
        }
    });
}

} // namespace

// The order of the calls does not change the error text, because take sorts the problems.
Lists readLists(const QString &dir, const Unihan &unihan)
{
    Reader reader(dir, unihan);
    reader.surnames();
    reader.readings();
    reader.marks();
    reader.traditional();
    reader.elements();
    reader.meanings();
    reader.nameChars();
    reader.kxExceptions();
    return reader.take();
}

} // namespace orv::dict
