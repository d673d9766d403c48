#include "window/canvaswidget.h"
#include "window/controls.h"
#include "window/framehints.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QWindow>
#include <algorithm>

// Größe: the window, its controls, fonts and picture at the zoom chosen.

void MainWindow::setZoom(int percent, bool remember)
{
    // Only the sizes the menu offers: a settings file may say 137 or 400. Halfway between two,
    // the smaller one.
    percent = *std::min_element(kZoomSteps.begin(), kZoomSteps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
    if (remember)
        m_settings.setZoom(percent);
    for (QAction *choice : m_zoomActions->actions())
        choice->setChecked(choice->data().toInt() == percent);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    const qreal zoom = percent / 100.0;
    setFont(controls::standardFont(zoom));
    for (const controls::Control &control : controls::kControls)
        controls::place(*findChild<QWidget *>(QString::fromUtf8(control.name)), control, zoom);
    canvas().setDevicePixelRatio(m_screenRatio * zoom);
    m_canvasWidget->setZoom(zoom);
    canvas().takeDirty(); // all of it is shown anew
    layoutWindow();
}

void MainWindow::stepZoom(int direction)
{
    const auto next = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [this](int step) { return step > m_zoom; });
    const auto before = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                     [this](int step) { return step < m_zoom; });
    if (direction > 0 && next != kZoomSteps.end())
        setZoom(*next, true);
    else if (direction < 0 && before != kZoomSteps.rend())
        setZoom(*before, true);
}
