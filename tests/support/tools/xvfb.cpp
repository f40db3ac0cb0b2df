#include "support/tools/xvfb.h"

#ifdef _WIN32
// Windows has its own display and no X server: the tests that need a
// window or a GPU device skip in the headless runs.
bool xvfb_start(std::string* why) {
    *why = "no X server on Windows";
    return false;
}

void xvfb_stop() {}
#else

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
pid_t server = 0;
}

bool xvfb_start(std::string* why) {
    if (server) return true;
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        *why = "Xvfb is not installed";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "pipe failed";
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        *why = "fork failed";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // The server ends with the test program, even one that crashed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) dup2(null, 0), dup2(null, 1), dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
              "-nolisten", "tcp", "-noreset", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string num;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') break;
        num += c;
    }
    close(fds[0]);
    if (num.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        *why = "Xvfb did not start";
        return false;
    }
    server = pid;
    setenv("DISPLAY", (":" + num).c_str(), 1);
    return true;
}

void xvfb_stop() {
    if (!server) return;
    kill(server, SIGTERM);
    for (int i = 0; i < 50; i++) {
        if (waitpid(server, nullptr, WNOHANG) == server) {
            server = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    server = 0;
}
#endif
