#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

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

    // Syllable codes (pinyin::code) packed as teasingKey() packs them.
    [[nodiscard]] static quint64 teasingKey(const quint16 *codes, int count);
    // Up to four upper-case letters packed into one number.
    [[nodiscard]] static quint32 initialsKey(const char *letters, int count);

    // Index of the entry, or -1.
    [[nodiscard]] int findTeasing(quint64 key) const { return m_teasingIndex.value(key, -1); }
    [[nodiscard]] int findInitials(quint32 key) const { return m_initialsIndex.value(key, -1); }

    [[nodiscard]] bool isNameCharacter(char32_t c) const { return m_nameCharacters.contains(c); }
    [[nodiscard]] qsizetype nameCharacterCount() const { return m_nameCharacters.size(); }

    [[nodiscard]] const QList<SoundEntry> &teasing() const { return m_teasing; }
    [[nodiscard]] const QList<SoundEntry> &initials() const { return m_initials; }

private:
    NameLists();

    QList<SoundEntry> m_teasing;
    QList<SoundEntry> m_initials;
    QHash<quint64, int> m_teasingIndex;
    QHash<quint32, int> m_initialsIndex;
    QSet<char32_t> m_nameCharacters;
};

} // namespace orv
