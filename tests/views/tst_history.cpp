// "Verlauf": the history of the run followed, against figures worked out here from the run's own
// counts, and the window that shows it.
#include "document/runhistory.h"
#include "report/figuretext.h"
#include "support/document.h"
#include "support/window.h"
#include "views/axes.h"
#include "views/figuresdialog.h"
#include "views/historywindow.h"
#include "window/mainwindow.h"

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QtCharts/QChartView>
#include <QtCharts/QXYSeries>
#include <cmath>

using support::press;

namespace {

// A chance table written out: value, how many outcomes give it.
rules::Distribution table(std::initializer_list<std::pair<int, std::int64_t>> outcomes)
{
    rules::Distribution d;
    for (const auto &[value, n] : outcomes)
        d.add(value, n);
    return d;
}

// A throw of a random run, as a run records it.
runs::ThrowRecord record(int number, bool counted = true)
{
    runs::ThrowRecord r;
    r.throws = 3;
    r.drawn.die = {0, 1, 2, 3};
    r.values = {0, 9, 9, 9};
    r.reading = {number, rules::Case::Plain};
    r.counted = counted;
    return r;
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
        support::DocumentFixture f;
        f.document.setSeed(20261213);
        f.document.startRun(runs::Kind::Random0To99);
        f.finish();
        const RunHistory &history = f.document.history();
        const auto &table = f.document.form().Haeufigkeit;
        QCOMPARE(history.caption(), QStringLiteral("0 - 99"));
        QVERIFY(history.random());
        QCOMPARE(history.iterations(), 90001);
        QCOMPARE(history.counted(), 90001);
        double sum = 0;
        for (int v = 0; v <= 99; ++v) {
            QCOMPARE(history.count(v), table[std::size_t(v)]);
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
        const auto &wurf = f.document.form().Wurf;
        QCOMPARE(last.reading.number, rules::Zahl_0_99(wurf[1], wurf[2], wurf[3]));
    }

    // A walk shows one row per iteration and what it added.
    void walkIsFollowedStepByStep()
    {
        support::DocumentFixture f;
        f.document.startRun(runs::Kind::System0To99);
        f.finish();
        const RunHistory &history = f.document.history();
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
        window.document().runStack().setAutoStep(false);
        press(window, QStringLiteral("100-900-System"));
        window.document().runStack().stepTop();
        HistoryWindow &history = window.sideWindows().view<HistoryWindow>();
        history.refresh();
        const rules::Distribution &exact = window.document().history().exact();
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
        window.document().runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 99"));
        window.sideWindows().show<HistoryWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&window.sideWindows().view<HistoryWindow>()));
        auto *shares = window.sideWindows().view<HistoryWindow>().findChild<QChartView *>(
            QStringLiteral("plot_Haeufigkeiten"));
        // A tab is drawn when it is chosen, and followed while it is in view.
        window.sideWindows().view<HistoryWindow>().findChild<QTabWidget *>()->setCurrentWidget(
            shares);
        QVERIFY(shares->chart()->title().endsWith(QStringLiteral(" nach 0 gezählten Zahlen")));
        for (int i = 0; i < 5; ++i)
            window.document().runStack().stepTop();
        QTRY_VERIFY(shares->chart()->title().endsWith(QStringLiteral(" nach 5 gezählten Zahlen")));
    }

    // The window comes back where it stood and as large as it was, after the program ended.
    void windowRemembersItsPlaceAndSize()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo-wuerfel.conf"));
        {
            MainWindow window{Settings(path)};
            window.sideWindows().show<HistoryWindow>();
            window.sideWindows().view<HistoryWindow>().resize(700, 520);
            window.sideWindows().view<HistoryWindow>().close();
        }
        MainWindow again{Settings(path)};
        QCOMPARE(again.sideWindows().view<HistoryWindow>().size(), QSize(700, 520));
    }

    // "Verlauf neben dem Bild": a panel right of the controls, toggled by F9 and remembered; the
    // window is wider by it and exactly as large as without it when it closes. Its own window
    // opens beside the main one, never over it.
    void panelBesideThePicture()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo-wuerfel.conf"));
        {
            MainWindow window{Settings(path)};
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QCOMPARE(window.size(), QSize(694, 442));
            QTest::keyClick(&window, Qt::Key_F9);
            QVERIFY(window.historyPanelShown());
            QCOMPARE(window.size(), QSize(694 + 560, 442));
            HistoryWindow &panel = window.sideWindows().view<HistoryWindow>();
            QVERIFY(panel.isPanel() && panel.isVisible());
            QCOMPARE(panel.geometry(), QRect(694, 0, 560, 442));
            window.setZoom(125, false);
            QCOMPARE(window.size(), QSize(868 + 700, 553));
            window.setZoom(100, false);
            // "Schließen" in the panel closes it.
            panel.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
            QVERIFY(!window.historyPanelShown() && !panel.isVisible());
            QCOMPARE(window.size(), QSize(694, 442));
            QTest::keyClick(&window, Qt::Key_F9);
        }
        MainWindow again{Settings(path)};
        QVERIFY(again.historyPanelShown());
        again.setHistoryPanelShown(false, true);
        again.sideWindows().show<HistoryWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&again.sideWindows().view<HistoryWindow>()));
        QVERIFY(again.sideWindows().view<HistoryWindow>().isWindow());
        // A window of its own: not kept in front of the main one, nor minimised with it.
        QCOMPARE(again.sideWindows().view<HistoryWindow>().windowHandle()->transientParent(),
                 nullptr);
    }

    // Its own window stands beside the main one where the screen has room (1920 x 1080 at
    // 100 %: 613 pixels right of a centred 694); where it has none (at 200 % the main window is
    // 1388 wide), it covers the picture and leaves every control in view.
    void ownWindowBesideOrOverThePicture_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("beside");
        QTest::addRow("100 %%") << 100 << true;
        QTest::addRow("200 %%") << 200 << false;
    }

    void ownWindowBesideOrOverThePicture()
    {
        QFETCH(int, zoom);
        QFETCH(bool, beside);
        QTemporaryDir dir;
        MainWindow window{Settings(dir.filePath(QStringLiteral("tarvo-wuerfel.conf")))};
        window.setZoom(zoom, false);
        // Centred on the screen, as a window manager places it.
        const QRect screen = window.screen()->availableGeometry();
        if (screen.size() != QSize(1920, 1080))
            QSKIP("worked out for a 1920 x 1080 screen");
        window.move(screen.center() - window.rect().center());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.sideWindows().show<HistoryWindow>();
        HistoryWindow &history = window.sideWindows().view<HistoryWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        const QRect placed = history.frameGeometry();
        QVERIFY(screen.contains(placed));
        QCOMPARE(!placed.intersects(window.frameGeometry()), beside);
        for (const char *name :
             {"cmd_2_W", "cmd_Halt", "cmd_cls", "txt_Wuerfe", "txt_Wuerfe_ist", "check_alle_3"}) {
            const auto *control = window.findChild<QWidget *>(QString::fromUtf8(name));
            QVERIFY2(control, name);
            const QRect shown(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(!placed.intersects(shown), name);
        }
        QVERIFY(history.width() >= 400 * zoom / 100);
    }

    // F8, Esc, F1, F9 and the zoom's keys work from each window of the program as from the
    // main one; Esc closes a dialog while no run goes.
    void keysWorkFromEveryWindow()
    {
        MainWindow window{Settings()};
        window.setTempo(RunStack::Tempo::SingleStep, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("0 - 99"));
        window.sideWindows().show<HistoryWindow>();
        window.showFiguresDialog();
        for (QWidget *other : {static_cast<QWidget *>(&window.sideWindows().view<HistoryWindow>()),
                               static_cast<QWidget *>(&window.figuresDialog())}) {
            other->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(other));
            const int before = window.document().history().iterations();
            QTest::keyClick(other, Qt::Key_F8);
            QCOMPARE(window.document().history().iterations(), before + 1);
            const int zoom = window.zoom();
            QTest::keyClick(other, Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(window.zoom(), 125);
            QTest::keyClick(other, Qt::Key_0, Qt::ControlModifier);
            QCOMPARE(window.zoom(), zoom);
        }
        QTest::keyClick(&window.figuresDialog(), Qt::Key_Escape);
        QVERIFY(window.document().runStack().isIdle() || window.document().form().halt_flag);
        QVERIFY(window.figuresDialog().isVisible()); // Esc halted the run and closed nothing
        QTRY_VERIFY(window.document().runStack().isIdle());
        QTest::keyClick(&window.figuresDialog(), Qt::Key_Escape);
        QVERIFY(!window.figuresDialog().isVisible());
        window.sideWindows().view<HistoryWindow>().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.sideWindows().view<HistoryWindow>()));
        QTest::keyClick(&window.sideWindows().view<HistoryWindow>(), Qt::Key_F9);
        QVERIFY(window.historyPanelShown());
    }

    // One window, beside the main one; its rows, newest on top, and its words for a screen
    // reader, in German figures.
    // A new run starts afresh: its rows, counts and approach points are its own.
    void newRunStartsAfresh()
    {
        RunHistory history;
        history.start(QStringLiteral("erster"), table({{0, 1}, {10, 1}}), true);
        for (int i = 1; i <= 50; ++i)
            history.addThrow(i, record(0));
        QVERIFY(history.points().size() > 5);
        history.start(QStringLiteral("zweiter"), table({{0, 1}, {10, 1}}), true);
        history.addThrow(1, record(10));
        QCOMPARE(history.caption(), QStringLiteral("zweiter"));
        QCOMPARE(history.rowCount(), std::size_t(1));
        QCOMPARE(history.counted(), 1);
        QCOMPARE(history.points().size(), std::size_t(1));
        QCOMPARE(history.points().front().counted, 1);
        QCOMPARE(history.points().front().mean, 10.0);
        QCOMPARE(history.count(0), 0);
        QCOMPARE(history.count(10), 1);
    }

    // The running count of a number picked at any time, worked back through the throws kept:
    // at each point it is what the test counted itself up to there; a run longer than the kept
    // throws, or with a gap in them, is drawn only as far back as its throws are known.
    void pickedNumberReachesBackThroughTheKeptThrows()
    {
        RunHistory history;
        history.start(QStringLiteral("Lauf"), table({{0, 1}, {1, 1}, {2, 1}}), true);
        const auto agrees = [&history](const std::vector<std::int64_t> &twosAfter) {
            const std::vector<RunHistory::Hits> line = history.hitsOf(2);
            for (const RunHistory::Hits &at : line)
                if (at.hits != twosAfter[std::size_t(at.counted)])
                    return false;
            return !line.empty() && line.back().counted == history.counted();
        };
        std::vector<std::int64_t> twosAfter{0}; // of the first n numbers counted
        const int throws = int(RunHistory::kKeptRows) + 2000;
        std::int64_t countedEarly = 0; // in the throws that scroll away
        for (int i = 1; i <= throws; ++i) {
            const bool counted = i % 7 != 0; // some throws are set aside
            history.addThrow(i, record(i * i % 3, counted));
            if (counted)
                twosAfter.push_back(twosAfter.back() + (i * i % 3 == 2 ? 1 : 0));
            if (counted && i <= 2000)
                ++countedEarly;
            if (i == 500) {
                QVERIFY(agrees(twosAfter));
                QCOMPARE(history.hitsOf(2).front().counted, 1);
                QCOMPARE(history.hitsOf(5).back().hits, 0); // never thrown
            }
        }
        QVERIFY(agrees(twosAfter));
        QVERIFY(history.hitsOf(2).size() > 20);
        QVERIFY(history.hitsOf(2).front().counted > countedEarly);
        // A gap in the throws (a history taken up again): the line ends at it.
        history.start(QStringLiteral("Lauf"), table({{0, 1}, {1, 1}, {2, 1}}), true);
        twosAfter = {0};
        for (int i = 1; i <= 300; ++i) {
            history.addThrow(i <= 100 ? i : i + 50, record(2));
            twosAfter.push_back(i);
        }
        QVERIFY(agrees(twosAfter));
        QVERIFY(history.hitsOf(2).front().counted > 100);
        // A walk does not say which numbers each step added.
        history.start(QStringLiteral("Gang"), table({{1, 1}}), false);
        history.addStep(1, std::vector<std::int64_t>{0, 3});
        QVERIFY(history.hitsOf(1).empty());
    }

    // A walk's iteration adds what its table grew by, also for a value its chances leave out
    // (as new dice can make come): 3 a time, never the whole count again.
    void walkCountsWhatEachIterationAdded()
    {
        RunHistory history;
        history.start(QStringLiteral("Gang"), table({{1, 1}, {2, 1}}), false);
        std::vector<std::int64_t> counts(6, 0);
        for (int iteration = 1; iteration <= 5; ++iteration) {
            counts[1] += 1;
            counts[5] += 3; // outside the chances' range 1-2
            history.addStep(iteration, counts);
            QCOMPARE(history.newest(0).added, 4);
            QCOMPARE(history.counted(), 4 * iteration);
        }
        QCOMPARE(history.count(1), 5);
        QCOMPARE(history.count(2), 0);
        QCOMPARE(history.count(5), 15); // kept by value, should new chances reach it
        QCOMPARE(history.mean(), (5.0 * 1 + 15.0 * 5) / 20);
    }

    // "Verlauf" follows the run started last, and only it: once a run started on top of another
    // has ended, the throws of the one below do not flow into its history.
    void nestedRunKeepsItsHistory()
    {
        support::DocumentFixture f;
        f.document.setSeed(11);
        f.document.startRun(runs::Kind::Random0To99);
        f.step(10);
        f.document.startRun(runs::Kind::Random10To90);
        while (f.document.runStack().depth() > 1)
            f.document.runStack().stepTop();
        const RunHistory &history = f.document.history();
        QCOMPARE(history.caption(), QStringLiteral("10 - 90"));
        QCOMPARE(history.iterations(), 90001);
        QCOMPARE(history.counted(), 90001);
        f.step(100); // the outer "0 - 99" goes on
        QCOMPARE(history.caption(), QStringLiteral("10 - 90"));
        QCOMPARE(history.iterations(), 90001);
        QCOMPARE(history.counted(), 90001);
        QCOMPARE(history.newest(0).iteration, 90001);
    }

    // Round axes: from 0 to a round number above the largest value, in steps of 1, 2 or 5
    // times a power of ten; a logarithmic axis reaches the next power of ten.
    void roundScales_data()
    {
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("decimals");
        QTest::addRow("6,6 %%") << 6.6 << 8.0 << 2.0 << 0;
        QTest::addRow("a mean of 45") << 45.0 << 50.0 << 10.0 << 0;
        QTest::addRow("50 on a tick: above it") << 50.0 << 60.0 << 10.0 << 0;
        QTest::addRow("0,6 = 3 · 0,2 in doubles") << 0.6 << 0.8 << 0.2 << 1;
        QTest::addRow("1,2 %%: 0,2 would take 7 steps") << 1.2 << 1.5 << 0.5 << 1;
        QTest::addRow("0,031 %%") << 0.031 << 0.04 << 0.01 << 2;
        QTest::addRow("a mean of 498") << 498.0 << 500.0 << 100.0 << 0;
        QTest::addRow("nothing yet") << 0.0 << 1.0 << 0.2 << 1;
    }

    void roundScales()
    {
        QFETCH(double, highest);
        QFETCH(double, top);
        QFETCH(double, step);
        QFETCH(int, decimals);
        const axes::Scale scale = axes::roundScale(highest);
        QCOMPARE(scale.top, top);
        QCOMPARE(scale.step, step);
        QCOMPARE(scale.decimals, decimals);
        QVERIFY(scale.top > highest);
        QVERIFY(scale.top / scale.step <= 6 + 1e-9);
        QCOMPARE(axes::decadeAbove(50), 100.0);
        QCOMPARE(axes::decadeAbove(100), 100.0);
        QCOMPARE(axes::decadeAbove(101), 1000.0);
        QCOMPARE(axes::decadeAbove(3), 10.0);
    }

    // Counts are ticked in whole numbers: never "0,5" throws.
    void countScales_data()
    {
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("step");
        QTest::addRow("nothing yet") << 0.0 << 1.0 << 1.0;
        QTest::addRow("one throw") << 1.0 << 2.0 << 1.0;
        QTest::addRow("two, not in halves") << 2.0 << 3.0 << 1.0;
        QTest::addRow("an expected 2,4") << 2.4 << 3.0 << 1.0;
        QTest::addRow("seven, in twos") << 7.0 << 8.0 << 2.0;
        QTest::addRow("240") << 240.0 << 250.0 << 50.0;
    }

    void countScales()
    {
        QFETCH(double, highest);
        QFETCH(double, top);
        QFETCH(double, step);
        const axes::Scale scale = axes::countScale(highest);
        QCOMPARE(scale.top, top);
        QCOMPARE(scale.step, step);
        QCOMPARE(scale.decimals, 0);
    }

    // The plots as drawn: German figures on every axis, a log axis labelled at each power of
    // ten, the mean's axis from 0, the distance in its own plot with its meaning beside it.
    void plotsReadInGerman()
    {
        support::DocumentFixture f;
        f.document.setSeed(8);
        f.document.startRun(runs::Kind::Random0To99);
        f.step(1500);
        HistoryWindow window(f.document.history());
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.refresh();
        const auto labels = [&window](const char *plot) {
            QStringList texts;
            auto *view = window.findChild<QChartView *>(QString::fromUtf8(plot));
            auto *tabs = window.findChild<QTabWidget *>();
            tabs->setCurrentIndex(tabs->indexOf(view) >= 0 ? tabs->indexOf(view)
                                                           : tabs->indexOf(view->parentWidget()));
            QTest::qWait(50);
            for (const QGraphicsItem *item : view->scene()->items())
                if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item))
                    texts << text->toPlainText();
            return texts;
        };
        const QStringList shares = labels("plot_Haeufigkeiten");
        for (const char *tick : {"0", "10", "50", "90", "0,0", "0,5", "1,0"})
            QVERIFY2(shares.contains(QString::fromUtf8(tick)), qPrintable(shares.join('|')));
        QVERIFY2(!shares.contains(QStringLiteral("99")), qPrintable(shares.join('|')));
        const QStringList approach = labels("plot_Annaeherung");
        for (const char *tick : {"1", "10", "100", "1.000", "10.000", "0", "20", "60"})
            QVERIFY2(approach.contains(QString::fromUtf8(tick)), qPrintable(approach.join('|')));
        const QStringList distance = labels("plot_Abstand");
        QVERIFY2(distance.contains(QStringLiteral("1.000")), qPrintable(distance.join('|')));
        for (const QStringList &texts : {shares, approach, distance})
            for (const QString &text : texts)
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\d\\.\\d(\\D|$)"))),
                         qPrintable(text)); // no decimal point
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("lbl_Abstand"))
                    ->text()
                    .startsWith(QStringLiteral("Abstand: wie viel Prozent")));
    }

    // At "langsam" and "Einzelschritt" the bar just hit is marked at its share; at "sofort"
    // and "zügig" nothing is.
    void barJustHitIsMarkedWhenPaced()
    {
        MainWindow window{Settings()};
        window.setTempo(RunStack::Tempo::SingleStep, false);
        window.setHistoryPanelShown(true, false);
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 12; ++i)
            window.document().runStack().nextStep();
        HistoryWindow &history = window.sideWindows().view<HistoryWindow>();
        history.refresh();
        const auto marked = [&history] {
            auto *view = history.findChild<QChartView *>(QStringLiteral("plot_Haeufigkeiten"));
            for (QAbstractSeries *series : view->chart()->series())
                if (series->name() == QStringLiteral("eben gezählt"))
                    return qobject_cast<QXYSeries *>(series)->points();
            return QList<QPointF>();
        };
        const RunHistory &runs = window.document().history();
        const int last = runs.newest(0).record.reading.number;
        QCOMPARE(marked(), QList<QPointF>{QPointF(last, 100.0 * runs.count(last) / 12)});
        window.setTempo(RunStack::Tempo::Brisk, false);
        history.refresh();
        QVERIFY(marked().isEmpty());
        window.setTempo(RunStack::Tempo::Slow, false);
        history.refresh();
        QCOMPARE(marked().size(), 1);
    }

    // The window's rows and band: a throw set aside shows "–" as its number and says why; the
    // 95 % band lies at the exact mean ± 1.96 standard errors. Chances 0 and 10, one each:
    // mean 5, standard deviation 5.
    void windowShowsRowsAndBand()
    {
        RunHistory history;
        history.start(QStringLiteral("Probe"), table({{0, 1}, {10, 1}}), true);
        for (int i = 1; i <= 99; ++i)
            history.addThrow(i, record(i % 2 ? 10 : 0));
        history.addThrow(100, record(0, false)); // 9, 9, 9 set aside
        HistoryWindow window(history);
        window.refresh();
        const QAbstractItemModel &rows =
            *window.findChild<QTableView *>(QStringLiteral("tbl_Wuerfe"))->model();
        QCOMPARE(rows.data(rows.index(0, 0)).toString(), QStringLiteral("100"));
        QCOMPARE(rows.data(rows.index(0, 1)).toString(), QStringLiteral("III 9 · IV 9 · V 9"));
        QCOMPARE(rows.data(rows.index(0, 2)).toString(), QStringLiteral("–"));
        QCOMPARE(rows.data(rows.index(0, 3)).toString(),
                 QStringLiteral("drei Neunen: nicht gezählt"));
        QCOMPARE(rows.data(rows.index(1, 2)).toString(), QStringLiteral("10")); // 99 is odd
        QCOMPARE(rows.data(rows.index(1, 3)).toString(), QStringLiteral("Ziffern der Reihe nach"));

        auto *view = window.findChild<QChartView *>(QStringLiteral("plot_Annaeherung"));
        QList<QPointF> high, low;
        for (QAbstractSeries *series : view->chart()->series()) {
            auto *line = qobject_cast<QXYSeries *>(series);
            const QList<QPointF> points = line ? line->points() : QList<QPointF>();
            if (points.isEmpty() || points.back().x() != 99)
                continue;
            // The band's two lines are the ones that are neither the running nor the exact
            // mean nor the distance: at 99 numbers, 5 ± 1.96 · 5 / √99.
            const double y = points.back().y();
            if (std::abs(y - (5 + 1.96 * 5 / std::sqrt(99.0))) < 1e-9)
                high = points;
            else if (std::abs(y - (5 - 1.96 * 5 / std::sqrt(99.0))) < 1e-9)
                low = points;
        }
        QVERIFY2(!high.isEmpty(), "no line at the band's upper edge");
        QVERIFY2(!low.isEmpty(), "no line at the band's lower edge");
        QCOMPARE(low.front().x(), 1.0);
        QCOMPARE(low.front().y(), 5 - 1.96 * 5);
    }

    // Each case of the rules in its own words, and a throw as "Verlauf" lists it: the dice and
    // values of as many throws as the rule reads, and the number.
    void caseAndThrowTexts_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caseText");
        QTest::addColumn<QString>("throwText");
        QTest::addRow("0-99, plain")
            << "0-99" << QList<int>{4, 6, 1} << 46 << "Ziffern der Reihe nach"
            << "III 4 · IV 6 · V 1 → 46";
        QTest::addRow("0-99, third like first")
            << "0-99" << QList<int>{4, 6, 4} << 6 << "3. Wurf wie 1. Wurf: Zehner 0"
            << "III 4 · IV 6 · V 4 → 6";
        QTest::addRow("0-99, third like second")
            << "0-99" << QList<int>{4, 6, 6} << 40 << "3. Wurf wie 2. Wurf: Einer 0"
            << "III 4 · IV 6 · V 6 → 40";
        QTest::addRow("0-90, all alike") << "0-90" << QList<int>{3, 3, 3} << 0 << "drei gleiche: 0"
                                         << "III 3 · IV 3 · V 3 → 0";
        QTest::addRow("0-90, nine first")
            << "0-90" << QList<int>{9, 4, 2} << 40 << "9 zuerst: 2. Wurf gibt die Zehner"
            << "III 9 · IV 4 · V 2 → 40";
        QTest::addRow("0-80, two nines") << "0-80" << QList<int>{9, 9} << 0 << "zwei Neunen: 0"
                                         << "III 9 · IV 9 → 0";
        QTest::addRow("0-80, eight first")
            << "0-80" << QList<int>{8, 5} << 5 << "8 zuerst: keine Zehner, 2. Wurf gibt die Einer"
            << "III 8 · IV 5 → 5";
        QTest::addRow("10-90, nine first")
            << "10-90" << QList<int>{9, 4} << 40 << "9 zuerst: 2. Wurf gibt die Zehner"
            << "III 9 · IV 4 → 40";
        QTest::addRow("100-900, nine second")
            << "100-900" << QList<int>{1, 9, 3} << 130 << "9 als 2. Wurf: 3. Wurf gibt die Zehner"
            << "III 1 · IV 9 · V 3 → 130";
        QTest::addRow("100-900, eight leads")
            << "100-900" << QList<int>{8, 2, 3} << 293 << "8 zuerst: 2. Wurf gibt die Hunderter"
            << "III 8 · IV 2 · V 3 → 293";
        QTest::addRow("100-900, nine leads")
            << "100-900" << QList<int>{9, 2, 3} << 203 << "9 zuerst: 2. Wurf gibt die Hunderter"
            << "III 9 · IV 2 · V 3 → 203";
    }

    void caseAndThrowTexts()
    {
        QFETCH(QString, rule);
        QFETCH(QList<int>, values);
        QFETCH(int, number);
        QFETCH(QString, caseText);
        QFETCH(QString, throwText);
        const int a = values.value(0), b = values.value(1), c = values.value(2);
        runs::ThrowRecord r;
        r.throws = int(values.size());
        r.drawn.die = {0, 1, 2, 3}; // III, IV, V
        r.values = {0, std::int16_t(a), std::int16_t(b), std::int16_t(c)};
        r.reading = rule == "0-99"    ? rules::reading0To99(a, b, c)
                    : rule == "0-90"  ? rules::reading0To90(a, b, c)
                    : rule == "0-80"  ? rules::reading0To80(a, b)
                    : rule == "10-90" ? rules::reading10To90(a, b)
                                      : rules::reading100To900(a, b, c);
        QCOMPARE(r.reading.number, number);
        QCOMPARE(figuretext::caseText(r.reading.why), caseText);
        QCOMPARE(figuretext::throwText(r), throwText);
    }

    void windowShowsTheRun()
    {
        MainWindow window{Settings()};
        window.document().setSeed(7);
        window.document().runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 90"));
        window.sideWindows().show<HistoryWindow>();
        window.sideWindows().show<HistoryWindow>();
        for (int i = 0; i < 1000; ++i)
            window.document().runStack().stepTop();
        QCOMPARE(window.findChildren<HistoryWindow *>().size(), 1);
        HistoryWindow &history = window.sideWindows().view<HistoryWindow>();
        QVERIFY(!history.isModal());
        history.refresh();
        auto *view = history.findChild<QTableView *>(QStringLiteral("tbl_Wuerfe"));
        const QAbstractItemModel &rows = *view->model();
        const RunHistory::Row &newest = window.document().history().newest(0);
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(rows.data(rows.index(0, 0)).toString(), german.toString(newest.iteration));
        QCOMPARE(rows.data(rows.index(0, 2)).toString(),
                 QString::number(newest.record.reading.number));
        // The case of the newest throw, from its values by the 0-90 rule written out here.
        const int a = newest.record.values[1], b = newest.record.values[2],
                  c = newest.record.values[3];
        const QString why = a == 9 && b == 9 && c == 9
                                ? QStringLiteral("drei Neunen: nicht gezählt")
                            : a == b && b == c ? QStringLiteral("drei gleiche: 0")
                            : a == 9           ? QStringLiteral("9 zuerst: 2. Wurf gibt die Zehner")
                            : a == c           ? QStringLiteral("3. Wurf wie 1. Wurf: Zehner 0")
                                               : QStringLiteral("Ziffern der Reihe nach");
        QCOMPARE(rows.data(rows.index(0, 3)).toString(), why);
        const std::int64_t n = window.document().history().counted();
        QVERIFY(history.approachDescription().startsWith(
            QStringLiteral("nach %1 gezählten Zahlen: Mittelwert ").arg(german.toString(n))));
        // The exact mean of "0 - 90", from its 728 counted throws of three nine-valued dice
        // enumerated here, written with a decimal comma.
        double total = 0, sum = 0, squares = 0;
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y)
                for (int z = 1; z <= 9; ++z) {
                    if (x == 9 && y == 9 && z == 9)
                        continue;
                    const int number = x == y && y == z   ? 0
                                       : x == 9 && z != 9 ? 10 * y
                                       : x == z           ? y
                                                          : 10 * x + y;
                    total += 1;
                    sum += number;
                    squares += double(number) * number;
                }
        const QString mean = german.toString(sum / total, 'f', 1);
        QVERIFY(mean.contains(QLatin1Char(',')));
        QVERIFY2(
            history.approachDescription().contains(QStringLiteral(", exakt ") + mean + ", Band ± "),
            qPrintable(history.approachDescription()));
        QVERIFY(history.sharesDescription().contains(QStringLiteral("von 91 möglichen Zahlen")));
        // The band's half width, 1.96 standard errors of the enumeration above.
        const double spread = std::sqrt(squares / total - (sum / total) * (sum / total));
        const double half = 1.96 * spread / std::sqrt(double(n));
        QVERIFY2(history.approachDescription().contains(
                     QStringLiteral(", Band ± ") + german.toString(half, 'f', 1) + "; Abstand "),
                 qPrintable(history.approachDescription()));
        // A value's tooltip: its count so far and share, beside its chance (0 comes for the 8
        // throws of three equal values other than 9, 9, 9: 8 of 728 = 1,10 %); 91 cannot come.
        const std::int64_t zeros = window.document().form().Haeufigkeit[0];
        const auto percent = [&](double share) {
            return german.toString(100 * share, 'f', 2) + QStringLiteral(" %");
        };
        QCOMPARE(history.valueTip(0),
                 QStringLiteral("0: %1 mal, %2 (exakt 1,10 %)")
                     .arg(german.toString(qlonglong(zeros)), percent(double(zeros) / double(n))));
        QCOMPARE(history.valueTip(95), QString());
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
