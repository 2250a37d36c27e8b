// The generator's own statements, as the candidates were once written into
// tName row by row: what the store is judged against in the tests, and the
// plain-SQLite side of the benchmarks. The program holds its candidates in
// the store (src/store) and never runs these.
#include "TableGenerator.h"

#include "Database.h"
#include "DictionaryFacts.h"
#include "Schema.h"
#include "Score.h"
#include "SqlScore.h"

#include <sqlite3.h>

#include <QList>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Every candidate is laid down in Chinese dictionary order: by the reading's
// toneless syllable, then its tone (1, 2, 3, 4, neutral last), then its
// simplified strokes, then the character's code point. Each dictionary row
// gets its rank in that order; a candidate's pyKey is the rank of its first
// row times PyKeyBase plus the rank of its second, so "order by Name,py"
// is the order of pyKey and the table's own order.
const QString RankTable =
    u"CREATE TEMP TABLE orv_rank AS SELECT ID, row_number() OVER ("
    "ORDER BY coalesce(PY1,''), CASE coalesce(YD,0) WHEN 0 THEN 5 ELSE YD END, coalesce(strokes,0), Word, ID) AS o"
    " FROM tWord"_s;

// The run reads two copies of the dictionary, each in rank order: the first
// characters and the second characters.
const QString CopyTable = u"CREATE TEMP TABLE %1(o INTEGER PRIMARY KEY, Word, PY, ID, YD, PY1, wuxing, strokes,"
                          " fnORln, sex, xiong)"_s;

// First characters are read as text, as the window reads a dictionary row:
// a null is the empty text (and an empty stroke count is 0 in a sum).
const QString FirstCopy = u"INSERT INTO temp.orv_first SELECT o, coalesce(Word,''), coalesce(PY,''), ID,"
                          " coalesce(CAST(YD AS TEXT),''), coalesce(PY1,''), coalesce(wuxing,''), strokes,"
                          " coalesce(fnORln,''), coalesce(sex,''), coalesce(xiong,'')"
                          " FROM tWord JOIN temp.orv_rank USING (ID) WHERE "_s;
// Second characters keep their nulls: a null column makes the joined value null.
const QString SecondCopy = u"INSERT INTO temp.orv_second SELECT o, coalesce(Word,''), coalesce(PY,''), ID,"
                           " CAST(YD AS TEXT), PY1, wuxing, strokes, fnORln, sex, xiong"
                           " FROM tWord JOIN temp.orv_rank USING (ID) WHERE "_s;

const QString InsertColumns = u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,pyKey,score) "_s;

// One first row: its values bound, paired with every second character in rank
// order, so each statement lays its rows down in display order. The score is
// worked out in the same statement from the two rows' IDs (name_score is
// registered on the run's connection).
const QString PairStatement =
    InsertColumns
    + u"SELECT ?1||Word, ?2||PY, ?3||YD, ?4||PY1, ?5||wuxing, ?6+strokes, ?7||fnORln, ?8||sex, ?9+xiong, ?10+o,"
      " name_score(?11, ID) FROM temp.orv_second%1 ORDER BY o"_s;

const QString InsertOne = InsertColumns + u"VALUES(?,?,?,?,?,?,?,?,?,?,name_score(?,NULL))"_s;

struct FirstRow
{
    QString word;
    qint64 key = 0;      // the row's rank times PyKeyBase
    qint64 id = 0;       // its tWord ID, for the score
    QVariantList values; // Word, PY, YD, PY1, wuxing, strokes, fnORln, sex, xiong
};

QString expandedSql(const Statement &st)
{
    char *text = sqlite3_expanded_sql(st.handle());
    if (!text)
        return st.sql();
    QString sql = QString::fromUtf8(text);
    sqlite3_free(text);
    return sql;
}

// A multi-gigabyte fill leaves the OS holding much unwritten data, and the
// commit's sync would then block the window for seconds. Starting write-back
// as the file grows leaves the commit little to wait for.
class WriteBack
{
public:
    explicit WriteBack(const QString &path)
    {
#ifdef __linux__
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
#else
        Q_UNUSED(path);
#endif
    }
    ~WriteBack()
    {
#ifdef __linux__
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    WriteBack(const WriteBack &) = delete;
    WriteBack &operator=(const WriteBack &) = delete;

    void rowsWritten(qint64 rows)
    {
        m_pending += rows;
        if (m_pending < EveryRows)
            return;
        m_pending = 0;
#ifdef __linux__
        if (m_fd >= 0)
            ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE); // starts it; does not wait
#endif
    }

private:
    static constexpr qint64 EveryRows = 500'000; // about 27 MB of candidates
    int m_fd = -1;
    qint64 m_pending = 0;
};

class Run
{
public:
    Run(Database &db, const GenerationRequest &request, const GenerationCallbacks &callbacks)
        : m_db(db), m_request(request), m_cb(callbacks)
    {
    }

    GenerationResult exec()
    {
        // Emptying tName is committed before the fill: pages freed and
        // reused in one transaction would all be copied to the journal
        // first, which doubled the time of a run replacing 44 M rows.
        m_result.surname = BeginRun(m_db, m_request, m_cb);
        registerScore();
        pump();

        Transaction tx(m_db);
        try {
            fill();
        } catch (...) {
            // Like a stop, a failure keeps the rows inserted so far, when the
            // database still holds the transaction.
            try {
                if (m_db.inTransaction())
                    tx.commit();
            } catch (const std::exception &e) {
                // The first failure is the one the caller hears of.
                qWarning("The rows of a failed run could not be kept: %s", e.what());
            }
            throw;
        }
        tx.commit();
        return m_result;
    }

private:
    // The score function sees the surname as the dictionary reads it and the
    // run's options; the per-character values are worked out once here.
    void registerScore()
    {
        const DictionaryFacts facts = DictionaryFacts::load(m_db);
        const ScoreContext context(facts.surname(m_result.surname.word),
                                   runScoreOptions(m_request.filters, m_request.exclusion, m_request.fiveGridsInScore),
                                   facts.nameModel());
        registerScoreFunction(m_db.handle(), context, facts);
    }

    void fill()
    {

        m_db.exec(u"DROP TABLE IF EXISTS temp.orv_first; DROP TABLE IF EXISTS temp.orv_second;"
                  "DROP TABLE IF EXISTS temp.orv_rank;"_s);
        m_db.exec(RankTable);
        m_db.exec(CopyTable.arg(u"orv_first"_s));
        m_db.exec(CopyTable.arg(u"orv_second"_s));
        const RowCondition first = firstCharacterCondition(m_request);
        m_db.exec(FirstCopy + first.sql, first.values);
        // A fixed second character comes in all its readings, whatever the tone box says.
        if (m_request.mode == GenerationMode::AnyCombination
            || (m_request.mode == GenerationMode::TwoByTones && filterClause(m_request.filters, 2).fixed))
            fillSecond(std::nullopt);
        else if (m_request.mode == GenerationMode::TwoByTones && m_request.secondToneText) {
            // Read now so the expected count is known before the first statement.
            if (const std::optional<int> tone = ParseToneBox(m_request.secondToneText()))
                fillSecond(tone);
        }
        pump();

        if (!stopRequested()) {
            if (m_request.mode == GenerationMode::OneByTone)
                fillOneByTone();
            else
                fillPairs();
        }
        m_result.stopped = stopRequested();

        m_db.exec(u"DROP TABLE temp.orv_first; DROP TABLE temp.orv_second; DROP TABLE temp.orv_rank;"_s);
    }

    void pump()
    {
        if (m_cb.pump)
            m_cb.pump();
    }
    bool stopRequested() const { return m_cb.stopRequested && m_cb.stopRequested(); }

    // Second characters of a tone (by tones), or of any tone.
    void fillSecond(std::optional<int> tone)
    {
        m_db.exec(u"DELETE FROM temp.orv_second"_s);
        const RowCondition second = secondCharacterCondition(m_request, tone);
        m_db.exec(SecondCopy + second.sql, second.values);
        m_secondTone = tone;
        m_secondFilled = true;
        m_seconds = count(u"1=1"_s, {});
        const QStringList &wanted = m_request.filters.wantedElements;
        m_wantedSeconds = wanted.isEmpty()
            ? m_seconds
            : count(wantedElementsClause(wanted.size(), 1), QVariantList(wanted.cbegin(), wanted.cend()));
    }

    qint64 count(const QString &where, const QVariantList &params)
    {
        Statement st = m_db.prepare(u"SELECT count(*) FROM temp.orv_second WHERE "_s + where);
        st.bindAll(params);
        return st.step() ? st.int64(0) : 0;
    }

    // The rows written, and those the remaining first rows will add: every
    // second row each, or only the seconds with a wanted element for a first
    // row without one.
    void reportProgress()
    {
        if (!m_cb.progress)
            return;
        const qint64 expected = m_request.mode == GenerationMode::OneByTone
            ? m_result.rows + m_left
            : m_result.rows + m_leftWanted * m_seconds + (m_left - m_leftWanted) * m_wantedSeconds;
        m_cb.progress(m_result.rows, expected);
    }

    QList<FirstRow> firstRows(bool strokesAsZero)
    {
        Statement st = m_db.prepare(
            u"SELECT Word, PY, YD, PY1, wuxing, %1, fnORln, sex, xiong, o, ID FROM temp.orv_first ORDER BY o"_s
                .arg(strokesAsZero ? u"coalesce(strokes,0)"_s : u"strokes"_s));
        QList<FirstRow> rows;
        while (st.step()) {
            FirstRow r;
            r.word = st.text(0);
            for (int i = 0; i < 9; ++i)
                r.values << st.value(i);
            r.key = st.int64(9) * PyKeyBase;
            r.id = st.int64(10);
            rows << r;
        }
        return rows;
    }

    // Runs one candidate statement; a failure is reported and the run goes on.
    void execCandidates(Statement &st)
    {
        ++m_result.statements;
        try {
            st.exec();
            const qint64 rows = m_db.changes();
            m_result.rows += rows;
            m_writeBack.rowsWritten(rows);
        } catch (const DatabaseError &e) {
            ++m_result.failures;
            const QString message = e.message() + expandedSql(st);
            if (m_cb.statementFailed)
                m_cb.statementFailed(message);
        }
        st.clearBindings();
    }

    // Ends a dictionary step: pump, then the stop flag.
    bool stepDone()
    {
        pump();
        return stopRequested();
    }

    void fillOneByTone()
    {
        Statement insert = m_db.prepare(InsertOne);
        const QList<FirstRow> rows = firstRows(false);
        m_left = rows.size();
        reportProgress();
        for (const FirstRow &r : rows) {
            --m_left;
            if (m_cb.rowStarted)
                m_cb.rowStarted(r.word);
            QVariantList values = r.values;
            // An empty mark is no number: leave the column empty.
            if (values[8].toString().isEmpty())
                values[8] = QVariant();
            insert.bindAll(values << r.key << r.id);
            execCandidates(insert);
            reportProgress();
            if (stepDone())
                return;
        }
    }

    // One statement per first dictionary row: the stop button is seen after
    // each of them.
    // With wanted elements, a pair needs one in either character: a first
    // character that has one takes every second (?12 true), else only the
    // seconds that have one.
    void fillPairs()
    {
        const QStringList &wanted = m_request.filters.wantedElements;
        Statement pairs = m_db.prepare(
            PairStatement.arg(wanted.isEmpty() ? QString() : u" WHERE ?12 or "_s + wantedElementsClause(wanted.size(), 13)));
        const QList<FirstRow> rows = firstRows(true);
        m_left = rows.size();
        for (const FirstRow &first : rows)
            m_leftWanted += wanted.isEmpty() || holdsWantedElement(first.values[4].toString(), wanted);
        reportProgress();
        for (const FirstRow &first : rows) {
            if (m_cb.rowStarted)
                m_cb.rowStarted(first.word);
            const bool ready = secondReady(); // may refill the seconds
            const bool firstWanted = holdsWantedElement(first.values[4].toString(), wanted);
            --m_left;
            m_leftWanted -= wanted.isEmpty() || firstWanted;
            if (ready) {
                QVariantList values = QVariantList(first.values) << first.key << first.id;
                if (!wanted.isEmpty()) {
                    values << int(firstWanted);
                    for (const QString &e : wanted)
                        values << e;
                }
                pairs.bindAll(values);
                execCandidates(pairs);
            }
            reportProgress();
            if (stepDone())
                return;
        }
    }

    // By tones the second tone box is read again for every first character.
    bool secondReady()
    {
        if (m_request.mode == GenerationMode::AnyCombination)
            return true;
        // A fixed second character comes in all its readings: no tone box.
        if (filterClause(m_request.filters, 2).fixed) {
            if (!m_secondFilled)
                fillSecond(std::nullopt);
            return true;
        }
        const QString text = m_request.secondToneText ? m_request.secondToneText() : QString();
        const std::optional<int> tone = ParseToneBox(text);
        if (!tone) {
            ++m_result.failures;
            if (m_cb.statementFailed)
                m_cb.statementFailed(BadToneBoxMessage(SecondToneBoxLabel));
            return false;
        }
        if (tone != m_secondTone)
            fillSecond(tone);
        return true;
    }

    Database &m_db;
    const GenerationRequest &m_request;
    const GenerationCallbacks &m_cb;
    GenerationResult m_result;
    std::optional<int> m_secondTone;
    bool m_secondFilled = false;
    qint64 m_seconds = 0;       // rows in the second copy
    qint64 m_wantedSeconds = 0; // of which have a wanted element
    qint64 m_left = 0;          // first rows not yet run
    qint64 m_leftWanted = 0;    // of which have a wanted element (all, with none wanted)
    WriteBack m_writeBack{m_db.path()};
};

} // namespace

GenerationResult Generate(Database &db, const GenerationRequest &request, const GenerationCallbacks &callbacks)
{
    return Run(db, request, callbacks).exec();
}

} // namespace orv
