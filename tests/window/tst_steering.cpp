#include "rules/rules.h"
#include "views/dialogs.h"
#include "window/canvaswidget.h"
#include "window/language.h"
#include "window/mainwindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <map>
#include <set>
#include <sys/stat.h>

using Tempo = RunStack::Tempo;

namespace {

void press(MainWindow &window, const QString &caption)
{
    qobject_cast<QAbstractButton *>(window.findControl(caption))->click();
}

long long counted(MainWindow &window)
{
    long long sum = 0;
    for (const auto count : window.document().form().Haeufigkeit)
        sum += count;
    return sum;
}

void passes(int n)
{
    for (int i = 0; i < n; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestSteering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tempo a test chooses must not become the user's.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("tarvo-wuerfel-tests"));
    }

    void cleanup() { QSettings().clear(); }

    // Each tempo is the interval of the stack's timer, and each time it fires the run carries
    // out one iteration, never more: "zügig" 1000 and "langsam" 25 iterations a second.
    void pacedRunsKeepTheirPace_data()
    {
        QTest::addColumn<Tempo>("tempo");
        QTest::addColumn<int>("interval"); // ms
        QTest::addRow("sofort") << Tempo::Instant << 0;
        QTest::addRow("zügig") << Tempo::Brisk << 1;
        QTest::addRow("langsam") << Tempo::Slow << 40;
    }

    void pacedRunsKeepTheirPace()
    {
        QFETCH(Tempo, tempo);
        QFETCH(int, interval);
        MainWindow window;
        window.setTempo(tempo, false);
        const QTimer &timer = window.document().runStack().stepTimer();
        QSignalSpy fired(&timer, &QTimer::timeout);
        press(window, QStringLiteral("0 - 99"));
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), interval);
        QTRY_VERIFY(counted(window) >= 3);
        QCOMPARE(counted(window), fired.size());
        window.document().halt();
        QCOMPARE(timer.interval(), 0); // halting is never paced
    }

    // "Einzelschritt": one iteration per F8 and no other; "Nächster Schritt" is enabled only
    // while a run waits for it.
    void singleSteps()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.setTempo(Tempo::SingleStep, false);
        QAction *next =
            window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Naechster_Schritt"));
        QVERIFY(!next->isEnabled());
        press(window, QStringLiteral("0 - 99"));
        QVERIFY(next->isEnabled());
        passes(50);
        QCOMPARE(counted(window), 0);
        for (int step = 1; step <= 3; ++step) {
            QTest::keyClick(&window, Qt::Key_F8);
            passes(20);
            QCOMPARE(counted(window), step);
        }
        // A run started inside it is carried out first, step by step too.
        press(window, QStringLiteral("0-99-System"));
        QCOMPARE(window.document().runStack().depth(), 2);
        for (int step = 0; step < 102; ++step) // 101 iterations and the summary line
            next->trigger();
        QCOMPARE(window.document().runStack().depth(), 1);
        QCOMPARE(counted(window), 101 * 729);
        // Halt ends it at once, without a step.
        window.document().halt();
        passes(10);
        QVERIFY(window.document().runStack().isIdle());
        QVERIFY(!next->isEnabled());
    }

    // A run that waits for its next step says so over the picture, with the throw just made,
    // and a screen reader hears the same; a new run's counter starts at 0 at once.
    void waitingRunSaysSo()
    {
        MainWindow window{Settings()};
        window.setTempo(Tempo::SingleStep, false);
        auto *counter = window.findChild<QLineEdit *>(QStringLiteral("txt_Wuerfe_ist"));
        counter->setText(QStringLiteral("90001")); // what an earlier run left
        press(window, QStringLiteral("0 - 99"));
        window.document().refreshNow();
        const QString waits = QStringLiteral("Einzelschritt – F8: nächster Schritt");
        QCOMPARE(counter->text(), QStringLiteral("0"));
        CanvasWidget &canvas = window.canvasWidget();
        QCOMPARE(canvas.note(), waits);
        QVERIFY(canvas.accessibleDescription().startsWith(waits));
        const std::map<QString, std::set<int>> faces{
            {"III", {1, 2, 5, 6, 7, 9}}, {"IV", {1, 3, 4, 5, 8, 9}}, {"V", {2, 3, 4, 6, 7, 8}}};
        const QRegularExpression shape(
            QStringLiteral("^(III|IV|V) (\\d) · (III|IV|V) (\\d) · (III|IV|V) (\\d) → (\\d+)$"));
        for (int step = 1; step <= 3; ++step) {
            window.document().runStack().nextStep();
            window.document().refreshNow();
            QCOMPARE(counter->text(), QString::number(step));
            const QStringList lines = canvas.note().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[0], waits);
            const QRegularExpressionMatch match = shape.match(lines[1]);
            QVERIFY2(match.hasMatch(), qPrintable(lines[1]));
            const FormState &form = window.document().form();
            for (int t = 0; t < 3; ++t) {
                QVERIFY(
                    faces.at(match.captured(1 + 2 * t)).count(match.captured(2 + 2 * t).toInt()));
                QCOMPARE(match.captured(2 + 2 * t).toInt(), int(form.Wurf[std::size_t(t + 1)]));
            }
            QCOMPARE(match.captured(7).toInt(),
                     rules::Zahl_0_99(form.Wurf[1], form.Wurf[2], form.Wurf[3]));
            QVERIFY(canvas.accessibleDescription().contains(lines[1]));
        }
        // Running freely again, the run says nothing over its picture; ended, neither.
        window.setTempo(Tempo::Instant, false);
        window.document().refreshNow();
        QCOMPARE(canvas.note(), QString());
        window.document().halt();
        QTRY_VERIFY(window.document().runStack().isIdle());
        QCOMPARE(canvas.note(), QString());
    }

    // Over a run at "langsam" the throw just made stands over the picture, at "Einzelschritt"
    // with the word that it waits; at "sofort" and "zügig" nothing does, the run being too fast
    // to read.
    void noteFollowsTheTempo_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("lines");
        QTest::addRow("sofort") << int(Tempo::Instant) << 0;
        QTest::addRow("zügig") << int(Tempo::Brisk) << 0;
        QTest::addRow("langsam") << int(Tempo::Slow) << 1;
        QTest::addRow("Einzelschritt") << int(Tempo::SingleStep) << 2;
    }

    void noteFollowsTheTempo()
    {
        QFETCH(int, tempo);
        QFETCH(int, lines);
        MainWindow window{Settings()};
        window.document().runStack().setAutoStep(false);
        window.setTempo(Tempo(tempo), false);
        press(window, QStringLiteral("0 - 90"));
        for (int i = 0; i < 3; ++i)
            window.document().runStack().stepTop();
        window.document().refreshNow();
        const QString note = window.canvasWidget().note();
        QCOMPARE(note.isEmpty() ? 0 : int(note.count(QLatin1Char('\n'))) + 1, lines);
        if (lines > 0)
            QVERIFY2(note.contains(QStringLiteral(" → ")), qPrintable(note));
        window.document().halt();
    }

    void haltEndsPacedRunsAtOnce_data()
    {
        QTest::addColumn<Tempo>("tempo");
        QTest::addRow("zügig") << Tempo::Brisk;
        QTest::addRow("langsam") << Tempo::Slow;
        QTest::addRow("Einzelschritt") << Tempo::SingleStep;
    }

    void haltEndsPacedRunsAtOnce()
    {
        QFETCH(Tempo, tempo);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.setTempo(tempo, false);
        press(window, QStringLiteral("0 - 80"));
        press(window, QStringLiteral("10-90-System"));
        QCOMPARE(window.document().runStack().depth(), 2);
        // Esc is "halt" anywhere in the window.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.document().form().halt_flag);
        passes(10); // no pause of the pace: each run ends at the next turn of the loop
        QVERIFY(window.document().runStack().isIdle());
    }

    void tempoIsRememberedAndChosenInTheMenu()
    {
        {
            MainWindow window;
            QCOMPARE(window.document().runStack().tempo(), Tempo::Instant);
            QMenu *tempo = window.canvasMenu()->findChild<QMenu *>(QStringLiteral("menu_Tempo"));
            QStringList choices;
            for (QAction *choice : tempo->actions())
                choices << choice->text();
            QCOMPARE(choices, (QStringList{"so&fort", "&zügig", "&langsam", "&Einzelschritt"}));
            tempo->actions().at(2)->trigger();
            QCOMPARE(window.document().runStack().tempo(), Tempo::Slow);
        }
        MainWindow next;
        QCOMPARE(next.document().runStack().tempo(), Tempo::Slow);
        QVERIFY(next.canvasMenu()
                    ->findChild<QMenu *>(QStringLiteral("menu_Tempo"))
                    ->actions()
                    .at(2)
                    ->isChecked());
    }

    // A settings file or lock that cannot be used leaves the window working with the defaults
    // and one warning, never waiting: the tempo chosen holds for the session, and nothing is
    // put where the file or the lock stands.
    void unusableSettingsNeverBlock_data()
    {
        QTest::addColumn<QString>("broken"); // what stands in the way
        QTest::addRow("the file is a pipe") << "pipe";
        QTest::addRow("the file is a folder") << "folder";
        QTest::addRow("the lock is a folder") << "lock folder";
        QTest::addRow("another program holds the lock") << "held lock";
    }

    void unusableSettingsNeverBlock()
    {
        QFETCH(QString, broken);
        QTemporaryDir dir;
        const QString path = dir.filePath("tarvo-wuerfel.conf");
        QLockFile other(path + ".lock");
        if (broken == "pipe")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (broken == "folder")
            QVERIFY(QDir(dir.path()).mkdir("tarvo-wuerfel.conf"));
        else if (broken == "lock folder")
            QVERIFY(QDir(dir.path()).mkdir("tarvo-wuerfel.conf.lock"));
        else
            QVERIFY(other.tryLock(0));
        const QFileInfo before(path);
        const QRegularExpression warning(QStringLiteral("^tarvo-wuerfel: Einstellungen „.*“: "));
        QTest::ignoreMessage(QtWarningMsg, warning);
        QTest::failOnWarning(warning); // once only
        MainWindow window{Settings(path)};
        QCOMPARE(window.document().runStack().tempo(), Tempo::Instant);
        QMenu *tempo = window.canvasMenu()->findChild<QMenu *>(QStringLiteral("menu_Tempo"));
        tempo->actions().at(2)->trigger();
        tempo->actions().at(1)->trigger();
        QCOMPARE(window.document().runStack().tempo(), Tempo::Brisk);
        const QFileInfo after(path);
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.isDir(), before.isDir());
        if (broken.endsWith("lock"))
            QVERIFY(!after.exists());
    }

    // What the window keeps is read back at the next start, a value at the top of its range
    // ("Einzelschritt") and a return to the program's own dice included; the file holds them
    // as written here.
    void settingsAreReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo.conf"));
        dice::Faces circle{};
        circle.dice = {{{2, 2, 4, 4, 9, 9}, {1, 1, 6, 6, 8, 8}, {3, 3, 5, 5, 7, 7}}};
        {
            Settings settings(path);
            settings.setTempo(Tempo::SingleStep);
            settings.setPrintFigures(false);
            settings.setFaces(circle);
            settings.setFaces(dice::kOwnFaces);
            settings.setZoom(150);
        }
        const QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("tempo")).toInt(), 3);
        QCOMPARE(file.value(QStringLiteral("printFigures")).toInt(), 0);
        QCOMPARE(file.value(QStringLiteral("dice")).toString(),
                 QStringLiteral("1 2 5 6 7 9/1 3 4 5 8 9/2 3 4 6 7 8"));
        const Settings again(path);
        QCOMPARE(again.tempo(), Tempo::SingleStep);
        QCOMPARE(again.printFigures(), false);
        QCOMPARE(again.zoom(), 150);
        QCOMPARE(again.faces().dice[0], (std::array<std::uint8_t, 6>{1, 2, 5, 6, 7, 9}));
        // And in the window: its tempo, and "Zahlen mitdrucken" unticked.
        MainWindow window{Settings(path)};
        QCOMPARE(window.document().runStack().tempo(), Tempo::SingleStep);
        QVERIFY(!window.canvasMenu()
                     ->findChild<QAction *>(QStringLiteral("act_Zahlen_mitdrucken"))
                     ->isChecked());
    }

    // A refused seed keeps its dialog open, with what was typed and why in it, the typed text
    // shown as it stands (markup stays characters) and a long one by its start, so the dialog
    // stays as wide as a reason; a good seed then closes it and is taken.
    void refusedSeedKeepsItsDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quoted");
        QTest::addRow("markup") << "<b>fett</b> <img>"
                                << "„<b>fett</b> <img>“";
        QTest::addRow("markup, long") << "<b>fett</b> <img src=\"bild.png\"> <a href=\"x\">link</a>"
                                      << "„<b>fett</b> <img src=\"bi…“";
        QTest::addRow("a pasted page")
            << QString(32767, QLatin1Char('x')) << "„" + QString(24, QLatin1Char('x')) + "…“";
    }

    void refusedSeedKeepsItsDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, quoted);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const quint64 before = window.document().seed();
        QString refusal, kept;
        int width = 0;
        Qt::TextFormat format = Qt::AutoText;
        bool stayedOpen = false;
        // The dialog runs its own event loop: a timer answers it from inside.
        int step = 0;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != QLatin1String("dlg_Startwert"))
                return;
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("txt_Startwert"));
            auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
            if (step == 0) {
                edit->setText(typed);
                ok->click();
                ++step;
            } else if (step == 1) {
                auto *label = dialog->findChild<QLabel *>(QStringLiteral("lbl_Startwert_Fehler"));
                stayedOpen = dialog->isVisible();
                width = dialog->width();
                refusal = label->isVisible() ? label->text() : QString();
                format = label->textFormat();
                kept = edit->text();
                edit->setText(QStringLiteral(" 4711 "));
                ok->click();
                ++step;
            }
        });
        answer.start(10);
        window.canvasMenu()->findChild<QAction *>(QStringLiteral("act_Startwert"))->trigger();
        answer.stop();
        QVERIFY(stayedOpen);
        QCOMPARE(kept, typed);
        QVERIFY2(refusal.startsWith(quoted) && refusal.contains(QString::number(before)),
                 qPrintable(refusal));
        QVERIFY2(width < 700, qPrintable(QString::number(width)));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(window.document().seed(), quint64(4711));
    }

    // Return and Enter press a focused button, as Space does.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addRow("Return") << int(Qt::Key_Return);
        QTest::addRow("Enter") << int(Qt::Key_Enter);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }

    void returnPressesTheFocusedButton()
    {
        QFETCH(int, key);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *button = window.findControl(QStringLiteral("2 Würfel"));
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(int(window.document().lastResult().figures.size()), 4);
    }

    void seedGivesBatchModesPicture()
    {
        QCOMPARE(dialogs::parseSeed(QStringLiteral(" 42 ")), std::optional<quint64>(42));
        QCOMPARE(dialogs::parseSeed(QStringLiteral("18446744073709551615")),
                 std::optional<quint64>(18446744073709551615ULL));
        QVERIFY(!dialogs::parseSeed(QStringLiteral("-1")));
        QVERIFY(!dialogs::parseSeed(QStringLiteral("zwölf")));

        MainWindow window;
        window.document().runStack().setAutoStep(false);
        window.document().setSeed(5);
        QCOMPARE(window.document().seed(), quint64(5));
        press(window, QStringLiteral("0 - 99"));
        while (!window.document().runStack().isIdle())
            window.document().runStack().stepTop();
        QTemporaryDir dir;
        QProcess batch;
        batch.start(QStringLiteral(TARVO_BINARY), {"--headless", "--seed", "5", "--press", "0 - 99",
                                                   "--image", dir.filePath("batch.png")});
        QVERIFY(batch.waitForFinished(120000));
        QCOMPARE(batch.exitCode(), 0);
        QCOMPARE(QImage(dir.filePath("batch.png")), window.document().canvas().image());
    }

    void helpAndAbout()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        auto *help = window.findChild<QDialog *>(QStringLiteral("dlg_Hilfe"));
        QVERIFY(help && help->isVisible());
        const QString guide = help->findChild<QTextBrowser *>()->toPlainText();
        for (const char *needed :
             {"0-107-System", "Neulinge", "90001", "Einzelschritt", "alle 3 Würfel", "--headless",
              "4, 6, 4 ergibt 6", "Verlauf neben dem Bild", "Anhalten nach", "Umschalt+F10"})
            QVERIFY2(guide.contains(QString::fromUtf8(needed)), needed);
        // It starts with the first steps; the lesson follows.
        QVERIFY(guide.indexOf(QStringLiteral("Erste Schritte")) <
                guide.indexOf(QStringLiteral("Im Unterricht")));
        QVERIFY(guide.indexOf(QStringLiteral("Im Unterricht")) <
                guide.indexOf(QStringLiteral("Diagramme: genaue Verteilungen")));
        // Every button of the window is explained.
        for (const char *caption :
             {"2 Würfel", "3 Würfel", "zufälliger Würfel", "2 x tw_x : (tw_y + tw_z)", "10 - 90",
              "0 - 80", "0 - 90", "0 - 99", "0-107-System", "100-900-System", "10-90-Allgem.",
              "halt", "putzen"})
            QVERIFY2(guide.contains(QString::fromUtf8(caption)), caption);
        const QString about = dialogs::aboutText();
        QVERIFY(about.contains(QStringLiteral("GPL-3.0-or-later")));
        QVERIFY(about.contains(QString::fromLatin1(qVersion())));
        QVERIFY(about.contains(QCoreApplication::applicationVersion()));
    }

    // The windows beside the main one are made once and shown again; the about box goes when
    // it is closed. However often they are opened, no window is left over.
    void windowsBesideAreNotPiledUp()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(10);
        const auto openAll = [&] {
            for (const char *name :
                 {"act_Zahlen", "act_Wer_schlaegt_wen", "act_Hilfe", "act_Ueber"})
                window.canvasMenu()->findChild<QAction *>(QLatin1String(name))->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return QApplication::topLevelWidgets().size();
        };
        const qsizetype first = openAll();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(openAll(), first);
    }

    void qtSpeaksGerman()
    {
        QVERIFY(loadGermanQtTexts(*qApp));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"),
                 QStringLiteral("Speichern unter"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Rückgängig"));
    }

    // A screen reader finds a name for every control and the canvas.
    void everythingHasAName()
    {
        MainWindow window;
        for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue; // the context menu and the dialogs stand on their own
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(child->objectName()));
        }
        QAccessibleInterface *canvas =
            QAccessible::queryAccessibleInterface(&window.canvasWidget());
        QCOMPARE(canvas->role(), QAccessible::Chart);
        QCOMPARE(canvas->text(QAccessible::Name), QStringLiteral("Diagramm"));
        const auto name = [&](const char *control) {
            return QAccessible::queryAccessibleInterface(
                       window.findControl(QString::fromLatin1(control)))
                ->text(QAccessible::Name);
        };
        QCOMPARE(name("txt_10_90_offs"), QStringLiteral("Offset"));
        QCOMPARE(name("txt_Wuerfe"), QStringLiteral("gewünschte Iterationen"));
        QCOMPARE(name("txt_Wuerfe_ist"), QStringLiteral("aktuelle Iterationen"));
    }
};

QTEST_MAIN(TestSteering)
#include "tst_steering.moc"
