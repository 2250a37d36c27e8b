#include "Strokes.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

// Side forms that draw a radical with fewer strokes than its full form, so
// that the residual tells them apart: the count of the side form and its text.
struct SideForm
{
    int strokes;
    QString text;
};

const QHash<int, SideForm> &sideForms()
{
    static const QHash<int, SideForm> forms = {
        {61, {3, u"忄"_s}},  {64, {3, u"扌"_s}},  {85, {3, u"氵"_s}},  {94, {3, u"犭"_s}},
        {96, {4, u"王"_s}},  {113, {4, u"礻"_s}}, {122, {5, u"罒"_s}}, {125, {4, u"耂"_s}},
        {130, {4, u"月"_s}}, {140, {3, u"艹"_s}}, {145, {5, u"衤"_s}}, {162, {3, u"辶"_s}},
        {163, {2, u"阝"_s}}, {170, {2, u"阝"_s}}};
    return forms;
}

// Radical number and residual strokes from kRSUnicode, else kRSKangXi.
bool radicalOf(const CharData &d, int *radical, int *residual, bool *simplified)
{
    return parseRadicalStroke(d.rsUnicode, radical, residual, simplified)
           || parseRadicalStroke(d.rsKangXi, radical, residual, simplified);
}

} // namespace

int kangxiRadicalStrokes(int radical)
{
    // The last radical of each stroke count, 1 to 17.
    static constexpr int lastOfCount[] = {6, 29, 60, 94, 117, 146, 166, 175, 186, 194,
                                          200, 204, 208, 210, 211, 213, 214};
    for (int i = 0; i < int(std::size(lastOfCount)); ++i)
        if (radical >= 1 && radical <= lastOfCount[i])
            return i + 1;
    return 0;
}

ShownRadical shownRadical(const Unihan &unihan, char32_t ch)
{
    const CharData &d = unihan.at(ch);
    ShownRadical r;
    int residual = 0;
    bool simplified = false;
    if (!radicalOf(d, &r.number, &residual, &simplified))
        return {};
    // The strokes the radical takes in this glyph: what the residual leaves.
    const int implied = d.totalStrokes - residual;
    const auto side = sideForms().constFind(r.number);
    if (simplified && unihan.simplifiedRadicalChar.contains(r.number)) {
        const char32_t form = unihan.simplifiedRadicalChar.value(r.number);
        r.text = fromCodePoint(form);
    } else if (side != sideForms().cend() && implied > 0 && implied <= side->strokes) {
        r.text = side->text;
    } else {
        r.text = fromCodePoint(unihan.radicalChar.value(r.number));
    }
    return r;
}

int namingStrokes(const Unihan &unihan, char32_t form)
{
    const CharData &d = unihan.at(form);
    int radical = 0;
    int residual = 0;
    if (!parseRadicalStroke(d.rsKangXi, &radical, &residual) && !parseRadicalStroke(d.rsUnicode, &radical, &residual))
        return d.totalStrokes;
    const int full = kangxiRadicalStrokes(radical);
    if (residual <= 0)
        return unihan.radicalChar.value(radical) == form ? full : d.totalStrokes;
    // Unihan's Kangxi residual is at times one short of how the character
    // is printed (政: 正 counts 5, the residual 4); the written count is the
    // floor then.
    return std::max(d.totalStrokes, full + residual);
}

int numeralStrokes(char32_t ch)
{
    static const QString numerals = u"一二三四五六七八九十"_s;
    const qsizetype i = ch <= 0xFFFF ? numerals.indexOf(QChar(char16_t(ch))) : -1;
    return i >= 0 ? int(i) + 1 : 0;
}

} // namespace orv::dict
