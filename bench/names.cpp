// orvasel-bench-names: how well the score knows a good name, judged on real
// given names the name model never learned from (the held-back tenth of
// jieba's person names, dict/RealNames). For one surname, over every
// two-character given name of the common characters that are not
// inauspicious (what a run with the window's default boxes offers):
//  - the held-back names' median rank among those candidates and how many
//    reach the first 1,000 (all of them, and those found with two or more
//    surnames: surely names, not the tagger's errors);
//  - the AUC of held-back names against random pairs of name characters
//    (friso's given-name characters) and against random
//    pairs of common characters;
//  - how many candidates share the best score; the first twenty, best first.
// Prints "name: value" lines.
#include "BenchUtil.h"

#include "AppPaths.h"
#include "BestFirst.h"
#include "Database.h"
#include "DictionaryFacts.h"
#include "RealNames.h"
#include "Score.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The share of pairs in `negatives` a positive outscores (ties count half).
double auc(std::vector<int> positives, std::vector<int> negatives)
{
    std::sort(negatives.begin(), negatives.end());
    double sum = 0;
    for (int p : positives) {
        const auto lower = std::lower_bound(negatives.begin(), negatives.end(), p);
        const auto upper = std::upper_bound(negatives.begin(), negatives.end(), p);
        sum += double(lower - negatives.begin()) + 0.5 * double(upper - lower);
    }
    return positives.empty() || negatives.empty() ? 0 : sum / double(positives.size()) / double(negatives.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = option(args, u"--data"_s, orv::AppPaths::dataFile());
    const QString surname = option(args, u"--surname"_s, u"王"_s);
    const QString jieba = option(args, u"--jieba"_s, u"/usr/lib/python3/dist-packages/jieba/dict.txt"_s);
    const QString friso = option(args, u"--friso"_s, u"/usr/share/friso/dict/UTF-8"_s);

    orv::Database db(path, orv::Database::OpenMode::ReadOnly);
    const orv::DictionaryFacts facts = orv::DictionaryFacts::load(db);
    if (!facts.nameModel()) {
        std::fprintf(stderr, "%s holds no name model; build it with orvasel-dict\n", qPrintable(path));
        return 1;
    }
    const orv::ScoreContext context(facts.surname(surname), orv::ScoreOptions(), facts.nameModel());

    // The candidates: every pair of name characters, each in its name reading.
    std::vector<orv::CharacterPartial> characters;
    QHash<QString, size_t> index;
    QSet<char32_t> nameCharacters;
    std::vector<size_t> frisoNames;
    for (const orv::CharacterFacts *f : facts.nameReadings()) {
        if (!f->common || f->inauspicious)
            continue;
        index.insert(f->word, characters.size());
        nameCharacters.insert(f->word.toUcs4().value(0));
        if (f->nameRank > 0)
            frisoNames.push_back(characters.size());
        characters.push_back(context.partial(*f));
    }
    const size_t n = characters.size();
    QElapsedTimer timer;
    timer.start();
    const orv::PairScores pairs(context, characters);
    std::vector<qint64> histogram(1001);
    int best = -1;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            const int s = pairs.score(a, b);
            ++histogram[size_t(s)];
            best = std::max(best, s);
        }
    report("candidates", double(n * n), 0);
    report("score_all_candidates_s", seconds(timer));
    report("names_sharing_the_best_score", double(histogram[size_t(best)]), 0);
    report("best_score", best / 10.0, 1);
    // Candidates scoring above a score, and half of those scoring the same.
    std::vector<double> above(1002);
    for (int s = 1000; s >= 0; --s)
        above[size_t(s)] = above[size_t(s) + 1] + double(histogram[size_t(s)]);
    const auto rank = [&](int s) { return above[size_t(s) + 1] + 0.5 * double(histogram[size_t(s)]); };

    const orv::dict::JiebaData data = orv::dict::readJieba(jieba, friso, nameCharacters);
    std::vector<int> heldAll, heldShared;
    std::vector<double> ranksAll, ranksShared;
    for (auto it = data.names.two.cbegin(); it != data.names.two.cend(); ++it) {
        if (!orv::NameModel::isHeldBack(it.key()))
            continue;
        const QList<uint> g = it.key().toUcs4();
        const auto a = index.constFind(QString::fromUcs4(&g[0], 1));
        const auto b = index.constFind(QString::fromUcs4(&g[1], 1));
        if (a == index.cend() || b == index.cend())
            continue;
        const int s = pairs.score(*a, *b);
        heldAll.push_back(s);
        ranksAll.push_back(rank(s));
        if (it.value() >= 2) {
            heldShared.push_back(s);
            ranksShared.push_back(rank(s));
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const auto within = [](const std::vector<double> &v, double limit) {
        return double(std::count_if(v.begin(), v.end(), [limit](double r) { return r < limit; }));
    };
    report("held_back_names", double(ranksAll.size()), 0);
    report("held_back_median_rank", median(ranksAll), 0);
    report("held_back_in_first_1000", within(ranksAll, 1000), 0);
    report("held_back_shared_names", double(ranksShared.size()), 0);
    report("held_back_shared_median_rank", median(ranksShared), 0);
    report("held_back_shared_in_first_1000", within(ranksShared, 1000), 0);

    QRandomGenerator random(20261213);
    std::vector<int> nameCharacterPairs, commonPairs;
    for (int i = 0; i < 20000; ++i) {
        nameCharacterPairs.push_back(
            pairs.score(frisoNames[random.bounded(quint32(frisoNames.size()))], frisoNames[random.bounded(quint32(frisoNames.size()))]));
        commonPairs.push_back(pairs.score(random.bounded(quint32(n)), random.bounded(quint32(n))));
    }
    report("auc_against_pairs_of_name_characters", auc(heldAll, nameCharacterPairs));
    report("auc_against_pairs_of_common_characters", auc(heldAll, commonPairs));
    report("auc_shared_against_pairs_of_name_characters", auc(heldShared, nameCharacterPairs));

    // The first twenty, best first, as the window and the command line show them.
    std::vector<std::pair<int, size_t>> top;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            const int s = pairs.score(a, b);
            if (s >= best - 150)
                top.push_back({-s, a * n + b});
        }
    std::sort(top.begin(), top.end());
    const auto key = [&](size_t i) {
        const size_t a = top[i].second / n, b = top[i].second % n;
        return orv::VarietyKey{characters[a].facts->toneless + characters[b].facts->toneless, characters[a].character,
                               characters[b].character};
    };
    QStringList first20;
    for (size_t i : orv::varietyOrder(top.size(), key)) {
        const size_t a = top[i].second / n, b = top[i].second % n;
        first20 << characters[a].facts->word + characters[b].facts->word + u' ' + orv::scoreText(-top[i].first);
        if (first20.size() == 20)
            break;
    }
    std::printf("first_20: %s\n", qPrintable(first20.join(u"  "_s)));
    return 0;
}
