#pragma once

#include <QString>

namespace orv {

// The text without leading and trailing blanks and control characters (code
// 32 and below). Everything inside stays, a full-width blank included.
[[nodiscard]] inline QString trimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace orv
