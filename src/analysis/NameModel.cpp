/*
 * Loads the dictionary's name model from its tables into one shared, read-only object, then
 * answers the score's questions from it. load() reads the summary values, tone-pair weights,
 * everyday words, themes and bearer counts, and derives two things from the character rows: the
 * characters that date a name, and sorted per-place value lists. commonness() prefers real bearers
 * and falls back on placeShare() over those sorted lists. placeShare() and placeValue() are near
 * inverses over the same lists: one turns a value into its share of a place, the other a share
 * into a value.
 */
#include "NameModel.h"

#include "CharacterFacts.h"
#include "Database.h"
#include "Schema.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace orv {

std::shared_ptr<const NameModel> NameModel::load(Database &db, const std::vector<CharacterFacts> &rows)
{
    // No table means a dictionary built without a model; callers get null and score without one.
    if (!Schema::hasTable(db, u"tNameModel"_s))
        return nullptr;
    auto model = std::make_shared<NameModel>();
    {
        Statement st = db.prepare(u"SELECT key, value FROM tNameModel"_s);
        QHash<QString, double> values;
        while (st.step())
            values.insert(st.text(0), st.value(1).toDouble());
        // The key/value table exists but holds no rows, so no model is returned rather than one of
        // zeros.
        if (!values.contains(u"pairTop"_s))
            return nullptr; // the tables are there but empty
        model->pairTop = values.value(u"pairTop"_s);
        model->pairMedian = values.value(u"pairMedian"_s);
        model->singleTop = values.value(u"singleTop"_s);
        model->singleMedian = values.value(u"singleMedian"_s);
        // Stored as a double in the key/value table and truncated to a count.
        model->m_realNames = int(values.value(u"realNames"_s));
    }
    {
        Statement st = db.prepare(u"SELECT first, second, weight FROM tNameTone"_s);
        while (st.step()) {
            const int a = int(st.int64(0)), b = int(st.int64(1));
            // Rows with a tone outside 0–4 are dropped, and that cell keeps its 0 weight.
            if (a >= 0 && a < 5 && b >= 0 && b < 5)
                model->m_tone[size_t(a)][size_t(b)] = st.value(2).toDouble();
        }
    }
    {
        Statement st = db.prepare(u"SELECT Word, freq, tag FROM tNameWord"_s);
        while (st.step()) {
            const QString word = st.text(0);
            model->m_words.insert(word, {int(st.int64(1)), st.text(2)});
            // Each four-character idiom tagged "i" indexes its three adjacent pairs (浩然之气 gives
            // 浩然, 然之, 之气); the contains check keeps the idiom met first in row order.
            if (word.size() == 4 && st.text(2) == u"i"_s)
                for (int at = 0; at < 3; ++at)
                    if (!model->m_idioms.contains(word.mid(at, 2)))
                        model->m_idioms.insert(word.mid(at, 2), word);
        }
    }
    {
        Statement st = db.prepare(u"SELECT id, name, note FROM tNameTheme"_s);
        while (st.step())
            model->m_themes.insert(int(st.int64(0)), {st.text(1), st.text(2)});
    }
    {
        Statement st = db.prepare(u"SELECT Name, bearers FROM tNameCount"_s);
        while (st.step())
            model->m_bearers.insert(st.text(0), int(st.int64(1)));
    }
    // A negative era marks a character of older generations; only its first code point is kept.
    for (const CharacterFacts &f : rows)
        if (f.modelled && f.era < 0 && !f.word.isEmpty())
            model->m_dated.insert(f.word.toUcs4().value(0));
    // Only modelled, common characters without an inauspicious mark shape the per-place
    // distributions; the sort that follows is what lower_bound and the share index rely on.
    for (const CharacterFacts &f : rows)
        if (f.modelled && f.common && !f.inauspicious) {
            model->m_sorted[0].push_back(f.nameFirst);
            model->m_sorted[1].push_back(f.nameSecond);
            model->m_sorted[2].push_back(f.nameSingle);
        }
    for (std::vector<double> &v : model->m_sorted)
        std::sort(v.begin(), v.end());
    return model;
}

const NameModel::Word *NameModel::word(const QString &text) const
{
    const auto it = m_words.constFind(text);
    return it == m_words.cend() ? nullptr : &*it;
}

bool NameModel::readsAsWord(const QString &tag)
{
    // Checked first because the 'n' prefix test below would otherwise accept these two proper-name
    // tags.
    if (tag == u"nr"_s || tag == u"nz"_s)
        return false;
    static const QStringList others = {u"vn"_s, u"j"_s, u"s"_s, u"t"_s, u"f"_s, u"m"_s, u"q"_s, u"r"_s, u"c"_s,
                                       u"p"_s, u"u"_s, u"d"_s, u"y"_s, u"e"_s, u"o"_s};
    return tag.startsWith(u'n') || others.contains(tag);
}

double NameModel::wordWeight(const QString &given) const
{
    const Word *w = word(given);
    if (!w || !readsAsWord(w->tag))
        return 0;
    // Frequency 0 gives 0, 9 gives 1/3, and 999 or more reaches the cap of 1.
    return std::min(1.0, std::log10(1.0 + w->frequency) / 3.0);
}

QString NameModel::idiomOf(const QString &given) const
{
    return m_idioms.value(given);
}

bool NameModel::isHeldBack(const QString &given)
{
    // FNV-1a over the UTF-8 bytes: the same on every machine and version.
    quint32 h = 2166136261u;
    for (const char c : given.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    // Keeps hashes divisible by ten, so about one name in ten is held back.
    return h % 10 == 0;
}

CommonnessReading NameModel::commonness(const QList<CharacterFacts> &given) const
{
    static const QString words[] = {u"罕见"_s, u"少见"_s, u"常见"_s, u"很常见"_s};
    QString text;
    for (const CharacterFacts &f : given)
        text += f.word;
    CommonnessReading r;
    if (const int n = bearers(text); n > 0) {
        r.level = commonnessOfBearers(n);
        r.reason = n == 1 ? u"收集的真实人名里有一人叫“%1”"_s.arg(text)
                          : u"收集的真实人名里有 %1 个不同姓氏的人叫“%2”"_s.arg(n).arg(text);
    } else {
        // No one bears it: how usual are its characters where they stand?
        double lowest = 1;
        for (qsizetype i = 0; i < given.size(); ++i) {
            const CharacterFacts &f = given[i];
            // A lone character is judged in place 2 (alone); in a pair, the index is the place.
            const int place = given.size() == 1 ? 2 : int(i);
            lowest = std::min(lowest, placeShare(place, place == 0 ? f.nameFirst : place == 1 ? f.nameSecond : f.nameSingle));
        }
        // Without this, an empty name would keep the starting 1 and read as Common.
        if (given.isEmpty())
            lowest = 0;
        // For example, a lowest share of 0.8 is below 0.97 but at least 0.75, so Uncommon.
        r.level = lowest >= 0.97 ? Commonness::Common : lowest >= 0.75 ? Commonness::Uncommon : Commonness::Rare;
        r.reason = r.level == Commonness::Common ? u"收集的真实人名里没有“%1”，但用字都是最热门的取名字，同名的人不会少"_s.arg(text)
            : r.level == Commonness::Uncommon    ? u"收集的真实人名里没有“%1”，用字都常用来取名"_s.arg(text)
                                                 : u"收集的真实人名里没有“%1”，用字也少见于名字"_s.arg(text);
    }
    r.word = words[int(r.level)];
    return r;
}

double NameModel::placeValue(int place, double share) const
{
    const std::vector<double> &v = m_sorted[size_t(std::clamp(place, 0, 2))];
    if (v.empty())
        return 0;
    // Example: share 0.99 over 200 values gives index 198; share 1.0 gives 200, clamped to the
    // last, 199.
    return v[std::min(v.size() - 1, size_t(std::clamp(share, 0.0, 1.0) * double(v.size())))];
}

double NameModel::placeShare(int place, double value) const
{
    const std::vector<double> &v = m_sorted[size_t(std::clamp(place, 0, 2))];
    if (v.empty())
        return 0;
    // The fraction of values strictly below the given one: a value at or under the smallest gives
    // 0.
    return double(std::lower_bound(v.begin(), v.end(), value) - v.begin()) / double(v.size());
}

} // namespace orv
