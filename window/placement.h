#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window goes on the screen, worked out from rectangles alone.
namespace placement {

// Where a window of `size` (its frame) stands beside `main` (the main window's frame) on the
// screen's available area: right of it if there is room, else left, else below, else above; if
// nowhere fits whole, on the side with the most room, kept on the screen.
QPoint beside(const QRect &main, const QSize &size, const QRect &screen);

// Where a window that may shrink goes beside `main`: at `size` where that fits whole on a side
// (as `beside`), else made smaller, down to `smallest`, to fit the side with the most room; a
// window that fits nowhere even so is placed as `beside` places it, at `smallest`.
QRect besideShrinking(const QRect &main, const QSize &size, const QSize &smallest,
                      const QRect &screen);

// The top left corner that keeps `frame` on the screen's available area: moved, never resized;
// a frame larger than the screen keeps its top left corner on it, so its title bar can be
// reached.
QPoint onScreen(const QRect &frame, const QRect &screen);

} // namespace placement
