#include "views/messages.h"

#include <QMessageBox>

void warnPlain(QWidget *parent, const QString &title, const QString &text)
{
    // QMessageBox guesses rich text from the first tag it sees; a typed "<b>" must stay "<b>".
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void bringToFront(QWidget &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}
