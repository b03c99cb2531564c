#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/UniqueFd.h"

namespace sorvane {

// The local socket beside the single-instance lock through which a second start of the window
// hands a folder to the running one. Each side checks the other's user with SO_PEERCRED: the
// listener hears only processes of its own user, and a sender tells nothing to a listener of
// another user.
class InstanceChannel {
public:
    // The longest message: a path of this platform.
    static constexpr size_t kMaxMessageBytes = 4095;
    // How long the listener waits for a connected sender's whole message.
    static constexpr std::chrono::milliseconds kReceiveTimeout{1000};

    enum class SendResult {
        kDelivered,   // the listener took the message
        kNoListener,  // nobody listens at the path (within the patience given)
        kRefused      // the listener is another user's, or it did not take the message
    };

    // The listening end at `path`, which the caller may use because it holds the lock beside
    // it: a socket left there by an earlier process is replaced. Not listening when path is
    // empty or longer than a socket address holds, or when something other than a socket
    // stands there.
    explicit InstanceChannel(const std::string& path);
    // Removes the socket it listens at.
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    bool IsListening() const { return static_cast<bool>(socket_); }
    const std::string& Path() const { return path_; }
    // Becomes readable when a sender waits; never blocks in Receive then.
    int Descriptor() const { return socket_.Get(); }

    // The message of one waiting sender, which is answered that it was taken; nullopt when
    // nobody waits, or the sender is another user, or it sent no whole message in time.
    std::optional<std::string> Receive();

    // Sends `message` to the listener at `path` and waits for its answer. A listener not there
    // yet (a window that is still starting) is tried again until `patience` has passed.
    static SendResult Send(const std::string& path, const std::string& message,
                           std::chrono::milliseconds patience);

private:
    std::string path_;
    UniqueFd socket_;
};

}  // namespace sorvane
