#pragma once

namespace sorvane {

// Picture, icon and cursor resources of the windows, all drawn by the program itself.
inline constexpr int IDR_MAINFRAME = 128;   // application icon
inline constexpr int IDI_ICON_RULES = 132;  // heading icon of the rename rule editor
inline constexpr int IDB_CREDIT = 135;      // credit picture, 86 x 24, white is transparent
inline constexpr int IDI_ICON_PREVIEW = 136;
inline constexpr int IDI_ICON_UP = 138;
inline constexpr int IDI_ICON_DOWN = 139;
inline constexpr int IDI_ICON_PLUS = 141;
inline constexpr int IDB_BACKGROUND = 142;  // main window background, 560 x 581, tiled
inline constexpr int IDB_BANNER = 143;      // main window banner, 560 x 71
inline constexpr int IDI_ICON_TEST = 144;
inline constexpr int IDI_ICON_OPEN = 145;
inline constexpr int IDI_ICON_COPY = 147;
inline constexpr int IDI_ICON_PASTE = 148;
inline constexpr int IDC_HAND = 152;  // pointing hand, 32 x 32, hot spot (5, 0)

}  // namespace sorvane
