#pragma once

class QWidget;

// What the program needs from the X11 window system beyond what Qt offers. On other platforms
// these do nothing.

// The application's connection to the X server, to ask whether it has broken (the server ended,
// or the client was killed off it). Qt then warns and ends the program itself; this lets the
// program say so in its own words and with its own status first. Make it once the application
// exists, and let it go before the application does.
class DisplayConnection
{
public:
    DisplayConnection();
    bool lost() const;

private:
    void *m_connection = nullptr;
};

// Closes `window` when the window manager asks it to close, also while a modal dialog of the
// program is open: Qt drops the request for a window that a modal dialog blocks. The dialogs are
// cancelled first, innermost first, and then the window closes as on any other close.
void honourCloseRequests(QWidget &window);
