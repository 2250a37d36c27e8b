/*
 * Builds the shipped name lists once for the whole program from compiled-in text files. These are
 * teasing words keyed by their pinyin syllables and tones, initials keyed by their letters, the
 * set of good name characters, and English readings split into whole-spelling and prefix entries.
 * The constructor reads each file, stops the program on a missing file or a malformed line, and
 * builds the lookup indexes. shipped() hands out the single instance.
 */
#include "NameLists.h"

#include "Pinyin.h"

#include <QFile>

using namespace Qt::StringLiterals;

static void initAnalysisResources()
{
    Q_INIT_RESOURCE(analysis_data);
}

namespace orv {

namespace {

// The list's entries: lines "key<TAB>word", '#' comments and blank lines skipped.
QList<SoundEntry> readList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("compiled-in list %s is missing", qUtf8Printable(path));
    QList<SoundEntry> entries;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0)
            qFatal("bad line in %s: %s", qUtf8Printable(path), qUtf8Printable(line));
        // The key's inner blanks are collapsed to single ones, so a teasing word's syllables split
        // cleanly below. A line with no tab, or with the tab first, stops the program.
        entries.append({line.left(tab).simplified(), line.mid(tab + 1).trimmed()});
    }
    return entries;
}

} // namespace

int NameLists::findEnglish(const char *spelling, int length) const
{
    // fromRawData wraps the caller's bytes without copying them, so the text is used only within
    // this call.
    const QByteArray text = QByteArray::fromRawData(spelling, length);
    if (const auto it = m_englishWhole.constFind(text); it != m_englishWhole.cend())
        return *it;
    // An exact whole-spelling match wins. Otherwise the first prefix entry in file order whose
    // spelling starts the text is taken, so a longer prefix listed later never beats a shorter one
    // listed earlier.
    for (int i : m_englishStart)
        if (text.startsWith(m_english[i].spelling))
            return i;
    return -1;
}

const NameLists &NameLists::shipped()
{
    static const NameLists lists;
    return lists;
}

NameLists::NameLists()
{
    initAnalysisResources();
    m_teasing = readList(u":/orvasel/analysis/teasing.txt"_s);
    m_initials = readList(u":/orvasel/analysis/initials.txt"_s);
    QFile good(u":/orvasel/analysis/goodchars.txt"_s);
    if (!good.open(QIODevice::ReadOnly))
        qFatal("compiled-in list of name characters is missing");
    while (!good.atEnd()) {
        const QString line = QString::fromUtf8(good.readLine());
        if (line.startsWith(u'#'))
            continue;
        for (char32_t c : line.toUcs4())
            if (c > 0x2E80) // CJK; blanks and the line end are not characters
                m_nameCharacters.insert(c);
    }
    for (int i = 0; i < m_teasing.size(); ++i) {
        SoundEntry &e = m_teasing[i];
        QStringList syllables = e.key.split(u' ');
        if (syllables.size() < 2 || syllables.size() > 4)
            qFatal("a teasing word must have 2 to 4 syllables: %s", qUtf8Printable(e.key));
        QList<quint16> codes;
        for (qsizetype at = 0; at < syllables.size(); ++at) {
            QString &s = syllables[at];
            // A tone digit: 1-4 must be heard; 5, the neutral tone, is any.
            if (const QChar last = s.back(); last >= u'1' && last <= u'5') {
                // The digit is stored for that syllable's position and stripped from the syllable.
                // 5 becomes 0, so ma5 matches any tone. A syllable without a digit leaves that
                // position's tone as it was.
                e.tones[size_t(at)] = last == u'5' ? 0 : quint8(last.unicode() - u'0');
                s.chop(1);
            }
            if (!pinyin::isSyllable(s))
                qFatal("not a syllable in the teasing word %s", qUtf8Printable(e.key));
            codes << pinyin::code(s);
        }
        // The key is rewritten without tone digits, so stored keys hold bare syllables.
        e.key = syllables.join(u' ');
        const quint64 key = teasingKey(codes.constData(), int(codes.size()));
        m_teasingIndex.insert(key, i);
        see(key);
    }
    QFile english(u":/orvasel/analysis/english.txt"_s);
    if (!english.open(QIODevice::ReadOnly))
        qFatal("compiled-in list of English readings is missing");
    while (!english.atEnd()) {
        const QString line = QString::fromUtf8(english.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'\t');
        if (f.size() != 4 || (f[1] != u"whole"_s && f[1] != u"start"_s))
            qFatal("bad line in the English readings: %s", qUtf8Printable(line));
        const int index = int(m_english.size());
        // The fields are spelling, whole or start, and two texts. A start entry goes to the prefix
        // list in file order; a whole entry goes into the hash keyed by its Latin-1 spelling.
        m_english.append({f[0].toLatin1(), f[1] == u"start"_s, f[2], f[3]});
        if (m_english.back().start)
            m_englishStart << index;
        else
            m_englishWhole.insert(m_english.back().spelling, index);
    }
    for (int i = 0; i < m_initials.size(); ++i) {
        const QByteArray letters = m_initials[i].key.toLatin1();
        // Initials are keyed by their Latin-1 letters.
        const quint32 key = initialsKey(letters.constData(), int(letters.size()));
        m_initialsIndex.insert(key, i);
        see(key);
    }
}

} // namespace orv
