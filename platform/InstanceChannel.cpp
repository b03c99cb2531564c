/*
 * Runs a Unix stream socket as a one-way message channel between two processes of one user. The
 * constructor binds and listens at a path, after removing a socket left there. Receive accepts one
 * waiting sender, reads until the sender closes its writing side, then answers with a single byte.
 * Send repeats SendOnce every 100 ms while nobody listens. SendOnce connects, checks the peer's
 * user, writes the whole message, half-closes and waits for that byte, so a message counts as
 * delivered only once the listener has read all of it.
 */
#include "platform/InstanceChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/RetryOnInterrupt.h"

namespace sorvane {
namespace {

using Clock = std::chrono::steady_clock;

// The one byte the listener sends back after reading a whole message; any other answer, or none,
// counts as refused.
constexpr char kTaken = 'y';
constexpr int kBacklog = 8;
constexpr std::chrono::milliseconds kRetrySpacing{100};
// How long a sender waits for the listener's answer once connected: the window answers from
// its event loop, which may be busy for a moment.
constexpr std::chrono::milliseconds kAnswerWait{5000};

// The address of a socket file; false when the path does not fit.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    // Zeroed first so the copied path stays NUL-terminated: the size check keeps a byte free for
    // it, so with a 108-byte sun_path a path of 107 bytes fits and one of 108 does not.
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// SO_PEERCRED gives the user of the process at the other end, compared with this process's
// effective user; a failed query counts as another user.
bool PeerIsThisUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == geteuid();
}

// Waits until the socket is ready for `events` or the deadline has passed.
bool WaitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        // Recomputed on each turn, so a poll cut short by a signal waits only for the time still
        // left.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd watched{socket, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// Reads until the sender ends its side; nullopt past the deadline or the size limit.
std::optional<std::string> ReadWholeMessage(int socket, Clock::time_point deadline) {
    // The end of a message is the sender's shutdown of its writing side, where read returns 0; a
    // sender that stays silent runs into the deadline. EAGAIN only sends the loop back to poll.
    std::string message;
    char buffer[1024];
    for (;;) {
        if (!WaitFor(socket, POLLIN, deadline)) return std::nullopt;
        const ssize_t got = RetryOnInterrupt([&] { return read(socket, buffer, sizeof buffer); });
        if (got == 0) return message;
        if (got < 0) {
            if (errno == EAGAIN) continue;
            return std::nullopt;
        }
        message.append(buffer, static_cast<size_t>(got));
        // Checked after each append, so a longer message fails as soon as it passes the limit,
        // before the sender is done.
        if (message.size() > InstanceChannel::kMaxMessageBytes) return std::nullopt;
    }
}

// One attempt to hand the message over.
InstanceChannel::SendResult SendOnce(const sockaddr_un& address, const std::string& message,
                                     Clock::time_point deadline) {
    using Result = InstanceChannel::SendResult;
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) return Result::kRefused;
    const auto* generic = reinterpret_cast<const sockaddr*>(&address);
    if (RetryOnInterrupt([&] { return connect(socket.Get(), generic, sizeof address); }) != 0) {
        // ENOENT means no socket file; ECONNREFUSED means a socket file with nobody listening.
        // Only these two are tried again by Send; any other error is final.
        return errno == ENOENT || errno == ECONNREFUSED ? Result::kNoListener : Result::kRefused;
    }
    // Another user's program at this name learns nothing, not even the folder's name.
    if (!PeerIsThisUser(socket.Get())) return Result::kRefused;
    size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t wrote = RetryOnInterrupt([&] {
            return send(socket.Get(), message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        });
        if (wrote <= 0) return Result::kRefused;
        sent += static_cast<size_t>(wrote);
    }
    // The half-close tells the listener that the message is complete, and the socket stays open
    // for its answer.
    shutdown(socket.Get(), SHUT_WR);
    char answer = 0;
    // Waits at least kAnswerWait even when the patience is spent, because a listener that has
    // accepted the connection may be slow to answer.
    if (!WaitFor(socket.Get(), POLLIN, std::max(deadline, Clock::now() + kAnswerWait)))
        return Result::kRefused;
    const ssize_t got = RetryOnInterrupt([&] { return read(socket.Get(), &answer, 1); });
    return got == 1 && answer == kTaken ? Result::kDelivered : Result::kRefused;
}

}  // namespace

InstanceChannel::InstanceChannel(const std::string& path) : path_(path) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) return;
    struct stat existing {};
    // lstat does not follow a link at the path; anything there but a socket leaves the channel not
    // listening.
    if (lstat(path.c_str(), &existing) == 0) {
        // The lock proves that the process which made it is gone.
        if (!S_ISSOCK(existing.st_mode) || unlink(path.c_str()) != 0) return;
    }
    // Non-blocking, so the accept in Receive returns at once when nobody is waiting.
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket) return;
    const auto* generic = reinterpret_cast<const sockaddr*>(&address);
    if (bind(socket.Get(), generic, sizeof address) != 0) return;
    // Removes the socket file that bind made, so that no socket stays behind with nobody listening
    // at it.
    if (listen(socket.Get(), kBacklog) != 0) {
        unlink(path.c_str());
        return;
    }
    socket_ = std::move(socket);
}

InstanceChannel::~InstanceChannel() {
    // Only a listening channel removes the path; a channel that failed leaves whatever stands
    // there.
    if (socket_) unlink(path_.c_str());
}

std::optional<std::string> InstanceChannel::Receive() {
    if (!socket_) return std::nullopt;
    // On the non-blocking listener, accept4 fails when nobody waits, and Receive then returns
    // nullopt.
    const UniqueFd sender(RetryOnInterrupt(
        [&] { return accept4(socket_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); }));
    if (!sender || !PeerIsThisUser(sender.Get())) return std::nullopt;
    std::optional<std::string> message =
        ReadWholeMessage(sender.Get(), Clock::now() + kReceiveTimeout);
    if (!message) return std::nullopt;
    // The answer is sent only after a whole message. MSG_NOSIGNAL keeps a sender that has already
    // gone from raising SIGPIPE here.
    const ssize_t wrote =
        RetryOnInterrupt([&] { return send(sender.Get(), &kTaken, 1, MSG_NOSIGNAL); });
    if (wrote != 1) return std::nullopt;
    return message;
}

InstanceChannel::SendResult InstanceChannel::Send(const std::string& path,
                                                  const std::string& message,
                                                  std::chrono::milliseconds patience) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) return SendResult::kNoListener;
    if (message.size() > kMaxMessageBytes) return SendResult::kRefused;
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        const SendResult result = SendOnce(address, message, deadline);
        // Only kNoListener is tried again. With a patience of 1000 ms that is about ten attempts,
        // 100 ms apart, plus the time each attempt takes.
        if (result != SendResult::kNoListener || Clock::now() >= deadline) return result;
        std::this_thread::sleep_for(kRetrySpacing);
    }
}

}  // namespace sorvane
