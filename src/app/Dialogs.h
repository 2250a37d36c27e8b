#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orv {

// The application's title: the task-bar name and the caption of its message boxes.
inline QString appTitle()
{
    return QStringLiteral("电脑Orvasel");
}

// Loads Qt's own Chinese translations (the standard buttons read 是, 否, 确定)
// into the application; false when the system has none installed.
bool installChineseTranslations();

// The text the default error display shows: the message, with a full stop
// appended when it is not empty and its last character sorts after "." (and
// is not the Chinese full stop "。").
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
    // A problem told in a sentence of our own (what happened, what to do),
    // with the lower layer's text as detail.
    virtual void showProblem(const QString &text, const QString &detail) { showError(text + QStringLiteral("\n\n") + detail); }
    // A question with buttons of its own; the index of the answer, -1 when
    // the box was closed without one.
    virtual int choose(const QString &text, const QString &detail, const QStringList &choices)
    {
        Q_UNUSED(text);
        Q_UNUSED(detail);
        Q_UNUSED(choices);
        return -1;
    }
    // A file to save to; an empty text when none was chosen.
    virtual QString saveFileName(const QString &caption, const QString &suggested)
    {
        Q_UNUSED(caption);
        Q_UNUSED(suggested);
        return {};
    }
};

// Real message boxes over a parent window.
class MessageBoxDialogs : public Dialogs
{
public:
    explicit MessageBoxDialogs(QWidget *parent) : m_parent(parent) {}
    bool confirm(const QString &text, const QString &caption) override;
    void inform(const QString &text) override;
    void showError(const QString &text) override;
    void showProblem(const QString &text, const QString &detail) override;
    int choose(const QString &text, const QString &detail, const QStringList &choices) override;
    QString saveFileName(const QString &caption, const QString &suggested) override;

private:
    QWidget *m_parent;
};

} // namespace orv
