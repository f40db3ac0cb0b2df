// The charge end sequence: the routine that closes a charge attack after
// the charge sequence has played it. In every call it steps the stage
// light's fade back to the colour saved at the charge's start (charge types
// 6 and 12) and deletes the effect the charge kept; once its start delay
// (in whole frames) has run out and the charge's sound has ended (its data
// given back), it shows the acting unit's melee weapon, returns the units
// to their stand and idle motions, asks for the lasting status effects to
// be shown again, marks the charges 35, 36 and 39 as used by the acting
// side and frees its record, all in one call.
#include "game/main/core/glb_data.h"
#include "game/sento/sequences/charge_commands.h"
#include "game/sento/sequences/seq_view.h"
#include "game/sento/sequences/sequence_funcs.h"

namespace {
using W = ChargeSeqWorkRec;
using M = SesMotionRec;
constexpr u8 FADE_STARTED = 0x10;
constexpr float FADE_FRAMES = 10.0f;
constexpr u32 FIRST_MAPPED = 49;  // enemy charges from 49 stand for a player charge's index

// The fade of the stage light back to the colour saved at the charge's
// start: started once (10 frames) for the charge types 6 and 12, stepped by
// the frame step in every call while frames are left.
void fade_light(EeCtx* c, u32 self, const SentoLayout& L, u32 w, u8 type) {
    u8 flags = W::flags.get(c, w);
    if ((type == 12 || type == 6) && !(flags & FADE_STARTED)) {
        u32 colour = sento_call<u32>(c, self, L, L.SEB_GetBgLightColor);
        for (u32 k = 0; k < 4; k++) {
            float now = (float)((colour >> (8 * k)) & 0xFF);
            W::bgLight.set(c, w, k, now);
            W::bgLightStep.set(c, w, k, fpu_div(fpu_sub((float)W::bgLightSaved.get(c, w, k), now), FADE_FRAMES));
        }
        W::bgLightFrames.set(c, w, FADE_FRAMES);
        flags |= FADE_STARTED;
        W::flags.set(c, w, flags);
    }
    if (!(flags & FADE_STARTED) || !(W::bgLightFrames.get(c, w) > 0.0f)) return;
    float step = seq_frame_step(c, L);
    u32 rgba[4];
    for (u32 k = 0; k < 4; k++) {
        float v = fpu_add(W::bgLight.get(c, w, k), fpu_mul(W::bgLightStep.get(c, w, k), step));
        W::bgLight.set(c, w, k, v);
        rgba[k] = (u32)fpu_cvt_w(v) & 0xFF;
    }
    sento_call(c, self, L, L.SEB_SetBgLightColor, rgba[0], rgba[1], rgba[2], rgba[3]);
    W::bgLightFrames.set(c, w, fpu_sub(W::bgLightFrames.get(c, w), step));
}

// The charge's own sound number for the acting unit (-1 none).
s32 charge_sound(EeCtx* c, const SentoLayout& L, u32 actor, u32 charge) {
    bool enemy = sento_enemy_side(actor);
    u32 i = charge;
    if (enemy && charge >= FIRST_MAPPED) i = ld<u8>(c, L.at(c, L.SesChargeIdMap) + charge - FIRST_MAPPED);
    return ld<s16>(c, L.at(c, enemy ? L.SesChargeVoiceTblEnemy : L.SesChargeVoiceTbl) + 2 * i);
}

// The effect rule of the party units when an enemy charged: effect 32 counts
// only while its effect slot is in use.
void show_party_status_effects(EeCtx* c, const SentoLayout& L, u32 u) {
    u32 m = ses_units::motion_rec(c, L, u);
    u8 b = M::shown.get(c, m);
    if ((b & 1) || (b & 2) || ((b & 4) && M::effect2.get(c, m) != SEQ_NONE)) M::shown.set(c, m, (u8)(b | 0x80));
}

// The acting unit: its melee weapon shown again where the charge showed one
// (or for type 6), not on an enemy of the special model class; its stand
// motion unless the charge ends in a counter or a motion of its own, or the
// unit is off the stage (presence bit 0), as the charge's Finish decides it.
// A stand motion given here is flagged in the charge's per-unit motion
// flags, as Finish flags the one it gives.
void acting_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 u, u32 charge, u8 type, u8 flags) {
    bool enemy = sento_enemy_side(u);
    if (seq_model_shown(c, self, L, u) && ((flags & W::WEAPON_SHOWN) || type == 6) &&
        (!enemy || !seq_special_model(c, self, L, u)))
        seq_show_melee_weapon(c, self, L, u);
    if (sento_call(c, self, L, L.SentoNaibu_ChargeHangekiChk, charge) != 0) return;
    if (charge == 8 || charge == 10 || charge == 12 || charge == 15 || charge == 91) return;
    if (ld<u8>(c, L.at(c, L.SesUnitPresence) + u) & 1) return;
    seq_set_motion(c, self, L, u, 0);
    st<u8>(c, L.at(c, L.SesActionUnitFlags) + u, 1);
}

void units(EeCtx* c, u32 self, const SentoLayout& L, u32 actor, u32 charge, u8 type, u8 flags) {
    if (sento_enemy_side(actor)) {
        for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
            if (!seq_on_stage(c, L, u)) continue;
            if (u == actor) acting_unit(c, self, L, u, charge, type, flags);
            else seq_show_status_effects(c, L, u);
        }
        for (u32 u = 0; u < SENTO_ENEMY0; u++) {
            if (!seq_has_model(c, L, u)) continue;
            if (seq_model_shown(c, self, L, u) && seq_on_stage(c, L, u))
                seq_set_motion(c, self, L, u, seq_idle_motion(c, self, L, u));
            show_party_status_effects(c, L, u);
        }
        return;
    }
    for (u32 u = 0; u < SENTO_ENEMY0; u++) {
        if (!seq_has_model(c, L, u)) continue;
        if (u == actor) acting_unit(c, self, L, u, charge, type, flags);
        else seq_show_status_effects(c, L, u);
    }
    for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
        if (!seq_on_stage(c, L, u)) continue;
        if (seq_model_shown(c, self, L, u)) seq_set_motion(c, self, L, u, seq_idle_motion(c, self, L, u));
        seq_show_status_effects(c, L, u);
    }
}
}  // namespace

// (record index).
void SES_PlayChargeEndSeq_body(EeCtx* c, const SentoLayout& L) {
    u8 index = arg<u8>(c, 0);
    u32 self = L.at(c, L.SES_PlayChargeEndSeq);
    SeqRec s = seq_rec(c, L, index);
    u32 actor = s.unit, charge = s.a & 0xFF;
    u8 type = GlbChargeRec::chargeKind.get(c, GlbChargeRec::at(charge));
    u32 w = L.at(c, L.ChargeSeqWork);

    fade_light(c, self, L, w, type);
    u8 kept = W::effectSlot.get(c, w);
    if (kept != SEQ_NONE) {
        sento_call(c, self, L, L.SEF_FuncDelete, (u32)kept);
        W::effectSlot.set(c, w, SEQ_NONE);
    }
    if (seq_wait_lower_first(c, s)) return;

    // The charge's sound, kept by the data load for the acting unit: waited
    // for and given back. One the data load did not keep is no sound to
    // wait for (logged once), as the charge script's Sound command treats it.
    s32 sound = charge_sound(c, L, actor, charge);
    if (sound != -1) {
        s32 entry = seq_bank_find(c, L, sound, actor, 0);
        if (entry >= 0) {
            if (!seq_bank_release(c, self, L, (u32)entry)) return;
        } else {
            static bool logged = false;
            if (!logged)
                rt_log("sento", "%s: charge %u's sound %d is not kept for unit %u: no sound to wait for",
                       L.SES_PlayChargeEndSeq.name, charge, sound, actor);
            logged = true;
        }
    }

    bool used_mark = charge == 35 || charge == 36 || charge == 39;
    if (type <= 11 && !used_mark) units(c, self, L, actor, charge, type, W::flags.get(c, w));
    if (used_mark) {
        u32 marks = L.at(c, L.SesChargeUseMarks) + (sento_enemy_side(actor) ? 1 : 0);
        st<u8>(c, marks, (u8)(ld<u8>(c, marks) | (charge == 35 ? 1 : charge == 36 ? 2 : 4)));
    }
    seq_finish(c, L, index);
}

SENTO_STAGE_REGISTER(charge_end, "the charge end sequence", charge_end_funcs);
