#pragma once

class Canvas;

// The program's emblem: a circle in a triangle with an arrow and an arc, drawn whenever the
// window system exposes the window. Leaves the line width at 1.
void Emblem_zeichnen(Canvas &canvas, float x, float y, float r, int red, int green, int blue);
