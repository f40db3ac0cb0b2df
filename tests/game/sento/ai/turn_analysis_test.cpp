// The turn command analysis: the friend attack summary and the enemies'
// close-combat attacks, the first player units to act, the enemies'
// commands in the AI's form, and the logic number lookup.
#include <map>
#include <vector>

#include "support/game/sento/ai/sento_ai_revise_fixture.h"

namespace {

class TurnAnalysisTest : public ReviseFixture {
protected:
    u32 table = 0;
    std::vector<u8> order{SENTO_NO_UNIT};

    // Weapons: 100 close combat, 101 shooting of bullet class 0, 102 of
    // bullet class 1, 103 shooting without a bullet class, 104 no class,
    // 105 an item without an equipment record. Charge attack 70 is of
    // charge class 2.
    void SetUp() override {
        ReviseFixture::SetUp();
        table = scratch(SentoCommandRec::SIZE * SentoCommandRec::COUNT);
        for (u32 u = 0; u < SentoCommandRec::COUNT; u++) turn_cmd(u, 0, 0, NONE, {}), SentoCommandRec::unit.set(c, row(u), 0xFF);
        struct { u16 item, equip; u8 kind, bullet; } weapons[] = {
            {100, 1, 10, 0}, {101, 2, 20, 0}, {102, 3, 20, 1}, {103, 4, 20, 9}, {104, 5, 30, 0}, {105, 0xFFFF, 0, 0}};
        for (auto& k : weapons) {
            GlbItemRec::index.set(c, GlbItemRec::at(k.item), k.equip);
            if (k.equip == 0xFFFF) continue;
            GlbEquipRec::category.set(c, GlbEquipRec::at(k.equip), k.kind);
            GlbEquipRec::weaponDisplay.set(c, GlbEquipRec::at(k.equip), k.bullet);
        }
        // Kind 0 (what an unset record holds) is close combat too.
        fake(fn(S.BLGF_QueryWeapon), [](EeCtx* c) {
            u32 k = arg(c, 0);
            ret(c, k == 0 || k == 10 ? 0 : k == 20 ? 1 : -1);
        });
        fake(fn(S.BLGF_QueryBullet), [](EeCtx* c) { s32 k = arg<s32>(c, 0); ret(c, k == 0 ? 0 : k == 1 ? 1 : -1); });
        fake(fn(S.BLGF_QueryChargeCategory), [](EeCtx* c) { ret(c, arg<u16>(c, 0) == 70 ? 2 : 0); });
        fake(fn(S.SK_TurnUserMake), [this](EeCtx* c) {
            for (u32 p = 0; p < order.size(); p++) wr8(c, arg(c, 0) + p, order[p]);
        });
        // Player units 0, 1, 2 with logic numbers 0, 1, 2; enemy entry 0 is
        // unit 6, entry 1 unit 8, entry 2 unit 7.
        for (u8 k = 0; k < 3; k++) mikata(k, k, k);
        entry(0, 0), entry(1, 2), entry(2, 1);
    }
    u32 row(u32 unit) const { return table + SentoCommandRec::SIZE * unit; }
    void turn_cmd(u32 unit, u8 kind, u16 id, u16 id2, const std::vector<u8>& targets) {
        u32 r = row(unit);
        SentoCommandRec::unit.set(c, r, (u8)unit);
        SentoCommandRec::kind.set(c, r, kind);
        SentoCommandRec::id.set(c, r, id), SentoCommandRec::id2.set(c, r, id2);
        for (u32 k = 0; k < SentoCommandRec::TARGETS; k++) wr8(c, r + 1 + k, 0xFF);
        u32 k = 0;
        for (u8 t : targets) wr8(c, r + 1 + k++, t);
    }
    void analyze() { run(S.BLGF_AnalyzeTurnCommand, {table}); }
    // The summary +141..+158 as {offset: value}, zeros left out.
    std::map<u32, u8> summary() const {
        std::map<u32, u8> m;
        for (u32 o = 141; o <= 158; o++)
            if (u8 v = (u8)rd8(c, w + o)) m[o] = v;
        return m;
    }
};

struct Cmd { u32 unit; u8 kind; u16 id, id2; std::vector<u8> targets; };

TEST_F(TurnAnalysisTest, FriendAttackSummary) {
    struct Case { const char* what; std::vector<Cmd> cmds; std::map<u32, u8> want; } cases[] = {
        {"two close-combat attacks at one enemy", {{0, 1, 100, NONE, {8}}, {1, 1, 100, NONE, {8}}},
         {{141, 2}, {142, 3}, {151, 1}, {152, 2}}},
        {"the same two enemies aimed at twice", {{0, 1, 100, NONE, {6, 7}}, {2, 1, 100, NONE, {7, 1, 6}}},
         {{141, 2}, {142, 5}, {151, 2}, {152, 5}}},
        {"charge attacks firing no weapon", {{0, 3, 50, NONE, {6}}, {1, 3, 70, 100, {6}}, {2, 3, 51, 100, {8}}},
         {{141, 1}, {142, 4}, {151, 1}, {152, 2}}},
        {"bullet classes", {{0, 1, 101, NONE, {6}}, {1, 1, 102, NONE, {7}}, {2, 1, 103, NONE, {8}}},
         {{143, 3}, {144, 7}, {145, 1}, {146, 1}, {147, 1}, {148, 2},
          {153, 3}, {154, 7}, {155, 1}, {156, 1}, {157, 1}, {158, 4}}},
        {"bit 15 of a weapon id is a flag", {{0, 1, 0x8000 | 100, NONE, {6}}}, {{141, 1}, {142, 1}, {151, 1}, {152, 1}}},
        {"no class, not an attack", {{0, 1, 104, NONE, {6}}, {1, 2, 100, NONE, {6}}, {2, 4, 100, NONE, {6}}}, {}},
        // Ids that name no item or no equipment record have no class (read
        // unchecked, they would reach past the records, or past memory).
        {"weapons naming no record", {{0, 1, 0x7FFF, NONE, {6}}, {1, 1, 105, NONE, {6}}, {2, 1, 983, NONE, {6}}}, {}},
        {"a target without an entry counts as bit 0", {{0, 1, 100, NONE, {9}}, {1, 1, 100, NONE, {6}}},
         {{141, 2}, {142, 3}, {151, 1}, {152, 1}}},
        {"the enemies' own close-combat attacks",
         {{6, 1, 100, NONE, {0}}, {8, 1, 101, NONE, {0}}, {7, 3, 51, 100, {0, 1}}, {9, 1, 100, NONE, {0}}},
         {{149, 2}, {150, 5}}},
    };
    for (auto& k : cases) {
        for (u32 o = 141; o <= 158; o++) wr8(c, w + o, 0);
        for (u32 u = 0; u < SentoCommandRec::COUNT; u++) turn_cmd(u, 0, 0, NONE, {});
        for (auto& m : k.cmds) turn_cmd(m.unit, m.kind, m.id, m.id2, m.targets);
        analyze();
        EXPECT_EQ(summary(), k.want) << k.what;
    }
}

TEST_F(TurnAnalysisTest, LogicNumbersNotUnitNumbers) {
    // Unit 1 was not evaluated: unit 2 has logic number 1.
    BlgfWork::mikataCount.set(c, w, 0);
    mikata(0, 0, 0), mikata(1, 1, 2);
    turn_cmd(2, 1, 100, NONE, {6});
    turn_cmd(6, 1, 100, NONE, {2});
    analyze();
    EXPECT_EQ(summary(), (std::map<u32, u8>{{141, 1}, {142, 2}, {149, 1}, {150, 1}, {151, 1}, {152, 1}}));
    EXPECT_EQ(BlgfLogicCommand::target.get(c, command(0)), 1u);
}

TEST_F(TurnAnalysisTest, FirstPlayerUnitsToAct) {
    BlgfWork::mikataCount.set(c, w, 0);
    mikata(0, 5, 0), mikata(1, 6, 2), mikata(2, 7, 4);
    struct { std::vector<u8> order; std::vector<u8> want; } cases[] = {
        {{6, 2, 9, 1, 0, 0xFF}, {6, 5, 0}},      // enemies and unit 1 (no record) passed over
        {{0xFF, 2, 0}, {0, 0, 0}},                // no unit acts
        {{2, 6, 4, 7, 0, 2, 0xFF}, {6, 7, 5}},    // a fourth player unit is passed over
        {{6, 7, 8, 9, 10, 1, 3, 5, 1, 3, 4}, {7, 0, 0}},  // eleven units, no end mark
    };
    for (auto& k : cases) {
        for (u32 o = 159; o < 164; o++) wr8(c, w + o, 0);
        order = k.order;
        analyze();
        EXPECT_EQ(bytes(w + 159, 3), k.want);
        EXPECT_EQ(rd8(c, w + 162), 0u);
    }
    auto calls = calls_to(fn(S.SK_TurnUserMake));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ((u32)calls[0].a[1], table);
    EXPECT_LT((u32)calls[0].a[0], calls[0].sp + 0x100);  // the order array is on the stack
}

TEST_F(TurnAnalysisTest, EveryRecordOfAnActingUnitIsTaken) {
    // Two records name unit 0: the scan goes on past the first match.
    BlgfWork::mikataCount.set(c, w, 0);
    mikata(0, 5, 0), mikata(1, 6, 2), mikata(2, 7, 0);
    order = {2, 0, 0xFF};
    analyze();
    EXPECT_EQ(bytes(w + 159, 3), (std::vector<u8>{6, 5, 7}));
}

TEST_F(TurnAnalysisTest, EnemyCommandsInTheAiForm) {
    struct { std::initializer_list<u8> targets; u8 want; } cases[] = {
        {{}, BLGF_NO_TARGET}, {{8}, 6 + 1}, {{6}, 6 + 0}, {{9}, 6 + 0}, {{7, 8}, BLGF_ALL_ENEMIES},
        {{2}, 2}, {{0, 2}, BLGF_ALL_PLAYERS}, {{2, 7}, BLGF_BOTH_SIDES}, {{7, 0, 8}, BLGF_BOTH_SIDES},
    };
    for (auto& k : cases) {
        // Entry 1 is unit 8 (enemy slot 2).
        turn_cmd(8, 3, 0x1234, 0x8765, k.targets);
        set_command(command(1), 0, 0, 0, 0, 0x55, 0x66);
        analyze();
        EXPECT_EQ(bytes(command(1), 8), (std::vector<u8>{3, k.want, 0x34, 0x12, 0x65, 0x87, 0x55, 0x66}))
            << (int)k.want;
    }
}

TEST_F(TurnAnalysisTest, LogicNumberLookup) {
    BlgfWork::mikataCount.set(c, w, 0);
    mikata(0, 4, 1), mikata(1, 5, 1);
    BlgfLogicData::index.set(c, BlgfWork::entry(w, 1), 9);
    struct { u32 unit; s32 want; } cases[] = {{1, 4}, {3, 0}, {0, 0}, {8, 9}, {0x108, 9}, {7, 2}, {10, 0}, {200, 0}};
    for (auto& k : cases) EXPECT_EQ(run(S.BLGF_GetLogicNo, {k.unit}), k.want) << k.unit;
    // Records beyond the counts are not looked at.
    BlgfWork::mikataCount.set(c, w, 0), BlgfWork::entryCount.set(c, w, 1);
    EXPECT_EQ(run(S.BLGF_GetLogicNo, {1}), 0);
    EXPECT_EQ(run(S.BLGF_GetLogicNo, {8}), 0);
    // A count beyond the five entries: a sixth "entry" would be the first
    // logic command (its target byte read as the enemy slot).
    BlgfWork::entryCount.set(c, w, 6);
    set_command(command(0), 3, 4, 0, 0);
    EXPECT_EQ(run(S.BLGF_GetLogicNo, {10}), 0);
}

}  // namespace
