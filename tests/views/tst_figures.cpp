#include "canvas/canvas.h"
#include "dice/faces.h"
#include "document/files.h"
#include "report/exports.h"
#include "support/window.h"
#include "views/dialogs.h"
#include "views/duelsdialog.h"
#include "views/figuresdialog.h"
#include "window/canvaswidget.h"
#include "window/controls.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <sys/stat.h>

using support::describe;

namespace {

// The rows of one table in a CSV file for spreadsheets: the lines after its name, up to the
// empty line that ends it.
QStringList sheetRows(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const qsizetype start = lines.indexOf(name);
    if (start < 0)
        return {};
    QStringList rows;
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        rows << lines[i];
    return rows;
}

} // namespace

using support::pixel;
using support::press;

class TestFigures : public QObject
{
    Q_OBJECT

private slots:
    void menuEntries()
    {
        MainWindow window{Settings()};
        QStringList texts;
        for (const QAction *action : window.canvasMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, (QStringList{"&Zahlen…",
                                     "&Wer schlägt wen?…",
                                     "&Duell…",
                                     "Eigene Wür&fe…",
                                     "&Verlauf…",
                                     "Unterri&chtsansicht",
                                     "Verlauf neben dem &Bild",
                                     "E&igene Würfel…",
                                     "&Erwartung einblenden",
                                     "&Größe",
                                     "|",
                                     "Bild &speichern…",
                                     "Bild &kopieren",
                                     "&Häufigkeiten speichern…",
                                     "Dr&ucken und PDF",
                                     "|",
                                     "&Tempo",
                                     "&Nächster Schritt",
                                     "&Anhalten nach",
                                     "Startwe&rt…",
                                     "|",
                                     "Hi&lfe",
                                     "&Über Tarvo'sche Würfel"}));
        // Keyboard users pick every entry by its letter: each entry of each menu has one, and
        // no two entries of one menu share it (a shared letter only moves between them). The
        // throws of "Anhalten nach" are the exception: their numbers share every digit.
        QList<const QMenu *> menus{window.canvasMenu()};
        for (qsizetype i = 0; i < menus.size(); ++i) {
            QStringList letters;
            for (const QAction *action : menus[i]->actions()) {
                if (action->menu())
                    menus << action->menu();
                if (action->isSeparator() || menus[i]->objectName() == "menu_Anhalten_nach")
                    continue;
                const QString text = action->text();
                QVERIFY2(text.contains(QLatin1Char('&')), qPrintable(text));
                letters << text.mid(text.indexOf(QLatin1Char('&')) + 1, 1).toLower();
            }
            QVERIFY2(QSet<QString>(letters.begin(), letters.end()).size() == letters.size(),
                     qPrintable(letters.join(' ')));
        }
        QCOMPARE(menus.size(), 5);
        QCOMPARE(window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Hilfe"))->shortcut(),
                 QKeySequence(Qt::Key_F1));
    }

    // One name for each series wherever it shows: the label the picture draws beside it, or
    // for a run the caption of its button; the same in the tooltip and the screen reader's
    // description of its bars, the tab of "Zahlen" and the CSV's series column.
    void everySeriesHasOneName_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("names");
        QTest::addRow("2 Würfel") << "2 Würfel"
                                  << QStringList{"tw III + tw IV", "tw III + tw V", "tw IV + tw V",
                                                 "Zwei Zufällige"};
        QTest::addRow("3 Würfel") << "3 Würfel"
                                  << QStringList{"tw_III + tw_IV + tw_V", "tw_III * tw_IV * tw_V"};
        QTest::addRow("zufälliger Würfel")
            << "zufälliger Würfel" << QStringList{"tw_9 + tw_9 + tw_9", "tw_9 * tw_9 * tw_9"};
        QTest::addRow("doubling") << "2 x tw_x : (tw_y + tw_z)"
                                  << QStringList{"gewonnen",       "pari",
                                                 "verloren",       "2xIII<=>(IV+V)",
                                                 "2xIV<=>(III+V)", "2xV<=>(III+IV)"};
        // A run's one series is named by the caption of its button, written out here.
        for (const char *run :
             {"10-90-Allgem.", "0 - 80", "0-80-System", "10 - 90", "10-90-System", "0 - 90",
              "0-90-System", "0 - 99", "0-99-System", "0-107-System", "100-900-System"})
            QTest::addRow("%s", run)
                << QString::fromUtf8(run) << QStringList{QString::fromUtf8(run)};
    }

    void everySeriesHasOneName()
    {
        QFETCH(QString, press);
        QFETCH(QStringList, names);
        MainWindow window{Settings()};
        window.document().canvas().setRecording(true);
        window.document().runStack().setAutoStep(false);
        support::press(window, press);
        while (!window.document().runStack().isIdle())
            window.document().runStack().stepTop();
        window.document().refreshNow();
        QStringList drawn;
        for (const Canvas::Op &op : window.document().canvas().ops())
            if (op.kind == Canvas::Op::Kind::Ausgabe)
                drawn << op.text.trimmed();
        window.showFiguresDialog();
        const FiguresDialog &dialog = window.figuresDialog();
        const Figures &figures = window.document().lastResult().figures;
        QCOMPARE(int(figures.size()), names.size());
        QTemporaryDir dir;
        QVERIFY(!files::saveFigures(window.document(), dir.filePath("f.csv")));
        QSet<QString> inCsv;
        QFile csv(dir.filePath("f.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        for (const QByteArray &line : csv.readAll().split('\n').mid(1))
            if (!line.isEmpty())
                inCsv << QString::fromUtf8(line.left(line.indexOf(',')));
        CanvasWidget &canvas = window.canvasWidget();
        for (int s = 0; s < names.size(); ++s) {
            const QString &name = names[s];
            if (!press.contains(name)) // a run's name is its caption; a chart's is drawn
                QVERIFY2(drawn.contains(name), qPrintable(name + " is not drawn"));
            QCOMPARE(figures[std::size_t(s)].label, name);
            QCOMPARE(dialog.findChild<QTabWidget *>()->tabText(s), name);
            QVERIFY2(inCsv.contains(name), qPrintable(name));
            const BarLayout &bars = figures[std::size_t(s)].bars;
            int value = bars.firstDrawn;
            while (figures[std::size_t(s)].exact.count(value) == 0)
                ++value;
            canvas.pointAt(pixel(bars.barX(value), bars.base - 50));
            QVERIFY2(canvas.currentText().startsWith(name + QStringLiteral(", ")),
                     qPrintable(canvas.currentText()));
            QCOMPARE(describe(window), canvas.currentText());
        }
        QCOMPARE(inCsv.size(), names.size());
    }

    // "Zahlen": per series a table, under it mean and spread; it follows the window.
    void figuresDialogForACharts()
    {
        MainWindow window{Settings()};
        press(window, QStringLiteral("2 Würfel"));
        window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Zahlen"))->trigger();
        FiguresDialog &dialog = window.figuresDialog();
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isModal());
        QCOMPARE(dialog.seriesCount(), 4);
        const SeriesModel &first = dialog.model(0);
        // III + IV, counted here from the faces: sums up to 10 and from 10 up.
        const int three[] = {1, 2, 5, 6, 7, 9}, four[] = {1, 3, 4, 5, 8, 9};
        int atMost = 0, atLeast = 0;
        for (int a : three)
            for (int b : four) {
                atMost += a + b <= 10;
                atLeast += a + b >= 10;
            }
        int row = -1;
        for (int r = 0; r < first.rowCount(); ++r)
            if (first.text(r, SeriesModel::Value) == QLatin1String("10"))
                row = r;
        QVERIFY(row >= 0);
        QStringList cells;
        for (int c = 0; c < SeriesModel::ColumnCount; ++c)
            cells << first.text(row, c);
        const auto percent = [](double share) {
            return QString::number(100.0 * share, 'f', 2)
                       .replace(QLatin1Char('.'), QLatin1Char(',')) +
                   QStringLiteral(" %");
        };
        QCOMPARE(cells, (QStringList{"10", "6", "6/36", "16,67 %", "1/6", "16,67 %", "",
                                     percent(atMost / 36.0), percent(atLeast / 36.0)}));
        // Both dice have mean 5: the sum's is 10.
        QVERIFY2(dialog.summary(0).contains(QStringLiteral("exakt 10,000")),
                 qPrintable(dialog.summary(0)));

        // Ctrl+C copies the table on show as tab-separated text; "Speichern…" writes every
        // table, here as CSV for a German spreadsheet.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keySequence(&dialog, QKeySequence::Copy);
        const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QVERIFY(copied[0].startsWith(QStringLiteral("Summe\tAnzahl\tAnteil\t")));
        QCOMPARE(copied[1 + row], cells.join(QLatin1Char('\t')));
        QTemporaryDir dir;
        QVERIFY(!dialog.saveTables(dir.filePath("t.csv"), spreadsheet::Type::SpreadsheetCsv));
        for (const char *name :
             {"tw III + tw IV", "tw III + tw V", "tw IV + tw V", "Zwei Zufällige"})
            QVERIFY2(!sheetRows(dir.filePath("t.csv"), name).isEmpty(), name);
        const QStringList saved = sheetRows(dir.filePath("t.csv"), "tw III + tw IV");
        QCOMPARE(saved[0], QStringLiteral("Summe;Anzahl;Anteil;Wahrscheinlichkeit;"
                                          "Wahrscheinlichkeit als Bruch;höchstens;mindestens"));
        const auto exactPercent = [](double share) {
            return QString::number(100 * share, 'g', 15).replace('.', ',') + '%';
        };
        QCOMPARE(saved[1 + row],
                 QStringList({"10", "6", exactPercent(6 / 36.0), exactPercent(1 / 6.0), "1/6",
                              exactPercent(atMost / 36.0), exactPercent(atLeast / 36.0)})
                     .join(';'));

        // The next chart replaces it.
        press(window, QStringLiteral("3 Würfel"));
        QCOMPARE(dialog.seriesCount(), 2);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zahlen – 3 Würfel"));
        // Opened on an empty canvas, there is no caption to name.
        MainWindow empty{Settings()};
        empty.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Zahlen"))->trigger();
        QCOMPARE(empty.figuresDialog().windowTitle(), QStringLiteral("Zahlen"));
    }

    // Every chart replaces the dialog's pages, and the old ones go: nothing is kept behind the
    // tabs, and a selected row does not outlive its model (Qt would warn on every change).
    void figuresDialogKeepsNothingItReplaced()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QItemSelectionModel")));
        MainWindow window{Settings()};
        window.showFiguresDialog();
        FiguresDialog &dialog = window.figuresDialog();
        for (int i = 0; i < 20; ++i) {
            press(window, i % 2 ? QStringLiteral("3 Würfel") : QStringLiteral("2 Würfel"));
            const int series = i % 2 ? 2 : 4;
            QCOMPARE(dialog.seriesCount(), series);
            QCOMPARE(dialog.findChildren<QTableView *>().size(), series);
            QCOMPARE(dialog.findChildren<SeriesModel *>().size(), series);
            dialog.findChildren<QTableView *>().constFirst()->selectRow(3);
        }
    }

    void figuresDialogFollowsARandomRun()
    {
        MainWindow window{Settings()};
        window.document().setSeed(7);
        window.document().runStack().setAutoStep(false);
        window.showFiguresDialog();
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 2000; ++i)
            window.document().runStack().stepTop();
        window.document().refreshNow();
        FiguresDialog &dialog = window.figuresDialog();
        QTRY_VERIFY(!dialog.updatePending()); // a live table follows a few times a second
        // Right after an update the next waits for its turn, and then comes with the latest.
        window.document().runStack().stepTop();
        window.document().refreshNow();
        QVERIFY(dialog.updatePending());
        QTRY_VERIFY(!dialog.updatePending());
        QCOMPARE(dialog.seriesCount(), 1);
        const SeriesModel &model = dialog.model(0);
        long long counted = 0;
        for (int r = 0; r < model.rowCount(); ++r) {
            const int v = model.text(r, SeriesModel::Value).toInt();
            QCOMPARE(model.text(r, SeriesModel::Count).toLongLong(),
                     window.document().form().Haeufigkeit[std::size_t(v)]);
            counted += window.document().form().Haeufigkeit[std::size_t(v)];
        }
        QCOMPARE(counted, 2001);
        QCOMPARE(model.rowCount(), 100); // 0-99; 100 cannot come
        QVERIFY2(dialog.summary(0).contains(QStringLiteral("Freiheitsgraden, p = ")),
                 qPrintable(dialog.summary(0)));
        // 2001 throws expect 2001 * 7/729 = 19,2 of 42.
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.text(r, SeriesModel::Value) == QLatin1String("42"))
                QCOMPARE(model.text(r, SeriesModel::Expected), QStringLiteral("19,2"));
    }

    // After ten throws of "0 - 99": a row for every number that can come, the observed mean
    // and spread of those ten, the exact ones of the rule (worked out here from its 729
    // triples), and in the saved CSV the expected count of each number so far.
    void figuresOfAFewThrows()
    {
        const auto german = [](double x) {
            return QString::number(x, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
        };
        std::vector<double> chance(100, 0.0);
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                for (int c = 1; c <= 9; ++c)
                    chance[std::size_t((c == a ? 0 : 10 * a) + (c == b ? 0 : b))] += 1.0 / 729;
        double exactMean = 0, exactSquares = 0;
        for (int v = 0; v < 100; ++v) {
            exactMean += v * chance[std::size_t(v)];
            exactSquares += v * v * chance[std::size_t(v)];
        }

        MainWindow window{Settings()};
        window.document().setSeed(3);
        window.document().runStack().setAutoStep(false);
        window.showFiguresDialog();
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 10; ++i)
            window.document().runStack().stepTop();
        window.document().refreshNow();
        FiguresDialog &dialog = window.figuresDialog();
        QTRY_VERIFY(!dialog.updatePending());
        QCOMPARE(dialog.model(0).rowCount(), 100);
        double sum = 0, squares = 0;
        for (int v = 0; v < 100; ++v) {
            const double count = double(window.document().form().Haeufigkeit[std::size_t(v)]);
            sum += v * count;
            squares += v * v * count;
        }
        const double mean = sum / 10;
        const QString summary = dialog.summary(0);
        QVERIFY2(summary.contains(QStringLiteral("Mittelwert: beobachtet %1, exakt %2.")
                                      .arg(german(mean), german(exactMean))),
                 qPrintable(summary));
        QVERIFY2(
            summary.contains(QStringLiteral("Standardabweichung: beobachtet %1, exakt %2.")
                                 .arg(german(std::sqrt(squares / 10 - mean * mean)),
                                      german(std::sqrt(exactSquares - exactMean * exactMean)))),
            qPrintable(summary));
        QVERIFY(summary.contains(QStringLiteral("χ²")));

        QTemporaryDir dir;
        QVERIFY(!dialog.saveTables(dir.filePath("z.csv"), spreadsheet::Type::SpreadsheetCsv));
        const QStringList lines = sheetRows(dir.filePath("z.csv"), "0 - 99");
        QCOMPARE(lines[0].split(';')[5], QStringLiteral("erwartet"));
        for (const int v : {0, 42, 99}) {
            const QStringList cells = lines[1 + v].split(';');
            QCOMPARE(cells[0].toInt(), v);
            QVERIFY2(std::abs(QString(cells[5]).replace(',', '.').toDouble() -
                              10 * chance[std::size_t(v)]) < 1e-12,
                     qPrintable(lines[1 + v]));
        }

        // Neither a chart nor a walk over every combination gets a goodness of fit.
        press(window, QStringLiteral("2 Würfel"));
        QVERIFY(!dialog.summary(0).contains(QStringLiteral("χ²")));
        press(window, QStringLiteral("0-99-System"));
        for (int i = 0; i < 3; ++i)
            window.document().runStack().stepTop();
        window.document().refreshNow();
        QTRY_VERIFY(!dialog.updatePending());
        QVERIFY(dialog.summary(0).contains(QStringLiteral("Mittelwert")));
        QVERIFY(!dialog.summary(0).contains(QStringLiteral("χ²")));
    }

    void whoBeatsWhom()
    {
        MainWindow window{Settings()};
        // A desktop with a large font: the columns must still all fit.
        const QFont before = QApplication::font();
        QFont large = before;
        large.setPointSizeF(13);
        QApplication::setFont(large);
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        window.canvasMenu()
            ->findChild<QAction *>(QStringLiteral("act_Wer_schlaegt_wen"))
            ->trigger();
        auto *dialog = window.findChild<QDialog *>(QStringLiteral("dlg_Wer_schlaegt_wen"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->findChild<QTabWidget *>()->count(), 3);
        // One throw: each special die beats the next, 17 to 16 of 36, round in a circle.
        const QString one = DuelsDialog::verdict(dice::kOwnFaces, 1);
        QVERIFY2(one.contains(QStringLiteral(
                     "III schlägt IV: 47,22 % (17 von 36) gegen 44,44 % (16 von 36).")),
                 qPrintable(one));
        QVERIFY2(one.contains(QStringLiteral("Die Beziehung geht im Kreis: III schlägt IV, IV "
                                             "schlägt V, V schlägt III.")),
                 qPrintable(one));
        // Under the table stands that verdict; the table gives each share of its own count:
        // III against IV wins 17 and loses 16 of 36.
        QStringList labels;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            labels << label->text();
        QVERIFY2(labels.contains(one), qPrintable(labels.join('\n')));
        auto *table = dialog->findChild<QTabWidget *>()->widget(0)->findChild<QTableWidget *>();
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("III"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("IV"));
        QCOMPARE(table->item(0, 6)->text(), QStringLiteral("47,22 % (17 von 36)"));
        QCOMPARE(table->item(0, 7)->text(), QStringLiteral("44,44 % (16 von 36)"));
        // Each pair once, the special die first: III-IV, III-V, III-tw_9, IV-V, IV-tw_9, V-tw_9.
        QStringList pairs;
        for (int row = 0; row < table->rowCount(); ++row)
            pairs << table->item(row, 0)->text() + "-" + table->item(row, 1)->text();
        QCOMPARE(pairs, (QStringList{"III-IV", "III-V", "III-tw_9", "IV-V", "IV-tw_9", "V-tw_9"}));
        // "pari" is explained where the table is.
        QVERIFY2(labels.join('\n').contains(
                     QStringLiteral("„pari“ heißt: beide werfen dieselbe Augensumme")),
                 qPrintable(labels.join('\n')));
        // Three throws: counts with their thousands grouped, and every column in view.
        auto *tabs = dialog->findChild<QTabWidget *>();
        auto *three = tabs->widget(2)->findChild<QTableWidget *>();
        QCOMPARE(three->item(0, 5)->text(), QStringLiteral("46.656"));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            QCoreApplication::processEvents();
            auto *shown = tabs->widget(t)->findChild<QTableWidget *>();
            QVERIFY2(shown->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("tab %1 scrolls by %2")
                                    .arg(t)
                                    .arg(shown->horizontalScrollBar()->maximum())));
        }
    }

    // The verdict's words, on duels made up for the purpose: who wins is named first with
    // their share, and equal dice are called equal.
    void verdictWords_data()
    {
        QTest::addColumn<qlonglong>("wins"); // of III against IV, of 36
        QTest::addColumn<qlonglong>("losses");
        QTest::addColumn<QString>("verdict");
        QTest::addRow("III wins")
            << 20LL << 10LL << "III schlägt IV: 55,56 % (20 von 36) gegen 27,78 % (10 von 36).";
        QTest::addRow("IV wins")
            << 10LL << 20LL << "IV schlägt III: 55,56 % (20 von 36) gegen 27,78 % (10 von 36).";
        QTest::addRow("equal") << 15LL << 15LL << "III und IV sind gleich stark.";
    }

    void verdictWords()
    {
        QFETCH(qlonglong, wins);
        QFETCH(qlonglong, losses);
        const std::int64_t draws = 36 - wins - losses;
        const std::vector<rules::Duel> duels{{{wins, draws, losses}, 1, 2},
                                             {{losses, draws, wins}, 2, 1}};
        const QStringList lines = DuelsDialog::verdict(duels).split(QLatin1Char('\n'));
        QTEST(lines[0], "verdict");
    }

    // Without a circle the verdict names the order of strength, worked out here by hand; equal
    // dice are named together and never put in an order.
    void verdictOrder_data()
    {
        QTest::addColumn<QString>("faces");
        QTest::addColumn<int>("throws");
        QTest::addColumn<QString>("last");
        // III (avg 8) beats all; IV (4-6) and tw_9 win 24 and lose 24 of 54 against each other;
        // both beat V (1-3).
        QTest::addRow("an order with two equal")
            << "7 7 8 8 9 9/4 4 5 5 6 6/1 1 2 2 3 3" << 1
            << "Die Beziehung geht nicht im Kreis. Der Stärke nach: III vor IV und tw_9 (gleich "
               "stark) vor V.";
        // Three plain dice: equal to each other; tw_9 (mean 5) beats each of them.
        QTest::addRow("three plain dice")
            << "1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6" << 1
            << "Die Beziehung geht nicht im Kreis. Der Stärke nach: tw_9 vor III, IV und V "
               "(gleich stark).";
        QTest::addRow("the program's own dice")
            << "1 2 5 6 7 9/1 3 4 5 8 9/2 3 4 6 7 8" << 1
            << "Die Beziehung geht im Kreis: III schlägt IV, IV schlägt V, V schlägt III. Keiner "
               "der Würfel ist der beste.";
        // III 3 3 3 3 3 6, IV 2 2 2 5 5 5, V 1 4 4 4 4 4 go round (7/12, 7/12, 25/36), but tw_9
        // beats each of them 33 to 15 of 54: against III, 6 of 9 beat a 3 and 3 beat the 6,
        // 2 and 5 lose (5 · 6 + 3 wins, 5 · 2 + 5 losses); the same for IV and V.
        QTest::addRow("a circle and a best die")
            << "3 3 3 3 3 6/2 2 2 5 5 5/1 4 4 4 4 4" << 1
            << "Die Beziehung geht im Kreis: III schlägt IV, IV schlägt V, V schlägt III. Doch "
               "tw_9 schlägt jeden anderen Würfel und ist der beste.";
        // Summing two throws (enumerated in Python): III beats IV 613:600, V 606:593 and tw_9
        // 1362:1346; V beats IV 606:593, tw_9 beats IV 1362:1346; V and tw_9 1340:1340.
        QTest::addRow("the program's own dice, two throws")
            << "1 2 5 6 7 9/1 3 4 5 8 9/2 3 4 6 7 8" << 2
            << "Die Beziehung geht nicht im Kreis. Der Stärke nach: III vor V und tw_9 (gleich "
               "stark) vor IV.";
    }

    void verdictOrder()
    {
        QFETCH(QString, faces);
        const dice::Read<dice::Faces> read = dice::readFaces(faces.toStdString());
        QVERIFY(read.value);
        QFETCH(int, throws);
        const QStringList lines =
            DuelsDialog::verdict(*read.value, throws).split(QLatin1Char('\n'));
        QTEST(lines.constLast(), "last");
    }

    // Two dice of equal strength: no order is claimed.
    void equalDiceHaveNoOrder()
    {
        const std::vector<rules::Duel> duels{{{15, 6, 15}, 1, 2}, {{15, 6, 15}, 2, 1}};
        QCOMPARE(DuelsDialog::verdict(duels).split(QLatin1Char('\n')).constLast(),
                 QStringLiteral("Alle Würfel sind gleich stark: keiner schlägt einen anderen."));
        // III beats IV, but both are as strong as V: no order of all three holds.
        const std::vector<rules::Duel> tangled{{{20, 0, 16}, 1, 2}, {{16, 0, 20}, 2, 1},
                                               {{18, 0, 18}, 1, 3}, {{18, 0, 18}, 3, 1},
                                               {{18, 0, 18}, 2, 3}, {{18, 0, 18}, 3, 2}};
        QCOMPARE(DuelsDialog::verdict(tangled).split(QLatin1Char('\n')).constLast(),
                 QStringLiteral("Die Beziehung geht nicht im Kreis, doch manche Würfel sind "
                                "gleich stark, ohne dass sich daraus eine Reihenfolge ergibt."));
    }

    // Every CSV the program writes quotes a field the same way, and only when it must.
    void csvFieldsAreQuotedWhenTheyMustBe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        QTest::addRow("plain") << "III + IV" << QByteArray("III + IV");
        QTest::addRow("comma") << "16,67 %" << QByteArray("\"16,67 %\"");
        QTest::addRow("quote") << "a \"b\"" << QByteArray("\"a \"\"b\"\"\"");
        QTest::addRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
        QTest::addRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    }

    void csvFieldsAreQuotedWhenTheyMustBe()
    {
        QFETCH(QString, text);
        QTEST(exports::csvField(text), "field");
    }

    // The menu writes the same CSV as batch mode, and the picture as PNG or SVG.
    void exportsMatchBatchMode()
    {
        QTemporaryDir dir;
        MainWindow window{Settings()};
        press(window, QStringLiteral("3 Würfel"));
        const QString csv = dir.filePath("menu.csv");
        QVERIFY(!files::saveFigures(window.document(), csv));
        QProcess batch;
        batch.start(QStringLiteral(TARVO_BINARY),
                    {"--headless", "--press", "3 Würfel", "--counts", dir.filePath("batch.csv")});
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 0);
        QFile menuFile(csv), batchFile(dir.filePath("batch.csv"));
        QVERIFY(menuFile.open(QIODevice::ReadOnly) && batchFile.open(QIODevice::ReadOnly));
        QCOMPARE(menuFile.readAll(), batchFile.readAll());

        QVERIFY(!files::savePicture(window.document(), dir.filePath("bild.png")));
        QCOMPARE(QImage(dir.filePath("bild.png")), window.document().canvas().image());
        QVERIFY(!files::savePicture(window.document(), dir.filePath("bild.svg")));
        QFile svg(dir.filePath("bild.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
        // The suffix decides whatever its case.
        QVERIFY(!files::savePicture(window.document(), dir.filePath("BILD.PNG")));
        QFile upper(dir.filePath("BILD.PNG"));
        QVERIFY(upper.open(QIODevice::ReadOnly));
        QVERIFY(upper.readAll().startsWith("\x89PNG\r\n"));
        window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Bild_kopieren"))->trigger();
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 window.document().canvas().image());
    }

    // "Bild speichern…" driven as a user does: the kind chosen in the file dialog decides for a
    // name without a suffix.
    void savePictureDialogKeepsTheChosenKind_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        QTest::addRow("SVG chosen") << "SVG-Grafik (*.svg)"
                                    << "bild"
                                    << "bild.svg" << QByteArray("<?xml");
        QTest::addRow("PNG chosen") << "PNG-Bild (*.png)"
                                    << "bild"
                                    << "bild.png" << QByteArray("\x89PNG");
        QTest::addRow("PDF chosen") << "PDF-Seite (*.pdf)"
                                    << "bild"
                                    << "bild.pdf" << QByteArray("%PDF");
        QTest::addRow("a suffix of its own") << "SVG-Grafik (*.svg)"
                                             << "bild.PNG"
                                             << "bild.PNG" << QByteArray("\x89PNG");
    }

    void savePictureDialogKeepsTheChosenKind()
    {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("2 Würfel"));
        bool answered = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || answered)
                return;
            answered = true;
            dialog->selectNameFilter(filter);
            // Typed into the name field, as a user does.
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(dir.filePath(name));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        answer.start(10);
        window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Bild_speichern"))->trigger();
        answer.stop();
        QVERIFY(answered);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(start));
    }

    // The figures' file dialog: a name of its own suffix wins over the type offered first (the
    // workbook); .csv writes the CSV for spreadsheets, with its byte order mark and semicolons.
    void figuresDialogTakesTheNamesSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("start");
        QTest::addRow(".csv") << "zahlen.csv" << QByteArray("\xEF\xBB\xBF");
        QTest::addRow(".xlsx") << "zahlen.xlsx" << QByteArray("PK");
        QTest::addRow("no suffix") << "zahlen" << QByteArray("PK");
    }

    void figuresDialogTakesTheNamesSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("2 Würfel"));
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                    ->setText(dir.filePath(typed));
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        answer.start(10);
        window.canvasMenu()
            ->findChild<QAction *>(QStringLiteral("act_Haeufigkeiten_speichern"))
            ->trigger();
        answer.stop();
        const QStringList written = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        QVERIFY(written[0].startsWith(typed));
        QFile file(dir.filePath(written[0]));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(start));
        if (typed.endsWith(QLatin1String(".csv")))
            QVERIFY(bytes.contains("tw III + tw IV") && bytes.contains(';'));
    }

    // A name typed without its suffix may name a file that exists once the suffix is added: it
    // is replaced only when the user says so, as the file dialog asks for a name typed in full.
    // Declined, the file dialog comes back with the full name and the file stays as it was.
    void suffixAddedLaterStillAsksBeforeReplacing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("replace");
        for (const bool replace : {false, true}) {
            const char *answer = replace ? "ja" : "nein";
            QTest::addRow("Bild, %s", answer) << "act_Bild_speichern"
                                              << "bild.png" << replace;
            QTest::addRow("PDF, %s", answer) << "act_Als_PDF_speichern"
                                             << "bild.pdf" << replace;
            QTest::addRow("Zahlen, %s", answer) << "act_Haeufigkeiten_speichern"
                                                << "bild.xlsx" << replace;
        }
    }

    void suffixAddedLaterStillAsksBeforeReplacing()
    {
        QFETCH(QString, action);
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString target = dir.filePath(existing);
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("alt");
        }
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("2 Würfel"));
        QStringList questions, shownNames;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                questions << box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                shownNames << name->text();
                if (shownNames.size() > 1) {
                    QMetaObject::invokeMethod(dialog, "reject");
                    return;
                }
                name->setText(dir.filePath(QStringLiteral("bild")));
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        answer.start(10);
        window.canvasMenu()->findChild<QAction *>(action)->trigger();
        answer.stop();
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions[0].contains(existing), qPrintable(questions[0]));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (replace) {
            QCOMPARE(shownNames.size(), 1);
            QVERIFY(file.size() > 3);
        } else {
            QCOMPARE(shownNames.size(), 2);
            QCOMPARE(shownNames[1], existing);
            QCOMPARE(file.readAll(), QByteArray("alt"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{existing});
    }

    // A save that fails brings the file dialog back with the name chosen; a save that succeeds
    // makes its folder the one the file dialogs open in, at the next start too.
    void fileDialogsKeepTheNameAndTheFolder()
    {
        QTemporaryDir dir, home;
        const QString settings = home.filePath(QStringLiteral("settings.conf"));
        QStringList shownNames, shownFolders, warnings;
        QTimer answer;
        const auto answerWith = [&](const QString &typed) {
            disconnect(&answer, nullptr, this, nullptr);
            shownNames.clear();
            shownFolders.clear();
            connect(&answer, &QTimer::timeout, this, [&, typed] {
                QWidget *modal = QApplication::activeModalWidget();
                if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    warnings << box->text();
                    box->accept();
                } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    shownNames << name->text();
                    shownFolders << dialog->directory().absolutePath();
                    if (shownNames.size() > 2 || typed.isEmpty()) {
                        QMetaObject::invokeMethod(dialog, "reject");
                        return;
                    }
                    if (shownNames.size() == 1)
                        name->setText(typed);
                    QMetaObject::invokeMethod(dialog, "accept");
                }
            });
            answer.start(10);
        };
        {
            MainWindow window{Settings(settings)};
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            press(window, QStringLiteral("2 Würfel"));
            // The first save fails, as a full disk would make it; the dialog comes back with
            // the name, and accepted as it stands the second save goes through.
            int saves = 0;
            answerWith(dir.filePath(QStringLiteral("bild.svg")));
            dialogs::savePicture(&window, QStringLiteral("Bild speichern"), false,
                                 [&](const QString &path) -> std::optional<QString> {
                                     if (++saves == 1)
                                         return QStringLiteral("die Platte ist voll");
                                     return files::savePicture(window.document(), path);
                                 });
            answer.stop();
            QCOMPARE(warnings, QStringList{QStringLiteral("die Platte ist voll")});
            QCOMPARE(shownNames.size(), 2);
            QCOMPARE(shownNames[1], QStringLiteral("bild.svg"));
            QCOMPARE(shownFolders[1], dir.path());
            QCOMPARE(saves, 2);
            QFile svg(dir.filePath(QStringLiteral("bild.svg")));
            QVERIFY(svg.open(QIODevice::ReadOnly) && svg.readAll().startsWith("<?xml"));
        }
        // Started again, the file dialogs open in the folder saved to last.
        MainWindow again{Settings(settings)};
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        press(again, QStringLiteral("2 Würfel"));
        answerWith({});
        again.canvasMenu()
            ->findChild<QAction *>(QStringLiteral("act_Haeufigkeiten_speichern"))
            ->trigger();
        answer.stop();
        QCOMPARE(shownFolders.value(0), dir.path());
    }

    void unwritablePathsLoseNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addRow("no such folder") << "/nonexistent/folder/bild.png"
                                        << "";
        QTest::addRow("a folder") << "%1"
                                  << "";
        QTest::addRow("unknown kind") << "%1/bild.gif"
                                      << ".png, .svg oder .pdf";
    }

    void unwritablePathsLoseNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        path = path.arg(dir.path());
        MainWindow window{Settings()};
        press(window, QStringLiteral("2 Würfel"));
        const std::optional<QString> error = files::savePicture(window.document(), path);
        QVERIFY(error);
        QVERIFY2(error->contains(path) && error->contains(reason), qPrintable(*error));
        QVERIFY(files::saveFigures(window.document(), QStringLiteral("/nonexistent/folder/c.csv")));
        QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    }
};

QTEST_MAIN(TestFigures)
#include "tst_figures.moc"
