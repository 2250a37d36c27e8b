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

using namespace Qt::StringLiterals;

namespace orv::classics {

namespace {

// The pump and the stop are seen this often: a line of the classics takes
// microseconds, a written row about as long.
constexpr qint64 LinesPerStep = 4096;
constexpr qint64 RowsPerStep = 4096;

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
    Finder(Database &db, const ClassicsRequest &request, const Lexicon &lexicon, const ClassicsCallbacks &callbacks)
        : m_db(db), m_request(request), m_lexicon(lexicon), m_cb(callbacks)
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

        const DictionaryFacts facts = DictionaryFacts::load(m_db);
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
        const auto keep = [this](const QString &c) { return m_first.contains(c) || m_second.contains(c); };

        NameCollector collector;
        result.lines = readLines([&](const PoemRow &row) {
            if (isLamentLine(row.line))
                return;
            QList<NamePick> picks = namesInLine(row.line, keep, &m_lexicon);
            picks.removeIf([&](const NamePick &p) { return !wanted(p, facts); });
            collector.add(row, picks);
        }, result.stopped);

        const ScoreOptions options = runScoreOptions(m_request.filters, m_request.exclusion, m_request.fiveGridsInScore);
        result.names = rank(collector.names(), facts, ScoreContext(facts.surname(result.surname.word), options, facts.nameModel()));
        return result;
    }

private:
    // The names with their rows, score and order key, best first: the
    // collector's order (how the name reads, lines, source) breaks ties of
    // the score.
    QList<ClassicsName> rank(const QList<SourcedName> &found, const DictionaryFacts &facts,
                             const ScoreContext &context) const
    {
        // Each character's part of the score is worked out once.
        QHash<int, CharacterPartial> partials;
        const auto partial = [&](int id) {
            auto it = partials.find(id);
            if (it == partials.end())
                it = partials.insert(id, context.partial(*facts.byId(id)));
            return *it;
        };
        std::vector<std::pair<int, qsizetype>> order; // (−score, place in found)
        std::vector<ClassicsName> names;
        order.reserve(size_t(found.size()));
        names.reserve(size_t(found.size()));
        for (const SourcedName &f : found) {
            const auto [a, b] = splitGiven(f.pick.given);
            ClassicsName n{f, m_first.value(a), b.isEmpty() ? 0 : m_second.value(b), 0, 0};
            // Read as the line reads it: 白发 is bái fà, whatever 发 reads in names.
            if (const auto reading = b.isEmpty() ? std::nullopt : wordReading(f.pick.given)) {
                n.firstId = rowReading(facts, a, reading->first, 0, n.firstId);
                n.secondId = rowReading(facts, b, reading->second, 1, n.secondId);
            }
            const CharacterPartial first = partial(n.firstId);
            n.score = n.secondId ? context.score(first, partial(n.secondId)) : context.score(first);
            n.pyKey = qint64(facts.byId(n.firstId)->pyOrder) * PyKeyBase
                + (n.secondId ? facts.byId(n.secondId)->pyOrder : 0);
            order.emplace_back(-n.score, qsizetype(names.size()));
            names.push_back(std::move(n));
        }
        std::sort(order.begin(), order.end());
        QList<ClassicsName> ranked;
        ranked.reserve(qsizetype(names.size()));
        for (const auto &[score, i] : order)
            ranked.append(std::move(names[size_t(i)]));
        return ranked;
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

    // Hands every line of the book (or of all books) to take, in tPoem order;
    // returns the lines read.
    qint64 readLines(const std::function<void(const PoemRow &)> &take, bool &stopped)
    {
        const QString where = m_request.book.isEmpty() ? QString() : u" WHERE book = ?"_s;
        Statement count = m_db.prepare(u"SELECT count(*) FROM tPoem"_s + where);
        Statement lines = m_db.prepare(u"SELECT id, book, title, author, line FROM tPoem"_s + where
                                       + u" ORDER BY id"_s);
        if (!where.isEmpty()) {
            count.bind(1, m_request.book);
            lines.bind(1, m_request.book);
        }
        const qint64 total = count.step() ? count.int64(0) : 0;
        qint64 read = 0;
        QString book;
        while (lines.step()) {
            const PoemRow row{lines.int64(0), lines.text(1), lines.text(2), lines.text(3), lines.text(4)};
            if (row.book != book) {
                book = row.book;
                if (m_cb.bookStarted)
                    m_cb.bookStarted(book);
            }
            take(row);
            if (++read % LinesPerStep == 0) {
                if (m_cb.linesRead)
                    m_cb.linesRead(read, total);
                if (m_cb.pump)
                    m_cb.pump();
                if (m_cb.stopRequested && m_cb.stopRequested()) {
                    stopped = true;
                    break;
                }
            }
        }
        if (m_cb.linesRead)
            m_cb.linesRead(read, total);
        return read;
    }

    Database &m_db;
    const ClassicsRequest &m_request;
    const Lexicon &m_lexicon;
    const ClassicsCallbacks &m_cb;
    Choice m_first;
    std::array<QSet<int>, 2> m_passing; // every row passing each position's conditions
    Choice m_second;
    bool m_singles = true;
    bool m_pairs = true;
};

// One candidate row of tName, as the other modes write it: the texts joined,
// the strokes and marks added.
const QString InsertPair =
    u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,pyKey,score)"
    " SELECT coalesce(a.Word,'')||b.Word, coalesce(a.PY,'')||b.PY, coalesce(CAST(a.YD AS TEXT),'')||CAST(b.YD AS TEXT),"
    " coalesce(a.PY1,'')||b.PY1, coalesce(a.wuxing,'')||b.wuxing, coalesce(a.strokes,0)+b.strokes,"
    " coalesce(a.fnORln,'')||b.fnORln, coalesce(a.sex,'')||b.sex, coalesce(a.xiong,'')+b.xiong, ?3, ?4"
    " FROM tWord a, tWord b WHERE a.ID=?1 AND b.ID=?2"_s;
const QString InsertSingle =
    u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,pyKey,score)"
    " SELECT coalesce(Word,''), coalesce(PY,''), coalesce(CAST(YD AS TEXT),''), coalesce(PY1,''),"
    " coalesce(wuxing,''), strokes, coalesce(fnORln,''), coalesce(sex,''), nullif(coalesce(xiong,''),''), ?2, ?3"
    " FROM tWord WHERE ID=?1"_s;

} // namespace

ClassicsNames findClassicsNames(Database &db, const ClassicsRequest &request, const Lexicon &lexicon,
                                const ClassicsCallbacks &callbacks)
{
    return Finder(db, request, lexicon, callbacks).run();
}

ClassicsResult GenerateFromClassics(Database &db, const ClassicsRequest &request, const Lexicon &lexicon,
                                    const ClassicsCallbacks &callbacks)
{
    const ClassicsNames found = findClassicsNames(db, request, lexicon, callbacks);
    ClassicsResult result{found.surname, 0, found.lines, found.stopped};
    {
        // As in the other modes: the surname, the filters and the emptied
        // candidates are committed before the fill.
        Transaction setUp(db);
        SaveSurname(db, found.surname);
        SaveFilters(db, request.filters);
        Schema::startRun(db);
        setUp.commit();
    }
    Transaction fill(db);
    Statement pair = db.prepare(InsertPair);
    Statement single = db.prepare(InsertSingle);
    Statement source = db.prepare(u"INSERT INTO tNameSource(id, Name, poem, lines) VALUES(?,?,?,?)"_s);
    const qint64 total = found.names.size();
    for (const ClassicsName &n : found.names) {
        if (n.secondId)
            pair.bindAll({n.firstId, n.secondId, n.pyKey, n.score}).exec();
        else
            single.bindAll({n.firstId, n.pyKey, n.score}).exec();
        source.bindAll({db.lastInsertRowId(), n.found.pick.given, n.found.source.id, n.found.lines}).exec();
        if (++result.rows % RowsPerStep == 0) {
            if (callbacks.rowsWritten)
                callbacks.rowsWritten(result.rows, total);
            if (callbacks.pump)
                callbacks.pump();
            // A stop while the lines were read writes every name they gave.
            if (!found.stopped && callbacks.stopRequested && callbacks.stopRequested()) {
                result.stopped = true;
                break;
            }
        }
    }
    if (callbacks.rowsWritten)
        callbacks.rowsWritten(result.rows, total);
    fill.commit();
    return result;
}

std::optional<CandidateSource> candidateSource(Database &db, qint64 candidateId)
{
    // A file made before names had sources, or without the classics, has none.
    Statement tables = db.prepare(
        u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('tNameSource', 'tPoem')"_s);
    if (!tables.step() || tables.int64(0) != 2)
        return std::nullopt;
    Statement st = db.prepare(u"SELECT s.Name, s.lines, p.id, p.book, p.title, p.author, p.line FROM tNameSource s"
                              " JOIN tName t ON t.id = s.id AND t.Name = s.Name"
                              " JOIN tPoem p ON p.id = s.poem WHERE s.id = ?"_s);
    st.bind(1, candidateId);
    if (!st.step())
        return std::nullopt;
    CandidateSource source{st.text(0), {st.int64(2), st.text(3), st.text(4), st.text(5), st.text(6)}, int(st.int64(1))};
    // The lines may have been rebuilt since the run: a line without the name is no source.
    if (namePositions(source.line.line, source.given).first < 0)
        return std::nullopt;
    return source;
}

} // namespace orv::classics
