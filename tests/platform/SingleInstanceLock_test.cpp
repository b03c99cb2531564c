/*
 * Tests SingleInstanceLock across processes. A forked child either tries the same lock name and
 * reports its State as its exit code, or takes the lock and holds it until it is killed, so the
 * tests see what a second instance sees. Each test points XDG_RUNTIME_DIR or TMPDIR at its own
 * temporary folder through ScopedEnv, which puts the old value back when the test ends. Without a
 * runtime folder, the lock goes in a sorvane-<uid> folder under TMPDIR. That folder must be a 0700
 * directory owned by the user, or LockFolder is empty and the state is kUnavailable.
 */
#include "platform/SingleInstanceLock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::TempFolder;
using State = SingleInstanceLock::State;

// The lock's name, which is also its file name in the lock folder, as Path() shows.
constexpr const char* kName = "LetdystChZxztgt";

// Sets (or with nullopt unsets) an environment variable for the object's life.
class ScopedEnv {
public:
    // getenv's result is copied into a string at once, because a later setenv may overwrite the
    // memory it points to.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Puts back the value seen at construction, or unsets the variable if it had none.
    ~ScopedEnv() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object; these tests pass
    // string literals.
    const char* name_;
    std::optional<std::string> previous_;
};

// What a second process sees when it tries the lock: the state, as its exit code.
State StateInAnotherProcess() {
    // WEXITSTATUS keeps only 8 bits, so every State value must fit in 0 to 255. _exit skips the
    // parent's atexit handlers and test teardown in the child.
    const pid_t child = fork();
    if (child == 0) {
        const SingleInstanceLock lock(kName);
        _exit(static_cast<int>(lock.GetState()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<State>(WEXITSTATUS(status));
}

// A process that takes the lock and keeps it until it is killed; returns once it holds it.
pid_t StartHolder() {
    // The pipe is the readiness signal: the child writes 'y' only once it holds the lock.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        const SingleInstanceLock lock(kName);
        const char held = lock.GetState() == State::kHeld ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        // The child waits here until the test kills it; no signal handler is installed.
        for (;;) pause();
    }
    // The parent closes its write end, so that if the child dies without writing, read returns 0
    // instead of blocking.
    close(ready[1]);
    char held = 'n';
    // On any failure, the child is killed and reaped, and -1 makes the caller's ASSERT_GT fail.
    if (read(ready[0], &held, 1) != 1 || held != 'y') {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(ready[0]);
        return -1;
    }
    close(ready[0]);
    return child;
}

TEST(SingleInstanceLockTest, ASecondProcessFindsTheLockTakenUntilTheFirstLetsGo) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    {
        const SingleInstanceLock first(kName);
        ASSERT_EQ(first.GetState(), State::kHeld);
        EXPECT_EQ(first.Path(), runtime / kName);
        EXPECT_FALSE(first.AnotherInstanceRuns());
        // While first is alive, another process finds the lock taken; after first leaves scope,
        // the next check finds it free.
        EXPECT_EQ(StateInAnotherProcess(), State::kTaken);
    }
    EXPECT_EQ(StateInAnotherProcess(), State::kHeld);
}

TEST(SingleInstanceLockTest, TheLockEndsWithAKilledProcess) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    const pid_t holder = StartHolder();
    ASSERT_GT(holder, 0);
    {
        const SingleInstanceLock refused(kName);
        EXPECT_TRUE(refused.AnotherInstanceRuns());
    }
    // SIGKILL gives the holder no chance to clean up, so the lock being free afterwards shows it
    // ends with the process. waitpid makes sure the process is gone first.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    const SingleInstanceLock next(kName);
    EXPECT_EQ(next.GetState(), State::kHeld);
}

TEST(SingleInstanceLockTest, ALockFileMadeByAnotherProgramIsOnlyAFile) {
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path());
    // A leftover file with content at the lock path does not count as a holder.
    testing::WriteFile(runtime / kName, "left over");
    const SingleInstanceLock lock(kName);
    EXPECT_EQ(lock.GetState(), State::kHeld);
}

TEST(SingleInstanceLockTest, WithoutRuntimeFolderAPrivateFolderInTheTemporaryFolderHoldsTheLock) {
    TempFolder temporary;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    // TMPDIR is given with a trailing slash to check that LockFolder still yields exactly the
    // joined path.
    ScopedEnv tmpdir("TMPDIR", temporary.Path() + "/");
    const std::string expected = temporary / ("sorvane-" + std::to_string(getuid()));
    EXPECT_EQ(SingleInstanceLock::LockFolder(), expected);

    // lstat is used so that a link at this path would be seen as a link, not followed.
    struct stat status {};
    ASSERT_EQ(lstat(expected.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, getuid());

    const SingleInstanceLock first(kName);
    EXPECT_EQ(first.GetState(), State::kHeld);
    EXPECT_EQ(first.Path(), expected + "/" + kName);
    EXPECT_EQ(StateInAnotherProcess(), State::kTaken);
}

// Someone may have made the folder first in a shared temporary folder: then no lock is set up
// and the program runs as if it were alone, rather than lock a file another user controls.
TEST(SingleInstanceLockTest, AnUnsafeFolderInTheTemporaryFolderIsNotUsed) {
    struct Case {
        const char* what;
        void (*prepare)(const std::string& folder, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"open to others",
         [](const std::string& folder, const std::string&) {
             // mkdir's mode is reduced by the umask, while chmod is not, so chmod is what makes
             // the folder 0777.
             mkdir(folder.c_str(), 0700);
             chmod(folder.c_str(), 0777);
         }},
        {"a link to another folder",
         [](const std::string& folder, const std::string& elsewhere) {
             mkdir(elsewhere.c_str(), 0700);
             ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
         }},
        {"a file",
         [](const std::string& folder, const std::string&) { testing::WriteFile(folder, ""); }},
    };
    for (const Case& c : cases) {
        TempFolder temporary;
        ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnv tmpdir("TMPDIR", temporary.Path());
        c.prepare(temporary / ("sorvane-" + std::to_string(getuid())), temporary / "elsewhere");
        // An empty LockFolder means no usable folder. The lock then reports kUnavailable and no
        // other instance, so the program runs as if alone.
        EXPECT_EQ(SingleInstanceLock::LockFolder(), "") << c.what;
        const SingleInstanceLock lock(kName);
        EXPECT_EQ(lock.GetState(), State::kUnavailable) << c.what;
        EXPECT_FALSE(lock.AnotherInstanceRuns()) << c.what;
    }
}

TEST(SingleInstanceLockTest, AFolderOfAnotherUserIsNotUsed) {
    TempFolder temporary;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", temporary.Path());
    const std::string folder = temporary / ("sorvane-" + std::to_string(getuid()));
    mkdir(folder.c_str(), 0700);
    // Picks a uid that differs from the test's own.
    const uid_t other = getuid() == 65534 ? 65533 : 65534;
    // A gid of -1 leaves the group unchanged; chown to another user fails without root, hence the
    // skip.
    if (chown(folder.c_str(), other, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "cannot give a folder to another user here (needs root)";
    }
    EXPECT_EQ(SingleInstanceLock::LockFolder(), "");
}

}  // namespace
}  // namespace sorvane
