// "Duell": the circle's arrows and words, the plot's exact line and band, the keys and the
// screen reader's texts, the zoom, the saved and printed duels, against figures worked out here.
#include "support/duels.h"
#include "support/window.h"
#include "views/duelcircle.h"
#include "views/duelwindow.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <cmath>

using namespace support;

namespace {

void choose(QComboBox *box, int data)
{
    box->setCurrentIndex(box->findData(data));
}

QLineSeries *seriesNamed(QChartView *view, const QString &name)
{
    for (QAbstractSeries *series : view->chart()->series())
        if (series->name() == name)
            return qobject_cast<QLineSeries *>(series);
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Faces)

class TestDuelWindow : public QObject
{
    Q_OBJECT

private slots:
    // An arrow from the winner to the loser of each pair of III, IV and V, the winner's exact
    // share on it; the words say whether the three go round in a circle.
    void circleAgainstEnumeration_data()
    {
        QTest::addColumn<Faces>("faces");
        QTest::addColumn<int>("throws");
        // Winner and loser of III-IV, IV-V, III-V, as the enumeration below must find them too.
        QTest::addColumn<QString>("arrows");
        QTest::addRow("own dice, 1 throw") << kOwn << 1 << "III>IV IV>V V>III";
        // With more throws the program's own dice are no circle: III before V before IV.
        QTest::addRow("own dice, 2 throws") << kOwn << 2 << "III>IV V>IV III>V";
        QTest::addRow("own dice, 3 throws") << kOwn << 3 << "III>IV V>IV III>V";
        QTest::addRow("turning, 1 throw") << kTurning << 1 << "III>IV IV>V V>III";
        QTest::addRow("turning, 2 throws") << kTurning << 2 << "IV>III V>IV III>V";
        QTest::addRow("plain dice") << kPlain << 1 << "III=IV IV=V III=V";
    }

    void circleAgainstEnumeration()
    {
        QFETCH(Faces, faces);
        QFETCH(int, throws);
        QFETCH(QString, arrows);
        MainWindow window{Settings()};
        window.setFaces(toFaces(faces), false);
        window.sideWindows().show<DuelWindow>();
        DuelWindow &duels = window.sideWindows().view<DuelWindow>();
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfe")), throws);
        const auto *circle = duels.findChild<DuelCircle *>();
        const std::vector<duelcircle::Arrow> &drawn = circle->arrows();
        QCOMPARE(int(drawn.size()), 3);
        const QString names[] = {"tw_9", "III", "IV", "V"};
        QStringList shown;
        std::map<int, int> winsOfDie;
        for (const duelcircle::Arrow &a : drawn) {
            const auto [wins, draws, losses] = enumerate(faces, a.winner, a.loser, throws);
            const long long total = std::llround(std::pow(36.0, throws));
            QCOMPARE(a.total, total);
            QCOMPARE(a.wins, wins);
            QVERIFY(wins >= losses);
            QCOMPARE(a.even, wins == losses);
            const QString sign = a.even ? "=" : ">";
            shown << names[a.winner] + sign + names[a.loser];
            if (!a.even)
                ++winsOfDie[a.winner];
            // The share on the arrow, as the screen reader hears it.
            const QString share =
                QLocale(QLocale::German).toString(100.0 * double(wins) / double(total), 'f', 2);
            QVERIFY2(circle->accessibleDescription().contains(share), qPrintable(share));
        }
        // Each pair once, in the order III-IV, IV-V, III-V of the enumeration's rows.
        QStringList expected = arrows.split(' ');
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, expected);
        // Three arrows, none even, with each die winning once: a circle.
        const bool goesRound = winsOfDie.size() == 3;
        const QString words = duels.findChild<QLabel *>(QStringLiteral("lbl_Kreis"))->text();
        QCOMPARE(words.contains(QStringLiteral("geht es im Kreis")), goesRound);
        QCOMPARE(words.contains(QStringLiteral("geht es nicht im Kreis")), !goesRound);
    }

    // After seeded duels at "sofort": among the decided duels (a "pari" decides nothing), the
    // running shares of both dice end at the tally's and add up to 100 %, the exact lines stand
    // at the enumeration's share of wins among wins and losses, each band is 1.96 standard errors
    // around its line, and the 50 % line is drawn.
    void plotAgainstTheFaces_data()
    {
        QTest::addColumn<Faces>("faces");
        QTest::addColumn<int>("throws");
        QTest::addRow("own dice, 2 throws") << kOwn << 2;
        QTest::addRow("turning set, 1 throw") << kTurning << 1;
        QTest::addRow("turning set, 3 throws") << kTurning << 3;
    }

    void plotAgainstTheFaces()
    {
        QFETCH(Faces, faces);
        QFETCH(int, throws);
        MainWindow window{Settings()};
        window.setFaces(toFaces(faces), false);
        window.document().setSeed(21);
        window.sideWindows().show<DuelWindow>();
        DuelWindow &duels = window.sideWindows().view<DuelWindow>();
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfel_1")), 1);
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfel_2")), 3);
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfe")), throws);
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Duelle")), 1000);
        duels.findChild<QPushButton *>(QStringLiteral("btn_Duell_starten"))->click();
        QTRY_VERIFY(!window.document().duels().isGoing());
        const std::vector<duel::Record> &records = window.document().duels().records();
        QCOMPARE(int(records.size()), 1000);
        int won = 0;
        for (const duel::Record &r : records)
            won += r.first.sum > r.second.sum;
        int lost = 0;
        for (const duel::Record &r : records)
            lost += r.first.sum < r.second.sum;
        const double decided = won + lost;
        auto *plot = duels.findChild<QChartView *>(QStringLiteral("plot_Duell"));
        const QLineSeries *running = seriesNamed(plot, QStringLiteral("III gewinnt"));
        const QLineSeries *other = seriesNamed(plot, QStringLiteral("V gewinnt"));
        const QLineSeries *exact = seriesNamed(plot, QStringLiteral("III exakt"));
        const QLineSeries *otherExact = seriesNamed(plot, QStringLiteral("V exakt"));
        const QLineSeries *band = seriesNamed(plot, QStringLiteral("95-%-Band"));
        const QLineSeries *half = seriesNamed(plot, QStringLiteral("50 %"));
        QVERIFY(running && other && exact && otherExact && band && half);
        QCOMPARE(running->points().constLast(), QPointF(decided, 100.0 * won / decided));
        QCOMPARE(other->points().constLast(), QPointF(decided, 100.0 * lost / decided));
        const auto [wins, draws, losses] = enumerate(faces, 1, 3, throws);
        const double q = double(wins) / double(wins + losses);
        for (const QPointF &point : exact->points())
            QVERIFY(std::abs(point.y() - 100 * q) < 1e-9);
        for (const QPointF &point : otherExact->points())
            QVERIFY(std::abs(point.y() - 100 * (1 - q)) < 1e-9);
        for (const QPointF &point : half->points())
            QCOMPARE(point.y(), 50.0);
        QVERIFY(band->count() > 10);
        for (const QPointF &point : band->points())
            QVERIFY(std::abs(point.y() - std::min(100.0, 100 * (q + 1.96 * std::sqrt(q * (1 - q) /
                                                                                     point.x())))) <
                    1e-9);
        // The tally as the table shows it.
        const auto *tally = duels.findChild<QTableWidget *>(QStringLiteral("tbl_Stand"));
        QCOMPARE(tally->item(0, 0)->text(), QStringLiteral("III gegen V"));
        QCOMPARE(tally->item(0, 1)->text(), QLocale(QLocale::German).toString(won));
    }

    // The sentences a class reads beside the duels, checked against the enumeration: III
    // against IV of the program's dice wins 17 : 16 of the decided duels and shows it after
    // 4.180 of them; "Kreis zu 5/9" wins 5 : 4 and shows it after 308, so its arrow lights once
    // the duels have passed that many, and not before.
    void leadAndWhenItShows()
    {
        const auto [wins, draws, losses] = enumerate(kOwn, 1, 2, 1);
        QCOMPARE(wins * 16, losses * 17); // 17 : 16
        MainWindow window{Settings()};
        window.document().setSeed(4);
        window.sideWindows().show<DuelWindow>();
        DuelWindow &duels = window.sideWindows().view<DuelWindow>();
        const auto *shares = duels.findChild<QLabel *>(QStringLiteral("lbl_Anteil"));
        const auto *circleWords = duels.findChild<QLabel *>(QStringLiteral("lbl_Kreis"));
        const auto *circle = duels.findChild<DuelCircle *>();
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfel_1")), 1);
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfel_2")), 2);
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Duelle")), 100);
        duels.findChild<QPushButton *>(QStringLiteral("btn_Duell_starten"))->click();
        QTRY_VERIFY(!window.document().duels().isGoing());
        QVERIFY2(shares->text().contains(
                     QStringLiteral("III gewinnt exakt 17 : 16 der entschiedenen Duelle (51,52 %). "
                                    "Das 95-%-Band verlässt die 50 % erst nach 4.180 entschiedenen "
                                    "Duellen; bis dahin kann auch IV vorn liegen.")),
                 qPrintable(shares->text()));
        QVERIFY(circleWords->text().contains(
            QStringLiteral("Der Kreis zeigt sich nach 4.180 entschiedenen Duellen je Paar.")));
        QVERIFY(circleWords->text().contains(QStringLiteral("„Kreis zu 5/9“")));
        QVERIFY(circle->shown().empty());

        const Faces fiveNinths{{{2, 2, 4, 4, 9, 9}, {1, 1, 6, 6, 8, 8}, {3, 3, 5, 5, 7, 7}}};
        const auto [w, d, l] = enumerate(fiveNinths, 1, 2, 1);
        QCOMPARE(w * 4, l * 5);
        QCOMPARE(d, 0);
        window.setFaces(toFaces(fiveNinths), false);
        QVERIFY(circleWords->text().contains(
            QStringLiteral("Der Kreis zeigt sich nach 308 entschiedenen Duellen je Paar.")));
        QVERIFY(!circleWords->text().contains(QStringLiteral("„Kreis zu 5/9“")));
        duels.findChild<QPushButton *>(QStringLiteral("btn_Duell_starten"))->click();
        QTRY_VERIFY(!window.document().duels().isGoing());
        QVERIFY(shares->text().contains(QStringLiteral("nach 308 entschiedenen Duellen")));
        QVERIFY(circle->shown().empty()); // 100 decided duels
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Duelle")), 1000);
        duels.findChild<QPushButton *>(QStringLiteral("btn_Duell_starten"))->click();
        QTRY_VERIFY(!window.document().duels().isGoing());
        QCOMPARE(circle->shown(), (std::vector<duel::Pair>{{1, 2}}));
        QVERIFY(circle->accessibleDescription().contains(
            QStringLiteral("III gegen IV hat seinen Vorsprung gezeigt.")));
    }

    // The tournament: three running shares among the decided duels in one plot, each pair
    // thrown as often.
    void tournament()
    {
        MainWindow window{Settings()};
        window.sideWindows().show<DuelWindow>();
        DuelWindow &duels = window.sideWindows().view<DuelWindow>();
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Duelle")), 100);
        duels.findChild<QPushButton *>(QStringLiteral("btn_Turnier"))->click();
        QTRY_VERIFY(!window.document().duels().isGoing());
        auto *plot = duels.findChild<QChartView *>(QStringLiteral("plot_Duell"));
        for (const char *pair : {"III gegen IV", "IV gegen V", "V gegen III"}) {
            const QLineSeries *running = seriesNamed(plot, QString::fromUtf8(pair));
            QVERIFY2(running, pair);
        }
        const auto *tally = duels.findChild<QTableWidget *>(QStringLiteral("tbl_Stand"));
        QCOMPARE(tally->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            int sum = 0;
            for (int c = 1; c <= 3; ++c)
                sum += tally->item(row, c)->text().toInt();
            QCOMPARE(sum, 100);
            const int wins = tally->item(row, 1)->text().toInt(),
                      losses = tally->item(row, 3)->text().toInt();
            const QLineSeries *running = seriesNamed(plot, tally->item(row, 0)->text());
            QCOMPARE(running->points().constLast(),
                     QPointF(wins + losses, 100.0 * wins / (wins + losses)));
        }
    }

    // After a tournament of one throw a side, two throws a side are chosen: the lines, tally and
    // list of the one-throw duels leave the plot (they are not of the circle shown), and come
    // back when one throw is chosen again. The list wraps its long lines rather than cut them.
    // Its context menu offers the tempo.
    void changedThrowsClearThePlot()
    {
        MainWindow window{Settings()};
        window.show();
        window.sideWindows().show<DuelWindow>();
        DuelWindow &duels = window.sideWindows().view<DuelWindow>();
        duels.resize(700, 600);
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfe")), 3);
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Duelle")), 10);
        duels.findChild<QPushButton *>(QStringLiteral("btn_Turnier"))->click();
        QTRY_VERIFY(!window.document().duels().isGoing());
        auto *plot = duels.findChild<QChartView *>(QStringLiteral("plot_Duell"));
        auto *list = duels.findChild<QPlainTextEdit *>(QStringLiteral("txt_Duelle"));
        auto *tally = duels.findChild<QTableWidget *>(QStringLiteral("tbl_Stand"));
        QVERIFY(seriesNamed(plot, QStringLiteral("III gegen IV")));
        QCOMPARE(list->blockCount(), 30);
        QTRY_COMPARE(list->horizontalScrollBar()->maximum(), 0);

        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfe")), 2);
        QVERIFY(plot->chart()->series().isEmpty());
        QCOMPARE(tally->rowCount(), 0);
        QVERIFY(list->toPlainText().isEmpty());
        QVERIFY(duels.findChild<QLabel *>(QStringLiteral("lbl_Duell"))
                    ->text()
                    .startsWith(QStringLiteral("Die letzten Duelle waren mit 3 Würfen je Seite")));
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfe")), 3);
        QVERIFY(seriesNamed(plot, QStringLiteral("III gegen IV")));
        QCOMPARE(tally->rowCount(), 3);

        // The context menu: "Tempo" with the four paces, the one in force checked.
        QStringList paces;
        QTimer::singleShot(0, &duels, [&paces] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions())
                if (action->menu())
                    for (QAction *pace : action->menu()->actions())
                        paces << pace->text() + (pace->isChecked() ? "*" : "");
            menu->close();
        });
        emit duels.customContextMenuRequested(QPoint(10, 10));
        QCOMPARE(paces, (QStringList{"so&fort*", "&zügig", "&langsam", "&Einzelschritt"}));
    }

    // At "Einzelschritt" F8 in the duel window throws the next duel and the screen reader hears
    // it; Esc halts the duels, and once they are halted it closes the window.
    void keysAndScreenReader()
    {
        MainWindow window{Settings()};
        window.setTempo(RunStack::Tempo::SingleStep, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.sideWindows().show<DuelWindow>();
        DuelWindow &duels = window.sideWindows().view<DuelWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&duels));
        QCOMPARE(duels.windowHandle()->transientParent(), nullptr);
        QVERIFY(duels.findChild<QLabel *>(QStringLiteral("lbl_Duell"))
                    ->text()
                    .startsWith(QStringLiteral("Noch kein Duell")));
        QVERIFY(!duels.frameGeometry().intersects(window.frameGeometry()));
        duels.findChild<QPushButton *>(QStringLiteral("btn_Duell_starten"))->click();
        duels.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&duels));
        QCOMPARE(window.document().duels().done(), 0);
        QTest::keyClick(&duels, Qt::Key_F8);
        QTest::keyClick(&duels, Qt::Key_F8);
        QCOMPARE(window.document().duels().done(), 2);
        const duel::Record last = *window.document().duels().last();
        const QString heard = duels.findChild<QLabel *>(QStringLiteral("lbl_Duell"))->text();
        const QString verdict = last.first.sum > last.second.sum   ? QStringLiteral("III gewinnt")
                                : last.first.sum < last.second.sum ? QStringLiteral("IV gewinnt")
                                                                   : QStringLiteral("pari");
        QCOMPARE(heard, QStringLiteral("Duell 2: III %1 gegen IV %2 – %3.")
                            .arg(last.first.values[0])
                            .arg(last.second.values[0])
                            .arg(verdict));
        QVERIFY(duels.findChild<QChartView *>(QStringLiteral("plot_Duell"))
                    ->accessibleDescription()
                    .contains(QStringLiteral("nach 2 Duellen")));
        QTest::keyClick(&duels, Qt::Key_Escape);
        QVERIFY(window.document().duels().halted());
        QVERIFY(duels.isVisible()); // Esc halted the duels and closed nothing
        QVERIFY(duels.findChild<QLabel *>(QStringLiteral("lbl_Duell"))
                    ->text()
                    .endsWith(QStringLiteral("Angehalten nach 2 von 100 Duellen.")));
        QTest::keyClick(&duels, Qt::Key_Escape);
        QVERIFY(!duels.isVisible());
        // After the duels the circle follows the throws chosen for the next ones.
        choose(duels.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfe")), 2);
        QVERIFY(duels.findChild<QLabel *>(QStringLiteral("lbl_Kreis"))
                    ->text()
                    .startsWith(QStringLiteral("Bei 2 Würfen geht es nicht im Kreis")));
        // The window closes with duels waiting for their next step.
        duels.startDuel();
        QVERIFY(window.document().duels().waitsForStep());
    }

    // The window takes the zoom, and the duels save and print: a workbook, the CSV for
    // programs, and a one-page PDF with the pairs' figures and no bitmap.
    void zoomSaveAndPrint()
    {
        MainWindow window{Settings()};
        window.document().setSeed(9);
        window.sideWindows().show<DuelWindow>();
        DuelWindow &duels = window.sideWindows().view<DuelWindow>();
        const qreal before = duels.font().pointSizeF();
        window.setZoom(200, false);
        QCOMPARE(duels.font().pointSizeF(), 2 * before);
        window.setZoom(100, false);
        duels.findChild<QPushButton *>(QStringLiteral("btn_Duell_starten"))->click();
        QTRY_VERIFY(!window.document().duels().isGoing());
        QString error;
        const QByteArray csv = *duels.file(spreadsheet::Type::MachineCsv, &error);
        const QList<QByteArray> lines = csv.split('\n');
        QCOMPARE(lines[0], QByteArray("series,value,count,probability"));
        QVERIFY(lines[1].startsWith("III gegen IV,III,"));
        QVERIFY(lines[1].endsWith(",0.472222222222222"));  // 17 of 36
        QVERIFY(lines[2].endsWith(",0.0833333333333333")); // 3 of 36 pari
        QVERIFY(duels.file(spreadsheet::Type::Workbook, &error)->startsWith("PK"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("duelle.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(duels.pdf());
        file.close();
        const auto run = [](const QString &tool, const QStringList &arguments) {
            QProcess process;
            process.start(tool, arguments);
            process.waitForFinished();
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression("Pages: +1\\n")));
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // The plot drawn from the duels: its axis and its legend.
        for (const char *words : {"Duell: III gegen IV, 1 Wurf je Seite", "nach 100 Duellen",
                                  "Bei 1 Wurf geht es im Kreis", "Startwert 9",
                                  "entschiedene Duelle", "III gewinnt", "95-%-Band"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);
        // The exact share on each of the circle's three arrows, and in III's sentence.
        QCOMPARE(text.count(QStringLiteral("47,22 %")), 4);
        QCOMPARE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                     .size(),
                 2); // the header lines alone
    }
};

QTEST_MAIN(TestDuelWindow)
#include "tst_duelwindow.moc"
