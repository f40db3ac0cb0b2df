#include <vector>

#include "support/game/sento/calc/sento_formula_fixture.h"

using K = SentoKekkaRec;

class TurnSetupTest : public FormulaFixture {
protected:
    // The reset image of a result record: every byte the reset writes, the
    // others left as they were (`keep`).
    static std::vector<u8> reset_image(bool main, u8 keep) {
        std::vector<u8> v(K::SIZE, keep);
        auto fill = [&](u32 off, u32 n, u32 size, u8 byte) {
            for (u32 k = 0; k < n * size; k++) v[off + k] = byte;
        };
        fill(0, 1, 1, 0xFF), fill(1, 12, 1, 0xFF), fill(13, 1, 1, 0), fill(14, 2, 2, 0), fill(18, 11, 1, 0);
        if (main) fill(29, 11, 1, 0xFF);
        fill(40, 1, 1, 0), fill(44, 1, 4, 0), fill(48, 1, 2, 0), fill(50, 1, 1, 0), fill(52, 1, 4, 0);
        fill(56, 1, 2, 0), fill(104, 1, 1, 0);
        const u32 cells = 11 * 12;
        fill(105, cells, 1, 0xFF), fill(237, cells, 1, 0), fill(372, cells, 4, 0), fill(900, cells, 2, 0);
        fill(1164, cells, 1, 0), fill(1296, cells, 4, 0), fill(1824, cells, 2, 0), fill(2088, cells, 4, 0);
        fill(2616, cells, 4, 0);
        return v;
    }
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v;
        for (u32 k = 0; k < n; k++) v.push_back(rd8(c, a + k));
        return v;
    }
    void smear(u32 a, u32 n) {
        for (u32 k = 0; k < n; k++) wr8(c, a + k, 0xAB);
    }
};

// Main records get 0xFF counter bytes; follow-up records keep theirs and
// every byte the reset does not list, the status words among them.
TEST_F(TurnSetupTest, KekkaInitResetsTheListedFieldsOfBothTables) {
    u32 main = at(S.SentoKekkaTbl), follow = at(S.SentoHangekiKekkaTbl);
    smear(main, K::SIZE * 8);
    smear(follow, K::SIZE * 64);
    smear(at(S.SK_CancelEnemy), 1), smear(at(S.SK_ChargeEnemy), 1);
    smear(at(S.SentoHangekiCnt), 9), smear(at(S.SK_CounterWeapon), 24);
    run(S.SK_KekkaInit);
    for (u32 i : {0u, 7u}) EXPECT_EQ(bytes(main + K::SIZE * i, K::SIZE), reset_image(true, 0xAB)) << "main " << i;
    for (u32 i : {0u, 9u, 63u}) EXPECT_EQ(bytes(follow + K::SIZE * i, K::SIZE), reset_image(false, 0xAB)) << "follow " << i;
    EXPECT_EQ(bytes(at(S.SK_CancelEnemy), 1), std::vector<u8>{0});
    EXPECT_EQ(bytes(at(S.SK_ChargeEnemy), 1), std::vector<u8>{0});
    EXPECT_EQ(bytes(at(S.SentoHangekiCnt), 9), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 0xAB}));
    std::vector<u8> weapons(22, 0xFF);
    weapons.push_back(0xAB), weapons.push_back(0xAB);
    EXPECT_EQ(bytes(at(S.SK_CounterWeapon), 24), weapons);
}

TEST_F(TurnSetupTest, KekkaInitEndsTheOneTurnStatesInOrder) {
    for (u32 s = 0; s < 25; s++) states.insert({0, s});
    states.insert({10, 24});
    states.insert({10, 8});
    run(S.SK_KekkaInit);
    std::vector<u32> ended;
    for (auto& k : calls_to(fn(S.SentoNaibu_SentoTokushuKaijyo)))
        if (k.a[0] == 0) ended.push_back((u32)k.a[1]);
    EXPECT_EQ(ended, (std::vector<u32>{4, 5, 6, 7, 3, 2, 0, 1, 14, 9, 10, 24}));
    EXPECT_EQ(calls_to(fn(S.SentoNaibu_SentoTokushuKaijyo)).size(), 13u);
    for (u32 s : {8u, 11u, 12u, 13u, 15u, 19u, 23u}) EXPECT_TRUE(states.count({0, s})) << s;
    EXPECT_TRUE(states.count({10, 8}));
}

TEST_F(TurnSetupTest, EndCheck) {
    u32 rec = scratch(K::SIZE);
    struct Case {
        std::vector<std::pair<u32, u8>> outcomes;  // unit, step-0 code
        std::vector<u32> standing;                 // units with HP above 0
        std::vector<u32> enemy_slots;              // occupied enemy units
        s32 want;
    } cases[] = {
        {{{10, 8}}, {0, 6}, {6}, 1},                      // 8 ends it with both sides up
        {{{3, 9}, {5, 8}}, {}, {}, 0},                    // a 9 first keeps it going
        {{{2, 8}, {4, 9}}, {0, 6}, {6}, 1},
        {{{0, 7}}, {1, 7}, {7}, 0},                       // other codes: the counts decide
        {{}, {3, 4, 5, 6}, {6}, 1},                       // the escorts do not count
        {{}, {2, 10}, {6, 10}, 0},
        {{}, {2, 6}, {7}, 1},                             // an empty slot counts as defeated
    };
    for (auto& k : cases) {
        for (u32 u = 0; u < 11; u++) wr8(c, K::outcome_at(rec, u, 0), 0xFF);
        for (auto o : k.outcomes) wr8(c, K::outcome_at(rec, o.first, 0), o.second);
        hp.clear();
        for (u32 u : k.standing) hp[u] = 10;
        for (u32 e = 0; e < 5; e++) GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(e), 0xFFFF);
        for (u32 u : k.enemy_slots) enemy(u - 6, 1);
        EXPECT_EQ(run(S.SK_SentoEndCheck, {rec}), k.want) << &k - cases;
    }
}

TEST_F(TurnSetupTest, StatusWordFromAilmentsAndAbilities) {
    for (u32 k = 0; k < 19; k++) put_words(at(S.SK_VrekJyotaiFlagTbl) + 4 * k, {0x100u << (k % 16)});
    for (u32 k = 0; k < 9; k++) put_words(at(S.SK_CharJyotaiFlagTbl) + 4 * k, {0x01000000u << (k % 4)});
    EXPECT_EQ(run(S.SK_JyotaiFlagMake, {6}), 0);
    vrek_list[6] = {2, 6};
    char_list[6] = {1, 3};
    for (u32 a : {1u, 3u, 5u, 7u, 9u}) abilities.insert({6, a});
    EXPECT_EQ((u32)run(S.SK_JyotaiFlagMake, {6}), 0x400u | 0x4000u | 0x38u | 0x02000000u | 0x08000000u | 0x30000000u);
    abilities.clear();
    abilities.insert({6, 2});
    vrek_list[6] = {0, 1, 2, 3, 4, 18};  // a full list has no terminator
    char_list[6] = {};
    EXPECT_EQ((u32)run(S.SK_JyotaiFlagMake, {0x106}), 0x100u | 0x200u | 0x400u | 0x800u | 0x1000u | 0x400u);
}

// The status word over the image's own unit data, whose bodies it runs in
// place of their calls: six party units and five enemies with mixed Vrek
// and pilot ailments and abilities (words of bit patterns from a small
// generator), and flag tables of one bit per code.
class StatusWordInPlaceTest : public SentoFixture {
protected:
    void SetUp() override {
        SentoFixture::SetUp();
        u32 x = 0x2468ACE1;
        auto next = [&x] { return x = x * 1103515245u + 12345u; };
        for (u32 s = 0; s < 6; s++) {
            party(s, s, (u8)s);
            GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(s), next() & next() & 0x7FFFF);
            GlbPartyMemberRec::charJyotai.set(c, GlbPartyMemberRec::at(s), (u16)(next() & 0x1FF));
            GlbVrekRec::abilities.set(c, GlbVrekRec::at(s), next());
        }
        for (u32 e = 0; e < 5; e++) {
            enemy(e, (u16)e, 1000, (u16)e);
            GlbEnemySlotRec::vrekJyotai.set(c, GlbEnemySlotRec::at(e), next() & 0x7FFFF);
            GlbEnemySlotRec::charJyotai.set(c, GlbEnemySlotRec::at(e), (u16)(next() & next() & 0x1FF));
            GlbEnemyVrekRec::abilities.set(c, GlbEnemyVrekRec::at(e), next());
        }
        for (u32 k = 0; k < 19; k++) wr32(c, at(S.SK_VrekJyotaiFlagTbl) + 4 * k, 1u << k);
        for (u32 k = 0; k < 9; k++) wr32(c, at(S.SK_CharJyotaiFlagTbl) + 4 * k, 1u << (19 + k));
    }
    // Every unit's word (and an empty slot's, 11) with a0, a1 and v0 after
    // it and the list the word was made from, below sp: STRIDE values each.
    static constexpr u32 STRIDE = 12;
    std::vector<u64> words() {
        std::vector<u64> seen;
        for (u32 u = 0; u < 12; u++) {
            seen.push_back((u32)run(S.SK_JyotaiFlagMake, {u}));
            for (int r : {R_A0, R_A1, R_V0}) seen.push_back(c->r[r].d[0]);
            for (u32 b = 0; b < 0x40; b += 8) seen.push_back(ld<u64>(c, c->r[R_SP].w[0] - 0x40 + b));
        }
        return seen;
    }
    const Off* rows[4] = {&S.TekiMikataHantei, &S.Naibu_GetVrekJyotaiIjyo, &S.Naibu_GetCharJyotaiIjyo,
                          &S.Naibu_GetVrekTokushu};
};

// Run in place, the bodies leave what their calls leave: stand-ins at the
// four rows that hand each call on to the image's function get every call.
TEST_F(StatusWordInPlaceTest, TheUnitDataInPlaceLeavesWhatItsCallsLeave) {
    std::vector<u64> in_place = words();
    u32 pilot_bits = 0;
    for (u32 u = 0; u < 11; u++) pilot_bits |= (u32)in_place[u * STRIDE] & 0x0FF80000u;
    EXPECT_NE(pilot_bits, 0u) << "some pilot ailment is listed";
    for (const Off* row : rows) {
        GuestFn own = rt_find(fn(*row))->fn;
        fake(fn(*row), [own](EeCtx* c) { own(c); }, "forward");
    }
    EXPECT_EQ(words(), in_place);
    EXPECT_EQ(calls_to(fn(S.Naibu_GetVrekTokushu)).size(), 12u * 5);
    EXPECT_EQ(calls_to(fn(S.TekiMikataHantei)).size(), 12u * 7) << "the side of every listing and ability test";
}

// A stand-in at any one of the four rows is reached by its calls, and the
// others answer as the image's own do.
TEST_F(StatusWordInPlaceTest, AStandInAtOneRowIsCalled) {
    std::vector<u64> own = words();
    fake(fn(S.Naibu_GetVrekTokushu), [](EeCtx* c) { ret(c, 1); }, "every ability");
    std::vector<u64> all = words();
    for (u32 u = 0; u < 12; u++)
        EXPECT_EQ(all[u * STRIDE], (own[u * STRIDE] & ~0x30000038ull) | 0x30000038u) << u;
    unfake(fn(S.Naibu_GetVrekTokushu));
    fake(fn(S.TekiMikataHantei), [](EeCtx* c) { ret(c, -1); }, "no unit");
    for (u32 u = 0; u < 6; u++) EXPECT_EQ(run(S.SK_JyotaiFlagMake, {u}), 0) << u;
}
