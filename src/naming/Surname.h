#pragma once

#include <QString>

#include <optional>

namespace orv {

class Database;

// What the dictionary says about the surname: six texts, stored as the one
// row of TXing.
struct SurnameRecord
{
    QString word;    // TXing.word
    QString py;      // TXing.xing
    QString yd;      // TXing.Dao: the tones
    QString strokes; // TXing.strokes
    QString wuxing;  // TXing.wuxing: the elements
    QString xiong;   // TXing.xiong: the inauspicious mark

    friend bool operator==(const SurnameRecord &, const SurnameRecord &) = default;
};

// The surname edit's text without leading and trailing blanks and control
// characters (code 32 or less); a double-byte blank stays.
[[nodiscard]] QString TrimSurname(const QString &text);

// Length of the text in the GBK code page the surname rules count in: an ASCII
// character is one byte, any other character two (a character outside GBK, or
// outside the BMP, still counts as one character).
[[nodiscard]] int GbkLength(const QString &text);

// The characters that start within bytes [from, from + length) of the text's
// GBK form; a character is never cut in half.
[[nodiscard]] QString GbkSlice(const QString &text, int from, int length);

// What a parent reads when the surname edit holds no surname the dictionary knows.
inline constexpr char16_t BadSurnameMessage[] = u"请输入一到两个汉字的姓（字典里有的姓，例如“张”或“欧阳”）。";

// True when the text is a surname the dictionary knows: one character that
// tWord marks as a surname (fnORln "1"), or two characters that form a
// compound surname of tCompoundSurname (when the dictionary has that table;
// without it, two characters that tWord both holds).
[[nodiscard]] bool IsKnownSurname(Database &db, const QString &surname);

// Resolves a one- or two-character surname in tWord. A character the
// dictionary lacks adds nothing; a text of 1 or 3 bytes gives an empty record.
[[nodiscard]] SurnameRecord LookupSurname(Database &db, const QString &surname);

// Replaces the one row of TXing with the record.
void SaveSurname(Database &db, const SurnameRecord &record);

// Reads the stored record through the given query object (it is left open on
// TXing); nothing when TXing is empty.
[[nodiscard]] std::optional<SurnameRecord> RestoreSurname(Database &db);

} // namespace orv
