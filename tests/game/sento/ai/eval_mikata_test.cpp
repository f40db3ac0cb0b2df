// The player units' evaluation over faked unit services: which units get a
// record, the values copied, the ailment summaries, the attack averages
// and the healing cost.
#include <array>

#include "support/game/sento/ai/sento_ai_pass_fixture.h"

namespace {

// What the faked unit services answer for one player unit. The fakes read it at call time, so a
// test can change a field and run the pass again without installing anything new.
struct Unit {
    s32 hp = 100, max_hp = 100, tp = 30, max_tp = 50, charge = 2, max_charge = 10;
    s32 armour = 11, intelligence = 12, spirit = 13, speed = 14;
    std::vector<u8> pilot, vrek;  // ailment codes
    bool down = false;
};

class EvalMikataTest : public AiPassFixture {
protected:
    // Indexed by unit number. The fakes use at(), so a query for a unit number above 2 throws
    // instead of returning a made-up value.
    std::array<Unit, 3> units;
    std::map<u32, s32> weapon_class;  // BLGF_QueryWeapon's answer by weapon kind; -1 unless set
    // Both attack services read this one map, so the values alone can't show which service was
    // asked; the attack test counts the calls for that.
    std::map<u32, s32> attack;        // attack value by item
    u32 w = 0;

    void SetUp() override {
        AiPassFixture::SetUp();
        w = new_work();
        for (u8 u = 0; u < 3; u++) {
            party(u, u, (u8)(u + 1));
            // 0xFFFF marks an empty entry. Tests fill only the entries they need, and the rest
            // must not add weapons or techniques.
            for (u32 k = 0; k < 6; k++) GlbEquipEntry::item.set(c, GlbEquipEntry::at(vrek(u) + GlbVrekRec::equip, k), 0xFFFF);
            for (u32 k = 0; k < 28; k++) GlbPilotRec::techs.set(c, GlbPilotRec::at(u + 1), k, 0xFFFF);
        }
        value(S.Naibu_GetNowHp, &Unit::hp), value(S.Naibu_GetMaxHp, &Unit::max_hp);
        value(S.Naibu_GetNowTp, &Unit::tp), value(S.Naibu_GetMaxTp, &Unit::max_tp);
        value(S.SentoNaibu_GetNowCharge, &Unit::charge), value(S.SentoNaibu_GetMaxCharge, &Unit::max_charge);
        value(S.Naibu_GetVrekSoko, &Unit::armour), value(S.Naibu_GetCharChiryoku, &Unit::intelligence);
        value(S.Naibu_GetCharSeishin, &Unit::spirit), value(S.SentoNaibu_GetHayasa, &Unit::speed);
        codes(S.Naibu_GetCharJyotaiIjyo, &Unit::pilot), codes(S.Naibu_GetVrekJyotaiIjyo, &Unit::vrek);
        // Only ailment code 6, down, can be answered with 1; a check for another code gets 0 even
        // when the unit's lists hold it.
        fake(fn(S.Naibu_VrekJyotaiChk), [this](EeCtx* c) {
            ret(c, arg<u8>(c, 1) == 6 && units.at(arg<u8>(c, 0)).down ? 1 : 0);
        }, "Naibu_VrekJyotaiChk");
        fake(fn(S.BLGF_QueryWeapon), [this](EeCtx* c) {
            auto it = weapon_class.find(arg(c, 0));
            ret(c, it == weapon_class.end() ? -1 : it->second);
        }, "BLGF_QueryWeapon");
        for (const Off* row : {&S.SentoNaibu_GetKakutoKogeki, &S.SentoNaibu_GetShagekiKogeki})
            fake(fn(*row), [this](EeCtx* c) { ret(c, attack.at(arg<u16>(c, 1))); }, row->name);
    }
    static u32 vrek(u32 u) { return GlbVrekRec::at(u + 1); }
    void value(const Off& row, s32 Unit::*f) {
        fake(fn(row), [this, f](EeCtx* c) { ret(c, units.at(arg<u8>(c, 0)).*f); }, row.name);
    }
    // The fake writes the codes as bytes to the caller's list, ends them with 0xFF and returns the
    // count without that end mark. Codes 7 and 9 give the bytes 7, 9, 0xFF and the answer 2.
    void codes(const Off& row, std::vector<u8> Unit::*f) {
        fake(fn(row), [this, f](EeCtx* c) {
            const std::vector<u8>& v = units.at(arg<u8>(c, 0)).*f;
            u32 list = arg(c, 1);
            for (u32 k = 0; k < v.size(); k++) wr8(c, list + k, v[k]);
            wr8(c, list + (u32)v.size(), 0xFF);
            ret(c, (s32)v.size());
        }, row.name);
    }
    // Equipment entry k of unit u: item `item` of class `cls`, weapon kind `kind`.
    void equip(u32 u, u32 k, u16 item, u8 cls, u8 kind, s32 value) {
        // The pass reaches the weapon kind in steps: the entry names the item, the item record
        // holds an index, and the equipment record at that index holds the kind. The index is the
        // item plus 100, so item 10 leads to record 110, and using the item number itself as the
        // index would read the wrong record.
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(vrek(u) + GlbVrekRec::equip, k), item);
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), cls);
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)(item + 100));
        GlbEquipRec::category.set(c, GlbEquipRec::at(item + 100), kind);
        attack[item] = value;
    }
    // Reads through w, so after new_work() it addresses the new work's records.
    u32 rec(u32 i) const { return BlgfWork::mikata(w, i); }
};

TEST_F(EvalMikataTest, StandingUnitsArePackedInUnitOrder) {
    // Skipped: a downed unit, an empty battle slot (the party lookup does
    // not test the slot byte itself, so the side test is made to pass it
    // here) and a unit the party lookup refuses.
    u32 foreign = 0;
    // Captures foreign by reference, so each case's mask takes effect without a new fake; a set
    // bit answers -1, a clear one 1.
    fake(fn(S.TekiMikataHantei), [&](EeCtx* c) { ret(c, (foreign >> arg<u8>(c, 0)) & 1 ? -1 : 1); }, "TekiMikataHantei");
    struct {
        // Bit u of each mask stands for unit u. With down 0b100 and empty 0b001, units 2 and 0
        // drop out, and unit 1 gets record 0.
        u32 down, empty, foreign;
        std::vector<u8> want;
    } cases[] = {{0b000, 0, 0, {0, 1, 2}}, {0b010, 0, 0, {0, 2}}, {0b001, 0, 0, {1, 2}}, {0b111, 0, 0, {}},
                 {0b000, 0b010, 0, {0, 2}}, {0b100, 0b001, 0, {1}}, {0b000, 0, 0b101, {1}}};
    for (auto& k : cases) {
        w = new_work();
        foreign = k.foreign;
        for (u32 u = 0; u < 3; u++) {
            units[u].down = (k.down >> u) & 1;
            GlbBattleSlot.set(c, u, (k.empty >> u) & 1 ? 0xFF : (u8)u);
        }
        run(S.BLGF_EvalMikata);
        ASSERT_EQ(BlgfWork::mikataCount.get(c, w), k.want.size()) << k.down << " " << k.empty << " " << k.foreign;
        for (u32 i = 0; i < k.want.size(); i++) {
            // The index counts records, not units: with unit 1 down, record 1 has index 1 but
            // holds unit 2 and character 3.
            EXPECT_EQ(BlgfMikataRec::index.get(c, rec(i)), i);
            EXPECT_EQ(BlgfMikataRec::unit.get(c, rec(i)), k.want[i]);
            EXPECT_EQ(BlgfMikataRec::chara.get(c, rec(i)), k.want[i] + 1u);
            EXPECT_EQ(BlgfMikataRec::chara2.get(c, rec(i)), k.want[i] + 1u);
        }
        if (k.want.empty()) {
            EXPECT_EQ(bytes(rec(0), 3 * BlgfMikataRec::SIZE), std::vector<u8>(3 * BlgfMikataRec::SIZE, 0));
        }
    }
}

TEST_F(EvalMikataTest, CopiesTheUnitsValues) {
    units[1].down = units[2].down = true;
    // 37 of 120 is 30.8, cut to 30. A maximum of 0 gives 0 percent even with 5 HP left, so the
    // division must be skipped there.
    struct { s32 hp, max; u8 percent; } cases[] = {{37, 120, 30}, {0, 0, 0}, {5, 0, 0}, {1, 3, 33}, {300, 100, 44}};
    for (auto& k : cases) {
        w = new_work();
        units[0].hp = k.hp, units[0].max_hp = k.max;
        run(S.BLGF_EvalMikata);
        EXPECT_EQ(BlgfMikataRec::hpPercent.get(c, rec(0)), k.percent) << k.hp << "/" << k.max;  // low 8 bits of 300
        EXPECT_EQ(BlgfMikataRec::hp.get(c, rec(0)), k.hp);
        EXPECT_EQ(BlgfMikataRec::maxHp.get(c, rec(0)), k.max);
    }
    u32 r = rec(0);
    EXPECT_EQ(BlgfMikataRec::tp.get(c, r), 30);
    EXPECT_EQ(BlgfMikataRec::maxTp.get(c, r), 50u);
    EXPECT_EQ(BlgfMikataRec::charge.get(c, r), 2);
    EXPECT_EQ(BlgfMikataRec::maxCharge.get(c, r), 10u);
    EXPECT_EQ(BlgfMikataRec::armour.get(c, r), 11);
    EXPECT_EQ(BlgfMikataRec::intelligence.get(c, r), 12);
    EXPECT_EQ(BlgfMikataRec::spirit.get(c, r), 13);
    EXPECT_EQ(BlgfMikataRec::speed.get(c, r), 14);
    EXPECT_EQ(BlgfMikataRec::aimed.get(c, r), 0u);
}

TEST_F(EvalMikataTest, AilmentAndAbilitySummaries) {
    units[1].down = units[2].down = true;
    // Ability bits share the upper word bits with ailments: abilities 0x29 give 0x54000000, which
    // lies inside the 0xFC000000 of Vrek codes 0 to 5. Codes need not have a bit of their own
    // either, as pilot codes 0, 4, 5 and 8 give only three bits.
    struct {
        std::vector<u8> pilot, vrek;
        u32 abilities;
        u16 pilot_bits;
        u32 vrek_bits;
    } cases[] = {
        {{}, {7, 9}, 0, 0, 0x00800000},
        {{}, {}, 0xC0, 0x0010, 0},
        {{0, 4, 5, 8}, {6}, 0, 0x9010, 0},  // down (6) adds nothing
        {{1, 2, 3, 6}, {0, 1, 2, 3, 4, 5}, 0, 0x60C0, 0xFC000000},
        {{7, 9}, {10, 11, 14, 15, 18, 19}, 0, 0x0020, 0x003C0000 | 0x00400000},
        {{}, {}, 0x01 | 0x08 | 0x20, 0, 0x54000000},
    };
    for (auto& k : cases) {
        w = new_work();
        units[0].pilot = k.pilot, units[0].vrek = k.vrek;
        // The Vrek record outlives new_work(), so each case must write its abilities, zero
        // included.
        GlbVrekRec::abilities.set(c, vrek(0), k.abilities);
        run(S.BLGF_EvalMikata);
        EXPECT_EQ(BlgfMikataRec::pilotBits.get(c, rec(0)), k.pilot_bits) << k.abilities;
        EXPECT_EQ(BlgfMikataRec::vrekBits.get(c, rec(0)), k.vrek_bits) << k.abilities;
    }
}

TEST_F(EvalMikataTest, AttackAveragesOverTheUsableWeapons) {
    units[1].down = units[2].down = true;
    weapon_class = {{1, 0}, {20, 1}, {30, -1}};
    equip(0, 0, 10, 1, 1, 100);
    equip(0, 1, 11, 0, 1, 999);  // a usable item: skipped
    equip(0, 2, 12, 1, 30, 999);  // a kind the AI does not use
    // Entry 5 follows two empty ones, so the scan must pass over gaps. The melee average is (100 +
    // 151) / 2, cut to 125.
    equip(0, 5, 13, 1, 1, 151);
    run(S.BLGF_EvalMikata);
    EXPECT_EQ(BlgfMikataRec::melee.get(c, rec(0)), 125);
    EXPECT_EQ(BlgfMikataRec::shooting.get(c, rec(0)), 0);
    EXPECT_EQ(calls_to(fn(S.SentoNaibu_GetKakutoKogeki)).size(), 2u);
    EXPECT_EQ(calls_to(fn(S.SentoNaibu_GetShagekiKogeki)).size(), 0u);
    // Items 10, 12 and 13 are asked about; item 11 is dropped by its class before the query.
    EXPECT_EQ(calls_to(fn(S.BLGF_QueryWeapon)).size(), 3u);

    w = new_work();
    // Entries 0 and 5 keep their melee weapons, so that average stays 125. Shooting is (-7 + 2) /
    // 2 = -2.5, which an arithmetic shift would turn into -3.
    equip(0, 1, 11, 1, 20, -7);
    equip(0, 2, 12, 1, 20, 2);
    run(S.BLGF_EvalMikata);
    EXPECT_EQ(BlgfMikataRec::melee.get(c, rec(0)), 125);
    EXPECT_EQ(BlgfMikataRec::shooting.get(c, rec(0)), -2);  // truncated toward zero
}

TEST_F(EvalMikataTest, TheDearestHealingTheTpPays) {
    units[1].down = units[2].down = true;
    u32 pilot = GlbPilotRec::at(1);
    // The empty entry before 21 checks that the search goes on past a gap.
    u16 techs[] = {22, 19, 52, 17, 0xFFFF, 21};
    for (u32 k = 0; k < std::size(techs); k++) GlbPilotRec::techs.set(c, pilot, k, techs[k]);
    struct { u16 t; u8 cost; } costs[] = {{22, 5}, {19, 12}, {52, 40}, {17, 3}, {21, 31}};
    for (auto& k : costs) GlbTechRec::tpCost.set(c, GlbTechRec::at(k.t), k.cost);
    // The limit is the current TP, not the maximum of 50: at 30 TP technique 52, costing 40, is
    // out and 19 gives 12. At 11 TP techniques 22 and 17 are affordable but aren't healing, so the
    // cost stays 0.
    struct { s32 tp; s8 want; } cases[] = {{30, 12}, {31, 31}, {40, 40}, {11, 0}, {4, 0}};
    for (auto& k : cases) {
        w = new_work();
        units[0].tp = k.tp;
        run(S.BLGF_EvalMikata);
        EXPECT_EQ(BlgfMikataRec::healCost.get(c, rec(0)), k.want) << k.tp;
    }
}

}  // namespace
