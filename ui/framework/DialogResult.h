#pragma once

namespace sorvane {

// Results of a dialog and of a message box, and the command ids that Enter and Esc send.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Caption of every message box that names no other.
inline constexpr const char* kApplicationName = "Sorvane";

}  // namespace sorvane
