/*
 * Checks the event commands that give and take items, move units between characters and the stock,
 * reorder the party and set the vehicle byte. Small builders write character records, pieces and
 * templates into guest memory, and the routines a handler calls are replaced by named fakes that
 * log a line such as "add 201 1". A case compares that log first and the memory after it. The
 * fakes also steer the handler: what the stock routine answers decides whether the copying goes
 * on.
 */
#include "evt_cmd_table.h"

#include "game/fmap/events/event_records.h"

namespace {
using EL = EventLayout;
using V = GlbVrekRec;
using S = GlbStockVrekRec;

// Guest addresses standing for the item module's routines; unit create
// gives stock unit 12 (or -1 while `no_stock` holds); item 999 may not be
// added to the inventory.
constexpr u32 ITEM_ADD = 0x1C70100, UNIT_PARTS = 0x1C70110, UNIT_PARAM = 0x1C70120;
// Kept outside the fixture because the fake that reads it captures nothing. A case may leave it
// true, so SetUp and EveryLabel both put it back.
bool no_stock = false;

// Vrek record c: body, parts, equipment items, name, levels and colours;
// its six pieces all without a position.
void vrek(EeCtx* c, u32 ch, std::initializer_list<u16> items) {
    // Index 0 is the body, 1 to 5 are the parts and 6 to 9 the equipment. Places not listed become
    // 0xFFFF, which stands for empty.
    u32 r = V::at(ch), i = 0;
    for (u16 v : items) V::parts.set(c, r, i++, v);
    for (; i < 10; i++) V::parts.set(c, r, i, 0xFFFF);
    const char name[] = "ARGENT";
    for (u32 j = 0; j < sizeof name; j++) wr8(c, V::name.at(r) + j, (u8)name[j]);
    // Levels come out as 10 to 13 and colours as 40 to 50, so a value copied to the wrong index
    // shows up.
    for (u32 j = 0; j < 4; j++) V::levels.set(c, r, j, (u8)(10 + j));
    for (u32 j = 0; j < 11; j++) V::colours.set(c, r, j, (u8)(40 + j));
    for (u32 e = 0; e < 6; e++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(r + V::equip, e), 0xFFFF);
}
void piece(EeCtx* c, u32 ch, u32 e, u16 pos, u16 item) {
    u32 at = GlbEquipEntry::at(V::at(ch) + V::equip, e);
    GlbEquipEntry::pos.set(c, at, pos);
    GlbEquipEntry::item.set(c, at, item);
}

// The stock unit holds the record's name, three levels and colours.
void stock_holds_vrek(EeCtx* c, u32 ch, u32 unit) {
    u32 r = V::at(ch), s = S::at(unit);
    // Seven bytes cover the six letters of ARGENT and the closing zero.
    for (u32 j = 0; j < 7; j++) EXPECT_EQ(rd8(c, S::name.at(s) + j), rd8(c, V::name.at(r) + j));
    for (u32 j = 0; j < 3; j++) EXPECT_EQ(S::levels.get(c, s, j), 10 + j);
    EXPECT_EQ(S::levels.get(c, s, 3), 0u) << "the fourth level stays";
    for (u32 j = 0; j < 11; j++) EXPECT_EQ(S::colours.get(c, s, j), 40 + j);
}

// Takes a host copy of guest memory, so that the state before a command can be compared with the
// state after it.
std::vector<u8> bytes(EeCtx* c, u32 a, u32 n) {
    std::vector<u8> v;
    for (u32 i = 0; i < n; i++) v.push_back(rd8(c, a + i));
    return v;
}

// Template t of the overlay's table: the body, its parts and equipment
// items and its six pieces.
void vrek_template(EeCtx* c, u32 t, u16 body, std::initializer_list<u16> parts, std::initializer_list<u16> equip,
                   std::initializer_list<u16> pieces) {
    using T = EVENT_VrekTemplate;
    u32 a = EventFixture::E.at(c, EventFixture::E.EVENT_VrekTemplate) + T::SIZE * t;
    T::body.set(c, a, body);
    // Writes the given values from index 0 and pads up to n with 0xFFFF, so a short list means
    // empty places at the end.
    auto fill = [&](const Field<u16>& f, u32 n, std::initializer_list<u16> v) {
        u32 i = 0;
        for (u16 x : v) f.set(c, a, i++, x);
        for (; i < n; i++) f.set(c, a, i, 0xFFFF);
    };
    fill(T::parts, 5, parts);
    fill(T::equip, 4, equip);
    fill(T::pieces, 6, pieces);
}

class PartyCmdTest : public EvtCmdTableFixture {
protected:
    void SetUp() override {
        EvtCmdTableFixture::SetUp();
        no_stock = false;
        // The handlers reach these three routines through jal instructions, so each call site is
        // pointed at its fake address before a command runs.
        put_jal(at(E.Naibu_ItemZogen_jal), ITEM_ADD);
        put_jal(at(E.Naibu_SetStockUnitParts_jal), UNIT_PARTS);
        put_jal(at(E.ComonNaibu_SetStockUnitParam_jal), UNIT_PARAM);
        named(ITEM_ADD, "add", 2);
        // A first argument of -1 asks for a new record and gets 12, or -1 when none is free; with
        // another first argument the call fills a place and answers 0.
        named(UNIT_PARTS, "unit", 3, [](EeCtx* c) { ret(c, arg<s32>(c, 0) == -1 ? (no_stock ? -1 : 12) : 0); });
        named(UNIT_PARAM, "param", 1);
        named(at(E.GLB_CheckItemAdd), "check", 1, [](EeCtx* c) { ret(c, arg(c, 0) == 999 ? 0 : 1); });
        named(at(E.EVENT_SetCharaVrek), "setvrek", 2);
    }
};

// After the operands come the memory setup, the expected log, the words of the wait and a final
// check. Money is kind 5: 100 less 300 stops at 0, while 999990 less -50 gives 1000040. Items are
// kind 7: 0x18005 is cut to 16 bits, 32773, and the count 3 is negated. In the row for character
// 11 the party does hold 11, so only the number itself can be the reason for the empty log.
const EvtCmdCase PARTY_CASES[] = {
    {"give waits for the item-giving task with no box and no message", &EL::EVENT_funcM_1b00, {2, 0x18005, 3},
     {}, {}, {40, 0, 0xFFFFFFFFu, 2, 0x18005, 3, 0, 0xFFFFFFFFu}},

    {"take money down to 0", &EL::EVENT_funcM_1b8c, {5, 300, 9}, [](EeCtx* c) { GlbMoney.set(c, 100); }, {}, {},
     [](EeCtx* c) { EXPECT_EQ(GlbMoney.get(c), 0); }},
    {"take money", &EL::EVENT_funcM_1b8c, {5, 40, 0}, [](EeCtx* c) { GlbMoney.set(c, 100); }, {}, {},
     [](EeCtx* c) { EXPECT_EQ(GlbMoney.get(c), 60); }},
    {"take a negative amount raises the money without a cap", &EL::EVENT_funcM_1b8c, {5, -50, 0},
     [](EeCtx* c) { GlbMoney.set(c, 999990); }, {}, {}, [](EeCtx* c) { EXPECT_EQ(GlbMoney.get(c), 1000040); }},
    {"take a unit does nothing", &EL::EVENT_funcM_1b8c, {4, 7, 1}, [](EeCtx* c) { GlbMoney.set(c, 100); }, {}, {},
     [](EeCtx* c) { EXPECT_EQ(GlbMoney.get(c), 100); }},
    {"take items", &EL::EVENT_funcM_1b8c, {7, 0x18005, 3}, {}, {"add 32773 -3"}},

    {"stock copy", &EL::EVENT_funcM_1c08, {2},
     [](EeCtx* c) {
         // Index 1 (201) goes to place 4, index 5 (205) to place 8 and index 7 (302) to place 1:
         // parts take their index plus 3, equipment its index minus 6, and the body place 9.
         vrek(c, 2, {1060, 201, 0xFFFF, 0xFFFF, 0xFFFF, 205, 0xFFFF, 302});
         piece(c, 2, 0, 0x0101, 400);
         piece(c, 2, 1, 0xFFFF, 401);  // no position: not counted
         piece(c, 2, 2, 3, 999);       // the inventory may not take it
     },
     {"unit -1 9 1060", "add 1060 1", "add 201 1", "unit 12 4 201", "add 205 1", "unit 12 8 205", "add 302 1",
      "unit 12 1 302", "check 400", "add 400 1", "check 999", "param 12"},
     {},
     [](EeCtx* c) {
         stock_holds_vrek(c, 2, 12);
         EXPECT_EQ(V::levels.get(c, V::at(2), 0), 10u) << "the character keeps its Vrek";
     }},
    {"stock copy counts a placed piece by its place alone", &EL::EVENT_funcM_1c08, {2},
     [](EeCtx* c) {
         vrek(c, 2, {1060});
         piece(c, 2, 4, 7, 0xFFFF);
     },
     {"unit -1 9 1060", "add 1060 1", "check 65535", "add 65535 1", "param 12"}},
    {"stock copy without a free record", &EL::EVENT_funcM_1c08, {2},
     [](EeCtx* c) {
         vrek(c, 2, {1060, 201});
         // The handler must end on the -1 before it adds an item or writes a record, so the log
         // holds the one request.
         no_stock = true;
     },
     {"unit -1 9 1060"}, {}, [](EeCtx* c) { EXPECT_EQ(S::colours.get(c, S::at(12), 0), 0u); }},

    {"vrek change in the party", &EL::EVENT_funcM_2578, {4, 1},
     [](EeCtx* c) {
         // The old unit moves into the stock instead of being duplicated, so there is no "add 1060
         // 1" as in the stock copy; only the template's 1070 is added.
         evt_party(c, {0, 1, 4});
         vrek(c, 4, {1060});
         vrek_template(c, 1, 1070, {}, {}, {});
     },
     {"unit -1 9 1060", "param 12", "setvrek 4 1", "add 1070 1"}, {},
     [](EeCtx* c) {
         stock_holds_vrek(c, 4, 12);
         // The setvrek fake writes nothing, so these zeros have to come from the handler itself.
         for (u32 j = 0; j < 3; j++) EXPECT_EQ(V::levels.get(c, V::at(4), j), 0u) << "the levels went with the unit";
     }},
    {"vrek change with the template's pieces", &EL::EVENT_funcM_2578, {4, 1},
     [](EeCtx* c) {
         // Slot 0 is empty, so the search for character 4 must go on past it.
         evt_party(c, {-1, 4});
         vrek(c, 4, {1060, 0xFFFF, 210, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 310});
         no_stock = true;  // the old Vrek is lost, the new pieces still counted
         vrek_template(c, 1, 1070, {601}, {0xFFFF, 702}, {500, 0xFFFF, 999});
     },
     {"unit -1 9 1060", "setvrek 4 1", "add 1070 1", "add 601 1", "add 702 1", "check 500", "add 500 1",
      "check 999"}},
    {"vrek change outside the party", &EL::EVENT_funcM_2578, {4, 1}, [](EeCtx* c) { evt_party(c, {0, 1, 2}); },
     {"setvrek 4 1"}},
    {"vrek change of no character", &EL::EVENT_funcM_2578, {11, 1}, [](EeCtx* c) { evt_party(c, {11}); }, {}},
    {"vrek change of a negative character", &EL::EVENT_funcM_2578, {-1, 1}, {}, {}},
};

TEST_F(PartyCmdTest, EveryLabel) {
    for (const EvtCmdCase& k : PARTY_CASES) {
        no_stock = false;
        run_case(k);
    }
}

TEST_F(PartyCmdTest, VrekCopyCopiesTheWholeRecordBetweenCharactersOnly) {
    struct Case {
        s32 from, to;
        bool copied;
    };
    // A copy onto itself, to or from character 11, or with a negative number must leave the memory
    // as it was.
    for (Case k : {Case{1, 4, true}, Case{3, 3, false}, Case{1, 11, false}, Case{-1, 2, false}, Case{2, -2, false}}) {
        // The extra 64 bytes lie past the last record and would show a copy that runs over the
        // end.
        for (u32 i = 0; i < V::SIZE * V::COUNT + 64; i++) wr8(c, V::BASE + i, (u8)(i * 7));
        auto before = bytes(c, V::BASE, V::SIZE * V::COUNT + 64);
        table(40, E.EVENT_funcM_2918);
        command(40, {k.from, k.to});
        auto after = bytes(c, V::BASE, V::SIZE * V::COUNT + 64);
        if (k.copied) {
            EXPECT_EQ(bytes(c, V::at((u32)k.to), V::SIZE), bytes(c, V::at((u32)k.from), V::SIZE));
            // Puts the old target record back into the later snapshot, so the comparison below
            // covers the source, the other records and the tail.
            for (u32 i = 0; i < V::SIZE; i++) after[V::SIZE * (u32)k.to + i] = before[V::SIZE * (u32)k.to + i];
        }
        EXPECT_EQ(after, before) << k.from << " to " << k.to << ": nothing else written";
    }
}

TEST_F(PartyCmdTest, MoveToSlotZeroSwapsWithTheFirstSlotHoldingTheCharacter) {
    struct Case {
        s32 chara;
        std::vector<u8> slots;
    };
    // The expected bytes are not character numbers. With characters 3 and 8 in slots 0 and 3 the
    // bytes start as 0 and 3; moving 8 exchanges those two, moving 3 swaps slot 0 with itself, and
    // 9 is not in the party, so nothing moves.
    const Case cases[] = {
        {8, {3, 0xFF, 0xFF, 0, 0xFF, 0xFF}},
        {3, {0, 0xFF, 0xFF, 3, 0xFF, 0xFF}},
        {9, {0, 0xFF, 0xFF, 3, 0xFF, 0xFF}},
    };
    for (const Case& k : cases) {
        evt_party(c, {3, -1, -1, 8});
        table(40, E.EVENT_funcM_2a1c);
        command(40, {k.chara});
        std::vector<u8> slots;
        for (u32 s = 0; s < GLB_SLOTS; s++) slots.push_back(GlbBattleSlot.get(c, s));
        EXPECT_EQ(slots, k.slots) << "character " << k.chara;
    }
}

TEST_F(PartyCmdTest, TheVehicleByte) {
    struct Case {
        s32 kind, flag;
        u8 before, after;
    };
    // Kind -1 keeps the low seven bits and lets the flag alone decide bit 7, where 2 and -1 both
    // set it. A given kind replaces the byte: 3 with flag 1 gives 0x83, but with flag -1 only
    // 0x03. Kind 0x183 is cut to 0x83, so its own bit 7 stays even with flag 0.
    for (Case k : {Case{-1, 0, 0x85, 0x05}, Case{-1, 2, 0x05, 0x85}, Case{-1, -1, 0x05, 0x85}, Case{3, 1, 0, 0x83},
                   Case{3, 0, 0x80, 0x03}, Case{0x183, 0, 0, 0x83}, Case{3, -1, 0x80, 0x03}}) {
        GlbVehicle.set(c, k.before);
        table(40, E.EVENT_funcM_2384);
        command(40, {k.kind, k.flag});
        EXPECT_EQ(GlbVehicle.get(c), k.after) << k.kind << ", " << k.flag;
    }
}

}  // namespace
