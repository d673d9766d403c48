#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Result
{
    int status = -1;
    QString err;
    QByteArray out;
};

// Runs the built program, in batch mode unless told otherwise, in an environment without the
// runtime folder that Qt would warn about.
Result runProgram(const QStringList &arguments, bool headless = true,
                  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARVO_BINARY),
                  (headless ? QStringList{"--headless"} : QStringList{}) + arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), process.readAllStandardOutput()};
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(lines[10], QStringLiteral("tw III + tw IV,10,6,0.166666666666667")); // 6/36
        QCOMPARE(lines[20], QStringLiteral("tw III + tw IV,20,0,0"));
        QCOMPARE(lines[29], QStringLiteral("tw III + tw V,9,5,0.138888888888889")); // 5/36
        QCOMPARE(lines[51], QStringLiteral("tw IV + tw V,11,5,0.138888888888889"));
        QCOMPARE(lines[70], QStringLiteral("Zwei Zufällige,10,9,0.111111111111111")); // 9/81
        const QImage image(png);
        QCOMPARE(image.size(), QSize(694, 442));
        QCOMPARE(image.pixel(int(5100 * 0.629 / 15), int(9100 * 0.5415 / 15)) | 0xff000000,
                 qRgb(255, 255, 0));
    }

    // The SVG is drawn from the operations that made the picture: it parses, has the picture's
    // size, and shows what the PNG shows.
    void svgPicture()
    {
        QTemporaryDir dir;
        const QString svg = dir.filePath("c.svg"), png = dir.filePath("c.png");
        QCOMPARE(runProgram({"--press", "2 Würfel", "--image", svg}).status, 0);
        QCOMPARE(runProgram({"--press", "2 Würfel", "--image", png}).status, 0);
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 694, 442));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("tw III + tw IV")); // texts stay texts
        QImage drawn(694, 442, QImage::Format_RGB32);
        QPainter painter(&drawn);
        renderer.render(&painter);
        painter.end();
        const QImage image(png);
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
                                  << QStringList{"1:gewonnen,1,107",
                                                 "5:pari,2,9",
                                                 "9:verloren,3,102,0.472222222222222",
                                                 "10:Quotient_III,0,61",
                                                 "21:Quotient_IV,0,50",
                                                 "33:Quotient_V,1,118",
                                                 "42:Quotient_V,10,0"};
    }

    void chartFigures()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, samples);
        QTemporaryDir dir;
        const QString csv = dir.filePath("f.csv");
        QCOMPARE(runProgram({"--press", caption, "--counts", csv}).status, 0);
        const QStringList lines = readLines(csv);
        QTEST(int(lines.size()) - 1, "rows");
        // A sample gives the first three fields, or all four with the probability.
        for (const QString &sample : samples) {
            const QString expected = sample.section(QLatin1Char(':'), 1);
            const QString line = lines[sample.section(QLatin1Char(':'), 0, 0).toInt()];
            QCOMPARE(line.section(QLatin1Char(','), 0, int(expected.count(QLatin1Char(',')))),
                     expected);
        }
    }

    void runsAreCarriedOutToTheirEnd()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath("r.csv");
        QCOMPARE(
            runProgram({"--press", "alle 3 Würfel", "--press", "0-107-System", "--counts", csv})
                .status,
            0);
        const QStringList lines = readLines(csv);
        QCOMPARE(lines.size(), 1 + 111);
        for (int v = 0; v <= 110; ++v)
            QCOMPARE(lines[1 + v], QStringLiteral("Haeufigkeit,%1,%2,%3")
                                       .arg(v)
                                       .arg(v <= 107 ? 1212 : 0)
                                       .arg(v <= 107 ? "0.00925925925925926" : "0")); // 1/108

        QCOMPARE(
            runProgram({"--offset", " 15 ", "--press", "10-90-Allgem.", "--counts", csv}).status,
            0);
        const QStringList free = readLines(csv);
        QCOMPARE(free.size(), 1 + 241);
        QCOMPARE(free[1 + 24], QStringLiteral("Haeufigkeit,24,0,0"));
        QCOMPARE(free[1 + 25], QStringLiteral("Haeufigkeit,25,1001,0.0123456790123457")); // 1/81
        QCOMPARE(free[1 + 105], QStringLiteral("Haeufigkeit,105,1001,0.0123456790123457"));
        QCOMPARE(free[1 + 106], QStringLiteral("Haeufigkeit,106,0,0"));
    }

    void seededRandomRunsRepeat()
    {
        QTemporaryDir dir;
        QStringList runs[2];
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
        QCOMPARE(sum, 90001LL);
    }

    void duels()
    {
        QTemporaryDir dir;
        const QString csv = dir.filePath("d.csv");
        QCOMPARE(runProgram({"--duels", csv}).status, 0);
        const QStringList lines = readLines(csv);
        QCOMPARE(lines.size(), 1 + 3 * 12);
        QCOMPARE(lines[0], QStringLiteral("throws,die,opponent,wins,draws,losses,total"));
        // One throw: III beats IV 17 to 16 with 3 draws, as the faces show.
        QVERIFY(lines.contains(QStringLiteral("1,III,IV,17,3,16,36")));
        QVERIFY(lines.contains(QStringLiteral("1,IV,III,16,3,17,36")));
        // Every outcome of both dice's throws is counted once: 6 or 9 faces per throw.
        for (const QString &line : lines.mid(1)) {
            const QStringList f = line.split(QLatin1Char(','));
            const int throws = f[0].toInt();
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

    void badInputFailsCleanly_data()
    {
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
            << "/nonexistent/dir/d.csv";
        QTest::addRow("picture of no known kind")
            << QStringList{"--press", "cmd_2_W", "--image", "bild.gif"} << ".png oder .svg";
        QTest::addRow("an empty path") << QStringList{"--press", "cmd_2_W", "--image", ""}
                                       << "--image braucht einen Dateinamen";
        QTest::addRow("one path for two outputs")
            << QStringList{"--press", "cmd_2_W", "--image", "%1/out.csv"} << "schon eine andere";
        QTest::addRow("headless with nothing to do") << QStringList{} << "nichts zu tun";
        QTest::addRow("the captions there are")
            << QStringList{"--press", "2 Wuerfel"} << "Es gibt: „2 Würfel“, „3 Würfel“";
        QTest::addRow("a pipe") << QStringList{"--press", "cmd_2_W", "--image", "%1/pipe.png"}
                                << "keine gewöhnliche Datei";
        QTest::addRow("a folder") << QStringList{"--press", "cmd_2_W", "--image", "%1/folder.png"}
                                  << "Ordner";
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
        QTest::addRow("a line break in an argument")
            << QStringList{"--press", "zwei\nZeilen"} << "„zwei\\nZeilen“";
        QTest::addRow("unwritable image")
            << QStringList{"--press", "cmd_2_W", "--image", "/nonexistent/dir/c.png"}
            << "/nonexistent/dir/c.png";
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
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("%1"), dir.path());
        const QString csv = dir.filePath("out.csv");
        const bool needsCounts = !arguments.isEmpty();
        const Result r =
            runProgram((needsCounts ? QStringList{"--counts", csv} : QStringList{}) + arguments);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.trimmed().count(QLatin1Char('\n')), 0); // one line
        QVERIFY(r.err.startsWith(QLatin1String("tarvo-wuerfel: ")));
        QVERIFY(!QFile::exists(csv)); // nothing half-written
        QCOMPARE(QDir(dir.path()).entryList({"*.csv", "*.png"}, QDir::Files), QStringList());
        QVERIFY(QFileInfo(dir.filePath("pipe.png")).exists() &&
                !QFileInfo(dir.filePath("pipe.png")).isFile());
        QVERIFY(QFileInfo(dir.filePath("folder.png")).isDir());
    }

    // A write that fails at its last bytes (here a file-size limit, as a full disk does) is an
    // error, and leaves no empty or partial file.
    void failedWriteLosesNothing()
    {
        QTemporaryDir dir;
        QProcess shell;
        const QString png = dir.filePath("gross.png");
        // The duels (994 bytes) fit under the limit: they are not put in place either.
        const QString duels = dir.filePath("duels.csv");
        shell.start(QStringLiteral("/bin/bash"),
                    {"-c",
                     QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" --headless "
                                    "--duels \"$2\" --press '2 Würfel' --image \"$1\""),
                     QStringLiteral(TARVO_BINARY), png, duels});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 2);
        QVERIFY(QString::fromUtf8(shell.readAllStandardError()).contains(png));
        QVERIFY(!QFile::exists(png));
        QVERIFY(!QFile::exists(duels));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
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
        QVERIFY(image.out.startsWith("\x89PNG\r\n"));
        QCOMPARE(QImage::fromData(image.out, "PNG").size(), QSize(694, 442));

        // The duels too, alone and beside a batch, and no file named "-" appears.
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const Result alone = runProgram({"--duels", "-"});
        const Result beside = runProgram({"--duels", "-", "--press", "2 Würfel"});
        QDir::setCurrent(previous);
        for (const Result &duels : {alone, beside}) {
            QCOMPARE(duels.status, 0);
            QVERIFY(duels.out.startsWith("throws,die,opponent,wins,draws,losses,total\n1,III,"));
            QCOMPARE(duels.out.count('\n'), 1 + 3 * 12);
        }
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A batch neither reads nor writes the window's settings: a settings file that is a pipe,
    // which would block whoever opens it, changes nothing.
    void batchLeavesTheSettingsAlone()
    {
        QTemporaryDir config;
        QVERIFY(QDir(config.path()).mkdir("tarvo-wuerfel"));
        const QByteArray pipe =
            QFile::encodeName(config.filePath("tarvo-wuerfel/tarvo-wuerfel.conf"));
        QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
        shell.start(QStringLiteral("/bin/bash"),
                    {"-c",
                     QStringLiteral("exec \"$0\" --headless --press '2 Würfel' --counts "
                                    "$'bad\\xff\\xfe.csv'"),
                     QStringLiteral(TARVO_BINARY)});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 2);
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("„bad\\xff\\xfe.csv“")), qPrintable(err));
        QCOMPARE(err.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A batch stopped before its end, by a signal, leaves none of its files behind, and the
    // runtime folder the program makes for itself is one, used again on every start.
    void stoppedBatchLeavesNothing()
    {
        QTemporaryDir dir, temp;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temp.path());
        QStringList arguments{"--headless",          "--duels", dir.filePath("d.csv"), "--counts",
                              dir.filePath("c.csv"), "--image", dir.filePath("b.png")};
        for (int i = 0; i < 40; ++i)
            arguments << "--press"
                      << "0 - 99";
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARVO_BINARY), arguments);
        QVERIFY(process.waitForStarted());
        QTest::qWait(1000);
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QVERIFY(QDir(dir.path()).isEmpty());

        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        QCOMPARE(runProgram({"--press", "2 Würfel"}, false, environment).status, 4);
        QCOMPARE(runProgram({"--press", "2 Würfel"}, false, environment).status, 4);
        const QFileInfoList left =
            QDir(temp.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].fileName(), QStringLiteral("tarvo-wuerfel-%1").arg(::getuid()));
        QVERIFY(left[0].isDir());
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
        QTest::addRow("DISPLAY unset") << "DISPLAY" << QString();
    }

    void noDisplay()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
        QVERIFY2(r.err.startsWith(QStringLiteral("tarvo-wuerfel: keine Anzeige möglich: ")),
                 qPrintable(r.err));
        QCOMPARE(r.err.trimmed().count(QLatin1Char('\n')), 0);
        QVERIFY(!QFile::exists(duels));
    }
};

QTEST_MAIN(TestBatch)
#include "tst_batch.moc"
