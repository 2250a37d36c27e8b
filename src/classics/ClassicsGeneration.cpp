#include "ClassicsGeneration.h"

#include "Database.h"
#include "DictionaryFacts.h"
#include "Error.h"
#include "Generator.h"
#include "PoemTable.h"
#include "Schema.h"
#include "Score.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

using namespace Qt::StringLiterals;

namespace orv::classics {

namespace {

// The pump and the stop are seen this often: a line of the classics takes
// microseconds, a written row about as long.
constexpr qint64 LinesPerStep = 4096;

// The dictionary row each character takes at a position, by its tWord ID.
using Choice = QHash<QString, int>;

// The rows passing the position's conditions, one per character: its name
// reading when that passes, else its first passing row; every passing row's
// ID into passing, when given.
Choice chooseRows(Database &db, const DictionaryFacts &facts, const QString &rowConditions,
                  const GenerationFilters &filters, int position, QSet<int> *passing = nullptr)
{
    const CopyClause clause = filterClause(filters, position);
    Statement st = db.prepare(u"SELECT ID, Word FROM tWord WHERE 1=1"_s + rowConditions + clause.sql
                              + u" ORDER BY ID"_s);
    st.bindAll(clause.values);
    Choice choice;
    while (st.step()) {
        const int id = int(st.int64(0));
        const QString word = st.text(1);
        if (passing)
            passing->insert(id);
        const CharacterFacts *nameRow = facts.nameReading(word);
        if (!choice.contains(word) || (nameRow && nameRow->id == id))
            choice.insert(word, id);
    }
    return choice;
}

bool hasWanted(const CharacterFacts *facts, const QStringList &wanted)
{
    return facts && holdsWantedElement(facts->element, wanted);
}

// The characters of a given name of one or two characters (a character
// outside the BMP is two UTF-16 units).
std::pair<QString, QString> splitGiven(const QString &given)
{
    const qsizetype n = given.at(0).isHighSurrogate() && given.size() > 1 ? 2 : 1;
    return {given.left(n), given.mid(n)};
}

class Finder
{
public:
    Finder(Database &db, const ClassicsRequest &request, const Lexicon &lexicon, const ClassicsCallbacks &callbacks,
           const DictionaryFacts *facts, qint64 splitFrom)
        : m_db(db), m_request(request), m_lexicon(lexicon), m_cb(callbacks), m_known(facts), m_splitFrom(splitFrom)
    {
    }

    ClassicsNames run()
    {
        ClassicsNames result;
        if (!hasPoemTable(m_db))
            throw Error(u"数据文件里没有诗词（tPoem），请用 orvasel-dict --poetry 重新生成它"_s);
        result.surname = LookupSurname(m_db, m_request.surname);
        if (result.surname.word.isEmpty() || result.surname.word != m_request.surname)
            throw Error(u"字典里查不到姓“%1”"_s.arg(m_request.surname));
        if (m_cb.surnameResolved)
            m_cb.surnameResolved(result.surname);

        DictionaryFacts loaded;
        const DictionaryFacts &facts = DictionaryFacts::givenOrLoaded(m_known, m_db, loaded);
        const GenerationFilters &filters = m_request.filters;
        const QString rows = rowClause(m_request.exclusion, m_request.nameReadingsOnly, filters.commonOnly);
        m_first = chooseRows(m_db, facts, rows, filters, 1);
        m_second = chooseRows(m_db, facts, rows, filters, 2);
        // A word of the line is read as the line reads it, in any reading
        // that passes the other conditions.
        const QString anyReading = rowClause(m_request.exclusion, false, filters.commonOnly);
        for (int position : {1, 2})
            (void)chooseRows(m_db, facts, anyReading, filters, position, &m_passing[size_t(position - 1)]);
        // A one-character name is its first character; it has no second to fix.
        m_singles = m_request.characters != 2 && filters.fixedPosition != 2;
        m_pairs = m_request.characters != 1;

        NameCollector collector;
        result.lines = readLines(collector, facts, result.stopped);
        // Sorting and scoring hundreds of thousands of names takes a moment:
        // done on a thread of its own while this one keeps the window alive.
        keepAlive([&] {
            QList<SourcedName> found = collector.names();
            collector = NameCollector(); // its hash is let go before the ranking takes its own memory
            result.names = rank(std::move(found), facts, scoreContext(m_request, facts, result.surname));
        });
        return result;
    }

private:
    // The names with their rows, score and order key, best first: the
    // collector's order (how the name reads, lines, source) breaks ties of
    // the score.
    std::vector<ClassicsName> rank(QList<SourcedName> found, const DictionaryFacts &facts,
                                   const ScoreContext &context) const
    {
        // Each character's part of the score, worked out once for every row
        // a name can take.
        QHash<int, CharacterPartial> partials;
        for (const QSet<int> &rows : m_passing)
            for (const int id : rows)
                if (const CharacterFacts *f = facts.byId(id); f && !partials.contains(id))
                    partials.insert(id, context.partial(*f));
        std::vector<ClassicsName> names(size_t(found.size()));
        const auto make = [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                const SourcedName &f = found[i];
                const auto [a, b] = splitGiven(f.pick.given);
                ClassicsName n{f, m_first.value(a), b.isEmpty() ? 0 : m_second.value(b), 0};
                // Read as the line reads it: 白发 is bái fà, whatever 发 reads in names.
                if (const auto reading = b.isEmpty() ? std::nullopt : wordReading(f.pick.given)) {
                    n.firstId = rowReading(facts, a, reading->first, 0, n.firstId);
                    n.secondId = rowReading(facts, b, reading->second, 1, n.secondId);
                }
                const CharacterPartial first = partials.value(n.firstId);
                n.score = n.secondId ? context.score(first, partials.value(n.secondId)) : context.score(first);
                names[size_t(i)] = std::move(n);
            }
        };
        // Scoring is most of the work: two halves at once.
        std::thread other(make, found.size() / 2, found.size());
        make(0, found.size() / 2);
        other.join();
        found = {}; // the names hold what they need of it
        std::vector<std::pair<int, size_t>> order; // (−score, place in found)
        order.reserve(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            order.emplace_back(-names[i].score, i);
        std::sort(order.begin(), order.end());
        // Put into that order in place, a cycle of the permutation at a time:
        // place p takes the name at order[p].
        std::vector<bool> placed(names.size());
        for (size_t start = 0; start < names.size(); ++start) {
            if (placed[start])
                continue;
            ClassicsName carried = std::move(names[start]);
            for (size_t p = start;;) {
                const size_t from = order[p].second;
                placed[p] = true;
                if (from == start) {
                    names[p] = std::move(carried);
                    break;
                }
                names[p] = std::move(names[from]);
                p = from;
            }
        }
        return names;
    }

    // The row of the character in that reading when it passes the position's
    // conditions; else the row it has.
    int rowReading(const DictionaryFacts &facts, const QString &character, const QString &reading, int position,
                   int chosen) const
    {
        for (const CharacterFacts *f : facts.readings(character))
            if (f->reading == reading && m_passing[size_t(position)].contains(f->id))
                return f->id;
        return chosen;
    }

    // Whether the pick passes the conditions that concern a whole name: its
    // length, the position of each character, a wanted element in it.
    bool wanted(const NamePick &pick, const DictionaryFacts &facts) const
    {
        const QStringList &elements = m_request.filters.wantedElements;
        if (pick.second < 0) {
            const auto id = m_first.constFind(pick.given);
            return m_singles && id != m_first.cend()
                && (elements.isEmpty() || hasWanted(facts.byId(*id), elements));
        }
        if (!m_pairs)
            return false;
        const auto [a, b] = splitGiven(pick.given);
        const auto first = m_first.constFind(a);
        const auto second = m_second.constFind(b);
        return first != m_first.cend() && second != m_second.cend()
            && (elements.isEmpty() || hasWanted(facts.byId(*first), elements)
                || hasWanted(facts.byId(*second), elements));
    }

    // Runs work (which must not use the connection) on a thread of its own,
    // pumping meanwhile; at once without a pump.
    void keepAlive(const std::function<void()> &work) const
    {
        if (!m_cb.pump)
            return work();
        std::atomic<bool> done = false;
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            done = true;
        });
        while (!done) {
            m_cb.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
    }

    // Reads every line of the book (or of all books) into the collector;
    // returns the lines read. Many lines are cut in two at a line: the later
    // part is read on a thread of its own, over a connection of its own, while
    // this one reads the earlier part and keeps the window alive.
    qint64 readLines(NameCollector &collector, const DictionaryFacts &facts, bool &stopped)
    {
        Statement count = m_db.prepare(u"SELECT count(*) FROM tPoem WHERE ?1 = '' OR book = ?1"_s);
        count.bind(1, m_request.book);
        const qint64 total = count.step() ? count.int64(0) : 0;
        qint64 cut = std::numeric_limits<qint64>::max();
        if (total >= m_splitFrom && !m_db.path().isEmpty()) {
            Statement middle = m_db.prepare(
                u"SELECT id FROM tPoem WHERE ?1 = '' OR book = ?1 ORDER BY id LIMIT 1 OFFSET ?2"_s);
            middle.bindAll({m_request.book, total / 2});
            if (middle.step())
                cut = middle.int64(0);
        }
        const bool split = cut != std::numeric_limits<qint64>::max();
        std::atomic<bool> stop = false, laterDone = !split;
        std::atomic<qint64> earlier = 0, later = 0;
        NameCollector laterNames;
        std::exception_ptr failure;
        std::thread worker;
        if (split)
            worker = std::thread([&] {
                try {
                    Database own(m_db.path(), Database::OpenMode::ReadOnly);
                    readRange(own, cut, std::numeric_limits<qint64>::max(), laterNames, facts, later, stop, {});
                } catch (...) {
                    failure = std::current_exception();
                }
                laterDone = true;
            });
        const auto tell = [&] {
            if (m_cb.linesRead)
                m_cb.linesRead(earlier + later, total);
            if (m_cb.pump)
                m_cb.pump();
            if (m_cb.stopRequested && m_cb.stopRequested())
                stop = true;
        };
        try {
            readRange(m_db, std::numeric_limits<qint64>::min(), cut, collector, facts, earlier, stop, tell);
        } catch (...) {
            stop = true;
            if (worker.joinable())
                worker.join();
            throw;
        }
        while (!laterDone) {
            tell();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (worker.joinable())
            worker.join();
        if (failure)
            std::rethrow_exception(failure);
        keepAlive([&] { collector.merge(laterNames); });
        stopped = stop;
        if (m_cb.linesRead)
            m_cb.linesRead(earlier + later, total);
        return earlier + later;
    }

    // Reads the lines with ids in [from, to), in tPoem order, counting them
    // into read; tell, when given, is called every few thousand lines (and
    // names the books as they start). Ends early once stop is set.
    void readRange(Database &db, qint64 from, qint64 to, NameCollector &collector, const DictionaryFacts &facts,
                   std::atomic<qint64> &read, const std::atomic<bool> &stop, const std::function<void()> &tell) const
    {
        const auto keep = [this](const QString &c) { return m_first.contains(c) || m_second.contains(c); };
        Statement lines = db.prepare(u"SELECT id, book, line FROM tPoem WHERE id >= ?2 AND id < ?3"
                                     " AND (?1 = '' OR book = ?1) ORDER BY id"_s);
        lines.bindAll({m_request.book, from, to});
        QString book;
        while (!stop && lines.step()) {
            const qint64 id = lines.int64(0);
            if (const QString b = lines.text(1); b != book) {
                book = b;
                if (tell && m_cb.bookStarted)
                    m_cb.bookStarted(book);
            }
            const QString line = lines.text(2);
            if (!isLamentLine(line)) {
                QList<NamePick> picks = namesInLine(line, keep, &m_lexicon);
                picks.removeIf([&](const NamePick &p) { return !wanted(p, facts); });
                collector.add(id, book, picks);
            }
            if (++read % LinesPerStep == 0 && tell)
                tell();
        }
    }

    Database &m_db;
    const ClassicsRequest &m_request;
    const Lexicon &m_lexicon;
    const ClassicsCallbacks &m_cb;
    const DictionaryFacts *m_known;
    qint64 m_splitFrom;
    Choice m_first;
    std::array<QSet<int>, 2> m_passing; // every row passing each position's conditions
    Choice m_second;
    bool m_singles = true;
    bool m_pairs = true;
};

} // namespace

ClassicsNames findClassicsNames(Database &db, const ClassicsRequest &request, const Lexicon &lexicon,
                                const ClassicsCallbacks &callbacks, const DictionaryFacts *facts, qint64 splitFrom)
{
    return Finder(db, request, lexicon, callbacks, facts, splitFrom).run();
}

namespace {

ClassicsRequest classicsRequestOf(const RunRecord &record)
{
    ClassicsRequest r;
    r.surname = record.request.surname;
    r.exclusion = record.request.exclusion;
    r.nameReadingsOnly = record.request.nameReadingsOnly;
    r.filters = record.request.filters;
    r.fiveGridsInScore = record.request.fiveGridsInScore;
    r.book = record.book;
    r.characters = record.characters;
    return r;
}

// The names found, held as a list in their order, each with its line; pump,
// when given, is called between the steps.
CandidateStore storeOf(Database &db, const ClassicsRequest &request, const ClassicsNames &found,
                       const DictionaryFacts &facts, const std::function<void()> &pump = {})
{
    std::vector<CandidateStore::ListedName> names;
    names.reserve(size_t(found.names.size()));
    for (const ClassicsName &n : found.names)
        names.push_back({n.firstId, n.secondId, {n.found.line, n.found.lines}});
    return CandidateStore::fromList(db, names, scoreContext(request, facts, found.surname), facts, pump);
}

} // namespace

ScoreContext scoreContext(const ClassicsRequest &request, const DictionaryFacts &facts, const SurnameRecord &surname)
{
    return ScoreContext(facts.surname(surname.word),
                        runScoreOptions(request.filters, request.exclusion, request.fiveGridsInScore), facts.nameModel());
}

HeldRun HoldClassics(Database &db, const ClassicsRequest &request, const Lexicon &lexicon,
                     const ClassicsCallbacks &callbacks, const DictionaryFacts *known)
{
    DictionaryFacts loaded;
    const DictionaryFacts &facts = DictionaryFacts::givenOrLoaded(known, db, loaded);
    const ClassicsNames found = findClassicsNames(db, request, lexicon, callbacks, &facts);
    const auto pump = [&callbacks] {
        if (callbacks.pump)
            callbacks.pump();
    };
    {
        // As in the other modes: the surname, the filters and the emptied
        // candidates are committed before the names are listed.
        Transaction setUp(db);
        SaveSurname(db, found.surname);
        SaveFilters(db, request.filters);
        Schema::startRun(db);
        setUp.commit();
    }
    HeldRun run;
    run.result.surname = found.surname;
    run.result.stopped = found.stopped;
    pump();
    CandidateStore store = storeOf(db, request, found, facts, pump);
    run.result.rows = store.size();
    if (callbacks.rowsWritten)
        callbacks.rowsWritten(run.result.rows, run.result.rows);
    RunRecord record;
    record.token = Schema::newRunToken();
    record.request.exclusion = request.exclusion;
    record.request.nameReadingsOnly = request.nameReadingsOnly;
    record.request.fiveGridsInScore = request.fiveGridsInScore;
    record.fromClassics = true;
    record.book = request.book;
    record.characters = request.characters;
    pump();
    RecordHeldRun(db, record);
    run.candidates = std::make_shared<StoreCandidates>(std::move(store), record.token);
    pump();
    return run;
}

CandidateStore RemakeClassics(Database &db, const RunRecord &record, const Lexicon &lexicon,
                              const DictionaryFacts *known)
{
    DictionaryFacts loaded;
    const DictionaryFacts &facts = DictionaryFacts::givenOrLoaded(known, db, loaded);
    const ClassicsRequest request = classicsRequestOf(record);
    return storeOf(db, request, findClassicsNames(db, request, lexicon, {}, &facts), facts);
}

std::optional<CandidateSource> sourceOf(Database &db, const QString &given, const FoundIn &found)
{
    if (!hasPoemTable(db))
        return std::nullopt;
    const std::optional<PoemRow> line = poemRow(db, found.line);
    if (!line)
        return std::nullopt;
    CandidateSource source{given, *line, found.lines};
    // The lines may have been rebuilt since the run: a line without the name is no source.
    if (namePositions(source.line.line, source.given).first < 0)
        return std::nullopt;
    return source;
}

} // namespace orv::classics
