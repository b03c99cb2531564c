#include "tests/support/PendingLeftover.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <thread>

namespace sorvane::testing {

std::string LeavePendingFile(const std::string& target, PendingPurpose purpose,
                             const std::string& content) {
    std::optional<PendingFile> pending = PendingFile::Create(target, purpose, Nameless::Refused);
    if (!pending) throw std::runtime_error("cannot make a pending file for " + target);
    if (write(pending->Fd(), content.data(), content.size()) !=
        static_cast<ssize_t>(content.size()))
        throw std::runtime_error("cannot write a pending file");
    std::string path = pending->Path();
    pending->ForgetName();
    return path;
}

void WaitForTheNextSecond() {
    std::time_t start = std::time(nullptr);
    while (std::time(nullptr) <= start) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace sorvane::testing
