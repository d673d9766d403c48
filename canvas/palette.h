#pragma once

#include <QtGui/qrgb.h>
#include <array>

// Every colour the program draws with, named once.
namespace palette {

inline constexpr QRgb kBack = qRgb(192, 192, 192); // the canvas, and the window behind it
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kBlue = qRgb(0, 0, 255);
inline constexpr QRgb kYellow = qRgb(255, 255, 0);
inline constexpr QRgb kCyan = qRgb(0, 255, 255);
inline constexpr QRgb kLightGreen = qRgb(0, 255, 0);    // live bars while "alle 3 Würfel" is on
inline constexpr QRgb kDarkGreen = qRgb(0, 120, 0);     // grids, chart axes, live bars otherwise
inline constexpr QRgb kExpectation = qRgb(128, 0, 128); // marks of the expected bar heights
// The faces of the printed dice nets, one tint per die (III, IV, V), and their glue tabs.
inline constexpr std::array<QRgb, 3> kNetFaces{qRgb(255, 228, 228), qRgb(226, 246, 226),
                                               qRgb(226, 236, 255)};
inline constexpr QRgb kGlueTab = qRgb(215, 215, 215);

// The text colours, chosen by index: the classic sixteen-entry console palette.
inline constexpr std::array<QRgb, 16> kConsole{
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

} // namespace palette
