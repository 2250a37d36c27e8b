#pragma once

#include <QString>

namespace orv::pinyin {

// A toneless syllable (ASCII, ü written v) split the way the sound is heard:
// y and w are no initial of their own (wang is u-ang, yu is ü), so 王伟 does
// not share an initial; finals are written in full (liu → l-iou, dui → d-uei,
// ju → j-v), and the "i" of zhi chi shi ri and of zi ci si are finals of their
// own, so 李思 shares no final.
struct SyllableParts
{
    QString initial; // empty for none
    QString final;
};

[[nodiscard]] SyllableParts split(const QString &toneless);

// True when the text is a standard syllable: a known initial and final.
[[nodiscard]] bool isSyllable(const QString &toneless);

// A small number standing for a text (a syllable, an initial, a final), the
// same for the same text during the run. Never 0; thread-safe.
[[nodiscard]] quint16 code(const QString &text);

} // namespace orv::pinyin
