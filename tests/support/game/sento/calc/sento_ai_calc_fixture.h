// Fixturees for the turn's calculation driver and the confusion check.
//
// KekkaImage builds the expected bytes of a result record: it starts from
// the empty record the landed SK_KekkaInit leaves (taken by running it) and
// sets the fields a test expects, so comparing a whole record shows both
// what was written and that nothing else was.
//
// TurnFixture: the unit data the driver asks is a host model of the eleven
// units answered by fakes; SK_TurnUserMake answers fixed orders and draws
// nothing; SK_ActionKeisan is a fake that logs its calls and copies the
// command into the record as the resolution does (unit, targets, kind, ids
// with bit 15 cleared); SK_AutoCommandMake is a fake that logs; the turn
// set-up and the end check are the landed ones.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "support/game/sento/sento_fixture.h"

// The expected bytes of one SentoKekkaRec.
struct KekkaImage {
    std::vector<u8> b;
    template <class T>
    KekkaImage& put(u32 off, T v) {
        for (u32 k = 0; k < sizeof(T); k++) b[off + k] = (u8)((u64)v >> (8 * k));
        return *this;
    }
    // What the resolution fake writes: unit, targets (0xFF ends), kind, ids.
    KekkaImage& action(u8 unit, std::vector<u8> targets, u8 kind, u16 id, u16 id2) {
        put<u8>(0, unit);
        for (u32 i = 0; i < targets.size(); i++) put<u8>(1 + i, targets[i]);
        if (targets.size() < 12) put<u8>(1 + (u32)targets.size(), 0xFF);
        return put<u8>(13, kind).put<u16>(14, (u16)(id & 0x7FFF)).put<u16>(16, (u16)(id2 & 0x7FFF));
    }
    // The damage-over-time step of unit u (step 1).
    KekkaImage& dot(u8 u, s32 change, s32 hp, s16 tp, u8 gauge) {
        return put<u8>(SentoKekkaRec::outcome + 12 * u + 1, 32)
            .put<s32>(SentoKekkaRec::amount + 48 * u + 4, change)
            .put<s32>(SentoKekkaRec::hp + 48 * u + 4, hp)
            .put<s16>(SentoKekkaRec::tpAfter + 24 * u + 2, tp)
            .put<u8>(SentoKekkaRec::gauge + 12 * u + 1, gauge);
    }
};

class TurnFixture : public SentoFixture {
protected:
    struct Unit {
        bool present = false, can_act = true;
        u32 vrek = 0, pilot = 0;  // ailment bits by code
        s32 hp = 100, max_hp = 200, tp = 30, gauge = 4;
        std::vector<std::pair<u16, u16>> weapons;  // (item, code)
    };
    std::array<Unit, 11> units{};
    // SK_TurnUserMake's orders, one per call (the last one repeats).
    std::vector<std::vector<u8>> orders;
    std::set<u16> shooting, counterable;       // SK_ShagekiWeaponCheck 1; SentoNaibu_ChargeHangekiChk 1
    std::map<u8, std::array<u16, 2>> desc;     // SK_WeaponTypeSet out[0], out[1] (unset: a weapon)
    struct Act {
        u32 rec;
        u8 counter, confused;
        std::vector<u8> cmd;
    };
    std::vector<Act> acts;
    std::vector<u8> auto_made;  // units handed to SK_AutoCommandMake
    std::function<void(u32 cmd, u32 rec)> on_act;
    std::function<void(u32 cmd)> on_auto;
    u32 table = 0;

    Unit& unit(u8 u, s32 hp = 100, s32 max_hp = 200) {
        if (u >= 6) enemy(u - 6, (u16)(u - 6), hp, (u16)(u - 6), (u16)(u - 6));
        Unit& x = units[u];
        x.present = true, x.hp = hp, x.max_hp = max_hp;
        return x;
    }
    Unit* find(u32 u) { return u < 11 && units[u].present ? &units[u] : nullptr; }

    u32 cmd_at(u32 u) const { return table + SentoCommandRec::SIZE * u; }
    // Unit u's command in the table.
    void command(u8 u, u8 kind, u16 id, std::vector<u8> targets, u16 id2 = 0xFFFF) {
        u32 r = cmd_at(u);
        SentoCommandRec::unit.set(c, r, u);
        for (u32 i = 0; i < 12; i++) SentoCommandRec::targets.set(c, r, i, i < targets.size() ? targets[i] : 0xFF);
        SentoCommandRec::kind.set(c, r, kind);
        SentoCommandRec::id.set(c, r, id);
        SentoCommandRec::id2.set(c, r, id2);
    }
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v(n);
        for (u32 k = 0; k < n; k++) v[k] = rd8(c, a + k);
        return v;
    }

    u32 rec(u32 n) const { return at(S.SentoKekkaTbl) + SentoKekkaRec::SIZE * n; }
    u32 counter_rec(u32 n, u32 t) const { return at(S.SentoHangekiKekkaTbl) + SentoKekkaRec::SIZE * (8 * n + t); }
    u8 counts(u32 n) { return rd8(c, at(S.SentoHangekiCnt) + n); }
    void flag(u32 u, u8 v) { wr8(c, at(S.SentoConfusionFlag) + u, v); }
    u8 flag(u32 u) { return rd8(c, at(S.SentoConfusionFlag) + u); }

    // The empty records of the landed turn set-up (a main record and a
    // counter record), taken once the fixture is set up.
    KekkaImage empty() const { return KekkaImage{empty_}; }
    KekkaImage empty_counter() const { return KekkaImage{empty_counter_}; }

    s32 turn_run() { return run(S.SK_SentoKeisanMain, {table}); }
    std::vector<u8> actors() {
        std::vector<u8> v;
        for (auto& a : acts)
            if (!a.counter) v.push_back(a.cmd[0]);
        return v;
    }

    // Also run again by a test between the cases of a table: the host
    // model starts afresh with the guest memory.
    void SetUp() override {
        SentoFixture::SetUp();
        units = {};
        orders.clear(), shooting.clear(), counterable.clear(), desc.clear();
        acts.clear(), auto_made.clear();
        on_act = nullptr, on_auto = nullptr;
        turn = 0, shooting_charge.clear(), enemy_vrek_kind.clear();
        table = scratch(SentoCommandRec::SIZE * SentoCommandRec::COUNT);
        for (u32 u = 0; u < 12; u++) SentoCommandRec::unit.set(c, cmd_at(u), 0xFF);
        auto bits = [this](u32 Unit::*w) {
            return [this, w](EeCtx* c) {
                Unit* x = find(arg<u8>(c, 0));
                ret(c, x ? (s32)((x->*w >> arg<u8>(c, 1)) & 1) : -1);
            };
        };
        fake(fn(S.Naibu_VrekJyotaiChk), bits(&Unit::vrek), "Naibu_VrekJyotaiChk");
        fake(fn(S.Naibu_CharJyotaiChk), bits(&Unit::pilot), "Naibu_CharJyotaiChk");
        fake(fn(S.TekiMikataHantei), [this](EeCtx* c) {
            u8 u = arg<u8>(c, 0);
            ret(c, find(u) ? (u < 6 ? 1 : 2) : -1);
        }, "TekiMikataHantei");
        fake(fn(S.SentoNaibu_KodoKanoChk), [this](EeCtx* c) {
            Unit* x = find(arg<u8>(c, 0));
            ret(c, x && x->can_act ? 0 : -1);
        }, "SentoNaibu_KodoKanoChk");
        auto get = [this](s32 Unit::*f) {
            return [this, f](EeCtx* c) {
                Unit* x = find(arg<u8>(c, 0));
                ret(c, x ? x->*f : -1);
            };
        };
        fake(fn(S.Naibu_GetNowHp), get(&Unit::hp), "Naibu_GetNowHp");
        fake(fn(S.Naibu_GetMaxHp), get(&Unit::max_hp), "Naibu_GetMaxHp");
        fake(fn(S.Naibu_GetNowTp), get(&Unit::tp), "Naibu_GetNowTp");
        fake(fn(S.SentoNaibu_GetNowCharge), get(&Unit::gauge), "SentoNaibu_GetNowCharge");
        fake(fn(S.Naibu_HpZogen), [this](EeCtx* c) {
            Unit* x = find(arg<u8>(c, 0));
            if (!x) return ret(c, -1);
            s32 v = x->hp + arg<s32>(c, 1);
            x->hp = v < 0 ? 0 : v > x->max_hp ? x->max_hp : v;
            ret(c, x->hp);
        }, "Naibu_HpZogen");
        fake(fn(S.SentoNaibu_GetSobiBuki), [this](EeCtx* c) {
            Unit* x = find(arg<u8>(c, 0));
            if (!x) return ret(c, -1);
            u32 ids = arg<u32>(c, 1), codes = arg<u32>(c, 2);
            for (u32 k = 0; k < x->weapons.size(); k++)
                st<u16>(c, ids + 2 * k, x->weapons[k].first), st<u16>(c, codes + 2 * k, x->weapons[k].second);
            ret(c, (s32)x->weapons.size());
        }, "SentoNaibu_GetSobiBuki");
        fake(fn(S.SentoNaibu_ChargeHangekiChk), [this](EeCtx* c) {
            ret(c, counterable.count(arg<u16>(c, 0)) ? 1 : 0);
        }, "SentoNaibu_ChargeHangekiChk");
        fake(fn(S.SK_ShagekiWeaponCheck), [this](EeCtx* c) {
            ret(c, shooting.count(arg<u16>(c, 0) & 0x7FFF) ? 1 : 0);
        }, "SK_ShagekiWeaponCheck");
        fake(fn(S.SK_WeaponTypeSet), [this](EeCtx* c) {
            auto it = desc.find(arg<u8>(c, 0));
            std::array<u16, 2> d = it == desc.end() ? std::array<u16, 2>{100, 0xFFFF} : it->second;
            u32 out = arg<u32>(c, 1);
            for (u32 k = 0; k < 9; k++) st<u16>(c, out + 2 * k, k < 2 ? d[k] : 0xFFFF);
        }, "SK_WeaponTypeSet");
        fake(fn(S.SK_TurnUserMake), [this](EeCtx* c) {
            u32 out = arg<u32>(c, 0);
            std::vector<u8> o = orders.empty() ? std::vector<u8>{} : orders.front();
            if (orders.size() > 1) orders.erase(orders.begin());
            for (u32 k = 0; k < 11; k++) wr8(c, out + k, k < o.size() ? o[k] : 0xFF);
        }, "SK_TurnUserMake");
        fake(fn(S.SK_ActionKeisan), [this](EeCtx* c) {
            u32 cmd = arg<u32>(c, 0), r = arg<u32>(c, 1);
            acts.push_back({r, arg<u8>(c, 2), arg<u8>(c, 3), bytes(cmd, SentoCommandRec::SIZE)});
            wr8(c, r, rd8(c, cmd));
            for (u32 i = 0; i < 12; i++) wr8(c, r + 1 + i, rd8(c, cmd + 1 + i));
            wr8(c, r + 13, rd8(c, cmd + 13));
            st<u16>(c, r + 14, (u16)(ld<u16>(c, cmd + 14) & 0x7FFF));
            st<u16>(c, r + 16, (u16)(ld<u16>(c, cmd + 16) & 0x7FFF));
            if (on_act) on_act(cmd, r);
        }, "SK_ActionKeisan");
        fake(fn(S.SK_AutoCommandMake), [this](EeCtx* c) {
            u32 cmd = arg<u32>(c, 0);
            auto_made.push_back(rd8(c, cmd));
            if (on_auto) on_auto(cmd);
        }, "SK_AutoCommandMake");
        fake(fn(S.SentoNaibu_SentoTokushuChk), [](EeCtx* c) { ret(c, 0); }, "SentoNaibu_SentoTokushuChk");
        // Weapon items 200-209 have equipment rows of their own, power 0.
        for (u16 w = 200; w < 210; w++) GlbItemRec::index.set(c, GlbItemRec::at(w), (u16)(w - 190));
        run(S.SK_KekkaInit);
        empty_ = bytes(rec(0), SentoKekkaRec::SIZE);
        empty_counter_ = bytes(counter_rec(0, 0), SentoKekkaRec::SIZE);
        calls.clear();
    }
    void set_power(u16 w, s16 p) { GlbEquipRec::power.set(c, GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(w))), p); }

private:
    std::vector<u8> empty_, empty_counter_;
};
