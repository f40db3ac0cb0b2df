// The charge script's unit hide and show, light, blur, movement, node,
// motion, hit effect, camera speed, wait and end commands.
#include "game/sento/sequences/charge_operands.h"
#include "game/sento/sequences/charge_place.h"
#include "game/sento/stage/stage_access.h"

using namespace charge_ops;
using W = ChargeSeqWorkRec;

namespace {
constexpr u8 HELD_30 = 0x01, HELD_31 = 0x02, HELD_32 = 0x04;
constexpr u8 OWN_SIDE = 6;
constexpr u16 ITEM_MASK = 0x7FFF;

// ---- Hiding and showing ----

// The units of a side whose models the hide and show commands serve: the
// player units with a model, the enemies on the stage or kept in walks.
void side_units(const ScriptCall& k, bool enemies, Units& out) {
    if (enemies) {
        for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++)
            if (on_stage(k, u) || (presence(k, u) & KEEP_IN_WALKS)) out.add(u);
    } else {
        for (u32 u = 0; u < SENTO_ENEMY0; u++)
            if (unit_model(k, u) != -1) out.add(u);
    }
}
void hide_show_units(const ScriptCall& k, u8 who, bool hide, Units& out) {
    bool enemy_actor = sento_is_enemy(k.s.unit);
    if (who == 0) out.add(k.s.unit);
    else if (hide && who == OWN_SIDE) side_units(k, enemy_actor, out);
    else if (!charge_values(k).whole_side) out.add(k.s.second);
    else side_units(k, !enemy_actor, out);
}

void hide_unit(const ScriptCall& k, u32 n, bool actor_alone) {
    u32 erase = actor_alone && (work_flags(k) & W::WEAPON_SHOWN) ? 1 : 0;
    charge_place::hide_unit(k.c, k.self, k.L, n, erase);
}

void show_unit(const ScriptCall& k, u32 n, bool actor_alone) {
    EeCtx* c = k.c;
    charge_place::show_unit(c, k.self, k.L, n, true);
    // n may be a single target's byte that names no unit: its side is read
    // off the number (6 and above the enemies'); only 0-10 have records.
    bool enemy = sento_enemy_side(n);
    s32 model_kind = enemy ? sento_call(c, k.self, k.L, k.L.SES_GetEnemyModelKind, n) : 0;
    if (actor_alone && (work_flags(k) & W::WEAPON_SHOWN)) {
        u16 weapon = SentoKekkaRec::id2.get(c, k.kekka);
        if (sento_call(c, k.self, k.L, k.L.SES_WeaponKindCheck, (u32)weapon) == 1)
            sento_call(c, k.self, k.L, k.L.SEF_WeaponDispChange, n,
                       (u32)GlbItemRec::index.get(c, GlbItemRec::at(weapon & ITEM_MASK)), 1u, 1u, 1u);
    } else if (!(enemy && model_kind == 2)) {
        u16 held = seq_held_weapon(c, n);
        if (held != 0xFFFF)
            sento_call(c, k.self, k.L, k.L.SEF_WeaponDispChange, n,
                       (u32)GlbItemRec::index.get(c, GlbItemRec::at(held)), 1u, 0u, 1u);
    }
    u8 p = presence(k, n);
    if (!enemy) {
        sento_call(c, k.self, k.L, k.L.SES_ChangeHandModel, n, (p & OFF_STAGE) ? 0u : 1u);
    } else if (!(p & OFF_STAGE) || model_kind != 0) {
        sento_call(c, k.self, k.L, k.L.SES_ChangeHandModel, n, 1u);
    } else if (p & KEEP_IN_WALKS) {
        sento_call(c, k.self, k.L, k.L.SES_ChangeHandModel, n, 0u);
    }
    u32 m = ses_units::motion_rec(c, k.L, n);
    u8 held = SesMotionRec::shown.get(c, m);
    auto lasting = [&](u32 kind) {
        return (u8)sento_call(c, k.self, k.L, k.L.SEF_FuncRgst, kind, n, n, 0u, 0u, 0u, 0xFFFFu);
    };
    if (held & HELD_30) SesMotionRec::effect0.set(c, m, lasting(30));
    if (held & HELD_31) SesMotionRec::effect4.set(c, m, lasting(31));
    if ((held & HELD_32) && !(held & HELD_31)) SesMotionRec::effect2.set(c, m, lasting(32));
}

// ---- Lights ----

struct Fade {
    const Field<u8>& saved;
    const Field<float>& now;
    const Field<float>& step;
    const Field<float>& frames;
};
constexpr Fade MODEL_FADE{W::modelLightSaved, W::modelLight, W::modelLightStep, W::modelLightFrames};
constexpr Fade BG_FADE{W::bgLightSaved, W::bgLight, W::bgLightStep, W::bgLightFrames};

// A fade from the light's present colour to `to` over n frames; the frame
// end moves it on. Over 0 frames the light keeps its colour (the frame
// count stays 0, so the steps are never applied).
void start_fade(const ScriptCall& k, const Fade& f, const Off& get_row, const u8 to[4], u8 n) {
    EeCtx* c = k.c;
    u32 w = work(k);
    u32 colour = (u32)sento_call(c, k.self, k.L, get_row);
    float frames = (float)n;
    for (u32 i = 0; i < 4; i++) {
        float now = (float)((colour >> (8 * i)) & 0xFF);
        f.now.set(c, w, i, now);
        f.step.set(c, w, i, fpu_div(fpu_sub((float)to[i], now), frames));
    }
    f.frames.set(c, w, frames);
}
void fade_to(ScriptCall& k, const Fade& f, const Off& get_row) {
    u8 to[4];
    for (u8& v : to) v = k.operand();
    u8 n = k.operand();
    start_fade(k, f, get_row, to, n);
}
void fade_back(ScriptCall& k, const Fade& f, const Off& get_row) {
    u8 n = k.operand();
    u8 to[4];
    for (u32 i = 0; i < 4; i++) to[i] = f.saved.get(k.c, work(k), i);
    start_fade(k, f, get_row, to, n);
}

// ---- Units of the movement, node and motion commands ----

// MoveUnits and NodeDisp: the actor, the target or the opposing side.
void moved_units(const ScriptCall& k, u8 who, Units& out) {
    if (who == 0) out.add(k.s.unit);
    else if (!charge_values(k).whole_side) out.add(k.s.second);
    else opposing_side(k, out);
}
// The motion commands: an enemy actor stands for its single target.
void motion_units(const ScriptCall& k, u8 who, Units& out) {
    if (who == 0) out.add(k.s.unit);
    else if (!charge_values(k).whole_side) out.add(sento_is_enemy(k.s.unit) ? k.s.unit : k.s.second);
    else opposing_side(k, out);
}
void set_hold(const ScriptCall& k, u32 unit, bool hold) { W::hold.set(k.c, work(k), unit, hold ? 1 : 0); }
}  // namespace

// HideUnits (who): the units off the stage with their weapons, hand models
// and lasting-status effects (the state bits stay for ShowUnits).
void charge_cmd_hide_units(ScriptCall& k) {
    u8 who = k.operand();
    Units units;
    hide_show_units(k, who, true, units);
    for (u32 i = 0; i < units.n; i++) hide_unit(k, units.u[i], who == 0);
}
// ShowUnits (who): the units back with their weapon display, hand models
// and lasting-status effects registered anew.
void charge_cmd_show_units(ScriptCall& k) {
    u8 who = k.operand();
    Units units;
    hide_show_units(k, who, false, units);
    for (u32 i = 0; i < units.n; i++) show_unit(k, units.u[i], who == 0);
}

// SetModelLight (R, G, B, A).
void charge_cmd_set_model_light(ScriptCall& k) {
    u32 r = k.operand(), g = k.operand(), b = k.operand(), a = k.operand();
    sento_call(k.c, k.self, k.L, k.L.SEB_SetModelLightColor, r, g, b, a);
}
// FadeModelLight (R, G, B, A, frames).
void charge_cmd_fade_model_light(ScriptCall& k) { fade_to(k, MODEL_FADE, k.L.SEB_GetModelLightColor); }
// RestoreModelLight (frames): back to the colour saved by Setup.
void charge_cmd_restore_model_light(ScriptCall& k) { fade_back(k, MODEL_FADE, k.L.SEB_GetModelLightColor); }
// FadeBgLight (R, G, B, A, frames).
void charge_cmd_fade_bg_light(ScriptCall& k) { fade_to(k, BG_FADE, k.L.SEB_GetBgLightColor); }
// RestoreBgLight (frames).
void charge_cmd_restore_bg_light(ScriptCall& k) { fade_back(k, BG_FADE, k.L.SEB_GetBgLightColor); }

// BlurStart (preset).
void charge_cmd_blur_start(ScriptCall& k) { call(k.c, k.self, addr_of::SWEF_BlurStart, (u32)k.operand()); }
// BlurStop (mode): retried each frame until a blur was stopped. The blur
// layer refuses every mode from 3 on, so such a mode would hold the script
// for ever: it is given once and the script goes on.
void charge_cmd_blur_stop(ScriptCall& k) {
    constexpr u8 MODES = 3;
    u8 mode = k.operand();
    u32 stopped = call<u32>(k.c, k.self, addr_of::SWEF_BlurStop, (u32)mode);
    if (stopped != 0) return;
    if (mode >= MODES) {
        static bool logged = false;
        if (!logged) rt_log("sento", "the charge sequence's BlurStop has no end mode %u: the script goes on", mode);
        logged = true;
        return;
    }
    k.retry();
}

// MoveUnits (who, dx, dy, dz, frames): each unit takes the lowest free
// movement slot; z goes toward the other side. A unit finding all 11 slots
// taken does not move; 0 frames move the whole way in one frame.
void charge_cmd_move_units(ScriptCall& k) {
    u8 who = k.operand();
    float dx = (float)k.operand(), dy = (float)k.operand(), dz = (float)k.operand();
    u8 n = k.operand();
    EeCtx* c = k.c;
    float frames = n == 0 ? 1.0f : (float)n;
    bool player_actor = charge_values(k).friend_side;
    Units units;
    moved_units(k, who, units);
    u32 w = work(k);
    for (u32 i = 0; i < units.n; i++) {
        u32 u = units.u[i];
        u32 slot = 0;
        while (slot < SENTO_UNITS && W::moveUnit.get(c, w, slot) != SEQ_NONE) slot++;
        if (slot == SENTO_UNITS) {
            static bool logged = false;
            if (!logged) rt_log("sento", "the charge sequence's MoveUnits found no free slot for unit %u", u);
            logged = true;
            continue;
        }
        float s = who == 0 ? (player_actor ? 1.0f : -1.0f) : (player_actor ? -1.0f : 1.0f);
        W::moveStep.set(c, w, 3 * slot + 0, fpu_div(dx, frames));
        W::moveStep.set(c, w, 3 * slot + 1, fpu_div(dy, frames));
        W::moveStep.set(c, w, 3 * slot + 2, fpu_div(fpu_mul(s, dz), frames));
        W::moveFrames.set(c, w, slot, frames);
        W::moveUnit.set(c, w, slot, (u8)u);
    }
}

// HitEffect (unused, p, q, r, s): the hit presentation of the action's
// weapon on the actor's target.
void charge_cmd_hit_effect(ScriptCall& k) {
    k.operand();
    u32 p = k.operand(), q = k.operand(), r = k.operand(), s = k.operand();
    sento_call(k.c, k.self, k.L, k.L.SES_RgstWeaponHitEffect, p, (u32)k.s.unit,
               (u32)SentoKekkaRec::id2.get(k.c, k.kekka), q, r, s);
}

// CameraSpeed (flags, code): 0.5 for code 50, else 1.0 (the game sets no
// speed for codes other than 100 and 50); bit 0 keeps it, bit 1 sets the
// camera animation's speed.
void charge_cmd_camera_speed(ScriptCall& k) {
    u8 flags = k.operand(), code = k.operand();
    float speed = code == 50 ? 0.5f : 1.0f;
    if (flags & 1) st<float>(k.c, k.L.at(k.c, k.L.ChargeSeqCameraSpeed), speed);
    if (flags & 2) sento_call(k.c, k.self, k.L, k.L.SEC_SetCameraAnimSpeed, speed);
}

// NodeDisp (who, show, node).
void charge_cmd_node_disp(ScriptCall& k) {
    u8 who = k.operand();
    u32 show = k.operand(), node = k.operand();
    Units units;
    moved_units(k, who, units);
    for (u32 i = 0; i < units.n; i++)
        call(k.c, k.self, dll_main_calls.B3D_ModelSetNodeDisp, (u32)unit_model(k, units.u[i]), node, show);
}

// MotionActive (who, value): 1 pauses the units' motions and holds them.
void charge_cmd_motion_active(ScriptCall& k) {
    u8 who = k.operand(), value = k.operand();
    Units units;
    motion_units(k, who, units);
    for (u32 i = 0; i < units.n; i++) {
        sento_call(k.c, k.self, k.L, k.L.SES_SetMotionActive, (u32)units.u[i], (u32)value);
        set_hold(k, units.u[i], value == 1);
    }
}

// PlayMotion (who, a, b, c, d, hold): the hold flag set is the actor's.
void charge_cmd_play_motion(ScriptCall& k) {
    u8 who = k.operand();
    u32 a = k.operand(), b = k.operand(), cc = k.operand(), d = k.operand();
    u8 hold = k.operand();
    Units units;
    motion_units(k, who, units);
    for (u32 i = 0; i < units.n; i++) {
        sento_call(k.c, k.self, k.L, k.L.SES_PlayMotionAnim, (u32)units.u[i], a, b, cc, d);
        set_hold(k, k.s.unit, hold != 0);
    }
}

// NextMotion (who): waits (retried each frame) while a unit's animation
// still plays; never moves a unit on to another animation.
void charge_cmd_next_motion(ScriptCall& k) {
    u8 who = k.operand();
    Units units;
    motion_units(k, who, units);
    for (u32 i = 0; i < units.n; i++)
        if (sento_call(k.c, k.self, k.L, k.L.SES_NextMotionAnim, (u32)units.u[i], 1u, 0u, 0u) == 0) return k.retry();
}

// Wait (frames).
void charge_cmd_wait(ScriptCall& k) {
    u8 frames = k.operand();
    st<float>(k.c, k.L.at(k.c, k.L.*k.d.wait), (float)frames);
}

// End.
void charge_cmd_end(ScriptCall& k) { k.end = true; }
