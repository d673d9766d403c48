// Measures whole runs in the real window: each against its floor, the same number of idle passes
// of the event loop in the same process. Prints figures; asserts nothing.
#include "views/figuresdialog.h"
#include "views/historywindow.h"
#include "window/canvaswidget.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Counts the screen refreshes that repaint the canvas. One refresh may bring the canvas more
// than one paint event (its own changes, and the iteration box on top of it), all within the
// same pass of the event loop, so paint events less than 2 ms apart count as one refresh.
class RefreshCounter : public QObject
{
public:
    RefreshCounter() { m_clock.start(); }
    int refreshes = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = m_clock.nsecsElapsed();
            refreshes += now - m_last > 2'000'000;
            m_last = now;
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = -1'000'000'000;
};

// Wall-clock and main-thread CPU seconds. The CPU time leaves out what other processes on a
// busy machine take from us, which makes the ratio far steadier than the wall-clock one.
struct Seconds
{
    double wall = 0, cpu = 0;
};

double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

class Stopwatch
{
public:
    Stopwatch() : m_cpu(threadCpu()) { m_wall.start(); }
    Seconds elapsed() const { return {m_wall.nsecsElapsed() / 1e9, threadCpu() - m_cpu}; }

private:
    QElapsedTimer m_wall;
    double m_cpu;
};

Seconds idlePasses(int passes)
{
    QEventLoop loop;
    QTimer timer;
    int left = passes;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (--left == 0)
            loop.quit();
    });
    const Stopwatch clock;
    timer.start(0);
    loop.exec();
    return clock.elapsed();
}

Seconds timeRun(MainWindow &window, const char *button)
{
    QEventLoop loop;
    QObject::connect(&window.document().runStack(), &RunStack::becameIdle, &loop,
                     &QEventLoop::quit);
    const Stopwatch clock;
    window.findChild<QPushButton *>(QString::fromLatin1(button))->click();
    if (!window.document().runStack().isIdle())
        loop.exec();
    return clock.elapsed();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// After a run the screen must show the whole picture: nothing left to refresh, and the
// widget's own rendering equals the retained image.
bool pictureComplete(MainWindow &window)
{
    QTest::qWait(50);
    const QImage shown =
        window.findChild<CanvasWidget *>()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage image = window.document().canvas().image();
    image.setDevicePixelRatio(1.0);
    return !window.document().canvas().isDirty() && shown.size() == image.size() && shown == image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainWindow window;
    window.document().setSeed(1);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    RefreshCounter counter;
    window.findChild<CanvasWidget *>()->installEventFilter(&counter);

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    // Floor and run alternate, five times each; the medians are compared.
    constexpr int kIterations = 90001;
    constexpr int kRepeats = 5;
    std::vector<double> floorWall, floorCpu, runWall, runCpu;
    int refreshes = 0;
    double random = 0;
    for (int i = 0; i < kRepeats; ++i) {
        const Seconds floor = idlePasses(kIterations);
        counter.refreshes = 0;
        const Seconds run = timeRun(window, "cmd_0_99");
        refreshes = counter.refreshes;
        random = run.wall;
        floorWall.push_back(floor.wall);
        floorCpu.push_back(floor.cpu);
        runWall.push_back(run.wall);
        runCpu.push_back(run.cpu);
    }
    std::printf("\"0 - 99\", %d iterations, medians of %d:\n", kIterations, kRepeats);
    std::printf("  wall clock: %.3f s against a floor of %.3f s (%d idle passes): ratio %.2f\n",
                median(runWall), median(floorWall), kIterations,
                median(runWall) / median(floorWall));
    std::printf("  CPU time:   %.3f s against a floor of %.3f s: ratio %.2f\n", median(runCpu),
                median(floorCpu), median(runCpu) / median(floorCpu));
    std::printf("  screen refreshes of the canvas during the run: %d (%.0f per second)\n",
                refreshes, refreshes / random);
    std::printf("  picture complete at the end: %s\n", pictureComplete(window) ? "yes" : "NO");

    // The same run with "Zahlen", then "Verlauf", open beside the window, following it live,
    // against the run with it closed; alternating, five times each.
    const auto openAgainstClosed = [&window](const char *name, QWidget &dialog, auto show) {
        std::vector<double> closedCpu, openCpu;
        for (int i = 0; i < kRepeats; ++i) {
            dialog.hide();
            closedCpu.push_back(timeRun(window, "cmd_0_99").cpu);
            show();
            QTest::qWait(50);
            openCpu.push_back(timeRun(window, "cmd_0_99").cpu);
        }
        dialog.hide();
        std::printf("  with \"%s\" open: CPU time %.3f s against %.3f s with it closed: "
                    "ratio %.2f\n",
                    name, median(openCpu), median(closedCpu), median(openCpu) / median(closedCpu));
    };
    openAgainstClosed("Zahlen", window.figuresDialog(), [&window] { window.showFiguresDialog(); });
    openAgainstClosed("Verlauf", window.sideWindows().view<HistoryWindow>(),
                      [&window] { window.sideWindows().show<HistoryWindow>(); });

    // The same run with the mouse resting on the bar of 42 (its tooltip following the counts)
    // and the marks of the expected heights on.
    CanvasWidget *canvas = window.findChild<CanvasWidget *>();
    const QPoint bar42(int((100 + 4200) * 0.629 / 15), int(9000 * 0.5415 / 15));
    const QMetaObject::Connection hover = QObject::connect(
        &window.document().runStack(), &RunStack::yielded, canvas, [canvas, bar42](int) {
            // A new run clears the picture and its bars, and they come back with its first
            // refresh: the pointer rests on 42 from then on, as a user's would. The real pointer
            // goes there too: on X11 the window system's own pointer position would otherwise
            // take the bar cursor away again.
            const auto current = canvas->currentBar();
            if (!current || current->value != 42) {
                QCursor::setPos(canvas->mapToGlobal(bar42));
                QTest::mouseMove(canvas, bar42);
            }
        });
    window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Erwartung"))->setChecked(true);
    std::vector<double> hoverCpu, hoverFloorCpu;
    for (int i = 0; i < kRepeats; ++i) {
        hoverFloorCpu.push_back(idlePasses(kIterations).cpu);
        hoverCpu.push_back(timeRun(window, "cmd_0_99").cpu);
    }
    QObject::disconnect(hover);
    window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Erwartung"))->setChecked(false);
    std::printf("  with the mouse on a bar and the expectation marks on: CPU time %.3f s against "
                "%.3f s: ratio %.2f (bar cursor on 42: %s)\n",
                median(hoverCpu), median(hoverFloorCpu), median(hoverCpu) / median(hoverFloorCpu),
                canvas->currentBar() && canvas->currentBar()->value == 42 ? "yes" : "NO");

    window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"))->setChecked(true);
    const double system = timeRun(window, "cmd_0_99_system").wall;
    std::printf("\"0-99-System\" with all three dice (101 x 1296 bars): %.3f s\n", system);
    std::printf("  picture complete at the end: %s\n", pictureComplete(window) ? "yes" : "NO");
    window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"))->setChecked(false);
    const double hundreds = timeRun(window, "cmd_100_900_system").wall;
    std::printf("\"100-900-System\" (501 x 729 bars): %.3f s\n", hundreds);
    std::printf("  picture complete at the end: %s\n", pictureComplete(window) ? "yes" : "NO");

    // Every run answers "halt" within one iteration; halted, its picture is complete as well.
    std::printf("\"halt\" pressed 5 ms into each run, time until the run has ended:\n");
    for (const char *button :
         {"cmd_0_80", "cmd_10_90", "cmd_0_90", "cmd_0_99", "cmd_10_90_allgemein",
          "cmd_10_90_system", "cmd_0_80_system", "cmd_0_90_system", "cmd_0_99_system",
          "cmd_0_107_system", "cmd_100_900_system"}) {
        QElapsedTimer sincePress;
        QTimer halt; // gone with this run, so it never presses into the next one
        halt.setSingleShot(true);
        QObject::connect(&halt, &QTimer::timeout, &window, [&window, &sincePress] {
            sincePress.start();
            window.findChild<QPushButton *>(QStringLiteral("cmd_Halt"))->click();
        });
        halt.start(5);
        timeRun(window, button);
        const double latency = sincePress.isValid() ? sincePress.nsecsElapsed() / 1e6 : -1.0;
        const bool complete = pictureComplete(window);
        std::printf("  %-20s %.2f ms, picture complete: %s\n", button, latency,
                    complete ? "yes" : "NO");
    }
    return 0;
}
