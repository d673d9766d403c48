#pragma once

#include <QWidget>

class Canvas;

// Shows the canvas's retained image; a repaint only copies the part that needs it.
class CanvasWidget : public QWidget
{
    Q_OBJECT

public:
    CanvasWidget(const Canvas &canvas, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Canvas &m_canvas;
};
