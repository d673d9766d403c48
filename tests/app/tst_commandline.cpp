/*
 * Exercises a program's command line from the parsing of its arguments to the exit status of a
 * finished batch. Parser checks go through parse(), and batch checks go through batchOf(), which
 * uses the same parser and hands over the parsed line. Path identity, argument decoding and
 * message escaping are tested by calling their functions directly. The batch tests drive a real
 * MainWindow in a fixed order: construct, prepare(), show the window, attach a spy to finished,
 * then start().
 */
#include "app/batch.h"
#include "app/commandline.h"
#include "window/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// Puts a program name in front, as argv has one at index 0, so the tests list only what follows
// it.
std::optional<CommandLine> parse(const QStringList &arguments, QString *error)
{
    return parseCommandLine(QStringList{"tarvo-wuerfel"} + arguments, error);
}

// For lines a test relies on being valid. A refusal ends the whole test program through qFatal,
// because QVERIFY returns without a value and so cannot be used in a function that returns one.
CommandLine batchOf(const QStringList &arguments)
{
    QString error;
    const std::optional<CommandLine> line = parse(arguments, &error);
    if (!line)
        qFatal("%s", qPrintable(error));
    return *line;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // What the parser refuses, with the words that say why; and what it takes.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error"); // empty: accepted
        // Exactly as long as the limit, so this row and the next, one character longer, pin both
        // sides of the boundary. The expected message spells the number out and does not follow
        // the constant.
        const QString full(kOffsetBoxLength, QLatin1Char('1'));
        QTest::addRow("an offset that fills the box")
            << QStringList{"--offset", full, "--press", "cmd_2_W"} << QString();
        QTest::addRow("an offset one longer")
            << QStringList{"--offset", full + "1", "--press", "cmd_2_W"} << "höchstens 32767";
        // Both paths name one file in the working directory, which comparing the two strings would
        // miss.
        QTest::addRow("one file in two spellings")
            << QStringList{"--press", "cmd_2_W", "--counts", "out.csv", "--image", "./out.csv"}
            << "dorthin schreibt schon eine andere Ausgabe";
        QTest::addRow("counts without a press")
            << QStringList{"--counts", "c.csv"} << "brauchen mindestens ein --press";
        QTest::addRow("an image without a press")
            << QStringList{"--image", "c.png"} << "brauchen mindestens ein --press";
        QTest::addRow("a stray argument")
            << QStringList{"--press", "cmd_2_W", "übrig"} << "Unerwartetes Argument: übrig";
        QTest::addRow("duels alone") << QStringList{"--duels", "-"} << QString();
        // Ends in --scale, so each row below appends just the value under test.
        const QStringList image{"--press", "cmd_2_W", "--image", "b.png", "--scale"};
        QTest::addRow("scale 2") << image + QStringList{"2"} << QString();
        QTest::addRow("scale with a decimal comma") << image + QStringList{"1,5"} << QString();
        QTest::addRow("scale 4") << image + QStringList{"4"} << QString();
        // 0.99 and 4.01 lie just outside the range. Qt's number conversion reads "nan" and "inf"
        // as numbers, so a successful conversion is not enough, and nan compares false with both
        // bounds.
        for (const char *bad : {"0.99", "4.01", "zwei", "-2", "nan", "inf", ""})
            QTest::addRow("scale %s", bad)
                << image + QStringList{bad} << "--scale erwartet eine Zahl von 1 bis 4";
        QTest::addRow("scale without an image")
            << QStringList{"--press", "cmd_2_W", "--scale", "2"} << "braucht --image";
        QTest::addRow("stop after 10")
            << QStringList{"--stop-after", "10", "--press", "0 - 99"} << QString();
        // "1e3" is a number but not written as a whole one, and 99999999999 does not fit in 32
        // bits.
        for (const char *bad : {"0", "-5", "zehn", "1e3", "99999999999", ""})
            QTest::addRow("stop after %s", bad)
                << QStringList{"--stop-after", bad, "--press", "0 - 99"}
                << "--stop-after erwartet eine ganze Zahl ab 1";
        QTest::addRow("stop after without a press")
            << QStringList{"--stop-after", "10", "--duels", "-"} << "braucht ein --press";
        // Options of one value, given twice, are refused as --duel is; a last one winning
        // silently would leave the first unused.
        const QStringList press{"--press", "0 - 99"};
        QTest::addRow("seed twice")
            << press + QStringList{"--seed", "1", "--seed", "2"} << "--seed ist mehrmals angegeben";
        QTest::addRow("stop after twice")
            << press + QStringList{"--stop-after", "5", "--stop-after", "6"}
            << "--stop-after ist mehrmals angegeben";
        QTest::addRow("throws twice")
            << QStringList{"--duel", "III:IV", "--throws", "1", "--throws", "2"}
            << "--throws ist mehrmals angegeben";
        QTest::addRow("offset twice") << press + QStringList{"--offset", "1", "--offset", "2"}
                                      << "--offset ist mehrmals angegeben";
        QTest::addRow("offset with a duel")
            << QStringList{"--duel", "III:IV", "--offset", "5", "--duels", "-"}
            << "--duel liest es nicht";
        QTest::addRow("offset with a class's throws")
            << QStringList{"--own-throws", "w.csv", "--rule",   "0 - 99",
                           "--offset",     "5",     "--counts", "-"}
            << "--own-throws liest es nicht";
        // "-" counts as a destination like a file, so two outputs may not share it.
        QTest::addRow("standard output twice")
            << QStringList{"--press", "cmd_2_W", "--counts", "-", "--image", "-"}
            << "schon eine andere";
    }

    // Runs once for each row of refusals_data(). An empty error demands a parsed line; otherwise
    // there must be none, and the message need only contain the given words.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QString said;
        const std::optional<CommandLine> line = parse(arguments, &said);
        if (error.isEmpty()) {
            QVERIFY2(line, qPrintable(said));
        } else {
            QVERIFY(!line);
            QVERIFY2(said.contains(error), qPrintable(said));
        }
    }

    // Outputs are told apart by the file they end at, not by how the path is written.
    void outputsAreFilesNotSpellings()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("a.csv");
        QFile made(file);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QVERIFY(QFile::link(file, dir.filePath("symlink.csv")));
        // QFile::link makes symbolic links on Unix, so the hard link needs the POSIX call, with
        // names encoded as the file system expects.
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(dir.filePath("hardlink.csv")).constData()) == 0);
        // later.csv is never created, so this link points at nothing.
        QVERIFY(QFile::link(dir.filePath("later.csv"), dir.filePath("dangling.csv")));
        QVERIFY(QFile::link(dir.path(), dir.filePath("folder")));
        const QString identity = outputIdentity(file);
        QCOMPARE(outputIdentity(dir.filePath("symlink.csv")), identity);
        QCOMPARE(outputIdentity(dir.filePath("hardlink.csv")), identity);
        QCOMPARE(outputIdentity(dir.filePath("folder/a.csv")), identity);
        // No file exists at the end of either path, yet both lead to later.csv in the same folder
        // and must match.
        QCOMPARE(outputIdentity(dir.filePath("dangling.csv")),
                 outputIdentity(dir.filePath("folder/later.csv")));
        QVERIFY(outputIdentity(dir.filePath("b.csv")) != identity);
        QVERIFY(outputIdentity(dir.filePath("later.csv")) != identity);
    }

    void argumentsMustBeText()
    {
        QString error;
        QCOMPARE(decodeArguments({"tarvo-wuerfel", "Würfel.csv"}, &error),
                 std::optional<QStringList>({"tarvo-wuerfel", QStringLiteral("Würfel.csv")}));
        // The bytes 0xff and 0xfe never occur in UTF-8. The program name is argument 0, which
        // makes the bad one argument 2, and the message shows its bytes escaped.
        QVERIFY(!decodeArguments({"tarvo-wuerfel", "--counts", "bad\xff\xfe.csv"}, &error));
        QVERIFY2(error.contains(QStringLiteral("Argument 2")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("„bad\\xff\\xfe.csv“")), qPrintable(error));
    }

    void messagesStayOneLine()
    {
        // The literal is split because \x1b followed directly by d would be read as the single
        // escape \x1bd. U+2028 is a line separator, so it must be escaped like a newline.
        QCOMPARE(oneLine(QStringLiteral("a\nb\r\tc\x1b"
                                        "d\u2028e")),
                 QStringLiteral("a\\nb\\r\\tc\\x1bd\\x2028e"));
        // Umlauts, typographic quotes and dashes are printable and stay as they are.
        QCOMPARE(oneLine(QStringLiteral("„Würfel“ – 0 - 99")), QStringLiteral("„Würfel“ – 0 - 99"));
    }

    // A batch whose window is closed before it is done ends with status 3, once, and writes
    // nothing, even when its runs then go on to their end; it presses nothing more.
    void closedBatchEndsWithThree()
    {
        QTemporaryDir dir;
        const QString counts = dir.filePath("c.csv");
        // Two presses, so that one is still outstanding when the window closes during the first.
        Batch batch(batchOf({"--press", "0 - 99", "--press", "0 - 99", "--counts", counts}));
        QVERIFY(!batch.prepare());
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy finished(&batch, &Batch::finished);
        batch.start(window);
        // Waits until a run is under way; closing earlier would not test an interruption.
        QTRY_VERIFY(!window.document().runStack().isIdle());
        QSignalSpy ended(&window.document().runStack(), &RunStack::runEnded);
        batch.windowClosed();
        // No event loop runs in between, so the signal must come from within windowClosed()
        // itself.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), kInterrupted);
        // The run is left to reach its own end, hence the long timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty() && window.document().runStack().isIdle(), 60000);
        // What the end of the run set going is carried out: the next press would come now,
        // and a run it started would end too.
        for (int pass = 0; pass < 10; ++pass)
            QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(window.document().runStack().isIdle(), 60000);
        // One ended run out of two requested presses shows that the second never started.
        QCOMPARE(ended.size(), 1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!QFile::exists(counts));
    }

    // A file that can no longer be written when the batch is done gives status 2, and the
    // other outputs are not put in place either.
    void failedWriteAtTheEndGivesTwo()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("gone"));
        // Only the counts file lies in the folder that will vanish; the duels file could still be
        // written, so its absence later is meaningful.
        const QString counts = dir.filePath("gone/c.csv"), duels = dir.filePath("d.csv");
        Batch batch(batchOf({"--press", "2 Würfel", "--counts", counts, "--duels", duels}));
        QVERIFY(!batch.prepare());
        // Removed after prepare() has accepted the paths, so the failure arises only when the
        // results are written.
        QVERIFY(QDir(dir.filePath("gone")).removeRecursively());
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy finished(&batch, &Batch::finished);
        batch.start(window);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), kUsageError);
        // The signal's second argument is the message, which must name the path that failed.
        QVERIFY2(finished[0][1].toString().contains(counts), qPrintable(finished[0][1].toString()));
        QVERIFY(!QFile::exists(duels));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
