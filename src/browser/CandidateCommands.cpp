#include "CandidateCommands.h"

#include "CandidateDetails.h"
#include "CandidateView.h"
#include "Database.h"
#include "Query.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The text is matched as it is: % _ and the escape character stand for themselves.
const QString SearchCondition = u"Name LIKE ?1 ESCAPE '\\' OR py LIKE ?1 ESCAPE '\\' OR wuxing LIKE ?1 ESCAPE '\\'"
                                " OR py1 LIKE ?1 ESCAPE '\\'"_s;

QString orderColumn(SortKey key)
{
    switch (key) {
    case SortKey::Name: return u"name"_s;
    case SortKey::Py: return u"py"_s;
    case SortKey::Py1: return u"py1"_s;
    case SortKey::Wuxing: return u"wuxing"_s;
    case SortKey::Strokes: return u"strokes"_s;
    case SortKey::Xiong: return u"xiong"_s;
    case SortKey::Score: return u"score desc"_s;
    }
    return u"name"_s;
}

QString pattern(const QString &text)
{
    QString literal = text;
    literal.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u"%"_s + literal + u"%"_s;
}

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
    view.close();
    view.setQuery(SearchCondition, {pattern(text)}, QString());
    view.open();
}

void sortCandidates(CandidateView &view, SortKey key, const QString &searchText)
{
    view.close();
    if (searchText.isEmpty() || searchText == QStringView(SearchPlaceholder))
        view.setQuery(QString(), {}, orderColumn(key));
    else
        view.setQuery(SearchCondition, {pattern(searchText)}, orderColumn(key));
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

void nextSound(CandidateView &view, Query &soundQuery, const std::function<void()> &pump)
{
    if (!view.hasCurrentRow() || view.eof())
        return;
    const QString c = firstCharacter(view.currentRow().name);
    soundQuery.close();
    soundQuery.setSql(u"select * from tWord where Word = ?"_s, {c});
    soundQuery.open();
    const QString sound = soundQuery.eof() ? QString() : soundQuery.fieldText(u"py1"_s);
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
