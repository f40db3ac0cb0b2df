// The end of the process waits for work that holds it (a memory-card
// write), but not for ever. Each case runs in a child process, since the
// exit ends it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "support/tools/tools.h"

namespace {

// Forks; the child runs `body` (which ends the process). The exit code, or
// -1 when the child did not end within 20 s.
template <class F>
int in_child(F body) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(30);
        body();
        _exit(99);
    }
    for (int i = 0; i < 200; i++) {
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST(PlatformExit, WaitsForHeldWorkToFinish) {
    TempDir dir;
    std::string path = dir / "card.bin";
    int code = in_child([&] {
        std::atomic<int> holding{0};
        std::thread([&] {
            PlatformExitHold hold;
            holding.store(1);
            usleep(300000);
            FILE* f = std::fopen(path.c_str(), "w");
            std::fputs("complete", f);
            std::fclose(f);
        }).detach();
        while (!holding.load()) usleep(1000);
        platform_exit(7);
    });
    EXPECT_EQ(code, 7);
    EXPECT_EQ(read_file(path), "complete");
}

TEST(PlatformExit, HeldWorkThatNeverEndsDoesNotKeepTheProcess) {
    u64 t0 = platform_now_ns();
    int code = in_child([] {
        PlatformExitHold hold;  // a fatal stop inside held work ends the process itself
        platform_exit(3);
    });
    EXPECT_EQ(code, 3);
    EXPECT_LT(platform_now_ns() - t0, 15000000000ull);
}

// The exit steps run once each, in the order added, before the end: a
// step added twice runs once.
std::string step_file;
void append(const char* text) {
    FILE* f = std::fopen(step_file.c_str(), "a");
    std::fputs(text, f);
    std::fclose(f);
}
void step_a() { append("a"); }
void step_b() { append("b"); }

// Every end runs them: platform_exit, std::exit, and a fatal stop of the
// runtime outside the window (which ends with exit code 1).
TEST(PlatformExit, RunsTheExitStepsOnceInOrder) {
    TempDir dir;
    step_file = dir / "steps.txt";
    enum End { EXIT, PLAIN, FATAL };
    for (End end : {EXIT, PLAIN, FATAL}) {
        SCOPED_TRACE(end == PLAIN ? "std::exit" : end == FATAL ? "rt_fatal" : "platform_exit");
        std::filesystem::remove(step_file);
        int code = in_child([&] {
            platform_at_exit(step_a);
            platform_at_exit(step_b);
            platform_at_exit(step_a);
            if (end == PLAIN) std::exit(4);
            if (end == FATAL) rt_fatal(nullptr, "a fatal stop with the steps registered");
            platform_exit(4);
        });
        EXPECT_EQ(code, end == FATAL ? 1 : 4);
        EXPECT_EQ(read_file(step_file), "ab");
    }
}

}  // namespace
