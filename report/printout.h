#pragma once

#include "report/figuretable.h"
#include "report/provenance.h"

#include <QByteArray>
#include <QPageLayout>
#include <vector>

class Canvas;
class QPagedPaintDevice;

// The picture on paper or as a PDF: a page with a heading, the picture as vectors across the
// page's width and a line that says what it shows; then, when given, the figures' tables on the
// pages after it. Every page carries its number.
namespace printout {

struct Content
{
    Provenance provenance;
    bool withFigures = false; // the figures' tables on the pages after the picture's
};

// Draws the pages onto a printer or PDF writer whose page layout is set. Returns how many, or 0
// when the device took none of them.
int paint(QPagedPaintDevice &device, const Canvas &canvas, const Content &content);
// The pages as a PDF document, A4 landscape unless another layout is given.
QByteArray pdf(const Canvas &canvas, const Content &content);
QByteArray pdf(const Canvas &canvas, const Content &content, const QPageLayout &layout);

} // namespace printout
