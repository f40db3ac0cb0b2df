// The switch effect's cut lines and cutter trails.
#include "support/game/main/fsf/swef_fixture.h"

namespace {
using W = SWEFSwitchWork;
}  // namespace

class LinesTest : public SwefFixture {};

TEST_F(LinesTest, LineBatchPointsAtTheSegmentsAndHidesInStyleZero) {
    for (u8 style : {1, 0}) {
        // Style 0 comes second, so its zero alphas replace the 64s left by style 1 instead of
        // matching a batch that was never written.
        grid(8, 6, style, 0x11223344u);
        call(c, 0, addr_of::SWEF_SwMakeLines, WORK);
        u32 p = prim(SWEF_PRIM_LINES);
        EXPECT_EQ(ld<u16>(c, p + 8), 0xA805);
        EXPECT_EQ(ld<u32>(c, p + 32), SWEF_SEG_X);
        EXPECT_EQ(ld<u32>(c, p + 36), SWEF_SEG_Y);
        EXPECT_EQ(ld<u32>(c, p + 40), SWEF_SEG_Z);
        EXPECT_EQ(ld<u16>(c, p + 44), 0);
        // The mask leaves out the top byte, 0x11, because the batch takes only the colour from the
        // grid's value; its alpha depends on the style.
        EXPECT_EQ(ld<u32>(c, p + 24) & 0xFFFFFF, 0x223344u);
        EXPECT_EQ(alpha(SWEF_PRIM_LINES, 0), style ? 64 : 0);
        EXPECT_EQ(alpha(SWEF_PRIM_LINES, 1), style ? 64 : 0);
        EXPECT_TRUE(linked.count(SWEF_PRIM_LINES));
    }
    // The last pass left the batch linked, so the first removal reports 1 and the second, finding
    // it gone, reports 0.
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SwRemoveLines, WORK), 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SwRemoveLines, WORK), 0);
}

// The trail alphas fall from the tip backwards, half as bright in style 0;
// the first drawing sets the cutter up, hides its sprite and shows only
// the lines whose segments exist.
TEST_F(LinesTest, TrailAlphasAndTheFirstDrawings) {
    // The alphas come in pairs, one pair per trail line with the tip end first. Neighbouring lines
    // share a value where they meet, and style 0 halves downwards: 255 to 127, 85 to 42.
    struct Case { u8 style; u8 a[6]; float z; };
    for (Case k : {Case{1, {255, 170, 170, 85, 85, 0}, 65535.0f}, Case{0, {127, 85, 85, 42, 42, 0}, 32768.0f}}) {
        SCOPED_TRACE(k.style);
        grid(8, 6, k.style);
        // Step 0 makes the next drawing run the set-up, which moves the step to 1.
        W::cutterStep.set(c, WORK, 1, 0);
        W::frame.set(c, WORK, 0);
        call(c, 0, addr_of::SWEF_SwDrawCutter, WORK, 1);
        EXPECT_EQ(W::cutterStep.get(c, WORK, 1), 1);
        for (s32 j = 0; j < 3; j++) {
            // Each cutter owns three trail prims in a row, so cutter 1's begin at offset 3.
            s32 t = SWEF_PRIM_TRAIL + 3 + j;
            EXPECT_EQ(alpha(t, 0), k.a[2 * j]);
            EXPECT_EQ(alpha(t, 1), k.a[2 * j + 1]);
            EXPECT_EQ(ld<u8>(c, prim(t) + 14), 131);
            EXPECT_EQ(ld<float>(c, prim(t) + 76), k.z);
            EXPECT_FALSE(shown(t));
            EXPECT_TRUE(linked.count(t));
        }
        EXPECT_EQ(ld<float>(c, prim(SWEF_PRIM_CUTTER + 1) + 72), k.z);
        EXPECT_FALSE(shown(SWEF_PRIM_CUTTER + 1));
    }
    // Frame 1: the newest line of cutter 1 shows segment 1, tip at its far end.
    st<float>(c, SWEF_SEG_X + 8, 64.0f);
    // A segment holds two floats per axis, so segment 1 has its near end at byte 8 and its far end
    // at byte 12.
    st<float>(c, SWEF_SEG_X + 12, 128.0f);
    st<float>(c, SWEF_SEG_Y + 8, 75.0f);
    st<float>(c, SWEF_SEG_Y + 12, 75.0f);
    W::frame.set(c, WORK, 1);
    // This differs from the segment's far end, 128, to show that the sprite follows the cutter's
    // own position.
    W::cutX.set(c, WORK, 1, 100);
    W::cutY.set(c, WORK, 1, 75);
    call(c, 0, addr_of::SWEF_SwDrawCutter, WORK, 1);
    u32 t = prim(SWEF_PRIM_TRAIL + 3);
    EXPECT_TRUE(shown(SWEF_PRIM_TRAIL + 3));
    EXPECT_FALSE(shown(SWEF_PRIM_TRAIL + 4));
    EXPECT_EQ(ld<float>(c, t + 56), 128.0f);
    EXPECT_EQ(ld<float>(c, t + 60), 64.0f);
    EXPECT_EQ(ld<float>(c, t + 64), 75.0f);
    EXPECT_EQ(ld<float>(c, prim(SWEF_PRIM_CUTTER + 1) + 64), 100.0f);
}

TEST_F(LinesTest, FadingTrailsReachZeroAndStayThere) {
    grid(8, 6, 1);
    W::cutterStep.set(c, WORK, 0, 0);
    call(c, 0, addr_of::SWEF_SwDrawCutter, WORK, 0);
    W::cutterStep.set(c, WORK, 0, -1);
    // The third line starts at 85 and 0 and loses 32 per drawing: 53, 21, then held at 0, since a
    // byte would otherwise wrap.
    const u8 want[4][2] = {{53, 0}, {21, 0}, {0, 0}, {0, 0}};
    for (auto& w : want) {
        call(c, 0, addr_of::SWEF_SwDrawCutter, WORK, 0);
        EXPECT_EQ(alpha(SWEF_PRIM_TRAIL + 2, 0), w[0]);
        EXPECT_EQ(alpha(SWEF_PRIM_TRAIL + 2, 1), w[1]);
    }
    EXPECT_EQ(alpha(SWEF_PRIM_TRAIL, 0), 255 - 4 * 32);
    EXPECT_EQ(W::cutterStep.get(c, WORK, 0), -1);
}

TEST_F(LinesTest, RemovingACutterStopsAtTheFirstPrimNotLinked) {
    grid(8, 6, 1);
    call(c, 0, addr_of::SWEF_SwMakeCutter, WORK, 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SwRemoveCutter, WORK, 0), 1);
    EXPECT_TRUE(linked.empty());
    // Trails linked but not the sprite: 0, the trails stay.
    call(c, 0, addr_of::SWEF_SwMakeCutter, WORK, 1);
    linked.erase(SWEF_PRIM_CUTTER + 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SwRemoveCutter, WORK, 1), 0);
    // All three trails remain, so the sprite must be tried before them.
    EXPECT_EQ(linked.size(), 3u);
}
