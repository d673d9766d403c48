#include "report/comparison.h"

#include "canvas/palette.h"
#include "report/numbers.h"
#include "report/printout.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace comparison {

namespace {

QString throwsText(int throws)
{
    return QStringLiteral("%1 Würfe").arg(numbers::grouped(throws));
}

// One histogram: its heading, the share axis from 0 to `top`, a bar per value, the exact
// chances as a line over the bars' middles.
void paintStage(QPainter &painter, const QRectF &area, const Comparison &comparison, int throws,
                double top, const QFont &font)
{
    const Stage *stage = comparison.stageAt(throws);
    const QString text = stage ? QStringLiteral("%1 (%2 gezählt)")
                                     .arg(throwsText(throws), numbers::grouped(stage->counted()))
                               : QStringLiteral("%1: noch nicht so weit").arg(throwsText(throws));
    // The heading in bold, made smaller where the histogram is narrow, down to a half.
    QFont heading = font;
    heading.setBold(true);
    // The axes of all four start at the same height, however small a heading became.
    const qreal line = QFontMetricsF(heading, painter.device()).height();
    const qreal wide = QFontMetricsF(heading, painter.device()).horizontalAdvance(text);
    const double shrink = std::max(0.5, area.width() / wide);
    if (wide > area.width() && heading.pointSizeF() > 0)
        heading.setPointSizeF(heading.pointSizeF() * shrink);
    else if (wide > area.width() && heading.pixelSize() > 0)
        heading.setPixelSize(int(heading.pixelSize() * shrink));
    painter.setFont(heading);
    painter.setPen(QColor(palette::kBlack));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.4),
                     Qt::AlignHCenter | Qt::AlignTop, text);

    painter.setFont(font);
    const QFontMetricsF small(font, painter.device());
    const qreal labels = small.horizontalAdvance(QStringLiteral("100 %")) + small.height() * 0.4;
    const QRectF plot(area.left() + labels, area.top() + line * 1.6, area.width() - labels,
                      area.height() - line * 1.6 - small.height() * 1.6);
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const auto yOf = [&](double percent) { return plot.bottom() - plot.height() * percent / top; };
    // The axis in round steps, labelled in German figures: 2 in fourths, 1 and 5 in fifths.
    painter.setPen(QPen(QColor(palette::kBand), 0.5));
    const double leading = top / std::pow(10.0, std::floor(std::log10(top) + 1e-9));
    const int steps = std::abs(leading - 2) < 1e-9 ? 4 : 5;
    const int decimals = std::max(0, -int(std::floor(std::log10(top / steps) + 1e-9)));
    for (int i = 0; i <= steps; ++i) {
        const double value = top * i / steps;
        const qreal y = yOf(value);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QColor(palette::kBlack));
        painter.drawText(QRectF(area.left(), y - small.height() / 2, labels - small.height() * 0.3,
                                small.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         numbers::decimal(value, decimals) + QStringLiteral(" %"));
        painter.setPen(QPen(QColor(palette::kBand), 0.5));
    }
    const int values = comparison.last - comparison.first + 1;
    const qreal width = plot.width() / values;
    const auto xOf = [&](int value) {
        return plot.left() + (value - comparison.first + 0.5) * width;
    };
    // The first and the last value under the axis.
    painter.setPen(QColor(palette::kBlack));
    painter.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width() / 2, small.height()),
                     Qt::AlignLeft | Qt::AlignTop, QString::number(comparison.first));
    painter.drawText(QRectF(plot.center().x(), plot.bottom() + 2, plot.width() / 2, small.height()),
                     Qt::AlignRight | Qt::AlignTop, QString::number(comparison.last));
    if (stage && stage->counted() > 0) {
        const double n = double(stage->counted());
        for (int value = comparison.first; value <= comparison.last; ++value) {
            const std::int64_t count =
                std::size_t(value) < stage->counts.size() ? stage->counts[std::size_t(value)] : 0;
            if (count == 0)
                continue;
            const double share = std::min(top, 100.0 * double(count) / n);
            painter.fillRect(QRectF(QPointF(xOf(value) - width * 0.4, yOf(share)),
                                    QPointF(xOf(value) + width * 0.4, plot.bottom())),
                             QColor(palette::kClassBars));
        }
    }
    // The exact chances, one short stroke over each possible value's bar.
    if (comparison.exact.total > 0) {
        painter.setPen(QPen(QColor(palette::kBlack), std::max<qreal>(1.0, width * 0.25)));
        for (int value = comparison.first; value <= comparison.last; ++value) {
            if (comparison.exact.count(value) == 0)
                continue;
            const qreal y = yOf(100.0 * comparison.exact.probability(value).value());
            painter.drawLine(QPointF(xOf(value) - width * 0.45, y),
                             QPointF(xOf(value) + width * 0.45, y));
        }
    }
    painter.setPen(QPen(QColor(palette::kBlack), 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

} // namespace

std::int64_t Stage::counted() const
{
    return std::accumulate(counts.begin(), counts.end(), std::int64_t(0));
}

const Stage *Comparison::stageAt(int throws) const
{
    for (const Stage &stage : stages)
        if (stage.throws == throws)
            return &stage;
    return nullptr;
}

double shareTop(const Comparison &comparison)
{
    double highest = 0;
    for (const Stage &stage : comparison.stages)
        if (const std::int64_t n = stage.counted(); n > 0)
            for (const std::int64_t count : stage.counts)
                highest = std::max(highest, 100.0 * double(count) / double(n));
    for (int value = comparison.first; value <= comparison.last && comparison.exact.total > 0;
         ++value)
        highest = std::max(highest, 100.0 * comparison.exact.probability(value).value());
    if (highest <= 0)
        return 1;
    double top = std::pow(10.0, std::floor(std::log10(highest)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (top * factor >= highest - 1e-9)
            return std::min(100.0, top * factor);
    return 100;
}

void paint(QPainter &painter, const QRectF &area, const Comparison &comparison, const QFont &font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double top = shareTop(comparison);
    const bool row = area.width() > 2.2 * area.height();
    const int columns = row ? 4 : 2, rows = row ? 1 : 2;
    const qreal gap = QFontMetricsF(font, painter.device()).height();
    const qreal w = (area.width() - gap * (columns - 1)) / columns,
                h = (area.height() - gap * (rows - 1)) / rows;
    for (std::size_t i = 0; i < kThrows.size(); ++i) {
        const int c = int(i) % columns, r = int(i) / columns;
        paintStage(painter, QRectF(area.left() + c * (w + gap), area.top() + r * (h + gap), w, h),
                   comparison, kThrows[i], top, font);
    }
    painter.restore();
}

QString title(const Comparison &comparison)
{
    return QStringLiteral("10, 100, 1.000 und 10.000 Würfe im Vergleich: %1")
        .arg(comparison.caption);
}

QByteArray pdf(const Comparison &comparison, const QStringList &lines)
{
    return printout::pdfDocument(
        title(comparison), printout::landscapePage(), [&](QPagedPaintDevice &device) {
            QFont font(QStringLiteral("DejaVu Sans"));
            printout::paintTitledPage(device, font, title(comparison), lines,
                                      [&](QPainter &painter, const QRectF &area) {
                                          QFont text = font;
                                          text.setPointSizeF(10);
                                          paint(painter, area, comparison, text);
                                      });
        });
}

} // namespace comparison
