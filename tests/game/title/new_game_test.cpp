// A new game's set-up of the global game data: the clearing of the block
// against a byte image of the start values, the starting money and
// inventory, the party's parts and pieces counted in, and the two helpers.
#include "support/game/title/title_fixture.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "game/main/core/sys_block.h"

namespace {
using PM = GlbPartyMemberRec;
using SV = GlbStockVrekRec;
using V = GlbVrekRec;
using I = GlbItemRec;
using EQ = GlbEquipRec;
using PT = GlbPartsRec;
using E = GlbEquipEntry;

// A filler that differs from every start value used below (0, 1, 3, 100 and 0xFF), so a byte the
// clearing skips and a byte it should have left alone both show up in the comparison.
constexpr u8 KEEP = 0xA5;

// The bytes the clearing must leave, built from the block's layout: every
// byte starts as KEEP and each field written gets its start value.
struct BlockImage {
    std::vector<u8> b = std::vector<u8>(GLB_DATA_SIZE, KEEP);
    // Addresses are absolute and turned into offsets from GLB_DATA. The checked at() throws for a
    // byte outside the block, so a mistyped row fails loudly instead of damaging the image.
    void bytes(u32 addr, u32 n, u8 v) {
        for (u32 i = 0; i < n; i++) b.at(addr - GLB_DATA + i) = v;
    }
    // Low byte first, as the target stores it: 100 becomes 0x64 then 0x00.
    void half(u32 addr, u16 v) { bytes(addr, 1, (u8)v), bytes(addr + 1, 1, (u8)(v >> 8)); }
    // Record runs {offset, length, value} in each of `count` records.
    struct Run {
        u32 off, n;
        u8 v;
    };
    // Record r starts at base + size * r. Bytes that no run covers stay KEEP, so a gap between
    // runs is itself a claim: the clearing must not touch those bytes.
    void table(u32 base, u32 size, u32 count, std::initializer_list<Run> runs) {
        for (u32 r = 0; r < count; r++)
            for (const Run& x : runs) bytes(base + size * r + x.off, x.n, x.v);
    }
};

// The rows go up in address order. Where tables touch, one row's end gives the next row's start:
// 983 halfwords from 0x1FDD004 take 0x7AE bytes and end at 0x1FDD7B2, where the 983 count bytes
// begin.
BlockImage new_game_image() {
    BlockImage m;
    m.bytes(0x1FDD000, 4, 0);
    m.bytes(0x1FDD004, 983 * 2, 0xFF);
    m.bytes(0x1FDD7B2, 983, 0);
    m.bytes(0x1FDDB89, 6, 0xFF);
    m.bytes(0x1FDDB8F, 1, 0);
    m.table(0x1FDDB90, 12, 6, {{0, 1, 0xFF}, {1, 11, 0}});
    // Only the first byte of the name at +0 is zeroed, so bytes 1 to 17 keep an old name's tail.
    // Byte 63 is kept too, as the gap between the eleven colour bytes at 52 and the words at 64.
    m.table(0x1FDDBD8, 72, 45, {{0, 1, 0}, {18, 14, 0}, {32, 20, 0xFF}, {52, 11, 0}, {64, 8, 0}});
    m.table(0x1FDE880, 120, 11, {{0, 1, 0}, {14, 18, 0}, {32, 84, 0xFF}, {116, 4, 0}});
    m.table(0x1FDEDA8, 124, 11, {{0, 1, 0}, {18, 64, 0}, {82, 20, 0xFF}, {102, 11, 0}, {116, 8, 0}});
    m.table(0x1FDF2FC, 40, 983, {{0, 1, 0}, {30, 4, 0}, {36, 4, 0}});
    m.table(0x1FE8C94, 6, 131, {{0, 6, 0}});
    m.table(0x1FE8FA8, 32, 440, {{0, 1, 0}, {2, 19, 0}, {22, 7, 0}});
    m.table(0x1FEC6A8, 20, 412, {{0, 5, 0}, {6, 8, 0}, {14, 2, 0xFF}, {16, 4, 0}});
    m.table(0x1FEE6D8, 34, 70, {{0, 1, 0}, {24, 1, 0}, {25, 1, 0xFF}, {26, 2, 0}, {28, 3, 0xFF}, {31, 3, 0}});
    m.table(0x1FEF024, 35, 111, {{0, 1, 0}, {24, 1, 0}, {25, 1, 0xFF}, {26, 2, 0}, {28, 3, 0xFF}, {31, 4, 0}});
    m.bytes(0x1FEFF52, 2, 0), m.bytes(0x1FEFF54, 10, 0xFF), m.bytes(0x1FEFF5E, 1, 0);
    m.table(0x1FEFF60, 16, 5, {{0, 2, 0xFF}, {2, 7, 0}, {10, 6, 0}});
    m.table(0x1FEFFB0, 20, 270, {{0, 6, 0}, {6, 4, 0xFF}, {10, 10, 0}});
    m.table(0x1FF14C8, 112, 270, {{0, 1, 0}, {14, 1, 0}, {16, 12, 0}, {28, 84, 0xFF}});
    // The 100, 0 pairs at 24 to 31 read as four little-endian halfwords of 100. From 34 to 57 lie
    // six four-byte steps whose first halfword becomes 0xFFFF while the second keeps its bytes.
    m.table(0x1FF8AE8, 100, 270,
            {{0, 1, 0}, {19, 5, 0}, {24, 1, 100}, {25, 1, 0}, {26, 1, 100}, {27, 1, 0}, {28, 1, 100}, {29, 1, 0},
             {30, 1, 100}, {31, 1, 0}, {34, 2, 0xFF}, {38, 2, 0xFF}, {42, 2, 0xFF}, {46, 2, 0xFF}, {50, 2, 0xFF},
             {54, 2, 0xFF}, {58, 20, 0xFF}, {78, 11, 0}, {92, 8, 0}});
    // The play time and flag area.
    m.bytes(0x1FFF460, 0x573 - 0x460, 0);
    m.bytes(0x1FFF573, 1, 1);
    m.bytes(0x1FFF574, 2, 0), m.bytes(0x1FFF576, 1, 3), m.bytes(0x1FFF577, 1, 1), m.bytes(0x1FFF578, 1, 0);
    m.bytes(0x1FFF57A, 0x5AC - 0x57A, 0);
    m.bytes(0x1FFF5AC, 1, 1), m.bytes(0x1FFF5AD, 4, 0);
    m.bytes(0x1FFF5B4, 175 * 4, 0);
    m.bytes(0x1FFF870, 6, 0);
    m.bytes(0x1FFF878, 8, 0xFF);
    m.bytes(0x1FFF880, 683, 1);
    m.bytes(0x1FFFB2C, 0xC8B - 0xB2C, 0);
    m.bytes(0x1FFFC8C, 0xD19 - 0xC8C, 0);
    // These are halfwords and not single bytes, so the high bytes must be written as zero too.
    m.half(0x1FFFD1A, 100), m.half(0x1FFFD1C, 0), m.half(0x1FFFD1E, 100);
    m.bytes(0x1FFFD20, 4, 0);
    m.half(0x1FFFD24, 1);
    m.bytes(0x1FFFD28, 4, 0);
    m.bytes(0x1FFFD2C, 1, 0xFF), m.bytes(0x1FFFD2D, 6, 0);
    m.bytes(0x1FFFD34, 12, 0);
    return m;
}

// Runs the new-game code on an empty inventory, with a real allocated block standing for file 14.
// The derived fixtures add part and party data on top of this set-up.
class NewGame : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        clear_inventory();
        // File 14 in block memory under its key, as the load leaves it.
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        // Both tables get the best-fit routine in entry 0 and zero elsewhere, before FIFO_Init and
        // the first allocation.
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        call(c, 0, FIFO_Init, 0x1B00000u, 0x100000u);
        s32 id = call<s32>(c, 0, FIFO_GetMemory, 14u + 26000u, 0x1000u);
        ASSERT_GE(id, 0);
        FILE = call<u32>(c, 0, FIFO_GetAddress, (u32)id);
        // The size is asked for by key (26014), not by id. It is read back rather than taken as
        // 0x1000, because the end-of-file cases are placed by the size the allocator reports.
        FILE_BYTES = call<u32>(c, 0, FIFO_GetSize, 14u + 26000u);
    }
    void TearDown() override {
        // The hook is a global, so one that throws must not outlive its test and catch a stop in a
        // later one.
        rt_fatal_notice = nullptr;
        TitleFixture::TearDown();
    }
    // 0xFFFF means empty both in the inventory list and in part 0 of a stock record, which is what
    // marks that record free. The item counts are not reset here.
    void clear_inventory() {
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
        for (u32 s = 0; s < SV::COUNT; s++) SV::parts.set(c, SV::at(s), 0, 0xFFFF);
    }
    // Reads up to the first 0xFFFF, so an entry behind a gap would not be reported. The GLB_ITEMS
    // bound ends the walk on a full list.
    std::vector<u16> inventory() {
        std::vector<u16> v;
        for (u32 i = 0; i < GLB_ITEMS && GlbInventoryItem.get(c, i) != 0xFFFF; i++) v.push_back(GlbInventoryItem.get(c, i));
        return v;
    }
    void add_item(u32 item, s32 count) { call(c, 0, at(L.GLB_AddItem), item, (u32)count); }
    // The index points into the table that the class selects: class 1 an equipment piece, class 2
    // a part. The 30 name bytes are zeroed first and the copy brings no terminator, so a name
    // needs to stay under 30 characters to end in a zero.
    void item_record(u16 item, u8 cls, u16 idx, const char* name = "") {
        u32 r = I::at(item);
        I::itemClass.set(c, r, cls);
        I::index.set(c, r, idx);
        for (u32 j = 0; j < 30; j++) I::name.set(c, r, j, 0);
        std::memcpy(rt_guest_range(r, 30), name, std::strlen(name));
    }
    // The file's last section found as the header says (the section lookup
    // is the load code's).
    void section_lookup() {
        // Section n has its offset word at file + 12 + 4 * n, and the two low bits are dropped.
        // The index is taken as a byte.
        answer(L.GLB_GetInitDataSection, [](EeCtx* c) {
            u32 file = arg(c, 0), n = arg<u8>(c, 1);
            ret(c, file + (ld<u32>(c, file + 12 + 4 * n) & ~3u));
        });
    }
    u32 FILE = 0, FILE_BYTES = 0;
    // Points section 11 (the word at file + 56) at the list, then writes four bytes a pair and a
    // closing -1 that takes only two. The offset has to be a multiple of four, since the look-up
    // clears its two low bits.
    void start_items(std::initializer_list<std::pair<s16, s16>> pairs, u32 at = 0x200) {
        st<u32>(c, FILE + 12 + 4 * 11, at);
        u32 p = FILE + at;
        for (auto [item, count] : pairs) {
            st<s16>(c, p, item), st<s16>(c, p + 2, count);
            p += 4;
        }
        st<s16>(c, p, -1);
    }
};

TEST_F(NewGame, InitGlbDataWritesEachFieldItsStartValueAndKeepsTheRest) {
    std::memset(rt_guest_range(GLB_DATA, GLB_DATA_SIZE), KEEP, GLB_DATA_SIZE);
    // One guard byte on each side of the block catches a clearing loop that runs over either end.
    st<u8>(c, GLB_DATA - 1, KEEP), st<u8>(c, GLB_DATA + GLB_DATA_SIZE, KEEP);
    call(c, 0, at(L.GLB_InitGlbData));
    const BlockImage want = new_game_image();
    const u8* got = rt_guest_range(GLB_DATA, GLB_DATA_SIZE);
    // At most 20 differences are printed, so one shifted table does not flood the output.
    int shown = 0;
    for (u32 i = 0; i < GLB_DATA_SIZE && shown < 20; i++)
        if (got[i] != want.b[i]) {
            // The casts to int make the bytes print as hex numbers; a u8 would be printed as a
            // character.
            ADD_FAILURE() << std::hex << "byte 0x" << GLB_DATA + i << " is 0x" << (int)got[i] << ", not 0x"
                          << (int)want.b[i];
            shown++;
        }
    EXPECT_EQ(ld<u8>(c, GLB_DATA - 1), KEEP);
    EXPECT_EQ(ld<u8>(c, GLB_DATA + GLB_DATA_SIZE), KEEP);
}

TEST_F(NewGame, StartingInventoryMoneyAndFirstSlot) {
    section_lookup();
    struct Case {
        const char* what;
        std::initializer_list<std::pair<s16, s16>> pairs;
        std::vector<u16> list;
        std::vector<std::pair<u16, u8>> counts;
    };
    // In the second case item 12 gets 250 + 10 = 260, which a byte holds as 4, and it is listed
    // once at its first place. In the third, 0 - 1 becomes 255.
    const Case cases[] = {
        {"an empty list gives only the money", {}, {}, {}},
        {"a count wraps past 255", {{12, 250}, {7, 1}, {12, 10}}, {12, 7}, {{12, 4}, {7, 1}}},
        {"a negative count takes away modulo 256", {{30, -1}}, {30}, {{30, 255}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_inventory();
        // The counts need their own reset, as clear_inventory leaves them and the previous case
        // would be added to.
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryNum.set(c, i, 0);
        // Each field starts off its expected value, so the code has to write it. Money from 5 must
        // become 200 and not 205, and slot 1 staying 0xFF shows that only slot 0 is filled.
        GlbMoney.set(c, 5), GlbVehicle.set(c, 2), GlbBattleSlot.set(c, 0, 0xFF), GlbBattleSlot.set(c, 1, 0xFF);
        start_items(k.pairs);
        call(c, 0, at(L.GLB_SetStartGameItem), FILE);
        EXPECT_EQ(GlbMoney.get(c), 200);
        EXPECT_EQ(GlbVehicle.get(c), 0);
        EXPECT_EQ(GlbBattleSlot.get(c, 0), 0);
        EXPECT_EQ(GlbBattleSlot.get(c, 1), 0xFF);
        EXPECT_EQ(inventory(), k.list);
        // The sum over the whole table catches a count raised for an item the case does not name.
        u32 total = 0;
        for (u32 i = 0; i < GLB_ITEMS; i++) total += GlbInventoryNum.get(c, i);
        u32 want_total = 0;
        for (auto [item, n] : k.counts) {
            EXPECT_EQ(GlbInventoryNum.get(c, item), n) << item;
            want_total += n;
        }
        EXPECT_EQ(total, want_total);
    }
}

// The list must end inside the loaded file: an end marker in the file's
// last word is read; a marker past the file's end stops the game naming
// the file.
TEST_F(NewGame, StartingItemsPastTheLoadedFileStop) {
    section_lookup();
    // Turns the stop into an exception, so the call is left at that point and the message can be
    // checked.
    rt_fatal_notice = [](const char* msg) { throw std::runtime_error(msg); };
    struct Case {
        u32 at;  // where the list starts, from the file's end
        std::initializer_list<std::pair<s16, s16>> pairs;
        bool stops;
    } cases[] = {{8, {{12, 3}}, false}, {4, {}, false}, {4, {{12, 3}}, true}, {0, {}, true}};
    // With 8 bytes left, a pair and its marker both fit. With 4 left, an empty list's marker fits,
    // but a pair fills the word and pushes the marker past the end. The marker is written in
    // memory even then, so the stop must come from the file's size and not from a missing marker.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.at);
        clear_inventory();
        start_items(k.pairs, FILE_BYTES - k.at);
        if (k.stops) {
            try {
                call(c, 0, at(L.GLB_SetStartGameItem), FILE);
                ADD_FAILURE() << "no stop";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("initial-data file 14"), std::string::npos) << e.what();
            }
        } else {
            call(c, 0, at(L.GLB_SetStartGameItem), FILE);
            EXPECT_EQ(inventory().size(), k.pairs.size());
        }
    }
}

// The same item must appear twice: in the inventory list and as part 0 of the first stock record.
// Part record 3 is not filled in here, so only the link and the name are checked, not the copied
// figures.
TEST_F(NewGame, StartingBodyPartBecomesAStockUnit) {
    section_lookup();
    item_record(40, 2, 3, "Body");
    start_items({{40, 1}});
    call(c, 0, at(L.GLB_SetStartGameItem), FILE);
    EXPECT_EQ(inventory(), std::vector<u16>{40});
    EXPECT_EQ(SV::parts.get(c, SV::at(0), 0), 40);
    EXPECT_EQ(text(SV::at(0)), "Body");
}

TEST_F(NewGame, AddItemEntersOnceAndIgnoresNumbersPastTheTable) {
    add_item(9, 2);
    add_item(3, 1);
    add_item(9, 5);
    EXPECT_EQ(inventory(), (std::vector<u16>{9, 3}));
    // 2 + 5: the second add raises the count and leaves the list order alone.
    EXPECT_EQ(GlbInventoryNum.get(c, 9), 7);
    // 983 and 0xFFFF have no count: the list, the battle slot behind the
    // counts and the part record 0xFFFF would reach stay as they were.
    GlbBattleSlot.set(c, 0, 0xFF);
    // Where the count of item 0xFFFF would lie if the number were used unchecked. The 0x11 put
    // there would then become 0x12.
    u32 beyond = GlbInventoryNum.at(0xFFFF);
    st<u8>(c, beyond, 0x11);
    add_item(983, 1);
    add_item(0xFFFF, 1);
    EXPECT_EQ(inventory(), (std::vector<u16>{9, 3}));
    EXPECT_EQ(GlbBattleSlot.get(c, 0), 0xFF);
    EXPECT_EQ(ld<u8>(c, beyond), 0x11);
}

// Calls GLB_AddStockVrek directly, with one part of kind 0 whose figures all differ, so a value
// copied into the wrong field is noticed.
class StockVrek : public NewGame {
protected:
    static constexpr u16 BODY = 50, PART = 7;
    void SetUp() override {
        NewGame::SetUp();
        // The name copy compares against these four bytes in the image's memory, so they have to
        // be there before a unit is added.
        put(at(L.stock_name_end), {'@', '@', '@', '@'});
        put_text(at(L.stock_full_text), "no stock room");
        u32 p = PT::at(PART);
        PT::kind.set(c, p, 0);
        PT::hp.set(c, p, 900), PT::charge.set(c, p, 3);
        PT::melee.set(c, p, 11), PT::shooting.set(c, p, 12), PT::armour.set(c, p, 13), PT::speed.set(c, p, 14);
        // The top and bottom bits are both set, so a copy narrower than 32 bits would lose one.
        PT::abilities.set(c, p, 0x80000001u);
    }
    void add(u16 item) { call(c, 0, at(L.GLB_AddStockVrek), (u32)item); }
};

TEST_F(StockVrek, BodyPartFillsTheLowestFreeRecord) {
    item_record(BODY, 2, PART, "ABCDEFGHIJKLMNOPQRSTUVW");
    SV::parts.set(c, SV::at(0), 0, 3);  // record 0 in use
    u32 r = SV::at(1);
    // The whole record is dirtied, then only part 0 is set back to 0xFFFF. That alone makes it
    // free, and every other checked value must come from the call.
    std::memset(rt_guest_range(r, SV::SIZE), 0x5A, SV::SIZE);
    SV::parts.set(c, r, 0, 0xFFFF);
    add(BODY);
    EXPECT_EQ(text(r), std::string("ABCDEFGHIJKLMNOPQR"));  // 18 bytes, cut by the zero at +18
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(SV::levels.get(c, r, k), 0);
    EXPECT_EQ(SV::charge.get(c, r), 3);
    EXPECT_EQ(SV::maxHp.get(c, r), 900);
    EXPECT_EQ(SV::melee.get(c, r), 11);
    EXPECT_EQ(SV::shooting.get(c, r), 12);
    EXPECT_EQ(SV::armour.get(c, r), 13);
    EXPECT_EQ(SV::speed.get(c, r), 14);
    EXPECT_EQ(SV::parts.get(c, r, 0), BODY);
    for (u32 k = 1; k < 10; k++) EXPECT_EQ(SV::parts.get(c, r, k), 0xFFFF);
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(SV::colours.get(c, r, k), 0);
    // Only six of the eleven colours are reset; the other five and the gap byte at 63 keep the
    // 0x5A filler.
    for (u32 k = 6; k < 11; k++) EXPECT_EQ(SV::colours.get(c, r, k), 0x5A);
    EXPECT_EQ(ld<u8>(c, r + 63), 0x5A);
    EXPECT_EQ(SV::abilities.get(c, r), 0x80000001u);
    EXPECT_EQ(SV::unitWord.get(c, r), 0u);
    // A second one takes the next record.
    add(BODY);
    EXPECT_EQ(SV::parts.get(c, SV::at(2), 0), BODY);
}

TEST_F(StockVrek, NameEndsAtTheMarker) {
    item_record(BODY, 2, PART, "Vrek5@@@@tail");
    u32 r = SV::at(0);
    std::memset(rt_guest_range(r, 18), 'z', 18);
    add(BODY);
    EXPECT_EQ(text(r), "Vrek5");
    EXPECT_EQ(ld<u8>(c, r + 6), 'z');  // behind the zero the bytes stay
    // All four bytes must match.
    item_record(BODY, 2, PART, "AB@@@x@@@@");
    // At byte 2 three marker bytes are followed by an x, so the name goes on. The full marker at
    // byte 6 ends it, giving six characters.
    add(BODY);
    EXPECT_EQ(text(SV::at(1)), "AB@@@x");
    // A short name without the marker is copied with its own zero.
    item_record(BODY, 2, PART, "Ship");
    add(BODY);
    EXPECT_EQ(text(SV::at(2)), "Ship");
}

TEST_F(StockVrek, OnlyBodyPartsMakeUnits) {
    // The index is that of the valid kind 0 part, so only the item's class can turn this one down.
    item_record(60, 1, PART, "Piece");    // an equipment piece
    item_record(61, 2, PART + 1, "Arm");  // a part of kind 2
    PT::kind.set(c, PT::at(PART + 1), 2);
    item_record(62, 2, 412, "Odd");       // an index past the part table
    for (u16 item : {(u16)60, (u16)61, (u16)62, (u16)983, (u16)0xFFFF}) add(item);
    for (u32 s = 0; s < SV::COUNT; s++) EXPECT_EQ(SV::parts.get(c, SV::at(s), 0), 0xFFFF) << s;
}

TEST_F(StockVrek, NoFreeRecordStops) {
    item_record(BODY, 2, PART, "Body");
    // Any part number other than 0xFFFF marks a record as taken, so all 45 are in use.
    for (u32 s = 0; s < SV::COUNT; s++) SV::parts.set(c, SV::at(s), 0, (u16)s);
    try {
        add(BODY);
        FAIL() << "no stop";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "no stock room");
    }
    // The last record's name is still empty, so the stop came before anything was written over a
    // used record.
    EXPECT_EQ(SV::name.get(c, SV::at(44)), 0);
}

// Runs the party set-up with no members and with units that hold no parts or pieces, so what lands
// in the inventory comes from the test alone.
class StartGame : public NewGame {
protected:
    void SetUp() override {
        NewGame::SetUp();
        // The image's rule for pieces that come with a unit.
        answer(L.GLB_CheckItemAdd, [](EeCtx* c) {
            u16 item = arg<u16>(c, 0);
            u32 r = I::at(item);
            // The class is tested first because the index names a piece record only for class 1.
            if (I::itemClass.get(c, r) != 1) return ret(c, 1);
            bool kept = (item >= 609 && item <= 618) || EQ::mountKind.get(c, EQ::at(I::index.get(c, r))) == 5;
            ret(c, kept ? 0 : 1);
        });
        for (u32 m = 0; m < PM::COUNT; m++) PM::chara.set(c, PM::at(m), 0xFF);
        for (u32 u = 0; u < V::COUNT; u++) unit_parts(u, {});
    }
    // Part slots of unit u (0xFFFF where not given) and no pieces.
    void unit_parts(u32 u, std::vector<u16> slots) {
        // Shorter lists are padded to ten slots with 0xFFFF. The unit's six pieces are emptied as
        // well, so piece() has to be called after this.
        slots.resize(10, 0xFFFF);
        for (u32 s = 0; s < 10; s++) V::parts.set(c, V::at(u), s, slots[s]);
        for (u32 e = 0; e < 6; e++) piece(u, e, 0xFFFF, 0xFFFF);
    }
    void piece(u32 u, u32 e, u16 pos, u16 item) {
        E::pos.set(c, E::at(V::at(u) + V::equip, e), pos);
        E::item.set(c, E::at(V::at(u) + V::equip, e), item);
    }
    void equip_item(u16 item, u16 idx, u8 mount) {
        item_record(item, 1, idx);
        EQ::mountKind.set(c, EQ::at(idx), mount);
    }
};

TEST_F(StartGame, MemberZeroAndThePartysPartsAndCountedPieces) {
    V::charge.set(c, V::at(0), 4), V::maxHp.set(c, V::at(0), 1500);
    GlbPilotRec::maxTp.set(c, GlbPilotRec::at(0), 77);
    // Members 1 and 2 stay empty at 0xFF, so the walk over the party must pass a gap and not end
    // at it. Character 2 leads to unit 2.
    PM::chara.set(c, PM::at(3), 2);  // a second member, further down
    unit_parts(0, {100, 0xFFFF, 101, 102, 103, 104, 0xFFFF, 105});
    unit_parts(2, {200, 201, 0xFFFF, 202, 203, 204, 0xFFFF, 0xFFFF, 0xFFFF, 205});
    // 609 and 618 are the two ends of the range that is not counted, 620 is left out by its mount
    // kind 5, and 621 and 622 are ordinary pieces.
    equip_item(609, 1, 0), equip_item(618, 2, 0), equip_item(620, 3, 5), equip_item(621, 4, 2),
        equip_item(622, 5, 1);
    piece(0, 0, 1, 609);
    piece(0, 1, 0, 620);    // kind 5
    piece(0, 2, 3, 621);    // counted
    piece(0, 3, 0xFFFF, 622);  // not mounted
    piece(2, 5, 2, 618);
    piece(2, 4, 4, 100);    // not a piece: counted
    call(c, 0, at(L.GLB_StartGameData));
    u32 m = PM::at(0);
    EXPECT_EQ(PM::chara.get(c, m), 0);
    EXPECT_EQ(PM::charge.get(c, m), 4);
    EXPECT_EQ(PM::hp.get(c, m), 1500);
    EXPECT_EQ(PM::tp.get(c, m), 77);
    // The order shows the walk: unit 0's parts by slot, then its pieces, then unit 2. Item 100
    // comes once as a part and once as unit 2's piece, so it has one entry and a count of 2.
    EXPECT_EQ(inventory(), (std::vector<u16>{100, 101, 102, 103, 104, 105, 621, 200, 201, 202, 203, 204, 205}));
    EXPECT_EQ(GlbInventoryNum.get(c, 100), 2);
    EXPECT_EQ(GlbInventoryNum.get(c, 621), 1);
    for (u16 kept : {(u16)609, (u16)618, (u16)620, (u16)622}) EXPECT_EQ(GlbInventoryNum.get(c, kept), 0) << kept;
}

TEST_F(StartGame, EmptyUntestedSlotsAddNothing) {
    // Slots 0, 3, 4 and 5 are added untested: an empty one must neither
    // enter 0xFFFF nor raise the byte its count would lie at.
    unit_parts(0, {0xFFFF, 300, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    u32 beyond = GlbInventoryNum.at(0xFFFF);
    // Four untested empty slots, each adding one, would turn this 0x22 into 0x26.
    st<u8>(c, beyond, 0x22);
    call(c, 0, at(L.GLB_StartGameData));
    EXPECT_EQ(inventory(), std::vector<u16>{300});
    EXPECT_EQ(ld<u8>(c, beyond), 0x22);
}

// Only member 0 is written, from unit 0 and pilot 0. The -3 checks that the sign survives the
// copy, and the empty inventory shows that this helper counts no parts.
TEST_F(StartGame, SetStartPartyMemberTakesUnitAndPilotZero) {
    V::charge.set(c, V::at(0), 9), V::maxHp.set(c, V::at(0), -3);
    GlbPilotRec::maxTp.set(c, GlbPilotRec::at(0), 12);
    PM::chara.set(c, PM::at(1), 5);
    call(c, 0, at(L.GLB_SetStartPartyMember));
    EXPECT_EQ(PM::chara.get(c, PM::at(0)), 0);
    EXPECT_EQ(PM::charge.get(c, PM::at(0)), 9);
    EXPECT_EQ(PM::hp.get(c, PM::at(0)), -3);
    EXPECT_EQ(PM::tp.get(c, PM::at(0)), 12);
    EXPECT_EQ(PM::chara.get(c, PM::at(1)), 5);
    EXPECT_TRUE(inventory().empty());
}

}  // namespace
