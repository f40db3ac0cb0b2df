// The whole boot on a synthetic disc, run as the real program (the test's
// build of it, with the synthetic overlay's module record): headless, in
// shot mode, on the software GS and SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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
    Result boot(const BootDiscOptions& opt, unsigned shot, unsigned limit,
                std::map<std::string, std::string> env = {}) {
        std::string iso, log;
        env["QORVEL_DATA"] = work / "data";
        env["QORVEL_GS"] = "sw";
        EXPECT_TRUE(make_boot_disc(disc, opt, &iso, &log)) << log;
        return run_program({"--iso", iso, "-v", "--shot", std::to_string(shot)},
                           env, work / "cwd", Err::pipe, "",
                           limit, QORVEL_BOOT_DISC_PROGRAM);
    }
    TempDir work, disc;
};

bool starts_with_file(const std::string& path, const std::string& head) {
    std::ifstream f(path, std::ios::binary);
    std::string got(head.size(), '\0');
    return f.read(got.data(), (std::streamsize)got.size()) && got == head;
}

// The boot from the executable's entry: the start-up, the IOP with its
// twelve modules, pads, card, sound driver and system sound bank, the disc
// layer on the game's archive, the graphics engine opened and started on
// the driver's data, the fonts, then GAME_Main's boot states up to the
// mode start (state 14), which loads and links the overlay, enters it
// through the call words and, once its end check reports the mode
// finished, unloads it and loads mode 1's. Shot mode writes the picture.
TEST_F(BootDisc, RunsFromTheEntryThroughTheBootIntoTheOverlayAndOut) {
    Result r = boot({}, 300, 60);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "loaded " + work / "data" + "/KXBT_603.92, entry 00100008")) << r.out;
    EXPECT_TRUE(has(r.out, "thread 1 starts at 00100008 (_start)")) << r.out;
    EXPECT_TRUE(has(r.out, "SetupHeap(0115D000, FFFFFFFF) -> end 01FF0000")) << r.out;
    EXPECT_TRUE(has(r.out, "IOP reboot with cdrom0:\\MODULES\\IOPRP.IMG;1")) << r.out;
    for (int i = 0; i < 12; i++)
        EXPECT_TRUE(has(r.out, "LoadModule cdrom0:\\MODULES\\M" + std::to_string(i) + ".IRX;1")) << i;
    EXPECT_TRUE(has(r.out, "port 1 opened, buffer 004387C0")) << r.out;
    EXPECT_TRUE(has(r.out, "bind to server 00007073")) << r.out;
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 00011020 DISC_VsyncCbFunc)")) << r.out;
    // The engine started: the driver's vertical-blank and DMA handlers are
    // in, and the 3-D layer's own handler after them.
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 001C5088 _rwDMAVSyncHandler)")) << r.out;
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 00120F10 B3D_VblankHandler)")) << r.out;
    EXPECT_TRUE(has(r.out, "AddIntcHandler(cause 2, 0010F800 SYS_VsyncHandler)")) << r.out;
    // The mode: loaded at the overlay heap's range, constructed, started,
    // polled to its end, destructed and dropped; then mode 1's load.
    const std::string order[] = {"bootdisc loaded at 00516A80 (4 functions)", "constructor ran",
                                 "mode started, counter at +80", "mode finished after 3 checks",
                                 "destructor ran", "bootdisc unloaded from 00516A80",
                                 "bootdisc loaded at 00516A80 (4 functions)"};
    size_t at = 0;
    for (const std::string& line : order) {
        size_t next = r.out.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << "\n" << r.out;
        at = next + line.size();
    }
    for (const char* stop : {"could not be loaded", "no heap yet", "not translated yet", "FATAL", "GAME STOP",
                             "runtime error:"})
        EXPECT_FALSE(has(r.out, stop)) << stop;
    EXPECT_TRUE(has(r.out, "build/shot_0300.ppm (640x448)")) << r.out;
    EXPECT_TRUE(starts_with_file(work / "cwd/build/shot_0300.ppm", "P6")) << r.out;
}

// One byte of the overlay image changed: the loader refuses the image and
// the overlay manager stops the program with the link error and its result.
TEST_F(BootDisc, AChangedOverlayByteStopsWithTheLinkError) {
    BootDiscOptions opt;
    opt.change_overlay_byte = true;
    Result r = boot(opt, 300, 60);
    EXPECT_TRUE(has(r.out, "GAME STOP (thread 1) PS2_SysError3 from 00000000 (?): DLL link error -1")) << r.out;
    EXPECT_FALSE(has(r.out, "constructor ran")) << r.out;
    EXPECT_FALSE(has(r.out, "mode started")) << r.out;
}

}  // namespace
