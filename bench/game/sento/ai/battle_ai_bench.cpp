// The enemy AI's first pass against plain host code in the same run.
//
// BLGF_BattleLogic: one whole pass over the tests' road battle (three party
// units, five enemies), every enemy with full candidate lists: six weapons
// its gauge pays for, 28 learned techniques and 14 charge attacks, all of
// them usable. The pass evaluates both sides, builds, sorts and shuffles
// every enemy's weapon, technique and charge-attack lists (each technique
// and charge attack tested for use against the units it may aim at), runs
// each enemy's pattern list and writes the five turn commands. It is
// called at its address in the battle image, on the same seed each time.
//
// Against the same pass as a plain C++ program (battle_ai_host.h) on host
// copies of the records, of the game's sizes and field order: the same
// unit queries and ailment listings, the same lists with the same checks,
// sorts and shuffles from a host copy of the game's generator, the same
// pattern routines (called through a table of function pointers, as the
// game calls them) and the same command output, over a work area taken
// from the heap and cleared. Before timing, both run once from the same
// state and must leave the same bytes: the whole work area (the
// evaluations, every list item, the decided commands), the battle-long
// memory with the charge history, the revise flags, the five command
// records and class bytes, and the generator's seed (the same draws).
//
// Measured (medians of 5, same run, on a busy machine): the pass 57 to
// 63 us, the host pass 14 to 16 us: 3.7x to 4.4x over eight runs. Most of
// both is the enemy evaluation (BLGF_EvalTeki, about 50 us of the pass):
// every technique's target test over the eleven units and the ailment
// listing each unit query makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "battle_ai_host.h"
#include "support/game/sento/ai/sento_ai_road_fixture.h"

namespace {

constexpr u32 SEED_DRAW = 0x2468ACE1;
constexpr s8 FULL_GAUGE = 4;  // pays for every weapon and charge attack of the battle

using namespace host_ai;

class PassMachine : public AiRoadFixture {
public:
    void TestBody() override {}
    u32 records = 0, classes = 0;
    void init() {
        SetUp();
        road_battle();
        for (u32 e = 0; e < ENEMIES; e++) GlbEnemySlotRec::charge.set(c, GlbEnemySlotRec::at(e), FULL_GAUGE);
        records = scratch(ENEMIES * SentoCommandRec::SIZE);
        classes = scratch(8);
    }
    // A call at the function's address, as the battle's main flow makes it.
    s32 run() {
        seed_draw(SEED_DRAW);
        s32 n = call<s32>(c, 0, fn(S.BLGF_BattleLogic), records, classes);
        calls.clear();
        return n;
    }
    void done() { TearDown(); }
    // The enemy evaluation alone, over an area of its own cleared with the
    // game's memset as the pass clears its block.
    u32 area = 0;
    void eval_area() {
        area = scratch(BlgfWork::SIZE);
        st<u32>(c, at(S.BlgfWorkPtr), area);
    }
    void eval() {
        call(c, 0, addr_of::memset, area, 0u, BlgfWork::SIZE);
        seed_draw(SEED_DRAW);
        call(c, 0, fn(S.BLGF_EvalTeki));
        calls.clear();
    }

    // ---- the host copy of what the pass reads ----
    std::string bad;  // the first table word the host pass has no case for
    void refuse(const std::string& why) {
        if (bad.empty()) bad = why;
    }
    template <class T>
    void copy(T& to, u32 from) {
        u8* p = (u8*)&to;
        for (u32 k = 0; k < sizeof(T); k++) p[k] = (u8)rd8(c, from + k);
    }
    u32 word(const Off& table, u32 i) { return rd32(c, at(table) + 4 * i); }
    // The index of the row among `rows` whose address word i of `table`
    // holds.
    u8 which(const Off& table, u32 i, std::initializer_list<const Off*> rows) {
        u32 w = word(table, i), k = 0;
        for (const Off* r : rows) {
            if (w == at(*r)) return (u8)k;
            k++;
        }
        refuse(std::string(table.name) + " holds a word the host pass has no case for");
        return 0;
    }
    // What a grouping label does, asked of the game's own function: the
    // technique group table's word 0 holds the label for one call of a
    // technique whose group code is 0.
    Outcome tech_outcome(u32 label) {
        constexpr u16 PROBE = 1;
        u32 rec = GlbTechRec::at(PROBE), tbl = at(S.BlgfTechGroupTbl);
        Tech saved;
        copy(saved, rec);
        u32 kept = rd32(c, tbl);
        GlbTechRec::techKind.set(c, rec, 0);
        GlbTechRec::effects.set(c, rec, 0, 0);
        wr32(c, tbl, label);
        GuestFrame f(c, 4);
        st<s32>(c, f.addr(), 0x7777);
        s32 g = call<s32>(c, 0, fn(S.BLGF_QueryTechnicGroup), (u32)PROBE, f.addr());
        bool kind = ld<s32>(c, f.addr()) != 0x7777;
        wr32(c, tbl, kept);
        for (u32 k = 0; k < sizeof saved; k++) wr8(c, rec + k, ((u8*)&saved)[k]);
        return {(s8)g, -1, kind, false};
    }
    // The same for a charge label; its weapon class is asked twice, for an
    // attack of 28..34 and for one outside, to tell the class that depends
    // on the attack from a fixed one.
    Outcome charge_outcome(u32 label) {
        u32 tbl = at(S.BlgfChargeGroupTbl), kept = rd32(c, tbl);
        wr32(c, tbl, label);
        s32 g = 0, cls[2] = {0, 0};
        bool kind = false;
        const u16 probes[2] = {30, 1};
        for (u32 k = 0; k < 2; k++) {
            u32 rec = GlbChargeRec::at(probes[k]);
            Charge saved;
            copy(saved, rec);
            GlbChargeRec::chargeKind.set(c, rec, 0);
            GlbChargeRec::effects.set(c, rec, 0, 0);
            GuestFrame f(c, 8);
            st<s32>(c, f.addr(), 0x7777);
            g = call<s32>(c, 0, fn(S.BLGF_QueryChargeGroup), (u32)probes[k], f.addr(), f.addr(4));
            kind = ld<s32>(c, f.addr()) != 0x7777;
            cls[k] = ld<s32>(c, f.addr(4));
            for (u32 b = 0; b < sizeof saved; b++) wr8(c, rec + b, ((u8*)&saved)[b]);
        }
        wr32(c, tbl, kept);
        s8 c2 = cls[0] == 1 && cls[1] == -1 ? CLASS_BY_ID : (s8)cls[1];
        return {(s8)g, c2, kind, false};
    }
    template <class R>
    std::vector<R> rows_until(u32 at, u32 most, bool (*end)(const R&)) {
        std::vector<R> v;
        for (u32 k = 0; k < most; k++) {
            R r;
            copy(r, at + sizeof(R) * k);
            v.push_back(r);
            if (end(r)) break;
        }
        return v;
    }
    void decider_list(s32* out, const Off& row, u32 n) {
        for (u32 k = 0; k < n; k++) out[k] = ld<s32>(c, at(row) + 4 * k);
    }

    void host_data(Data& d, State& s) {
        seed_draw(SEED_DRAW);
        s.seed = rd32(c, RND_SEED);
        copy(d.battle_slot, GlbBattleSlot.addr);
        copy(d.members, GlbPartyMemberRec::BASE);
        copy(d.pilots, GlbPilotRec::BASE);
        copy(d.vreks, GlbVrekRec::BASE);
        copy(d.items, GlbItemRec::BASE);
        copy(d.equips, GlbEquipRec::BASE);
        copy(d.techs, GlbTechRec::BASE);
        copy(d.charges, GlbChargeRec::BASE);
        d.escape_lock = GlbBattleSetup::escapeLock.get(c, GlbBattleSetup::ADDR);
        copy(d.slots, GlbEnemySlotRec::BASE);
        copy(d.kinds, GlbEnemyKindRec::BASE);
        copy(d.enemy_pilots, GlbEnemyPilotRec::BASE);
        copy(d.enemy_vreks, GlbEnemyVrekRec::BASE);
        for (u32 k = 0; k < 5; k++) d.enemy_max_charge[k] = SentoNaibuWork::TekiMaxCharge.get(c, work(), k);
        d.turn = turn;
        d.cancel_enemies = (u8)rd8(c, at(S.SK_CancelEnemy));
        d.charge_enemies = (u8)rd8(c, at(S.SK_ChargeEnemy));

        for (u32 k = 0; k < 37; k++) {
            const s8 cls[] = {0, 1, -1};
            d.weapon_class[k] =
                cls[which(S.BlgfWeaponClassTbl, k, {&S.BLGF_QueryWeapon_Melee, &S.BLGF_QueryWeapon_Shooting, &S.BLGF_QueryWeapon_None})];
        }
        for (u32 t = 0; t < 70; t++) {
            u32 w = word(S.SentoNaibu_TechTaishoTbl, t);
            d.tech_rule[t] = NOBODY;
            bool known = false;
            for (u32 k = 0; k < std::size(TECH_TARGET_CASES); k++)
                if (w == at(S.*TECH_TARGET_CASES[k])) d.tech_rule[t] = (u8)k, known = true;
            if (!known) refuse("the technique rule table holds a word the host pass has no case for");
        }
        for (u32 k = 0; k < 90; k++) {
            u32 w = word(S.SentoNaibu_ChargeBukiTbl, k);
            d.charge_weapon_rule[k] = 0;
            for (u32 r = 0; r < std::size(CHARGE_WEAPON_CASES); r++)
                if (w == at(S.*CHARGE_WEAPON_CASES[r])) d.charge_weapon_rule[k] = (u8)(r + 1);
            if (!d.charge_weapon_rule[k]) refuse("the charge weapon rule table holds a word the host pass has no case for");
        }
        // A grouping's table by group code and its table by id; the by-id
        // label sends a code on to the second, and no id back to itself.
        auto grouping = [&](Outcome* by_code, const Off& codes, u32 n_codes, Outcome* by_id, const Off& ids, u32 n_ids,
                            const Off& by_id_label, auto outcome) {
            const u32 again = at(by_id_label);
            for (u32 k = 0; k < n_codes; k++)
                by_code[k] = word(codes, k) == again ? Outcome{0, -1, false, true} : outcome(word(codes, k));
            for (u32 k = 0; k < n_ids; k++) {
                if (word(ids, k) == again) refuse(std::string(ids.name) + " sends an id back to itself");
                by_id[k] = outcome(word(ids, k));
            }
        };
        grouping(d.tech_group, S.BlgfTechGroupTbl, 18, d.tech_by_id, S.BlgfTechIdTbl, 52, S.BLGF_QueryTechnicGroup_9C,
                 [&](u32 w) { return tech_outcome(w); });
        grouping(d.charge_group, S.BlgfChargeGroupTbl, 16, d.charge_by_id, S.BlgfChargeIdTbl, 56, S.BLGF_QueryChargeGroup_74,
                 [&](u32 w) { return charge_outcome(w); });
        // Each effect code's kind, from the game's own function.
        for (u32 x = 0; x <= 60; x++) {
            GuestFrame f(c, 4);
            wr8(c, f.addr(), x);
            d.effect_kind[x] = call<s32>(c, 0, fn(S.BLGF_QueryEffectKind), f.addr(), 1u);
        }
        for (u32 k = 0; k < 9; k++)
            d.target_rule[k] = which(S.BlgfTargetRuleTbl, k,
                                     {&S.BLGF_SetTargetRule_44, &S.BLGF_SetTargetRule_4C, &S.BLGF_SetTargetRule_54,
                                      &S.BLGF_SetTargetRule_5C, &S.BLGF_SetTargetRule_64, &S.BLGF_SetTargetRule_6C,
                                      &S.BLGF_SetTargetRule_80, &S.BLGF_SetTargetRule_98, &S.BLGF_SetTargetRule_A8});
        for (u32 k = 0; k < 12; k++)
            d.target_check[k] = which(S.BlgfTechTargetGroupTbl, k,
                                      {&S.BLGF_QueryTechnicTarget_10C, &S.BLGF_QueryTechnicTarget_1C0,
                                       &S.BLGF_QueryTechnicTarget_2AC, &S.BLGF_QueryTechnicTarget_3AC,
                                       &S.BLGF_QueryTechnicTarget_488, &S.BLGF_QueryTechnicTarget_574,
                                       &S.BLGF_QueryTechnicTarget_65C, &S.BLGF_QueryTechnicTarget_760,
                                       &S.BLGF_QueryTechnicTarget_7E8});
        auto effects = [&](const Off& row) {
            return rows_until<EffectRow>(at(row), 64, [](const EffectRow& r) { return r.kind == -1; });
        };
        d.pilot_cure = effects(S.BlgfPilotCureTbl), d.vrek_cure = effects(S.BlgfVrekCureTbl);
        d.vrek_grant = effects(S.BlgfVrekGrantTbl), d.pilot_inflict = effects(S.BlgfPilotInflictTbl);
        d.vrek_inflict = effects(S.BlgfVrekInflictTbl), d.charge_grant = effects(S.ChargeGrantStateTable);

        s32 most_routine = -1;
        for (u32 k = 0; k < 5; k++) {
            d.patterns[k] = rows_until<host_ai::Rule>(ld<u32>(c, at(S.BlgfPatternListTbl) + 4 * k), 64,
                                             [](const host_ai::Rule& r) { return r.routine == -1; });
            for (const host_ai::Rule& r : d.patterns[k]) most_routine = std::max<s32>(most_routine, r.routine);
        }
        // The routine tables hold the routines' addresses; the host tables
        // the host routines in the same places.
        const PatternRoutine routines[] = {boss_script, heal_self, heal_ally, cure_self, cure_ally, charge_heal_self,
                                           charge_heal_ally, spend_at_low_hp, low_hp_tech, weighted_select};
        for (s32 k = 0; k <= most_routine; k++)
            d.routines.push_back(routines[which(
                S.BlgfPatternRoutineTbl, (u32)k,
                {&S.BLGF_LogicBossScript, &S.BLGF_LogicTechnicHealSelf, &S.BLGF_LogicTechnicHealAlly,
                 &S.BLGF_LogicTechnicCureSelf, &S.BLGF_LogicTechnicCureAlly, &S.BLGF_LogicChargeHealSelf,
                 &S.BLGF_LogicChargeHealAlly, &S.BLGF_LogicSpendChargeAtLowHp, &S.BLGF_LogicLowHpTechnicSelf,
                 &S.BLGF_LogicWeightedSelect})]);
        const ClassRoutine class_routines[] = {weapon_charge0, weapon_charge1, random_select3, random_select4};
        for (u32 k = 0; k < 4; k++)
            d.class_routines[k] = class_routines[which(S.BlgfClassRoutineTbl, k,
                                                       {&S.BLGF_LogicWeaponCharge0, &S.BLGF_LogicWeaponCharge1,
                                                        &S.BLGF_LogicRandomSelect3, &S.BLGF_LogicRandomSelect4})];
        for (u32 k = 0; k < 8; k++)
            d.fallback[k] = which(S.BlgfFallbackTbl, k,
                                  {&S.BLGF_LogicWeightedSelect_fallback0, &S.BLGF_LogicWeightedSelect_fallback1,
                                   &S.BLGF_LogicWeightedSelect_fallback2, &S.BLGF_LogicWeightedSelect_fallback3});
        copy(d.charge_mode, at(S.BlgfChargeModeTbl));
        copy(d.defend_chance, at(S.BlgfDefendChanceTbl));
        copy(d.weights, at(S.BlgfWeightTbl));
        for (u32 k = 0; k < 256; k++) {
            s16 e = ld<s16>(c, at(S.BlgfBossTbl) + 2 * k);
            d.boss_table.push_back(e);
            if (e < 0) break;
        }
        decider_list(d.select4_classes, S.RandomSelect4ClassTbl, 4);
        decider_list(d.select4_support, S.RandomSelect4SupportTbl, 2);
        decider_list(d.select3_classes, S.RandomSelect3ClassTbl, 3);
        decider_list(d.select3_top, S.RandomSelect3TopTbl, 2);
        decider_list(d.select3_search, S.RandomSelect3SearchTbl, 3);
        decider_list(d.charge0_steps, S.WeaponCharge0StepTbl, 2);
        decider_list(d.charge0_charges, S.WeaponCharge0ChargeTbl, 2);
        decider_list(d.charge0_more, S.WeaponCharge0MoreTbl, 2);
        decider_list(d.charge1_steps, S.WeaponCharge1StepTbl, 2);
        decider_list(d.charge1_charges, S.WeaponCharge1ChargeTbl, 2);
        decider_list(d.charge1_more, S.WeaponCharge1MoreTbl, 2);
        copy(d.charge_weapons, at(S.BlgfChargeWeaponTbl));
        for (u32 k = 0; k < 77; k++)
            d.revise_target[k] = which(S.BlgfReviseTargetTbl, k,
                                       {&S.BLGF_LogicReviseTarget_30, &S.BLGF_LogicReviseTarget_40, &S.BLGF_LogicReviseTarget_4C});

        copy(s.memory, at(S.BlgfLogicMemory));
        copy(s.flags, at(S.BlgfReviseFlagTbl));
        calls.clear();
    }

    // The first byte where the pass's results and the host pass's differ,
    // "" when every one agrees.
    std::string compare(s32 entries, u32 host_entries, const Work& hw, const State& hs) {
        if ((u32)entries != host_entries)
            return "the pass makes " + std::to_string(entries) + " entries, the host pass " + std::to_string(host_entries);
        auto same = [&](const char* what, u32 guest, const void* host, u32 n) -> std::string {
            for (u32 k = 0; k < n; k++)
                if ((u8)rd8(c, guest + k) != ((const u8*)host)[k])
                    return std::string(what) + " differs at byte " + std::to_string(k) + ": " +
                           std::to_string(rd8(c, guest + k)) + " in the pass, " +
                           std::to_string(((const u8*)host)[k]) + " on the host";
            return "";
        };
        for (std::string s : {same("the work area", blgf::work(c, S), &hw, sizeof hw),
                              same("the battle-long memory", at(S.BlgfLogicMemory), &hs.memory, sizeof hs.memory),
                              same("the revise flags", at(S.BlgfReviseFlagTbl), hs.flags, sizeof hs.flags),
                              same("the command records", records, hs.records, sizeof hs.records),
                              same("the class bytes", classes, hs.classes, sizeof hs.classes)})
            if (!s.empty()) return s;
        if (rd32(c, RND_SEED) != hs.seed) return "the generator's seed differs: the draws are not the same";
        return "";
    }
};

// The host pass from the set-up's copy: its data, and the state each run
// starts from.
struct HostRun {
    std::unique_ptr<Data> d = std::make_unique<Data>();
    State start{}, s{};
    std::string bad;
    Work kept{};
    u32 entries = 0;
    explicit HostRun(PassMachine& m) {
        m.host_data(*d, start);
        s = start;
        bad = m.bad;
    }
    // The check's run starts from the copied state; a timed run, like the
    // pass's, sets the seed alone (the pass itself clears or rewrites the
    // rest of what it changes).
    u32 run(Work* keep = nullptr) {
        if (keep) s = start;
        else s.seed = start.seed;
        Pass p(*d, s);
        u32 n = p.run(keep);
        if (p.unsupported && bad.empty()) bad = std::string("the host pass lacks ") + p.unsupported;
        return n;
    }
};

void BM_BLGF_BattleLogic(benchmark::State& state) {
    auto m = std::make_unique<PassMachine>();
    m->init();
    HostRun host(*m);
    s32 n = m->run();
    if (n != 5) state.SkipWithError("the pass does not make five entries");
    u32 hn = host.run(&host.kept);
    std::string bad = host.bad.empty() ? m->compare(n, hn, host.kept, host.s) : host.bad;
    if (!bad.empty()) state.SkipWithError(bad.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(m->run());
    m->done();
}
BENCHMARK(BM_BLGF_BattleLogic)->Unit(benchmark::kMicrosecond);

// The pass's enemy evaluation alone (BLGF_EvalTeki over a cleared work
// area): the five entries with their lists, most of the pass's work.
void BM_BLGF_EvalTeki(benchmark::State& state) {
    auto m = std::make_unique<PassMachine>();
    m->init();
    m->eval_area();
    for (auto _ : state) m->eval();
    m->done();
}
BENCHMARK(BM_BLGF_EvalTeki)->Unit(benchmark::kMicrosecond);

void BM_HostBattleLogic(benchmark::State& state) {
    auto m = std::make_unique<PassMachine>();
    m->init();
    HostRun host(*m);
    m->done();
    if (!host.bad.empty()) state.SkipWithError(host.bad.c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.run());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostBattleLogic)->Unit(benchmark::kMicrosecond);
// goal: BM_BLGF_BattleLogic within 8x of BM_HostBattleLogic

}  // namespace
