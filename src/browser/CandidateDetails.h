#pragma once

#include "CandidateView.h"

#include <QString>
#include <QStringList>

namespace orv {

class Database;

// The surname record's texts a candidate's details are made with.
struct SurnameTexts
{
    QString py, yd, strokes, wuxing, xiong;
};

// A candidate's details, in the order they are shown.
struct CandidateDetails
{
    QString fullName;  // the surname as typed and the given name
    QString pinyin;
    QString tones;
    QString elements;
    QString strokes;   // the full name's strokes in decimal
    QString xiong;     // "凶(不雅)" or empty
    // False when the surname's stroke text is not a decimal number: the
    // details then stop after the elements and keep the rest as it was.
    bool strokesValid = true;
};

[[nodiscard]] CandidateDetails candidateDetails(const QString &surname, const SurnameTexts &xing,
                                                const CandidateRow &row);

// The full name's stroke count: "0" and the surname's stroke text read as a
// decimal number (so an empty text counts 0), plus the candidate's strokes
// (0 when null). Throws orv::Error when the surname's text is not a number.
[[nodiscard]] qint64 fullNameStrokes(const QString &surnameStrokes, const QVariant &candidateStrokes);

// The given name's characters (whole characters, a character beyond the
// Basic Multilingual Plane counting one), first and last when there are more.
[[nodiscard]] QString firstCharacter(const QString &text);
[[nodiscard]] QString lastCharacter(const QString &text);

// The remark of every dictionary row of the name's characters, in the
// database's order; a doubled character is looked up once. Runs on the given
// query object (the window's remarks query), which stays open on the result.
[[nodiscard]] QStringList remarkLines(Database &dictionary, const QString &givenName);

} // namespace orv
