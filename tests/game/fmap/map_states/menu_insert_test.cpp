#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {

class MenuInsertTest : public TownFixture {
protected:
    static constexpr u32 RESULT = 0x1ECA000, UNTOUCHED = 0xDEADBEEF;
    // A code table of seven codes, code k naming entry k in the order the
    // function lays them out.
    void codes(const MapStateLayout& L) {
        jump_table(L, L.MNMF_MsgInsertCodeTable_hi,
                   {&L.MNMF_MsgInsert_24, &L.MNMF_MsgInsert_38, &L.MNMF_MsgInsert_60, &L.MNMF_MsgInsert_78,
                    &L.MNMF_MsgInsert_90, &L.MNMF_MsgInsert_a8, &L.MNMF_MsgInsert_bc});
    }
    void words(const MapStateLayout& L, s32 pilot, s32 unit, s32 item, s32 stock) {
        wr32(c, global(L, L.MNMF_MsgInsertPilot_hi), (u32)pilot);
        wr32(c, global(L, L.MNMF_MsgInsertVrek_hi), (u32)unit);
        wr32(c, global(L, L.MNMF_MsgInsertItem_hi), (u32)item);
        wr32(c, global(L, L.MNMF_MsgInsertStock_hi), (u32)stock);
    }
    s32 insert(const MapStateLayout& L, u32 code) {
        wr32(c, RESULT, UNTOUCHED);
        return run_in(L, L.MNMF_MsgInsert, {1, 500, code, 0, RESULT});
    }
};

TEST_F(MenuInsertTest, EachCodeInsertsItsRecordsNameOrTheNumber) {
    for (const MapStateLayout* L : {&M, &TM, &BM}) {
        codes(*L);
        words(*L, 4, 10, 982, 44);
        struct Case {
            u32 code;
            s32 v0;
            u32 result;
        };
        const Case cases[] = {
            {0, 0, GlbPilotRec::at(0)},  // pilot 0, whatever the pilot word holds
            {1, 0, GlbPilotRec::at(4)},
            {2, 0, GlbVrekRec::at(10)},
            {3, 0, GlbItemRec::at(982)},
            {4, 0, GlbStockVrekRec::at(44)},
            {5, 1, global(*L, L->MNMF_MsgInsertValue_hi)},  // the number's address
            {6, -1, UNTOUCHED},
            {38, -1, UNTOUCHED},  // past the table
            {0xFFFF, -1, UNTOUCHED},
        };
        for (const Case& k : cases) {
            EXPECT_EQ(insert(*L, k.code), k.v0) << L->module << " code " << k.code;
            EXPECT_EQ(rd32(c, RESULT), k.result) << L->module << " code " << k.code;
        }
    }
}

// A word the states left outside its table would name memory past it (the
// unit table runs on into the item table, the stock table into the pilots'):
// it inserts nothing.
TEST_F(MenuInsertTest, AWordOutsideItsTableInsertsNothing) {
    codes(M);
    struct Case {
        s32 pilot, unit, item, stock;
        u32 code;
    };
    const Case cases[] = {
        {11, 0, 0, 0, 1}, {-1, 0, 0, 0, 1}, {0, 11, 0, 0, 2},
        {0, 0, 983, 0, 3}, {0, 0, 0, 45, 4}, {0, 0, 0, -2, 4},
    };
    for (const Case& k : cases) {
        words(M, k.pilot, k.unit, k.item, k.stock);
        EXPECT_EQ(insert(M, k.code), -1) << k.code;
        EXPECT_EQ(rd32(c, RESULT), UNTOUCHED) << k.code;
    }
    // Pilot 0 needs no word.
    words(M, 11, 0, 0, 0);
    EXPECT_EQ(insert(M, 0), 0);
}

}  // namespace
