#include "report/nets.h"

#include "canvas/palette.h"
#include "dice/faces.h"
#include "report/figuretext.h"
#include "report/printout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <array>

namespace nets {

namespace {

// The three nets laid out on a grid of 5 mm: a face is 8 steps wide, a tab one step deep. The
// layout was searched so that the nets interlock, every tab has the room it needs and none
// comes nearer than 5 mm to another net or its tabs, on a page of 190 × 270 mm below the heading.
constexpr double kStep = 5.0;
constexpr int kFace = 8;
constexpr double kLeft = 10.0, kTop = 17.0; // where the grid starts on the page, in mm

enum Side { Right, Down, Left, Up };

struct Cell
{
    int x, y; // in faces, from the net's corner
};

struct Tab
{
    int face; // index into the net's cells
    Side side;
};

struct Net
{
    int x, y; // the net's corner on the grid, in steps
    std::array<Cell, 6> cells;
    std::array<Tab, 7> tabs; // one of each pair of edges that meet when folded
};

constexpr std::array<Net, 3> kNets{{
    // III, at the top
    {4,
     1,
     {{{0, 1}, {0, 2}, {1, 1}, {2, 0}, {2, 1}, {3, 0}}},
     {{{1, Left}, {0, Left}, {4, Right}, {2, Up}, {1, Right}, {0, Up}, {4, Down}}}},
    // IV, in the middle
    {1,
     19,
     {{{0, 1}, {0, 2}, {1, 1}, {2, 0}, {2, 1}, {3, 0}}},
     {{{1, Left}, {0, Left}, {4, Right}, {2, Up}, {2, Down}, {0, Up}, {1, Down}}}},
    // V, at the bottom
    {3,
     29,
     {{{0, 2}, {1, 1}, {1, 2}, {2, 1}, {3, 0}, {3, 1}}},
     {{{4, Up}, {0, Left}, {3, Up}, {2, Down}, {2, Right}, {1, Left}, {0, Down}}}},
}};

QRectF faceRect(const Net &net, const Cell &cell)
{
    return {kLeft + kStep * (net.x + kFace * cell.x), kTop + kStep * (net.y + kFace * cell.y),
            kStep * kFace, kStep * kFace};
}

// The edge of a face on one side, from one end to the other going round the face clockwise.
QLineF edgeOf(const QRectF &face, Side side)
{
    switch (side) {
    case Right:
        return {face.topRight(), face.bottomRight()};
    case Down:
        return {face.bottomRight(), face.bottomLeft()};
    case Left:
        return {face.bottomLeft(), face.topLeft()};
    case Up:
        break;
    }
    return {face.topLeft(), face.topRight()};
}

bool hasNeighbour(const Net &net, const Cell &cell, Side side)
{
    const int dx = side == Right ? 1 : side == Left ? -1 : 0;
    const int dy = side == Down ? 1 : side == Up ? -1 : 0;
    for (const Cell &other : net.cells)
        if (other.x == cell.x + dx && other.y == cell.y + dy)
            return true;
    return false;
}

// A tab on an edge: a trapezoid one step deep, its ends slanted at 45°, outside the face.
QPolygonF tabOn(const QLineF &edge)
{
    const QPointF along = (edge.p2() - edge.p1()) / edge.length();
    const QPointF out(along.y(), -along.x()); // to the left of going round clockwise: outwards
    return QPolygonF{{edge.p1(), edge.p1() + (along + out) * kStep,
                      edge.p2() + (out - along) * kStep, edge.p2()}};
}

// A font whose letters are this many millimetres high on a painter that draws in millimetres:
// a point size is taken at the device's resolution before the painter scales it.
QFont fontOf(const QPaintDevice &device, double millimetres, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(millimetres * 72.0 / device.logicalDpiY());
    font.setBold(bold);
    return font;
}

void drawNet(QPainter &painter, const Net &net, int die, const dice::Faces &faces)
{
    const QPen cut(QColor(palette::kBlack), 0.3);
    // Fold lines: 2 mm drawn, 1 mm left out, cut square at the ends (a pen's dashes are counted
    // in its widths, and a square cap would close the gaps to 0,2 mm).
    QPen fold(QColor(palette::kBlack), 0.2);
    fold.setCapStyle(Qt::FlatCap);
    fold.setDashPattern({2.0 / 0.2, 1.0 / 0.2});
    // A tab is filled, and cut along its three outer sides; its base is the face's fold line.
    for (const Tab &tab : net.tabs) {
        const QPolygonF outline =
            tabOn(edgeOf(faceRect(net, net.cells[std::size_t(tab.face)]), tab.side));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(palette::kGlueTab));
        painter.drawPolygon(outline);
        painter.setPen(cut);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(outline);
    }

    const QString name = QString::fromLatin1(dice::dieName(die));
    for (std::size_t i = 0; i < net.cells.size(); ++i) {
        const QRectF face = faceRect(net, net.cells[i]);
        painter.fillRect(face, QColor(palette::kNetFaces[std::size_t(die - 1)]));
        for (const Side side : {Right, Down, Left, Up}) {
            bool tabbed = false;
            for (const Tab &tab : net.tabs)
                tabbed = tabbed || (tab.face == int(i) && tab.side == side);
            const bool inside = hasNeighbour(net, net.cells[i], side);
            painter.setPen(inside || tabbed ? fold : cut);
            painter.drawLine(edgeOf(face, side));
        }
        const int value = faces.value(die, int(i) + 1);
        QFont number = fontOf(*painter.device(), 20.0, true);
        number.setUnderline(value == 6 || value == 9); // so that 6 and 9 are told apart
        painter.setFont(number);
        painter.setPen(QColor(palette::kBlack));
        painter.drawText(face.adjusted(0, 0, 0, -6), Qt::AlignCenter, QString::number(value));
        painter.setFont(fontOf(*painter.device(), 3.5, false));
        painter.drawText(face.adjusted(2, 2, -2, -2), Qt::AlignHCenter | Qt::AlignBottom, name);
    }
}

} // namespace

bool paint(QPagedPaintDevice &device, const dice::Faces &faces)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Millimetres from the paper's corner, so that the cubes come out at their size.
    const double perMillimetre = device.logicalDpiX() / 25.4;
    painter.scale(perMillimetre, device.logicalDpiY() / 25.4);

    painter.setPen(QColor(palette::kBlack));
    painter.setFont(fontOf(*painter.device(), 4.5, true));
    painter.drawText(QRectF(10, 6, 190, 7), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Würfelnetze: III, IV und V"));
    painter.setFont(fontOf(*painter.device(), 3.0, false));
    const QString which = faces == dice::kOwnFaces ? QStringLiteral("Die Würfel des Programms: ")
                                                   : QStringLiteral("Eigene Würfel: ");
    QStringList dice;
    for (int d = 1; d <= 3; ++d)
        dice << QStringLiteral("%1: %2").arg(
            QString::fromLatin1(dice::dieName(d)),
            QString::fromStdString(dice::dieText(faces.dice[std::size_t(d - 1)])));
    painter.drawText(QRectF(10, 13, 190, 5), Qt::AlignLeft | Qt::AlignVCenter,
                     which + dice.join(QStringLiteral(" · ")));

    for (int die = 1; die <= 3; ++die)
        drawNet(painter, kNets[std::size_t(die - 1)], die, faces);

    // The free corner beside the top net takes the instructions.
    painter.setFont(fontOf(*painter.device(), 3.5, false));
    painter.drawText(QRectF(kLeft, kTop + kStep, kStep * 18, kStep * 7),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Entlang der durchgezogenen Linien ausschneiden, an den "
                                    "gestrichelten falten, die grauen Laschen innen ankleben. "
                                    "Kantenlänge 4 cm. Die 6 und die 9 sind unterstrichen. "
                                    "Ohne Skalieren drucken (100 %)."));
    return painter.end();
}

QByteArray pdf(const dice::Faces &faces)
{
    return printout::pdfDocument(
        QStringLiteral("Würfelnetze"),
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()),
        [&](QPagedPaintDevice &device) { paint(device, faces); });
}

} // namespace nets
