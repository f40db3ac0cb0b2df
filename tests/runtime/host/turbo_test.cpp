// Turbo: when the factor applies, and where its settings come from.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/host/turbo.h"
#include "support/tools/tools.h"

namespace {

TEST(Turbo, Rule) {
    struct Case {
        int on, movie, battle, map, voices, letterbox, want;
    } cases[] = {
        {1, 0, 0, 1, 1, 0, 3},  // on a map with only the music
        {1, 0, 1, 0, 1, 0, 3},  // in a battle
        {0, 0, 1, 1, 1, 0, 1},  // off
        {1, 1, 0, 1, 1, 0, 1},  // a movie plays
        {1, 0, 0, 0, 1, 0, 1},  // title screen: neither map nor battle
        {1, 0, 0, 1, 2, 0, 1},  // music and a voice clip
        {1, 0, 0, 1, 0, 0, 1},  // silence
        {1, 0, 1, 0, 1, 1, 1},  // letterboxed scene
    };
    for (const Case& k : cases)
        EXPECT_EQ(turbo_rule(k.on, 3, k.movie, k.battle, k.map, k.voices, k.letterbox), k.want)
            << k.on << k.movie << k.battle << k.map << k.voices << k.letterbox;
}

class TurboSettings : public ::testing::Test {
protected:
    void SetUp() override { setenv("QORVEL_DATA", dir.path.c_str(), 1); }
    void TearDown() override {
        unsetenv("QORVEL_DATA");
        unsetenv("QORVEL_TURBO");
        unsetenv("QORVEL_TURBO_ON");
    }
    void read(int* on, int* factor) { turbo_read_settings(on, factor); }
    TempDir dir;
};

TEST_F(TurboSettings, EnvironmentOverFileAndClamping) {
    int on = -1, factor = -1;
    read(&on, &factor);  // nothing anywhere
    EXPECT_EQ(on, 0);
    EXPECT_EQ(factor, 2);

    write_file(dir / "turbo_speed", "3\n");
    write_file(dir / "turbo", "1\n");
    read(&on, &factor);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(factor, 3);

    struct Case {
        const char* env;
        int want;
    } factors[] = {{"7", 4}, {"0", 2}, {"4", 4}, {"-3", 2}};
    for (const Case& k : factors) {
        setenv("QORVEL_TURBO", k.env, 1);
        read(&on, &factor);
        EXPECT_EQ(factor, k.want) << k.env;
    }
    unsetenv("QORVEL_TURBO");
    write_file(dir / "turbo_speed", "9\n");
    read(&on, &factor);
    EXPECT_EQ(factor, 4);

    write_file(dir / "turbo", "0\n");
    setenv("QORVEL_TURBO_ON", "1", 1);
    read(&on, &factor);
    EXPECT_EQ(on, 1);
    setenv("QORVEL_TURBO_ON", "0", 1);
    write_file(dir / "turbo", "1\n");
    read(&on, &factor);
    EXPECT_EQ(on, 0);
    unsetenv("QORVEL_TURBO_ON");
    write_file(dir / "turbo", "\n");
    read(&on, &factor);
    EXPECT_EQ(on, 0);
}

TEST_F(TurboSettings, ToggleAndFactorWriteTheirFiles) {
    // The first call loads from this test's folder (nothing there: off, x2).
    setenv("QORVEL_TURBO_ON", "1", 1);
    EXPECT_EQ(turbo_enabled(), 1);
    EXPECT_EQ(turbo_factor(), 2);
    EXPECT_EQ(turbo_speed(), 1);  // at the title: no map, no battle
    turbo_toggle();
    EXPECT_EQ(turbo_enabled(), 0);
    EXPECT_EQ(read_file(dir / "turbo"), "0\n");
    turbo_set_factor(9);
    EXPECT_EQ(turbo_factor(), 4);
    EXPECT_EQ(read_file(dir / "turbo_speed"), "4\n");
    turbo_set_factor(1);
    EXPECT_EQ(read_file(dir / "turbo_speed"), "2\n");
    // The variable wins again when the settings are next read.
    int on, factor;
    turbo_read_settings(&on, &factor);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(factor, 2);
}

}  // namespace
