#pragma once

#include "CharacterFacts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace orv {

// The parts of the score, each worth at most its weight in points.
enum class ScorePart : quint8 {
    Meaning,        // 寓意: characters chosen for names, none inauspicious
    Commonness,     // 常用: characters every form and computer knows
    Writing,        // 书写: strokes a child can write
    ToneFlow,       // 声调: 平仄 that rise and fall
    Pronunciation,  // 读音: no teasing word, rude initials or tongue-twister
    SexFit,         // 性别: no character of the other sex (when a sex is wanted)
    WantedElements, // 五行: characters of the wanted elements (when wanted)
    FiveGrids,      // 五格: folk reckoning, off unless switched on
};
inline constexpr int ScorePartCount = 8;

[[nodiscard]] int partWeight(ScorePart part);
// 平 for tones 1 and 2, 仄 for 3 and 4, 轻 for the neutral tone; one per character.
[[nodiscard]] QString tonePattern(const QList<CharacterFacts> &characters);
[[nodiscard]] QString partName(ScorePart part);

struct ScoreOptions
{
    // Parts the parent counts; sex fit and elements count only when wanted.
    std::array<bool, ScorePartCount> enabled = {true, true, true, true, true, true, true, false};
    QString wantedSex;              // "", "男" or "女"
    QList<Element> wantedElements;  // empty: none wanted

    void enable(ScorePart part, bool on) { enabled[size_t(part)] = on; }
    [[nodiscard]] bool isEnabled(ScorePart part) const { return enabled[size_t(part)]; }
};

// The options over the elements a parent wants, as text (金 木 水 火 土), with
// the five grids counted when fiveGrids is set.
[[nodiscard]] ScoreOptions scoreOptionsFor(const QStringList &wantedElements, bool fiveGrids);

// One finding about the name: what is wrong and the points it costs its part.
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
    double points = 0;    // may be negative for a grave fault
    int max = 0;
    QString reason;
};

// score = 100 × (points of the counted parts) ÷ (their weights), rounded and
// kept within 0–100.
struct ScoreResult
{
    int score = 0;
    double points = 0;
    int max = 0;
    QList<PartResult> parts; // every part, in ScorePart order
    QList<ScoreNote> notes;
};

// A character's facts boiled down to what scoring a pair needs.
struct CharacterPartial
{
    const CharacterFacts *facts = nullptr; // for explanations only
    quint16 commonness = 0;                // 0–1000
    quint16 nameUse = 0;                   // 0–1000
    quint16 syllable = 0;                  // pinyin::code of the toneless reading
    quint16 initial = 0;                   // pinyin::code of the initial, 0 for none
    quint16 final = 0;
    quint16 strokes = 0;
    quint16 namingStrokes = 0;
    char32_t character = 0;
    char letter = 0; // upper-case first letter of the reading
    quint8 tone = 0;
    bool inauspicious = false;
    bool otherSex = false;     // the character is of the sex not wanted
    bool wantedElement = false;
    bool valid = false;
};

// Built once per run: the surname and the parent's choices. Scoring a given
// name is then a few table lookups plus the checks that depend on the pair.
class ScoreContext
{
public:
    ScoreContext() = default;
    ScoreContext(const QList<CharacterFacts> &surname, const ScoreOptions &options);

    [[nodiscard]] CharacterPartial partial(const CharacterFacts &facts) const;

    // Given names of one or two characters.
    [[nodiscard]] int score(const CharacterPartial &first) const;
    [[nodiscard]] int score(const CharacterPartial &first, const CharacterPartial &second) const;
    // Every part with its points and reasons.
    [[nodiscard]] ScoreResult explain(const QList<CharacterFacts> &given) const;

    [[nodiscard]] const QList<CharacterFacts> &surname() const { return *m_surnameFacts; }
    [[nodiscard]] const ScoreOptions &options() const { return m_options; }

    // How common a character is, 0–1000 (see the README's table).
    [[nodiscard]] static int commonness(const CharacterFacts &facts);
    // How much it is a character for names, 0–1000 (see the README's table).
    [[nodiscard]] static int nameUse(const CharacterFacts &facts);

private:
    friend class PairScores;

    template <class Notes>
    double evaluate(const CharacterPartial *const *given, int count, double *parts, Notes &notes) const;
    [[nodiscard]] bool counts(ScorePart part) const { return m_counts[size_t(part)]; }
    [[nodiscard]] int scaled(double points) const;
    // Each part's points for a two-character given name (no notes).
    void partsOf(const CharacterPartial &first, const CharacterPartial &second, double *parts) const;
    [[nodiscard]] QString partReason(ScorePart part, const QList<CharacterFacts> &full,
                                     const QList<CharacterFacts> &given, const QList<ScoreNote> &notes) const;

    std::shared_ptr<const QList<CharacterFacts>> m_surnameFacts = std::make_shared<const QList<CharacterFacts>>();
    std::vector<CharacterPartial> m_surname;
    ScoreOptions m_options;
    int m_surnameNaming1 = 0;
    int m_surnameNaming2 = 0;
    std::array<bool, ScorePartCount> m_counts{}; // switched on and applicable
    int m_max = 0;                               // weights of the parts that count
};

// The scores of two-character given names over one set of characters, for
// millions of pairs: each part that counts is tabulated over classes of the
// characters that read the same for it (the tones alone for the tone flow,
// the sound for the pronunciation), and the points are added up as score()
// adds them, so every score is the same.
class PairScores
{
public:
    PairScores() = default;
    PairScores(const ScoreContext &context, std::vector<CharacterPartial> characters);

    // The score of the given name of characters[first] and characters[second].
    [[nodiscard]] int score(size_t first, size_t second) const;

private:
    struct Table
    {
        std::vector<quint16> classOf; // per character
        size_t classes = 0;
        std::vector<double> points;   // [first class × classes + second class]
    };

    const ScoreContext *m_context = nullptr;
    std::vector<CharacterPartial> m_characters;
    std::vector<Table> m_tables; // the parts that count, in part order
};

} // namespace orv
