#include "NameModelBuilder.h"

#include "Database.h"
#include "Error.h"
#include "RealNames.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

// How much a character's use in names at all counts beside its use in one
// place (pseudo-names): a character seen few times in a place leans on it.
constexpr double Smoothing = 20.0;
// The share of the names found that are the tagger's errors, drawn from
// running text as its characters are.
constexpr double NoiseShare = 0.05;
// A tone pair's weight stays within this: the rare neutral tone would
// otherwise weigh as much as a whole character.
constexpr double ToneLimit = 1.0;
// What a favoured character counts for in each place (weighted names).
constexpr double FavouredNames = 3.0;
// How many names' weight a character's lean to one sex starts from: a
// character seen in one girl's name and no boy's leans only a little.
constexpr double LeanPrior = 3.0;

struct Character
{
    int tone = 0;
    bool nameCharacter = false; // common and not inauspicious
    int sex = 0;                // 1 a boy's character, 2 a girl's, 0 either
    double first = 0, second = 0, single = 0; // weighted counts
    // Weighted counts in the names that tell their sex: [0] boys', [1] girls'.
    std::array<double, 2> boyGirlFirst{}, boyGirlSecond{};
    int era = 0;
    QString eraNote;
    QStringList themes;
};

// Our lists: "字<TAB>lean<TAB>reason" (favoured.txt, dated.txt).
void readEraList(const QString &dir, const QString &name, int era, QHash<QString, Character> &chars, QStringList &faults,
                 int &count)
{
    QFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2"_s.arg(file.fileName(), file.errorString()));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'\t');
        auto it = chars.find(f.value(0));
        if (f.size() != 3 || !u"男女中"_s.contains(f[1]) || f[1].size() != 1) {
            faults << u"%1:%2: a character, a tab, 男 女 or 中, a tab and the reason expected"_s.arg(name).arg(i + 1);
        } else if (it == chars.end()) {
            faults << u"%1:%2: “%3” is not in the dictionary"_s.arg(name).arg(i + 1).arg(f[0]);
        } else if (it->era != 0) {
            faults << u"%1:%2: “%3” is listed twice"_s.arg(name).arg(i + 1).arg(f[0]);
        } else {
            it->era = era;
            it->eraNote = f[2].trimmed();
            ++count;
        }
    }
}

// themes.txt: "# 名<TAB>note" opens a theme, its characters follow.
QList<std::pair<QString, QString>> readThemes(const QString &dir, QHash<QString, Character> &chars, QStringList &faults)
{
    const QString name = u"themes.txt"_s;
    QFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2"_s.arg(file.fileName(), file.errorString()));
    QList<std::pair<QString, QString>> themes;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(u"# "_s) && line.contains(u'\t')) {
            const QStringList f = line.mid(2).split(u'\t');
            themes.append({f[0].trimmed(), f.mid(1).join(u' ').trimmed()});
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (themes.isEmpty()) {
            faults << u"%1:%2: characters before the first theme"_s.arg(name).arg(i + 1);
            continue;
        }
        for (const QString &c : line.split(u' ', Qt::SkipEmptyParts)) {
            auto it = chars.find(c);
            if (it == chars.end())
                faults << u"%1:%2: “%3” is not in the dictionary"_s.arg(name).arg(i + 1).arg(c);
            else if (!it->themes.contains(QString::number(themes.size())))
                it->themes << QString::number(themes.size());
        }
    }
    return themes;
}

double logShare(double count, double total, double prior)
{
    return std::log((count + Smoothing * prior) / (total + Smoothing));
}

// How much more a character's use in a place leans to girls' names than the
// names that tell their sex do: log odds, 0 for no lean, below 0 boys'.
double girlLean(const std::array<double, 2> &counts, const std::array<double, 2> &totals)
{
    const double all = totals[0] + totals[1];
    if (totals[0] <= 0 || totals[1] <= 0)
        return 0;
    const double girls = totals[1] / all, boys = totals[0] / all;
    return std::log((counts[1] + LeanPrior * girls) / (counts[0] + LeanPrior * boys)) - std::log(girls / boys);
}

} // namespace

NameModelSummary buildNameModel(Database &db, const NameModelOptions &options)
{
    // The characters, each in the reading given names use.
    QHash<QString, Character> chars;
    QSet<char32_t> nameCharacters;
    {
        Statement st = db.prepare(u"SELECT Word, YD, common, xiong, sex FROM tWord ORDER BY nameReading DESC, ID"_s);
        while (st.step()) {
            const QString word = st.text(0);
            if (chars.contains(word))
                continue;
            Character c;
            c.tone = int(st.int64(1));
            c.nameCharacter = st.int64(2) != 0 && st.text(3) != u"1"_s;
            c.sex = st.text(4) == u"男"_s ? 1 : st.text(4) == u"女"_s ? 2 : 0;
            chars.insert(word, c);
            if (c.nameCharacter)
                nameCharacters.insert(word.toUcs4().value(0));
        }
    }
    if (chars.isEmpty())
        throw Error(u"the name model needs the dictionary (tWord) built first"_s);

    NameModelSummary summary;
    QStringList faults;
    readEraList(options.listsDir, u"favoured.txt"_s, 1, chars, faults, summary.favoured);
    readEraList(options.listsDir, u"dated.txt"_s, -1, chars, faults, summary.dated);
    const QList<std::pair<QString, QString>> themes = readThemes(options.listsDir, chars, faults);
    summary.themes = int(themes.size());
    if (!faults.isEmpty())
        throw Error(u"curated lists in %1:\n"_s.arg(options.listsDir) + faults.join(u'\n'));

    const JiebaData jieba = readJieba(options.jiebaFile, options.frisoDir, nameCharacters, options.minimumNames);
    summary.realTwo = int(jieba.names.two.size());
    summary.realOne = int(jieba.names.one.size());

    // Counts of each place, a name weighing by how many people bear it.
    double firsts = 0, seconds = 0, singles = 0;
    std::array<double, 2> boyGirlFirsts{}, boyGirlSeconds{};
    std::array<std::array<double, 5>, 5> tonePairs{};
    for (auto it = jieba.names.two.cbegin(); it != jieba.names.two.cend(); ++it) {
        if (NameModel::isHeldBack(it.key())) {
            ++summary.heldBack;
            continue;
        }
        const double weight = std::log1p(it.value());
        const QList<uint> g = it.key().toUcs4();
        Character &a = chars[QString::fromUcs4(&g[0], 1)];
        Character &b = chars[QString::fromUcs4(&g[1], 1)];
        a.first += weight;
        b.second += weight;
        firsts += weight;
        seconds += weight;
        tonePairs[size_t(std::clamp(a.tone, 0, 4))][size_t(std::clamp(b.tone, 0, 4))] += 1;
        // A name tells its sex by a character of one sex and none of the
        // other (our sex list); what its other character learns from that
        // is which sex it keeps company with in each place.
        const int sexes = (a.sex | b.sex) & 3;
        if (sexes == 1 || sexes == 2) {
            const size_t s = size_t(sexes - 1);
            a.boyGirlFirst[s] += weight;
            b.boyGirlSecond[s] += weight;
            boyGirlFirsts[s] += weight;
            boyGirlSeconds[s] += weight;
        }
    }
    for (auto it = jieba.names.one.cbegin(); it != jieba.names.one.cend(); ++it) {
        chars[it.key()].single += std::log1p(it.value());
        singles += std::log1p(it.value());
    }
    // A character today's parents favour counts as seen in a few names in
    // every place, however old the names found are.
    for (Character &c : chars)
        if (c.era > 0) {
            c.first += FavouredNames;
            c.second += FavouredNames;
            c.single += FavouredNames;
            firsts += FavouredNames;
            seconds += FavouredNames;
            singles += FavouredNames;
        }
    // The tag errs most on the commonest characters of running text (杨的飞,
    // 王学的): a character's counts lose what its everyday use would bring
    // in as such noise.
    qint64 use = 0;
    for (auto it = jieba.characterUse.cbegin(); it != jieba.characterUse.cend(); ++it)
        use += it.value();
    for (auto it = chars.begin(); it != chars.end(); ++it) {
        const double share = use > 0 ? double(jieba.characterUse.value(it.key().toUcs4().value(0))) / double(use) : 0;
        const auto discount = [share](double &count, double total) { count = std::max(0.0, count - NoiseShare * share * total); };
        discount(it->first, firsts);
        discount(it->second, seconds);
        discount(it->single, singles);
    }
    double all = 0;
    for (const Character &c : std::as_const(chars))
        all += c.first + c.second + c.single;
    const double vocabulary = double(chars.size());

    struct Values
    {
        double first, second, single;
    };
    QHash<QString, Values> values;
    for (auto it = chars.cbegin(); it != chars.cend(); ++it) {
        const Character &c = it.value();
        const double prior = (c.first + c.second + c.single + 0.5) / (all + 0.5 * vocabulary);
        values.insert(it.key(), {logShare(c.first, firsts, prior), logShare(c.second, seconds, prior),
                                 logShare(c.single, singles, prior)});
    }
    // The tone pairs real names prefer over what their characters' tones
    // alone would give.
    double total = 0;
    std::array<double, 5> byFirst{}, bySecond{};
    for (size_t a = 0; a < 5; ++a)
        for (size_t b = 0; b < 5; ++b) {
            total += tonePairs[a][b];
            byFirst[a] += tonePairs[a][b];
            bySecond[b] += tonePairs[a][b];
        }
    std::array<std::array<double, 5>, 5> toneWeight{};
    for (size_t a = 0; a < 5; ++a)
        for (size_t b = 0; b < 5; ++b)
            toneWeight[a][b] = std::clamp(std::log((tonePairs[a][b] + 1) / (total + 25))
                                              - std::log((byFirst[a] + 1) / (total + 5))
                                              - std::log((bySecond[b] + 1) / (total + 5)),
                                          -ToneLimit, ToneLimit);

    // Where the model's values of names lie, over every pair of name
    // characters: the best and the middle one. The score places a name
    // between them.
    std::vector<std::pair<double, int>> first, second;
    std::vector<double> single;
    for (auto it = chars.cbegin(); it != chars.cend(); ++it)
        if (it->nameCharacter) {
            const Values &v = values[it.key()];
            first.push_back({v.first, std::clamp(it->tone, 0, 4)});
            second.push_back({v.second, std::clamp(it->tone, 0, 4)});
            single.push_back(v.single);
        }
    if (first.empty())
        throw Error(u"the dictionary holds no common character for names"_s);
    double top = -1e9;
    constexpr double Low = -40, Step = 0.01;
    std::vector<qint64> histogram(size_t(-Low / Step) + 1);
    for (const auto &[a, ta] : first)
        for (const auto &[b, tb] : second) {
            const double m = a + b + toneWeight[size_t(ta)][size_t(tb)];
            top = std::max(top, m);
            ++histogram[size_t(std::clamp((m - Low) / Step, 0.0, double(histogram.size() - 1)))];
        }
    const qint64 half = qint64(first.size()) * qint64(second.size()) / 2;
    double median = Low;
    for (qint64 seen = 0, i = 0; i < qint64(histogram.size()); ++i) {
        seen += histogram[size_t(i)];
        if (seen >= half) {
            median = Low + double(i) * Step;
            break;
        }
    }
    std::sort(single.begin(), single.end());

    Transaction tx(db);
    for (const QString &sql : Schema::nameModelTablesSql(true))
        db.exec(sql);
    Statement put = db.prepare(u"INSERT INTO tNameChar(Word, first, second, single, era, eraNote, themes, girlFirst, "
                               "girlSecond) VALUES(?,?,?,?,?,?,?,?,?)"_s);
    for (auto it = chars.cbegin(); it != chars.cend(); ++it) {
        const Character &c = it.value();
        const Values &v = values[it.key()];
        put.reset();
        put.bindAll({it.key(), v.first, v.second, v.single, c.era, c.eraNote, c.themes.join(u' '),
                     girlLean(c.boyGirlFirst, boyGirlFirsts), girlLean(c.boyGirlSecond, boyGirlSeconds)});
        put.exec();
    }
    Statement tone = db.prepare(u"INSERT INTO tNameTone(first, second, weight) VALUES(?,?,?)"_s);
    for (size_t a = 0; a < 5; ++a)
        for (size_t b = 0; b < 5; ++b) {
            tone.reset();
            tone.bindAll({int(a), int(b), toneWeight[a][b]});
            tone.exec();
        }
    Statement model = db.prepare(u"INSERT INTO tNameModel(key, value) VALUES(?,?)"_s);
    for (const auto &[key, value] :
         {std::pair(u"pairTop"_s, top), std::pair(u"pairMedian"_s, median), std::pair(u"singleTop"_s, single.back()),
          std::pair(u"singleMedian"_s, single[single.size() / 2]),
          std::pair(u"realNames"_s, double(jieba.names.two.size() + jieba.names.one.size()))}) {
        model.reset();
        model.bindAll({key, value});
        model.exec();
    }
    Statement word = db.prepare(u"INSERT INTO tNameWord(Word, freq, tag) VALUES(?,?,?)"_s);
    for (auto it = jieba.words.cbegin(); it != jieba.words.cend(); ++it) {
        word.reset();
        word.bindAll({it.key(), it.value().frequency, it.value().tag});
        word.exec();
        ++summary.words;
    }
    Statement theme = db.prepare(u"INSERT INTO tNameTheme(id, name, note) VALUES(?,?,?)"_s);
    for (qsizetype i = 0; i < themes.size(); ++i) {
        theme.reset();
        theme.bindAll({int(i + 1), themes[i].first, themes[i].second});
        theme.exec();
    }
    // How many people bear each given name: commonness, never the score.
    Statement count = db.prepare(u"INSERT INTO tNameCount(Name, bearers) VALUES(?,?)"_s);
    for (const QHash<QString, int> *names : {&jieba.names.two, &jieba.names.one})
        for (auto it = names->cbegin(); it != names->cend(); ++it) {
            count.reset();
            count.bindAll({it.key(), it.value()});
            count.exec();
        }
    tx.commit();
    return summary;
}

} // namespace orv::dict
