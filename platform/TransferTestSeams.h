#pragma once

namespace sorvane {

// Moments inside a copy or move at which a test may step in, for example to kill the process
// and see what a crash at that moment leaves behind.
enum class TransferStep {
    ContentCopied,    // the bytes are in the pending file; nothing stands under the target name
    TargetClaimed,    // the last way of placing a file holds the target name with an empty file
    MoveCopyDurable,  // a move across file systems has its copy on disk; the source is still there
};

// Which ways of giving a file its target name without replacing another one may be used.
enum class PlacementMethods {
    Any,                 // the best the file system offers, the claim and rename only where it must
    ClaimAndRenameOnly,  // as on a file system without nameless files, no-replace rename and links
};

using TransferStepObserver = void (*)(TransferStep step);

// Seams for tests only; the program never changes them. They are global to the process, so a
// test sets them in a child process, or restores them before it ends.
void SetPlacementMethodsForTests(PlacementMethods methods);
void SetTransferStepObserverForTests(TransferStepObserver observer);

PlacementMethods CurrentPlacementMethods();
void ReportTransferStep(TransferStep step);

}  // namespace sorvane
