#include "Elements.h"

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

// Kangxi radicals whose meaning gives the element. 玉 (王) is left out:
// naming references do not read jade as earth, and mostly follow the sound.
QString elementOfRadical(int radical)
{
    switch (radical) {
    case 85:  // 水 氵
    case 15:  // 冫
    case 173: // 雨
    case 195: // 鱼
        return u"水"_s;
    case 75:  // 木
    case 140: // 艹
    case 115: // 禾
    case 118: // 竹
    case 119: // 米
        return u"木"_s;
    case 86: // 火 灬
    case 72: // 日
        return u"火"_s;
    case 167: // 金 钅
    case 18:  // 刀 刂
    case 62:  // 戈
    case 69:  // 斤
        return u"金"_s;
    case 32:  // 土
    case 46:  // 山
    case 112: // 石
    case 102: // 田
        return u"土"_s;
    default:
        return {};
    }
}

// The five sounds of the initials: lips water, the back of the tongue and
// the palate wood, the tip of the tongue fire, the teeth metal, the throat
// (y, w, no initial) earth.
QString elementOfInitial(const QString &ascii)
{
    if (ascii.isEmpty())
        return u"土"_s;
    switch (ascii.front().unicode()) {
    case 'b': case 'p': case 'm': case 'f': case 'h': return u"水"_s;
    case 'g': case 'k': case 'j': case 'q': case 'x': return u"木"_s;
    case 'd': case 't': case 'n': case 'l': return u"火"_s;
    case 'z': case 'c': case 's': case 'r': return u"金"_s;
    default: return u"土"_s;
    }
}

} // namespace

QString elementOf(int radical, const QString &ascii)
{
    const QString byRadical = elementOfRadical(radical);
    return byRadical.isEmpty() ? elementOfInitial(ascii) : byRadical;
}

} // namespace orv::dict
