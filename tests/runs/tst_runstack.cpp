// The run frame: starting, nesting, halting and closing while runs go on.
#include "support/numbers.h"
#include "support/runs.h"
#include "window/canvaswidget.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <map>
#include <set>

using Kind = Canvas::Op::Kind;
using namespace expected;

using namespace support;

class TestRunStack : public QObject
{
    Q_OBJECT

private slots:
    void runStartsInOrder()
    {
        Fixture f;
        f.document.canvas().setRecording(true);
        f.form().Haeufigkeit[100] = 5;
        f.form().Haeufigkeit[101] = 5;
        f.form().halt_flag = true;
        f.press("cmd_0_99");
        const auto &ops = f.document.canvas().ops();
        QCOMPARE(ops.front().kind, Kind::Leeren);
        QCOMPARE(ops[1].kind, Kind::Strichbreite); // the axis follows at once
        QCOMPARE(f.form().Skala, 100);
        QCOMPARE(f.form().Haeufigkeit[100], 0);
        QCOMPARE(f.form().Haeufigkeit[101], 5); // beyond the run's range
        QVERIFY(!f.form().halt_flag);
        QCOMPARE(f.text("txt_Wuerfe"), QStringLiteral("90000"));
        QCOMPARE(f.document.runStack().depth(), 1);
    }

    void haltEndsTheRunAtTheNextIteration()
    {
        Fixture f;
        f.press("cmd_0_99_system");
        f.step(3);
        f.press("cmd_Halt");
        f.document.canvas().setRecording(true);
        f.step();
        QVERIFY(f.document.runStack().isIdle());
        f.document.refreshNow();
        QCOMPARE(f.text("txt_Wuerfe_ist"), QStringLiteral("4"));
        QCOMPARE(total(f.form().Haeufigkeit), 3 * 729LL);
        QVERIFY(f.document.canvas().ops().empty()); // no summary line, no closing axis
        QVERIFY(f.form().halt_flag);
    }

    void haltDuringTheLastYieldChangesNothing()
    {
        Fixture f;
        f.press("cmd_0_90_system");
        f.step(101);
        f.press("cmd_Halt");
        f.document.canvas().setRecording(true);
        f.finish();
        QCOMPARE(total(f.form().Haeufigkeit), 101 * 728LL);
        QCOMPARE(f.text("txt_Wuerfe_ist"), QStringLiteral("101"));
        QVERIFY(!f.document.canvas().ops().empty()); // the closing axis is drawn
        QVERIFY(f.form().halt_flag);                 // until the next run clears it
        f.press("cmd_0_90_system");
        QVERIFY(!f.form().halt_flag);
    }

    void nestedRunGoesOnWithTheSharedState()
    {
        Fixture f;
        f.press("cmd_0_99");
        f.step(5);
        f.press("cmd_0_107_system"); // started during the yield of iteration 5
        QCOMPARE(f.document.runStack().depth(), 2);
        QCOMPARE(f.text("txt_Wuerfe"), QStringLiteral("100"));
        QVERIFY(f.form().alle_3);
        QCOMPARE(f.document.snapshot().figures.front().label, QStringLiteral("0-107-System"));
        f.step(102); // 101 iterations and the closing summary
        QCOMPARE(f.document.runStack().depth(), 1);
        QCOMPARE(f.form().Skala, 110);
        QCOMPARE(total(f.form().Haeufigkeit), 101 * 1296LL);
        // The inner run's figures are kept; the figures shown follow the outer run again.
        QCOMPARE(f.document.lastResult().figures.front().label, QStringLiteral("0-107-System"));
        QCOMPARE(f.document.snapshot().figures.front().label, QStringLiteral("0 - 99"));
        QCOMPARE(f.published.figures.front().label, QStringLiteral("0 - 99"));

        f.document.canvas().setRecording(true);
        f.finish();
        // The outer run counted its remaining 89996 throws on top of the inner run's counts.
        QCOMPARE(total(f.form().Haeufigkeit), 101 * 1296LL + 89996);
        QCOMPARE(f.text("txt_Wuerfe_ist"), QStringLiteral("90001"));
        QCOMPARE(f.text("txt_Wuerfe"), QStringLiteral("100"));
        // Its closing axis finds Skala 110 and writes no labels.
        const auto &ops = f.document.canvas().ops();
        QVERIFY(std::none_of(ops.begin(), ops.end(),
                             [](const Canvas::Op &op) { return op.kind == Kind::Ausgabe; }));
        QCOMPARE(ops.back().v[1], 1000.0); // the top line comes last
    }

    void putzenDuringARunLeavesItGoing()
    {
        Fixture f;
        f.press("cmd_0_90_system");
        f.step(2);
        f.press("cmd_cls");
        const QPoint bar(int(2100 * 0.629 / 15), int(10050 * 0.5415 / 15));  // the bar of 20
        const QPoint tick(int(1100 * 0.629 / 15), int(10150 * 0.5415 / 15)); // the axis
        QCOMPARE(f.document.canvas().image().pixel(bar) | 0xff000000, qRgb(192, 192, 192));
        f.step();
        QCOMPARE(f.document.runStack().depth(), 1);
        QCOMPARE(f.document.canvas().image().pixel(bar) | 0xff000000, qRgb(0, 0, 255));
        QCOMPARE(f.document.canvas().image().pixel(tick) | 0xff000000, qRgb(192, 192, 192));
        f.finish();
        QCOMPARE(f.document.canvas().image().pixel(tick) | 0xff000000, qRgb(0, 0, 255));
        QCOMPARE(total(f.form().Haeufigkeit), 101 * 728LL);
    }

    void oneHaltEndsEveryNestedRun()
    {
        Fixture f;
        f.press("cmd_0_80");
        f.step(2);
        f.press("cmd_10_90_system");
        f.step(2);
        f.press("cmd_Halt");
        f.step();
        QCOMPARE(f.document.runStack().depth(), 1);
        f.step();
        QVERIFY(f.document.runStack().isIdle());
        f.document.refreshNow();
        QCOMPARE(f.text("txt_Wuerfe_ist"), QStringLiteral("3")); // the outer run's own counter
    }

    // 150 runs, each started in the first yield of the one before, driven by the event loop;
    // one "halt" ends them all, the innermost first, and nothing is left going.
    void oneHaltEndsADeepNest()
    {
        constexpr int kDepth = 150;
        MainWindow window{Settings()};
        RunStack &runs = window.document().runStack();
        const std::array<const char *, 3> buttons{"cmd_0_80", "cmd_10_90_system", "cmd_0_99"};
        int started = 1;
        std::vector<int> endedAtDepth;
        connect(&runs, &RunStack::yielded, &window, [&](int iteration) {
            if (iteration == 1 && started < kDepth)
                window
                    .findChild<QPushButton *>(
                        QString::fromLatin1(buttons[std::size_t(started++ % 3)]))
                    ->click();
            else if (runs.depth() == kDepth)
                window.findChild<QPushButton *>(QStringLiteral("cmd_Halt"))->click();
        });
        connect(&runs, &RunStack::runEnded, &window, [&](const runs::Body &, bool halted) {
            QVERIFY(halted);
            endedAtDepth.push_back(runs.depth() + 1);
        });
        window.findChild<QPushButton *>(QString::fromLatin1(buttons[0]))->click();
        QTRY_VERIFY_WITH_TIMEOUT(runs.isIdle(), 60000);
        QCOMPARE(started, kDepth);
        QCOMPARE(int(endedAtDepth.size()), kDepth);
        for (int i = 0; i < kDepth; ++i)
            QCOMPARE(endedAtDepth[std::size_t(i)], kDepth - i); // innermost first
    }

    void eventLoopDrivesRunsAndHalt()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *halt = window.findChild<QPushButton *>(QStringLiteral("cmd_Halt"));
        // A real click on "halt" in the yield of iteration 500.
        connect(&window.document().runStack(), &RunStack::yielded, halt, [halt](int iteration) {
            if (iteration == 500)
                QTest::mouseClick(halt, Qt::LeftButton);
        });
        window.findChild<QPushButton *>(QStringLiteral("cmd_0_99"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.document().runStack().isIdle(), 60000);
        QTRY_COMPARE(window.findChild<QLineEdit *>(QStringLiteral("txt_Wuerfe_ist"))->text(),
                     QStringLiteral("501"));
        QCOMPARE(total(window.document().form().Haeufigkeit), 500); // halted, not finished
    }

    void closingStopsEveryRun()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RunStack &runs = window.document().runStack();
        auto *inner = window.findChild<QPushButton *>(QStringLiteral("cmd_0_99_system"));
        long long countedAtClose = -1;
        // The inner run starts in the outer run's 10th yield; the window closes in its 5th.
        connect(&runs, &RunStack::yielded, &window, [&](int iteration) {
            if (runs.depth() == 1 && iteration == 10)
                inner->click();
            if (runs.depth() == 2 && iteration == 5) {
                countedAtClose = total(window.document().form().Haeufigkeit);
                window.close();
            }
        });
        QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(99); });
        window.findChild<QPushButton *>(QStringLiteral("cmd_0_99"))->click();
        // Closed while both runs are going, the application's event loop ends with status 0.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(runs.isIdle());
        QCOMPARE(countedAtClose, 5 * 729LL); // the inner run cleared the outer run's counts
        // Nothing goes on counting after the close: a run would count in every pass of the loop.
        for (int pass = 0; pass < 100; ++pass)
            QCoreApplication::processEvents();
        QCOMPARE(total(window.document().form().Haeufigkeit), countedAtClose);
    }
};

QTEST_MAIN(TestRunStack)
#include "tst_runstack.moc"
