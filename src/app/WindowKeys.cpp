// The window's keys: each drives a control and says so in its tooltip.
#include "UName.h"

#include "CandidateBrowser.h"
#include "Skin.h"

#include <QApplication>
#include <QLineEdit>
#include <QShortcut>

using namespace Qt::StringLiterals;

void TFName::bindKeys()
{
    suiButton1->setToolTip(u"生成名子（在姓名框按回车）"_s);
    suiEdit1->setToolTip(u"姓（按回车生成名子）"_s);
    suiButton3->setToolTip(u"中断生成（Esc）"_s);
    Edit4->setToolTip(u"要查的字或者拼音（Ctrl+F 到这里）"_s);
    suiButton2->setToolTip(u"查询含有这个字或拼音的名字（F3 查下一个）"_s);

    // A disabled button ignores click(): Enter during a run does nothing.
    connect(suiEdit1, &QLineEdit::returnPressed, suiButton1, &QPushButton::click);
    // Window keys: a modal dialog is another window, and its keys are its own;
    // the check covers a dialog shown by the window's own code during a run.
    auto key = [this](const QKeySequence &sequence, const std::function<void()> &act) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this, act] {
            if (!QApplication::activeModalWidget())
                guarded(act);
        });
    };
    key(QKeySequence(Qt::Key_Escape), [this] { suiButton3->click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        Edit4->setFocus(Qt::ShortcutFocusReason);
        Edit4->selectAll();
    });
    key(QKeySequence(Qt::Key_F3), [this] { m_browser->findNext(); });
    // Ctrl+Q closes the window as its title bar's close button does (the
    // running run asked about, the file compacted).
    key(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
}
