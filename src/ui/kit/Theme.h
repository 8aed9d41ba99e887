#pragma once
#include "engine/render/Color.h"

// The one look of every screen: the colours by their role, the corner radii
// and the type scale. Templates take their colours and sizes from here and
// never write a colour or a font size of their own for these roles. Sizes are
// canvas units of the 1080 x 1920 reference canvas.
namespace Theme {
// Behind every screen: the menu, the game around the picture, the settings.
inline constexpr Color Background{0.953f, 0.957f, 0.973f, 1.0f};
// Cards, bars, sheets and dialogs.
inline constexpr Color Surface{1.0f, 1.0f, 1.0f, 1.0f};

// Ink, darkest first: the main text, second lines and messages, and what is not selected.
inline constexpr Color Ink{0.13f, 0.15f, 0.20f, 1.0f};
inline constexpr Color SoftInk{0.45f, 0.48f, 0.55f, 1.0f};
inline constexpr Color QuietInk{0.62f, 0.65f, 0.71f, 1.0f};

// Buttons that are not the main action, a switch that is off, the lines between rows.
inline constexpr Color QuietFill{0.925f, 0.933f, 0.957f, 1.0f};
inline constexpr Color SwitchOff{0.86f, 0.87f, 0.90f, 1.0f};
inline constexpr Color Hairline{0.88f, 0.89f, 0.92f, 1.0f};

// The main action, what is selected, and what stands on them.
inline constexpr Color Accent{0.20f, 0.47f, 0.96f, 1.0f};
inline constexpr Color AccentSoft{0.89f, 0.93f, 1.0f, 1.0f};
inline constexpr Color OnAccent{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Success{0.18f, 0.74f, 0.45f, 1.0f};
// A label laid over a picture.
inline constexpr Color Badge{0.13f, 0.15f, 0.20f, 0.78f};

// Dims what lies behind a sheet, a dialog or the completion plate.
inline constexpr Color Scrim{0.07f, 0.08f, 0.12f, 0.5f};
// Under a card on the background, and under a card lifted over the screen.
inline constexpr Color CardShadow{0.10f, 0.12f, 0.25f, 0.07f};
inline constexpr Color LiftShadow{0.0f, 0.0f, 0.0f, 0.18f};
// The outline that keeps a pale tile readable on white, and the rim or shadow of a small disc.
inline constexpr Color Edge{0.0f, 0.0f, 0.0f, 0.08f};
inline constexpr Color Shade{0.0f, 0.0f, 0.0f, 0.12f};
inline constexpr Color Clear{1.0f, 1.0f, 1.0f, 0.0f};

// Corner radii: cards, panels, sheets and dialogs; the buttons, swatches and
// badges inside them. Switches and pill buttons round off their whole height.
inline constexpr float CornerUnits = 32.0f;
inline constexpr float ControlCornerUnits = 24.0f;

// The type scale, largest first.
inline constexpr int DisplaySize = 66;    // the one line a card is about
inline constexpr int TitleSize = 56;      // a window's or a dialog's title
inline constexpr int HeadingSize = 50;    // a card's heading, a full-width button
inline constexpr int BodySize = 44;       // row labels, messages, numbers on swatches
inline constexpr int CalloutSize = 40;    // second lines, values, small buttons
inline constexpr int CaptionSize = 36;    // small print: the countdown, tool names, badges
inline constexpr int FootnoteSize = 30;   // the tab bar's labels
}  // namespace Theme
