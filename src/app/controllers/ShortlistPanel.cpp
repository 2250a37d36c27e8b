/*
 * Keeps the shortlist memo and the shortlist file in step. load fills the memo from the file.
 * setChosen edits the memo through a text cursor and then writes the whole text. saveAtClose
 * repeats a write that did not go through. m_unsaved is set before each write and cleared only
 * after the write returns, so a write that throws leaves it true for saveAtClose to find.
 */
#include "ShortlistPanel.h"

#include "Dialogs.h"
#include "Error.h"
#include "Session.h"
#include "Shortlist.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace orv {

ShortlistPanel::ShortlistPanel(Session &session, QPlainTextEdit *memo, QObject *parent)
    : QObject(parent), m_session(session), m_memo(memo)
{
}

void ShortlistPanel::load()
{
    if (QFile::exists(m_session.shortlistFile()))
        m_memo->setPlainText(readShortlist(m_session.shortlistFile()).join(u'\n'));
}

QString ShortlistPanel::text() const
{
    return m_memo->toPlainText();
}

void ShortlistPanel::setChosen(const QString &fullName, bool chosen)
{
    // Edited as typing would, so the memo keeps its undo history.
    const QString before = text();
    QTextCursor cursor(m_memo->document());
    if (chosen) {
        cursor.movePosition(QTextCursor::End);
        // appendShortlistLine returns the whole new text; only what lies past the old text's
        // length is inserted at the end, so the edit is a single append.
        cursor.insertText(appendShortlistLine(before, fullName).mid(before.size()));
    } else if (const std::optional<QString> without = removeLastShortlistLine(before, fullName)) {
        // Replacing the selected whole document keeps the removal one undoable edit.
        cursor.select(QTextCursor::Document);
        cursor.insertText(*without);
    }
    m_unsaved = true;
    writeShortlist(m_session.shortlistFile(), text());
    m_unsaved = false;
}

void ShortlistPanel::saveAtClose()
{
    Dialogs &dialogs = m_session.dialogs();
    QString detail;
    // Loops until a write succeeds or the user stops. Answer 0 tries again; answer 1 asks for
    // another file, and an empty name goes back to the question. A failed write there shows the
    // problem and also asks again.
    while (m_unsaved) {
        try {
            writeShortlist(m_session.shortlistFile(), text());
            m_unsaved = false;
            return;
        } catch (const Error &e) {
            detail = e.message();
        }
        const int answer = dialogs.choose(u"“已选择”页的名单还没有写进文件 %1。要再试一次，还是另存到别处？"_s.arg(
                                              QDir::toNativeSeparators(m_session.shortlistFile())),
                                          detail, {u"再试一次"_s, u"另存为…"_s, u"不保存"_s});
        if (answer == 1) {
            const QString other = dialogs.saveFileName(u"另存“已选择”名单"_s, QDir::homePath() + u"/orvasel.txt"_s);
            if (other.isEmpty())
                continue;
            try {
                writeShortlist(other, text());
                return;
            } catch (const Error &e) {
                dialogs.showProblem(u"名单没能写入文件 %1。"_s.arg(QDir::toNativeSeparators(other)), e.message());
            }
        } else if (answer != 0) {
            // Any answer other than 0 or 1 ends without writing.
            return; // not saved, as asked
        }
    }
}

void ShortlistPanel::selectAll()
{
    m_memo->selectAll();
}

} // namespace orv
