/*
 * Exercises InstanceChannel, a Unix-domain socket at a file path through which a second start
 * hands a folder to the window already running. The window side constructs a channel, which binds
 * and listens at the path, is polled through Descriptor and reads one message with Receive; the
 * sending side calls the static Send with a patience and gets a SendResult. The tests cover taking
 * over a socket file left by a dead listener, a listener that appears while Send is still waiting,
 * refusing to replace a file that is not a socket, removing the socket on destruction, and
 * refusing any peer of another user.
 */
#include "platform/InstanceChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::ChildProcess;
using testing::TempFolder;
using Result = InstanceChannel::SendResult;
using namespace std::chrono_literals;

// The user and group id that one side switches to in the root-only test.
constexpr uid_t kNobody = 65534;

// The message of the next sender, waiting up to five seconds for one to connect.
std::optional<std::string> ReceiveNext(InstanceChannel& channel) {
    // Waits for a connection before calling Receive, so a test gets nullopt after 5000 ms instead
    // of blocking when nothing arrives.
    pollfd watched{channel.Descriptor(), POLLIN, 0};
    if (poll(&watched, 1, 5000) != 1) return std::nullopt;
    return channel.Receive();
}

// A socket file that nobody listens at any more, as a killed window leaves it.
void LeaveDeadSocket(const std::string& path) {
    // Binding creates the socket file; closing without listen leaves the file in place with nobody
    // accepting on it.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(socket);
}

// The group is changed first, because once the user id is no longer root the process may not
// change its groups.
bool BecomeNobody() { return setresgid(kNobody, kNobody, kNobody) == 0 && setresuid(kNobody, kNobody, kNobody) == 0; }

TEST(InstanceChannelTest, AFolderSentArrivesByteForByteInPlaceOfADeadWindowsSocket) {
    TempFolder runtime;
    const std::string path = runtime / "window.socket";
    LeaveDeadSocket(path);
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.IsListening());

    // A name is bytes: a line break, a tab and bytes that are not UTF-8 travel unchanged.
    const std::string folder = "/home/me/사진\n\t\xff\xfe/폰";
    // Send runs on its own thread because it waits for delivery while this thread must be the one
    // calling Receive.
    auto sent = std::async(std::launch::async, [&] { return InstanceChannel::Send(path, folder, 5s); });
    EXPECT_EQ(ReceiveNext(channel), folder);
    EXPECT_EQ(sent.get(), Result::kDelivered);
}

TEST(InstanceChannelTest, NobodyListeningIsToldAfterThePatienceGiven) {
    TempFolder runtime;
    const std::string path = runtime / "window.socket";
    // Both no file at all and a socket file nobody listens at end as kNoListener once the 300 ms
    // run out.
    EXPECT_EQ(InstanceChannel::Send(path, "/x", 300ms), Result::kNoListener);
    LeaveDeadSocket(path);
    EXPECT_EQ(InstanceChannel::Send(path, "/x", 300ms), Result::kNoListener);
}

TEST(InstanceChannelTest, AListenerStartingLateStillGetsTheFolder) {
    TempFolder runtime;
    const std::string path = runtime / "window.socket";
    // Send starts before any socket exists; the listener appears 300 ms later, well inside the 10
    // s patience, and must still receive the folder.
    auto sent = std::async(std::launch::async, [&] { return InstanceChannel::Send(path, "/late", 10s); });
    std::this_thread::sleep_for(300ms);
    InstanceChannel channel(path);
    ASSERT_TRUE(channel.IsListening());
    EXPECT_EQ(ReceiveNext(channel), "/late");
    EXPECT_EQ(sent.get(), Result::kDelivered);
}

TEST(InstanceChannelTest, OnlyASocketIsReplacedAndTheSocketGoesWithTheListener) {
    TempFolder runtime;
    const std::string file = runtime / "not-a-socket";
    testing::WriteFile(file, "kept");
    {
        // A regular file at the path is not replaced: the channel does not listen and the file
        // keeps its content.
        const InstanceChannel refused(file);
        EXPECT_FALSE(refused.IsListening());
    }
    EXPECT_EQ(testing::ReadFile(file), "kept");

    const std::string path = runtime / "window.socket";
    {
        const InstanceChannel channel(path);
        ASSERT_TRUE(channel.IsListening());
        // The socket file exists while the channel listens and is removed when the channel is
        // destroyed.
        EXPECT_TRUE(testing::Exists(path));
    }
    EXPECT_FALSE(testing::Exists(path));
    // No socket address holds a path this long.
    EXPECT_FALSE(InstanceChannel(runtime / std::string(200, 'a')).IsListening());
}

// Where the channel's folder is open to others, each side still hears only its own user: the
// window takes nothing from another user's process, and a second start tells another user's
// listener nothing.
TEST(InstanceChannelTest, EachSideHearsOnlyItsOwnUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run one side as another user";
    TempFolder runtime;
    // The folder and the socket are opened to everyone, so file permissions cannot stop the other
    // user and any refusal must come from the channel's own check of who is at the other end.
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0777), 0);
    const std::string path = runtime / "window.socket";
    {
        InstanceChannel channel(path);
        ASSERT_TRUE(channel.IsListening());
        ASSERT_EQ(chmod(path.c_str(), 0777), 0);
        ChildProcess stranger([&] {
            if (!BecomeNobody()) return 100;
            return static_cast<int>(InstanceChannel::Send(path, "/home/victim", 5s));
        });
        // The window must hear nothing from the other user's process within the 5 s.
        EXPECT_EQ(ReceiveNext(channel), std::nullopt);
        const ChildProcess::Ending ending = stranger.Wait();
        // 100 is the child's own sign that switching users failed; otherwise its exit code carries
        // Send's result.
        ASSERT_NE(ending.code, 100) << "could not become nobody";
        EXPECT_EQ(ending.code, static_cast<int>(Result::kRefused));
    }

    // The pipe makes this side wait until the other user's listener is up; sending earlier would
    // end as kNoListener and prove nothing about refusal.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    ChildProcess listener([&] {
        if (!BecomeNobody()) return 100;
        InstanceChannel channel(path);
        chmod(path.c_str(), 0777);
        const char up = channel.IsListening() ? 'y' : 'n';
        if (write(ready[1], &up, 1) != 1) return 101;
        // The child exits with 1 if its listener received anything at all.
        return ReceiveNext(channel).has_value() ? 1 : 0;
    });
    char up = 'n';
    ASSERT_EQ(read(ready[0], &up, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(up, 'y');
    // This side runs as root, so kRefused here shows that the sender, too, checks the listener's
    // user.
    EXPECT_EQ(InstanceChannel::Send(path, "/home/me/private", 2s), Result::kRefused);
    EXPECT_EQ(listener.Wait().code, 0) << "the other user's listener heard something";
}

}  // namespace
}  // namespace sorvane
