#pragma once

#include <QString>

namespace orv::dict {

// Tone and toneless ASCII form of a reading: the tone is the mark (macron 1,
// acute 2, caron 3, grave 4, none 0); ü is written "v", ê "e".
struct Syllable
{
    int tone = 0;
    QString ascii;
    int marks = 0; // tone marks seen: more than one means a malformed reading
};

[[nodiscard]] Syllable analyse(const QString &reading);

// A reading as the curated lists may write it: 1-8 letters a-z (ü, ê
// allowed) with at most one tone mark.
[[nodiscard]] bool isWellFormed(const QString &reading);

} // namespace orv::dict
