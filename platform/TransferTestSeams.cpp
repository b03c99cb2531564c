/*
 * Holds the two process-wide test seams as atomics, so a test may set them while transfer threads
 * read them.
 */
#include "platform/TransferTestSeams.h"

#include <atomic>

namespace sorvane {
namespace {

std::atomic<PlacementMethods> placementMethods{PlacementMethods::Any};
std::atomic<TransferStepObserver> stepObserver{nullptr};

}  // namespace

void SetPlacementMethodsForTests(PlacementMethods methods) { placementMethods = methods; }

void SetTransferStepObserverForTests(TransferStepObserver observer) { stepObserver = observer; }

PlacementMethods CurrentPlacementMethods() { return placementMethods; }

void ReportTransferStep(TransferStep step) {
    // The observer is loaded once, so the check and the call use the same pointer.
    if (TransferStepObserver observer = stepObserver) observer(step);
}

}  // namespace sorvane
