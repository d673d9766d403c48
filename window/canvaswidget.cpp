#include "window/canvaswidget.h"

#include "canvas/canvas.h"

#include <QPaintEvent>
#include <QPainter>

CanvasWidget::CanvasWidget(const Canvas &canvas, QWidget *parent)
    : QWidget(parent), m_canvas(canvas)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(Canvas::kWidth, Canvas::kHeight);
}

void CanvasWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect target = event->rect();
    const qreal dpr = m_canvas.devicePixelRatio();
    const QRectF source(target.x() * dpr, target.y() * dpr, target.width() * dpr,
                        target.height() * dpr);
    painter.drawImage(QRectF(target), m_canvas.image(), source);
}
