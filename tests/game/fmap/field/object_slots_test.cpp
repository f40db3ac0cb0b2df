// The object load slots: a new request undoes the slot's content by its
// state, Vrek model requests, the release of a model record's resources,
// emptying all slots and the world map's cell groups.
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using S = FMAP_ObjSlot;
using M = FMAP_ModelRec;
using T = FMAP_TaskWork;

// Addresses in the memory behind c where the tests build their data: the map block, list elements,
// the model B3D_GetModel answers with and the effects' work bytes. They lie at least 0x10000
// apart, so what a test lays out in one area does not run into the next.
constexpr u32 AREA = 0x1D10000, ELEMS = 0x1D20000, B3D_MODEL = 0x1D40000, EFFECT_WORK = 0x1D50000;

// Gives each test a field task, an idle slot table and fakes for the calls that leave the slot
// code. A test puts a slot into some state, runs a request and then checks three things: the
// slot's fields, the map block's lists and the recorded calls, whose arguments and order show
// which clean-up ran.
class FieldSlotTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        w = make_task();
        T::areaHandle.set(c, w, 5);
        slots = global(R.FMAP_objSlotTbl_hi);
        recs = global(R.FMAP_vrekModelRecTbl_hi);
        // Every slot starts idle: state 0, itself as owner and 0xFFFF for no file. The owner
        // number matters later, because the sweep of a loaded slot finds its elements by it.
        for (u32 n = 0; n < S::COUNT; n++) {
            u32 s = slot(n);
            S::state.set(c, s, 0);
            S::owner.set(c, s, (s8)n);
            S::file.set(c, s, 0xFFFF);
        }
        // An effect number of -2 marks a free entry of the release list. It must differ from -1,
        // which a queued entry can carry when a material kind waits without an effect.
        for (u32 i = 0; i < T::EFF_SLOTS; i++) T::effSlotNo.set(c, w, i, -2), T::effSlotKind.set(c, w, i, -1);
        // The clean-up is chosen through jump tables held in memory, so they have to be in place
        // before any request runs. Two tests below overwrite a single word of such a table.
        put_slot_jump_tables();
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        fake(fn(R.FMAP_maddressChk), [](EeCtx* c) { ret(c, arg(c, 0)); });
        // Here p is the address of a link word, first the list's head and then each element's word
        // at +8, so the first element needs no special case. With head -> A -> B, unlinking B
        // finds it in the word at A + 8 and writes B's successor there. An element that is not in
        // the list changes nothing.
        fake(fn(R.FMAP_unlinkChunk), [](EeCtx* c) {
            for (u32 p = arg(c, 0); rd32(c, p) != 0; p = rd32(c, p) + 8)
                if (rd32(c, p) == arg(c, 1)) return wr32(c, p, rd32(c, arg(c, 1) + 8));
        });
        fake(fn(R.FMAP_freeChunk));
        fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, B3D_MODEL); });
        fake(addr_of::LDVREK_SceneSetModel);
        // With the handle fake below, file f ends up as handle f + 26001, for example 17400 as
        // 43401. A FIFO call can thus be traced back to the file it was made for.
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg(c, 0) + 1); });
        fake(addr_of::FIFO_OpenMemory);
        fake(fn(R.FMAP_DISC_ReadCancel));
        fake(fn(event().openVrekModel2), [](EeCtx* c) { ret(c, arg(c, 0)); });
        // Each effect gets its own address, one byte per number, so a test can tell from the byte
        // written which effect was stopped.
        fake(fn(meffect().get_work), [](EeCtx* c) { ret(c, EFFECT_WORK + arg(c, 0)); });
    }
    u32 slot(u32 n) const { return slots + n * S::SIZE; }
    u32 vrek(u32 v) const { return recs + v * M::SIZE; }
    s32 a(const FakeCall& f, int i) const { return (s32)f.a[i]; }
    // Links elements into a list whose head word is at `head`.
    void link(u32 head, std::vector<u32> elems) {
        // The next pointer lies at +8 of an element and 0 ends the list; an empty vector writes 0
        // to the head itself.
        wr32(c, head, elems.empty() ? 0 : elems[0]);
        for (size_t i = 0; i < elems.size(); i++) wr32(c, elems[i] + 8, i + 1 < elems.size() ? elems[i + 1] : 0);
    }
    // Collects the elements in link order, so a comparison with an expected vector also checks
    // that the survivors kept their order.
    std::vector<u32> walk(u32 head) {
        std::vector<u32> v;
        for (u32 e = rd32(c, head); e != 0; e = rd32(c, e + 8)) v.push_back(e);
        return v;
    }
    u32 w = 0, slots = 0, recs = 0;
};

TEST_F(FieldSlotTest, EmptyingAnIdleSlotLeavesItIdleAndTheMapDataUntouched) {
    // A file number of -1 asks for nothing to be loaded: the slot is emptied and ends in state 0
    // instead of 1. From state 0 there is nothing to undo, so no list may be touched.
    run(R.FMAP_setObjSlotFile, {7, (u32)-1});
    EXPECT_EQ(S::state.get(c, slot(7)), 0);
    EXPECT_EQ(S::file.get(c, slot(7)), 0xFFFF);
    EXPECT_EQ(S::viewer.get(c, slot(7)), -1);
    EXPECT_TRUE(calls_to(fn(R.FMAP_unlinkChunk)).empty());
    EXPECT_TRUE(calls_to(fn(R.FMAP_freeChunk)).empty());

    run(R.FMAP_setObjSlotFileArg, {7, 17400, 0xFFF3});
    EXPECT_EQ(S::state.get(c, slot(7)), 1);
    EXPECT_EQ(S::file.get(c, slot(7)), 17400);
    // The argument is kept as a signed 16-bit value: 0xFFF3 is 65523, and 65523 - 65536 = -13.
    EXPECT_EQ(S::setupArg.get(c, slot(7)), -13);
}

TEST_F(FieldSlotTest, SlotNumbersOutsideTheTableChangeNothing) {
    u32 past = slot(64);
    // Slot 64 is the first past the table. The two slot sizes behind it are filled with a pattern,
    // so a stray write of any field there shows up unless it happens to write 0x5A.
    for (u32 k = 0; k < 2 * S::SIZE; k++) wr8(c, past + k, 0x5A);
    // 64 tests the upper bound. 0xFFFF and 0x8000 are -1 and -32768 as signed 16-bit numbers, so a
    // check of the upper bound alone on a signed number would let them through.
    for (u32 n : {64u, 0xFFFFu, 0x8000u}) {
        run(R.FMAP_setObjSlotFile, {n, 17400});
        run(R.FMAP_setObjSlotVrek, {n, 1100});
    }
    for (u32 k = 0; k < 2 * S::SIZE; k++) EXPECT_EQ(rd8(c, past + k), 0x5A) << k;
    EXPECT_EQ(rd8(c, slot(63)), 0);
    // The rejection has to come before any outside call: a viewer model opened for a slot that
    // does not exist would belong to nobody.
    EXPECT_TRUE(calls.empty());
}

TEST_F(FieldSlotTest, APendingReadIsCancelledUnlessItHasJustFinished) {
    // State 2 is a read under way. If it has just finished there is nothing left to cancel, but
    // its data block has to be released through the FIFO; if not, the request itself is cancelled.
    // Exactly one of the two may happen.
    for (s32 done : {1, 0}) {
        calls.clear();
        S::state.set(c, slot(3), 2);
        S::file.set(c, slot(3), 17400);
        S::readReq.set(c, slot(3), 6);
        fake(addr_of::DISC_ReadEndChk, [done](EeCtx* c) { ret(c, done); });
        run(R.FMAP_setObjSlotFile, {3, 17500});
        EXPECT_EQ(S::state.get(c, slot(3)), 1);
        EXPECT_EQ(S::file.get(c, slot(3)), 17500);
        auto opened = calls_to(addr_of::FIFO_OpenMemory);
        auto cancelled = calls_to(fn(R.FMAP_DISC_ReadCancel));
        if (done) {
            ASSERT_EQ(opened.size(), 1u);
            // The handle is that of the old file, 17400 + 26001 = 43401, not of 17500. The
            // clean-up therefore has to work from the old number, which the new request replaces.
            EXPECT_EQ(opened[0].a[0], 17400u + 26000 + 1);
            EXPECT_TRUE(cancelled.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(cancelled.size(), 1u);
            EXPECT_EQ(a(cancelled[0], 0), 6);
            EXPECT_EQ(a(cancelled[0], 1), 17400);
        }
    }
}

// Elements of owners 7 and 8 in all five lists; list +144 keeps its owner
// at +24, and its +20 holds the other number.
TEST_F(FieldSlotTest, ALoadedSlotSweepsItsOwnersElementsFromAllFiveLists) {
    // The offsets stand in the order the sweep walks the lists, not in ascending order. The
    // comparison of the freed elements with gone further down depends on it.
    const u32 heads[] = {132, 140, 128, 136, 144};
    std::vector<u32> kept[5], gone;
    u32 e = ELEMS;
    for (int l = 0; l < 5; l++) {
        std::vector<u32> all;
        for (s16 owner : {7, 8, 7, 8}) {
            u32 at_owner = heads[l] == 144 ? 24 : 20;
            wr16(c, e + at_owner, (u16)owner);
            // 15 - owner turns 7 into 8 and 8 into 7. A sweep that read +20 in this list as in the
            // others would therefore remove exactly the wrong two elements.
            if (heads[l] == 144) wr16(c, e + 20, (u16)(15 - owner));
            (owner == 7 ? gone : kept[l]).push_back(e);
            all.push_back(e);
            e += 0x40;
        }
        link(AREA + heads[l], all);
    }
    fake(fn(R.FMAP_delSceneModel));
    S::state.set(c, slot(7), 4);
    S::file.set(c, slot(7), 17400);
    run(R.FMAP_setObjSlotFile, {7, (u32)-1});

    for (int l = 0; l < 5; l++) EXPECT_EQ(walk(AREA + heads[l]), kept[l]) << heads[l];
    auto freed = calls_to(fn(R.FMAP_freeChunk));
    ASSERT_EQ(freed.size(), gone.size());
    // Two elements go from each list, ten in all, and they are freed list by list from front to
    // back. List l thus accounts for gone[2 * l] and gone[2 * l + 1].
    for (size_t i = 0; i < gone.size(); i++) EXPECT_EQ(freed[i].a[0], gone[i]) << i;
    auto models = calls_to(fn(R.FMAP_delSceneModel));
    auto npcs = calls_to(fn(npc().FMAP_NpcDelete));
    ASSERT_EQ(models.size(), 2u);
    ASSERT_EQ(npcs.size(), 2u);
    EXPECT_EQ(models[0].a[0], gone[4]);  // the model list is the third walked
    // gone[7] is the second element of the fourth list walked, the one at +136, whose elements go
    // through FMAP_NpcDelete before their memory is freed.
    EXPECT_EQ(npcs[1].a[0], gone[7]);
    EXPECT_EQ(S::state.get(c, slot(7)), 0);
    // In state 4 the slot no longer holds its data block, so only the elements are undone.
    // Contrast state 3 below, where the block is released as well.
    EXPECT_TRUE(calls_to(addr_of::FIFO_OpenMemory).empty());

    // A slot still handing its entries over unlocks and releases its block first.
    S::state.set(c, slot(8), 3);
    S::file.set(c, slot(8), 17401);
    run(R.FMAP_setObjSlotFile, {8, 17402});
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_UnLockMemory.addr).at(0).a[0], 17401u + 26001);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 17401u + 26001);
    // Owner 8's elements were all that the first sweep had left, so after this one the five lists
    // are empty.
    for (int l = 0; l < 5; l++) EXPECT_TRUE(walk(AREA + heads[l]).empty()) << heads[l];
    EXPECT_EQ(S::state.get(c, slot(8)), 1);
}

TEST_F(FieldSlotTest, VrekRequestsChooseAViewerAndALoadMode) {
    // Only the low half of the scene slot is passed on, sign extended: 0x8005 arrives as -32763.
    // The set upper half would show if the whole word were passed.
    T::sceneSlot.set(c, w, 0x12348005);
    struct Case {
        s16 id;
        s32 mode;
    };
    // The ids sit on both sides of the points where the mode changes: 1035 and 1047 get 7 next to
    // 1036 and 1046 with 39, and 1100 gets 7 right after 1099 with 23.
    for (Case k : {Case{1036, 39}, {1046, 39}, {1094, 23}, {1099, 23}, {1100, 7}, {1035, 7}, {1047, 7}, {1020, 7}}) {
        calls.clear();
        // Frees the record that the previous pass took; otherwise the search would move on to a
        // later viewer and the check for viewer 0 would fail.
        M::inUse.set(c, vrek(0), 0);
        run(R.FMAP_setObjSlotVrek, {9, (u32)(u16)k.id});
        auto open = calls_to(fn(event().openVrekModel2));
        ASSERT_EQ(open.size(), 1u) << k.id;
        EXPECT_EQ(a(open[0], 0), 0);
        EXPECT_EQ(a(open[0], 1), k.id);
        EXPECT_EQ(a(open[0], 2), (s16)0x8005);
        EXPECT_EQ(a(open[0], 3), k.mode) << k.id;
        EXPECT_EQ(S::vrekId.get(c, slot(9)), (u16)k.id);
        EXPECT_EQ(S::state.get(c, slot(9)), 1);
        // Back to idle, so that the next pass starts with nothing to undo and the open call is the
        // only thing under test.
        S::state.set(c, slot(9), 0);
    }
    EXPECT_EQ(M::inUse.get(c, vrek(0)), 77);
    EXPECT_EQ(S::file.get(c, slot(9)), 0xFFFF);

    // Records 0 and 1 taken: viewer 2; records 0 to 2 taken: viewer 3.
    M::inUse.set(c, vrek(1), 77);
    run(R.FMAP_setObjSlotVrek, {10, 1100});
    EXPECT_EQ(S::viewer.get(c, slot(10)), 2);
    // Nothing marks record 2 by hand: the request for slot 10 took it, which is why this one gets
    // viewer 3. Choosing a viewer must mark its record at once, or two slots would share it.
    run(R.FMAP_setObjSlotVrek, {11, 1100});
    EXPECT_EQ(S::viewer.get(c, slot(11)), 3);
    EXPECT_EQ(M::inUse.get(c, vrek(3)), 77);
}

TEST_F(FieldSlotTest, ARequestOnAVrekStillLoadingGivesItsViewerRecordBack) {
    // Slot 4 sent its model to viewer 0; records 1 and 2 are taken by others.
    run(R.FMAP_setObjSlotVrek, {4, 1100});
    M::inUse.set(c, vrek(1), 77);
    M::inUse.set(c, vrek(2), 77);
    S::state.set(c, slot(4), 6);
    // The clean-up has to free record 0 before the new search starts. With records 1 and 2 taken,
    // a search made too early would settle on viewer 3, so the checks below want viewer 0 and an
    // untouched record 3.
    run(R.FMAP_setObjSlotVrek, {4, 1101});
    EXPECT_EQ(S::viewer.get(c, slot(4)), 0);
    EXPECT_EQ(calls_to(fn(event().openVrekModel2)).back().a[0], 0u);
    EXPECT_EQ(M::inUse.get(c, vrek(3)), 0);
}

TEST_F(FieldSlotTest, ATakenOverVrekIsHiddenAndItsRecordFreed) {
    struct Case {
        s16 robot;
        bool removed;
    };
    fake(fn(R.FMAP_LDVREK_RemoveModel));
    fake(fn(R.FMAP_B3D_DelModel));
    // All three models are hidden, but only 2 and 3 are also taken out through
    // FMAP_LDVREK_RemoveModel; model 1 stays.
    for (Case k : {Case{1, false}, {2, true}, {3, true}}) {
        calls.clear();
        u32 r = vrek(1);
        M::inUse.set(c, r, 77);
        M::modelId.set(c, r, 1100);
        M::modelHandle.set(c, r, k.robot);
        // The shadow's handle carries the bit 0x8000, which has to be stripped before the delete:
        // 0x8009 is deleted as model 9.
        M::shadowHandle.set(c, r, 0x8009);
        // The viewer's record is itself an element of the map's model list. It has to be unlinked
        // when it is given back, while its neighbour stays in the list.
        link(AREA + 128, {ELEMS, r});
        S::state.set(c, slot(12), 8);
        S::viewer.set(c, slot(12), 1);
        S::vrekModel.set(c, slot(12), k.robot);
        // Starting from all ones shows that just the two lowest bits are cleared (0xFFFF becomes
        // 0xFFFC) and the other flags survive.
        wr16(c, B3D_MODEL + 14, 0xFFFF);
        wr32(c, B3D_MODEL + 44, 0x3F800000);
        run(R.FMAP_setObjSlotFile, {12, (u32)-1});

        EXPECT_EQ(calls_to(addr_of::B3D_GetModel).at(0).a[0], (u32)k.robot);
        EXPECT_EQ(rd16(c, B3D_MODEL + 14), 0xFFFC);
        EXPECT_EQ((s16)rd16(c, B3D_MODEL + 40), -1);
        EXPECT_EQ((s16)rd16(c, B3D_MODEL + 42), -1);
        EXPECT_EQ(rd32(c, B3D_MODEL + 44), 0u);
        auto scene = calls_to(addr_of::LDVREK_SceneSetModel);
        ASSERT_EQ(scene.size(), 1u);
        EXPECT_EQ(a(scene[0], 1), -1);
        EXPECT_EQ(calls_to(fn(R.FMAP_LDVREK_RemoveModel)).size(), k.removed ? 1u : 0u) << k.robot;
        EXPECT_EQ(calls_to(fn(R.FMAP_B3D_DelModel)).at(0).a[0], 9u);
        EXPECT_EQ(walk(AREA + 128), std::vector<u32>{ELEMS});
        // The mark table has one byte per viewer; byte 1 belongs to the viewer that slot 12 held
        // and is reset along with the record.
        EXPECT_EQ(rd8(c, global(R.FMAP_vrekSlotMark_hi) + 1), 0xFF);
        EXPECT_EQ(M::inUse.get(c, r), 0);
        EXPECT_EQ(M::modelHandle.get(c, r), -1);
        EXPECT_EQ(M::modelId.get(c, r), -1);
        EXPECT_EQ((s16)M::shadowHandle.get(c, r), -1);
        EXPECT_EQ(S::state.get(c, slot(12)), 0);
    }
}

// A state-table word naming other code, which leaves a0..a3 as it likes and
// jumps into a clean-up label: only that label's part runs, on the slot and
// request the routine's registers hold, and sp and s0 come back as they were.
TEST_F(FieldSlotTest, AJumpIntoACleanUpLabelRunsOnlyThatLabel) {
    constexpr u32 OTHER = 0x1E00000;
    struct Case {
        const Off& label;
        u8 state;        // the slot's state after the request
        bool cancelled;  // the pending read cancelled
        bool swept;      // the owner's elements swept
        bool unlocked;   // the data block unlocked
    } cases[] = {{R.FMAP_setObjSlot_9c, 1, true, false, false},
                 {R.FMAP_setObjSlot_e4, 1, false, true, true},
                 {R.FMAP_setObjSlot_114, 1, false, true, false},
                 {R.FMAP_setObjSlot_2b8, 1, false, false, false},
                 {R.FMAP_setObjSlot_3ac, 4, false, false, false}};
    fake(fn(R.FMAP_delSceneModel));
    // The read counts as unfinished, so the first label's part ends in a cancel and not in the
    // release of a data block.
    fake(addr_of::DISC_ReadEndChk, [](EeCtx* c) { ret(c, 0); });
    S::state.set(c, slot(9), 0xFF);  // a state past the table: no clean-up, no request
    for (const Case& k : cases) {
        calls.clear();
        S::state.set(c, slot(7), 4);
        S::file.set(c, slot(7), 17400);
        // Owner and link are set up again on every pass, because the labels that sweep have taken
        // the element out of the list.
        wr16(c, ELEMS + 20, 7);
        link(AREA + 132, {ELEMS});
        // The table has one 4-byte word per state, so the word for state 4 lies 16 bytes in.
        wr32(c, global(R.FMAP_objSlotReqJumpTbl_hi) + 4 * 4, OTHER);
        u32 to = fn(k.label);
        fake(OTHER, [to](EeCtx* c) {
            // a0 now names slot 9. A label that took its slot from a0 instead of the registers the
            // routine saved would change slot 9 rather than 7, which the check for 0xFF below
            // would catch.
            c->r[R_A0].d[0] = 9, c->r[R_A1].d[0] = 0, c->r[R_A2].d[0] = 0, c->r[R_A3].d[0] = 0;
            jump(c, to);
        });
        // The jump enters the routine past its start, yet its way out must still undo the stack
        // frame and the saved registers exactly once. sp and a marker in s0 show whether it did.
        u32 sp = c->r[R_SP].w[0];
        c->r[R_S0].d[0] = 0x5150;
        run(R.FMAP_setObjSlotFileArg, {7, 17500, 3});
        EXPECT_EQ(calls_to(OTHER).size(), 1u) << k.label.off;
        // The new file and argument are stored whichever label is entered, even for the last one,
        // which leaves the state at 4.
        EXPECT_EQ(S::file.get(c, slot(7)), 17500) << k.label.off;
        EXPECT_EQ(S::setupArg.get(c, slot(7)), 3) << k.label.off;
        EXPECT_EQ(S::state.get(c, slot(7)), k.state) << k.label.off;
        EXPECT_EQ(calls_to(fn(R.FMAP_DISC_ReadCancel)).size(), k.cancelled ? 1u : 0u) << k.label.off;
        EXPECT_EQ(walk(AREA + 132).empty(), k.swept) << k.label.off;
        EXPECT_EQ(calls_to(dll_main_calls.FIFO_UnLockMemory.addr).size(), k.unlocked ? 1u : 0u) << k.label.off;
        EXPECT_EQ(S::state.get(c, slot(9)), 0xFF) << k.label.off;
        EXPECT_EQ(c->r[R_SP].w[0], sp) << k.label.off;
        EXPECT_EQ(c->r[R_S0].d[0], 0x5150u) << k.label.off;
    }
}

TEST_F(FieldSlotTest, FreeAllEmptiesTheSlotsDownToItsLowerBound) {
    fake(fn(R.FMAP_setObjSlotFile));
    for (u32 mode : {0x100u, 1u, 2u}) {
        calls.clear();
        run(R.FMAP_freeObjSlotAll, {mode});
        auto v = calls_to(fn(R.FMAP_setObjSlotFile));
        // Mode 1 spares slot 0 and makes 63 requests, from 63 down to 1; 0x100 and 2 go down to 0
        // and make 64. Each request carries file -1, so the slots are emptied one by one from the
        // top.
        u32 last = mode == 1 ? 1 : 0;
        ASSERT_EQ(v.size(), 64 - last) << mode;
        EXPECT_EQ(v.front().a[0], 63u);
        EXPECT_EQ(v.back().a[0], last);
        EXPECT_EQ(a(v.back(), 1), -1);
    }
}

// ---- The release of a model record ----

class FieldModelReleaseTest : public FieldSlotTest {
protected:
    void SetUp() override {
        FieldSlotTest::SetUp();
        // The fake reads kind when it is called, not when it is set up, so a test can change the
        // kind between two runs or even in the middle of one.
        fake(fn(npc().FMAP_ChkID), [this](EeCtx* c) { ret(c, kind); });
        fake(fn(R.FMAP_B3D_DelModel));
        fake(fn(R.FMAP_B3D_DelParticle));
        fake(fn(R.FMAP_B3D_DelTextureDictionary));
        fake(fn(R.FMAP_B3D_DelAnimation));
        // The searches find the first record of the list that names the id.
        auto search = [this](const Field<s16>& id, const Field<s16>& handle) {
            // id and handle are copied into the inner function, since the references end with this
            // call while the fake lives on. The first record with the id decides the answer, even
            // if its handle is already -1.
            return [this, id, handle](EeCtx* c) {
                for (u32 r : models)
                    if (id.get(c, r) == (s16)arg(c, 0)) return ret(c, (s32)handle.get(c, r));
                ret(c, -1);
            };
        };
        fake(fn(R.FMAP_TxHandleSerch), search(M::texId, M::texHandle));
        fake(fn(R.FMAP_AnHandleSerch), search(M::animId, M::animHandle));
    }
    // Builds a record that owns nothing but its model: shadow, dictionary and animation are all
    // -1. It also enters the record in models, without which the two searches would not find it.
    // The same index gives the same address again.
    u32 model(u32 i, s16 kind_word, s16 slot) {
        u32 r = ELEMS + i * 0x100;
        M::modelId.set(c, r, 800);
        M::kind.set(c, r, kind_word);
        M::modelHandle.set(c, r, slot);
        M::shadowHandle.set(c, r, 0xFFFF);
        M::texHandle.set(c, r, -1);
        M::animHandle.set(c, r, -1);
        models.push_back(r);
        return r;
    }
    s32 kind = 0;
    std::vector<u32> models;
};

TEST_F(FieldModelReleaseTest, ADictionaryAndAnAnimationGoWithTheLastRecordThatNamesThem) {
    u32 r1 = model(0, 0, 30), r2 = model(1, 0, 31);
    for (u32 r : {r1, r2}) {
        M::texId.set(c, r, 40), M::texHandle.set(c, r, 70);
        M::animId.set(c, r, 5003), M::animHandle.set(c, r, 24);
    }
    M::shadowHandle.set(c, r1, 0x8021);
    run(R.FMAP_delSceneModel, {r1});
    EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_DelTextureDictionary)).empty());
    EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_DelAnimation)).empty());
    auto del = calls_to(fn(R.FMAP_B3D_DelModel));
    ASSERT_EQ(del.size(), 2u);
    EXPECT_EQ(del[0].a[0], 30u);
    // The model goes first and then its shadow, again without the bit 0x8000: 0x8021 is deleted as
    // 0x21.
    EXPECT_EQ(del[1].a[0], 0x21u);
    // The ids stay and only the handles are cleared. A later search for 40 meets r1 first and
    // answers -1, so the released record does not count as a user and r2 can free dictionary 70.
    EXPECT_EQ(M::texId.get(c, r1), 40);
    EXPECT_EQ(M::texHandle.get(c, r1), -1);
    EXPECT_EQ(M::animId.get(c, r1), 5003);
    EXPECT_EQ(M::animHandle.get(c, r1), -1);
    EXPECT_EQ(M::modelHandle.get(c, r1), -1);
    EXPECT_EQ((s16)M::shadowHandle.get(c, r1), -1);

    run(R.FMAP_delSceneModel, {r2});
    EXPECT_EQ(calls_to(fn(R.FMAP_B3D_DelTextureDictionary)).at(0).a[0], 70u);
    EXPECT_EQ(calls_to(fn(R.FMAP_B3D_DelAnimation)).at(0).a[0], 24u);
}

TEST_F(FieldModelReleaseTest, TheSceneWorldIsReplacedByAnEmptySceneAndParticlesAreFreedAsParticles) {
    T::sceneSlot.set(c, w, 4);
    fake(dll_main_calls.B3D_MakeSceneSpace.addr, [](EeCtx* c) { ret(c, 9); });
    // A kind word of 1 stands for the scene's world. Its release has to leave the task with a
    // usable scene, so scene 4 is deleted, an empty one is made and the new number 9 is stored in
    // the task.
    run(R.FMAP_delSceneModel, {model(0, 1, -2)});
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelScene.addr).at(0).a[0], 4u);
    auto make = calls_to(dll_main_calls.B3D_MakeSceneSpace.addr).at(0);
    EXPECT_EQ(make.a[0], global(R.FMAP_sceneBBox_hi));
    EXPECT_EQ(make.a[1], global(R.FMAP_sceneBBox_hi) + 12);
    EXPECT_EQ(make.a[2], 4u);
    EXPECT_EQ(T::sceneSlot.get(c, w), 9);

    // A kind word of 2 sends the handle to the particle delete. The check that no model was
    // deleted covers the scene's release above as well, since calls is not cleared in between.
    run(R.FMAP_delSceneModel, {model(1, 2, 14)});
    EXPECT_EQ(calls_to(fn(R.FMAP_B3D_DelParticle)).at(0).a[0], 14u);
    EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_DelModel)).empty());
}

TEST_F(FieldModelReleaseTest, EffectRecordsStopTheirEffectAndQueueItsRelease) {
    kind = 7;  // a material-3 effect
    u32 r = model(0, 0, 5);
    // 1912 is the last id for which the flag set below makes no difference; 1913 further down
    // takes the other way.
    M::modelId.set(c, r, 1912);
    wr16(c, global(R.FMAP_sceneModelIdFlags_hi), 1);
    run(R.FMAP_delSceneModel, {r});
    // The effect is not deleted here. Its work byte gets 0xFE and its number is queued with the
    // material kind, while the record lets go of it at once.
    EXPECT_EQ(rd8(c, EFFECT_WORK + 5), 0xFE);
    EXPECT_EQ(T::effSlotNo.get(c, w, 0), 5);
    EXPECT_EQ(T::effSlotKind.get(c, w, 0), 3);
    EXPECT_EQ(M::modelHandle.get(c, r), -1);

    // Without an effect nothing is queued; above 1912 the flag makes it a model.
    M::modelHandle.set(c, r, -2);
    run(R.FMAP_delSceneModel, {r});
    EXPECT_EQ(T::effSlotNo.get(c, w, 1), -2);
    EXPECT_EQ(M::modelHandle.get(c, r), -1);
    M::modelId.set(c, r, 1913);
    M::modelHandle.set(c, r, 6);
    run(R.FMAP_delSceneModel, {r});
    EXPECT_EQ(calls_to(fn(R.FMAP_B3D_DelModel)).at(0).a[0], 6u);
    EXPECT_EQ(T::effSlotNo.get(c, w, 1), -2);

    // Material 4 queues its kind even without an effect, but only once while
    // an entry of the kind waits.
    kind = 8;
    M::modelHandle.set(c, r, -1);
    run(R.FMAP_delSceneModel, {r});
    run(R.FMAP_delSceneModel, {r});
    EXPECT_EQ(T::effSlotNo.get(c, w, 1), -1);
    EXPECT_EQ(T::effSlotKind.get(c, w, 1), 4);
    EXPECT_EQ(T::effSlotNo.get(c, w, 2), -2);
    // The limit of one waiting entry applies to entries without an effect. A real effect of the
    // same kind still gets its own entry, or its number would be lost.
    M::modelHandle.set(c, r, 11);
    run(R.FMAP_delSceneModel, {r});
    EXPECT_EQ(T::effSlotNo.get(c, w, 2), 11);
    EXPECT_EQ(rd8(c, EFFECT_WORK + 11), 0xFE);
}

TEST_F(FieldModelReleaseTest, AFullReleaseListDropsTheEffectWithoutWritingPastIt) {
    kind = 7;
    // With no entry at -2 the search for a free one runs to the end of the list. The effect is
    // still stopped and the record cleared, but the queue must stay as it is.
    for (u32 i = 0; i < T::EFF_SLOTS; i++) T::effSlotNo.set(c, w, i, (s16)(100 + i)), T::effSlotKind.set(c, w, i, 1);
    u32 r = model(0, 0, 5);
    run(R.FMAP_delSceneModel, {r});
    EXPECT_EQ(M::modelHandle.get(c, r), -1);
    EXPECT_EQ(rd8(c, EFFECT_WORK + 5), 0xFE);
    for (u32 i = 0; i < T::EFF_SLOTS; i++) {
        EXPECT_EQ(T::effSlotNo.get(c, w, i), (s16)(100 + i));
        EXPECT_EQ(T::effSlotKind.get(c, w, i), 1);
    }
}

// A table word naming other code, which leaves a0 and the kind as it likes
// and jumps into a release label: only that label's part runs, on the
// record in s0, and sp and s0 come back as they were.
TEST_F(FieldModelReleaseTest, AJumpIntoAReleaseLabelRunsOnlyThatLabel) {
    constexpr u32 OTHER = 0x1E00000;
    struct Case {
        const Off& label;
        s16 queued_kind;  // the material kind queued for release, -1 none
        bool deleted;     // the model deleted
    } cases[] = {{R.FMAP_delSceneModel_5c, 3, false},
                 {R.FMAP_delSceneModel_108, 4, false},
                 {R.FMAP_delSceneModel_194, -1, true},
                 {R.FMAP_delSceneModel_294, -1, false}};
    for (const Case& k : cases) {
        calls.clear();
        // The first two labels queue into entry 0, so the list has to be empty again before each
        // pass for the check of that entry to mean anything.
        for (u32 i = 0; i < T::EFF_SLOTS; i++) T::effSlotNo.set(c, w, i, -2), T::effSlotKind.set(c, w, i, -1);
        kind = 2;  // the table word of kind 2 names the other code
        u32 r = model(0, 0, 5);
        // The table begins with kind -1, so kind k has word k + 1: kind 2 uses word 3, 12 bytes
        // in.
        wr32(c, global(R.FMAP_delModelJumpTbl_hi) + 4 * 3, OTHER);
        u32 to = fn(k.label);
        fake(OTHER, [this, to](EeCtx* c) {
            kind = -2;  // a kind past the table: nothing to free
            // a0 points at memory where no record was built. A label that used it instead of s0
            // would leave the handle of r at 5.
            c->r[R_A0].d[0] = ELEMS + 0x800;
            jump(c, to);
        });
        u32 sp = c->r[R_SP].w[0];
        c->r[R_S0].d[0] = 0x5150;
        run(R.FMAP_delSceneModel, {r});
        EXPECT_EQ(calls_to(OTHER).size(), 1u) << k.label.off;
        EXPECT_EQ(T::effSlotKind.get(c, w, 0), k.queued_kind) << k.label.off;
        EXPECT_EQ(calls_to(fn(R.FMAP_B3D_DelModel)).size(), k.deleted ? 1u : 0u) << k.label.off;
        // The last label lies behind the release, so the record keeps its handle 5; the other
        // three clear it.
        EXPECT_EQ(M::modelHandle.get(c, r), k.label.off == R.FMAP_delSceneModel_294.off ? 5 : -1) << k.label.off;
        EXPECT_EQ(c->r[R_SP].w[0], sp) << k.label.off;
        EXPECT_EQ(c->r[R_S0].d[0], 0x5150u) << k.label.off;
        models.clear();
    }
}

TEST_F(FieldModelReleaseTest, KindsOutsideTheTableAndKindMinusOneFreeNothing) {
    for (s32 k : {13, -1, 200}) {
        kind = k;
        u32 r = model(0, 0, 30);
        run(R.FMAP_delSceneModel, {r});
        // Even the handle stays, so a record whose kind is not handled is left whole and not half
        // released.
        EXPECT_EQ(M::modelHandle.get(c, r), 30) << k;
    }
    EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_DelModel)).empty());
}

// ---- The world map's cell groups ----

class FieldCellTest : public FieldSlotTest {
protected:
    // Lays out a looping map in the map block: the cell sizes and counts at +156 to +162 and from
    // +168 one 16-bit group number per cell, row by row. Cell (1, 2) is entry 4 * 1 + 2 = 6. The
    // slot requests are faked, so these tests see which ones are made but load nothing.
    void SetUp() override {
        FieldSlotTest::SetUp();
        // Cells of 1100 x 1100, 4 across and 3 deep; cell (row, column)
        // holds group 10 x row + column, cell (2, 3) none.
        wr8(c, AREA + 17, 0);
        wr16(c, AREA + 156, 1100), wr16(c, AREA + 158, 1100), wr16(c, AREA + 160, 4), wr16(c, AREA + 162, 3);
        for (u32 row = 0; row < 3; row++)
            for (u32 col = 0; col < 4; col++) wr16(c, AREA + 168 + 2 * (4 * row + col), (u16)(10 * row + col));
        wr16(c, AREA + 168 + 2 * 11, 0xFFFF);
        st<u32>(c, AREA + 12, 168 + 2 * 12);  // the directory ends with the grid
        // The spans equal the grid's size, 4 * 1100 and 3 * 1100, so a point wrapped by one span
        // lands on the opposite edge's cell.
        span(4400.0f, 3300.0f);
        for (u32 i = 0; i < 4; i++) wr16(c, cur() + 2 * i, 0xFFFF);
        fake(fn(R.FMAP_setObjSlotFile));
    }
    u32 cur() const { return global(R.FMAP_cellGroupCur_hi); }
    void span(float x, float z) {
        st<float>(c, global(R.FMAP_loopSpanX_hi), x);
        st<float>(c, global(R.FMAP_loopSpanZ_hi), z);
    }
    void centre(float x, float z) {
        st<float>(c, global(R.FMAP_loopCentre_hi) + 32, x);
        st<float>(c, global(R.FMAP_loopCentre_hi) + 40, z);
    }
    // Read as signed numbers, so that an entry of 0xFFFF, which holds no group, shows as -1.
    std::vector<s16> held() {
        std::vector<s16> v;
        for (u32 i = 0; i < 4; i++) v.push_back((s16)rd16(c, cur() + 2 * i));
        return v;
    }
    // Slot and file of each request in the order made; a file of -1 is a release. The order
    // counts, because a slot has to be released before it is given a new group.
    std::vector<std::pair<s32, s32>> requests() {
        std::vector<std::pair<s32, s32>> v;
        for (const FakeCall& f : calls_to(fn(R.FMAP_setObjSlotFile))) v.push_back({a(f, 0), a(f, 1)});
        return v;
    }
};

TEST_F(FieldCellTest, TheFourSamplePointsLoadEachWantedGroupOnce) {
    // Points x 1700 and 2700, z 1100 and 2100: cells (1, 1) and (1, 2) only.
    centre(2200.0f, 1700.0f);
    run(R.FMAP_streamWorldCell, {5});
    EXPECT_EQ(held(), (std::vector<s16>{11, 12, -1, -1}));
    // Entry i of the held groups uses slot i + 2, and group g is file g + 17355, so group 11 goes
    // to slot 2 as file 17366. Four points in two cells make only two requests, and a second run
    // finds both groups held.
    EXPECT_EQ(requests(), (std::vector<std::pair<s32, s32>>{{2, 11 + 17355}, {3, 12 + 17355}}));
    calls.clear();
    run(R.FMAP_streamWorldCell, {5});
    EXPECT_TRUE(requests().empty());
}

TEST_F(FieldCellTest, ACentreNearTheEdgeSamplesTheFarSideAndGroupsLeavingAreReleasedFirst) {
    centre(2200.0f, 1700.0f);
    run(R.FMAP_streamWorldCell, {5});
    calls.clear();
    // x 100: points -400 (wraps to 4000, column 3) and 600 (column 0);
    // z 200 - 100: points -400 (wraps to 2900, row 2) and 600 (row 0).
    centre(100.0f, 200.0f);
    run(R.FMAP_streamWorldCell, {5});
    // The points are taken with x changing first: (2, 3) holds none, then come (2, 0), (0, 3) and
    // (0, 0) with groups 20, 3 and 0. Groups 11 and 12 are no longer wanted, so their slots 2 and
    // 3 are emptied first and can be used again.
    EXPECT_EQ(requests(), (std::vector<std::pair<s32, s32>>{
                              {2, -1}, {3, -1}, {2, 20 + 17355}, {3, 3 + 17355}, {4, 0 + 17355}}));
    EXPECT_EQ(held(), (std::vector<s16>{20, 3, 0, -1}));  // cell (2, 3) holds none
}

TEST_F(FieldCellTest, WrapsEndOnASpanThatCannotBringThePointBack) {
    centre(100.0f, 1700.0f);
    // The left points lie at x = -400. Adding 0 or 1e-30 leaves a float of that size unchanged and
    // adding -4400 moves it further away, so a loop that adds the span until the point is inside
    // would never end.
    for (float s : {0.0f, -4400.0f, 1e-30f}) {
        span(s, 3300.0f);
        run(R.FMAP_streamWorldCell, {5});
    }
    // Only the points inside the grid load anything.
    EXPECT_EQ(held(), (std::vector<s16>{10, -1, -1, -1}));
}

// A grid of more cells than the directory holds entries for: the cells
// past the directory's end hold no group, and nothing is read there.
TEST_F(FieldCellTest, CellsWhoseEntriesLiePastTheDirectoryHoldNoGroup) {
    st<u32>(c, AREA + 12, 168 + 2 * 6);  // rows 0 and the first half of row 1
    // Group 77 would be loaded if the lookup trusted the grid's counts alone and not the
    // directory's length.
    wr16(c, AREA + 168 + 2 * 6, 77);      // the bytes after it: not the grid's
    // Points x 1700 and 2700, z 1100 and 2100: cells (1, 1) and (1, 2),
    // entries 5 (inside) and 6 (past the end).
    centre(2200.0f, 1700.0f);
    run(R.FMAP_streamWorldCell, {5});
    EXPECT_EQ(held(), (std::vector<s16>{11, -1, -1, -1}));
    EXPECT_EQ(requests(), (std::vector<std::pair<s32, s32>>{{2, 11 + 17355}}));
    // A directory shorter than the grid's start holds none.
    st<u32>(c, AREA + 12, 100);
    calls.clear();
    run(R.FMAP_streamWorldCell, {5});
    EXPECT_EQ(held(), (std::vector<s16>{-1, -1, -1, -1}));
}

TEST_F(FieldCellTest, NothingChangesOffTheLoopingWorldMap) {
    // The byte at +17 is 0 on the looping map. With 1 the same centre that loads two groups above
    // must neither make a request nor change a held entry.
    wr8(c, AREA + 17, 1);
    centre(2200.0f, 1700.0f);
    run(R.FMAP_streamWorldCell, {5});
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(held(), (std::vector<s16>{-1, -1, -1, -1}));
}

}  // namespace
