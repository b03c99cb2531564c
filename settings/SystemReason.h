#pragma once

#include <string>

namespace sorvane {

// The system's own (English) words for an error number.
std::string SystemReason(int systemError);

// Why the system refused, in Korean, for the reasons a user meets (no rights, a read-only file
// system, a full disk ...); the system's own words for the rest.
std::string KoreanSystemReason(int systemError);

}  // namespace sorvane
