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
        entries.append({line.left(tab).simplified(), line.mid(tab + 1).trimmed()});
    }
    return entries;
}

} // namespace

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
        const QStringList syllables = m_teasing[i].key.split(u' ');
        QList<quint16> codes;
        for (const QString &s : syllables)
            codes << pinyin::code(s);
        if (codes.size() < 2 || codes.size() > 4)
            qFatal("a teasing word must have 2 to 4 syllables: %s", qUtf8Printable(m_teasing[i].key));
        const quint64 key = teasingKey(codes.constData(), int(codes.size()));
        m_teasingIndex.insert(key, i);
        see(key);
    }
    for (int i = 0; i < m_initials.size(); ++i) {
        const QByteArray letters = m_initials[i].key.toLatin1();
        const quint32 key = initialsKey(letters.constData(), int(letters.size()));
        m_initialsIndex.insert(key, i);
        see(key);
    }
}

} // namespace orv
