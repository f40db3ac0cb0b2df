// The party unit parameter rebuild: sums of the parts used, the
// enhancement levels, the first six pieces' bonuses, and numbers past the
// tables read as no part or piece.
#include "support/game/main/core/glb_fixture.h"
#include "support/game/stest/stest_image_fixture.h"

class VrekParamTest : public StestImageFixture {
protected:
    using V = GlbVrekRec;
    void SetUp() override {
        StestImageFixture::SetUp();
        glb_fx_blank(c);
    }
    void rebuild() { call(c, 0, at(L.STST_MakeVrekParam)); }
    // Part item 100 + k indexes parts record k.
    void part(u32 k, GlbFxPart p) { glb_fx_part_item(c, 100 + k, k, "part", p); }
    struct Params {
        u8 charge;
        s16 hp, melee, shooting, armour, speed;
        bool operator==(const Params&) const = default;
    };
    Params params(u32 n) {
        u32 v = V::at(n);
        return {V::charge.get(c, v), V::maxHp.get(c, v), V::melee.get(c, v), V::shooting.get(c, v),
                V::armour.get(c, v), V::speed.get(c, v)};
    }
};

TEST_F(VrekParamTest, PartsLevelsAndPiecesMakeTheParameters) {
    part(0, {.hp = 50, .charge = 1, .melee = 10, .shooting = 20, .armour = 30, .speed = 40});
    part(1, {.hp = 45, .charge = (u8)-2, .melee = 1, .shooting = 2, .armour = 3, .speed = 4});
    part(2, {.hp = 1000, .charge = 7, .melee = 100, .shooting = 100, .armour = 100, .speed = 100});
    glb_fx_piece_item(c, 500, 5, "piece", {.paramChange = {3, 4, 5}});
    glb_fx_piece_item(c, 501, 6, "unused", {.paramChange = {100, 100, 100}});
    // Unit 0: parts in slots 0, 3, 4, 5 only (slots 1, 2 and the options
    // empty); a piece entry of kind 0xFFFF adds nothing though it names an item.
    glb_fx_unit(c, 0, {.levels = {3, 5, 1}, .maxHp = 1, .melee = 1,
                       .equip = {{.pos = 0, .item = 500}, {.pos = 0xFFFF, .item = 501}},
                       .parts = {100, 0xFFFF, 0xFFFF, 101, 101, 0xFFFF}});
    // Unit 1: every slot used, level 0.
    glb_fx_unit(c, 1, {.parts = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100}});
    // Unit 6 is not the party's.
    glb_fx_unit(c, 6, {.maxHp = 77, .parts = {102, 102, 102, 102, 102, 102}});
    GlbVrekRec::parts.set(c, V::at(0), 5, 101);
    rebuild();
    // Unit 0 carries parts 100, 101, 101, 101: HP 50 + 135 = 185, + 3 x 18
    // = 239; melee 10 + 3 = 13, + 3 (piece) = 16;
    // shooting 20 + 6 = 26; armour 30 + 9 = 39, +5 x 3 = 54, +4 = 58;
    // speed 40 + 12 = 52, +1 x 5 = 57, +5 = 62; charge 1 - 6 = -5.
    EXPECT_EQ(params(0), (Params{0xFB, 239, 16, 26, 58, 62}));
    EXPECT_EQ(params(1), (Params{10, 500, 100, 200, 300, 400}));
    EXPECT_EQ(params(6).hp, 77);
}

TEST_F(VrekParamTest, EnhancementAndByteSumEdges) {
    struct Case {
        s16 hp;
        u8 level;
        s16 want;
    } cases[] = {{95, 3, 122}, {95, 0, 95}, {9, 200, 9}, {10, 2, 12}, {-25, 2, -29}};
    for (const Case& k : cases) {
        glb_fx_blank(c);
        part(0, {.hp = k.hp, .charge = (u8)-2});
        glb_fx_unit(c, 0, {.levels = {k.level, 0, 0}, .parts = {100, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}});
        // Slots 3-5 hold no part here: 0xFFFF reads as none.
        rebuild();
        EXPECT_EQ(params(0).hp, k.want) << k.hp << " at level " << (int)k.level;
        EXPECT_EQ(params(0).charge, 0xFE);
    }
}

// A part or piece number past the tables (and 0xFFFF in a slot that always
// holds a part) adds nothing instead of reading past the tables.
TEST_F(VrekParamTest, NumbersPastTheTablesReadAsNone) {
    part(0, {.hp = 40, .melee = 4});
    glb_fx_item(c, 150, {.name = "bad", .itemClass = 2, .index = 5000});
    glb_fx_item(c, 600, {.name = "bad piece", .itemClass = 1, .index = 999});
    glb_fx_unit(c, 0, {.equip = {{.pos = 0, .item = 600}, {.pos = 1, .item = 0xFFFF}},
                       .parts = {100, 150, 0xFFFF, 0xFFFF, 2000, 150, 150}});
    rebuild();
    EXPECT_EQ(params(0), (Params{0, 40, 4, 0, 0, 0}));
}
