// A small battle world for the charge attack and technique branches of the
// action resolution: host records of the eleven units behind fakes of the
// unit-data operations and the formula routines they call, so a test sets
// what a unit has and reads what the branch did to it.
//
// Draws: until a branch asks its usability check, the game's draws come
// from a running sequence (the entry's shuffle); from then on from
// `draws` (a percentage draw: pct(v)), and 0xFFFFFFFF once it runs out.
#pragma once
#include <deque>
#include <set>

#include "support/game/sento/sento_fixture.h"

class ActionBranchFixture : public SentoFixture {
protected:
    struct Unit {
        bool present = false;
        s32 hp = 100, max_hp = 100, tp = 50, max_tp = 50, gauge = 5, max_gauge = 10, speed = 10;
        u32 vrek = 0, chr = 0, states = 0;
        bool target_ok = true;   // the target checks answer 0
        bool applies = true;     // the charge attack's hit applies, the technique takes hold
        u32 null_mask = 0;       // MukoCheck bits 1, 2, 4, 8 that nullify on it
        u32 resist = 0;          // ailment bits (by code) its setters answer 3 for
    };
    Unit u[SENTO_UNITS];
    bool usable = true;               // ChargeShiyoChk / TechShiyoChk
    std::map<u16, u32> charge_class;  // SK_ChargeTypeCheck: the class bits of a charge attack id
    std::set<u16> shooting;           // SK_ShagekiWeaponCheck answers 1
    std::set<u16> inapplicable;       // weapons whose charge attack hits do not apply
    s32 hit_damage = -10, counter_damage = -7, tech_damage = -10, heal = 40;
    s32 hit_flags = 0, counter_flags = 0;
    s32 tech_effects = 1;  // SK_TechJyotaiKeisan in mode 1: a kind-2 technique's effects are drawn
    u16 types[9] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::deque<u32> draws;
    u32 branch_draws = 0;  // draws the branch took
    bool in_branch = false;
    u32 seq = 12345;

    // A draw whose percentage ((r >> 8) x 100) >> 24 is v.
    static u32 pct(u32 v) { return (((v << 24) + 99) / 100) << 8; }

    // Back to an empty world within one test: no units, default answers,
    // the calculation's data and the tables cleared.
    void fresh() {
        for (Unit& p : u) p = Unit{};
        usable = true;
        charge_class.clear(), shooting.clear(), inapplicable.clear();
        hit_damage = -10, counter_damage = -7, tech_damage = -10, heal = 40, hit_flags = 0, counter_flags = 0, tech_effects = 1;
        for (u16& t : types) t = 0xFFFF;
        draws.clear();
        branch_draws = 0, in_branch = false;
        calls.clear();
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        for (u32 e = 0; e < GlbEnemySlotRec::COUNT; e++) GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(e), 0xFFFF);
        for (u32 n = 0; n < SENTO_UNITS; n++) {
            GlbVrekRec::abilities.set(c, GlbVrekRec::at(n), 0), GlbVrekRec::unitWord.set(c, GlbVrekRec::at(n), 0);
            GlbEnemyVrekRec::abilities.set(c, GlbEnemyVrekRec::at(n), 0), GlbEnemyVrekRec::unitWord.set(c, GlbEnemyVrekRec::at(n), 0);
            GlbEnemyKindRec::gaugeSelf.set(c, GlbEnemyKindRec::at(n), 0);
            for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, GlbVrekRec::at(n) + 2 * k, 0xFFFF);
            GlbEnemyMet.set(c, n, 0);
        }
        for (const Off* row : {&S.SK_KabauFlag, &S.SK_CounterWeapon, &S.SK_JinKoukaFlag, &S.SK_ChargeEnemy, &S.SK_CancelEnemy,
                               &S.SK_BogyoFlag, &S.SK_ChargeHitRange, &S.SK_ChargeBaseTbl, &S.SK_ChargeHitWeapon, &S.SK_EffectChance,
                               &S.SK_ChargeEffectHandler, &S.SK_TechEffectHandler, &S.SK_TechInvalidRule, &S.SK_TechEndRule})
            for (u32 k = 0; k < 0x100; k += 4) wr32(c, at(*row) + k, 0);
        // The jump tables at their quiet cases, as words of case label
        // addresses: every code runs handler 56 (nothing), every kind keeps
        // an invalid target (rule 3) and ends with ending 5 (none).
        for (u32 code = 0; code < 67; code++) {
            jump_table(S.SK_ChargeEffectHandler, CHARGE_EFFECT_CASES, {56}, code);
            jump_table(S.SK_TechEffectHandler, TECH_EFFECT_CASES, {56}, code);
        }
        for (u32 kind = 0; kind < 15; kind++) jump_table(S.SK_TechInvalidRule, TECH_INVALID_CASES, {3}, kind);
        for (u32 kind = 0; kind < 18; kind++) jump_table(S.SK_TechEndRule, TECH_END_CASES, {5}, kind);
    }

    void SetUp() override {
        SentoFixture::SetUp();
        fresh();
        auto U = [this](EeCtx* c) -> Unit* {
            u8 n = arg<u8>(c, 0);
            return n < SENTO_UNITS && u[n].present ? &u[n] : nullptr;
        };
        auto bits = [](u32 w, s32 code, s32 any) { return code == any ? w != 0 : (code >= 0 && code < 32 && (w >> code & 1)); };
        fake(addr_of::RND_Godo0, [this](EeCtx* c) {
            if (!in_branch) return ret(c, seq = seq * 69069u + 1);
            branch_draws++;
            if (draws.empty()) return ret(c, 0xFFFFFFFFu);
            ret(c, draws.front());
            draws.pop_front();
        }, "RND_Godo0");
        fake(fn(S.Naibu_VrekJyotaiChk), [=](EeCtx* c) { Unit* p = U(c); ret(c, p ? (s32)bits(p->vrek, arg<s8>(c, 1), 22) : -1); });
        fake(fn(S.Naibu_CharJyotaiChk), [=](EeCtx* c) { Unit* p = U(c); ret(c, p ? (s32)bits(p->chr, arg<s8>(c, 1), 10) : -1); });
        fake(fn(S.SentoNaibu_SentoTokushuChk), [=](EeCtx* c) { Unit* p = U(c); ret(c, p ? (s32)bits(p->states, arg<s8>(c, 1), -2) : -1); });
        fake(fn(S.SentoNaibu_SetSentoTokushu), [=](EeCtx* c) {
            Unit* p = U(c);
            if (p) p->states |= 1u << arg<s8>(c, 1);
            ret(c, p ? 1 : -1);
        });
        auto setter = [=](bool vrek) {
            return [=](EeCtx* c) {
                Unit* p = U(c);
                s8 code = arg<s8>(c, 1);
                if (!p) return ret(c, -1);
                u32& w = vrek ? p->vrek : p->chr;
                if (vrek && (p->resist >> code & 1)) return ret(c, 3);
                if (w >> code & 1) return ret(c, 2);
                w |= 1u << code;
                ret(c, 1);
            };
        };
        auto cure = [=](bool vrek) {
            return [=](EeCtx* c) {
                Unit* p = U(c);
                s8 code = arg<s8>(c, 1);
                if (!p) return ret(c, -1);
                u32& w = vrek ? p->vrek : p->chr;
                if (!(w >> code & 1)) return ret(c, 0);
                w &= ~(1u << code);
                ret(c, 1);
            };
        };
        fake(fn(S.Naibu_SetVrekJyotaiIjyo), setter(true));
        fake(fn(S.Naibu_SetCharJyotaiIjyo), setter(false));
        fake(fn(S.Naibu_SetVrekJyotaiKaijyo), cure(true));
        fake(fn(S.Naibu_SetCharJyotaiKaijyo), cure(false));
        fake(fn(S.Naibu_GetNowHp), [=](EeCtx* c) { Unit* p = U(c); ret(c, p ? p->hp : -1); });
        fake(fn(S.Naibu_GetNowTp), [=](EeCtx* c) { Unit* p = U(c); ret(c, p ? p->tp : -1); });
        fake(fn(S.SentoNaibu_GetNowCharge), [=](EeCtx* c) { Unit* p = U(c); ret(c, p ? p->gauge : -1); });
        fake(fn(S.SentoNaibu_GetMaxCharge), [=](EeCtx* c) { Unit* p = U(c); ret(c, p ? p->max_gauge : -1); });
        fake(fn(S.SentoNaibu_SetMaxCharge), [=](EeCtx* c) { Unit* p = U(c); if (p) p->max_gauge = arg<u8>(c, 1); ret(c, p ? 0 : -1); });
        auto clamp = [](s32 v, s32 hi) { return v < 0 ? 0 : v > hi ? hi : v; };
        fake(fn(S.Naibu_HpZogen), [=](EeCtx* c) {
            Unit* p = U(c);
            if (!p) return ret(c, -1);
            p->hp = clamp(p->hp + arg<s32>(c, 1), p->max_hp);
            if (p->hp == 0) p->vrek |= 1u << 6;  // down
            ret(c, p->hp);
        });
        fake(fn(S.Naibu_TpZogen), [=](EeCtx* c) { Unit* p = U(c); if (p) p->tp = clamp(p->tp + arg<s32>(c, 1), p->max_tp); ret(c, p ? p->tp : -1); });
        fake(fn(S.SentoNaibu_ChargeZogen), [=](EeCtx* c) {
            Unit* p = U(c);
            if (p) p->gauge = clamp(p->gauge + arg<s32>(c, 1), p->max_gauge);
            ret(c, p ? p->gauge : -1);
        });
        fake(fn(S.SentoNaibu_GetHayasa), [=](EeCtx* c) { Unit* p = U(c); ret(c, p ? p->speed : 0); });
        auto usable_chk = [this](EeCtx* c) { in_branch = true; ret(c, usable ? 0 : -1); };
        fake(fn(S.SentoNaibu_ChargeShiyoChk), usable_chk);
        fake(fn(S.SentoNaibu_TechShiyoChk), usable_chk);
        auto target_chk = [this](EeCtx* c) {
            u8 t = arg<u8>(c, 1);
            ret(c, t < SENTO_UNITS && u[t].present && u[t].target_ok && !(u[t].vrek >> 6 & 1) ? 0 : -1);
        };
        fake(fn(S.SentoNaibu_SelectChargeTaishoChk), target_chk);
        fake(fn(S.SentoNaibu_SelectTechTaishoChk), [this](EeCtx* c) {
            u8 t = arg<u8>(c, 1);  // down units are the branch's own question
            ret(c, t < SENTO_UNITS && u[t].present && u[t].target_ok ? 0 : -1);
        });
        fake(fn(S.SK_WeaponTypeSet), [this](EeCtx* c) {
            for (u32 k = 0; k < 9; k++) wr16(c, arg<u32>(c, 1) + 2 * k, types[k]);
        });
        fake(fn(S.SK_ChargeTypeCheck), [this](EeCtx* c) {
            auto it = charge_class.find(arg<u16>(c, 0));
            ret(c, it != charge_class.end() && (it->second & arg<u32>(c, 2)) ? 1 : 0);
        });
        fake(fn(S.SK_ShagekiWeaponCheck), [this](EeCtx* c) { ret(c, shooting.count(arg<u16>(c, 0)) ? 1 : 0); });
        fake(fn(S.SK_ChargeJyotaiKeisan), [this](EeCtx* c) {
            u8 t = arg<u8>(c, 1);
            ret(c, t < SENTO_UNITS && u[t].applies && !inapplicable.count(arg<u16>(c, 3)) ? 1 : 0);
        });
        fake(fn(S.SK_ChargeKogekiKeisan), [this](EeCtx* c) {
            u32 ch = arg<u32>(c, 5);
            SentoChangeRec::hp.set(c, ch, SentoChangeRec::hp.get(c, ch) + hit_damage);
            ret(c, hit_flags);
        });
        fake(fn(S.SK_KogekiKeisan), [this](EeCtx* c) {
            u32 ch = arg<u32>(c, 3);
            SentoChangeRec::hp.set(c, ch, SentoChangeRec::hp.get(c, ch) + counter_damage);
            ret(c, counter_flags);
        });
        auto muko = [=](u32 bit) { return [=](EeCtx* c) { Unit* p = U(c); ret(c, p && (p->null_mask & bit) ? 1 : 0); }; };
        fake(fn(S.SK_MukoCheck1), muko(1));
        fake(fn(S.SK_MukoCheck2), muko(2));
        fake(fn(S.SK_MukoCheck4), muko(4));
        fake(fn(S.SK_MukoCheck8), muko(8));
        fake(fn(S.SK_DamageHosei), {}, "SK_DamageHosei");
        fake(fn(S.SK_WeaponJyotaiKeisan), {}, "SK_WeaponJyotaiKeisan");
        fake(fn(S.SK_TechJyotaiKeisan), [this](EeCtx* c) {
            u8 t = arg<u8>(c, 1);
            if (arg<u8>(c, 3) == 1) return ret(c, tech_effects);
            ret(c, t < SENTO_UNITS && u[t].applies ? 1 : 0);
        });
        fake(fn(S.SK_TechKoukaKeisan), [this](EeCtx* c) {
            u32 ch = arg<u32>(c, 2);
            SentoChangeRec::hp.set(c, ch, SentoChangeRec::hp.get(c, ch) + tech_damage);
        });
        fake(fn(S.ComonNaibu_GetTechKaihukuryo), [this](EeCtx* c) { ret(c, heal); });
        fake(fn(S.SK_JyotaiFlagMake), [](EeCtx* c) { ret(c, 0); });
        // Identity code tables: bit n stands for ailment code n (pilot
        // codes n - 21 from bit 21).
        for (u32 n = 0; n < 32; n++) {
            wr8(c, at(S.SK_EffectInflictCode) + n, (u8)(n <= 20 ? n : n - 21));
            wr8(c, at(S.SK_EffectCureCode) + n, (u8)(n <= 20 ? n : n - 21));
        }
    }

    // Party units 0-2 and enemies 6-10 present in the world and in the records.
    void unit(u8 n, s32 hp = 100) {
        u[n].present = true;
        u[n].hp = hp;
        if (n < SENTO_PARTY) party(n, n, (u8)n, (s16)hp);
        else enemy(n - SENTO_ENEMY0, (u16)(n - SENTO_ENEMY0), hp, (u16)(n - SENTO_ENEMY0));
    }

    // A command of `kind` by `actor` on `targets`, and a result as the
    // turn set-up leaves it.
    u32 command(u8 actor, u8 kind, u16 id, u16 id2, std::initializer_list<u8> targets) {
        u32 cmd = scratch(SentoCommandRec::SIZE);
        SentoCommandRec::unit.set(c, cmd, actor);
        for (u32 k = 0; k < SentoCommandRec::TARGETS; k++) wr8(c, cmd + 1 + k, 0xFF);
        u32 k = 0;
        for (u8 t : targets) wr8(c, cmd + 1 + k++, t);
        SentoCommandRec::kind.set(c, cmd, kind);
        SentoCommandRec::id.set(c, cmd, id);
        SentoCommandRec::id2.set(c, cmd, id2);
        return cmd;
    }
    u32 result() {
        u32 res = scratch(SentoKekkaRec::SIZE);
        for (u32 k = 0; k < 12; k++) wr8(c, res + 1 + k, 0xFF);
        for (u32 k = 0; k < 11; k++) wr8(c, res + 29 + k, 0xFF);
        for (u32 k = 0; k < 132; k++) wr8(c, res + SentoKekkaRec::outcome + k, 0xFF);
        return res;
    }
    void resolve(u32 cmd, u32 res, u32 follow_up = 0, u32 marker = 0) { run(S.SK_ActionKeisan, {cmd, res, follow_up, marker}); }

    // A charge attack record and a technique record.
    void charge_rec(u16 id, u8 cost, u8 kind, u8 type, u8 evade = 1, std::initializer_list<u8> codes = {}) {
        u32 r = GlbChargeRec::at(id);
        GlbChargeRec::cost.set(c, r, cost);
        GlbChargeRec::chargeKind.set(c, r, kind);
        GlbChargeRec::targetKind.set(c, r, type);
        GlbChargeRec::evadeClass.set(c, r, evade);
        for (u32 k = 0; k < 4; k++) wr8(c, r + GlbChargeRec::effects.off + k, 0xFF);
        u32 k = 0;
        for (u8 e : codes) wr8(c, r + GlbChargeRec::effects.off + k++, e);
    }
    void tech_rec(u16 id, u8 cost, u8 kind, u8 type, std::initializer_list<u8> codes = {}) {
        u32 r = GlbTechRec::at(id);
        GlbTechRec::tpCost.set(c, r, cost);
        GlbTechRec::techKind.set(c, r, kind);
        GlbTechRec::targetKind.set(c, r, type);
        for (u32 k = 0; k < 4; k++) wr8(c, r + GlbTechRec::effects.off + k, 0xFF);
        u32 k = 0;
        for (u8 e : codes) wr8(c, r + GlbTechRec::effects.off + k++, e);
    }

    // Reading the result.
    u8 outcome(u32 res, u8 t, u32 s = 0) { return rd8(c, SentoKekkaRec::outcome_at(res, t, s)); }
    s32 amount(u32 res, u8 t, u32 s = 0) { return ld<s32>(c, SentoKekkaRec::amount_at(res, t, s)); }
    std::vector<u8> resolved(u32 res) {
        std::vector<u8> v;
        for (u32 k = 0; k < 12 && rd8(c, res + 1 + k) != 0xFF; k++) v.push_back(rd8(c, res + 1 + k));
        return v;
    }
};
