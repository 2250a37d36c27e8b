// The window on a high-DPI screen: drawn at device pixel ratio 2 (the scale
// factor is set before the application starts, as a desktop would), every
// caption fits its control and the skin keeps its colours.
#include "TestSupport.h"

#include "ShortlistTable.h"
#include "Skin.h"
#include "UName.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

class TestHighDpi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    TFName *m_window = nullptr; // parked at the end, not deleted (Qt WebEngine)

    // The room a control gives its caption, in logical pixels.
    static QRect captionRoom(QWidget *w)
    {
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            const bool box = qobject_cast<QCheckBox *>(w) != nullptr;
            return w->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents,
                                              &option, w);
        }
        return w->contentsRect();
    }

    static QString caption(QWidget *w)
    {
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->wordWrap() ? QString() : l->text(); // a wrapped label makes its own room
        return {};
    }

    // Every visible caption of the page shown and the panels above it.
    QStringList clipped(QWidget *root) const
    {
        QStringList out;
        QList<QWidget *> controls = root->findChildren<QWidget *>();
        for (QWidget *w : std::as_const(controls)) {
            const QString text = caption(w);
            if (text.isEmpty() || !w->isVisible() || w->parentWidget()->inherits("QAbstractSpinBox"))
                continue;
            const QRect room = captionRoom(w);
            const QFontMetrics fm = w->fontMetrics();
            const QSize need(fm.horizontalAdvance(text), fm.height());
            if (need.width() > room.width() || need.height() > room.height() + fm.descent())
                out << u"%1 “%2” needs %3×%4, has %5×%6"_s.arg(w->objectName(), text)
                           .arg(need.width())
                           .arg(need.height())
                           .arg(room.width())
                           .arg(room.height());
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        makeDataFile(m_dir.filePath(u"data.db"_s));
        m_window = new TFName(m_dir.filePath(u"data.db"_s), m_dir.filePath(u"orvasel.txt"_s), &m_dialogs);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void drawnAtRatioTwo()
    {
        QCOMPARE(m_window->devicePixelRatio(), 2.0);
        const QPixmap shot = m_window->grab();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QCOMPARE(shot.size(), m_window->size() * 2);
    }

    void captionsFit_data()
    {
        QTest::addColumn<int>("page");
        for (int i = 0; i < m_window->suiPageControl1->count(); ++i)
            QTest::newRow(qPrintable(m_window->suiPageControl1->tabText(i))) << i;
    }
    void captionsFit()
    {
        QFETCH(int, page);
        m_window->suiPageControl1->setCurrentIndex(page);
        QTest::qWait(0);
        const QStringList bad = clipped(m_window);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(u"; "_s)));
        // Each page's tab shows its whole caption.
        QTabBar *tabs = m_window->suiPageControl1->tabBar();
        const QFontMetrics fm = tabs->fontMetrics();
        QVERIFY(fm.horizontalAdvance(tabs->tabText(page)) <= tabs->tabRect(page).width());
    }

    // The form's face and border, the grid's title cells: the skin's colours,
    // drawn over whole device pixels.
    void skinColours()
    {
        m_window->suiPageControl1->setCurrentIndex(0);
        const QImage shot = m_window->grab().toImage();
        // The form's edge is the border, the top panel the face.
        QCOMPARE(shot.pixelColor(0, shot.height() / 2), orv::skin::BorderColor);
        const QPoint face = m_window->Panel1->mapTo(m_window, QPoint(m_window->Panel1->width() - 4, 4)) * 2;
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 1)})
            QCOMPARE(shot.pixelColor(face + d), orv::skin::FaceColor);
    }

    void cleanupTestCase()
    {
        m_window->close();
        m_window->hide();
    }
};

int main(int argc, char **argv)
{
    // A screen of twice the pixels, before the application reads it.
    qputenv("QT_SCALE_FACTOR", "2");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(orv::appTitle());
    orv::WebAddresses::overrideAllBases(QStringLiteral("http://127.0.0.1:9"));
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_highdpi.moc"
