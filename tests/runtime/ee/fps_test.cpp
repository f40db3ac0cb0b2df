// Frame pacing: each QORVEL_FPS setting in its own process, since the switch
// is read once per run.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "runtime/ee/fps.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/tools.h"

// The child: runs both replacements on a set of requests and prints what
// they stored. Disabled: only the table below runs it, in a child process.
TEST(FpsChild, DISABLED_Run) {
    if (!std::getenv("QORVEL_FPS_CHILD")) GTEST_SKIP() << "started by FpsTest only";
    ASSERT_TRUE(memory_init());
    EeCtx ctx{};
    for (u32 asked : {0u, 1u, 2u, 3u, 0x102u}) {
        ctx.r[R_A0].d[0] = 0xFFFFFFFF00000000ull | asked;  // only the low word (byte) counts
        hle_rwDMAMinVsyncCntSet(&ctx);
        hle_SYS_VsyncWakeUp(&ctx);
        std::printf("stored %u: %u %u\n", asked, rd8(&ctx, 0x3C941C), rd32(&ctx, 0x442CC8));
    }
}

TEST(FpsTest, EnvironmentTable) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    struct Row { const char* env; const char* want; } rows[] = {
        // unset: stored unchanged (the game asks for 2 and gets 2)
        {nullptr, "stored 0: 0 0\nstored 1: 1 1\nstored 2: 2 2\nstored 3: 3 3\nstored 258: 2 258\n"},
        {"QORVEL_FPS=60", "stored 0: 0 0\nstored 1: 1 1\nstored 2: 1 1\nstored 3: 1 1\nstored 258: 1 1\n"},
        {"QORVEL_FPS=120", "stored 0: 0 0\nstored 1: 1 1\nstored 2: 1 1\nstored 3: 1 1\nstored 258: 1 1\n"},
        {"QORVEL_FPS=59", "stored 0: 0 0\nstored 1: 1 1\nstored 2: 2 2\nstored 3: 3 3\nstored 258: 2 258\n"},
        {"QORVEL_FPS=fast", "stored 0: 0 0\nstored 1: 1 1\nstored 2: 2 2\nstored 3: 3 3\nstored 258: 2 258\n"},
        {"QORVEL_FPS=", "stored 0: 0 0\nstored 1: 1 1\nstored 2: 2 2\nstored 3: 3 3\nstored 258: 2 258\n"},
    };
    for (const Row& r : rows) {
        std::vector<std::string> argv = {"env", "-u", "QORVEL_FPS", "QORVEL_FPS_CHILD=1"};
        if (r.env) argv.push_back(r.env);
        argv.insert(argv.end(), {self, "--gtest_filter=FpsChild.DISABLED_Run", "--gtest_also_run_disabled_tests"});
        std::string out;
        ASSERT_EQ(run_tool(argv, &out), 0) << out;
        std::string stored;
        for (size_t at = out.find("stored "); at != std::string::npos; at = out.find("stored ", at + 1))
            stored += out.substr(at, out.find('\n', at) + 1 - at);
        EXPECT_EQ(stored, r.want) << (r.env ? r.env : "unset") << "\n" << out;
        // Every request is logged with what the game asked.
        if (r.env && std::string(r.env) == "QORVEL_FPS=60") {
            EXPECT_NE(out.find("] RenderWare: at least 1 vertical blank(s) per frame (game asked 2)\n"),
                      std::string::npos) << out;
            EXPECT_NE(out.find("] main loop: every 1 vertical blank(s) (game asked 258)\n"), std::string::npos)
                << out;
        }
    }
}
