#include "canvas/canvas.h"
#include "views/duelsdialog.h"
#include "views/figuresdialog.h"
#include "window/canvaswidget.h"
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
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

// Canvas units to the logical pixel that holds them.
QPoint pixel(double x, double y)
{
    return {int(x * 0.629 / 15), int(y * 0.5415 / 15)};
}

void press(MainWindow &window, const QString &caption)
{
    qobject_cast<QAbstractButton *>(window.findControl(caption))->click();
}

QString describe(MainWindow &window)
{
    return window.canvasWidget().accessibleDescription();
}

} // namespace

class TestFigures : public QObject
{
    Q_OBJECT

private slots:
    // What the bar under the mouse says, for bars of every chart. The counts are the ones the
    // charts' own descriptions give; x_offs is 100.
    void chartBarTexts_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPointF>("at"); // canvas units
        QTest::addColumn<QString>("text");
        QTest::addRow("two dice, III + IV")
            << "2 Würfel" << QPointF(5100, 9500) << "III + IV, Summe 10: 6 von 36 = 16,67 %";
        QTest::addRow("two dice, nine-valued")
            << "2 Würfel" << QPointF(5100, 3800) << "tw_9 + tw_9, Summe 10: 9 von 81 = 11,11 %";
        QTest::addRow("three dice, sum")
            << "3 Würfel" << QPointF(4000, 9000) << "III + IV + V, Summe 13: 19 von 216 = 8,80 %";
        QTest::addRow("three dice, product") << "3 Würfel" << QPointF(100 + 285 + 15 * 144, 4500)
                                             << "III * IV * V, Produkt 144: 6 von 216 = 2,78 %";
        QTest::addRow("nine-valued, sum") << "zufälliger Würfel" << QPointF(4600, 3000)
                                          << "tw_9 + tw_9 + tw_9, Summe 15: 61 von 729 = 8,37 %";
        QTest::addRow("nine-valued, product")
            << "zufälliger Würfel" << QPointF(100 + 285 + 13 * 72, 9000)
            << "tw_9 * tw_9 * tw_9, Produkt 72: 24 von 729 = 3,29 %";
        QTest::addRow("doubling, won") << "2 x tw_x : (tw_y + tw_z)" << QPointF(1200, 3000)
                                       << "gewonnen, 2xIII<=>(IV+V): 107 von 216 = 49,54 %";
        QTest::addRow("doubling, ratio") << "2 x tw_x : (tw_y + tw_z)" << QPointF(1300, 9000)
                                         << "2xV<=>(III+IV), Quotient 1: 118 von 216 = 54,63 %";
    }

    void chartBarTexts()
    {
        QFETCH(QString, caption);
        QFETCH(QPointF, at);
        QFETCH(QString, text);
        MainWindow window;
        press(window, caption);
        window.canvasWidget().pointAt(pixel(at.x(), at.y()));
        QCOMPARE(window.canvasWidget().currentText(), text);
        QCOMPARE(describe(window), text); // what a screen reader reads
    }

    // A bar's column reaches halfway to its neighbours and no further than its panel, however
    // thin the painted bar.
    void barColumns()
    {
        MainWindow window;
        press(window, QStringLiteral("2 Würfel"));
        CanvasWidget &canvas = window.canvasWidget();
        auto valueAt = [&](double x, double y) {
            const auto bar = canvas.barAt(pixel(x, y));
            return bar ? bar->value : -1;
        };
        // Sum 10 stands at 5100, its neighbours at 4600 and 5600, in every panel.
        QCOMPARE(valueAt(5100 - 150, 9000), 10);
        QCOMPARE(valueAt(5100 + 150, 9000), 10);
        QCOMPARE(valueAt(5100 + 350, 9000), 11);
        QCOMPARE(valueAt(5100 - 350, 9000), 9);
        QCOMPARE(valueAt(5100, 10000), 10); // far below the bar's top, still its column
        // The labels under the lowest panel's base line (10200) still belong to its bars.
        QCOMPARE(valueAt(5100, 10350), 10);
        QCOMPARE(canvas.barAt(pixel(5100, 10350))->series, 0);
        QCOMPARE(valueAt(5100, 10600), -1);
        // Panel 1's bars never answer in panel 2, and above the top panel there is none.
        QCOMPARE(canvas.barAt(pixel(5100, 7900))->series, 1);
        QCOMPARE(valueAt(5100, 1500), -1);
        // Beyond the last bar by more than half a step there is none either.
        QCOMPARE(valueAt(100 + 500 * 18 + 400, 9000), -1);
    }

    void keysMoveFromBarToBar()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("2 Würfel"));
        CanvasWidget &canvas = window.canvasWidget();
        // Tab after the last control of the chain reaches the canvas.
        QWidget *last = window.findControl(QStringLiteral("cmd_0_107_system"));
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Tab);
        QVERIFY(canvas.hasFocus());

        QTest::keyClick(&canvas, Qt::Key_Home);
        QCOMPARE(canvas.currentText(), QStringLiteral("III + IV, Summe 2: 1 von 36 = 2,78 %"));
        QTest::keyClick(&canvas, Qt::Key_Left); // stays on the first bar
        QCOMPARE(canvas.currentText(), QStringLiteral("III + IV, Summe 2: 1 von 36 = 2,78 %"));
        QTest::keyClick(&canvas, Qt::Key_Right);
        QCOMPARE(canvas.currentText(), QStringLiteral("III + IV, Summe 3: 1 von 36 = 2,78 %"));
        QTest::keyClick(&canvas, Qt::Key_End);
        QCOMPARE(canvas.currentText(), QStringLiteral("tw_9 + tw_9, Summe 18: 1 von 81 = 1,23 %"));
        QTest::keyClick(&canvas, Qt::Key_Right); // stays on the last bar
        QCOMPARE(canvas.currentBar()->value, 18);
        QTest::keyClick(&canvas, Qt::Key_Left);
        QCOMPARE(canvas.currentText(), QStringLiteral("tw_9 + tw_9, Summe 17: 2 von 81 = 2,47 %"));
        QCOMPARE(describe(window), canvas.currentText());

        // After "putzen" no bar is current, and none answers.
        press(window, QStringLiteral("putzen"));
        QVERIFY(!canvas.currentBar());
        QVERIFY(!canvas.barAt(pixel(5100, 9500)));
        QTest::keyClick(&canvas, Qt::Key_Home);
        QVERIFY(!canvas.currentBar());
    }

    // During a run the bar's figures are live; afterwards they are final, halted or not.
    void runBarTexts()
    {
        MainWindow window;
        window.setRandomSeed(20261212);
        window.runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 100; ++i)
            window.runStack().stepTop();
        window.refreshNow();
        CanvasWidget &canvas = window.canvasWidget();
        const QPoint bar42 = pixel(100 + 4200, 9000);
        canvas.pointAt(bar42);
        QCOMPARE(canvas.currentBar()->value, 42);
        const long long early = window.form().Haeufigkeit[42];
        // 42 is one of the numbers with 7 of the 729 throws of three nine-valued dice.
        QVERIFY(canvas.currentText().startsWith(
            QStringLiteral("0 - 99, Zahl 42: %1 von 100 = ").arg(early)));
        QVERIFY(
            canvas.currentText().endsWith(QStringLiteral("(erwartet 7/729 = 0,96 %, also 1,0)")));

        while (!window.runStack().isIdle())
            window.runStack().stepTop();
        const long long count = window.form().Haeufigkeit[42];
        const QString share = QLocale(QLocale::German).toString(100.0 * count / 90001, 'f', 2);
        QCOMPARE(canvas.currentText(),
                 QStringLiteral("0 - 99, Zahl 42: %1 von 90001 = %2 % (erwartet 7/729 = "
                                "0,96 %, also 864,2)")
                     .arg(count)
                     .arg(share));
        // 0 comes 9 times in 729: the number rule gives it for three equal throws as well.
        canvas.pointAt(pixel(100, 9000));
        QVERIFY(
            canvas.currentText().contains(QStringLiteral("(erwartet 1/81 = 1,23 %, also 1111,1)")));
    }

    // The marks of the expected heights are drawn over the picture, never into it.
    void expectationMarksLieOverThePicture()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("3 Würfel"));
        window.refreshNow();
        const QImage picture = window.canvas().image();
        CanvasWidget &canvas = window.canvasWidget();
        auto shown = [&] { return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage plain = shown();

        QAction *marks = window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Erwartung"));
        QVERIFY(!marks->isChecked());
        marks->trigger();
        const QImage marked = shown();
        QCOMPARE(window.canvas().image(), picture);
        // A chart's expectation is its count: the mark of sum 13 (19 of 216) sits on the bar's
        // top, at 10200 - 19 * 200 = 6400.
        const QPoint top = pixel(100 + 300 * 13, 6400);
        QCOMPARE(marked.pixel(top.x() + 3, top.y()) | 0xff000000, qRgb(128, 0, 128));
        QVERIFY(plain.pixel(top.x() + 3, top.y()) != marked.pixel(top.x() + 3, top.y()));
        marks->trigger();
        QCOMPARE(shown(), plain);
    }

    // During a run a bar's mark stands where its chance puts it among the throws counted so
    // far: after 2000 throws of "0 - 99", 42 (7 in 729) expects 19,2, four units each.
    void expectationMarksFollowARun()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setRandomSeed(11);
        window.runStack().setAutoStep(false);
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 2000; ++i)
            window.runStack().stepTop();
        window.refreshNow();
        window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Erwartung"))->trigger();
        const QImage shown =
            window.canvasWidget().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int x = qRound((100 + 100 * 42) * 0.629 / 15);
        const int y = qRound((10100 - 4 * 2000 * 7 / 729.0) * 0.5415 / 15);
        QCOMPARE(shown.pixel(x + 3, y), qRgb(128, 0, 128));
        QVERIFY(shown.pixel(x + 3, y + 2) != qRgb(128, 0, 128));
        QVERIFY(shown.pixel(x + 3, y - 2) != qRgb(128, 0, 128));
        window.halt();
    }

    void menuEntries()
    {
        MainWindow window;
        QStringList texts;
        for (const QAction *action : window.canvasMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, (QStringList{"&Zahlen…", "&Wer schlägt wen?…", "&Erwartung einblenden", "|",
                                     "Bild &speichern…", "Bild &kopieren",
                                     "&Häufigkeiten speichern…", "|", "&Tempo", "&Nächster Schritt",
                                     "Startwe&rt…", "|", "Hi&lfe", "Ü&ber Tarvo'sche Würfel"}));
        // The accelerator letters are unique within the menu, as keyboard users need them.
        QStringList letters;
        for (const QString &text : texts)
            if (text.contains(QLatin1Char('&')))
                letters << text.mid(text.indexOf(QLatin1Char('&')) + 1, 1).toLower();
        QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
        QCOMPARE(window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Hilfe"))->shortcut(),
                 QKeySequence(Qt::Key_F1));
    }

    // "Zahlen": per series a table, under it mean and spread; it follows the window.
    void figuresDialogForACharts()
    {
        MainWindow window;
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
            if (first.text(r, SeriesModel::Value, false) == QLatin1String("10"))
                row = r;
        QVERIFY(row >= 0);
        QStringList cells;
        for (int c = 0; c < SeriesModel::ColumnCount; ++c)
            cells << first.text(row, c, false);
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

        // Ctrl+C copies the table on show as tab-separated text; "Speichern…" writes CSV.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keySequence(&dialog, QKeySequence::Copy);
        const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QVERIFY(copied[0].startsWith(QStringLiteral("Summe\tAnzahl\tAnteil\t")));
        QCOMPARE(copied[1 + row], cells.join(QLatin1Char('\t')));
        QTemporaryDir dir;
        QVERIFY(!dialog.saveTable(dir.filePath("t.csv")));
        QFile csv(dir.filePath("t.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QVERIFY(lines[0].startsWith("value,count,share,"));
        QVERIFY(lines[1 + row].startsWith("10,6,6/36,0.166666666666667,1/6,0.166666666666667,"));

        // The next chart replaces it.
        press(window, QStringLiteral("3 Würfel"));
        QCOMPARE(dialog.seriesCount(), 2);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zahlen – 3 Würfel"));
    }

    // Every chart replaces the dialog's pages, and the old ones go: nothing is kept behind the
    // tabs, and a selected row does not outlive its model (Qt would warn on every change).
    void figuresDialogKeepsNothingItReplaced()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QItemSelectionModel")));
        MainWindow window;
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
        MainWindow window;
        window.setRandomSeed(7);
        window.runStack().setAutoStep(false);
        window.showFiguresDialog();
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 2000; ++i)
            window.runStack().stepTop();
        window.refreshNow();
        FiguresDialog &dialog = window.figuresDialog();
        QTRY_VERIFY(!dialog.updatePending()); // a live table follows a few times a second
        // Right after an update the next waits for its turn, and then comes with the latest.
        window.runStack().stepTop();
        window.refreshNow();
        QVERIFY(dialog.updatePending());
        QTRY_VERIFY(!dialog.updatePending());
        QCOMPARE(dialog.seriesCount(), 1);
        const SeriesModel &model = dialog.model(0);
        long long counted = 0;
        for (int r = 0; r < model.rowCount(); ++r) {
            const int v = model.text(r, SeriesModel::Value, false).toInt();
            QCOMPARE(model.text(r, SeriesModel::Count, false).toLongLong(),
                     window.form().Haeufigkeit[std::size_t(v)]);
            counted += window.form().Haeufigkeit[std::size_t(v)];
        }
        QCOMPARE(counted, 2001);
        QCOMPARE(model.rowCount(), 100); // 0-99; 100 cannot come
        QVERIFY2(dialog.summary(0).contains(QStringLiteral("Freiheitsgraden, p = ")),
                 qPrintable(dialog.summary(0)));
        // 2001 throws expect 2001 * 7/729 = 19,2 of 42.
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.text(r, SeriesModel::Value, false) == QLatin1String("42"))
                QCOMPARE(model.text(r, SeriesModel::Expected, false), QStringLiteral("19,2"));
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

        MainWindow window;
        window.setRandomSeed(3);
        window.runStack().setAutoStep(false);
        window.showFiguresDialog();
        press(window, QStringLiteral("0 - 99"));
        for (int i = 0; i < 10; ++i)
            window.runStack().stepTop();
        window.refreshNow();
        FiguresDialog &dialog = window.figuresDialog();
        QTRY_VERIFY(!dialog.updatePending());
        QCOMPARE(dialog.model(0).rowCount(), 100);
        double sum = 0, squares = 0;
        for (int v = 0; v < 100; ++v) {
            const double count = double(window.form().Haeufigkeit[std::size_t(v)]);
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
        QVERIFY(!dialog.saveTable(dir.filePath("z.csv")));
        QFile csv(dir.filePath("z.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QCOMPARE(lines[0].split(',')[6], QByteArray("expected"));
        for (const int v : {0, 42, 99}) {
            const QList<QByteArray> cells = lines[1 + v].split(',');
            QCOMPARE(cells[0].toInt(), v);
            QVERIFY2(std::abs(cells[6].toDouble() - 10 * chance[std::size_t(v)]) < 1e-12,
                     lines[1 + v].constData());
        }

        // Neither a chart nor a walk over every combination gets a goodness of fit.
        press(window, QStringLiteral("2 Würfel"));
        QVERIFY(!dialog.summary(0).contains(QStringLiteral("χ²")));
        press(window, QStringLiteral("0-99-System"));
        for (int i = 0; i < 3; ++i)
            window.runStack().stepTop();
        window.refreshNow();
        QTRY_VERIFY(!dialog.updatePending());
        QVERIFY(dialog.summary(0).contains(QStringLiteral("Mittelwert")));
        QVERIFY(!dialog.summary(0).contains(QStringLiteral("χ²")));
    }

    void whoBeatsWhom()
    {
        MainWindow window;
        window.canvasMenu()
            ->findChild<QAction *>(QStringLiteral("act_Wer_schlaegt_wen"))
            ->trigger();
        auto *dialog = window.findChild<QDialog *>(QStringLiteral("dlg_Wer_schlaegt_wen"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->findChild<QTabWidget *>()->count(), 3);
        // One throw: each special die beats the next, 17 to 16 of 36, round in a circle.
        const QString one = DuelsDialog::verdict(1);
        QVERIFY2(
            one.contains(QStringLiteral("III schlägt IV (17/36 (47,22 %) gegen 4/9 (44,44 %))")),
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
        QCOMPARE(table->item(0, 6)->text(), QStringLiteral("17/36 (47,22 %)"));
        QCOMPARE(table->item(0, 7)->text(), QStringLiteral("4/9 (44,44 %)"));
    }

    // The verdict's words, on duels made up for the purpose: who wins is named first with
    // their share, and equal dice are called equal.
    void verdictWords_data()
    {
        QTest::addColumn<qlonglong>("wins"); // of III against IV, of 36
        QTest::addColumn<qlonglong>("losses");
        QTest::addColumn<QString>("verdict");
        QTest::addRow("III wins") << 20LL << 10LL
                                  << "III schlägt IV (5/9 (55,56 %) gegen 5/18 (27,78 %)).";
        QTest::addRow("IV wins") << 10LL << 20LL
                                 << "IV schlägt III (5/9 (55,56 %) gegen 5/18 (27,78 %)).";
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

    // The menu writes the same CSV as batch mode, and the picture as PNG or SVG.
    void exportsMatchBatchMode()
    {
        QTemporaryDir dir;
        MainWindow window;
        press(window, QStringLiteral("3 Würfel"));
        const QString csv = dir.filePath("menu.csv");
        QVERIFY(!window.saveFigures(csv));
        QProcess batch;
        batch.start(QStringLiteral(TARVO_BINARY),
                    {"--headless", "--press", "3 Würfel", "--counts", dir.filePath("batch.csv")});
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 0);
        QFile menuFile(csv), batchFile(dir.filePath("batch.csv"));
        QVERIFY(menuFile.open(QIODevice::ReadOnly) && batchFile.open(QIODevice::ReadOnly));
        QCOMPARE(menuFile.readAll(), batchFile.readAll());

        QVERIFY(!window.savePicture(dir.filePath("bild.png")));
        QCOMPARE(QImage(dir.filePath("bild.png")), window.canvas().image());
        QVERIFY(!window.savePicture(dir.filePath("bild.svg")));
        QFile svg(dir.filePath("bild.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
        // The suffix decides whatever its case.
        QVERIFY(!window.savePicture(dir.filePath("BILD.PNG")));
        QFile upper(dir.filePath("BILD.PNG"));
        QVERIFY(upper.open(QIODevice::ReadOnly));
        QVERIFY(upper.readAll().startsWith("\x89PNG\r\n"));
        window.copyPicture();
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 window.canvas().image());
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
        MainWindow window;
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

    void unwritablePathsLoseNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addRow("no such folder") << "/nonexistent/folder/bild.png"
                                        << "";
        QTest::addRow("a folder") << "%1"
                                  << "";
        QTest::addRow("unknown kind") << "%1/bild.gif"
                                      << ".png oder .svg";
    }

    void unwritablePathsLoseNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        path = path.arg(dir.path());
        MainWindow window;
        press(window, QStringLiteral("2 Würfel"));
        const std::optional<QString> error = window.savePicture(path);
        QVERIFY(error);
        QVERIFY2(error->contains(path) && error->contains(reason), qPrintable(*error));
        QVERIFY(window.saveFigures(QStringLiteral("/nonexistent/folder/c.csv")));
        QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    }
};

QTEST_MAIN(TestFigures)
#include "tst_figures.moc"
