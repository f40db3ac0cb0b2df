// A fixture for the action resolution: the unit data it asks is a host model
// of the eleven units (HP, TP, gauge, ailments, special states, speed),
// answered by fakes at the unit data's rows, so a test states each unit's
// condition directly; the formula routines stand as fakes a test replaces.
// `act` runs SK_ActionKeisan on a command and a fresh result record whose
// outcome rows are empty (0xFF), as the turn set-up leaves them.
#pragma once
#include <array>
#include <set>
#include <vector>

#include "support/game/sento/sento_fixture.h"

class ActionFixture : public SentoFixture {
protected:
    struct Unit {
        bool present = false;
        s32 hp = 0, tp = 0, gauge = 0, max_gauge = 10, speed = 10;
        u32 vrek = 0, pilot = 0, states = 0;
    };
    std::array<Unit, 11> units{};

    // A present unit (also entered in the global game data, which the
    // resolution reads for presence).
    Unit& unit(u8 u, s32 hp = 100, s32 speed = 10, s32 gauge = 0) {
        if (u < 6)
            party(u, u, (u8)u);
        else
            enemy(u - 6, (u16)(u - 6), hp, (u16)(u - 6), (u16)(u - 6));
        Unit& x = units[u];
        x.present = true, x.hp = hp, x.tp = 50, x.gauge = gauge, x.speed = speed;
        return x;
    }
    const Unit* find(u32 u) const { return u < 11 && units[u].present ? &units[u] : nullptr; }
    Unit* find(u32 u) { return u < 11 && units[u].present ? &units[u] : nullptr; }

    void SetUp() override {
        SentoFixture::SetUp();
        auto bits = [this](u32 Unit::*w) {
            return [this, w](EeCtx* c) {
                Unit* x = find(arg<u8>(c, 0));
                ret(c, x ? (s32)((x->*w >> arg<s8>(c, 1)) & 1) : -1);
            };
        };
        fake(fn(S.Naibu_VrekJyotaiChk), bits(&Unit::vrek), "Naibu_VrekJyotaiChk");
        fake(fn(S.Naibu_CharJyotaiChk), bits(&Unit::pilot), "Naibu_CharJyotaiChk");
        fake(fn(S.SentoNaibu_SentoTokushuChk), bits(&Unit::states), "SentoNaibu_SentoTokushuChk");
        auto get = [this](s32 Unit::*f) {
            return [this, f](EeCtx* c) {
                Unit* x = find(arg<u8>(c, 0));
                ret(c, x ? x->*f : -1);
            };
        };
        fake(fn(S.SentoNaibu_GetHayasa), get(&Unit::speed), "SentoNaibu_GetHayasa");
        fake(fn(S.Naibu_GetNowHp), get(&Unit::hp), "Naibu_GetNowHp");
        fake(fn(S.Naibu_GetNowTp), get(&Unit::tp), "Naibu_GetNowTp");
        fake(fn(S.SentoNaibu_GetNowCharge), get(&Unit::gauge), "SentoNaibu_GetNowCharge");
        auto change = [this](s32 Unit::*f, s32 hi) {
            return [this, f, hi](EeCtx* c) {
                Unit* x = find(arg<u8>(c, 0));
                if (!x) return ret(c, -1);
                s32 v = x->*f + arg<s32>(c, 1), top = hi ? hi : x->max_gauge;
                x->*f = v < 0 ? 0 : v > top ? top : v;
                ret(c, x->*f);
            };
        };
        fake(fn(S.Naibu_HpZogen), change(&Unit::hp, 9999), "Naibu_HpZogen");
        fake(fn(S.Naibu_TpZogen), change(&Unit::tp, 999), "Naibu_TpZogen");
        fake(fn(S.SentoNaibu_ChargeZogen), change(&Unit::gauge, 0), "SentoNaibu_ChargeZogen");
        fake(fn(S.SK_JyotaiFlagMake), [](EeCtx* c) { ret(c, (s32)(0x100 + arg<u8>(c, 0))); }, "SK_JyotaiFlagMake");
        fake(fn(S.SK_ShagekiWeaponCheck), [this](EeCtx* c) {
            ret(c, (arg<u16>(c, 0) & 0x7FFF) >= shooting_from ? 1 : 0);
        }, "SK_ShagekiWeaponCheck");
        fake(fn(S.SK_ChargeTypeCheck), [this](EeCtx* c) {
            ret(c, arg<u32>(c, 2) == charge_class ? 1 : 0);
        }, "SK_ChargeTypeCheck");
    }
    // Weapons from this id on shoot; the class SK_ChargeTypeCheck says 1 for.
    u16 shooting_from = 500;
    u32 charge_class = 0;

    // A draw r that scales to `v` of 0..n-1.
    static u32 draw_for(u32 v, u32 n) {
        u64 lo = ((u64)v << 24) + n - 1;
        return (u32)((lo / n) << 8);
    }
    // The shuffle's draws leaving the unit list in its order (20 swaps of
    // positions 0 and 1), then `more`.
    void draws_after_shuffle(std::initializer_list<u32> more = {}) {
        script_draws({});
        for (int k = 0; k < 20; k++) scripted.push_back(draw_for(0, 11)), scripted.push_back(draw_for(1, 11));
        for (u32 v : more) scripted.push_back(v);
    }

    u32 command(u8 actor, u8 kind, u16 id, u16 id2, std::initializer_list<u8> targets) {
        u32 cmd = scratch(SentoCommandRec::SIZE);
        SentoCommandRec::unit.set(c, cmd, actor);
        SentoCommandRec::kind.set(c, cmd, kind);
        SentoCommandRec::id.set(c, cmd, id);
        SentoCommandRec::id2.set(c, cmd, id2);
        for (u32 i = 0; i < SentoCommandRec::TARGETS; i++) SentoCommandRec::targets.set(c, cmd, i, 0xFF);
        u32 i = 0;
        for (u8 t : targets) SentoCommandRec::targets.set(c, cmd, i++, t);
        return cmd;
    }
    u32 result() {
        u32 res = scratch(SentoKekkaRec::SIZE);
        for (u32 i = 0; i < 12; i++) wr8(c, res + 1 + i, 0xFF);
        for (u32 k = 0; k < 11 * 12; k++) wr8(c, res + SentoKekkaRec::outcome + k, 0xFF);
        return res;
    }
    u32 res = 0;
    void act(u32 cmd, u8 follow_up = 0, u8 marker = 0) {
        if (!res) res = result();
        run(S.SK_ActionKeisan, {cmd, res, follow_up, marker});
    }

    // The result's fields.
    u8 outcome(u8 u, u32 s = 0) { return rd8(c, SentoKekkaRec::outcome_at(res, u, s)); }
    s32 amount(u8 u, u32 s = 0) { return ld<s32>(c, SentoKekkaRec::amount_at(res, u, s)); }
    s16 tp_change(u8 u, u32 s = 0) { return ld<s16>(c, SentoKekkaRec::tp_at(res, u, s)); }
    s8 charge(u8 u, u32 s = 0) { return ld<s8>(c, SentoKekkaRec::charge_at(res, u, s)); }
    u8 gauge_after(u8 u, u32 s = 0) { return rd8(c, SentoKekkaRec::gauge_at(res, u, s)); }
    s32 hp_after(u8 u, u32 s = 0) { return ld<s32>(c, SentoKekkaRec::hp_at(res, u, s)); }
    s16 tp_after(u8 u, u32 s = 0) { return ld<s16>(c, SentoKekkaRec::tp_after_at(res, u, s)); }
    u32 inflicted(u8 u, u32 s = 0) { return rd32(c, SentoKekkaRec::ailments_at(res, u, s)); }
    u32 cured(u8 u, u32 s = 0) { return rd32(c, SentoKekkaRec::cures_at(res, u, s)); }
    u8 flags() { return SentoKekkaRec::flags.get(c, res); }
    std::vector<u8> resolved() {
        std::vector<u8> v;
        for (u32 i = 0; i < 12; i++) {
            u8 u = rd8(c, res + 1 + i);
            if (u == 0xFF) break;
            v.push_back(u);
        }
        return v;
    }
    u8 bogyo(u8 u) { return rd8(c, at(S.SK_BogyoFlag) + u); }
};

// Weapons: item 10 melee (cost 2, accuracy 100), item 11 melee (accuracy
// 0), item 600 shooting (cost 1, accuracy 100). The formula routines are
// fakes: the hit takes `damage` HP (and `drain` gauge) with the hit flags
// `hit`.
class WeaponFixture : public ActionFixture {
protected:
    std::set<u32> invalid, null1, null2, null4;
    s32 damage = -30, drain = 0, hit = 0, usable = 0;
    void weapon(u16 item, u16 row, u8 cost, u8 accuracy) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), row);
        GlbEquipRec::chargeNeed.set(c, GlbEquipRec::at(row), cost);
        GlbEquipRec::hitChance.set(c, GlbEquipRec::at(row), accuracy);
    }
    void SetUp() override {
        ActionFixture::SetUp();
        weapon(10, 1, 2, 100);
        weapon(11, 3, 0, 0);
        weapon(600, 2, 1, 100);
        fake(fn(S.SentoNaibu_BukiShiyoChk), [this](EeCtx* c) { ret(c, usable); }, "SentoNaibu_BukiShiyoChk");
        fake(fn(S.SentoNaibu_SelectBukiTaishoChk), [this](EeCtx* c) {
            ret(c, invalid.count(arg<u8>(c, 1)) ? -1 : 0);
        }, "SentoNaibu_SelectBukiTaishoChk");
        auto in = [](std::set<u32>& s) { return [&s](EeCtx* c) { ret(c, s.count(arg<u8>(c, 0)) ? 1 : 0); }; };
        fake(fn(S.SK_MukoCheck1), in(null1), "SK_MukoCheck1");
        fake(fn(S.SK_MukoCheck2), in(null2), "SK_MukoCheck2");
        fake(fn(S.SK_MukoCheck4), in(null4), "SK_MukoCheck4");
        fake(fn(S.SK_MukoCheck8), [](EeCtx* c) { ret(c, 0); }, "SK_MukoCheck8");
        fake(fn(S.SK_KogekiKeisan), [this](EeCtx* c) {
            u32 ch = arg<u32>(c, 3);
            SentoChangeRec::hp.set(c, ch, damage);
            SentoChangeRec::charge.set(c, ch, drain);
            ret(c, hit);
        }, "SK_KogekiKeisan");
        fake(fn(S.SK_DamageHosei), {}, "SK_DamageHosei");
        fake(fn(S.SK_WeaponJyotaiKeisan), {}, "SK_WeaponJyotaiKeisan");
        unit(0, 100, 10, 5);
        unit(6, 100, 10);
        draws_after_shuffle();
    }
    // The accuracy and evasion draws (percentages).
    void rolls(std::initializer_list<u32> p) {
        draws_after_shuffle();
        for (u32 v : p) scripted.push_back(draw_for(v, 100));
    }
};
