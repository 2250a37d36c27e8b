/*
 * Builds a candidate's displayed details by joining the surname record's texts with the row's,
 * sums the full name's strokes, and collects dictionary remarks for a given name's first and last
 * characters.
 */
#include "CandidateDetails.h"

#include "Database.h"
#include "Error.h"
#include "Text.h"

using namespace Qt::StringLiterals;

namespace orv {

QString firstCharacter(const QString &text)
{
    // Two UTF-16 units are enough to hold one whole character, including a surrogate pair.
    return wholeCharacters(text.left(2)).value(0);
}

QString lastCharacter(const QString &text)
{
    const QStringList last = wholeCharacters(text.right(2));
    return last.isEmpty() ? QString() : last.last();
}

qint64 fullNameStrokes(const QString &surnameStrokes, const QVariant &candidateStrokes)
{
    // The leading "0" makes an empty stroke text read as 0. Any sign, space or other non-digit
    // fails the loop and throws. For example, "12" with 5 candidate strokes gives 17.
    const QString digits = u"0"_s + surnameStrokes;
    bool ok = true;
    for (const QChar c : digits)
        ok = ok && c >= u'0' && c <= u'9';
    const qint64 t = ok ? digits.toLongLong(&ok) : 0;
    if (!ok)
        throw Error(u"'%1' is not a valid integer value"_s.arg(digits));
    const qint64 s = candidateStrokes.isNull() ? 0 : candidateStrokes.toLongLong();
    return t + s;
}

CandidateDetails candidateDetails(const QString &surname, const SurnameTexts &xing, const CandidateRow &row)
{
    CandidateDetails d;
    d.fullName = surname + row.name;
    d.pinyin = xing.py + row.py;
    d.tones = xing.yd + row.yd;
    d.elements = xing.wuxing + row.wuxing;
    try {
        d.strokes = QString::number(fullNameStrokes(xing.strokes, row.strokes));
    } catch (const Error &) {
        d.strokesValid = false;
        return d;
    }
    // A '1' anywhere in the joined marks sets the flag; for example, surname "0" and row 1 give
    // "01".
    const QString marks = xing.xiong + (row.xiong.isNull() ? QString() : QString::number(row.xiong.toLongLong()));
    if (marks.contains(u'1'))
        d.xiong = u"凶(不雅)"_s;
    return d;
}

QStringList remarkLines(Database &dictionary, const QString &givenName)
{
    const QString first = firstCharacter(givenName);
    const QString last = lastCharacter(givenName);
    // A one-character name binds one value; otherwise first and last are bound, so a middle
    // character is not looked up.
    Statement remarks = dictionary.prepare(first == givenName ? u"select remark from tWord where Word=?"_s
                                                              : u"select remark from tWord where Word=? or Word=?"_s);
    remarks.bind(1, first);
    if (first != givenName)
        remarks.bind(2, last);
    QStringList lines;
    while (remarks.step())
        lines << remarks.text(0);
    return lines;
}

} // namespace orv
