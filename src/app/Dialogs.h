#pragma once

#include <QString>

class QWidget;

namespace orv {

// The application's title: the task-bar name and the caption of its message boxes.
inline QString appTitle()
{
    return QStringLiteral("电脑Orvasel");
}

// The text the default error display shows: the message, with a full stop
// appended when it is not empty and its last character sorts after ".".
QString errorDisplayText(const QString &message);

// Every dialog of the window goes through this interface, so tests answer them.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A Yes/No question without an icon; true for Yes.
    virtual bool confirm(const QString &text, const QString &caption) = 0;
    // A plain message with one OK button, captioned with the application title.
    virtual void inform(const QString &text) = 0;
    // The default error display: a stop icon, the application title, the text.
    virtual void showError(const QString &text) = 0;
};

// Real message boxes over a parent window.
class MessageBoxDialogs : public Dialogs
{
public:
    explicit MessageBoxDialogs(QWidget *parent) : m_parent(parent) {}
    bool confirm(const QString &text, const QString &caption) override;
    void inform(const QString &text) override;
    void showError(const QString &text) override;

private:
    QWidget *m_parent;
};

} // namespace orv
