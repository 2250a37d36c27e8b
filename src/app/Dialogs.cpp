/*
 * Loads Qt's Chinese translations, fixes the full stop of error texts, and implements Dialogs with
 * modal QMessageBox and QFileDialog calls over m_parent.
 */
#include "Dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace orv {

bool installChineseTranslations()
{
    // Parented to the application, which then owns it; on a failed load it is deleted at once.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

// Compares code units, for example "failed" or "code 3" get a '.', while a text ending in '!' or
// '。' stays as it is.
QString errorDisplayText(const QString &message)
{
    // A sentence of our own already ends with its Chinese full stop.
    if (!message.isEmpty() && message.back() > QLatin1Char('.') && message.back() != u'。')
        return message + QLatin1Char('.');
    return message;
}

bool MessageBoxDialogs::confirm(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    // Closing the box counts as No.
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

void MessageBoxDialogs::showProblem(const QString &text, const QString &detail)
{
    QMessageBox box(QMessageBox::Warning, appTitle(), text, QMessageBox::Ok, m_parent);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}

int MessageBoxDialogs::choose(const QString &text, const QString &detail, const QStringList &choices)
{
    QMessageBox box(QMessageBox::Warning, appTitle(), text, QMessageBox::NoButton, m_parent);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    QList<QAbstractButton *> buttons;
    for (const QString &choice : choices)
        buttons << box.addButton(choice, QMessageBox::AcceptRole);
    box.exec();
    // -1 when the box closed without a click on one of the added buttons.
    return int(buttons.indexOf(box.clickedButton()));
}

QString MessageBoxDialogs::saveFileName(const QString &caption, const QString &suggested)
{
    return QFileDialog::getSaveFileName(m_parent, caption, suggested, u"文本文件 (*.txt);;所有文件 (*)"_s);
}

} // namespace orv
