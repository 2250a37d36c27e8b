/*
 * Builds the full analysis of one name and turns it into JSON or short lines. analyseName() takes
 * the surname from the ScoreContext and keeps at most two given characters. It then derives, in
 * turn, the five grids on naming strokes, the three talents, the tone pattern, the scored
 * explanation and, when there is a model, the commonness. Finally it copies the score notes of the
 * tone-flow and pronunciation parts into their own lists. analysisToJson() serialises that result
 * with each grid's verdict and line, and characterSummary() and commonnessLine() give single lines
 * for written output.
 */
#include "NameAnalysis.h"

#include "DictionaryFacts.h"
#include "Text.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

QJsonObject characterJson(const CharacterFacts &f, const QString &role)
{
    return QJsonObject{
        {u"role"_s, role},
        {u"word"_s, f.word},
        {u"reading"_s, f.reading},
        {u"tone"_s, f.tone},
        {u"strokes"_s, f.strokes},
        {u"namingStrokes"_s, f.namingStrokes},
        {u"element"_s, f.element},
        {u"inauspicious"_s, f.inauspicious},
        {u"sex"_s, f.sex},
        {u"common"_s, f.common},
        {u"freqRank"_s, f.freqRank},
        {u"nameRank"_s, f.nameRank},
        {u"gloss"_s, f.gloss},
    };
}

QJsonArray notesJson(const QList<ScoreNote> &notes)
{
    QJsonArray out;
    for (const ScoreNote &n : notes)
        out.append(QJsonObject{{u"text"_s, n.text}, {u"word"_s, n.word}, {u"points"_s, n.points}});
    return out;
}

} // namespace

QString NameAnalysis::fullName() const
{
    QString name;
    for (const CharacterFacts &f : surname)
        name += f.word;
    for (const CharacterFacts &f : given)
        name += f.word;
    return name;
}

QString NameAnalysis::pinyin() const
{
    QStringList readings;
    for (const CharacterFacts &f : surname)
        readings << f.reading;
    for (const CharacterFacts &f : given)
        readings << f.reading;
    return readings.join(u' ');
}

namespace {
QString lineOf(const CommonnessReading &r)
{
    // An empty word, as a default CommonnessReading has when no model is loaded, gives an empty
    // line rather than a bare label.
    return r.word.isEmpty() ? QString() : u"常见程度：%1——%2"_s.arg(r.word, r.reason);
}
} // namespace

QString NameAnalysis::commonnessLine() const
{
    return lineOf(commonness);
}

QString commonnessLine(const DictionaryFacts &facts, const QString &given)
{
    const NameModel *model = facts.nameModel().get();
    // No model, a character without a name reading, or a given name of no characters or more than
    // two all give an empty line.
    if (!model)
        return {};
    QList<CharacterFacts> characters;
    // Each character is looked up in its name reading, not its first row.
    for (const QString &c : wholeCharacters(given)) {
        const CharacterFacts *f = facts.nameReading(c);
        if (!f)
            return {};
        characters << *f;
    }
    if (characters.isEmpty() || characters.size() > 2)
        return {};
    return lineOf(model->commonness(characters));
}

NameAnalysis analyseName(const ScoreContext &context, const QList<CharacterFacts> &given)
{
    NameAnalysis a;
    a.surname = context.surname();
    // Characters past the second are dropped before anything is computed from them.
    a.given = given.mid(0, 2);
    const auto strokes = [](const QList<CharacterFacts> &list, int i) {
        // A missing position counts 0. computeFiveGrids() treats that as a one-character surname
        // or given name and adds the borrowed stroke.
        if (i >= list.size())
            return 0;
        // A naming count of 0 falls back to the ordinary stroke count.
        return list[i].namingStrokes > 0 ? list[i].namingStrokes : list[i].strokes;
    };
    a.grids = computeFiveGrids(strokes(a.surname, 0), strokes(a.surname, 1), strokes(a.given, 0), strokes(a.given, 1));
    a.talents = threeTalents(a.grids);
    a.tonePattern = tonePattern(a.surname + a.given);
    a.score = context.explain(a.given);
    // Without a model, commonness keeps its default with an empty word, so commonnessLine() gives
    // an empty string.
    if (const NameModel *model = context.model())
        a.commonness = model->commonness(a.given);
    // Only notes of the tone-flow and pronunciation parts are copied out; every note also stays in
    // score.notes.
    for (const ScoreNote &n : a.score.notes) {
        if (n.part == ScorePart::ToneFlow)
            a.toneFlags << n;
        else if (n.part == ScorePart::Pronunciation)
            a.pronunciationFlags << n;
    }
    return a;
}

QJsonObject analysisToJson(const NameAnalysis &a)
{
    QJsonArray characters;
    for (const CharacterFacts &f : a.surname)
        characters.append(characterJson(f, u"surname"_s));
    for (const CharacterFacts &f : a.given)
        characters.append(characterJson(f, u"given"_s));

    const QList<std::pair<QString, int>> grids = {
        {u"天格"_s, a.grids.heaven}, {u"人格"_s, a.grids.person}, {u"地格"_s, a.grids.earth},
        {u"总格"_s, a.grids.total},  {u"外格"_s, a.grids.outer},
    };
    QJsonArray numbers;
    for (const auto &[grid, number] : grids)
        numbers.append(QJsonObject{{u"grid"_s, grid},
                                   {u"number"_s, number},
                                   {u"verdict"_s, verdictText(numberVerdict(number))},
                                   {u"line"_s, numberLine(number)}});

    QJsonArray parts;
    for (const PartResult &p : a.score.parts)
        parts.append(QJsonObject{{u"part"_s, partName(p.part)},
                                 {u"counted"_s, p.counted},
                                 {u"points"_s, p.points},
                                 {u"reason"_s, p.reason}});

    QString surname;
    for (const CharacterFacts &f : a.surname)
        surname += f.word;
    return QJsonObject{
        {u"name"_s, a.fullName()},
        {u"surname"_s, surname},
        {u"given"_s, a.fullName().mid(surname.size())},
        {u"pinyin"_s, a.pinyin()},
        {u"characters"_s, characters},
        {u"folkReckoning"_s, u"民俗参考：五格、三才与八十一数只是民间说法，默认不计入评分"_s},
        {u"grids"_s,
         QJsonObject{{u"heaven"_s, a.grids.heaven},
                     {u"person"_s, a.grids.person},
                     {u"earth"_s, a.grids.earth},
                     {u"total"_s, a.grids.total},
                     {u"outer"_s, a.grids.outer}}},
        {u"numbers"_s, numbers},
        {u"threeTalents"_s,
         QJsonObject{{u"elements"_s, elementText(a.talents.heaven) + elementText(a.talents.person)
                                         + elementText(a.talents.earth)},
                     {u"heavenToPerson"_s, relationText(a.talents.upper)},
                     {u"personToEarth"_s, relationText(a.talents.lower)},
                     {u"verdict"_s, verdictText(a.talents.verdict)}}},
        {u"tones"_s, QJsonObject{{u"pattern"_s, a.tonePattern}, {u"flags"_s, notesJson(a.toneFlags)}}},
        {u"pronunciation"_s, QJsonObject{{u"flags"_s, notesJson(a.pronunciationFlags)}}},
        {u"commonness"_s, QJsonObject{{u"word"_s, a.commonness.word}, {u"reason"_s, a.commonness.reason}}},
        {u"score"_s,
         QJsonObject{{u"value"_s, a.score.score / 10.0},
                     {u"text"_s, scoreText(a.score.score)},
                     {u"parts"_s, parts}}},
    };
}

QString characterSummary(const CharacterFacts &f)
{
    // The naming count is shown only when it is set and differs: strokes 12 with naming 14 give
    // 12画（五格按14画）, while naming 0 or 12 gives 12画.
    const QString strokes = f.namingStrokes != f.strokes && f.namingStrokes > 0
                                ? u"%1画（五格按%2画）"_s.arg(f.strokes).arg(f.namingStrokes)
                                : u"%1画"_s.arg(f.strokes);
    QString out = u"%1 %2 %3 %4"_s.arg(f.word, f.reading, f.element, strokes);
    QStringList marks;
    if (f.inauspicious)
        marks << u"凶字"_s;
    if (!f.sex.isEmpty())
        marks << u"多用于%1名"_s.arg(f.sex);
    if (!f.common)
        marks << u"不常用"_s;
    // Marks are joined with a full-width comma inside brackets, and the brackets are left off when
    // there are no marks.
    if (!marks.isEmpty())
        out += u" ["_s + marks.join(u'，') + u']';
    return out;
}

} // namespace orv
