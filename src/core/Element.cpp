/*
 * Converts between Element values and their one-character names by indexing the Names string with
 * the enum's value, and maps each element to its place in the generating cycle, whose order
 * differs from the enum's.
 */
#include "Element.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {
constexpr char16_t Names[kElementCount + 1] = u"金木水火土";
} // namespace

QString elementText(Element element)
{
    const int i = int(element);
    // None equals kElementCount, so it falls outside the string and gets the empty text.
    return i < kElementCount ? QString(QChar(Names[i])) : QString();
}

Element elementFromText(QStringView text)
{
    if (text.size() != 1)
        return Element::None;
    for (int i = 0; i < kElementCount; ++i)
        if (text.at(0) == QChar(Names[i]))
            return Element(i);
    return Element::None;
}

int cyclePosition(Element element)
{
    switch (element) {
    case Element::Wood: return 0;
    case Element::Fire: return 1;
    case Element::Earth: return 2;
    case Element::Metal: return 3;
    case Element::Water: return 4;
    case Element::None: break;
    }
    return -1;
}

} // namespace orv
