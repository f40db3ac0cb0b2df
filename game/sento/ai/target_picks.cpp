// The target picks: a first target by one of nine target rules, the target
// fitted to the area of the chosen action, the target another enemy has
// already chosen, and the aimed-at marks a command leaves on its targets.
#include "game/sento/ai/ai_funcs.h"

namespace {

// A random evaluated player unit: BLGF_Rand(0, W +2 - 1).
u8 random_player(EeCtx* c, u32 self, const SentoLayout& L, u32 w) {
    return (u8)blgf::rand(c, self, L, 0, (s32)BlgfWork::mikataCount.get(c, w) - 1);
}

}  // namespace

// (X, rule, rec): rec +1 = the target the rule names; a rule of 9 or more
// is no target. The rule picks one of the rule labels through the rule
// table; a word that is none of them is jumped to.
void BLGF_SetTargetRule_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_SetTargetRule);
    u32 x = arg(c, 0), rule = arg(c, 1), rec = arg(c, 2);
    if (rule >= 9) return BlgfLogicCommand::target.set(c, rec, BLGF_NO_TARGET);
    u32 w = blgf::work(c, L);
    u32 to = jump_word(c, L.at(c, L.BlgfTargetRuleTbl), rule);
    u8 t;
    if (to == L.label(c, L.BLGF_SetTargetRule_44)) t = BlgfWork::lowestHp.get(c, w);
    else if (to == L.label(c, L.BLGF_SetTargetRule_4C)) t = BlgfWork::lowestArmour.get(c, w);
    else if (to == L.label(c, L.BLGF_SetTargetRule_54)) t = BlgfWork::lowestIntelligence.get(c, w);
    else if (to == L.label(c, L.BLGF_SetTargetRule_5C)) t = BlgfWork::lowestSpirit.get(c, w);
    else if (to == L.label(c, L.BLGF_SetTargetRule_64)) t = BlgfWork::lowestMelee.get(c, w);
    else if (to == L.label(c, L.BLGF_SetTargetRule_6C)) {
        // The best healer when there is one, else a random player unit.
        s8 healer = BlgfWork::bestHealer.get(c, w);
        t = healer >= 0 ? (u8)healer : random_player(c, self, L, w);
    } else if (to == L.label(c, L.BLGF_SetTargetRule_80)) t = random_player(c, self, L, w);
    else if (to == L.label(c, L.BLGF_SetTargetRule_98)) t = (u8)sento_call(c, self, L, L.BLGF_GetCommonTarget, x);
    else if (to == L.label(c, L.BLGF_SetTargetRule_A8)) t = (u8)(BlgfLogicData::index.get(c, x) + BLGF_ENEMY0);
    else return jump(c, to);
    BlgfLogicCommand::target.set(c, rec, t);
}

// (X, mode, rec): mode 0 aims at the user itself; mode 1 turns a side into
// one random member of it; any other mode turns one unit into its side.
void BLGF_SetTargetArea_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_SetTargetArea);
    u32 x = arg(c, 0), rec = arg(c, 2);
    s32 mode = arg<s32>(c, 1);
    u8 t = BlgfLogicCommand::target.get(c, rec);
    if (mode == 0) {
        BlgfLogicCommand::target.set(c, rec, (u8)(BlgfLogicData::index.get(c, x) + BLGF_ENEMY0));
    } else if (mode == 1) {
        u32 w = blgf::work(c, L);
        if (t == BLGF_ALL_PLAYERS) {
            BlgfLogicCommand::target.set(c, rec, random_player(c, self, L, w));
        } else if (t == BLGF_ALL_ENEMIES) {
            s32 k = blgf::rand(c, self, L, 0, (s32)BlgfWork::entryCount.get(c, w) - 1);
            BlgfLogicCommand::target.set(c, rec, (u8)(k + BLGF_ENEMY0));
        }
    } else if (t < BLGF_ENEMY0) {
        BlgfLogicCommand::target.set(c, rec, BLGF_ALL_PLAYERS);
    } else if (t < BLGF_ALL_PLAYERS) {
        BlgfLogicCommand::target.set(c, rec, BLGF_ALL_ENEMIES);
    }
}

// (X) -> the single player unit that another enemy's weapon attack,
// technique or charge attack of this pass aims at (the first such command
// in entry order), else a random player unit. Commands not decided yet
// carry kind 0 and are passed over.
void BLGF_GetCommonTarget_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_GetCommonTarget);
    u32 x = arg(c, 0);
    u32 w = blgf::work(c, L);
    u32 own = BlgfLogicData::index.get(c, x), n = BlgfWork::entryCount.get(c, w);
    for (u32 i = 0; i < n; i++) {
        if (i == own) continue;
        u32 cmd = BlgfWork::command(w, i);
        u8 kind = BlgfLogicCommand::kind.get(c, cmd), t = BlgfLogicCommand::target.get(c, cmd);
        if (kind >= 1 && kind <= 3 && t < BLGF_ENEMY0) return ret(c, (s32)t);
    }
    ret(c, (s32)random_player(c, self, L, w));
}

// (rec, bits): ORs the bits into the aimed-at marks of every record the
// command's target code covers; both-sides and no target mark nothing.
void BLGF_AddTargetState_body(EeCtx* c, const SentoLayout& L) {
    u32 rec = arg(c, 0), bits = arg(c, 1);
    u32 w = blgf::work(c, L);
    u8 t = BlgfLogicCommand::target.get(c, rec);
    auto mark_mikata = [&](u32 k) {
        u32 m = BlgfWork::mikata(w, k);
        BlgfMikataRec::aimed.set(c, m, BlgfMikataRec::aimed.get(c, m) | bits);
    };
    auto mark_entry = [&](u32 k) {
        u32 e = BlgfWork::entry(w, k);
        BlgfLogicData::aimed.set(c, e, BlgfLogicData::aimed.get(c, e) | bits);
    };
    if (t == BLGF_ALL_PLAYERS) {
        for (u32 k = 0, n = BlgfWork::mikataCount.get(c, w); k < n; k++) mark_mikata(k);
    } else if (t == BLGF_ALL_ENEMIES) {
        for (u32 k = 0, n = BlgfWork::entryCount.get(c, w); k < n; k++) mark_entry(k);
    } else if (t < BLGF_ENEMY0) {
        mark_mikata(t);
    } else if (t < BLGF_ALL_PLAYERS) {
        mark_entry(t - BLGF_ENEMY0);
    }
}

SENTO_AI_REGISTER(target_picks, "the target picks", target_picks_funcs);
