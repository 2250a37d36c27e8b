#include "Score.h"

#include "FiveGrids.h"
#include "NameLists.h"
#include "Pinyin.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// What one finding costs, in points.
constexpr double InauspiciousPenalty = 40;
constexpr double RarePenalty = 6;          // a character forms and computers may not know
constexpr double UncommonPenalty = 2;      // a character many do not read at once
constexpr double TeasingPenalty = 30;
constexpr double InitialsPenalty = 3;      // a mild mark: only well-known insults
constexpr double EnglishPenalty = 4;       // a mild mark: how the name reads abroad
constexpr double SameSyllablePenalty = 5;
constexpr double SurnameEchoPenalty = 3;   // the surname's syllable again, further on (欧阳梦阳)
constexpr double ThreeAlikePenalty = 4;
constexpr double PronunciationFloor = -50;
constexpr double OtherSexPenalty = 15;     // per character, when a sex is wanted
constexpr double MixedSexPenalty = 8;      // a boy's and a girl's character, none wanted
constexpr double NoSexPenalty = 4;         // a sex wanted, and no character of it
constexpr double ElementPenalty = 8;       // per character without a wanted element

// The name model's weights, in its own units (log-likelihood).
constexpr double ThemeWeight = 0.8;  // two characters of one theme
constexpr double SeenPairWeight = 1.0; // per log of the real people bearing the pair
constexpr double ReversedWeight = 0.5; // a real name turned round
constexpr double WordWeight = 2.0;   // a name that reads as a word in daily use
constexpr double EraWeight = 0.6;   // a favoured character (+), one that dates a name (−)
constexpr double UsualShare = 0.99;   // above this share of a place, more use in old names adds nothing
constexpr double FavouredLift = 1.0;  // a favoured character's lift, in the places it is found in
constexpr double BeyondUsual = 0.5;   // what use beyond the usual still counts
// With a sex wanted: a character's lean to that sex's names in its place
// (log odds, within the limit) counts this much.
constexpr double SexLeanWeight = 1.5;
constexpr double SexLeanLimit = 1.5;

constexpr qint64 hundredths(double points)
{
    return qint64(points * 100 + (points >= 0 ? 0.5 : -0.5));
}

constexpr qint32 tenThousandths(double value)
{
    return qint32(value * 10000 + (value >= 0 ? 0.5 : -0.5));
}

// The fast path: nothing is written down.
struct NoNotes
{
    static constexpr bool collecting = false;
    template <class Make>
    void add(ScorePart, double, Make &&)
    {
    }
};

// The explaining path: every finding with its text.
struct NoteList
{
    static constexpr bool collecting = true;
    QList<ScoreNote> list;
    template <class Make>
    void add(ScorePart part, double points, Make &&make)
    {
        ScoreNote note;
        note.part = part;
        note.points = points;
        std::tie(note.text, note.word) = make();
        list.append(note);
    }
};

QString wordOf(const CharacterPartial *c)
{
    return c->facts ? c->facts->word : QString();
}

bool isOblique(int tone) // 仄: tones 3 and 4
{
    return tone == 3 || tone == 4;
}

bool isLevel(int tone) // 平: tones 1 and 2
{
    return tone == 1 || tone == 2;
}

double verdictValue(Verdict v)
{
    return v == Verdict::Good ? 1.0 : v == Verdict::Fair ? 0.5 : 0.0;
}

QString toneName(int tone)
{
    static const std::array<QString, 5> names = {u"轻声"_s, u"一声"_s, u"二声"_s, u"三声"_s, u"四声"_s};
    return names[size_t(std::clamp(tone, 0, 4))];
}

quint8 leanOf(const QString &sex)
{
    return sex == u"男"_s ? 1 : sex == u"女"_s ? 2 : 0;
}

} // namespace

QString partPoints(const PartResult &part)
{
    if (!part.counted)
        return u"不计入"_s;
    const QString number = QString::number(std::abs(part.points), 'f', part.points == int(part.points) ? 0 : 1);
    if (part.part == ScorePart::NameLike)
        return number + u" 分"_s;
    return part.points < 0 ? u"−%1 分"_s.arg(number) : u"不扣分"_s;
}

QString partName(ScorePart part)
{
    static const std::array<QString, ScorePartCount> names = {
        u"名字感"_s, u"寓意"_s, u"常用"_s, u"书写"_s, u"声调"_s, u"读音"_s, u"性别"_s, u"五行"_s, u"五格（民俗参考）"_s,
    };
    return names[size_t(part)];
}

int ScoreContext::commonness(const CharacterFacts &facts)
{
    if (facts.nameRank > 0 && facts.nameRank <= 300)
        return 1000; // a favourite of given names is no burden
    if (facts.freqRank > 0) {
        if (facts.freqRank <= 1000)
            return 1000;
        if (facts.freqRank <= 2000)
            return 900;
        if (facts.freqRank <= 3500)
            return 750;
        if (facts.freqRank <= 5000)
            return 450;
        return 200;
    }
    return facts.common ? 850 : 300;
}

int ScoreContext::nameUse(const CharacterFacts &facts)
{
    if ((facts.nameRank > 0 && facts.nameRank <= 300)
        || (!facts.word.isEmpty() && NameLists::shipped().isNameCharacter(facts.word.toUcs4().value(0))))
        return 1000;
    if (facts.nameRank > 0)
        return facts.nameRank <= 1000 ? 850 : 700;
    if (!facts.sex.isEmpty())
        return 700; // a character with a sex connotation is one names use
    return 400;
}

ScoreOptions scoreOptionsFor(const QStringList &wantedElements, bool fiveGrids)
{
    ScoreOptions options;
    for (const QString &e : wantedElements)
        options.wantedElements << elementFromText(e);
    options.enable(ScorePart::FiveGrids, fiveGrids);
    return options;
}

namespace {

// The value of the pairs of characters the model knows: everyday words lose,
// two characters real people bear together in this order gain, and the
// reverse of such a name loses (it reads as the name turned round: 仁善 for
// 善仁). Held-back names are never learned.
struct PairValues
{
    std::shared_ptr<const QHash<quint64, qint32>> table;
    double seenTop = 0; // the most a borne pair gains
};

PairValues makePairValues(const NameModel &model)
{
    QHash<quint64, qint32> table;
    for (auto it = model.words().cbegin(); it != model.words().cend(); ++it) {
        const QList<uint> cs = it.key().toUcs4();
        const double weight = model.wordWeight(it.key());
        if (cs.size() == 2 && weight > 0)
            table.insert(quint64(cs[0]) << 32 | cs[1], -tenThousandths(WordWeight * weight));
    }
    const QHash<QString, int> &bearers = model.allBearers();
    double seenTop = 0;
    for (auto it = bearers.cbegin(); it != bearers.cend(); ++it) {
        const QList<uint> cs = it.key().toUcs4();
        if (cs.size() != 2 || cs[0] == cs[1] || NameModel::isHeldBack(it.key()))
            continue;
        // The real names found lean to older generations: one of their time
        // (建华, 丽华) is no pattern for today's names.
        if (!model.datesAName(cs[0]) && !model.datesAName(cs[1])) {
            table[quint64(cs[0]) << 32 | cs[1]] += tenThousandths(SeenPairWeight * std::log1p(it.value()));
            seenTop = std::max(seenTop, SeenPairWeight * std::log1p(it.value()));
        }
        const QString reverse = QString::fromUcs4(&cs[1], 1) + QString::fromUcs4(&cs[0], 1);
        if (!bearers.contains(reverse) || NameModel::isHeldBack(reverse))
            table[quint64(cs[1]) << 32 | cs[0]] -= tenThousandths(ReversedWeight);
    }
    return {std::make_shared<const QHash<quint64, qint32>>(std::move(table)), seenTop};
}

// Made once per model: every run and every analysis builds a context, and
// the table takes tens of milliseconds.
PairValues pairValuesOf(const std::shared_ptr<const NameModel> &model)
{
    static std::mutex guard;
    static std::weak_ptr<const NameModel> madeFor;
    static PairValues made;
    const std::lock_guard lock(guard);
    if (madeFor.lock() != model) {
        made = makePairValues(*model);
        madeFor = model;
    }
    return made;
}

} // namespace

ScoreContext::ScoreContext(const QList<CharacterFacts> &surname, const ScoreOptions &options,
                           std::shared_ptr<const NameModel> model)
    : m_surnameFacts(std::make_shared<const QList<CharacterFacts>>(surname.mid(0, 2))), m_options(options),
      m_model(std::move(model))
{
    for (int i = 0; i < ScorePartCount; ++i) {
        const auto part = ScorePart(i);
        m_counts[size_t(i)] = part == ScorePart::NameLike
                              || (m_options.isEnabled(part)
                                  && (part != ScorePart::WantedElements || !m_options.wantedElements.isEmpty()));
    }
    if (m_model) {
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 5; ++b)
                m_toneValue[size_t(a)][size_t(b)] = tenThousandths(m_model->tone(a, b));
        m_themeValue = tenThousandths(ThemeWeight);
        const PairValues values = pairValuesOf(m_model);
        m_wordValue = values.table;
        const double seenTop = values.seenTop;
        // The best a name can reach: the best pair of characters, a shared
        // theme, two favoured characters, the pair most borne and, with a
        // sex wanted, two characters of its names; nothing is cut off at the
        // top.
        const double sexLeanTop = m_options.wantedSex.isEmpty() ? 0.0 : SexLeanWeight * SexLeanLimit;
        m_pairTop = m_model->pairTop + ThemeWeight + 2 * EraWeight + seenTop + 2 * sexLeanTop;
        m_pairMedian = m_model->pairMedian;
        m_singleTop = m_model->singleTop + EraWeight + sexLeanTop;
        m_singleMedian = m_model->singleMedian;
    } else {
        // Without a model each character counts by its use in names alone
        // (nameUse: 1000 → 0, 400 → −1.2).
        m_pairTop = 0;
        m_pairMedian = -1.2;
        m_singleTop = 0;
        m_singleMedian = -0.6;
    }
    for (const CharacterFacts &f : *m_surnameFacts)
        m_surname.push_back(partial(f));
    if (!m_surname.empty())
        m_surnameNaming1 = m_surname[0].namingStrokes;
    if (m_surname.size() > 1)
        m_surnameNaming2 = m_surname[1].namingStrokes;
}

CharacterPartial ScoreContext::partial(const CharacterFacts &facts) const
{
    CharacterPartial p;
    p.facts = &facts;
    if (m_model && facts.modelled) {
        const double era = EraWeight * facts.era;
        // The real names found lean to older generations. Beyond the usual
        // name characters of a place, more use in them says nothing more of
        // a name today; a character today's parents favour is lifted towards
        // the usual, keeping the places it is found in.
        const auto place = [&](int at, double value) {
            const double usual = m_model->placeValue(at, UsualShare);
            value += facts.era > 0 ? FavouredLift : 0.0;
            return value <= usual ? value : usual + BeyondUsual * (value - usual);
        };
        // With a sex wanted, the company a character keeps in real names:
        // 天 stands first in many more boys' names than girls'.
        const auto lean = [&](int at) {
            return SexLeanWeight * std::clamp(leanToWanted(facts, at), -SexLeanLimit, SexLeanLimit);
        };
        p.first = tenThousandths(place(0, facts.nameFirst) + era + lean(0));
        p.second = tenThousandths(place(1, facts.nameSecond) + era + lean(1));
        p.single = tenThousandths(place(2, facts.nameSingle) + era + lean(2));
        for (int t : facts.themes)
            if (t >= 1 && t <= 64)
                p.themes |= quint64(1) << (t - 1);
    } else {
        const double use = (nameUse(facts) / 1000.0 - 1.0) * 2.0;
        p.first = p.second = tenThousandths(m_model ? use - 10 : use); // unknown to a model: unlike a name
        p.single = p.first;
    }
    p.commonness = quint16(commonness(facts));
    const QString toneless = facts.toneless.toLower();
    p.syllable = pinyin::code(toneless);
    const pinyin::SyllableParts parts = pinyin::split(toneless);
    p.initial = parts.initial.isEmpty() ? 0 : pinyin::code(parts.initial);
    p.final = pinyin::code(u'-' + parts.final); // finals and syllables apart
    p.strokes = quint16(std::max(0, facts.strokes));
    p.namingStrokes = quint16(std::max(0, facts.namingStrokes > 0 ? facts.namingStrokes : facts.strokes));
    if (!facts.word.isEmpty())
        p.character = facts.word.toUcs4().value(0);
    p.letter = toneless.isEmpty() ? '?' : char(toneless.at(0).toUpper().toLatin1());
    {
        QByteArray spelling = toneless.toLatin1();
        spelling.replace('v', 'u'); // ü (written v): "lu", as an English reader says it
        for (qsizetype i = 0; i < spelling.size() && i < qsizetype(p.spelling.size()); ++i)
            p.spelling[size_t(i)] = spelling[i];
    }
    p.tone = quint8(std::clamp(facts.tone, 0, 4));
    p.lean = leanOf(facts.sex);
    p.inauspicious = facts.inauspicious;
    p.otherSex = !m_options.wantedSex.isEmpty() && p.lean != 0 && p.lean != leanOf(m_options.wantedSex);
    p.wantedElement = m_options.wantedElements.contains(elementFromText(facts.element));
    p.valid = true;
    return p;
}

double ScoreContext::leanToWanted(const CharacterFacts &facts, int place) const
{
    const double girl = place == 0 ? facts.girlFirst : place == 1 ? facts.girlSecond : (facts.girlFirst + facts.girlSecond) / 2;
    return m_options.wantedSex == u"女"_s ? girl : m_options.wantedSex == u"男"_s ? -girl : 0.0;
}

qint32 ScoreContext::wordValue(char32_t first, char32_t second) const
{
    return m_wordValue->value(quint64(first) << 32 | second, 0);
}

qint32 ScoreContext::pairValue(const CharacterPartial &a, const CharacterPartial &b) const
{
    return toneValue(a.tone, b.tone) + themeValue(a.themes, b.themes) + wordValue(a.character, b.character);
}

qint64 ScoreContext::nameLikePoints(qint64 value, int count) const
{
    const double top = count == 1 ? m_singleTop : m_pairTop;
    const double median = count == 1 ? m_singleMedian : m_pairMedian;
    const double share = top > median ? 0.5 + 0.5 * (double(value) / 10000.0 - median) / (top - median) : 0.5;
    return hundredths(NameLikePoints * std::clamp(share, 0.0, 1.0));
}

int ScoreContext::tenths(qint64 hundredths)
{
    const qint64 total = std::clamp<qint64>(BasePoints * 100 + hundredths, 0, 10000);
    return int((total + 5) / 10);
}

template <class Notes>
qint64 ScoreContext::evaluate(const CharacterPartial *const *given, int n, qint64 *parts, Notes &notes) const
{
    const auto wanted = [this](ScorePart p) { return Notes::collecting || counts(p); };

    const int sc = int(m_surname.size());
    const int k = sc + n;
    std::array<const CharacterPartial *, 4> all{};
    for (int i = 0; i < sc; ++i)
        all[size_t(i)] = &m_surname[size_t(i)];
    for (int i = 0; i < n; ++i)
        all[size_t(sc + i)] = given[i];
    // Each finding in hundredths, noted as the points it costs.
    const auto take = [&notes](ScorePart part, qint64 &sum, double points, auto &&make) {
        sum -= hundredths(points);
        notes.add(part, -points, make);
    };

    // 名字感: what the model learned from real names.
    {
        const qint64 value = n == 1 ? given[0]->single
                                    : qint64(given[0]->first) + given[1]->second + pairValue(*given[0], *given[1]);
        parts[int(ScorePart::NameLike)] = nameLikePoints(value, n);
    }

    // 寓意
    if (wanted(ScorePart::Meaning)) {
        qint64 p = 0;
        for (int i = 0; i < n; ++i)
            if (given[i]->inauspicious)
                take(ScorePart::Meaning, p, InauspiciousPenalty, [&] {
                    return std::pair(u"“%1”是不宜入名的字（凶字），换一个字吧"_s.arg(wordOf(given[i])), QString());
                });
        parts[int(ScorePart::Meaning)] = p;
    }

    // 常用
    if (wanted(ScorePart::Commonness)) {
        qint64 p = 0;
        for (int i = 0; i < n; ++i) {
            if (given[i]->commonness < 450)
                take(ScorePart::Commonness, p, RarePenalty, [&] {
                    return std::pair(u"“%1”是生僻字，常被电脑和证件系统难住"_s.arg(wordOf(given[i])), QString());
                });
            else if (given[i]->commonness < 850)
                take(ScorePart::Commonness, p, UncommonPenalty, [&] {
                    return std::pair(u"“%1”不太常用，有人会读错或写错"_s.arg(wordOf(given[i])), QString());
                });
        }
        parts[int(ScorePart::Commonness)] = p;
    }

    // 书写: thresholds grow with the number of characters (12, 16, 20 each).
    if (wanted(ScorePart::Writing)) {
        qint64 p = 0;
        int strokes = 0;
        for (int i = 0; i < n; ++i)
            strokes += given[i]->strokes;
        const double cost = strokes <= 12 * n ? 0 : strokes <= 16 * n ? 2 : strokes <= 20 * n ? 5 : 10;
        if (cost > 0)
            take(ScorePart::Writing, p, cost, [&] {
                return std::pair(cost < 10 ? u"名字共%1画，书写偏繁"_s.arg(strokes)
                                           : u"名字共%1画，太难写，孩子学写名字会吃力"_s.arg(strokes),
                                 QString());
            });
        parts[int(ScorePart::Writing)] = p;
    }

    // 声调: one verdict on the full name, its worst fault, costed once.
    if (wanted(ScorePart::ToneFlow)) {
        qint64 p = 0;
        bool same = k >= 2, oblique = true, level = true;
        for (int i = 0; i < k; ++i) {
            same = same && all[size_t(i)]->tone != 0 && all[size_t(i)]->tone == all[0]->tone;
            oblique = oblique && isOblique(all[size_t(i)]->tone);
            level = level && isLevel(all[size_t(i)]->tone);
        }
        int threeAt = -1;
        for (int i = 0; i + 2 < k && threeAt < 0; ++i) {
            const int t = all[size_t(i)]->tone;
            if (t != 0 && all[size_t(i + 1)]->tone == t && all[size_t(i + 2)]->tone == t)
                threeAt = i;
        }
        const int last = all[size_t(k - 1)]->tone;
        const auto fullName = [&] {
            QString text;
            for (int i = 0; i < k; ++i)
                text += wordOf(all[size_t(i)]);
            return text;
        };
        if (same && k >= 3)
            take(ScorePart::ToneFlow, p, 4, [&] {
                return std::pair(u"“%1”每个字都是%2，读来平板"_s.arg(fullName(), toneName(all[0]->tone)), QString());
            });
        else if (threeAt >= 0)
            take(ScorePart::ToneFlow, p, 4, [&] {
                return std::pair(u"“%1”有三个字连着都是%2，读来平板"_s.arg(fullName(), toneName(all[size_t(threeAt)]->tone)),
                                 QString());
            });
        else if (oblique)
            take(ScorePart::ToneFlow, p, 4, [&] {
                return std::pair(u"“%1”全是仄声（三、四声），读来沉重"_s.arg(fullName()), QString());
            });
        else if (level && k >= 3)
            take(ScorePart::ToneFlow, p, 2, [&] {
                return std::pair(u"“%1”全是平声（一、二声），少了起伏"_s.arg(fullName()), QString());
            });
        else if (k >= 2 && last != 0 && last == all[size_t(k - 2)]->tone)
            take(ScorePart::ToneFlow, p, 2, [&] {
                return std::pair(u"“%1”末两字同为%2，收尾少起伏"_s.arg(fullName(), toneName(last)), QString());
            });
        parts[int(ScorePart::ToneFlow)] = p;
    }

    // 读音
    if (wanted(ScorePart::Pronunciation)) {
        qint64 p = 0;
        const NameLists &lists = NameLists::shipped();
        std::array<quint16, 4> codes{};
        std::array<quint8, 4> tones{};
        for (int i = 0; i < k; ++i) {
            codes[size_t(i)] = all[size_t(i)]->syllable;
            tones[size_t(i)] = all[size_t(i)]->tone;
        }
        // Runs of two or more syllables that reach into the given name.
        int found[6];
        int foundCount = 0;
        for (int begin = 0; begin + 1 < k; ++begin) {
            for (int end = std::max(begin + 1, sc); end < k; ++end) {
                const int index = lists.findTeasing(NameLists::teasingKey(&codes[size_t(begin)], end - begin + 1),
                                                   &tones[size_t(begin)]);
                if (index < 0 || std::find(found, found + foundCount, index) != found + foundCount)
                    continue;
                found[foundCount++] = index;
                take(ScorePart::Pronunciation, p, TeasingPenalty, [&] {
                    const SoundEntry &e = lists.teasing()[index];
                    return std::pair(u"读音像“%1”（%2），孩子可能因此被取笑"_s.arg(e.word, e.key), e.word);
                });
            }
        }
        // The given name as a passport spells it, read as English.
        {
            char spelling[16];
            int length = 0;
            for (int i = sc; i < k; ++i)
                for (char c : all[size_t(i)]->spelling)
                    if (c != 0)
                        spelling[length++] = c;
            if (const int index = lists.findEnglish(spelling, length); index >= 0)
                take(ScorePart::Pronunciation, p, EnglishPenalty, [&] {
                    const EnglishEntry &e = lists.english()[index];
                    QString shown = QString::fromLatin1(spelling, length);
                    shown[0] = shown[0].toUpper();
                    return std::pair(u"名字在护照上写作 %1，英语读者会看成 %2：%3"_s.arg(shown, e.reading, e.note),
                                     e.reading);
                });
        }
        // The full name's initials only: the given name's alone are no name
        // anyone says.
        if (k >= 2) {
            char letters[4];
            for (int i = 0; i < k; ++i)
                letters[i] = all[size_t(i)]->letter;
            const int index = lists.findInitials(NameLists::initialsKey(letters, k));
            if (index >= 0)
                take(ScorePart::Pronunciation, p, InitialsPenalty, [&] {
                    const SoundEntry &e = lists.initials()[index];
                    return std::pair(u"全名首字母 %1 是%2"_s.arg(e.key, e.word), e.key);
                });
        }
        for (int i = std::max(0, sc - 1); i + 1 < k; ++i) {
            const CharacterPartial *a = all[size_t(i)];
            const CharacterPartial *b = all[size_t(i + 1)];
            // A doubled given name (婷婷) is a style of its own.
            if (a->syllable != b->syllable || (i >= sc && a->character == b->character))
                continue;
            take(ScorePart::Pronunciation, p, SameSyllablePenalty, [&] {
                return std::pair(u"“%1%2”同音相连（%3 %3），读来拗口"_s.arg(wordOf(a), wordOf(b),
                                                                          a->facts ? a->facts->toneless : QString()),
                                 QString());
            });
        }
        // The surname's syllable heard again further on (next to it, it is
        // the fault above); once, however often.
        bool echoed = false;
        for (int i = sc; i < k && !echoed; ++i)
            for (int j = 0; j < sc && j + 1 < i && !echoed; ++j) {
                if (all[size_t(j)]->syllable != all[size_t(i)]->syllable)
                    continue;
                echoed = true;
                take(ScorePart::Pronunciation, p, SurnameEchoPenalty, [&] {
                    return std::pair(u"“%1”与姓里的“%2”同音（%3），全名里读两遍，显得重复"_s.arg(
                                         wordOf(all[size_t(i)]), wordOf(all[size_t(j)]),
                                         all[size_t(i)]->facts ? all[size_t(i)]->facts->toneless : QString()),
                                     QString());
                });
            }
        for (int i = 0; i + 2 < k; ++i) {
            const CharacterPartial *a = all[size_t(i)];
            const CharacterPartial *b = all[size_t(i + 1)];
            const CharacterPartial *c = all[size_t(i + 2)];
            const bool sameInitial = a->initial != 0 && a->initial == b->initial && b->initial == c->initial;
            const bool sameFinal = a->final == b->final && b->final == c->final;
            if (!sameInitial && !sameFinal)
                continue;
            const QString three = wordOf(a) + wordOf(b) + wordOf(c);
            take(ScorePart::Pronunciation, p, ThreeAlikePenalty, [&] {
                return std::pair(sameInitial ? u"“%1”三字声母相同（%2），读来绕口"_s.arg(
                                                   three, a->facts ? pinyin::split(a->facts->toneless).initial : QString())
                                             : u"“%1”三字韵母相同，读来绕口"_s.arg(three),
                                 QString());
            });
            break;
        }
        parts[int(ScorePart::Pronunciation)] = std::max(hundredths(PronunciationFloor), p);
    }

    // 性别: with a sex wanted, each character of the other costs; without
    // one, a boy's and a girl's character together are marked.
    if (wanted(ScorePart::SexFit)) {
        qint64 p = 0;
        if (!m_options.wantedSex.isEmpty()) {
            const quint8 wantedLean = leanOf(m_options.wantedSex);
            bool any = false;
            for (int i = 0; i < n; ++i)
                any = any || given[i]->lean == wantedLean;
            if (!any)
                take(ScorePart::SexFit, p, NoSexPenalty, [&] {
                    return std::pair(u"名字里没有%1孩常用的字，听不出是%1孩"_s.arg(m_options.wantedSex), QString());
                });
            for (int i = 0; i < n; ++i)
                if (given[i]->otherSex)
                    take(ScorePart::SexFit, p, OtherSexPenalty, [&] {
                        const CharacterFacts *f = given[i]->facts;
                        return std::pair(u"“%1”多用于%2名，不合想要的%3孩"_s.arg(wordOf(given[i]), f ? f->sex : QString(),
                                                                            m_options.wantedSex == u"男"_s ? u"男"_s : u"女"_s),
                                         QString());
                    });
        } else if (n == 2 && given[0]->lean != 0 && given[1]->lean != 0 && given[0]->lean != given[1]->lean) {
            take(ScorePart::SexFit, p, MixedSexPenalty, [&] {
                const CharacterPartial *boy = given[0]->lean == 1 ? given[0] : given[1];
                const CharacterPartial *girl = given[0]->lean == 1 ? given[1] : given[0];
                return std::pair(u"“%1”偏男名、“%2”偏女名，男女用字混在一起"_s.arg(wordOf(boy), wordOf(girl)), QString());
            });
        }
        parts[int(ScorePart::SexFit)] = p;
    }

    // 五行
    if (wanted(ScorePart::WantedElements)) {
        qint64 p = 0;
        if (!m_options.wantedElements.isEmpty())
            for (int i = 0; i < n; ++i)
                if (!given[i]->wantedElement)
                    take(ScorePart::WantedElements, p, ElementPenalty, [&] {
                        const CharacterFacts *f = given[i]->facts;
                        return std::pair(u"“%1”属%2，不是想要的五行"_s.arg(wordOf(given[i]), f ? f->element : QString()),
                                         QString());
                    });
        parts[int(ScorePart::WantedElements)] = p;
    }

    // 五格 (folk reckoning): 人 地 总 外 by their numbers, and the three talents.
    if (wanted(ScorePart::FiveGrids)) {
        const FiveGrids g = computeFiveGrids(m_surnameNaming1, m_surnameNaming2, given[0]->namingStrokes,
                                             n > 1 ? given[1]->namingStrokes : 0);
        const double numbers = (verdictValue(numberVerdict(g.person)) + verdictValue(numberVerdict(g.earth))
                                + verdictValue(numberVerdict(g.total)) + verdictValue(numberVerdict(g.outer)))
                               / 4.0;
        parts[int(ScorePart::FiveGrids)] = -hundredths(15 * (1 - numbers) + 5 * (1 - verdictValue(threeTalents(g).verdict)));
    }

    qint64 total = 0;
    for (int i = 0; i < ScorePartCount; ++i)
        if (counts(ScorePart(i)))
            total += parts[i];
    return total;
}

int ScoreContext::score(const CharacterPartial &first) const
{
    const CharacterPartial *given[] = {&first};
    qint64 parts[ScorePartCount] = {};
    NoNotes notes;
    return tenths(evaluate(given, 1, parts, notes));
}

int ScoreContext::score(const CharacterPartial &first, const CharacterPartial &second) const
{
    const CharacterPartial *given[] = {&first, &second};
    qint64 parts[ScorePartCount] = {};
    NoNotes notes;
    return tenths(evaluate(given, 2, parts, notes));
}

ScoreResult ScoreContext::explain(const QList<CharacterFacts> &given) const
{
    ScoreResult result;
    const int n = int(std::min<qsizetype>(given.size(), 2));
    if (n == 0)
        return result;
    std::vector<CharacterPartial> partials;
    for (int i = 0; i < n; ++i)
        partials.push_back(partial(given[i]));
    const CharacterPartial *pointers[] = {&partials[0], n > 1 ? &partials[1] : nullptr};
    qint64 parts[ScorePartCount] = {};
    NoteList notes;
    result.score = tenths(evaluate(pointers, n, parts, notes));
    result.notes = notes.list;

    QList<CharacterFacts> full = surname();
    full.append(given.mid(0, n));
    for (int i = 0; i < ScorePartCount; ++i) {
        PartResult r;
        r.part = ScorePart(i);
        r.counted = counts(r.part);
        r.points = double(parts[i]) / 100.0;
        r.reason = partReason(r.part, full, given.mid(0, n), notes.list);
        result.parts.append(r);
    }
    return result;
}

void ScoreContext::checksOf(const CharacterPartial &first, const CharacterPartial &second, qint64 *parts) const
{
    const CharacterPartial *given[] = {&first, &second};
    NoNotes notes;
    evaluate(given, 2, parts, notes);
    parts[int(ScorePart::NameLike)] = 0;
}

} // namespace orv
