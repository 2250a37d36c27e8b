/*
 * Works out the five grids, the three talents, and the verdict and text of each of the 81 numbers.
 * The numbers are read once, on first use, from a compiled-in tab-separated list into a table
 * indexed by the number itself, with slot 0 unused. numberVerdict() and numberLine() reduce any
 * number into range before looking it up. computeFiveGrids() gives the grid numbers, and
 * threeTalents() turns them into elements by last digit and scores the two relations between them.
 */
#include "FiveGrids.h"

#include <QFile>

#include <array>

using namespace Qt::StringLiterals;

// The lists are compiled in; a static library's resources are registered by
// name, once, before the first read.
static void initAnalysisResources()
{
    // Kept outside namespace orv because Q_INIT_RESOURCE declares the resource's init function in
    // the enclosing scope.
    Q_INIT_RESOURCE(analysis_data);
}

namespace orv {

namespace {

struct Number
{
    Verdict verdict = Verdict::Poor;
    QString line;
};

std::array<Number, 82> loadNumbers()
{
    initAnalysisResources();
    std::array<Number, 82> numbers;
    QFile file(u":/orvasel/analysis/numbers81.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the compiled-in list of the 81 numbers is missing");
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        const int n = fields.value(0).toInt();
        // Each line must be number, verdict and text; anything else stops the program. A number
        // that is not listed keeps the Poor verdict and an empty line.
        if (fields.size() != 3 || n < 1 || n > 81)
            qFatal("bad line in the list of the 81 numbers: %s", qUtf8Printable(line));
        const QString &v = fields[1];
        // Any verdict text other than 吉 or 半吉 counts as 凶.
        numbers[size_t(n)].verdict = v == u"吉"_s ? Verdict::Good : v == u"半吉"_s ? Verdict::Fair : Verdict::Poor;
        numbers[size_t(n)].line = fields[2];
    }
    return numbers;
}

const std::array<Number, 82> &numbers()
{
    static const std::array<Number, 82> table = loadNumbers();
    return table;
}

int relationPoints(Relation r)
{
    switch (r) {
    case Relation::Generates:
    case Relation::GeneratedBy:
        return 2;
    case Relation::Same:
        return 1;
    case Relation::Overcomes:
    case Relation::OvercomeBy:
        return 0;
    }
    return 0;
}

} // namespace

QString verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Good:
        return u"吉"_s;
    case Verdict::Fair:
        return u"半吉"_s;
    case Verdict::Poor:
        break;
    }
    return u"凶"_s;
}

int reduceTo81(int number)
{
    // Subtracts 80 until the number is at most 81: 82 gives 2, and 162 gives 82, then 2. Numbers
    // of 81 or less, including 0 and negatives, come back unchanged.
    while (number > 81)
        number -= 80;
    return number;
}

FiveGrids computeFiveGrids(int s1, int s2, int g1, int g2)
{
    // A one-character surname or given name counts one stroke more (the
    // "borrowed" stroke); 外 is taken from the unreduced sums.
    const int heaven = s2 ? s1 + s2 : s1 + 1;
    const int person = (s2 ? s2 : s1) + g1;
    const int earth = g2 ? g1 + g2 : g1 + 1;
    FiveGrids g;
    g.heaven = reduceTo81(heaven);
    g.person = reduceTo81(person);
    g.earth = reduceTo81(earth);
    g.total = reduceTo81(s1 + s2 + g1 + g2);
    // Example: a surname of 5 strokes and given characters of 10 and 12 give heaven 6, person 15,
    // earth 22, total 27 and outer 6 + 22 − 15 = 13.
    g.outer = reduceTo81(heaven + earth - person);
    return g;
}

Verdict numberVerdict(int number)
{
    const int n = reduceTo81(number);
    // A number below 1 is not in the table and counts as 凶, with no line.
    return n >= 1 ? numbers()[size_t(n)].verdict : Verdict::Poor;
}

QString numberLine(int number)
{
    const int n = reduceTo81(number);
    return n >= 1 ? numbers()[size_t(n)].line : QString();
}

Relation relation(Element from, Element to)
{
    // An unknown element on either side counts as the same element, worth 1 point in
    // threeTalents().
    if (from == Element::None || to == Element::None || from == to)
        return Relation::Same;
    const int a = cyclePosition(from);
    const int b = cyclePosition(to);
    // Positions are read on a cycle of five. One step ahead generates, one step behind is
    // generated by, and two ahead overcomes. The only case left, two behind, is overcome by.
    if ((a + 1) % 5 == b)
        return Relation::Generates;
    if ((b + 1) % 5 == a)
        return Relation::GeneratedBy;
    if ((a + 2) % 5 == b)
        return Relation::Overcomes;
    return Relation::OvercomeBy;
}

QString relationText(Relation relation)
{
    switch (relation) {
    case Relation::Generates:
        return u"相生"_s;
    case Relation::GeneratedBy:
        return u"被生"_s;
    case Relation::Same:
        return u"同"_s;
    case Relation::Overcomes:
        return u"相克"_s;
    case Relation::OvercomeBy:
        return u"被克"_s;
    }
    return QString();
}

Element talentElement(int number)
{
    static constexpr std::array<Element, 10> byDigit = {
        Element::Water, Element::Wood,  Element::Wood,  Element::Fire,  Element::Fire,
        Element::Earth, Element::Earth, Element::Metal, Element::Metal, Element::Water,
    };
    // The double modulo keeps a negative number's digit in 0–9: −3 gives 7, which is 金.
    return byDigit[size_t(((number % 10) + 10) % 10)];
}

ThreeTalents threeTalents(const FiveGrids &grids)
{
    ThreeTalents t;
    t.heaven = talentElement(grids.heaven);
    t.person = talentElement(grids.person);
    t.earth = talentElement(grids.earth);
    t.upper = relation(t.heaven, t.person);
    t.lower = relation(t.person, t.earth);
    const int points = relationPoints(t.upper) + relationPoints(t.lower);
    // Example: 天→人 generates (2) and 人→地 is the same element (1), making 3, which is 吉. Two
    // overcoming relations make 0, which is 凶.
    t.verdict = points >= 3 ? Verdict::Good : points == 2 ? Verdict::Fair : Verdict::Poor;
    return t;
}

} // namespace orv
