#pragma once

#include "report/provenance.h"
#include "window/barindex.h"

#include <QElapsedTimer>
#include <QWidget>
#include <optional>
#include <vector>

class Canvas;

// Shows the canvas's retained image; a repaint only copies the part that needs it. On top of the
// image, never into it, it draws the bar cursor and, when asked, the expected height of every
// bar. The bar cursor follows the mouse, and Left, Right, Home and End when the canvas has the
// keyboard focus; its figures show as a tooltip and are the canvas's accessible description.
class CanvasWidget : public QWidget
{
    Q_OBJECT

public:
    CanvasWidget(const Canvas &canvas, QWidget *parent);

    // What the canvas shows and the figures behind it. Called again with new counts while a run
    // goes on; the current bar stays. `countsOnly`: a run's new counts, told at a reader's pace
    // rather than at every refresh. An empty snapshot is "putzen".
    void setSnapshot(const Snapshot &shown, bool countsOnly = false);
    // Nothing shown has figures any more ("putzen").
    void clearFigures();
    const Figures &figures() const { return m_shown.figures; }

    // How much larger than the picture's own size the widget shows it: 1 is 694 x 442. The
    // picture, its overlays, the hit tests and the tooltips all follow.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }

    // Shows the part of the picture drawn anew, a rectangle of the picture's own pixels.
    void updatePicture(const QRect &picture) { update(toWidget(picture)); }

    void setExpectationShown(bool on);
    bool expectationShown() const { return m_expectation; }

    // A note over the picture, never in it: what a slow run did last and what it waits for.
    // Empty: none. A screen reader hears it first.
    void setNote(const QString &note);
    const QString &note() const { return m_note; }

    // A hint over the empty picture, never in it, for a first start: what to press. Empty:
    // none. Word-wrapped in the picture's free part; a screen reader hears it.
    void setHint(const QString &hint);
    const QString &hint() const { return m_hint; }
    // Where the hint stands, in the widget's pixels; empty without one.
    QRect hintRect() const;

    using BarRef = BarIndex::Ref;
    std::optional<BarRef> currentBar() const;
    // The bar whose column holds this point (the widget's pixels), if any.
    std::optional<BarRef> barAt(QPoint point) const;
    // Makes the bar under this point current, as the mouse does.
    void pointAt(QPoint point);
    // The current bar's figures, or an empty text.
    QString currentText() const;
    // Where the current bar stands: its foot and top, in the widget's pixels.
    QRect currentBarRect() const;

signals:
    void contextMenuRequested(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    using Bar = BarIndex::Bar;

    void setCurrent(std::optional<int> index, bool showTip);
    void announce();
    void showTip();
    void keepTipOffPointer();
    // Where the bar stands, in the picture's own pixels.
    QRect barRect(const Bar &bar) const;
    // The current bar's rectangle in the picture's own pixels, or an empty one.
    QRect currentPictureRect() const;
    // What the bar cursor's outline covers, in the widget's pixels.
    QRect cursorArea() const;
    // A rectangle of the picture's own pixels as the widget's pixels that cover it.
    QRect toWidget(const QRect &picture) const;
    double expectedCount(const Series &series, int value) const;
    // Where the expectation mark of a bar stands, in logical pixels.
    QPoint markAt(const Bar &bar) const;
    // What the bar cursor and the expectation marks cover, in the widget's pixels.
    QRect overlayRect() const;
    // Where the note stands, in the widget's pixels.
    QRect noteRect() const;
    // The room between the hint's box and its text, as large as the zoom makes it.
    int hintPadding() const;

    const Canvas &m_canvas;
    Snapshot m_shown;
    BarIndex m_index;
    std::optional<int> m_current;
    bool m_hovering = false;
    bool m_expectation = false;
    qreal m_zoom = 1.0;
    QString m_note;
    QString m_hint;
    QElapsedTimer m_sinceAnnounced;
};
