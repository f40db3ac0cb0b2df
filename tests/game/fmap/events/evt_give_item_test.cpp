/*
 * Runs the wait task that hands the player money, items or a whole unit, and checks the calls it
 * makes and the state of its wait. The task keeps a phase in its work: the first frame gives the
 * content and, if a message is due, moves to the phase that shows it until it closes. The fakes'
 * calls are turned into short text lines so that order and arguments are compared together. Tests
 * with several cases reset the tasks, the wait table and the call list for each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fmap/events/event_dispatch.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

class GiveItemTest : public EventFixture {
protected:
    // Guest addresses standing for the item module's routines.
    static constexpr u32 ITEM_ADD = 0x1C70100, UNIT_PARTS = 0x1C70110;

    void SetUp() override {
        EventFixture::SetUp();
        init_tasks();
        // The item routines are reached through jal instructions, so each jal is pointed at the
        // guest address where its fake sits.
        put_jal(at(E.Naibu_ItemZogen_jal), ITEM_ADD);
        put_jal(at(E.Naibu_SetStockUnitParts_jal), UNIT_PARTS);
        fake(ITEM_ADD);
        // A first argument of -1 asks for a new unit, and the answer is its number or -1 when none
        // is free. Later calls pass that number back to attach a part.
        fake(UNIT_PARTS, [this](EeCtx* c) { ret(c, arg<s32>(c, 0) == -1 ? unit : 0); });
        fake(at(E.FMAP_IventOpenBox));
        fake(at(E.EVMF_SetInsVal));
        fake(at(E.EVMF_SetMsg), [this](EeCtx* c) { ret(c, showing); });
        fake(addr_of::SNDDRV_StartSound);
    }
    // The item-giving wait as its commands register it.
    u32 give(s32 box, s32 kind, s32 what, s32 count, s32 message) {
        // The 0 before the message is the phase, which lies at work + 24. A box or message of -1
        // means there is none.
        return event_wait(c, E, 0, E.EVENT_GiveItemTask, 21,
                          {(u32)box, (u32)kind, (u32)what, (u32)count, 0, (u32)message});
    }
    // The calls to the fakes, one short line each.
    std::vector<std::string> log() const {
        std::vector<std::string> out;
        for (const FakeCall& f : calls) {
            auto n = [&](int i) { return std::to_string((s32)f.a[i]); };
            if (f.addr == ITEM_ADD) out.push_back("add " + n(0) + " " + n(1));
            else if (f.addr == UNIT_PARTS) out.push_back("unit " + n(0) + " " + n(1) + " " + n(2));
            else if (f.addr == at(E.FMAP_IventOpenBox)) out.push_back("box " + n(0));
            else if (f.addr == at(E.EVMF_SetInsVal)) out.push_back("ins " + n(0) + " " + n(1));
            else if (f.addr == addr_of::SNDDRV_StartSound) out.push_back("sound " + n(0));
            else if (f.addr == at(E.EVMF_SetMsg)) out.push_back("msg " + n(0));
        }
        return out;
    }
    s32 showing = 1, unit = 12;
};

TEST_F(GiveItemTest, MoneyIsCappedAboveAndNotBelowAndReleasedAtOnceWithoutAMessage) {
    struct Case {
        s32 money, amount, after;
    };
    // 999995 + 10 is cut to 999999, while 100 - 500 stays at -400. In the last case the 32-bit sum
    // wraps to a negative number, which is below the cap and is stored as it is.
    for (Case k : {Case{999995, 10, 999999}, Case{5, 7, 12}, Case{100, -500, -400},
                   Case{0x7FFFFFF0, 0x20, (s32)0x80000010}}) {
        init_tasks();
        clear_waits();
        calls.clear();
        GlbMoney.set(c, k.money);
        give(-1, 5, k.amount, 0, -1);
        frame();
        EXPECT_EQ(GlbMoney.get(c), k.after) << k.money << " + " << k.amount;
        EXPECT_EQ(wait_state(0), 2u);
        EXPECT_TRUE(log().empty()) << "no box, no jingle, no message";
    }
}

// The content, its insertion values and the jingle in the first frame; the
// message from the next frame on, until it has closed.
TEST_F(GiveItemTest, AnItemFromABoxThenItsMessage) {
    u32 work = give(0x107D0, 0, 0x18123, 3, 600);
    frame();
    // Box and item are taken as halfwords where they are used: 0x107D0 opens box 2000 and 0x18123
    // adds item 33059. The insertion value keeps the whole word, 98595.
    EXPECT_EQ(log(), (std::vector<std::string>{"box 2000", "ins 3 1", "add 33059 3", "ins 98595 0", "sound 267"}));
    EXPECT_EQ(rd32(c, work + 24), 1u);
    calls.clear();
    // The message is asked for again in each frame, so two frames give two identical calls; the
    // wait ends in the frame where the answer is 0.
    frame();
    frame();
    EXPECT_EQ(log(), (std::vector<std::string>{"msg 600", "msg 600"}));
    EXPECT_EQ(wait_state(0), 1u);
    showing = 0;
    frame();
    EXPECT_EQ(wait_state(0), 2u);
}

TEST_F(GiveItemTest, KindsGiveTheirContent) {
    // Template 3: body 100, parts 201 (slot 5) and 204 (slot 8), equipment 301 (index 1).
    u32 t = GlbEnemyVrekRec::at(3);
    // Position 0 is the body. Positions 2 and 5 go to unit slots 5 and 8, three higher, and
    // position 7 becomes equipment index 1; 0xFFFF marks an empty position.
    const u16 items[10] = {100, 0xFFFF, 201, 0xFFFF, 0xFFFF, 204, 0xFFFF, 301, 0xFFFF, 0xFFFF};
    for (u32 i = 0; i < 10; i++) GlbEnemyVrekRec::parts.set(c, t, i, items[i]);
    // With every position at 0xFFFF, only the body is still added; the empty parts and equipment
    // are skipped.
    u32 bare = GlbEnemyVrekRec::at(4);
    for (u32 i = 0; i < 10; i++) GlbEnemyVrekRec::parts.set(c, bare, i, 0xFFFF);
    struct Case {
        s32 kind, what, count;
        s32 unit;  // what creating a unit gives
        std::vector<std::string> log;
    };
    // Item numbers lose their high half but are not sign-extended (0x28005 gives 32773), while the
    // count keeps its sign. Kinds 6 and -1 give nothing, yet their wait still ends in the first
    // frame.
    const Case cases[] = {
        {1, 0x28005, -2, 12, {"add 32773 -2"}},
        {3, 7, 1, 12, {"add 7 1"}},
        {0, 9, 4, 12, {"add 9 4"}},  // no message: no insertion value
        {4, 3, 0, 12,
         {"add 100 1", "unit -1 9 100", "add 201 1", "unit 12 5 201", "add 204 1", "unit 12 8 204", "add 301 1",
          "unit 12 1 301"}},
        {4, 4, 0, 12, {"add 65535 1", "unit -1 9 65535"}},  // the body is given whatever it holds
        // No stock record free: the pieces are counted, none is put on a unit.
        {4, 3, 0, -1, {"add 100 1", "unit -1 9 100", "add 201 1", "add 204 1", "add 301 1"}},
        {6, 9, 4, 12, {}},
        {-1, 9, 4, 12, {}},
    };
    for (const Case& k : cases) {
        init_tasks();
        clear_waits();
        calls.clear();
        unit = k.unit;
        give(-1, k.kind, k.what, k.count, -1);
        frame();
        EXPECT_EQ(log(), k.log) << "kind " << k.kind << " of " << k.what;
        EXPECT_EQ(wait_state(0), 2u);
    }
}

TEST_F(GiveItemTest, AnUnknownKindStillOpensTheBoxAndShowsTheMessage) {
    give(2001, 9, 5, 1, 42);
    frame();
    // Nothing is added and no count is set, but the item's insertion value and the jingle still
    // come, because the message is shown regardless of the kind.
    EXPECT_EQ(log(), (std::vector<std::string>{"box 2001", "ins 5 0", "sound 267"}));
    showing = 0;
    frame();
    EXPECT_EQ(wait_state(0), 2u);
}

TEST_F(GiveItemTest, AnyOtherPhaseWaitsForEver) {
    u32 work = give(-1, 5, 10, 0, -1);
    // Phase 2 is neither giving (0) nor showing the message (1), so the task does nothing and the
    // wait stays in state 1.
    wr32(c, work + 24, 2);
    GlbMoney.set(c, 0);
    frame();
    frame();
    EXPECT_EQ(GlbMoney.get(c), 0);
    EXPECT_EQ(wait_state(0), 1u);
    EXPECT_TRUE(log().empty());
}

}  // namespace
