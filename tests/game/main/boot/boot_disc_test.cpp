// The whole boot on a synthetic disc, run as the real program (the test's
// build of it, with the synthetic overlay's module record): headless, in
// shot mode, on the software GS and SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/boot_disc.h"
#include "support/iso_image.h"
#include "support/program_run.h"
#include "support/tools.h"

namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class BootDisc : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_tool("xorriso")) GTEST_SKIP() << "xorriso is missing";
        fs::create_directories(work / "data");
        fs::create_directories(work / "cwd/build");
    }
    Result boot(const BootDiscOptions& opt, unsigned shot, unsigned limit = 120) {
        std::string iso, log;
        EXPECT_TRUE(make_boot_disc(disc, opt, &iso, &log)) << log;
        return run_program({"--iso", iso, "-v", "--shot", std::to_string(shot)},
                           {{"QORVEL_DATA", work / "data"}, {"QORVEL_GS", "sw"}}, work / "cwd", Err::pipe, "",
                           limit, QORVEL_BOOT_DISC_PROGRAM);
    }
    TempDir work, disc;
};

// The boot from the executable's entry: the start-up, the IOP with its
// twelve modules, pads, card, sound driver, the disc layer on the game's
// archive and the movie library, up to the 3-D layer's start. There it
// stops: the engine asks for its device record, which the synthetic
// executable does not carry (a call through its empty system-request word).
TEST_F(BootDisc, RunsFromTheEntryThroughTheBootToTheEngineStart) {
    Result r = boot({}, 300, 30);
    EXPECT_TRUE(has(r.out, "loaded " + work / "data" + "/KXBT_603.92, entry 00100008")) << r.out;
    EXPECT_TRUE(has(r.out, "thread 1 starts at 00100008 (_start)")) << r.out;
    EXPECT_TRUE(has(r.out, "SetupHeap(0115D000, FFFFFFFF) -> end 01FF0000")) << r.out;
    EXPECT_TRUE(has(r.out, "IOP reboot with cdrom0:\\MODULES\\IOPRP.IMG;1")) << r.out;
    for (int i = 0; i < 12; i++)
        EXPECT_TRUE(has(r.out, "LoadModule cdrom0:\\MODULES\\M" + std::to_string(i) + ".IRX;1")) << i;
    EXPECT_TRUE(has(r.out, "port 1 opened, buffer 004387C0")) << r.out;
    EXPECT_TRUE(has(r.out, "bind to server 00007073")) << r.out;
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 00011020 DISC_VsyncCbFunc)")) << r.out;
    EXPECT_FALSE(has(r.out, "could not be loaded")) << r.out;
    EXPECT_FALSE(has(r.out, "no heap yet")) << r.out;
    EXPECT_FALSE(has(r.out, "not translated yet")) << r.out;
    EXPECT_TRUE(has(r.out, "call to 00000000, which is not a known function (from _rwDeviceSystemRequest)")) << r.out;
}

}  // namespace
