/*
 * Works out window positions without touching a window. beside tries four sides in turn and falls
 * back on onScreen; besideShrinking asks it at full size first, then at a reduced or the smallest
 * size if the result overlaps the main window or leaves the screen.
 */
#include "window/placement.h"

#include <algorithm>
#include <array>

namespace placement {

QPoint beside(const QRect &main, const QSize &size, const QRect &screen)
{
    const int w = size.width(), h = size.height();
    // Aligned with the main window's top (or left) edge, as far as the screen allows.
    const int top =
        std::clamp(main.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - h));
    const int left =
        std::clamp(main.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - w));
    struct Side
    {
        QPoint at;
        int room; // how much of the window's width or height fits
        int wanted;
    };
    // QRect's right() is left + width - 1: on a screen from 0 to 1919, a main window ending at 899
    // leaves 1919 - 899 = 1020 pixels.
    const std::array<Side, 4> sides{{
        {{main.right() + 1, top}, screen.right() - main.right(), w},
        {{main.left() - w, top}, main.left() - screen.left(), w},
        {{left, main.bottom() + 1}, screen.bottom() - main.bottom(), h},
        {{left, main.top() - h}, main.top() - screen.top(), h},
    }};
    for (const Side &side : sides)
        if (side.room >= side.wanted)
            return side.at;
    // Compared by share, not pixels: 300 of 600 (0.5) beats 320 of 800 (0.4).
    const Side &roomiest =
        *std::max_element(sides.begin(), sides.end(), [](const Side &a, const Side &b) {
            return double(a.room) / a.wanted < double(b.room) / b.wanted;
        });
    return onScreen(QRect(roomiest.at, size), screen);
}

QRect besideShrinking(const QRect &main, const QSize &size, const QSize &smallest,
                      const QRect &screen)
{
    const QRect whole(beside(main, size, screen), size);
    if (!whole.intersects(main) && screen.contains(whole))
        return whole;
    // The room right, left, below and above the main window, each as large as the screen is
    // across it.
    const std::array<QRect, 4> rooms{{
        QRect(QPoint(main.right() + 1, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(main.left() - 1, screen.bottom())),
        QRect(QPoint(screen.left(), main.bottom() + 1), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(screen.right(), main.top() - 1)),
    }};
    // A main window at the screen's edge leaves an invalid rectangle there, counted as no room.
    const auto area = [](const QRect &r) {
        return r.isValid() ? qint64(r.width()) * r.height() : 0;
    };
    const QRect room =
        *std::max_element(rooms.begin(), rooms.end(),
                          [&](const QRect &a, const QRect &b) { return area(a) < area(b); });
    // Each dimension is cut separately: 800 x 600 in a room of 640 x 1080 becomes 640 x 600.
    const QSize fitted = size.boundedTo(room.size());
    if (fitted.width() < smallest.width() || fitted.height() < smallest.height())
        return {beside(main, smallest, screen), smallest};
    return {onScreen(QRect(beside(main, fitted, screen), fitted), screen), fitted};
}

QPoint onScreen(const QRect &frame, const QRect &screen)
{
    // For a frame wider than the screen, std::max keeps the upper bound from falling below the
    // lower, which std::clamp forbids.
    const int x = std::clamp(frame.left(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - frame.height()));
    return {x, y};
}

} // namespace placement
