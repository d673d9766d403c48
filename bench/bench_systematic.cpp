// Measures the walks over every combination (the "…-System" buttons), each carried out ten times
// in one process, in main-thread CPU seconds. Prints one line per walk and asserts nothing.
// Usage: bench_systematic [BUTTON...]   (the buttons' object names; all six walks by default)
// It uses nothing but the window, its buttons and its run stack, so bench/compare.sh builds the
// same file against an older tree and compares the two side by side.
#if __has_include("window/mainwindow.h")
#include "window/mainwindow.h"
#else
#include "app/mainwindow.h" // trees from before the window had a folder of its own
#endif

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Not inlined, so a profiler can count what it calls alone (valgrind --toggle-collect).
[[gnu::noinline]] double runCpu(MainWindow &window, const char *button)
{
    QEventLoop loop;
    QObject::connect(&window.document().runStack(), &RunStack::becameIdle, &loop,
                     &QEventLoop::quit);
    const double start = threadCpu();
    window.findChild<QPushButton *>(QString::fromLatin1(button))->click();
    if (!window.document().runStack().isIdle())
        loop.exec();
    return threadCpu() - start;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    std::vector<const char *> buttons(argv + 1, argv + argc);
    if (buttons.empty())
        buttons = {"cmd_10_90_system", "cmd_0_80_system",  "cmd_0_90_system",
                   "cmd_0_99_system",  "cmd_0_107_system", "cmd_100_900_system"};
    constexpr int kRepeats = 10;
    double total = 0;
    for (const char *button : buttons) {
        if (!window.findChild<QPushButton *>(QString::fromLatin1(button))) {
            std::fprintf(stderr, "no button %s\n", button);
            return 2;
        }
        std::vector<double> cpu;
        for (int i = 0; i < kRepeats; ++i)
            cpu.push_back(runCpu(window, button));
        std::sort(cpu.begin(), cpu.end());
        double sum = 0;
        for (const double c : cpu)
            sum += c;
        total += sum;
        std::printf("%-20s %d runs: %.4f s CPU (median of one %.5f s)\n", button, kRepeats, sum,
                    cpu[cpu.size() / 2]);
    }
    std::printf("%-20s %.4f s CPU\n", "all", total);
    return 0;
}
