// The technique and charge-attack groupings: each classifier is a jump
// table of the battle module's data over its own labels, indexed by the
// master record's group code (and, for the by-id outcome, by the id), and
// the effect kind of an action's first effect code.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

// One outcome of a grouping: the group returned and whether the effect
// kind is reported.
struct TechOutcome {
    const Off SentoLayout::*label;
    s32 group;
    bool kind;
};
// The technique labels in address order; the by-id label (+0x9C) is
// handled apart.
constexpr TechOutcome TECH_OUTCOMES[] = {
    {&SentoLayout::BLGF_QueryTechnicGroup_54, 0, false},  {&SentoLayout::BLGF_QueryTechnicGroup_5C, 1, false},
    {&SentoLayout::BLGF_QueryTechnicGroup_64, 3, true},   {&SentoLayout::BLGF_QueryTechnicGroup_6C, 2, true},
    {&SentoLayout::BLGF_QueryTechnicGroup_74, 4, true},   {&SentoLayout::BLGF_QueryTechnicGroup_7C, 6, true},
    {&SentoLayout::BLGF_QueryTechnicGroup_84, 5, true},   {&SentoLayout::BLGF_QueryTechnicGroup_8C, 8, true},
    {&SentoLayout::BLGF_QueryTechnicGroup_94, 7, true},   {&SentoLayout::BLGF_QueryTechnicGroup_C4, 11, false},
    {&SentoLayout::BLGF_QueryTechnicGroup_CC, 12, false}, {&SentoLayout::BLGF_QueryTechnicGroup_D4, 13, false},
    {&SentoLayout::BLGF_QueryTechnicGroup_DC, 10, true},  {&SentoLayout::BLGF_QueryTechnicGroup_E4, 9, true},
    {&SentoLayout::BLGF_QueryTechnicGroup_EC, 14, true},  {&SentoLayout::BLGF_QueryTechnicGroup_118, 15, false},
    {&SentoLayout::BLGF_QueryTechnicGroup_120, -1, false},
};

// The charge labels in address order, the by-id label (+0x74) apart.
// Weapon class: 0 melee, 1 shooting, -1 none, BY_ID for groups 8 to 10.
constexpr s32 CLASS_BY_ID = 2;
struct ChargeOutcome {
    const Off SentoLayout::*label;
    s32 group, cls;
    bool kind;
};
constexpr ChargeOutcome CHARGE_OUTCOMES[] = {
    {&SentoLayout::BLGF_QueryChargeGroup_5C, 0, 0, false},
    {&SentoLayout::BLGF_QueryChargeGroup_68, 1, 1, false},
    {&SentoLayout::BLGF_QueryChargeGroup_9C, 3, 1, false},
    {&SentoLayout::BLGF_QueryChargeGroup_AC, 2, 0, false},
    {&SentoLayout::BLGF_QueryChargeGroup_B8, 4, -1, true},
    {&SentoLayout::BLGF_QueryChargeGroup_C0, 6, -1, true},
    {&SentoLayout::BLGF_QueryChargeGroup_C8, 5, -1, true},
    {&SentoLayout::BLGF_QueryChargeGroup_D0, 7, -1, true},
    {&SentoLayout::BLGF_QueryChargeGroup_D8, 8, CLASS_BY_ID, true},
    {&SentoLayout::BLGF_QueryChargeGroup_E0, 9, CLASS_BY_ID, true},
    {&SentoLayout::BLGF_QueryChargeGroup_E8, 10, CLASS_BY_ID, true},
};

// The effect-kind labels, 8 bytes apart from +0x4C, and the kind each gives.
constexpr struct {
    const Off SentoLayout::*label;
    s32 kind;
} EFFECT_OUTCOMES[] = {
    {&SentoLayout::BLGF_QueryEffectKind_4C, 0},   {&SentoLayout::BLGF_QueryEffectKind_54, 1},
    {&SentoLayout::BLGF_QueryEffectKind_5C, 2},   {&SentoLayout::BLGF_QueryEffectKind_64, 3},
    {&SentoLayout::BLGF_QueryEffectKind_6C, 9},   {&SentoLayout::BLGF_QueryEffectKind_74, 7},
    {&SentoLayout::BLGF_QueryEffectKind_7C, 8},   {&SentoLayout::BLGF_QueryEffectKind_84, 6},
    {&SentoLayout::BLGF_QueryEffectKind_8C, 4},   {&SentoLayout::BLGF_QueryEffectKind_94, 5},
    {&SentoLayout::BLGF_QueryEffectKind_9C, 10},  {&SentoLayout::BLGF_QueryEffectKind_A4, 11},
    {&SentoLayout::BLGF_QueryEffectKind_AC, 12},  {&SentoLayout::BLGF_QueryEffectKind_B4, 15},
    {&SentoLayout::BLGF_QueryEffectKind_BC, 16},  {&SentoLayout::BLGF_QueryEffectKind_C4, 17},
    {&SentoLayout::BLGF_QueryEffectKind_CC, 13},  {&SentoLayout::BLGF_QueryEffectKind_D4, 18},
    {&SentoLayout::BLGF_QueryEffectKind_DC, 19},  {&SentoLayout::BLGF_QueryEffectKind_E4, 20},
    {&SentoLayout::BLGF_QueryEffectKind_EC, 21},  {&SentoLayout::BLGF_QueryEffectKind_F4, 22},
    {&SentoLayout::BLGF_QueryEffectKind_FC, 23},  {&SentoLayout::BLGF_QueryEffectKind_104, 24},
    {&SentoLayout::BLGF_QueryEffectKind_10C, 25}, {&SentoLayout::BLGF_QueryEffectKind_114, 26},
    {&SentoLayout::BLGF_QueryEffectKind_11C, 255},
};

// The outcome whose label address a table word holds; null for any other word.
template <class O, size_t N>
const O* find_outcome(EeCtx* c, const SentoLayout& L, const O (&outcomes)[N], u32 word) {
    for (const O& o : outcomes)
        if (word == L.label(c, L.*o.label)) return &o;
    return nullptr;
}

}  // namespace

// (technique id, s32 *kind) -> group 0..15 or -1; *kind = the effect kind
// of the technique's effect codes where the outcome reports it.
void BLGF_QueryTechnicGroup_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_QueryTechnicGroup);
    u16 t = arg<u16>(c, 0);
    u32 kind = arg(c, 1);
    u32 rec = GlbTechRec::at(t);
    u8 code = GlbTechRec::techKind.get(c, rec);
    if (code >= 18) return ret(c, -1);
    u32 to = jump_word(c, L.at(c, L.BlgfTechGroupTbl), code);
    s32 group;
    bool report;
    if (to == L.label(c, L.BLGF_QueryTechnicGroup_9C)) {
        if (t < 18 || t > 69) {
            group = 10, report = true;
        } else {
            u32 by_id = jump_word(c, L.at(c, L.BlgfTechIdTbl), t - 18u);
            // The id table names the other outcomes only: its own label
            // there would look the same word up again for ever.
            if (by_id == to) rt_fatal(c, "the technique id table sends technique %u back to itself", t);
            const TechOutcome* o = find_outcome(c, L, TECH_OUTCOMES, by_id);
            if (!o) return jump(c, by_id);
            group = o->group, report = o->kind;
        }
    } else {
        const TechOutcome* o = find_outcome(c, L, TECH_OUTCOMES, to);
        if (!o) return jump(c, to);
        group = o->group, report = o->kind;
    }
    if (report && kind != 0)
        st<s32>(c, kind, sento_call(c, self, L, L.BLGF_QueryEffectKind, GlbTechRec::at(t) + 28, 3u));
    ret(c, group);
}

// (charge-attack id, s32 *kind, s32 *class) -> group 0..10 or -1; *class =
// the weapon class that delivers it (-1 none), always written; *kind as
// for a technique.
void BLGF_QueryChargeGroup_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_QueryChargeGroup);
    u16 a = arg<u16>(c, 0);
    u32 kind = arg(c, 1), cls = arg(c, 2);
    st<s32>(c, cls, -1);
    u8 code = GlbChargeRec::chargeKind.get(c, GlbChargeRec::at(a));
    if (code >= 16) return ret(c, -1);
    u32 to = jump_word(c, L.at(c, L.BlgfChargeGroupTbl), code);
    const ChargeOutcome* o;
    if (to == L.label(c, L.BLGF_QueryChargeGroup_74)) {
        if (a < 44 || a > 99) {
            st<s32>(c, cls, 0);
            return ret(c, 2);
        }
        u32 by_id = jump_word(c, L.at(c, L.BlgfChargeIdTbl), a - 44u);
        if (by_id == to) rt_fatal(c, "the charge id table sends charge attack %u back to itself", a);
        o = find_outcome(c, L, CHARGE_OUTCOMES, by_id);
        if (!o) return jump(c, by_id);
    } else {
        o = find_outcome(c, L, CHARGE_OUTCOMES, to);
        if (!o) return jump(c, to);
    }
    if (o->cls != CLASS_BY_ID) st<s32>(c, cls, o->cls);
    else if (a >= 28 && a <= 34) st<s32>(c, cls, 1);
    else if (a == 15 || a == 91) st<s32>(c, cls, 0);
    if (o->kind && kind != 0)
        st<s32>(c, kind, sento_call(c, self, L, L.BLGF_QueryEffectKind, GlbChargeRec::at(a) + 28, 3u));
    ret(c, o->group);
}

// (codes, count) -> the effect kind of the first code that is set (255 for
// a code above 60), -1 when none is; later codes are not read.
void BLGF_QueryEffectKind_body(EeCtx* c, const SentoLayout& L) {
    u32 codes = arg(c, 0);
    s32 count = arg<s32>(c, 1);
    for (s32 i = 0; i < count; i++) {
        u8 x = ld<u8>(c, codes + (u32)i);
        if (x == 0xFF) continue;
        if (x > 60) return ret(c, 255);
        u32 to = jump_word(c, L.at(c, L.BlgfEffectKindTbl), x);
        for (const auto& o : EFFECT_OUTCOMES)
            if (to == L.label(c, L.*o.label)) return ret(c, o.kind);
        return jump(c, to);
    }
    ret(c, -1);
}

SENTO_AI_REGISTER(grouping, "the technique and charge-attack groupings", grouping_funcs);
