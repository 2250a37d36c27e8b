#include "Score.h"

#include "FiveGrids.h"
#include "NameLists.h"
#include "Pinyin.h"


#include <QHash>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Weights: the default parts make 100; sex fit, wanted elements and the five
// grids add theirs when they count, and the sum is scaled back to 100.
constexpr std::array<int, ScorePartCount> Weights = {25, 25, 10, 20, 20, 10, 10, 20};

// What one finding costs (points of its part).
constexpr double InauspiciousPenalty = 40; // beyond the character's share
constexpr double TeasingPenalty = 40;
constexpr double InitialsPenalty = 30;
constexpr double SameSyllablePenalty = 10;
constexpr double ThreeAlikePenalty = 8;
constexpr double ThreeSameTonesPenalty = 8;
constexpr double AllObliquePenalty = 8;
constexpr double LastToneRepeatedPenalty = 4;
constexpr double PronunciationFloor = -40;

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

QString tonelessOf(const CharacterPartial *c)
{
    return c->facts ? c->facts->toneless : QString();
}

bool isOblique(int tone) // 仄: tones 3 and 4
{
    return tone == 3 || tone == 4;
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

} // namespace

int partWeight(ScorePart part)
{
    return Weights[size_t(part)];
}

QString partName(ScorePart part)
{
    static const std::array<QString, ScorePartCount> names = {
        u"寓意"_s, u"常用"_s, u"书写"_s, u"声调"_s, u"读音"_s, u"性别"_s, u"五行"_s, u"五格（民俗参考）"_s,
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

ScoreContext::ScoreContext(const QList<CharacterFacts> &surname, const ScoreOptions &options)
    : m_surnameFacts(std::make_shared<const QList<CharacterFacts>>(surname.mid(0, 2))), m_options(options)
{
    for (int i = 0; i < ScorePartCount; ++i) {
        const auto part = ScorePart(i);
        m_counts[size_t(i)] = m_options.isEnabled(part)
            && (part != ScorePart::SexFit || !m_options.wantedSex.isEmpty())
            && (part != ScorePart::WantedElements || !m_options.wantedElements.isEmpty());
        if (m_counts[size_t(i)])
            m_max += Weights[size_t(i)];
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
    p.commonness = quint16(commonness(facts));
    p.nameUse = quint16(nameUse(facts));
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
    p.tone = quint8(std::clamp(facts.tone, 0, 4));
    p.inauspicious = facts.inauspicious;
    p.otherSex = !m_options.wantedSex.isEmpty() && !facts.sex.isEmpty() && facts.sex != m_options.wantedSex;
    p.wantedElement = m_options.wantedElements.contains(elementFromText(facts.element));
    p.valid = true;
    return p;
}

template <class Notes>
double ScoreContext::evaluate(const CharacterPartial *const *given, int n, double *parts, Notes &notes) const
{
    const auto wanted = [this](ScorePart p) { return Notes::collecting || counts(p); };

    const int sc = int(m_surname.size());
    const int k = sc + n;
    std::array<const CharacterPartial *, 4> all{};
    for (int i = 0; i < sc; ++i)
        all[size_t(i)] = &m_surname[size_t(i)];
    for (int i = 0; i < n; ++i)
        all[size_t(sc + i)] = given[i];
    const double share = 1.0 / n;

    // 寓意
    if (wanted(ScorePart::Meaning)) {
        const int w = Weights[size_t(ScorePart::Meaning)];
        double p = 0;
        for (int i = 0; i < n; ++i) {
            if (given[i]->inauspicious) {
                p -= InauspiciousPenalty;
                notes.add(ScorePart::Meaning, -(w * share + InauspiciousPenalty), [&] {
                    return std::pair(u"“%1”是不宜入名的字（凶字）"_s.arg(wordOf(given[i])), QString());
                });
                continue;
            }
            const double got = w * share * given[i]->nameUse / 1000.0;
            p += got;
            if (given[i]->nameUse < 700)
                notes.add(ScorePart::Meaning, got - w * share, [&] {
                    return std::pair(u"“%1”很少用来取名"_s.arg(wordOf(given[i])), QString());
                });
        }
        parts[int(ScorePart::Meaning)] = p;
    }

    // 常用
    if (wanted(ScorePart::Commonness)) {
        const int w = Weights[size_t(ScorePart::Commonness)];
        double p = 0;
        for (int i = 0; i < n; ++i) {
            const double got = w * share * given[i]->commonness / 1000.0;
            p += got;
            if (given[i]->commonness < 500)
                notes.add(ScorePart::Commonness, got - w * share, [&] {
                    return std::pair(u"“%1”是生僻字，常被电脑和证件系统难住"_s.arg(wordOf(given[i])), QString());
                });
        }
        parts[int(ScorePart::Commonness)] = p;
    }

    // 书写: thresholds grow with the number of characters (10, 15, 20 each).
    if (wanted(ScorePart::Writing)) {
        const int w = Weights[size_t(ScorePart::Writing)];
        int strokes = 0;
        for (int i = 0; i < n; ++i)
            strokes += given[i]->strokes;
        const double fraction = strokes <= 10 * n ? 1.0 : strokes <= 15 * n ? 0.7 : strokes <= 20 * n ? 0.4 : 0.0;
        if (fraction < 1.0)
            notes.add(ScorePart::Writing, w * (fraction - 1.0), [&] {
                return std::pair(fraction > 0 ? u"名字共%1画，书写偏繁"_s.arg(strokes)
                                              : u"名字共%1画，太难写"_s.arg(strokes),
                                 QString());
            });
        parts[int(ScorePart::Writing)] = w * fraction;
    }

    // 声调
    if (wanted(ScorePart::ToneFlow)) {
        double p = Weights[size_t(ScorePart::ToneFlow)];
        for (int i = 0; i + 2 < k; ++i) {
            const int t = all[size_t(i)]->tone;
            if (t != 0 && all[size_t(i + 1)]->tone == t && all[size_t(i + 2)]->tone == t) {
                p -= ThreeSameTonesPenalty;
                notes.add(ScorePart::ToneFlow, -ThreeSameTonesPenalty, [&] {
                    return std::pair(u"“%1%2%3”三字都是%4，读来平板"_s.arg(wordOf(all[size_t(i)]),
                                                                      wordOf(all[size_t(i + 1)]),
                                                                      wordOf(all[size_t(i + 2)]), toneName(t)),
                                     QString());
                });
                break;
            }
        }
        bool allOblique = true;
        for (int i = 0; i < k; ++i)
            allOblique = allOblique && isOblique(all[size_t(i)]->tone);
        if (allOblique) {
            p -= AllObliquePenalty;
            notes.add(ScorePart::ToneFlow, -AllObliquePenalty,
                      [&] { return std::pair(u"全名都是仄声（三、四声），读来沉重"_s, QString()); });
        }
        const int last = all[size_t(k - 1)]->tone;
        if (k >= 2 && last == all[size_t(k - 2)]->tone) {
            p -= LastToneRepeatedPenalty;
            notes.add(ScorePart::ToneFlow, -LastToneRepeatedPenalty, [&] {
                return std::pair(u"末字与前一字同为%1，收尾少起伏"_s.arg(toneName(last)), QString());
            });
        }
        parts[int(ScorePart::ToneFlow)] = std::max(0.0, p);
    }

    // 读音
    if (wanted(ScorePart::Pronunciation)) {
        double p = Weights[size_t(ScorePart::Pronunciation)];
        const NameLists &lists = NameLists::shipped();
        std::array<quint16, 4> codes{};
        for (int i = 0; i < k; ++i)
            codes[size_t(i)] = all[size_t(i)]->syllable;
        // Runs of two or more syllables that reach into the given name.
        int found[6];
        int foundCount = 0;
        for (int begin = 0; begin + 1 < k; ++begin) {
            for (int end = std::max(begin + 1, sc); end < k; ++end) {
                const int index = lists.findTeasing(NameLists::teasingKey(&codes[size_t(begin)], end - begin + 1));
                if (index < 0 || std::find(found, found + foundCount, index) != found + foundCount)
                    continue;
                found[foundCount++] = index;
                p -= TeasingPenalty;
                notes.add(ScorePart::Pronunciation, -TeasingPenalty, [&] {
                    const SoundEntry &e = lists.teasing()[index];
                    return std::pair(u"读音像“%1”（%2）"_s.arg(e.word, e.key), e.word);
                });
            }
        }
        char letters[4];
        for (int i = 0; i < k; ++i)
            letters[i] = all[size_t(i)]->letter;
        int initialsFound = -1;
        for (int from : {0, sc}) {
            if (k - from < 2)
                continue;
            const int index = lists.findInitials(NameLists::initialsKey(letters + from, k - from));
            if (index < 0 || index == initialsFound)
                continue;
            initialsFound = index;
            p -= InitialsPenalty;
            notes.add(ScorePart::Pronunciation, -InitialsPenalty, [&] {
                const SoundEntry &e = lists.initials()[index];
                return std::pair(u"首字母 %1 是%2"_s.arg(e.key, e.word), e.key);
            });
        }
        for (int i = std::max(0, sc - 1); i + 1 < k; ++i) {
            const CharacterPartial *a = all[size_t(i)];
            const CharacterPartial *b = all[size_t(i + 1)];
            // A doubled given name (婷婷) is a style of its own.
            if (a->syllable != b->syllable || (i >= sc && a->character == b->character))
                continue;
            p -= SameSyllablePenalty;
            notes.add(ScorePart::Pronunciation, -SameSyllablePenalty, [&] {
                return std::pair(u"“%1%2”同音相连（%3 %3），读来拗口"_s.arg(wordOf(a), wordOf(b), tonelessOf(a)),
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
            if (sameInitial) {
                p -= ThreeAlikePenalty;
                notes.add(ScorePart::Pronunciation, -ThreeAlikePenalty, [&] {
                    return std::pair(u"“%1”三字声母相同（%2），读来绕口"_s.arg(three, pinyin::split(tonelessOf(a)).initial),
                                     QString());
                });
            }
            if (sameFinal) {
                p -= ThreeAlikePenalty;
                notes.add(ScorePart::Pronunciation, -ThreeAlikePenalty, [&] {
                    return std::pair(u"“%1”三字韵母相同，读来绕口"_s.arg(three), QString());
                });
            }
            break;
        }
        parts[int(ScorePart::Pronunciation)] = std::max(PronunciationFloor, p);
    }

    // 性别
    if (wanted(ScorePart::SexFit)) {
        const int w = Weights[size_t(ScorePart::SexFit)];
        double p = w;
        for (int i = 0; i < n; ++i) {
            if (!given[i]->otherSex)
                continue;
            p -= w * share;
            notes.add(ScorePart::SexFit, -w * share, [&] {
                const CharacterFacts *f = given[i]->facts;
                return std::pair(u"“%1”多用于%2名"_s.arg(wordOf(given[i]), f ? f->sex : QString()), QString());
            });
        }
        parts[int(ScorePart::SexFit)] = m_options.wantedSex.isEmpty() ? w : p;
    }

    // 五行
    if (wanted(ScorePart::WantedElements)) {
        const int w = Weights[size_t(ScorePart::WantedElements)];
        double p = w;
        if (!m_options.wantedElements.isEmpty()) {
            for (int i = 0; i < n; ++i) {
                if (given[i]->wantedElement)
                    continue;
                p -= w * share;
                notes.add(ScorePart::WantedElements, -w * share, [&] {
                    const CharacterFacts *f = given[i]->facts;
                    return std::pair(u"“%1”属%2，不是想要的五行"_s.arg(wordOf(given[i]), f ? f->element : QString()),
                                     QString());
                });
            }
        }
        parts[int(ScorePart::WantedElements)] = p;
    }

    // 五格 (folk reckoning): 人 地 总 外 by their numbers, and the three talents.
    if (wanted(ScorePart::FiveGrids)) {
        const FiveGrids g = computeFiveGrids(m_surnameNaming1, m_surnameNaming2, given[0]->namingStrokes,
                                             n > 1 ? given[1]->namingStrokes : 0);
        const double numbers = (verdictValue(numberVerdict(g.person)) + verdictValue(numberVerdict(g.earth))
                                + verdictValue(numberVerdict(g.total)) + verdictValue(numberVerdict(g.outer)))
                               / 4.0;
        parts[int(ScorePart::FiveGrids)] = 15 * numbers + 5 * verdictValue(threeTalents(g).verdict);
    }

    double total = 0;
    for (int i = 0; i < ScorePartCount; ++i)
        if (counts(ScorePart(i)))
            total += parts[i];
    return total;
}

int ScoreContext::scaled(double points) const
{
    if (m_max <= 0)
        return 0;
    return int(std::clamp(100.0 * points / m_max, 0.0, 100.0) + 0.5);
}

int ScoreContext::score(const CharacterPartial &first) const
{
    const CharacterPartial *given[] = {&first};
    double parts[ScorePartCount] = {};
    NoNotes notes;
    return scaled(evaluate(given, 1, parts, notes));
}

int ScoreContext::score(const CharacterPartial &first, const CharacterPartial &second) const
{
    const CharacterPartial *given[] = {&first, &second};
    double parts[ScorePartCount] = {};
    NoNotes notes;
    return scaled(evaluate(given, 2, parts, notes));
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
    double parts[ScorePartCount] = {};
    NoteList notes;
    result.points = evaluate(pointers, n, parts, notes);
    result.max = m_max;
    result.score = scaled(result.points);
    result.notes = notes.list;

    QList<CharacterFacts> full = surname();
    full.append(given.mid(0, n));
    for (int i = 0; i < ScorePartCount; ++i) {
        PartResult r;
        r.part = ScorePart(i);
        r.counted = counts(r.part);
        r.points = parts[i];
        r.max = Weights[size_t(i)];
        r.reason = partReason(r.part, full, given.mid(0, n), notes.list);
        result.parts.append(r);
    }
    return result;
}

void ScoreContext::partsOf(const CharacterPartial &first, const CharacterPartial &second, double *parts) const
{
    const CharacterPartial *given[] = {&first, &second};
    NoNotes notes;
    evaluate(given, 2, parts, notes);
}

} // namespace orv
