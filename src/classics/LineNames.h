#pragma once

#include "PoemTable.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace orv::classics {

// Grammatical words of classical and modern Chinese (particles, pronouns,
// negations, question words) that make a name read as a fragment of a
// sentence: no candidate takes one.
[[nodiscard]] bool isFunctionWord(const QString &character);

// Characters that mostly carry grammar in a line — being and having,
// prepositions, auxiliaries, adverbs (有 在 自 来 如 将 皆 …) — yet are no
// plain particles: a name may hold one, but a pair with one reads as a piece
// of a sentence (来自, 民有, 如雨), so it ranks lower and never counts as a word.
[[nodiscard]] bool isWeakCharacter(const QString &character);

// Words no candidate takes, our own short list: everyday modern speech that
// friso's word list holds and lines of the classics happen to contain (东西,
// 时候, 今天, 起来), which reads as plain vocabulary in a name; and words of
// the poems whose sense is unfit for a child (云雨, 风月, 销魂, 薄命).
[[nodiscard]] bool isUnfitWord(const QString &pair);

// A line that mourns, laments, curses or speaks of death (不吊昊天, 哀江南,
// 悲白发): our own list of the characters and words that mark one. No name is
// taken from such a line, however fine its words.
[[nodiscard]] bool isLamentLine(const QString &line);

// How a two-character word of the classics reads where a character's own
// reading in names differs (白发 bái fà, 朝霞 zhāo xiá, 音乐 yīn yuè): the
// readings with tone marks, or nothing. Our own short list.
[[nodiscard]] std::optional<std::pair<QString, QString>> wordReading(const QString &pair);

// Two-character words of a word list: a pair forming one reads as a word, not
// as two characters picked apart.
class Lexicon
{
public:
    Lexicon() = default;
    explicit Lexicon(QSet<QString> words) : m_words(std::move(words)) {}
    Lexicon(QSet<QString> words, QSet<QString> longer) : m_words(std::move(words)), m_longer(std::move(longer)) {}

    // Reads a list of one word a line, where the word ends at '/' or a blank
    // (friso's lex files: "天下/null"); keeps the words of two and three
    // characters (a four-character idiom is read as its two halves: 窈窕 淑女).
    // A missing file gives an empty lexicon: the lexicon only refines the picks.
    [[nodiscard]] static Lexicon load(const QString &path);
    // friso-dict's main word list (Apache-2.0).
    [[nodiscard]] static QString defaultPath();

    // A word of two characters.
    [[nodiscard]] bool contains(const QString &word) const { return m_words.contains(word); }
    [[nodiscard]] qsizetype size() const { return m_words.size(); }
    // The line as a reader takes it in words: for each character, the index
    // of the first character of its word (the longest word of three or two
    // characters starting there, read from the left; a character no word
    // holds is a word of its own).
    [[nodiscard]] QList<int> segment(const QList<QStringView> &characters) const;

private:
    QSet<QString> m_words;
    QSet<QString> m_longer; // three characters
};

// Decides whether a character may be part of a name (the dictionary's filters
// plug in here); an empty filter keeps every character.
using CharacterFilter = std::function<bool(const QString &character)>;

// A given name taken from a line: the characters' positions (UTF-16 offsets in
// the line; second is -1 for a name of one character) and how natural the pick
// is, higher being better.
struct NamePick
{
    QString given;
    int first = -1;
    int second = -1;
    int quality = 0;

    friend bool operator==(const NamePick &, const NamePick &) = default;
};

// The quality scale: an adjacent pair reads as it stands in the line; each
// character between the two costs; a pair forming a word of the lexicon gains,
// less than adjacency is worth; a pair with a weak character loses.
// Characters with more than three others between them are not paired: such a
// pair has lost the line's sense (and a long line of 论语 would give a hundred
// pairs).
namespace Quality {
inline constexpr int MaxDistance = 4; // positions from the first character to the second
inline constexpr int Adjacent = 100;
inline constexpr int Apart = 60;     // one character between them
inline constexpr int ApartStep = 10; // less for each further character
inline constexpr int Lowest = 10;
inline constexpr int Word = 30;
inline constexpr int Weak = 50;
inline constexpr int Single = 40;
} // namespace Quality

// Every given name the line offers: each pair of characters in line order
// (adjacent or up to MaxDistance apart) and each single character, made of
// whole words of the line as the lexicon segments it (一月 is no name of
// 十一月: the line's word is 十一月), leaving out function words,
// characters the filter rejects, unfit words and pairs of one character twice (悠悠). A name
// occurring more than once in the line is given once, at its best quality and
// earliest place. Names come in order of first position, pairs before singles.
[[nodiscard]] QList<NamePick> namesInLine(const QString &line, const CharacterFilter &keep = {},
                                          const Lexicon *lexicon = nullptr);

// Where a given name of one or two characters stands in the line, for
// highlighting: the occurrence namesInLine() would pick. {-1, -1} when the line
// does not hold it in order.
[[nodiscard]] std::pair<int, int> namePositions(const QString &line, const QString &given);

// A given name with the line shown as its source (tPoem's id) and the
// number of lines it was found in.
struct SourcedName
{
    NamePick pick;
    qint64 line = 0;
    int lines = 0;
    int bookRank = 0; // the source's place in bookOrder()
};

// Gathers names over many lines. A name keeps its best-known source: the line
// of the earliest book in bookOrder(); within one book the line where it reads
// best (the higher quality), then the earliest line. Collectors of different
// lines merge into the one that had read them all.
class NameCollector
{
public:
    void add(qint64 line, const QString &book, const QList<NamePick> &picks);
    void merge(const NameCollector &other);
    // The best names, at most top of them (all when top is negative): by
    // quality, then the number of lines, then the source's book rank and line
    // order.
    [[nodiscard]] QList<SourcedName> names(qsizetype top = -1) const;
    [[nodiscard]] qsizetype size() const { return m_names.size(); }

private:
    // Kept small: a whole corpus gives millions of names.
    struct Entry
    {
        qint64 rowId = 0;
        int first = -1;
        int second = -1;
        int quality = 0;
        int lines = 0;
        int bookRank = 0;
        // Whether this source is the better one of the same name.
        [[nodiscard]] bool betterThan(const Entry &other) const
        {
            return other.lines == 0 || (bookRank != other.bookRank ? bookRank < other.bookRank
                                        : quality != other.quality ? quality > other.quality
                                                                   : rowId < other.rowId);
        }
    };
    // Keyed by the name's UTF-16 units packed into one number (a name has at
    // most two characters, four units): far quicker than text keys.
    QHash<quint64, Entry> m_names;
};

} // namespace orv::classics
