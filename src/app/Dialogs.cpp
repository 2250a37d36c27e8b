#include "Dialogs.h"

#include <QMessageBox>

namespace orv {

QString errorDisplayText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

bool MessageBoxDialogs::confirm(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxDialogs::inform(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, appTitle(), text, QMessageBox::Ok, m_parent);
    box.exec();
}

void MessageBoxDialogs::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, appTitle(), errorDisplayText(text), QMessageBox::Ok, m_parent);
    box.exec();
}

} // namespace orv
