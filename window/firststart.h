#pragma once

#include <QObject>

class CanvasWidget;
class Document;
class QWidget;

// What the empty picture says at a first start, drawn by the canvas widget over the picture:
// which buttons draw, which run, where more is. It goes at the first click anywhere in the window
// or once anything is drawn, and deletes itself then.
class FirstStartHint : public QObject
{
    Q_OBJECT

public:
    // Shown at once over the canvas of `window`.
    FirstStartHint(CanvasWidget &canvas, Document &document, QWidget *window);
    static const QString &text();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drop();

    CanvasWidget &m_canvas;
    QWidget *m_window;
};
