/*
 * Turns file states into the fixed words scripts read, and transfer outcomes into states.
 * StateCode and ReasonCode split one state into a coarse word and, for most states left behind, a
 * reason word. DatedByCode and DatedByFromCode undo each other for the four values other than
 * None.
 */
#include "engine/FileState.h"

namespace sorvane {

bool IsLeftBehind(FileState state) {
    switch (state) {
        case FileState::Planned:
        case FileState::Placed:
        case FileState::AlreadyThere: return false;
        // Every state after AlreadyThere counts as left behind, Collision included.
        default: return true;
    }
}

FileState StateAfter(TransferOutcome outcome) {
    switch (outcome) {
        case TransferOutcome::Placed: return FileState::Placed;
        case TransferOutcome::AlreadyThere: return FileState::AlreadyThere;
        // A target name held by another file is reported as a Collision, not as a failure.
        case TransferOutcome::TargetTaken: return FileState::Collision;
        case TransferOutcome::LinkInTheWay: return FileState::LinkInTheWay;
        case TransferOutcome::SourceUnreadable: return FileState::Unreadable;
        case TransferOutcome::SourceChanged: return FileState::SourceChanged;
        case TransferOutcome::TargetRefused: return FileState::TargetRefused;
        case TransferOutcome::NoSpace: return FileState::NoSpace;
        case TransferOutcome::Failed: return FileState::Failed;
    }
    // Reached only by a value outside the listed outcomes.
    return FileState::Failed;
}

const char* StateCode(FileState state, TransferMode mode) {
    switch (state) {
        case FileState::Planned: return "planned";
        case FileState::Placed: return mode == TransferMode::Move ? "moved" : "copied";
        case FileState::AlreadyThere: return "already-there";
        case FileState::Collision: return "collision";
        // Every left-behind state except Collision shares "left"; ReasonCode then says which one
        // it is.
        default: return "left";
    }
}

const char* ReasonCode(FileState state) {
    switch (state) {
        case FileState::Unreadable: return "unreadable";
        case FileState::LinkInTheWay: return "link-in-the-way";
        case FileState::FolderRefused: return "folder-refused";
        case FileState::NoSpace: return "no-space";
        case FileState::TargetRefused: return "target-refused";
        case FileState::SourceChanged: return "source-changed";
        case FileState::Failed: return "failed";
        case FileState::Stopped: return "stopped";
        // Planned, Placed, AlreadyThere and Collision have no reason word.
        default: return nullptr;
    }
}

const char* DatedByCode(DatedBy datedBy) {
    switch (datedBy) {
        case DatedBy::None: return "";
        case DatedBy::Capture: return "capture";
        case DatedBy::Sidecar: return "sidecar";
        case DatedBy::Name: return "name";
        case DatedBy::FileTime: return "file-time";
    }
    return "";
}

DatedBy DatedByFromCode(std::string_view code) {
    // None is left out of the search, so both "" and an unknown word give None.
    for (DatedBy datedBy : {DatedBy::Capture, DatedBy::Sidecar, DatedBy::Name, DatedBy::FileTime})
        if (code == DatedByCode(datedBy)) return datedBy;
    return DatedBy::None;
}

}  // namespace sorvane
