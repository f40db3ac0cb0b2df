// The weapon candidate lists: which weapons enter which list, the order by
// charge need with the random tie-break for the first place, the preferred
// list and the highest need seen.
#include "support/game/sento/ai/sento_ai_eval_fixture.h"

namespace {

class WeaponListsTest : public AiEvalFixture {
protected:
    static constexpr u8 MELEE = 1, SHOOTING = 9, NOT_A_WEAPON = 30;
    void SetUp() override {
        AiEvalFixture::SetUp();
        weapon_class = {{MELEE, 0}, {SHOOTING, 1}, {SHOOTING + 1, 2}, {NOT_A_WEAPON, -1}};
        no_weapons(3);
    }
    s8 preferred(u32 e) { return BlgfLogicData::preferredWeapon.get(c, e); }
    s8 highest(u32 e) { return BlgfLogicData::highestNeed.get(c, e); }
};

TEST_F(WeaponListsTest, GaugeDecidesTheListsAndThePreference) {
    struct { u8 melee_need, shooting_need; s8 gauge; std::vector<u32> melee, shooting; s8 preferred, highest; } cases[] = {
        {3, 5, 1, {}, {}, -1, 5},        // nothing affordable: the highest need still counts
        {3, 3, 5, {100}, {101}, 0, 3},   // equal first needs: melee
        {2, 5, 4, {100}, {}, 0, 5},      // the shooting weapon costs more than the gauge
        {2, 5, 5, {100}, {101}, 1, 5},
        {0, 0, 0, {100}, {101}, 0, 0},
        {0, 0, -1, {}, {}, -1, 0},       // a negative gauge meets no need
        {200, 5, 5, {}, {101}, 1, 5},    // the highest need is read as a signed byte
    };
    for (auto& k : cases) {
        weapon(3, 0, 100, MELEE, k.melee_need);
        weapon(3, 1, 101, SHOOTING, k.shooting_need);
        u32 e = entry(0, k.gauge);
        run(S.BLGF_MakeWeaponList, {e, 3});
        EXPECT_EQ(weapon_ids(e, 0), k.melee) << (int)k.gauge;
        EXPECT_EQ(weapon_ids(e, 1), k.shooting) << (int)k.gauge;
        EXPECT_EQ(preferred(e), k.preferred) << (int)k.gauge;
        EXPECT_EQ(highest(e), k.highest) << (int)k.gauge;
    }
}

TEST_F(WeaponListsTest, EntriesThatAreNoWeaponChangeNothing) {
    weapon(3, 0, 100, NOT_A_WEAPON, 9);
    weapon(3, 1, 101, SHOOTING, 8, 0, 0);  // not an equipment piece
    weapon(3, 3, 102, MELEE, 2);
    u32 e = entry(0, 5);
    BlgfLogicData::highestNeed.set(c, e, 1);
    run(S.BLGF_MakeWeaponList, {e, 3});
    EXPECT_EQ(weapon_ids(e, 0), (std::vector<u32>{102}));
    EXPECT_EQ(weapon_ids(e, 1), (std::vector<u32>{}));
    EXPECT_EQ(highest(e), 2);
    // Only the items that are equipment pieces were asked about.
    EXPECT_EQ(calls_to(fn(S.BLGF_QueryWeapon)).size(), 2u);
    // Any class above 0 is shooting.
    weapon(3, 4, 103, SHOOTING + 1, 1);
    e = entry(0, 5);
    run(S.BLGF_MakeWeaponList, {e, 3});
    EXPECT_EQ(weapon_ids(e, 1), (std::vector<u32>{103}));
}

TEST_F(WeaponListsTest, TiedFirstNeedsAreShuffledByTwoDraws) {
    // Needs 4, 1, 4: sorted the later need-4 weapon leads (102, 100, 101);
    // two draws of BLGF_Rand(0, 1) then swap each leading position.
    struct { u32 d0, d1; std::vector<u32> want; } cases[] = {
        {0, 0, {100, 102, 101}}, {0, 1, {102, 100, 101}}, {1, 0, {102, 100, 101}}, {1, 1, {100, 102, 101}},
    };
    for (auto& k : cases) {
        weapon(3, 0, 100, SHOOTING, 4);
        weapon(3, 1, 101, SHOOTING, 1);
        weapon(3, 2, 102, SHOOTING, 4, 4);  // mounted at position 4
        u32 e = entry(0, 6);
        script_draws({rand_draw(k.d0), rand_draw(k.d1)});
        run(S.BLGF_MakeWeaponList, {e, 3});
        EXPECT_TRUE(scripted.empty());
        ASSERT_EQ(weapon_ids(e, 1), k.want) << k.d0 << k.d1;
        for (u32 i = 0; i < 3; i++) {
            u32 it = BlgfWeaponList::item(BlgfLogicData::weapons(e, 1), i);
            u16 id = BlgfWeaponItem::id.get(c, it);
            EXPECT_EQ(BlgfWeaponItem::flag.get(c, it), id == 102 ? 1 : 0) << id;
            EXPECT_EQ(BlgfWeaponItem::chargeNeed.get(c, it), id == 101 ? 1 : 4) << id;
        }
        EXPECT_EQ(preferred(e), 1);
    }
}

TEST_F(WeaponListsTest, AnUntiedFirstPlaceDrawsNothing) {
    weapon(3, 0, 100, MELEE, 1);
    weapon(3, 1, 101, MELEE, 1);
    weapon(3, 2, 102, MELEE, 3);
    weapon(3, 3, 103, SHOOTING, 2);
    u32 e = entry(0, 9);
    script_draws({});
    run(S.BLGF_MakeWeaponList, {e, 3});
    EXPECT_EQ(weapon_ids(e, 0), (std::vector<u32>{102, 101, 100}));
    EXPECT_EQ(preferred(e), 0);
    EXPECT_EQ(highest(e), 3);
}

}  // namespace
