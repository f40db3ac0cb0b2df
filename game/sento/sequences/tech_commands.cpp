// The technique sequence's effect, camera, sound, light, blur and damage
// display commands and its light fades.
#include "game/sento/sento_records.h"
#include "game/sento/sequences/tech_commands.h"
#include "game/sento/stage/stage_access.h"

using T = TechSeqLightRec;
using K = SentoKekkaRec;

namespace {
constexpr u8 SIDE_PLAYER = 11, SIDE_ENEMY = 12;
constexpr u32 MARK_MISS = 10000, MARK_20000 = 20000;
constexpr u32 DISP_MISS = 4, DISP_20000 = 2, DISP_STATE = 1, DISP_NUMBER = 0x4000, DISP_PLAIN = 0;

u32 light(const ScriptCall& k) { return k.L.at(k.c, k.L.TechSeqLight); }
u8 side_code(u32 u) { return sento_enemy_side(u) ? SIDE_ENEMY : SIDE_PLAYER; }

// One light's fade fields: the saved colour, the components, their change
// and the frames left, with the light's colour functions and constants.
struct Light {
    const Field<u8>& saved;
    const Field<float>& cur;
    const Field<float>& step;
    const Field<float>& frames;
    const Off SentoLayout::*get;
    const Off SentoLayout::*set;
    const Off SentoLayout::*factor;
    const Off SentoLayout::*decrement;
};
const Light MODEL_LIGHT{T::modelSaved,          T::model,
                        T::modelStep,           T::modelFrames,
                        &SentoLayout::SEB_GetModelLightColor, &SentoLayout::SEB_SetModelLightColor,
                        &SentoLayout::TechSeqModelFadeFactor, &SentoLayout::TechSeqModelFadeStep};
const Light BG_LIGHT{T::bgSaved,          T::bg,
                     T::bgStep,           T::bgFrames,
                     &SentoLayout::SEB_GetBgLightColor, &SentoLayout::SEB_SetBgLightColor,
                     &SentoLayout::TechSeqBgFadeFactor, &SentoLayout::TechSeqBgFadeStep};

// Starts a fade of n frames from the light's colour now to the target.
void fade_to(ScriptCall& k, const Light& l, const u8 (&target)[4], u8 n) {
    u32 col = sento_call<u32>(k.c, k.self, k.L, k.L.*l.get);
    u32 r = light(k);
    float frames = (float)n;
    st<float>(k.c, r + l.frames.off, frames);
    for (u32 i = 0; i < 4; i++) {
        s32 from = (s32)((col >> (8 * i)) & 0xFF);
        st<float>(k.c, r + l.cur.off + 4 * i, (float)from);
        st<float>(k.c, r + l.step.off + 4 * i, fpu_div((float)(target[i] - from), frames));
    }
}
void fade_command(ScriptCall& k, const Light& l) {
    u8 target[4];
    for (u8& t : target) t = k.operand();
    fade_to(k, l, target, k.operand());
}
void restore_command(ScriptCall& k, const Light& l) {
    u8 n = k.operand();
    u8 target[4];
    for (u32 i = 0; i < 4; i++) target[i] = ld<u8>(k.c, light(k) + l.saved.off + i);
    fade_to(k, l, target, n);
}
void save(ScriptCall& k, const Light& l) {
    u32 col = sento_call<u32>(k.c, k.self, k.L, k.L.*l.get);
    for (u32 i = 0; i < 4; i++) st<u8>(k.c, light(k) + l.saved.off + i, (u8)(col >> (8 * i)));
}
// One step of a running fade: each component goes on by its change x the
// factor, the light takes them (truncated, modulo 256), the frames left go
// down by the decrement.
void fade_step(ScriptCall& k, const Light& l) {
    u32 r = light(k);
    float left = ld<float>(k.c, r + l.frames.off);
    if (!(left > 0.0f)) return;
    float factor = ld<float>(k.c, k.L.at(k.c, k.L.*l.factor));
    u32 v[4];
    for (u32 i = 0; i < 4; i++) {
        u32 at = r + l.cur.off + 4 * i;
        float x = fpu_add(ld<float>(k.c, at), fpu_mul(ld<float>(k.c, r + l.step.off + 4 * i), factor));
        st<float>(k.c, at, x);
    }
    for (u32 i = 0; i < 4; i++) v[i] = (u32)fpu_cvt_w(ld<float>(k.c, r + l.cur.off + 4 * i)) & 0xFF;
    sento_call(k.c, k.self, k.L, k.L.*l.set, v[0], v[1], v[2], v[3]);
    st<float>(k.c, r + l.frames.off, fpu_sub(left, ld<float>(k.c, k.L.at(k.c, k.L.*l.decrement))));
}

// The number shown for an amount of a unit: the markers and the state-2
// units show their word, anything else the number.
bool marker_kind(ScriptCall& k, u32 u, u32 d, u32& kind) {
    if (d == MARK_MISS) kind = DISP_MISS;
    else if (d == MARK_20000) kind = DISP_20000;
    else if (ld<u8>(k.c, k.L.at(k.c, k.L.SesUnitDmgState) + u) == 2) kind = DISP_STATE;
    else return false;
    return true;
}
void damage_num(ScriptCall& k, u32 u, u32 kind, u32 number, u32 start) {
    sento_call(k.c, k.self, k.L, k.L.SEF_DamageNumDisp, u, kind, (u32)(s32)(s16)number, start, 0u);
}
void hp_window(ScriptCall& k, u32 kekka, u32 u) {
    u32 hp = K::hp_at(kekka, u, 0);
    if (sento_enemy_side(u))
        sento_call(k.c, k.self, k.L, k.L.SNTANALYSEW_SetEnemyHP, u, ld<u32>(k.c, hp));
    else
        sento_call(k.c, k.self, k.L, k.L.SNTZENEIW_ChangeHP, u, (u32)(s32)ld<s16>(k.c, hp));
}
bool plain_code(ScriptCall& k, u32 kekka, u32 u) {
    u8 code = ld<u8>(k.c, K::outcome_at(kekka, u, 0));
    return code == 14 || code == 19;
}
}  // namespace

// Effect (who, kind, A, B, step): effects on the actor, the second unit or
// the second unit's side (A the first unit's start frame, step the stagger).
void tech_cmd_effect(ScriptCall& k) {
    u8 who = k.operand();
    u32 kind = k.operand();
    u8 a = k.operand(), b = k.operand(), step = k.operand();
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    u32 actor = k.s.unit, target = k.s.second;
    auto rgst = [&](u32 u, u32 second, u32 start) {
        sento_call(c, k.self, L, L.SEF_FuncRgst, kind, u, second, 0u, 0u, start, (u32)b);
    };
    if (who == 0) return rgst(actor, actor, a);
    if (!tech_whole_side(k)) {
        if (kind == 6) return (void)sento_call(c, k.self, L, L.SES_RgstBurstEffect, target, actor, 6u, (u32)step, (u32)b);
        return rgst(target, actor, a);
    }
    if (kind == 7) return (void)sento_call(c, k.self, L, L.SES_RgstMultiHitEffect, actor, target, 7u, (u32)a, (u32)b);
    if (kind == 66) return rgst(target, actor, a);
    u8 s = a;
    tech_side_walk(k, sento_enemy_side(target), who == 2, [&](u32 u) {
        if (kind == 6) sento_call(c, k.self, L, L.SES_RgstBurstEffect, u, u, 6u, (u32)s, (u32)b);
        else rgst(u, u, s);
        s = (u8)(s + step);
    });
}

// Camera (who, kind): the actor's camera on the second unit (who 0), on the
// second unit or its side (1), on the actor's own side (3); else none.
void tech_cmd_camera(ScriptCall& k) {
    u8 who = k.operand(), kind = k.operand();
    u32 id = (u32)(s32)(s16)k.s.a, actor = k.s.unit, target = k.s.second;
    auto start = [&](u32 u, u32 second) {
        sento_call(k.c, k.self, k.L, k.L.SEC_StartEnshutsuCamera, (u32)kind, u, second, id, 0u);
    };
    if (who == 0) start(actor, target);
    else if (who == 1) start(target, tech_whole_side(k) ? side_code(target) : target);
    else if (who == 3) start(actor, side_code(actor));
}

// Sound (two bytes not read): plays the actor's prepared voice, the first of
// the voice pair's entries that holds one; while its data cannot be
// registered the command runs again next frame.
void tech_cmd_sound(ScriptCall& k) {
    k.operand();
    k.operand();
    s32 e = seq_bank_voice(k.c, k.L, k.s.unit);
    if (e < 0) return;
    s32 n = SesSoundSlot::sound.get(k.c, k.L.at(k.c, k.L.SesSoundSlot) + SesSoundSlot::SIZE * (u32)e);
    if (!seq_bank_play(k.c, k.self, k.L, (u32)n)) return k.retry();
}

// SetModelLight (r, g, b, a): at once; a running fade goes on over it.
void tech_cmd_set_model_light(ScriptCall& k) {
    u32 v[4];
    for (u32& x : v) x = k.operand();
    sento_call(k.c, k.self, k.L, k.L.SEB_SetModelLightColor, v[0], v[1], v[2], v[3]);
}
// FadeModelLight and FadeBgLight (r, g, b, a, frames); RestoreModelLight
// and RestoreBgLight (frames) fade back to the colours Setup saved.
void tech_cmd_fade_model_light(ScriptCall& k) { fade_command(k, MODEL_LIGHT); }
void tech_cmd_restore_model_light(ScriptCall& k) { restore_command(k, MODEL_LIGHT); }
void tech_cmd_fade_bg_light(ScriptCall& k) { fade_command(k, BG_LIGHT); }
void tech_cmd_restore_bg_light(ScriptCall& k) { restore_command(k, BG_LIGHT); }

// BlurStart (preset).
void tech_cmd_blur_start(ScriptCall& k) {
    u8 preset = k.operand();
    call(k.c, k.self, addr_of::SWEF_BlurStart, (u32)preset);
}
// BlurStop (mode): holds the script until a running blur was stopped. A
// mode of 3 or more can never stop one: the script goes on instead of
// waiting for ever.
void tech_cmd_blur_stop(ScriptCall& k) {
    u8 mode = k.operand();
    if (call<s32>(k.c, k.self, addr_of::SWEF_BlurStop, (u32)mode) != 0) return;
    if (mode < 3) return k.retry();
    static bool logged = false;
    if (!logged) rt_log("sento", "the technique sequence: BlurStop mode %u stops no blur: the script goes on", mode);
    logged = true;
}

// ApplyDamage (who, step): the actor's own number (who 0), or the second
// unit's or its side's numbers (staggered by step) with their HP windows,
// and the damage message of what was shown.
void tech_cmd_apply_damage(ScriptCall& k) {
    u8 who = k.operand(), step = k.operand();
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    u32 kekka = L.at(c, L.SentoKekkaTbl) + K::SIZE * ld<u8>(c, L.at(c, L.TechSeqKekkaIdx));
    s32 total = 0, count = 0;
    u32 kind = 0;
    if (who == 0) {
        u32 u = k.s.unit, d = SesStepRec::word1.get(c, k.s.step_rec);
        if (marker_kind(k, u, d, kind)) damage_num(k, u, kind, 0, 0);
        else damage_num(k, u, DISP_NUMBER, d, 0);
        return;
    }
    u32 target = k.s.second;
    if (!tech_whole_side(k)) {
        u32 d = ld<u32>(c, K::amount_at(kekka, target, 0));
        if (marker_kind(k, target, d, kind)) {
            damage_num(k, target, kind, 0, 0);
        } else {
            damage_num(k, target, plain_code(k, kekka, target) ? DISP_PLAIN : DISP_NUMBER, d, 0);
            total = (s32)d;
            count = 1;
        }
        hp_window(k, kekka, target);
    } else {
        u8 s = 0;
        tech_side_walk(k, sento_enemy_side(target), who == 2, [&](u32 u) {
            u32 d = ld<u32>(c, K::amount_at(kekka, u, 0));
            if (marker_kind(k, u, d, kind)) {
                damage_num(k, u, kind, 0, s);
            } else {
                if (plain_code(k, kekka, u)) damage_num(k, u, DISP_PLAIN, d, 0);
                else damage_num(k, u, DISP_NUMBER, d, s);
                total = add32(total, (s32)d);
                count++;
            }
            hp_window(k, kekka, u);
            s = (u8)(s + step);
        });
    }
    if (count == 0) return;
    sento_call(c, k.self, L, L.INFOW_Open, (u32)-1, 0u);
    sento_call(c, k.self, L, L.INFOW_SetDamageMessage, count == 1 ? 0u : 1u,
               (u32)(count == 1 ? total : div_q(c, total, count)));
}

// Setup's saving of the two lights' colours; no fade runs afterwards.
void tech_light_save(ScriptCall& k) {
    u32 r = light(k);
    T::state.set(k.c, r, 0);
    T::modelFrames.set(k.c, r, 0.0f);
    T::bgFrames.set(k.c, r, 0.0f);
    save(k, MODEL_LIGHT);
    save(k, BG_LIGHT);
}
// Every call's fade step: the model light's, then the stage light's.
void tech_light_step(ScriptCall& k) {
    fade_step(k, MODEL_LIGHT);
    fade_step(k, BG_LIGHT);
}
