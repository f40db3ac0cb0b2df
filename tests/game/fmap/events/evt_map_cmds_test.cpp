/*
 * Checks the event commands for doors, elevators, item boxes, map changes and battles. Simple ones
 * are compared by the calls and waits they produce; the others are judged by the game data they
 * write. Map changes and battles share one request: a command fills in the details and a kind
 * number, and the request flag is set to 1. The tests clear that flag before a command that is
 * expected to set it, so a leftover request cannot pass for a new one.
 */
#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_cmd_fixture.h"

namespace {
using EL = EventLayout;
using B = GlbBattleSetup;

class MapCmdTest : public EventCmdFixture {
protected:
    static constexpr u32 FLOOR_LIST_OPEN = TEST_DATA + 0x2000;  // the floor list's module, bound at load
    static constexpr u32 BOX_REC = TEST_DATA + 0x100;
    static constexpr s16 NO_AREA_TEAM = 99;
    void SetUp() override {
        EventCmdFixture::SetUp();
        if (HasFatalFailure()) return;
        // The floor list is called through a jal in guest code, so the jal is pointed at an
        // address the fixture can watch.
        put_jal(at(E.EVENT_FloorList_Open_jal), FLOOR_LIST_OPEN);
        watch({on_addr(FLOOR_LIST_OPEN), on(&EL::FMAP_IventMoveElevator), on(&EL::FMAP_IventOpenDoor),
               on(&EL::FMAP_IventCloseDoor), on(&EL::MMSF_MapNameStart), on(&EL::FMAP_DisebleKorijyon),
               on_addr(dll_main_calls.EvtSetHairetsu.addr), on(&EL::CMMF_DoEvent_CheckItemBox),
               on(&EL::FMAP_IventChk), on(&EL::FMAP_EncountTeam), on(&EL::FMAP_GetPlayerTikei)});
        fake(at(E.CMMF_DoEvent_CheckItemBox), [](EeCtx* c) { ret(c, BOX_REC); });
        // Enemies 100 + team .. 104 + team, and terrain 9 under the player;
        // team 99 has no encounter area under the player.
        fake(at(E.FMAP_EncountTeam), [](EeCtx* c) {
            // Answers 0 without touching the record, as the battle command must then not use any
            // enemy numbers from it.
            if (arg<s16>(c, 0) == NO_AREA_TEAM) return ret(c, 0);
            // The five enemy numbers are halfwords from +2 of the caller's record; team 3 gives
            // 103 to 107.
            for (u32 i = 0; i < 5; i++) wr16(c, arg(c, 1) + 2 + 2 * i, (u16)(100 + arg<s16>(c, 0) + (s32)i));
            ret(c, 1);
        });
        fake(at(E.FMAP_GetPlayerTikei), [](EeCtx* c) { ret(c, 9); });
    }
};

TEST_F(MapCmdTest, FieldEventsAndTheFloorListAsTheirTableSays) {
    // The floor list gets its operand as a whole word, while the elevator and the doors cut theirs
    // to a halfword, so 0x10005 arrives there as 5.
    const Case cases[] = {
        {"command 21: the floor list, then its wait",
         &EL::EVENT_funcM_7f8,
         {0x10005},
         {{on_addr(FLOOR_LIST_OPEN), {0x10005, 3}}},
         {{&EL::EVENT_WaitFloorListTask, true, {21, 0}}}},
        {"elevator", &EL::EVENT_funcM_850, {0x10005}, {{on(&EL::FMAP_IventMoveElevator), {5}}}},
        {"open a door", &EL::EVENT_funcM_f60, {0x10005}, {{on(&EL::FMAP_IventOpenDoor), {5}}}},
        {"close a door", &EL::EVENT_funcM_f84, {0x10005}, {{on(&EL::FMAP_IventCloseDoor), {5}}}},
        {"map-name banner", &EL::EVENT_funcM_1014, {}, {{on(&EL::MMSF_MapNameStart), {}}}},
        {"player collision off", &EL::EVENT_funcM_16e4, {}, {{on(&EL::FMAP_DisebleKorijyon), {}}}},
    };
    for (const Case& k : cases) run_case(k);
}

// Box n from 2000 owns element (n - 2000) % 256 of array 96, 97 or 98 (all
// boxes past 2511 in 98); a box below 2000 marks nothing and is still
// given.
TEST_F(MapCmdTest, ItemBoxesMarkTheirFlagAndStartTheGiveItemTask) {
    // The record's fields are narrower than the task's words and are sign-extended on the way:
    // 0xFE becomes -2, 0x8001 becomes -0x7FFF, and a message of 0xFFFF becomes -1, which the
    // give-item task takes as no message.
    wr8(c, BOX_REC + 2, 0xFE);     // content kind, s8
    wr16(c, BOX_REC + 4, 0x8001);  // item, s16
    wr16(c, BOX_REC + 6, 6);
    wr16(c, BOX_REC + 8, 0xFFFF);  // no message
    struct Row {
        s32 box;
        s32 array, element;  // array 0: no flag
    };
    // Box 2600 is 600 past the first one: 600 / 256 would give the third array, 98, and 600 % 256
    // is element 88. Boxes 2255 and 2256 sit on either side of the step from array 96 to 97.
    for (Row r : {Row{2000, 96, 0}, Row{2255, 96, 255}, Row{2256, 97, 0}, Row{2600, 98, 88}, Row{1999, 0, 0}}) {
        std::vector<Call> want;
        // The flag is expected before the box record is looked up, since the calls are compared in
        // order.
        if (r.array) want.push_back({on_addr(dll_main_calls.EvtSetHairetsu.addr), {r.array, r.element, 1}});
        want.push_back({on(&EL::CMMF_DoEvent_CheckItemBox), {r.box}});
        run_case({"box " + std::to_string(r.box), &EL::EVENT_funcM_e7c, {r.box}, want,
                  {{&EL::EVENT_GiveItemTask, true,
                    {35, 0, (u32)r.box, (u32)-2, (u32)-0x7FFF, 6, 0, (u32)-1}}}});
    }
}

TEST_F(MapCmdTest, AnAreaChangeIsAskedOnlyForAPendingFieldEvent) {
    GlbMapNo.set(c, 0x55);
    s32 pending = 0;
    // The record is filled in even when the answer is 0, so the return value alone has to keep the
    // command from copying it.
    fake(at(E.FMAP_IventChk), [&pending](EeCtx* c) {
        u32 rec = arg(c, 0);
        wr16(c, rec + 6, 0x123);
        wr16(c, rec + 8, 2900);
        for (u32 i = 0; i < 6; i++) wr32(c, rec + 12 + 4 * i, 0x3F800000 + i);
        ret(c, pending);
    });
    table(40, E.EVENT_funcM_1204);
    command(40, {});
    // Without a pending event neither the map number nor the request flag may change.
    EXPECT_EQ(GlbMapNo.get(c), 0x55u);
    EXPECT_EQ(GlbMapChangeReq.get(c), 0u);

    pending = 1;
    command(40, {});
    EXPECT_EQ(GlbMapNo.get(c), 0x123u);
    EXPECT_EQ(GlbMapChangeKind.get(c), 2u);
    EXPECT_EQ(GlbMapEntryNo.get(c), 2900u);
    EXPECT_EQ(GlbMapEntranceNo.get(c), 2900);
    // The position words are compared as raw bits, which shows that they are copied without
    // conversion.
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(rd32(c, GlbMapPos.addr + 4 * i), 0x3F800000 + i);
    EXPECT_EQ(GlbMapChangeReq.get(c), 1u);
}

// The kept entry point follows only entry points 2800..3763.
TEST_F(MapCmdTest, MapChangesAndRequestsWriteTheChangeRequest) {
    struct Row {
        s32 entry, selector;
        u8 kind;
        s16 kept;
    };
    table(40, E.EVENT_funcM_129c);
    // The rows sit just inside and just outside both ends of the range; outside it the kept entry
    // point stays at the 7 set below. Selector 0 gives kind 3, and the other selectors tried, 1
    // and 5, give kind 2.
    for (Row r : {Row{2799, 0, 3, 7}, Row{2800, 1, 2, 2800}, Row{3763, 0, 3, 3763}, Row{3764, 5, 2, 7}}) {
        SCOPED_TRACE(r.entry);
        GlbMapEntranceNo.set(c, 7);
        GlbMapChangeReq.set(c, 0);
        // Map and entry carry extra high bits that must be dropped: 0x10010 is map 0x10.
        command(40, {0x10010, 0x10000 + r.entry, r.selector});
        EXPECT_EQ(GlbMapNo.get(c), 0x10u);
        EXPECT_EQ(GlbMapEntryNo.get(c), (u16)r.entry);
        EXPECT_EQ(GlbMapEntranceNo.get(c), r.kept);
        EXPECT_EQ(GlbMapChangeKind.get(c), r.kind);
        EXPECT_EQ(GlbMapChangeReq.get(c), 1u);
    }
    // These two commands take no operands and differ only in the kind of change they ask for.
    for (auto [label, kind] : {std::pair{&EL::EVENT_funcM_1474, 1u}, std::pair{&EL::EVENT_funcM_1498, 6u}}) {
        GlbMapChangeReq.set(c, 0);
        table(40, E.*label);
        command(40, {});
        EXPECT_EQ(GlbMapChangeKind.get(c), kind);
        EXPECT_EQ(GlbMapChangeReq.get(c), 1u);
    }
}

TEST_F(MapCmdTest, BattlesSetTheTeamsEnemiesAndTheStage) {
    u32 tbl = at(E.EVENT_EncountTbl);
    // An entry is 4 bytes: a signed halfword key, then the team as a halfword.
    auto entry = [&](u32 i, s16 key, s16 team) { wr16(c, tbl + 4 * i, (u16)key), wr16(c, tbl + 4 * i + 2, (u16)team); };
    // Fills all 324 entries with a key that no row asks for, so a match can come only from the
    // four entries set next. They cover the first and last positions and a key that occurs twice.
    for (u32 i = 0; i < 324; i++) entry(i, 1000, 0);
    entry(0, 3, 11);
    entry(10, -2, 12);
    entry(11, -2, 13);
    entry(323, 50, 14);
    struct Row {
        const char* name;
        const Off EventLayout::* label;
        s32 op0, stage;
        s32 team;  // -1 no battle
        u8 ground;
    };
    // The first command names its team directly, as a halfword; the second looks its operand up as
    // a key. Keys are sign-extended before the comparison, so the entry for -2 does not match
    // 0xFFFE, which is 65534 as a 32-bit operand. A stage of 0x105 is stored as 5, and -1 takes
    // terrain 9.
    const Row rows[] = {
        {"a team at stage 5", &EL::EVENT_funcM_1310, 0x10003, 5, 3, 5},
        {"stage -1 is the terrain under the player", &EL::EVENT_funcM_1310, 3, -1, 3, 9},
        {"a stage's low 8 bits", &EL::EVENT_funcM_1310, 3, 0x105, 3, 5},
        {"no encounter area under the player: no team, no battle", &EL::EVENT_funcM_1310, NO_AREA_TEAM, 5, -1, 0},
        {"the first entry", &EL::EVENT_funcM_1388, 3, 4, 11, 4},
        {"the first of two entries with a key", &EL::EVENT_funcM_1388, -2, 4, 12, 4},
        {"the last entry", &EL::EVENT_funcM_1388, 50, -1, 14, 9},
        {"a key compared as 32 bits", &EL::EVENT_funcM_1388, 0xFFFE, 4, -1, 0},
        {"a key no entry holds", &EL::EVENT_funcM_1388, 77, 4, -1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Fills the battle setup with a marker, so a stage byte still at 0xEE shows that a refused
        // battle did not write it.
        for (u32 i = 0; i < 14; i++) wr8(c, B::ADDR + i, 0xEE);
        GlbMapChangeReq.set(c, 0);
        GlbMapChangeKind.set(c, 0);
        table(40, E.*r.label);
        command(40, {r.op0, r.stage});
        if (r.team < 0) {
            EXPECT_EQ(B::stage.get(c, B::ADDR), 0xEEu);
            EXPECT_EQ(GlbMapChangeReq.get(c), 0u);
            continue;
        }
        EXPECT_EQ(B::stage.get(c, B::ADDR), r.ground);
        EXPECT_EQ(B::kind.get(c, B::ADDR), 1u);
        // For the first table entry the team is 11, so the enemies must be 111 to 115, in the
        // order the encounter routine wrote them.
        for (u32 i = 0; i < 5; i++) EXPECT_EQ(B::enemyNo.get(c, B::ADDR, i), (u16)(100 + r.team + (s32)i));
        EXPECT_EQ(B::escapeLock.get(c, B::ADDR), 1u);
        EXPECT_EQ(GlbMapChangeKind.get(c), 4u);
        EXPECT_EQ(GlbMapChangeReq.get(c), 1u);
    }
}

}  // namespace
