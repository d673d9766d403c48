#pragma once

// What the window tests share: pressing a control, a canvas point's pixel, what a screen reader
// is told.

#include "window/canvaswidget.h"
#include "window/mainwindow.h"

#include <QAbstractButton>
#include <QPoint>

namespace support {

// Canvas units to the logical pixel that holds them.
inline QPoint pixel(double x, double y)
{
    return {int(x * 0.629 / 15), int(y * 0.5415 / 15)};
}

inline void press(MainWindow &window, const QString &caption)
{
    qobject_cast<QAbstractButton *>(window.findControl(caption))->click();
}

inline QString describe(MainWindow &window)
{
    return window.canvasWidget().accessibleDescription();
}

} // namespace support
