// The window at 125, 150 and 200 %: everything as large, the picture drawn again sharp, the
// bars found where they are drawn; the size kept for the next start and for batch pictures.
#include "support/program.h"
#include "support/window.h"
#include "views/figuresdialog.h"
#include "views/historywindow.h"
#include "window/canvaswidget.h"
#include "window/controls.h"
#include "window/mainwindow.h"
#include "window/placement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChartView>
#include <array>
#include <map>

using support::pixel;
using support::press;

namespace {

QImage plain(const QImage &image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDevicePixelRatio(1.0);
    return rgb;
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

private slots:
    // Every control, its font and the picture grow by the zoom; at 100 % all is as it was.
    // Where a window goes: beside the main window where there is room, never over it when it
    // fits anywhere; a window is moved back onto the screen, never resized.
    void placement_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("beside");
        const QSize panel(600, 400);
        QTest::addRow("right") << QRect(0, 0, 700, 450) << panel << QPoint(700, 0);
        QTest::addRow("right, exactly") << QRect(0, 0, 766, 300) << panel << QPoint(766, 0);
        QTest::addRow("right, top kept on screen")
            << QRect(100, 500, 600, 250) << panel << QPoint(700, 368);
        QTest::addRow("left") << QRect(766, 100, 600, 400) << QSize(500, 300) << QPoint(266, 100);
        QTest::addRow("below") << QRect(0, 0, 1366, 400) << QSize(500, 300) << QPoint(0, 400);
        QTest::addRow("above") << QRect(0, 400, 1366, 368) << QSize(500, 300) << QPoint(0, 100);
        QTest::addRow("nowhere whole: the roomiest side, on screen")
            << QRect(500, 0, 700, 450) << panel << QPoint(0, 0);
    }

    void placement()
    {
        QFETCH(QRect, main);
        QFETCH(QSize, size);
        QFETCH(QPoint, beside);
        const QRect screen(0, 0, 1366, 768);
        QCOMPARE(placement::beside(main, size, screen), beside);
    }

    // A window that may shrink: whole beside the main window where it fits, else as large as
    // the roomiest side allows, down to its least size; below that, at its least size where
    // `beside` puts it.
    void placementShrinking_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("least");
        QTest::addColumn<QRect>("placed");
        const QRect centred(300, 100, 700, 450);
        QTest::addRow("whole, right")
            << QRect(0, 0, 700, 450) << QSize(300, 200) << QRect(700, 0, 600, 400);
        // Below is the largest room: 1366 x 218, against 366 x 768 right and 300 x 768 left.
        QTest::addRow("shrunk below") << centred << QSize(300, 200) << QRect(300, 550, 600, 218);
        QTest::addRow("too small: least size, on screen")
            << QRect(300, 100, 700, 600) << QSize(400, 300) << QRect(966, 100, 400, 300);
    }

    void placementShrinking()
    {
        QFETCH(QRect, main);
        QFETCH(QSize, least);
        QFETCH(QRect, placed);
        const QRect screen(0, 0, 1366, 768);
        QCOMPARE(placement::besideShrinking(main, QSize(600, 400), least, screen), placed);
    }

    void placedOnScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("onScreen");
        QTest::addRow("on it") << QRect(10, 20, 694, 442) << QPoint(10, 20);
        QTest::addRow("off right and below") << QRect(1000, 500, 694, 442) << QPoint(672, 326);
        QTest::addRow("off left and above") << QRect(-300, -40, 694, 442) << QPoint(0, 0);
        QTest::addRow("larger than the screen") << QRect(-50, -20, 1400, 900) << QPoint(0, 0);
        QTest::addRow("on a second screen's part")
            << QRect(1500, 100, 694, 442) << QPoint(672, 100);
    }

    void placedOnScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QPoint, onScreen);
        QCOMPARE(placement::onScreen(frame, QRect(0, 0, 1366, 768)), onScreen);
    }

    // Only the sizes whose window (with its frame, and the panel when shown) fits on the screen
    // are offered; the others say why. Worked out by hand for the two screens the tests run on:
    // 694 x 442 at 100 %, the panel 560 wide, a frame of 8 x 34 before the window is shown.
    void offeredSizesFitTheScreen()
    {
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        const bool laptop = screen == QSize(1366, 768);
        QVERIFY2(laptop || screen == QSize(1920, 1080), "a screen the test knows");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo-wuerfel.conf"));
        Settings(path).setZoom(200);
        MainWindow window{Settings(path)};
        const auto offered = [&window] {
            QList<int> steps;
            for (QAction *choice :
                 window.canvasMenu()->findChild<QMenu *>(QStringLiteral("menu_Groesse"))->actions())
                if (choice->isCheckable() && choice->isEnabled())
                    steps << choice->data().toInt();
            return steps;
        };
        // 200 % is 1388 x 884 and a frame: on the laptop, the start brings it down to 150 %.
        QCOMPARE(window.zoom(), laptop ? 150 : 200);
        QCOMPARE(offered(),
                 laptop ? (QList<int>{100, 125, 150}) : (QList<int>{100, 125, 150, 200}));
        if (laptop) {
            QAction *tooLarge = nullptr;
            for (QAction *choice :
                 window.canvasMenu()->findChild<QMenu *>(QStringLiteral("menu_Groesse"))->actions())
                if (choice->data().toInt() == 200)
                    tooLarge = choice;
            QCOMPARE(tooLarge->toolTip(),
                     QStringLiteral("Zu groß für diesen Bildschirm: das Fenster bräuchte 1396 × "
                                    "918 Pixel, frei sind 1366 × 768."));
            window.stepZoom(+1);
            QCOMPARE(window.zoom(), 150);
        }
        // With the panel the window is wider: 1254 at 100 %, 1568 at 125 %, 1881 at 150 %.
        window.setHistoryPanelShown(true, false);
        QCOMPARE(window.zoom(), laptop ? 100 : 150);
        QCOMPARE(offered(), laptop ? (QList<int>{100}) : (QList<int>{100, 125, 150}));
        // Where only the panel makes a size too wide, its tooltip says so.
        const auto tip = [&window](int percent) {
            for (QAction *choice :
                 window.canvasMenu()->findChild<QMenu *>(QStringLiteral("menu_Groesse"))->actions())
                if (choice->isCheckable() && choice->data().toInt() == percent)
                    return choice->toolTip();
            return QString();
        };
        const QString withoutPanel =
            QStringLiteral(" Ohne „Verlauf neben dem Bild“ (F9) passt es.");
        if (laptop) {
            QCOMPARE(tip(125), QStringLiteral("Zu groß für diesen Bildschirm: das Fenster bräuchte "
                                              "1576 × 587 Pixel, frei sind 1366 × 768.") +
                                   withoutPanel);
            QCOMPARE(tip(200), QStringLiteral("Zu groß für diesen Bildschirm: das Fenster bräuchte "
                                              "2516 × 918 Pixel, frei sind 1366 × 768."));
        } else {
            QCOMPARE(tip(200), QStringLiteral("Zu groß für diesen Bildschirm: das Fenster bräuchte "
                                              "2516 × 918 Pixel, frei sind 1920 × 1080.") +
                                   withoutPanel);
        }
        // Closed again, the panel gives back the size chosen, as far as the screen holds it.
        window.setHistoryPanelShown(false, false);
        QCOMPARE(window.zoom(), laptop ? 150 : 200);
    }

    // Every window, dialog, menu, tooltip and plot of the program takes the zoom; a window
    // that would reach off the screen is moved back onto it. Closed, the program is at its own
    // size again.
    void zoomReachesEveryWindow()
    {
        const QFont base = QApplication::font();
        {
            MainWindow window{Settings()};
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.showFiguresDialog();
            window.sideWindows().show<HistoryWindow>();
            const QSize historyBefore = window.sideWindows().view<HistoryWindow>().size();
            window.move(1500, 900);
            window.setZoom(150, false);
            QCOMPARE(QApplication::font().pointSizeF(), base.pointSizeF() * 1.5);
            QCOMPARE(QToolTip::font().pointSizeF(), base.pointSizeF() * 1.5);
            QCOMPARE(window.figuresDialog().font().pointSizeF(), base.pointSizeF() * 1.5);
            QCOMPARE(window.canvasMenu()->font().pointSizeF(), base.pointSizeF() * 1.5);
            QCOMPARE(window.sideWindows().view<HistoryWindow>().size(), historyBefore * 1.5);
            const auto *plot = window.sideWindows().view<HistoryWindow>().findChild<QChartView *>(
                QStringLiteral("plot_Haeufigkeiten"));
            QCOMPARE(plot->chart()->axes().constFirst()->labelsFont().pointSizeF(),
                     base.pointSizeF() * 1.5);
            const QRect screen = window.screen()->availableGeometry();
            QTRY_VERIFY(screen.contains(window.frameGeometry()));
        }
        QCOMPARE(QApplication::font(), base);
    }

    void wholeWindowScales_data()
    {
        QTest::addColumn<int>("percent");
        for (const int percent : MainWindow::kZoomSteps)
            QTest::addRow("%d %%", percent) << percent;
    }

    void wholeWindowScales()
    {
        QFETCH(int, percent);
        MainWindow window{Settings()};
        press(window, QStringLiteral("2 Würfel"));
        const QImage before = plain(window.document().canvas().image());
        window.setZoom(percent, false);
        const qreal zoom = percent / 100.0;
        const QSize size(qRound(694 * zoom), qRound(442 * zoom));
        QCOMPARE(window.size(), size);
        QCOMPARE(window.minimumSize(), window.maximumSize()); // still fixed
        QCOMPARE(window.canvasWidget().size(), size);
        QCOMPARE(window.document().canvas().image().size(), size);
        // Three controls' places, worked out by hand: the pixels at 100 % (twips / 15) times
        // the zoom, rounded half up.
        const std::map<int, std::array<QRect, 3>> places{
            {100, {QRect(544, 8, 65, 25), QRect(544, 384, 65, 41), QRect(448, 392, 81, 13)}},
            {125, {QRect(680, 10, 81, 31), QRect(680, 480, 81, 51), QRect(560, 490, 101, 16)}},
            {150, {QRect(816, 12, 98, 38), QRect(816, 576, 98, 62), QRect(672, 588, 122, 20)}},
            {200, {QRect(1088, 16, 130, 50), QRect(1088, 768, 130, 82), QRect(896, 784, 162, 26)}},
        };
        const char *names[] = {"cmd_2_W", "cmd_Halt", "check_alle_3"};
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(window.findControl(QString::fromUtf8(names[i]))->geometry(),
                     places.at(percent)[i]);
        QCOMPARE(window.findControl(QStringLiteral("cmd_2_W"))->font().pointSizeF(), 8.0 * zoom);
        QCOMPARE(window.findControl(QStringLiteral("txt_10_90_offs"))->font().pointSizeF(),
                 12.0 * zoom);
        if (percent == 100)
            QVERIFY(plain(window.document().canvas().image()) == before);
        // Back at 100 % the picture is the one drawn there.
        window.setZoom(100, false);
        QVERIFY(plain(window.document().canvas().image()) == before);
    }

    // The canvas draws at the screen's pixel ratio times the zoom, so it stays sharp on a
    // screen that scales too. ctest runs this once more on a screen scaled by 1.5.
    void canvasKeepsTheScreensRatio()
    {
        const qreal screen = qApp->devicePixelRatio();
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QCOMPARE(screen, 1.5);
        MainWindow window{Settings()};
        for (const int percent : {200, 125, 100, 150}) {
            window.setZoom(percent, false);
            QCOMPARE(window.document().canvas().devicePixelRatio(), screen * percent / 100.0);
        }
    }

    // The note over a waiting run grows with the zoom, its margin too: at 200 % its box's
    // black edge stands 12 pixels in, and nothing of it at 6.
    void noteGrowsWithTheZoom_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("edge");
        QTest::newRow("100 %") << 100 << 6;
        QTest::newRow("200 %") << 200 << 12;
    }

    void noteGrowsWithTheZoom()
    {
        QFETCH(int, percent);
        QFETCH(int, edge);
        MainWindow window{Settings()};
        window.setZoom(percent, false);
        window.setTempo(RunStack::Tempo::SingleStep, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("0 - 99"));
        window.document().runStack().nextStep();
        window.document().refreshNow();
        QVERIFY(!window.canvasWidget().note().isEmpty());
        const QImage shown = plain(window.canvasWidget().grab().toImage());
        const auto black = [&](int x, int y) { return qGray(shown.pixel(x, y)) < 60; };
        QVERIFY2(black(edge, edge + 10), "no edge where the margin ends");
        QVERIFY(!black(edge - 3, edge + 10));
        QVERIFY(!black(edge + 10, edge - 3));
        window.document().halt();
    }

    // At 200 % the mouse finds each bar under its own, larger, pixels; its tooltip and the
    // screen reader's extents stand where it is drawn now.
    void barsAreFoundWhereTheyAreDrawn()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("2 Würfel"));
        CanvasWidget &canvas = window.canvasWidget();
        const QPoint at = pixel(5100, 9500);
        canvas.pointAt(at);
        const QString text = canvas.currentText();
        QCOMPARE(text, QStringLiteral("tw III + tw IV, Summe 10: 6 von 36 = 16,67 %"));
        const QRect small = canvas.currentBarRect();

        window.setZoom(200, false);
        QCOMPARE(canvas.currentText(), text); // the current bar stays
        QCOMPARE(canvas.currentBarRect(), QRect(small.topLeft() * 2, small.size() * 2));
        canvas.pointAt(QPoint(-1, -1));
        QVERIFY(!canvas.currentBar());
        canvas.pointAt(at * 2 + QPoint(1, 1));
        QCOMPARE(canvas.currentText(), text);
        // The next bar right, 500 units on, is under the next column at this size only.
        canvas.pointAt(pixel(5600, 9500) * 2);
        QCOMPARE(canvas.currentText(),
                 QStringLiteral("tw III + tw IV, Summe 11: 3 von 36 = 8,33 %"));
        QCOMPARE(canvas.accessibleDescription(), canvas.currentText());
        QVERIFY(canvas.currentBarRect().contains(pixel(5600, 10100) * 2));
    }

    // What a chart draws is shown on the screen where it is drawn at this size: the widget
    // repaints all of it, not the part the picture covered at 100 %.
    void drawnPartIsRepaintedAtTheNewSize()
    {
        MainWindow window{Settings()};
        window.setZoom(200, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        struct PaintedRegion : QObject
        {
            QRegion region;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent *>(event)->region();
                return false;
            }
        } painted;
        window.canvasWidget().installEventFilter(&painted);
        press(window, QStringLiteral("2 Würfel"));
        window.document().refreshNow();
        QTRY_VERIFY(!painted.region.isEmpty());
        QCoreApplication::processEvents();
        // The lowest panel's bar of sum 10, and the top panel's name.
        QVERIFY(painted.region.contains(pixel(5100, 10100) * 2));
        QVERIFY(painted.region.contains(pixel(10300, 4100) * 2));
    }

    // The size is chosen in the menu or by Ctrl++, Ctrl+- and Ctrl+0, applied at once and
    // kept for the next start.
    void sizeIsChosenAndKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.conf"));
        {
            MainWindow window{Settings(path)};
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            auto *menu = window.canvasMenu()->findChild<QMenu *>(QStringLiteral("menu_Groesse"));
            QVERIFY(menu);
            QStringList entries;
            for (const QAction *action : menu->actions())
                if (!action->isSeparator())
                    entries << action->text();
            QCOMPARE(entries,
                     QStringList({"&100 %", "12&5 %", "15&0 %", "&200 %", "&Größer", "&Kleiner"}));
            menu->actions().at(2)->trigger();
            QCOMPARE(window.zoom(), 150);
            QTest::keySequence(&window, QKeySequence::ZoomIn);
            QCOMPARE(window.zoom(), 200);
            QTest::keySequence(&window, QKeySequence::ZoomIn); // no larger step
            QCOMPARE(window.zoom(), 200);
            QCOMPARE(window.width(), 1388);
            QTest::keySequence(&window, QKeySequence::ZoomOut);
            QCOMPARE(window.zoom(), 150);
            QVERIFY(menu->actions().at(2)->isChecked());
            QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_0));
            QCOMPARE(window.zoom(), 100);
            QTest::keySequence(&window, QKeySequence::ZoomOut); // no smaller step
            QCOMPARE(window.zoom(), 100);
            QTest::keySequence(&window, QKeySequence::ZoomIn);
            QCOMPARE(window.zoom(), 125);
        }
        MainWindow again{Settings(path)};
        QCOMPARE(again.zoom(), 125);
        QCOMPARE(again.width(), qRound(694 * 1.25));
        QCOMPARE(Settings(path).zoom(), 125);
    }

    // A size in the settings file that the menu does not offer becomes the nearest one it does.
    void keptSizeIsOneTheMenuOffers_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("shown");
        QTest::addRow("137") << "137" << 125;
        QTest::addRow("400") << "400" << 200;
        QTest::addRow("175, halfway") << "175" << 150;
        QTest::addRow("190") << "190" << 200;
        QTest::addRow("150") << "150" << 150;
        QTest::addRow("50, out of range") << "50" << 100;
        QTest::addRow("no number") << "groß" << 100;
    }

    void keptSizeIsOneTheMenuOffers()
    {
        QFETCH(QString, kept);
        QFETCH(int, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.conf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nzoom=" + kept.toUtf8() + "\n");
        }
        MainWindow window{Settings(path)};
        QCOMPARE(window.zoom(), shown);
        QCOMPARE(window.width(), qRound(694 * shown / 100.0));
        int checked = 0;
        for (const QAction *action :
             window.canvasMenu()->findChild<QMenu *>(QStringLiteral("menu_Groesse"))->actions())
            checked += action->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
    }

    // A run that goes on while the size changes draws on at the new size: its picture is the
    // one drawn at that size from the start.
    void runDrawsOnAtTheNewSize()
    {
        MainWindow zoomed{Settings()}, large{Settings()};
        large.setZoom(200, false);
        for (MainWindow *window : {&zoomed, &large}) {
            window->document().runStack().setAutoStep(false);
            window->document().setSeed(7);
            press(*window, QStringLiteral("0 - 99"));
            for (int i = 0; i < 2000; ++i)
                window->document().runStack().stepTop();
        }
        zoomed.setZoom(200, false);
        for (MainWindow *window : {&zoomed, &large})
            while (!window->document().runStack().isIdle())
                window->document().runStack().stepTop();
        QVERIFY(plain(zoomed.document().canvas().image()) ==
                plain(large.document().canvas().image()));
        // A chart drawn at 200 % is the chart drawn at 100 % and zoomed.
        for (MainWindow *window : {&zoomed, &large})
            press(*window, QStringLiteral("2 Würfel"));
        zoomed.setZoom(100, false);
        zoomed.setZoom(200, false);
        QVERIFY(plain(zoomed.document().canvas().image()) ==
                plain(large.document().canvas().image()));
    }

    // Batch mode's --scale 2 is the picture the window shows at 200 %, not the one of 100 %
    // blown up.
    void scaledBatchPictureIsTheZoomedWindows()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("c.png"));
        const support::Result r =
            support::runProgram({"--press", "3 Würfel", "--image", png, "--scale", "2"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        const QImage image = plain(QImage(png));
        QCOMPARE(image.size(), QSize(1388, 884));

        MainWindow window{Settings()};
        press(window, QStringLiteral("3 Würfel"));
        const QImage small = plain(window.document().canvas().image());
        window.setZoom(200, false);
        QVERIFY(plain(window.document().canvas().image()) == image);
        QVERIFY(small.scaled(1388, 884, Qt::IgnoreAspectRatio, Qt::FastTransformation) != image);
    }
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
