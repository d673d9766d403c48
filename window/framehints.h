#pragma once

class QWindow;

// Tells the X11 window manager that `window` keeps its size and offers only to be moved and
// closed, so a manager that reads the standard hints draws a title bar with a close button
// alone and no resize border. Does nothing on other platforms. Call it before the window is
// mapped: a manager reads the hints when it takes the window on.
void declareFixedFrame(QWindow &window);
