// Experience and levels: the award after a won battle, the level-ups it
// brings, their stat growth and what each level teaches.
#include "game/sento/units/party_common.h"
#include "game/sento/units/unit_funcs.h"

namespace {

constexpr u32 CHARAS = 11, MAX_LEVEL = 50, MAX_EXP = 5000000;
constexpr u32 GROWTH_ROW = 6, LEARN_ROW = 98;
constexpr u32 CHARGE_ENTRIES = 14, TECH_ENTRIES = 28;

// Writes `value` into the first empty entry of a learned list; a full list
// takes nothing.
void learn(EeCtx* c, u32 pilot, const Field<u16>& list, u32 entries, u16 value) {
    for (u32 k = 0; k < entries; k++) {
        if (list.get(c, pilot, k) == 0xFFFF) {
            list.set(c, pilot, k, value);
            return;
        }
    }
}

}  // namespace

// (experience won): the whole total to every joined character (character 0
// always) except party members whose Vrek is down, capped at 5,000,000;
// then every character rises through the levels its experience reaches.
void ComonNaibu_SetKakutokuExp_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_SetKakutokuExp);
    u32 won = arg<u32>(c, 0);
    for (u32 ch = 0; ch < CHARAS; ch++) {
        if (ch != 0 && !((GlbEventFlagBits.get(c) >> ch) & 1)) continue;
        s32 m = sento_call(c, self, L, L.GetPartyMemberIdx, ch);
        if (m >= 0 && (GlbPartyMemberRec::vrekJyotai.get(c, GlbPartyMemberRec::at((u32)m)) & 0x40)) continue;
        u32 pilot = GlbPilotRec::at(ch);
        u32 x = GlbPilotRec::exp.get(c, pilot) + won;
        GlbPilotRec::exp.set(c, pilot, x > MAX_EXP ? MAX_EXP : x);
    }

    u32 exp_table = L.at(c, L.LevelExpTable), growth = L.at(c, L.LevelGrowthTable), learning = L.at(c, L.LevelLearnTable);
    const Field<s16>* stats[6] = {&GlbPilotRec::maxTp, &GlbPilotRec::melee, &GlbPilotRec::shooting,
                                  &GlbPilotRec::reaction, &GlbPilotRec::intelligence, &GlbPilotRec::spirit};
    for (u32 ch = 0; ch < CHARAS; ch++) {
        u32 pilot = GlbPilotRec::at(ch);
        auto reached = [&](u32 level) {
            return level < MAX_LEVEL && GlbPilotRec::exp.get(c, pilot) >= ld<u32>(c, exp_table + 4 * (level + 1));
        };
        u32 level = GlbPilotRec::level.get(c, pilot);
        if (!reached(level)) continue;
        do {
            level++;
            GlbPilotRec::level.set(c, pilot, (u8)level);
            u32 grow_row = growth + GROWTH_ROW * GlbPilotRec::growthType.get(c, pilot);
            for (u32 k = 0; k < 6; k++) {
                s32 p = ld<s8>(c, grow_row + k);
                s32 up = sento_call(c, self, L, L.ComonNaibu_CulcLvUpParam, (u32)p, level);
                stats[k]->set(c, pilot, (s16)(stats[k]->get(c, pilot) + up));
            }
            s16 v = ld<s16>(c, learning + LEARN_ROW * GlbPilotRec::learnType.get(c, pilot) + 2 * (level - 2));
            if (v >= 0 && v <= 110) learn(c, pilot, GlbPilotRec::charges, CHARGE_ENTRIES, (u16)v);
            else if (v >= 111 && v <= 180) learn(c, pilot, GlbPilotRec::techs, TECH_ENTRIES, (u16)(v - 111));
            preempt(c);
        } while (reached(level));
    }
}

// (growth parameter p, level L just reached): ((p + 1) x L) / 60 + p + j - 1
// with j = 0, 1 or 2 drawn, at least 0.
void ComonNaibu_CulcLvUpParam_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.ComonNaibu_CulcLvUpParam);
    s32 p = arg<s8>(c, 0), level = arg<s32>(c, 1);
    s32 j = (s32)sento_scale(sento_draw(c, self), 3);
    s32 g = div_q(c, mul32(p + 1, level), 60) + p + j - 1;
    ret(c, g >= 0 ? g : 0);
}

SENTO_UNIT_REGISTER(experience, "experience and levels", experience_funcs);
