/*
 * Runs EVENT_SetCharaVrek on one character and one unit template and checks the record it fills.
 * The template's parts, pieces, colours and words are copied. Each piece then gets a position code
 * from a faked routine, which writes the number the test left in `codes`, and pieces with an item,
 * a code and a shape are laid out on a grid sized by the body part. A second fake writes the
 * maximum hit points, which the healing test looks for in the party member's record.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_fixture.h"

namespace {
using R = GlbVrekRec;
using T = EVENT_VrekTemplate;

// Shared setup: the template's first body part leads to an item, that item's index to a grid size,
// so a test sets the grid through one table entry.
class VrekSetupTest : public EventFixture {
protected:
    static constexpr u32 CHARA = 4, TPL = 2, BODY = 300, BODY_INDEX = 7, PIECE_ITEM = 400;
    u32 rec() const { return R::at(CHARA); }
    u32 tpl() const { return at(E.EVENT_VrekTemplate) + T::SIZE * TPL; }
    // An origin is two halfwords, x then y, so entries lie 4 bytes apart.
    u32 grid_x(u32 i) const { return rd16(c, rec() + R::equipGrid + 4 * i); }
    u32 grid_y(u32 i) const { return rd16(c, rec() + R::equipGrid + 4 * i + 2); }

    // The position codes the map screens' routine gives each piece.
    std::array<u16, 6> codes{};
    void SetUp() override {
        EventFixture::SetUp();
        // The routine gets the record and the entry number. Reading `codes` at call time lets a
        // test change the codes between runs.
        fake(at(E.GLB_SetCharaUnitSobiIchi), [this](EeCtx* c) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(arg(c, 0) + R::equip, arg(c, 1)), codes[arg(c, 1)]);
        });
        fake(at(E.GLB_SetCharaUnitExSobi));
        // The 900 differs from the 10 the healing test starts with, so a healed member can be told
        // from an untouched one.
        fake(at(E.GLB_SetCharaUnitStatus), [](EeCtx* c) { R::maxHp.set(c, arg(c, 0), 900); });
        T::body.set(c, tpl(), 0, BODY);
        GlbItemRec::index.set(c, GlbItemRec::at(BODY), BODY_INDEX);
        clear_pieces();
    }
    // No piece in the template, every origin 0x5555.
    void clear_pieces() {
        for (u32 i = 0; i < 6; i++) piece(i, 0xFFFF, 0xFF);
        // 0x5555 is a marker outside every grid used here; an origin that still reads so was not
        // written.
        for (u32 i = 0; i < 6; i++) put(rec() + R::equipGrid + 4 * i, {0x55, 0x55, 0x55, 0x55});
    }
    void grid(u8 w, u8 h) { put(at(E.EVENT_VrekGridSizeTbl) + 2 * BODY_INDEX, {w, h}); }
    // Piece i of the template: an item whose equipment record has the shape.
    void piece(u32 i, u16 item, u8 shape) {
        // The item goes into the template before the early return, so 0xFFFF clears a piece and
        // touches no item record.
        T::pieces.set(c, tpl(), i, item);
        if (item == 0xFFFF) return;
        // Each piece has its own equipment record, 20 to 25, so shapes set for different pieces do
        // not overwrite each other.
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)(20 + i));
        GlbEquipRec::shape.set(c, GlbEquipRec::at(20 + i), shape);
    }
    // A shape is eight row bytes with the top bit as column 0. Rows not given are zeroed first, so
    // nothing of an earlier shape remains.
    void shape(u8 s, std::initializer_list<u8> rows) {
        u32 a = at(E.EVENT_VrekShapeTbl) + 8 * s;
        for (u32 k = 0; k < 8; k++) wr8(c, a + k, 0);
        put(a, rows);
    }
    void set_up() { run(E.EVENT_SetCharaVrek, {CHARA, TPL}); }
};

TEST_F(VrekSetupTest, CopiesTheTemplateAndRecomputesInOrder) {
    put_text(tpl(), "NEW UNIT");
    put(tpl() + 18, {3, 4, 5});
    for (u32 k = 1; k < 10; k++) T::body.set(c, tpl(), k, (u16)(500 + k));
    for (u32 k = 0; k < 11; k++) T::colours.set(c, tpl(), k, (u8)(k + 1));
    put_words(tpl() + 68, {0x11223344, 0x55667788});
    wr8(c, rec() + 21, 0x99);
    // Shape 0xFF keeps both pieces off the grid, yet their items must still be copied to entries 0
    // and 3, with 0xFFFF in the gap between them.
    piece(0, 401, 0xFF);
    piece(3, 404, 0xFF);
    grid(4, 3);
    set_up();
    EXPECT_EQ(text(rec()), "NEW UNIT");
    EXPECT_EQ(rd8(c, rec() + 18), 3);
    EXPECT_EQ(rd8(c, rec() + 20), 5);
    EXPECT_EQ(rd8(c, rec() + 21), 0x99);  // the fourth level is not the template's
    EXPECT_EQ(R::parts.get(c, rec(), 0), BODY);
    EXPECT_EQ(R::parts.get(c, rec(), 9), 509);
    EXPECT_EQ(R::gridW.get(c, rec()), 4);
    EXPECT_EQ(R::gridH.get(c, rec()), 3);
    EXPECT_EQ(GlbEquipEntry::item.get(c, GlbEquipEntry::at(rec() + R::equip, 0)), 401);
    EXPECT_EQ(GlbEquipEntry::item.get(c, GlbEquipEntry::at(rec() + R::equip, 1)), 0xFFFF);
    EXPECT_EQ(GlbEquipEntry::item.get(c, GlbEquipEntry::at(rec() + R::equip, 3)), 404);
    EXPECT_EQ(R::colours.get(c, rec(), 10), 11);
    EXPECT_EQ(R::abilities.get(c, rec()), 0x11223344u);
    EXPECT_EQ(R::unitWord.get(c, rec()), 0x55667788u);
    // Calls are reduced to numbers: 0 to 5 for a piece's position code, 10 and 20 for the two
    // routines that must follow.
    std::vector<u32> order;
    for (const FakeCall& k : calls) {
        EXPECT_EQ((u32)k.a[0], rec());
        if (k.addr == at(E.GLB_SetCharaUnitSobiIchi)) order.push_back((u32)k.a[1]);
        if (k.addr == at(E.GLB_SetCharaUnitExSobi)) order.push_back(10);
        if (k.addr == at(E.GLB_SetCharaUnitStatus)) order.push_back(20);
    }
    EXPECT_EQ(order, (std::vector<u32>{0, 1, 2, 3, 4, 5, 10, 20}));
}

TEST_F(VrekSetupTest, PiecesTakeTheFirstFreeOriginRowByRow) {
    shape(1, {0x80});        // 1 x 1
    shape(2, {0x01});        // one cell in column 7
    shape(3, {0xC0, 0xC0});  // 2 x 2
    struct Case {
        u8 w, h;
        std::vector<std::pair<u16, u8>> pieces;  // item, shape
        std::vector<u16> codes;
        std::vector<std::pair<u32, u32>> at;  // each piece's origin after; 0x5555 kept
    };
    const u32 K = 0x5555;
    // In the second case the 2 x 2 piece takes columns 0 and 1 and the single cell lands at (2,
    // 0). The last 2 x 2 finds no room in row 0, since x = 3 would pass width 4, and fits first at
    // (2, 1).
    const Case cases[] = {
        {4, 3, {{401, 1}, {402, 1}}, {0, 0}, {{0, 0}, {1, 0}}},
        {4, 3, {{401, 3}, {402, 1}, {403, 3}}, {0, 0, 0}, {{0, 0}, {2, 0}, {2, 1}}},
        // Column 7 fits only where x + 7 stays inside the width.
        {8, 2, {{401, 2}, {402, 2}, {403, 2}}, {0, 0, 0}, {{0, 0}, {0, 1}, {K, K}}},
        {7, 2, {{401, 2}}, {0}, {{K, K}}},
        // No item, no position code or no shape: skipped, its cell free.
        {4, 1, {{0xFFFF, 1}, {402, 1}, {403, 0xFF}, {404, 1}}, {0, 0xFFFF, 0, 0}, {{K, K}, {K, K}, {K, K}, {0, 0}}},
        {0, 3, {{401, 1}}, {0}, {{K, K}}},
        // Past the 8 x 8 grid a cell counts as taken, whatever the width.
        {9, 1, {{401, 4}, {402, 1}}, {0, 0}, {{0, 0}, {K, K}}},
    };
    // A full row of eight cells fills columns 0 to 7, so in the 9 x 1 case just column 8 is left,
    // which lies outside the 8 x 8 grid.
    shape(4, {0xFF});
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << (int)k.w << " x " << (int)k.h);
        // Without this an origin from the case before could pass for one placed now.
        clear_pieces();
        grid(k.w, k.h);
        for (u32 i = 0; i < k.pieces.size(); i++) piece(i, k.pieces[i].first, k.pieces[i].second);
        // Pieces the case does not list get no position code.
        codes.fill(0xFFFF);
        for (u32 i = 0; i < k.codes.size(); i++) codes[i] = k.codes[i];
        set_up();
        for (u32 i = 0; i < k.at.size(); i++) {
            EXPECT_EQ(grid_x(i), k.at[i].first) << "piece " << i;
            EXPECT_EQ(grid_y(i), k.at[i].second) << "piece " << i;
        }
    }
}

TEST_F(VrekSetupTest, TheFirstSlotPilotingTheUnitIsHealed) {
    grid(1, 1);
    for (u32 s = 0; s < 6; s++) GlbBattleSlot.set(c, s, 0xFF);
    for (u32 m = 0; m < 6; m++) {
        // Member m starts as character m, so member 4 already pilots the unit under test.
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), (u8)m);
        GlbPartyMemberRec::hp.set(c, GlbPartyMemberRec::at(m), 10);
    }
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(5), CHARA);  // members 4 and 5 pilot it
    // Slot order decides, not member order: slot 2 holds member 5 and comes before slot 3 with
    // member 4.
    GlbBattleSlot.set(c, 2, 5);
    GlbBattleSlot.set(c, 3, 4);
    set_up();
    EXPECT_EQ(GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(5)), 900);
    EXPECT_EQ(GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(4)), 10);
    // Not in the party: nobody changes.
    GlbBattleSlot.set(c, 2, 0xFF);
    GlbBattleSlot.set(c, 3, 0xFF);
    // Back to 10, or the 900 from the first run would hide whether the second one healed.
    GlbPartyMemberRec::hp.set(c, GlbPartyMemberRec::at(5), 10);
    set_up();
    for (u32 m = 0; m < 6; m++) EXPECT_EQ(GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(m)), 10) << m;
}

}  // namespace
