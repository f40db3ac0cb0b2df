// The front-line window: opening and the first frame, the panel's HP
// colours, charge gauge and digits, pilot conditions in the name's place,
// the status merge, selection marks and lighting, suspension, closing, and
// the operations with no window.
#include <gtest/gtest.h>

#include "front_line_fixture.h"

namespace {
class FrontLineTest : public FrontLineFixture {};

TEST_F(FrontLineTest, OpenShowsOnePanelPerFrontLineUnit) {
    party({0, 1, 0xFF, 3});
    run(W.SNTZENEIW_Open);
    ASSERT_NE(handle(), 0u);
    EXPECT_EQ(Wk::slotCount.get(c, work()), 2);
    EXPECT_EQ(In::firstPrim.get(c, incoming()), 1206);
    for (s32 s = 0; s < 2; s++) {
        EXPECT_EQ(Sl::x.get(c, slot(s)), 5.0f + 166.0f * (float)s);
        EXPECT_EQ(Sl::y.get(c, slot(s)), 336.0f);
        EXPECT_EQ(Sl::firstPrim.get(c, slot(s)), 1047 + 53 * s);
    }
    frame();
    std::vector<s32> all;
    for (s32 n = 1047; n <= 1258; n++) all.push_back(n);
    EXPECT_EQ(linked_prims(), all);
    // The portraits of the groups from the party slot bytes (group 2 empty).
    EXPECT_EQ(texture(1047 + 12), 500);
    EXPECT_EQ(texture(1153 + 12), -1);
    EXPECT_EQ(texture(1206 + 12), 503);
    EXPECT_EQ(printed(), (std::vector<std::string>{"Pilot0", "Pilot1"}));
    auto focus = fsf_calls("FSF_MoveFocus");
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[1].f, (std::vector<float>{174.0f, 338.0f}));
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 139);
    EXPECT_EQ(fsf_camera, 0);  // restored after printing
    EXPECT_EQ(Sl::slotState.get(c, slot(0)), 1);
    EXPECT_EQ(alpha(part(1, 0)), 255);
    // Opening again while open changes nothing but the phase.
    u32 h = handle();
    Wk::phase.set(c, work(), 2);
    run(W.SNTZENEIW_Open);
    EXPECT_EQ(handle(), h);
    EXPECT_EQ(Wk::phase.get(c, work()), 1);
}

// Part 33 and the HP digits: low colours at a third of the maximum and
// below, grey at 0 (with the dimmed panel and the down portrait).
TEST_F(FrontLineTest, HpColoursAtAThirdAndAtZero) {
    struct Case {
        s16 hp;
        u32 rgb;
        s16 portrait;
        const char* shown;
    } cases[] = {
        {333, 255u << 16 | 128u << 8, 500, "333"},
        {334, 0xC8C8C8, 500, "334"},
        {0, 42u << 16 | 42u << 8 | 42u, 506, "0"},
        {9999, 0xC8C8C8, 500, "9999"},
        {12345, 0xC8C8C8, 500, "2345"},  // the lowest digits the field holds
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hp);
        member(0, 0, 5, 50, k.hp);
        reopen();
        frame();
        for (s32 p = 33; p <= 37; p++) EXPECT_EQ(rgb(part(0, p)), k.rgb) << p;
        EXPECT_EQ(texture(part(0, 12)), k.portrait);
        EXPECT_EQ(digits(part(0, 34), 4), k.shown);
        EXPECT_EQ(prim_u(part(0, 38)), 38 - 12);  // the part past the field keeps its own picture
        // A frame part: the panel's light (85 dim for a down unit).
        EXPECT_EQ(rgba(part(0, 0), 0, 0), k.hp == 0 ? 200 * 85 / 255 : 200);
    }
}

TEST_F(FrontLineTest, ChargeGaugeDigitsAndPivot) {
    struct Case {
        s8 charge;
        s32 cells;
        const char* shown;
        s16 pivot;
    } cases[] = {{0, 0, "0", 23}, {9, 9, "9", 23}, {10, 10, "10", 18}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.charge);
        member(0, 0, k.charge, 50, 1000);
        reopen();
        frame();
        s32 on = 0;
        for (s32 i = 0; i < 10; i++) on += shown(part(0, 14 + i));
        for (s32 i = 0; i < k.cells; i++) EXPECT_TRUE(shown(part(0, 14 + i)));
        EXPECT_EQ(on, k.cells);
        EXPECT_EQ(digits(part(0, 42), 2), k.shown);
        EXPECT_EQ(pivot_x(part(0, 42)), k.pivot);
        EXPECT_EQ(digits(part(0, 39), 3), "50");
        EXPECT_FALSE(shown(part(0, 24)));
    }
    // A negative charge hides the ten cells and no part before them.
    member(0, 0, -3, 50, 1000);
    reopen();
    frame();
    for (s32 i = 0; i < 10; i++) EXPECT_FALSE(shown(part(0, 14 + i))) << i;
    for (s32 p = 0; p < 14; p++) EXPECT_TRUE(shown(part(0, p))) << p;
    EXPECT_EQ(pivot_x(part(0, 42)), 23);
}

// The pilot condition takes the name's place: 2 over 1 over 0.
TEST_F(FrontLineTest, PilotConditionsReplaceTheName) {
    struct Case {
        std::vector<u8> codes;
        s32 condition;  // -1 none
    } cases[] = {{{0, 2}, 2}, {{1, 0}, 1}, {{0}, 0}, {{}, -1}, {{3, 7}, -1}};
    const char* words[3] = {"Shaken", "Asleep", "Fainted"};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.condition);
        chara_codes[0] = k.codes;
        fsf.clear();
        reopen();
        frame();
        ASSERT_FALSE(printed().empty());
        auto focus = fsf_calls("FSF_MoveFocus")[0];
        if (k.condition < 0) {
            EXPECT_EQ(printed()[0], "Pilot0");
            EXPECT_EQ(focus.f[0], 8.0f);
            EXPECT_FALSE(shown(part(0, 31)));
            EXPECT_EQ(rgb(part(0, 12)), 0xC8C8C8u);
        } else {
            EXPECT_EQ(printed()[0], words[k.condition]);
            EXPECT_EQ(focus.f[0], 29.0f);
            EXPECT_TRUE(shown(part(0, 31)));
            EXPECT_EQ(texture(part(0, 31)), 700 + k.condition);
            EXPECT_EQ(prim_u(part(0, 31)), 20 * k.condition);
            EXPECT_EQ(rgb(part(0, 12)), 250u << 16 | 73u << 8 | 63u);
        }
        // The status icons: one per code, the rest hidden.
        for (u32 i = 0; i < 4; i++) {
            bool used = i < k.codes.size();
            EXPECT_EQ(shown(part(0, 27 + (s32)i)), used);
            if (used) {
                EXPECT_EQ(texture(part(0, 27 + (s32)i)), 600 + k.codes[i]);
            }
        }
    }
}

// A name is printed as text: its '%' is not read as a format.
TEST_F(FrontLineTest, ANameWithAPercentPrintsAsWritten) {
    pilot_name(0, "%d%s%%");
    run(W.SNTZENEIW_Open);
    frame();
    ASSERT_FALSE(printed().empty());
    EXPECT_EQ(printed()[0], "%d%s%%");
    EXPECT_EQ(fsf_calls("FSF_Print")[0].text, "%d%s%%");
}

// The Vrek status mark (code 2) and the merge of new codes into the shown
// ones: codes still present keep their places, new ones follow.
TEST_F(FrontLineTest, StatusMergeKeepsShownCodesInFront) {
    struct Case {
        std::vector<u8> shown, fresh;
        std::vector<s8> chara, vrek;
    } cases[] = {
        {{3, 5}, {5, 7}, {5, 7, -1, -1}, {5, 7, -1, -1, -1, -1}},
        {{3, 5}, {5, 3}, {3, 5, -1, -1}, {3, 5, -1, -1, -1, -1}},
        {{3, 5}, {}, {-1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}},
        {{}, {2, 4}, {2, 4, -1, -1}, {2, 4, -1, -1, -1, -1}},
    };
    for (const Case& k : cases) {
        chara_codes[0] = vrek_codes[0] = k.shown;
        reopen();
        chara_codes[0] = vrek_codes[0] = k.fresh;
        run(W.SNTZENEIW_UpdateStatus, 0);
        EXPECT_EQ(codes_at(slot(0) + Sl::charaStatus, 4), k.chara);
        EXPECT_EQ(codes_at(slot(0) + Sl::vrekStatus, 6), k.vrek);
    }
    // The mark of code 2 and, at code 4, the dimmed panel.
    frame();
    EXPECT_TRUE(shown(part(0, 32)));
    EXPECT_EQ(rgba(part(0, 0), 0, 0), 200 * 85 / 255);
    EXPECT_FALSE(shown(part(1, 32)));
    EXPECT_EQ(rgba(part(1, 0), 0, 0), 200);
    // The action sequences' lists go through the common merge.
    put(PARTS, {4, 9, 0xFF});
    run(W.SNTZENEIW_SetVREKStatus, 0, PARTS);
    EXPECT_EQ(codes_at(slot(0) + Sl::vrekStatus, 6), (std::vector<s8>{4, 9, -1, -1, -1, -1}));
    run(W.SNTZENEIW_SetCharaStatus, 1, PARTS);
    EXPECT_EQ(codes_at(slot(1) + Sl::charaStatus, 4), (std::vector<s8>{4, 9, -1, -1}));
}

// While commands are entered (state 0) only the acting and the marked
// panels are lit; marks are bounded by the slots shown.
TEST_F(FrontLineTest, SelectionMarksAndActiveSlotLight) {
    party({0, 1});
    answer_value(W.sento_stat_jal, 0);
    run(W.SNTZENEIW_Open);
    run(W.SNTZENEIW_SetActive, 0xFFu);
    EXPECT_EQ(Wk::activeSlot.get(c, work()), -1);
    put(PARTS, {1, 0, 2, 0xFF});
    u8 beyond = rd8(c, zenei::slot_at(work(), 2) + 15);
    run(W.SNTZENEIW_SetSelectMark, PARTS);
    EXPECT_EQ(Sl::selectMark.get(c, slot(0)), 1);
    EXPECT_EQ(Sl::selectMark.get(c, slot(1)), 1);
    EXPECT_EQ(rd8(c, zenei::slot_at(work(), 2) + 15), beyond);
    put(PARTS, {1, 0xFF});
    run(W.SNTZENEIW_SetSelectMark, PARTS);
    run(W.SNTZENEIW_SetActive, 0u);
    frame();
    EXPECT_EQ(Sl::selectMark.get(c, slot(0)), 0);
    for (s32 s = 0; s < 2; s++) {
        EXPECT_EQ(rgba(part(s, 0), 0, 0), 200);  // lit: active, marked
        for (s32 p = 45; p < 53; p++) EXPECT_EQ(shown(part(s, p)), s == 1) << p;
    }
    put(PARTS, {0xFF});
    run(W.SNTZENEIW_SetSelectMark, PARTS);
    run(W.SNTZENEIW_SetActive, 0xFFu);
    frame();
    EXPECT_EQ(rgba(part(0, 0), 0, 0), 200 * 85 / 255);
    EXPECT_EQ(rgba(part(1, 0), 0, 0), 200 * 85 / 255);
}

TEST_F(FrontLineTest, SuspendDimsOverFourFramesAndBack) {
    run(W.SNTZENEIW_Open);
    frame();
    run(W.SNTZENEIW_SuspendON);
    std::vector<s32> seen;
    for (int i = 0; i < 5; i++) {
        frame();
        seen.push_back(rgba(part(0, 0), 0, 0));
    }
    run(W.SNTZENEIW_SuspendOFF);
    frame();
    seen.push_back(rgba(part(0, 0), 0, 0));
    auto at = [](s32 b) { return 200 * b / 255; };
    EXPECT_EQ(seen, (std::vector<s32>{at(223), at(191), at(159), at(128), at(128), at(159)}));
}

// Close: the next frame every slot closes without drawing (the prims keep
// their picture), the frame after the prims are unlinked and IsEnd is 1.
TEST_F(FrontLineTest, CloseEndsInTwoFrames) {
    run(W.SNTZENEIW_Open);
    frame();
    run(W.SNTZENEIW_Close);
    EXPECT_EQ(Sl::slotState.get(c, slot(2)), 3);
    fsf.clear();
    frame();
    EXPECT_TRUE(fsf.empty());
    EXPECT_EQ(Sl::slotState.get(c, slot(0)), 4);
    EXPECT_TRUE(shown(part(0, 0)));
    EXPECT_EQ(linked_prims().size(), 212u);
    EXPECT_EQ(run(W.SNTZENEIW_IsEnd), 0);
    frame();
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(run(W.SNTZENEIW_IsEnd), 1);

    // With no front line the window ends on its first frame.
    party({});
    run(W.SNTZENEIW_Open);
    frame();
    EXPECT_EQ(run(W.SNTZENEIW_IsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
}

// With no window an operation does nothing (nothing is written through a
// zero handle, nothing called) and the queries report "ended".
TEST_F(FrontLineTest, NoWindowOperationsDoNothing) {
    run(W.SNTZENEIW_Init);
    put(PARTS, {0, 1, 0xFF});
    size_t calls_before = calls.size();
    run(W.SNTZENEIW_SuspendON);
    run(W.SNTZENEIW_SuspendOFF);
    run(W.SNTZENEIW_Close);
    run(W.SNTZENEIW_SetActive, 1u);
    run(W.SNTZENEIW_SetSelectMark, PARTS);
    run(W.SNTZENEIW_SetVREKStatus, 0, PARTS);
    run(W.SNTZENEIW_SetCharaStatus, 0, PARTS);
    run(W.SNTZENEIW_UpdateStatus, 0);
    run(W.SNTZENEIW_ChangeHP, 0, 500);
    run(W.SNTZENEIW_ChangeTP, 0, 5);
    run(W.SNTZENEIW_ChangeCharge, 0, 3);
    run(W.SNTZENEIW_Kotai, 0, 3);
    EXPECT_EQ(run(W.SNTZENEIW_IsEnd), 1);
    EXPECT_EQ(run(W.SNTZENEIW_IsEndChangeParam, 0), 1);
    EXPECT_EQ(run(W.SNTZENEIW_IsEndKotai), 1);
    for (u32 a = 0; a < 0x400; a += 4) ASSERT_EQ(rd32(c, a), 0u) << a;
    EXPECT_EQ(calls.size(), calls_before);  // no prim, query or other window reached
}
// A slot the window does not show is left alone: the records past the
// shown slots (and the incoming unit's) stay as they are.
TEST_F(FrontLineTest, OperationsOnASlotNotShownDoNothing) {
    party({0, 1});
    run(W.SNTZENEIW_Open);
    frame();
    std::vector<u8> before;
    for (u32 i = 0; i < Wk::SIZE; i++) before.push_back(rd8(c, work() + i));
    put(PARTS, {4, 0xFF});
    put(PARTS + 16, {3, 0xFF});  // a mark for slot 3 would land in the incoming record
    run(W.SNTZENEIW_SetSelectMark, PARTS + 16);
    for (s32 s : {2, 3, -1}) {
        run(W.SNTZENEIW_ChangeHP, s, 5);
        run(W.SNTZENEIW_ChangeTP, s, 5);
        run(W.SNTZENEIW_ChangeCharge, s, 5);
        run(W.SNTZENEIW_SetVREKStatus, s, PARTS);
        run(W.SNTZENEIW_SetCharaStatus, s, PARTS);
        run(W.SNTZENEIW_UpdateStatus, s);
        run(W.SNTZENEIW_Kotai, s, 3);
        EXPECT_EQ(run(W.SNTZENEIW_IsEndChangeParam, s), 1);
    }
    for (u32 i = 0; i < Wk::SIZE; i++) ASSERT_EQ(rd8(c, work() + i), before[i]) << i;
    EXPECT_TRUE(calls_to(at(W.SNTSTW_HideStatus)).empty());
}
}  // namespace
