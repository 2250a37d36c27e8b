#pragma once

#include "CandidateStore.h"

namespace orv {

// One dictionary row. Fields the generator reads as text for a first
// character are kept with their null marks: a null makes a pair's column null.
struct CandidateStore::Row
{
    enum Field : quint8 { Yd, Py1, Wuxing, Strokes, FnOrLn, Sex, Xiong, FieldCount };

    qint64 id = 0;
    QString word, py, yd, py1, wuxing, fnORln, sex, xiong; // never null; see nulls
    int strokes = 0;
    quint8 nulls = 0; // bit per Field
    bool wanted = false; // holds a wanted element (always, with none wanted)
    CharacterPartial partial;

    [[nodiscard]] bool isNull(Field f) const { return (nulls >> f) & 1u; }
    // The inauspicious mark as SQLite's "+" reads the text: 0 for no number.
    [[nodiscard]] qint64 markNumber() const
    {
        bool ok = false;
        const qint64 n = xiong.trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    // The text as the second character gives it: null stays null.
    [[nodiscard]] QVariant second(Field f, const QString &text) const { return isNull(f) ? QVariant() : QVariant(text); }
};

template <class Visit>
void CandidateStore::forBlocks(size_t from, size_t to, Visit &&visit) const
{
    for (size_t b = from; b < to; ++b) {
        qint64 c = m_blockStart[b];
        const quint16 first = m_firsts[b];
        for (quint16 second : secondsOf(b))
            visit(c++, first, second);
    }
}

} // namespace orv
