#pragma once

#include "report/figuretable.h"
#include "report/provenance.h"

#include <QByteArray>
#include <QPageLayout>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <vector>

class Canvas;
class QFont;
class QPagedPaintDevice;
class QPainter;

// The picture on paper or as a PDF: a page with a heading, the part of the picture that is drawn
// as vectors across the page's width, a line that says what it shows and a legend that says
// what the bars, their colours, the axis and the rule mean; then, when given, the figures'
// tables on the pages after it. Every page carries its number.
namespace printout {

struct Content
{
    Provenance provenance;
    bool withFigures = false; // the figures' tables on the pages after the picture's
    // A part of the picture that is the window's, not the figures' (the emblem), in logical
    // pixels: left out of the page.
    QRectF leaveOut;
};

// The part of the picture that is drawn, in logical pixels, with a little room around it:
// leaving out `leaveOut`; the whole picture when nothing is drawn.
QRectF drawnArea(const Canvas &canvas, const QRectF &leaveOut);

// Draws the pages onto a printer or PDF writer whose page layout is set. Returns how many, or 0
// when the device took none of them.
int paint(QPagedPaintDevice &device, const Canvas &canvas, const Content &content);
// One page as the side windows and their batch files print it: the heading in 14 pt bold, the
// lines under it in 10 pt, and the figures drawn by `figures` into the rest of the page.
// Returns false when the device took no page.
bool paintTitledPage(QPagedPaintDevice &device, const QFont &font, const QString &title,
                     const QStringList &lines,
                     const std::function<void(QPainter &, const QRectF &)> &figures);
// A4 landscape with margins of 15 mm: the pages of the figures, the duels and a class's throws.
QPageLayout landscapePage();
// What `paintPages` draws on a PDF writer of this layout and title, as a PDF document.
QByteArray pdfDocument(const QString &title, const QPageLayout &layout,
                       const std::function<void(QPagedPaintDevice &)> &paintPages);
// The pages as a PDF document, A4 landscape unless another layout is given.
QByteArray pdf(const Canvas &canvas, const Content &content);
QByteArray pdf(const Canvas &canvas, const Content &content, const QPageLayout &layout);

} // namespace printout
