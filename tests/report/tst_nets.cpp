// The dice nets: one A4 page of vectors, each face's value in large type over its die's name,
// the faces of each die in its own net, cubes of 4 cm. Read back with poppler.

#include "report/nets.h"
#include "support/duels.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <set>

Q_DECLARE_METATYPE(support::Faces)

namespace {

struct Word
{
    QString text;
    double left, top, right, bottom;
    double middle() const { return (left + right) / 2; }
    double height() const { return bottom - top; }
};

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

std::vector<Word> wordsOf(const QString &pdf)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)<"));
    std::vector<Word> words;
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    for (const QRegularExpressionMatch &m : word.globalMatch(html))
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    return words;
}

} // namespace

class TestNets : public QObject
{
    Q_OBJECT

private slots:
    void eachNetShowsItsDiesFaces_data()
    {
        QTest::addColumn<support::Faces>("faces");
        QTest::addColumn<QString>("line");
        QTest::addRow("the program's own")
            << support::kOwn
            << "Die Würfel des Programms: III: 1 2 5 6 7 9 · IV: 1 3 4 5 8 9 · V: 2 3 4 6 7 8";
        QTest::addRow("dice of one's own")
            << support::kTurning
            << "Eigene Würfel: III: 4 4 4 4 4 9 · IV: 2 2 2 7 7 7 · V: 1 5 5 5 5 5";
    }

    void eachNetShowsItsDiesFaces()
    {
        QFETCH(support::Faces, faces);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString path = dir.filePath("netze.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(nets::pdf(support::toFaces(faces)));
        file.close();

        const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
        // Lines and letters only: the list of images is its two heading lines.
        const QByteArray images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
        QCOMPARE(images.trimmed().count('\n'), 1);
        const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {path, "-"}));
        QVERIFY2(text.simplified().contains(line), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Kantenlänge 4 cm")));

        // Each large value with the name under it on its face.
        const std::vector<Word> words = wordsOf(path);
        std::map<QString, std::multiset<int>> shown;
        std::vector<Word> values;
        for (const Word &value : words) {
            if (value.height() < 30)
                continue;
            values.push_back(value);
            const Word *name = nullptr;
            for (const Word &w : words)
                if (w.height() < 15 && std::abs(w.middle() - value.middle()) < 20 &&
                    w.top > value.bottom && w.top - value.bottom < 60)
                    name = &w;
            QVERIFY2(name, qPrintable(value.text));
            shown[name->text].insert(value.text.toInt());
        }
        QCOMPARE(values.size(), std::size_t(18));
        const char *const names[] = {"III", "IV", "V"};
        for (std::size_t d = 0; d < 3; ++d)
            QCOMPARE(shown[QString::fromLatin1(names[d])],
                     std::multiset<int>(faces[d].begin(), faces[d].end()));

        // Faces side by side are 4 cm apart, centre to centre; none come nearer.
        const double edge = 40.0 / 25.4 * 72.0;
        int besideEachOther = 0;
        for (const Word &a : values)
            for (const Word &b : values) {
                if (&a == &b || std::abs(a.top - b.top) > 1 || b.middle() <= a.middle())
                    continue;
                QVERIFY(b.middle() - a.middle() > edge - 0.5);
                besideEachOther += std::abs(b.middle() - a.middle() - edge) < 0.5;
            }
        QVERIFY(besideEachOther >= 6);
    }

    // Fold lines read as fold lines, cut lines as cut lines, as the PDF's own strokes say
    // (read by a parser of the test's): dashes of 2 mm with gaps of 1 mm, cut square at their
    // ends (a square cap would leave gaps of 0,2 mm), and no solid stroke along a fold, as a
    // tab's base once was.
    void foldLinesAreDashedAndNeverCut()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("netze.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(nets::pdf(support::toFaces(support::kOwn)));
        file.close();
        const QJsonArray strokes =
            QJsonDocument::fromJson(
                run(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(TARVO_TESTS_DIR "/report/pdf_strokes.py"), path}))
                .array();
        QVERIFY(!strokes.isEmpty());
        constexpr double kMillimetre = 72.0 / 25.4;
        struct Segment
        {
            double x1, y1, x2, y2;
        };
        std::vector<Segment> folds, solid;
        for (const QJsonValue &value : strokes) {
            const QJsonObject stroke = value.toObject();
            const QJsonArray dash = stroke[QStringLiteral("dash")].toArray();
            std::vector<Segment> &into = dash.isEmpty() ? solid : folds;
            for (const QJsonValue &s : stroke[QStringLiteral("segments")].toArray()) {
                const QJsonArray xy = s.toArray();
                into.push_back(
                    {xy[0].toDouble(), xy[1].toDouble(), xy[2].toDouble(), xy[3].toDouble()});
            }
            if (dash.isEmpty())
                continue;
            QCOMPARE(stroke[QStringLiteral("cap")].toInt(), 0);
            QCOMPARE(dash.size(), 2);
            QVERIFY2(std::abs(dash[0].toDouble() - 2 * kMillimetre) < 0.3 * kMillimetre,
                     qPrintable(QString::number(dash[0].toDouble() / kMillimetre)));
            QVERIFY2(std::abs(dash[1].toDouble() - 1 * kMillimetre) < 0.3 * kMillimetre,
                     qPrintable(QString::number(dash[1].toDouble() / kMillimetre)));
        }
        QVERIFY(folds.size() >= 3 * 12); // every inner edge and every tab's base, of three nets
        // A solid segment lying along a fold: both its ends on the fold's line, overlapping it.
        const auto along = [](const Segment &a, const Segment &b) {
            const double dx = b.x2 - b.x1, dy = b.y2 - b.y1, length = std::hypot(dx, dy);
            const auto off = [&](double x, double y) {
                return std::abs((x - b.x1) * dy - (y - b.y1) * dx) / length;
            };
            const auto at = [&](double x, double y) {
                return ((x - b.x1) * dx + (y - b.y1) * dy) / length;
            };
            if (off(a.x1, a.y1) > 0.05 || off(a.x2, a.y2) > 0.05)
                return false;
            const double from = std::min(at(a.x1, a.y1), at(a.x2, a.y2)),
                         to = std::max(at(a.x1, a.y1), at(a.x2, a.y2));
            return std::min(to, length) - std::max(from, 0.0) > 0.1;
        };
        for (const Segment &cut : solid)
            for (const Segment &fold : folds)
                QVERIFY2(!along(cut, fold), qPrintable(QStringLiteral("%1,%2 – %3,%4")
                                                           .arg(cut.x1)
                                                           .arg(cut.y1)
                                                           .arg(cut.x2)
                                                           .arg(cut.y2)));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestNets test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_nets.moc"
