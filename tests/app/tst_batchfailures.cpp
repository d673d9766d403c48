// Batch mode when things go wrong: bad input, files that cannot be written, a stop, no display.
#include "app/batch.h"
#include "report/exports.h"
#include "support/program.h"
#include "window/mainwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace support;

// Drives batch mode into failure and checks that it ends with its own status, one German line and
// no files left behind. Most cases start the program through runProgram or, where a limit, a pipe
// or raw bytes are needed, through bash. Two work inside the test process: the translation of
// reasons, and the interrupted batch, which joins a Batch to a real MainWindow. The statuses
// expected are 2 for input or output that cannot be used, 3 for a run cut short and 4 for a
// missing display. Each case has temporary folders of its own where it writes, so no order is
// needed.
class TestBatchFailures : public QObject
{
    Q_OBJECT

private slots:
    // The help, in German, with or without a display; --help-all as --help.
    void helpIsGerman_data()
    {
        QTest::addColumn<QString>("option");
        // The option becomes the tag through "%s", because addRow takes its first argument as a
        // format.
        for (const char *option : {"--help", "--help-all", "-h"})
            QTest::addRow("%s", option) << QString::fromUtf8(option);
    }

    void helpIsGerman()
    {
        QFETCH(QString, option);
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        // Both variables have to go: with either one left, the program might still find a platform
        // to start on, and the test would not show that help needs none.
        noDisplay.remove(QStringLiteral("DISPLAY"));
        noDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const Result r = runProgram({option}, false, noDisplay);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        const QString help = QString::fromUtf8(r.out);
        QVERIFY2(help.startsWith(QStringLiteral("Aufruf: tarvo-wuerfel [Optionen]")),
                 qPrintable(help));
        // The columns of the CSV files stand whole, not wrapped in the middle of a word.
        for (const char *german :
             {"\nOptionen:\n", "Diese Hilfe zeigen.", "Die Version zeigen.", "--scale <F>",
              "DATEI.csv|DATEI.xlsx", "series,value,count,probability\n",
              "throws,die,opponent,wins,draws,losses,total\n",
              "iteration,die1,face1,die2,face2,die3,face3,number,counted\n",
              "duel,die1,faces1,sum1,die2,faces2,sum2,winner\n"})
            QVERIFY2(help.contains(QString::fromUtf8(german)), german);
        // Words from Qt's own English help and its placeholders. One of them in the output would
        // mean that part of the text was still made by Qt and not translated.
        for (const char *english : {"Usage", "Options:", "Displays", "<FILE"})
            QVERIFY2(!help.contains(QString::fromUtf8(english)), english);
    }

    void badInputFailsCleanly_data()
    {
        // Arguments and messages may contain %1, which the test replaces by its temporary folder.
        // The test also puts --counts with out.csv in front of the arguments, so a row that names
        // out.csv again asks for the same file twice.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addRow("no such control") << QStringList{"--press", "kein Knopf"} << "kein Knopf";
        QTest::addRow("a text box") << QStringList{"--press", "txt_Wuerfe"} << "Textfeld";
        QTest::addRow("unknown option") << QStringList{"--bunt"} << "bunt";
        QTest::addRow("bad seed") << QStringList{"--seed", "zwölf", "--press", "cmd_0_99"}
                                  << "--seed";
        QTest::addRow("missing value") << QStringList{"--press"} << "press";
        QTest::addRow("unwritable duels")
            << QStringList{"--press", "cmd_2_W", "--duels", "/nonexistent/dir/d.csv"}
            << "„/nonexistent/dir/d.csv“ kann nicht geschrieben werden: Datei oder Ordner nicht "
               "gefunden";
        // Just the start of the message is fixed, since the system's reason for refusing a file
        // under /proc is not the point here.
        QTest::addRow("a read-only file system")
            << QStringList{"--press", "cmd_2_W", "--image", "/proc/bild.png"}
            << "kann nicht geschrieben werden: ";
        QTest::addRow("an unknown letter")
            << QStringList{"-x", "--press", "cmd_2_W"} << "unbekannte Option „-x“";
        // A single dash before a word is read as a long option, which is why the message names it
        // with two dashes, unlike the single letter above.
        QTest::addRow("one dash and a word")
            << QStringList{"-bunt", "--press", "cmd_2_W"} << "unbekannte Option „--bunt“";
        QTest::addRow("a value missing")
            << QStringList{"--press", "cmd_2_W", "--seed"} << "„--seed“ braucht einen Wert";
        QTest::addRow("a value where none goes")
            << QStringList{"--headless=ja", "--press", "cmd_2_W"} << "„--headless“ nimmt keinen";
        QTest::addRow("picture of no known kind")
            << QStringList{"--press", "cmd_2_W", "--image", "bild.gif"} << ".png, .svg oder .pdf";
        QTest::addRow("an empty path") << QStringList{"--press", "cmd_2_W", "--image", ""}
                                       << "--image braucht einen Dateinamen";
        QTest::addRow("one path for two outputs")
            << QStringList{"--press", "cmd_2_W", "--image", "%1/out.csv"} << "schon eine andere";
        // The one row with an empty list. The test then leaves out --counts as well, because that
        // would already be something to do.
        QTest::addRow("headless with nothing to do") << QStringList{} << "nichts zu tun";
        QTest::addRow("the captions there are")
            << QStringList{"--press", "2 Wuerfel"} << "Es gibt: „2 Würfel“, „3 Würfel“";
        QTest::addRow("a pipe") << QStringList{"--press", "cmd_2_W", "--image", "%1/pipe.png"}
                                << "keine gewöhnliche Datei";
        QTest::addRow("a folder") << QStringList{"--press", "cmd_2_W", "--image", "%1/folder.png"}
                                  << "Ordner";
        // One character more than the 32767 that the message gives as the limit, so the border
        // itself is tested.
        QTest::addRow("an offset longer than its box")
            << QStringList{"--offset", QString(32768, QLatin1Char('1')), "--press", "cmd_2_W"}
            << "höchstens 32767";
        QTest::addRow("an output given twice")
            << QStringList{"--press", "cmd_2_W", "--image", "%1/a.png", "--image", "%1/b.png"}
            << "--image ist mehrmals angegeben";
        QTest::addRow("duels given twice")
            << QStringList{"--duels", "%1/d1.csv", "--duels", "%1/d2.csv", "--press", "cmd_2_W"}
            << "--duels ist mehrmals angegeben";
        // link.csv points at out.csv, which the counts go to; folder-link is the folder itself.
        QTest::addRow("one file through a link")
            << QStringList{"--press", "cmd_2_W", "--duels", "%1/link.csv"} << "schon eine andere";
        QTest::addRow("one file through a linked folder")
            << QStringList{"--press", "cmd_2_W", "--duels", "%1/folder-link/out.csv"}
            << "schon eine andere";
        // The line break is shown as a backslash and an n, which keeps the message to one line.
        QTest::addRow("a line break in an argument")
            << QStringList{"--press", "zwei\nZeilen"} << "„zwei\\nZeilen“";
        QTest::addRow("unwritable image")
            << QStringList{"--press", "cmd_2_W", "--image", "/nonexistent/dir/c.png"}
            << "/nonexistent/dir/c.png";
        QTest::addRow("a trace of a chart")
            << QStringList{"--press", "0 - 99", "--press", "2 Würfel", "--trace", "%1/t.csv"}
            << "startet keinen Lauf mit Zufallswürfen";
        QTest::addRow("a trace of a walk")
            << QStringList{"--press", "0-99-System", "--trace", "%1/t.csv"}
            << "„0-99-System“, startet keinen Lauf";
        QTest::addRow("a trace without a press")
            << QStringList{"--trace", "%1/t.csv"} << "--trace brauchen mindestens ein --press";
        QTest::addRow("dice with five faces")
            << QStringList{"--dice",  "1 2 3 4 5/1 2 3 4 5 6/1 2 3 4 5 6",
                           "--press", "cmd_2_W",
                           "--image", "%1/bild.png"}
            << "--dice „1 2 3 4 5/1 2 3 4 5 6/1 2 3 4 5 6“: III: nur 5 Zahlen; ein Würfel "
               "braucht sechs Zahlen von 1 bis 9.";
        QTest::addRow("a face of ten")
            << QStringList{"--dice", "1 2 3 4 5 6/10 2 3 4 5 6/1 2 3 4 5 6", "--press", "cmd_2_W"}
            << "IV: „10“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("two dice") << QStringList{"--dice",  "1 2 3 4 5 6/1 2 3 4 5 6",
                                                 "--duels", "%1/d.csv",
                                                 "--press", "cmd_2_W"}
                                  << "nur 2 Würfel; erwartet werden III, IV und V";
        QTest::addRow("dice given twice")
            << QStringList{"--dice",  "1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6",
                           "--dice",  "1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6",
                           "--press", "cmd_2_W"}
            << "--dice ist mehrmals angegeben";
        // Duels: two different dice of the four, thrown one to three times, and no presses.
        QTest::addRow("a duel of an unknown die")
            << QStringList{"--duel", "III:VI"} << "erwartet zwei der Würfel III, IV, V und tw_9";
        QTest::addRow("a duel of one die") << QStringList{"--duel", "III"} << "erwartet zwei";
        QTest::addRow("a duel of three dice")
            << QStringList{"--duel", "III:IV:V"} << "erwartet zwei";
        // The lower case iv is taken for IV: the complaint is that a die meets itself, not that
        // the name is unknown.
        QTest::addRow("a die against itself")
            << QStringList{"--duel", "iv:IV"} << "nicht gegen sich selbst";
        QTest::addRow("no throw") << QStringList{"--duel", "III:IV", "--throws", "0"}
                                  << "--throws erwartet 1, 2 oder 3, nicht „0“";
        QTest::addRow("four throws") << QStringList{"--duel", "III:IV", "--throws", "4"}
                                     << "--throws erwartet 1, 2 oder 3, nicht „4“";
        QTest::addRow("throws in words") << QStringList{"--duel", "III:IV", "--throws", "zwei"}
                                         << "--throws erwartet 1, 2 oder 3";
        QTest::addRow("throws without a duel")
            << QStringList{"--throws", "2", "--press", "cmd_2_W"} << "braucht --duel";
        QTest::addRow("a duel and a press")
            << QStringList{"--duel", "III:IV", "--press", "0 - 99"} << "verträgt kein --press";
        QTest::addRow("a duel's picture") << QStringList{"--duel", "III:IV", "--image", "%1/d.png"}
                                          << "ein Duell zeichnet nichts";
        // One above the limit of a million, which the message writes with German separators.
        QTest::addRow("too many duels")
            << QStringList{"--duel", "III:IV", "--stop-after", "1000001"}
            << "höchstens 1.000.000 Duelle";
        QTest::addRow("no duels") << QStringList{"--duel", "III:IV", "--stop-after", "0"}
                                  << "--stop-after erwartet eine ganze Zahl ab 1";
        QTest::addRow("two duels")
            << QStringList{"--duel", "III:IV", "--duel", "IV:V"} << "--duel ist mehrmals";
        QTest::addRow("a duel's trace into another output's file")
            << QStringList{"--duel", "III:IV", "--trace", "%1/out.csv"} << "schon eine andere";
        // A class's throws: a rule of the four random runs, and no presses beside them.
        QTest::addRow("own throws without a rule")
            << QStringList{"--own-throws", "%1/k.csv"} << "--own-throws braucht --rule";
        QTest::addRow("own throws by a walk's rule")
            << QStringList{"--own-throws", "%1/k.csv", "--rule", "0-99-System"}
            << "--rule „0-99-System“: erwartet die Aufschrift eines Laufs mit Zufallswürfen";
        QTest::addRow("a rule alone") << QStringList{"--rule", "0 - 99", "--press", "cmd_2_W"}
                                      << "--rule gilt den Würfen von --own-throws";
        QTest::addRow("own throws and a press")
            << QStringList{"--own-throws", "%1/k.csv", "--rule", "0 - 99", "--press", "0 - 99"}
            << "verträgt kein --press";
        // out.csv is at once the file to read and, through --counts, the file to write. It does
        // not exist here, so the clash must be found from the paths before anything is opened for
        // reading.
        QTest::addRow("own throws written over")
            << QStringList{"--own-throws", "%1/out.csv", "--rule", "0 - 99"}
            << "aus dieser Datei wird gelesen";
        QTest::addRow("own throws that are not there")
            << QStringList{"--own-throws", "%1/nirgends.csv", "--rule", "0 - 99"}
            << "--own-throws „%1/nirgends.csv“: „%1/nirgends.csv“ lässt sich nicht lesen";
        // Only files: a folder, a device that never ends, a pipe whose open would wait.
        QTest::addRow("own throws from a folder")
            << QStringList{"--own-throws", "%1/folder.png", "--rule", "0 - 99"}
            << "--own-throws „%1/folder.png“: „%1/folder.png“ ist ein Ordner, keine Datei. Es "
               "wurde nichts geschrieben.";
        // Reading this device would not come to an end, so its kind has to be checked before its
        // contents.
        QTest::addRow("own throws from a device")
            << QStringList{"--own-throws", "/dev/zero", "--rule", "0 - 99"}
            << "„/dev/zero“ ist keine gewöhnliche Datei";
        QTest::addRow("own throws from a pipe")
            << QStringList{"--own-throws", "%1/pipe.png", "--rule", "0 - 99"}
            << "„%1/pipe.png“ ist keine gewöhnliche Datei";
        // The same arguments as the missing file above, but this row looks at the end of the
        // message: the reason must close with a full stop before the next sentence.
        QTest::addRow("own throws that are not there, a full stop")
            << QStringList{"--own-throws", "%1/nirgends.csv", "--rule", "0 - 99"}
            << "nicht gefunden. Es wurde nichts geschrieben.";
        QTest::addRow("nets as a picture")
            << QStringList{"--nets", "%1/netze.png"} << "die Netze werden als PDF geschrieben";
        QTest::addRow("a comparison as a picture")
            << QStringList{"--press", "0 - 99", "--compare", "%1/v.png"}
            << "der Vergleich wird als PDF geschrieben";
        QTest::addRow("a comparison of a chart")
            << QStringList{"--press", "2 Würfel", "--compare", "%1/v.pdf"}
            << "--compare: der letzte Knopf, „2 Würfel“, startet keinen Lauf mit Zufallswürfen";
        QTest::addRow("a comparison with nothing pressed")
            << QStringList{"--compare", "%1/v.pdf"} << "--compare braucht ein --press";
        QTest::addRow("a trace into another output's file")
            << QStringList{"--press", "0 - 99", "--trace", "%1/out.csv"} << "schon eine andere";
    }

    void badInputFailsCleanly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // A pipe and a folder, which no output may replace by a file.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600) == 0);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
        QVERIFY(QFile::link(dir.filePath("out.csv"), dir.filePath("link.csv")));
        QVERIFY(QFile::link(dir.path(), dir.filePath("folder-link")));
        // Works on the fetched copies. The message needs the same replacement, as some rows expect
        // the full path in it.
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("%1"), dir.path());
        message.replace(QStringLiteral("%1"), dir.path());
        const QString csv = dir.filePath("out.csv");
        const bool needsCounts = !arguments.isEmpty();
        // The counts are asked for in front of the bad argument, so there is a good output that
        // must be withheld because of the bad one.
        const Result r =
            runProgram((needsCounts ? QStringList{"--counts", csv} : QStringList{}) + arguments);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // German, whatever Qt or the system says: none of their English words.
        static const QRegularExpression english(
            QStringLiteral("\\b(No such|Permission|denied|Unknown|Missing|Unexpected|Usage|"
                           "option|value|error|file|directory|system)\\b"));
        QVERIFY2(!english.match(r.err).hasMatch(), qPrintable(r.err));
        QCOMPARE(r.err.trimmed().count(QLatin1Char('\n')), 0); // one line
        QVERIFY(r.err.startsWith(QLatin1String("tarvo-wuerfel: ")));
        QVERIFY(!QFile::exists(csv)); // nothing half-written
        // The filter lets through regular files alone: the pipe, the folder and the link without a
        // target are not listed. Whatever appears here was written by the program.
        QCOMPARE(QDir(dir.path()).entryList({"*.csv", "*.png"}, QDir::Files), QStringList());
        // The pipe must still be a pipe. A program that writes to a temporary file and renames it
        // would have put a regular file in its place.
        QVERIFY(QFileInfo(dir.filePath("pipe.png")).exists() &&
                !QFileInfo(dir.filePath("pipe.png")).isFile());
        QVERIFY(QFileInfo(dir.filePath("folder.png")).isDir());
    }

    // A write that fails (here at a file-size limit, as on a full disk) is an error, and leaves
    // no empty or partial file: a picture written at the end, or a trace written as the run goes.
    void failedWriteLosesNothing_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("option");
        QTest::addRow("picture") << "2 Würfel"
                                 << "--image";
        QTest::addRow("trace") << "0 - 99"
                               << "--trace";
    }

    void failedWriteLosesNothing()
    {
        QFETCH(QString, press);
        QFETCH(QString, option);
        QTemporaryDir dir;
        QProcess shell;
        const QString big = dir.filePath(option == "--image" ? "gross.png" : "gross.csv");
        // The duels (994 bytes) fit under the limit: they are not put in place either.
        const QString duels = dir.filePath("duels.csv");
        // Bash counts the limit in units of 1024 bytes, so 1 leaves room for the duels but not for
        // the picture or the trace. Ignoring XFSZ is needed and survives exec: otherwise the
        // signal would kill the program at the limit, whereas now the write fails and can be
        // reported. After the script, the arguments become $0 to $4 in order.
        shell.start(QStringLiteral("/bin/bash"),
                    {"-c",
                     QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" --headless "
                                    "--duels \"$2\" --press \"$3\" \"$4\" \"$1\""),
                     QStringLiteral(TARVO_BINARY), big, duels, press, option});
        QVERIFY(shell.waitForFinished(120000));
        QCOMPARE(shell.exitCode(), 2);
        // The system's reason, in German, not Qt's "unknown error".
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        // Path and reason must both appear, so the user learns which of the two outputs failed.
        QVERIFY2(err.contains(big) && err.contains(QStringLiteral("die Datei ist zu groß")),
                 qPrintable(err));
        QVERIFY(!QFile::exists(big));
        QVERIFY(!QFile::exists(duels));
        // The listing takes in folders too, so temporary files under other names would also be
        // found.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    }

    // Batch mode as a shell runs it, where it can go wrong: standard output under other names,
    // a pipe that closes, full devices, a workbook without room, characters that would turn
    // the terminal's line around. Each ends with its status and one German line (none when it
    // succeeds), and loses nothing: `files` lists every file left in the folder, as
    // "name=content" (exactly) or "name~part" (contains). "$0" is the program.
    void shellCasesEndAsTheySay_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("files");
        // The inode is read before and after. If the program replaced the log by a new file, the
        // number would change and the script would end with 99, a status the program is not
        // expected to give.
        QTest::addRow("counts through /dev/stdout, appended to the shell's file")
            << "echo früher > log.txt; i=$(stat -c %i log.txt)\n"
               "\"$0\" --headless --press '2 Würfel' --counts /dev/stdout >> log.txt; s=$?\n"
               "[ \"$(stat -c %i log.txt)\" = \"$i\" ] || exit 99; exit $s"
            << 0 << QString()
            << QStringList{"log.txt~früher\nseries,value,count,probability\ntw III + tw IV,"};
        QTest::addRow("counts through /proc/self/fd/1")
            << "\"$0\" --headless --press '2 Würfel' --counts /proc/self/fd/1 > out.csv" << 0
            << QString() << QStringList{"out.csv~series,value,count,probability\n"};
        QTest::addRow("two outputs on standard output")
            << "\"$0\" --headless --press '2 Würfel' --counts - --duels /dev/stdout > out.txt" << 2
            << "--duels „/dev/stdout“: dorthin schreibt schon eine andere Ausgabe"
            << QStringList{"out.txt="};
        // head leaves after one line, so later writes meet a closed pipe. PIPESTATUS[0] is the
        // program's own status; the plain status of a pipeline would be that of head.
        QTest::addRow("a trace into a pipe that closes")
            << "\"$0\" --headless --press '0 - 99' --trace - | head -1 > first.txt\n"
               "exit ${PIPESTATUS[0]}"
            << 2 << "die Standardausgabe nimmt nichts mehr an"
            << QStringList{"first.txt=iteration,die1,face1,die2,face2,die3,face3,number,"
                           "counted\n"};
        // The limit stops the trace on its way; none of it reaches standard output.
        QTest::addRow("a trace on standard output of a batch that fails")
            << "trap '' XFSZ; ulimit -f 200\n"
               "\"$0\" --headless --press '0 - 99' --trace - --image bild.png | wc -c > n.txt\n"
               "exit ${PIPESTATUS[0]}"
            << 2 << "die Spur für die Standardausgabe lässt sich in" << QStringList{"n.txt=0\n"};
        // Four units of 1024 bytes are too few for the workbook. The empty list of files means
        // that none of its parts may stay behind.
        QTest::addRow("a workbook without room for its parts")
            << "trap '' XFSZ; ulimit -f 4\n"
               "\"$0\" --headless --press '2 Würfel' --counts zahlen.xlsx"
            << 2 << "„zahlen.xlsx“ kann nicht geschrieben werden: die Arbeitsmappe lässt sich"
            << QStringList{};
        // Each write to this device fails as on a full disk. Help must notice that and not end
        // with 0 after printing nothing.
        QTest::addRow("help to a full device")
            << "\"$0\" --help > /dev/full" << 2 << "die Standardausgabe nimmt nichts mehr an."
            << QStringList{};
        QTest::addRow("version to a full device")
            << "\"$0\" --version > /dev/full" << 2 << "die Standardausgabe nimmt nichts mehr an."
            << QStringList{};
        // Bash turns the escapes into the real characters, so the program receives them in its
        // argument. The message must show them as escapes, because printed raw they would reverse
        // the order of the line in a terminal.
        QTest::addRow("bidi controls in an argument")
            << "\"$0\" --headless --press $'links\\u202erechts\\u2066' --counts c.csv" << 2
            << "--press „links\\u202erechts\\u2066“: kein Knopf" << QStringList{};
        QTest::addRow("a scale for a picture of vectors")
            << "\"$0\" --headless --press '2 Würfel' --image bild.svg --scale 2" << 2
            << "--scale gilt nur einem PNG-Bild" << QStringList{};
    }

    void shellCasesEndAsTheySay()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        QProcess shell;
        // The scripts use plain file names, so everything they or the program create lands in the
        // temporary folder.
        shell.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without this variable the program has to provide a runtime folder itself. The checks on
        // standard error below then also show that this causes no extra line.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        shell.setProcessEnvironment(environment);
        // The script runs under bash because it uses PIPESTATUS and $'...', which a plain shell
        // need not know. The argument after it becomes $0, the path of the program.
        shell.start(QStringLiteral("/bin/bash"), {"-c", script, QStringLiteral(TARVO_BINARY)});
        QVERIFY(shell.waitForFinished(120000));
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        // Checked before the exit code, which has no meaning for a process that was killed.
        QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
        QVERIFY2(shell.exitCode() == status, qPrintable(err));
        // A row that passes a default QString means silence on standard error; other rows give a
        // part of the one line expected.
        if (message.isNull()) {
            QCOMPARE(err, QString());
        } else {
            QVERIFY2(err.startsWith(QStringLiteral("tarvo-wuerfel: ")), qPrintable(err));
            QVERIFY2(err.contains(message), qPrintable(err));
            QCOMPARE(err.count(QLatin1Char('\n')), 1); // one line
            // The bidirectional controls belong to this category, so a raw one anywhere in the
            // message is found, not just the two that the row above uses.
            for (const QChar c : err)
                QVERIFY2(c.category() != QChar::Other_Format, qPrintable(err));
        }
        QStringList expectedNames;
        for (const QString &file : files) {
            // The first "=" or "~" ends the name, so later ones may occur in the content, but a
            // file name may hold neither.
            const qsizetype at = file.indexOf(QRegularExpression(QStringLiteral("[=~]")));
            const QString name = file.left(at), content = file.mid(at + 1);
            expectedNames << name;
            QFile read(dir.filePath(name));
            QVERIFY2(read.open(QIODevice::ReadOnly), qPrintable(name));
            const QString text = QString::fromUtf8(read.readAll());
            // After "=" the whole file must match, so "out.txt=" asks for an empty file. After "~"
            // the file must begin with the text, which suits long outputs such as the counts.
            if (file[at] == QLatin1Char('='))
                QCOMPARE(text, content);
            else
                QVERIFY2(text.startsWith(content), qPrintable(text.left(300)));
        }
        expectedNames.sort();
        // The whole folder is compared with the names collected, so a file too many fails as much
        // as one missing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 expectedNames);
    }

    // The reasons the system and Qt give, in English where the locale is C or Qt's German texts
    // are not loaded yet (batch mode checks its outputs before that), are said in German.
    void reasonsAreGerman_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("german");
        // The texts come from strerror at run time, in the form the system gives them, so the test
        // needs no copy of their wording.
        QTest::addRow("a full disk")
            << QString::fromLocal8Bit(std::strerror(ENOSPC)) << "kein Platz mehr auf dem Gerät";
        QTest::addRow("a size limit")
            << QString::fromLocal8Bit(std::strerror(EFBIG)) << "die Datei ist zu groß";
        // Here the reason holds a path. The German sentence leaves it out, so the text cannot be
        // found by comparing the whole reason with a fixed table entry.
        QTest::addRow("a read-only file, as Qt says it")
            << "Existing file /tmp/zahlen.csv is not writable"
            << "die Datei ist schreibgeschützt";
        // Even a reason that says nothing must come out in German.
        QTest::addRow("no reason") << "Unknown error"
                                   << "unbekannter Fehler";
    }

    void reasonsAreGerman()
    {
        QFETCH(QString, reason);
        QFETCH(QString, german);
        // Called directly and not through the program, since most of these failures are hard to
        // bring about on demand.
        QCOMPARE(exports::inGerman(reason), german);
    }

    // A batch whose run is cut short, by a halt or by another control pressed in between, says
    // so with status 3 and one line, and leaves no trace or counts that would claim to be the
    // run: neither those of a halted run nor those of two runs mixed.
    void interruptedBatchSaysSo_data()
    {
        // "Esc" is sent as a key to the window; other values are captions by which the control is
        // found and clicked. The first part of a message is enough, as the test checks its common
        // ending separately.
        QTest::addColumn<QString>("what"); // a key, or the caption of a control to click
        QTest::addColumn<QString>("message");
        QTest::addRow("Esc") << "Esc"
                             << "der Lauf „0 - 99“ wurde angehalten, bevor er fertig war";
        QTest::addRow("halt") << "halt"
                              << "der Lauf „0 - 99“ wurde angehalten";
        QTest::addRow("another run") << "10 - 90"
                                     << "„10 - 90“ wurde gedrückt";
        QTest::addRow("a chart") << "2 Würfel"
                                 << "„2 Würfel“ wurde gedrückt";
        QTest::addRow("putzen") << "putzen"
                                << "„putzen“ wurde gedrückt";
        QTest::addRow("the check box") << "alle 3 Würfel"
                                       << "„alle 3 Würfel“ wurde gedrückt";
    }

    void interruptedBatchSaysSo()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QTemporaryDir dir;
        CommandLine commandLine;
        // The chart before the run is finished when the interruption comes. Its figures must not
        // be written either.
        commandLine.presses = {QStringLiteral("2 Würfel"), QStringLiteral("0 - 99")};
        commandLine.tracePath = dir.filePath(QStringLiteral("spur.csv"));
        commandLine.countsPath = dir.filePath(QStringLiteral("zahlen.csv"));
        Batch batch(commandLine);
        // No value means that there is nothing to object to in the command line. This comes before
        // the start, as the outputs are checked here.
        QCOMPARE(batch.prepare(), std::nullopt);
        MainWindow window{Settings()};
        window.document().setSeed(7);
        // Set up before the start, so that the signal cannot be missed.
        QSignalSpy finished(&batch, &Batch::finished);
        bool done = false;
        // Acts from inside the run, at the first yield from throw 500 on, so the run has surely
        // begun and has throws to lose. The flag is set before the click because the click can
        // start another run, whose yields arrive here as well and must not click again.
        connect(&window.document().runStack(), &RunStack::yielded, this, [&](int iteration) {
            if (done || iteration < 500)
                return;
            done = true;
            if (what == QLatin1String("Esc"))
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                qobject_cast<QAbstractButton *>(window.findControl(what))->click();
        });
        window.show();
        // The key event needs a window that is on the screen, so the batch starts after the window
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        batch.start(window);
        // wait looks for a signal that arrives from now on, so the batch has to finish from the
        // event loop and not within start.
        QVERIFY(finished.wait(60000));
        // Shows that the interruption really took place; without it, a batch that ended early for
        // another reason could be taken for one.
        QVERIFY(done);
        // The batch must report once, although both the halt and the other control could give it
        // cause to.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), 3);
        const QString said = finished[0][1].toString();
        QVERIFY2(said.startsWith(message), qPrintable(said));
        QVERIFY(said.endsWith(QStringLiteral("; es wurde nichts geschrieben.")));
        QVERIFY(!said.contains(QLatin1Char('\n')));
        // A click on another run leaves that run going, so it is stopped before the folder is
        // looked at and the window goes out of scope.
        window.document().runStack().stopAll();
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A batch neither reads nor writes the window's settings: a settings file that is a pipe,
    // which would block whoever opens it, changes nothing.
    void batchLeavesTheSettingsAlone()
    {
        QTemporaryDir config;
        QVERIFY(QDir(config.path()).mkdir("tarvo-wuerfel"));
        const QByteArray pipe =
            QFile::encodeName(config.filePath("tarvo-wuerfel/tarvo-wuerfel.conf"));
        // Opening a pipe for reading waits until someone opens it for writing, and nobody does
        // here. If the program touched its settings, it would hang and not end with 0.
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes the program look for its settings below the temporary folder, at the path where
        // the pipe lies.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        const Result r = runProgram({"--press", "2 Würfel", "--counts", "-"}, true, environment);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
    }

    // A path whose bytes are no text would be written under another name: it is refused.
    void undecodableArgumentsAreRefused()
    {
        QTemporaryDir dir;
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        // Goes through bash because QProcess takes its arguments as QString, which cannot carry
        // bytes that are no valid text. The $'...' form puts the bytes ff and fe into the
        // argument.
        shell.start(QStringLiteral("/bin/bash"),
                    {"-c",
                     QStringLiteral("exec \"$0\" --headless --press '2 Würfel' --counts "
                                    "$'bad\\xff\\xfe.csv'"),
                     QStringLiteral(TARVO_BINARY)});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 2);
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        // The bytes are shown as escapes, so the user can tell which argument is meant without the
        // message containing broken text.
        QVERIFY2(err.contains(QStringLiteral("„bad\\xff\\xfe.csv“")), qPrintable(err));
        QCOMPARE(err.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A batch stopped before its end, by a signal, leaves none of its files behind, and the
    // runtime folder the program makes for itself is one, used again on every start.
    void stoppedBatchLeavesNothing()
    {
        // One folder for the outputs and one as TMPDIR, so files left in either place can be told
        // apart.
        QTemporaryDir dir, temp;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without it the program has to make its own runtime folder, which goes below TMPDIR and
        // can be watched from here.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        QStringList arguments{"--headless",          "--duels", dir.filePath("d.csv"), "--counts",
                              dir.filePath("c.csv"), "--image", dir.filePath("b.png")};
        // Far more presses than it can carry out before it is stopped, on any machine.
        for (int i = 0; i < 1000; ++i)
            arguments << "--press"
                      << "0 - 99";
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARVO_BINARY), arguments);
        QVERIFY(process.waitForStarted());
        // Started for certain once it has made its runtime folder.
        const QString runtime = temp.filePath(QStringLiteral("tarvo-wuerfel-%1").arg(::getuid()));
        // Polls for up to a minute, since the time a start takes is unknown. A fixed pause could
        // send the signal before the program has got anywhere.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(runtime).isDir(), 60000);
        // If the batch had already ended, the empty folder below would prove nothing about
        // stopping it.
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        // terminate sends SIGTERM on Unix, and CrashExit means that the process died of the signal
        // and did not leave with a status of its own.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QVERIFY(QDir(dir.path()).isEmpty());

        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Two further starts with the same TMPDIR and a display that should not exist. Both get as
        // far as status 4, and afterwards there is still one folder, so a start takes up the one
        // it finds.
        QCOMPARE(runProgram({"--press", "2 Würfel"}, false, environment).status, 4);
        QCOMPARE(runProgram({"--press", "2 Würfel"}, false, environment).status, 4);
        const QFileInfoList left =
            QDir(temp.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].fileName(), QStringLiteral("tarvo-wuerfel-%1").arg(::getuid()));
        QVERIFY(left[0].isDir());
        // The mask covers the bits of the group and of others, 0x0070 and 0x0007. None may be set,
        // so the folder is open to its owner alone.
        QCOMPARE(left[0].permissions() & 0x0077, QFile::Permissions());
    }

    // A display the window cannot use is a message and status 4, not an abort.
    void noDisplay_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addRow("no X server behind DISPLAY") << "DISPLAY"
                                                    << ":987";
        QTest::addRow("an unknown platform") << "QT_QPA_PLATFORM"
                                             << "keine";
        // A null value stands for removing the variable, which is not the same as setting it to an
        // empty text.
        QTest::addRow("DISPLAY unset") << "DISPLAY" << QString();
    }

    void noDisplay()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Cleared first so that the variable of the row decides. A platform set by the test run
        // itself, or a Wayland display, would otherwise give the program a way to start. The row
        // for QT_QPA_PLATFORM puts its own value back in below.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (value.isNull())
            environment.remove(variable);
        else
            environment.insert(variable, value);
        QTemporaryDir dir;
        const QString duels = dir.filePath("d.csv");
        const Result r = runProgram({"--press", "2 Würfel", "--duels", duels}, false, environment);
        QCOMPARE(r.status, 4);
        // The fixed beginning is all that is checked; what follows is the reason, which differs
        // between the three rows.
        QVERIFY2(r.err.startsWith(QStringLiteral("tarvo-wuerfel: keine Anzeige möglich: ")),
                 qPrintable(r.err));
        QCOMPARE(r.err.trimmed().count(QLatin1Char('\n')), 0);
        // Duels can be worked out without a window, but the press beside them cannot be carried
        // out, so they are held back too.
        QVERIFY(!QFile::exists(duels));
    }
};

// Supplies main for this test program. The interrupted batch opens a window, so the tests
// themselves need a platform that can show one, unlike the children started without a display.
QTEST_MAIN(TestBatchFailures)
#include "tst_batchfailures.moc"
