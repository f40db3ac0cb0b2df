// The action end sequence: the routine that closes an action on the stage.
// It waits out its start delay in whole frames, then for the acting unit's
// voice to end (giving its data back, from both entries where both hold
// it), and then in one call puts the acting unit back on its melee weapon
// and stand motion, asks for the lasting status effects of the acting side
// to be shown again, lets the other side's units fall back to the idle
// motion of their posture, restores the stage light and frees its record.
#include "game/sento/presentation/present_records.h"
#include "game/sento/sequences/seq_view.h"
#include "game/sento/sequences/sequence_funcs.h"

// (record index).
void SES_PlayActionEndSeq_body(EeCtx* c, const SentoLayout& L) {
    u8 index = arg<u8>(c, 0);
    u32 self = L.at(c, L.SES_PlayActionEndSeq);
    SeqRec s = seq_rec(c, L, index);
    if (seq_wait_lower_first(c, s)) return;
    // The acting unit's voice entries, each in turn. The turn analysis puts
    // a voice that two steps of the action name for the same unit into both
    // entries of the pair over one data block; the action's close is the
    // last routine to look at them, so it frees both, and the block goes
    // back once, with the second.
    for (u32 n = 0; n < 2; n++) {
        s32 voice = seq_bank_voice(c, L, s.unit);
        if (voice < 0) break;
        if (!seq_bank_release(c, self, L, (u32)voice)) return;
    }

    u32 actor = s.unit;
    bool enemy_acted = sento_enemy_side(actor);
    if (enemy_acted) {
        for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
            if (!seq_on_stage(c, L, u)) continue;
            if (u != actor) {
                seq_show_status_effects(c, L, u);
                continue;
            }
            if (!seq_special_model(c, self, L, u)) seq_show_melee_weapon(c, self, L, u);
            seq_set_motion(c, self, L, u, 0);
        }
        for (u32 u = 0; u < SENTO_ENEMY0; u++) {
            if (!seq_has_model(c, L, u) || !seq_model_shown(c, self, L, u) || !seq_on_stage(c, L, u)) continue;
            seq_set_motion(c, self, L, u, seq_idle_motion(c, self, L, u));
        }
    } else {
        for (u32 u = 0; u < SENTO_ENEMY0; u++) {
            if (!seq_has_model(c, L, u)) continue;
            if (u != actor) {
                seq_show_status_effects(c, L, u);
                continue;
            }
            seq_show_melee_weapon(c, self, L, u);
            seq_set_motion(c, self, L, u, 0);
        }
        for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
            if (!seq_on_stage(c, L, u) || !seq_model_shown(c, self, L, u)) continue;
            seq_set_motion(c, self, L, u, seq_idle_motion(c, self, L, u));
        }
    }
    sento_call(c, self, L, L.SEB_ResetBgLightColor);
    seq_finish(c, L, index);
}

SENTO_STAGE_REGISTER(action_end, "the action end sequence", action_end_funcs);
