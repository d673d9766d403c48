#include "views/messages.h"

#include "canvas/palette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>

void warnPlain(QWidget *parent, const QString &title, const QString &text)
{
    // QMessageBox guesses rich text from the first tag it sees; a typed "<b>" must stay "<b>".
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QLabel *refusalLabel(const QString &objectName, QWidget *parent)
{
    auto *refusal = new QLabel(parent);
    refusal->setObjectName(objectName);
    refusal->setTextFormat(Qt::PlainText);
    refusal->setWordWrap(true);
    markRefused(*refusal, true);
    refusal->hide();
    return refusal;
}

QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

void markRefused(QWidget &text, bool refused)
{
    // A palette that sets nothing takes the window's colours again.
    QPalette colours;
    if (refused)
        colours.setColor(QPalette::WindowText, QColor(palette::kRefusal));
    text.setPalette(colours);
}

void bringToFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

namespace {

// A plain widget's interface whose role follows whether it is a window: "Verlauf" is a window
// of its own or a panel in the main window, and may change between the two.
class WindowOrPanel : public QAccessibleWidget
{
public:
    explicit WindowOrPanel(QWidget *widget) : QAccessibleWidget(widget) {}
    QAccessible::Role role() const override
    {
        return widget()->isWindow() ? QAccessible::Window : QAccessibleWidget::role();
    }
};

QAccessibleInterface *windowOrPanel(const QString &className, QObject *object)
{
    // Asked for the most derived class first: every Qt class of its own (a dialog, a frame, a
    // label) has been answered before a widget's chain reaches plain QWidget.
    if (className == QLatin1String("QWidget") && object && object->isWidgetType())
        return new WindowOrPanel(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void announceWindowsAsWindows()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowOrPanel);
        return true;
    }();
    Q_UNUSED(installed);
}
