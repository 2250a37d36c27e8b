// orvasel-name analyse: everything Orvasel says about one full name.
#include "CliSupport.h"

#include "Database.h"
#include "DictionaryFacts.h"
#include "NameAnalysis.h"
#include "Surname.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace orv::cli {

namespace {

struct SplitName
{
    QString surname;
    QString given;
};

// "刘德华" → 刘 + 德华, "欧阳修" → 欧阳 + 修 (a known compound surname),
// "司马相如" → 司马 + 相如; "欧阳 修" says it outright.
SplitName splitName(const QStringList &positional, const DictionaryFacts &facts)
{
    // Two arguments are taken as surname and given name as written, with no length check here;
    // runAnalyse checks both lengths after the split.
    if (positional.size() == 2)
        return {positional[0].trimmed(), positional[1].trimmed()};
    const QStringList chars = parseCharacters(positional.value(0));
    const QString name = chars.join(QString());
    if (chars.size() < 2 || chars.size() > 4)
        throw UsageError(u"“%1”不是一个姓名：要姓一到两个字、名一到两个字"_s.arg(positional.value(0)));
    // Four characters always split two plus two. Three characters split two plus one only when the
    // first two form a compound surname, as 欧阳修 gives 欧阳 + 修; otherwise they split one plus two,
    // as 刘德华 gives 刘 + 德华. Two characters split one plus one.
    int surnameLength = 1;
    if (chars.size() == 4 || (chars.size() == 3 && facts.isCompoundSurname(name.left(2))))
        surnameLength = 2;
    return {chars.mid(0, surnameLength).join(QString()), chars.mid(surnameLength).join(QString())};
}

// Writes the characters first, then the five grids and the three talents, the tones, the readings,
// the score with its parts, and last the commonness line.
void printText(const NameAnalysis &a, QTextStream &out)
{
    out << u"姓名：%1（%2）\n"_s.arg(a.fullName(), a.pinyin());
    out << u"\n字：\n"_s;
    for (const QList<CharacterFacts> *list : {&a.surname, &a.given})
        for (const CharacterFacts &f : *list) {
            out << u"  "_s << characterSummary(f);
            if (!f.gloss.isEmpty())
                out << u" — "_s << f.gloss;
            out << u'\n';
        }

    out << u"\n五格（民俗参考）：\n"_s;
    const QList<std::pair<QString, int>> grids = {
        {u"天格"_s, a.grids.heaven}, {u"人格"_s, a.grids.person}, {u"地格"_s, a.grids.earth},
        {u"总格"_s, a.grids.total},  {u"外格"_s, a.grids.outer},
    };
    for (const auto &[grid, number] : grids)
        out << u"  %1 %2 %3 %4\n"_s.arg(grid).arg(number).arg(verdictText(numberVerdict(number)), numberLine(number));
    out << u"三才（民俗参考）：%1%2%3，天→人 %4，人→地 %5，%6\n"_s.arg(
        elementText(a.talents.heaven), elementText(a.talents.person), elementText(a.talents.earth),
        relationText(a.talents.upper), relationText(a.talents.lower), verdictText(a.talents.verdict));

    out << u"\n声调：%1"_s.arg(a.tonePattern);
    // With no tone flags, 起伏自然 closes the tone line. Otherwise each flag goes on a line of its
    // own, and a single newline ends the list.
    if (a.toneFlags.isEmpty())
        out << u"，起伏自然\n"_s;
    for (const ScoreNote &n : a.toneFlags)
        out << u"\n  ！"_s << n.text;
    if (!a.toneFlags.isEmpty())
        out << u'\n';
    // Either a reassuring line, or a bare newline followed by one line for each pronunciation
    // flag.
    out << u"读音："_s << (a.pronunciationFlags.isEmpty() ? u"没有不雅谐音，读来顺口\n"_s : u"\n"_s);
    for (const ScoreNote &n : a.pronunciationFlags)
        out << u"  ！"_s << n.text << u'\n';

    out << u"\n评分：%1 分\n"_s.arg(scoreText(a.score.score));
    for (const PartResult &p : a.score.parts)
        out << u"  %1 %2 %3\n"_s.arg(partName(p.part), partPoints(p), p.reason);
    if (const QString line = a.commonnessLine(); !line.isEmpty())
        out << line << u'\n';
}

} // namespace

} // namespace orv::cli

int runAnalyse(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace orv;
    using namespace orv::cli;
    return guarded(u"analyse"_s, err, [&] {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            u"分析一个姓名：五格、三才、八十一数（民俗参考），声调、读音、字义，评分和各项得分。\n"
            "姓名可以连写（刘德华、欧阳修），也可以把姓和名分开写（欧阳 修）。"_s);
        parser.addPositionalArgument(u"姓名"_s, u"如 刘德华，或 欧阳 修"_s);
        parser.addOption({u"json"_s, u"以 JSON 输出"_s});
        addCommonOptions(parser);
        // When parse() returns false, the command ends with OkExit without analysing anything.
        if (!parse(parser, args, out, true))
            return int(OkExit);
        const QStringList positional = parser.positionalArguments();
        if (positional.isEmpty() || positional.size() > 2)
            throw UsageError(u"要一个姓名，如 orvasel-name analyse 刘德华"_s);
        const ScoreOptions options = scoreOptions(parser);

        Database db;
        openData(db, parser);
        const DictionaryFacts facts = DictionaryFacts::load(db);
        const SplitName name = splitName(positional, facts);
        // Lengths are counted in code points, so a character outside the BMP counts once. This
        // also checks the two-argument form, which splitName() passed through unchecked.
        const int surnameLength = int(name.surname.toUcs4().size());
        const int givenLength = int(name.given.toUcs4().size());
        if (surnameLength < 1 || surnameLength > 2 || givenLength < 1 || givenLength > 2)
            throw UsageError(u"姓要一到两个字，名要一到两个字"_s);
        requireInDictionary(facts, name.surname + name.given);
        // The lookup has to return exactly the surname as typed, or the name is refused.
        if (LookupSurname(db, name.surname).word != name.surname)
            throw Error(u"字典里查不到姓“%1”"_s.arg(name.surname));

        QList<CharacterFacts> given;
        for (const QString &c : parseCharacters(name.given))
            given << *facts.nameReading(c);
        const ScoreContext context(facts.surname(name.surname), options, facts.nameModel());
        const NameAnalysis analysis = analyseName(context, given);
        if (parser.isSet(u"json"_s))
            out << QString::fromUtf8(QJsonDocument(analysisToJson(analysis)).toJson(QJsonDocument::Indented));
        else
            printText(analysis, out);
        return int(OkExit);
    });
}
