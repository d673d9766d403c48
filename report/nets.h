#pragma once

#include "dice/dice.h"

#include <QByteArray>

class QPagedPaintDevice;

// The nets of the dice III, IV and V to cut out, fold and glue: one A4 page, each net with the
// faces of its die in large upright numbers (6 and 9 underlined), the die's name on every face
// along its lower edge, and glue tabs; a cube of 4 cm.
namespace nets {

// The edge of a cube folded from the page, in millimetres.
inline constexpr double kEdge = 40.0;

// Draws the page on a device whose page is A4 portrait, at its true size. Returns false when the
// device took no page.
bool paint(QPagedPaintDevice &device, const dice::Faces &faces);
// The page as a PDF document.
QByteArray pdf(const dice::Faces &faces);

} // namespace nets
