// The widescreen setting: its file, its variable and the GPU renderer it
// needs. The camera patch that reads it is tested with the game's cameras
// (tests/game/main/rw/engine/rw_camera_wide_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/ee/cpu.h"
#include "runtime/host/widescreen.h"
#include "support/tools/tools.h"

namespace {

class WidescreenSetting : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        widescreen_reload();
    }
    void TearDown() override {
        unsetenv("QORVEL_DATA");
        unsetenv("QORVEL_WIDESCREEN");
        widescreen_reload();
        gpu_on = 1;
    }
    TempDir dir;
};

TEST_F(WidescreenSetting, FileVariableAndRenderer) {
    EXPECT_EQ(widescreen_on(), 1);  // a missing file means on
    write_file(dir / "widescreen", "0\n");
    widescreen_reload();
    EXPECT_EQ(widescreen_on(), 0);
    write_file(dir / "widescreen", "\n");
    widescreen_reload();
    EXPECT_EQ(widescreen_on(), 1);
    // The variable wins over the file, also after F2 wrote it.
    setenv("QORVEL_WIDESCREEN", "0", 1);
    widescreen_reload();
    EXPECT_EQ(widescreen_on(), 0);
    widescreen_toggle();
    EXPECT_EQ(read_file(dir / "widescreen"), "1\n");
    widescreen_reload();
    EXPECT_EQ(widescreen_on(), 0);
    // Without the GPU renderer the setting does not hold.
    unsetenv("QORVEL_WIDESCREEN");
    widescreen_reload();
    gpu_on = 0;
    EXPECT_EQ(widescreen_on(), 0);
}

}  // namespace
