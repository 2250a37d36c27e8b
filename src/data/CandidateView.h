#pragma once

#include "CandidateQuery.h"
#include "HeldCandidates.h"
#include "PermilleProgress.h"
#include "PositionMap.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

namespace orv {

class Database;

// One row of the candidate table as the grid shows it.
struct CandidateRow
{
    qint64 id = 0; // tName's row key; 0 for "no row"
    QString name, py, yd, py1, wuxing;
    QVariant strokes; // null when the table holds none
    QString sex, fnORln;
    QVariant xiong;
    bool flag = false;
    QVariant pyKey; // the order key (Chinese dictionary order); null on rows made without one
    QVariant score; // 0–100; null on rows made without one

    [[nodiscard]] bool isValid() const { return id != 0; }
    // A field by its column name, case-insensitive; invalid for an unknown name.
    [[nodiscard]] QVariant field(const QString &column) const;
};

// The candidate view: the candidates a query asks for, with a current row,
// read by page.
//  - held: a run keeps its candidates in memory (HeldCandidates) and lists
//    them itself; tName then holds only the chosen ones.
//  - mapped: with no held run, tName's rows (the chosen names, or what a run
//    of an older version left there): their ids are listed once per open, in
//    view order, by SQLite, in a PositionMap; open() calls progress while it
//    waits.
class CandidateView : public QObject
{
    Q_OBJECT
public:
    enum class Mapping { None, Mapped, Held };

    explicit CandidateView(Database *db = nullptr, QObject *parent = nullptr);
    ~CandidateView() override;

    void setDatabase(Database *db);
    [[nodiscard]] Database *database() const { return m_db; }

    // Lists held candidates instead of tName's rows; null goes back to tName.
    // Closes the view.
    void setHeld(std::shared_ptr<HeldCandidates> held);
    [[nodiscard]] HeldCandidates *held() const { return m_held.get(); }
    // The run the view lists (tRun's token when it was opened, or the held
    // run's); 0 when the file recorded none.
    [[nodiscard]] qint64 runToken() const { return m_runToken; }

    // What the view lists. Closes the view.
    void setQuery(CandidateQuery query);
    [[nodiscard]] const CandidateQuery &query() const { return m_query; }

    // Shows the chosen rows only, or every row. Re-opens an open view (its
    // first row becomes current).
    void setChosenOnly(bool on);
    [[nodiscard]] bool chosenOnly() const { return m_query.chosenOnly; }

    void open();
    void close();
    [[nodiscard]] bool isActive() const { return m_active; }
    // True while open() lists the rows (progress is being called).
    [[nodiscard]] bool isOpening() const { return m_building; }
    [[nodiscard]] Mapping mapping() const { return m_mapping; }

    [[nodiscard]] qint64 rowCount() const { return m_count; }
    [[nodiscard]] bool isEmpty() const { return m_count == 0; }
    // The row at a position (0-based); an invalid row outside the view.
    [[nodiscard]] CandidateRow row(qint64 position) const;

    // The current row. eof: a move forward went past the last row, or the view
    // jumped to its last row, or it is empty; bof: a move backward went past
    // the first row, or the view was just opened.
    [[nodiscard]] bool hasCurrentRow() const { return m_active && m_count > 0; }
    [[nodiscard]] qint64 currentPosition() const { return m_pos; }
    void setCurrentPosition(qint64 position);
    [[nodiscard]] bool eof() const { return m_eof; }
    [[nodiscard]] bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    [[nodiscard]] CandidateRow currentRow() const;

    // Writes the chosen mark of the row at a position to exactly its tName
    // row (by id); a held candidate's row is written into tName when it is
    // chosen and deleted when it is not. The row stays in the view until the
    // next open, even when the chosen-only filter is on.
    void setFlag(qint64 position, bool flag);

    // Called after every move of the current row and after an open that
    // yields rows.
    std::function<void()> afterScroll;
    // Called about every 40 ms while an open lists a large view, with the
    // share done so far in thousandths (-1 when unknown). Returning false
    // abandons the open (the view stays closed). It must not use this
    // database connection.
    PermilleProgress progress;

signals:
    void aboutToReset();
    void resetDone();
    // The row at a position changed (its Flag was written).
    void rowChanged(qint64 position);
    void currentChanged(qint64 position);

private:
    struct Page
    {
        QList<CandidateRow> rows;
        quint64 used = 0;
    };

    void listTable();
    void listHeld();
    void varyBestFirstHead();
    void closeQuietly();
    [[nodiscard]] QList<CandidateRow> readPage(qint64 start) const;
    void scrolled();

    static int progressHandler(void *self);
    int reportProgress();
    [[nodiscard]] bool keepGoing(int permille);

    static constexpr int PageSize = 64;
    // Progress is told this often, so a window repainting at each call
    // never waits 100 ms.
    static constexpr qint64 ReportEveryMs = 40;
    static constexpr int MaxPages = 32;

    Database *m_db = nullptr;
    std::shared_ptr<HeldCandidates> m_held;
    qint64 m_runToken = 0;
    CandidateQuery m_query;

    bool m_active = false;
    Mapping m_mapping = Mapping::None;
    qint64 m_count = 0;
    qint64 m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;

    mutable std::map<qint64, Page> m_pages;
    mutable quint64 m_useClock = 0;
    bool m_building = false;
    PositionMap m_map; // the rows in view order, when mapped

    // progress during a listing
    qint64 m_lastReport = 0;
    bool m_cancelled = false;
};

} // namespace orv
