#pragma once

namespace sorvane {

// How often the calling thread has given up its processor to wait (for a device, a lock, a
// pause) since it started: the kernel's count of its voluntary context switches. A thread that
// only lost its processor to another does not count.
long ThreadWaitCount();

}  // namespace sorvane
