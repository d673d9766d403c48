// "Verlauf": the history of the run followed, against figures worked out here from the run's own
// counts, and the window that shows it.
#include "report/figuretext.h"
#include "support/window.h"
#include "views/historywindow.h"
#include "views/runhistory.h"
#include "window/mainwindow.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QXYSeries>
#include <cmath>

using support::press;

namespace {

// Runs the window's run to its end, stepped by hand.
void finish(MainWindow &window)
{
    while (!window.runStack().isIdle())
        window.runStack().stepTop();
    window.refreshNow();
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    // A seeded "0 - 99": the history's counts are the run's, its mean and its distance from the
    // chances are those of the counts, its points lie ever further apart on a logarithmic axis,
    // and the last 10,000 throws are kept, the newest last.
    void randomRunIsFollowedThrowByThrow()
    {
        MainWindow window{Settings()};
        window.setRandomSeed(20261213);
        window.runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 99"));
        finish(window);
        const RunHistory &history = window.runHistory();
        const auto &table = window.form().Haeufigkeit;
        QCOMPARE(history.caption(), QStringLiteral("0 - 99"));
        QVERIFY(history.random());
        QCOMPARE(history.iterations(), 90001);
        QCOMPARE(history.counted(), 90001);
        double sum = 0;
        for (int v = 0; v <= 99; ++v) {
            QCOMPARE(history.counts()[std::size_t(v - history.exact().first)],
                     table[std::size_t(v)]);
            sum += double(v) * double(table[std::size_t(v)]);
        }
        QVERIFY(std::abs(history.mean() - sum / 90001) < 1e-9);
        // The distance, from the counts and the chances of one throw (729 of 5832 for 0, …).
        double distance = 0;
        const rules::Distribution &exact = history.exact();
        for (int v = exact.first; v <= exact.last(); ++v)
            distance += std::abs(double(table[std::size_t(v)]) / 90001 -
                                 double(exact.count(v)) / double(exact.total));
        QVERIFY(std::abs(history.distance() - distance / 2) < 1e-12);
        QVERIFY(history.distance() < 0.05); // it came close by now

        const auto &points = history.points();
        QVERIFY(points.size() > 100 && points.size() < 1000);
        QCOMPARE(points.front().counted, 1);
        for (std::size_t i = 1; i < points.size(); ++i)
            QVERIFY(points[i].counted > points[i - 1].counted);
        QCOMPARE(history.rowCount(), RunHistory::kKeptRows);
        QCOMPARE(history.newest(0).iteration, 90001);
        QCOMPARE(history.newest(RunHistory::kKeptRows - 1).iteration, 90001 - 9999);
        // The newest row is the throw the run counted last.
        const runs::ThrowRecord &last = history.newest(0).record;
        const auto &wurf = window.form().Wurf;
        QCOMPARE(last.reading.number, rules::Zahl_0_99(wurf[1], wurf[2], wurf[3]));
    }

    // A walk shows one row per iteration and what it added.
    void walkIsFollowedStepByStep()
    {
        MainWindow window{Settings()};
        window.runStack().setAutoStep(false);
        press(window, QStringLiteral("0-99-System"));
        finish(window);
        const RunHistory &history = window.runHistory();
        QVERIFY(!history.random());
        QCOMPARE(int(history.rowCount()), 101);
        for (std::size_t i = 0; i < history.rowCount(); ++i) {
            QCOMPARE(history.newest(i).iteration, 101 - int(i));
            QCOMPARE(history.newest(i).added, 729);
        }
        QCOMPARE(history.counted(), 101 * 729LL);
        QCOMPARE(history.distance(), 0.0); // a whole walk counts every number as often as it comes
    }

    // "Häufigkeiten" tells the values that cannot come from those that have not come yet: the
    // walk of "100-900-System" reaches only some of 0-1000.
    void impossibleValuesAreToldApart()
    {
        MainWindow window{Settings()};
        window.runStack().setAutoStep(false);
        press(window, QStringLiteral("100-900-System"));
        window.runStack().stepTop();
        HistoryWindow &history = window.historyWindow();
        history.refresh();
        const rules::Distribution &exact = window.runHistory().exact();
        int possible = 0, impossible = 0;
        for (int v = exact.first; v <= exact.last(); ++v)
            (exact.count(v) > 0 ? possible : impossible) += 1;
        QVERIFY(impossible > 0);
        const auto *view = history.findChild<QChartView *>(QStringLiteral("plot_Haeufigkeiten"));
        const auto points = [view](const char *name) {
            for (QAbstractSeries *series : view->chart()->series())
                if (series->name() == QString::fromUtf8(name))
                    return int(static_cast<QXYSeries *>(series)->count());
            return -1;
        };
        QCOMPARE(points("exakt"), possible);
        QCOMPARE(points("kann nicht kommen"), impossible);
    }

    // Shown, the window follows the run a few times a second by itself.
    void windowFollowsTheRunLive()
    {
        MainWindow window{Settings()};
        window.runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 99"));
        window.showHistoryWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window.historyWindow()));
        const auto *shares =
            window.historyWindow().findChild<QChartView *>(QStringLiteral("plot_Haeufigkeiten"));
        QVERIFY(shares->chart()->title().endsWith(QStringLiteral(" nach 0 gezählten Zahlen")));
        for (int i = 0; i < 5; ++i)
            window.runStack().stepTop();
        QTRY_VERIFY(shares->chart()->title().endsWith(QStringLiteral(" nach 5 gezählten Zahlen")));
    }

    // The window comes back where it stood and as large as it was, after the program ended.
    void windowRemembersItsPlaceAndSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo-wuerfel.conf"));
        {
            MainWindow window{Settings(path)};
            window.showHistoryWindow();
            window.historyWindow().resize(700, 520);
            window.historyWindow().reject(); // "Schließen"
        }
        MainWindow again{Settings(path)};
        QCOMPARE(again.historyWindow().size(), QSize(700, 520));
    }

    // One window, beside the main one; its rows, newest on top, and its words for a screen
    // reader, in German figures.
    void windowShowsTheRun()
    {
        MainWindow window{Settings()};
        window.setRandomSeed(7);
        window.runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 90"));
        for (int i = 0; i < 1000; ++i)
            window.runStack().stepTop();
        window.showHistoryWindow();
        window.showHistoryWindow();
        QCOMPARE(window.findChildren<HistoryWindow *>().size(), 1);
        HistoryWindow &history = window.historyWindow();
        QVERIFY(!history.isModal());
        history.refresh();
        auto *view = history.findChild<QTableView *>(QStringLiteral("tbl_Wuerfe"));
        const QAbstractItemModel &rows = *view->model();
        const RunHistory::Row &newest = window.runHistory().newest(0);
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(rows.data(rows.index(0, 0)).toString(), german.toString(newest.iteration));
        QCOMPARE(rows.data(rows.index(0, 2)).toString(),
                 QString::number(newest.record.reading.number));
        QCOMPARE(rows.data(rows.index(0, 3)).toString(),
                 figuretext::caseText(newest.record.reading.why));
        const std::int64_t n = window.runHistory().counted();
        QVERIFY(history.approachDescription().startsWith(
            QStringLiteral("nach %1 gezählten Zahlen: Mittelwert ").arg(german.toString(n))));
        // The exact mean of "0 - 90" as its chances give it, written with a decimal comma.
        const QString mean = figuretext::decimal(window.runHistory().exact().mean(), 1);
        QVERIFY(mean.contains(QLatin1Char(',')));
        QVERIFY2(
            history.approachDescription().contains(QStringLiteral(", exakt ") + mean + ", Band ± "),
            qPrintable(history.approachDescription()));
        QVERIFY(history.sharesDescription().contains(QStringLiteral("von 91 möglichen Zahlen")));
        // The band's half width, 1.96 standard errors, from the chances worked out here.
        const rules::Distribution &exact = window.runHistory().exact();
        double first = 0, second = 0;
        for (int v = exact.first; v <= exact.last(); ++v) {
            const double p = double(exact.count(v)) / double(exact.total);
            first += p * v;
            second += p * v * v;
        }
        const double half = 1.96 * std::sqrt(second - first * first) / std::sqrt(double(n));
        QVERIFY2(history.approachDescription().contains(
                     QStringLiteral(", Band ± ") + german.toString(half, 'f', 1) + "; Abstand "),
                 qPrintable(history.approachDescription()));
        // A value's tooltip: its count so far and share, beside its chance; 91 cannot come.
        const std::int64_t zeros = window.form().Haeufigkeit[0];
        QCOMPARE(history.valueTip(0),
                 QStringLiteral("0: %1 mal, %2 (exakt %3)")
                     .arg(german.toString(qlonglong(zeros)),
                          figuretext::percent(double(zeros) / double(n)),
                          figuretext::percent(double(exact.count(0)) / double(exact.total))));
        QCOMPARE(history.valueTip(95), QString());
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
