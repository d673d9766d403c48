#pragma once

#include <QRectF>

class Canvas;

// The program's emblem: a circle in a triangle with an arrow and an arc, drawn whenever the
// window system exposes the window. Leaves the line width at 1.
void Emblem_zeichnen(Canvas &canvas, float x, float y, float r, int red, int green, int blue);

class QWindow;

// Draws the emblem in its place on the canvas each time the window system exposes `window`
// (its QEvent::Expose), never on the program's own refreshes.
void drawEmblemOnExposes(QWindow &window, Canvas &canvas);
// Where the emblem stands in the picture, in logical pixels: the window's mark, which a printed
// page leaves out.
QRectF emblemArea();
