#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace orv::dict {

// What the dictionary takes from Unihan for one code point.
struct CharData
{
    int tgh = 0;                 // number in the 2013 standard table, 0 when not there
    QStringList readings;        // kTGHZ2013, in the table's order, no repeats
    int totalStrokes = 0;        // kTotalStrokes (first value: the mainland count)
    QByteArray rsUnicode;        // kRSUnicode
    QByteArray rsKangXi;         // kRSKangXi
    QList<char32_t> traditional; // kTraditionalVariant
    QString definition;          // kDefinition
    QString mandarin;            // kMandarin (first value: the customary reading)
};

struct Unihan
{
    // Every code point Unihan says something about that the builder reads.
    QHash<char32_t, CharData> chars;
    // Radical number -> the unified ideograph of its full form (水), and of
    // its simplified form where Unicode has one (纟 for 120).
    QHash<int, char32_t> radicalChar;
    QHash<int, char32_t> simplifiedRadicalChar;

    [[nodiscard]] const CharData &at(char32_t cp) const;
    [[nodiscard]] bool inStandardTable(char32_t cp) const { return at(cp).tgh > 0; }
};

// Level 1-3 of a number of the 2013 standard table.
[[nodiscard]] inline int levelOf(int tgh)
{
    return tgh <= 3500 ? 1 : tgh <= 6500 ? 2 : 3;
}

// Reads a file of the unicode-data package: NAME.bz2 when it is there
// (through libbz2), else NAME itself. Throws orv::Error.
[[nodiscard]] QByteArray readUnicodeFile(const QString &dir, const QString &name);

// Reads Unihan and CJKRadicals.txt from dir. Throws orv::Error.
[[nodiscard]] Unihan readUnihan(const QString &dir);

// "85.7" or "120'.3" -> radical 85 / 120, residual 7 / 3; *simplified tells
// whether the apostrophe marked the simplified form of the radical.
bool parseRadicalStroke(QByteArrayView rs, int *radical, int *residual, bool *simplified = nullptr);

[[nodiscard]] inline QString fromCodePoint(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

} // namespace orv::dict
