#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace orv {

class Session;

// The shortlist (已选择): the chosen full names, one a line, shown and edited
// in its memo and kept in the shortlist file, which is always written whole
// through a temporary file.
class ShortlistPanel : public QObject
{
    Q_OBJECT
public:
    ShortlistPanel(Session &session, QPlainTextEdit *memo, QObject *parent = nullptr);

    // The file's names into the memo; a missing file leaves it empty.
    void load();
    // A name chosen is added at the end, one un-chosen leaves with its last
    // line; then the file is written. A failed write throws, and the close
    // offers to write the memo again or elsewhere.
    void setChosen(const QString &fullName, bool chosen);
    // At the close: a shortlist the file did not take is written again,
    // elsewhere, or not, as the user answers.
    void saveAtClose();
    void selectAll();

    [[nodiscard]] QString text() const;
    [[nodiscard]] bool isUnsaved() const { return m_unsaved; }

private:
    Session &m_session;
    QPlainTextEdit *m_memo;
    bool m_unsaved = false;
};

} // namespace orv
