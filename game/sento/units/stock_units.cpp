// Stock units (Vreks the party owns but nobody rides) and the parameter
// records the windows show for a Vrek or a pilot.
#include "game/sento/units/party_common.h"
#include "game/sento/units/unit_funcs.h"

namespace {

using S = GlbStockVrekRec;

constexpr u32 STOCK_PARTS = 10;

bool stock_free(EeCtx* c, u32 rec) { return S::parts.get(c, rec, 0) == 0xFFFF; }

// Builds stock record `rec` on the base part `item`: the part's name up to
// its first opening parenthesis, its values, no further parts.
void build_stock(EeCtx* c, u32 self, u32 rec, u16 item) {
    u32 p = unit_access::part_rec(c, item);
    call(c, self, addr_of::strcpy, rec + S::name.off, GlbItemRec::at(item) + GlbItemRec::name.off);
    for (u32 n = 0; n < 30; n++) {
        u8 ch = S::name.get(c, rec, n);
        if (ch == 0) break;
        if (ch == '(') {
            S::name.set(c, rec, n, 0);
            break;
        }
    }
    // The field holds at most 17 characters and the terminator.
    S::name.set(c, rec, 17, 0);
    for (u32 n = 0; n < 3; n++) S::levels.set(c, rec, n, 0);
    S::charge.set(c, rec, GlbPartsRec::charge.get(c, p));
    S::maxHp.set(c, rec, GlbPartsRec::hp.get(c, p));
    S::melee.set(c, rec, GlbPartsRec::melee.get(c, p));
    S::shooting.set(c, rec, GlbPartsRec::shooting.get(c, p));
    S::armour.set(c, rec, GlbPartsRec::armour.get(c, p));
    S::speed.set(c, rec, GlbPartsRec::speed.get(c, p));
    S::parts.set(c, rec, 0, item);
    for (u32 j = 1; j < STOCK_PARTS; j++) S::parts.set(c, rec, j, 0xFFFF);
    for (u32 n = 0; n < 6; n++) S::colours.set(c, rec, n, 0);
    S::abilities.set(c, rec, GlbPartsRec::abilities.get(c, p));
    S::unitWord.set(c, rec, 0);
}

// A 16-bit parameter plus a part's value, wrapping.
void add16(EeCtx* c, u32 rec, const Field<s16>& f, s16 v) { f.set(c, rec, (s16)(f.get(c, rec) + v)); }

// The pilot value of character `ch` from its field: pilot ailment 5 halves
// it, else ailment 4 takes 30 % away; the ability bonus of `strong` (a
// fifth) or else `weak` (a tenth) is reckoned on the stored value.
s32 chara_value(EeCtx* c, const SentoLayout& L, u32 self, const Field<s16>& field, u32 strong, u32 weak) {
    u16 ch = arg<u16>(c, 0);
    s32 x = field.get(c, GlbPilotRec::at(ch));
    s32 m = sento_call(c, self, L, L.GetPartyMemberIdx, (u32)ch);
    u16 a = m >= 0 ? GlbPartyMemberRec::charJyotai.get(c, GlbPartyMemberRec::at((u32)m)) : 0;
    s32 r = x;
    if (a & 0x20) r = x - div_q(c, x, 2);
    else if (a & 0x10) r = x - div_q(c, x * 30, 100);
    u32 ab = GlbVrekRec::abilities.get(c, GlbVrekRec::at(ch));
    if (strong && (ab & strong)) r += div_q(c, x, 5);
    else if (weak && (ab & weak)) r += div_q(c, x, 10);
    return r;
}

}  // namespace

// (stock index, part kind, part item): creates a unit on a base part (index
// negative) or fits a part to unit k; the unit's index, or -1 when unit k
// is free, no record is left to create one in, or k names no record.
void Naibu_SetStockUnitParts_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_SetStockUnitParts);
    s32 k = arg<s32>(c, 0);
    u32 kind = arg<u32>(c, 1);
    u16 item = arg<u16>(c, 2);
    // An item number past the item table names no part record.
    if (item >= GLB_ITEMS) return ret(c, -1);
    if (k < 0) {
        u32 f = 0;
        while (f < S::COUNT && !stock_free(c, S::at(f))) f++;
        // A full table: the record after the last one is the first pilot's.
        if (f == S::COUNT) return ret(c, -1);
        build_stock(c, self, S::at(f), item);
        return ret(c, (s32)f);
    }
    if ((u32)k >= S::COUNT) return ret(c, -1);
    u32 rec = S::at((u32)k);
    if (stock_free(c, rec)) return ret(c, -1);
    // Kinds 0-3 fill part entries 6-9, kinds 4-8 entries 1-5, kind 9 makes
    // the part the unit's new base.
    if (kind == 9) {
        build_stock(c, self, rec, item);
        return ret(c, k);
    }
    if (kind > 9) return ret(c, k);
    S::parts.set(c, rec, kind <= 3 ? kind + 6 : kind - 3, item);
    u32 p = unit_access::part_rec(c, item);
    S::charge.set(c, rec, (u8)(S::charge.get(c, rec) + GlbPartsRec::charge.get(c, p)));
    add16(c, rec, S::maxHp, GlbPartsRec::hp.get(c, p));
    add16(c, rec, S::melee, GlbPartsRec::melee.get(c, p));
    add16(c, rec, S::shooting, GlbPartsRec::shooting.get(c, p));
    add16(c, rec, S::armour, GlbPartsRec::armour.get(c, p));
    add16(c, rec, S::speed, GlbPartsRec::speed.get(c, p));
    u32 ab = GlbPartsRec::abilities.get(c, p);
    if (ab != 0 && S::abilities.get(c, rec) == 0) S::abilities.set(c, rec, ab);
    ret(c, k);
}

// (stock index): the five parameters again from the parts and the three
// modification levels; the charge value and the abilities stay.
void ComonNaibu_SetStockUnitParam_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_SetStockUnitParam);
    s32 k = arg<s32>(c, 0);
    // Only a unit in use has parts to sum.
    if (k < 0 || (u32)k >= S::COUNT || stock_free(c, S::at((u32)k))) return;
    u32 rec = S::at((u32)k);
    s32 hp = 0, melee = 0, shooting = 0, armour = 0, speed = 0;
    for (u32 j = 0; j < STOCK_PARTS; j++) {
        u16 item = S::parts.get(c, rec, j);
        if (j > 0 && item == 0xFFFF) continue;
        u32 p = unit_access::part_rec(c, item);
        hp += GlbPartsRec::hp.get(c, p);
        melee += GlbPartsRec::melee.get(c, p);
        shooting += GlbPartsRec::shooting.get(c, p);
        armour += GlbPartsRec::armour.get(c, p);
        speed += GlbPartsRec::speed.get(c, p);
    }
    u32 base = unit_access::part_rec(c, S::parts.get(c, rec, 0));
    s32 b_hp = GlbPartsRec::hp.get(c, base), b_melee = GlbPartsRec::melee.get(c, base);
    s32 b_shooting = GlbPartsRec::shooting.get(c, base), b_speed = GlbPartsRec::speed.get(c, base);
    auto gain = [&](s32 b, u32 i, u32 kind) {
        return sento_call(c, self, L, L.ComonNaibu_CulcKaizoParam, (u32)b, i, kind);
    };
    for (u32 i = 0; i < S::levels.get(c, rec, 0); i++) hp = add32(hp, gain(b_hp, i, 0));
    for (u32 i = 0; i < S::levels.get(c, rec, 1); i++) {
        melee = add32(melee, gain(b_melee, i, 1));
        shooting = add32(shooting, gain(b_shooting, i, 1));
    }
    for (u32 i = 0; i < S::levels.get(c, rec, 2); i++) speed = add32(speed, gain(b_speed, i, 2));
    S::speed.set(c, rec, (s16)speed);
    S::maxHp.set(c, rec, (s16)hp);
    S::melee.set(c, rec, (s16)melee);
    S::shooting.set(c, rec, (s16)shooting);
    S::armour.set(c, rec, (s16)armour);
}

// (base value B, level index i, kind 0 HP / 1 melee or shooting / 2 speed):
// the gain of level i + 1, at least 1. With value(n) = n x step + n x p and
// p = B x rate / 100 in single precision, the gain is the rise of
// value(i + 1) over the truncated value(i), so the gains of levels 0..n-1
// add up to trunc(value(n)).
void ComonNaibu_CulcKaizoParam_body(EeCtx* c, const SentoLayout&) {
    s32 b = arg<s32>(c, 0), i = arg<s32>(c, 1), kind = arg<s32>(c, 2);
    float rate = kind == 0 ? 10.0f : kind == 1 ? 5.0f : 8.0f;
    s32 step = kind == 0 ? 10 : kind == 1 ? 3 : 2;
    float p = fpu_div(fpu_mul(fpu_cvt_s(b), rate), 100.0f);
    s32 i1 = add32(i, 1);
    float lo = fpu_add(fpu_cvt_s(mul32(i, step)), fpu_mul(fpu_cvt_s(i), p));
    float hi = fpu_add(fpu_cvt_s(mul32(i1, step)), fpu_mul(fpu_cvt_s(i1), p));
    float d = fpu_sub(hi, fpu_cvt_s(fpu_cvt_w(lo)));
    ret(c, dp_compare(dp_widen(d), 1.0) >= 0 ? fpu_cvt_w(d) : 1);
}

// (current, maximum, increase of the maximum): the current value grown in
// proportion to how full it was. A maximum of 0 reaches the divide trap.
void ComonNaibu_CulcHpUp_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_CulcHpUp);
    s32 cur = arg<s32>(c, 0), max = arg<s32>(c, 1);
    s16 inc = arg<s16>(c, 2);
    s32 r = div_trap(c, self, mul32(cur, 10000), max);
    ret(c, add32(cur, div_q(c, mul32(inc, r), 10000)));
}

// (number, record, source 0 character / 1 stock index): current and maximum
// HP (0-9999), charge value, melee, shooting, armour, speed (0-999) as
// stored, clamped for showing.
void ComonNaibu_GetVrekParam_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_GetVrekParam);
    u16 n = arg<u16>(c, 0);
    u32 out = arg<u32>(c, 1);
    s8 source = arg<s8>(c, 2);
    // The Vrek record and the stock record share the fields read here.
    u32 v;
    s16 cur;
    if (source == 0) {
        v = GlbVrekRec::at(n);
        s32 m = sento_call(c, self, L, L.GetPartyMemberIdx, (u32)n);
        cur = m >= 0 ? GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at((u32)m)) : GlbVrekRec::maxHp.get(c, v);
    } else {
        v = S::at(n);
        cur = S::maxHp.get(c, v);
    }
    static_assert(GlbVrekRec::maxHp.off == S::maxHp.off && GlbVrekRec::speed.off == S::speed.off &&
                  GlbVrekRec::charge.off == S::charge.off);
    s32 values[7] = {cur,
                     GlbVrekRec::maxHp.get(c, v),
                     (s8)GlbVrekRec::charge.get(c, v),
                     GlbVrekRec::melee.get(c, v),
                     GlbVrekRec::shooting.get(c, v),
                     GlbVrekRec::armour.get(c, v),
                     GlbVrekRec::speed.get(c, v)};
    for (u32 k = 0; k < 7; k++) {
        u32 wide = k < 2 ? 1 : 0;
        st<s32>(c, out + 4 * k, sento_call(c, self, L, L.ComonNaibu_MakeParam, (u32)values[k], wide));
    }
}

// (character, record): melee, shooting, reaction, intelligence, spirit of
// the pilot, clamped to 0-999.
void ComonNaibu_GetCharaParam_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_GetCharaParam);
    u16 ch = arg<u16>(c, 0);
    u32 out = arg<u32>(c, 1);
    const Off* rows[5] = {&L.ComonNaibu_GetCharaKakuto, &L.ComonNaibu_GetCharaShageki, &L.ComonNaibu_GetCharaHanno,
                          &L.ComonNaibu_GetCharaChiryoku, &L.ComonNaibu_GetCharaSeishin};
    for (u32 k = 0; k < 5; k++) {
        s16 v = (s16)sento_call(c, self, L, *rows[k], (u32)ch);
        st<s32>(c, out + 4 * k, sento_call(c, self, L, L.ComonNaibu_MakeParam, (u32)(s32)v, 0u));
    }
}

void ComonNaibu_GetCharaKakuto_body(EeCtx* c, const SentoLayout& L) {
    ret(c, chara_value(c, L, L.at(c, L.ComonNaibu_GetCharaKakuto), GlbPilotRec::melee, 0, 0));
}

void ComonNaibu_GetCharaShageki_body(EeCtx* c, const SentoLayout& L) {
    ret(c, chara_value(c, L, L.at(c, L.ComonNaibu_GetCharaShageki), GlbPilotRec::shooting, 0, 0));
}

void ComonNaibu_GetCharaHanno_body(EeCtx* c, const SentoLayout& L) {
    ret(c, chara_value(c, L, L.at(c, L.ComonNaibu_GetCharaHanno), GlbPilotRec::reaction, 0x2000, 0x1000));
}

void ComonNaibu_GetCharaChiryoku_body(EeCtx* c, const SentoLayout& L) {
    ret(c, chara_value(c, L, L.at(c, L.ComonNaibu_GetCharaChiryoku), GlbPilotRec::intelligence, 0, 0));
}

void ComonNaibu_GetCharaSeishin_body(EeCtx* c, const SentoLayout& L) {
    ret(c, chara_value(c, L, L.at(c, L.ComonNaibu_GetCharaSeishin), GlbPilotRec::spirit, 0x800, 0x400));
}

SENTO_UNIT_REGISTER(stock_units, "stock units and parameter records", stock_units_funcs);
