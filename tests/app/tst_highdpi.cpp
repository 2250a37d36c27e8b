// The window on a scaled screen with the desktop's own text size, as a
// desktop would set them before the application starts. Two screens, chosen by
// ORVASEL_TEST_SCREEN ("width height ratio desktop-points"): a roomy one at
// device pixel ratio 2 with 12-point desktop text, where Orvasel's text and
// layout grow with the desktop's; and 1366×768 at 150 % with the usual 9
// points, where the window must shrink to fit. On both the window lies on the
// screen, every caption fits its control and the skin keeps its colours.
#include "TestSupport.h"

#include "ShortlistTable.h"
#include "Skin.h"
#include "UName.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>

using namespace Qt::StringLiterals;

class TestHighDpi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    TFName *m_window = nullptr; // parked at the end, not deleted (Qt WebEngine)

    static double ratio() { return qgetenv("ORVASEL_TEST_SCREEN").split(' ').at(2).toDouble(); }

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

    void drawnAtTheScreensRatio()
    {
        QCOMPARE(m_window->devicePixelRatio(), ratio());
        const QPixmap shot = m_window->grab();
        QCOMPARE(shot.devicePixelRatio(), ratio());
        QCOMPARE(shot.size(), m_window->size() * ratio());
    }

    // The whole window on the screen's free area; the text in points, grown
    // with the desktop's text where the screen has room for the larger window.
    void fitsTheScreen()
    {
        const QRect room = m_window->screen()->availableGeometry();
        QVERIFY2(room.contains(m_window->frameGeometry()),
                 qPrintable(u"%1,%2 %3×%4"_s.arg(m_window->x()).arg(m_window->y()).arg(m_window->width())
                                .arg(m_window->height())));
        const QFont font = m_window->font();
        QCOMPARE(font.pixelSize(), -1);
        const bool roomy = room.width() >= 1000 && room.height() >= 700;
        if (roomy) {
            // 12-point desktop text: a third larger, the form with it.
            QCOMPARE(font.pointSizeF(), 11.0);
            QCOMPARE(m_window->size(), QSize(992, 684));
            QCOMPARE(m_window->Panel1->height(), 220);
        } else {
            QCOMPARE(font.pointSizeF(), 8.25);
            QCOMPARE(m_window->width(), 744);
            QVERIFY(m_window->suiDBGrid1->height() > 5 * m_window->suiDBGrid1->verticalHeader()->defaultSectionSize());
        }
        // The top panel's controls all inside it (the design lets the memo and
        // 选中 run 3 pixels under the form's right edge).
        const int edge = orv::skin::scaled(3);
        for (QWidget *w : m_window->Panel1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(m_window->Panel1->rect().contains(w->geometry().adjusted(0, 0, -edge, 0)),
                     qPrintable(w->objectName()));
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
        const QPoint face = m_window->Panel1->mapTo(m_window, QPoint(m_window->Panel1->width() - 4, 4)) * ratio();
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
    // The screen, before the application reads it (the offscreen platform's
    // screen description): its pixels, and the dots per inch a desktop sets
    // for its scaling.
    const QList<QByteArray> screen = qgetenv("ORVASEL_TEST_SCREEN").split(' ');
    if (screen.size() != 4) {
        qCritical("ORVASEL_TEST_SCREEN wants \"width height ratio desktop-points\"");
        return 2;
    }
    QTemporaryFile config;
    if (!config.open())
        return 2;
    config.write("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " + screen[0] +
                 ", \"height\": " + screen[1] + ", \"logicalDpi\": " + QByteArray::number(96 * screen[2].toDouble()) + "}]}");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QFont desktop = QApplication::font();
    desktop.setPointSizeF(screen[3].toDouble());
    QApplication::setFont(desktop);
    QApplication::setApplicationName(orv::appTitle());
    orv::WebAddresses::overrideAllBases(QStringLiteral("http://127.0.0.1:9"));
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_highdpi.moc"
