// Golden figures: the CSV of every chart and every run, with "alle 3 Würfel" off and on, exactly
// as the program gives them for its own dice. Anything that changes how the program counts or
// names its figures shows here first. TARVO_WRITE_GOLDEN=1 writes the files anew instead, for a
// change that means to alter them (and the changelog says so).
#include "report/exports.h"
#include "support/document.h"
#include "window/controls.h"

#include <QFile>
#include <QTest>

namespace {

QString goldenPath(bool alle3)
{
    return QStringLiteral(TARVO_TESTS_DIR "/golden/figures-%1.csv")
        .arg(alle3 ? QStringLiteral("mit-alle-3") : QStringLiteral("ohne-alle-3"));
}

// Every chart and run pressed once, each with the seed 1, its figures under a line naming it.
QByteArray allFigures(bool alle3)
{
    QByteArray out;
    for (const controls::Control &control : controls::kControls) {
        const auto type = control.action.type;
        if (type != controls::Action::Type::Chart && type != controls::Action::Type::Run)
            continue;
        support::DocumentFixture f(false);
        f.document.setAlle3Ticked(alle3);
        f.document.setSeed(1);
        if (type == controls::Action::Type::Chart)
            f.document.drawChart(control.action.chart, QString::fromUtf8(control.caption));
        else
            f.document.startRun(control.action.run);
        f.finish();
        out += "# " + QByteArray(control.caption) + '\n' +
               exports::figuresCsv(f.document.lastResult().figures);
    }
    return out;
}

} // namespace

class TestGolden : public QObject
{
    Q_OBJECT

private slots:
    void figuresAreTheGoldenOnes_data()
    {
        QTest::addColumn<bool>("alle3");
        QTest::addRow("alle 3 Würfel: nein") << false;
        QTest::addRow("alle 3 Würfel: ja") << true;
    }

    void figuresAreTheGoldenOnes()
    {
        QFETCH(bool, alle3);
        const QByteArray figures = allFigures(alle3);
        QFile golden(goldenPath(alle3));
        if (qEnvironmentVariableIntValue("TARVO_WRITE_GOLDEN") == 1) {
            QVERIFY(golden.open(QIODevice::WriteOnly));
            golden.write(figures);
            QSKIP("golden figures written");
        }
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(golden.fileName()));
        const QList<QByteArray> expected = golden.readAll().split('\n');
        const QList<QByteArray> actual = figures.split('\n');
        for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i)
            QVERIFY2(
                expected[i] == actual[i],
                qPrintable(QStringLiteral("line %1: %2 instead of %3")
                               .arg(i + 1)
                               .arg(QString::fromUtf8(actual[i]), QString::fromUtf8(expected[i]))));
        QCOMPARE(actual.size(), expected.size());
    }
};

QTEST_MAIN(TestGolden)
#include "tst_golden.moc"
