/*
 * Feeds the memo's lines, with the flag and element fields, to ImportMemoLines on the session's
 * database. The lines it keeps go back into the memo. WordDesc2 reports each failure in its own
 * dialog; every other format throws them together as one Error.
 */
#include "WordListPage.h"

#include "Dialogs.h"
#include "Error.h"
#include "Session.h"
#include "WordListImport.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace orv {

WordListPage::WordListPage(Session &session, const Widgets &widgets, QObject *parent)
    : QObject(parent), m_session(session), m_w(widgets)
{
}

void WordListPage::import(WordListFormat format)
{
    // The importer writes to the database, so the connection is opened first if it is closed.
    m_session.ensureOpen();
    const auto result = ImportMemoLines(m_session.db, format, m_w.lines->toPlainText().split(u'\n'),
                                        m_w.flag->text(), m_w.element->text());
    // The memo is refilled before any failure is reported, so it holds the kept lines even when an
    // Error is thrown.
    m_w.lines->setPlainText(result.keptLines.join(u'\n'));
    if (result.failures.isEmpty())
        return;
    if (format == WordListFormat::WordDesc2) {
        for (const QString &failure : result.failures)
            m_session.dialogs().inform(failure);
        return;
    }
    throw Error(result.failures.join(u'\n'));
}

void WordListPage::selectAll()
{
    m_w.lines->selectAll();
}

} // namespace orv
