/*
 * Tests the lookup and preparation routines behind map events one at a time, on small tables
 * written into emulated memory. The fixture holds the event variables and arrays on the host side,
 * and its helpers build talk tables and item box rows in areas that do not overlap. A test writes
 * the rows, runs a routine and reads its answer and output halfwords back. Rows for another map,
 * closing rows and absent tables are placed so that a search that goes too far gives a wrong
 * answer.
 */
#include <gtest/gtest.h>

#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {

class EventRoutinesTest : public MapStateFixture {
protected:
    static constexpr u32 TABLES = TEST_DATA, OUT = TEST_DATA + 0x1000, ROWS = TEST_DATA + 0x2000;
    void SetUp() override {
        MapStateFixture::SetUp();
        host_event_vars();
        // With all six table pointers at zero, a test sees only the tables it writes itself.
        for (u32 t = 0; t < 6; t++) wr32(c, at(M.CMMF_TalkTable) + 4 * t, 0);
    }
    struct Row {
        s16 id;
        u16 map;
        s8 sub, turn;
        u16 param;
    };
    // Talk table t: the rows and the closing row.
    void talk_table(u32 t, std::initializer_list<Row> rows) {
        // Tables lie 0x100 bytes apart and a row takes 8, so a table holds at most 31 rows and its
        // closing row before it runs into the next.
        u32 a = TABLES + 0x100 * t;
        wr32(c, at(M.CMMF_TalkTable) + 4 * t, a);
        for (const Row& r : rows) {
            wr16(c, a, (u16)r.id), wr16(c, a + 2, r.map), wr8(c, a + 4, (u8)r.sub), wr8(c, a + 5, (u8)r.turn);
            wr16(c, a + 6, r.param);
            a += 8;
        }
        wr16(c, a, 0xFFFF);
    }
    // CMMF_FindTalkEntry (id, four outputs, table); the outputs are set to
    // 0xEEEE first.
    s32 find_talk(s32 id, s32 table) {
        for (u32 k = 0; k < 4; k++) wr16(c, OUT + 2 * k, 0xEEEE);
        return run(M.CMMF_FindTalkEntry, {(u32)id, OUT, OUT + 2, OUT + 4, OUT + 6, (u32)table});
    }
    std::vector<u16> outputs() { return {rd16(c, OUT), rd16(c, OUT + 2), rd16(c, OUT + 4), rd16(c, OUT + 6)}; }
    // The item box rows of the message file, by box id.
    void boxes(std::initializer_list<s16> ids) {
        u32 a = ROWS;
        for (s16 id : ids) wr16(c, a, (u16)id), a += 12;
        u32 n = (u32)ids.size();
        // The count is captured by value because the fake is called after this helper has
        // returned. The caller may pass no address for the count.
        fake(at(M.EVMF_GetItemBoxInfo), [n](EeCtx* c) {
            if (arg(c, 0)) wr32(c, arg(c, 0), n);
            ret(c, ROWS);
        });
    }
};

TEST_F(EventRoutinesTest, PreparationMarksObjectSubjectsButNeverTheShip) {
    s32 id_kind = 2;
    fake(at(M.FMAP_ChkID), [&](EeCtx* c) { ret(c, id_kind); });
    struct Case {
        const Off* routine;
        s32 id, kind;
        bool moves;
        s32 flag;
    } cases[] = {
        {&M.CMMF_EventPrepTouch, 2900, 2, true, 1},  {&M.CMMF_EventPrepTouch, 1500, 1, false, 1},
        {&M.CMMF_EventPrepExamine, 2900, 2, true, 0}, {&M.CMMF_EventPrepExamine, 740, 2, false, 0},
        {&M.CMMF_EventPrepExamine, 741, 2, false, 0},
    };
    for (const Case& k : cases) {
        u32 w = main_work();
        // Subjects 740 and 741 are also given kind 2, so only their numbers can keep the flag
        // 0x100000 clear.
        id_kind = k.kind;
        vars.clear();
        EXPECT_EQ(run(*k.routine, {w, (u32)k.id}), 2);
        EXPECT_EQ((CMMF_MainWork::flags.get(c, w) & 0x100000) != 0, k.moves) << k.id;
        EXPECT_EQ(vars[0], k.id);
        EXPECT_EQ(vars[1], k.flag) << k.id;
    }
    EXPECT_EQ(run(M.CMMF_EventPrepTalk, {0xFFFF}), 2);  // the id is the low halfword, signed
    EXPECT_EQ(vars[0], -1);
    EXPECT_EQ(vars[1], 1);
}

TEST_F(EventRoutinesTest, TalkSearchSkipsOtherMapsAndSetsTheKindByTable) {
    GlbMapNo.set(c, 30);
    // Row 0 has the right id but map 31, so the search must go on to row 1. Its turn mode -2 is a
    // signed byte and comes out widened to 0xFFFE.
    talk_table(0, {{100, 31, 0, 0, 1}, {100, 30, 0, -2, 7}});
    EXPECT_EQ(find_talk(100, -1), 1);
    EXPECT_EQ(outputs(), (std::vector<u16>{0, 1, 7, 0xFFFE}));  // kind, row, parameter, turn mode

    talk_table(0, {});
    // In table 1 the third field decides the kind: 0 gives kind 2 and 3 gives kind 1. In table 4
    // the id decides: 200 gives kind 4 and 2700 gives kind 5.
    talk_table(1, {{100, 30, 0, 0, 1}, {101, 30, 3, 0, 2}});
    talk_table(4, {{200, 30, 0, 0, 3}, {2700, 30, 0, 0, 4}});
    talk_table(5, {{2750, 30, 0, 0, 5}});
    struct Case {
        s32 id, table;
        u16 kind;
    } cases[] = {{100, -1, 2}, {101, 1, 1}, {200, -1, 4}, {2700, 4, 5}, {2750, 5, 5}};
    for (const Case& k : cases) {
        EXPECT_EQ(find_talk(k.id, k.table), 1) << k.id;
        EXPECT_EQ(rd16(c, OUT), k.kind) << k.id;
    }
    EXPECT_EQ(find_talk(100, 2), 0);  // only the given table
    wr32(c, at(M.CMMF_TalkTable) + 4, 0);
    EXPECT_EQ(find_talk(100, -1), 0);  // an absent table
}

TEST_F(EventRoutinesTest, ANearIdInTheDungeonTableFallsBackToTableZero) {
    GlbMapNo.set(c, 30);
    // Id 300 is in the dungeon table, but unlike 2750 it is not accepted there; the search starts
    // again in table 0, which has only 301 at first.
    talk_table(5, {{300, 30, 0, 9, 55}});
    talk_table(0, {{301, 30, 0, 0, 1}});
    EXPECT_EQ(find_talk(300, 5), 0);
    // The dungeon row's outputs stay; the kind is never written.
    EXPECT_EQ(outputs(), (std::vector<u16>{0xEEEE, 0, 55, 9}));
    talk_table(0, {{301, 30, 0, 0, 1}, {300, 30, 0, 1, 66}});
    EXPECT_EQ(find_talk(300, 5), 1);
    EXPECT_EQ(outputs(), (std::vector<u16>{0, 1, 66, 1}));
    // An id the dungeon table lacks looks in table 0 as well.
    EXPECT_EQ(find_talk(301, 5), 1);
}

TEST_F(EventRoutinesTest, SysMenuSearch) {
    u32 t = at(M.CMMF_SysMenuTable);
    auto row = [&](u32 i, s16 id, u16 a, u16 b, u16 d) {
        wr16(c, t + 8 * i, (u16)id), wr16(c, t + 8 * i + 2, a), wr16(c, t + 8 * i + 4, b), wr16(c, t + 8 * i + 6, d);
    };
    // Ids 1256 and 1260 have rows and are still refused, and 600 stands behind the closing row.
    row(0, 1256, 1, 1, 1), row(1, 1260, 1, 1, 1), row(2, 500, 11, 22, 33), row(3, -1, 0, 0, 0), row(4, 600, 1, 1, 1);
    auto find = [&](s32 id) { return run(M.CMMF_FindSysMenuEntry, {(u32)id, OUT, OUT + 2, OUT + 4}); };
    EXPECT_EQ(find(500), 1);
    EXPECT_EQ(rd16(c, OUT), 33);      // third
    EXPECT_EQ(rd16(c, OUT + 2), 11);  // first
    EXPECT_EQ(rd16(c, OUT + 4), 22);  // second
    EXPECT_EQ(find(1256), 0);
    EXPECT_EQ(find(1260), 0);
    EXPECT_EQ(find(600), 0);  // past the closing row
}

TEST_F(EventRoutinesTest, NpcInformationOfTheCurrentMap) {
    GlbMapNo.set(c, 12);
    u32 rows = ROWS;
    // Rows are 20 bytes, with the map number first and the id at offset 2. Row 0 has the wanted id
    // on map 11, so a match on the id alone would return the wrong row.
    wr16(c, rows, 11), wr16(c, rows + 2, 40);
    wr16(c, rows + 20, 12), wr16(c, rows + 22, 40);
    s32 count = 2;
    u32 file = rows;
    fake(at(M.EVMF_GetNpcInfo), [&](EeCtx* c) {
        // Without a file the count stays unwritten, so the routine has to judge by the returned
        // address.
        if (file) wr32(c, arg(c, 0), (u32)count);
        ret(c, file);
    });
    EXPECT_EQ((u32)run(M.CMMF_FindNpcInfo, {40}), rows + 20);
    EXPECT_EQ(run(M.CMMF_FindNpcInfo, {41}), 0);
    count = 1;
    EXPECT_EQ(run(M.CMMF_FindNpcInfo, {40}), 0);
    file = 0;
    EXPECT_EQ(run(M.CMMF_FindNpcInfo, {40}), 0);
}

TEST_F(EventRoutinesTest, ItemBoxFlagsAndRows) {
    boxes({2100, 2255, 2256, 2689});
    EXPECT_EQ((u32)run(M.CMMF_DoEvent_CheckItemBox, {2256}), ROWS + 24);
    EXPECT_EQ(run(M.CMMF_DoEvent_CheckItemBox, {2257}), 0);
    EXPECT_EQ(run(M.CMMF_IsItemBoxClosed, {2257}), 1);  // no row: closed
    // The opened flags start at id 2000 with 256 to an array from array 96: 2256 - 2000 = 256
    // gives array 97, element 0, and 2689 gives 689 - 512 = 177 in array 98.
    struct Case {
        u32 id, array, element;
    } cases[] = {{2255, 96, 255}, {2256, 97, 0}, {2689, 98, 177}};
    for (const Case& k : cases) {
        EXPECT_EQ(run(M.CMMF_IsItemBoxClosed, {k.id}), 1) << k.id;
        arrays[{k.array, k.element}] = 1;
        EXPECT_EQ(run(M.CMMF_IsItemBoxClosed, {k.id}), 0) << k.id;
    }
    fake(at(M.EVMF_GetItemBoxInfo), [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(run(M.CMMF_DoEvent_CheckItemBox, {2100}), 0);
}

TEST_F(EventRoutinesTest, MarkAreaExit) {
    // The byte is replaced and not merged: setting bit 0 in 0x0C would have left 0x0D.
    wr8(c, ROWS, 0x0C);
    EXPECT_EQ(run(M.CMMF_MarkAreaExit, {ROWS}), 1);
    EXPECT_EQ(rd8(c, ROWS), 1);
}

}  // namespace
