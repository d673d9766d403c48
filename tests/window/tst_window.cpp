#include "canvas/emblem.h"
#include "document/refreshpacer.h"
#include "views/duelwindow.h"
#include "views/historywindow.h"
#include "views/ownthrowswindow.h"
#include "window/canvaswidget.h"
#include "window/controls.h"
#include "window/mainwindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr QRgb kBack = qRgb(192, 192, 192);

QString captionOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    return qobject_cast<const QLineEdit *>(w)->text();
}

bool emblemVisible(const Canvas &canvas)
{
    // Red strokes around the emblem's centre, (12500, 11000) units = about (524, 397) pixels.
    int red = 0;
    for (int y = 385; y < 405; ++y)
        for (int x = 512; x < 536; ++x)
            red += (canvas.image().pixel(x, y) | 0xff000000) == qRgb(255, 0, 0);
    return red > 10;
}

// Counts the window's repaints while a run is going: each one brings the screen up to date
// with one paint of every widget that changed.
class PaintCounter : public QObject
{
public:
    PaintCounter(QWidget *window, const RunStack &runs) : m_runs(runs)
    {
        window->installEventFilter(this);
    }
    int duringRun = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && !m_runs.isIdle())
            ++duringRun;
        return false;
    }

private:
    const RunStack &m_runs;
};

} // namespace

namespace {

// The window's controls as designed, written out: no table of the program's own is read.
enum class Kind { Button, TextBox, CheckBox };
struct Designed
{
    const char *name;
    Kind kind;
    const char *caption;
    int left, top, width, height; // twips
    int tabIndex;
    const char *toolTip;
};
const std::vector<Designed> kDesign{
    {"cmd_2_W", Kind::Button, "2 Würfel", 8160, 120, 975, 375, 1, "Summen zweier Würfel"},
    {"cmd_3_W", Kind::Button, "3 Würfel", 9360, 120, 855, 375, 12,
     "Summe + Produkt aller drei Tarvo'scher Würfel"},
    {"cmd_zufall_Wuerfel", Kind::Button, "zufälliger Würfel", 8160, 600, 2052, 375, 0,
     "Summe + Produkt dreier zufälliger Tarvo'scher Würfel"},
    {"cmd_2x_1", Kind::Button, "2 x tw_x : (tw_y + tw_z)", 8160, 1080, 2055, 375, 3,
     "Das Doppelte eines Würfels zur Summe der beiden übrigen"},
    {"txt_10_90_offs", Kind::TextBox, "0", 8160, 1800, 735, 345, 19, "offset zu 10-90 allgemein"},
    {"cmd_10_90_allgemein", Kind::Button, "10-90-Allgem.", 9000, 1800, 1215, 375, 18,
     "9 * 1.Zahl + 2.Zahl + Konstante"},
    {"cmd_0_80", Kind::Button, "0 - 80", 8160, 2280, 735, 375, 17,
     "Zahlen 0 bis 80, mit 2 Würfen, zufällig"},
    {"cmd_0_80_system", Kind::Button, "0-80-System", 9000, 2280, 1215, 375, 16,
     "Zahlen 0 bis 80, 2 Würfe | 1. Wurf = 10er, 2. Wurf = 1er | 1. Wurf = 9 : 10er = 2. Wurf, 1er "
     "= 0, 2. Wurf auch 9: 10er = 0, 1er = 0, dh: Zahl = 0 | 1. Wurf = 8: 10er = 0, 1er = 2. Wurf"},
    {"cmd_10_90", Kind::Button, "10 - 90", 8160, 2760, 735, 375, 13,
     "Zahlen 10 bis 90, mit 2 Würfen, zufällig"},
    {"cmd_10_90_system", Kind::Button, "10-90-System", 9000, 2760, 1215, 375, 14,
     "Zahlen 10 bis 90, 2 Würfe | 1. Wurf = 10er, 2. Wurf = 1er | 1. Wurf = 9 : 10er = 2. Wurf, "
     "1er = 0"},
    {"cmd_0_90", Kind::Button, "0 - 90", 8160, 3240, 735, 375, 9,
     "Zahlen 0 bis 90, mit 3 Würfen, zufällig"},
    {"cmd_0_90_system", Kind::Button, "0-90-System", 9000, 3240, 1215, 375, 11,
     "0 bis 90, 3 Würfe | 1.:= 10er, 2.:= 1er, 3.:= Pasch mit 1. Wurf: 10er = 0 | 3 gleiche: "
     "Zahl=0 | 1. Wurf = 9: 2. Wurf = 10er, 1er = 0 | alle 3 Würfe 9: Wiederholung"},
    {"cmd_0_99", Kind::Button, "0 - 99", 8160, 3720, 735, 375, 2,
     "Zahlen 0 bis 99, mit 3 Würfen zufällig"},
    {"cmd_0_99_system", Kind::Button, "0-99-System", 9000, 3720, 1215, 375, 10,
     "Zahlen 0 bis 99, mit 3 Würfen | 1. Wurf = 10er, 2. Wurf = 1er | gibt es einen Pasch mit "
     "drittem Wurf, ist dieser Wert 0"},
    {"cmd_0_107_system", Kind::Button, "0-107-System", 9000, 4200, 1215, 375, 20,
     "Geht aus 0-99 mit Check-Box (alle 3 Würfel)!!! hervor, wenn jeder 7. Wert der zu großen "
     "Häufigkeiten eines Zehner-Blocks durch eine neue Zahl ersetzt wird, zB: aus "
     "12/7+13/7+14/7+16/7+17/7+18/7 wird 0"},
    {"cmd_100_900_system", Kind::Button, "100-900-System", 8160, 4680, 2055, 375, 15,
     "noch nicht ganz fertig"},
    {"cmd_Halt", Kind::Button, "halt", 8160, 5760, 975, 615, 7, ""},
    {"cmd_cls", Kind::Button, "putzen", 9360, 5760, 972, 612, 4, ""},
    {"txt_Wuerfe", Kind::TextBox, "90000", 4680, 5880, 735, 285, 6,
     "gewünschte Iterationen, können geändert werden"},
    {"txt_Wuerfe_ist", Kind::TextBox, "0", 5640, 5880, 855, 285, 8, "aktuelle Iterationen"},
    {"check_alle_3", Kind::CheckBox, "alle 3 Würfel", 6720, 5880, 1212, 192, 5,
     "Alle drei Würfel kommen dran"},
};

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each window beside the main one is an entry of the canvas menu and opens, where there is
    // room, beside the main window at its size: the main window at the screen's left edge of
    // 1920 x 1080 leaves 1226 pixels on its right.
    void sideWindowsOpenAtTheirSizeBeside_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addRow("Duell") << "act_Duell"
                               << "dlg_Duell" << QSize(1100, 640);
        QTest::addRow("Eigene Würfe") << "act_Eigene_Wuerfe"
                                      << "dlg_Eigene_Wuerfe" << QSize(1200, 680);
        QTest::addRow("Verlauf") << "act_Verlauf"
                                 << "dlg_Verlauf" << QSize(640, 480);
    }

    void sideWindowsOpenAtTheirSizeBeside()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        MainWindow window{Settings()};
        const QRect screen = window.screen()->availableGeometry();
        if (screen.size() != QSize(1920, 1080))
            QSKIP("worked out for a 1920 x 1080 screen");
        window.move(screen.topLeft());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.canvasMenu()->findChild<QAction *>(entry)->trigger();
        auto *side = window.findChild<QWidget *>(name);
        QVERIFY(side);
        QVERIFY(QTest::qWaitForWindowExposed(side));
        QCOMPARE(side->size(), size);
        QVERIFY(!side->frameGeometry().intersects(window.frameGeometry()));
    }

    void windowProperties()
    {
        MainWindow window{Settings()};
        QCOMPARE(window.objectName(), QStringLiteral("frm_Tarvosche_Wuerfel"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvo'sche Würfel"));
        QCOMPARE(window.minimumSize(), QSize(694, 442));
        QCOMPARE(window.maximumSize(), QSize(694, 442));
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.document().form().x_offs, 100);
        QCOMPARE(window.document().form().alle_3, false);
        QCOMPARE(window.document().form().Skala, 0);
    }

    // Closing the main window (as a window manager does) ends the program, whatever side
    // windows are open: no other window keeps it going.
    void closingTheMainWindowEndsTheProgram()
    {
        MainWindow window{Settings()};
        window.show();
        window.sideWindows().show<DuelWindow>();
        window.sideWindows().show<OwnThrowsWindow>();
        window.sideWindows().show<HistoryWindow>();
        // The program's own loop: closing the main window must end it (status 0); a side window
        // that kept it going would leave the timer to end it with 1.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
    }

    // A screen reader hears each of the program's windows as a window; "Verlauf" as a panel in
    // the main window is part of it, not a window.
    void everyWindowIsAWindowToAScreenReader()
    {
        MainWindow window{Settings()};
        window.show();
        window.sideWindows().show<DuelWindow>();
        window.sideWindows().show<OwnThrowsWindow>();
        window.sideWindows().show<HistoryWindow>();
        const auto role = [](QWidget &widget) {
            return QAccessible::queryAccessibleInterface(&widget)->role();
        };
        QCOMPARE(role(window), QAccessible::Window);
        QCOMPARE(role(window.sideWindows().view<DuelWindow>()), QAccessible::Window);
        QCOMPARE(role(window.sideWindows().view<OwnThrowsWindow>()), QAccessible::Window);
        QCOMPARE(role(window.sideWindows().view<HistoryWindow>()), QAccessible::Window);
        window.setHistoryPanelShown(true, false);
        QVERIFY(role(window.sideWindows().view<HistoryWindow>()) != QAccessible::Window);
    }

    void twipsBecomePixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        // 15 twips to the pixel at 96 dpi, to the nearest pixel.
        QTest::addRow("client area width") << 10410 << 694;
        QTest::addRow("client area height") << 6630 << 442;
        QTest::addRow("right-hand column") << 8160 << 544;
        QTest::addRow("check box width, 80.8") << 1212 << 81;
        QTest::addRow("check box height, 12.8") << 192 << 13;
        QTest::addRow("putzen width, 64.8") << 972 << 65;
        QTest::addRow("7 twips, under half a pixel") << 7 << 0;
        QTest::addRow("8 twips, over half a pixel") << 8 << 1;
    }

    void twipsBecomePixels()
    {
        QFETCH(int, twips);
        QTEST(twipsToPixels(twips), "pixels");
    }

    // The 21 controls as the window's design gives them, written out here: kind, caption,
    // place and size in twips (15 to a pixel), tab index and tooltip.
    void controlsStandWhereTheyBelong_data()
    {
        QTest::addColumn<int>("entry");
        for (std::size_t i = 0; i < kDesign.size(); ++i)
            QTest::addRow("%s", kDesign[i].name) << int(i);
    }

    void controlsStandWhereTheyBelong()
    {
        QFETCH(int, entry);
        const Designed &d = kDesign[std::size_t(entry)];
        MainWindow window{Settings()};
        QCOMPARE(int(window.findChildren<QAbstractButton *>().size() +
                     window.findChildren<QLineEdit *>().size()),
                 21);
        auto *w = window.findChild<QWidget *>(QString::fromUtf8(d.name));
        QVERIFY2(w, d.name);
        const bool kindFits = d.kind == Kind::Button    ? qobject_cast<QPushButton *>(w) != nullptr
                              : d.kind == Kind::TextBox ? qobject_cast<QLineEdit *>(w) != nullptr
                                                        : qobject_cast<QCheckBox *>(w) != nullptr;
        QVERIFY(kindFits);
        QCOMPARE(captionOf(w), QString::fromUtf8(d.caption));
        const auto pixels = [](int twips) { return qRound(twips / 15.0); };
        QCOMPARE(w->geometry(),
                 QRect(pixels(d.left), pixels(d.top), pixels(d.width), pixels(d.height)));
        QCOMPARE(w->toolTip(), QString::fromUtf8(d.toolTip));
        QVERIFY(QRect(0, 0, 694, 442).contains(w->geometry()));
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            // Return must not press a button the user did not focus.
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        if (d.name == std::string_view("txt_10_90_offs")) {
            QVERIFY(w->font().bold());
            QCOMPARE(w->font().pointSize(), 12);
            QCOMPARE(qobject_cast<QLineEdit *>(w)->alignment() & Qt::AlignHCenter,
                     Qt::AlignHCenter);
        }
        if (auto *box = qobject_cast<QCheckBox *>(w))
            QVERIFY(!box->isChecked());
    }

    void tabChainFollowsTheTabIndices()
    {
        MainWindow window{Settings()};
        std::map<int, QString> byIndex;
        for (const Designed &d : kDesign)
            byIndex[d.tabIndex] = QString::fromUtf8(d.name);
        QCOMPARE(int(byIndex.size()), 21); // no two controls share a place

        // Walk the focus chain as Tab does, from the control with tab index 0.
        QWidget *w = window.findChild<QWidget *>(byIndex.at(0));
        for (const auto &[index, name] : byIndex) {
            QVERIFY2(w->objectName() == name,
                     qPrintable(QStringLiteral("tab index %1 is %2, not %3")
                                    .arg(index)
                                    .arg(w->objectName(), name)));
            do
                w = w->nextInFocusChain();
            while (!controls::find(w->objectName().toStdString()));
        }
    }

    void eachControlDoesWhatItsEntrySays()
    {
        using Type = controls::Action::Type;
        for (const controls::Control &entry : controls::kControls) {
            const QByteArray what = entry.name;
            MainWindow window{Settings()};
            window.document().runStack().setAutoStep(false);
            window.document().setSeed(1);
            QWidget *w = window.findChild<QWidget *>(QString::fromUtf8(entry.name));
            auto *button = qobject_cast<QAbstractButton *>(w);
            auto *box = qobject_cast<QLineEdit *>(w);
            switch (entry.action.type) {
            case Type::Chart: {
                window.document().canvas().Strichbreite(2);
                button->click();
                Canvas canvas(window.document().canvas().devicePixelRatio(),
                              window.document().canvas().font());
                canvas.Strichbreite(2);
                const Figures expected = entry.action.chart(canvas, FormState{});
                QVERIFY2(window.document().lastResult().figures == expected, what);
                QVERIFY2(window.document().canvas().image() == canvas.image(), what);
                QVERIFY2(window.document().runStack().isIdle(), what);
                break;
            }
            case Type::Run:
                button->click();
                QVERIFY2(window.document().runStack().top(), what);
                QVERIFY2(window.document().runStack().top()->kind() == entry.action.run, what);
                break;
            case Type::Halt:
                window.findChild<QAbstractButton *>(QStringLiteral("cmd_0_99"))->click();
                QVERIFY2(!window.document().form().halt_flag, what);
                button->click();
                QVERIFY2(window.document().form().halt_flag, what);
                window.document().runStack().stepTop();
                QVERIFY2(window.document().runStack().isIdle(), what);
                break;
            case Type::Clear: {
                window.findChild<QAbstractButton *>(QStringLiteral("cmd_2_W"))->click();
                button->click();
                QImage back(694, 442, QImage::Format_RGB32);
                back.fill(kBack);
                QVERIFY2(window.document().canvas().image() == back, what);
                break;
            }
            case Type::Alle3:
                QVERIFY2(!window.document().form().alle_3, what);
                button->click();
                QVERIFY2(window.document().form().alle_3, what);
                break;
            case Type::WantedBox:
                box->setText(QStringLiteral("7"));
                window.findChild<QAbstractButton *>(QStringLiteral("cmd_100_900_system"))->click();
                QCOMPARE(box->text(), QStringLiteral("500"));
                break;
            case Type::IterationBox:
                window.findChild<QAbstractButton *>(QStringLiteral("cmd_0_99"))->click();
                for (int i = 0; i < 3; ++i)
                    window.document().runStack().stepTop();
                window.document().refreshNow();
                QCOMPARE(box->text(), QStringLiteral("3"));
                break;
            case Type::OffsetBox:
                box->setText(QStringLiteral("500"));
                window.findChild<QAbstractButton *>(QStringLiteral("cmd_10_90_allgemein"))->click();
                QCOMPARE(box->text(), QStringLiteral("150")); // read, and shown clamped
                break;
            }
        }
    }

    // During a run the screen shows the bars and the counter as they are, not only at the end,
    // and it is refreshed at most once per display frame.
    // However often the picture changes, the screen follows at most once per frame: a change
    // right after a refresh waits for the rest of the frame, and changes meanwhile join it.
    // The time is the test's own: a clock it sets, frames of 16 ms.
    void refreshesComeAtMostOncePerFrame()
    {
        qint64 now = 1000;
        RefreshPacer pacer([&now] { return now; }, 16);
        QSignalSpy refreshes(&pacer, &RefreshPacer::refresh);
        pacer.refreshNow();
        now += 10; // 10 ms into the frame: the refresh waits for its other 6 only
        for (int change = 0; change < 100; ++change)
            pacer.schedule();
        QVERIFY(pacer.timer().isActive());
        QCOMPARE(pacer.timer().interval(), 6);
        QTRY_COMPARE(refreshes.size(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(refreshes.size(), 2);
        QVERIFY(!pacer.timer().isActive());
        // A refresh asked for at once starts the frame again: 3 ms later, 13 ms are left.
        now += 40;
        pacer.refreshNow();
        now += 3;
        pacer.schedule();
        QCOMPARE(pacer.timer().interval(), 13);
        // Long after the last refresh, the next one comes at once.
        pacer.refreshNow();
        now += 100;
        pacer.schedule();
        QCOMPARE(pacer.timer().interval(), 0);
        QCOMPARE(refreshes.size(), 4);
    }

    // The boxes show what the document holds: the wanted count a run writes, the iteration at
    // the next refresh, the offset typed (and as the run rewrites it), and "alle 3 Würfel" as a
    // run ticks it; a click on the box flips the document's dice mode.
    void boxesMirrorTheDocument()
    {
        MainWindow window{Settings()};
        Document &document = window.document();
        window.document().runStack().setAutoStep(false);
        const auto box = [&](const char *name) {
            return window.findChild<QLineEdit *>(QString::fromLatin1(name));
        };
        auto *alle3 = window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"));
        box("txt_10_90_offs")->setText(QStringLiteral("37"));
        QCOMPARE(document.offsetText(), QStringLiteral("37"));
        alle3->click();
        QVERIFY(document.alle3Ticked() && document.form().alle_3);
        alle3->click();
        QVERIFY(!document.alle3Ticked() && !document.form().alle_3);

        window.findChild<QPushButton *>(QStringLiteral("cmd_0_107_system"))->click();
        QCOMPARE(box("txt_Wuerfe")->text(), QStringLiteral("100"));
        QVERIFY(alle3->isChecked()); // the run ticked it
        QVERIFY(document.form().alle_3);
        for (int i = 0; i < 7; ++i)
            window.document().runStack().stepTop();
        window.document().refreshNow();
        QCOMPARE(box("txt_Wuerfe_ist")->text(), QStringLiteral("7"));
    }

    void screenFollowsARunAtTheDisplaysPace()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *canvasWidget = window.findChild<CanvasWidget *>();
        auto *counter = window.findChild<QLineEdit *>(QStringLiteral("txt_Wuerfe_ist"));
        PaintCounter paints(&window, window.document().runStack());

        // Stepped by hand: the run stands still after 300 iterations, and the screen catches up.
        window.document().runStack().setAutoStep(false);
        window.findChild<QPushButton *>(QStringLiteral("cmd_0_99_system"))->click();
        for (int i = 0; i < 30; ++i)
            window.document().runStack().stepTop();
        QVERIFY(!window.document().runStack().isIdle());
        QTRY_COMPARE(counter->text(), QStringLiteral("30"));
        QTRY_VERIFY(paints.duringRun > 0);
        // The bar of 0 (9 per iteration, 270 so far) shows on screen up to its top.
        const QImage shown = canvasWidget->grab().toImage();
        const int x = int(100 * 0.629 / 15);
        QCOMPARE(shown.pixel(x, int((10100 - 4 * 270 + 20) * 0.5415 / 15)) | 0xff000000,
                 qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(x, int((10100 - 4 * 270 - 60) * 0.5415 / 15)) | 0xff000000, kBack);

        // Driven by the event loop: "0 - 99" draws 90001 bars, each marking the canvas dirty.
        window.document().runStack().stopAll();
        window.document().runStack().setAutoStep(true);
        // The canvas is repainted only when the refresh timer fires, never per iteration.
        paints.duringRun = 0;
        const QTimer &refresh = window.document().pacer().timer();
        QVERIFY(refresh.isSingleShot());
        QSignalSpy refreshes(&refresh, &QTimer::timeout);
        window.findChild<QPushButton *>(QStringLiteral("cmd_0_99"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(window.document().runStack().isIdle(), 120000);
        QVERIFY(refreshes.size() > 0);
        QVERIFY2(paints.duringRun <= refreshes.size() + 2,
                 qPrintable(QStringLiteral("%1 repaints for %2 refreshes")
                                .arg(paints.duringRun)
                                .arg(refreshes.size())));
        // And once more at the end, with the last count.
        QTRY_COMPARE(counter->text(), QStringLiteral("90001"));
    }

    void checkBoxTogglesOnEveryChange()
    {
        MainWindow window{Settings()};
        auto *box = window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(window.document().form().alle_3, true);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(window.document().form().alle_3, false);
        box->setChecked(true); // the program's own ticking counts too
        QCOMPARE(window.document().form().alle_3, true);
        box->setChecked(true); // ticking a ticked box changes nothing
        QCOMPARE(window.document().form().alle_3, true);
    }

    // A first start says what to press, over the picture and never in it, and to a screen
    // reader; the first click anywhere in the window, or anything drawn, ends it.
    void firstStartHint_data()
    {
        QTest::addColumn<QString>("firstClick");
        QTest::addColumn<int>("zoom");
        QTest::addRow("on the picture") << QString() << 100;
        QTest::addRow("on the picture at 150 %%") << QString() << 150;
        QTest::addRow("on the picture at 200 %%") << QString() << 200;
        QTest::addRow("on a chart's button") << QStringLiteral("2 Würfel") << 100;
        QTest::addRow("on a text box") << QStringLiteral("txt_Wuerfe") << 100;
    }

    void firstStartHint()
    {
        QFETCH(QString, firstClick);
        QFETCH(int, zoom);
        MainWindow window{Settings()};
        window.setZoom(zoom, false);
        const QImage blank = window.document().canvas().image();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CanvasWidget &canvas = window.canvasWidget();
        for (const char *words : {"„2 Würfel“", "„0 - 99“", "würfeln zufällig", "Rechte Maustaste",
                                  "Umschalt+F10", "F1"})
            QVERIFY2(canvas.hint().contains(QString::fromUtf8(words)), words);
        QCOMPARE(canvas.accessibleDescription(), canvas.hint());
        // Drawn over the picture: the widget shows it, the picture does not hold it.
        const QRect box = canvas.hintRect();
        QVERIFY(!box.isEmpty() && box.right() < window.findControl("2 Würfel")->x());
        const QImage shown = canvas.grab().toImage();
        QCOMPARE(shown.pixelColor(box.center()), QColor(255, 255, 225));
        QCOMPARE(window.document().canvas().image().pixelColor(box.center()),
                 blank.pixelColor(box.center()));
        if (firstClick.isEmpty())
            QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(300, 350));
        else
            QTest::mouseClick(window.findControl(firstClick), Qt::LeftButton);
        QVERIFY(canvas.hint().isEmpty());
        const QImage gone = canvas.grab().toImage();
        QVERIFY(gone.pixelColor(box.center()) != QColor(255, 255, 225));
        // What it drew lies within its box, the part shown anew as it goes: no line of its
        // frame is left behind on the picture at any size.
        QCOMPARE(shown.size(), gone.size());
        if (firstClick.isEmpty()) {
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (!box.contains(x, y))
                        QVERIFY2(shown.pixel(x, y) == gone.pixel(x, y),
                                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
        // Gone for good, also after "putzen".
        qobject_cast<QAbstractButton *>(window.findControl("putzen"))->click();
        QVERIFY(canvas.hint().isEmpty());
    }

    void emblemComesWithExposesOnly()
    {
        MainWindow window{Settings()};
        window.document().canvas().Strichbreite(2);
        QVERIFY(!emblemVisible(window.document().canvas()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(emblemVisible(window.document().canvas()));
        QCOMPARE(window.document().canvas().lineWidth(), 1); // the emblem leaves width 1

        // "putzen" clears it, and our own refreshes do not bring it back.
        window.findChild<QPushButton *>(QStringLiteral("cmd_cls"))->click();
        QVERIFY(!emblemVisible(window.document().canvas()));
        window.document().canvas().Strichbreite(2);
        window.document().refreshNow();
        window.repaint();
        for (int pass = 0; pass < 20; ++pass)
            QCoreApplication::processEvents();
        QVERIFY(!emblemVisible(window.document().canvas()));
        QCOMPARE(window.document().canvas().lineWidth(), 2);
    }

    void emblemStrokes()
    {
        Canvas canvas;
        canvas.Strichbreite(2);
        canvas.setRecording(true);
        Emblem_zeichnen(canvas, 12500, 11000, 100, 255, 0, 0);
        using K = Canvas::Op::Kind;
        struct Stroke
        {
            K kind;
            std::array<double, 5> v;
        };
        const Stroke expected[] = {
            {K::Strichbreite, {1}},
            {K::Kreis, {12500, 11000, 100}},
            {K::Linie, {12326.795, 11100, 12673.205, 11100}},
            {K::Linie, {12326.795, 11100, 12500, 10800}},
            {K::Linie, {12550, 10913.397, 12575, 10870.096}},
            {K::Linie, {12575, 10870.096, 12531.699, 10882.596}},
            {K::Linie, {12575, 10870.096, 12578.464, 10910.096}},
            {K::Kreis, {12326.795, 11100, 173.205, 5.6, 1.58}},
            {K::Strichbreite, {1}},
        };
        const auto &ops = canvas.ops();
        QCOMPARE(int(ops.size()), int(std::size(expected)));
        for (std::size_t i = 0; i < ops.size(); ++i) {
            QCOMPARE(ops[i].kind, expected[i].kind);
            for (int j = 0; j < 5; ++j)
                QVERIFY2(
                    std::abs(ops[i].v[j] - expected[i].v[j]) < 0.002,
                    qPrintable(
                        QStringLiteral("stroke %1, value %2: %3").arg(i).arg(j).arg(ops[i].v[j])));
            if (ops[i].kind != K::Strichbreite) {
                QCOMPARE(ops[i].colour, qRgb(255, 0, 0));
                QCOMPARE(ops[i].width, 1);
            }
        }
    }

    void drawingSurvivesRepaints()
    {
        MainWindow window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QPushButton *>(QStringLiteral("cmd_2_W"))->click();
        const QPoint bar(int(5100 * 0.629 / 15), int(9100 * 0.5415 / 15));
        QCOMPARE(window.document().canvas().image().pixel(bar) | 0xff000000, qRgb(255, 255, 0));
        // Hidden and shown again: the window shows the chart as it was.
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.document().refreshNow();
        const QImage shown = window.grab().toImage();
        QCOMPARE(shown.pixel(bar) | 0xff000000, qRgb(255, 255, 0));
        QCOMPARE(shown.pixel(10, 10) | 0xff000000, kBack);
    }

    void putzenClears()
    {
        MainWindow window{Settings()};
        window.findChild<QPushButton *>(QStringLiteral("cmd_2_W"))->click();
        window.findChild<QPushButton *>(QStringLiteral("cmd_cls"))->click();
        QImage back(694, 442, QImage::Format_RGB32);
        back.fill(kBack);
        QCOMPARE(window.document().canvas().image(), back);
        QCOMPARE(window.document().canvas().textPosition(), QPointF(0, 0));
    }

    void controlsAreFoundByCaptionOrName()
    {
        MainWindow window{Settings()};
        QCOMPARE(window.findControl(QStringLiteral("2 Würfel"))->objectName(),
                 QStringLiteral("cmd_2_W"));
        QCOMPARE(window.findControl(QStringLiteral("cmd_2_W"))->objectName(),
                 QStringLiteral("cmd_2_W"));
        QCOMPARE(window.findControl(QStringLiteral("alle 3 Würfel"))->objectName(),
                 QStringLiteral("check_alle_3"));
        QVERIFY(!window.findControl(QStringLiteral("kein Knopf")));
        QVERIFY(!window.findControl(QStringLiteral("90000"))); // a text box's text is no caption
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
