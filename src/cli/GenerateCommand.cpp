// orvasel-name generate: the best given names for a surname, found in memory
// from the dictionary (the candidate table is not touched).
#include "CliSupport.h"

#include "Database.h"
#include "BestFirst.h"
#include "DictionaryFacts.h"
#include "Exclusion.h"
#include "Score.h"
#include "Surname.h"
#include "Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace orv::cli {

namespace {

// Holds the checked settings from readRequest. tones and fixedPosition are only meaningful up to
// given, because readRequest checks their counts and positions against it.
struct Request
{
    QString surname;
    int given = 2;
    // One entry per given position, indexed from 0.
    std::array<std::optional<int>, 2> tones; // nothing: any tone
    QString fixed;                           // 辈分字
    int fixedPosition = 0;                   // 1 or 2; 0 for none
    QStringList avoid;
    bool allCharacters = false;
    int top = 20;
    bool byScore = true;
    bool avoidCommon = false; // 避开常见名
};

// Checks every option and throws UsageError on the first bad one. Because the parser holds all
// values at once, --given is known before --tones and --fixed are checked, whatever order they
// came in on the command line.
Request readRequest(const QCommandLineParser &parser)
{
    Request r;
    // Blanks and control characters are trimmed, so a surname made only of them counts as missing.
    r.surname = trimBlanksAndControls(parser.value(u"surname"_s));
    if (r.surname.isEmpty())
        throw UsageError(u"要给出姓：--surname 王"_s);
    if (parser.isSet(u"given"_s)) {
        const QString g = parser.value(u"given"_s).trimmed();
        if (g != u"1"_s && g != u"2"_s)
            throw UsageError(u"--given 只能是 1 或 2，不是“%1”"_s.arg(g));
        r.given = g.toInt();
    }
    if (parser.isSet(u"tones"_s)) {
        // Needs exactly one entry per given character: with --given 2, "2,*" fixes the first tone
        // to 2 and leaves the second free, while "2" alone is refused.
        const QStringList tones = parser.value(u"tones"_s).split(u',');
        if (tones.size() != r.given)
            throw UsageError(u"--tones 要给 %1 个声调（用逗号隔开），不是“%2”"_s.arg(r.given).arg(parser.value(u"tones"_s)));
        for (int i = 0; i < r.given; ++i) {
            const QString t = tones[i].trimmed();
            if (t == u"*"_s)
                continue;
            // ParseToneBox gives nothing for text that is not a tone, and that becomes a usage
            // error here.
            r.tones[size_t(i)] = ParseToneBox(t);
            if (!r.tones[size_t(i)])
                throw UsageError(u"“%1”不是声调：声调是 0 到 4 的一个数字，* 表示不限"_s.arg(t));
        }
    }
    if (parser.isSet(u"fixed"_s)) {
        const QString f = parser.value(u"fixed"_s).trimmed();
        // The last @ splits the character from the position, so "子@1" gives 子 at position 1. The @
        // must be past index 0 so that a character precedes it, and the character must be one code
        // point. The position must be within given, so "子@2" with --given 1 is refused.
        const qsizetype at = f.lastIndexOf(u'@');
        const QString character = at > 0 ? f.left(at) : QString();
        bool ok = false;
        const int position = at > 0 ? f.mid(at + 1).toInt(&ok) : 0;
        if (!ok || character.toUcs4().size() != 1 || position < 1 || position > r.given)
            throw UsageError(u"--fixed 要写成 字@位置（位置 1 到 %1），如 子@1，不是“%2”"_s.arg(r.given).arg(f));
        r.fixed = character;
        r.fixedPosition = position;
    }
    if (parser.isSet(u"avoid"_s))
        r.avoid = parseCharacters(parser.value(u"avoid"_s));
    r.allCharacters = parser.isSet(u"all-chars"_s);
    if (parser.isSet(u"top"_s)) {
        bool ok = false;
        r.top = parser.value(u"top"_s).toInt(&ok);
        // The count is capped at 1000000; out-of-range values and non-numbers are refused alike.
        if (!ok || r.top < 1 || r.top > 1'000'000)
            throw UsageError(u"--top 要一个 1 到 1000000 的数，不是“%1”"_s.arg(parser.value(u"top"_s)));
    }
    if (parser.isSet(u"order"_s)) {
        const QString order = parser.value(u"order"_s).trimmed();
        if (order != u"score"_s && order != u"pinyin"_s)
            throw UsageError(u"--order 只能是 score 或 pinyin，不是“%1”"_s.arg(order));
        r.byScore = order == u"score"_s;
    }
    r.avoidCommon = parser.isSet(u"avoid-common"_s);
    return r;
}

// first and second index the sorted firsts and seconds lists, and second is -1 for a one-character
// name. order puts the first character's pyOrder in the bits above 20 and the second's in the low
// bits, so comparing order sorts by first, then second, as long as the second's pyOrder fits in 20
// bits.
struct Candidate
{
    int score = 0;
    int first = 0;  // index into the position lists
    int second = -1;
    quint64 order = 0; // dictionary order of the given name
};

} // namespace

} // namespace orv::cli

int runGenerate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace orv;
    using namespace orv::cli;
    return guarded(u"generate"_s, err, [&] {
        QCommandLineParser parser;
        parser.setApplicationDescription(
            u"按条件组合名字、逐个评分，以制表符分隔输出最好的几个：姓名、拼音、名字五行、名字笔画、评分。\n"
            "只用名字读音，去掉凶字；默认只用常用字。指定的辈分字不受声调、五行、常用字的限制。"_s);
        parser.addOptions({
            {u"surname"_s, u"姓（一到两个字）"_s, u"姓"_s},
            {u"given"_s, u"名字的字数：1 或 2（默认 2）"_s, u"N"_s},
            {u"tones"_s, u"每个字的声调，逗号隔开，如 2,1；* 表示不限"_s, u"LIST"_s},
            {u"fixed"_s, u"固定的辈分字和它的位置，如 子@1"_s, u"字@位置"_s},
            {u"avoid"_s, u"不用的字，如 军,建"_s, u"LIST"_s},
            {u"all-chars"_s, u"也用不常用的字"_s},
            {u"top"_s, u"列出多少个（默认 20）"_s, u"N"_s},
            {u"order"_s, u"score（评分从高到低，默认）或 pinyin（按拼音）"_s, u"ORDER"_s},
            {u"avoid-common"_s, u"避开常见名：评分相近时，重名少的排在前面"_s},
            {u"json"_s, u"以 JSON 输出（一个数组，每个名字一个对象）"_s},
        });
        addCommonOptions(parser);
        if (!parse(parser, args, out))
            return int(OkExit);
        // All options are checked before the data file is opened, so usage faults never touch the
        // database.
        const Request request = readRequest(parser);
        const ScoreOptions options = scoreOptions(parser);

        Database db;
        openData(db, parser);
        const DictionaryFacts facts = DictionaryFacts::load(db);
        // The window's rule: a surname the dictionary marks as one.
        if (!IsKnownSurname(db, request.surname))
            throw Error(u"“%1”不是字典里的姓。%2"_s.arg(request.surname, QString::fromUtf16(BadSurnameMessage)));
        // The fixed character and every avoided character must be in the dictionary; with neither
        // given, the text is empty and passes.
        requireInDictionary(facts, request.fixed + request.avoid.join(QString()));
        const ScoreContext context(facts.surname(request.surname), options, facts.nameModel());

        // The characters each position may take, as partials.
        const QSet<QString> avoided(request.avoid.cbegin(), request.avoid.cend());
        std::array<std::vector<CharacterPartial>, 2> positions;
        for (int p = 0; p < request.given; ++p) {
            // The fixed character fills its position alone, using its name reading, and skips
            // every filter below: inauspicious, avoided, common, tone, element and sex.
            if (request.fixedPosition == p + 1) {
                positions[size_t(p)].push_back(context.partial(*facts.nameReading(request.fixed)));
                continue;
            }
            for (const CharacterFacts *f : facts.nameReadings()) {
                // Other characters must not be inauspicious or avoided, and must be common unless
                // --all-chars is given.
                if (f->inauspicious || avoided.contains(f->word) || (!request.allCharacters && !f->common))
                    continue;
                if (request.tones[size_t(p)] && f->tone != *request.tones[size_t(p)])
                    continue;
                if (!options.wantedElements.isEmpty() && !options.wantedElements.contains(elementFromText(f->element)))
                    continue;
                // A character with no sex recorded passes any --sex.
                if (!options.wantedSex.isEmpty() && !f->sex.isEmpty() && f->sex != options.wantedSex)
                    continue;
                positions[size_t(p)].push_back(context.partial(*f));
            }
        }

        // Keep the best `top` in a heap whose first element is the worst kept.
        const auto better = [&](const Candidate &a, const Candidate &b) {
            if (request.byScore && a.score != b.score)
                return a.score > b.score;
            return a.order < b.order;
        };
        // Best first keeps some more than asked: the head of the list is
        // made varied (BestFirst.h), and what it holds back comes after it.
        const size_t kept = size_t(request.top) + (request.byScore ? size_t(10 * VarietyHead) : 0);
        std::vector<Candidate> heap;
        heap.reserve(kept + 1);
        const auto offer = [&](const Candidate &c) {
            // Once the heap is full, a candidate that is not better than the worst kept is
            // dropped. Otherwise the worst is popped and the newcomer pushed, so the heap always
            // holds the best seen so far.
            if (heap.size() == kept) {
                if (!better(c, heap.front()))
                    return;
                std::pop_heap(heap.begin(), heap.end(), better);
                heap.pop_back();
            }
            heap.push_back(c);
            std::push_heap(heap.begin(), heap.end(), better);
        };
        // Dictionary order is the order of the loops below: each position's
        // characters by their dictionary order.
        for (std::vector<CharacterPartial> &p : positions)
            std::stable_sort(p.begin(), p.end(), [](const CharacterPartial &a, const CharacterPartial &b) {
                return a.facts->pyOrder < b.facts->pyOrder;
            });
        const std::vector<CharacterPartial> &firsts = positions[0];
        const std::vector<CharacterPartial> &seconds = positions[1];

        QString surnameReading;
        // The surname's readings are joined with spaces, and each given reading is appended after
        // one more space.
        for (const CharacterFacts &f : context.surname())
            surnameReading += (surnameReading.isEmpty() ? QString() : u" "_s) + f.reading;
        const bool json = parser.isSet(u"json"_s);
        QJsonArray rows;
        qint64 written = 0;
        const auto write = [&](const Candidate &c) {
            QList<const CharacterFacts *> given = {firsts[size_t(c.first)].facts};
            if (c.second >= 0)
                given << seconds[size_t(c.second)].facts;
            QString name = request.surname, pinyin = surnameReading, elements;
            int strokes = 0;
            for (const CharacterFacts *f : given) {
                name += f->word;
                pinyin += u' ' + f->reading;
                elements += f->element;
                strokes += f->strokes;
            }
            if (json)
                rows.append(QJsonObject{{u"name"_s, name},
                                        {u"pinyin"_s, pinyin},
                                        {u"elements"_s, elements},
                                        {u"strokes"_s, strokes},
                                        {u"score"_s, c.score / 10.0}});
            else
                out << name << u'\t' << pinyin << u'\t' << elements << u'\t' << strokes << u'\t' << scoreText(c.score)
                    << u'\n';
            // A long list shows as it is found.
            if (++written % 1000 == 0 && !json)
                out.flush();
        };
        // The header row appears only in text output, and before any name is written.
        if (!json)
            out << u"name\tpinyin\telements\tstrokes\tscore\n"_s;

        // In dictionary order the names come as the loops find them: each is
        // written at once, and the loops end at the last one asked for.
        const bool streaming = !request.byScore;
        const auto take = [&](const Candidate &c) {
            if (streaming)
                write(c);
            else
                offer(c);
        };
        for (int i = 0; i < int(firsts.size()) && !(streaming && written >= request.top); ++i) {
            // Shifting the first character's pyOrder left by 20 leaves the low bits for the second
            // character, as described at Candidate.
            const quint64 firstOrder = quint64(firsts[size_t(i)].facts->pyOrder) << 20;
            if (request.given == 1) {
                // A one-character name is scored alone and marked with second -1.
                take({context.score(firsts[size_t(i)]), i, -1, firstOrder});
                continue;
            }
            for (int j = 0; j < int(seconds.size()) && !(streaming && written >= request.top); ++j)
                take({context.score(firsts[size_t(i)], seconds[size_t(j)]), i, j,
                      firstOrder | quint64(seconds[size_t(j)].facts->pyOrder)});
        }
        // sort_heap with better leaves the kept candidates best first.
        std::sort_heap(heap.begin(), heap.end(), better);
        if (request.byScore) {
            // Builds each candidate's VarietyKey from several parts. These are the toneless
            // spelling of the given name, the first code point of each character (0 when there is
            // no second), the score, and a commonness derived from the name model's bearer count,
            // or 0 without a model. varietyOrder returns the candidates' indexes in their new
            // order, and avoidCommon is passed along to it.
            const auto key = [&](size_t i) {
                const Candidate &c = heap[i];
                const CharacterFacts *a = firsts[size_t(c.first)].facts;
                const CharacterFacts *b = c.second >= 0 ? seconds[size_t(c.second)].facts : nullptr;
                const NameModel *model = context.model();
                return VarietyKey{a->toneless + (b ? b->toneless : QString()), a->word.toUcs4().value(0),
                                  b ? char32_t(b->word.toUcs4().value(0)) : 0, c.score,
                                  commonnessOfBearers(model ? model->bearers(a->word + (b ? b->word : QString())) : 0)};
            };
            std::vector<Candidate> varied;
            for (size_t i : varietyOrder(heap.size(), key, request.avoidCommon))
                varied.push_back(heap[i]);
            heap = std::move(varied);
        }
        // Only top remain after the variety reordering; the extra candidates kept for it are
        // dropped here.
        heap.resize(std::min(heap.size(), size_t(request.top)));
        for (const Candidate &c : heap)
            write(c);
        if (json)
            out << QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented));
        // With no name written, a note goes to err, but the exit code stays 0.
        if (written == 0)
            err << u"没有合乎条件的名字\n"_s;
        return int(OkExit);
    });
}
