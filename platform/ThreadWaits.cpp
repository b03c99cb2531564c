/*
 * Reads ru_nvcsw for the calling thread, or 0 when getrusage fails.
 */
#include "platform/ThreadWaits.h"

#include <sys/resource.h>

namespace sorvane {

long ThreadWaitCount() {
    struct rusage usage;
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
}

}  // namespace sorvane
