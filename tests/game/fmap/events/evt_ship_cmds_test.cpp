/*
 * Runs event commands through the dispatcher with their services faked, then checks the arguments
 * each service got and the wait left behind. A test points the table word of one command number at
 * the label it wants, so the label under test doesn't depend on its real number. Operands go in as
 * whole words; the service sees them narrowed or turned into floats, while a wait's work keeps the
 * words. The second test covers labels that choose between the player and an NPC and leave no
 * wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/events/event_dispatch.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

constexpr u32 CMD = 61;  // any command number; the table word picks the label

// The wait tasks and the debug print are faked once here, while each test fakes the services it
// looks at. A label with a new wait task needs that task added to the list in SetUp.
class EvtShipCmdsTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        fake(at(E.EVENT_DebugPrint));
        for (const Off* t : {&E.EVENT_WaitNeckModelTask, &E.EVENT_WaitToujyoTask, &E.EVENT_WaitRirikuTask,
                             &E.EVENT_WaitTyakurikuTask, &E.EVENT_WaitOriruTask, &E.EVENT_WaitUtyuidoTask,
                             &E.EVENT_WaitMoveModelTask, &E.EVENT_WaitVrekReloadTask})
            fake(at(*t));
    }
    // The table word has to be written before the command runs, since the dispatcher jumps through
    // it.
    void run_label(const Off& label, std::initializer_list<s32> ops) {
        table(CMD, label);
        command(CMD, ops);
    }
};

// Labels, services and tasks are member pointers, so a row names a place in the layout and is
// resolved through E when it runs. ints are 64 bits wide to check the sign extension of a register
// as well as its low half.
struct Row {
    const Off EventLayout::* label;
    std::vector<s32> ops;
    const Off EventLayout::* service;
    std::vector<s64> ints;      // a0.. as the service saw them
    std::vector<float> floats;  // f12..
    const Off EventLayout::* task;  // none: no wait
    std::vector<u32> work;      // from +8
};

// Operand 0x18002 shows both widths: the service gets its low 16 bits as a signed number, 0x8002 =
// -0x7FFE, while the wait's work holds 0x18002. In the same way 0x20000 arrives as 0. Operands 100
// and -250 arrive as 100.0 and -250.0 in the float registers, and the work keeps the 100 as an
// integer.
TEST_F(EvtShipCmdsTest, EachLabelCallsItsServiceAtItsWidthsAndWaitsWithTheWholeWords) {
    const Row rows[] = {
        {&EventLayout::EVENT_funcM_1f10, {0x10003}, &EventLayout::FMAP_playKihonMotionModel, {3}, {}, nullptr, {}},
        {&EventLayout::EVENT_funcM_20a4, {4, 0x20000}, &EventLayout::FMAP_setEyeLightModel, {4, 0}, {}, nullptr, {}},
        {&EventLayout::EVENT_funcM_2228, {0x18002, 6}, &EventLayout::FMAP_playNeckModel, {-0x7FFE, 6}, {},
         &EventLayout::EVENT_WaitNeckModelTask, {0x18002}},
        {&EventLayout::EVENT_funcM_2260, {-1}, &EventLayout::FMAP_IventSetToujyo, {-1}, {},
         &EventLayout::EVENT_WaitToujyoTask, {0xFFFFFFFF}},
        {&EventLayout::EVENT_funcM_228c, {0x10007}, &EventLayout::FMAP_IventSetRiriku, {7}, {},
         &EventLayout::EVENT_WaitRirikuTask, {0x10007}},
        {&EventLayout::EVENT_funcM_22b8, {2}, &EventLayout::FMAP_IventSetTyakuriku, {2}, {},
         &EventLayout::EVENT_WaitTyakurikuTask, {2}},
        {&EventLayout::EVENT_funcM_22e8, {-1}, &EventLayout::FMAP_IventSetOriru, {-1}, {},
         &EventLayout::EVENT_WaitOriruTask, {0xFFFFFFFF}},
        {&EventLayout::EVENT_funcM_2318, {9}, &EventLayout::FMAP_IventSetUtyuido, {9}, {},
         &EventLayout::EVENT_WaitUtyuidoTask, {9}},
        {&EventLayout::EVENT_funcM_23ec, {-1, 0x10004}, &EventLayout::FMAP_setFlyModel, {-1, 4}, {},
         &EventLayout::EVENT_WaitMoveModelTask, {0xFFFFFFFF, 0x10004}},
        {&EventLayout::EVENT_funcM_2414, {0x20001, 100, -250}, &EventLayout::FMAP_setFlyModel4, {1},
         {100.0f, -250.0f}, &EventLayout::EVENT_WaitMoveModelTask, {0x20001, 100}},
        {&EventLayout::EVENT_funcM_24a0, {5, 3}, &EventLayout::FMAP_setFlyModel, {5, 3}, {}, nullptr, {}},
        {&EventLayout::EVENT_funcM_24c8, {-1, 7, 8}, &EventLayout::FMAP_setFlyModel4, {-1}, {7.0f, 8.0f}, nullptr,
         {}},
        {&EventLayout::EVENT_funcM_2d60, {}, &EventLayout::FMAP_VrekReload, {}, {},
         &EventLayout::EVENT_WaitVrekReloadTask, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE((E.*r.label).name);
        // The checks below look at slot 0, so a wait left by the row before would make this one
        // take another slot or look as if it waited.
        clear_waits();
        calls.clear();
        fake(at(E.*r.service));
        table(CMD, E.*r.label);
        // Operands are laid out by hand, 4 bytes apart, because a row's list is a vector and
        // run_label() takes an initializer list.
        u32 operands = OPERANDS;
        for (s32 v : r.ops) wr32(c, operands, (u32)v), operands += 4;
        run(E.EVENT_funcM, {CMD, OPERANDS, (u32)r.ops.size()});

        auto got = calls_to(at(E.*r.service));
        ASSERT_EQ(got.size(), 1u);
        for (size_t i = 0; i < r.ints.size(); i++) EXPECT_EQ((s64)got[0].a[i], r.ints[i]) << "a" << i;
        for (size_t i = 0; i < r.floats.size(); i++) EXPECT_EQ(got[0].f[i], r.floats[i]) << "f" << i;
        EXPECT_EQ(calls_to(at(E.EVENT_DebugPrint)).size(), 1u);
        ASSERT_EQ(calls[0].addr, at(E.EVENT_DebugPrint));  // the print comes first
        // A row without a task must leave slot 0 free, or the event would stop at a command that
        // has nothing to wait for.
        if (!r.task) {
            EXPECT_EQ(wait_state(0), 0u);
            continue;
        }
        ASSERT_EQ(wait_state(0), 1u);
        // The slot's word is the task record, which holds the work's address at +4 and the task's
        // function at +8. The work begins with the command number and the slot, here 0, so the
        // row's own words start at +8.
        u32 rec = wait_word(0), work = rd32(c, rec + 4);
        EXPECT_EQ(rd32(c, rec + 8), at(E.*r.task));
        EXPECT_EQ(rd32(c, work + 0), CMD);
        EXPECT_EQ(rd32(c, work + 4), 0u);
        for (size_t i = 0; i < r.work.size(); i++) EXPECT_EQ(rd32(c, work + 8 + 4 * (u32)i), r.work[i]) << "+" << 8 + 4 * i;
    }
}

// The player's path must not search for an NPC at all, and the NPC's path must not touch the
// player's service.
TEST_F(EvtShipCmdsTest, MinusOneIsThePlayerAnyOtherNumberAnNpcWhoseRecordIsHandedOnAsItIs) {
    struct Case {
        const Off& label;
        const Off& player;
        const Off& npc;
    };
    for (const Case& k : {Case{E.EVENT_funcM_1e80, E.FMAP_MoveAutoOFF, E.FMAP_setNpcMoveOFF},
                          Case{E.EVENT_funcM_1ec8, E.FMAP_MoveAutoON, E.FMAP_setNpcMoveAUTO}}) {
        SCOPED_TRACE(k.label.name);
        // The fake reads this by reference, so each pass of the inner loop chooses what the search
        // returns.
        u32 record = 0;
        fake(at(E.FMAP_getNpcData), [&record](EeCtx* c) { ret(c, record); });
        fake(at(k.player));
        fake(at(k.npc));
        calls.clear();
        run_label(k.label, {-1});
        EXPECT_EQ(calls_to(at(k.player)).size(), 1u);
        EXPECT_TRUE(calls_to(at(E.FMAP_getNpcData)).empty());

        // The first pair is NPC 0 with no record found: the 0 is still handed to the service. The
        // second is searched as 5, the low 16 bits of 0x10005, and its record must arrive
        // unchanged.
        for (auto [npc, rec] : {std::pair<s32, u32>{0, 0}, {0x10005, 0x1A03000}}) {
            calls.clear();
            record = rec;
            run_label(k.label, {npc});
            auto search = calls_to(at(E.FMAP_getNpcData));
            ASSERT_EQ(search.size(), 1u);
            EXPECT_EQ((s64)search[0].a[0], -1);
            EXPECT_EQ((s64)search[0].a[1], -1);
            EXPECT_EQ((s64)search[0].a[2], (s16)npc);
            auto moved = calls_to(at(k.npc));
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ((u32)moved[0].a[0], rec);  // 0 included
            EXPECT_TRUE(calls_to(at(k.player)).empty());
        }
        EXPECT_EQ(wait_state(0), 0u);
    }
}

}  // namespace
