#pragma once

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
    QString key;  // "fan tong", "SB"
    QString word; // 饭桶; for initials, what they stand for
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
    // answers those before the hash is asked.
    [[nodiscard]] int findTeasing(quint64 key) const
    {
        return maybe(key) ? m_teasingIndex.value(key, -1) : -1;
    }
    [[nodiscard]] int findInitials(quint32 key) const
    {
        return maybe(key) ? m_initialsIndex.value(key, -1) : -1;
    }

    [[nodiscard]] bool isNameCharacter(char32_t c) const { return m_nameCharacters.contains(c); }

    [[nodiscard]] const QList<SoundEntry> &teasing() const { return m_teasing; }
    [[nodiscard]] const QList<SoundEntry> &initials() const { return m_initials; }

private:
    NameLists();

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
    QHash<quint64, int> m_teasingIndex;
    QHash<quint32, int> m_initialsIndex;
    QSet<char32_t> m_nameCharacters;
};

} // namespace orv
