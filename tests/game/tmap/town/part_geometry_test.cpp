#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/unit_builder.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using W = MakeVREKWork;
using Log = std::vector<std::string>;
constexpr u16 NONE = 0xFFFF;

class PartGeometryTest : public TownFixture {
protected:
    static constexpr u32 WORK = 0x1ECA000;
    Log log;

    void SetUp() override {
        TownFixture::SetUp();
        if (HasFatalFailure()) return;
        // Slot 0 the body, 1-5 the outer parts (in this fixture's order of
        // their item ranges 39, 78, 127, 174, 221), 6-11 the equipment,
        // 12-15 the inner parts.
        jump_table(T, T.MakeVREK_addJumpTbl_hi,
                   {&T.MakeVREK_AddPartsGeometry_64, &T.MakeVREK_AddPartsGeometry_fc, &T.MakeVREK_AddPartsGeometry_1d4,
                    &T.MakeVREK_AddPartsGeometry_164, &T.MakeVREK_AddPartsGeometry_278, &T.MakeVREK_AddPartsGeometry_244,
                    &T.MakeVREK_AddPartsGeometry_2ac, &T.MakeVREK_AddPartsGeometry_2ac, &T.MakeVREK_AddPartsGeometry_2ac,
                    &T.MakeVREK_AddPartsGeometry_2ac, &T.MakeVREK_AddPartsGeometry_2ac, &T.MakeVREK_AddPartsGeometry_2ac,
                    &T.MakeVREK_AddPartsGeometry_364, &T.MakeVREK_AddPartsGeometry_364, &T.MakeVREK_AddPartsGeometry_364,
                    &T.MakeVREK_AddPartsGeometry_364});
        jump_table(T, T.MakeVREK_removeJumpTbl_hi,
                   {&T.MakeVREK_RemovePartsGeometry_74, &T.MakeVREK_RemovePartsGeometry_130,
                    &T.MakeVREK_RemovePartsGeometry_1fc, &T.MakeVREK_RemovePartsGeometry_194,
                    &T.MakeVREK_RemovePartsGeometry_294, &T.MakeVREK_RemovePartsGeometry_264,
                    &T.MakeVREK_RemovePartsGeometry_2c4, &T.MakeVREK_RemovePartsGeometry_2c4,
                    &T.MakeVREK_RemovePartsGeometry_2c4, &T.MakeVREK_RemovePartsGeometry_2c4,
                    &T.MakeVREK_RemovePartsGeometry_2c4, &T.MakeVREK_RemovePartsGeometry_2c4,
                    &T.MakeVREK_RemovePartsGeometry_304, &T.MakeVREK_RemovePartsGeometry_304,
                    &T.MakeVREK_RemovePartsGeometry_304, &T.MakeVREK_RemovePartsGeometry_304});
        // Equipment places 0-2 take the low-item case, 3-4 the other, 5 none.
        jump_table(T, T.MakeVREK_equipJumpTbl_hi,
                   {&T.MakeVREK_AddPartsGeometry_328, &T.MakeVREK_AddPartsGeometry_328, &T.MakeVREK_AddPartsGeometry_328,
                    &T.MakeVREK_AddPartsGeometry_33c, &T.MakeVREK_AddPartsGeometry_33c, &T.MakeVREK_AddPartsGeometry_4c8});
        auto logs = [this](const char* what, int nargs) {
            return [this, what, nargs](EeCtx* c) {
                std::string s = what;
                for (int k = 0; k < nargs; k++) s += " " + std::to_string(arg<s32>(c, k));
                log.push_back(s);
            };
        };
        fake(dll_main_calls.B3D_AddGeometry.addr, [this](EeCtx* c) {
            EXPECT_EQ(arg<s32>(c, 0), 3);
            EXPECT_EQ(arg<s32>(c, 2), 13);
            EXPECT_EQ(arg<s32>(c, 3), arg<s32>(c, 1));
            log.push_back("add " + std::to_string(arg<s32>(c, 1)));
        });
        fake(dll_main_calls.B3D_RemoveGeometry.addr, logs("remove", 2));
        fake(dll_main_calls.B3D_ModelSetNodeDisp.addr, logs("disp", 3));
        fake(dll_main_calls.B3D_RemoveChildModel.addr, logs("child", 1));
        fake(dll_main_calls.B3D_DelModel.addr, logs("model", 1));
        fake(dll_main_calls.B3D_DelTextureDictionary.addr, logs("dict", 1));
        for (u32 k = 0; k < 72; k += 4) wr32(c, WORK + k, 0xFFFFFFFFu);
        W::unitNo.set(c, WORK, 2), W::childModels.set(c, WORK, 1), W::node4Lock.set(c, WORK, 0);
    }

    u32 table(const Off& pair_row) { return global(T, pair_row); }
    Log attach(u32 slot, u16 item) {
        log.clear();
        if (slot < W::SLOTS) W::pending.set(c, WORK, slot, item);
        run_in(T, T.MakeVREK_AddPartsGeometry, {WORK, slot});
        return log;
    }
    Log remove(u32 slot, u16 item) {
        log.clear();
        W::installed.set(c, WORK, slot, item);
        run_in(T, T.MakeVREK_RemovePartsGeometry, {WORK, slot});
        return log;
    }
    // The body's tables: flag row `item` and the nine node numbers.
    void body(u16 item, std::vector<u8> flags, std::vector<s8> nodes) {
        for (u32 k = 0; k < 9; k++) wr8(c, table(T.MakeVREK_bodyFlags_add_hi) + 9 * item + k, flags[k]);
        for (u32 k = 0; k < 9; k++) wr8(c, table(T.MakeVREK_bodyNodes_add_hi) + k, (u8)nodes[k]);
    }
};

// The body's flag row picks the nodes; node 4 is shown unless a removed
// piece of items 363-371 has locked it. The part's model goes either way.
TEST_F(PartGeometryTest, TheBodyTakesTheNodesOfItsFlagRowAndShowsNode4UnlessLocked) {
    body(3, {1, 0, 1, 0, 0, 1, 0, 0, 2}, {1, 2, 4, 6, 7, -1, 9, 10, 11});
    EXPECT_EQ(attach(0, 3), (Log{"add 1", "add 4", "add -1", "disp 3 4 1", "model 13"}));
    W::node4Lock.set(c, WORK, 1);
    EXPECT_EQ(attach(0, 3), (Log{"add 1", "add 4", "add -1", "model 13"}));
    EXPECT_EQ(remove(0, 3), (Log{"remove 3 1", "remove 3 4", "remove 3 -1", "dict 38"}));
}

// Each outer slot's case reads its table from its first item on; an item
// outside the table's rows (below the range or past its last row) adds and
// removes nothing but still deletes the model or frees the textures.
TEST_F(PartGeometryTest, TheOuterPartsTakeTheirNodesFromTheirItemRangesTables) {
    struct Table {
        u32 slot, first, width, rows;
        const Off *add_flags, *add_nodes;
    };
    const Table tables[] = {
        {1, 39, 8, 39, &T.MakeVREK_flags39_add_hi, &T.MakeVREK_nodes39_add_hi},
        {2, 78, 5, 49, &T.MakeVREK_flags78_add_hi, &T.MakeVREK_nodes78_add_hi},
        {3, 127, 5, 47, &T.MakeVREK_flags127_add_hi, &T.MakeVREK_nodes127_add_hi},
    };
    for (const Table& t : tables) {
        u32 flags = table(*t.add_flags), nodes = table(*t.add_nodes);
        for (u32 k = 0; k < t.width; k++) wr8(c, nodes + k, (u8)(20 + k));
        // Row 2 flags its last node; the row just past the table flags all.
        wr8(c, flags + t.width * 2 + t.width - 1, 1);
        for (u32 k = 0; k < t.width; k++) wr8(c, flags + t.width * t.rows + k, 1);
        std::string last = std::to_string(20 + t.width - 1);
        EXPECT_EQ(attach(t.slot, (u16)(t.first + 2)), (Log{"add " + last, "model 13"})) << t.slot;
        EXPECT_EQ(remove(t.slot, (u16)(t.first + 2)), (Log{"remove 3 " + last, "dict " + std::to_string(38 + t.slot)})) << t.slot;
        EXPECT_EQ(attach(t.slot, (u16)(t.first + t.rows)), (Log{"model 13"})) << t.slot;
        EXPECT_EQ(attach(t.slot, (u16)(t.first - 1)), (Log{"model 13"})) << t.slot;
        EXPECT_EQ(remove(t.slot, (u16)(t.first + t.rows)), (Log{"dict " + std::to_string(38 + t.slot)})) << t.slot;
    }
    // One flag byte per item for nodes 19 and 20.
    wr8(c, table(T.MakeVREK_flags174_add_hi) + 5, 1);
    wr8(c, table(T.MakeVREK_flags221_add_hi) + 0, 1);
    wr8(c, table(T.MakeVREK_flags221_add_hi) + 130, 1);
    EXPECT_EQ(attach(4, 179), (Log{"add 19", "model 13"}));
    EXPECT_EQ(attach(4, 178), (Log{"model 13"}));
    EXPECT_EQ(remove(4, 179), (Log{"remove 3 19", "dict 42"}));
    EXPECT_EQ(attach(5, 221), (Log{"add 20", "model 13"}));
    EXPECT_EQ(remove(5, 221), (Log{"remove 3 20", "dict 43"}));
    EXPECT_EQ(attach(5, 351), (Log{"model 13"}));
}

// Item 366 also covers nodes 40-43; a piece of items 363-371 shows node 4
// of the body it sits in when attached and locks it hidden when removed.
TEST_F(PartGeometryTest, InnerPartsTakeTheirNodeAndItem366ItsFourMore) {
    u32 u = GlbVrekRec::at(2);
    GlbVrekRec::parts.set(c, u, 0, 5);
    GlbVrekRec::parts.set(c, u, 7, 366);  // slot 13
    W::installed.set(c, WORK, 0, 5);
    wr8(c, table(T.MakeVREK_bodyFlags_add_hi) + 9 * 5 + 2, 1);
    wr16(c, table(T.MakeVREK_innerNodes_add_hi) + 2 * (366 - 351), 30);
    W::node4Lock.set(c, WORK, 1);
    EXPECT_EQ(attach(13, 0), (Log{"add 30", "disp 3 4 1", "add 40", "add 41", "add 42", "add 43", "model 13"}));
    EXPECT_EQ(W::node4Lock.get(c, WORK), 0);
    EXPECT_EQ(remove(13, 366),
              (Log{"remove 3 30", "disp 3 4 0", "remove 3 40", "remove 3 41", "remove 3 42", "remove 3 43", "dict 51"}));
    EXPECT_EQ(W::node4Lock.get(c, WORK), 1);

    // Another body installed than the record's: node 4 is left alone. A
    // stocked unit reads its own record; an item outside the inner range
    // adds nothing.
    W::installed.set(c, WORK, 0, 6);
    GlbVrekRec::parts.set(c, u, 7, 364);
    wr16(c, table(T.MakeVREK_innerNodes_add_hi) + 2 * (364 - 351), 31);
    EXPECT_EQ(attach(13, 0), (Log{"add 31", "model 13"}));
    W::unitNo.set(c, WORK, 0x8000 | 3);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(3), 9, 412);
    wr16(c, table(T.MakeVREK_innerNodes_add_hi) + 2 * 61, 32);
    EXPECT_EQ(attach(15, 0), (Log{"model 13"}));
    EXPECT_EQ(remove(15, NONE), Log{});
    EXPECT_EQ(remove(15, 350), (Log{"dict 53"}));
}

// An equipment slot: the piece's place chooses the case; pieces past the
// first 23 take their node 417 further on. A stocked unit has none.
TEST_F(PartGeometryTest, EquipmentSlotsTakeTheNodeOfThePieceByItsPlace) {
    u32 list = GlbVrekRec::at(2) + GlbVrekRec::equip, nodes = table(T.MakeVREK_equipNodes_add_hi);
    for (u32 j = 0; j < 988; j++) wr8(c, nodes + j, (u8)(j % 200));
    struct Case {
        u16 place, item;
        Log want;
    };
    const Case cases[] = {
        {1, 412 + 5, {"add 5", "model 13"}},
        {0, 412 + 30, {"add 47", "model 13"}},  // byte 30 + 417 = 447
        {3, 412 + 30, {"add 30", "model 13"}},
        {5, 412 + 5, {"model 13"}},
        {NONE, 412 + 5, {"model 13"}},
        {3, 100, {"model 13"}},  // below the pieces: outside the table
    };
    for (const Case& k : cases) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, 2), k.place);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, 2), k.item);
        EXPECT_EQ(attach(8, 0), k.want) << k.place << " " << k.item;
    }
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, 2), 1);
    W::unitNo.set(c, WORK, 0x8002);
    EXPECT_EQ(attach(8, 0), (Log{"model 13"}));
    EXPECT_EQ(remove(8, 412 + 7), (Log{"remove 3 7", "dict 46"}));
    EXPECT_EQ(remove(8, 100), (Log{"dict 46"}));
}

// The body's child models are numbered on only over the set bytes.
TEST_F(PartGeometryTest, RemovingTheBodyFreesTheChildModelsItsBytesName) {
    put(table(T.MakeVREK_bodyChildren_hi) + 3 * 4, {1, 0, 1});
    EXPECT_EQ(remove(0, 4), (Log{"child 10", "model 10", "dict 54", "child 11", "model 11", "dict 55", "dict 38"}));
    EXPECT_EQ(W::childModels.get(c, WORK), 0);
    put(table(T.MakeVREK_bodyChildren_hi) + 3 * 39, {1, 1, 1});  // past the body rows
    EXPECT_EQ(remove(0, 39), (Log{"dict 38"}));
}

TEST_F(PartGeometryTest, AnEmptySlotIsLeftAloneAndSlotsPast15OnlyReleaseTheirModelOrTextures) {
    body(3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(remove(0, NONE), Log{});
    EXPECT_EQ(W::childModels.get(c, WORK), 1);
    EXPECT_EQ(attach(16, 3), (Log{"model 13"}));
    EXPECT_EQ(attach(200, 3), (Log{"model 13"}));
    EXPECT_EQ(remove(16, 3), (Log{"dict 54"}));
}

}  // namespace
