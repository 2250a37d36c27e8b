/*
 * Turns a pinyin syllable into lowercase letters and a tone number. isWellFormed accepts a reading
 * only if it is one lowercase syllable with at most one tone mark.
 */
#include "Pinyin.h"

namespace orv::dict {

Syllable analyse(const QString &reading)
{
    Syllable s;
    // NFD splits ǎ into a followed by U+030C, so tone marks arrive as separate code units after
    // their letter.
    const QString nfd = reading.normalized(QString::NormalizationForm_D);
    for (qsizetype i = 0; i < nfd.size(); ++i) {
        const char16_t c = nfd.at(i).unicode();
        switch (c) {
        case 0x0304: s.tone = 1; ++s.marks; break;
        case 0x0301: s.tone = 2; ++s.marks; break;
        case 0x030C: s.tone = 3; ++s.marks; break;
        case 0x0300: s.tone = 4; ++s.marks; break;
        // "lǚ" decomposes to l, u, U+0308, U+030C, which gives "lv" with tone 3.
        case 0x0308: // diaeresis: u -> v
            if (s.ascii.endsWith(u'u'))
                s.ascii.back() = u'v';
            break;
        case 0x0302: break; // circumflex: ê -> e
        default:
            s.ascii += QChar(c);
        }
    }
    s.ascii = s.ascii.toLower();
    return s;
}

bool isWellFormed(const QString &reading)
{
    const Syllable s = analyse(reading);
    // No mark leaves tone 0. Capitals, tone digits such as "ma3", and two tone marks are all
    // rejected.
    if (s.ascii.isEmpty() || s.ascii.size() > 8 || s.marks > 1 || reading != reading.toLower())
        return false;
    for (QChar q : s.ascii)
        if (q < u'a' || q > u'z')
            return false;
    return true;
}

} // namespace orv::dict
