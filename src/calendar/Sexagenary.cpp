/*
 * Turns stem and branch numbers into their characters, reducing any integer with Mod first.
 */
#include "Sexagenary.h"

using namespace Qt::StringLiterals;

namespace orv {

QChar StemName(int stem)
{
    return u"甲乙丙丁戊己庚辛壬癸"_s.at(Mod(stem, 10));
}

QChar BranchName(int branch)
{
    return u"子丑寅卯辰巳午未申酉戌亥"_s.at(Mod(branch, 12));
}

QChar ZodiacAnimal(int branch)
{
    return u"鼠牛虎兔龙蛇马羊猴鸡狗猪"_s.at(Mod(branch, 12));
}

} // namespace orv
