#include <gtest/gtest.h>

#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using Vr = GlbVrekRec;
using St = GlbStockVrekRec;
using M = GlbPartyMemberRec;
constexpr u16 NONE = 0xFFFF;

class TownRideTest : public TownFixture {
protected:
    u32 gains[4] = {}, put_on = 0, tairetsu = 0, tokushu = 0;

    void SetUp() override {
        TownFixture::SetUp();
        if (HasFatalFailure()) return;
        // A level step's gain: 1000 x kind + 10 x level + base.
        auto gain = [](EeCtx* c) { ret(c, 1000 * arg<s32>(c, 2) + 10 * arg<s32>(c, 1) + arg<s16>(c, 0)); };
        gains[0] = hook(T, T.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal, gain);
        gains[1] = hook(T, T.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_2, gain);
        gains[2] = hook(T, T.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_3, gain);
        gains[3] = hook(T, T.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_4, gain);
        put_on = hook(T, T.TownNaibu_VrekNorikae_ComonNaibu_PutOnNaizoParts_jal);
        tairetsu = hook(T, T.TownNaibu_VrekNorikae_ComonNaibu_GetTairetsuNo_jal, [](EeCtx* c) { ret(c, 0x103); });
        tokushu = hook(T, T.TownNaibu_VrekNorikae_ComonNaibu_GetVrekTokushu_jal);
        for (u32 m = 0; m < M::COUNT; m++) M::chara.set(c, M::at(m), 0xFF);
    }

    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v;
        for (u32 k = 0; k < n; k++) v.push_back(rd8(c, a + k));
        return v;
    }
    void fill(u32 a, u32 n, u8 seed) {
        for (u32 k = 0; k < n; k++) wr8(c, a + k, (u8)(seed + 7 * k));
    }
    void member(u32 m, u8 chara, s16 hp, s8 charge, u16 pilot, u32 unit) {
        u32 r = M::at(m);
        M::chara.set(c, r, chara), M::hp.set(c, r, hp), M::charge.set(c, r, charge), M::tp.set(c, r, 77);
        M::charJyotai.set(c, r, pilot), M::vrekJyotai.set(c, r, unit);
    }
    // Part item `item` with part record `index`: HP, melee, shooting, armour, speed.
    void part(u32 item, u32 index, std::vector<s16> v) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)index);
        u32 p = GlbPartsRec::at(index);
        GlbPartsRec::hp.set(c, p, v[0]), GlbPartsRec::melee.set(c, p, v[1]), GlbPartsRec::shooting.set(c, p, v[2]);
        GlbPartsRec::armour.set(c, p, v[3]), GlbPartsRec::speed.set(c, p, v[4]);
        GlbPartsRec::charge.set(c, p, 99);
    }
};

// Two party characters exchange their whole unit records; their members
// exchange HP and the ailment words and take the charge of the unit each
// now rides. TP stays.
TEST_F(TownRideTest, TwoCharactersExchangeTheirUnitsAndTheirMembersState) {
    u32 u = Vr::at(2), v = Vr::at(5);
    fill(u, Vr::SIZE, 1), fill(v, Vr::SIZE, 100);
    std::vector<u8> was_u = bytes(u, Vr::SIZE), was_v = bytes(v, Vr::SIZE);
    member(1, 2, 100, 1, 0x11, 0x111);
    member(3, 5, 300, 3, 0x33, 0x333);
    run_in(T, T.TownNaibu_VrekNorikae, {2, 0, 5});
    EXPECT_EQ(bytes(u, Vr::SIZE), was_v);
    EXPECT_EQ(bytes(v, Vr::SIZE), was_u);
    u32 a = M::at(1), b = M::at(3);
    EXPECT_EQ(M::hp.get(c, a), 300);
    EXPECT_EQ(M::hp.get(c, b), 100);
    EXPECT_EQ(M::charge.get(c, a), (s8)was_v[21]);
    EXPECT_EQ(M::charge.get(c, b), (s8)was_u[21]);
    EXPECT_EQ(M::charJyotai.get(c, a), 0x33);
    EXPECT_EQ(M::charJyotai.get(c, b), 0x11);
    EXPECT_EQ(M::vrekJyotai.get(c, a), 0x333u);
    EXPECT_EQ(M::vrekJyotai.get(c, b), 0x111u);
    EXPECT_EQ(M::tp.get(c, a), 77);
    EXPECT_TRUE(calls.empty());
}

// With itself a character keeps its unit; only its member's charge becomes
// the unit's.
TEST_F(TownRideTest, ACharacterExchangingWithItselfOnlyTakesItsUnitsCharge) {
    u32 u = Vr::at(4);
    fill(u, Vr::SIZE, 9);
    Vr::charge.set(c, u, 0xFB);
    std::vector<u8> was = bytes(u, Vr::SIZE);
    member(0, 4, 450, 1, 0x5, 0x6);
    run_in(T, T.TownNaibu_VrekNorikae, {4, 0, 4});
    EXPECT_EQ(bytes(u, Vr::SIZE), was);
    EXPECT_EQ(M::charge.get(c, M::at(0)), -5);
    EXPECT_EQ(M::hp.get(c, M::at(0)), 450);
    EXPECT_EQ(M::charJyotai.get(c, M::at(0)), 0x5);
}

// An exchange with a character that has no member record would move the
// units but leave one member's state behind: nothing changes.
TEST_F(TownRideTest, AnExchangeWithACharacterOutsideThePartyChangesNothing) {
    u32 u = Vr::at(2), v = Vr::at(6);
    fill(u, Vr::SIZE, 1), fill(v, Vr::SIZE, 100);
    std::vector<u8> was_u = bytes(u, Vr::SIZE), was_v = bytes(v, Vr::SIZE);
    member(1, 2, 100, 1, 0x11, 0x111);
    std::vector<u8> members = bytes(M::at(0), M::SIZE * M::COUNT);
    for (auto [chara, other] : {std::pair{2u, 6u}, {6u, 2u}}) {
        run_in(T, T.TownNaibu_VrekNorikae, {chara, 0, other});
        EXPECT_EQ(bytes(u, Vr::SIZE), was_u) << chara;
        EXPECT_EQ(bytes(v, Vr::SIZE), was_v) << chara;
        EXPECT_EQ(bytes(M::at(0), M::SIZE * M::COUNT), members) << chara;
    }
}

// Into stock the character's unit goes with values rebuilt from its parts
// and modification levels; out of stock it comes without equipment, with
// its body's grid size, and the pilot starts at full HP.
TEST_F(TownRideTest, TakingAStockedUnitConvertsBothRecords) {
    part(10, 0, {500, 50, 60, 70, 80});  // the body
    part(11, 1, {100, 1, 2, 3, 4});
    part(12, 2, {10, 10, 10, 10, 10});
    part(13, 3, {1, 1, 1, 1, 1});
    part(14, 4, {2, 2, 2, 2, 2});
    part(20, 7, {0, 0, 0, 0, 0});  // the stocked body, grid row 7
    u32 u = Vr::at(4), s = St::at(12);
    fill(u, Vr::SIZE, 3);
    put_text(u, "OLD UNIT");
    const u16 parts[10] = {10, 11, NONE, 12, NONE, NONE, 13, NONE, 14, NONE};
    for (u32 e = 0; e < 10; e++) Vr::parts.set(c, u, e, parts[e]);
    Vr::levels.set(c, u, 0, 2), Vr::levels.set(c, u, 1, 0), Vr::levels.set(c, u, 2, 1);
    Vr::charge.set(c, u, 0xF0);
    fill(s, St::SIZE, 200);
    put_text(s, "STOCKED");
    St::parts.set(c, s, 0, 20);
    wr8(c, s + 63, 0x5A);
    std::vector<u8> was_u = bytes(u, Vr::SIZE), was_s = bytes(s, St::SIZE);
    u32 grid = global(T, T.TownNaibu_gridTbl_hi);
    wr8(c, grid + 14, 3), wr8(c, grid + 15, 2);
    member(2, 4, 1, 1, 0x22, 0x222);
    member(5, 4, 1, 1, 0x55, 0x555);  // both members of the character are refilled

    run_in(T, T.TownNaibu_VrekNorikae, {4, 1, 12});

    // The stock record: the sums over the parts present, HP with the
    // gains of levels 0 and 1, speed with that of level 0, armour none.
    EXPECT_EQ(text(s, 18), "OLD UNIT");
    EXPECT_EQ(bytes(s + 18, 4), std::vector<u8>(was_u.begin() + 18, was_u.begin() + 22));
    EXPECT_EQ(St::maxHp.get(c, s), 500 + 100 + 10 + 1 + 2 + (0 + 500) + (10 + 500));
    EXPECT_EQ(St::melee.get(c, s), 50 + 1 + 10 + 1 + 2);
    EXPECT_EQ(St::shooting.get(c, s), 60 + 2 + 10 + 1 + 2);
    EXPECT_EQ(St::armour.get(c, s), 70 + 3 + 10 + 1 + 2);
    EXPECT_EQ(St::speed.get(c, s), 80 + 4 + 10 + 1 + 2 + (2000 + 80));
    EXPECT_EQ(bytes(St::parts.at(s), 20), std::vector<u8>(was_u.begin() + 82, was_u.begin() + 102));
    EXPECT_EQ(bytes(s + 52, 12), (std::vector<u8>{was_u[102], was_u[103], was_u[104], was_u[105], was_u[106], was_u[107],
                                                  was_u[108], was_u[109], 0, 0, 0, 0x5A}));
    EXPECT_EQ(bytes(s + 64, 8), std::vector<u8>(was_u.begin() + 116, was_u.begin() + 124));
    ASSERT_EQ(calls_to(gains[0]).size(), 2u);
    EXPECT_EQ(calls_to(gains[0])[1].a[0], 500u);
    EXPECT_EQ(calls_to(gains[0])[1].a[1], 1u);
    EXPECT_TRUE(calls_to(gains[1]).empty() && calls_to(gains[2]).empty());
    ASSERT_EQ(calls_to(gains[3]).size(), 1u);
    EXPECT_EQ(calls_to(gains[3])[0].a[2], 2u);

    // The unit record: the stocked unit's fields, equipment emptied, the
    // grid of its body, the rest untouched.
    EXPECT_EQ(text(u, 18), "STOCKED");
    EXPECT_EQ(bytes(u + 18, 14), std::vector<u8>(was_s.begin() + 18, was_s.begin() + 32));
    EXPECT_EQ(bytes(u + 32, 2), (std::vector<u8>{3, 2}));
    EXPECT_EQ(bytes(u + 34, 24), std::vector<u8>(24, 0xFF));
    EXPECT_EQ(bytes(u + 58, 24), std::vector<u8>(was_u.begin() + 58, was_u.begin() + 82));
    EXPECT_EQ(bytes(u + 82, 20), std::vector<u8>(was_s.begin() + 32, was_s.begin() + 52));
    EXPECT_EQ(bytes(u + 102, 11), (std::vector<u8>{was_s[52], was_s[53], was_s[54], was_s[55], was_s[56], was_s[57],
                                                   was_s[58], was_s[59], 0, 0, 0}));
    EXPECT_EQ(bytes(u + 116, 8), std::vector<u8>(was_s.begin() + 64, was_s.begin() + 72));
    for (u32 m : {2u, 5u}) {
        EXPECT_EQ(M::hp.get(c, M::at(m)), (s16)(was_s[22] | was_s[23] << 8)) << m;
        EXPECT_EQ(M::charge.get(c, M::at(m)), (s8)was_s[21]) << m;
    }
    EXPECT_EQ(M::vrekJyotai.get(c, M::at(2)), 0x222u);
    ASSERT_EQ(calls_to(put_on).size(), 1u);
    EXPECT_EQ(calls_to(put_on)[0].a[0], 4u);
    EXPECT_EQ((s32)calls_to(put_on)[0].a[1], -1);
    ASSERT_EQ(calls_to(tokushu).size(), 1u);
    EXPECT_EQ(calls_to(tokushu)[0].a[0], 0x03u);
    EXPECT_EQ(calls_to(tokushu)[0].a[1], u + 116);
}

// A name field is 18 bytes: a name without its terminator there is cut to
// 17 characters on either side instead of running on into the levels.
TEST_F(TownRideTest, NamesAreCopiedWithAtMostSeventeenCharacters) {
    part(10, 0, {1, 1, 1, 1, 1});
    u32 u = Vr::at(1), s = St::at(0);
    for (u32 k = 0; k < 18; k++) wr8(c, u + k, (u8)('A' + k)), wr8(c, s + k, (u8)('a' + k));
    for (u32 k = 0; k < 3; k++) Vr::levels.set(c, u, k, 0), wr8(c, s + 18 + k, 0x41);
    Vr::parts.set(c, u, 0, 10), St::parts.set(c, s, 0, 10);
    for (u32 e = 1; e < 10; e++) Vr::parts.set(c, u, e, NONE);
    run_in(T, T.TownNaibu_VrekNorikae, {1, 1, 0});
    EXPECT_EQ(text(u, 32), "abcdefghijklmnopq");
    EXPECT_EQ(text(s, 32), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(Vr::levels.get(c, u, 0), 0x41);
}

TEST_F(TownRideTest, ThePilotsLockBitDecidesWhetherItMayChangeRides) {
    GlbBattleSlot.set(c, 4, 1);
    member(1, 9, 1, 0, 0, 0);
    for (auto [flags, want] : {std::pair{0x0u, 1}, {0x8u, 0}, {0x7u, 1}, {0xFFFFu, 0}}) {
        GlbPilotRec::flags.set(c, GlbPilotRec::at(9), (u16)flags);
        EXPECT_EQ(run_in(T, T.TownNaibu_VrekNorikaeKanoChk, {4}), want) << flags;
    }
}

}  // namespace
