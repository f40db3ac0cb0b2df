#include "game/sento/sento_offsets.h"
#include "runtime/ee/dll.h"
#include "support/game/sento/units/sento_weapons_fixture.h"

class WeaponsTest : public WeaponFixture {
protected:
    // A party unit (slot 0, character 2) and its items: weapon 500, pieces
    // 420 and 421 that do not attack, piece 430 that does, built-in weapons
    // 700 and 800, knuckles 610 and 612; body part 100 (weapon 800), part
    // 101 in slot 3 (weapon 700), part 102 in slot 4 (melee weapon 610).
    static constexpr u8 CH = 2;
    void SetUp() override {
        WeaponFixture::SetUp();
        party(0, 0, CH, 100, 50, 3);
        weapon(500, 10);
        weapon(420, 11, 5, 0, 0);
        weapon(421, 12, 5, 0, 0);
        weapon(430, 13, 5, 0, 40);
        weapon(700, 14, 6);
        weapon(610, 15, 1);
        weapon(612, 16, 1);
        weapon(800, 17, 7);
        part(100, 1, 800);
        part(101, 2, 700);
        part(102, 3, 610);
        pvrek(CH);
        ppart(CH, 0, 100), ppart(CH, 3, 101), ppart(CH, 4, 102);
    }
    struct Lists {
        s32 n;
        std::vector<u16> w, pos;
    };
    Lists sobi(u8 unit, u32 n = 8) {
        u32 l = scratch(16), p = scratch(16);
        for (u32 k = 0; k < 8; k++) wr16(c, l + 2 * k, 0xBEEF), wr16(c, p + 2 * k, 0xBEEF);
        s32 r = run(S.SentoNaibu_GetSobiBuki, {unit, l, p});
        return {r, words(l, n), words(p, n)};
    }
};

TEST_F(WeaponsTest, ItemClasses) {
    struct Case {
        u16 item;
        s32 attacks, melee;
    } cases[] = {{0, 1, 0},   {411, 1, 0},  {420, 0, 0},  {430, 1, 0},  {445, 0, 0}, {446, 1, 0},
                 {607, 1, 0}, {608, 1, 1},  {618, 1, 1},  {619, 1, 0},  {834, 1, 0}, {835, 1, 1},
                 {851, 1, 1}, {852, 1, 0}};
    weapon(445, 18, 5, 0, 0);
    for (auto k : cases) {
        EXPECT_EQ(run(S.KogekiKanoBukiChk, {k.item}), k.attacks) << k.item;
        EXPECT_EQ(run(S.ComonNaibu_NaizoKakutoChk, {k.item}), k.melee) << k.item;
    }
    EXPECT_EQ(run(S.ComonNaibu_NaizoKakutoChk, {0x10000 + 608}), 1);  // only the low 16 bits count
}

// Each image reads its own knuckle table.
TEST_F(WeaponsTest, KnuckleTableOfEachImage) {
    for (u32 k = 0; k < 87; k++) {
        wr16(c, at(S.ComonNaibu_NackleTbl) + 2 * k, (u16)(608 + k % 10));
        wr16(c, at(U.ComonNaibu_NackleTbl, 1) + 2 * k, (u16)(617 - k % 10));
    }
    struct Case {
        u16 part;
        s32 sento, sub;
    } cases[] = {{87, 608, 617}, {88, 609, 616}, {173, 614, 611}, {86, 609, 609}, {174, 609, 609}, {0xFFFF, 609, 609}};
    for (auto k : cases) {
        EXPECT_EQ(run(S.ComonNaibu_GetNackle, {k.part}), k.sento) << k.part;
        EXPECT_EQ(run(U.ComonNaibu_GetNackle, {k.part}, 1), k.sub) << k.part;
    }
}

TEST_F(WeaponsTest, KnuckleOfAVrek) {
    wr16(c, at(S.ComonNaibu_NackleTbl) + 2 * (101 - 87), 613);
    wr16(c, at(S.ComonNaibu_NackleTbl) + 2 * (150 - 87), 615);
    weapon(440, 19, 5, 0, 0, 0, 0x1);  // bars the knuckle at position 3
    part(150, 4, NONE, 0x40000000);    // bars the knuckle in part slot 3
    u32 v = GlbVrekRec::at(CH);
    EXPECT_EQ(run(S.ComonNaibu_NackleSobiChk, {v}), 613);
    pentry(CH, 0, 3, NONE);  // a position without an item has no piece record
    EXPECT_EQ(run(S.ComonNaibu_NackleSobiChk, {v}), 613);
    pentry(CH, 0, 4, 440);  // a barring piece at another position bars nothing
    EXPECT_EQ(run(S.ComonNaibu_NackleSobiChk, {v}), 613);
    pentry(CH, 1, 3, 440);
    EXPECT_EQ(run(S.ComonNaibu_NackleSobiChk, {v}), -1);
    pentry(CH, 2, 3, 445);  // after the barring piece: the walk has stopped
    EXPECT_EQ(run(S.ComonNaibu_NackleSobiChk, {v}), -1);
    pentry(CH, 0, 3, 445);  // before it, with a barring part: 618 at once
    ppart(CH, 3, 150);
    EXPECT_EQ(run(S.ComonNaibu_NackleSobiChk, {v}), 618);
    pvrek(CH);
    ppart(CH, 3, 150);
    EXPECT_EQ(run(S.ComonNaibu_NackleSobiChk, {v}), -1);
    // An empty part slot 3 has no part record: nothing bars, the default
    // knuckle.
    ppart(CH, 3, NONE);
    EXPECT_EQ(run(S.ComonNaibu_NackleSobiChk, {v}), 609);
}

// Weapons in entry order: stand-ins for pieces at 3 and 4 (none when the
// stand-in is melee), built-in melee weapons while the knuckle is free, the
// body part's weapon last at position 5.
TEST_F(WeaponsTest, PartyWeaponList) {
    pentry(CH, 0, 0, 500);
    pentry(CH, 1, 3, 420);  // stands for 700 of part slot 3
    pentry(CH, 2, 4, 421);  // 610 of part slot 4 is melee: nothing
    pentry(CH, 3, 1, 430);
    pentry(CH, 4, 0, 612);
    pentry(CH, 5, 2, NONE);
    Lists l = sobi(0, 6);
    EXPECT_EQ(l.n, 5);
    EXPECT_EQ(l.w, (std::vector<u16>{500, 700, 430, 612, 800, 0xFFFF}));
    EXPECT_EQ(std::vector<u16>(l.pos.begin(), l.pos.begin() + 5), (std::vector<u16>{0, 3, 1, 0, 5}));

    part(101, 2, 700, 0x40000000);  // knuckle barred: the melee weapon goes
    l = sobi(0, 5);
    EXPECT_EQ(l.n, 4);
    EXPECT_EQ(l.w, (std::vector<u16>{500, 700, 430, 800, 0xFFFF}));

    // The body weapon named by a skipped entry is not added either.
    part(100, 1, 612);
    l = sobi(0, 4);
    EXPECT_EQ(l.w, (std::vector<u16>{500, 700, 430, 0xFFFF}));
}

// A piece that does not attack at position 3 or 4 stands for the weapon of
// the part in that slot, listed at that position; an empty slot or a part
// without a weapon gives nothing.
TEST_F(WeaponsTest, StandInsOfPartSlots3And4) {
    weapon(701, 20, 6);
    part(103, 5, 701);
    part(104, 6, NONE);
    pentry(CH, 0, 3, 420);
    pentry(CH, 1, 4, 421);
    struct Case {
        u16 slot3, slot4;
        std::vector<u16> w, pos;
    } cases[] = {
        {101, 103, {700, 701, 800}, {3, 4, 5}},
        {NONE, 103, {701, 800}, {4, 5}},
        {104, 103, {701, 800}, {4, 5}},
        {101, NONE, {700, 800}, {3, 5}},
    };
    for (auto& k : cases) {
        ppart(CH, 3, k.slot3), ppart(CH, 4, k.slot4);
        u32 n = (u32)k.w.size();
        Lists l = sobi(0, n);
        EXPECT_EQ(l.n, (s32)n) << k.slot3 << " " << k.slot4;
        EXPECT_EQ(l.w, k.w) << k.slot3 << " " << k.slot4;
        EXPECT_EQ(l.pos, k.pos) << k.slot3 << " " << k.slot4;
    }
}

TEST_F(WeaponsTest, PartyListEnds) {
    // Only the body weapon.
    Lists l = sobi(0, 2);
    EXPECT_EQ(l.n, 1);
    EXPECT_EQ(l.w, (std::vector<u16>{800, 0xFFFF}));
    EXPECT_EQ(l.pos[0], 5);
    // No body part: no part record, no weapon.
    ppart(CH, 0, NONE);
    l = sobi(0, 1);
    EXPECT_EQ(l.n, 0);
    EXPECT_EQ(l.w[0], 0xFFFF);
    // Seven weapons: no terminator.
    ppart(CH, 0, 100);
    for (u32 e = 0; e < 6; e++) pentry(CH, e, 0, 500);
    l = sobi(0, 8);
    EXPECT_EQ(l.n, 7);
    EXPECT_EQ(l.w[6], 800);
    EXPECT_EQ(l.w[7], 0xBEEF);
    // Count only: occupied entries, weapons or not.
    for (u32 e = 0; e < 6; e++) pentry(CH, e, 1, 420);
    EXPECT_EQ(run(S.SentoNaibu_GetSobiBuki, {0, 0, scratch(16)}), 6);
    EXPECT_EQ(sobi(0).n, 1);
}

TEST_F(WeaponsTest, EnemyWeaponListAndNoUnit) {
    enemy(1, 40, 1000, 9);
    evrek(9);
    for (u32 e = 0; e < 6; e++) eentry(9, e, (u16)e, (u16)(420 + e));  // unfiltered
    Lists l = sobi(7);
    EXPECT_EQ(l.n, 6);
    EXPECT_EQ(std::vector<u16>(l.w.begin(), l.w.begin() + 7), (std::vector<u16>{420, 421, 422, 423, 424, 425, 0xBEEF}));
    EXPECT_EQ(l.pos[6], 0xBEEF);
    eentry(9, 2, NONE, 500);
    EXPECT_EQ(sobi(7).n, 2);
    EXPECT_EQ(run(S.SentoNaibu_GetSobiBuki, {0x107, scratch(16), scratch(16)}), 2);  // only the low 8 bits count
    l = sobi(8);
    EXPECT_EQ(l.n, -1);
    EXPECT_EQ(l.w[0], 0xBEEF);
    EXPECT_EQ(l.pos[0], 0xBEEF);
}

TEST_F(WeaponsTest, AttackCommand) {
    pentry(CH, 0, 0, 500);
    weapon(500, 10, 5, 3);   // needs gauge 3
    weapon(800, 17, 7, 4);   // needs 4
    enemy(0, 5, 1000, 9, 0, 50, 0);
    evrek(9);
    eentry(9, 0, 0, 700);   // need 0
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {0}), 0);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {6}), 0);  // need 0 at gauge 0
    GlbEnemySlotRec::charge.set(c, GlbEnemySlotRec::at(0), -1);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {6}), -1);  // a negative gauge pays for nothing
    GlbPartyMemberRec::charge.set(c, GlbPartyMemberRec::at(0), 2);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {0}), -1);
    GlbPartyMemberRec::charge.set(c, GlbPartyMemberRec::at(0), 3);
    // A piece that does not attack is no weapon.
    pentry(CH, 0, 1, 420);
    part(100, 1, NONE);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {0}), -1);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {1}), -1);
}

// The Attack command walks the whole (unfiltered) enemy list: a piece that
// does not attack is passed over, a later weapon the gauge pays for counts.
TEST_F(WeaponsTest, AttackCommandWalksTheList) {
    weapon(500, 10, 5, 1);  // needs gauge 1
    enemy(0, 5, 1000, 9);
    evrek(9);
    struct Case {
        std::vector<u16> items;
        s32 want;
    } cases[] = {{{420}, -1}, {{420, 700}, 0}, {{500}, -1}, {{500, 420, 700}, 0}};
    for (auto& k : cases) {
        evrek(9);
        u32 e = 0;
        for (u16 i : k.items) eentry(9, e++, 0, i);
        EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {6}), k.want) << k.items.size() << " " << k.items[0];
    }
}

TEST_F(WeaponsTest, AilmentsThatBarAttacking) {
    pentry(CH, 0, 0, 500);
    enemy(0, 5, 1000, 9);
    evrek(9);
    eentry(9, 0, 0, 500);
    vrek_code(0, 2), vrek_code(6, 2);  // party unit barred, enemy not
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {0}), -1);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {6}), 0);
    vrek_code(6, 4);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {6}), -1);
    party(1, 1, 3, 100, 50, 3);
    pvrek(3);
    pentry(3, 0, 0, 500);
    pilot_code(1, 1);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {1}), 0);
    pilot_code(1, 2);
    EXPECT_EQ(run(S.SentoNaibu_KogekiCmdChk, {1}), -1);
}

TEST_F(WeaponsTest, WeaponUseAndTargets) {
    pentry(CH, 0, 0, 500);
    weapon(700, 14, 6, 4);
    struct Case {
        u16 w;
        s32 use;
    } cases[] = {{500, 0}, {800, 0}, {700, -1}, {420, -1}, {430, 0}};
    for (auto k : cases) EXPECT_EQ(run(S.SentoNaibu_BukiShiyoChk, {0, k.w}), k.use) << k.w;

    party(1, 1, 3);
    pvrek(3);
    enemy(0, 5), enemy(1, 6);
    vrek_code(7, 6);   // a down enemy
    vrek_code(1, 3);   // a living ally
    EXPECT_EQ(run(S.SentoNaibu_SelectBukiTaishoChk, {0, 6, 500}), 0);
    EXPECT_EQ(run(S.SentoNaibu_SelectBukiTaishoChk, {0, 1, 500}), 0);
    EXPECT_EQ(run(S.SentoNaibu_SelectBukiTaishoChk, {0, 7, 500}), -1);
    EXPECT_EQ(run(S.SentoNaibu_SelectBukiTaishoChk, {0, 8, 500}), -1);  // no unit
    EXPECT_EQ(run(S.SentoNaibu_SelectBukiTaishoChk, {0, 6, 700}), -1);  // the gauge does not pay
    vrek_code(1, 6);
    EXPECT_EQ(run(S.SentoNaibu_SelectBukiTaishoChk, {0, 1, 500}), -1);  // a down ally
}

// The battle image's table: the weapon list runs at its known offset; the
// knuckle table, whose offset no image knows, stops naming layout and row.
TEST_F(WeaponsTest, TheBattleImagesKnownRowRunsAtItsAddress) {
    constexpr u32 BASE = 0xA00000;
    FakeModule& m = fake_module("sento", 0x50000, dll_registry_entries(&sento_registry));
    load_module(m, BASE);
    u32 saved = dll_sento_base;
    dll_sento_base = BASE;
    enemy(2, 40, 1000, 9);
    evrek(9);
    eentry(9, 0, 3, 421);
    u32 l = scratch(16), p = scratch(16);
    EXPECT_EQ(run_at(BASE + sento_offsets.SentoNaibu_GetSobiBuki.off, {8, l, p}), 1);
    EXPECT_EQ(rd16(c, l), 421);
    EXPECT_EQ(rd16(c, p), 3);
    dll_sento_base = saved;
}

using WeaponsDeathTest = WeaponsTest;
TEST_F(WeaponsDeathTest, AnUnknownTableStopsNamingLayoutAndRow) {
    c->r[R_A0].d[0] = 100;  // part 100: a knuckle table entry
    EXPECT_DEATH(ComonNaibu_GetNackle_body(c, sento_units), "the sento layout lacks the offset of ComonNaibu_GetNackle knuckle table");
}
