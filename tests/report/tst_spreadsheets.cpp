// The classroom's files: workbooks read back by an independent reader, the PDF page read as
// text, and the print preview.
#include "canvas/canvas.h"
#include "canvas/emblem.h"
#include "document/files.h"
#include "report/printout.h"
#include "support/program.h"
#include "support/runs.h"
#include "support/window.h"
#include "views/dialogs.h"
#include "views/duelsdialog.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <numeric>

using support::press;

namespace {

// The workbook as openpyxl reads it.
QJsonObject readWorkbook(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TARVO_TESTS_DIR "/report/workbook_cells.py"), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        qWarning() << reader.readAllStandardError();
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// A cell: its value, openpyxl's type ("n" a number, "s" text) and its number format.
struct CellRead
{
    QJsonValue value;
    QString type, format;
};
CellRead cell(const QJsonObject &book, const QString &sheet, int row, int column)
{
    const QJsonArray cells =
        book[QStringLiteral("sheets")][sheet].toArray().at(row).toArray().at(column).toArray();
    return {cells.at(0), cells.at(1).toString(), cells.at(2).toString()};
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The figures the window shows, saved as the CSV for spreadsheets and read back; empty when
// they could not be saved.
QByteArray spreadsheetCsvOf(const Document &document)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zahlen.csv"));
    if (files::saveFigures(document, path, spreadsheet::Type::SpreadsheetCsv))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::int64_t gcd(std::int64_t a, std::int64_t b)
{
    return b == 0 ? a : gcd(b, a % b);
}

// The faces of III, IV and V, and the nine-valued die's.
const std::vector<std::vector<int>> kFaces{
    {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 5, 6, 7, 9}, {1, 3, 4, 5, 8, 9}, {2, 3, 4, 6, 7, 8}};

// How often each sum of `throws` throws of a die comes, over every outcome.
std::map<int, std::int64_t> sums(const std::vector<int> &faces, int throws)
{
    std::map<int, std::int64_t> counts{{0, 1}};
    for (int t = 0; t < throws; ++t) {
        std::map<int, std::int64_t> next;
        for (const auto &[sum, n] : counts)
            for (const int face : faces)
                next[sum + face] += n;
        counts = next;
    }
    return counts;
}

} // namespace

class TestSpreadsheets : public QObject
{
    Q_OBJECT

private slots:
    // Every cell of the figures' workbook, read back, is the figure: numbers as number cells
    // (shares and chances formatted as percentages), the fraction as text, the cumulative
    // shares summed here again; the summary names what the figures show.
    void workbookCellsAreTheFigures_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("isRun");
        QTest::addRow("a chart") << "2 Würfel" << false;
        QTest::addRow("dice against each other") << "2 x tw_x : (tw_y + tw_z)" << false;
        QTest::addRow("a random run") << "0 - 99" << true;
    }

    void workbookCellsAreTheFigures()
    {
        QFETCH(QString, press);
        QFETCH(bool, isRun);
        support::Fixture f;
        f.document.setSeed(11);
        f.press(press.toUtf8().constData());
        f.finish();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zahlen.xlsx"));
        QVERIFY(!files::saveFigures(f.document, path, spreadsheet::Type::Workbook));
        const Figures figures = f.document.snapshot().figures;
        const QJsonObject book = readWorkbook(path);
        QStringList names{QStringLiteral("Zusammenfassung")};
        for (const Series &series : figures)
            names << QString(series.label).replace('*', QChar(0x00d7));
        QCOMPARE(book[QStringLiteral("order")].toVariant().toStringList(), names);
        QCOMPARE(
            book[QStringLiteral("title")].toString(),
            (isRun ? QStringLiteral("Lauf „%1“") : QStringLiteral("Diagramm „%1“")).arg(press));

        const QString summary = QStringLiteral("Zusammenfassung");
        QCOMPARE(cell(book, summary, 1, 1).value.toString(), f.document.provenance().heading());
        int at = 2;
        if (isRun) {
            QCOMPARE(cell(book, summary, at, 0).value.toString(), QStringLiteral("Iterationen"));
            // "0 - 99" counts every iteration.
            QCOMPARE(cell(book, summary, at++, 1).value.toInteger(), figures[0].total());
        }
        QCOMPARE(cell(book, summary, at, 1).value.toString(), QStringLiteral("11")); // the seed
        QCOMPARE(cell(book, summary, at + 1, 1).value.toString(), QStringLiteral("nein"));

        for (std::size_t s = 0; s < figures.size(); ++s) {
            const Series &series = figures[s];
            const QString sheet = names[qsizetype(s) + 1];
            const std::int64_t counted = isRun ? series.total() : series.exact.total;
            const bool named = !series.valueNames.empty();
            std::int64_t below = 0;
            int row = 1;
            for (int v = series.exact.first; v <= series.exact.last(); ++v) {
                const std::int64_t count = series.count(v), ways = series.exact.count(v);
                if (count == 0 && ways == 0)
                    continue;
                below += count;
                const CellRead value = cell(book, sheet, row, 0);
                if (named)
                    QCOMPARE(value.value.toString(), series.valueName(v));
                else
                    QVERIFY(value.type == "n" && value.value.toInt() == v);
                const CellRead counts = cell(book, sheet, row, 1);
                QVERIFY(counts.type == "n" && counts.value.toInteger() == count);
                const CellRead share = cell(book, sheet, row, 2);
                QCOMPARE(share.type, QStringLiteral("n"));
                QCOMPARE(share.format, QStringLiteral("0.00%"));
                QVERIFY(qFuzzyCompare(1 + share.value.toDouble(), 1 + double(count) / counted));
                const CellRead chance = cell(book, sheet, row, 3);
                QCOMPARE(chance.format, QStringLiteral("0.00%"));
                QVERIFY(qFuzzyCompare(chance.value.toDouble(),
                                      double(ways) / double(series.exact.total)));
                const std::int64_t d = gcd(ways, series.exact.total);
                QCOMPARE(cell(book, sheet, row, 4).value.toString(),
                         ways == 0
                             ? QStringLiteral("0")
                             : QStringLiteral("%1/%2").arg(ways / d).arg(series.exact.total / d));
                int column = 5;
                if (isRun)
                    QVERIFY(
                        qFuzzyCompare(cell(book, sheet, row, column++).value.toDouble(),
                                      double(ways) / double(series.exact.total) * double(counted)));
                if (!named)
                    QVERIFY(qFuzzyCompare(1 + cell(book, sheet, row, column).value.toDouble(),
                                          1 + double(below) / counted));
                ++row;
            }
            QCOMPARE(book[QStringLiteral("sheets")][sheet].toArray().size(), row);
        }
    }

    // Who beats whom, read back: each number of throws a sheet, its wins, draws and losses those
    // of every outcome enumerated here, the shares percentages of them.
    void duelsWorkbookIsEveryOutcome()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("duelle.xlsx"));
        QVERIFY(!DuelsDialog::save(path, spreadsheet::Type::Workbook, dice::kOwnFaces));
        const QJsonObject book = readWorkbook(path);
        QCOMPARE(book[QStringLiteral("order")].toVariant().toStringList(),
                 QStringList({"1 Wurf", "2 Würfe", "3 Würfe"}));
        const QStringList names{"tw_9", "III", "IV", "V"};
        for (int throws = 1; throws <= 2; ++throws) {
            const QString sheet =
                throws == 1 ? QStringLiteral("1 Wurf") : QStringLiteral("%1 Würfe").arg(throws);
            int row = 1;
            for (int die : {1, 2, 3, 0})
                for (int other : {1, 2, 3, 0}) {
                    if (die == other)
                        continue;
                    std::int64_t wins = 0, draws = 0, losses = 0;
                    for (const auto &[a, n] : sums(kFaces[std::size_t(die)], throws))
                        for (const auto &[b, m] : sums(kFaces[std::size_t(other)], throws))
                            (a > b ? wins : a == b ? draws : losses) += n * m;
                    QCOMPARE(cell(book, sheet, row, 0).value.toString(), names[die]);
                    QCOMPARE(cell(book, sheet, row, 1).value.toString(), names[other]);
                    QCOMPARE(cell(book, sheet, row, 2).value.toInteger(), wins);
                    QCOMPARE(cell(book, sheet, row, 3).value.toInteger(), draws);
                    QCOMPARE(cell(book, sheet, row, 4).value.toInteger(), losses);
                    const CellRead share = cell(book, sheet, row, 6);
                    QVERIFY(share.type == "n" && share.format == "0.00%");
                    QVERIFY(qFuzzyCompare(share.value.toDouble(),
                                          double(wins) / double(wins + draws + losses)));
                    ++row;
                }
        }
    }

    // The summary of a seeded "0 - 99", read back: the observed mean is the one of the counts
    // on its sheet, the exact one that of the 729 throws enumerated here, each in its own cell;
    // means, spreads, χ² and p, and the expected counts, as decimals, not percentages.
    void workbookSummaryKeepsObservedAndExactApart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lauf.xlsx"));
        QCOMPARE(
            support::runProgram({"--seed", "11", "--press", "0 - 99", "--counts", path}).status, 0);
        const QJsonObject book = readWorkbook(path);
        const QString summary = QStringLiteral("Zusammenfassung"), sheet = QStringLiteral("0 - 99");
        // The 0-99 rule on three values from 1 to 9.
        double sum = 0, squares = 0;
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                for (int c = 1; c <= 9; ++c) {
                    const int n = a == c && b == c ? 0 : a == c ? b : b == c ? 10 * a : 10 * a + b;
                    sum += n;
                    squares += double(n) * n;
                }
        const double exactMean = sum / 729,
                     exactSpread = std::sqrt(squares / 729 - exactMean * exactMean);
        double counted = 0, weighted = 0;
        const QJsonArray rows = book[QStringLiteral("sheets")][sheet].toArray();
        for (int r = 1; r < rows.size(); ++r) {
            counted += cell(book, sheet, r, 1).value.toDouble();
            weighted +=
                cell(book, sheet, r, 0).value.toDouble() * cell(book, sheet, r, 1).value.toDouble();
            QCOMPARE(cell(book, sheet, r, 5).format, QStringLiteral("0.000")); // expected count
        }
        QCOMPARE(counted, 90001.0);
        int row = 0;
        while (cell(book, summary, row, 0).value.toString() != QLatin1String("Reihe"))
            QVERIFY(++row < 40);
        const QStringList headings{"Reihe",
                                   "Mittelwert (beobachtet)",
                                   "Mittelwert (exakt)",
                                   "Standardabweichung (beobachtet)",
                                   "Standardabweichung (exakt)",
                                   "χ²",
                                   "Freiheitsgrade",
                                   "p"};
        for (int c = 0; c < headings.size(); ++c)
            QCOMPARE(cell(book, summary, row, c).value.toString(), headings[c]);
        ++row;
        QCOMPARE(cell(book, summary, row, 0).value.toString(), sheet);
        QVERIFY(qFuzzyCompare(cell(book, summary, row, 1).value.toDouble(), weighted / counted));
        QVERIFY(qFuzzyCompare(cell(book, summary, row, 2).value.toDouble(), exactMean));
        QVERIFY(qFuzzyCompare(cell(book, summary, row, 4).value.toDouble(), exactSpread));
        for (const int c : {1, 2, 3, 4, 5, 7})
            QCOMPARE(cell(book, summary, row, c).format, QStringLiteral("0.000"));
        QCOMPARE(cell(book, summary, row, 6).value.toInt(), 99);
    }

    // Who beats whom for dice given on the command line, not the program's own: the circle of
    // 5/9, III (2 2 4 4 9 9) against IV (1 1 6 6 8 8) in one throw, counted here: 20 wins, no
    // draw, 16 losses; each share and fraction in its own column.
    void duelsWorkbookForTheDiceGiven()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("duelle.xlsx"));
        QCOMPARE(support::runProgram(
                     {"--dice", "2 2 4 4 9 9/1 1 6 6 8 8/3 3 5 5 7 7", "--duels", path}, false)
                     .status,
                 0);
        const QJsonObject book = readWorkbook(path);
        const QString sheet = QStringLiteral("1 Wurf");
        QCOMPARE(cell(book, sheet, 1, 0).value.toString(), QStringLiteral("III"));
        QCOMPARE(cell(book, sheet, 1, 1).value.toString(), QStringLiteral("IV"));
        QCOMPARE(cell(book, sheet, 1, 2).value.toInteger(), 20);
        QCOMPARE(cell(book, sheet, 1, 3).value.toInteger(), 0);
        QCOMPARE(cell(book, sheet, 1, 4).value.toInteger(), 16);
        QCOMPARE(cell(book, sheet, 1, 5).value.toInteger(), 36);
        QVERIFY(qFuzzyCompare(cell(book, sheet, 1, 6).value.toDouble(), 20.0 / 36));
        QVERIFY(qFuzzyCompare(cell(book, sheet, 1, 7).value.toDouble(), 16.0 / 36));
        QCOMPARE(cell(book, sheet, 1, 8).value.toString(), QStringLiteral("5/9"));
        QCOMPARE(cell(book, sheet, 1, 9).value.toString(), QStringLiteral("4/9"));
    }

    // The CSV for spreadsheets starts with a byte order mark, so a spreadsheet reads it as UTF-8.
    void spreadsheetCsvStartsWithAByteOrderMark()
    {
        support::Fixture f;
        f.press("2 Würfel");
        const QByteArray bytes = spreadsheetCsvOf(f.document);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains(';'));
    }

    // A seed of more digits than a spreadsheet's number keeps stays text in the German CSV,
    // every digit there, and "Startwert…" reads it back as it stands.
    void spreadsheetCsvKeepsTheSeedAsText()
    {
        support::Fixture f;
        f.document.setSeed(1956047364282315398ULL);
        f.press("2 Würfel");
        const QString text = QString::fromUtf8(spreadsheetCsvOf(f.document));
        const QString grouped =
            QStringLiteral("1\u202F956\u202F047\u202F364\u202F282\u202F315\u202F398");
        QVERIFY2(text.contains(QStringLiteral("Startwert;") + grouped), qPrintable(text.left(400)));
        QCOMPARE(dialogs::parseSeed(grouped), std::optional<quint64>(1956047364282315398ULL));
        QCOMPARE(dialogs::parseSeed(QStringLiteral(" 1 956 047 ")),
                 std::optional<quint64>(1956047));
    }

    // Every workbook prints as a handout: across the page (A4), as wide as the page, each
    // column as wide as its heading and its figures.
    void workbooksPrintAsHandouts()
    {
        QTemporaryDir dir;
        const QString counts = dir.filePath(QStringLiteral("c.xlsx")),
                      duels = dir.filePath(QStringLiteral("d.xlsx"));
        QCOMPARE(support::runProgram({"--seed", "1956047364282315398", "--press", "0 - 99",
                                      "--counts", counts, "--duels", duels})
                     .status,
                 0);
        for (const QString &path : {counts, duels}) {
            const QJsonObject book = readWorkbook(path);
            const QJsonObject printing = book[QStringLiteral("printing")].toObject();
            QVERIFY(!printing.isEmpty());
            for (const QString &name : printing.keys()) {
                const QJsonObject sheet = printing[name].toObject();
                QCOMPARE(sheet[QStringLiteral("orientation")].toString(),
                         QStringLiteral("landscape"));
                QVERIFY(sheet[QStringLiteral("fitToPage")].toBool());
                QCOMPARE(sheet[QStringLiteral("fitToWidth")].toInt(), 1);
                QCOMPARE(sheet[QStringLiteral("fitToHeight")].toInt(), 0);
                QCOMPARE(sheet[QStringLiteral("paperSize")].toInt(), 9);
                // Every heading of a table (a row of more than one cell) fits its column.
                const QJsonArray widths = sheet[QStringLiteral("widths")].toArray();
                const QJsonArray rows = book[QStringLiteral("sheets")][name].toArray();
                for (const QJsonValue &row : rows) {
                    const QJsonArray cells = row.toArray();
                    int filled = 0;
                    for (const QJsonValue &c : cells)
                        filled += !c.toArray().at(0).isNull();
                    if (filled < 2)
                        continue;
                    for (int c = 0; c < cells.size(); ++c) {
                        const QJsonValue value = cells.at(c).toArray().at(0);
                        if (value.isString())
                            QVERIFY2(widths.at(c).toDouble() >= value.toString().size(),
                                     qPrintable(name + ": " + value.toString()));
                    }
                }
            }
        }
        // The seed is text, every digit of it.
        const QJsonObject book = readWorkbook(counts);
        bool seedFound = false;
        for (const QJsonValue &row :
             book[QStringLiteral("sheets")][QStringLiteral("Zusammenfassung")].toArray())
            if (row.toArray().at(0).toArray().at(0).toString() == QStringLiteral("Startwert")) {
                QCOMPARE(row.toArray().at(1).toArray().at(0).toString(),
                         QStringLiteral("1956047364282315398"));
                QCOMPARE(row.toArray().at(1).toArray().at(1).toString(), QStringLiteral("s"));
                seedFound = true;
            }
        QVERIFY(seedFound);
    }

    // "--duel … --trace x.xlsx": the summary with the tally and the exact shares, then every
    // duel under German headings, the same duels as the trace for programs of the same seed.
    void duelWorkbookIsTheTrace()
    {
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("d.xlsx")),
                      csv = dir.filePath(QStringLiteral("d.csv"));
        for (const QString &path : {xlsx, csv})
            QCOMPARE(support::runProgram({"--duel", "V:III", "--throws", "2", "--seed", "4",
                                          "--stop-after", "50", "--trace", path})
                         .status,
                     0);
        const QJsonObject book = readWorkbook(xlsx);
        QCOMPARE(book[QStringLiteral("order")].toVariant().toStringList(),
                 (QStringList{"Zusammenfassung", "Duelle"}));
        const QJsonArray rows = book[QStringLiteral("sheets")][QStringLiteral("Duelle")].toArray();
        QCOMPARE(rows.size(), 51);
        QStringList header;
        for (const QJsonValue &c : rows.at(0).toArray())
            header << c.toArray().at(0).toString();
        QCOMPARE(header, (QStringList{"Duell", "Würfel 1", "Augen 1", "Summe 1", "Würfel 2",
                                      "Augen 2", "Summe 2", "Sieger"}));
        const QStringList machine = support::readLines(csv).mid(1);
        for (int i = 1; i <= 50; ++i) {
            QStringList cells;
            for (const QJsonValue &c : rows.at(i).toArray()) {
                const QJsonValue value = c.toArray().at(0);
                cells << (value.isDouble() ? QString::number(value.toInt()) : value.toString());
            }
            QCOMPARE(cells.join(QLatin1Char(',')), machine[i - 1]);
        }
        // The summary names the pair, the throws, the seed as text, and the tally beside the
        // exact share of V against III with two throws each: 593 of 1296.
        const QJsonArray summary =
            book[QStringLiteral("sheets")][QStringLiteral("Zusammenfassung")].toArray();
        bool pairFound = false;
        for (const QJsonValue &row : summary) {
            const QJsonArray cells = row.toArray();
            if (cells.at(0).toArray().at(0).toString() == QStringLiteral("Startwert"))
                QCOMPARE(cells.at(1).toArray().at(1).toString(), QStringLiteral("s"));
            if (cells.at(0).toArray().at(0).toString() != QStringLiteral("V gegen III"))
                continue;
            pairFound = true;
            QCOMPARE(cells.at(4).toArray().at(0).toInt(), 50);
            QVERIFY(std::abs(cells.at(6).toArray().at(0).toDouble() - 593.0 / 1296.0) < 1e-12);
        }
        QVERIFY(pairFound);
    }

    // "--trace x.xlsx": every throw under German headings with the rule's case beside it, the
    // same throws as the trace for programs of the same seed; each case worked out here from
    // the faces by the rule of "0 - 99".
    void traceWorkbookHasTheCases()
    {
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("t.xlsx")),
                      csv = dir.filePath(QStringLiteral("t.csv"));
        for (const QString &path : {xlsx, csv})
            QCOMPARE(support::runProgram({"--seed", "31", "--stop-after", "300", "--press",
                                          "0 - 99", "--trace", path})
                         .status,
                     0);
        const QJsonObject book = readWorkbook(xlsx);
        QCOMPARE(book[QStringLiteral("order")].toVariant().toStringList(),
                 (QStringList{"Zusammenfassung", "Würfe"}));
        const QJsonArray rows = book[QStringLiteral("sheets")][QStringLiteral("Würfe")].toArray();
        QStringList header;
        for (const QJsonValue &c : rows.at(0).toArray())
            header << c.toArray().at(0).toString();
        QCOMPARE(header, (QStringList{"Iteration", "Würfel 1", "Augen 1", "Würfel 2", "Augen 2",
                                      "Würfel 3", "Augen 3", "Zahl", "gezählt", "Fall"}));
        const QStringList machine = support::readLines(csv).mid(1);
        QCOMPARE(rows.size() - 1, machine.size());
        QCOMPARE(machine.size(), 300);
        for (int r = 1; r < rows.size(); ++r) {
            const QJsonArray cells = rows.at(r).toArray();
            const auto value = [&cells](int c) { return cells.at(c).toArray().at(0).toVariant(); };
            const QStringList fields = machine.at(r - 1).split(QLatin1Char(','));
            for (int c = 0; c < 8; ++c)
                QCOMPARE(value(c).toString(), fields.at(c));
            const int a = value(2).toInt(), b = value(4).toInt(), third = value(6).toInt();
            const QString why = a == b && b == third ? QStringLiteral("drei gleiche: 0")
                                : third == a ? QStringLiteral("3. Wurf wie 1. Wurf: Zehner 0")
                                : third == b ? QStringLiteral("3. Wurf wie 2. Wurf: Einer 0")
                                             : QStringLiteral("Ziffern der Reihe nach");
            QCOMPARE(value(8).toString(), QStringLiteral("ja"));
            QCOMPARE(value(9).toString(), why);
        }
    }

    // "Würfe speichern…" in "Verlauf": a German CSV of the throws of a run stopped after 10.
    void throwsSavedFromVerlauf()
    {
        support::Fixture f;
        f.document.setSeed(4);
        f.document.setStopAfter(10);
        f.document.setHistoryShown(true);
        f.press("0 - 90");
        f.finish();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wuerfe.csv"));
        QCOMPARE(files::save(path,
                             [&](QString *error) {
                                 return files::throws(f.document, spreadsheet::Type::SpreadsheetCsv,
                                                      error);
                             }),
                 std::nullopt);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        const int header = int(lines.indexOf(QStringLiteral(
            "Iteration;Würfel 1;Augen 1;Würfel 2;Augen 2;Würfel 3;Augen 3;Zahl;gezählt;Fall")));
        QVERIFY2(header > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.at(header + 1).section(QLatin1Char(';'), 0, 0), QStringLiteral("1"));
        QCOMPARE(lines.at(header + 10).section(QLatin1Char(';'), 0, 0), QStringLiteral("10"));
        QVERIFY(lines.at(header + 11).isEmpty());
    }

    // Batch mode writes a workbook for a name ending in .xlsx, the CSV for programs otherwise.
    void batchWritesWorkbooksBySuffix()
    {
        QTemporaryDir dir;
        const QString counts = dir.filePath(QStringLiteral("c.xlsx")),
                      duels = dir.filePath(QStringLiteral("d.XLSX")),
                      csv = dir.filePath(QStringLiteral("c.csv"));
        QCOMPARE(support::runProgram({"--press", "2 Würfel", "--counts", counts, "--duels", duels})
                     .status,
                 0);
        QCOMPARE(readWorkbook(counts)[QStringLiteral("order")].toVariant().toStringList(),
                 QStringList({"Zusammenfassung", "tw III + tw IV", "tw III + tw V", "tw IV + tw V",
                              "Zwei Zufällige"}));
        QCOMPARE(readWorkbook(duels)[QStringLiteral("order")].toVariant().toStringList().size(), 3);
        // Who beats whom alone, without a window.
        const QString alone = dir.filePath(QStringLiteral("allein.xlsx"));
        QCOMPARE(support::runProgram({"--duels", alone}, false).status, 0);
        QCOMPARE(readWorkbook(alone)[QStringLiteral("order")].toVariant().toStringList().size(), 3);
        QCOMPARE(support::runProgram({"--press", "2 Würfel", "--counts", csv}).status, 0);
        QCOMPARE(support::readLines(csv).constFirst(),
                 QStringLiteral("series,value,count,probability"));
    }

    // A run halted after N throws: the trace has N rows, the counts add up to N, and the page
    // and the workbook say N iterations, not the one the halt did not throw.
    void filesOfAHaltedRunCountItsThrows_data()
    {
        QTest::addColumn<int>("throws");
        for (const int n : {1, 10, 1000})
            QTest::addRow("%d", n) << n;
    }
    void filesOfAHaltedRunCountItsThrows()
    {
        QFETCH(int, throws);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("seite.pdf")),
                      book = dir.filePath(QStringLiteral("zahlen.xlsx")),
                      trace = dir.filePath(QStringLiteral("spur.csv"));
        const support::Result r =
            support::runProgram({"--seed", "5", "--stop-after", QString::number(throws), "--press",
                                 "0 - 99", "--image", pdf, "--counts", book, "--trace", trace});
        QCOMPARE(r.status, 0);
        QCOMPARE(support::readLines(trace).size(), 1 + throws);
        const QJsonObject cells = readWorkbook(book);
        const QString summary = QStringLiteral("Zusammenfassung");
        bool found = false;
        const QJsonArray rows = cells[QStringLiteral("sheets")][summary].toArray();
        for (int row = 0; row < rows.size(); ++row)
            if (cell(cells, summary, row, 0).value.toString() == QLatin1String("Iterationen")) {
                QCOMPARE(cell(cells, summary, row, 1).value.toInt(), throws);
                found = true;
            }
        QVERIFY(found);
        long long sum = 0;
        const QJsonArray counted =
            cells[QStringLiteral("sheets")][QStringLiteral("0 - 99")].toArray();
        for (int row = 1; row < counted.size(); ++row)
            sum += cell(cells, QStringLiteral("0 - 99"), row, 1).value.toInteger();
        QCOMPARE(sum, throws);
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        const QString iterations =
            QStringLiteral("%1 Iterationen")
                .arg(throws == 1000 ? QStringLiteral("1.000") : QString::number(throws));
        QVERIFY2(text.contains(iterations), qPrintable(text));
    }

    // The PDF page from batch mode: its heading and its line as text, the picture as vectors
    // (no image in the file), the figures on the pages after it, every page numbered.
    void pdfPageSaysWhatItShows_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("texts");
        QTest::addRow("a chart") << "3 Würfel"
                                 << QStringList{"Diagramm „3 Würfel“",
                                                "exakt, alle Kombinationen",
                                                "Startwert 5",
                                                "alle 3 Würfel: nein",
                                                "tw_III + tw_IV + tw_V",
                                                "Seite 1 von ",
                                                "Jeder Balken zeigt, wie oft ein Wert unter allen"};
        // Its legend: what the bars count, the axis and the colours, the run's rule.
        QTest::addRow("a run") << "0-90-System"
                               << QStringList{"Lauf „0-90-System“",
                                              "Iterationen",
                                              "Startwert 5",
                                              "Mittelwert",
                                              "Seite 2 von ",
                                              "alle Kombinationen der Würfel genau einmal",
                                              "blau sind die Balken der Zehner",
                                              "Dunkelgrün: jeder Wurf nimmt irgendeinen",
                                              "Regel von „0-90-System“: Drei Würfe"};
        QTest::addRow("a run of the hundreds") << "100-900-System"
                                               << QStringList{"von 0 bis 1.000",
                                                              "schwarz sind die Balken der "
                                                              "Hunderter",
                                                              "Hunderter, Zehner und Einer"};
    }

    void pdfPageSaysWhatItShows()
    {
        QFETCH(QString, press);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("seite.pdf"));
        const support::Result r =
            support::runProgram({"--seed", "5", "--press", press, "--image", pdf});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        QVERIFY(text.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        // pdfimages lists two lines of headings and a line per image.
        const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                       .split('\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 2);
        QVERIFY(
            run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression("Pages: +[2-9]")));
    }

    // The pages of "2 Würfel" as poppler reads them: landscape A4; every page numbered out of
    // all of them, the picture's page counted; each table under its series' name, its first
    // row with "höchstens" and "mindestens" in their own columns (sum 2 of III + IV: 1 of 36,
    // at most 2,78 %, at least 100 %).
    // The page shows the part of the picture that is drawn, and never the window's emblem:
    // the area around the bars, worked out here from the picture's own pixels.
    void printedPictureIsWhatIsDrawn()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRectF emblem = emblemArea();
        // Only the emblem: nothing is drawn, and the whole picture stands.
        const QRectF whole(0, 0, Canvas::kWidth, Canvas::kHeight);
        QCOMPARE(printout::drawnArea(window.document().canvas(), emblem), whole);
        support::press(window, QStringLiteral("2 Würfel"));
        Emblem_zeichnen(window.document().canvas(), 12500, 11000, 100, 255, 0, 0);
        const QImage image = window.document().canvas().image();
        const QRgb back = image.pixel(0, 0);
        QRect drawn;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != back && !emblem.contains(QPointF(x, y)))
                    drawn |= QRect(x, y, 1, 1);
        const QRectF area = printout::drawnArea(window.document().canvas(), emblem);
        QVERIFY2(area.contains(QRectF(drawn)), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                              .arg(area.x())
                                                              .arg(area.y())
                                                              .arg(area.width())
                                                              .arg(area.height())));
        QVERIFY(area.width() < whole.width() || area.height() < whole.height());
        // No more than a little room around it.
        QVERIFY(QRectF(drawn).adjusted(-7, -7, 7, 7).contains(area));
    }

    void pdfPagesOfAChart()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("seite.pdf"));
        QCOMPARE(support::runProgram({"--press", "2 Würfel", "--image", pdf}).status, 0);
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size: +842 x 595 pts"))),
                 qPrintable(info));
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info);
        const int count = pages.captured(1).toInt();
        QCOMPARE(count, 4); // the picture, and four tables on three pages
        for (int page = 1; page <= count; ++page) {
            const QString text =
                run(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), pdf, QStringLiteral("-")});
            QVERIFY2(text.contains(QStringLiteral("Seite %1 von %2").arg(page).arg(count)),
                     qPrintable(text));
        }
        const QString text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char *series :
             {"tw III + tw IV", "tw III + tw V", "tw IV + tw V", "Zwei Zufällige"})
            QVERIFY2(text.contains(QString::fromUtf8(series) +
                                   QStringLiteral("\nMittelwert: beobachtet")),
                     series);
        QVERIFY(text.contains(QRegularExpression(QStringLiteral(
            "höchstens +mindestens\n2 +1 +2,78 % +1/36 +2,78 % +2,78 % +100,00 %\n"))));
    }

    // The line under the picture says what it shows: "alle 3 Würfel" as the box is, and for an
    // empty canvas no claim of exact figures.
    void pdfLineSaysWhatItShows_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("absent");
        QTest::addRow("box ticked") << QStringList{"alle 3 Würfel", "0-99-System"}
                                    << "101 Iterationen · Startwert 5 · alle 3 Würfel: ja"
                                    << "alle 3 Würfel: nein";
        QTest::addRow("box not ticked")
            << QStringList{"0-99-System"} << "101 Iterationen · Startwert 5 · alle 3 Würfel: nein"
            << "alle 3 Würfel: ja";
        QTest::addRow("empty canvas") << QStringList{"2 Würfel", "putzen"} << "Leere Zeichenfläche"
                                      << "exakt, alle Kombinationen";
    }

    void pdfLineSaysWhatItShows()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, says);
        QFETCH(QString, absent);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("seite.pdf"));
        QStringList arguments{"--seed", "5", "--image", pdf};
        for (const QString &press : presses)
            arguments << "--press" << press;
        QCOMPARE(support::runProgram(arguments).status, 0);
        const QString text =
            run(QStringLiteral("pdftotext"),
                {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(says), qPrintable(text));
        QVERIFY2(!text.contains(absent), qPrintable(text));
    }

    // The box ticked after a run has ended changes nothing of its figures: what a file says of
    // "alle 3 Würfel" is what the run was made with.
    void filesNameTheDiceModeOfTheirFigures()
    {
        support::Fixture f;
        f.press("0-99-System");
        f.finish();
        f.press("alle 3 Würfel");
        f.document.refreshNow();
        QVERIFY(f.document.form().alle_3);
        const auto line = [&f] { return files::printContent(f.document, false).provenance.line(); };
        QVERIFY2(line().contains(QStringLiteral("alle 3 Würfel: nein")), qPrintable(line()));
        // A run started with the box ticked says so.
        f.press("0-99-System");
        f.finish();
        QVERIFY(line().contains(QStringLiteral("alle 3 Würfel: ja")));
    }

    // "Drucken…" into a PDF file writes it whole or says why not, and leaves nothing then.
    void printingIntoAPdfFileSaysWhenItFails_data()
    {
        QTest::addColumn<QString>("name"); // in a fresh folder holding the file "datei"
        QTest::addColumn<bool>("written");
        QTest::addRow("written") << "druck.pdf" << true;
        QTest::addRow("a folder that is not there") << "fehlt/druck.pdf" << false;
        QTest::addRow("a folder that is a file") << "datei/druck.pdf" << false;
    }

    void printingIntoAPdfFileSaysWhenItFails()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QTemporaryDir dir;
        {
            QFile file(dir.filePath(QStringLiteral("datei")));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MainWindow window{Settings()};
        press(window, QStringLiteral("2 Würfel"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
        const std::optional<QString> error =
            window.printTo(printer, files::printContent(window.document(), true));
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        if (written) {
            QCOMPARE(error, std::nullopt);
            QCOMPARE(left, (QStringList{QStringLiteral("datei"), name}));
            const QString text =
                run(QStringLiteral("pdftotext"), {dir.filePath(name), QStringLiteral("-")});
            QVERIFY2(text.contains(QStringLiteral("Diagramm „2 Würfel“")), qPrintable(text));
        } else {
            QVERIFY(error);
            QVERIFY2(error->contains(dir.filePath(name)), qPrintable(*error));
            QCOMPARE(left, QStringList{QStringLiteral("datei")});
        }
    }

    // The preview shows the pages that go to the printer: the picture's, and the figures' while
    // "Zahlen mitdrucken" is on.
    void printPreviewShowsThePages()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        press(window, QStringLiteral("2 Würfel"));
        auto *withFigures =
            window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Zahlen_mitdrucken"));
        QVERIFY(withFigures->isChecked());
        for (const bool on : {true, false}) {
            withFigures->setChecked(on);
            int pages = -1;
            QPageLayout::Orientation orientation = QPageLayout::Portrait;
            QTimer::singleShot(0, this, [&pages, &orientation] {
                auto *preview =
                    qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
                QTRY_VERIFY(preview);
                auto *widget = preview->findChild<QPrintPreviewWidget *>();
                QTRY_VERIFY(widget->pageCount() > 0);
                orientation = widget->orientation();
                pages = widget->pageCount();
                preview->reject();
            });
            window.canvasMenu()
                ->findChild<QAction *>(QStringLiteral("act_Druckvorschau"))
                ->trigger();
            if (on)
                QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
            else
                QCOMPARE(pages, 1);
            QCOMPARE(orientation, QPageLayout::Landscape); // the printer's pages too
        }
    }
};

QTEST_MAIN(TestSpreadsheets)
#include "tst_spreadsheets.moc"
