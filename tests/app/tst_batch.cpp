// Batch mode: what it draws, counts and writes.
#include "support/program.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace support;

// Runs the program as a child process in batch mode and checks what comes back: exit status,
// standard error, CSV files, pictures, workbooks and PDFs. A case builds an argument list, hands
// it to runProgram, then reads the results from standard output or from a temporary folder of its
// own, so the cases share no state and need no order. Expected figures are worked out from the
// faces of the dice, or one output is held against another, such as the counts against the trace
// of the same run. A slot ending in _data supplies the rows that the slot of the same name fetches
// by column name.
class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    // The trace of a seeded run, counted up, is its counts; every face shown is one of the die
    // named beside it; "0 - 90" writes its throws of three 9s uncounted; "0 - 80" reads two.
    void traceIsTheRunThrowByThrow_data()
    {
        // The tags are more than labels: the test looks for the word "after" in the tag and then
        // puts a run of 0 - 99 in front. Renaming that row without it would drop the earlier run
        // and leave a second copy of the plain 0 - 90 case. The column throws says how many of the
        // three die and face pairs in a trace row are filled.
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("throws");
        QTest::addRow("0 - 99") << "0 - 99" << 3;
        QTest::addRow("0 - 90") << "0 - 90" << 3;
        QTest::addRow("0 - 80, all three dice") << "0 - 80" << 2;
        // Only the last press is traced: the run before it leaves no rows.
        QTest::addRow("0 - 90, after a run of 0 - 99") << "0 - 90" << 3;
    }

    void traceIsTheRunThrowByThrow()
    {
        QFETCH(QString, run);
        QFETCH(int, throws);
        QTemporaryDir dir;
        const QString trace = dir.filePath("t.csv"), counts = dir.filePath("c.csv");
        QStringList presses{"--press", run};
        // The check box has to be pressed before the run, since presses are given in the order
        // they should take effect. With it on, 0 - 80 draws its two dice from three, which the
        // check for two different names below relies on.
        if (run == "0 - 80")
            presses = QStringList{"--press", "alle 3 Würfel"} + presses;
        if (QString(QTest::currentDataTag()).contains("after"))
            presses = QStringList{"--press", "0 - 99"} + presses;
        // Trace and counts come from one process, so they describe the same throws and can be
        // compared figure by figure. The fixed seed makes a failure come back at the same row.
        const Result r = runProgram(
            QStringList{"--seed", "20261213", "--trace", trace, "--counts", counts} + presses);
        QCOMPARE(r.status, 0);
        const QStringList rows = readLines(trace);
        // One header and 90001 throws. If the earlier run of 0 - 99 were traced too, there would
        // be far more rows, so this line is what proves that its throws are left out.
        QCOMPARE(rows.size(), 1 + 90001);
        QCOMPARE(rows[0],
                 QStringLiteral("iteration,die1,face1,die2,face2,die3,face3,number,counted"));
        // The six faces of each of the program's own dice. V has no 9, so a throw of three 9s can
        // come from III and IV alone.
        const std::map<QString, std::set<int>> faces{
            {"III", {1, 2, 5, 6, 7, 9}}, {"IV", {1, 3, 4, 5, 8, 9}}, {"V", {2, 3, 4, 6, 7, 8}}};
        std::map<int, long long> counted;
        int uncounted = 0;
        // Starting at 1 skips the header and makes the row index equal to the iteration number,
        // which must run without gaps from 1 to 90001.
        for (int i = 1; i < rows.size(); ++i) {
            const QStringList cells = rows[i].split(QLatin1Char(','));
            QCOMPARE(cells.size(), 9);
            QCOMPARE(cells[0].toInt(), i);
            std::set<QString> dice;
            for (int t = 0; t < 3; ++t) {
                // The pairs stand at cells 1 and 2, 3 and 4, 5 and 6; the number is cell 7 and the
                // counted flag cell 8. For t = 2 this reads the die from cell 5 and its face from
                // cell 6.
                const QString die = cells[1 + 2 * t];
                // A run of two throws still writes nine cells. The third pair is left empty, so
                // the number and the flag keep their columns.
                if (t >= throws) {
                    QVERIFY(die.isEmpty() && cells[2 + 2 * t].isEmpty());
                    continue;
                }
                // The name is looked up first, because at() throws an exception for an unknown
                // die. A face that is no number reads as 0, which is on none of the dice, so it
                // fails here too.
                QVERIFY2(faces.count(die) && faces.at(die).count(cells[2 + 2 * t].toInt()),
                         qPrintable(rows[i]));
                dice.insert(die);
            }
            if (throws == 2)
                QCOMPARE(int(dice.size()), 2); // all three dice: two different ones
            // With two throws cell 6 is empty, so this is false for 0 - 80. In 0 - 99 three 9s
            // count like any other throw; the flag is "0" for them in 0 - 90 alone.
            const bool nines = cells[2] == "9" && cells[4] == "9" && cells[6] == "9";
            QCOMPARE(cells[8], QString(nines && run == "0 - 90" ? "0" : "1"));
            // The tally is rebuilt from the trace by number. A number that was not thrown gets no
            // entry in this map, which decides how the counts file has to be read below.
            if (cells[8] == "1")
                ++counted[cells[7].toInt()];
            else
                ++uncounted;
        }
        // Without this check the case could pass on a run in which no throw of three 9s came up,
        // and the uncounted branch would go untested.
        if (run == "0 - 90")
            QVERIFY(uncounted > 0); // 1 in 216 of the throws
        std::map<int, long long> expected;
        // Reads value and count from the columns after the series name. The file also lists values
        // with a count of 0, and those are skipped: the tally has no key for them, and two maps
        // are equal only if their keys match as well.
        for (const QString &line : readLines(counts).mid(1)) {
            const QStringList cells = line.split(QLatin1Char(','));
            if (cells[2] != "0")
                expected[cells[1].toInt()] = cells[2].toLongLong();
        }
        QVERIFY(counted == expected);
    }

    // --scale draws the PNG that many times as large, a decimal comma or point alike; 1 is
    // the window's own size.
    void scaledPicture_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QSize>("size");
        // The window's size is 694 by 442, so 1.5 gives 1041 by 663 and 2 gives 1388 by 884. Both
        // sizes at 1.5 are whole numbers, so no rule for rounding enters the test.
        QTest::addRow("1") << "1" << QSize(694, 442);
        QTest::addRow("1,5") << "1,5" << QSize(1041, 663);
        QTest::addRow("1.5") << "1.5" << QSize(1041, 663);
        QTest::addRow("2") << "2" << QSize(1388, 884);
    }

    void scaledPicture()
    {
        QFETCH(QString, scale);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString png = dir.filePath("b.png");
        const Result r = runProgram({"--press", "2 Würfel", "--image", png, "--scale", scale});
        QCOMPARE(r.status, 0);
        // Nothing may be said on standard error either, so a decimal comma is taken without a
        // warning.
        QCOMPARE(r.err, QString());
        // A picture that is missing or cannot be read gives a null image of size 0 by 0, so this
        // comparison also shows that the file exists and can be decoded.
        QCOMPARE(QImage(png).size(), size);
    }

    void twoDiceCountsAndImage()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath("c.csv"), png = dir.filePath("c.png");
        const Result r = runProgram({"--press", "2 Würfel", "--counts", csv, "--image", png});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString()); // a batch that succeeds says nothing
        const QStringList lines = readLines(csv);
        QCOMPARE(lines.size(), 1 + 4 * 20);
        QCOMPARE(lines[0], QStringLiteral("series,value,count,probability"));
        QCOMPARE(lines[1], QStringLiteral("tw III + tw IV,1,0,0"));
        // Six pairs of III and IV add up to 10: 1+9, 2+8, 5+5, 6+4, 7+3 and 9+1. The probability
        // is written with 15 significant digits, and the comparison is with the text, so a change
        // of format fails as well.
        QCOMPARE(lines[10], QStringLiteral("tw III + tw IV,10,6,0.166666666666667")); // 6/36
        QCOMPARE(lines[20], QStringLiteral("tw III + tw IV,20,0,0"));
        // Five pairs of III and V give 9: 1+8, 2+7, 5+4, 6+3 and 7+2.
        QCOMPARE(lines[29], QStringLiteral("tw III + tw V,9,5,0.138888888888889")); // 5/36
        QCOMPARE(lines[51], QStringLiteral("tw IV + tw V,11,5,0.138888888888889"));
        // Two dice with faces 1 to 9 give 10 in nine ways, from 1+9 to 9+1, out of 81.
        QCOMPARE(lines[70], QStringLiteral("Zwei Zufällige,10,9,0.111111111111111")); // 9/81
        const QImage image(png);
        QCOMPARE(image.size(), QSize(694, 442));
        // The point is given in the drawing's own units and brought to pixels by a factor for each
        // axis: 5100 becomes 213 and 9100 becomes 328, with the fraction cut off. Setting the top
        // byte makes both colours opaque, so only red, green and blue are compared.
        QCOMPARE(image.pixel(int(5100 * 0.629 / 15), int(9100 * 0.5415 / 15)) | 0xff000000,
                 qRgb(255, 255, 0));
    }

    // The SVG is drawn from the operations that made the picture: it parses, has the picture's
    // size, and shows what the PNG shows.
    void svgPicture()
    {
        QTemporaryDir dir;
        const QString svg = dir.filePath("c.svg"), png = dir.filePath("c.png");
        // The two files come from two runs with the same press. A chart of 2 Würfel has no random
        // part, as its fixed counts show, so the pictures can be compared without a seed.
        QCOMPARE(runProgram({"--press", "2 Würfel", "--image", svg}).status, 0);
        QCOMPARE(runProgram({"--press", "2 Würfel", "--image", png}).status, 0);
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 694, 442));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("tw III + tw IV")); // texts stay texts
        // The image starts with undefined contents, so the SVG has to paint the sampled points
        // itself, background included; nothing here fills them beforehand. The size equals the
        // view box, so one SVG unit falls on one pixel.
        QImage drawn(694, 442, QImage::Format_RGB32);
        QPainter painter(&drawn);
        renderer.render(&painter);
        // The painter is ended before pixels are read, so that the drawing is complete and the
        // image is no longer being painted on.
        painter.end();
        const QImage image(png);
        // Five points are sampled in place of the whole picture, because two renderers may differ
        // along edges and in text. They become the pixels (213, 328), (213, 90), (16, 79), (213,
        // 321) and (8, 10), the first being the one that the test of the PNG expects to be yellow.
        for (const QPoint units : {QPoint(5100, 9100), QPoint(5100, 2500), QPoint(400, 2200),
                                   QPoint(5100, 8900), QPoint(200, 300)}) {
            const QPoint at(int(units.x() * 0.629 / 15), int(units.y() * 0.5415 / 15));
            QCOMPARE(drawn.pixel(at) | 0xff000000, image.pixel(at) | 0xff000000);
        }
    }

    // A walk's picture as SVG: areas of one colour share a group, so the file stays small
    // (a group of its own for each of the 1104 areas made 251 kB), and it shows what the PNG
    // shows.
    void svgOfAWalkIsCompact()
    {
        QTemporaryDir dir;
        const QString svg = dir.filePath("w.svg"), png = dir.filePath("w.png");
        QCOMPARE(runProgram({"--press", "100-900-System", "--image", svg}).status, 0);
        QCOMPARE(runProgram({"--press", "100-900-System", "--image", png}).status, 0);
        // The limit is 62750 bytes, a quarter of the size with one group for each area. On failure
        // the real size is printed.
        QVERIFY2(QFileInfo(svg).size() <= 251000 / 4,
                 qPrintable(QString::number(QFileInfo(svg).size())));
        QSvgRenderer renderer(svg);
        QImage drawn(694, 442, QImage::Format_RGB32);
        QPainter painter(&drawn);
        renderer.render(&painter);
        painter.end();
        const QImage image(png);
        int differ = 0;
        // The bars' part of the picture, left of the labels.
        for (int y = 0; y < 442; ++y)
            for (int x = 0; x < 400; ++x)
                differ += (drawn.pixel(x, y) | 0xff000000) != (image.pixel(x, y) | 0xff000000);
        // Of the 176800 pixels compared, fewer than 1768 may differ, that is under one percent.
        // This leaves room for edges that two renderers draw differently, while a missing or
        // shifted bar costs more than that once it covers enough pixels.
        QVERIFY2(differ < 400 * 442 / 100, qPrintable(QString::number(differ)));
    }

    void chartFigures_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("samples"); // some rows, each with its line number
        QTest::addRow("3 Würfel") << "3 Würfel" << 27 + 650
                                  << QStringList{"1:tw_III + tw_IV + tw_V,1,0",
                                                 "13:tw_III + tw_IV + tw_V,13,19",
                                                 "28:tw_III * tw_IV * tw_V,1,0",
                                                 "171:tw_III * tw_IV * tw_V,144,6,"
                                                 "0.0277777777777778",
                                                 "677:tw_III * tw_IV * tw_V,650,0"};
        QTest::addRow("zufälliger Würfel")
            << "zufälliger Würfel" << 27 + 750
            << QStringList{"15:tw_9 + tw_9 + tw_9,15,61,0.083676268861454",
                           "99:tw_9 * tw_9 * tw_9,72,24", "777:tw_9 * tw_9 * tw_9,750,0"};
        QTest::addRow("doubling") << "2 x tw_x : (tw_y + tw_z)" << 9 + 33
                                  << QStringList{"1:gewonnen,III,107",
                                                 "5:pari,IV,9",
                                                 "9:verloren,V,102,0.472222222222222",
                                                 "10:2xIII<=>(IV+V),0,61",
                                                 "21:2xIV<=>(III+V),0,50",
                                                 "33:2xV<=>(III+IV),1,118",
                                                 "42:2xV<=>(III+IV),10,0"};
    }

    void chartFigures()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, samples);
        QTemporaryDir dir;
        const QString csv = dir.filePath("f.csv");
        QCOMPARE(runProgram({"--press", caption, "--counts", csv}).status, 0);
        const QStringList lines = readLines(csv);
        // QTEST compares with the column "rows" directly, which is why that column is not fetched
        // above. The header is taken off the count.
        QTEST(int(lines.size()) - 1, "rows");
        // A sample gives the first three fields, or all four with the probability.
        for (const QString &sample : samples) {
            const QString expected = sample.section(QLatin1Char(':'), 1);
            const QString line = lines[sample.section(QLatin1Char(':'), 0, 0).toInt()];
            // The line is cut to as many fields as the sample has. A sample with two commas is
            // compared with fields 0 to 2, so the probability is left open; one with three commas
            // covers it too.
            QCOMPARE(line.section(QLatin1Char(','), 0, int(expected.count(QLatin1Char(',')))),
                     expected);
        }
    }

    void runsAreCarriedOutToTheirEnd()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath("r.csv");
        // The counts belong to the run of the last press, and the check box before it adds no
        // lines of its own.
        QCOMPARE(
            runProgram({"--press", "alle 3 Würfel", "--press", "0-107-System", "--counts", csv})
                .status,
            0);
        const QStringList lines = readLines(csv);
        QCOMPARE(lines.size(), 1 + 111);
        // The walk reaches 0 to 107 equally often, 108 values with 1212 each. The lines for 108,
        // 109 and 110 are still written, with a plain 0 for the chance, so a walk that went too
        // far would show there.
        for (int v = 0; v <= 110; ++v)
            QCOMPARE(lines[1 + v], QStringLiteral("0-107-System,%1,%2,%3")
                                       .arg(v)
                                       .arg(v <= 107 ? 1212 : 0)
                                       .arg(v <= 107 ? "0.00925925925925926" : "0")); // 1/108

        // The offset is given with spaces around it, which must not matter. It moves the range
        // from 10 to 90 up to 25 to 105, 81 values with 1001 each. The same path is used again, so
        // the new file has to replace the one of the first run.
        QCOMPARE(
            runProgram({"--offset", " 15 ", "--press", "10-90-Allgem.", "--counts", csv}).status,
            0);
        const QStringList free = readLines(csv);
        QCOMPARE(free.size(), 1 + 241);
        QCOMPARE(free[1 + 24], QStringLiteral("10-90-Allgem.,24,0,0"));
        QCOMPARE(free[1 + 25], QStringLiteral("10-90-Allgem.,25,1001,0.0123456790123457")); // 1/81
        QCOMPARE(free[1 + 105], QStringLiteral("10-90-Allgem.,105,1001,0.0123456790123457"));
        QCOMPARE(free[1 + 106], QStringLiteral("10-90-Allgem.,106,0,0"));
    }

    void seededRandomRunsRepeat()
    {
        QTemporaryDir dir;
        QStringList runs[2];
        // Two separate processes write to two files, so the second cannot pass by leaving the
        // first one's output in place.
        for (int i = 0; i < 2; ++i) {
            const QString csv = dir.filePath(QStringLiteral("s%1.csv").arg(i));
            QCOMPARE(runProgram({"--seed", "99", "--press", "0 - 99", "--counts", csv}).status, 0);
            runs[i] = readLines(csv);
        }
        QCOMPARE(runs[0], runs[1]);
        QCOMPARE(runs[0].size(), 1 + 101);
        long long sum = 0;
        for (const QString &line : runs[0].mid(1))
            sum += line.section(QLatin1Char(','), 2, 2).toLongLong();
        // In 0 - 99 every throw is counted, three 9s included, so the counts add up to the full
        // number of throws.
        QCOMPARE(sum, 90001LL);
    }

    // "--stop-after": the run halts after so many throws, and what it threw so far is written,
    // as a finished run's would be.
    void stopAfterWritesTheThrowsSoFar()
    {
        QTemporaryDir dir;
        const QString counts = dir.filePath("c.csv"), trace = dir.filePath("t.csv");
        const auto result = runProgram({"--seed", "5", "--stop-after", "250", "--press", "0 - 80",
                                        "--counts", counts, "--trace", trace});
        QCOMPARE(result.status, 0);
        const QStringList throws = readLines(trace).mid(1);
        // The exact number matters here: a run that looked at the limit only now and then would
        // write more rows. The last row's own number is checked beside it, so the rows cannot have
        // been renumbered or cut from the front unnoticed.
        QCOMPARE(throws.size(), 250);
        QCOMPARE(throws.constLast().section(QLatin1Char(','), 0, 0), QStringLiteral("250"));
        long long counted = 0, sum = 0;
        for (const QString &line : throws)
            counted += line.section(QLatin1Char(','), 8, 8) == QLatin1String("1");
        for (const QString &line : readLines(counts).mid(1))
            sum += line.section(QLatin1Char(','), 2, 2).toLongLong();
        // Compared with the flagged rows and not with 250, so the check holds whether or not the
        // rule leaves throws out.
        QCOMPARE(sum, counted);
    }

    void duels()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath("d.csv");
        QCOMPARE(runProgram({"--duels", csv}).status, 0);
        const QStringList lines = readLines(csv);
        // One, two and three throws for each ordered pair of four different dice: 4 * 3 = 12
        // pairs, and both directions of a pair have their own line.
        QCOMPARE(lines.size(), 1 + 3 * 12);
        QCOMPARE(lines[0], QStringLiteral("throws,die,opponent,wins,draws,losses,total"));
        // One throw: III beats IV 17 to 16 with 3 draws, as the faces show.
        QVERIFY(lines.contains(QStringLiteral("1,III,IV,17,3,16,36")));
        // The same duel seen from the other side: wins and losses change places, and the draws
        // stay.
        QVERIFY(lines.contains(QStringLiteral("1,IV,III,16,3,17,36")));
        // Every outcome of both dice's throws is counted once: 6 or 9 faces per throw.
        for (const QString &line : lines.mid(1)) {
            const QStringList f = line.split(QLatin1Char(','));
            const int throws = f[0].toInt();
            // The number of outcomes of one die is its number of faces to the power of the throws:
            // 216 for a die of six faces and three throws, 729 for tw_9. Such whole numbers are
            // held exactly by a double.
            const auto outcomes = [throws](const QString &die) {
                return std::pow(die == QLatin1String("tw_9") ? 9.0 : 6.0, throws);
            };
            QCOMPARE(f[3].toDouble() + f[4].toDouble() + f[5].toDouble(),
                     outcomes(f[1]) * outcomes(f[2]));
        }
        // Three throws of tw_9 against three of V: 729 * 216 outcomes.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.startsWith(QLatin1String("3,tw_9,V,")) &&
                   line.endsWith(QLatin1String(",157464"));
        }));
    }

    // Who beats whom follows --dice, alone and beside a press: the circle of 20 to 16.
    void duelsFollowTheDice_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addRow("alone") << QStringList{};
        QTest::addRow("beside a press") << QStringList{"--press", "0 - 99"};
    }

    void duelsFollowTheDice()
    {
        QFETCH(QStringList, presses);
        QTemporaryDir dir;
        const QString csv = dir.filePath("d.csv");
        // 9 beats all six faces of IV, 12 pairs; 4 and 2 each beat its two 1s, 4 pairs each: 12 +
        // 4 + 4 = 20 of 36. IV against V and V against III come to 20 as well, so the three dice
        // beat each other in a circle.
        QCOMPARE(runProgram(
                     QStringList{"--dice", "9 9 4 4 2 2/1 1 6 6 8 8/3 3 5 5 7 7", "--duels", csv} +
                     presses)
                     .status,
                 0);
        const QStringList lines = readLines(csv);
        QCOMPARE(lines.size(), 1 + 3 * 12);
        for (const char *line : {"1,III,IV,20,0,16,36", "1,IV,V,20,0,16,36", "1,V,III,20,0,16,36",
                                 // III against tw_9: its 2, 4 and 9 beat 1, 3 and 8 values.
                                 "1,III,tw_9,24,6,24,54"})
            QVERIFY2(lines.contains(QLatin1String(line)), line);
    }

    // --duel: every duel of the trace shows faces of its dice, sums them and names the winner;
    // the tally is the trace's, each chance the enumeration's; the same seed throws the same.
    void duelTraceAndTally_data()
    {
        QTest::addColumn<QString>("dice");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<int>("throws");
        QTest::addRow("own dice, III against IV") << ""
                                                  << "III:IV" << 1;
        // The one row in which the dice have different numbers of faces: 216 outcomes on one side
        // and 729 on the other.
        QTest::addRow("own dice, V against tw_9, 3 throws") << ""
                                                            << "V:tw_9" << 3;
        // With one throw IV wins 15 of 36 against III and loses 21. With two throws its sums 4, 9
        // and 14 meet 8, 13 and 18, and it wins 765 of 1296. No sums are equal, so this row also
        // covers a tally in which "pari" is 0.
        QTest::addRow("a set that turns round, IV against III, 2 throws")
            << "4 4 4 4 4 9/2 2 2 7 7 7/1 5 5 5 5 5"
            << "IV:III" << 2;
        // Equal dice draw often, in 146 of 1296 outcomes with two throws, so here the "pari" line
        // is put to use.
        QTest::addRow("plain dice") << "1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6"
                                    << "III:V" << 2;
    }

    void duelTraceAndTally()
    {
        QFETCH(QString, dice);
        QFETCH(QString, pair);
        QFETCH(int, throws);
        // An empty column stands for the program's own dice: their faces are filled in here for
        // the checks, and --dice is left out of the arguments further down.
        const QStringList sets =
            (dice.isEmpty() ? QStringLiteral("1 2 5 6 7 9/1 3 4 5 8 9/2 3 4 6 7 8") : dice)
                .split(QLatin1Char('/'));
        const std::map<QString, QStringList> faces{
            {"III", sets[0].split(' ')},
            {"IV", sets[1].split(' ')},
            {"V", sets[2].split(' ')},
            {"tw_9", QStringLiteral("1 2 3 4 5 6 7 8 9").split(' ')}};
        const QString first = pair.section(':', 0, 0), second = pair.section(':', 1, 1);
        QTemporaryDir dir;
        const QString counts = dir.filePath("c.csv"), trace = dir.filePath("t.csv");
        // --counts and --trace with their paths must stay side by side in this list, because the
        // repetition at the end removes them as one block of four.
        QStringList arguments{"--duel",   pair,   "--throws",     QString::number(throws),
                              "--seed",   "7",    "--stop-after", "600",
                              "--counts", counts, "--trace",      trace};
        if (!dice.isEmpty())
            arguments << "--dice" << dice;
        const Result r = runProgram(arguments);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        const QStringList rows = readLines(trace);
        QCOMPARE(rows.size(), 601);
        QCOMPARE(rows[0], QStringLiteral("duel,die1,faces1,sum1,die2,faces2,sum2,winner"));
        std::map<QString, long long> tally;
        for (int i = 1; i <= 600; ++i) {
            const QStringList f = rows[i].split(',');
            QCOMPARE(f.size(), 8);
            QCOMPARE(f[0].toInt(), i);
            QCOMPARE(f[1], first);
            QCOMPARE(f[4], second);
            int sums[2] = {0, 0};
            // The two sides have the same layout three cells apart: die, faces, sum. The faces
            // stand in one cell with spaces between them, as many as there are throws.
            for (int side = 0; side < 2; ++side) {
                const QStringList values = f[2 + 3 * side].split(' ');
                QCOMPARE(values.size(), throws);
                for (const QString &value : values) {
                    QVERIFY2(faces.at(f[1 + 3 * side]).contains(value), qPrintable(rows[i]));
                    sums[side] += value.toInt();
                }
                QCOMPARE(f[3 + 3 * side].toInt(), sums[side]);
            }
            // The winner is decided anew from the sums added up above, not from the sums the trace
            // gives.
            QCOMPARE(f[7], sums[0] > sums[1] ? first : sums[0] < sums[1] ? second : "pari");
            ++tally[f[7]];
        }
        // The tally: the first die, "pari", the second, each with its exact chance worked out
        // here over every outcome of both sides.
        const auto outcomes = [&](const QString &die) {
            // Starts with one way to have the sum 0 and adds one throw at a time: every sum so far
            // is combined with every face, and the ways for equal results are added. After t
            // throws the ways add up to the number of faces to the power t.
            std::map<int, long long> ways{{0, 1}};
            for (int t = 0; t < throws; ++t) {
                std::map<int, long long> next;
                for (const auto &[sum, n] : ways)
                    for (const QString &face : faces.at(die))
                        next[sum + face.toInt()] += n;
                ways = next;
            }
            return ways;
        };
        std::map<QString, long long> ways;
        long long total = 0;
        // Both sides are independent, so two sums x and y occur together in i * j outcomes. The
        // products go to the winner of x against y, and their total is the divisor for the
        // chances.
        for (const auto &[x, i] : outcomes(first))
            for (const auto &[y, j] : outcomes(second)) {
                ways[x > y ? first : x < y ? second : QStringLiteral("pari")] += i * j;
                total += i * j;
            }
        const QStringList lines = readLines(counts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("series,value,count,probability"));
        const QString series = first + QStringLiteral(" gegen ") + second;
        const QString values[] = {first, QStringLiteral("pari"), second};
        long long counted = 0;
        for (int i = 0; i < 3; ++i) {
            const QStringList f = lines[i + 1].split(',');
            QCOMPARE(f[0], series);
            QCOMPARE(f[1], values[i]);
            // A result that did not come up in 600 duels has no entry yet; the index operator then
            // adds one with 0, which is what the file has to say.
            QCOMPARE(f[2].toLongLong(), tally[values[i]]);
            QVERIFY(std::abs(f[3].toDouble() - double(ways[values[i]]) / double(total)) < 1e-14);
            counted += f[2].toLongLong();
        }
        QCOMPARE(counted, 600);
        // Seeded, the duels repeat.
        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList again = arguments;
        // Takes out both options with their paths. --dice, if given, stands behind them and stays.
        // The new trace goes to standard output and must equal the file byte for byte.
        again.remove(again.indexOf("--counts"), 4); // the counts and the trace
        QCOMPARE(runProgram(again + QStringList{"--trace", "-"}).out, file.readAll());
    }

    void standardOutput()
    {
        const Result r = runProgram({"--press", "2 Würfel", "--counts", "-"});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        QCOMPARE(lines[0], QByteArray("series,value,count,probability"));
        QCOMPARE(lines[10], QByteArray("tw III + tw IV,10,6,0.166666666666667"));

        // The picture as PNG.
        const Result image = runProgram({"--press", "2 Würfel", "--image", "-"});
        QCOMPARE(image.status, 0);
        // The signature has to be the first thing on standard output, so a message printed before
        // the picture would fail here. The escape ends before the P, which is not a hexadecimal
        // digit.
        QVERIFY(image.out.startsWith("\x89PNG\r\n"));
        QCOMPARE(QImage::fromData(image.out, "PNG").size(), QSize(694, 442));

        // The duels too, alone and beside a batch, and no file named "-" appears.
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        // The child inherits the working folder, so a file really named "-" would land in the
        // empty temporary folder.
        QDir::setCurrent(dir.path());
        const Result alone = runProgram({"--duels", "-"});
        const Result beside = runProgram({"--duels", "-", "--press", "2 Würfel"});
        // Restored before the checks, because a failing check returns from the function at once
        // and would leave the following tests in a folder that is then deleted.
        QDir::setCurrent(previous);
        for (const Result &duels : {alone, beside}) {
            QCOMPARE(duels.status, 0);
            QVERIFY(duels.out.startsWith("throws,die,opponent,wins,draws,losses,total\n1,III,"));
            // The header and 36 lines, each with its line feed. The run beside a press must give
            // the same amount, so the chart adds nothing to standard output.
            QCOMPARE(duels.out.count('\n'), 1 + 3 * 12);
        }
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A class's throws read from a plain CSV by "0 - 90": the numbers and their chances for the
    // dice thrown worked out by hand; three 9s give none; the trace says each row's number and
    // reads back as the rows.
    void ownThrowsAreCountedAndTraced()
    {
        QTemporaryDir dir;
        const QString rows = dir.filePath("klasse.csv");
        QFile file(rows);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three rows of die and face in the order thrown, without a header. The third is the case
        // of three 9s.
        file.write("III,5,IV,3,V,8\nIII,5,V,3,IV,5\nIII,9,IV,9,III,9\n");
        file.close();
        const Result counts =
            runProgram({"--own-throws", rows, "--rule", "0 - 90", "--counts", "-"});
        QCOMPARE(counts.status, 0);
        QVERIFY2(counts.err.isEmpty(), qPrintable(counts.err));
        std::map<int, QList<QByteArray>> byNumber;
        // The text ends with a line feed, so splitting leaves an empty last piece, which has no
        // second field to read.
        for (const QByteArray &line : counts.out.split('\n').mid(1))
            if (!line.isEmpty())
                byNumber[line.split(',')[1].toInt()] = line.split(',');
        // 5, 3, then a third of V: 53 with 1/36; of IV, 5 in one of six makes the third like the
        // first (3 alone), so 53 with 5/216. The two rows alike: 11/432.
        QCOMPARE(byNumber[53][0], QByteArray("Klasse"));
        QCOMPARE(byNumber[53][2], QByteArray("1"));
        // The second row throws 5, 3 and again 5. Its third face equals the first, so the rule
        // gives 3 where the first row gives 53.
        QCOMPARE(byNumber[3][2], QByteArray("1"));
        // The mean of the two counted rows: 6/216 and 5/216, halved, is 11/432. The row of three
        // 9s must not enter, or the divisor would be 3.
        QVERIFY(std::abs(byNumber[53][3].toDouble() - 11.0 / 432) < 1e-14);
        qint64 total = 0;
        double chances = 0;
        for (const auto &[number, fields] : byNumber) {
            total += fields[2].toLongLong();
            chances += fields[3].toDouble();
        }
        QCOMPARE(total, 2);
        QVERIFY(std::abs(chances - 1) < 1e-12);

        const Result trace = runProgram({"--own-throws", rows, "--rule", "0 - 90", "--trace", "-"});
        QCOMPARE(trace.status, 0);
        QCOMPARE(trace.out.split('\n').mid(0, 3),
                 (QList<QByteArray>{"iteration,die1,face1,die2,face2,die3,face3,number,counted",
                                    "1,III,5,IV,3,V,8,53,1", "2,III,5,V,3,IV,5,3,1"}));
        // What the number cell holds for three 9s is left open; fixed are the throws before it and
        // the flag 0 after it.
        QVERIFY(trace.out.split('\n')[3].startsWith("3,III,9,IV,9,III,9,"));
        QVERIFY(trace.out.split('\n')[3].endsWith(",0"));

        // The workbook says where its figures come from.
        const QString book = dir.filePath("klasse.xlsx");
        // A workbook is a zip archive whose texts lie in a part of their own, so unzip can print
        // that part and the test needs no reader for workbooks.
        QCOMPARE(runProgram({"--own-throws", rows, "--rule", "0 - 90", "--counts", book}).status,
                 0);
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), book, QStringLiteral("xl/sharedStrings.xml")});
        QVERIFY(unzip.waitForFinished());
        QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput())
                    .contains(QStringLiteral("eigene Würfe der Klasse, n = 2")));

        // A line that does not fit: status 2, its number and reason, nothing written.
        QVERIFY(file.open(QIODevice::Append));
        file.write("IV,2,V,3,III,5\n");
        file.close();
        const QString out = dir.filePath("out.csv");
        // Nets do not depend on the throws, but they are refused with the rest: a batch with one
        // bad input puts no file in place.
        const Result bad = runProgram({"--own-throws", rows, "--rule", "0 - 90", "--counts", out,
                                       "--nets", dir.filePath("netze.pdf")});
        QCOMPARE(bad.status, 2);
        QCOMPARE(bad.err, QStringLiteral("tarvo-wuerfel: --own-throws „%1“: Zeile 4: IV hat keine "
                                         "2; seine Seiten sind 1 3 4 5 8 9. Es wurde nichts "
                                         "geschrieben.\n")
                              .arg(rows));
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(dir.filePath("netze.pdf")));
    }

    // "--compare" with "--stop-after 1000": the page holds the run after 10, 100 and 1000
    // throws, each as many counted as the trace of the same seeded run says, and says that it
    // did not come to 10,000.
    void comparisonOfTheRunPressed()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath("vergleich.pdf"), trace = dir.filePath("t.csv");
        QCOMPARE(runProgram({"--seed", "7", "--stop-after", "1000", "--press", "0 - 90",
                             "--compare", page, "--trace", trace})
                     .status,
                 0);
        const QStringList throws = readLines(trace).mid(1);
        QCOMPARE(throws.size(), 1000);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {page, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(
            words.contains(QStringLiteral("10, 100, 1.000 und 10.000 Würfe im Vergleich: 0 - 90")));
        // The trace belongs to the same seeded run, so its first 10, 100 and 1000 rows are the
        // state that the page shows at these stages. Numbers are written in the German way, 1000
        // as "1.000".
        for (const int stage : {10, 100, 1000}) {
            int counted = 0;
            for (const QString &line : throws.mid(0, stage))
                counted += line.section(QLatin1Char(','), 8, 8) == QLatin1String("1");
            const QString expected = QStringLiteral("%1 Würfe (%2 gezählt)")
                                         .arg(QLocale(QLocale::German).toString(stage),
                                              QLocale(QLocale::German).toString(counted));
            QVERIFY2(words.contains(expected), qPrintable(expected));
        }
        QVERIFY(words.contains(QStringLiteral("10.000 Würfe: noch nicht so weit")));
        QVERIFY(words.contains(QStringLiteral("Startwert 7")));
    }

    // The nets of the dice given, without a window, and beside the presses of a batch.
    void netsAreOnePage()
    {
        QTemporaryDir dir;
        const QString alone = dir.filePath("netze.pdf"), beside = dir.filePath("neben.pdf");
        QCOMPARE(
            runProgram({"--nets", alone, "--dice", "4 4 4 4 4 9/2 2 2 7 7 7/1 5 5 5 5 5"}).status,
            0);
        QCOMPARE(runProgram({"--nets", beside, "--press", "2 Würfel"}).status, 0);
        for (const QString &path : {alone, beside}) {
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {path});
            QVERIFY(info.waitForFinished());
            // The padding is that of pdfinfo's own output. The line feed after the 1 keeps a page
            // count such as 12 from matching.
            QVERIFY(info.readAllStandardOutput().contains("Pages:           1\n"));
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {alone, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput())
                    .contains(QStringLiteral("Eigene Würfel: III: 4 4 4 4 4 9")));
    }
};

// Supplies main, which runs the private slots. The class is declared in a source file, so the
// generated moc code has to be included after it.
QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
