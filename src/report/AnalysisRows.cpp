/*
 * Turns one name's analysis into rows grouped by section, and flattens the name's characters into
 * short element and stroke texts. analysisRows adds rows in a fixed order: overview, the score's
 * parts, each surname character, each given character, tone and sound, the five grids and three
 * talents, and one 81-number row per grid. Every section and label comes from a constant or from
 * the character's position, so names whose surnames have the same length yield the same sequence
 * of labels.
 */
#include "AnalysisRows.h"

#include "NameAnalysis.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Each note gets a full-width exclamation mark in front, and the notes are joined with a
// full-width semicolon, so notes "a" and "b" give "！a；！b". An empty list gives the fallback text
// instead.
QString notesText(const QList<ScoreNote> &notes, const QString &none)
{
    if (notes.isEmpty())
        return none;
    QStringList texts;
    for (const ScoreNote &n : notes)
        texts << u"！"_s + n.text;
    return texts.join(u'；');
}

// 姓 for a one-character surname, 姓（一）姓（二）for a compound one; the
// given characters always numbered, so a one-character given name's line
// sits beside the first character of a two-character one.
QString roleLabel(const QString &role, qsizetype index)
{
    // The index picks one character of this four-character string, so it must lie in 0 to 3. For
    // example, roleLabel("名", 1) gives 名（二）.
    static const QString numbers = u"一二三四"_s;
    return u"%1（%2）"_s.arg(role, numbers.at(index));
}

} // namespace

QString characterLine(const CharacterFacts &f)
{
    // A character without a gloss still gets a full line, ending in a placeholder rather than an
    // empty text.
    return characterSummary(f) + u" — "_s + (f.gloss.isEmpty() ? u"（无释义）"_s : f.gloss);
}

QList<AnalysisRow> analysisRows(const NameAnalysis &a)
{
    QList<AnalysisRow> rows;
    const QString overview = u"概要"_s;
    rows.append({overview, u"姓名"_s, a.fullName()});
    rows.append({overview, u"拼音"_s, a.pinyin()});
    rows.append({overview, u"评分"_s, scoreText(a.score.score) + u" 分"_s});

    // One row per part of the score, labelled with the part's name and carrying its points and
    // reason.
    for (const PartResult &p : a.score.parts)
        rows.append({u"评分"_s, partName(p.part), partPoints(p) + u" "_s + p.reason});

    // A one-character surname gets the bare label 姓. A two-character surname numbers each
    // character, 姓（一）and 姓（二）.
    for (qsizetype i = 0; i < a.surname.size(); ++i)
        rows.append({u"字义"_s, a.surname.size() == 1 ? u"姓"_s : roleLabel(u"姓"_s, i), characterLine(a.surname.at(i))});
    for (qsizetype i = 0; i < a.given.size(); ++i)
        rows.append({u"字义"_s, roleLabel(u"名"_s, i), characterLine(a.given.at(i))});

    rows.append({u"音律"_s, u"平仄"_s,
                 a.tonePattern + u"，"_s + notesText(a.toneFlags, u"起伏自然"_s)});
    rows.append({u"音律"_s, u"谐音"_s, notesText(a.pronunciationFlags, u"没有不雅谐音，读来顺口"_s)});

    const QString folk = u"五格（民俗参考）"_s;
    // The chained arg calls fill %1 to %5 in order: heaven, person, earth, total, outer.
    rows.append({folk, u"五格"_s,
                 u"天%1 人%2 地%3 总%4 外%5"_s.arg(a.grids.heaven)
                     .arg(a.grids.person)
                     .arg(a.grids.earth)
                     .arg(a.grids.total)
                     .arg(a.grids.outer)});
    rows.append({folk, u"三才"_s,
                 u"%1%2%3，天→人 %4，人→地 %5，%6"_s.arg(
                     elementText(a.talents.heaven), elementText(a.talents.person), elementText(a.talents.earth),
                     relationText(a.talents.upper), relationText(a.talents.lower), verdictText(a.talents.verdict))});
    // The same five grid numbers again, each given its own row with the verdict and line from the
    // 81-number table.
    const QList<std::pair<QString, int>> grids = {
        {u"天格"_s, a.grids.heaven}, {u"人格"_s, a.grids.person}, {u"地格"_s, a.grids.earth},
        {u"总格"_s, a.grids.total},  {u"外格"_s, a.grids.outer},
    };
    for (const auto &[grid, number] : grids)
        rows.append({u"八十一数（民俗参考）"_s, grid,
                     u"%1 %2：%3"_s.arg(number).arg(verdictText(numberVerdict(number)), numberLine(number))});
    return rows;
}

QString nameElements(const NameAnalysis &a)
{
    QString out;
    // Surname characters come before given ones, so the text follows the order of the name.
    // Elements are run together with no separator, while nameStrokes joins its numbers with
    // spaces.
    for (const QList<CharacterFacts> *list : {&a.surname, &a.given})
        for (const CharacterFacts &f : *list)
            out += f.element;
    return out;
}

QString nameStrokes(const NameAnalysis &a)
{
    QStringList out;
    for (const QList<CharacterFacts> *list : {&a.surname, &a.given})
        for (const CharacterFacts &f : *list)
            out << QString::number(f.strokes);
    return out.join(u' ');
}

} // namespace orv
