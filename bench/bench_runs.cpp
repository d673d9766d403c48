// Measures whole runs in the real window: each against its floor, the same number of idle passes
// of the event loop in the same process. Prints figures; asserts nothing.
#include "app/canvaswidget.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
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

double idlePasses(int passes)
{
    QEventLoop loop;
    QTimer timer;
    int left = passes;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (--left == 0)
            loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    timer.start(0);
    loop.exec();
    return clock.nsecsElapsed() / 1e9;
}

double timeRun(MainWindow &window, const char *button)
{
    QEventLoop loop;
    QObject::connect(&window.runStack(), &RunStack::becameIdle, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton *>(QString::fromLatin1(button))->click();
    if (!window.runStack().isIdle())
        loop.exec();
    return clock.nsecsElapsed() / 1e9;
}

// After a run the screen must show the whole picture: nothing left to refresh, and the
// widget's own rendering equals the retained image.
bool pictureComplete(MainWindow &window)
{
    QTest::qWait(50);
    const QImage shown =
        window.findChild<CanvasWidget *>()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage image = window.canvas().image();
    image.setDevicePixelRatio(1.0);
    return !window.canvas().isDirty() && shown.size() == image.size() && shown == image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainWindow window;
    window.setRandomSeed(1);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    RefreshCounter counter;
    window.findChild<CanvasWidget *>()->installEventFilter(&counter);

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    // Floor and run alternate, five times each; the medians are compared.
    constexpr int kIterations = 90001;
    constexpr int kRepeats = 5;
    std::vector<double> floors, runs;
    int refreshes = 0;
    double random = 0;
    for (int i = 0; i < kRepeats; ++i) {
        floors.push_back(idlePasses(kIterations));
        counter.refreshes = 0;
        random = timeRun(window, "cmd_0_99");
        refreshes = counter.refreshes;
        runs.push_back(random);
    }
    std::sort(floors.begin(), floors.end());
    std::sort(runs.begin(), runs.end());
    const double floor = floors[kRepeats / 2];
    const double median = runs[kRepeats / 2];
    std::printf("\"0 - 99\", %d iterations: %.3f s; floor (%d idle passes): %.3f s; ratio %.2f "
                "(medians of %d)\n",
                kIterations, median, kIterations, floor, median / floor, kRepeats);
    std::printf("  screen refreshes of the canvas during the run: %d (%.0f per second)\n",
                refreshes, refreshes / random);
    std::printf("  picture complete at the end: %s\n", pictureComplete(window) ? "yes" : "NO");

    window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"))->setChecked(true);
    const double system = timeRun(window, "cmd_0_99_system");
    std::printf("\"0-99-System\" with all three dice (101 x 1296 bars): %.3f s\n", system);
    std::printf("  picture complete at the end: %s\n", pictureComplete(window) ? "yes" : "NO");
    window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"))->setChecked(false);
    const double hundreds = timeRun(window, "cmd_100_900_system");
    std::printf("\"100-900-System\" (501 x 729 bars): %.3f s\n", hundreds);
    std::printf("  picture complete at the end: %s\n", pictureComplete(window) ? "yes" : "NO");

    // Halted midway, the picture is complete as well.
    QTimer::singleShot(100, &window, [&window] {
        window.findChild<QPushButton *>(QStringLiteral("cmd_Halt"))->click();
    });
    timeRun(window, "cmd_0_80");
    std::printf("\"0 - 80\" halted after 0.1 s: picture complete: %s\n",
                pictureComplete(window) ? "yes" : "NO");
    return 0;
}
