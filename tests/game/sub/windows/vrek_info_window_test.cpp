// The VREK information window: its texts and values by mode, a stocked
// unit, the new values' arrows and rise and fall colours (compared as
// unsigned numbers), the dimmed colours, re-opening, closing, and unit
// numbers that name no record.
#include <gtest/gtest.h>

#include "game/common/window_kit/task_window.h"
#include "support/game/sub/sub_win_fixture.h"

// Checks what the VREK information window prints for a unit, by comparing the log of font calls
// with expected texts, colours and places. A test opens the window on a unit number and a mode,
// hands in the values to compare, and runs a frame. The window takes the unit's own values from a
// faked parameter call that answers from `param`, and sets them against those handed in. Numbers
// from 0 up name characters' units and negative ones stock units, -1 being stock record 0. Opening
// a window that still exists keeps its unit, place and mode, so tests that loop over these reset
// it each time.
class VrekInfoWindowTest : public SubWinFixture {
protected:
    using VW = VREKInfoWinWork;
    // The parameter record the unit data answers: current HP, maximum HP,
    // enhancement level, melee, shooting, armour, speed.
    s32 param[7] = {800, 1200, 3, 40, 50, 60, 70};
    // Each call for the unit data: argument 0 is the record number, 1 the destination and 2 tells
    // a stock unit (1) from a character's (0).
    std::vector<FakeCall> params;

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        put_text(s(S.vrek_info_title), "VREK");
        put_text(s(S.vrek_info_name_fmt), "<%s>");
        put_text(s(S.vrek_info_hp_label), "HP");
        put_text(s(S.vrek_info_level_label), "LV");
        put_text(s(S.vrek_info_melee_label), "MEL");
        put_text(s(S.vrek_info_armour_label), "ARM");
        put_text(s(S.vrek_info_shooting_label), "SHO");
        put_text(s(S.vrek_info_speed_label), "SPD");
        put_text(s(S.vrek_info_separator), "/");
        put_text(s(S.vrek_info_arrow), ">");
        // Two colours of three bytes: 10, 20, 30 for a rise and 40, 50, 60 for a fall. They differ
        // from the fixed colours, so a mix-up shows.
        put(s(S.vrek_info_colours), {10, 20, 30, 40, 50, 60});
        vrek_name(2, "Garuda");
        put_text(GlbStockVrekRec::at(0), "Spare");
        // The flag calls go into the same log as the prints, so their order against the numbers
        // can be checked.
        fake(
            addr_of::FSF_FlagOn,
            [this](EeCtx* c) {
                fsf.push_back({"FSF_FlagOn", {arg<s32>(c, 0)}, {}, {}});
            },
            "FSF_FlagOn");
        fake(addr_of::FSF_FlagOff, [this](EeCtx* c) { fsf.push_back({"FSF_FlagOff", {arg<s32>(c, 0)}, {}, {}}); },
             "FSF_FlagOff");
        answer(S.ComonNaibu_GetVrekParam, 1, [this](EeCtx* c) {
            // The last recorded call is the one being answered here.
            params.push_back(calls.back());
            for (u32 k = 0; k < 7; k++) wr32(c, arg(c, 1) + 4 * k, (u32)param[k]);
        });
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    // Becomes 0 once the window is reset, so work() may be used only while a window is open.
    u32 handle() { return ld<u32>(c, s(S.vrek_info_task)); }
    u32 work() { return ld<u32>(c, handle() + 4); }
    void open(s32 unit, u32 mode) {
        op(S.SUBGAMEN_VREKInfoWinInit);
        op(S.SUBGAMEN_VREKInfoWinOpen, unit, 257, 56, mode);
    }
    // The values as the status screen passes them: the unit's own.
    void same_values() {
        // Parameters 5 and 4 are swapped on purpose: the routine takes armour before shooting,
        // while the record holds shooting before armour.
        op(S.SUBGAMEN_VREKInfoWinSetDispVal, param[0], param[1], param[2], param[3], param[5], param[4], param[6]);
    }
    // One frame's texts.
    std::vector<std::string> texts() {
        fsf.clear();
        frame();
        return printed();
    }
    // The colour set before the text printed as `t` (the n-th such text).
    std::vector<s32> colour_of(const std::string& t, int n = 0) {
        // Remembers the latest colour while walking the log. The count n goes down only on a
        // matching text, since the && stops before it otherwise, so n = 0 takes the first match.
        std::vector<s32> col;
        for (const FsfCall& k : fsf) {
            if (k.fn == "FSF_SetFontColor") col = k.a;
            if ((k.fn == "FSF_Print" || k.fn == "FSF_PrintNum") && k.text == t && n-- == 0) return col;
        }
        // Fails the test but lets it go on; the empty colour then fails the caller's comparison as
        // well.
        ADD_FAILURE() << t << " was not printed";
        return {};
    }
    using V = std::vector<std::string>;
};

TEST_F(VrekInfoWindowTest, ModeZeroShowsTheCurrentAndNewMaximumHpAndNoArrowsForEqualValues) {
    open(2, 0);
    same_values();
    V t = texts();
    // The sixteen texts of mode 0 in print order: both HP numbers come before their separator, and
    // armour before shooting. Equal values add nothing after the speed.
    EXPECT_EQ(t, (V{"VREK", "<Garuda>", "HP", "800", "1200", "/", "LV", "3", "MEL", "40", "ARM", "60", "SHO", "50",
                    "SPD", "70"}));
    EXPECT_EQ(linked_prims(), (std::vector<s32>{675, 676, 677, 678, 679, 680, 681, 682}));
    EXPECT_EQ(::B3D2DPrim::layer.get(c, prim(675)), 3);  // the window's camera
    // One frame asks for the unit data once.
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ((u32)params[0].a[0], 2u);
    EXPECT_EQ((u32)params[0].a[2], 0u);
    std::vector<FsfCall> area = fsf_calls("FSF_SetDispArea");
    ASSERT_EQ(area.size(), 1u);
    // The place given to the open, 257 and 56, followed by the window's size of 247 by 117.
    EXPECT_EQ(area[0].a, (std::vector<s32>{257, 56, 247, 117, 0}));
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 151);
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera").size(), 2u);
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[1].a[0], 3);
    EXPECT_EQ(colour_of("HP"), (std::vector<s32>{118, 204, 110, 255}));
    EXPECT_EQ(colour_of("LV"), (std::vector<s32>{237, 70, 76, 255}));
    EXPECT_EQ(colour_of("MEL"), (std::vector<s32>{255, 250, 128, 255}));
    EXPECT_EQ(colour_of("1200"), (std::vector<s32>{255, 255, 255, 255}));
    // The HP numbers are printed with the number flag.
    std::vector<std::string> order;
    for (const FsfCall& k : fsf)
        if (k.fn == "FSF_FlagOn" || k.fn == "FSF_FlagOff" || k.fn == "FSF_PrintNum") order.push_back(k.fn + k.text);
    // Looks at the first four entries alone, which belong to the HP row; later numbers may follow
    // them.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (V{"FSF_FlagOn", "FSF_PrintNum800", "FSF_PrintNum1200", "FSF_FlagOff"}));
}

TEST_F(VrekInfoWindowTest, AStockedUnitShowsItsStockRecordAndItsMaximumAsCurrentHp) {
    open(-1, 0);
    // The 5 is a current HP that must not show, as a stocked unit prints its maximum in both
    // places.
    op(S.SUBGAMEN_VREKInfoWinSetDispVal, 5, 1200, 3, 40, 60, 50, 70);
    V t = texts();
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[1], "<Spare>");
    EXPECT_EQ(t[3], "1200");  // not the first value handed in
    EXPECT_EQ(t[4], "1200");
    ASSERT_EQ(params.size(), 1u);
    // Unit -1 is asked for as record 0 with the stock flag set.
    EXPECT_EQ((u32)params[0].a[0], 0u);
    EXPECT_EQ((u32)params[0].a[2], 1u);
}

TEST_F(VrekInfoWindowTest, NewValuesShowBesideTheirValuesInTheRiseOrFallColour) {
    open(2, 0);
    // Level up, melee down, armour -1 (a rise: compared unsigned), the rest equal.
    op(S.SUBGAMEN_VREKInfoWinSetDispVal, 800, 1300, 5, 35, -1, 50, 70);
    V t = texts();
    // The new values come after the whole list, in the order level, melee, armour. The new maximum
    // of 1300 just replaces the old one in the HP row, without an arrow.
    EXPECT_EQ(t, (V{"VREK", "<Garuda>", "HP", "800", "1300", "/", "LV", "3", "MEL", "40", "ARM", "60", "SHO", "50",
                    "SPD", "70", ">", "5", ">", "35", ">", "-1"}));
    EXPECT_EQ(colour_of(">"), (std::vector<s32>{255, 255, 255, 255}));
    // Whole texts are compared, so "5" does not match the shooting value "50".
    EXPECT_EQ(colour_of("5"), (std::vector<s32>{10, 20, 30, 255}));
    EXPECT_EQ(colour_of("35"), (std::vector<s32>{40, 50, 60, 255}));
    // Read as unsigned, -1 is 4294967295 and so lies above the armour of 60.
    EXPECT_EQ(colour_of("-1"), (std::vector<s32>{10, 20, 30, 255}));
    // The arrows and new values at their places.
    std::vector<FsfCall> regions = fsf_calls("FSF_SetRegion");
    std::vector<std::vector<s32>> fields;
    for (const FsfCall& k : regions)
        if (k.a[1] != 0) fields.push_back(k.a);
    // Regions with a zero width are left out above. Of the ten that remain, seven hold the unit's
    // own numbers (two HP, level and four parameters) and the last three the new level, melee and
    // armour.
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[7], (std::vector<s32>{224, 14, 0}));
    EXPECT_EQ(fields[8], (std::vector<s32>{99, 21, 0}));
    EXPECT_EQ(fields[9], (std::vector<s32>{222, 21, 0}));
}

TEST_F(VrekInfoWindowTest, OnlyModeOneComparesTheMaximumHp) {
    struct Case {
        u32 mode;
        V hp;  // what the HP row prints after its label
    } cases[] = {{1, {"1200", "LV"}}, {2, {"1200", "LV"}}, {0, {"800", "1300", "/"}}};
    for (const Case& k : cases) {
        open(2, k.mode);
        // Only the maximum HP differs from the record (1300 against 1200), so any arrow found
        // below belongs to it.
        op(S.SUBGAMEN_VREKInfoWinSetDispVal, 800, 1300, 3, 40, 60, 50, 70);
        V t = texts();
        ASSERT_GE(t.size(), 6u);
        EXPECT_EQ(V(t.begin() + 3, t.begin() + 3 + (std::ptrdiff_t)k.hp.size()), k.hp) << k.mode;
        // Skips the texts printed without a comparison: sixteen in mode 0, and fourteen in the
        // others, which leave out the current HP and the separator.
        V tail(t.begin() + (k.mode == 0 ? 16 : 14), t.end());
        EXPECT_EQ(tail, k.mode == 1 ? (V{">", "1300"}) : V{}) << k.mode;
        if (k.mode == 1) {
            EXPECT_EQ(colour_of("1300"), (std::vector<s32>{10, 20, 30, 255}));
            std::vector<std::string> flags;
            for (const FsfCall& f : fsf)
                if (f.fn == "FSF_FlagOn" || f.fn == "FSF_FlagOff") flags.push_back(f.fn);
            EXPECT_EQ(flags.size(), 4u);  // around the HP and around the new maximum
        }
        // Without the reset the next open would keep this window's mode.
        op(S.SUBGAMEN_VREKInfoWinReset);
    }
}

TEST_F(VrekInfoWindowTest, ASuspendedWindowDimsEveryColourToHalf) {
    open(2, 0);
    same_values();
    op(S.SUBGAMEN_VREKInfoWinSuspendON);
    // Three frames here and the one run by texts() make the four that bring the fade to 0.
    frame(3);
    texts();
    EXPECT_EQ(VW::fade.get(c, work()), 0);
    EXPECT_EQ(colour_of("VREK"), (std::vector<s32>{128, 128, 128, 255}));
    // Each part is scaled by 128 / 255 and cut to a whole number: 118 gives 59, 204 gives 102 and
    // 110 gives 55.
    EXPECT_EQ(colour_of("HP"), (std::vector<s32>{59, 102, 55, 255}));
    EXPECT_EQ(WINFrame::bright.get(c, s(S.vrek_info_frame)), 128);
    op(S.SUBGAMEN_VREKInfoWinSuspendOFF);
    texts();
    // One frame back up adds a quarter of the way from 128 to 255: 128 + 127 / 4, cut to 159.
    EXPECT_EQ(colour_of("VREK"), (std::vector<s32>{159, 159, 159, 255}));
}

TEST_F(VrekInfoWindowTest, OpenAgainKeepsTheUnitPlaceAndModeAndCancelsAClose) {
    open(2, 0);
    same_values();
    frame();
    u32 task = handle();
    op(S.SUBGAMEN_VREKInfoWinClose);
    // Comes before any frame, so it takes back the Close. Its unit, place and mode all differ from
    // the first open's, and the checks below show that none is taken over.
    op(S.SUBGAMEN_VREKInfoWinOpen, 4, 10, 10, 1u);
    EXPECT_EQ(handle(), task);
    EXPECT_EQ(VW::state.get(c, work()), 2);
    V t = texts();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[1], "<Garuda>");
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a[0], 257);
    EXPECT_EQ(VW::mode.get(c, work()), 0);
    // A change of unit shows on the next frame.
    vrek_name(4, "Fenrir");
    // This is the way to change the unit of an open window, as another Open leaves it alone.
    op(S.SUBGAMEN_VREKInfoWinChangeChara, 4);
    t = texts();
    EXPECT_EQ(t[1], "<Fenrir>");
}

TEST_F(VrekInfoWindowTest, CloseEndsTheWindowOnItsNextFrameWithoutTexts) {
    open(2, 0);
    same_values();
    frame();
    op(S.SUBGAMEN_VREKInfoWinClose);
    EXPECT_EQ(op(S.SUBGAMEN_VREKInfoWinIsEnd), 0);
    // Besides checking the texts, this runs the frame that ends the window; IsEnd turns to 1
    // because of it.
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(op(S.SUBGAMEN_VREKInfoWinIsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
    // Reset before the first frame releases no prims.
    unlinked.clear();
    open(2, 0);
    op(S.SUBGAMEN_VREKInfoWinReset);
    // Reset drops the task at once, without waiting for a frame.
    EXPECT_EQ(handle(), 0u);
    EXPECT_TRUE(unlinked.empty());
}

TEST_F(VrekInfoWindowTest, AUnitNumberPastItsTableShowsTheFrameAlone) {
    // Each is the first number past its table: 10 is the last character record, and -45, stock
    // record 44, the last stocked one.
    for (s32 unit : {11, -46}) {
        open(unit, 0);
        same_values();
        // Not even the title is printed, though the eight prims of the frame are linked as usual.
        EXPECT_TRUE(texts().empty()) << unit;
        EXPECT_EQ(linked_prims().size(), 8u);
        op(S.SUBGAMEN_VREKInfoWinReset);
    }
    // Covers both units: the number is turned down before the unit data is asked for.
    EXPECT_TRUE(params.empty());
    // The last records of both tables still show.
    for (s32 unit : {10, -45}) {
        open(unit, 0);
        same_values();
        EXPECT_FALSE(texts().empty()) << unit;
        op(S.SUBGAMEN_VREKInfoWinReset);
    }
}
