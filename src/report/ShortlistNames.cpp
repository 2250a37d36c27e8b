/*
 * Splits each shortlist line into surname and given name, then analyses it against the dictionary.
 * analyseShortlist trims the lines and drops duplicates, surnameLength chooses the split point,
 * and analyse gives nothing when a character is unknown or the given part is not one or two
 * characters. Such a line keeps its text but carries no analysis.
 */
#include "ShortlistNames.h"

#include "DictionaryFacts.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

qsizetype characterCount(const QString &text)
{
    return text.toUcs4().size();
}

// Where the surname ends in the line: its length in UTF-16 units.
qsizetype surnameLength(const DictionaryFacts &dictionary, const QString &surname, const QString &line)
{
    // The chosen surname wins only when something follows it. A line "张" with surname "张" falls
    // through to the checks below.
    if (!surname.isEmpty() && line.startsWith(surname) && line.size() > surname.size())
        return surname.size();
    // left(2) takes two UTF-16 units, and the count check requires at least one character after
    // them.
    if (dictionary.isCompoundSurname(line.left(2)) && characterCount(line) > 2)
        return 2;
    // Otherwise the split falls after the first character, which is two units when it is a
    // surrogate pair.
    return line.isEmpty() ? 0 : (line.at(0).isHighSurrogate() ? 2 : 1);
}

std::optional<NameAnalysis> analyse(const DictionaryFacts &dictionary, const QString &surnameText,
                                    const QString &givenText, const ScoreOptions &options)
{
    const QList<CharacterFacts> surname = dictionary.surname(surnameText);
    if (surname.isEmpty())
        return std::nullopt;
    QList<CharacterFacts> given;
    for (const char32_t code : givenText.toUcs4()) {
        const CharacterFacts *facts = dictionary.nameReading(QString::fromUcs4(&code, 1));
        if (!facts)
            return std::nullopt;
        given << *facts;
    }
    if (given.isEmpty() || given.size() > 2)
        return std::nullopt;
    return analyseName(ScoreContext(surname, options, dictionary.nameModel()), given);
}

} // namespace

QList<ShortlistName> analyseShortlist(const DictionaryFacts &dictionary, const QString &surname,
                                      const QStringList &lines, const ScoreOptions &options)
{
    QList<ShortlistName> names;
    QSet<QString> seen;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Duplicates are compared after trimming, so " 张伟" and "张伟" count as one name.
        if (line.isEmpty() || seen.contains(line))
            continue;
        seen.insert(line);
        const qsizetype split = surnameLength(dictionary, surname, line);
        names.append({line, analyse(dictionary, line.left(split), line.mid(split), options)});
    }
    return names;
}

} // namespace orv
