// What every window beside the main window does alike, tested once on a window of the test's
// own: Esc closes a window but not a panel, the program's font reaches it, a file that cannot be
// written is said and nothing is left, and its page comes out as a PDF.

#include "views/sidewindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class Probe : public SideWindow
{
public:
    explicit Probe(QWidget *owner = nullptr)
        : SideWindow({QStringLiteral("Proben"), QStringLiteral("tarvo-proben"),
                      QStringLiteral("&Speichern…"), QString(), QStringLiteral("btn_Speichern"),
                      QStringLiteral("&Drucken…"), QStringLiteral("Als &PDF speichern…")},
                     owner)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(makeButtons());
    }
    QString title() const override { return QStringLiteral("Probe der Seite"); }
    int fontsFollowed = 0;

protected:
    QStringList pageLines() const override { return {QStringLiteral("Erste Zeile der Probe")}; }
    void paintFigures(QPainter &painter, const QRectF &area) const override
    {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Figur der Probe"));
    }
    void followFont() override { ++fontsFollowed; }
};

} // namespace

class TestSideWindow : public QObject
{
    Q_OBJECT

private slots:
    void escClosesAWindowButNotAPanel()
    {
        Probe window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());

        QWidget main;
        Probe panel(&main);
        panel.setParent(&main, Qt::Widget);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QSignalSpy asked(&panel, &SideWindow::closeClicked);
        QTest::keyClick(&panel, Qt::Key_Escape);
        // A panel is part of its owner's window: Esc there is the owner's.
        QCOMPARE(asked.size(), 0);
        QVERIFY(panel.isVisible());
        // Its "Schließen" asks its owner, which decides.
        panel.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
        QCOMPARE(asked.size(), 1);
        QVERIFY(panel.isVisible());
    }

    void followsTheProgramsFont()
    {
        Probe window;
        const int before = window.fontsFollowed;
        const QFont font = QApplication::font();
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() * 1.5);
        QApplication::setFont(larger);
        QTRY_VERIFY(window.fontsFollowed > before);
        QCOMPARE(window.font().pointSizeF(), larger.pointSizeF());
        QApplication::setFont(font);
    }

    // "Speichern…" whose file cannot be made says why, and leaves nothing at the path; a window
    // given no file says so too.
    void saveSaysWhyNothingWasWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("proben.csv"));
        Probe window;
        window.setFile([](spreadsheet::Type, QString *error) -> std::optional<QByteArray> {
            *error = QStringLiteral("die Probe ist leer");
            return std::nullopt;
        });
        QStringList warnings;
        int dialogs = 0;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                warnings << box->text();
                box->accept();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                // Named the first time; cancelled when it comes back after the warning.
                if (++dialogs > 1) {
                    QMetaObject::invokeMethod(dialog, "reject");
                    return;
                }
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        answer.start(10);
        window.save();
        answer.stop();
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(QStringLiteral("die Probe ist leer")) &&
                     warnings[0].contains(path),
                 qPrintable(warnings[0]));
        QVERIFY(!QFile::exists(path));

        QString error;
        QVERIFY(!Probe().file(spreadsheet::Type::MachineCsv, &error));
        QVERIFY(!error.isEmpty());
    }

    // The page: its title, its lines and its figures, as a PDF whose title is the page's.
    void pageComesOutAsAPdf()
    {
        Probe window;
        const QByteArray pdf = window.pdf();
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("seite.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        for (const char *expected : {"Probe der Seite", "Erste Zeile der Probe", "Figur der Probe"})
            QVERIFY2(words.contains(QString::fromUtf8(expected)), qPrintable(words));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {file.fileName()});
        QVERIFY(info.waitForFinished());
        QVERIFY(info.readAllStandardOutput().contains("Probe der Seite"));
    }
};

QTEST_MAIN(TestSideWindow)
#include "tst_sidewindow.moc"
