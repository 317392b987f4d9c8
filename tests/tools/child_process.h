#pragma once

// A program run as a child process with pipes to its stdin, stdout and stderr, for driving the
// real tuckly-sim as a client would. Every wait has a time limit, so a program that hangs or
// never answers fails the test instead of blocking it; a child still running at the end is
// killed (by its own pid) and reaped.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tuckly::tool::testing {

class ChildProcess {
  public:
    // extraEnvironment: variables set (or replaced) for the child only.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& extraEnvironment = {}) {
        int in[2];
        int out[2];
        int err[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);

        std::vector<std::string> argStrings{program};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : argStrings)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        std::vector<std::string> envStrings;
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            if (!extraEnvironment.count(variable.substr(0, variable.find('='))))
                envStrings.push_back(variable);
        }
        for (const auto& [name, value] : extraEnvironment)
            envStrings.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& variable : envStrings)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        const int spawned =
            posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        input_ = in[1];
        output_ = out[0];
        errors_ = err[0];
        if (spawned != 0) {
            pid_ = 0;
            throw std::runtime_error("cannot start " + program);
        }
    }

    ~ChildProcess() {
        closeInput();
        if (pid_ > 0 && !exitStatus_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        ::close(output_);
        ::close(errors_);
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Sends a signal to the child while it runs (SIGINT: as Ctrl-C in its terminal does).
    void signal(int number) {
        if (pid_ > 0 && !exitStatus_)
            ::kill(pid_, number);
    }

    // False when the child no longer reads its input.
    bool write(const std::string& text) {
        // A child that has gone away must fail the write, not end the test runner.
        ::signal(SIGPIPE, SIG_IGN);
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(input_, text.data() + done, text.size() - done);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    void closeInput() {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
    }

    // The next line on stdout (without its newline), none at its end or after the time limit.
    std::optional<std::string> readLine(
        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto newline = outBuffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = outBuffer_.substr(0, newline);
                outBuffer_.erase(0, newline + 1);
                return line;
            }
            if (!readSome(output_, outBuffer_, deadline))
                return std::nullopt;
        }
    }

    // Waits for the child to exit, reading the rest of its output; its exit status, none when
    // it did not exit in time.
    std::optional<int> wait(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (readSome(output_, outBuffer_, deadline)) {
        }
        while (readSome(errors_, errBuffer_, deadline)) {
        }
        while (!exitStatus_ && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_)
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else
                ::usleep(2000);
        }
        return exitStatus_;
    }

    // What is left on stdout, and everything on stderr (after wait).
    const std::string& remainingOutput() const { return outBuffer_; }
    const std::string& errorOutput() const { return errBuffer_; }

  private:
    // Appends what one read brings; false at the end of the stream or after the deadline.
    static bool readSome(int fd, std::string& buffer,
                         std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = 0;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::string outBuffer_;
    std::string errBuffer_;
    std::optional<int> exitStatus_;
};

// The tuckly-sim binary CTest names in TUCKLY_SIM; none when the tests run without CTest.
inline std::optional<std::string> tucklySimPath() {
    const char* path = std::getenv("TUCKLY_SIM");
    if (!path || !*path)
        return std::nullopt;
    return std::string(path);
}

}  // namespace tuckly::tool::testing
