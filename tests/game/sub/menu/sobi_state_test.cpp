// The equipment state on scripted windows: each step's calls and next step
// by the window's answer, switching members, the arm a removal leaves, the
// take-off emptying its entry, the warning list, the step table's words and
// the suspension of the screen's four windows.
#include "game/sub/menu/sobi_records.h"
#include "game/sub/menu/sub_state_fixture.h"

namespace {

class SobiStateTest : public SubStateFixture {
protected:
    // Whether the piece moves and the screen's suspension run as built.
    virtual bool real_core() const { return false; }
    void SetUp() override {
        SubStateFixture::SetUp();
        // A fatal assertion in the base setup only returns from that function, so without this
        // check the lines below would write through a half-built context.
        if (HasFatalFailure()) return;
        // The table holds eleven 32-bit words, one for each step from 0 to 10, so step n is read
        // at t + 4 * n. Steps 5, 6 and 7 share one entry and steps 8 and 9 another; the shared
        // code has to look at the step number again to pick where it goes, as the cases for 5, 6
        // and 7 show with next steps 2, 4 and 2.
        u32 t = s(S.sobi_steps);
        const Off* entry[11] = {&S.sobi_step0, &S.sobi_step1, &S.sobi_step2, &S.sobi_step3,
                                &S.sobi_step4, &S.sobi_step5, &S.sobi_step5, &S.sobi_step5,
                                &S.sobi_step8, &S.sobi_step8, &S.sobi_step10};
        for (u32 i = 0; i < 11; i++) wr32(c, t + 4 * i, s(*entry[i]));
        // With these logged under their own names, a trace shows one name for each service call
        // and none of the calls the service would make itself.
        for (const Off* r : {&S.SBMF_OpenTopPanels, &S.SBMF_CloseTopPanels, &S.SBMF_SuspendTopPanels,
                             &S.SBMF_SobiPreviewParam, &S.SBMF_GlbQueryEquipment, &S.SBMF_GlbAddEquipment,
                             &S.SBMF_GlbIsArmEquipment, &S.SBMF_GlbAutoEquipment, &S.SBMF_GetItemHelpMsg})
            log_fake(*r);
        // The override in a derived fixture takes effect because this runs in SetUp, after
        // construction; in the constructor of this class the call would still reach the version
        // here.
        if (!real_core())
            for (const Off* r : {&S.SBMF_GlbMoveEquipment, &S.SBMF_SobiWinSuspend}) log_fake(*r);
        // Slot 1 is the starting member, and its character is 5, which is why tests that look at a
        // unit use unit(5).
        W::member.set(c, WORK, 1);
    }
    // Takes a character number, not a slot: in these tests slots 0, 1 and 2 stand for characters
    // 4, 5 and 6.
    u32 unit(u32 chara) { return GlbVrekRec::at(chara); }
    // The arm for the piece being placed is a signed halfword in the work record: 0 or 1 names an
    // arm, -1 means none has been chosen.
    s16 arm() { return ld<s16>(c, WORK + 18); }
    void set_arm(s16 a) { st<s16>(c, WORK + 18, a); }
    // Fills all four fields of entry e. Column 1 and row 2 are arbitrary, but they differ from the
    // empty mark 0xFFFF, so a later check can tell that a take-off overwrote them.
    void entry(u32 chara, u32 e, u16 pos, u16 item) {
        wr16(c, SobiGrid::pos(unit(chara), e), pos);
        wr16(c, SobiGrid::item(unit(chara), e), item);
        wr16(c, SobiGrid::col(unit(chara), e), 1);
        wr16(c, SobiGrid::row(unit(chara), e), 2);
    }
};

// For tests in which the effect of the piece move, or the calls made by the suspension, are
// themselves under test.
class SobiStateCoreTest : public SobiStateTest {
protected:
    bool real_core() const override { return true; }
};

// The common start of every grid step.
const std::vector<std::string> GRID = {"SBMF_SobiPreviewParam", "SUBGAMEN_SobiSetUpWinGetInfo",
                                       "SUBGAMEN_SobiInfoWinSetCursor", "SUBGAMEN_TokushuInfoWinChangeItem"};
// The set-up window is left out on purpose: the steps wake it by a separate call, either its
// bright-on or its own resume, just before these three.
const std::vector<std::string> RESUME = {"SUBGAMEN_VREKInfoWinSuspendOFF", "SUBGAMEN_SobiInfoWinSuspendOFF",
                                         "SUBGAMEN_TokushuInfoWinSuspendOFF"};
// Joins the parts in order. It takes an initializer list so that a case can mix the named
// sequences with braced lists of its own.
std::vector<std::string> cat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One row of the step table test: the step to start in, what the outside answers, and what must
// come of it.
struct StepCase {
    const char* what;
    s16 step;
    // A pointer to member, since the table names a layout row and the address is only looked up
    // through the fixture's S when the case runs.
    const Off SubMenuLayout::*window;  // the GetInfo the step polls
    // Word 0 is the decision, negative while there is none. The others depend on the window: for a
    // placement on the grid, {1, 0, 300, 3, 4} carries item 300 in word 2 and its place in words 3
    // and 4, while for a take-off, {4, 2} names entry 2.
    std::vector<s32> answer;
    // For query and add, -1 lets the piece through; in these cases 3 and 5 ask for a removal and
    // 8, 9 and 12 for a warning. A non-zero is_arm makes a grid placement ask for the arm first.
    s32 query, add, is_arm;  // what the equipment services answer
    std::vector<std::string> calls;
    s16 next;
    // The expected model field of the work record, which is 1 after a pass that changed the
    // equipment and stays 0 otherwise.
    u8 changed;
};

TEST_F(SobiStateTest, EachStepsAnswerGivesItsCallsAndNextStep) {
    using L = SubMenuLayout;
    // The next step records where the flow came from, so that the shared steps can return there. A
    // listed piece answered 9 opens the warning and goes to step 5, which returns to the list at
    // 2; the same window opened after the arm choice goes to 6 and returns to 4. Removals work
    // alike: 8 leads on to placing the listed piece at 3, 9 places the saved piece at once and
    // ends at 1. The last two rows, 11 and -1, lie outside the table: nothing is called and the
    // step stays.
    const StepCase cases[] = {
        {"member chosen", 0, &L::SUBGAMEN_CharaPanelGetInfo, {1, 1}, 0, 0, 0,
         {"SUBGAMEN_CharaPanelGetInfo", "SBMF_CloseTopPanels", "SUBGAMEN_SobiSetUpWinOpen", "SUBGAMEN_VREKInfoWinOpen",
          "SUBGAMEN_SobiInfoWinOpen", "SUBGAMEN_TokushuInfoWinOpen", "SBMF_SobiPreviewParam"}, 1, 0},
        {"member choice cancelled", 0, &L::SUBGAMEN_CharaPanelGetInfo, {2, 1}, 0, 0, 0,
         {"SUBGAMEN_CharaPanelGetInfo", "SUBGAMEN_CharaPanelSuspendOFF", "SUBGAMEN_CharaPanelSelectChara"}, 0, 0},
        {"member choice waits", 0, &L::SUBGAMEN_CharaPanelGetInfo, {-1, 1}, 0, 0, 0, {"SUBGAMEN_CharaPanelGetInfo"}, 0, 0},
        {"grid cursor on an entry", 1, &L::SUBGAMEN_SobiSetUpWinGetInfo, {-1, 2, 300}, 0, 0, 0,
         cat({GRID, {"SBMF_GetItemHelpMsg", "SUBGAMEN_SobiInfoWinSetCursor", "SUBGAMEN_TokushuInfoWinChangeItem"}}), 1, 0},
        {"weapon list asked", 1, &L::SUBGAMEN_SobiSetUpWinGetInfo, {3}, 0, 0, 0,
         cat({GRID, {"SUBGAMEN_SelectBusoWinOpen"}}), 2, 0},
        {"grid left", 1, &L::SUBGAMEN_SobiSetUpWinGetInfo, {2}, 0, 0, 0,
         cat({GRID, {"SUBGAMEN_SobiSetUpWinClose", "SUBGAMEN_VREKInfoWinClose", "SUBGAMEN_SobiInfoWinClose",
                     "SUBGAMEN_TokushuInfoWinClose", "SBMF_OpenTopPanels", "SBMF_SuspendTopPanels"}}), 0, 0},
        {"automatic equipment asked", 1, &L::SUBGAMEN_SobiSetUpWinGetInfo, {10}, 0, 0, 0,
         cat({GRID, {"SBMF_SobiWinSuspend", "AUTOSOBI_WinOpen"}}), 10, 0},
        {"piece moved on the grid", 1, &L::SUBGAMEN_SobiSetUpWinGetInfo, {1, 2, 300, 3, 4}, 0, 0, 0,
         cat({GRID, {"SBMF_GlbMoveEquipment", "SUBGAMEN_SobiSetUpWinSuspendOFF"}}), 1, 0},
        {"piece taken off", 1, &L::SUBGAMEN_SobiSetUpWinGetInfo, {4, 2}, 0, 0, 0,
         cat({GRID, {"SBMF_GlbMoveEquipment", "SUBGAMEN_SobiSetUpWinSuspendOFF", "SBMF_SobiPreviewParam"}}), 1, 1},
        {"next member", 1, &L::SUBGAMEN_SobiSetUpWinGetInfo, {6}, 0, 0, 0,
         cat({GRID, {"SUBGAMEN_SobiSetUpWinChangeChara", "SUBGAMEN_VREKInfoWinChangeChara",
                     "SUBGAMEN_SobiInfoWinChangeChara", "SUBGAMEN_TokushuInfoWinChangeChara", "SBMF_SobiPreviewParam"}}),
         1, 0},
        {"other grid answer", 1, &L::SUBGAMEN_SobiSetUpWinGetInfo, {7}, 0, 0, 0, GRID, 1, 0},
        {"listed piece fits", 2, &L::SUBGAMEN_SelectBusoWinGetInfo, {1, 300}, -1, 0, 0,
         {"SUBGAMEN_SelectBusoWinGetInfo", "SBMF_SobiPreviewParam", "SBMF_GetItemHelpMsg", "SBMF_GlbQueryEquipment",
          "SUBGAMEN_SelectBusoWinClose", "SUBGAMEN_SobiSetUpWinSuspendOFF"}, 3, 0},
        {"listed piece warned", 2, &L::SUBGAMEN_SelectBusoWinGetInfo, {1, 300}, 9, 0, 0,
         {"SUBGAMEN_SelectBusoWinGetInfo", "SBMF_SobiPreviewParam", "SBMF_GetItemHelpMsg", "SBMF_GlbQueryEquipment",
          "SBMF_SobiWinSuspend", "SUBGAMEN_SelectBusoWinSuspendON", "SUBGAMEN_WarningWinOpen",
          "SUBGAMEN_SelectBusoWinSuspendOFF", "SUBGAMEN_SelectBusoWinDispOFF"}, 5, 0},
        {"listed piece needs a removal", 2, &L::SUBGAMEN_SelectBusoWinGetInfo, {1, 300}, 3, 0, 0,
         {"SUBGAMEN_SelectBusoWinGetInfo", "SBMF_SobiPreviewParam", "SBMF_GetItemHelpMsg", "SBMF_GlbQueryEquipment",
          "SBMF_SobiWinSuspend", "SUBGAMEN_SelectBusoWinSuspendON", "SUBGAMEN_DelSobiSelectWinOpen",
          "SUBGAMEN_SelectBusoWinSuspendOFF", "SUBGAMEN_SelectBusoWinDispOFF"}, 8, 0},
        {"list cancelled", 2, &L::SUBGAMEN_SelectBusoWinGetInfo, {2, 300}, 0, 0, 0,
         {"SUBGAMEN_SelectBusoWinGetInfo", "SBMF_SobiPreviewParam", "SBMF_GetItemHelpMsg", "SUBGAMEN_SelectBusoWinClose",
          "SUBGAMEN_SobiSetUpWinSuspendOFF"}, 1, 0},
        {"piece placed", 3, &L::SUBGAMEN_SobiSetUpWinGetInfo, {1, 0, 300, 3, 4}, 0, -1, 0,
         {"SBMF_SobiPreviewParam", "SUBGAMEN_SobiSetUpWinGetInfo", "SBMF_GlbIsArmEquipment", "SBMF_GlbAddEquipment",
          "SUBGAMEN_SobiSetUpWinSuspendOFF"}, 1, 1},
        {"arm piece placed, arm asked", 3, &L::SUBGAMEN_SobiSetUpWinGetInfo, {1, 0, 300, 3, 4}, 0, -1, 1,
         {"SBMF_SobiPreviewParam", "SUBGAMEN_SobiSetUpWinGetInfo", "SBMF_GlbIsArmEquipment", "SBMF_SobiWinSuspend",
          "SUBGAMEN_SelectArmWinOpen"}, 4, 0},
        {"placement warned", 3, &L::SUBGAMEN_SobiSetUpWinGetInfo, {1, 0, 300, 3, 4}, 0, 12, 0,
         {"SBMF_SobiPreviewParam", "SUBGAMEN_SobiSetUpWinGetInfo", "SBMF_GlbIsArmEquipment", "SBMF_GlbAddEquipment",
          "SBMF_SobiWinSuspend", "SUBGAMEN_WarningWinOpen"}, 7, 0},
        {"placement back to the list", 3, &L::SUBGAMEN_SobiSetUpWinGetInfo, {2}, 0, 0, 0,
         {"SBMF_SobiPreviewParam", "SUBGAMEN_SobiSetUpWinGetInfo", "SUBGAMEN_SelectBusoWinOpen"}, 2, 0},
        {"placement dropped", 3, &L::SUBGAMEN_SobiSetUpWinGetInfo, {4}, 0, 0, 0,
         {"SBMF_SobiPreviewParam", "SUBGAMEN_SobiSetUpWinGetInfo", "SUBGAMEN_SobiSetUpWinSuspendOFF"}, 1, 0},
        {"arm choice waits", 4, &L::SUBGAMEN_SelectArmWinGetInfo, {-1}, 0, 0, 0, {"SUBGAMEN_SelectArmWinGetInfo"}, 4, 0},
        {"arm chosen, placed", 4, &L::SUBGAMEN_SelectArmWinGetInfo, {1, 1}, 0, -1, 0,
         {"SUBGAMEN_SelectArmWinGetInfo", "SUBGAMEN_SelectArmWinClose", "SBMF_GlbAddEquipment", "SBMF_SobiWinSuspend"},
         1, 1},
        {"arm chosen, warned", 4, &L::SUBGAMEN_SelectArmWinGetInfo, {1, 0}, 0, 8, 0,
         {"SUBGAMEN_SelectArmWinGetInfo", "SUBGAMEN_SelectArmWinClose", "SBMF_GlbAddEquipment",
          "SUBGAMEN_WarningWinOpen"}, 6, 0},
        {"arm chosen, removal", 4, &L::SUBGAMEN_SelectArmWinGetInfo, {1, 0}, 0, 5, 0,
         {"SUBGAMEN_SelectArmWinGetInfo", "SUBGAMEN_SelectArmWinClose", "SBMF_GlbAddEquipment",
          "SUBGAMEN_DelSobiSelectWinOpen"}, 9, 0},
        {"arm choice cancelled", 4, &L::SUBGAMEN_SelectArmWinGetInfo, {2}, 0, 0, 0,
         cat({{"SUBGAMEN_SelectArmWinGetInfo", "SUBGAMEN_SelectArmWinClose", "SUBGAMEN_SobiSetUpWinSetPieceCancel",
               "SUBGAMEN_SobiSetUpWinBrightON"}, RESUME, {"SUBGAMEN_SelectBusoWinOpen"}}), 2, 0},
        {"warning from the list", 5, &L::SUBGAMEN_WarningWinGetInfo, {1}, 0, 0, 0,
         cat({{"SUBGAMEN_WarningWinGetInfo", "SUBGAMEN_WarningWinClose", "SUBGAMEN_SobiSetUpWinBrightON"}, RESUME,
              {"SUBGAMEN_SelectBusoWinSuspendOFF", "SUBGAMEN_SelectBusoWinDispOn"}}), 2, 0},
        {"warning waits", 5, &L::SUBGAMEN_WarningWinGetInfo, {-1}, 0, 0, 0, {"SUBGAMEN_WarningWinGetInfo"}, 5, 0},
        {"warning from the arm placement", 6, &L::SUBGAMEN_WarningWinGetInfo, {2}, 0, 0, 0,
         {"SUBGAMEN_WarningWinGetInfo", "SUBGAMEN_WarningWinClose", "SUBGAMEN_SelectArmWinOpen"}, 4, 0},
        {"warning from the grid placement", 7, &L::SUBGAMEN_WarningWinGetInfo, {1}, 0, 0, 0,
         cat({{"SUBGAMEN_WarningWinGetInfo", "SUBGAMEN_WarningWinClose", "SUBGAMEN_SobiSetUpWinBrightON"}, RESUME,
              {"SUBGAMEN_SobiSetUpWinSetPieceCancel", "SUBGAMEN_SelectBusoWinOpen"}}), 2, 0},
        {"removal for the listed piece", 8, &L::SUBGAMEN_DelSobiSelectWinGetInfo, {1, 2}, 0, 0, 0,
         cat({{"SUBGAMEN_DelSobiSelectWinGetInfo", "SUBGAMEN_DelSobiSelectWinClose", "SUBGAMEN_SobiSetUpWinDelSobiPiece",
               "SBMF_GlbMoveEquipment", "SUBGAMEN_SelectBusoWinClose", "SBMF_SobiPreviewParam",
               "SUBGAMEN_SobiSetUpWinSuspendOFF"}, RESUME}), 3, 1},
        {"removal for the arm placement", 9, &L::SUBGAMEN_DelSobiSelectWinGetInfo, {1, 2}, 0, 0, 0,
         cat({{"SUBGAMEN_DelSobiSelectWinGetInfo", "SUBGAMEN_DelSobiSelectWinClose", "SUBGAMEN_SobiSetUpWinDelSobiPiece",
               "SBMF_GlbMoveEquipment", "SUBGAMEN_SobiSetUpWinUpdateGetSobiIdx", "SBMF_GlbAddEquipment",
               "SBMF_SobiPreviewParam", "SUBGAMEN_SobiSetUpWinSuspendOFF"}, RESUME}), 1, 1},
        {"removal cancelled, list", 8, &L::SUBGAMEN_DelSobiSelectWinGetInfo, {2}, 0, 0, 0,
         cat({{"SUBGAMEN_DelSobiSelectWinGetInfo", "SUBGAMEN_DelSobiSelectWinClose", "SUBGAMEN_SobiSetUpWinBrightON"},
              RESUME, {"SUBGAMEN_SelectBusoWinSuspendOFF", "SUBGAMEN_SelectBusoWinDispOn"}}), 2, 0},
        {"removal cancelled, arm", 9, &L::SUBGAMEN_DelSobiSelectWinGetInfo, {2}, 0, 0, 0,
         {"SUBGAMEN_DelSobiSelectWinGetInfo", "SUBGAMEN_DelSobiSelectWinClose", "SUBGAMEN_SelectArmWinOpen"}, 4, 0},
        {"automatic equipment chosen", 10, &L::AUTOSOBI_WinGetInfo, {1, 2}, 0, 0, 0,
         {"AUTOSOBI_WinGetInfo", "AUTOSOBI_WinClose", "SBMF_SobiWinSuspend", "SBMF_GlbAutoEquipment",
          "SBMF_SobiPreviewParam"}, 1, 1},
        {"automatic equipment cancelled", 10, &L::AUTOSOBI_WinGetInfo, {2, 2}, 0, 0, 0,
         {"AUTOSOBI_WinGetInfo", "AUTOSOBI_WinClose", "SBMF_SobiWinSuspend"}, 1, 0},
        {"automatic equipment waits", 10, &L::AUTOSOBI_WinGetInfo, {-1}, 0, 0, 0, {"AUTOSOBI_WinGetInfo"}, 10, 0},
        {"past the table", 11, &L::AUTOSOBI_WinGetInfo, {1}, 0, 0, 0, {}, 11, 0},
        {"below the table", -1, &L::AUTOSOBI_WinGetInfo, {1}, 0, 0, 0, {}, -1, 0},
    };
    // The cases share one work record, so what a case depends on is set again each time. The
    // member slot is not: after the "next member" row it is 2 instead of 1, which does no harm
    // here because only call names are compared, not their arguments.
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Needed because a cancelled member choice switches the record to the top state.
        W::state.set(c, WORK, SBMF_ST_SOBI);
        W::model.set(c, WORK, 0);
        set_arm(-1);
        set_step(k.step);
        script(S.*k.window, k.answer);
        // Replaces the whole map, so no answer from an earlier case is left behind.
        answers = {{"SBMF_GlbQueryEquipment", k.query}, {"SBMF_GlbAddEquipment", k.add},
                   {"SBMF_GlbIsArmEquipment", k.is_arm}};
        // The log keeps growing over the cases; remembering its length lets trace return just the
        // calls of this pass.
        size_t from = calls.size();
        EXPECT_EQ(run(S.SBMF_SobiState), 1);
        // Compares the full sequence, so an extra call, a lost one or a changed order fails the
        // case.
        EXPECT_EQ(trace(from), k.calls);
        EXPECT_EQ(step(), k.next);
        EXPECT_EQ(W::model.get(c, WORK), k.changed);
        // Puts the window back to "no decision". Five words are given because that is the length
        // of the longest answer in the table.
        script(S.*k.window, {-1, 0, 0, 0, 0});
    }
}

TEST_F(SobiStateTest, SwitchingMembersWrapsOverTheSlotsInUse) {
    // Three slots in use: 0 back to 2, 2 on to 0; the grid and the special
    // window follow the slot, the unit and equipment windows its character.
    const struct {
        s16 from;
        // Decision 5 goes to the slot before and 6 to the slot after.
        s32 decision;
        s16 to;
    } cases[] = {{0, 5, 2}, {2, 6, 0}, {1, 5, 0}, {1, 6, 2}};
    for (auto k : cases) {
        SCOPED_TRACE(k.from);
        W::member.set(c, WORK, k.from);
        set_step(1);
        script(S.SUBGAMEN_SobiSetUpWinGetInfo, {k.decision});
        size_t from = calls.size();
        run(S.SBMF_SobiState);
        EXPECT_EQ(W::member.get(c, WORK), k.to);
        auto last = [&](const Off& row) {
            // Returns the first argument of the latest call to a row. All ones stands for "no
            // call", a value that no slot or character here can equal, so the comparison below
            // fails instead of reading an empty vector.
            std::vector<FakeCall> v = calls_of(row);
            return v.empty() || calls.size() == from ? ~0ull : v.back().a[0];
        };
        EXPECT_EQ(last(S.SUBGAMEN_SobiSetUpWinChangeChara), (u64)k.to);
        EXPECT_EQ(last(S.SUBGAMEN_TokushuInfoWinChangeChara), (u64)k.to);
        // Slot and character must not be mixed up: from slot 0, decision 5 gives slot 2, so these
        // two windows get 4 + 2 = 6 while the two above get 2.
        EXPECT_EQ(last(S.SUBGAMEN_VREKInfoWinChangeChara), (u64)(4 + k.to));
        EXPECT_EQ(last(S.SUBGAMEN_SobiInfoWinChangeChara), (u64)(4 + k.to));
    }
}

TEST_F(SobiStateTest, AMemberChosenOpensTheScreenForItsSlotAndCharacter) {
    // The remembered cursor is switched on in both places, globally and in the work record, before
    // the state runs.
    GlbCursorMemory.set(c, 1);
    W::cursor_mem.set(c, WORK, 1);
    W::command.set(c, WORK, SBMF_CMD_SOBI);
    // Word 0 says that nothing is decided yet, word 1 that the cursor is on slot 2. This first
    // pass must store the slot without opening a window.
    script(S.SUBGAMEN_CharaPanelGetInfo, {-1, 2});
    run(S.SBMF_SobiState);
    EXPECT_EQ(W::cursor.get(c, WORK, SBMF_CUR_SOBI), 2);  // remembered before any decision
    EXPECT_EQ(helps, std::vector<s32>{602});
    script(S.SUBGAMEN_CharaPanelGetInfo, {1, 2});
    run(S.SBMF_SobiState);
    EXPECT_EQ(W::member.get(c, WORK), 2);
    EXPECT_EQ(calls_of(S.SUBGAMEN_SobiSetUpWinOpen).at(0).a[0], 2u);
    FakeCall v = calls_of(S.SUBGAMEN_VREKInfoWinOpen).at(0);
    // The unit window is opened for character 6, while the set-up window above gets slot 2.
    EXPECT_EQ((std::vector<u64>{v.a[0], v.a[1], v.a[2], v.a[3]}), (std::vector<u64>{6, 257, 56, 0}));
    EXPECT_EQ(calls_of(S.SUBGAMEN_SobiInfoWinOpen).at(0).a[0], 6u);
    EXPECT_EQ(calls_of(S.SUBGAMEN_TokushuInfoWinOpen).at(0).a[0], 2u);
    // The log keeps arguments as 64-bit values, so the cast is needed to compare the low word as a
    // signed -1.
    EXPECT_EQ((s32)calls_of(S.SBMF_SobiPreviewParam).at(0).a[1], -1);

    script(S.SUBGAMEN_CharaPanelGetInfo, {2, 0});
    // The choice above moved on to step 1, so the step is set back before the cancel is tried.
    set_step(0);
    run(S.SBMF_SobiState);
    EXPECT_EQ(W::state.get(c, WORK), SBMF_ST_TOP);
    // On leaving, the panel is given 255 in place of a slot, the same value that leaves no row
    // marked in the equipment window.
    EXPECT_EQ(calls_of(S.SUBGAMEN_CharaPanelSelectChara).at(0).a[0], 255u);
}

TEST_F(SobiStateTest, TheGridsHelpLineFollowsItsCursor) {
    answers["SBMF_GetItemHelpMsg"] = 222;
    const struct {
        // What the cursor is on: a negative value is one of the places outside the entries, each
        // with a fixed help line or, for -1, none; 0 and up is an entry.
        s32 on;
        s32 piece;
        s32 help;
        // Whether the pass marks a row in the equipment window, which it does on an entry even if
        // the entry is empty.
        bool marks;
    } cases[] = {{-4, 0, 5, false}, {-3, 0, 3, false}, {-2, 0, 6, false}, {-1, 0, -1, false},
                 {3, 0xFFFF, 4, true}, {3, 300, 222, true}};
    for (auto k : cases) {
        SCOPED_TRACE(k.on);
        helps.clear();
        set_step(1);
        script(S.SUBGAMEN_SobiSetUpWinGetInfo, {-1, k.on, k.piece});
        // The number of earlier calls is also the index of this pass's first call, since the log
        // is not cleared between the cases.
        size_t cursors = calls_of(S.SUBGAMEN_SobiInfoWinSetCursor).size();
        run(S.SBMF_SobiState);
        EXPECT_EQ(helps, std::vector<s32>{k.help});
        std::vector<FakeCall> set = calls_of(S.SUBGAMEN_SobiInfoWinSetCursor);
        // Has to be a fatal check, as the next lines index into the list. On an entry there are
        // two calls, the clearing one and the marking one.
        ASSERT_EQ(set.size(), cursors + (k.marks ? 2 : 1));
        EXPECT_EQ(set[cursors].a[0], 255u);  // each frame starts with no row marked
        if (k.marks) {
            EXPECT_EQ(set.back().a[0], (u64)k.on);
        }
    }
}

TEST_F(SobiStateTest, ARemovedArmPieceLeavesItsArmToTheNewPiece) {
    // The removed entry's mounting position: 3 gives arm 0, 4 arm 1, any
    // other none; the character is the chosen slot's (slot 1: character 5).
    const struct {
        u16 pos;
        s16 arm;
    } cases[] = {{3, 0}, {4, 1}, {0, -1}, {5, -1}};
    for (auto k : cases) {
        SCOPED_TRACE(k.pos);
        entry(5, 2, k.pos, 301);
        // 7 is none of the expected results, so the check shows that the step wrote the field in
        // each case, including the -1.
        set_arm(7);
        set_step(8);
        script(S.SUBGAMEN_DelSobiSelectWinGetInfo, {1, 2});
        run(S.SBMF_SobiState);
        EXPECT_EQ(arm(), k.arm);
        EXPECT_EQ(step(), 3);
    }
}

TEST_F(SobiStateCoreTest, ATakeOffEmptiesTheEntrySoItsValuesGoOnce) {
    // The move runs as built: it takes the piece's values off the unit.
    u32 u = unit(5);
    GlbVrekRec::melee.set(c, u, 150);
    wr16(c, GlbItemRec::at(301) + 32, 7);  // its equipment record 7 adds 50 melee
    GlbEquipRec::paramChange.set(c, GlbEquipRec::at(7), 0, 50);
    // Both ways to take a piece off are tried: directly on the grid at step 1, and through the
    // removal window at step 8.
    for (s16 from_step : {1, 8}) {
        SCOPED_TRACE(from_step);
        // Restores the full value for the second way, which would otherwise start from 100.
        GlbVrekRec::melee.set(c, u, 150);
        entry(5, 2, 1, 301);
        // The entry is not filled again for the second round, so that round takes off an entry
        // that is already empty.
        for (int twice = 0; twice < 2; twice++) {
            set_step(from_step);
            if (from_step == 1) script(S.SUBGAMEN_SobiSetUpWinGetInfo, {4, 2});
            else script(S.SUBGAMEN_DelSobiSelectWinGetInfo, {1, 2});
            run(S.SBMF_SobiState);
            // The first round gives 150 - 50 = 100. The second must leave it there; if the entry
            // still named item 301, the 50 would come off again and give 50.
            EXPECT_EQ(GlbVrekRec::melee.get(c, u), 100);
            // All four fields must hold the empty mark, not only the item, or the entry would keep
            // a place on the grid without a piece.
            for (u32 a : {SobiGrid::pos(u, 2), SobiGrid::item(u, 2), SobiGrid::col(u, 2), SobiGrid::row(u, 2)})
                EXPECT_EQ(ld<u16>(c, a), 0xFFFF);
        }
    }
}

TEST_F(SobiStateTest, TheWarningListEndsAfterTheQuerysThreeValues) {
    // The query writes three values; the rest of the list is the end mark,
    // whatever the stack held before.
    auto three = [](EeCtx* c, u32 list) {
        // Writes 0x100, 0x101 and 0x102 as halfwords and leaves the rest of the list untouched, so
        // whatever follows them comes from the caller.
        for (u32 i = 0; i < 3; i++) st<u16>(c, list + 2 * i, (u16)(0x100 + i));
    };
    // The query gets its list as argument 2, the add service as argument 5. Their answers 9 and 11
    // both lead to the warning window.
    answer(S.SBMF_GlbQueryEquipment, 1, [&](EeCtx* c) {
        three(c, arg(c, 2));
        ret(c, 9);
    });
    answer(S.SBMF_GlbAddEquipment, 1, [&](EeCtx* c) {
        three(c, arg(c, 5));
        ret(c, 11);
    });
    std::vector<std::vector<u16>> lists;
    answer(S.SUBGAMEN_WarningWinOpen, 1, [&](EeCtx* c) {
        std::vector<u16> l;
        // The list is copied during the call because it lies on the caller's stack and may be
        // overwritten once the step returns.
        for (u32 i = 0; i < 8; i++) l.push_back(ld<u16>(c, arg(c, 1) + 2 * i));
        lists.push_back(l);
    });
    const std::vector<u16> want = {0x100, 0x101, 0x102, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // Fills the 0x400 bytes below the stack pointer, where the frames of the next run will lie.
    // The pattern reads as halfwords 0x5678 and 0x1234, neither of them the end mark, so a list
    // tail that was not initialised would show up. It is repeated before each run because the run
    // itself writes to that area.
    auto dirty_stack = [&] {
        u32 sp = c->r[R_SP].w[0];
        for (u32 a = sp - 0x400; a < sp; a += 4) wr32(c, a, 0x12345678);
    };
    // From the weapon list (step 5 next), the grid placement (7) and the arm placement (6).
    dirty_stack();
    set_step(2);
    script(S.SUBGAMEN_SelectBusoWinGetInfo, {1, 300});
    run(S.SBMF_SobiState);
    EXPECT_EQ(step(), 5);
    dirty_stack();
    set_step(3);
    set_arm(0);
    script(S.SUBGAMEN_SobiSetUpWinGetInfo, {1, 0, 300, 1, 1});
    run(S.SBMF_SobiState);
    EXPECT_EQ(step(), 7);
    dirty_stack();
    // Relies on the pass before it: the piece placed at step 3 is the one the arm choice now tries
    // to place.
    set_step(4);
    script(S.SUBGAMEN_SelectArmWinGetInfo, {1, 1});
    run(S.SBMF_SobiState);
    EXPECT_EQ(step(), 6);
    // Fatal, so that a missing warning is reported here by its count and not by the comparisons
    // that follow.
    ASSERT_EQ(lists.size(), 3u);
    for (const auto& l : lists) EXPECT_EQ(l, want);
    EXPECT_EQ(calls_of(S.SUBGAMEN_WarningWinOpen).at(0).a[0], 9u);
}

TEST_F(SobiStateTest, ThePlacementsCarryTheSavedPieceAndTheChosenArm) {
    // A piece that needs an arm is saved for the arm choice, then placed
    // with it; a removal for it places it after the removal.
    answers["SBMF_GlbIsArmEquipment"] = 1;
    set_arm(-1);
    set_step(3);
    // Item 301 and its place 5, 6 are given only here. The later windows do not repeat them, so
    // finding them in the add calls proves that they were saved in between.
    script(S.SUBGAMEN_SobiSetUpWinGetInfo, {1, 0, 301, 5, 6});
    run(S.SBMF_SobiState);
    EXPECT_EQ(step(), 4);
    // Argument 1 suspends the screen's windows and 0 resumes them.
    EXPECT_EQ(calls_of(S.SBMF_SobiWinSuspend).back().a[0], 1u);
    answers["SBMF_GlbAddEquipment"] = 5;
    // Besides answering 5, the service reports two values through argument 7. The 3 and 4 must
    // come out again as the last two arguments of the removal window.
    answer(S.SBMF_GlbAddEquipment, 1, [](EeCtx* c) {
        st<s32>(c, arg(c, 7), 3);
        st<s32>(c, arg(c, 7) + 4, 4);
        ret(c, 5);
    });
    script(S.SUBGAMEN_SelectArmWinGetInfo, {1, 1});
    run(S.SBMF_SobiState);
    EXPECT_EQ(step(), 9);
    FakeCall add = calls_of(S.SBMF_GlbAddEquipment).back();
    // The arm 1 chosen in the window is the last value here, after the saved item and its place.
    EXPECT_EQ((std::vector<u64>{add.a[0], add.a[1], add.a[2], add.a[3], add.a[4]}),
              (std::vector<u64>{1, 301, 5, 6, 1}));
    FakeCall del = calls_of(S.SUBGAMEN_DelSobiSelectWinOpen).back();
    EXPECT_EQ((std::vector<u64>{del.a[0], del.a[1], del.a[2], del.a[3]}), (std::vector<u64>{5, 1, 3, 4}));
    script(S.SUBGAMEN_DelSobiSelectWinGetInfo, {1, 3});
    run(S.SBMF_SobiState);
    add = calls_of(S.SBMF_GlbAddEquipment).back();
    // The second placement passes zero for both outputs, the warning list and the removal values.
    // The service still answers 5 here, yet the step goes to 1, so this answer does not open
    // another removal.
    EXPECT_EQ((std::vector<u64>{add.a[1], add.a[2], add.a[3], add.a[4], add.a[5], add.a[7]}),
              (std::vector<u64>{301, 5, 6, 1, 0, 0}));
    EXPECT_EQ(step(), 1);
}

TEST_F(SobiStateTest, TheAutomaticEquipmentTakesTheSlotAndTheMode) {
    W::member.set(c, WORK, 2);
    set_step(10);
    script(S.AUTOSOBI_WinGetInfo, {1, 3});
    run(S.SBMF_SobiState);
    FakeCall a = calls_of(S.SBMF_GlbAutoEquipment).at(0);
    // The service takes slot 2 itself, not character 6, followed by the mode from word 1 of the
    // window's answer.
    EXPECT_EQ((std::vector<u64>{a.a[0], a.a[1]}), (std::vector<u64>{2, 3}));
    EXPECT_EQ(calls_of(S.SBMF_SobiWinSuspend).back().a[0], 0u);
}

TEST_F(SobiStateTest, AStepTableWordThatIsNoStepEntryIsJumpedTo) {
    // An address that belongs to none of the step entries, with a function placed there that notes
    // that it was reached.
    const u32 elsewhere = 0x000F9000;
    bool reached = false;
    fake(elsewhere, [&](EeCtx* c) {
        reached = true;
        ret(c, 7);
    }, "elsewhere");
    // Overwrites the word of step 3 after the setup has filled the table, so the state has to read
    // the table at run time to get there.
    wr32(c, s(S.sobi_steps) + 4 * 3, elsewhere);
    set_step(3);
    // The 7 is the return value of the function jumped to; the ordinary steps give 1, so the state
    // hands the result on unchanged.
    EXPECT_EQ(run(S.SBMF_SobiState), 7);
    EXPECT_TRUE(reached);
}

TEST_F(SobiStateCoreTest, TheScreensFourWindowsAreSuspendedAndResumedTogether) {
    size_t from = calls.size();
    // Called directly and as built. In the other fixture this would log a single name, which is
    // how the suspension appears in the step traces. The windows go in the same order both times.
    call(c, 0, s(S.SBMF_SobiWinSuspend), 1u);
    call(c, 0, s(S.SBMF_SobiWinSuspend), 0u);
    EXPECT_EQ(trace(from), (std::vector<std::string>{
                               "SUBGAMEN_SobiSetUpWinSuspendON", "SUBGAMEN_VREKInfoWinSuspendON",
                               "SUBGAMEN_SobiInfoWinSuspendON", "SUBGAMEN_TokushuInfoWinSuspendON",
                               "SUBGAMEN_SobiSetUpWinSuspendOFF", "SUBGAMEN_VREKInfoWinSuspendOFF",
                               "SUBGAMEN_SobiInfoWinSuspendOFF", "SUBGAMEN_TokushuInfoWinSuspendOFF"}));
}

}  // namespace
