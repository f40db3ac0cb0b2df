// The selection list engine: the cursor set-up and window layout of an
// Open, the remembered cursor per kind and party member, the results, the
// show, hide and suspend controls, the fixed-step animation, closing and
// the release, and the operations on a kind without a list.
#include <gtest/gtest.h>

#include "select_list_fixture.h"

namespace {
class SelectListTest : public SelectListFixture {
protected:
    // The remembered {top, cursor} records as the global game data keeps
    // them: weapon, item, technique, charge attack.
    static constexpr u32 REMEMBERED[4] = {0x1FFFC8C, 0x1FFFCD4, 0x1FFFCA4, 0x1FFFCBC};
    std::pair<s16, s16> remembered(u32 k, u32 m) {
        return {ld<s16>(c, REMEMBERED[k] + 4 * m), ld<s16>(c, REMEMBERED[k] + 4 * m + 2)};
    }
    void run_until_ended(u32 k) {
        for (int i = 0; i < 20 && work(k); i++) frame();
        ASSERT_EQ(work(k), 0u);
    }
};

TEST_F(SelectListTest, InitCursorLaysOutTheWindowAndTheScrollBar) {
    struct Case {
        u8 kind;
        s32 vis, rows;
        u16 height;
        s16 thumb;
    } cases[] = {
        {0, 7, 20, 184, 35},       // the thumb takes 7/20 of a 100-pixel track
        {0, 3, 3, 184 - 96, 100},  // 4 rows short of the 7 laid out: 96 pixels shorter
        {1, 8, 12, 208, 66},
        {2, 1, 1, 208 - 7 * 24, 100},
        {3, 7, 7, 184, 100},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << (int)k.kind << " rows " << k.vis << "/" << k.rows);
        u32 wk = open_list(k.kind, 1, k.vis, k.rows, {1, 2, 3});
        const Win& d = WINS[k.kind];
        EXPECT_EQ(SW::state.get(c, wk), 0);
        EXPECT_EQ(SW::kind.get(c, wk), k.kind);
        EXPECT_EQ(SW::unit.get(c, wk), 1);
        EXPECT_EQ(SW::x.get(c, wk), d.x);
        EXPECT_EQ(SW::y.get(c, wk), d.y);
        EXPECT_EQ(SW::width.get(c, wk), d.w);
        EXPECT_EQ(SW::height.get(c, wk), k.height);
        EXPECT_EQ(SW::trackLen.get(c, wk), 100);
        EXPECT_EQ(SW::thumbLen.get(c, wk), k.thumb);
        EXPECT_EQ(ld<u16>(c, f4(k.kind, 7) + 10), (u16)k.thumb);  // the thumb part's height
        EXPECT_EQ(SW::top.get(c, wk) | SW::cursor.get(c, wk) | SW::prevTop.get(c, wk) | SW::prevCursor.get(c, wk), 0);
        EXPECT_EQ(SW::cursorPhase.get(c, wk), 0);
        EXPECT_EQ(SW::fade.get(c, wk), 0);
        EXPECT_EQ(SW::bright.get(c, wk), 4);
        EXPECT_EQ(SW::suspended.get(c, wk), 0);
        EXPECT_EQ(SW::shown.get(c, wk), 1);
        EXPECT_EQ(SW::result.get(c, wk), -1);
        EXPECT_EQ(SW::camera.get(c, wk), 3);
        call(c, 0, w(W.SELLIST_Release), (u32)k.kind);
    }
}

// With the setting on, Close keeps the position in the kind's record of the
// unit's party member, and the next Open for that member starts there; the
// record is corrected (and kept corrected) for a shorter list.
TEST_F(SelectListTest, RememberedCursorRoundTripsPerKindAndMember) {
    GlbCursorMemory.set(c, 1);
    party({2, 4});
    struct Case {
        u8 kind;
        s32 vis, rows, top, cursor;
        s32 short_rows, short_top, short_cursor;
    } cases[] = {
        // One column: entry 8 of a 9-row list with 7 visible: top 2, row 6.
        {0, 7, 20, 5, 3, 9, 2, 6},
        {3, 7, 20, 5, 3, 9, 2, 6},
        // Two columns: cell 11 of a 5-row list with 4 visible: top 2, cell 7.
        {1, 4, 10, 6, 5, 5, 2, 7},
        {2, 4, 10, 6, 5, 5, 2, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << (int)k.kind);
        for (u32 a = 0x1FFFC8C; a < 0x1FFFCEC; a += 2) wr16(c, a, 0);
        u32 wk = open_list(k.kind, 0, k.vis, k.rows, {1});
        frame();
        place(wk, k.top, k.cursor);
        call(c, 0, w(W.SELLIST_CmnClose), (u32)k.kind);
        EXPECT_EQ(remembered(k.kind, 2), std::make_pair((s16)k.top, (s16)k.cursor));
        // Nothing else of the 96 bytes changed.
        for (u32 a = 0x1FFFC8C; a < 0x1FFFCEC; a += 4) {
            if (a == REMEMBERED[k.kind] + 8) continue;
            EXPECT_EQ(ld<u32>(c, a), 0u) << std::hex << a;
        }
        run_until_ended(k.kind);

        wk = open_list(k.kind, 0, k.vis, k.rows, {1});
        EXPECT_EQ(SW::top.get(c, wk), k.top);
        EXPECT_EQ(SW::cursor.get(c, wk), k.cursor);
        EXPECT_EQ(SW::prevTop.get(c, wk), k.top);
        EXPECT_EQ(SW::prevCursor.get(c, wk), k.cursor);
        call(c, 0, w(W.SELLIST_Release), (u32)k.kind);

        // Another member has a record of its own.
        wk = open_list(k.kind, 1, k.vis, k.rows, {1});
        EXPECT_EQ(SW::top.get(c, wk), 0);
        EXPECT_EQ(SW::cursor.get(c, wk), 0);
        call(c, 0, w(W.SELLIST_Release), (u32)k.kind);

        wk = open_list(k.kind, 0, k.vis, k.short_rows, {1});
        EXPECT_EQ(SW::top.get(c, wk), k.short_top);
        EXPECT_EQ(SW::cursor.get(c, wk), k.short_cursor);
        EXPECT_EQ(remembered(k.kind, 2), std::make_pair((s16)k.short_top, (s16)k.short_cursor));
        call(c, 0, w(W.SELLIST_Release), (u32)k.kind);
    }
}

TEST_F(SelectListTest, WithTheSettingOffOpensStartAtTheTopAndCloseKeepsNothing) {
    GlbCursorMemory.set(c, 0);
    party({2});
    wr16(c, REMEMBERED[0] + 8, 5), wr16(c, REMEMBERED[0] + 10, 3);
    u32 wk = open_list(0, 0, 7, 20, {1});
    EXPECT_EQ(SW::top.get(c, wk), 0);
    EXPECT_EQ(SW::cursor.get(c, wk), 0);
    place(wk, 4, 2);
    call(c, 0, w(W.SELLIST_BukiClose));
    EXPECT_EQ(remembered(0, 2), std::make_pair((s16)5, (s16)3));
}

TEST_F(SelectListTest, GetInfoGivesTheResultAndTheIdUnderTheCursor) {
    u32 wk = open_list(1, 0, 4, 10, {11, 12, 13, 14, 15, 16});
    u32 info = PARTS;
    auto get = [&](const Off& row) {
        put_words(info, {0xDEAD, 0xBEEF});
        call(c, 0, w(row), info);
        return std::make_pair(ld<s32>(c, info), ld<u32>(c, info + 4));
    };
    place(wk, 2, 1);
    EXPECT_EQ(get(W.SELLIST_ItemGetInfo), std::make_pair(-1, 14u));
    SW::result.set(c, wk, 1);
    EXPECT_EQ(get(W.SELLIST_ItemGetInfo), std::make_pair(1, 14u));
    SW::result.set(c, wk, 2);
    EXPECT_EQ(get(W.SELLIST_ItemGetInfo), std::make_pair(2, 14u));
    place(wk, 6, 3);  // an empty cell
    EXPECT_EQ(get(W.SELLIST_ItemGetInfo), std::make_pair(2, 0xFFFFu));

    // The weapon list marks a weapon of mount kind 4, in every state.
    wk = open_list(0, 0, 7, 7, {401, 402, 403});
    for (u16 i = 0; i < 7; i++) wr16(c, buki_kind_at(i), i == 1 ? 4 : 5);
    place(wk, 0, 1);
    for (s32 r : {-1, 1, 2}) {
        SW::result.set(c, wk, r);
        EXPECT_EQ(get(W.SELLIST_BukiGetInfo), std::make_pair(r, 402u | 0x8000u));
    }
    place(wk, 0, 2);
    EXPECT_EQ(get(W.SELLIST_BukiGetInfo), std::make_pair(2, 403u));
}

// A full item list of 131 entries has an empty right cell after the last:
// its index is the technique kind's first entry, which GetInfo must not
// report.
TEST_F(SelectListTest, TheCellAfterTheLastOfAFullItemListIsEmpty) {
    u32 wk = open_list(1, 0, 8, 66, std::vector<u16>(131, 500));
    wr16(c, id_at(2, 0), 77);
    place(wk, 2 * (66 - 8), 15);  // entry 131
    call(c, 0, w(W.SELLIST_ItemGetInfo), PARTS);
    EXPECT_EQ(ld<u32>(c, PARTS + 4), 0xFFFFu);
    place(wk, 2 * (66 - 8), 14);  // entry 130
    call(c, 0, w(W.SELLIST_ItemGetInfo), PARTS);
    EXPECT_EQ(ld<u32>(c, PARTS + 4), 500u);
}

TEST_F(SelectListTest, ShowAndSuspendReturnADecidedListToChoosing) {
    u32 wk = open_list(2, 0, 4, 10, {1, 2});
    frame();
    place(wk, 2, 3);
    SW::state.set(c, wk, 2), SW::result.set(c, wk, 1);
    call(c, 0, w(W.SELLIST_TechnicDispOFF));
    EXPECT_EQ(SW::shown.get(c, wk), 0);
    call(c, 0, w(W.SELLIST_TechnicDispON));
    EXPECT_EQ(SW::shown.get(c, wk), 1);
    EXPECT_EQ(SW::state.get(c, wk), 1);
    EXPECT_EQ(SW::result.get(c, wk), -1);
    EXPECT_EQ(SW::top.get(c, wk), 2);
    EXPECT_EQ(SW::cursor.get(c, wk), 3);

    // Shown again while suspended: still decided until SuspendOFF.
    SW::state.set(c, wk, 2), SW::result.set(c, wk, 1);
    call(c, 0, w(W.SELLIST_TechnicSuspendON));
    call(c, 0, w(W.SELLIST_TechnicDispOFF));
    call(c, 0, w(W.SELLIST_TechnicDispON));
    EXPECT_EQ(SW::shown.get(c, wk), 1);
    EXPECT_EQ(SW::state.get(c, wk), 2);
    EXPECT_EQ(SW::result.get(c, wk), 1);
    call(c, 0, w(W.SELLIST_TechnicSuspendOFF));
    EXPECT_EQ(SW::suspended.get(c, wk), 0);
    EXPECT_EQ(SW::state.get(c, wk), 1);
    EXPECT_EQ(SW::result.get(c, wk), -1);
}

// Steps are whole frame intervals of the vsync count; a slow frame runs
// several, the remainder carries over, and a count behind the stamp runs
// none.
TEST_F(SelectListTest, AnimationRunsTheStepsTheVsyncCountGives) {
    u32 wk = open_list(3, 0, 7, 7, {1});
    frame();  // starts choosing and stamps
    EXPECT_EQ(SW::state.get(c, wk), 1);
    EXPECT_EQ(SW::fade.get(c, wk), 0);
    frame();
    EXPECT_EQ(SW::fade.get(c, wk), 1);
    EXPECT_EQ(SW::cursorPhase.get(c, wk), 1);
    SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + 2);
    frame();  // three intervals
    EXPECT_EQ(SW::fade.get(c, wk), 4);
    EXPECT_EQ(SW::cursorPhase.get(c, wk), 4);

    // Two vsyncs a frame: 5 vsyncs make 2 steps, the fifth carries over.
    SYS_VsyncVal.set(c, 2);
    u32 stamp = SW::lastTick.get(c, wk);
    SYS_VsyncCnt.set(c, (s32)stamp + 5);
    call(c, 0, w(W.SELLIST_UpdateAnim), wk);
    EXPECT_EQ(SW::fade.get(c, wk), 6);
    EXPECT_EQ(SW::lastTick.get(c, wk), stamp + 4);
    SYS_VsyncCnt.set(c, (s32)stamp + 6);
    EXPECT_EQ(call<s32>(c, 0, w(W.SELLIST_GetAnimSteps), wk), 1);

    // A count behind the stamp: no step (and a negative count of steps).
    SYS_VsyncVal.set(c, 1);
    SW::lastTick.set(c, wk, stamp + 10);
    SYS_VsyncCnt.set(c, (s32)stamp + 7);
    EXPECT_EQ(call<s32>(c, 0, w(W.SELLIST_GetAnimSteps), wk), -3);
    call(c, 0, w(W.SELLIST_UpdateAnim), wk);
    EXPECT_EQ(SW::fade.get(c, wk), 6);

    // The fade stops at 8; the pulse wraps at 64.
    SW::lastTick.set(c, wk, (u32)SYS_VsyncCnt.get(c));
    SW::cursorPhase.set(c, wk, 62);
    SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + 4);
    call(c, 0, w(W.SELLIST_UpdateAnim), wk);
    EXPECT_EQ(SW::fade.get(c, wk), 8);
    EXPECT_EQ(SW::cursorPhase.get(c, wk), 2);
}

TEST_F(SelectListTest, SuspendedListsDimOverFourStepsAndKeepTakingInput) {
    u32 wk = open_list(0, 0, 7, 7, {1, 2, 3});
    frame(3);
    call(c, 0, w(W.SELLIST_BukiSuspendON));
    std::vector<int> bright;
    for (int i = 0; i < 5; i++) {
        frame();
        bright.push_back(SW::bright.get(c, wk));
        EXPECT_EQ(SW::cursorPhase.get(c, wk), 32);
    }
    EXPECT_EQ(bright, (std::vector<int>{3, 2, 1, 0, 0}));
    SYS_PadRep.set(c, bwin::PAD_DOWN);
    frame();
    SYS_PadRep.set(c, 0);
    EXPECT_EQ(SW::cursor.get(c, wk), 1);
    call(c, 0, w(W.SELLIST_BukiSuspendOFF));
    frame(2);
    EXPECT_EQ(SW::bright.get(c, wk), 2);
    EXPECT_EQ(SW::cursorPhase.get(c, wk), 34);
}

// A hidden list is not faded out: Close ends it on its next step, in the
// same frame, without drawing again.
TEST_F(SelectListTest, AHiddenListEndsOnTheNextStepAfterClose) {
    u32 wk = open_list(1, 0, 4, 4, {1});
    frame(4);
    EXPECT_EQ(SW::fade.get(c, wk), 3);
    call(c, 0, w(W.SELLIST_ItemDispOFF));
    frame();
    int drawn = draws[1];
    unlinked.clear();
    call(c, 0, w(W.SELLIST_ItemClose));
    EXPECT_EQ(SW::fade.get(c, wk), 0);
    EXPECT_EQ(call<s32>(c, 0, w(W.SELLIST_ItemIsEnd)), 0);
    frame();
    EXPECT_EQ(call<s32>(c, 0, w(W.SELLIST_ItemIsEnd)), 1);
    EXPECT_EQ(ld<u32>(c, task_slot(1)), 0u);
    EXPECT_EQ(draws[1], drawn);
    std::vector<s32> expect;
    for (s32 s = 0; s < 30; s++) expect.push_back(first(1) + s);
    EXPECT_EQ(unlinked, expect);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(SelectListTest, AShownListFadesOutOverEightStepsThenReleasesItself) {
    u32 wk = open_list(3, 0, 7, 7, {1});
    frame(10);
    EXPECT_EQ(SW::fade.get(c, wk), 8);
    call(c, 0, w(W.SELLIST_ChargeClose));
    EXPECT_EQ(SW::state.get(c, wk), 3);
    for (int i = 7; i >= 1; i--) {
        frame();
        EXPECT_EQ(SW::fade.get(c, wk), i);
        EXPECT_EQ(call<s32>(c, 0, w(W.SELLIST_ChargeIsEnd)), 0);
    }
    frame();
    EXPECT_EQ(call<s32>(c, 0, w(W.SELLIST_ChargeIsEnd)), 1);
    EXPECT_TRUE(linked_prims().empty());
}

// Each wrapper reaches its own kind's list and no other.
TEST_F(SelectListTest, EachWrapperReachesItsOwnKind) {
    struct Ops {
        const Off &on, &off, &disp_on, &disp_off, &close, &is_end, &info;
    } ops[4] = {
        {W.SELLIST_BukiSuspendON, W.SELLIST_BukiSuspendOFF, W.SELLIST_BukiDispON, W.SELLIST_BukiDispOFF,
         W.SELLIST_BukiClose, W.SELLIST_BukiIsEnd, W.SELLIST_BukiGetInfo},
        {W.SELLIST_ItemSuspendON, W.SELLIST_ItemSuspendOFF, W.SELLIST_ItemDispON, W.SELLIST_ItemDispOFF,
         W.SELLIST_ItemClose, W.SELLIST_ItemIsEnd, W.SELLIST_ItemGetInfo},
        {W.SELLIST_TechnicSuspendON, W.SELLIST_TechnicSuspendOFF, W.SELLIST_TechnicDispON, W.SELLIST_TechnicDispOFF,
         W.SELLIST_TechnicClose, W.SELLIST_TechnicIsEnd, W.SELLIST_TechnicGetInfo},
        {W.SELLIST_ChargeSuspendON, W.SELLIST_ChargeSuspendOFF, W.SELLIST_ChargeDispON, W.SELLIST_ChargeDispOFF,
         W.SELLIST_ChargeClose, W.SELLIST_ChargeIsEnd, W.SELLIST_ChargeGetInfo},
    };
    u32 wk[4];
    for (u8 k = 0; k < 4; k++) wk[k] = open_list(k, 0, 2, 2, {(u16)(10 + k)});
    wr16(c, buki_kind_at(0), 5);
    for (u32 k = 0; k < 4; k++) {
        SCOPED_TRACE(testing::Message() << "kind " << k);
        // The kinds whose field has the value.
        auto with = [&](const Field<s32>& f, s32 v) {
            std::vector<u32> out;
            for (u32 j = 0; j < 4; j++)
                if (f.get(c, wk[j]) == v) out.push_back(j);
            return out;
        };
        const std::vector<u32> just{k}, none{};
        call(c, 0, w(ops[k].on));
        EXPECT_EQ(with(SW::suspended, 1), just);
        call(c, 0, w(ops[k].off));
        EXPECT_EQ(with(SW::suspended, 1), none);
        call(c, 0, w(ops[k].disp_off));
        EXPECT_EQ(with(SW::shown, 0), just);
        call(c, 0, w(ops[k].disp_on));
        EXPECT_EQ(with(SW::shown, 0), none);
        call(c, 0, w(ops[k].info), PARTS);
        EXPECT_EQ(ld<u32>(c, PARTS + 4), 10 + k);
        EXPECT_EQ(call<s32>(c, 0, w(ops[k].is_end)), 0);
        call(c, 0, w(ops[k].close));
        for (u32 j = 0; j < 4; j++) EXPECT_EQ(SW::state.get(c, wk[j]) == 3, j == k);
        SW::state.set(c, wk[k], 1);
    }
    call(c, 0, w(W.SELLIST_Init));
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(call<s32>(c, 0, w(ops[k].is_end)), 1);
}

// A kind without a list (handle 0) is left alone by every operation:
// nothing is written through the zero handle (the word at guest 4 names a
// work area here), the result record is untouched, IsEnd answers 1 and
// Release and LinkWindow touch no prim.
TEST_F(SelectListTest, OperationsOnAKindWithoutAListWriteNothing) {
    GlbCursorMemory.set(c, 1);
    party({0});
    const u32 stray = PARTS + 0x400;
    for (u32 a = 0; a < 0x100; a += 4) wr32(c, a, a == 4 ? stray : 0xA5A5A5A5);
    for (u32 a = stray; a < stray + 0x100; a += 4) wr32(c, a, 0x5A5A5A5A);
    call(c, 0, w(W.SELLIST_Init));
    put_words(PARTS, {0x1111, 0x2222});
    const Off* rows[] = {&W.SELLIST_BukiSuspendON,   &W.SELLIST_ItemSuspendOFF, &W.SELLIST_TechnicDispON,
                         &W.SELLIST_ChargeDispOFF,   &W.SELLIST_BukiClose,      &W.SELLIST_ItemClose,
                         &W.SELLIST_TechnicSuspendON, &W.SELLIST_ChargeSuspendOFF, &W.SELLIST_BukiDispON,
                         &W.SELLIST_ItemDispOFF,     &W.SELLIST_TechnicClose,   &W.SELLIST_ChargeClose,
                         &W.SELLIST_BukiGetInfo,     &W.SELLIST_ItemGetInfo,    &W.SELLIST_TechnicGetInfo,
                         &W.SELLIST_ChargeGetInfo};
    for (const Off* r : rows) call(c, 0, w(*r), PARTS);
    for (u32 k = 0; k < 5; k++) {
        call(c, 0, w(W.SELLIST_Release), k);
        call(c, 0, w(W.SELLIST_LinkWindow), k);
    }
    for (u32 a = 0; a < 0x100; a += 4) EXPECT_EQ(ld<u32>(c, a), a == 4 ? stray : 0xA5A5A5A5u) << a;
    for (u32 a = stray; a < stray + 0x100; a += 4) EXPECT_EQ(ld<u32>(c, a), 0x5A5A5A5Au) << a;
    EXPECT_EQ(ld<u32>(c, PARTS), 0x1111u);
    EXPECT_EQ(ld<u32>(c, PARTS + 4), 0x2222u);
    EXPECT_EQ(remembered(0, 0), std::make_pair((s16)0, (s16)0));
    for (const Off* r : {&W.SELLIST_BukiIsEnd, &W.SELLIST_ItemIsEnd, &W.SELLIST_TechnicIsEnd, &W.SELLIST_ChargeIsEnd})
        EXPECT_EQ(call<s32>(c, 0, w(*r)), 1);
    EXPECT_TRUE(unlinked.empty());
    EXPECT_TRUE(linked.empty());
}
}  // namespace
