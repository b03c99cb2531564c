#pragma once

#include "engine/PreviewPlan.h"

namespace sorvane {

// What plans for the preview window on its worker thread: the stored job (PreviewWorker), or a
// plan made up for a benchmark. It reports its progress to the window by posting
// kPlanProgressMessage, and hands over its plan once Run has returned.
class PreviewPlanner {
public:
    virtual ~PreviewPlanner() = default;

    // On the worker thread.
    virtual void Run() = 0;
    // From any thread: planning stops before the next file.
    virtual void RequestStop() = 0;

    // The plan, taken by the window once Run has returned.
    virtual PreviewPlan TakePlan() = 0;
};

}  // namespace sorvane
