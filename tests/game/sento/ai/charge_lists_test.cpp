// The charge-attack candidate lists: the command, history and usability
// gates and what each does to the highest need seen, the carrying weapon
// and its sub-list, the order by need with the sub-list links kept, and the
// preferred group.
#include "support/game/sento/ai/sento_ai_eval_fixture.h"

namespace {

class ChargeListsTest : public AiEvalFixture {
protected:
    // Melee weapons 200, 201 (201 mounted at position 4); shooting weapons
    // 210, 211, 212 (212 at position 4), already in the entry's weapon lists.
    void arm(u32 e, bool melee = true, bool shooting = true) {
        auto put = [&](u32 l, std::vector<std::pair<u16, u8>> ws) {
            u32 list = BlgfLogicData::weapons(e, l);
            for (u32 i = 0; i < ws.size(); i++) {
                BlgfWeaponItem::id.set(c, BlgfWeaponList::item(list, i), ws[i].first);
                BlgfWeaponItem::chargeNeed.set(c, BlgfWeaponList::item(list, i), 3);
                BlgfWeaponItem::flag.set(c, BlgfWeaponList::item(list, i), ws[i].second);
            }
            BlgfWeaponList::count.set(c, list, (s32)ws.size());
        };
        if (melee) put(0, {{200, 0}, {201, 1}});
        if (shooting) put(1, {{210, 0}, {211, 0}, {212, 1}});
        // The bytes past the two weapon lists: technique group 0 (one item).
        BlgfTechList::count.set(c, BlgfLogicData::techs(e, 0), 1);
        BlgfTechItem::id.set(c, BlgfTechList::item(BlgfLogicData::techs(e, 0), 0), 230);
    }
    u32 item(u32 e, u32 g, u32 i) { return BlgfChargeList::item(BlgfLogicData::charges(e, g), i); }
    u32 sub(u32 e, u32 g, u32 j) { return BlgfChargeList::sublist(BlgfLogicData::charges(e, g), j); }
    s8 preferred(u32 e) { return BlgfLogicData::preferredCharge.get(c, e); }
    s8 highest(u32 e) { return BlgfLogicData::highestNeed.get(c, e); }
};

TEST_F(ChargeListsTest, CommandHistoryAndUsabilityGates) {
    charges(4, {{50, 7}, {51, 9}, {52, 8}, {53, 2}});
    charge_group = {{50, {1}}, {51, {1}}, {52, {1}}, {53, {1}}};
    // The command unavailable: nothing is asked or written.
    charge_command = false;
    u32 e = entry(2);
    run(S.BLGF_MakeChargeList, {e, 4});
    EXPECT_EQ(preferred(e), 0);
    EXPECT_EQ(highest(e), 0);
    EXPECT_TRUE(calls_to(fn(S.BLGF_QueryHistoryCharge)).empty());
    // 51 used: it neither counts nor enters; 52 barred: it counts but does
    // not enter.
    charge_command = true;
    used_charges = {51};
    charge_barred = {52};
    e = entry(2);
    run(S.BLGF_MakeChargeList, {e, 4});
    EXPECT_EQ(charge_ids(e, 1), (std::vector<u32>{50, 53}));
    EXPECT_EQ(highest(e), 8);
    EXPECT_EQ(preferred(e), 1);
    auto h = calls_to(fn(S.BLGF_QueryHistoryCharge));
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[1].a[0], e);
    EXPECT_EQ(h[1].a[1], 51u);
    EXPECT_EQ(h[1].a[2], 0u);
    EXPECT_EQ(calls_to(fn(S.SentoNaibu_ChargeShiyoChk)).front().a[0], 8u);  // slot 2 is unit 8
    // Everything used: no list, no preference, the weapons' highest need kept.
    used_charges = {50, 51, 52, 53};
    e = entry(2);
    BlgfLogicData::highestNeed.set(c, e, 4);
    run(S.BLGF_MakeChargeList, {e, 4});
    EXPECT_EQ(preferred(e), -1);
    EXPECT_EQ(highest(e), 4);
}

TEST_F(ChargeListsTest, TheCarryingWeaponByClass) {
    const std::vector<u32> none{};
    struct { s32 cls; bool melee, shooting; std::set<std::pair<u16, u16>> delivers; s8 want_cls; u8 want_link;
             std::vector<u32> sub; u8 flag; size_t buki_calls; } cases[] = {
        {0, true, true, {}, 0, 0, {200}, 0, 0},                         // the first melee weapon, unasked
        {1, true, true, {{212, 60}}, 1, 0, {212}, 1, 3},                // the first that delivers it
        {1, true, true, {{211, 60}, {212, 60}}, 1, 0, {211}, 0, 2},
        {1, true, true, {}, 1, 0, {210}, 0, 3},                         // none does: the first
        {1, true, false, {}, -1, 0xFF, none, 0, 0},                     // no shooting weapon listed
        {0, false, true, {}, -1, 0xFF, none, 0, 0},
        {-1, true, true, {}, -1, 0xFF, none, 0, 0},
        {2, true, true, {}, -1, 0xFF, none, 0, 0},                      // no such weapon list
    };
    for (auto& k : cases) {
        charges(4, {{60, 3}});
        charge_group = {{60, {5, 11, k.cls}}};
        delivers = k.delivers;
        u32 e = entry(0);
        arm(e, k.melee, k.shooting);
        size_t before = calls_to(fn(S.SentoNaibu_ChargeBukiChk)).size();
        run(S.BLGF_MakeChargeList, {e, 4});
        u32 it = item(e, 5, 0);
        ASSERT_EQ(charge_ids(e, 5), (std::vector<u32>{60})) << k.cls;
        EXPECT_EQ(BlgfChargeItem::weaponClass.get(c, it), k.want_cls) << k.cls;
        EXPECT_EQ((u8)BlgfChargeItem::sublist.get(c, it), k.want_link) << k.cls;
        EXPECT_EQ(BlgfChargeItem::effectKind.get(c, it), 11) << k.cls;
        EXPECT_EQ(weapon_list_ids(sub(e, 5, 0)), k.sub) << k.cls;
        if (!k.sub.empty()) {
            EXPECT_EQ(BlgfWeaponItem::flag.get(c, BlgfWeaponList::item(sub(e, 5, 0), 0)), k.flag) << k.cls;
            EXPECT_EQ(BlgfWeaponItem::chargeNeed.get(c, BlgfWeaponList::item(sub(e, 5, 0), 0)), 0) << k.cls;
        }
        EXPECT_EQ(calls_to(fn(S.SentoNaibu_ChargeBukiChk)).size() - before, k.buki_calls) << k.cls;
    }
}

TEST_F(ChargeListsTest, TiedFirstNeedsAreShuffledAndKeepTheirSubLists) {
    // Needs 6, 9, 9 appended as items 0, 1, 2 with sub-lists 0, 1, 2: the
    // sort puts 72 (9), 71 (9), 70 (6); two draws of BLGF_Rand(0, 1).
    struct { u32 d0, d1; std::vector<u32> want; } cases[] = {
        {0, 0, {71, 72, 70}}, {0, 1, {72, 71, 70}}, {1, 1, {71, 72, 70}},
    };
    for (auto& k : cases) {
        charges(4, {{70, 6}, {71, 9}, {72, 9}});
        charge_group = {{70, {8, -1, 0}}, {71, {8, -1, 1}}, {72, {8, -1, 1}}};
        delivers = {{211, 71}, {212, 72}};
        GlbChargeRec::targetKind.set(c, GlbChargeRec::at(72), 1);
        u32 e = entry(0);
        arm(e);
        script_draws({rand_draw(k.d0), rand_draw(k.d1)});
        run(S.BLGF_MakeChargeList, {e, 4});
        EXPECT_TRUE(scripted.empty());
        ASSERT_EQ(charge_ids(e, 8), k.want) << k.d0 << k.d1;
        std::map<u32, u32> weapon_of{{70, 200}, {71, 211}, {72, 212}}, link_of{{70, 0}, {71, 1}, {72, 2}};
        for (u32 i = 0; i < 3; i++) {
            u32 it = item(e, 8, i);
            u16 id = BlgfChargeItem::id.get(c, it);
            u32 link = (u8)BlgfChargeItem::sublist.get(c, it);
            EXPECT_EQ(link, link_of[id]) << id;
            EXPECT_EQ(weapon_list_ids(sub(e, 8, link)), (std::vector<u32>{weapon_of[id]})) << id;
            EXPECT_EQ(BlgfChargeItem::effectKind.get(c, it), 255) << id;
            EXPECT_EQ(BlgfChargeItem::targetMode.get(c, it), id == 72 ? 2 : 1) << id;
            EXPECT_EQ(BlgfChargeItem::chargeNeed.get(c, it), id == 70 ? 6 : 9) << id;
        }
        EXPECT_EQ(highest(e), 9);
        EXPECT_EQ(preferred(e), 8);
    }
}

TEST_F(ChargeListsTest, ThePreferredGroupAndGroupsWithoutAList) {
    charges(4, {{80, 5}, {81, 5}, {82, 2}, {83, 9}});
    charge_group = {{80, {6}}, {81, {3}}, {82, {0}}, {83, {-1}}};
    u32 e = entry(0);
    script_draws({});
    run(S.BLGF_MakeChargeList, {e, 4});
    EXPECT_EQ(preferred(e), 3);  // equal first needs: the lower group
    EXPECT_EQ(highest(e), 9);    // counted before its group is known
    // Needs past 127 are negative bytes: 200 is raised over by 5 and sorts
    // after it, and group 2, whose one attack needs 200, is not preferred.
    // 87 follows an attack whose group reported kind 4: its own kind starts
    // again from none.
    charges(4, {{85, 200}, {88, 200}, {86, 5}, {87, 1}});
    charge_group = {{85, {4, 4}}, {86, {4, 4}}, {87, {7}}, {88, {2}}};
    e = entry(0);
    run(S.BLGF_MakeChargeList, {e, 4});
    EXPECT_EQ(highest(e), 5);
    EXPECT_EQ(charge_ids(e, 4), (std::vector<u32>{86, 85}));
    EXPECT_EQ(preferred(e), 4);
    EXPECT_EQ(BlgfChargeItem::effectKind.get(c, item(e, 7, 0)), 255);
    // A group past the eleven lists: list 11 would lie on the preference
    // bytes and its items in the next entry.
    charges(4, {{84, 0}});
    charge_group = {{84, {11}}};
    e = entry(0);
    run(S.BLGF_MakeChargeList, {e, 4});
    EXPECT_EQ(preferred(e), -1);
    EXPECT_EQ(BlgfLogicData::preferredWeapon.get(c, e), 0);
    EXPECT_EQ(rd16(c, e + BlgfLogicData::SIZE + 4), 0u);
}

}  // namespace
