/*
 * Catches builders that rely on a prim being clean when they get it. A table pairs each screen
 * part's name with a closure that opens it; the loop sets up the fakes and tasks, fills the pool
 * with leftovers, runs the closure and then looks through the linked prims for fields that still
 * hold a leftover.
 */
#include <functional>

#include "card_window_fixture.h"
#include "game/common/save/save_records.h"
#include "support/game/main/b3d/prim_leftovers.h"

namespace {

// Every prim of the load and save screens is built whatever an earlier user
// of the pool left in it: the pool is filled with leftovers, each screen
// part opens and runs a frame or two, and no linked prim may be drawn with
// a field its builder did not write.
class CardPrimsTest : public CardWindowTest {
protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // The port, slot and card message windows each have their own jal to the normal drawing
        // code; all three pairs are pointed at the same two routines.
        for (auto [init, draw] : {std::pair{SV.SL_Port_WIN_NormalDrawInit_jal, SV.SL_Port_WIN_NormalDraw_jal},
                                  std::pair{SV.SL_Slot_WIN_NormalDrawInit_jal, SV.SL_Slot_WIN_NormalDraw_jal},
                                  std::pair{SV.MCW_WIN_NormalDrawInit_jal, SV.MCW_WIN_NormalDraw_jal}}) {
            put_jal(at(init), WIN_INIT);
            put_jal(at(draw), WIN_DRAW);
        }
        put_jal(at(SV.SL_Slot_WIN_NormalDispON_OFF_jal), WIN_ONOFF);
        put_jal(at(SV.SL_Slot_WIN_NormalDrawEnd_jal), WIN_END);
        for (u32 a : {addr_of::DISC_GetFifoId, addr_of::FIFO_GetHandle, dll_main_calls.FIFO_LockMemory.addr,
                      dll_main_calls.FIFO_UnLockMemory.addr, addr_of::FIFO_OpenMemory})
            fake(a);
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, TEST_DATA); });
        put_words(TEST_DATA, {0, 0, 0, 0x40, 0x80, 0xC0});
    }
};

TEST_F(CardPrimsTest, EveryDrawnFieldIsWrittenOverLeftovers) {
    struct Case {
        const char* name;
        // Held back as a closure because the part has to open after the pool is filled; otherwise
        // the leftovers would overwrite its prims.
        std::function<void()> open;
    };
    // Lies beyond the picture file's words and its last offset, 0xC0, which share TEST_DATA.
    const u32 rec = TEST_DATA + 0x100, work = TEST_DATA + 0x120;
    const Case cases[] = {
        {"backdrop", [&] { run(SV.SL_OpenBgPicture, {0x6489}); }},
        {"fade", [&] { run(SV.SL_StartFade, {1}), frame(); }},
        {"port window", [&] { run(SV.SL_OpenPortWindow), frame(); }},
        {"slot window",
         [&] {
             // The count and both tables have to be in place before the window opens; the levels
             // run from 10 to 25.
             wr8(c, at(SV.SL_SlotCount), 16);
             for (u32 i = 0; i < 16; i++) {
                 SL_SlotDirRecF::slot.set(c, at(SV.SL_SlotDirRec) + SL_SlotDirRecF::SIZE * i, (u8)i);
                 SL_SlotInfoF::level.set(c, at(SV.SL_SlotInfo) + SL_SlotInfoF::SIZE * i, (u8)(10 + i));
             }
             run(SV.SL_OpenSlotWindow, {0}), frame(), frame();
         }},
        {"card message", [&] { run(SV.MCW_OpenMcWindow, {1}), frame(), frame(); }},
        {"save question",
         [&] {
             put_words(rec, {0, work});
             put_words(work, {0, 0, 1, 1});
             run(SV.SL_SaveKakuninTask, {rec}), run(SV.SL_SaveKakuninTask, {rec});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        b3d_fakes();
        init_tasks();
        // Filled again for each case, since the builders of the case before have overwritten some
        // of the leftovers.
        fill_prim_leftovers(c, prim(0), PRIM_COUNT);
        k.open();
        // Without this, a part that links no prim would pass, as the loop below would have nothing
        // to check.
        ASSERT_FALSE(linked.empty());
        for (s32 n : linked) EXPECT_EQ(prim_leftover_fields(c, prim(n)), std::vector<std::string>{}) << "prim " << n;
    }
}

}  // namespace
