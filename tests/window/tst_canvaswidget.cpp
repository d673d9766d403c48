// The canvas widget: what the bar under the mouse or the keys says, where its marks stand.
#include "canvas/canvas.h"
#include "support/window.h"
#include "window/canvaswidget.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cmath>

using support::describe;
using support::pixel;
using support::press;

class TestCanvasWidget : public QObject
{
    Q_OBJECT

private slots:
    // What the bar under the mouse says, for bars of every chart. The counts are the ones the
    // charts' own descriptions give; x_offs is 100.
    void chartBarTexts_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPointF>("at"); // canvas units
        QTest::addColumn<QString>("text");
        QTest::addRow("two dice, tw III + tw IV")
            << "2 Würfel" << QPointF(5100, 9500) << "tw III + tw IV, Summe 10: 6 von 36 = 16,67 %";
        QTest::addRow("two dice, nine-valued")
            << "2 Würfel" << QPointF(5100, 3800) << "Zwei Zufällige, Summe 10: 9 von 81 = 11,11 %";
        QTest::addRow("three dice, sum") << "3 Würfel" << QPointF(4000, 9000)
                                         << "tw_III + tw_IV + tw_V, Summe 13: 19 von 216 = 8,80 %";
        QTest::addRow("three dice, product")
            << "3 Würfel" << QPointF(100 + 285 + 15 * 144, 4500)
            << "tw_III * tw_IV * tw_V, Produkt 144: 6 von 216 = 2,78 %";
        QTest::addRow("nine-valued, sum") << "zufälliger Würfel" << QPointF(4600, 3000)
                                          << "tw_9 + tw_9 + tw_9, Summe 15: 61 von 729 = 8,37 %";
        QTest::addRow("nine-valued, product")
            << "zufälliger Würfel" << QPointF(100 + 285 + 13 * 72, 9000)
            << "tw_9 * tw_9 * tw_9, Produkt 72: 24 von 729 = 3,29 %";
        QTest::addRow("doubling, won") << "2 x tw_x : (tw_y + tw_z)" << QPointF(1200, 3000)
                                       << "gewonnen, 2xIII<=>(IV+V): 107 von 216 = 49,54 %";
        QTest::addRow("doubling, ratio") << "2 x tw_x : (tw_y + tw_z)" << QPointF(1300, 9000)
                                         << "2xV<=>(III+IV), Quotient 1: 118 von 216 = 54,63 %";
    }

    void chartBarTexts()
    {
        QFETCH(QString, caption);
        QFETCH(QPointF, at);
        QFETCH(QString, text);
        MainWindow window{Settings()};
        press(window, caption);
        window.canvasWidget().pointAt(pixel(at.x(), at.y()));
        QCOMPARE(window.canvasWidget().currentText(), text);
        QCOMPARE(describe(window), text); // what a screen reader reads
    }

    // A bar's column reaches halfway to its neighbours and no further than its panel, however
    // thin the painted bar.
    void barColumns()
    {
        MainWindow window{Settings()};
        press(window, QStringLiteral("2 Würfel"));
        CanvasWidget &canvas = window.canvasWidget();
        auto valueAt = [&](double x, double y) {
            const auto bar = canvas.barAt(pixel(x, y));
            return bar ? bar->value : -1;
        };
        // Sum 10 stands at 5100, its neighbours at 4600 and 5600, in every panel.
        QCOMPARE(valueAt(5100 - 150, 9000), 10);
        QCOMPARE(valueAt(5100 + 150, 9000), 10);
        QCOMPARE(valueAt(5100 + 350, 9000), 11);
        QCOMPARE(valueAt(5100 - 350, 9000), 9);
        QCOMPARE(valueAt(5100, 10000), 10); // far below the bar's top, still its column
        // The labels under the lowest panel's base line (10200) still belong to its bars.
        QCOMPARE(valueAt(5100, 10350), 10);
        QCOMPARE(canvas.barAt(pixel(5100, 10350))->series, 0);
        QCOMPARE(valueAt(5100, 10600), -1);
        // Panel 1's bars never answer in panel 2, and above the top panel there is none.
        QCOMPARE(canvas.barAt(pixel(5100, 7900))->series, 1);
        QCOMPARE(valueAt(5100, 1500), -1);
        // Beyond the last bar by more than half a step there is none either.
        QCOMPARE(valueAt(100 + 500 * 18 + 400, 9000), -1);
    }

    void keysMoveFromBarToBar()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("2 Würfel"));
        CanvasWidget &canvas = window.canvasWidget();
        // Tab after the last control of the chain reaches the canvas.
        QWidget *last = window.findControl(QStringLiteral("cmd_0_107_system"));
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Tab);
        QVERIFY(canvas.hasFocus());

        QTest::keyClick(&canvas, Qt::Key_Home);
        QCOMPARE(canvas.currentText(),
                 QStringLiteral("tw III + tw IV, Summe 2: 1 von 36 = 2,78 %"));
        QTest::keyClick(&canvas, Qt::Key_Left); // stays on the first bar
        QCOMPARE(canvas.currentText(),
                 QStringLiteral("tw III + tw IV, Summe 2: 1 von 36 = 2,78 %"));
        QTest::keyClick(&canvas, Qt::Key_Right);
        QCOMPARE(canvas.currentText(),
                 QStringLiteral("tw III + tw IV, Summe 3: 1 von 36 = 2,78 %"));
        QTest::keyClick(&canvas, Qt::Key_End);
        QCOMPARE(canvas.currentText(),
                 QStringLiteral("Zwei Zufällige, Summe 18: 1 von 81 = 1,23 %"));
        QTest::keyClick(&canvas, Qt::Key_Right); // stays on the last bar
        QCOMPARE(canvas.currentBar()->value, 18);
        QTest::keyClick(&canvas, Qt::Key_Left);
        QCOMPARE(canvas.currentText(),
                 QStringLiteral("Zwei Zufällige, Summe 17: 2 von 81 = 2,47 %"));
        QCOMPARE(describe(window), canvas.currentText());

        // After "putzen" no bar is current, and none answers.
        press(window, QStringLiteral("putzen"));
        QVERIFY(!canvas.currentBar());
        QVERIFY(!canvas.barAt(pixel(5100, 9500)));
        QTest::keyClick(&canvas, Qt::Key_Home);
        QVERIFY(!canvas.currentBar());
    }

    // A pointer resting anywhere on a bar, however short, keeps its figures: the tip shows
    // and never covers the pointer (a tip under it would take the pointer off the canvas), and
    // a screen reader reads the same. Bar 10 of "tw III + tw IV" is 42 rows high at 100 %.
    void restingPointerKeepsTheBarsFigures_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("100 %") << 100;
        QTest::newRow("200 %") << 200;
    }

    void restingPointerKeepsTheBarsFigures()
    {
        QFETCH(int, percent);
        const qreal zoom = percent / 100.0;
        const QString text = QStringLiteral("tw III + tw IV, Summe 10: 6 von 36 = 16,67 %");
        MainWindow window{Settings()};
        window.setZoom(percent, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The bar's rows must lie on the screen for the tip to be placed as on a desktop.
        window.move(0, 0);
        press(window, QStringLiteral("2 Würfel"));
        // The mouse alone holds the bar: the keyboard's focus is elsewhere.
        window.findControl(QStringLiteral("2 Würfel"))->setFocus();
        CanvasWidget &canvas = window.canvasWidget();
        const int x = qRound(213 * zoom);
        int rows = 0;
        for (int row = qRound(326 * zoom); row <= qRound(365 * zoom); row += 3) {
            const QPoint global = canvas.mapToGlobal(QPoint(x, row));
            QCursor::setPos(global);
            QTest::mouseMove(&canvas, QPoint(x, row));
            QCoreApplication::processEvents();
            QVERIFY2(QToolTip::isVisible(), qPrintable(QStringLiteral("row %1").arg(row)));
            QCOMPARE(QToolTip::text(), text);
            QCOMPARE(describe(window), text);
            for (QWidget *tip : QApplication::topLevelWidgets())
                if (tip->isVisible() && tip->inherits("QTipLabel"))
                    QVERIFY2(!tip->frameGeometry().contains(global),
                             qPrintable(QStringLiteral("the tip covers row %1").arg(row)));
            // Resting there, a leave that the pointer did not make (a window opening over
            // it) lets go of nothing.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&canvas, &leave);
            QCOMPARE(describe(window), text);
            ++rows;
            QToolTip::hideText();
        }
        QVERIFY(rows >= 13);
    }

    // During a run the bar's figures are live; afterwards they are final, halted or not.
    void runBarTexts()
    {
        MainWindow window{Settings()};
        window.document().setSeed(20261212);
        window.document().runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 100; ++i)
            window.document().runStack().stepTop();
        window.document().refreshNow();
        CanvasWidget &canvas = window.canvasWidget();
        const QPoint bar42 = pixel(100 + 4200, 9000);
        canvas.pointAt(bar42);
        QCOMPARE(canvas.currentBar()->value, 42);
        const long long early = window.document().form().Haeufigkeit[42];
        // 42 is one of the numbers with 7 of the 729 throws of three nine-valued dice.
        QVERIFY(canvas.currentText().startsWith(
            QStringLiteral("0 - 99, Zahl 42: %1 von 100 = ").arg(early)));
        QVERIFY(
            canvas.currentText().endsWith(QStringLiteral("(erwartet 7/729 = 0,96 %, also 1,0)")));

        while (!window.document().runStack().isIdle())
            window.document().runStack().stepTop();
        const long long count = window.document().form().Haeufigkeit[42];
        const QString share = QLocale(QLocale::German).toString(100.0 * count / 90001, 'f', 2);
        QCOMPARE(canvas.currentText(),
                 QStringLiteral("0 - 99, Zahl 42: %1 von 90001 = %2 % (erwartet 7/729 = "
                                "0,96 %, also 864,2)")
                     .arg(count)
                     .arg(share));
        // 0 comes 9 times in 729: the number rule gives it for three equal throws as well.
        canvas.pointAt(pixel(100, 9000));
        QVERIFY(
            canvas.currentText().contains(QStringLiteral("(erwartet 1/81 = 1,23 %, also 1111,1)")));
    }

    // The marks of the expected heights are drawn over the picture, never into it.
    void expectationMarksLieOverThePicture()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("3 Würfel"));
        window.document().refreshNow();
        const QImage picture = window.document().canvas().image();
        CanvasWidget &canvas = window.canvasWidget();
        auto shown = [&] { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage plain = shown();

        QAction *marks = window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Erwartung"));
        QVERIFY(!marks->isChecked());
        marks->trigger();
        const QImage marked = shown();
        QCOMPARE(window.document().canvas().image(), picture);
        // A chart's expectation is its count: the mark of sum 13 (19 of 216) sits on the bar's
        // top, at 10200 - 19 * 200 = 6400.
        const QPoint top = pixel(100 + 300 * 13, 6400);
        QCOMPARE(marked.pixel(top.x() + 3, top.y()) | 0xff000000, qRgb(128, 0, 128));
        QVERIFY(plain.pixel(top.x() + 3, top.y()) != marked.pixel(top.x() + 3, top.y()));
        marks->trigger();
        QCOMPARE(shown(), plain);
    }

    // During a run a bar's mark stands where its chance puts it among the throws counted so
    // far: after 2000 throws of "0 - 99", 42 (7 in 729) expects 19,2, four units each.
    void expectationMarksFollowARun()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.document().setSeed(11);
        window.document().runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 2000; ++i)
            window.document().runStack().stepTop();
        window.document().refreshNow();
        window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Erwartung"))->trigger();
        const QImage shown =
            window.canvasWidget().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int x = qRound((100 + 100 * 42) * 0.629 / 15);
        const int y = qRound((10100 - 4 * 2000 * 7 / 729.0) * 0.5415 / 15);
        QCOMPARE(shown.pixel(x + 3, y), qRgb(128, 0, 128));
        QVERIFY(shown.pixel(x + 3, y + 2) != qRgb(128, 0, 128));
        QVERIFY(shown.pixel(x + 3, y - 2) != qRgb(128, 0, 128));
        window.document().halt();
    }

    // Drawing, pointing and marking share one layout: every bar a chart draws stands where its
    // series says, as high as its count, and the hit test finds that bar under each of its
    // pixels, wherever no other bar of its panel shares its column.
    void eachDrawnBarIsTheBarUnderItsPixels_data()
    {
        QTest::addColumn<QString>("chart");
        for (const char *chart :
             {"2 Würfel", "3 Würfel", "zufälliger Würfel", "2 x tw_x : (tw_y + tw_z)"})
            QTest::addRow("%s", chart) << QString::fromUtf8(chart);
    }

    void eachDrawnBarIsTheBarUnderItsPixels()
    {
        QFETCH(QString, chart);
        MainWindow window{Settings()};
        window.document().canvas().setRecording(true);
        qobject_cast<QPushButton *>(window.findControl(chart))->click();
        const Figures &figures = window.canvasWidget().figures();
        const auto column = [](double x) { return int(std::floor(x * 0.629 / 15.0)); };
        const auto row = [](double y) { return int(std::floor(y * 0.5415 / 15.0)); };
        struct Drawn
        {
            int series, value, column, top, foot;
        };
        std::vector<Drawn> drawn;
        const auto &ops = window.document().canvas().ops();
        for (int s = 0; s < int(figures.size()); ++s) {
            const BarLayout &bars = figures[std::size_t(s)].bars;
            for (int value = bars.firstDrawn; value <= bars.lastDrawn; ++value) {
                const double count = double(figures[std::size_t(s)].count(value));
                if (count == 0)
                    continue;
                const double x = bars.barX(value), top = bars.barTop(count);
                QVERIFY2(std::any_of(ops.begin(), ops.end(),
                                     [&](const Canvas::Op &op) {
                                         return op.kind == Canvas::Op::Kind::Linie &&
                                                op.v == std::array<double, 6>{x,   bars.base, x,
                                                                              top, 0,         0};
                                     }),
                         qPrintable(QStringLiteral("series %1, value %2 is not drawn where "
                                                   "its layout puts it")
                                        .arg(s)
                                        .arg(value)));
                drawn.push_back({s, value, column(x), row(top), row(bars.base)});
            }
        }
        QVERIFY(drawn.size() > 20);
        int checked = 0;
        for (const Drawn &bar : drawn) {
            const BarLayout &bars = figures[std::size_t(bar.series)].bars;
            const bool shared = std::any_of(drawn.begin(), drawn.end(), [&](const Drawn &other) {
                const BarLayout &otherBars = figures[std::size_t(other.series)].bars;
                return &other != &bar && other.column == bar.column &&
                       otherBars.base == bars.base && otherBars.top == bars.top;
            });
            if (shared)
                continue;
            for (int y = bar.top; y <= bar.foot; ++y) {
                const auto hit = window.canvasWidget().barAt(QPoint(bar.column, y));
                QVERIFY2(hit && hit->series == bar.series && hit->value == bar.value,
                         qPrintable(QStringLiteral("series %1, value %2, pixel (%3, %4)")
                                        .arg(bar.series)
                                        .arg(bar.value)
                                        .arg(bar.column)
                                        .arg(y)));
                ++checked;
            }
        }
        QVERIFY(checked > 100);
    }
};

QTEST_MAIN(TestCanvasWidget)
#include "tst_canvaswidget.moc"
