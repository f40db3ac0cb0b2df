#include <utility>
#include <vector>

#include "support/game/sento/units/sento_party_fixture.h"

class BuiltinPartsTest : public PartyFixture {
protected:
    using List = std::vector<std::pair<u16, u16>>;  // (position code, item)
    static constexpr u32 CH = 1;

    // Parts: 100 a base part with built-in piece 720, 101 a base part
    // without one; 103 and 104 carry mounted pieces 730 and 740 (class 1),
    // 105 a hand weapon 750 (class 0). Pieces: 800 a melee weapon and 801 a
    // gun of the shop, 609 and 612 built-in melee weapons.
    void SetUp() override {
        PartyFixture::SetUp();
        part(100, 1, "", 720);
        part(101, 2);
        part(103, 3, "", 730);
        part(104, 4, "", 740);
        part(105, 5, "", 750);
        piece(720, 20, 5, 40);
        piece(730, 30, 5, 10);
        piece(740, 40, 5, 12);
        piece(750, 50, 5, 2);
        piece(800, 60, 0, 3);
        piece(801, 61, 0, 10);
        piece(609, 70, 0, 0);
        piece(612, 71, 0, 0);
    }
    void parts(u16 base, u16 p3 = 0xFFFF, u16 p4 = 0xFFFF) {
        u32 v = GlbVrekRec::at(CH);
        GlbVrekRec::parts.set(c, v, 0, base);
        GlbVrekRec::parts.set(c, v, 3, p3);
        GlbVrekRec::parts.set(c, v, 4, p4);
    }
    void set_list(const List& l) {
        for (u32 k = 0; k < 6; k++)
            set_equip(CH, k, k < l.size() ? l[k].first : 0xFFFF, k < l.size() ? l[k].second : 0xFFFF);
    }
    List list() {
        List l;
        for (u32 k = 0; k < 6 && equip_pos(CH, k) != 0xFFFF; k++) l.push_back({equip_pos(CH, k), equip_item(CH, k)});
        return l;
    }
    List put_on(s32 s = -1) {
        run(S.ComonNaibu_PutOnNaizoParts, {CH, (u32)s});
        return list();
    }
};

TEST_F(BuiltinPartsTest, BukiKindClassesTheWeaponKinds) {
    struct Case {
        s16 w;
        s32 cls;
    } cases[] = {{1, 0}, {4, 0}, {35, 0}, {5, 1}, {26, 1}, {31, 1}, {34, 1}, {36, 1},
                 {0, 2}, {-3, 2}, {27, 2}, {30, 2}, {37, -1}, {200, -1}};
    for (auto k : cases) EXPECT_EQ(run(S.ComonNaibu_GetBukiKind, {(u32)(u16)k.w}), k.cls) << k.w;
}

TEST_F(BuiltinPartsTest, NaizoPartsChkIsCategoryFive) {
    EXPECT_EQ(run(S.ComonNaibu_NaizoPartsChk, {720}), 1);
    EXPECT_EQ(run(S.ComonNaibu_NaizoPartsChk, {800}), 0);
}

// Removal moves the later entries down with their two further words and
// empties entry 5; GetSobiAki finds the first empty position code.
TEST_F(BuiltinPartsTest, DelSobiAndSobiAki) {
    u32 v = GlbVrekRec::at(CH);
    auto grid = [&](u32 k, u32 h) { return v + GlbVrekRec::equipGrid + 4 * k + 2 * h; };
    for (u32 k = 0; k < 6; k++) {
        set_equip(CH, k, (u16)k, (u16)(800 + k));
        st<u16>(c, grid(k, 0), (u16)(10 + k));
        st<u16>(c, grid(k, 1), (u16)(20 + k));
    }
    u32 word = scratch(4);
    st<u32>(c, word, v);
    EXPECT_EQ(run(S.ComonNaibu_GetSobiAki, {v}), -1);
    run(S.ComonNaibu_DelSobi, {word, 5});
    EXPECT_EQ(list(), (List{{0, 800}, {1, 801}, {2, 802}, {3, 803}, {4, 804}}));
    EXPECT_EQ(run(S.ComonNaibu_GetSobiAki, {v}), 5);
    run(S.ComonNaibu_DelSobi, {word, 0});
    EXPECT_EQ(list(), (List{{1, 801}, {2, 802}, {3, 803}, {4, 804}}));
    EXPECT_EQ(ld<u16>(c, grid(0, 0)), 11);
    EXPECT_EQ(ld<u16>(c, grid(3, 1)), 24);
    for (u32 h = 0; h < 2; h++) EXPECT_EQ(ld<u16>(c, grid(5, h)), 0xFFFF);
    EXPECT_EQ(run(S.ComonNaibu_GetSobiAki, {v}), 4);
}

// The hand always ends with a weapon: a shop weapon stays, a built-in one
// becomes the knuckle (609 without one); an empty hand gets it in the first
// free entry. The base part's piece goes to the first free entry, last.
TEST_F(BuiltinPartsTest, TheHandAndTheBasePartsPiece) {
    struct Case {
        s32 knuckle;
        List before, after;
    } cases[] = {
        {-1, {}, {{0, 609}, {5, 720}}},
        {612, {{1, 801}}, {{1, 801}, {0, 612}, {5, 720}}},
        {612, {{0, 800}}, {{0, 800}, {5, 720}}},
        {612, {{0, 609}}, {{0, 612}, {5, 720}}},
        {-1, {{0, 612}}, {{0, 609}, {5, 720}}},
        {-1, {{5, 720}, {0, 800}}, {{0, 800}, {5, 720}}},
    };
    parts(100);
    for (const auto& k : cases) {
        knuckle = k.knuckle;
        set_list(k.before);
        EXPECT_EQ(put_on(), k.after) << k.knuckle << " " << k.before.size();
    }
    // A base part without a piece leaves no code-5 entry.
    parts(101);
    set_list({{0, 800}, {5, 720}});
    EXPECT_EQ(put_on(), (List{{0, 800}}));
}

// An empty base-part entry holds no part and adds no piece.
TEST_F(BuiltinPartsTest, AnEmptyBasePartAddsNoPiece) {
    parts(0xFFFF);
    set_list({{0, 800}});
    EXPECT_EQ(put_on(), (List{{0, 800}}));
}

// A part's mounted piece goes to position 3 or 4 unless a shop piece
// already stands there or the piece itself does; a built-in piece of a
// part no longer fitted stays.
TEST_F(BuiltinPartsTest, MountedPiecesOfPartsThreeAndFour) {
    struct Case {
        u16 p3, p4;
        List before, after;
    } cases[] = {
        {103, 104, {{0, 800}}, {{0, 800}, {3, 730}, {4, 740}}},
        {103, 0xFFFF, {{0, 800}, {3, 801}}, {{0, 800}, {3, 801}}},
        {103, 0xFFFF, {{0, 800}, {3, 730}}, {{0, 800}, {3, 730}}},
        {0xFFFF, 104, {{0, 800}, {4, 801}}, {{0, 800}, {4, 801}}},
        {0xFFFF, 0xFFFF, {{0, 800}, {3, 730}}, {{0, 800}, {3, 730}}},
    };
    for (const auto& k : cases) {
        parts(101, k.p3, k.p4);
        set_list(k.before);
        EXPECT_EQ(put_on(), k.after) << k.p3 << " " << k.p4 << " " << k.before.size();
    }
}

// The entry the caller has just set: a hand entry takes the hand weapon of
// the part in entry 3, else the knuckle; a position-3 or -4 entry without a
// piece of its part is removed; a mounted entry takes its part's piece.
TEST_F(BuiltinPartsTest, TheCallersEntry) {
    knuckle = 612;
    parts(101, 105);
    set_list({{0, 800}});
    EXPECT_EQ(put_on(0), (List{{0, 750}}));
    parts(101);
    set_list({{0, 800}});
    EXPECT_EQ(put_on(0), (List{{0, 612}}));
    set_list({{0, 800}, {3, 801}});
    EXPECT_EQ(put_on(1), (List{{0, 800}}));
    parts(101, 103);
    set_list({{0, 800}, {3, 801}});
    EXPECT_EQ(put_on(1), (List{{0, 800}, {3, 730}}));
    set_list({{0, 800}, {7, 801}});
    EXPECT_EQ(put_on(1), (List{{0, 800}, {3, 730}}));
    // The part's piece takes the caller's entry in place, ahead of later ones.
    set_list({{0, 800}, {3, 801}, {1, 801}});
    EXPECT_EQ(put_on(1), (List{{0, 800}, {3, 730}, {1, 801}}));
    parts(101, 0xFFFF, 104);
    set_list({{0, 800}, {4, 801}, {1, 801}});
    EXPECT_EQ(put_on(1), (List{{0, 800}, {4, 740}, {1, 801}}));
    // Without a part in entry 3 the position-3 entry goes; entry 4's piece
    // is then added at the end.
    set_list({{0, 800}, {3, 801}, {1, 801}});
    EXPECT_EQ(put_on(1), (List{{0, 800}, {1, 801}, {4, 740}}));
}

// The hand weapon of the part in entry 3, with a built-in weapon in the
// hand, replaces every hand-class weapon of the list.
TEST_F(BuiltinPartsTest, AHandWeaponOfEntryThreesPartReplacesHandClassWeapons) {
    parts(101, 105);
    set_list({{0, 609}, {1, 800}, {2, 801}});
    EXPECT_EQ(put_on(), (List{{0, 609}, {1, 750}, {2, 801}}));
}

TEST_F(BuiltinPartsTest, AFullListTakesNothingMore) {
    parts(100, 103, 104);
    List full{{1, 801}, {2, 801}, {6, 801}, {7, 801}, {8, 801}, {9, 801}};
    set_list(full);
    EXPECT_EQ(put_on(), full);
}
