// The front-line window's rolling counts, charge gauge moves and the swap
// of a front-line unit with an escort.
#include <gtest/gtest.h>

#include "front_line_fixture.h"

namespace {
class FrontLineCountsTest : public FrontLineFixture {
protected:
    // The values a count shows frame by frame until it is idle.
    std::vector<s16> roll(const Field<s16>& value, int frames) {
        std::vector<s16> out;
        for (int i = 0; i < frames; i++) {
            frame();
            out.push_back(value.get(c, slot(0)));
        }
        return out;
    }
};

TEST_F(FrontLineCountsTest, CountLengthGrowsWithTheDigits) {
    struct Case {
        s32 d, frames;
    } cases[] = {{0, 0},     {9, 9},     {10, 10},    {99, 18},     {100, 19},   {9999, 36},
                 {10000, 37}, {65535, 42}, {-250, 20}, {-65535, 42}, {100000, 0}, {INT32_MIN, 0}};
    for (const Case& k : cases) EXPECT_EQ(run(W.SNTZENEIW_GetCountFrames, k.d), k.frames) << k.d;
}

TEST_F(FrontLineCountsTest, HpCountRollsToItsTarget) {
    run(W.SNTZENEIW_Open);
    frame();
    run(W.SNTZENEIW_ChangeHP, 0x100, 750);  // the slot is a byte: slot 0
    EXPECT_EQ(run(W.SNTZENEIW_IsEndChangeParam, 0), 0);
    std::vector<s16> seen = roll(Sl::hp, 21);
    EXPECT_EQ(std::vector<s16>(seen.begin(), seen.begin() + 5), (std::vector<s16>{988, 975, 963, 950, 938}));
    EXPECT_EQ(seen[19], 750);
    EXPECT_EQ(seen[20], 750);
    for (int i = 1; i < 20; i++) EXPECT_EQ(seen[i - 1] - seen[i], i % 2 ? 13 : 12) << i;
    EXPECT_EQ(digits(part(0, 34), 4), "750");
    EXPECT_EQ(run(W.SNTZENEIW_IsEndChangeParam, 0), 1);
    // TP pending keeps the slot busy; the gauge too.
    run(W.SNTZENEIW_ChangeTP, 0, 49);
    EXPECT_EQ(run(W.SNTZENEIW_IsEndChangeParam, 0), 0);
    frame();
    EXPECT_EQ(Sl::tp.get(c, slot(0)), 49);
    EXPECT_EQ(run(W.SNTZENEIW_IsEndChangeParam, 0), 1);
    run(W.SNTZENEIW_ChangeCharge, 0, 4);
    EXPECT_EQ(run(W.SNTZENEIW_IsEndChangeParam, 0), 0);
}

// The steps of a change: n frames of step or step + 1, landing on the
// target on the last.
TEST_F(FrontLineCountsTest, StepsOfSmallChanges) {
    struct Case {
        s16 to;
        int frames;
        int low, high;  // the smallest and largest step
    } cases[] = {{1001, 1, 1, 1}, {1009, 9, 1, 1}, {1010, 10, 1, 1}, {1099, 18, 5, 6}, {10999, 36, 277, 278}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.to);
        reopen();
        frame();
        run(W.SNTZENEIW_ChangeHP, 0, k.to);
        std::vector<s16> seen = roll(Sl::hp, k.frames + 1);
        s16 prev = 1000;
        for (int i = 0; i < k.frames; i++) {
            int step = std::abs(seen[i] - prev);
            EXPECT_GE(step, k.low);
            EXPECT_LE(step, k.high);
            prev = seen[i];
        }
        EXPECT_EQ(seen[k.frames - 1], k.to);
        EXPECT_EQ(seen[k.frames], k.to);
    }
}

TEST_F(FrontLineCountsTest, ChangeMidCountRestartsOrKeepsGoing) {
    run(W.SNTZENEIW_Open);
    frame();
    run(W.SNTZENEIW_ChangeHP, 0, 750);
    frame(2);
    EXPECT_EQ(Sl::hp.get(c, slot(0)), 975);
    run(W.SNTZENEIW_ChangeHP, 0, 975);  // the value shown: the count goes on
    frame();
    EXPECT_EQ(Sl::hp.get(c, slot(0)), 963);
    run(W.SNTZENEIW_ChangeHP, 0, 1000);  // a new count from 963: 37 over 12 frames
    std::vector<s16> seen = roll(Sl::hp, 12);
    EXPECT_EQ(seen[0], 966);
    EXPECT_EQ(seen[11], 1000);
}

// Charge 9 of 10 to 12: the gauge fills on the first frame, the marker
// shows three frames over the gauge's end; 5 to 2 drops a cell a frame.
TEST_F(FrontLineCountsTest, ChargeGaugeAndMarker) {
    member(0, 0, 9, 50, 1000);
    run(W.SNTZENEIW_Open);
    frame();
    run(W.SNTZENEIW_ChangeCharge, 0, 12);
    std::vector<s16> charge;
    std::vector<bool> marker;
    for (int i = 0; i < 4; i++) {
        frame();
        charge.push_back(Sl::charge.get(c, slot(0)));
        marker.push_back(shown(part(0, 24)));
        if (marker.back()) {
            EXPECT_EQ(pivot_x(part(0, 24)), 91 - 8 * 10 - MARKER_X);
        }
    }
    EXPECT_EQ(charge, (std::vector<s16>{10, 10, 10, 10}));
    EXPECT_EQ(marker, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Sl::chargeDelta.get(c, slot(0)), 0);
    EXPECT_TRUE(shown(part(0, 23)));

    member(0, 0, 5, 50, 1000);
    reopen();
    frame();
    run(W.SNTZENEIW_ChangeCharge, 0, 2);
    charge.clear();
    for (int i = 0; i < 4; i++) {
        frame();
        charge.push_back(Sl::charge.get(c, slot(0)));
        EXPECT_FALSE(shown(part(0, 24)));
    }
    EXPECT_EQ(charge, (std::vector<s16>{4, 3, 2, 2}));
    EXPECT_EQ(Sl::chargeDelta.get(c, slot(0)), 0);
    EXPECT_FALSE(shown(part(0, 16)));
    EXPECT_TRUE(shown(part(0, 15)));
}

// A swap: frame 1 and frame 20 positions bit for bit and their alphas, the
// end handing the slot the incoming unit's prims, place and values.
TEST_F(FrontLineCountsTest, SwapSlidesPanelsAndEndsOnFrameTwenty) {
    member(3, 3, 7, 30, 0);  // the escort is down
    pilot_name(3, "%d");
    chara_codes[3] = {8};
    vrek_codes[3] = {2};
    run(W.SNTZENEIW_Open);
    frame();
    EXPECT_EQ(run(W.SNTZENEIW_IsEndKotai), 1);
    run(W.SNTZENEIW_Kotai, 1, 3);
    ASSERT_EQ(calls_to(at(W.SNTSTW_HideStatus)).size(), 1u);
    EXPECT_EQ(calls_to(at(W.SNTSTW_HideStatus))[0].a[0], 1u);
    EXPECT_EQ(run(W.SNTZENEIW_IsEndKotai), 0);
    EXPECT_EQ(Sl::slotState.get(c, slot(1)), 2);
    EXPECT_EQ(In::x.get(c, incoming()), 171.0f);
    EXPECT_EQ(texture(1206 + 12), 509);  // member 3's down portrait

    fsf.clear();
    frame();
    EXPECT_EQ(Wk::swapFrame.get(c, work()), 1);
    EXPECT_EQ(bits(Sl::y.get(c, slot(1))), bits(343.995f));
    EXPECT_EQ(bits(In::y.get(c, incoming())), bits(410.005f));
    EXPECT_EQ(alpha(part(1, 0)), 243);
    EXPECT_EQ(alpha(in_part(0)), 12);
    EXPECT_EQ(rgba(in_part(0), 0, 0), 200 * 85 / 255);  // the dim level
    // The incoming panel's text: its name as written, priority 149.
    ASSERT_EQ(printed().size(), 4u);
    EXPECT_EQ(printed()[3], "%d");
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[3].a[0], 149);
    EXPECT_EQ(digits(in_part(34), 4), "0");
    EXPECT_EQ(digits(in_part(39), 3), "30");
    EXPECT_EQ(digits(in_part(42), 2), "7");
    EXPECT_TRUE(shown(in_part(32)));
    EXPECT_TRUE(shown(in_part(27)));
    EXPECT_FALSE(shown(in_part(28)));
    EXPECT_FALSE(shown(in_part(24)));
    for (s32 p = 45; p < 53; p++) EXPECT_FALSE(shown(in_part(p)));

    frame(18);
    EXPECT_EQ(run(W.SNTZENEIW_IsEndKotai), 0);
    frame();
    EXPECT_EQ(Wk::swapFrame.get(c, work()), 20);
    EXPECT_EQ(run(W.SNTZENEIW_IsEndKotai), 1);
    // The leaving panel ended at 418 and alpha 0 on prims now hidden; the
    // incoming panel at 336 and alpha 255 is the slot's now.
    EXPECT_EQ(ld<float>(c, prim(1100) + 68), 418.0f + 41.0f);  // a frame part about the panel's centre
    EXPECT_EQ(ld<float>(c, prim(1206) + 68), 336.0f + 41.0f);
    EXPECT_EQ(In::firstPrim.get(c, incoming()), 1100);
    EXPECT_EQ(alpha(1100), 0);
    for (s32 p = 0; p < 53; p++) EXPECT_FALSE(shown(1100 + p)) << p;
    EXPECT_EQ(Sl::firstPrim.get(c, slot(1)), 1206);
    EXPECT_EQ(bits(Sl::y.get(c, slot(1))), bits(336.0f));
    EXPECT_EQ(alpha(1206), 255);
    EXPECT_EQ(Sl::slotState.get(c, slot(1)), 1);
    EXPECT_EQ(text(slot(1) + Sl::name), "%d");
    EXPECT_EQ(Sl::hp.get(c, slot(1)), 0);
    EXPECT_EQ(Sl::tp.get(c, slot(1)), 30);
    EXPECT_EQ(Sl::charge.get(c, slot(1)), 7);
    EXPECT_EQ(codes_at(slot(1) + Sl::vrekStatus, 6), (std::vector<s8>{2, -1, -1, -1, -1, -1}));
    ASSERT_EQ(calls_to(at(W.SNTKOEIW_UpdateCharaData)).size(), 1u);
    EXPECT_EQ(calls_to(at(W.SNTKOEIW_UpdateCharaData))[0].a[0], 3u);
    ASSERT_EQ(calls_to(at(W.SNTSTW_UpdateStatus2)).size(), 1u);
    EXPECT_EQ(calls_to(at(W.SNTSTW_UpdateStatus2))[0].a[0], 1u);
    // The next frame draws the slot from the new group at its place.
    frame();
    EXPECT_TRUE(shown(1206));
    EXPECT_FALSE(shown(1100));
    EXPECT_EQ(calls_to(at(W.SNTSTW_UpdateStatus2)).size(), 1u);
}

TEST_F(FrontLineCountsTest, SlidePositionsInSinglePrecision) {
    struct Case {
        s32 frame;
        float out, in;
    } cases[] = {{0, 336.0f, 418.0f},
                 {1, 343.995f, 410.005f},
                 {10, 397.5f, 356.5f},
                 // Frames where the same curve in double precision rounds
                 // to the neighbouring float.
                 {11, 401.39502f, 352.60498f},
                 {13, 407.955017f, 346.044983f},
                 {19, 417.794983f, 336.205017f},
                 {20, 418.0f, 336.0f}};
    for (const Case& k : cases) {
        call(c, 0, at(W.SNTZENEIW_GetOutPosY), k.frame);
        EXPECT_EQ(bits(c->f[0]), bits(k.out)) << k.frame;
        call(c, 0, at(W.SNTZENEIW_GetInPosY), k.frame);
        EXPECT_EQ(bits(c->f[0]), bits(k.in)) << k.frame;
    }
}
}  // namespace
