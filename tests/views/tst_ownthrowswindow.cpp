// "Eigene Würfe" as a class uses it: rows typed from the keyboard and refused with the reason,
// taken back, kept until the next start, imported whole or not at all, and saved and printed
// saying where the figures come from.

#include "support/window.h"
#include "views/ownthrowswindow.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

QLineEdit *entry(OwnThrowsWindow &window)
{
    return window.findChild<QLineEdit *>(QStringLiteral("txt_Wurf"));
}

void type(OwnThrowsWindow &window, const QString &text)
{
    QLineEdit *line = entry(window);
    line->clear();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
}

QStringList rowsOf(const OwnThrowsWindow &window)
{
    QStringList rows;
    for (const ownthrows::Row &row : window.record().throws().rows())
        rows << ownthrows::rowText(row);
    return rows;
}

QString pdfText(const QByteArray &pdf, const QString &folder)
{
    QFile file(folder + QStringLiteral("/seite.pdf"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    file.close();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

class TestOwnThrowsWindow : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreTypedTakenBackAndKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tarvo-wuerfel.conf");
        {
            MainWindow window{Settings(path)};
            window.show();
            window.sideWindows().show<OwnThrowsWindow>();
            OwnThrowsWindow &own = window.sideWindows().view<OwnThrowsWindow>();
            QVERIFY(QTest::qWaitForWindowExposed(&own));
            type(own, QStringLiteral("III 5 IV 3 V 8"));
            QCOMPARE(own.message(), QStringLiteral("Übernommen: III 5 IV 3 V 8 ergibt 53 (Ziffern "
                                                   "der Reihe nach)."));
            QVERIFY(entry(own)->text().isEmpty());
            // One throw counted: the counts' axis goes 0, 1, 2 and never shows half a throw.
            const auto *plot = own.findChild<QChartView *>(QStringLiteral("plot_Vergleich"));
            QVERIFY(plot);
            const auto *counts =
                qobject_cast<QValueAxis *>(plot->chart()->axes(Qt::Vertical).constFirst());
            QVERIFY(counts);
            QCOMPARE(counts->max(), 2.0);
            QCOMPARE(counts->tickInterval(), 1.0);
            // Refused: the reason shown as text, the row left to be mended.
            type(own, QStringLiteral("IV 2 III 1 V 3"));
            QCOMPARE(own.message(), QStringLiteral("Nicht übernommen: IV hat keine 2; seine Seiten "
                                                   "sind 1 3 4 5 8 9."));
            QCOMPARE(entry(own)->text(), QStringLiteral("IV 2 III 1 V 3"));
            QCOMPARE(own.findChild<QLabel *>(QStringLiteral("lbl_Meldung"))->textFormat(),
                     Qt::PlainText);
            type(own, QStringLiteral("III 1 V 2 IV 9"));
            type(own, QStringLiteral("v 7 iv 8 iii 7"));
            QCOMPARE(rowsOf(own),
                     (QStringList{"III 5 IV 3 V 8", "III 1 V 2 IV 9", "V 7 IV 8 III 7"}));
            // Ctrl+Z in the entry takes the last row back.
            QTest::keyClick(entry(own), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(rowsOf(own), (QStringList{"III 5 IV 3 V 8", "III 1 V 2 IV 9"}));
            // The figures are the rows': two numbers, 53 and 12.
            const Snapshot shown = own.record().shown();
            QCOMPARE(shown.iterations, 2);
            QCOMPARE(shown.figures.at(0).count(53), 1);
            QCOMPARE(shown.figures.at(0).count(12), 1);
            QCOMPARE(shown.figures.at(1).total(), 2);
            // A rule of two throws cannot read them, and says so.
            auto *rule = own.findChild<QComboBox *>(QStringLiteral("cbo_Regel"));
            rule->setCurrentIndex(0);
            emit rule->activated(0);
            QCOMPARE(rule->currentText(), QStringLiteral("0 - 99"));
            QVERIFY(own.message().contains(QStringLiteral("„0 - 80“ liest 2")));
        }
        // The next start finds the rows as they were.
        MainWindow again{Settings(path)};
        QCOMPARE(rowsOf(again.sideWindows().view<OwnThrowsWindow>()),
                 (QStringList{"III 5 IV 3 V 8", "III 1 V 2 IV 9"}));
        // Cleared, they are gone for the start after, too.
        again.sideWindows().view<OwnThrowsWindow>().clearAll(false);
        MainWindow third{Settings(path)};
        QVERIFY(third.sideWindows().view<OwnThrowsWindow>().record().throws().isEmpty());
    }

    // The kept record is never lost: one that is no plain file, too large to read, or held by
    // another copy of the program is left exactly as it is, and the window says why nothing
    // typed now is kept. Nothing waits on a pipe.
    void aRecordThatCannotBeKeptIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::addRow("a pipe") << "pipe"
                                << "keine gewöhnliche Datei";
        QTest::addRow("a link to a device") << "device"
                                            << "keine gewöhnliche Datei";
        QTest::addRow("a folder") << "folder"
                                  << "keine gewöhnliche Datei";
        QTest::addRow("over 256 MB") << "large"
                                     << "größer als 256 MB";
        QTest::addRow("another copy's") << "held"
                                        << "in einem anderen Fenster";
    }
    void aRecordThatCannotBeKeptIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString conf = dir.filePath(QStringLiteral("tarvo-wuerfel.conf"));
        const QString record = dir.filePath(QStringLiteral("eigene-wuerfe.txt"));
        std::optional<Settings> other;
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), record));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("eigene-wuerfe.txt")));
        else if (kind == QLatin1String("large")) {
            QFile large(record);
            QVERIFY(large.open(QIODevice::WriteOnly));
            QVERIFY(large.resize(257LL * 1024 * 1024)); // sparse: no disk is used
        } else {
            other.emplace(conf); // the first copy, which keeps the record
            other->setOwnThrows(
                {QStringLiteral("Regel: 0 - 99"), QStringLiteral("Wurf: III 5 IV 3 V 8")});
        }
        const QFileInfo before(record);
        const qint64 size = before.isFile() ? before.size() : -1;
        {
            MainWindow window{Settings(conf)};
            OwnThrowsWindow &own = window.sideWindows().view<OwnThrowsWindow>();
            QVERIFY2(own.recordProblem().contains(problem), qPrintable(own.recordProblem()));
            QVERIFY(!own.findChild<QLabel *>(QStringLiteral("lbl_Aufbewahrung"))->isHidden());
            type(own, QStringLiteral("III 1 IV 3 V 2"));
            QCOMPARE(own.record().throws().rows().size(), kind == QLatin1String("held") ? 2u : 1u);
        }
        const QFileInfo after(record);
        QCOMPARE(after.isFile() ? after.size() : -1, size);
        QCOMPARE(after.isDir(), kind == QLatin1String("folder"));
        QCOMPARE(after.isSymLink(), kind == QLatin1String("device"));
        if (other) {
            // The first copy goes on keeping its own rows.
            other->setOwnThrows({QStringLiteral("Regel: 0 - 99"),
                                 QStringLiteral("Wurf: III 5 IV 3 V 8"),
                                 QStringLiteral("Wurf: III 9 IV 9 V 9")});
            QFile kept(record);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(),
                     QByteArray("Regel: 0 - 99\nWurf: III 5 IV 3 V 8\nWurf: III 9 IV 9 V 9\n"));
        }
    }

    // Rows typed after many kept are added at the end of the record; any other change writes
    // it whole; a record changed from outside since is written whole, never appended to.
    void theRecordGrowsAtItsEnd()
    {
        QTemporaryDir dir;
        const QString conf = dir.filePath(QStringLiteral("tarvo-wuerfel.conf"));
        const QString record = dir.filePath(QStringLiteral("eigene-wuerfe.txt"));
        const auto contents = [&record] {
            QFile file(record);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
        };
        Settings settings(conf);
        QCOMPARE(settings.ownThrowsProblem(), QString());
        QStringList lines{QStringLiteral("Regel: 0 - 99"), QStringLiteral("Wurf: III 5 IV 3 V 8")};
        settings.setOwnThrows(lines);
        QCOMPARE(contents(), QByteArray("Regel: 0 - 99\nWurf: III 5 IV 3 V 8\n"));
        lines << QStringLiteral("Wurf: III 1 IV 3 V 2");
        settings.setOwnThrows(lines);
        QCOMPARE(contents(),
                 QByteArray("Regel: 0 - 99\nWurf: III 5 IV 3 V 8\nWurf: III 1 IV 3 V 2\n"));
        lines[0] = QStringLiteral("Regel: 0 - 90");
        settings.setOwnThrows(lines);
        QCOMPARE(contents(),
                 QByteArray("Regel: 0 - 90\nWurf: III 5 IV 3 V 8\nWurf: III 1 IV 3 V 2\n"));
        {
            QFile outside(record);
            QVERIFY(outside.open(QIODevice::Append));
            outside.write("Wurf: V 2 IV 1 III 9\n");
        }
        lines << QStringLiteral("Wurf: III 2 IV 4 V 6");
        settings.setOwnThrows(lines);
        QCOMPARE(contents(), QByteArray("Regel: 0 - 90\nWurf: III 5 IV 3 V 8\nWurf: III 1 IV 3 "
                                        "V 2\nWurf: III 2 IV 4 V 6\n"));
        lines.removeLast(); // taken back: cut short
        settings.setOwnThrows(lines);
        QCOMPARE(contents(),
                 QByteArray("Regel: 0 - 90\nWurf: III 5 IV 3 V 8\nWurf: III 1 IV 3 V 2\n"));
        lines.clear();
        settings.setOwnThrows(lines);
        QCOMPARE(contents(), QByteArray());
    }

    // However large the counts, the plot's axes never pass through a state of thousands of
    // ticks (Qt Charts lays out a label for each at every change): the work of a refresh stays
    // bounded. A tally of 20.000, then of a million, then back to a few.
    void axesNeverLayOutThousandsOfTicks()
    {
        QTemporaryDir dir;
        MainWindow window{Settings(dir.filePath("tarvo-wuerfel.conf"))};
        window.sideWindows().show<OwnThrowsWindow>();
        OwnThrowsWindow &own = window.sideWindows().view<OwnThrowsWindow>();
        const auto *plot = own.findChild<QChartView *>(QStringLiteral("plot_Vergleich"));
        double most = 0;
        for (QAbstractAxis *axis : plot->chart()->axes()) {
            auto *values = qobject_cast<QValueAxis *>(axis);
            QVERIFY(values);
            const auto watch = [values, &most] {
                if (values->tickType() == QValueAxis::TicksDynamic && values->tickInterval() > 0)
                    most = std::max(most, (values->max() - values->min()) / values->tickInterval());
            };
            connect(values, &QValueAxis::rangeChanged, this, watch);
            connect(values, &QValueAxis::tickIntervalChanged, this, watch);
            connect(values, &QValueAxis::tickTypeChanged, this, watch);
        }
        auto *kind = own.findChild<QComboBox *>(QStringLiteral("cbo_Eingabe"));
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        for (const char *line : {"37 3", "37 20000", "12 1000000", "53 1000000"}) {
            type(own, QString::fromLatin1(line));
            QVERIFY2(own.message().startsWith(QStringLiteral("Übernommen")),
                     qPrintable(own.message()));
            QVERIFY2(most <= 200, qPrintable(QStringLiteral("%1 ticks after „%2“")
                                                 .arg(most)
                                                 .arg(QString::fromLatin1(line))));
        }
        while (own.undo()) {
        }
        type(own, QStringLiteral("37 3"));
        QVERIFY2(most <= 200, qPrintable(QString::number(most)));
    }

    // The tally's dice are chosen in the window and said under the plot; they and the
    // simulation's seed are kept for the next start, which shows the same simulation, until
    // "Neu simulieren".
    void theTallysDiceAndTheSimulationAreKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tarvo-wuerfel.conf");
        quint64 seed = 0;
        Series simulated;
        {
            MainWindow window{Settings(path)};
            window.sideWindows().show<OwnThrowsWindow>();
            OwnThrowsWindow &own = window.sideWindows().view<OwnThrowsWindow>();
            auto *choice =
                own.findChild<QComboBox *>(QStringLiteral("cbo_Wuerfel_der_Strichliste"));
            QVERIFY(choice->isHidden()); // rows name their dice
            type(own, QStringLiteral("III 5 IV 3 V 8"));
            auto *kind = own.findChild<QComboBox *>(QStringLiteral("cbo_Eingabe"));
            kind->setCurrentIndex(1);
            emit kind->activated(1);
            QVERIFY(!choice->isHidden());
            QCOMPARE(own.message(), QString()); // the row's message went with the rows
            choice->setCurrentIndex(1);
            emit choice->activated(1);
            QVERIFY(!own.findChild<QCheckBox *>(QStringLiteral("check_alle_3"))->isEnabled());
            // III shows no 3: with III first, 31 cannot come.
            type(own, QStringLiteral("31 1"));
            QVERIFY2(own.message().contains(QStringLiteral("kommt bei „0 - 99“ nicht vor")),
                     qPrintable(own.message()));
            type(own, QStringLiteral("53 2"));
            QVERIFY(
                own.findChild<QLabel *>(QStringLiteral("lbl_Vergleich"))
                    ->text()
                    .startsWith(QStringLiteral("Strichliste, Würfel der Reihe nach III, IV, V.")));
            seed = own.record().throws().simulationSeed();
            QVERIFY(seed != 0);
            simulated = own.record().shown().figures.at(1);
        }
        MainWindow again{Settings(path)};
        OwnThrowsWindow &own = again.sideWindows().view<OwnThrowsWindow>();
        QCOMPARE(own.record().throws().tallyDice(), OwnThrows::TallyDice::Fixed);
        QCOMPARE(own.record().throws().simulationSeed(), seed);
        QCOMPARE(own.record().shown().figures.at(1), simulated);
        own.findChild<QPushButton *>(QStringLiteral("btn_Neu_simulieren"))->click();
        QVERIFY(own.record().throws().simulationSeed() != seed);
    }

    // A tally has no order of throws: "Verlauf" says why it shows none, and only then.
    void tallysVerlaufSaysWhyItIsEmpty()
    {
        QTemporaryDir dir;
        MainWindow window{Settings(dir.filePath("tarvo-wuerfel.conf"))};
        window.sideWindows().show<OwnThrowsWindow>();
        OwnThrowsWindow &own = window.sideWindows().view<OwnThrowsWindow>();
        const auto *note = own.findChild<QLabel *>(QStringLiteral("lbl_Verlauf_Strichliste"));
        QVERIFY(note);
        QVERIFY(note->isHidden());
        auto *kind = own.findChild<QComboBox *>(QStringLiteral("cbo_Eingabe"));
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        type(own, QStringLiteral("37 4"));
        QCOMPARE(own.record().throws().tally().size(), std::size_t(1));
        QVERIFY(!note->isHidden());
        QCOMPARE(note->textFormat(), Qt::PlainText);
        QVERIFY(note->text().startsWith(QStringLiteral("Eine Strichliste sagt nicht")));
        own.clearAll(false);
        kind->setCurrentIndex(0);
        emit kind->activated(0);
        QVERIFY(note->isHidden());
    }

    // A file with one bad line leaves the rows as they were.
    void importsAreWholeOrNothing()
    {
        QTemporaryDir dir;
        MainWindow window{Settings()};
        OwnThrowsWindow &own = window.sideWindows().view<OwnThrowsWindow>();
        QVERIFY(own.enter(QStringLiteral("III 5 IV 3 V 8")));
        QFile file(dir.filePath("klasse.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("III,1,IV,3,V,2\nIII,2,IV,3,V,2\nIII,3,IV,3,V,2\n");
        file.close();
        QVERIFY(!own.importFile(file.fileName()));
        QCOMPARE(own.message(), QStringLiteral("Nichts importiert: Zeile 3: III hat keine 3; seine "
                                               "Seiten sind 1 2 5 6 7 9."));
        QCOMPARE(rowsOf(own), QStringList{"III 5 IV 3 V 8"});
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("III,1,IV,3,V,2\nIII,2,IV,3,V,2\n");
        file.close();
        QVERIFY(own.importFile(file.fileName()));
        QCOMPARE(own.message(), QStringLiteral("2 Würfe importiert."));
        QCOMPARE(rowsOf(own), (QStringList{"III 5 IV 3 V 8", "III 1 IV 3 V 2", "III 2 IV 3 V 2"}));
    }

    // Saved and printed like the other figures, with where they come from.
    void savedAndPrintedWithTheirOrigin()
    {
        QTemporaryDir dir;
        MainWindow window{Settings()};
        OwnThrowsWindow &own = window.sideWindows().view<OwnThrowsWindow>();
        for (const char *row : {"III 5 IV 3 V 8", "III 1 V 2 IV 9", "V 3 III 9 IV 1"})
            QVERIFY(own.enter(QString::fromUtf8(row)));
        QString error;
        const std::optional<QByteArray> csv = own.file(spreadsheet::Type::SpreadsheetCsv, &error);
        QVERIFY2(csv, qPrintable(error));
        const QString text = QString::fromUtf8(*csv);
        QVERIFY(text.contains(QStringLiteral("Herkunft;eigene Würfe der Klasse, n = 3")));
        QVERIFY(text.contains(QStringLiteral("\r\nKlasse\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nSimulation\r\n")));
        const QString page = pdfText(own.pdf(), dir.path()).simplified();
        QVERIFY2(page.contains(QStringLiteral("eigene Würfe der Klasse, n = 3")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("Eigene Würfe der Klasse nach „0 - 99“")));
        QVERIFY(page.contains(QStringLiteral("zu wenige Würfe")));
        // The bars drawn from the class's figures: their legend.
        QVERIFY(page.contains(QStringLiteral("exakt erwartet")));

        // Other dice in use: the rows kept from the old ones are named before the figures.
        window.setFaces(dice::Faces{{{{1, 2, 5, 6, 7, 9}, {1, 3, 4, 5, 8, 9}, {3, 4, 5, 6, 7, 9}}}},
                        false);
        const QString verdict = own.findChild<QLabel *>(QStringLiteral("lbl_Vergleich"))->text();
        QVERIFY2(verdict.startsWith(QStringLiteral("Achtung: 2 Zeilen passen nicht zu den Würfeln "
                                                   "in Gebrauch (zuerst Zeile 1: V hat keine 8")),
                 qPrintable(verdict));
    }

    // The keys of a lesson work here as in the main window.
    void theLessonsKeysWorkHere()
    {
        MainWindow window{Settings()};
        OwnThrowsWindow &own = window.sideWindows().view<OwnThrowsWindow>();
        QStringList keys;
        for (const QAction *action : own.actions())
            keys << action->shortcut().toString();
        QVERIFY(keys.contains(QStringLiteral("F8")));
        QVERIFY(keys.contains(QStringLiteral("Esc")));
        QVERIFY(keys.contains(QStringLiteral("F1")));
    }
};

QTEST_MAIN(TestOwnThrowsWindow)
#include "tst_ownthrowswindow.moc"
