#pragma once

#include "CharacterFacts.h"
#include "NameModel.h"
#include "Text.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace orv {

// The parts of the score. The first is the name model's judgement of how
// much the given name looks like one parents choose (up to NameLikePoints);
// the others are checks that take points off for a fault, each fault once.
enum class ScorePart : quint8 {
    NameLike,       // 名字感: learned from real names: places, tones, themes, words
    Meaning,        // 寓意: no inauspicious character
    Commonness,     // 常用: characters every form and computer knows
    Writing,        // 书写: strokes a child can write
    ToneFlow,       // 声调: one verdict on the full name's tones
    Pronunciation,  // 读音: no teasing word, rude initials or tongue-twister
    SexFit,         // 性别: characters of the wanted sex, or of one sex
    WantedElements, // 五行: characters of the wanted elements (when wanted)
    FiveGrids,      // 五格: folk reckoning, off unless switched on
};
inline constexpr int ScorePartCount = 9;

// Every score starts here; the name model adds up to NameLikePoints and the
// checks take off: 0–100 in all.
inline constexpr int BasePoints = 30;
inline constexpr int NameLikePoints = 70;

// A score is kept in tenths of a point (0–1000): the grid, the store and
// tName.score hold that number; scoreText (Text.h) shows it.

// 平 for tones 1 and 2, 仄 for 3 and 4, 轻 for the neutral tone; one per character.
[[nodiscard]] QString tonePattern(const QList<CharacterFacts> &characters);
[[nodiscard]] QString partName(ScorePart part);

struct ScoreOptions
{
    // Parts the parent counts; elements count only when wanted.
    std::array<bool, ScorePartCount> enabled = {true, true, true, true, true, true, true, true, false};
    QString wantedSex;              // "", "男" or "女"
    QList<Element> wantedElements;  // empty: none wanted

    void enable(ScorePart part, bool on) { enabled[size_t(part)] = on; }
    [[nodiscard]] bool isEnabled(ScorePart part) const { return enabled[size_t(part)]; }
};

// The options over the elements a parent wants, as text (金 木 水 火 土), with
// the five grids counted when fiveGrids is set.
[[nodiscard]] ScoreOptions scoreOptionsFor(const QStringList &wantedElements, bool fiveGrids);

// One finding about the name: what is wrong and the points it costs.
struct ScoreNote
{
    ScorePart part = ScorePart::Meaning;
    double points = 0; // ≤ 0
    QString text;      // a short Chinese sentence
    QString word;      // the teasing word or abbreviation it names, if any
};

struct PartResult
{
    ScorePart part = ScorePart::Meaning;
    bool counted = false; // switched on and applicable
    double points = 0;    // NameLike: 0–NameLikePoints; a check: 0 or less
    QString reason;       // a sentence a parent can act on
};

// A part's points as a parent reads them: "62.3 分" for the name model,
// "−2 分" or "不扣分" for a check, "不计入" for a part switched off.
[[nodiscard]] QString partPoints(const PartResult &part);

struct ScoreResult
{
    int score = 0;           // tenths of a point, 0–1000
    QList<PartResult> parts; // every part, in ScorePart order
    QList<ScoreNote> notes;
};

// A character's facts boiled down to what scoring a pair needs.
struct CharacterPartial
{
    const CharacterFacts *facts = nullptr; // for explanations only
    // The name model's value of the character in each place, with its era,
    // in ten-thousandths.
    qint32 first = 0, second = 0, single = 0;
    quint64 themes = 0;                    // one bit per theme
    quint16 commonness = 0;                // 0–1000
    quint16 syllable = 0;                  // pinyin::code of the toneless reading
    quint16 initial = 0;                   // pinyin::code of the initial, 0 for none
    quint16 final = 0;
    quint16 strokes = 0;
    quint16 namingStrokes = 0;
    char32_t character = 0;
    char letter = 0; // upper-case first letter of the reading
    // The toneless reading as a passport spells it (ü as u), zero-padded.
    std::array<char, 7> spelling{};
    quint8 tone = 0;
    quint8 lean = 0; // 1 男, 2 女, 0 neither
    bool inauspicious = false;
    bool otherSex = false;     // the character is of the sex not wanted
    bool wantedElement = false;
    bool valid = false;
};

// Built once per run: the surname, the parent's choices and the name model.
// Scoring a given name is then a few table lookups plus the checks that
// depend on the pair. Every part is worked out in hundredths of a point and
// added as whole numbers, so the same name scores the same however it is
// reached (one by one, or by PairScores over millions).
class ScoreContext
{
public:
    ScoreContext() = default;
    ScoreContext(const QList<CharacterFacts> &surname, const ScoreOptions &options,
                 std::shared_ptr<const NameModel> model = {});

    [[nodiscard]] CharacterPartial partial(const CharacterFacts &facts) const;

    // Given names of one or two characters, in tenths of a point.
    [[nodiscard]] int score(const CharacterPartial &first) const;
    [[nodiscard]] int score(const CharacterPartial &first, const CharacterPartial &second) const;
    // Every part with its points and reasons.
    [[nodiscard]] ScoreResult explain(const QList<CharacterFacts> &given) const;

    [[nodiscard]] const QList<CharacterFacts> &surname() const { return *m_surnameFacts; }
    [[nodiscard]] const ScoreOptions &options() const { return m_options; }
    [[nodiscard]] const NameModel *model() const { return m_model.get(); }

    // How common a character is, 0–1000 (see the README's table).
    [[nodiscard]] static int commonness(const CharacterFacts &facts);
    // How much it is a character for names, 0–1000, from the dictionary's
    // ranks alone: the name model's stand-in for a file without one.
    [[nodiscard]] static int nameUse(const CharacterFacts &facts);

    // The two characters' own value, in ten-thousandths: less for an
    // everyday word (河水), more for a pair real people bear in this order,
    // less for such a pair turned round; held-back names are never learned.
    [[nodiscard]] qint32 wordValue(char32_t first, char32_t second) const;

private:
    friend class PairScores;

    template <class Notes>
    qint64 evaluate(const CharacterPartial *const *given, int count, qint64 *parts, Notes &notes) const;
    [[nodiscard]] bool counts(ScorePart part) const { return m_counts[size_t(part)]; }
    // The name model's value of a two-character name beyond its characters'
    // own: tones, a shared theme, the pair's own value; ten-thousandths.
    [[nodiscard]] qint32 pairValue(const CharacterPartial &first, const CharacterPartial &second) const;
    [[nodiscard]] qint32 toneValue(int first, int second) const { return m_toneValue[size_t(first)][size_t(second)]; }
    [[nodiscard]] qint32 themeValue(quint64 first, quint64 second) const { return (first & second) ? m_themeValue : 0; }
    // The name model's points (hundredths) for a value of a name of count characters.
    [[nodiscard]] qint64 nameLikePoints(qint64 value, int count) const;
    [[nodiscard]] static int tenths(qint64 hundredths);
    // Each checking part's points (hundredths) for a two-character given
    // name, NameLike left 0 (no notes).
    void checksOf(const CharacterPartial &first, const CharacterPartial &second, qint64 *parts) const;
    [[nodiscard]] QString partReason(ScorePart part, const QList<CharacterFacts> &full,
                                     const QList<CharacterFacts> &given, const QList<ScoreNote> &notes) const;
    [[nodiscard]] QString nameLikeReason(const QList<CharacterFacts> &given) const;
    // How much the character leans to the wanted sex's names in a place (0
    // first, 1 second, 2 alone), in log odds; 0 with no sex wanted.
    [[nodiscard]] double leanToWanted(const CharacterFacts &facts, int place) const;

    std::shared_ptr<const QList<CharacterFacts>> m_surnameFacts = std::make_shared<const QList<CharacterFacts>>();
    std::vector<CharacterPartial> m_surname;
    ScoreOptions m_options;
    std::shared_ptr<const NameModel> m_model;
    std::array<std::array<qint32, 5>, 5> m_toneValue{};
    qint32 m_themeValue = 0;
    // two characters → the pair's own value (an everyday word, a borne name)
    std::shared_ptr<const QHash<quint64, qint32>> m_wordValue = std::make_shared<const QHash<quint64, qint32>>();
    double m_pairTop = 0, m_pairMedian = -1, m_singleTop = 0, m_singleMedian = -1;
    int m_surnameNaming1 = 0;
    int m_surnameNaming2 = 0;
    std::array<bool, ScorePartCount> m_counts{}; // switched on and applicable
};

// The scores of two-character given names over one set of characters, for
// millions of pairs: each checking part is tabulated over classes of the
// characters that read the same for it (the tones alone for the tone flow,
// the sound for the pronunciation), the name model's value is added up from
// each character's and the pair's tones, themes and word, and the hundredths
// are added as score() adds them, so every score is the same.
class PairScores
{
public:
    PairScores() = default;
    // keepGoing, when given, is asked now and then while the tables are made
    // (a few hundred milliseconds for a whole dictionary); false stops, and
    // the scores are then not to be asked (complete() is false).
    PairScores(const ScoreContext &context, std::vector<CharacterPartial> characters,
               const std::function<bool()> &keepGoing = {});
    [[nodiscard]] bool complete() const { return m_complete; }

    // The score (tenths) of the given name of characters[first] and characters[second].
    [[nodiscard]] int score(size_t first, size_t second) const;
    // The scores of characters[first] with each of count seconds, into out:
    // the same as score(), the first character's part worked out once (the
    // quicker when the seconds ascend).
    void scores(size_t first, const quint16 *seconds, size_t count, int *out) const;

private:
    struct Table
    {
        std::vector<quint16> classOf; // per character
        size_t classes = 0;
        std::vector<qint32> points;   // hundredths, [first class × classes + second class]
    };

    const ScoreContext *m_context = nullptr;
    std::vector<CharacterPartial> m_characters;
    std::vector<Table> m_tables; // the checking parts that count, in part order
    // The pairs with a value of their own (wordValue), per first character:
    // the second characters' indexes in order, with the value.
    std::vector<std::vector<std::pair<quint32, qint32>>> m_pairValues;
    bool m_complete = false;
};

} // namespace orv
