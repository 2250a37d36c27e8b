#pragma once

#include "NameCommonness.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace orv {

class Database;
struct CharacterFacts;

struct CommonnessReading
{
    Commonness level = Commonness::Rare;
    QString word;   // 罕见 少见 常见 很常见
    QString reason; // what the word rests on
};

// What the dictionary builder learned from real given names (see
// dict/NameModelBuilder), as the score reads it. The per-character values
// sit in CharacterFacts (nameFirst, nameSecond, nameSingle, era, themes);
// this holds the rest: the tone pairs real names prefer, everyday words,
// the themes, how many people bear each real given name, and where the
// model's values of names lie.
class NameModel
{
public:
    // The model the file holds; null for a file without one (made by an
    // older builder, or a test's small dictionary).
    [[nodiscard]] static std::shared_ptr<const NameModel> load(Database &db, const std::vector<CharacterFacts> &rows);

    [[nodiscard]] double tone(int first, int second) const { return m_tone[size_t(first)][size_t(second)]; }

    // A word of everyday use (jieba's other tags) for a text of two
    // characters, or an idiom of four; null when it is none.
    struct Word
    {
        int frequency = 0;
        QString tag;
    };
    [[nodiscard]] const Word *word(const QString &text) const;
    [[nodiscard]] const QHash<QString, Word> &words() const { return m_words; }
    // Whether a word of this jieba tag reads as a word when it is a given
    // name: nouns, places, times, measures and function words (河水 ns,
    // 先祖 n); adjectives, idioms, verbs and proper names do not (浩然 a,
    // 清扬 v, 建华 nz).
    [[nodiscard]] static bool readsAsWord(const QString &tag);
    // How much a given name reads as an everyday word rather than a name:
    // 0 for none, up to 1 for a word in daily use.
    [[nodiscard]] double wordWeight(const QString &given) const;
    // The first idiom that holds the given name, or empty (浩然 → 浩然之气).
    [[nodiscard]] QString idiomOf(const QString &given) const;

    [[nodiscard]] QString themeName(int id) const { return m_themes.value(id).first; }
    [[nodiscard]] QString themeNote(int id) const { return m_themes.value(id).second; }

    // The fixed tenth of real given names the model never learns from, by a
    // hash of the given name: every bearer of a held-back given name is held
    // back, so a held-back name is one whose two characters were never seen
    // together. The evaluation bench judges the model on these.
    [[nodiscard]] static bool isHeldBack(const QString &given);
    // Real people found with the given name (distinct surnames), held-back
    // names among them (for commonness, never the score); 0 when none.
    [[nodiscard]] int bearers(const QString &given) const { return m_bearers.value(given); }
    [[nodiscard]] int realNames() const { return m_realNames; }
    [[nodiscard]] const QHash<QString, int> &allBearers() const { return m_bearers; }
    // Whether the character dates a name (our list of the old generations'
    // characters: 建 国 淑): a real name with it says nothing of today's taste.
    [[nodiscard]] bool datesAName(char32_t c) const { return m_dated.contains(c); }
    // How common the given name (one or two characters) is: from the real
    // people who bear it and, for a name none bears, from how usual its
    // characters are in their places.
    [[nodiscard]] CommonnessReading commonness(const QList<CharacterFacts> &given) const;


    // The best value of a two-character name over every pair of name
    // characters, and the middle one; the same for one character.
    double pairTop = 0, pairMedian = 0, singleTop = 0, singleMedian = 0;

    // Where a character's value lies among the name characters' (0 the
    // lowest, 1 the highest) for a place: 0 first, 1 second, 2 alone.
    [[nodiscard]] double placeShare(int place, double value) const;
    // The value at a share of a place's name characters (0.9: above nine in ten).
    [[nodiscard]] double placeValue(int place, double share) const;

private:
    std::array<std::array<double, 5>, 5> m_tone{};
    QHash<QString, Word> m_words;
    QHash<QString, QString> m_idioms; // two characters → the first idiom holding them
    QHash<int, std::pair<QString, QString>> m_themes;
    QHash<QString, int> m_bearers;
    QSet<char32_t> m_dated;
    int m_realNames = 0;
    std::array<std::vector<double>, 3> m_sorted; // values of name characters, per place
};

} // namespace orv
