#pragma once

#include <optional>
#include <string>

#include "engine/FileState.h"
#include "platform/LocalTime.h"

namespace sorvane {

// One file of a plan or a run as the user is told of it.
struct FileReport {
    std::string source;
    std::string target;  // empty when the file got no target
    FileState state = FileState::Planned;
    DatedBy datedBy = DatedBy::None;
    std::optional<LocalDateTime> date;  // the wall-clock time that dated it
    std::string match;                  // AlreadyThere: the file whose bytes it has
};

}  // namespace sorvane
