#include <gtest/gtest.h>

#include <vector>

#include "game/dll_main_calls.h"
#include "game/main/core/evt.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {

class EvtWorldCmdTest : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        b3d_fakes();
        fake(at(E.EVENT_DebugPrint));
    }
    // Command n reaches `label` and runs with these operands.
    void issue(const Off& label, std::initializer_list<s32> ops, u32 n = 60) {
        table(n, label);
        command(n, ops);
    }
};

TEST_F(EvtWorldCmdTest, EachHandlerCallsItsServiceWithItsOperandsAtTheirWidths) {
    const u32 inn = 0x1C70000;
    wr32(c, at(E.TownNaibu_ShukuhakuShuri_jal), 0x0C000000 | (inn >> 2));
    struct Row {
        const Off& label;
        std::vector<s32> ops;
        u32 service;
        std::vector<s64> a;
        std::vector<float> f;
    };
    const std::vector<Row> rows = {
        {E.EVENT_funcM_1f30, {0x18001, -20}, at(E.FMAP_worldMoveLimit), {-0x7FFF}, {-20.0f}},
        {E.EVENT_funcM_1f5c, {}, at(E.FMAP_worldMoveLimitCancel), {}, {}},
        {E.EVENT_funcM_2540, {0x10005}, at(E.FMAP_worldTimeLimit), {5}, {}},
        {E.EVENT_funcM_255c, {}, at(E.FMAP_worldTimeLimitCancel), {}, {}},
        {E.EVENT_funcM_2018, {100000}, dll_main_calls.EVTHI_SetSleepCnt.addr, {100000}, {}},
        {E.EVENT_funcM_2d40, {-3}, at(E.lf_make_for_event_btl), {-3}, {}},
        {E.EVENT_funcM_1fa0, {0x1FF, 0x80, 0x17F}, at(E.FMAP_CameraClearColor), {0xFF, 0x80, 0x7F}, {}},
        {E.EVENT_funcM_1ff0, {9}, at(E.EVMF_SetTrigger), {0, 0}, {}},
        {E.EVENT_funcM_2524, {}, inn, {0}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label.name);
        fake(r.service);
        calls.clear();
        table(60, r.label);
        u32 a = OPERANDS;
        for (s32 v : r.ops) wr32(c, a, (u32)v), a += 4;
        run(E.EVENT_funcM, {60, OPERANDS, (u32)r.ops.size()});
        auto got = calls_to(r.service);
        ASSERT_EQ(got.size(), 1u);
        for (size_t i = 0; i < r.a.size(); i++) EXPECT_EQ((s64)got[0].a[i], r.a[i]) << "a" << i;
        for (size_t i = 0; i < r.f.size(); i++) EXPECT_EQ(got[0].f[i], r.f[i]) << "f" << i;
        // One silent print first, of the operands as whole words.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].addr, at(E.EVENT_DebugPrint));
        for (size_t i = 0; i < r.ops.size(); i++) EXPECT_EQ((u32)calls[0].a[1 + i], (u32)r.ops[i]);
    }
    EXPECT_EQ(wait_state(0), 0u);  // none of them waits
    // The clear colour also went into the field camera's slot, and the
    // trigger request holds the value.
    EXPECT_EQ(rd8(c, camera(3) + 76), 0xFF);
    EXPECT_EQ(rd8(c, camera(3) + 77), 0x80);
    EXPECT_EQ(rd8(c, camera(3) + 78), 0x7F);
    EXPECT_EQ(rd32(c, at(E.EVENT_MsgTriggerReq)), 9u);
}

TEST_F(EvtWorldCmdTest, VisitAndTownBitsTakeTheBitModulo32) {
    struct Case {
        const Off& label;
        std::vector<s32> ops;
        u32 mark, place, town;  // the words after, from 0, 0x0F0F0F0F, 0xFFFFFFFF
    };
    const Case cases[] = {
        {E.EVENT_funcM_20cc, {1, 0, 20}, 0x00100000, 0x0F0F0F0F, 0xFFFFFFFF},  // word 0: field areas
        {E.EVENT_funcM_20cc, {-7, 1, 33}, 0, 0x0F0F0F0F, 0xFFFFFFFF},          // bit 33 is bit 1, set already
        {E.EVENT_funcM_20cc, {0, 2, 33}, 0, 0x0F0F0F0D, 0xFFFFFFFF},           // cleared
        {E.EVENT_funcM_2188, {0, 52}, 0, 0x0F0F0F0F, 0xFFEFFFFF},
        {E.EVENT_funcM_21ec, {}, 0, 0x0F0F0F0F, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.label.name << " " << (k.ops.empty() ? 0 : k.ops.back()));
        GlbFGMapMarkBits.set(c, 0);
        GlbFGMapPlaceBits.set(c, 0x0F0F0F0F);
        GlbTownSelectBits.set(c, 0xFFFFFFFF);
        table(60, k.label);
        u32 a = OPERANDS;
        for (s32 v : k.ops) wr32(c, a, (u32)v), a += 4;
        run(E.EVENT_funcM, {60, OPERANDS, (u32)k.ops.size()});
        EXPECT_EQ(GlbFGMapMarkBits.get(c), k.mark);
        EXPECT_EQ(GlbFGMapPlaceBits.get(c), k.place);
        EXPECT_EQ(GlbTownSelectBits.get(c), k.town);
    }
    // Cleared and then restored: exactly the visited field areas again.
    GlbFGMapMarkBits.set(c, 0x00002405);
    GlbTownSelectBits.set(c, 0xFFFF0000);
    issue(E.EVENT_funcM_21ec, {});
    issue(E.EVENT_funcM_2208, {});
    EXPECT_EQ(GlbTownSelectBits.get(c), 0x00002405u);
}

TEST_F(EvtWorldCmdTest, ARoomOfADungeonAreaIsMarkedVisitedInsideTheBitsOnly) {
    u16 area = 0, room = 0;
    fake(at(E.FMAP_getMapAreaNo), [&area, &room](EeCtx* c) {
        st<u16>(c, arg(c, 1), area);
        st<u16>(c, arg(c, 2), room);
    });
    struct Case {
        u16 area, room;
        u32 place;  // GlbFGMapPlaceBits after, from 0
        u32 word, bit;  // the room word and bit set, or word 99: none
    };
    const Case cases[] = {
        {2, 33, 1u << 1, 4, 0},      // area 2, room 33: bit 1, word 1 of the area's three
        {1, 1, 1u << 0, 0, 0},
        {27, 96, 1u << 26, 80, 31},  // the last area's last room
        {0, 5, 0, 99, 0},            // area 0: nothing
        {28, 5, 0, 99, 0},
        {3, 0, 0, 99, 0},            // room 0
        {3, 97, 0, 99, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "area " << k.area << " room " << k.room);
        area = k.area, room = k.room;
        GlbFGMapPlaceBits.set(c, 0);
        for (u32 w = 0; w < 81; w++) GlbMapVisitBits.set(c, w, 0);
        calls.clear();
        issue(E.EVENT_funcM_2dc0, {0x1FFFF});
        auto looked = calls_to(at(E.FMAP_getMapAreaNo));
        ASSERT_EQ(looked.size(), 1u);
        EXPECT_EQ((s64)looked[0].a[0], -1);  // the map number as s16
        EXPECT_EQ(looked[0].a[3], 0u);       // no kind asked for
        EXPECT_EQ(GlbFGMapPlaceBits.get(c), k.place);
        for (u32 w = 0; w < 81; w++) EXPECT_EQ(GlbMapVisitBits.get(c, w), w == k.word ? 1u << k.bit : 0u) << w;
    }
    EXPECT_EQ(GlbMapVisitBits.at(4), 0x1FFFB34u + 12 + 4);
}

// The sleep reaches the event driver's own routine, which has no guest
// address, as the program's call table holds it.
TEST_F(EvtWorldCmdTest, TheSleepSetsTheDriversCounterThroughTheCallTable) {
    dll_main_calls.EVTHI_SetSleepCnt = dll_main_call_defaults.EVTHI_SetSleepCnt;
    EVTHI_SleepCnt.set(c, 0);
    issue(E.EVENT_funcM_2018, {45});
    EXPECT_EQ(EVTHI_SleepCnt.get(c), 45);
}

TEST_F(EvtWorldCmdTest, MapExitRequestAndWorldPosition) {
    issue(E.EVENT_funcM_1f78, {});
    issue(E.EVENT_funcM_1f78, {});
    EXPECT_EQ(GlbMapChangeKind.get(c), 5);
    EXPECT_EQ(GlbMapChangeReq.get(c), 1);
    put_f(GlbShipPlace.addr, {7.5f, 8.5f, 9.5f, 10.5f});
    issue(E.EVENT_funcM_24f4, {100, -50});
    EXPECT_EQ(GlbShipPlace.get(c, 0), 100.0f);  // by value, not by bits
    EXPECT_EQ(GlbShipPlace.get(c, 1), 8.5f);
    EXPECT_EQ(GlbShipPlace.get(c, 2), -50.0f);
    EXPECT_EQ(GlbShipPlace.get(c, 3), 10.5f);
}

}  // namespace
