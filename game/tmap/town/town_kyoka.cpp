// The hangar's enhancement rules: the price of the next step of a unit's
// three modification levels, the preview of the values a step would give,
// and the steps themselves on a character's unit record or a stock record.
// Part entry 0 decides everything: its item's price sets every step's cost
// and its part record gives the base values of the gains.
#include <algorithm>
#include <iterator>

#include "game/tmap/town/town_layout.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"

namespace {
using V = GlbVrekRec;
using S = GlbStockVrekRec;

// Both unit records keep the levels and the parameters at the same offsets;
// only part entry 0 lies elsewhere.
static_assert(V::levels.off == S::levels.off && V::maxHp.off == S::maxHp.off && V::melee.off == S::melee.off &&
              V::shooting.off == S::shooting.off && V::armour.off == S::armour.off && V::speed.off == S::speed.off);
constexpr u32 LV_HP = 0, LV_ATTACK = 1, LV_SPEED = 2;
constexpr s32 TOP_LEVEL = 8, LEVEL_SUM_LIMIT = 24;
constexpr s32 HP_LIMIT = 9999, PARAM_LIMIT = 999;

// A unit: its record and where that record keeps part entry 0.
struct Unit {
    u32 rec;
    bool stock;
    u32 level_at(u32 k) const { return V::levels.at(rec, k); }
    u16 body(EeCtx* c) const { return stock ? S::parts.get(c, rec) : V::parts.get(c, rec); }
};

// A unit number: a character's unit record, or the stock record ~n for a
// negative n.
Unit by_unit_no(s16 n) {
    if (n >= 0) return {V::at((u32)n), false};
    return {S::at((u32)~(s32)n), true};
}
// A record number with a stock flag (only its low byte counts).
Unit by_record(EeCtx* c) {
    s32 no = (s16)arg<u32>(c, 0);
    return (u8)arg<u32>(c, 1) == 0 ? Unit{V::at((u32)no), false} : Unit{S::at((u32)no), true};
}

u32 body_item(EeCtx* c, const Unit& u) { return GlbItemRec::at(u.body(c)); }
// The part record of the unit's body, which holds the gains' base values.
u32 body_part(EeCtx* c, const Unit& u) { return GlbPartsRec::at(GlbItemRec::index.get(c, body_item(c, u))); }

u32 sx(s32 v) { return (u32)v; }
s32 wrap_mul(s32 p, s32 k) { return (s32)((u32)p * (u32)k); }

// The cost of the step from level `level` (0-7), in 32-bit arithmetic with
// divisions toward zero.
s32 level_cost(u32 level, s32 p) {
    switch (level) {
    case 0: return p / 20;
    case 1: return wrap_mul(p, 3) / 40;
    case 2: return p / 10;
    case 3: return wrap_mul(p, 3) / 20;
    case 4: return p / 5;
    case 5: return (p < 0 ? p + 3 : p) >> 2;
    case 6: return wrap_mul(p, 6) / 20;
    default: return wrap_mul(p, 8) / 20;
    }
}

// The next step's price of each level; a level at the top costs -1. Each
// level below it reaches its rule through the image's jump table. v0 is the
// limit of the sum of the levels.
void TownNaibu_VrekKyokaCostLevel_body(EeCtx* c, const TownLayout& L) {
    Unit u = by_unit_no((s16)arg<u32>(c, 0));
    u32 out = arg(c, 2);
    s32 p = GlbItemRec::price.get(c, body_item(c, u));
    u32 table = L.pair(c, L.KyokaCostTable_hi, L.KyokaCostTable_lo);
    const Off* rules[] = {&L.TownNaibu_VrekKyokaCostLevel_d0,  &L.TownNaibu_VrekKyokaCostLevel_d8,
                          &L.TownNaibu_VrekKyokaCostLevel_e4,  &L.TownNaibu_VrekKyokaCostLevel_ec,
                          &L.TownNaibu_VrekKyokaCostLevel_118, &L.TownNaibu_VrekKyokaCostLevel_13c,
                          &L.TownNaibu_VrekKyokaCostLevel_160, &L.TownNaibu_VrekKyokaCostLevel_18c};
    for (u32 k = 0; k < 3; k++) {
        u32 level = ld<u8>(c, u.level_at(k));
        s32 cost = -1;
        if ((s32)level < TOP_LEVEL) {
            u32 to = jump_word(c, table, level);
            u32 rule = 0;
            while (rule < std::size(rules) && to != L.label(c, *rules[rule])) rule++;
            if (rule == std::size(rules)) {
                // A word of no rule here: the code there prices the level
                // with the price in a0.
                c->r[R_A0].d[0] = sext32(sx(p));
                return jump(c, to);
            }
            cost = level_cost(rule, p);
        }
        st<u32>(c, out + 4 * k, sx(cost));
    }
    ret(c, LEVEL_SUM_LIMIT);
}

// A level's rule entered from the jump table: the price in a0, its cost in v0.
template <u32 Rule>
void TownNaibu_VrekKyokaCostLevel_rule_body(EeCtx* c, const TownLayout&) {
    ret(c, level_cost(Rule, arg<s32>(c, 0)));
}

s32 limited(s16 v, s32 limit) { return std::min<s32>(v, limit); }

// The values the unit's parameters would have after the next step of the
// requested kind, each limited by the parameter service; other kinds write
// nothing.
void TownNaibu_GetVrekKaizoParam_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_GetVrekKaizoParam);
    u32 req = arg(c, 0), out = arg(c, 1);
    using R = TownNaibu_KaizoReq;
    u16 no = R::recNo.get(c, req);
    u32 rec = R::stock.get(c, req) == 0 ? V::at(no) : S::at(no);
    Unit u{rec, R::stock.get(c, req) != 0};
    s8 kind = R::kind.get(c, req);
    if (kind != 0 && kind != 2 && kind != 3) return;
    u32 part = body_part(c, u);
    // One parameter: the sum in the result word first, then what the
    // limit service makes of its low 16 bits.
    auto preview = [&](u32 word, const Field<s16>& param, const Field<s16>& base, u32 level, u32 gain_kind,
                       const Off& gain_jal, const Off& make_jal, u32 make_kind) {
        s32 gain = call<s32>(c, self, L.call_target(c, gain_jal), sx(base.get(c, part)), ld<u8>(c, u.level_at(level)),
                             gain_kind);
        s32 v = (s32)((u32)(s32)param.get(c, rec) + (u32)gain);
        st<u32>(c, out + 4 * word, sx(v));
        st<u32>(c, out + 4 * word, call<u32>(c, self, L.call_target(c, make_jal), sx((s16)v), make_kind));
    };
    if (kind == 0) {
        preview(0, V::maxHp, GlbPartsRec::hp, LV_HP, 0, L.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_jal,
                L.TownNaibu_GetVrekKaizoParam_MakeParam_jal, 1);
        st<u32>(c, out + 4, sx(-1));
    } else if (kind == 2) {
        preview(0, V::speed, GlbPartsRec::speed, LV_SPEED, 2, L.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_2_jal,
                L.TownNaibu_GetVrekKaizoParam_MakeParam_jal, 0);
        st<u32>(c, out + 4, sx(-1));
    } else {
        preview(0, V::melee, GlbPartsRec::melee, LV_ATTACK, 1, L.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_3_jal,
                L.TownNaibu_GetVrekKaizoParam_MakeParam_2_jal, 0);
        preview(1, V::shooting, GlbPartsRec::shooting, LV_ATTACK, 1,
                L.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_4_jal, L.TownNaibu_GetVrekKaizoParam_MakeParam_3_jal, 0);
    }
}

// Adds a gain to a parameter (16 bits stored, no limit) and returns the
// stored value.
s16 raise(EeCtx* c, const Field<s16>& param, u32 rec, s32 gain) {
    s16 v = (s16)(u16)((u32)(u16)param.get(c, rec) + (u32)gain);
    param.set(c, rec, v);
    return v;
}
void level_up(EeCtx* c, const Unit& u, u32 k) { st<u8>(c, u.level_at(k), ld<u8>(c, u.level_at(k)) + 1); }

s32 gain_of(EeCtx* c, u32 self, const TownLayout& L, const Off& jal, const Field<s16>& base, u32 part, const Unit& u,
            u32 level, u32 gain_kind) {
    return call<s32>(c, self, L.call_target(c, jal), sx(base.get(c, part)), ld<u8>(c, u.level_at(level)), gain_kind);
}

// One HP step. A character's unit also raises its member's current HP by
// what the HP service makes of the gain; a character without a member
// record changes nothing and answers -1.
void TownNaibu_HpKaizo_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_HpKaizo);
    s32 no = (s16)arg<u32>(c, 0);
    Unit u = by_record(c);
    u32 part = body_part(c, u);
    if (u.stock) {
        s32 gain = gain_of(c, self, L, L.TownNaibu_HpKaizo_CulcKaizoParam_2_jal, GlbPartsRec::hp, part, u, LV_HP, 0);
        s16 v = raise(c, V::maxHp, u.rec, gain);
        level_up(c, u, LV_HP);
        return ret(c, limited(v, HP_LIMIT));
    }
    u32 member = 0;
    for (u32 m = 0; m < GlbPartyMemberRec::COUNT && !member; m++) {
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        if (ch != 0xFF && (s32)ch == no) member = GlbPartyMemberRec::at(m);
    }
    if (!member) return ret(c, -1);
    s32 gain = gain_of(c, self, L, L.TownNaibu_HpKaizo_CulcKaizoParam_jal, GlbPartsRec::hp, part, u, LV_HP, 0);
    u32 hp = call<u32>(c, self, L.call_target(c, L.TownNaibu_HpKaizo_CulcHpUp_jal),
                       sx(GlbPartyMemberRec::hp.get(c, member)), sx(V::maxHp.get(c, u.rec)), sx((s16)gain));
    GlbPartyMemberRec::hp.set(c, member, (s16)hp);
    s16 v = raise(c, V::maxHp, u.rec, gain);
    level_up(c, u, LV_HP);
    ret(c, limited(v, HP_LIMIT));
}

// One speed step.
void TownNaibu_UndoKaizo_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_UndoKaizo);
    Unit u = by_record(c);
    const Off& jal = u.stock ? L.TownNaibu_UndoKaizo_CulcKaizoParam_2_jal : L.TownNaibu_UndoKaizo_CulcKaizoParam_jal;
    s32 gain = gain_of(c, self, L, jal, GlbPartsRec::speed, body_part(c, u), u, LV_SPEED, 2);
    s16 v = raise(c, V::speed, u.rec, gain);
    level_up(c, u, LV_SPEED);
    ret(c, limited(v, PARAM_LIMIT));
}

// One attack step: melee and shooting each gain at the same (old) level;
// the new values go back unlimited.
void TownNaibu_KogekiKaizo_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.TownNaibu_KogekiKaizo);
    Unit u = by_record(c);
    u32 out = arg(c, 2);
    u32 part = body_part(c, u);
    s32 g1 = gain_of(c, self, L, L.TownNaibu_KogekiKaizo_CulcKaizoParam_jal, GlbPartsRec::melee, part, u, LV_ATTACK, 1);
    raise(c, V::melee, u.rec, g1);
    s32 g2 =
        gain_of(c, self, L, L.TownNaibu_KogekiKaizo_CulcKaizoParam_2_jal, GlbPartsRec::shooting, part, u, LV_ATTACK, 1);
    raise(c, V::shooting, u.rec, g2);
    level_up(c, u, LV_ATTACK);
    st<u32>(c, out, sx(V::melee.get(c, u.rec)));
    st<u32>(c, out + 4, sx(V::shooting.get(c, u.rec)));
}

// One armour step: a tenth of the part's armour, counted on the attack
// level. Nothing in the game calls it.
void TownNaibu_SokoKaizo_body(EeCtx* c, const TownLayout&) {
    Unit u = by_record(c);
    s16 v = raise(c, V::armour, u.rec, GlbPartsRec::armour.get(c, body_part(c, u)) / 10);
    level_up(c, u, LV_ATTACK);
    ret(c, limited(v, PARAM_LIMIT));
}

template <const TownLayout& L>
constexpr LayoutFunc town_kyoka_funcs[] = {
    {&L.TownNaibu_VrekKyokaCostLevel, 476, layout_entry<L, TownNaibu_VrekKyokaCostLevel_body>},
    {&L.TownNaibu_VrekKyokaCostLevel_d0, 0, layout_entry<L, TownNaibu_VrekKyokaCostLevel_rule_body<0>>},
    {&L.TownNaibu_VrekKyokaCostLevel_d8, 0, layout_entry<L, TownNaibu_VrekKyokaCostLevel_rule_body<1>>},
    {&L.TownNaibu_VrekKyokaCostLevel_e4, 0, layout_entry<L, TownNaibu_VrekKyokaCostLevel_rule_body<2>>},
    {&L.TownNaibu_VrekKyokaCostLevel_ec, 0, layout_entry<L, TownNaibu_VrekKyokaCostLevel_rule_body<3>>},
    {&L.TownNaibu_VrekKyokaCostLevel_118, 0, layout_entry<L, TownNaibu_VrekKyokaCostLevel_rule_body<4>>},
    {&L.TownNaibu_VrekKyokaCostLevel_13c, 0, layout_entry<L, TownNaibu_VrekKyokaCostLevel_rule_body<5>>},
    {&L.TownNaibu_VrekKyokaCostLevel_160, 0, layout_entry<L, TownNaibu_VrekKyokaCostLevel_rule_body<6>>},
    {&L.TownNaibu_VrekKyokaCostLevel_18c, 0, layout_entry<L, TownNaibu_VrekKyokaCostLevel_rule_body<7>>},
    {&L.TownNaibu_GetVrekKaizoParam, 660, layout_entry<L, TownNaibu_GetVrekKaizoParam_body>},
    {&L.TownNaibu_HpKaizo, 472, layout_entry<L, TownNaibu_HpKaizo_body>},
    {&L.TownNaibu_SokoKaizo, 300, layout_entry<L, TownNaibu_SokoKaizo_body>},
    {&L.TownNaibu_UndoKaizo, 308, layout_entry<L, TownNaibu_UndoKaizo_body>},
    {&L.TownNaibu_KogekiKaizo, 288, layout_entry<L, TownNaibu_KogekiKaizo_body>},
};
}  // namespace

TOWN_REGISTER(town_kyoka, "the enhancement rules", town_kyoka_funcs);
