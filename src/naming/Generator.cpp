#include "Generator.h"

#include "Database.h"

#include <sqlite3.h>

#include <QList>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The run reads two sorted, pre-filtered copies of the dictionary: the first
// characters and the second characters. Keyed by (Word, PY, ID), a plain scan
// yields the rows in the order "order by Name,py" wants, so every statement
// lays its rows down already in display order and nothing sorts the result.
const QString CopyTable = u"CREATE TEMP TABLE %1(Word, PY, ID, YD, PY1, wuxing, strokes, fnORln, sex, xiong,"
                          " PRIMARY KEY(Word, PY, ID)) WITHOUT ROWID"_s;

// First characters are read as text, as the window reads a dictionary row:
// a null is the empty text (and an empty stroke count is 0 in a sum).
const QString FirstCopy = u"INSERT INTO temp.orv_first SELECT coalesce(Word,''), coalesce(PY,''), ID,"
                          " coalesce(CAST(YD AS TEXT),''), coalesce(PY1,''), coalesce(wuxing,''), strokes,"
                          " coalesce(fnORln,''), coalesce(sex,''), coalesce(xiong,'') FROM tWord WHERE "_s;
// Second characters keep their nulls: a null column makes the joined value null.
const QString SecondCopy = u"INSERT INTO temp.orv_second SELECT coalesce(Word,''), coalesce(PY,''), ID,"
                           " CAST(YD AS TEXT), PY1, wuxing, strokes, fnORln, sex, xiong FROM tWord WHERE "_s;

const QString InsertColumns = u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) "_s;

// A first character with one reading: its values bound, paired with every
// second character in (Word, PY) order.
const QString PairOneReading =
    InsertColumns
    + u"SELECT ?1||Word, ?2||PY, ?3||YD, ?4||PY1, ?5||wuxing, ?6+strokes, ?7||fnORln, ?8||sex, ?9+xiong"
      " FROM temp.orv_second ORDER BY Word, PY, ID"_s;

// A first character with several readings: its rows of one second character
// interleave by the joined pinyin, so those few rows are sorted within each
// second character while the second characters are still scanned in order.
const QString PairSeveralReadings =
    InsertColumns
    + u"SELECT f.Word||s.Word, f.PY||s.PY, f.YD||s.YD, f.PY1||s.PY1, f.wuxing||s.wuxing,"
      " coalesce(f.strokes,0)+s.strokes, f.fnORln||s.fnORln, f.sex||s.sex, f.xiong+s.xiong"
      " FROM temp.orv_second AS s CROSS JOIN temp.orv_first AS f WHERE f.Word=?1"
      " ORDER BY s.Word, f.PY||s.PY"_s;

const QString InsertOne = InsertColumns + u"VALUES(?,?,?,?,?,?,?,?,?)"_s;

struct FirstRow
{
    QString word;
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
        : m_db(db), m_request(request), m_cb(callbacks), m_exclusion(BuildExclusionClause(request.exclusion))
    {
    }

    GenerationResult exec()
    {
        {
            // Emptying tName is committed before the fill: pages freed and
            // reused in one transaction would all be copied to the journal
            // first, which doubled the time of a run replacing 44 M rows.
            Transaction setUp(m_db);
            m_result.surname = LookupSurname(m_db, m_request.surname);
            if (m_cb.surnameResolved)
                m_cb.surnameResolved(m_result.surname);
            SaveSurname(m_db, m_result.surname);
            m_db.exec(u"DELETE FROM tName"_s);
            setUp.commit();
        }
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
            } catch (...) {
            }
            throw;
        }
        tx.commit();
        return m_result;
    }

private:
    void fill()
    {

        m_db.exec(u"DROP TABLE IF EXISTS temp.orv_first; DROP TABLE IF EXISTS temp.orv_second;"_s);
        m_db.exec(CopyTable.arg(u"orv_first"_s));
        m_db.exec(CopyTable.arg(u"orv_second"_s));
        const bool byTone = m_request.mode != GenerationMode::AnyCombination;
        if (byTone)
            m_db.exec(FirstCopy + u"YD=? "_s + m_exclusion, {m_request.firstTone});
        else
            m_db.exec(FirstCopy + u"1=1 "_s + m_exclusion);
        m_singleChars = allSingleCharacters(u"orv_first"_s);
        if (m_request.mode == GenerationMode::AnyCombination)
            fillSecond(std::nullopt);
        pump();

        if (!stopRequested()) {
            if (m_request.mode == GenerationMode::OneByTone)
                fillOneByTone();
            else
                fillPairs();
        }
        m_result.stopped = stopRequested();
        m_result.inNameOrder = m_singleChars;

        m_db.exec(u"DROP TABLE temp.orv_first; DROP TABLE temp.orv_second;"_s);
    }

    void pump()
    {
        if (m_cb.pump)
            m_cb.pump();
    }
    bool stopRequested() const { return m_cb.stopRequested && m_cb.stopRequested(); }

    bool allSingleCharacters(const QString &table)
    {
        Statement st = m_db.prepare(u"SELECT count(*) FROM temp.%1 WHERE length(Word)<>1"_s.arg(table));
        return st.step() && st.int64(0) == 0;
    }

    // Second characters of a tone (by tones), or of any tone.
    void fillSecond(std::optional<int> tone)
    {
        m_db.exec(u"DELETE FROM temp.orv_second"_s);
        if (tone)
            m_db.exec(SecondCopy + u"YD=? "_s + m_exclusion, {*tone});
        else
            m_db.exec(SecondCopy + u"1=1 "_s + m_exclusion);
        m_secondTone = tone;
        m_singleChars = m_singleChars && allSingleCharacters(u"orv_second"_s);
    }

    QList<FirstRow> firstRows(bool strokesAsZero)
    {
        Statement st = m_db.prepare(
            u"SELECT Word, PY, YD, PY1, wuxing, %1, fnORln, sex, xiong FROM temp.orv_first ORDER BY Word, PY, ID"_s
                .arg(strokesAsZero ? u"coalesce(strokes,0)"_s : u"strokes"_s));
        QList<FirstRow> rows;
        while (st.step()) {
            FirstRow r;
            r.word = st.text(0);
            for (int i = 0; i < 9; ++i)
                r.values << st.value(i);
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
        for (const FirstRow &r : firstRows(false)) {
            if (m_cb.rowStarted)
                m_cb.rowStarted(r.word);
            QVariantList values = r.values;
            // An empty mark is no number: leave the column empty.
            if (values[8].toString().isEmpty())
                values[8] = QVariant();
            insert.bindAll(values);
            execCandidates(insert);
            if (stepDone())
                return;
        }
    }

    void fillPairs()
    {
        Statement one = m_db.prepare(PairOneReading);
        Statement several = m_db.prepare(PairSeveralReadings);
        const QList<FirstRow> rows = firstRows(true);
        for (qsizetype i = 0; i < rows.size();) {
            qsizetype end = i + 1;
            while (end < rows.size() && rows[end].word == rows[i].word)
                ++end;
            const FirstRow &first = rows[i];
            if (m_cb.rowStarted)
                m_cb.rowStarted(first.word);
            if (secondReady()) {
                if (end - i == 1) {
                    one.bindAll(first.values);
                    execCandidates(one);
                } else {
                    several.bind(1, first.word);
                    execCandidates(several);
                }
            }
            i = end;
            if (stepDone())
                return;
        }
    }

    // By tones the second tone box is read again for every first character.
    bool secondReady()
    {
        if (m_request.mode == GenerationMode::AnyCombination)
            return true;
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
    const QString m_exclusion;
    GenerationResult m_result;
    std::optional<int> m_secondTone;
    bool m_singleChars = true;
    WriteBack m_writeBack{m_db.path()};
};

} // namespace

GenerationResult Generate(Database &db, const GenerationRequest &request, const GenerationCallbacks &callbacks)
{
    return Run(db, request, callbacks).exec();
}

} // namespace orv
