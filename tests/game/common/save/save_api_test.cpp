/*
 * Calls the entry points that start, query and end the load screen, the save screen and the save
 * confirmation, without running a frame of their tasks. The first test takes all three through one
 * table of addresses and work offsets, planting old values beforehand so that a reset can be told
 * from memory that was already zero. The other two cover the save screen's arguments and the prims
 * that the confirmation's End takes away.
 */
#include <gtest/gtest.h>

#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/main/core/sys_task.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {

class SaveApiTest : public MapStateFixture {
protected:
    // The first argument of each logged call to `addr`, in call order and cut to 32 bits.
    std::vector<u32> args_of(u32 addr) const {
        std::vector<u32> out;
        for (const FakeCall& k : calls_to(addr)) out.push_back((u32)k.a[0]);
        return out;
    }
    size_t count_of(u32 addr) const { return calls_to(addr).size(); }
};

// The three screens: each Start registers its task into its cell with a
// fresh work, blocks the soft reset (a save screen and the confirmation
// also stop the play time), GetStat answers from the work, End deletes
// the task and undoes both.
TEST_F(SaveApiTest, EachScreenRunsFromItsStartToItsEnd) {
    struct Screen {
        const char* what;
        const Off &start, &pad_on, &stat, &end, &cell, &task;
        // `size` is the work's length in bytes; the other two are offsets in it, of the word PadOn
        // sets to 1 and of the word GetStat returns.
        u32 size, pad_at, stat_at;
        bool card_screen, stops_time;
    } screens[] = {
        {"load", SV.SL_StartGameDataLoad, SV.SL_GameDataLoadPadOn, SV.SL_GetGameDataLoadStat,
         SV.SL_EndGameDataLoad, SV.SL_LoadTaskRec, SV.SL_LoadTask, 28, 16, 12, true, false},
        {"save", SV.SL_StartGameDataSave, SV.SL_GameDataSavePadOn, SV.SL_GetGameDataSaveStat,
         SV.SL_EndGameDataSave, SV.SL_SaveTaskRec, SV.SL_SaveTask, 36, 16, 12, true, true},
        {"confirmation", SV.SL_StartSaveKakunin, SV.SL_SaveKakuninPadOn, SV.SL_GetSaveKakuninStat,
         SV.SL_EndSaveKakunin, SV.SL_KakuninTaskRec, SV.SL_SaveKakuninTask, 16, 8, 4, false, true},
    };
    const DllMainCalls& m = dll_main_calls;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.what);
        init_tasks();
        calls.clear();
        // Leftovers of an earlier run: a card screen's Start has to zero both steps, while the
        // confirmation's must leave the 3 standing.
        wr32(c, at(SV.SL_ScanState), 3);
        wr32(c, at(SV.SL_WriteStep), 9);
        run(SV.SL_SlotSosaDispOn);
        run(s.start, {1, 4});
        u32 rec = rd32(c, at(s.cell));
        ASSERT_NE(rec, 0u);
        EXPECT_EQ(SYS_TaskRec::func.get(c, rec), at(s.task));
        EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 255);
        u32 w = SYS_TaskRec::work.get(c, rec);
        // The work's heap block: the work rounded to words and the header
        // (a block a little larger is not split).
        u32 block = SYS_TaskHeapBlock::size.get(c, w - 16), need = ((s.size + 3) & ~3u) + 16;
        EXPECT_TRUE(block >= need && block < need + 20) << block;
        if (s.card_screen) {
            EXPECT_EQ(SL_LoadWork::mcwMessage.get(c, w), -1);
            EXPECT_EQ(SL_LoadWork::step.get(c, w), 0);
            // The two words are joined with OR, so the result is 0 only when both were cleared.
            EXPECT_EQ(rd32(c, at(SV.SL_ScanState)) | rd32(c, at(SV.SL_WriteStep)), 0u);
        } else {
            EXPECT_EQ(SL_KakuninWork::cursor.get(c, w), 1);
            EXPECT_EQ(SL_KakuninWork::phase.get(c, w), 0);
            EXPECT_EQ(rd32(c, at(SV.SL_ScanState)), 3u) << "the confirmation leaves the card steps alone";
        }
        EXPECT_EQ(rd8(c, at(SV.SL_SlotSosaDisp)), 0) << "a Start clears the guide flag";
        EXPECT_EQ(rd32(c, w + s.pad_at), 0u);
        EXPECT_EQ(run(s.stat), 0);
        run(s.pad_on);
        EXPECT_EQ(rd32(c, w + s.pad_at), 1u);
        // Written by hand in the task's place, since no frame runs here to produce a result.
        wr32(c, w + s.stat_at, 2);
        EXPECT_EQ(run(s.stat), 2);
        EXPECT_EQ(args_of(m.SYS_SetValResetKyokaFlag.addr), (std::vector<u32>{0}));
        EXPECT_EQ(count_of(m.GAME_PlayTimeCountStop.addr), s.stops_time ? 1u : 0u);

        run(s.end);
        EXPECT_EQ(rd32(c, at(s.cell)), 0u);
        EXPECT_EQ(SYS_TaskRec::func.get(c, rec), 0u) << "the task is deleted";
        // The log is not cleared between Start and End, so the list holds the 0 that blocked the
        // reset followed by the 1 that allows it again.
        EXPECT_EQ(args_of(m.SYS_SetValResetKyokaFlag.addr), (std::vector<u32>{0, 1}));
        EXPECT_EQ(count_of(m.GAME_PlayTimeCountStart.addr), s.stops_time ? 1u : 0u);
    }
}

TEST_F(SaveApiTest, TheSaveScreenKeepsItsTwoLocationValuesSigned) {
    init_tasks();
    // Only the low bits are kept, with their sign: 0x10002 loses its top bit and reads 2, and
    // 0xFFFF reads -1.
    run(SV.SL_StartGameDataSave, {0x10002, 0xFFFF});
    u32 w = SYS_TaskRec::work.get(c, rd32(c, at(SV.SL_SaveTaskRec)));
    EXPECT_EQ(SL_SaveWork::place1.get(c, w), 2);
    EXPECT_EQ(SL_SaveWork::place2.get(c, w), -1);
    run(SV.SL_SlotSosaDispOn);  // the ending's guide line, after the Start
    EXPECT_EQ(rd8(c, at(SV.SL_SlotSosaDisp)), 1);
}

TEST_F(SaveApiTest, TheConfirmationsEndTakesItsPrimsOutOfTheDisplayList) {
    init_tasks();
    fake(addr_of::B3D_UnLink2DDrawPrim);
    run(SV.SL_StartSaveKakunin);
    run(SV.SL_EndSaveKakunin);
    // No frame ran, so nothing had linked these prims; End takes out its fixed list regardless.
    // The order of the calls is compared too.
    EXPECT_EQ(args_of(addr_of::B3D_UnLink2DDrawPrim), (std::vector<u32>{1727, 1729, 1731, 1728, 1730, 1732, 1733}));
}

}  // namespace
