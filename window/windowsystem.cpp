#include "window/windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_connection_t *x11Connection()
{
    if (!qGuiApp)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Watches the X events for the window manager's WM_DELETE_WINDOW to the window while a modal
// dialog blocks it. Removed from the application when the window goes (it is the window's child,
// and a native event filter takes itself out when it is destroyed).
class CloseRequests : public QObject, public QAbstractNativeEventFilter
{
public:
    CloseRequests(QWidget &window, xcb_atom_t protocols, xcb_atom_t deleteWindow)
        : QObject(&window), m_window(&window), m_protocols(protocols), m_deleteWindow(deleteWindow)
    {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t" || !m_window)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *client = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (client->format != 32 || client->type != m_protocols ||
            client->data.data32[0] != m_deleteWindow ||
            client->window != static_cast<xcb_window_t>(m_window->internalWinId()))
            return false;
        // Unblocked, Qt delivers the close itself.
        if (!QApplication::activeModalWidget())
            return false;
        // Not from inside the X event handling: the dialogs' own event loops end once this
        // returns to them.
        QMetaObject::invokeMethod(
            m_window,
            [window = m_window] {
                // Bounded: a dialog that refused to go would otherwise be asked for ever.
                for (int i = 0; i < 32; ++i) {
                    QWidget *modal = QApplication::activeModalWidget();
                    if (!modal)
                        break;
                    if (auto *dialog = qobject_cast<QDialog *>(modal))
                        dialog->reject();
                    else
                        modal->close();
                }
                if (window)
                    window->close();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    QPointer<QWidget> m_window;
    xcb_atom_t m_protocols;
    xcb_atom_t m_deleteWindow;
};

} // namespace

DisplayConnection::DisplayConnection() : m_connection(x11Connection()) {}

bool DisplayConnection::lost() const
{
    return m_connection &&
           xcb_connection_has_error(static_cast<xcb_connection_t *>(m_connection)) != 0;
}

void honourCloseRequests(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE)
        return;
    qApp->installNativeEventFilter(new CloseRequests(window, protocols, deleteWindow));
}
