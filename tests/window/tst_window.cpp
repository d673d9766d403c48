#include "window/emblem.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace {

constexpr QRgb kBack = qRgb(192, 192, 192);

struct Expected
{
    const char *name;
    const char *caption;
    int left, top, width, height; // twips
    int tab;
    const char *toolTip;
};

// The window's controls as the program's design gives them.
const Expected kExpected[] = {
    {"cmd_2_W", "2 Würfel", 8160, 120, 975, 375, 1, "Summen zweier Würfel"},
    {"cmd_3_W", "3 Würfel", 9360, 120, 855, 375, 12,
     "Summe + Produkt aller drei Tarvo'scher Würfel"},
    {"cmd_zufall_Wuerfel", "zufälliger Würfel", 8160, 600, 2052, 375, 0,
     "Summe + Produkt dreier zufälliger Tarvo'scher Würfel"},
    {"cmd_2x_1", "2 x tw_x : (tw_y + tw_z)", 8160, 1080, 2055, 375, 3,
     "Das Doppelte eines Würfels zur Summe der beiden übrigen"},
    {"txt_10_90_offs", "0", 8160, 1800, 735, 345, 19, "offset zu 10-90 allgemein"},
    {"cmd_10_90_allgemein", "10-90-Allgem.", 9000, 1800, 1215, 375, 18,
     "9 * 1.Zahl + 2.Zahl + Konstante"},
    {"cmd_0_80", "0 - 80", 8160, 2280, 735, 375, 17, "Zahlen 0 bis 80, mit 2 Würfen, zufällig"},
    {"cmd_0_80_system", "0-80-System", 9000, 2280, 1215, 375, 16,
     "Zahlen 0 bis 80, 2 Würfe | 1. Wurf = 10er, 2. Wurf = 1er | 1. Wurf = 9 : 10er = 2. Wurf, 1er "
     "= 0, 2. Wurf auch 9: 10er = 0, 1er = 0, dh: Zahl = 0 | 1. Wurf = 8: 10er = 0, 1er = 2. Wurf"},
    {"cmd_10_90", "10 - 90", 8160, 2760, 735, 375, 13, "Zahlen 10 bis 90, mit 2 Würfen, zufällig"},
    {"cmd_10_90_system", "10-90-System", 9000, 2760, 1215, 375, 14,
     "Zahlen 10 bis 90, 2 Würfe | 1. Wurf = 10er, 2. Wurf = 1er | 1. Wurf = 9 : 10er = 2. Wurf, "
     "1er "
     "= 0"},
    {"cmd_0_90", "0 - 90", 8160, 3240, 735, 375, 9, "Zahlen 0 bis 90, mit 3 Würfen, zufällig"},
    {"cmd_0_90_system", "0-90-System", 9000, 3240, 1215, 375, 11,
     "0 bis 90, 3 Würfe | 1.:= 10er, 2.:= 1er, 3.:= Pasch mit 1. Wurf: 10er = 0 | 3 gleiche: "
     "Zahl=0 | 1. Wurf = 9: 2. Wurf = 10er, 1er = 0 | alle 3 Würfe 9: Wiederholung"},
    {"cmd_0_99", "0 - 99", 8160, 3720, 735, 375, 2, "Zahlen 0 bis 99, mit 3 Würfen zufällig"},
    {"cmd_0_99_system", "0-99-System", 9000, 3720, 1215, 375, 10,
     "Zahlen 0 bis 99, mit 3 Würfen | 1. Wurf = 10er, 2. Wurf = 1er | gibt es einen Pasch mit "
     "drittem Wurf, ist dieser Wert 0"},
    {"cmd_0_107_system", "0-107-System", 9000, 4200, 1215, 375, 20,
     "Geht aus 0-99 mit Check-Box (alle 3 Würfel)!!! hervor, wenn jeder 7. Wert der zu großen "
     "Häufigkeiten eines Zehner-Blocks durch eine neue Zahl ersetzt wird, zB: aus "
     "12/7+13/7+14/7+16/7+17/7+18/7 wird 0"},
    {"cmd_100_900_system", "100-900-System", 8160, 4680, 2055, 375, 15, "noch nicht ganz fertig"},
    {"cmd_Halt", "halt", 8160, 5760, 975, 615, 7, ""},
    {"cmd_cls", "putzen", 9360, 5760, 972, 612, 4, ""},
    {"txt_Wuerfe", "90000", 4680, 5880, 735, 285, 6,
     "gewünschte Iterationen, können geändert werden"},
    {"txt_Wuerfe_ist", "0", 5640, 5880, 855, 285, 8, "aktuelle Iterationen"},
    {"check_alle_3", "alle 3 Würfel", 6720, 5880, 1212, 192, 5, "Alle drei Würfel kommen dran"},
};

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

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowProperties()
    {
        MainWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("frm_Tarvosche_Wuerfel"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvo'sche Würfel"));
        QCOMPARE(window.minimumSize(), QSize(694, 442));
        QCOMPARE(window.maximumSize(), QSize(694, 442));
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.form().x_offs, 100);
        QCOMPARE(window.form().alle_3, false);
        QCOMPARE(window.form().Skala, 0);
    }

    void controlsFollowTheTable()
    {
        MainWindow window;
        QCOMPARE(int(window.findChildren<QAbstractButton *>().size() +
                     window.findChildren<QLineEdit *>().size()),
                 21);
        for (const Expected &e : kExpected) {
            auto *w = window.findChild<QWidget *>(QString::fromUtf8(e.name));
            QVERIFY2(w, e.name);
            QCOMPARE(captionOf(w), QString::fromUtf8(e.caption));
            // 15 twips to the pixel at 96 dpi.
            const QRect expected(qRound(e.left / 15.0), qRound(e.top / 15.0),
                                 qRound(e.width / 15.0), qRound(e.height / 15.0));
            QCOMPARE(w->geometry(), expected);
            QCOMPARE(w->toolTip(), QString::fromUtf8(e.toolTip));
            if (auto *button = qobject_cast<QPushButton *>(w)) {
                QVERIFY(!button->isDefault());
                QVERIFY(!button->autoDefault());
            }
        }
        auto *offset = window.findChild<QLineEdit *>(QStringLiteral("txt_10_90_offs"));
        QVERIFY(offset->font().bold());
        QCOMPARE(offset->font().pointSize(), 12);
        QCOMPARE(offset->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QVERIFY(!window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"))->isChecked());
    }

    void tabOrderFollowsTheTabIndex()
    {
        MainWindow window;
        QStringList expected(21, QString());
        for (const Expected &e : kExpected)
            expected[e.tab] = QString::fromUtf8(e.name);
        QWidget *w = window.findChild<QWidget *>(expected.first());
        QStringList actual;
        for (int i = 0; i < 21; ++i) {
            actual << w->objectName();
            do
                w = w->nextInFocusChain();
            while (!w->objectName().startsWith(QLatin1String("cmd_")) &&
                   !w->objectName().startsWith(QLatin1String("txt_")) &&
                   !w->objectName().startsWith(QLatin1String("check_")));
        }
        QCOMPARE(actual, expected);
    }

    void checkBoxTogglesOnEveryChange()
    {
        MainWindow window;
        auto *box = window.findChild<QCheckBox *>(QStringLiteral("check_alle_3"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(window.form().alle_3, true);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QCOMPARE(window.form().alle_3, false);
        box->setChecked(true); // the program's own ticking counts too
        QCOMPARE(window.form().alle_3, true);
        box->setChecked(true); // ticking a ticked box changes nothing
        QCOMPARE(window.form().alle_3, true);
    }

    void emblemComesWithExposesOnly()
    {
        MainWindow window;
        window.canvas().Strichbreite(2);
        QVERIFY(!emblemVisible(window.canvas()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(emblemVisible(window.canvas()));
        QCOMPARE(window.canvas().lineWidth(), 1); // the emblem leaves width 1

        // "putzen" clears it, and our own refreshes do not bring it back.
        window.findChild<QPushButton *>(QStringLiteral("cmd_cls"))->click();
        QVERIFY(!emblemVisible(window.canvas()));
        window.canvas().Strichbreite(2);
        window.refreshNow();
        window.repaint();
        QTest::qWait(50);
        QVERIFY(!emblemVisible(window.canvas()));
        QCOMPARE(window.canvas().lineWidth(), 2);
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
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QPushButton *>(QStringLiteral("cmd_2_W"))->click();
        const QPoint bar(int(5100 * 0.629 / 15), int(9100 * 0.5415 / 15));
        QCOMPARE(window.canvas().image().pixel(bar) | 0xff000000, qRgb(255, 255, 0));
        // Hidden and shown again: the window shows the chart as it was.
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.refreshNow();
        const QImage shown = window.grab().toImage();
        QCOMPARE(shown.pixel(bar) | 0xff000000, qRgb(255, 255, 0));
        QCOMPARE(shown.pixel(10, 10) | 0xff000000, kBack);
    }

    void putzenClears()
    {
        MainWindow window;
        window.findChild<QPushButton *>(QStringLiteral("cmd_2_W"))->click();
        window.findChild<QPushButton *>(QStringLiteral("cmd_cls"))->click();
        QImage back(694, 442, QImage::Format_RGB32);
        back.fill(kBack);
        QCOMPARE(window.canvas().image(), back);
        QCOMPARE(window.canvas().textPosition(), QPointF(0, 0));
    }

    void controlsAreFoundByCaptionOrName()
    {
        MainWindow window;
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
