/*
 * Runs the routines that choose an area's background music and its map and NPC message files, with
 * small condition tables written into the emulated memory. The fixture serves the area index, the
 * area record and the event variables from fakes, so a test first writes a table, then sets the
 * variables and the map number, and last runs the routine. The music and map message routines
 * start from the area record's default and let matching table rows replace it. The NPC routine
 * instead adds an offset to its base file, and also resets an event array when its result differs
 * from the file passed in.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {

class MapBgmTest : public MapStateFixture {
protected:
    static constexpr u32 REC = TEST_DATA;
    std::map<u32, s32> vars;  // event variables by number; 0 when absent

    void SetUp() override {
        MapStateFixture::SetUp();
        // A fatal failure inside the base SetUp ends only that function, so it is checked here
        // before anything uses the fixture further.
        if (HasFatalFailure()) return;
        fake(at(M.CMMF_GetAreaRec), [](EeCtx* c) { ret(c, REC); });
        // The fake reads vars at the time of the call, so a test can change a variable between two
        // runs without installing the fake again.
        fake(dll_main_calls.EvtGetHensu.addr, [this](EeCtx* c) {
            auto v = vars.find(arg(c, 0));
            ret(c, v == vars.end() ? 0 : v->second);
        });
        area(0);
    }
    // The current area index and the area record's defaults.
    void area(s32 index, s16 bgm = 40, s16 msg = 500, s16 npc = -1) {
        // The index is captured by value because the fake is called after this function has
        // returned; a reference would dangle.
        fake(at(M.CMMF_GetAreaIndex), [=](EeCtx* c) { ret(c, index); });
        CMMF_AreaRec::bgm.set(c, REC, bgm);
        CMMF_AreaRec::msg_file.set(c, REC, msg);
        CMMF_AreaRec::npc_msg_file.set(c, REC, npc);
    }
    // Writes signed halfwords one after another from the start of the table. Nothing is cleared
    // behind them, so the list must bring its own end mark.
    void halves(const Off& table, std::initializer_list<s16> v) {
        u32 a = at(table);
        for (s16 x : v) wr16(c, a, (u16)x), a += 2;
    }
};

TEST_F(MapBgmTest, MusicRecordsOfTheAreaAndDefaultTheLastHoldingWins) {
    halves(M.CMMF_BgmCondTbl, {-1});
    EXPECT_EQ(run(M.CMMF_GetAreaBgm, {0, 0}), 40);  // an empty table leaves the default

    // A row holds the area, the default it applies to, the type, the music, the type's own values
    // and a closing -1. One more -1 in place of an area ends the table.
    halves(M.CMMF_BgmCondTbl, {
                                  0, 40, 0, 41, 10, -1,         // story >= 10
                                  0, 40, 1, 42, 100, 120, -1,   // map 100..120
                                  0, 40, 2, 43, 7, 130, 9, -1,  // map 7, 130 or 9
                                  0, 40, 3, 44, -1,             // mode 1 and the vehicle bit
                                  0, 40, 0, -1,                 // no music: sets nothing
                                  1, 40, 0, 50, 0, -1,          // another area
                                  0, 41, 0, 51, 0, -1,          // another default
                                  0, 40, 9, 52, -1,             // no such type
                                  -1,
                              });
    // Story 10 on map 120 matches the first row (41) and then the second (42), and the later one
    // stays. With story 50, map 110, the 0x80 bit and mode 1, the fourth row overrides both with
    // 44; 0x7F lacks that bit and leaves 40.
    struct Case {
        s32 story;
        u16 map;
        u8 vehicle;
        u32 mode;
        s32 want;
    } cases[] = {
        {9, 99, 0, 0, 40},      {10, 99, 0, 0, 41},    {10, 120, 0, 0, 42}, {0, 100, 0, 0, 42},
        {0, 121, 0, 0, 40},     {0, 130, 0, 0, 43},    {50, 9, 0, 0, 43},   {0, 99, 0x80, 0, 40},
        {0, 99, 0x80, 1, 44},   {50, 110, 0x80, 1, 44}, {0, 99, 0x7F, 1, 40},
    };
    for (const Case& k : cases) {
        vars[6] = k.story;
        GlbMapNo.set(c, k.map);
        GlbVehicle.set(c, k.vehicle);
        EXPECT_EQ(run(M.CMMF_GetAreaBgm, {0, k.mode}), k.want) << k.story << " " << k.map << " " << k.mode;
    }
}

TEST_F(MapBgmTest, DungeonAreasNineToTwelvePlayTwentyTwoWhileTheirVariableReadsMinusOne) {
    // The row applies from story 0 and variable 6 is absent, so it reads 0 and matches. Any run
    // the special rule does not take over therefore gives 41, which tells the two apart.
    halves(M.CMMF_BgmCondTbl, {9, 40, 0, 41, 0, -1, -1});
    area(9);
    vars[9] = -1;
    EXPECT_EQ(run(M.CMMF_GetAreaBgm, {2, 0}), 22);
    EXPECT_EQ(run(M.CMMF_GetAreaBgm, {0, 0}), 41);  // only dungeons
    vars[9] = 0;
    EXPECT_EQ(run(M.CMMF_GetAreaBgm, {2, 0}), 41);
    area(12);
    vars[12] = -1;
    EXPECT_EQ(run(M.CMMF_GetAreaBgm, {2, 0}), 40);  // area index 12 is beyond the rule
}

TEST_F(MapBgmTest, MapMessageFileRecordsOfTheDefault) {
    // This table ends with 0, while -1 only closes a row.
    halves(M.CMMF_MsgFileCondTbl, {0});
    EXPECT_EQ(run(M.CMMF_GetMsgFileNo, {0}), 500);

    halves(M.CMMF_MsgFileCondTbl, {
                                      500, 0, 510, 40, -1,                   // story >= 40
                                      500, 4, 520, 200, 210, 10, 20, 30, -1,  // map 200..210, by story
                                      500, 1, 530, 300, 300, -1,             // map 300
                                      500, 0, -1,                            // no file
                                      501, 0, 540, 0, -1,                    // another default
                                      500, 7, 550, -1,                       // no such type
                                      0,
                                  });
    // In the type 4 row the file is 520 plus the position of the last story threshold reached:
    // story 25 passes 10 and 20 and gives 521, 45 gives 522, and 5 passes none and leaves 500.
    struct Case {
        s32 story;
        u16 map;
        s32 want;
    } cases[] = {{39, 100, 500}, {40, 100, 510}, {25, 205, 521}, {5, 205, 500},  {45, 205, 522},
                 {10, 200, 520}, {0, 300, 530},  {45, 300, 530}, {45, 211, 510}};
    for (const Case& k : cases) {
        vars[6] = k.story;
        GlbMapNo.set(c, k.map);
        EXPECT_EQ(run(M.CMMF_GetMsgFileNo, {0}), k.want) << k.story << " " << k.map;
    }
}

TEST_F(MapBgmTest, NpcMessageFileByStoryOrVariable28) {
    u32 sets = 0, value = 0;
    // The array must be filled in index order from 0, so the running count doubles as the expected
    // index.
    fake(dll_main_calls.EvtSetHairetsu.addr, [&](EeCtx* c) {
        EXPECT_EQ(arg(c, 0), 95u);
        EXPECT_EQ(arg(c, 1), sets);
        sets++, value = arg(c, 2);
    });
    wr32(c, at(M.CMMF_MapKind), 1);
    // Area index 1's rows: story thresholds (one skipped) and variable 28 values.
    halves(M.CMMF_NpcMsgStoryTbl, {0, 0, 0, 0, 0, 0, 10, -1, 30, 40, 50, 60});
    // Rows are six values long, so area index 1 starts at the seventh. The offset is the position
    // of the first match: 8 stands at positions 1 and 3 and gives 1, while 9 is not found and
    // gives 0.
    halves(M.CMMF_NpcMsgVar28Tbl, {0, 0, 0, 0, 0, 0, 3, 8, 5, 8, 1, 2});
    struct Case {
        s16 base;
        u16 map;
        s32 story, v28, want;
    } cases[] = {
        {25659, 80, 45, 0, 25665 + 3}, {25659, 91, 45, 0, 25659 + 3}, {25659, 77, 10, 0, 25665},
        {25659, 90, 11, 0, 25665},     {100, 10, 61, 0, 105},         {100, 10, 0, 0, 100},
        {25719, 10, 61, 8, 25719 + 1}, {25719, 10, 61, 9, 25719},
    };
    for (const Case& k : cases) {
        area(1, 40, 500, k.base);
        GlbMapNo.set(c, k.map);
        vars[6] = k.story, vars[28] = k.v28;
        sets = 0;
        // Passing -1 as the previous file makes the result count as new, which rewrites all 256
        // array entries with the offset.
        EXPECT_EQ(run(M.CMMF_GetNpcMsgFileNo, {0, (u32)-1}), k.want) << k.base << " " << k.map;
        EXPECT_EQ(sets, 256u);
        EXPECT_EQ(value, (u32)(k.want - (k.base == 25659 && k.map <= 90 ? 25665 : k.base)));
        sets = 0;
        EXPECT_EQ(run(M.CMMF_GetNpcMsgFileNo, {0, (u32)k.want}), k.want);
        EXPECT_EQ(sets, 0u);  // its own last result resets nothing
    }
    area(1, 40, 500, -1);
    EXPECT_EQ(run(M.CMMF_GetNpcMsgFileNo, {0, 7}), -1);
    EXPECT_EQ(sets, 0u);
}

TEST_F(MapBgmTest, AnAreaBeyondTheTableHasNoNpcRowsAndStops) {
    // Fourteen rows make 13 the last valid index; 14 and -1 must stop the game instead of reading
    // outside the table.
    fmap_map_state.CMMF_TownAreaTbl_rows.off = 14;
    wr32(c, at(M.CMMF_MapKind), 1);
    area(13, 40, 500, 100);
    EXPECT_NO_THROW(run(M.CMMF_GetNpcMsgFileNo, {0, 100}));
    for (s32 index : {14, -1}) {
        area(index, 40, 500, 100);
        EXPECT_THROW(run(M.CMMF_GetNpcMsgFileNo, {0, 100}), GameStop) << index;
    }
}

}  // namespace
