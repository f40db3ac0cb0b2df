/*
 * Drives the model viewer's four slots through their states with the loader, disc and animation
 * routines faked. Opening a slot creates the viewer task if there is none and puts the slot in
 * state 0. That state asks the loader for a model and may start an animation read; state 2 waits
 * for the read, state 3 for the loader, and state 30 shows the model. Closing or cutting returns
 * the slot to -1, at once or by way of state 40, and the task ends when no slot is in use. Tests
 * steer this through `loader` and `read_done`, changed between frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {
using V = VrekViewSlot;

// Slot n works with model n + 1, which is why the tests look at model 4 for slot 3.
class VrekViewerTest : public EventFixture {
protected:
    static constexpr u32 BLOCK = TEST_DATA + 0x1000;
    // The tests use 1 for busy and 3 for a finished model; 0 and 2 are other answers that are not
    // busy.
    s32 loader = 0;     // what the Vrek loader reports
    s32 read_done = 0;  // what the disc reports of a read
    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        b3d_fakes();
        // Each model needs its matrix pointer at offset 20 before a slot can place it, and the
        // unit matrix as a known start.
        for (s32 n = 1; n <= 4; n++) {
            wr32(c, model(n) + 20, model_matrix(n));
            unit(model_matrix(n));
        }
        // The state table: the states with work, and one do-nothing label.
        for (u32 k = 0; k < 42; k++) wr32(c, at(E.stepVrekModel_table) + 4 * k, at(E.stepVrekModel_none));
        const std::pair<s32, const Off*> states[] = {{0, &E.stepVrekModel_state0},   {1, &E.stepVrekModel_state1},
                                                     {2, &E.stepVrekModel_state2},   {3, &E.stepVrekModel_state3},
                                                     {30, &E.stepVrekModel_state30}, {40, &E.stepVrekModel_state40}};
        // The table is indexed by state + 1, so the free state -1 has entry 0 and state 40 the
        // last of the 42.
        for (auto [s, row] : states) wr32(c, at(E.stepVrekModel_table) + 4 * (u32)(s + 1), at(*row));
        // The files run from 17351 to 17354 and repeat, none equal to the idle file 17350, so a
        // wrong choice shows in the number.
        for (u32 k = 0; k < 12; k++) wr32(c, at(E.VrekViewAnimFileTbl) + 4 * k, 17351 + k % 4);
        fake(addr_of::LDVREK_GetVREKStat, [this](EeCtx* c) { ret(c, loader); });
        // Asking for a model makes the loader busy, and it stays busy until a test changes
        // `loader`.
        fake(at(E.FMAP_LDVREK_SetModel), [this](EeCtx*) { loader = 1; });
        fake(addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, 7); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, read_done); });
        // The finished read is found through a chain of id, handle and address, which ends at
        // BLOCK.
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 1); });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, BLOCK); });
        // The word at offset 12 is the distance from the block's start to the animation data.
        wr32(c, BLOCK + 12, 0x40);
        fake(addr_of::FIFO_OpenMemory);
        fake(at(E.FMAP_B3D_SetAnimation), [](EeCtx* c) { ret(c, 12); });
        fake(addr_of::B3D_GetAnimationDuration, [](EeCtx* c) { ret(c, 2.5f); });
        for (const Off* o : {&E.FMAP_B3D_DelAnimation, &E.FMAP_LDVREK_LightModelDisp, &E.FMAP_LDVREK_RemoveModel,
                             &E.FMAP_DISC_ReadCancel})
            fake(at(*o));
        fake(addr_of::LDVREK_SceneSetModel);
        fake(dll_main_calls.sceVu0UnitMatrix.addr, [](EeCtx* c) { ::sceVu0UnitMatrix(c); });
        fake(dll_main_calls.sceVu0RotMatrixX.addr, [](EeCtx* c) { ::sceVu0RotMatrixX(c); });
        fake(dll_main_calls.sceVu0RotMatrixY.addr, [](EeCtx* c) { ::sceVu0RotMatrixY(c); });
        fake(dll_main_calls.sceVu0RotMatrixZ.addr, [](EeCtx* c) { ::sceVu0RotMatrixZ(c); });
    }
    u32 viewer() const { return rd32(c, at(E.VrekViewTaskRec)); }
    // Read afresh through the task record on each call, since the task can end and be created
    // again within a test. It needs a living viewer.
    u32 slot(s32 n) const { return SYS_TaskRec::work.get(c, viewer()) + V::SIZE * (u32)n; }
    s32 state(s32 n) const { return V::state.get(c, slot(n)); }
    // Slot -1 asks for any free slot; 0 to 3 names one.
    s32 open(s32 n, s32 id, s32 scene = -1, s32 flags = 7) {
        return run(E.openVrekModel2, {(u32)n, (u32)id, (u32)scene, (u32)flags});
    }
    // The kind and the file the slot's model was built with.
    s32 kind_asked() const {
        // The last call counts, so a test that opens several models must clear `calls` or look
        // right after the step.
        auto k = calls_to(at(E.FMAP_LDVREK_SetModel));
        return k.empty() ? -999 : (s32)k.back().a[1];
    }
    s32 file_read() const {
        auto k = calls_to(addr_of::_DISC_RegistReadFile);
        return k.empty() ? -1 : (s32)k.back().a[0];
    }
};

TEST_F(VrekViewerTest, FreeSlotsAreTakenFromTheTop) {
    EXPECT_EQ(viewer(), 0u);
    // The fifth request finds all four slots busy and gets -1.
    for (s32 want : {3, 2, 1, 0, -1}) EXPECT_EQ(open(-1, 900), want);
    ASSERT_NE(viewer(), 0u);
    EXPECT_EQ(SYS_TaskRec::func.get(c, viewer()), at(E.taskVrekModel));
    EXPECT_EQ(SYS_TaskRec::prio.get(c, viewer()), 24u);
    // An explicit slot is restarted even when busy.
    EXPECT_EQ(open(2, 1094, 5, 0x27), 2);
    EXPECT_EQ(V::id.get(c, slot(2)), 1094u);
    EXPECT_EQ(V::model.get(c, slot(2)), 3);
    EXPECT_EQ(V::scene.get(c, slot(2)), 5);
    EXPECT_EQ(V::flags.get(c, slot(2)), 0x27);
    EXPECT_EQ(state(2), 0);
}

// Kinds follow from ranges of ids, and each range is tested near its ends.
TEST_F(VrekViewerTest, TheIdPicksTheKindAndTheIdleAnimation) {
    struct Case {
        s32 id, kind, file;
    };
    // Each range subtracts its own base: 1105 - 1100 = 5, 1099 - 1094 = 5, 1035 - 1019 = 16, 1046
    // - 1030 = 16, 1093 - 1024 = 69 and 900 - 679 = 221. The last group has no idle file, marked
    // -1.
    const Case cases[] = {
        {1100, 0, 17350}, {1105, 5, 17350}, {1094, 0, 17350},  // 1094 is a party position, not 1050..1093
        {1099, 5, 17350}, {1025, 6, 17350}, {1035, 16, 17350}, {1036, 6, 17350},  {1046, 16, 17350},
        {1050, 26, 17350}, {1093, 69, 17350}, {750, 71, -1},   {900, 221, -1},    {1020, 341, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        // Otherwise file_read would find the read of an earlier case where this one expects none.
        calls.clear();
        // The case before left the loader busy.
        loader = 0;
        open(0, k.id);
        run(E.stepVrekModel, {slot(0)});
        EXPECT_EQ(kind_asked(), k.kind);
        EXPECT_EQ(file_read(), k.file);
        // With no file to wait for, state 2 is skipped.
        EXPECT_EQ(state(0), k.file == -1 ? 3 : 2);
    }
    // The loader's flags travel as their low byte.
    auto built = calls_to(at(E.FMAP_LDVREK_SetModel));
    EXPECT_EQ(built.back().a[0], 1u);
    EXPECT_EQ(built.back().a[2], 1u);
    EXPECT_EQ(built.back().a[3], 7u);
}

TEST_F(VrekViewerTest, Id900ReachesState3InOneFrameWithoutARead) {
    open(-1, 900);
    frame();
    EXPECT_EQ(state(3), 3);
    EXPECT_TRUE(calls_to(addr_of::_DISC_RegistReadFile).empty());
    u32 m = model(4);
    // In this halfword bit 1 means animated and bit 0 active, so it reads 3 once the model is
    // shown and 1 after a cut.
    EXPECT_EQ(rd16(c, m + 14), 2u);  // animated, not yet active
    EXPECT_EQ((s16)rd16(c, m + 40), -1);
    EXPECT_EQ(f32(m + 48), 0.0f);
    EXPECT_EQ(f32(m + 56), 1.0f);
    // The wait routine answers 0 until the slot reaches state 30, even with no read outstanding.
    EXPECT_EQ(run(E.waitVrekModel, {3}), 0);
}

// The best-ranked piece of category 1 and kind 5..16 picks the file, the
// earlier on equal ranks; only with both equipment bits in the flags.
TEST_F(VrekViewerTest, EquipmentPicksTheAnimationOnlyWithBothBits) {
    // Id 1096 is party position 2, as 1096 - 1094 = 2. Battle slot 2 leads to member 1, that
    // member to character 3, and the character to the equipment below.
    GlbBattleSlot.set(c, 2, 1);
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(1), 3);
    u32 rec = GlbVrekRec::at(3);
    struct Piece {
        u16 pos, item;
        u8 mount, kind;
        s16 rank;
    };
    // A kind picks table entry kind - 5, so the winner's 7 gives entry 2 and file 17353. The
    // others would show: kind 8 reads 17354, kind 9 17351 and kind 10 17352, while 20 - 5 = 15
    // lies past the twelve entries.
    const Piece pieces[] = {
        {0, 600, 1, 7, 5},   // counts: table entry 2
        {0, 601, 1, 20, 9},  // kind outside 5..16
        {0, 602, 2, 9, 9},   // not category 1
        {0, 603, 1, 8, 5},   // equal rank: the earlier stays
        {0, 0xFFFF, 1, 9, 9},  // no item: skipped (its record would lie past memory)
        {0xFFFF, 604, 1, 10, 9},
    };
    for (u32 j = 0; j < 6; j++) {
        u32 e = GlbEquipEntry::at(rec + GlbVrekRec::equip, j);
        GlbEquipEntry::pos.set(c, e, pieces[j].pos);
        GlbEquipEntry::item.set(c, e, pieces[j].item);
        if (pieces[j].item == 0xFFFF) continue;
        // Items get equipment records 30 + j of their own, so each keeps its own kind and rank.
        GlbItemRec::index.set(c, GlbItemRec::at(pieces[j].item), (u16)(30 + j));
        u32 eq = GlbEquipRec::at(30 + j);
        GlbEquipRec::mountKind.set(c, eq, pieces[j].mount);
        GlbEquipRec::category.set(c, eq, pieces[j].kind);
        GlbEquipRec::power.set(c, eq, pieces[j].rank);
    }
    wr32(c, at(E.VrekViewAnimFileTbl) + 4 * 2, 17353);
    open(0, 1096, -1, 0x17);
    run(E.stepVrekModel, {slot(0)});
    EXPECT_EQ(file_read(), 17353);
    loader = 0;
    // 0x27 has the low three bits of 0x17 but lacks 0x10, so the same equipment is ignored and the
    // idle file is read.
    open(0, 1096, -1, 0x27);
    run(E.stepVrekModel, {slot(0)});
    EXPECT_EQ(file_read(), 17350);
}

TEST_F(VrekViewerTest, AModelIsReadAttachedShownAndPlaced) {
    // The third argument of openVrekModel is a camera; its scene, the byte at 17, must turn up in
    // the display call below.
    wr8(c, camera(5) + 17, 2);
    EXPECT_EQ(run(E.openVrekModel, {0, 1094, 5}), 0);
    // 39 is 0x27, the flags without the equipment choice, so the idle file is read.
    EXPECT_EQ(V::flags.get(c, slot(0)), 39);
    const float pos[3] = {1.0f, 2.0f, 3.0f}, ang[3] = {0.0f, 0.5f, 0.0f};
    for (u32 k = 0; k < 3; k++) {  // an odd address: the copy needs no alignment
        u32 b = std::bit_cast<u32>(pos[k]), a = std::bit_cast<u32>(ang[k]);
        // Each float is written byte by byte, lowest first, because a word store at an odd address
        // would not do.
        for (u32 i = 0; i < 4; i++) wr8(c, TEST_DATA + 1 + 4 * k + i, (u8)(b >> 8 * i)), wr8(c, TEST_DATA + 0x21 + 4 * k + i, (u8)(a >> 8 * i));
    }
    // The placement is given before the model exists; the slot has to keep it until there is
    // something to place.
    EXPECT_EQ(run(E.setVrekModel, {0, TEST_DATA + 1, TEST_DATA + 0x21}), 0);
    frame();
    EXPECT_EQ(state(0), 2);  // the read is pending
    EXPECT_EQ(V::readReq.get(c, slot(0)), 7);
    // The read ends while the loader is still at 1, which separates attaching the animation from
    // showing the model.
    read_done = 1;
    frame();
    EXPECT_EQ(state(0), 3);  // attached; the loader still builds
    auto set = calls_to(at(E.FMAP_B3D_SetAnimation));
    ASSERT_EQ(set.size(), 1u);
    // The address is the block plus the 0x40 stored at its offset 12.
    EXPECT_EQ((u32)set[0].a[0], BLOCK + 0x40);
    EXPECT_EQ(V::anim.get(c, slot(0)), 12);
    EXPECT_EQ(V::file.get(c, slot(0)), -1);
    EXPECT_EQ(f32(model(1) + 48), 2.5f);
    EXPECT_EQ(rd16(c, model(1) + 40), 12u);
    // The block is given back once, after the animation has been attached.
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
    EXPECT_EQ(run(E.waitVrekModel, {0}), 0);
    loader = 3;
    frame();
    EXPECT_EQ(state(0), 30);
    EXPECT_EQ(run(E.waitVrekModel, {0}), 1);
    auto lit = calls_to(at(E.FMAP_LDVREK_LightModelDisp));
    ASSERT_EQ(lit.size(), 1u);
    // Model 1, the id, scene 2 taken from camera 5, and a last argument of 1.
    EXPECT_EQ(std::vector<u64>(lit[0].a, lit[0].a + 4), (std::vector<u64>{1, 1094, 2, 1}));
    EXPECT_EQ(V::shownId.get(c, slot(0)), 1094u);
    EXPECT_EQ(rd16(c, model(1) + 14), 3u);
    u32 m = model_matrix(1);
    // The position lies in the matrix's last row, x at 48 and z at 56.
    EXPECT_EQ(f32(m + 48), 1.0f);
    EXPECT_EQ(f32(m + 56), 3.0f);
    EXPECT_NEAR(f32(m + 0), std::cos(0.5f), 1e-6f);  // a turn about y
    EXPECT_NEAR(f32(m + 8), -std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(f32(m + 32), std::sin(0.5f), 1e-6f);
    EXPECT_EQ(f32(m + 20), 1.0f);
}

TEST_F(VrekViewerTest, CutHandsTheModelOverAndTheViewerEnds) {
    open(1, 900);
    frame();
    loader = 3;
    frame();
    ASSERT_EQ(state(1), 30);
    // Id 900 reads no animation, so a handle is put in by hand to give the cut something to
    // delete.
    V::anim.set(c, slot(1), 12);
    // The result is the model number, slot 1 + 1. The caller owns the model from here on, so it
    // must not be removed from the loader.
    EXPECT_EQ(run(E.cutVrekModel, {1}), 2);
    EXPECT_EQ(state(1), -1);
    EXPECT_EQ(rd16(c, model(2) + 14), 1u);  // active, no longer animated
    EXPECT_EQ((s16)rd16(c, model(2) + 40), -1);
    EXPECT_EQ(f32(model(2) + 56), 0.0f);
    ASSERT_EQ(calls_to(at(E.FMAP_B3D_DelAnimation)).size(), 1u);
    EXPECT_TRUE(calls_to(at(E.FMAP_LDVREK_RemoveModel)).empty());
    // The task notices that no slot is in use when it next runs, not inside the cut itself.
    frame();
    EXPECT_EQ(viewer(), 0u);
    // Without the viewer every query has its answer.
    EXPECT_EQ(run(E.waitVrekModel, {1}), 0);
    for (const Off* f : {&E.cutVrekModel, &E.closeVrekModel, &E.setVrekModel, &E.sceneVrekModel})
        EXPECT_EQ(run(*f, {1, 0, 0}), -1) << f->name;
}

TEST_F(VrekViewerTest, CloseWhileTheLoaderIsBusyWaitsInState40) {
    struct Case {
        s32 later;  // what the loader reports once it is no longer busy
        bool removed;
    };
    // A model is removed just when the loader ends at 3; after 2 or 0 the slot is freed without a
    // removal.
    for (Case k : {Case{3, true}, Case{2, false}, Case{0, false}}) {
        SCOPED_TRACE(k.later);
        calls.clear();
        // Each pass ended the viewer, so this creates a new one. The loader needs no reset, as
        // state 0 makes it busy again.
        open(0, 900);
        frame();  // state 3, the loader busy
        EXPECT_EQ(run(E.closeVrekModel, {0}), 0);
        EXPECT_EQ(state(0), 40);
        // A frame with the loader still busy must leave the slot in state 40.
        frame();
        EXPECT_EQ(state(0), 40);
        loader = k.later;
        frame();
        EXPECT_EQ(viewer(), 0u);  // the slot freed and the viewer ended with it
        EXPECT_EQ(calls_to(at(E.FMAP_LDVREK_RemoveModel)).size(), k.removed ? 1u : 0u);
    }
}

TEST_F(VrekViewerTest, AReadStillPendingIsCancelledOrItsBlockGivenBack) {
    for (s32 done : {0, 1}) {
        SCOPED_TRACE(done);
        calls.clear();
        loader = 0, read_done = 0;
        open(0, 1094);
        frame();
        ASSERT_EQ(V::readReq.get(c, slot(0)), 7);
        // No frame runs between here and the close, so the slot still holds request 7 even when
        // the read is done. Close must then cancel a running read, or give back the block of a
        // finished one.
        read_done = done;
        // The loader is not busy, so close frees the slot at once instead of passing through state
        // 40.
        loader = 2;
        run(E.closeVrekModel, {0});
        EXPECT_EQ(calls_to(at(E.FMAP_DISC_ReadCancel)).size(), done ? 0u : 1u);
        EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), done ? 1u : 0u);
        EXPECT_EQ(state(0), -1);
        // Cleared in both passes, so that a later step cannot act on the old request.
        EXPECT_EQ(V::readReq.get(c, slot(0)), -1);
        EXPECT_EQ(calls_to(at(E.FMAP_LDVREK_RemoveModel)).size(), 1u);
    }
}

TEST_F(VrekViewerTest, UnusedStatesDoNothingAndAStrayWordStops) {
    open(0, 900);
    // States 17 and 31 have entries that do nothing. States -2 and 41 would index entries -1 and
    // 42, just outside the table, and must be ignored before it is read.
    for (s32 s : {17, 31, -2, 41}) {
        V::state.set(c, slot(0), (s8)s);
        calls.clear();
        run(E.stepVrekModel, {slot(0)});
        EXPECT_TRUE(calls.empty()) << s;
        EXPECT_EQ(state(0), s);
    }
    V::state.set(c, slot(0), 5);
    // State 5 uses entry 6, now an address that is none of the known labels, so the step must stop
    // instead of going on.
    wr32(c, at(E.stepVrekModel_table) + 4 * 6, BASE + 0x7FF0);
    // The death check runs the step in a child process, and the empty pattern accepts whatever it
    // prints.
    EXPECT_DEATH(run(E.stepVrekModel, {slot(0)}), "");
}

}  // namespace
