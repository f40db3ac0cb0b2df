// The revise flags, which keep each restricted charge attack to one user
// per turn and conflicting ones apart, and the charge-attack target rule,
// which aims a charge attack at its user or at the user's side.
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/ai/revise_records.h"

namespace {

u32 flag_rec(EeCtx* c, const SentoLayout& L, u32 j) {
    return L.at(c, L.BlgfReviseFlagTbl) + BlgfReviseFlagRec::SIZE * j;
}

// Whether some record of charge attack `id` is taken.
bool taken(EeCtx* c, const SentoLayout& L, u16 id) {
    for (u32 j = 0; j < BlgfReviseFlagRec::COUNT; j++) {
        u32 r = flag_rec(c, L, j);
        if (BlgfReviseFlagRec::id.get(c, r) == id && BlgfReviseFlagRec::flag.get(c, r) != 0) return true;
    }
    return false;
}

}  // namespace

// Frees all seven flags.
void BLGF_LogicReviseClearFlag_body(EeCtx* c, const SentoLayout& L) {
    for (u32 j = 0; j < BlgfReviseFlagRec::COUNT; j++) BlgfReviseFlagRec::flag.set(c, flag_rec(c, L, j), 0);
}

// (id, old) -> 1 when charge attack `id` may be used (its flag is taken
// now, or it is not restricted), 0 refused. The flag of `old` (negative:
// none), the charge attack given up for it, is freed first; a refusal
// takes it again, whatever it was before.
void BLGF_LogicReviseSetFlag_body(EeCtx* c, const SentoLayout& L) {
    u16 id = arg<u16>(c, 0);
    s32 old = arg<s32>(c, 1);
    s32 released = -1;  // the last record of `old`
    if (old >= 0)
        for (u32 j = 0; j < BlgfReviseFlagRec::COUNT; j++) {
            u32 r = flag_rec(c, L, j);
            if ((s32)BlgfReviseFlagRec::id.get(c, r) != old) continue;
            BlgfReviseFlagRec::flag.set(c, r, 0);
            released = (s32)j;
        }
    u32 want = 0;
    for (; want < BlgfReviseFlagRec::COUNT; want++)
        if (BlgfReviseFlagRec::id.get(c, flag_rec(c, L, want)) == id) break;
    if (want == BlgfReviseFlagRec::COUNT) return ret(c, 1);
    u32 r = flag_rec(c, L, want);
    bool refused = BlgfReviseFlagRec::flag.get(c, r) != 0;
    for (u32 k = 0; !refused && k < BlgfReviseFlagRec::CONFLICTS; k++) {
        u16 z = ld<u16>(c, BlgfReviseFlagRec::conflict(r, k));
        if (z == 0xFFFF) break;
        refused = taken(c, L, z);
    }
    if (refused) {
        if (released >= 0) BlgfReviseFlagRec::flag.set(c, flag_rec(c, L, (u32)released), 1);
        return ret(c, 0);
    }
    BlgfReviseFlagRec::flag.set(c, r, 1);
    ret(c, 1);
}

// (E, item, C) -> 1 when the rule of the item's charge attack set C's
// target code (its user, or the user's side), 0 refused or no rule.
void BLGF_LogicReviseTarget_body(EeCtx* c, const SentoLayout& L) {
    u32 e = arg(c, 0), item = arg(c, 1), cmd = arg(c, 2);
    u16 x = BlgfChargeItem::id.get(c, item);
    if (x < BLGF_TARGET_RULE_FIRST || x > BLGF_TARGET_RULE_LAST) return ret(c, 0);
    u32 to = jump_word(c, L.at(c, L.BlgfReviseTargetTbl), x - BLGF_TARGET_RULE_FIRST);
    if (to == L.label(c, L.BLGF_LogicReviseTarget_30)) {
        BlgfLogicCommand::target.set(c, cmd, (u8)(BlgfLogicData::index.get(c, e) + BLGF_ENEMY0));
        return ret(c, 1);
    }
    if (to == L.label(c, L.BLGF_LogicReviseTarget_40)) {
        BlgfLogicCommand::target.set(c, cmd, BLGF_ALL_ENEMIES);
        return ret(c, 1);
    }
    if (to == L.label(c, L.BLGF_LogicReviseTarget_4C)) return ret(c, 0);
    return jump(c, to);
}

SENTO_AI_REGISTER(revise_flags, "the revise flags and the charge-attack target rule", revise_flags_funcs);
