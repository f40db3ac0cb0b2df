// The equipment conditions: the category bits of the new and the placed
// pieces, the codes the special lists answer by what they name, and the
// walk over a unit's pieces and parts.
#include "sobi_fixture.h"

namespace {
class SobiConditions : public SobiFixture {
protected:
    void SetUp() override {
        SobiFixture::SetUp();
        if (HasFatalFailure()) return;
        piece(10, 10, 0);      // category 0
        piece(11, 11, 0, 0);   // category 0 of sub-kind 0
        piece(612, 12, 0);     // category 0, the opening item
        piece(13, 13, 1);
        piece(14, 14, 2);
        piece(15, 15, 3);
        piece(16, 16, 4);
        piece(17, 17, 5);
        part(20, 20, 0);
    }
    s32 cat(u32 bits, u32 new_cat, u16 placed, u16 pos, s32 side) {
        return call<s32>(c, 0, s(S.SBMF_GlbQueryEqu_SobiJokenCAT), bits, new_cat, (u32)placed, (u32)pos, side);
    }
    s32 cat_rev(u32 new_cat, u32 bits, u32 placed_cat, u16 pos) {
        return call<s32>(c, 0, s(S.SBMF_GlbQueryEqu_SobiJokenCATRev), new_cat, bits, placed_cat, (u32)pos);
    }
    s32 spc(u32 bits, u16 a, u16 pos, u16 b, s32 side) {
        return call<s32>(c, 0, s(S.SBMF_GlbQueryEqu_SobiJokenSPC), bits, (u32)a, (u32)pos, (u32)b, side);
    }
    s32 spc_all(u32 bits, u16 item, s32 side) {
        st<u16>(c, PAIR, 0xFFFF), st<u16>(c, PAIR + 2, 0xFFFF), st<u16>(c, PAIR + 4, 0xFFFF);
        return call<s32>(c, 0, s(S.SBMF_GlbQueryEqu_SobiJokenSPCAll), unit, bits, (u32)item, PAIR, side);
    }
};

TEST_F(SobiConditions, NewPieceBitsAgainstOnePlacedPiece) {
    struct Case {
        u32 bits, new_cat;
        u16 placed, pos;
        s32 side, code;
    } cases[] = {
        {0x001, 0, 10, 0, -1, 7},   {0x001, 0, 11, 0, -1, -1},  // sub-kind 0 passes
        {0x001, 0, 612, 0, -1, -1}, {0x001, 3, 10, 0, 0, 7},    // an arm piece on side 0 is stopped
        {0x001, 3, 10, 0, 1, -1},   {0x001, 3, 10, 0, -1, -1},  // on side 1 or none it is not
        {0x004, 1, 13, 1, -1, 9},   {0x004, 3, 13, 1, 1, -1},   {0x004, 3, 13, 1, 0, 9},
        {0x100, 0, 14, 2, -1, 17},  {0x010, 0, 15, 3, -1, 11},  {0x010, 0, 15, 4, -1, 13},
        {0x010, 0, 15, 5, -1, -1},  {0x040, 0, 16, 4, -1, 15},  {0x155, 0, 17, 0, -1, -1},  // built-in: no bit
        {0x155, 0, 20, 0, -1, -1},                                                          // a part: no piece
        {0x001, 0, 13, 1, -1, -1},  // the bit of another category
    };
    for (const Case& k : cases)
        EXPECT_EQ(cat(k.bits, k.new_cat, k.placed, k.pos, k.side), k.code)
            << "bits " << k.bits << " new " << k.new_cat << " placed " << k.placed << " pos " << k.pos << " side "
            << k.side;
}

TEST_F(SobiConditions, PlacedPieceBitsAgainstTheNewPiece) {
    struct Case {
        u32 new_cat, bits, placed_cat;
        u16 pos;
        s32 code;
    } cases[] = {
        {0, 0x001, 0, 0, 8},   {1, 0x004, 1, 1, 10},  {2, 0x100, 2, 2, 18},  {4, 0x040, 4, 4, 16},
        {1, 0x004, 3, 3, 12},  {1, 0x004, 3, 4, -1},  // an arm piece at 4 lets a category-1 piece on
        {0, 0x001, 3, 4, -1},  {2, 0x100, 3, 4, 14},  {3, 0x010, 3, 5, -1},  {0, 0x001, 5, 0, -1},
        {0, 0x004, 0, 0, -1},  // the placed bits forbid another category
    };
    for (const Case& k : cases)
        EXPECT_EQ(cat_rev(k.new_cat, k.bits, k.placed_cat, k.pos), k.code)
            << "new " << k.new_cat << " bits " << k.bits << " placed " << k.placed_cat << " pos " << k.pos;
}

TEST_F(SobiConditions, SpecialListCodeFollowsWhatItemAIsAndTheSide) {
    listed(0, 0, 99);
    for (u8 kind = 0; kind <= 9; kind++) part((u16)(30 + kind), (u16)(30 + kind), kind);
    GlbItemRec::itemClass.set(c, GlbItemRec::at(40), 0);  // a usable item
    struct Case {
        u16 a, pos;
        s32 side, code;
    } cases[] = {
        {10, 0, -1, 8},  {13, 1, 0, 10}, {14, 2, -1, 18}, {16, 4, 1, 16}, {17, 0, -1, -1},
        {15, 3, 0, 12},  {15, 4, 1, 14}, {15, 3, 1, -1},  {15, 4, 0, -1}, {15, 3, -1, -1},
        {30, 0xFFFF, 1, 22}, {31, 0xFFFF, 0, 21}, {31, 0xFFFF, 1, -1}, {32, 0xFFFF, 1, 21}, {32, 0xFFFF, 0, -1},
        {33, 0xFFFF, 0, 20}, {33, 0xFFFF, -1, -1}, {34, 0xFFFF, 1, 20}, {35, 0xFFFF, 0, -1},
        {36, 0xFFFF, -1, 19}, {39, 0xFFFF, 0, 19}, {40, 0xFFFF, 0, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(spc(0x2, k.a, k.pos, 99, k.side), k.code) << "item " << k.a << " side " << k.side;
}

TEST_F(SobiConditions, EachListBitSearchesItsOwnList) {
    const u32 list_bits[13] = {1, 3, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (u32 n = 0; n < 13; n++) {
        listed(n, 51, 99);  // the last place
        EXPECT_EQ(spc(1u << list_bits[n], 10, 0, 99, -1), 8) << "list " << n;
        EXPECT_EQ(spc(1u << list_bits[(n + 1) % 13], 10, 0, 99, -1), -1) << "list " << n << " from another bit";
        listed(n, 51, 0xFFFF);
    }
    for (u32 n = 0; n < 13; n++) listed(n, 0, 99);
    EXPECT_EQ(spc(0x1 | 0x4 | 0x10 | 0x40 | 0x100 | 0xC0000, 10, 0, 99, -1), -1) << "bits that select no list";
    EXPECT_EQ(spc(0x2, 10, 0, 0xFFFF, -1), -1) << "an empty place names nothing";
}

TEST_F(SobiConditions, ListFindsItemAfterEmptyPlacesAndTwice) {
    listed(4, 30, 98);
    listed(4, 31, 98);
    EXPECT_EQ(spc(0x200, 13, 1, 98, -1), 10);
    EXPECT_EQ(spc(0x200, 13, 1, 97, -1), -1);
}

TEST_F(SobiConditions, AllWalksPiecesPartsThenPlacedListsAndFillsThePair) {
    piece(50, 50, 1);  // the new piece
    on(1, 13, 1);      // a category-1 piece
    part(60, 60, 0, 0);   // the body at part place 0
    part(61, 61, 7, 6);   // a kind-7 part at place 6, walked first
    // Nothing named: -1.
    EXPECT_EQ(spc_all(0x2, 50, 0), -1);
    EXPECT_EQ(pair(), (std::vector<u16>{0xFFFF, 0xFFFF, 0xFFFF}));
    // The placed piece's own list names the new piece: its code, step 3.
    piece(13, 13, 1, 1, 0x8);
    listed(1, 0, 50);
    EXPECT_EQ(spc_all(0x2, 50, 0), 10);
    EXPECT_EQ(pair(), (std::vector<u16>{50, 13, 0xFFFF}));
    // Parts come before that, place 6 before place 0.
    listed(0, 0, 60);
    listed(0, 1, 61);
    EXPECT_EQ(spc_all(0x2, 50, 0), 19);
    EXPECT_EQ(pair(), (std::vector<u16>{50, 61, 0xFFFF}));
    // The placed pieces come first of all.
    listed(0, 2, 13);
    EXPECT_EQ(spc_all(0x2, 50, 0), 10);
    EXPECT_EQ(pair(), (std::vector<u16>{50, 13, 0xFFFF}));
}

TEST_F(SobiConditions, AllWithoutSideKeepsArmPiecesApart) {
    piece(50, 50, 3);  // a new arm piece
    on(0, 15, 3);      // a placed arm piece
    part(62, 62, 2, 2);
    part(63, 63, 3, 3);
    part(64, 64, 6, 7);
    listed(0, 0, 15), listed(0, 1, 62), listed(0, 2, 63);
    EXPECT_EQ(spc_all(0x2, 50, -1), -1);
    EXPECT_EQ(spc_all(0x2, 50, 0), 12) << "on side 0 the arm piece at 3 is measured";
    listed(0, 3, 64);
    EXPECT_EQ(spc_all(0x2, 50, -1), 19) << "a part of kind 6 whatever the side";
    EXPECT_EQ(pair(), (std::vector<u16>{50, 64, 0xFFFF}));
}
}  // namespace
