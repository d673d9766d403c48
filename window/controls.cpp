/*
 * Turns entries of the control table into Qt widgets and sets their geometry and fonts for a zoom
 * factor. A widget is built once at zoom 1, then can be placed again at another zoom, always from
 * the table's own figures, so rounding does not add up. Signals are left for the caller to
 * connect.
 */
#include "window/controls.h"

#include "canvas/palette.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace controls {

namespace {

// Return and Enter press a focused button, as Space does.
class ReturnPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on push buttons alone, which the unchecked cast of `watched` relies on. Returning
    // true ends the event here, so the button does not handle the same key press again.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() != Qt::NoModifier ||
            (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        static_cast<QPushButton *>(watched)->click();
        return true;
    }
};

} // namespace

QFont standardFont(qreal zoom)
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.0 * zoom);
    return font;
}

void place(QWidget &widget, const Control &control, qreal zoom)
{
    // Rounds once, after scaling; left and width are rounded separately.
    const auto scaled = [zoom](int twips) { return qRound(twipsToPixels(twips) * zoom); };
    widget.setGeometry(scaled(control.left), scaled(control.top), scaled(control.width),
                       scaled(control.height));
    if (control.action.type == Action::Type::OffsetBox) {
        QFont offsetFont(QString::fromLatin1(kFontFamily), 12, QFont::Bold);
        offsetFont.setStyleHint(QFont::SansSerif);
        // Replaces the constructor's 12 points: zoom 1.5 gives 18.
        offsetFont.setPointSizeF(12.0 * zoom);
        widget.setFont(offsetFont);
    }
}

QWidget *make(const Control &control, QWidget *parent)
{
    const QString caption = QString::fromUtf8(control.caption);
    QWidget *widget = nullptr;
    switch (control.kind) {
    case Kind::Button: {
        auto *button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        button->setDefault(false);
        // The button is the filter's parent and deletes it.
        button->installEventFilter(new ReturnPresses(button));
        widget = button;
        break;
    }
    case Kind::TextBox:
        widget = new QLineEdit(caption, parent);
        break;
    case Kind::CheckBox: {
        auto *box = new QCheckBox(caption, parent);
        // The box covers the canvas under it, the emblem included.
        box->setAutoFillBackground(true);
        QPalette boxPalette = box->palette();
        // Auto-fill paints with the background role's colour, so that role is set.
        boxPalette.setColor(box->backgroundRole(), QColor(palette::kBack));
        box->setPalette(boxPalette);
        widget = box;
        break;
    }
    }
    widget->setObjectName(QString::fromUtf8(control.name));
    place(*widget, control, 1.0);
    // Reads the first character, so the pointer must not be null.
    if (*control.toolTip)
        widget->setToolTip(QString::fromUtf8(control.toolTip));
    if (control.action.type == Action::Type::OffsetBox)
        static_cast<QLineEdit *>(widget)->setAlignment(Qt::AlignCenter);
    return widget;
}

} // namespace controls
