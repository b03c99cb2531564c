/*
 * Starts a built program as a child process for tests and captures its standard output and error
 * in two memory files. The constructor checks the program, forks and execs it. Finish waits for
 * the end, then reads both files from the start and closes them, so it is meant to be called once.
 * RunCli and RunProgram do both steps in one call, and BuiltFile finds the build folder.
 */
#include "tests/cli/CliProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace sorvane::testing {

// The build folder: the one that holds this test executable's tests/ folder.
std::string BuiltFile(const std::string& relative) {
    // The environment variable, when set, overrides the search from the executable's own path.
    if (const char* binaryDir = std::getenv("SORVANE_BINARY_DIR"))
        return std::string(binaryDir) + "/" + relative;
    char self[PATH_MAX];
    // readlink does not add a terminator, so the returned length bounds the copy below.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) throw std::runtime_error("cannot find the test executable");
    std::string path(self, static_cast<size_t>(length));
    // For example /b/tests/cli/t with relative cli/sorvane-cli gives /b/cli/sorvane-cli; without a
    // /tests/ part the whole path is kept.
    return path.substr(0, path.rfind("/tests/")) + "/" + relative;
}

std::string CliPath() { return BuiltFile("cli/sorvane-cli"); }

namespace {

std::string ReadAll(int fd) {
    std::string text;
    // The child's writes moved the shared file offset to the end, so the file is rewound before
    // reading.
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(count));
    close(fd);
    return text;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& arguments) {
    return RunProgram(CliPath(), arguments);
}

CliResult RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return RunningCli(arguments, program).Finish();
}

RunningCli::RunningCli(const std::vector<std::string>& arguments, std::string program) {
    // Checking first makes a missing build throw here instead of showing up only as exit code 127.
    if (access(program.c_str(), X_OK) != 0) throw std::runtime_error(program + " is not built");
    outFd_ = memfd_create("cli-out", 0);
    errFd_ = memfd_create("cli-err", 0);
    // argv points into program and the copied words, which stay alive until execv in the child.
    std::vector<char*> argv{program.data()};
    std::vector<std::string> words = arguments;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    process_ = fork();
    if (process_ == 0) {
        // Standard input reads from /dev/null, so a program that reads it meets end of file at
        // once.
        int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(outFd_, STDOUT_FILENO);
        dup2(errFd_, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the copied parent's exit handlers and buffer
        // flushing.
        _exit(127);
    }
}

void RunningCli::Signal(int signal) const { kill(process_, signal); }

CliResult RunningCli::Finish() {
    int status = 0;
    waitpid(process_, &status, 0);
    CliResult result;
    // A child ended by a signal, for example one sent through Signal, reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(outFd_);
    result.err = ReadAll(errFd_);
    return result;
}

}  // namespace sorvane::testing
