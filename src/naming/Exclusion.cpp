/*
 * Turns the window's ticked exclusion boxes into fixed SQL condition text and reads a tone box's
 * text as a tone, with the message shown when it is not one.
 */
#include "Exclusion.h"

using namespace Qt::StringLiterals;

namespace orv {

QString BuildExclusionClause(const ExclusionBoxes &ticked)
{
    static const std::array<QString, 9> fragments = {
        u" and  xiong='0'"_s,   // 去凶
        u" and  FnOrln='0'"_s,  // 去姓
        u" and  sex<>'男'"_s,   // 去男
        u" and  sex<>'女'"_s,   // 去女
        u" and  wuxing<>'金'"_s, // 去金
        u" and  wuxing<>'木'"_s, // 去木
        u" and  wuxing<>'水'"_s, // 去水
        u" and  wuxing<>'火'"_s, // 去火
        u" and  wuxing<>'土'"_s, // 去土
    };
    QString clause;
    for (size_t i = 0; i < fragments.size(); ++i)
        if (ticked[i])
            clause += fragments[i];
    return clause;
}

std::optional<int> ParseToneBox(const QString &text)
{
    const QString t = text.trimmed();
    // The text is trimmed first, so " 3 " reads as tone 3, while "03", "5" or an empty box give
    // nothing.
    if (t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'4')
        return t.at(0).unicode() - u'0';
    return std::nullopt;
}

QString BadToneBoxMessage(const QString &boxLabel)
{
    return u"“%1”只能是0到4中的一个数字"_s.arg(boxLabel);
}

} // namespace orv
