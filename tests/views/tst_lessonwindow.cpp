// "Unterrichtsansicht" as a teacher uses it: opened and left with F11, throws added 1, 10 or 100
// at a time or run at a chosen speed, the histogram on an axis that grows in steps with what
// was thrown, as counts or shares, the last throw lit and told with its rule's case.

#include "report/figuretext.h"
#include "support/window.h"
#include "views/axes.h"
#include "views/lessonwindow.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <numeric>

namespace {

QList<qreal> barsOf(LessonWindow &lesson)
{
    auto *view = lesson.findChild<QChartView *>(QStringLiteral("plot_Unterricht"));
    auto *bars = qobject_cast<QBarSeries *>(view->chart()->series().constFirst());
    QList<qreal> values;
    for (int i = 0; i < bars->barSets().constFirst()->count(); ++i)
        values << bars->barSets().constFirst()->at(i);
    return values;
}

QScatterSeries *seriesNamed(LessonWindow &lesson, const QString &name)
{
    auto *view = lesson.findChild<QChartView *>(QStringLiteral("plot_Unterricht"));
    for (QAbstractSeries *series : view->chart()->series())
        if (series->name() == name)
            return qobject_cast<QScatterSeries *>(series);
    return nullptr;
}

} // namespace

class TestLessonWindow : public QObject
{
    Q_OBJECT

private slots:
    // The axis changes in steps: it stays while the tallest bar is below its top and above a
    // fifth of it, else goes to the next 1, 2 or 5 times a power of ten above the bar.
    void scaleGrowsInSteps_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("highest");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<double>("expectedTop");
        QTest::addColumn<double>("expectedStep");
        QTest::addRow("nothing thrown") << 1.0 << 0.0 << true << 1.0 << 1.0;
        QTest::addRow("one throw") << 1.0 << 1.0 << true << 2.0 << 1.0;
        QTest::addRow("kept at 3 of 5") << 5.0 << 3.0 << true << 5.0 << 1.0;
        QTest::addRow("5 reaches the top") << 5.0 << 5.0 << true << 10.0 << 2.0;
        QTest::addRow("kept at 11 of 20") << 20.0 << 11.0 << true << 20.0 << 5.0;
        QTest::addRow("kept at 13 of 20") << 20.0 << 13.0 << true << 20.0 << 5.0;
        QTest::addRow("21 of 20") << 20.0 << 21.0 << true << 50.0 << 10.0;
        QTest::addRow("cleared: down again") << 500.0 << 3.0 << true << 5.0 << 1.0;
        QTest::addRow("a share of 7 %%") << 1.0 << 7.0 << false << 10.0 << 2.0;
        QTest::addRow("a share of 1,3 %%") << 10.0 << 1.3 << false << 2.0 << 0.5;
        QTest::addRow("kept at 1,5 %% of 2") << 2.0 << 1.5 << false << 2.0 << 0.5;
    }

    void scaleGrowsInSteps()
    {
        QFETCH(double, top);
        QFETCH(double, highest);
        QFETCH(bool, whole);
        QFETCH(double, expectedTop);
        QFETCH(double, expectedStep);
        // The axis as it stands: ticked in fourths from a 2, else in fifths.
        const bool two = std::abs(top / std::pow(10.0, std::floor(std::log10(top))) - 2) < 1e-9;
        const axes::Scale now{top, std::max(whole ? 1.0 : 0.0, top / (two ? 4 : 5)), 0};
        const axes::Scale scale = axes::steppedScale(now, highest, whole);
        QCOMPARE(scale.top, expectedTop);
        QCOMPARE(scale.step, expectedStep);
    }

    // F11 opens it full screen from the main window, F11 in it leaves it; it is an entry of the
    // canvas menu.
    void f11OpensAndLeavesIt()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *entry =
            window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Unterrichtsansicht"));
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F11));
        QTest::keyClick(&window, Qt::Key_F11);
        auto &lesson = window.sideWindows().view<LessonWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&lesson));
        QVERIFY(lesson.isFullScreen());
        QTest::keyClick(&lesson, Qt::Key_F11);
        QVERIFY(!lesson.isVisible());
    }

    // "10 Würfe" throws ten of the run chosen, one at a time, into the document's run: the bars
    // hold ten numbers, the bar just hit is lit, and n and the last throw say so.
    void throwsAreAddedAndShown()
    {
        MainWindow window{Settings()};
        window.document().setSeed(3);
        window.sideWindows().show<LessonWindow>();
        auto &lesson = window.sideWindows().view<LessonWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&lesson));
        lesson.setSpeed(1000);
        lesson.findChild<QComboBox *>(QStringLiteral("cbo_Lauf"))->setCurrentText("0 - 90");
        lesson.findChild<QPushButton *>(QStringLiteral("btn_10_Wuerfe"))->click();
        QTRY_COMPARE(window.document().history().iterations(), 10);
        QCOMPARE(window.document().snapshot().caption, QStringLiteral("0 - 90"));
        // Paused after the ten, at "Einzelschritt", with the main window's menu saying so.
        QVERIFY(window.document().runStack().waitsForStep());
        QVERIFY(window.canvasMenu()
                    ->findChild<QMenu *>(QStringLiteral("menu_Tempo"))
                    ->actions()
                    .at(3)
                    ->isChecked());
        window.document().refreshNow();
        const QList<qreal> bars = barsOf(lesson);
        const double counted = std::accumulate(bars.begin(), bars.end(), 0.0);
        QCOMPARE(lesson.countText(), QStringLiteral("n = %1").arg(counted));
        QVERIFY(counted >= 9 && counted <= 10); // "0 - 90" sets a throw of three nines aside
        const runs::ThrowRecord *last = window.document().runStack().top()->lastThrow();
        QVERIFY(lesson.throwText().startsWith(figuretext::throwText(*last)));
        if (last->counted) {
            QVERIFY(lesson.throwText().endsWith(
                QStringLiteral("(%1)").arg(figuretext::caseText(last->reading.why))));
            const QList<QPointF> lit =
                seriesNamed(lesson, QStringLiteral("eben geworfen"))->points();
            QCOMPARE(lit.size(), 1);
            QCOMPARE(lit[0].x(), double(last->reading.number));
            QCOMPARE(lit[0].y(), bars.at(last->reading.number));
        }
        // Beside the bars, the running mean has come as far as the numbers counted.
        auto *approach = lesson.findChild<QChartView *>(QStringLiteral("plot_Annaeherung"));
        QVERIFY(approach);
        const auto *mean = qobject_cast<QLineSeries *>(approach->chart()->series().constFirst());
        QVERIFY(mean && mean->count() > 0);
        QCOMPARE(mean->points().constLast().x(), counted);
        // The axis is round and above the tallest bar.
        const double tallest = *std::max_element(bars.begin(), bars.end());
        QVERIFY(lesson.scale().top > tallest && lesson.scale().top <= 5 * tallest);
        // As shares: they add up to 100 %, and the exact distribution sums to 100 % too.
        lesson.findChild<QComboBox *>(QStringLiteral("cbo_Einheit"))->setCurrentIndex(1);
        const QList<qreal> shares = barsOf(lesson);
        QCOMPARE(qRound(std::accumulate(shares.begin(), shares.end(), 0.0)), 100);
        double exact = 0;
        for (const QPointF &point : seriesNamed(lesson, QStringLiteral("exakt erwartet"))->points())
            exact += point.y();
        QCOMPARE(qRound(exact), 100);
        // What "0 - 90" cannot give is marked.
        QVERIFY(!seriesNamed(lesson, QStringLiteral("kann nicht kommen"))->points().isEmpty());
    }

    // A click on a bar makes the approach the running share of that number, against its exact
    // chance; a second click on it brings back the mean.
    void pickedBarShowsItsShare()
    {
        MainWindow window{Settings()};
        window.document().setSeed(5);
        window.sideWindows().show<LessonWindow>();
        auto &lesson = window.sideWindows().view<LessonWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&lesson));
        lesson.setSpeed(1000);
        lesson.throwMore(100);
        QTRY_COMPARE(window.document().history().iterations(), 100);
        window.document().refreshNow();
        const QList<qreal> bars = barsOf(lesson);
        const auto tallest = int(std::max_element(bars.begin(), bars.end()) - bars.begin());
        const double n = std::accumulate(bars.begin(), bars.end(), 0.0);
        auto *view = lesson.findChild<QChartView *>(QStringLiteral("plot_Unterricht"));
        QBarSet *set = qobject_cast<QBarSeries *>(view->chart()->series().constFirst())
                           ->barSets()
                           .constFirst();
        emit set->clicked(tallest);
        QCOMPARE(lesson.picked(), tallest);
        QVERIFY(set->isBarSelected(tallest));
        auto *approach = lesson.findChild<QChartView *>(QStringLiteral("plot_Annaeherung"));
        const QList<QAbstractSeries *> lines = approach->chart()->series();
        const auto *share = qobject_cast<QLineSeries *>(lines.at(0));
        QCOMPARE(share->name(), QStringLiteral("Anteil der %1").arg(tallest));
        QCOMPARE(share->points().constFirst().x(), 1.0); // all the way from the first number
        QCOMPARE(share->points().constLast(), QPointF(n, 100.0 * bars.at(tallest) / n));
        // Its exact line is the chance the bars' exact marks give as a share.
        lesson.setShares(true);
        double chance = -1;
        for (const QPointF &mark : seriesNamed(lesson, QStringLiteral("exakt erwartet"))->points())
            if (int(mark.x()) == tallest)
                chance = mark.y();
        const auto *exact = qobject_cast<QLineSeries *>(lines.at(1));
        QCOMPARE(exact->points().constLast().y(), chance);
        emit set->clicked(tallest);
        QVERIFY(!lesson.picked());
        QCOMPARE(share->name(), QStringLiteral("Mittelwert"));
        QCOMPARE(lesson.findChild<QSpinBox *>(QStringLiteral("spn_Zahl"))->text(),
                 QStringLiteral("Mittelwert"));
    }

    // "Vergleich" (or V) shows the run after 10, 100, 1000 and 10,000 throws in place of the live
    // plots, and its page says how far the run has come.
    void comparisonInPlaceOfTheLivePlots()
    {
        MainWindow window{Settings()};
        window.document().setSeed(6);
        window.sideWindows().show<LessonWindow>();
        auto &lesson = window.sideWindows().view<LessonWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&lesson));
        auto *print = lesson.findChild<QPushButton *>(QStringLiteral("btn_Drucken"));
        QVERIFY(print && !print->isEnabled()); // nothing to compare yet
        lesson.setSpeed(1000);
        lesson.throwMore(100);
        QTRY_COMPARE(window.document().history().iterations(), 100);
        QTest::keyClick(&lesson, Qt::Key_V);
        QVERIFY(lesson.isComparing());
        auto *view = lesson.findChild<QWidget *>(QStringLiteral("bild_Vergleich"));
        QVERIFY(view && view->isVisible());
        QVERIFY(!lesson.findChild<QChartView *>(QStringLiteral("plot_Unterricht"))->isVisible());
        QVERIFY(print->isEnabled());
        QCOMPARE(view->accessibleDescription(),
                 QStringLiteral("nach 10 Würfen 10 gezählt, nach 100 Würfen 100 gezählt."));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("vergleich.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lesson.pdf());
        file.close();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        for (const char *expected :
             {"10, 100, 1.000 und 10.000 Würfe im Vergleich: 0 - 99", "10 Würfe (10 gezählt)",
              "100 Würfe (100 gezählt)", "1.000 Würfe: noch nicht so weit", "Startwert 6"})
            QVERIFY2(words.contains(QString::fromUtf8(expected)), expected);
        QTest::keyClick(&lesson, Qt::Key_V);
        QVERIFY(!lesson.isComparing());
        QVERIFY(lesson.findChild<QChartView *>(QStringLiteral("plot_Unterricht"))->isVisible());
    }

    // "Anhalten nach" is the program's: chosen in the lesson view, the run halts there and the
    // canvas menu says so; chosen in the menu, the lesson view says so.
    void stopAfterIsTheProgramsChoice()
    {
        MainWindow window{Settings()};
        auto &lesson = window.sideWindows().view<LessonWindow>();
        lesson.setSpeed(1000);
        auto *choice = lesson.findChild<QComboBox *>(QStringLiteral("cbo_Anhalten_nach"));
        QVERIFY(choice);
        QCOMPARE(choice->currentText(), QStringLiteral("nie"));
        choice->setCurrentIndex(1);
        emit choice->activated(1);
        QCOMPARE(window.document().stopAfter(), 10);
        const QList<QAction *> menu =
            window.canvasMenu()->findChild<QMenu *>(QStringLiteral("menu_Anhalten_nach"))->actions();
        QVERIFY(menu.at(1)->isChecked());
        lesson.throwMore(100);
        QTRY_VERIFY(window.document().runStack().isIdle());
        QCOMPARE(window.document().history().iterations(), 10);
        QVERIFY(!lesson.isRunning());
        window.setStopAfter(1000, false);
        QCOMPARE(choice->currentText(), QStringLiteral("1.000 Würfen"));
    }

    // Space runs and halts at the speed set; the speed is kept for the next start.
    void runsAtTheSpeedSetAndKeepsIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo-wuerfel.conf"));
        {
            MainWindow window{Settings(path)};
            auto &lesson = window.sideWindows().view<LessonWindow>();
            auto *slider = lesson.findChild<QSlider *>(QStringLiteral("sld_Tempo"));
            for (const auto &[position, speed] :
                 {std::pair{0, 1}, std::pair{100, 10}, std::pair{200, 100}, std::pair{300, 1000}}) {
                slider->setValue(position);
                QCOMPARE(lesson.speed(), speed);
            }
            lesson.show();
            QVERIFY(QTest::qWaitForWindowExposed(&lesson));
            QTest::keyClick(&lesson, Qt::Key_Space);
            QVERIFY(lesson.isRunning());
            QTRY_VERIFY(window.document().history().iterations() >= 50);
            QTest::keyClick(&lesson, Qt::Key_Space);
            QVERIFY(!lesson.isRunning());
            // Halted here, the run waits for its next throw and nothing else throws it.
            QVERIFY(window.document().runStack().waitsForStep());
            const int stopped = window.document().history().iterations();
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            QCOMPARE(window.document().history().iterations(), stopped);
            QTest::keyClick(&lesson, Qt::Key_Minus);
            QVERIFY(lesson.speed() < 1000);
        }
        MainWindow again{Settings(path)};
        QVERIFY(again.sideWindows().view<LessonWindow>().speed() < 1000);
        QVERIFY(again.sideWindows().view<LessonWindow>().speed() > 100);
    }
};

QTEST_MAIN(TestLessonWindow)
#include "tst_lessonwindow.moc"
