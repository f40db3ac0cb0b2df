// The sub-menu start-up state: every window's Init in order, the two
// windows of the visit opened, the party size and the remembered cursors
// taken (the cursor memory's load runs as built), the command menu next.
#include "game/sub/menu/sub_state_fixture.h"

namespace {

class StartStateTest : public SubStateFixture {};

TEST_F(StartStateTest, TheInitsThenTheVisitsWindowsThenTheCommandMenu) {
    // Cursor memory is switched on and six remembered values are seeded, while panels and members
    // start at 1 and 0. The checks further down expect 0 and 3, so those results can only come
    // from the state itself.
    GlbCursorMemory.set(c, 1);
    const s8 remembered[6] = {3, 1, 2, 0, 1, 5};
    for (u32 i = 0; i < 6; i++) GlbSubCursor.set(c, i, remembered[i]);
    W::panels.set(c, WORK, 1);
    W::members.set(c, WORK, 0);
    size_t from = calls.size();
    EXPECT_EQ(run(S.SBMF_StartState), 0);
    EXPECT_EQ(trace(from), (std::vector<std::string>{
                               "SUBGAMEN_CmdPanelInit", "SUBGAMEN_CharaPanelInit", "SUBGAMEN_TimePanelInit",
                               "SUBGAMEN_SelectItemWinInit", "SUBGAMEN_SelectTechWinInit",
                               "SUBGAMEN_SelectCharaWinInit", "SUBGAMEN_ItemSortWinInit", "SUBGAMEN_StatusWinInit",
                               "SUBGAMEN_SobiSetUpWinInit", "SUBGAMEN_VREKInfoWinInit", "SUBGAMEN_SobiInfoWinInit",
                               "SUBGAMEN_TokushuInfoWinInit", "SUBGAMEN_SelectBusoWinInit",
                               "SUBGAMEN_SelectArmWinInit", "SUBGAMEN_WarningWinInit", "SUBGAMEN_SelectTownWinInit",
                               "SUBGAMEN_BGInit", "INFOW_Init", "SUBGAMEN_BGOpen", "INFOW_Open"}));
    FakeCall open = calls_of(S.INFOW_Open).at(0);
    // The argument is cast to signed before it is compared with -1.
    EXPECT_EQ((s32)open.a[0], -1);
    EXPECT_EQ(open.a[1], 0u);
    EXPECT_EQ(W::state.get(c, WORK), SBMF_ST_TOP);
    EXPECT_EQ(W::sub_state.get(c, WORK), 0);
    EXPECT_EQ(W::panels.get(c, WORK), 0);
    EXPECT_EQ(W::members.get(c, WORK), 3);
    EXPECT_EQ(W::cursor_mem.get(c, WORK), 1);
    // The command is the first remembered cursor, the 3 at index 0.
    EXPECT_EQ(W::command.get(c, WORK), 3);
    // The member cursors are held within the three leading slots.
    const s16 loaded[6] = {3, 1, 2, 0, 1, 5};
    // Entries 1 to 4 are at most 2, so they load unchanged. The 3 at index 0 and the 5 at index 5
    // also arrive whole, which shows that the limit of 2 does not reach them.
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(W::cursor.get(c, WORK, i), loaded[i]) << i;
}

TEST_F(StartStateTest, CursorMemoryOffKeepsTheWorksCommandAndAFarCursorIsHeldToTheParty) {
    // With memory off, the remembered 4 and 2 are ignored and both fields stay 0. With it on, a
    // member cursor of 5 or 3 becomes 2, the last of three slots, while the command passes
    // through.
    const struct {
        u8 memory;
        s8 command, member;
        s16 want_command, want_member;
    } cases[] = {{0, 4, 2, 0, 0}, {1, 4, 5, 4, 2}, {1, 2, 3, 2, 2}};
    for (auto k : cases) {
        SCOPED_TRACE(k.memory);
        // Clearing the work area for each case keeps one round's results from passing for the next
        // one's.
        for (u32 i = 0; i < W::SIZE; i++) wr8(c, WORK + i, 0);
        GlbCursorMemory.set(c, k.memory);
        GlbSubCursor.set(c, 0, k.command);
        GlbSubCursor.set(c, 2, k.member);
        EXPECT_EQ(run(S.SBMF_StartState), 0);
        EXPECT_EQ(W::command.get(c, WORK), k.want_command);
        EXPECT_EQ(W::cursor.get(c, WORK, SBMF_CUR_SOBI), k.want_member);
    }
}

TEST_F(StartStateTest, AnotherStepWaitsAndChangesNothing) {
    // Sub-state 2 stands for a step other than the first. The handler must then return 1, call
    // nothing and leave the state at 0.
    W::sub_state.set(c, WORK, 2);
    W::state.set(c, WORK, 0);
    size_t from = calls.size();
    EXPECT_EQ(run(S.SBMF_StartState), 1);
    EXPECT_TRUE(trace(from).empty());
    EXPECT_EQ(W::state.get(c, WORK), 0);
}

}  // namespace
