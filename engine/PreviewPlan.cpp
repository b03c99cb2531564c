#include "engine/PreviewPlan.h"

#include <array>

#include "engine/Formatted.h"
#include "engine/Messages.h"

namespace sorvane {
namespace {

// Each sentence of the line after the first is set off by a blank.
void AddSentence(std::string& line, const std::string& sentence) {
    if (!line.empty()) line += ' ';
    line += sentence;
}

}  // namespace

// Every file counts under its state, as the preview's list shows it: a pair that meets another
// file's name counts both its files as collisions.
std::string PreviewPlan::ResultLine() const {
    if (rows.empty()) return messages::PreviewNothingFound();
    std::array<int, kFileStateCount> counts{};
    for (size_t row = 0; row < rows.size(); ++row) ++counts[static_cast<size_t>(rows.State(row))];
    const auto count = [&counts](FileState state) { return counts[static_cast<size_t>(state)]; };

    std::string states;
    for (int state = 0; state < kFileStateCount; ++state) {
        if (counts[static_cast<size_t>(state)] == 0) continue;
        if (!states.empty()) states += ", ";
        // The preview does not know whether a copy or a move follows; no state it shows
        // reads differently for the two.
        states += Formatted(messages::PreviewStateCountFormat(),
                            messages::StateWords(static_cast<FileState>(state), TransferMode::Copy),
                            counts[static_cast<size_t>(state)]);
    }
    std::string line = Formatted(messages::PreviewTotalFormat(), static_cast<int>(rows.size()),
                                 states.c_str());

    const int planned = count(FileState::Planned);
    const int alreadyThere = count(FileState::AlreadyThere);
    const int collisions = count(FileState::Collision);
    const int othersLeft = static_cast<int>(rows.size()) - planned - alreadyThere - collisions;
    AddSentence(line, planned > 0 ? Formatted(messages::PreviewWouldPlaceFormat(), planned)
                                  : std::string(messages::PreviewNothingToPlace()));
    if (alreadyThere > 0)
        AddSentence(line, Formatted(messages::PreviewAlreadyThereFormat(), alreadyThere));
    if (collisions > 0) AddSentence(line, Formatted(messages::PreviewCollisionsFormat(), collisions));
    if (othersLeft > 0) AddSentence(line, Formatted(messages::PreviewOthersLeftFormat(), othersLeft));
    return line;
}

}  // namespace sorvane
