/*
 * Shows the hint on the canvas and waits for either an application-wide mouse press filter or the
 * document's signal; both end in drop, which clears the text.
 */
#include "window/firststart.h"

#include "document/document.h"
#include "window/canvaswidget.h"

#include <QApplication>
#include <QEvent>

FirstStartHint::FirstStartHint(CanvasWidget &canvas, Document &document, QWidget *window)
    : QObject(window), m_canvas(canvas), m_window(window)
{
    m_canvas.setHint(text());
    // Presses go to the child widgets, so a filter on the window alone would miss them.
    qApp->installEventFilter(this);
    connect(&document, &Document::shown, this, &FirstStartHint::drop);
}

const QString &FirstStartHint::text()
{
    static const QString hint = QStringLiteral(
        "So geht es los:\n"
        "• „2 Würfel“, „3 Würfel“, „zufälliger Würfel“ und „2 x tw_x : (tw_y + tw_z)“ zeichnen "
        "exakte Verteilungen.\n"
        "• „0 - 80“, „10 - 90“, „0 - 90“ und „0 - 99“ würfeln zufällig; die Knöpfe "
        "„…-System“ und „10-90-Allgem.“ gehen alle Kombinationen durch.\n"
        "• Rechte Maustaste oder Umschalt+F10 auf dem Bild: mehr (Verlauf, Zahlen, Tempo, "
        "Größe, Drucken).\n"
        "• F1: Hilfe.");
    return hint;
}

void FirstStartHint::drop()
{
    m_canvas.setHint({});
    qApp->removeEventFilter(this);
    // Deferred, because eventFilter still uses this object after drop returns.
    deleteLater();
}

bool FirstStartHint::eventFilter(QObject *watched, QEvent *event)
{
    // The application's filter also sees objects that are no widgets, hence the type check before
    // the cast.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == m_window)
        drop();
    return QObject::eventFilter(watched, event);
}
