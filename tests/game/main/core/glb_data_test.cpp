// The global game data's checked record lookups and the test fixture that
// builds its records (the layout itself is checked where it is declared).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/game/main/core/glb_fixture.h"
#include "support/runtime/ee/guest_fixture.h"

namespace {

// Looks up records of the global data block by number and checks the resulting guest addresses,
// with 0 standing for no record. Then it puts whole records into guest memory through the
// fixture's writers and takes them out again through its readers. The lookup test handles
// addresses alone, while the later tests blank the block first and then write to it. Comparing
// descriptions shows that writer and reader agree, and raw reads at literal addresses tie both to
// the real layout. The closing test gives the writers bad descriptions and checks that memory
// keeps its blank values.
struct TableCase {
    const char* name;
    u32 (*find)(u64);
    u32 (*at)(u32);
    u32 count;
};
template <class T>
TableCase table_case(const char* name) {
    // The lambdas capture nothing, so they convert to the plain function pointers of the case.
    // That lets record types with no common base share one loop. T needs static find and at
    // functions and a COUNT.
    return {name, [](u64 i) { return T::find(i); }, [](u32 i) { return T::at(i); }, T::COUNT};
}

// Every table answers its first and last record and none past them: a
// number one past the end, the "none" number and a negative value widened
// to 64 bits name no record.
TEST(GlbDataTest, FindGivesNoRecordPastATable) {
    const TableCase tables[] = {
        table_case<GlbPartyMemberRec>("party member"), table_case<GlbStockVrekRec>("stock unit"),
        table_case<GlbPilotRec>("pilot"),              table_case<GlbVrekRec>("unit"),
        table_case<GlbItemRec>("item"),                table_case<GlbUseItemRec>("usable item"),
        table_case<GlbEquipRec>("equipment piece"),    table_case<GlbPartsRec>("part"),
        table_case<GlbTechRec>("technique"),           table_case<GlbChargeRec>("charge attack"),
        table_case<GlbEnemySlotRec>("enemy slot"),     table_case<GlbEnemyKindRec>("enemy kind"),
        table_case<GlbEnemyPilotRec>("enemy pilot"),   table_case<GlbEnemyVrekRec>("enemy unit"),
        table_case<GlbTechListMemory>("technique list memory"),
    };
    for (const TableCase& t : tables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.find(0), t.at(0));
        EXPECT_EQ(t.find(t.count - 1), t.at(t.count - 1));
        EXPECT_EQ(t.find(t.count), 0u);
        // 0xFFFF is the "none" number of the 16-bit reference fields, so a reference can go
        // straight to find without a test beforehand.
        EXPECT_EQ(t.find(0xFFFF), 0u);
        EXPECT_EQ(t.find((u64)(s64)-1), 0u);
        // The low 32 bits of this number are all zero. A lookup that narrowed its argument before
        // comparing it with the count would take it for record 0 and return a valid address.
        EXPECT_EQ(t.find(0x100000000ull), 0u) << "a number past 32 bits does not wrap to record 0";
    }
    // Item 0 starts the item table, item 982 is its last record and 983 has none.
    EXPECT_EQ(GlbItemRec::find(0), 0x1FDF2FCu);
    // Item records are 40 bytes apart, so the last one starts 39280 bytes in, at 0x1FE8C6C.
    EXPECT_EQ(GlbItemRec::find(982), 0x1FDF2FCu + 40 * 982);
    EXPECT_EQ(GlbItemRec::find(983), 0u);
    EXPECT_EQ(glb_record_at<GlbItemRec>(982, "item"), GlbItemRec::at(982));
    EXPECT_EQ(glb_record_at<GlbItemRec>(983, "item"), 0u);
    // The six equipment entries of a unit and their grid places.
    u32 v = GlbVrekRec::at(3);
    // Entries are 4 bytes wide, so entry 5 lies 20 bytes past the list's start at +34. The six
    // entries end at +58, exactly where the grid places begin. An unchecked entry 6 would
    // therefore alias the first grid place, and a seventh grid place would alias the part slots at
    // +82.
    EXPECT_EQ(GlbEquipEntry::find(v + GlbVrekRec::equip, 5), v + 34 + 20);
    EXPECT_EQ(GlbEquipEntry::find(v + GlbVrekRec::equip, 6), 0u);
    EXPECT_EQ(GlbEquipGridEntry::find(v + GlbVrekRec::equipGrid, 5), v + 58 + 20);
    EXPECT_EQ(GlbEquipGridEntry::find(v + GlbVrekRec::equipGrid, 6), 0u);
}

class GlbFixtureTest : public GuestTest {};

// Every writer's description reads back equal, and the writers put the
// fields at the block's places (a few read raw) without touching the
// reserved bytes of their records.
TEST_F(GlbFixtureTest, RecordsReadBackAsWritten) {
    glb_fx_blank(c);
    // The markers go in after the blanking, so only the writers below can disturb them. 0x5A
    // differs from both 0 and 0xFF, so a writer that cleared these bytes or filled them with
    // "none" would be caught.
    for (u32 k = 113; k < 116; k++) wr8(c, GlbVrekRec::at(2) + k, 0x5A);
    for (u32 k = 89; k < 92; k++) wr8(c, GlbEnemyVrekRec::at(269) + k, 0x5A);
    wr16(c, GlbItemRec::at(300) + 34, 0x5A5A);
    wr8(c, GlbPartsRec::at(7) + 5, 0x5A);
    for (u32 k : {1u, 21u, 29u, 30u, 31u}) wr8(c, GlbEquipRec::at(12) + k, 0x5A);

    // The technique list has a hole in the middle, which must keep its place so that 9 stays
    // third. The record has 28 places, yet the description read back must still equal this
    // three-entry one.
    const GlbFxPilot pilot{.name = "Rin Asaba", .level = 12, .animVariant = 2, .exp = 4999999, .maxTp = 88,
                           .melee = 30, .shooting = -4, .reaction = 20, .intelligence = 11, .spirit = 9,
                           .techs = {4, 0xFFFF, 9}, .charges = {70}, .growthType = 3, .learnType = 5, .flags = 6};
    // The second equipment entry is left at its defaults and the third part is a hole, so later
    // entries must keep their index and not move up. The ability word sets both its highest and
    // lowest bit, which shows a lost half or a shifted word.
    const GlbFxUnit unit{.name = "Kestrel-17 Custom",
                         .levels = {1, 2, 3},
                         .charge = 4,
                         .maxHp = 1500,
                         .melee = 40,
                         .shooting = 41,
                         .armour = 42,
                         .speed = 43,
                         .gridW = 5,
                         .gridH = 4,
                         .equip = {{.pos = 0, .item = 300, .column = 1, .row = 2}, {}, {.pos = 5, .item = 301}},
                         .parts = {500, 501, 0xFFFF, 503},
                         .colours = {9, 8, 7},
                         .abilities = 0x80000001,
                         .unitWord = 0x12345678};
    const GlbFxStockUnit stock{.name = "Spare", .charge = 1, .maxHp = 700, .parts = {500}, .abilities = 4};
    // Power and the second parameter change are negative and must come back with their sign.
    const GlbFxPiece piece{.chargeNeed = 3, .power = -120, .hitChance = 90, .critBonus = 15, .addedAilment = 2,
                           .addedChance = 40, .paramChange = {1, -2, 3}, .mountKind = 3, .category = 33,
                           .pieceWord = 1, .weaponDisplay = 0x25, .value = {7, 0xFFF6}, .classCheck = 2,
                           .hitsPerGroup = 1, .shape = 9};
    const GlbFxPart part{.kind = 0, .size = 2, .hp = 600, .charge = 5, .melee = 1, .shooting = 2, .armour = 3,
                         .speed = -4, .equipItem = 301, .abilities = 0x10};
    const GlbFxUseItem use{.useKind = 1, .itemKind = 7, .targetKind = 2, .effect = {3, 0xFF}, .usedUp = 1};
    const GlbFxTech tech{.name = "Overdrive", .tpCost = 25, .kind = 1, .techKind = 9, .targetKind = 1,
                         .effects = {4, 0xFF, 0xFF}, .statusKind = 2, .param = 6, .amountKind = 3};
    const GlbFxCharge charge{.name = "Full Burst", .cost = 10, .kind = 4, .chargeKind = 6, .targetKind = 1,
                             .effects = {1, 2, 0xFF}, .applyKind = 3, .evadeClass = 4, .param = 5, .power = 99};
    // 70000 does not fit in 16 bits, so a halfword write of the hit points would read back as
    // 4464. The second entry names an item but no position, which must be stored as 0xFFFF.
    const GlbFxEnemyUnit enemy{.name = "Husk", .motionFlags = 1, .startCharge = 11, .maxHp = 70000, .melee = 90,
                               .size = 25, .equip = {{.pos = 4, .item = 300}, {.item = 301}}, .parts = {500},
                               .abilities = 8};
    const GlbFxMember member{.chara = 2, .charge = -1, .tp = 50, .hp = 1400, .charJyotai = 0x8001,
                             .vrekJyotai = 0x40000002};

    EXPECT_EQ(glb_fx_pilot(c, 10, pilot), GlbPilotRec::at(10));
    EXPECT_EQ(glb_fx_unit(c, 2, unit), GlbVrekRec::at(2));
    EXPECT_EQ(glb_fx_stock(c, 44, stock), GlbStockVrekRec::at(44));
    // One call fills two records: item 300 gets the name, a class and the index 12, and piece 12
    // gets the values. The address returned is that of the piece, not of the item.
    EXPECT_EQ(glb_fx_piece_item(c, 300, 12, "Long Blade", piece), GlbEquipRec::at(12));
    EXPECT_EQ(glb_fx_part_item(c, 500, 7, "Frame", part), GlbPartsRec::at(7));
    EXPECT_EQ(glb_fx_use_item_item(c, 982, 130, "Tonic", use), GlbUseItemRec::at(130));
    EXPECT_EQ(glb_fx_tech(c, 69, tech), GlbTechRec::at(69));
    EXPECT_EQ(glb_fx_charge(c, 110, charge), GlbChargeRec::at(110));
    EXPECT_EQ(glb_fx_member(c, 5, member), GlbPartyMemberRec::at(5));
    EXPECT_EQ(glb_fx_enemy_unit(c, 269, enemy), GlbEnemyVrekRec::at(269));
    // The list keeps the order given here, while the counts sit in a separate byte array indexed
    // by item number. Item 0 is a real item, so a 0 in the list does not end it.
    glb_fx_inventory(c, {{300, 2}, {982, 99}, {0, 1}});
    glb_fx_slots(c, {5, 0xFF, 0});

    EXPECT_EQ(glb_fx_read_pilot(c, 10), pilot);
    EXPECT_EQ(glb_fx_read_unit(c, 2), unit);
    EXPECT_EQ(glb_fx_read_stock(c, 44), stock);
    EXPECT_EQ(glb_fx_read_piece(c, 12), piece);
    EXPECT_EQ(glb_fx_read_part(c, 7), part);
    EXPECT_EQ(glb_fx_read_use_item(c, 130), use);
    EXPECT_EQ(glb_fx_read_tech(c, 69), tech);
    EXPECT_EQ(glb_fx_read_charge(c, 110), charge);
    EXPECT_EQ(glb_fx_read_member(c, 5), member);
    EXPECT_EQ(glb_fx_read_enemy_unit(c, 269), enemy);
    EXPECT_EQ(glb_fx_read_item(c, 300), (GlbFxItem{.name = "Long Blade", .itemClass = 1, .index = 12}));
    EXPECT_EQ(glb_fx_read_item(c, 500), (GlbFxItem{.name = "Frame", .itemClass = 2, .index = 7}));
    EXPECT_EQ(glb_fx_read_inventory(c), (std::vector<GlbFxHeld>{{300, 2}, {982, 99}, {0, 1}}));
    EXPECT_EQ(glb_fx_read_slots(c), (std::vector<u8>{5, 0xFF, 0, 0xFF, 0xFF, 0xFF}));

    // The fields at their places in guest memory.
    EXPECT_EQ(rd16(c, 0x1FDE880 + 120 * 10 + 20), 88u) << "pilot maximum TP";
    EXPECT_EQ(rd16(c, 0x1FDE880 + 120 * 10 + 32 + 2), 0xFFFFu) << "a hole in the technique list";
    EXPECT_EQ(rd16(c, 0x1FDE880 + 120 * 10 + 32 + 2 * 27), 0xFFFFu) << "the list's last place";
    EXPECT_EQ(rd16(c, 0x1FDEDA8 + 124 * 2 + 40), 0xFFFFu) << "unit entry 1's item: none";
    EXPECT_EQ(rd16(c, 0x1FDEDA8 + 124 * 2 + 36), 300u) << "unit entry 0's item";
    // Column and row are not stored beside position and item: they form a second array at +58 with
    // the same index and the same 4-byte step.
    EXPECT_EQ(rd16(c, 0x1FDEDA8 + 124 * 2 + 58), 1u) << "entry 0's grid column";
    EXPECT_EQ(rd16(c, 0x1FDEDA8 + 124 * 2 + 60), 2u) << "entry 0's grid row";
    EXPECT_EQ(rd16(c, 0x1FDEDA8 + 124 * 2 + 34 + 8), 5u) << "entry 2's position";
    EXPECT_EQ(rd16(c, 0x1FDEDA8 + 124 * 2 + 82 + 6), 503u) << "part slot 3";
    EXPECT_EQ(rd8(c, 0x1FDD7B2 + 982), 99u) << "the count of item 982";
    EXPECT_EQ(rd16(c, 0x1FDD004 + 2 * 3), 0xFFFFu) << "the list's first free entry";
    EXPECT_EQ(rd8(c, 0x1FEE6D8 + 34 * 69 + 25), 1u) << "technique byte +25";
    EXPECT_EQ(rd8(c, 0x1FEF024 + 35 * 110 + 33), 5u) << "charge byte +33";
    EXPECT_EQ(rd32(c, 0x1FDDB90 + 12 * 5 + 8), 0x40000002u) << "member unit ailment word";
    EXPECT_EQ(rd16(c, 0x1FF8AE8 + 100 * 269 + 38), 0xFFFFu) << "enemy entry 1's position";
    EXPECT_EQ(rd16(c, 0x1FF8AE8 + 100 * 269 + 58), 500u) << "enemy part slot 0, after the six entries";

    // The reserved bytes are untouched.
    for (u32 k = 113; k < 116; k++) EXPECT_EQ(rd8(c, GlbVrekRec::at(2) + k), 0x5Au) << k;
    for (u32 k = 89; k < 92; k++) EXPECT_EQ(rd8(c, GlbEnemyVrekRec::at(269) + k), 0x5Au) << k;
    EXPECT_EQ(rd16(c, GlbItemRec::at(300) + 34), 0x5A5Au);
    EXPECT_EQ(rd8(c, GlbPartsRec::at(7) + 5), 0x5Au);
    for (u32 k : {1u, 21u, 29u, 30u, 31u}) EXPECT_EQ(rd8(c, GlbEquipRec::at(12) + k), 0x5Au) << k;
}

// A fresh block and a party: every reference is "none", the named members
// stand in the first slots and the slot lookup finds their characters.
TEST_F(GlbFixtureTest, BlankBlockAndParty) {
    // Filling the block with 0x77 first means that a field the blanking skips shows up, where
    // memory that was already zero would hide it.
    for (u32 a = GLB_DATA; a < GLB_DATA + GLB_DATA_SIZE; a++) wr8(c, a, 0x77);
    glb_fx_blank(c);
    EXPECT_TRUE(glb_fx_read_inventory(c).empty());
    EXPECT_EQ(rd8(c, GlbInventoryNum.at(5)), 0u);
    EXPECT_EQ(glb_fx_read_slots(c), std::vector<u8>(6, 0xFF));
    for (u32 m = 0; m < 6; m++) EXPECT_EQ(glb_fx_read_member(c, m), GlbFxMember{}) << m;
    EXPECT_EQ(glb_fx_read_stock(c, 0), GlbFxStockUnit{});
    EXPECT_EQ(GlbStockVrekRec::parts.get(c, GlbStockVrekRec::at(44)), 0xFFFFu) << "stock records free";
    EXPECT_EQ(glb_fx_read_pilot(c, 10), GlbFxPilot{});
    EXPECT_EQ(glb_fx_read_unit(c, 10), GlbFxUnit{});
    EXPECT_EQ(GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, 4), 0xFFFFu);
    EXPECT_EQ(GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(4)), 0xFFFFu);
    EXPECT_EQ(rd32(c, GlbStateWords.at(2)), 0u) << "the block's last word";

    // Slots hold member record numbers, not characters. Character 3 goes into member record 1 and
    // slot 1 names that record, so the lookup goes from slot 1 to member 1 to character 3.
    glb_fx_party(c, {0, 3, 7});
    EXPECT_EQ(glb_fx_read_slots(c), (std::vector<u8>{0, 1, 2, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(GlbSlotChara(c, 1), 3u);
    EXPECT_EQ(GlbSlotChara(c, 2), 7u);
    EXPECT_EQ(glb_fx_read_member(c, 3).chara, 0xFFu);
}

// A record past its table, a name too long for its field or a list too long
// is reported and writes nothing.
TEST_F(GlbFixtureTest, FaultsOfADescriptionWriteNothing) {
    glb_fx_blank(c);
    // Starting from 1 makes the first check for 0 depend on the rejected call's own return value.
    u32 r = 1;
    // The macro catches the reported failure and passes only if the statement raises exactly one
    // non-fatal failure containing this text.
    EXPECT_NONFATAL_FAILURE(r = glb_fx_pilot(c, 11, {.name = "X", .maxTp = 5}), "past the table");
    EXPECT_EQ(r, 0u);
    // Eleven pilots of 120 bytes end at 0x1FDEDA8, where the unit table starts, so a stray write
    // for pilot 11 would land in unit 0.
    EXPECT_EQ(rd16(c, GlbPilotRec::at(11) + 20), 0u) << "the bytes after the last pilot";
    EXPECT_NONFATAL_FAILURE(r = glb_fx_item(c, 983, {.price = 9}), "past the table");
    EXPECT_EQ(r, 0u);
    // Item 40 is valid and only the piece number is not, so both numbers must be checked before
    // the item record is written.
    EXPECT_NONFATAL_FAILURE(r = glb_fx_piece_item(c, 40, 440, "Blade", {.power = 3}), "past the table");
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(glb_fx_read_item(c, 40), GlbFxItem{}) << "no item for a piece past its table";
    // Fourteen letters and the closing zero need 15 bytes, one more than the field has. The level
    // is given so that a partly written record would differ from a blank one.
    EXPECT_NONFATAL_FAILURE(r = glb_fx_pilot(c, 0, {.name = "FourteenLetter", .level = 3}), "does not fit");
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(glb_fx_read_pilot(c, 0), GlbFxPilot{});
    EXPECT_EQ(glb_fx_pilot(c, 0, {.name = "ThirteenChars"}), GlbPilotRec::at(0)) << "13 bytes and the zero fit";
    // Seven entries are one more than a unit holds. The hit points must stay 0, so the list length
    // has to be checked before the plain fields are stored.
    EXPECT_NONFATAL_FAILURE(r = glb_fx_unit(c, 1, {.maxHp = 9, .equip = std::vector<GlbFxEquip>(7)}), "longer");
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(GlbVrekRec::maxHp.get(c, GlbVrekRec::at(1)), 0);
    // The first pair is valid, so the whole list has to be checked before any of it is stored, or
    // item 5 would remain in the inventory.
    EXPECT_NONFATAL_FAILURE(glb_fx_inventory(c, {{5, 1}, {983, 1}}), "past the table");
    EXPECT_TRUE(glb_fx_read_inventory(c).empty());
}

}  // namespace
