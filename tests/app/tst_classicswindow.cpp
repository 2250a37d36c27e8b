// 诗词取名 in the window, offscreen: the button over the grid generates names
// from the lines of the chosen book, and a click on a name shows its source
// line with the name's characters picked out.
#include "TestSupport.h"

#include "../classics/ClassicsFixture.h"
#include "CandidateModel.h"
#include "PoemSourceView.h"
#include "Skin.h"
#include "UName.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestClassicsWindow : public QObject
{
    Q_OBJECT

    QStringList column(const QString &sql) const { return firstColumn(m_path, sql); }

    // Clicks the grid's row showing the given name; false when none does.
    static bool clickName(TFName &w, const QString &given)
    {
        for (int row = 0; row < w.DataSource1->rowCount(); ++row) {
            const QModelIndex index = w.DataSource1->index(row, 0);
            if (index.data().toString() == given) {
                QTest::mouseClick(w.suiDBGrid1->viewport(), Qt::LeftButton, {},
                                  w.suiDBGrid1->visualRect(index).center());
                return true;
            }
        }
        return false;
    }

    // The names the grid lists, in its order.
    static QStringList gridNames(TFName &w)
    {
        QStringList out;
        for (qint64 p = 0; p < w.ADOQuery2.rowCount(); ++p)
            out << w.ADOQuery2.row(p).name;
        return out;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(u"data.db"_s);
        fixture::writeClassicsFixture(m_path);
    }

    void generatesAndShowsTheSource()
    {
        ScriptedDialogs dialogs;
        TFName w(m_path, m_dir->filePath(u"orvasel.txt"_s), &dialogs);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *generate = w.findChild<QPushButton *>(u"bClassics"_s);
        auto *book = w.findChild<QComboBox *>(u"cbClassicsBook"_s);
        auto *source = w.findChild<QLabel *>(u"lPoemSource"_s);
        QVERIFY(generate && book && source);

        w.suiEdit1->setText(u"欧阳"_s);
        w.suiSpinEdit1->setValue(2);
        book->setCurrentIndex(book->findText(u"诗经"_s));
        dialogs.answers = {true};
        generate->click();
        QCOMPARE(dialogs.texts(u"error"_s), QStringList{});
        QCOMPARE(dialogs.texts(u"inform"_s), QStringList{});
        // Only the 诗经 lines, best first as found; nothing written to tName.
        QCOMPARE(column(u"SELECT count(*) FROM tName"_s), QStringList{u"0"_s});
        const QStringList names = gridNames(w);
        QVERIFY(names.contains(u"淑女"_s));
        QVERIFY(!names.contains(u"子归"_s)); // 子 is a piece of the line's word 之子
        QVERIFY(!names.contains(u"明月"_s));
        QCOMPARE(w.ADOQuery2.rowCount(), names.size());
        QCOMPARE(w.DataSource1->index(0, 0).data().toString(), names.first());
        for (qint64 p = 1; p < w.ADOQuery2.rowCount(); ++p)
            QVERIFY(w.ADOQuery2.row(p - 1).score.toInt() >= w.ADOQuery2.row(p).score.toInt());
        QCOMPARE(column(u"SELECT word FROM TXing"_s), QStringList{u"欧阳"_s});

        QVERIFY(clickName(w, u"淑女"_s));
        QCOMPARE(w.Edit1->text(), u"欧阳淑女"_s);
        const QString text = source->text();
        QVERIFY2(text.contains(u"诗经 · 关雎"_s), qPrintable(text));
        QVERIFY2(text.contains(u"窈窕<b><font color=\"#d00000\">淑</font></b><b><font color=\"#d00000\">女</font></b>"_s),
                 qPrintable(text));
        QVERIFY2(!text.contains(u"共"_s), qPrintable(text)); // one 诗经 line holds it

        // Every book: the same name counts its three lines.
        book->setCurrentIndex(0);
        dialogs.answers = {true};
        generate->click();
        QVERIFY(gridNames(w).contains(u"明月"_s));
        QVERIFY(clickName(w, u"淑女"_s));
        QVERIFY2(source->text().contains(u"共 3 句"_s), qPrintable(source->text()));

        // A name of another mode has no source.
        dialogs.answers = {true};
        w.suiButton4->click();
        QVERIFY(w.ADOQuery2.rowCount() > 0);
        QCOMPARE(source->text(), QString()); // the line of a name no longer listed is gone
        QVERIFY(clickName(w, w.DataSource1->index(0, 0).data().toString()));
        QCOMPARE(source->text(), QString());
    }

    void sourceHtml_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("author");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("html");
        const QString red = u"<b><font color=\"#d00000\">%1</font></b>"_s;
        QTest::newRow("adjacent pair") << u"清风"_s << u"某人"_s << 1
            << u"出自 唐诗三百首 · 清夜 · 某人：明月%1%2"_s.arg(red.arg(u"清"_s), red.arg(u"风"_s));
        QTest::newRow("pair apart, no author") << u"明清"_s << QString() << 2
            << u"出自 唐诗三百首 · 清夜：%1月%2风（共 2 句有这个名字）"_s.arg(red.arg(u"明"_s), red.arg(u"清"_s));
        QTest::newRow("one character") << u"月"_s << QString() << 1
            << u"出自 唐诗三百首 · 清夜：明%1清风"_s.arg(red.arg(u"月"_s));
    }
    void sourceHtml()
    {
        QFETCH(QString, given);
        QFETCH(QString, author);
        QFETCH(int, lines);
        QFETCH(QString, html);
        const orv::classics::CandidateSource source{given, {1, u"唐诗三百首"_s, u"清夜"_s, author, u"明月清风"_s}, lines};
        QCOMPARE(orv::PoemSourceView::sourceHtml(source), html);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

ORVASEL_GUI_TEST_MAIN(TestClassicsWindow)
#include "tst_classicswindow.moc"
