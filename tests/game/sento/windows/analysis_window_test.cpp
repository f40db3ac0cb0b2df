// The enemy analysis window: opening on an enemy, closing on its keys or on
// Close and Reset, the sliding list frame, the analysis entries and the
// summary text as far as the enemy counts as analysed.
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace {
// Drives the enemy analysis window through its entry points and checks what it links, draws, plays
// and returns. Start or Open creates a task; its first run links the primitives and draws level 0,
// and each later run moves one level up to 8, or back down to the end once closing. Frame n of a
// newly opened window therefore shows level n - 1, and the tests count frames to reach a known
// level. The entries of the enemy units lie in a table apart from the window: Init and the setters
// write it, the summary reads it. The call logs accumulate, so a test clears one before the step
// it measures.
class AnalysisWindowTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the enemy would be written into a half-built fixture.
        if (HasFatalFailure()) return;
        simple_enemy(1, 50, 3, 3);  // unit 7
    }
    void open(u32 unit, u32 mask) { call(c, 0, at(W.SNTANALYSEW_Open), unit, mask); }
    s32 is_end() { return call<s32>(c, 0, at(W.SNTANALYSEW_IsEnd)); }
    // Gives the keys that closed the window, or -1 while none has and also when there is no
    // window.
    s32 paddata() { return call<s32>(c, 0, at(W.SNTANALYSEW_GetPaddata)); }
    // The x of the list frame's text area in the last drawing, and the
    // alpha of its text.
    s32 list_x() const { return fsf_calls("FSF_SetDispArea").back().a[0]; }
    // Follows the open level: 0 at level 0, otherwise 32 times the level less 1, so level 3 gives
    // 95 and level 8 gives 255.
    s32 alpha() const { return fsf_calls("FSF_SetFontColor").back().a[3]; }
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> out;
        for (u32 i = 0; i < n; i++) out.push_back(rd8(c, a + i));
        return out;
    }
    // Both ends are included: 663 to 690 is 28 primitives, the 12 of the summary frame and the 16
    // of the list frame.
    std::vector<s32> prim_range(s32 a, s32 b) {
        std::vector<s32> out;
        for (s32 p = a; p <= b; p++) out.push_back(p);
        return out;
    }
};

TEST_F(AnalysisWindowTest, StartThenCrossSetsResult0x40AndFadesOutOverEightSteps) {
    call(c, 0, at(W.SNTANALYSE_Start), 7u);
    ASSERT_EQ(calls_of(W.enshutsu_camera_jal).size(), 1u);
    const FakeCall cam = calls_of(W.enshutsu_camera_jal)[0];
    // The third argument is the unit being analysed.
    EXPECT_EQ(std::vector<u64>(cam.a, cam.a + 5), (std::vector<u64>{15, 0, 7, 0, 0}));
    EXPECT_TRUE(linked_prims().empty());  // linked by the first task run
    frame();
    EXPECT_EQ(linked_prims(), prim_range(663, 690));
    EXPECT_EQ(alpha(), 0);   // drawn once at level 0
    EXPECT_EQ(list_x(), 8);  // no slide
    // Pressed before the window took a step: it ends in that run.
    SYS_PadTrg.set(c, bwin::PAD_CROSS);
    frame();
    SYS_PadTrg.set(c, 0);
    EXPECT_EQ(sounds, (std::vector<u32>{254}));
    EXPECT_EQ(is_end(), 1);
    EXPECT_TRUE(linked_prims().empty());

    call(c, 0, at(W.SNTANALYSE_Start), 7u);
    // The first run draws level 0 and the next eight climb to level 8, where the alpha is 8 * 32 -
    // 1 = 255.
    frame(9);
    EXPECT_EQ(alpha(), 255);
    SYS_PadTrg.set(c, bwin::PAD_CROSS);
    std::vector<s32> alphas;
    for (int i = 0; i < 8; i++) {
        fsf.clear();
        frame();
        // The key is down for the first run only, so the remaining steps show that a closing
        // window goes on without it.
        SYS_PadTrg.set(c, 0);
        // The run that ends the window prints nothing, which leaves the log empty; -1 stands for
        // that. The seven runs before it draw levels 7 to 1, from 7 * 32 - 1 = 223 down to 31.
        alphas.push_back(fsf.empty() ? -1 : alpha());
        if (i == 0) {
            EXPECT_EQ(paddata(), 0x40);
        }
        if (i < 7) {
            EXPECT_EQ(is_end(), 0) << i;
        }
    }
    EXPECT_EQ(alphas, (std::vector<s32>{223, 191, 159, 127, 95, 63, 31, -1}));
    EXPECT_EQ(is_end(), 1);  // from the run that ends it
    EXPECT_TRUE(linked_prims().empty());
    // One sound for each closing press, none for the fade steps that follow.
    EXPECT_EQ(sounds, (std::vector<u32>{254, 254}));
}

// The result holds only the pressed keys that the mask allows: Cross with Up under mask 0x60 gives
// 0x40, without the Up bit. A mask of 0 lets no key close the window, even with all sixteen bits
// set.
TEST_F(AnalysisWindowTest, TheCloseMaskDecidesWhichKeysClose) {
    struct Case {
        u32 mask;
        u16 pad;
        bool closes;
    } cases[] = {{0x60, bwin::PAD_CIRCLE, true}, {0x60, bwin::PAD_CROSS | bwin::PAD_UP, true},
                 {0x60, bwin::PAD_TRIANGLE, false}, {0, bwin::PAD_CROSS, false}, {0, 0xFFFF, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pad);
        open(7, k.mask);
        frame(2);
        SYS_PadRep.set(c, k.pad);  // the auto-repeat word closes nothing
        frame();
        EXPECT_EQ(paddata(), -1);
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, k.pad);
        frame();
        SYS_PadTrg.set(c, 0);
        EXPECT_EQ(paddata(), k.closes ? (s32)(k.pad & 0x60) : -1);
        // Needed between cases: Open on a window that still exists keeps the old mask, so the next
        // case would run with the wrong keys.
        call(c, 0, at(W.SNTANALYSEW_Reset));
        sounds.clear();
    }
}

TEST_F(AnalysisWindowTest, CloseStopsTheSlideAndClearsTheInformationText) {
    call(c, 0, at(W.SNTANALYSEW_Close));  // no window: the information text stays
    EXPECT_TRUE(calls_to(at(W.INFOW_ChangeMessage)).empty());

    open(7, 0);
    std::vector<s32> xs;
    for (int i = 0; i < 4; i++) {
        fsf.clear();
        frame();
        xs.push_back(list_x());
    }
    // Level 0 stands at x 8; levels 1-3 take the slide table's x + 240.
    EXPECT_EQ(xs, (std::vector<s32>{8, 100 - 240, 120 - 240, 140 - 240}));
    // The last run drew level 3. Close itself draws nothing; the next run falls to level 2, hence
    // alpha 2 * 32 - 1 = 63, and puts the list frame at x 8 instead of taking a slide position.
    call(c, 0, at(W.SNTANALYSEW_Close));
    ASSERT_EQ(calls_to(at(W.INFOW_ChangeMessage)).size(), 1u);
    EXPECT_EQ((s32)calls_to(at(W.INFOW_ChangeMessage))[0].a[0], -1);
    EXPECT_EQ(calls_to(at(W.INFOW_ChangeMessage))[0].a[1], 0u);
    fsf.clear();
    frame();
    EXPECT_EQ(list_x(), 8);
    EXPECT_EQ(alpha(), 63);
    // Level 1 is drawn in the first of these runs and the window ends in the second.
    frame(2);
    EXPECT_EQ(is_end(), 1);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(AnalysisWindowTest, OpenOnAnExistingWindowReopensItAndKeepsItsUnitAndKeys) {
    open(7, 0x60);
    frame(3);
    SYS_PadTrg.set(c, bwin::PAD_CROSS);
    // Leaves the window closing with a result set, the state from which the second Open has to
    // bring it back.
    frame();
    SYS_PadTrg.set(c, 0);
    EXPECT_EQ(paddata(), 0x40);
    // Clears the result and turns the closing around. Unit 9 goes to the status position call,
    // which the first Open did not make, and the camera is requested again, but the window's own
    // unit and mask stay.
    open(9, 0);
    EXPECT_EQ(paddata(), -1);
    ASSERT_EQ(calls_of(W.status_position_jal).size(), 1u);
    EXPECT_EQ(calls_of(W.status_position_jal)[0].a[0], 9u);
    EXPECT_EQ(calls_of(W.enshutsu_camera_jal).size(), 2u);
    fsf.clear();
    frame();
    EXPECT_EQ(is_end(), 0);
    EXPECT_TRUE(printed_text("E50"));  // still unit 7

    // Updata turns the window to another enemy.
    simple_enemy(3, 51);
    call(c, 0, at(W.SNTANALYSEW_Updata), 9u);
    EXPECT_EQ(calls_of(W.status_position_jal).back().a[0], 9u);
    fsf.clear();
    frame();
    EXPECT_TRUE(printed_text("E51"));

    SYS_PadTrg.set(c, bwin::PAD_CIRCLE);
    frame();
    EXPECT_EQ(paddata(), 0x20);  // still the keys of the first Open
}

TEST_F(AnalysisWindowTest, ResetRemovesTheWindowAtOnceUnlinkingOnlyWhatWasLinked) {
    open(7, 0);
    // No task run has happened since Open, so nothing is linked yet and Reset must not unlink
    // anything.
    call(c, 0, at(W.SNTANALYSEW_Reset));
    EXPECT_EQ(is_end(), 1);
    EXPECT_TRUE(unlinked.empty());
    frame();
    EXPECT_TRUE(fsf.empty());

    open(7, 0);
    frame(2);
    call(c, 0, at(W.SNTANALYSEW_Reset));
    EXPECT_EQ(is_end(), 1);
    EXPECT_EQ(unlinked, prim_range(663, 690));
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(AnalysisWindowTest, WithoutAWindowTheOperationsChangeNothing) {
    // An operation that skipped the handle check would read address 4 as the work pointer and land
    // in the 0xAA bytes, where a write would show up below.
    wr32(c, 4, PARTS);  // what a zero handle's work word would point at
    for (u32 i = 0; i < 24; i++) wr8(c, PARTS + i, 0xAA);
    call(c, 0, at(W.SNTANALYSEW_Updata), 8u);
    EXPECT_EQ(paddata(), -1);
    call(c, 0, at(W.SNTANALYSEW_Close));
    call(c, 0, at(W.SNTANALYSEW_Reset));
    EXPECT_EQ(is_end(), 1);
    EXPECT_EQ(bytes(PARTS, 24), std::vector<u8>(24, 0xAA));
    EXPECT_TRUE(calls_of(W.status_position_jal).empty());
    EXPECT_TRUE(calls_to(at(W.INFOW_ChangeMessage)).empty());
}

TEST_F(AnalysisWindowTest, TheSettersKeepTheEntriesOfEnemyUnits) {
    // An entry takes 14 bytes: HP as 16 bits at 0, six Vrek status codes from 2, four pilot status
    // codes from 8 and the signed charge at 12. Unused places in both lists hold 0xFF.
    u32 e6 = ana_entry(6);
    put(e6 + 2, {2, 9, 0xFF, 0xFF, 0xFF, 0xFF});
    u32 codes = PARTS;
    put(codes, {9, 5, 0xFF});
    call(c, 0, at(W.SNTANALYSEW_SetVREKStatus), 6u, codes);
    EXPECT_EQ(bytes(e6 + 2, 6), (std::vector<u8>{9, 5, 0xFF, 0xFF, 0xFF, 0xFF}));  // 9 keeps its place, 2 drops out
    put(codes, {3, 1, 0xFF});
    call(c, 0, at(W.SNTANALYSEW_SetCharaStatus), 10u, codes);
    EXPECT_EQ(bytes(ana_entry(10) + 8, 4), (std::vector<u8>{3, 1, 0xFF, 0xFF}));

    call(c, 0, at(W.SNTANALYSEW_SetEnemyHP), 8u, 70000u);
    // 70000 - 65536 = 4464.
    EXPECT_EQ(rd16(c, ana_entry(8)), 4464u);  // the low 16 bits
    call(c, 0, at(W.SNTANALYSEW_SetEnemyEN), 9u, 0x1FEu);
    // Only the low byte 0xFE is kept, and it reads as -2 when signed.
    EXPECT_EQ((s8)rd8(c, ana_entry(9) + 12), -2);

    // Units without an entry are ignored.
    u32 from = w(W.SNTANALYSEW_EnemyTbl) - 14;
    std::vector<u8> before = bytes(from, 14 * 7);
    for (u32 u : {5u, 11u, 0xFFFFFFFFu}) {
        call(c, 0, at(W.SNTANALYSEW_SetEnemyHP), u, 1u);
        call(c, 0, at(W.SNTANALYSEW_SetEnemyEN), u, 1u);
        call(c, 0, at(W.SNTANALYSEW_SetVREKStatus), u, codes);
        call(c, 0, at(W.SNTANALYSEW_SetCharaStatus), u, codes);
    }
    EXPECT_EQ(bytes(from, 14 * 7), before);
}

TEST_F(AnalysisWindowTest, InitClearsTheHandleAndFillsTheEntriesOfUsedSlots) {
    wr32(c, w(W.SNTANALYSEW_TaskHandle), 0x1234);
    enemy(1, 50, 70000, -4);
    for (u32 i = 0; i < 14; i++) wr8(c, ana_entry(9) + i, 0x55);  // slot 3 is empty
    // Old codes that Init has to replace: places behind the end mark must come out as 0xFF, not
    // keep a 4.
    put(ana_entry(7) + 2, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    fake(at(L().get_vrek_status), [](EeCtx* c) {
        wr8(c, arg(c, 1), 1);
        wr8(c, arg(c, 1) + 1, 3);
        wr8(c, arg(c, 1) + 2, 0xFF);
    }, "WINCMN_GetVREKStatus");
    fake(at(L().get_chara_status), [](EeCtx* c) {
        wr8(c, arg(c, 1), 2);
        wr8(c, arg(c, 1) + 1, 0xFF);
    }, "WINCMN_GetCharaStatus");
    call(c, 0, at(W.SNTANALYSEW_Init));
    EXPECT_EQ(ana_handle(), 0u);
    u32 e = ana_entry(7);
    EXPECT_EQ(rd16(c, e), 4464u);
    EXPECT_EQ(bytes(e + 2, 11), (std::vector<u8>{1, 3, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0xFF, 0xFF, 0xFF, (u8)-4}));
    // The entry of an empty slot is left as it was, not cleared.
    EXPECT_EQ(bytes(ana_entry(9), 14), std::vector<u8>(14, 0x55));
    ASSERT_EQ(calls_to(at(L().get_vrek_status)).size(), 1u);
    EXPECT_EQ(calls_to(at(L().get_vrek_status))[0].a[0], 7u);
}

// The summary text of unit 7 at x0 2, y0 16 (lines at 18 and 38), with HP
// 1234, charge 3, pilot status 2 and Vrek status 9, 5.
TEST_F(AnalysisWindowTest, SummaryShowsAsMuchAsTheEnemyIsKnown) {
    call(c, 0, at(W.SNTANALYSEW_SetEnemyHP), 7u, 1234u);
    call(c, 0, at(W.SNTANALYSEW_SetEnemyEN), 7u, 3u);
    put(ana_entry(7) + 2, {9, 5, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0xFF, 0xFF, 0xFF});
    wr32(c, GlbEnemyVrekRec::at(50) + 96, 0x0810);
    const std::vector<Printed> head{{8, 18, "E50"}, {127, 18, "HP"}};
    // The prints are compared in order, so the HP texts, which vary by case, go between head and
    // tail, and the attributes come last.
    const std::vector<Printed> tail{{468, 18, "EN"}, {468, 38, "3"}, {240, 38, "<c2>"}, {240, 18, "{v9}"},
                                    {240, 18, "{v5}"}, {8, 38, "ATTR"}};
    const std::vector<Printed> numbers{{149, 18, "1234"}, {200, 18, "5007"}, {186, 18, "/"}};
    const std::vector<Printed> hidden{{149, 18, "???"}, {200, 18, "???"}, {186, 18, "/"}};
    const std::vector<Printed> unknown{{149, 18, "---"}};
    const std::vector<Printed> attrs{{55, 38, "A1"}, {55, 38, "A4"}};
    const std::vector<Printed> no_attrs{{55, 38, "no data"}};
    struct Case {
        const char* what;
        u16 cls;
        u8 mark;
        std::set<u32> ability;
        std::vector<Printed> hp, attr;
        std::vector<u64> ability_calls;  // the front-line units asked for ability 27
    };
    // Only mark 1 counts as analysed, and then no ability is asked for. Otherwise front-line units
    // 0 to 2 are asked in turn until one has ability 27, so unit 1 having it ends the search at
    // {0, 1}. An analysed enemy of class 9 still hides both HP numbers but shows its attributes.
    const Case cases[] = {
        {"analysed, class 3", 3, 1, {}, numbers, attrs, {}},
        {"analysed, class 9", 9, 1, {}, hidden, attrs, {}},
        {"not analysed", 3, 0, {}, unknown, no_attrs, {0, 1, 2}},
        {"mark 2 is not analysed", 3, 2, {}, unknown, no_attrs, {0, 1, 2}},
        {"ability 27 of front-line unit 1", 3, 0, {1}, numbers, attrs, {0, 1}},
        {"ability 27 of an escort counts not", 3, 0, {3}, unknown, no_attrs, {0, 1, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        enemy_kind(50, k.cls, 50, 50);
        GlbEnemyMet.set(c, 50, k.mark);
        ability27 = k.ability;
        fsf.clear();
        // The ability calls are compared per case, so those of the case before must go.
        calls.clear();
        call(c, 0, at(W.SNTANALYSEW_DrawEnemyInfo), 7u, 2.0f, 16.0f);
        std::vector<Printed> want = head;
        want.insert(want.end(), k.hp.begin(), k.hp.end());
        want.insert(want.end(), tail.begin(), tail.end());
        want.insert(want.end(), k.attr.begin(), k.attr.end());
        EXPECT_EQ(prints(), want);
        std::vector<u64> asked;
        for (const FakeCall& f : calls_to(VREK_TOKUSHU)) {
            EXPECT_EQ(f.a[1], 27u);
            asked.push_back(f.a[0]);
        }
        EXPECT_EQ(asked, k.ability_calls);
    }
    // Each number and text of a region is printed inside it.
    std::vector<std::vector<s32>> regions;
    // The log was cleared in each case, so these are the regions of the last one. Each region is
    // set back to 0, 0, 0 after its text.
    for (const FsfCall& r : fsf_calls("FSF_SetRegion")) regions.push_back(r.a);
    EXPECT_EQ(regions, (std::vector<std::vector<s32>>{{147, 32, 1}, {0, 0, 0}, {466, 16, 1}, {0, 0, 0}}));

    // No pilot status when its list starts empty; six Vrek codes.
    put(ana_entry(7) + 2, {1, 2, 3, 4, 5, 6, 0xFF, 7, 7, 7});
    fsf.clear();
    call(c, 0, at(W.SNTANALYSEW_DrawEnemyInfo), 7u, 2.0f, 16.0f);
    std::string status;
    for (const Printed& p : prints())
        if (p.x == 240) status += p.text;
    EXPECT_EQ(status, "{v1}{v2}{v3}{v4}{v5}{v6}");
}

// The summary frame takes the first 12 part kinds and F4 parts, the list
// frame the part kinds from the thirteenth and the F4 parts from the
// eleventh; the list frame stands at the slide table's x.
TEST_F(AnalysisWindowTest, BothFramesAreSetUpAndDrawnFromTheirShareOfTheTables) {
    record_frames();
    open(7, 0);
    EXPECT_TRUE(inits.empty());  // linked by the first task run
    frame();
    const s64 kinds = w(W.anaw_kinds), uv = w(W.anaw_uv), f4 = w(W.anaw_f4), ft4 = w(W.anaw_ft4);
    // The second frame starts where the first stops: primitive 663 + 12 = 675, kinds + 12, and F4
    // parts at 10 * 18 = 180 bytes. The uv table is passed whole to both.
    EXPECT_EQ(inits, (std::vector<std::vector<s64>>{{3, 663, 496, 60, 12, kinds, uv, f4, 0, ft4, 0},
                                                    {3, 675, 246, 211, 16, kinds + 12, uv, f4 + 180, 0, 0, 0}}));
    frame(2);
    draws.clear();
    frame();  // open level 3
    EXPECT_EQ(draws, (std::vector<std::vector<s64>>{
                         {663, 12, 8, 51, 496, 60, 255, 95, 148, f4, 0, ft4, 0, uv, kinds},
                         {675, 16, 140 - 240, 114, 246, 211, 255, 95, 148, f4 + 180, 0, 0, 0, uv, kinds + 12}}));
    // Still two after four runs: the frames are set up once and only drawn after that.
    EXPECT_EQ(inits.size(), 2u);
}

TEST_F(AnalysisWindowTest, DrawSetsBothTextAreasAndGivesTheCameraBack) {
    open(7, 0);
    frame(3);
    std::vector<std::vector<s32>> areas;
    fsf.clear();
    frame();
    for (const FsfCall& k : fsf_calls("FSF_SetDispArea")) areas.push_back(k.a);
    // The text areas have the positions and sizes of the two frames, so the list text slides along
    // with its frame.
    EXPECT_EQ(areas, (std::vector<std::vector<s32>>{{8, 51, 496, 60, 0}, {140 - 240, 114, 246, 211, 0}}));
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a[0], 150);
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a[0], 3);
    // Text is printed under camera 3, and camera 0 has to be current again when the drawing ends.
    EXPECT_EQ(fsf_camera, 0);
    EXPECT_EQ(alpha(), 95);
}
}  // namespace
