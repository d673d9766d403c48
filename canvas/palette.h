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

// The windows beside the picture.
inline constexpr QRgb kNoteBack = qRgb(255, 255, 225);   // the note over the picture
inline constexpr QRgb kRefusal = qRgb(176, 0, 0);        // a refusal, a warning, a record not kept
inline constexpr QRgb kMark = qRgb(200, 0, 0);           // the bar just hit, the counts expected
inline constexpr QRgb kImpossible = qRgb(160, 160, 164); // numbers that cannot come
inline constexpr QRgb kBand = qRgb(128, 128, 128);       // the 95 % bands
inline constexpr QRgb kClassBars = qRgb(0, 90, 200);     // what a class threw
inline constexpr QRgb kSimulatedBars = qRgb(170, 170, 170); // as many throws of the generator
inline constexpr QRgb kPicked = qRgb(230, 140, 0); // the number whose share a class follows
// The pairs of a tournament in turn; a single duel's share takes the first.
inline constexpr std::array<QRgb, 3> kDuelPairs{qRgb(0x1f, 0x5f, 0xb4), qRgb(0xc0, 0x30, 0x10),
                                                qRgb(0x2e, 0x8b, 0x3a)};
// The circle of the duels: a die's node, the nodes of the pair being thrown, the labels on the
// arrows (a little translucent).
inline constexpr QRgb kCircleNode = qRgb(0xf2, 0xf2, 0xf2);
inline constexpr QRgb kCircleLit = qRgb(0xfb, 0xe6, 0xdf);
inline constexpr QRgb kCircleLabel = qRgba(255, 255, 255, 220);
inline constexpr QRgb kCircleThrown = qRgb(0xc0, 0x30, 0x10); // the pair being thrown
inline constexpr QRgb kCircleShown = qRgb(0x2e, 0x8b, 0x3a);  // a lead the duels have shown

// The text colours, chosen by index: the classic sixteen-entry console palette.
inline constexpr std::array<QRgb, 16> kConsole{
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

} // namespace palette
