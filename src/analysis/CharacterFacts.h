#pragma once

#include "Element.h"

#include <QList>
#include <QString>

namespace orv {

// What the analysis knows about one character in one reading: a tWord row,
// read into plain values. 0 in a rank means the dictionary does not know it.
struct CharacterFacts
{
    int id = 0;             // tWord.ID, 0 for facts made by hand
    QString word;           // the character
    QString reading;        // with tone marks: 华 huá
    QString toneless;       // ASCII, ü written v: hua, lv
    int tone = 0;           // 0 neutral, 1–4
    int strokes = 0;        // simplified count, as a child writes it
    int namingStrokes = 0;  // naming (Kangxi) count, for the five grids
    QString element;        // 金 木 水 火 土, or empty
    bool inauspicious = false;
    QString sex;            // "", "男" or "女"
    int freqRank = 0;       // 1 = most frequent in general text
    int nameRank = 0;       // 1 = most used in given names
    bool common = false;    // counts as a common character
    QString gloss;          // our short Chinese gloss, may be empty
    int pyOrder = 0;        // position in dictionary order: pinyin, tone, strokes
    // What the name model learned (NameModel): the log-likelihood of the
    // character as a given name's first, second or only character.
    bool modelled = false;
    double nameFirst = 0, nameSecond = 0, nameSingle = 0;
    // How much the character leans to girls' names as their first or second
    // character (log odds; below 0 to boys', 0 for neither or unknown).
    double girlFirst = 0, girlSecond = 0;
    int era = 0;            // 1 favoured by today's parents, -1 dates a name
    QString eraNote;        // why, in a few words
    QList<int> themes;      // the themes it belongs to (tNameTheme ids)
};

} // namespace orv
