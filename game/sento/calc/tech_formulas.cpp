// The technique formulas: the damage of a damaging technique from the
// user's intelligence or spirit, and the chance that a technique takes
// hold on a target.
#include "game/sento/calc/formula_common.h"

using namespace sento_calc;

namespace {

constexpr u32 AMOUNT_KINDS = 23, STATUS_KINDS = 14, FORMULAS = 17, STATUS_RULES = 13;
static_assert(std::size(TECH_AMOUNT_CASES) == FORMULAS && std::size(TECH_STATUS_CASES) == STATUS_RULES);

// A damage formula: base + value x mul / div + a roll of `spread`. Spirit
// or intelligence by `spirit`; formula 17 books nothing.
struct Formula {
    s32 base;
    bool spirit;
    s32 mul, div;
    u32 spread;
};
constexpr Formula FORMULA[FORMULAS - 1] = {
    {200, false, 2, 1, 50},  {200, false, 150, 100, 50}, {120, false, 1, 1, 30}, {120, false, 1, 1, 30},
    {40, false, 1, 4, 10},   {40, false, 1, 4, 10},      {150, true, 1, 2, 20},  {100, true, 1, 3, 40},
    {60, true, 1, 5, 20},    {40, true, 1, 6, 20},       {30, false, 1, 4, 10},  {70, false, 1, 3, 20},
    {120, false, 1, 2, 30},  {20, false, 1, 6, 10},      {40, false, 1, 5, 20},  {60, false, 1, 5, 30},
};
constexpr u32 NO_DAMAGE = 17;

// A status rule: spirit or intelligence, the chance's constant, whether
// mode 0 takes it without a roll; rule 8 always holds.
struct Status {
    bool spirit;
    s32 base;
    bool certain;
};
constexpr Status STATUS[STATUS_RULES] = {
    {false, 90, true}, {false, 90, false}, {false, 80, true}, {false, 70, true}, {false, 70, false},
    {false, 60, true}, {false, 50, true},  {false, 0, false}, {true, 90, false}, {true, 80, false},
    {true, 70, false}, {true, 60, false},  {true, 50, false},
};
constexpr u32 ALWAYS = 8;

s32 value(EeCtx* c, u32 self, const SentoLayout& L, const Off& row, u32 unit) {
    return (s16)sento_call(c, self, L, row, unit);
}

}  // namespace

// (user, techId, change): the technique's damage subtracted from the HP
// change.
void SK_TechKoukaKeisan_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_TechKoukaKeisan);
    u8 user = arg<u8>(c, 0);
    u16 tech = arg<u16>(c, 1);
    u32 change = arg(c, 2);
    s32 intel = value(c, self, L, L.Naibu_GetCharChiryoku, user);
    s32 spirit = value(c, self, L, L.Naibu_GetCharSeishin, user);
    u8 k = GlbTechRec::amountKind.get(c, GlbTechRec::at(tech));
    if (k >= AMOUNT_KINDS) return;
    u32 n = table_case(c, L, L.SK_TechKoukaTbl, k, TECH_AMOUNT_CASES);
    if (n == NO_DAMAGE) return;
    const Formula& f = FORMULA[n - 1];
    s32 amount = f.base + div_q(c, mul32(f.spirit ? spirit : intel, f.mul), f.div) + (s32)roll(c, self, f.spread);
    SentoChangeRec::hp.set(c, change, sub32(SentoChangeRec::hp.get(c, change), amount));
}

// (user, target, techId, mode) -> 1 when the technique takes hold. Mode 0
// asks whether it works at all, mode 1 whether its added effects are
// drawn. A status kind without a rule (14 and up) fails without a draw.
void SK_TechJyotaiKeisan_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_TechJyotaiKeisan);
    u8 user = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u16 tech = arg<u16>(c, 2);
    u8 mode = arg<u8>(c, 3);
    if (sento_call(c, self, L, L.Naibu_VrekJyotaiChk, (u32)target, 4u) == 1 ||
        sento_call(c, self, L, L.Naibu_CharJyotaiChk, (u32)target, 2u) == 1)
        return ret(c, 1);
    s32 intel = value(c, self, L, L.Naibu_GetCharChiryoku, user);
    s32 spirit = value(c, self, L, L.Naibu_GetCharSeishin, user);
    s32 reaction = value(c, self, L, L.Naibu_GetCharHanno, user);
    s32 t_intel = value(c, self, L, L.Naibu_GetCharChiryoku, target);
    s32 t_spirit = value(c, self, L, L.Naibu_GetCharSeishin, target);
    u8 k = GlbTechRec::statusKind.get(c, GlbTechRec::at(tech));
    u32 n = k < STATUS_KINDS ? table_case(c, L, L.SK_TechJyotaiTbl, k, TECH_STATUS_CASES) : 0;
    if (n == 0) return ret(c, 0);
    if (n == ALWAYS) return ret(c, 1);
    const Status& s = STATUS[n - 1];
    if (s.certain && mode == 0) return ret(c, 1);
    s32 chance = div_q(c, s.spirit ? spirit : intel, 4) - div_q(c, s.spirit ? t_spirit : t_intel, 8) -
                 div_q(c, reaction, 8) + s.base;
    ret(c, roll(c, self, 100) < (u32)chance ? 1 : 0);
}

SENTO_CALC_REGISTER(tech_formulas, "the technique formulas", tech_formulas_funcs);
