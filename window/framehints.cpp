#include "window/framehints.h"

#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// The Motif window manager hints, the property managers read for a window's functions and
// decorations: flags, functions, decorations, input mode, status.
constexpr const char *kMotifHints = "_MOTIF_WM_HINTS";
constexpr std::uint32_t kHasFunctions = 1u << 0;
constexpr std::uint32_t kHasDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorBorder = 1u << 1;
constexpr std::uint32_t kDecorTitle = 1u << 3;
constexpr std::uint32_t kDecorMenu = 1u << 4;

} // namespace

void declareFixedFrame(QWindow &window)
{
    // Qt writes these hints itself when it creates the window, but always declares it
    // resizable, with resize handles, whatever its size limits say. Written afterwards, ours
    // stand: nothing here changes the window's flags again, which is when Qt would rewrite them.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto windowId = static_cast<xcb_window_t>(window.winId());

    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        connection, 0, static_cast<std::uint16_t>(std::strlen(kMotifHints)), kMotifHints);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    if (!atom)
        return;

    const std::array<std::uint32_t, 5> hints{kHasFunctions | kHasDecorations,
                                             kFunctionMove | kFunctionClose,
                                             kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, atom->atom, atom->atom, 32,
                        hints.size(), hints.data());
    xcb_flush(connection);
}
