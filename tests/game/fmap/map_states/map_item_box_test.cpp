/*
 * Drives the state that handles item boxes, NPC reactions and encounter notices, along with the
 * routines that give a box's contents. Bits in the work's flags choose the case: 0x4000 for a box,
 * 0x8000 for an NPC, neither for a notice. The first frame picks a message and, for a box, already
 * gives the contents. Later frames wait for the message to close, then return the map to state 2
 * with both bits cleared. The inventory, the money and the array of opened boxes are real state in
 * the emulated memory or the fixture's host arrays, so they carry over from one run to the next
 * within a test.
 */
#include <gtest/gtest.h>

#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;

// The defaults describe the smooth case: the message closes at once, the box object exists, a
// stock unit has room and the notice answers 1. The addresses from KOSU on are stand-alone call
// targets that the planted jumps lead to.
class ItemBoxTest : public MapStateFixture {
protected:
    static constexpr u32 ROW = TEST_DATA, INFO = TEST_DATA + 0x100, VAL = TEST_DATA + 0x200;
    static constexpr u32 KOSU = TEST_DATA + 0x1000, ZOGEN = KOSU + 0x10, STOCK = KOSU + 0x20, NOTICE = KOSU + 0x30,
                         PART = KOSU + 0x40, NPC = 0x1B00000;
    static constexpr s32 BOX = 2300;

    s32 msg_open = 0, box_found = 1, stock_ok = 1, notice = 1;

    void SetUp() override {
        MapStateFixture::SetUp();
        host_event_vars();
        put_jal(at(M.CMMF_GetItemKosu_jal), KOSU);
        put_jal(at(M.CMMF_ItemZogen_jal), ZOGEN);
        put_jal(at(M.CMMF_GSysCreateStockVREK_jal), STOCK);
        put_jal(at(M.CMMF_EffectEndNotice_jal), NOTICE);
        put_jal(at(M.CMMF_PartImportHook_jal), PART);
        // The count is stored as an unsigned byte but returned with its sign extended, so a stored
        // 0xFF would read as -1. The counts used here stay at 99 or below.
        fake(KOSU, [](EeCtx* c) { ret(c, (s32)(s8)GlbInventoryNum.get(c, arg<u16>(c, 0))); });
        // Adds without any limit, so the range 0 to 99 that the tests expect has to come from the
        // code that calls it.
        fake(ZOGEN, [](EeCtx* c) {
            u16 item = arg<u16>(c, 0);
            GlbInventoryNum.set(c, item, (u8)(GlbInventoryNum.get(c, item) + arg<s32>(c, 1)));
        });
        fake(STOCK, [this](EeCtx* c) { ret(c, stock_ok); });
        // The notice hands back its value through the pointer in its first argument. The 77 turns
        // up again as the value inserted into the message.
        fake(NOTICE, [this](EeCtx* c) { wr32(c, arg(c, 0), 77), ret(c, notice); });
        fake(PART);
        fake(at(M.CMMF_SmallMapClose));
        fake(at(M.EVMF_SetInsVal));
        fake(at(M.EVMF_SetMsg), [this](EeCtx* c) { ret(c, msg_open); });
        fake(at(M.FMAP_IventOpenBox), [this](EeCtx* c) { ret(c, box_found); });
        fake(at(M.FMAP_IventCloseBox));
        fake(at(M.FMAP_getNpcData), [](EeCtx* c) { ret(c, NPC); });
        for (const Off* r : {&M.FMAP_getNpcRoteto2, &M.FMAP_setNpcMoveOFF, &M.FMAP_setNpcMoveAUTO,
                             &M.FMAP_setNpcFollowOnNpc, &M.FMAP_setNpcFollowOffNpc, &M.FMAP_setNpcLookAtNpc2,
                             &M.FMAP_playKihonMotionModel})
            fake(at(*r));
        // 0xFFFF marks a slot as empty, so an item is found in a slot only after hold() put it
        // there.
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
    }
    // A box row: kind, value, count, message, needed item.
    u32 box_work(s8 kind, s16 value, s16 count, s16 needed = -1) {
        wr16(c, ROW, (u16)BOX), wr8(c, ROW + 2, (u8)kind), wr16(c, ROW + 4, (u16)value), wr16(c, ROW + 6, (u16)count);
        wr16(c, ROW + 8, 0x3000), wr16(c, ROW + 10, (u16)needed);
        u32 w = main_work();
        W::item_box.set(c, w, ROW);
        W::flags.set(c, w, 0x4000);
        return w;
    }
    // The slots hold item numbers while the counts are indexed by item, so both are written. A
    // count of 0 leaves the item listed but not available.
    void hold(u16 item, u8 count, u32 slot = 5) {
        GlbInventoryItem.set(c, slot, item);
        GlbInventoryNum.set(c, item, count);
    }
    // Array 97 holds the opened marks, starting at box 2256, so box 2300 is element 44.
    s32& opened() { return arrays[{97, BOX - 2256}]; }
    std::vector<s32> ins_vals() {
        std::vector<s32> v;
        for (const FakeCall& k : calls_to(at(M.EVMF_SetInsVal))) v.push_back((s32)k.a[0]);
        return v;
    }
    // Runs the state until it has left it (at most 8 frames).
    void run_to_walk(u32 w) {
        // State 2 is the walk state. The loop ends as soon as it is reached, and the check after
        // it fails if 8 frames were not enough.
        for (int n = 0; n < 8 && W::state.get(c, w) != 2; n++) EXPECT_EQ(run(M.CMMF_StateItemBox, {w}), 1);
        EXPECT_EQ(W::state.get(c, w), 2);
        EXPECT_EQ(W::flags.get(c, w) & 0xC000u, 0u);
    }
};

TEST_F(ItemBoxTest, ContentsByKindWithTheirLimits) {
    // The value and the count are passed by address and come back as what was really given. With
    // 999990 money, a gain of 100 is cut to 9, and with 97 items a count of 5 is cut to 2. A
    // result of -1 means accepted, while a refusal returns the number of the message to show.
    struct Case {
        const char* what;
        s32 kind, money, have, value, count, stock;
        s32 result, value_after, count_after, money_after, have_after;
    } cases[] = {
        {"money to its limit", 5, 999990, 0, 100, 1, 1, -1, 9, 1, 999999, 0},
        {"money at its limit", 5, 999999, 0, 5, 1, 1, 0x129C, 5, 1, 999999, 0},
        {"money taken to 0", 5, 50, 0, -100, 1, 1, -1, -50, 1, 0, 0},
        {"items to 99", 0, 0, 97, 40, 5, 1, -1, 40, 2, 0, 99},
        {"items at 99", 3, 0, 99, 40, 5, 1, 0x1276, 40, -1, 0, 99},
        {"no kind 6", 6, 0, 10, 40, 5, 1, -1, 40, 5, 0, 10},
        {"no negative kind", -1, 0, 10, 40, 5, 1, -1, 40, 5, 0, 10},
        {"a stock unit", 4, 0, 1, 40, 2, 1, -1, 40, 2, 0, 3},
        // No room for the unit: the items go back, none counts as given.
        {"a stock unit without room", 4, 0, 1, 40, 2, 0, 0x1276, 40, 0, 0, 1},
    };
    for (const Case& k : cases) {
        GlbMoney.set(c, k.money);
        GlbInventoryNum.set(c, 40, (u8)k.have);
        stock_ok = k.stock;
        wr32(c, VAL, (u32)k.value), wr32(c, VAL + 4, (u32)k.count);
        EXPECT_EQ(run(M.CMMF_ItemBoxGive, {(u32)k.kind, VAL, VAL + 4}), k.result) << k.what;
        EXPECT_EQ((s32)rd32(c, VAL), k.value_after) << k.what;
        EXPECT_EQ((s32)rd32(c, VAL + 4), k.count_after) << k.what;
        EXPECT_EQ(GlbMoney.get(c), k.money_after) << k.what;
        EXPECT_EQ(GlbInventoryNum.get(c, 40), k.have_after) << k.what;
    }
}

// Item 60 has class 2 and points to part record 7. The part routine is called only while that
// record's kind is 0, so the second give leaves the number of calls at 1.
TEST_F(ItemBoxTest, APartItemOfABodyCallsThePartRoutine) {
    GlbItemRec::itemClass.set(c, GlbItemRec::at(60), 2);
    GlbItemRec::index.set(c, GlbItemRec::at(60), 7);
    GlbPartsRec::kind.set(c, GlbPartsRec::at(7), 0);
    wr32(c, VAL, 60), wr32(c, VAL + 4, 1);
    EXPECT_EQ(run(M.CMMF_ItemBoxGive, {2, VAL, VAL + 4}), -1);
    ASSERT_EQ(calls_to(PART).size(), 1u);
    EXPECT_EQ((s32)calls_to(PART)[0].a[0], -1);
    EXPECT_EQ(calls_to(PART)[0].a[1], 9u);
    GlbPartsRec::kind.set(c, GlbPartsRec::at(7), 1);
    EXPECT_EQ(run(M.CMMF_ItemBoxGive, {2, VAL, VAL + 4}), -1);
    EXPECT_EQ(calls_to(PART).size(), 1u);
}

TEST_F(ItemBoxTest, ItemCountsStayWithin0To99) {
    // The result is the amount really moved, without its sign: 97 + 5 stops at 99 and gives 2, and
    // 3 - 10 stops at 0 and gives 3. It is -1 if nothing could be added or the item number is
    // 0xFFFF.
    struct Case {
        u16 item;
        u8 have;
        s32 amount, result;
        u8 after;
    } cases[] = {{40, 97, 5, 2, 99}, {40, 3, -10, 3, 0}, {40, 99, 1, -1, 99}, {40, 99, -1, 1, 98}, {0xFFFF, 0, 1, -1, 0}};
    for (const Case& k : cases) {
        GlbInventoryNum.set(c, k.item, k.have);
        EXPECT_EQ(run(M.MMSF_ApplyItemCount, {k.item, (u32)k.amount}), k.result) << k.have << " " << k.amount;
        EXPECT_EQ(GlbInventoryNum.get(c, k.item), k.after);
    }
}

TEST_F(ItemBoxTest, ABoxOpensGivesAndShowsItsMessage) {
    GlbInventoryNum.set(c, 40, 0);
    u32 w = box_work(0, 40, 3);
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(W::step.get(c, w), 1);
    EXPECT_EQ(W::msg_no.get(c, w), 0x3000);
    EXPECT_EQ(ins_vals(), (std::vector<s32>{40, 3}));
    // The box is marked and the item given in the first frame, before the message has closed.
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(GlbInventoryNum.get(c, 40), 3);
    EXPECT_EQ(W::flags.get(c, w) & 0x80000000u, 0x80000000u);
    msg_open = 1;
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(W::state.get(c, w), 0);  // the message is still open
    msg_open = 0;
    run_to_walk(w);
    EXPECT_TRUE(calls_to(at(M.FMAP_IventCloseBox)).empty());
}

TEST_F(ItemBoxTest, RefusedContentsCloseTheBoxAgainUnopened) {
    // The full inventory or purse makes the give routine return a message number, which is shown
    // in place of the row's own 0x3000. Step 4 then closes the box, and the opened mark stays 0 so
    // that the player can come back.
    struct Case {
        const char* what;
        s32 kind, value, count, msg;
    } cases[] = {{"items at 99", 0, 40, 1, 0x1276}, {"money at its limit", 5, 100, 0, 0x129C}};
    for (const Case& k : cases) {
        calls.clear();
        opened() = 0;
        GlbInventoryNum.set(c, 40, 99);
        GlbMoney.set(c, 999999);
        u32 w = box_work((s8)k.kind, (s16)k.value, (s16)k.count);
        run(M.CMMF_StateItemBox, {w});
        EXPECT_EQ(W::step.get(c, w), 4) << k.what;
        EXPECT_EQ(W::msg_no.get(c, w), k.msg) << k.what;
        run_to_walk(w);
        EXPECT_EQ(calls_to(at(M.FMAP_IventCloseBox)).size(), 1u) << k.what;
        EXPECT_EQ(opened(), 0) << k.what;
    }
}

TEST_F(ItemBoxTest, ANeededItemIsAskedForAndUsedUp) {
    // Held with count 0: missing.
    hold(70, 0);
    u32 w = box_work(0, 40, 1, 70);
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(W::msg_no.get(c, w), 0x1277);
    EXPECT_EQ(ins_vals(), (std::vector<s32>{70}));
    run_to_walk(w);
    EXPECT_EQ(opened(), 0);
    EXPECT_TRUE(calls_to(at(M.FMAP_IventOpenBox)).empty());

    // Present, declined: nothing changes.
    hold(70, 2);
    w = box_work(0, 40, 1, 70);
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(W::step.get(c, w), 3);
    EXPECT_EQ(W::msg_no.get(c, w), 0x1278);
    // Variable 7 holds the answer to the question: 1 declines and 0 accepts.
    vars[7] = 1;
    run_to_walk(w);
    EXPECT_EQ(opened(), 0);
    EXPECT_EQ(GlbInventoryNum.get(c, 70), 2);

    // Present, accepted: the box opens and takes one.
    vars[7] = 0;
    w = box_work(0, 40, 1, 70);
    // The first frame asks the question. The second reads the answer, opens the box and takes one
    // of the two needed items.
    run(M.CMMF_StateItemBox, {w});
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(W::step.get(c, w), 1);
    EXPECT_EQ(W::msg_no.get(c, w), 0x3000);
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(GlbInventoryNum.get(c, 70), 1);
    EXPECT_EQ(GlbInventoryNum.get(c, 40), 1);
}

TEST_F(ItemBoxTest, OpenedOrSealedBoxesEndAtOnce) {
    u32 w = box_work(0, 40, 1);
    opened() = 1;
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(W::state.get(c, w), 2);
    opened() = 0;
    // As a signed byte 0x80 is -128, and a negative kind marks the box as sealed. The opened mark
    // was reset above, so the kind alone ends the state here.
    w = box_work((s8)0x80, 40, 1);
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(W::state.get(c, w), 2);
    EXPECT_EQ(GlbInventoryNum.get(c, 40), 0);
    EXPECT_TRUE(calls_to(at(M.EVMF_SetMsg)).empty());
}

// The contents are given before the box object is looked for: without one
// the box still counts as opened, so a second examine gives nothing.
TEST_F(ItemBoxTest, ContentsGivenWithoutABoxObjectMarkTheBoxOpened) {
    box_found = 0;
    u32 w = box_work(0, 40, 2);
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(W::state.get(c, w), 2);
    EXPECT_EQ(GlbInventoryNum.get(c, 40), 2);
    EXPECT_EQ(opened(), 1);
    EXPECT_TRUE(calls_to(at(M.EVMF_SetMsg)).empty());
    // The row is the same as before, so the mark in element 44 stops this second examine and the
    // count stays at 2.
    w = box_work(0, 40, 2);
    run(M.CMMF_StateItemBox, {w});
    EXPECT_EQ(GlbInventoryNum.get(c, 40), 2);
}

TEST_F(ItemBoxTest, NpcReactions) {
    s32 look_end = 0;
    fake(at(M.FMAP_chkNpcLookAtIsEnd), [&](EeCtx* c) { ret(c, look_end); });
    fake(at(M.FMAP_chkNpcFollowIsEnd), [](EeCtx* c) { ret(c, 1); });
    // Element 3 of array 95 selects the message: a value of 2 takes the third one, 0x503. An
    // element of -1 means no lookup and takes the first, 0x501.
    arrays[{95, 3}] = 2;
    // Reaction 0 makes the NPC follow, reaction 1 makes it look at the target, and reaction 2 does
    // neither and shows its message without turning.
    struct Case {
        u16 reaction;
        s16 element;
        u16 msg;
        bool turns;
    } cases[] = {{0, 3, 0x503, true}, {1, -1, 0x501, true}, {2, 3, 0x503, false}};
    for (const Case& k : cases) {
        calls.clear();
        wr16(c, INFO + 2, 44), wr16(c, INFO + 4, (u16)k.element), wr16(c, INFO + 6, k.reaction);
        wr16(c, INFO + 8, 0x501), wr16(c, INFO + 10, 0x502), wr16(c, INFO + 12, 0x503);
        u32 w = main_work();
        W::npc_info.set(c, w, INFO);
        W::flags.set(c, w, 0x8000);
        run(M.CMMF_StateItemBox, {w});
        EXPECT_EQ(W::msg_no.get(c, w), (s16)k.msg) << k.reaction;
        // The message is already chosen in the first frame, but a turning NPC passes through step
        // 2 before it is shown in step 1.
        EXPECT_EQ(W::step.get(c, w), k.turns ? 2 : 1) << k.reaction;
        EXPECT_EQ(calls_to(at(M.FMAP_setNpcFollowOnNpc)).size(), k.reaction == 0 ? 1u : 0u);
        auto look = calls_to(at(M.FMAP_setNpcLookAtNpc2));
        ASSERT_EQ(look.size(), k.reaction == 1 ? 1u : 0u);
        if (k.reaction == 1) EXPECT_EQ(look[0].f[0], 1.0f / 6.0f);
        if (k.turns) {
            run(M.CMMF_StateItemBox, {w});
            // The follow check answers 1 from the start, yet reaction 0 waits here too, so the end
            // of the look is what lets both reactions go on.
            EXPECT_EQ(W::step.get(c, w), 2);
            look_end = 1;
            run(M.CMMF_StateItemBox, {w});
            EXPECT_EQ(W::step.get(c, w), 1);
            EXPECT_EQ(calls_to(at(M.FMAP_playKihonMotionModel))[0].a[0], 44u);
            look_end = 0;
        }
        run_to_walk(w);
        // An NPC that turned gets its automatic movement back and its following switched off, even
        // after reaction 1, which never switched it on.
        EXPECT_EQ(calls_to(at(M.FMAP_setNpcMoveAUTO)).size(), k.turns ? 1u : 0u) << k.reaction;
        EXPECT_EQ(calls_to(at(M.FMAP_setNpcFollowOffNpc)).size(), k.turns ? 1u : 0u);
    }
}

TEST_F(ItemBoxTest, TheEncounterNoticeAndStepsPastTheLast) {
    // With neither flag bit set the state shows a notice, and the answer of the notice routine
    // picks the message: 1 gives 0x127C and 0 gives 0x127B.
    for (s32 r : {1, 0}) {
        calls.clear();
        notice = r;
        u32 w = main_work();
        run(M.CMMF_StateItemBox, {w});
        EXPECT_EQ(W::msg_no.get(c, w), r == 1 ? 0x127C : 0x127B);
        EXPECT_EQ(ins_vals(), (std::vector<s32>{77}));
        run_to_walk(w);
    }
    calls.clear();
    u32 w = main_work();
    W::step.set(c, w, 5);
    // State 9 is a marker: a step past the last must leave it as it is and must not open a
    // message.
    W::state.set(c, w, 9);
    EXPECT_EQ(run(M.CMMF_StateItemBox, {w}), 1);
    EXPECT_EQ(W::state.get(c, w), 9);
    EXPECT_TRUE(calls_to(at(M.EVMF_SetMsg)).empty());
    run(M.MMSF_MapNameStart);
}

}  // namespace
