// The built-in equipment from parts: the body part's kind-5 item, the slot-4
// and arm parts' items, the knuckle through the arm part switch, and the
// removal of the first kind-0 entry.
#include "game/main/core/glb_data.h"
#include "support/game/stest/stest_image_fixture.h"

namespace {

using V = GlbVrekRec;
using E = GlbEquipEntry;
using PT = GlbPartsRec;
using I = GlbItemRec;

constexpr u16 F = 0xFFFF;
struct Entry {
    u16 kind, item;
    bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Entry& e) { return o << "{" << e.kind << ", " << e.item << "}"; }
using Entries = std::array<Entry, 6>;

class ExSobi : public StestImageFixture {
protected:
    static constexpr u32 CHARA = 4;
    u32 unit = V::at(CHARA);
    void SetUp() override {
        StestImageFixture::SetUp();
        // The switch: every arm part without its own knuckle at the default;
        // 90 takes 608, 100 takes 613, 126 takes 617.
        u32 table = at(L.StstKnuckleTable);
        for (u32 n = 0; n < 40; n++) st<u32>(c, table + 4 * n, at(L.StstKnuckleCase[1]));
        st<u32>(c, table + 4 * (90 - 87), at(L.StstKnuckleCase[0]));
        st<u32>(c, table + 4 * (100 - 87), at(L.StstKnuckleCase[5]));
        st<u32>(c, table + 4 * (126 - 87), at(L.StstKnuckleCase[9]));
        for (u32 s = 0; s < 10; s++) V::parts.set(c, unit, s, F);
        set({});
        for (u32 e = 6; e < 12; e++) set_entry(e, {0x77, 0x88});
    }
    void set_entry(u32 e, Entry v) {
        E::pos.set(c, E::at(unit + V::equip, e), v.kind);
        E::item.set(c, E::at(unit + V::equip, e), v.item);
    }
    void set(std::initializer_list<Entry> es) {
        u32 e = 0;
        for (Entry v : es) set_entry(e++, v);
        for (; e < 6; e++) set_entry(e, {F, F});
    }
    Entries get() {
        Entries r;
        for (u32 e = 0; e < 6; e++) r[e] = {E::pos.get(c, E::at(unit + V::equip, e)), E::item.get(c, E::at(unit + V::equip, e))};
        return r;
    }
    // Part slot s holds item p, part record p + 1, bringing w, with flags.
    void part(u32 s, u16 p, u16 w, u32 flags = 0) {
        V::parts.set(c, unit, s, p);
        I::index.set(c, I::at(p), (u16)(p + 1));
        PT::equipItem.set(c, PT::at(p + 1u), w);
        PT::abilities.set(c, PT::at(p + 1u), flags);
    }
    Entries run(u32 chara = CHARA) {
        call(c, 0, at(L.STST_SetUnitExSobi), chara);
        return get();
    }
};

TEST_F(ExSobi, PartsAddTheirItemsAndTheKnuckle) {
    struct Case {
        const char* what;
        std::vector<Entry> before;
        u16 body, slot4, arm, arm_item;  // F: slot empty
        Entries want;
    };
    const Case cases[] = {
        {"all three parts bring items; the default knuckle", {}, 700, 701, 50, 702,
         {{{5, 700}, {4, 701}, {3, 702}, {0, 609}, {F, F}, {F, F}}}},
        {"an arm part bringing 608 adds no kind 3", {}, F, F, 90, 608, {{{0, 608}, {F, F}, {F, F}, {F, F}, {F, F}, {F, F}}}},
        {"kinds 4 and 3 present are kept", {{3, 11}, {4, 12}}, F, 701, 50, 702,
         {{{3, 11}, {4, 12}, {0, 609}, {F, F}, {F, F}, {F, F}}}},
        {"a second kind-5 entry", {{5, 1}, {4, 2}}, 700, F, F, 0,
         {{{5, 1}, {4, 2}, {5, 700}, {0, 609}, {F, F}, {F, F}}}},
        {"a kind-0 entry met first stops the scan", {{0, 608}, {3, 5}}, F, F, 100, F,
         {{{0, 613}, {3, 5}, {F, F}, {F, F}, {F, F}, {F, F}}}},
        {"no free entry: nothing", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, 700, 701, 126, 702,
         {{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}}},
    };
    for (const Case& k : cases) {
        set({});
        for (u32 e = 0; e < k.before.size(); e++) set_entry(e, k.before[e]);
        for (u32 s = 0; s < 10; s++) V::parts.set(c, unit, s, F);
        if (k.body != F) part(0, 10, k.body);
        if (k.slot4 != F) part(4, 20, k.slot4);
        if (k.arm != F) part(3, k.arm, k.arm_item);
        EXPECT_EQ(run(), k.want) << k.what;
    }
}

// The knuckle rules on an existing kind-0 entry: 608 and the default 609
// replace only a knuckle (608-617), 610-617 replace any piece.
TEST_F(ExSobi, KnuckleRules) {
    struct Case {
        u16 arm;  // its knuckle through the switch
        u16 held;
        u16 want;
    };
    const Case cases[] = {{90, 540, 540},  {90, 615, 608},  {50, 540, 540},  {86, 618, 618}, {127, 612, 609},
                          {110, 617, 609}, {100, 540, 613}, {100, 618, 613}, {126, 608, 617}};
    for (const Case& k : cases) {
        set({{0, k.held}});
        part(3, k.arm, F);
        EXPECT_EQ(run()[0], (Entry{0, k.want})) << "arm " << k.arm << " holding " << k.held;
    }
}

TEST_F(ExSobi, AnArmPartWithoutKnuckleRemovesTheFirstKindZeroEntry) {
    set({{5, 1}, {4, 2}, {1, 3}, {F, F}, {0, 9}, {0, 10}});
    part(3, 100, F, 0x40000000);
    // Step 4 makes entry 3 {0, 613}; step 5 removes it.
    EXPECT_EQ(run(), (Entries{{{5, 1}, {4, 2}, {1, 3}, {0, 9}, {0, 10}, {F, F}}}));
    for (u32 e = 6; e < 12; e++) EXPECT_EQ(E::pos.get(c, E::at(unit + V::equip, e)), 0x77u);
}

// A part number past the item table, a part record past the part table or
// a character past the unit records brings nothing (the part record of a
// 0xFFFF body part lay beyond the end of memory).
TEST_F(ExSobi, NumbersPastTheTablesBringNothing) {
    V::parts.set(c, unit, 0, 983);
    part(4, 30, 0);
    I::index.set(c, I::at(30), 412);
    PT::equipItem.set(c, PT::at(412), 5);  // the record after the table
    EXPECT_EQ(run(), (Entries{{{0, 609}, {F, F}, {F, F}, {F, F}, {F, F}, {F, F}}}));
    set({});
    u32 past = V::at(11);
    st<u16>(c, past + V::equip, F);
    call(c, 0, at(L.STST_SetUnitExSobi), 11u);
    EXPECT_EQ(ld<u16>(c, past + V::equip), F);
}

// A switch word that is none of the cases continues where it points.
TEST_F(ExSobi, AnUnknownSwitchWordIsJumpedTo) {
    st<u32>(c, at(L.StstKnuckleTable) + 4 * 3, 0x00123450);
    part(3, 90, F);
    EXPECT_DEATH(run(), "not a known function");
}

}  // namespace
