/*
 * Turns the exact duels of the three dice into arrows, and draws them as a circle of nodes with
 * the winners' shares. The free functions do the work without a widget: arrows() computes,
 * arrowsText() puts the result into words, and paint() draws on whatever painter it is given. The
 * widget keeps the arrows, the highlighted pair and the pairs whose lead has shown, and hands all
 * three to paint(). setDuels() starts afresh and drops the shown pairs, so setShown() belongs
 * after it.
 */
#include "views/duelcircle.h"

#include "canvas/palette.h"
#include "report/figuretext.h"
#include "report/numbers.h"
#include "rules/statistics.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <array>

namespace duelcircle {

namespace {

// Where each die stands, as a share of the area: III on top, IV below right, V below left, so
// the circle III → IV → V → III runs clockwise.
QPointF nodeAt(const QRectF &area, int die)
{
    // Indexed by die. Entry 0 is no die but the middle from which paint() finds the outer side of
    // a line. In an area of 200 by 200 at the origin, die 2 stands at (160, 156).
    static constexpr std::array<QPointF, 4> kPlaces{
        {{0.5, 0.55}, {0.5, 0.2}, {0.8, 0.78}, {0.2, 0.78}}};
    const QPointF at = kPlaces[std::size_t(die)];
    return {area.left() + at.x() * area.width(), area.top() + at.y() * area.height()};
}

// Order does not count: an arrow runs from winner to loser, while a pair may name its dice the
// other way round.
bool isPair(const Arrow &arrow, const duel::Pair &pair)
{
    return (arrow.winner == pair.first && arrow.loser == pair.second) ||
           (arrow.winner == pair.second && arrow.loser == pair.first);
}

} // namespace

std::vector<Arrow> arrows(const dice::Faces &faces, int throws)
{
    std::vector<Arrow> result;
    for (const rules::Duel &d : rules::duels(faces, throws)) {
        // Duels with the nine-valued die get no arrow. Of a pair listed both ways, the one with
        // the lower die first is kept, so no pair is drawn twice.
        if (d.die == dice::kNineValued || d.opponent == dice::kNineValued || d.die > d.opponent)
            continue;
        Arrow arrow;
        arrow.total = d.total();
        arrow.even = d.wins == d.losses;
        // Turns the duel round when the opponent is ahead: with 10 wins and 15 losses the opponent
        // becomes the winner with 15. At equal counts the lower die stands as winner, and `even`
        // tells the readers not to call it one.
        const bool first = d.wins >= d.losses;
        arrow.winner = first ? d.die : d.opponent;
        arrow.loser = first ? d.opponent : d.die;
        arrow.wins = first ? d.wins : d.losses;
        result.push_back(arrow);
    }
    return result;
}

QString arrowsText(const std::vector<Arrow> &arrows)
{
    QStringList lines;
    for (const Arrow &a : arrows) {
        const QString w = figuretext::dieText(a.winner), l = figuretext::dieText(a.loser);
        lines << (a.even ? QStringLiteral("%1 und %2 sind gleich stark (je %3).")
                               .arg(w, l, numbers::percent(double(a.wins) / double(a.total)))
                         : QStringLiteral("%1 schlägt %2 mit %3.")
                               .arg(w, l, numbers::percent(double(a.wins) / double(a.total))));
    }
    return lines.join(QLatin1Char(' '));
}

// Lines and labels come first, the nodes last and so on top. The painter's state is saved and
// restored, so the caller gets back its own pen, brush and font.
void paint(QPainter &painter, const QRectF &area, const std::vector<Arrow> &arrows,
           std::optional<duel::Pair> highlighted, const QFont &font,
           const std::vector<duel::Pair> &shown)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont large = font;
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead, by the
    // same 1.6: 15 pixels become 24.
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 1.6);
    else
        large.setPixelSize(large.pixelSize() * 8 / 5);
    large.setBold(true);
    const qreal radius = std::min(area.width(), area.height()) * 0.11;
    const QColor plain(0x40, 0x40, 0x40);

    for (const Arrow &a : arrows) {
        const bool clear = std::any_of(shown.begin(), shown.end(),
                                       [&a](const duel::Pair &pair) { return isPair(a, pair); });
        // A shown lead lights the arrow for good, the highlight only while its pair is set. Where
        // both hold, the colour of the shown lead wins.
        const bool lit = clear || (highlighted && isPair(a, *highlighted));
        const QColor accent(clear ? palette::kCircleShown : palette::kCircleThrown);
        const QPointF from = nodeAt(area, a.winner), to = nodeAt(area, a.loser);
        const QLineF whole(from, to);
        const QPointF unit = (to - from) / whole.length();
        // The line runs from edge to edge of the nodes. It stops 2 short of the loser's, so that
        // its flat end stays behind the tip of the head, which touches the node.
        const QPointF start = from + unit * radius, end = to - unit * (radius + 2);
        QPen pen(lit ? accent : plain, lit ? radius * 0.12 : radius * 0.05);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(start, a.even ? to - unit * radius : end);
        if (!a.even) {
            // The head: a filled triangle at the loser's node.
            const QPointF normal(-unit.y(), unit.x());
            const qreal length = radius * 0.55, half = radius * 0.28;
            QPainterPath head;
            head.moveTo(end + unit * 2);
            head.lineTo(end - unit * length + normal * half);
            head.lineTo(end - unit * length - normal * half);
            head.closeSubpath();
            painter.fillPath(head, lit ? accent : plain);
        }
        // The winner's exact share beside the middle of the line, on its outer side.
        const QPointF middle = (from + to) / 2;
        const QPointF centre = nodeAt(area, 0);
        // For III and IV the middle lies at (0.65, 0.49) of the area, above the centre, and the
        // label moves out to the upper right. For IV and V it lies at (0.5, 0.78), below it, so
        // the direction is turned to point up.
        QPointF outward = middle - centre;
        const qreal away = std::hypot(outward.x(), outward.y());
        outward = away > 0 ? outward / away : QPointF(0, -1);
        // Outside the triangle beside its upper sides, inside it above its lowest one: the
        // diagram keeps to its area.
        if (middle.y() > centre.y())
            outward = -outward;
        const QString label = a.even ? QStringLiteral("gleich stark")
                                     : numbers::percent(double(a.wins) / double(a.total));
        QFont labelFont = font;
        labelFont.setBold(lit);
        painter.setFont(labelFont);
        // Measured for the device painted on, so the box fits the text on a page as well as on the
        // screen.
        const QFontMetricsF metrics(labelFont, painter.device());
        QRectF box(0, 0, metrics.horizontalAdvance(label) + 6, metrics.height() + 2);
        box.moveCenter(middle + outward * (metrics.height() * 1.2));
        painter.fillRect(box, QColor::fromRgba(palette::kCircleLabel));
        painter.setPen(lit ? accent : plain);
        painter.drawText(box, Qt::AlignCenter, label);
    }
    for (int die = 1; die <= 3; ++die) {
        const QPointF at = nodeAt(area, die);
        // Nodes follow the highlighted pair alone; a shown lead lights its arrow but not its dice.
        const bool lit = highlighted && (highlighted->first == die || highlighted->second == die);
        painter.setPen(QPen(lit ? QColor(palette::kCircleThrown) : plain, lit ? 3 : 1.5));
        painter.setBrush(QColor(lit ? palette::kCircleLit : palette::kCircleNode));
        painter.drawEllipse(at, radius, radius);
        painter.setFont(large);
        painter.setPen(QColor(palette::kBlack));
        painter.drawText(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius),
                         Qt::AlignCenter, figuretext::dieText(die));
    }
    painter.restore();
}

} // namespace duelcircle

DuelCircle::DuelCircle(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bild_Kreis"));
    setAccessibleName(QStringLiteral("Kreis der Würfel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 160);
}

// The shown pairs belong to the old duels and go with them, also from the description. The
// highlighted pair stays.
void DuelCircle::setDuels(const dice::Faces &faces, int throws)
{
    m_arrows = duelcircle::arrows(faces, throws);
    m_shown.clear();
    setAccessibleDescription(duelcircle::arrowsText(m_arrows));
    update();
}

void DuelCircle::setHighlighted(std::optional<duel::Pair> pair)
{
    if (pair == m_highlighted)
        return;
    m_highlighted = pair;
    update();
}

// The description is built anew from the arrows, so repeated calls do not pile up sentences.
void DuelCircle::setShown(const std::vector<duel::Pair> &pairs)
{
    if (pairs == m_shown)
        return;
    m_shown = pairs;
    QString text = duelcircle::arrowsText(m_arrows);
    for (const duel::Pair &pair : pairs)
        text += QStringLiteral(" %1 hat seinen Vorsprung gezeigt.")
                    .arg(figuretext::dieText(pair.first) + QStringLiteral(" gegen ") +
                         figuretext::dieText(pair.second));
    setAccessibleDescription(text);
    update();
}

// Grows with the font: a line height of 15 gives 240 by 240.
QSize DuelCircle::sizeHint() const
{
    const int side = fontMetrics().height() * 16;
    return {side, side};
}

void DuelCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The largest square that fits, centred, keeps the triangle's shape: a widget of 300 by 200
    // paints into 200 by 200 from x = 50.
    const qreal side = std::min(width(), height());
    const QRectF area((width() - side) / 2, (height() - side) / 2, side, side);
    duelcircle::paint(painter, area, m_arrows, m_highlighted, font(), m_shown);
}
