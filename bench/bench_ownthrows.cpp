// Measures "Eigene Würfe" at the largest inputs it accepts: opening a kept record of a million
// rows, a row typed beside them, a million rows imported, a tally of a hundred lines of a
// million each. Prints the main thread's CPU seconds of each step; asserts nothing.
#include "views/ownthrowswindow.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

namespace {

double threadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void measure(const char *what, const std::function<void()> &step)
{
    const double start = threadCpu();
    step();
    QApplication::processEvents();
    std::printf("%-52s %8.3f s\n", what, threadCpu() - start);
}

// A million rows of the own dice, each throw's die chosen at random, as lines of a record or a
// plain CSV.
QByteArray rows(bool record)
{
    static const char *const names[] = {"III", "IV", "V"};
    static const int faces[3][6] = {{1, 2, 5, 6, 7, 9}, {1, 3, 4, 5, 8, 9}, {2, 3, 4, 6, 7, 8}};
    std::mt19937 engine(1);
    std::uniform_int_distribution<int> die(0, 2), face(0, 5);
    QByteArray out = record ? "Regel: 0 - 99\nalle 3 Würfel: nein\nEingabe: Würfe\n" : "";
    for (int i = 0; i < 1'000'000; ++i) {
        if (record)
            out += "Wurf: ";
        for (int t = 0; t < 3; ++t) {
            const int d = die(engine);
            out += names[d];
            out += record ? " " : ",";
            out += QByteArray::number(faces[d][face(engine)]);
            out += t < 2 ? (record ? " " : ",") : "\n";
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    {
        QFile record(dir.filePath(QStringLiteral("eigene-wuerfe.txt")));
        record.open(QIODevice::WriteOnly);
        record.write(rows(true));
    }
    {
        QFile csv(dir.filePath(QStringLiteral("million.csv")));
        csv.open(QIODevice::WriteOnly);
        csv.write(rows(false));
    }
    const QString conf = dir.filePath(QStringLiteral("tarvo-wuerfel.conf"));
    {
        std::unique_ptr<MainWindow> window;
        measure("open a kept record of 1.000.000 rows", [&] {
            window = std::make_unique<MainWindow>(Settings(conf));
            window->sideWindows().view<OwnThrowsWindow>();
        });
        OwnThrowsWindow &own = window->sideWindows().view<OwnThrowsWindow>();
        measure("type a row beside them", [&] { own.enter(QStringLiteral("III 5 IV 3 V 8")); });
        measure("take it back", [&] { own.undo(); });
        measure("clear them", [&] { own.clearAll(false); });
        measure("import 1.000.000 rows",
                [&] { own.importFile(dir.filePath(QStringLiteral("million.csv"))); });
        own.clearAll(false);
        auto *kind = own.findChild<QComboBox *>(QStringLiteral("cbo_Eingabe"));
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        measure("a tally line of 1.000.000", [&] { own.enter(QStringLiteral("37 1000000")); });
        measure("99 more tally lines of 1.000.000", [&] {
            for (int i = 0; i < 99; ++i)
                own.enter(QStringLiteral("53 1000000"));
        });
    }
    return 0;
}
