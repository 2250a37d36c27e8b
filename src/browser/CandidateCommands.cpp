#include "CandidateCommands.h"

#include "CandidateDetails.h"
#include "CandidateView.h"
#include "Database.h"
#include "Schema.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Moves to a position found by a loop over the rows: one move, one
// after-scroll, with the end flag as the loop left it.
void land(CandidateView &view, qint64 position, bool atEnd, bool atBeginning)
{
    if (atEnd) {
        view.last();
    } else if (atBeginning) {
        view.first();
    } else {
        view.setCurrentPosition(position);
    }
}

} // namespace

void searchCandidates(CandidateView &view, const QString &text)
{
    CandidateQuery query;
    query.search = text;
    query.chosenOnly = view.chosenOnly();
    view.setQuery(query);
    view.open();
}

void sortCandidates(CandidateView &view, CandidateOrder order, const QString &searchText, bool avoidCommon)
{
    CandidateQuery query = order == CandidateOrder::Score ? CandidateQuery::bestFirst() : CandidateQuery::ordered(order);
    query.avoidCommon = avoidCommon && query.descending;
    if (!searchText.isEmpty() && searchText != QStringView(SearchPlaceholder))
        query.search = searchText;
    query.chosenOnly = view.chosenOnly();
    view.setQuery(query);
    view.open();
}

void nextCharacter(CandidateView &view)
{
    if (!view.hasCurrentRow())
        return;
    if (view.eof())
        return; // already past the last row: there is nothing further
    const QString c = firstCharacter(view.currentRow().name);
    qint64 p = view.currentPosition();
    const qint64 count = view.rowCount();
    while (firstCharacter(view.row(p).name) == c) {
        if (p + 1 >= count) {
            land(view, p, true, false);
            return;
        }
        ++p;
    }
    if (p != view.currentPosition())
        land(view, p, false, false);
}

void previousCharacter(CandidateView &view)
{
    if (!view.hasCurrentRow() || view.bof())
        return;
    const QString c = firstCharacter(view.currentRow().name);
    qint64 p = view.currentPosition();
    while (firstCharacter(view.row(p).name) == c) {
        if (p == 0) {
            land(view, 0, false, true);
            return;
        }
        --p;
    }
    if (p != view.currentPosition())
        land(view, p, false, false);
}

void nextSound(CandidateView &view, Database &dictionary, const std::function<void()> &pump)
{
    if (!view.hasCurrentRow() || view.eof())
        return;
    const QString c = firstCharacter(view.currentRow().name);
    Statement reading = dictionary.prepare(u"select py1 from tWord where Word = ?"_s);
    reading.bind(1, c);
    const QString sound = reading.step() ? reading.text(0) : QString();
    if (sound.isEmpty())
        return; // contained in nothing
    CandidateView *const v = &view;
    const qint64 count = view.rowCount();
    qint64 p = view.currentPosition();
    QElapsedTimer sincePump;
    sincePump.start();
    while (view.row(p).py1.contains(sound)) {
        if (p + 1 >= count) {
            land(view, p, true, false);
            return;
        }
        ++p;
        if (pump && sincePump.elapsed() >= 50) {
            // Shows where the step has got to, then lets the window breathe.
            view.setCurrentPosition(p);
            pump();
            sincePump.restart();
            if (!v->isActive() || v->currentPosition() != p || v->rowCount() != count)
                return; // the view was moved or reopened meanwhile
        }
    }
    if (p != view.currentPosition())
        land(view, p, false, false);
}

bool currentRowGone(const CandidateView &view)
{
    if (!view.hasCurrentRow())
        return false;
    const CandidateRow row = view.currentRow();
    if (!row.isValid())
        return false;
    // Every run records a token as it begins: the list is gone when the file
    // records another run, or none. A file from before held runs keeps them;
    // one from before tokens has its tName rows compared one by one.
    Database &db = *view.database();
    if (view.held() && !Schema::hasTable(db, u"tRun"_s))
        return false;
    const qint64 recorded = Schema::recordedRunToken(db);
    if (view.held() || view.runToken() != 0 || recorded != 0)
        return recorded != view.runToken();
    Statement now = view.database()->prepare(u"SELECT Name, PY FROM tName WHERE id=?"_s);
    now.bind(1, row.id);
    return !now.step() || now.text(0) != row.name || now.text(1) != row.py;
}

std::optional<QString> toggleChosen(CandidateView &view)
{
    if (!view.hasCurrentRow())
        return std::nullopt;
    const CandidateRow row = view.currentRow();
    if (!row.isValid())
        return std::nullopt;
    view.setFlag(view.currentPosition(), !row.flag);
    return row.name;
}

} // namespace orv
