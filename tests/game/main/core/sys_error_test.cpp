// The game's fatal stops: the message made by the game's own formatter and
// converted from Shift-JIS for the log, the values handed to the stop hook,
// and the runtime's answer, which shows the text and ends the program.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/game/game_fixture.h"
#include "support/tools/stderr_capture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/sys_error.h"
#include "runtime/ee/platform.h"

namespace {

class SysErrorTest : public GameFixture {
protected:
    // The settings folder, and with it the log's place, in the test's own
    // folder.
    void SetUp() override {
        GameFixture::SetUp();
        if (const char* d = std::getenv("QORVEL_DATA")) kept_data = d, had_data = true;
        data_dir = ::testing::TempDir() + "qorvel_sys_error_data";
        setenv("QORVEL_DATA", data_dir.c_str(), 1);
    }
    void TearDown() override {
        if (had_data) setenv("QORVEL_DATA", kept_data.c_str(), 1);
        else unsetenv("QORVEL_DATA");
        GameFixture::TearDown();
    }
    std::string data_dir, kept_data;
    bool had_data = false;

    // Runs `fn`, which must stop; the stop and the log.
    template <class Fn>
    std::pair<GameStop, std::string> stop_of(Fn fn) {
        StderrCapture cap;
        GameStop got{};
        bool stopped = false;
        try {
            fn();
        } catch (const GameStop& s) {
            got = s;
            stopped = true;
        }
        std::string log = cap.text();
        EXPECT_TRUE(stopped) << "the stop returned";
        return {got, log};
    }
};

TEST_F(SysErrorTest, SysError2FormatsTheMessageForTheLog) {
    put_text(0x3B3B20, "\x83\x65\x83\x58\x83\x67 %d [%s] %5.2f %x");  // "テスト" in Shift-JIS
    put_text(0x200000, "abc");
    auto [s, log] =
        stop_of([&] { call(c, addr_of::SYS_RgstTask, PS2_SysError2, 0x3B3B20u, -42, 0x200000u, 3.5, 0xBEEFu); });
    EXPECT_EQ(s.msg, 0x3B3B20u);
    ASSERT_EQ(s.values.size(), 4u);
    EXPECT_EQ(s.values[0], (u32)-42);
    EXPECT_EQ(s.values[1], 0x200000u);
    EXPECT_EQ(s.values[3], 0xBEEFu);
    EXPECT_NE(log.find("テスト -42 [abc]  3.50 beef"), std::string::npos) << log;
    EXPECT_NE(log.find("PS2_SysError2 from 0010F330"), std::string::npos) << log;
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
}

TEST_F(SysErrorTest, SysError3TakesFourValues) {
    put_text(0x3B3B40, "no task heap for %d bytes (%d %d %d)");
    auto [s, log] = stop_of([&] { call(c, 0, PS2_SysError3, 0x3B3B40u, 300, 0, 0, -1); });
    EXPECT_EQ(s.values, (std::vector<u32>{300, 0, 0, 0xFFFFFFFF}));
    EXPECT_NE(log.find("no task heap for 300 bytes (0 0 -1)"), std::string::npos) << log;
    auto [s0, log0] = stop_of([&] { call(c, 0, PS2_SysError); });
    EXPECT_EQ(s0.msg, 0u);
    EXPECT_NE(log0.find("PS2_SysError"), std::string::npos) << log0;
    // The assertion stop is PS2_SysError2 with the file and the line.
    put_text(0x3B6F58, "%s:%d");
    put_text(0x3B6F60, "fifo.c");
    auto [sa, loga] = stop_of([&] { sys_assert_stop(c, 0, 0x3B6F58, 0x3B6F60, 1471); });
    EXPECT_EQ(sa.values, (std::vector<u32>{0x3B6F60, 1471}));
    EXPECT_NE(loga.find("fifo.c:1471"), std::string::npos) << loga;
}

TEST_F(SysErrorTest, ShiftJisConversionAndFormatValues) {
    struct Case { const char* in; const char* out; };
    const Case sjis[] = {
        {"plain", "plain"},
        {"\x88\x9F", "亜"},
        {"\xB1\xB2", "ｱｲ"},                        // half-width katakana
        {"x\x83", "x\\x83"},                        // a lead byte at the end
        {"\x81\x0A", "\\x81\n"},                    // a lead byte without a trail byte
        {"\x1B[2J\tok", "\\x1B[2J\tok"},           // no terminal controls reach the log
    };
    for (const Case& k : sjis) EXPECT_EQ(sys_sjis_to_utf8(k.in), k.out) << k.in;
    struct Fmt { const char* fmt; int n; };
    const Fmt fmts[] = {{"", 0}, {"none", 0}, {"%d %s", 2}, {"100%%", 0}, {"%*d", 2}, {"%-08.3lf|%c", 2},
                        {"%d%d%d%d%d%d%d%d%d%d", 8}, {"trailing %", 0}};
    for (const Fmt& f : fmts) {
        put_text(0x300000, f.fmt);
        EXPECT_EQ(sys_format_values(c, 0x300000), f.n) << f.fmt;
    }
}

// The message box a stop shows the player: the stop's text and where the
// log is, which holds the place of the stop; the caller's address and name
// are left to the log. The window's notice is here one that throws the text
// back. A host stop has no caller of its own: its return register may hold
// anything, 8 here, which reads as "from 00000000".
struct Shown {
    std::string text;
};

TEST_F(SysErrorTest, TheMessageBoxTellsTheTextAndTheLogAndTheLogKeepsThePlace) {
    put_text(0x3B3B60, "no game thread record (%d)");
    struct Case {
        const char* what;
        void (*run)(EeCtx* c);
        const char* text;  // shown and logged
        const char* from;  // logged only: the kind of stop, the caller's address and its function
    };
    const Case cases[] = {
        {"host stop",
         [](EeCtx* c) {
             c->r[R_RA].d[0] = 8;
             sys_host_stop(c, "sound queue 9 used before it was opened", {9});
         },
         "sound queue 9 used before it was opened", "(misuse) from 00000000 (?)"},
        {"disc read stop",
         [](EeCtx* c) {
             c->r[R_RA].d[0] = 8;
             sys_disc_read_stop(c, "the field's model file", 412, "read", -5);
         },
         "the field's model file 412: the read answered -5", "(misuse) from 00000000 (?)"},
        {"PS2_SysError2", [](EeCtx* c) { call(c, addr_of::SYS_RgstTask, PS2_SysError2, 0x3B3B60u, 8); },
         "no game thread record (8)", "PS2_SysError2 from 0010F330 (SYS_RgstTask)"},
        {"PS2_SysError", [](EeCtx* c) { call(c, 0x10F400, PS2_SysError); }, "(no message)",
         "PS2_SysError from 0010F400 (SYS_RgstTask)"},
    };
    game_fatal_hook = game_fatal_default;
    rt_fatal_notice = [](const char* msg) { throw Shown{msg}; };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StderrCapture cap;
        std::string shown;
        try {
            k.run(c);
        } catch (const Shown& s) {
            shown = s.text;
        }
        const std::string log = cap.text();
        EXPECT_EQ(shown.rfind(std::string("The game has stopped:\n") + k.text + "\n\n", 0), 0u) << shown;
        EXPECT_NE(shown.find("log file:\n" + data_dir + "/qorvel.log\n"), std::string::npos) << shown;
        for (const char* only_logged : {k.from, " from ", "(misuse)", "(?)", "SYS_RgstTask", "0010F"})
            EXPECT_EQ(shown.find(only_logged), std::string::npos) << only_logged << " in: " << shown;
        EXPECT_NE(log.find(std::string("*** GAME STOP (thread ") + std::to_string(c->thread_id) + ") " + k.from +
                           ": " + k.text + "\n"),
                  std::string::npos)
            << log;
    }
    rt_fatal_notice = nullptr;
    rt_stopping.store(0);
}

// The runtime's answer: the stop's line on standard error; the text shown
// by the window's notice when the window runs (here a notice that writes it
// with its line breaks as '/' and returns, as when the window does not take
// it); then the exit steps (one that leaves a file behind), and the process
// ends with exit code 1.
std::string step_file;

TEST_F(SysErrorTest, RuntimeStopShowsItsTextRunsTheExitStepsAndEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    put_text(0x3B3B60, "no game thread record (%d)");
    step_file = ::testing::TempDir() + "qorvel_sys_error_exit_step.txt";
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "with the window" : "without a display");
        std::remove(step_file.c_str());
        EXPECT_EXIT(
            {
                game_fatal_hook = game_fatal_default;
                platform_at_exit([] {
                    if (FILE* f = std::fopen(step_file.c_str(), "w")) {
                        std::fputs("ran", f);
                        std::fclose(f);
                    }
                });
                if (window)
                    rt_fatal_notice = [](const char* msg) {
                        std::string s = msg;
                        for (char& ch : s)
                            if (ch == '\n') ch = '/';
                        std::fprintf(stderr, "shown: %s\n", s.c_str());
                    };
                c->thread_id = 3;
                call(c, 0, PS2_SysError2, 0x3B3B60u, 8);
                _exit(2);
            },
            ::testing::ExitedWithCode(1),
            window ? "shown: The game has stopped:/no game thread record \\(8\\)//Where it stopped is written "
                     "in the log file:/.*qorvel_sys_error_data/qorvel\\.log/"
                   : "GAME STOP \\(thread 3\\) PS2_SysError2 from 00000000 \\(\\?\\): no game thread record \\(8\\)");
        char got[8] = {0};
        if (FILE* f = std::fopen(step_file.c_str(), "r")) {
            size_t n = std::fread(got, 1, sizeof got - 1, f);
            got[n] = 0;
            std::fclose(f);
        }
        EXPECT_STREQ(got, "ran");
    }
    std::remove(step_file.c_str());
}

}  // namespace
