// The map screens' common routines.
#include <gtest/gtest.h>

#include <cmath>

#include "game/fmap/map_screens/map_common.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

class MapCommonTest : public MapScreenFixture {
protected:
    void fill(u32 at, u32 size, u8 b) {
        for (u32 k = 0; k < size; k++) wr8(c, at + k, b);
    }
};

TEST_F(MapCommonTest, MergedFileEntriesIgnoreTheLowTwoBitsOfTheirOffset) {
    const u32 file = 0x1000000;
    put_words(file + 12, {0x40, 0x103, 0x80});
    EXPECT_EQ((u32)run(S.GM_GetMergeFileAdr, {file, 0}), file + 0x40);
    EXPECT_EQ((u32)run(S.GM_GetMergeFileAdr, {file, 1}), file + 0x100);
    EXPECT_EQ((u32)run(S.GM_GetMergeFileAdr, {file, 0x102}), file + 0x80);  // the entry number is a byte
}

TEST_F(MapCommonTest, PanelPrimIsTheWindowsBackgroundOnTheGivenLayer) {
    b3d_fakes();
    u32 p = prim(1721);
    fill(p, 156, 0xFF);  // a prim keeps what it last showed: every field is written
    // The coordinates are 16-bit: 0x1FFFF is -1.
    run(S.GM_SetPanelPrim, {1721, 0x113, 0x1FFFF, 295, 161, 129});
    EXPECT_EQ(rd16(c, p + 8), 0x0F81);
    EXPECT_EQ(rd8(c, p + 12), 0x13);  // the camera is a byte
    EXPECT_EQ(rd8(c, p + 13), 1);
    EXPECT_EQ(rd16(c, p + 14), 0);
    EXPECT_EQ(rd32(c, p + 24), 0x804C4300u);  // 0, 67, 76, 128
    EXPECT_EQ((s16)rd16(c, p + 40), -1);
    EXPECT_EQ(rd32(c, p + 42), 0u);
    EXPECT_EQ(rd16(c, p + 46), 161);
    EXPECT_EQ(rd16(c, p + 48), 129);
    EXPECT_EQ(rd32(c, p + 50), 0u);
    EXPECT_EQ(ld<float>(c, p + 56), 1.0f);
    EXPECT_EQ(ld<float>(c, p + 60), 0.0f);
    EXPECT_EQ(ld<float>(c, p + 64), -1.0f);
    EXPECT_EQ(ld<float>(c, p + 68), 295.0f);
    EXPECT_EQ(ld<float>(c, p + 72), 0.0f);
    EXPECT_EQ(linked, std::set<s32>{1721});
}

// The fade steps on the real task list: 40 of alpha a run, its end
// reported at the first check after the 7th run, the quad left as it stands
// until the fade is closed.
TEST_F(MapCommonTest, FadeStepsSevenRunsThenEndsAndStaysUntilClosed) {
    struct Case {
        u32 mode;
        u8 first, steps[7];
    };
    const Case cases[] = {
        {0, 0, {40, 80, 120, 160, 200, 240, 255}},
        {1, 255, {215, 175, 135, 95, 55, 15, 0}},
        {7, 255, {215, 175, 135, 95, 55, 15, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        b3d_fakes();
        init_tasks();
        wr16(c, camera(22) + 32, 0x0002);
        u32 p = prim(1720);
        fill(p, 156, 0xFF);  // what the quad last showed
        run(S.GM_OpenFade, {k.mode});
        u32 rec = rd32(c, at(S.GM_FadeTaskRec));
        ASSERT_NE(rec, 0u);
        EXPECT_EQ(rd16(c, rec + 12), 255);  // its priority
        EXPECT_EQ(rd8(c, p + 27), k.first);
        EXPECT_EQ(rd8(c, p + 13), 1);
        EXPECT_EQ((s16)rd16(c, p + 40), -1);
        EXPECT_EQ(rd32(c, p + 42), 0u);  // u, v
        EXPECT_EQ(rd32(c, p + 50), 0u);  // pivot
        EXPECT_EQ(ld<float>(c, p + 56), 1.0f);
        for (u32 o : {60u, 64u, 68u, 72u}) EXPECT_EQ(rd32(c, p + o), 0u) << "+" << o;
        EXPECT_EQ(rd16(c, camera(22) + 32), 0x0003);
        EXPECT_EQ(rd16(c, p + 8), 0x0981);
        EXPECT_EQ(rd8(c, p + 12), 22);
        EXPECT_EQ(rd8(c, p + 14), 255);
        EXPECT_EQ(rd8(c, p + 15), 3);
        EXPECT_EQ(rd16(c, p + 46), 512);
        EXPECT_EQ(rd16(c, p + 48), 448);
        EXPECT_EQ(rd32(c, p + 24) & 0xFFFFFF, 0u);
        EXPECT_EQ(linked, std::set<s32>{1720});
        for (int i = 0; i < 7; i++) {
            EXPECT_EQ(run(S.GM_CheckFadeEnd), 0) << "before run " << i + 1;
            frame();
            EXPECT_EQ(rd8(c, p + 27), k.steps[i]) << "run " << i + 1;
        }
        frame();  // finished: the task idles
        EXPECT_EQ(rd8(c, p + 27), k.steps[6]);
        EXPECT_EQ(run(S.GM_CheckFadeEnd), 1);
        EXPECT_EQ(rd32(c, at(S.GM_FadeTaskRec)), 0u);
        EXPECT_EQ(rd32(c, rec + 8), 0u) << "the task was deleted";
        EXPECT_EQ(linked, std::set<s32>{1720});
        EXPECT_EQ(rd16(c, camera(22) + 32), 0x0003);
        run(S.GM_CloseFade);
        EXPECT_TRUE(linked.empty());
        EXPECT_EQ(rd16(c, camera(22) + 32), 0x0002);
    }
}

// A window task of the fade's priority that opens the fade in its first
// run and then polls it: the fade, registered mid-pass, makes its first
// step later in that same pass, and runs ahead of the window afterwards.
TEST_F(MapCommonTest, FadeOpenedMidPassStepsInThatFrameAndEndsInTheSixthFrameAfter) {
    b3d_fakes();
    init_tasks();
    const u32 window = 0x1F0000;
    int runs = 0, ended_at = -1;
    fake(window, [&](EeCtx* c) {
        if (runs == 0) call(c, 0, at(S.GM_OpenFade), 0u);
        else if (ended_at < 0 && call<s32>(c, 0, at(S.GM_CheckFadeEnd)) == 1) ended_at = runs;
        runs++;
    });
    call(c, 0, SYS_RgstTask, window, 12, 255);
    frame();
    EXPECT_EQ(rd8(c, prim(1720) + 27), 40);
    for (int i = 0; i < 8; i++) frame();
    EXPECT_EQ(ended_at, 6);
}

TEST_F(MapCommonTest, FadeCheckWithNoFadeRegisteredEndsNothing) {
    init_tasks();
    // Whatever lies at the bottom of memory is no fade task's record.
    put_words(0, {0, 0x1000000, 0});
    put_words(0x1000000, {0, 0, 1});
    fake(addr_of::SYS_DelTask);
    EXPECT_EQ(run(S.GM_CheckFadeEnd), 0);
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
}

TEST_F(MapCommonTest, QuaternionAnglesWithTheirQuadrantsAndTheGuardedCosine) {
    struct Case {
        float w, x, y, z;
        float out[3];
    };
    const float PI = 3.14159274f, HALF_PI = 1.57079637f;
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0.0f, {-0.0f, 0.0f, -0.0f}},            // the unit quaternion: s is -2 x +0
        {0.7071068f, 0.0f, 0.7071068f, 0.0f, {-0.0f, -HALF_PI, -0.0f}},  // a quarter turn about Y
        {0.87758255f, 0.0f, 0.0f, 0.47942555f, {1.0f, 0.0f, -0.0f}},      // one radian about Z
        {0.0f, 0.0f, 0.0f, 1.0f, {-PI, 0.0f, -0.0f}},               // cosine below 0, sine 0
        {0.5f, -0.5f, -0.5f, 0.5f, {-0.0f, 0.0f, HALF_PI}},         // a cosine of 0 kept off 0
    };
    const u32 out = 0x1000000;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << " " << k.x << " " << k.y << " " << k.z);
        put_words(out, {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF});
        c->f[12] = k.w, c->f[13] = k.x, c->f[14] = k.y, c->f[15] = k.z;
        run(S.GM_QuatToEuler, {out, out + 4, out + 8});
        for (u32 i = 0; i < 3; i++) {
            float got = ld<float>(c, out + 4 * i);
            EXPECT_NEAR(got, k.out[i], 2e-7f) << "angle " << i;
            EXPECT_EQ(std::signbit(got), std::signbit(k.out[i])) << "angle " << i;
        }
    }
    // A pointer of 0 is skipped; the others are still written.
    put_words(out, {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF});
    c->f[12] = 0.7071068f, c->f[13] = 0.0f, c->f[14] = 0.7071068f, c->f[15] = 0.0f;
    run(S.GM_QuatToEuler, {0, out + 4, 0});
    EXPECT_EQ(rd32(c, out), 0xDEADBEEFu);
    EXPECT_EQ(ld<float>(c, out + 4), -HALF_PI);
    EXPECT_EQ(rd32(c, out + 8), 0xDEADBEEFu);
}

// The turn is 3.14, not pi, taken in double precision: a heading of pi
// (single) keeps what lies beyond 3.14, and so does one of 3.14 (single).
TEST_F(MapCommonTest, MarkerHeadingTurnsByThreePointOneFourInDouble) {
    EXPECT_EQ(gm_marker_heading(0.0f), 3.14f);
    EXPECT_EQ(gm_marker_heading(-0.0f), 3.14f);
    EXPECT_EQ(gm_marker_heading(-1.0f), 2.14f);
    EXPECT_EQ(gm_marker_heading(1.0f), -2.14f);
    EXPECT_NEAR(gm_marker_heading(3.14159274f), 0.00159274f, 1e-8f);
    EXPECT_GT(gm_marker_heading(3.14f), 0.0f);
    EXPECT_NEAR(gm_marker_heading(3.14f), 1.049e-7f, 1e-10f);
}
