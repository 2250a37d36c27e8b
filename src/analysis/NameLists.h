#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>

namespace orv {

// Our compiled-in lists: what a name must not sound like, and the
// characters parents choose for names.
struct SoundEntry
{
    QString key;  // "fan tong", "SB": toneless
    QString word; // 饭桶; for initials, what they stand for
    // For a teasing word heard only with its own tones, each syllable's tone
    // (1-4); 0 where any tone is heard as it (a toneless key, the neutral tone).
    std::array<quint8, 4> tones{};
};

// A given name's passport spelling as an English reader sees it.
struct EnglishEntry
{
    QByteArray spelling; // lower case: "puke"
    bool start = false;  // also flags a spelling that begins with it
    QString reading;     // what the reader sees (crude words masked)
    QString note;        // for the parent, in Chinese
};

class NameLists
{
public:
    // The shipped lists, read once.
    static const NameLists &shipped();

    // Up to four syllable codes (pinyin::code) packed into one number. Codes
    // are never 0, so keys of different lengths never meet.
    [[nodiscard]] static quint64 teasingKey(const quint16 *codes, int count)
    {
        quint64 key = 0;
        for (int i = 0; i < count; ++i)
            key = (key << 16) | codes[i];
        return key;
    }
    // Up to four upper-case letters packed into one number.
    [[nodiscard]] static quint32 initialsKey(const char *letters, int count)
    {
        quint32 key = 0;
        for (int i = 0; i < count; ++i)
            key = (key << 8) | quint8(letters[i]);
        return key;
    }

    // Index of the entry, or -1. Nearly every key is in no list: a bit table
    // answers those before the hash is asked. A teasing word is found when
    // its tones, where it names them, are the syllables' tones.
    [[nodiscard]] int findTeasing(quint64 key, const quint8 *tones) const
    {
        if (!maybe(key))
            return -1;
        for (auto it = m_teasingIndex.constFind(key); it != m_teasingIndex.cend() && it.key() == key; ++it)
            if (tonesMatch(m_teasing[*it], tones))
                return *it;
        return -1;
    }
    [[nodiscard]] int findInitials(quint32 key) const
    {
        return maybe(key) ? m_initialsIndex.value(key, -1) : -1;
    }

    // The entry a given name's passport spelling (lower case, toneless, the
    // syllables joined) reads as, or -1.
    [[nodiscard]] int findEnglish(const char *spelling, int length) const;
    [[nodiscard]] const QList<EnglishEntry> &english() const { return m_english; }

    [[nodiscard]] bool isNameCharacter(char32_t c) const { return m_nameCharacters.contains(c); }

    [[nodiscard]] const QList<SoundEntry> &teasing() const { return m_teasing; }
    [[nodiscard]] const QList<SoundEntry> &initials() const { return m_initials; }

private:
    NameLists();

    [[nodiscard]] static bool tonesMatch(const SoundEntry &e, const quint8 *tones)
    {
        for (size_t i = 0; i < e.tones.size(); ++i)
            if (e.tones[i] != 0 && e.tones[i] != tones[i])
                return false;
        return true;
    }
    static size_t bit(quint64 key) { return size_t((key * 0x9E3779B97F4A7C15ULL) >> 48); }
    [[nodiscard]] bool maybe(quint64 key) const
    {
        const size_t b = bit(key);
        return (m_seen[b / 64] >> (b % 64)) & 1;
    }
    void see(quint64 key) { m_seen[bit(key) / 64] |= quint64(1) << (bit(key) % 64); }

    std::array<quint64, 1024> m_seen{}; // 65,536 bits
    QList<SoundEntry> m_teasing;
    QList<SoundEntry> m_initials;
    QList<EnglishEntry> m_english;
    QHash<QByteArray, int> m_englishWhole;
    QList<int> m_englishStart;
    QMultiHash<quint64, int> m_teasingIndex; // one sound may be two words by its tones
    QHash<quint32, int> m_initialsIndex;
    QSet<char32_t> m_nameCharacters;
};

} // namespace orv
