// The result sequence: its entry, dispatch, camera choice, defeat, reaction,
// analysis and wait bodies.
//
// SES_PlayResultSeq plays one step of the ordinary battle actions through
// the step kind's 16-byte kind row. Phase 0 waits out the start delay (test
// first) and then runs the thirteen start-up stages once; in the same call
// and every later one, phase 1 asks the end-condition body the kind row
// names and, once the step has ended, runs the step finish, which frees the
// record.
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/sequences/result_seq.h"

#include "game/main/core/glb_data.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/unit_access.h"

using H = SesHandlerRec;
using M = SesMotionRec;

namespace {
constexpr u32 KIND_ROW = 16, END_INDEXES = 9;
constexpr u16 NONE16 = 0xFFFF;
constexpr u32 DEFEAT_VOICE = 246, VOICE_PLAYING = 254, VOICE_DONE = 255;
// The voice pair and the enemy pair of the prepared unit sounds.
constexpr u32 ENEMY_PAIR = 2;
constexpr u32 MARKS = 32, VREK_MARK_BITS = 21;
// The defeat's mark lists: every Vrek mark bit and every pilot mark bit
// with the 255 that ends the list.
constexpr u32 VREK_LIST_BYTES = VREK_MARK_BITS + 1, PILOT_LIST_BYTES = MARKS - VREK_MARK_BITS + 1;

s32 enemy_model_kind(const ResultCall& r, u32 unit) {
    return sento_call(r.c, r.self, r.L, r.L.SES_GetEnemyModelKind, unit);
}

u8 unit_byte(const ResultCall& r, const Off& row, u32 unit) { return ld<u8>(r.c, r.L.at(r.c, row) + unit); }
void set_unit_byte(const ResultCall& r, const Off& row, u32 unit, u8 v) { st<u8>(r.c, r.L.at(r.c, row) + unit, v); }

u32 unit_model(const ResultCall& r, u32 unit) {
    s32 slot = SesUnitRec::model.get(r.c, ses_units::unit_rec(r.c, r.L, unit));
    return call<u32>(r.c, r.self, addr_of::B3D_GetModel, (u32)slot);
}
u32 sub_model(const ResultCall& r, u32 unit) {
    u32 slot = ld<u32>(r.c, r.L.at(r.c, r.L.SesUnitSubModelTbl) + 4 * unit);
    return call<u32>(r.c, r.self, addr_of::B3D_GetModel, slot);
}
// Shows or hides a model (flags bit 0); a slot without a model (0) is left
// alone rather than written through.
void set_model_shown(EeCtx* c, u32 model, bool shown) {
    if (!model) return;
    u16 f = B3DModel::flags.get(c, model);
    B3DModel::flags.set(c, model, (u16)(shown ? f | 1 : f & ~1u));
}

// The reaction motion of the acting unit: by its posture, row 2 after a
// normal defeat, row 5 after a kind-91 step, else row 8.
u16 reaction_motion(const ResultCall& r) {
    u8 posture = unit_byte(r, r.L.SesUnitPosture, r.s.unit);
    u32 row = posture == 1 ? 2 : posture == 2 ? 5 : 8;
    return seq_motion_kind(r.c, r.L, row, seq_special_model(r.c, r.self, r.L, r.s.unit));
}

float timer(const ResultCall& r) { return M::stepTimer.get(r.c, r.motion); }
void set_timer(const ResultCall& r, float t) { M::stepTimer.set(r.c, r.motion, t); }
float lower_timer(const ResultCall& r) {
    float t = fpu_sub(timer(r), seq_frame_step(r.c, r.L));
    set_timer(r, t);
    return t;
}
s32 counter(const ResultCall& r) { return M::stepCount.get(r.c, r.motion); }
void set_counter(const ResultCall& r, s32 n) { M::stepCount.set(r.c, r.motion, n); }
u32 progress(const ResultCall& r) { return M::progress.get(r.c, r.motion); }
void add_progress(const ResultCall& r, u32 bits) { M::progress.set(r.c, r.motion, progress(r) | bits); }

s32 step_result(const ResultCall& r) { return (s32)SesStepRec::word1.get(r.c, r.s.step_rec); }

// Registers a lasting status effect of the unit on itself into its slot.
void restore_effect(const ResultCall& r, const Field<u8>& slot, u32 kind) {
    u32 u = r.s.unit;
    u8 e = (u8)sento_call(r.c, r.self, r.L, r.L.SEF_FuncRgst, kind, u, u, 0u, 0u, 0u, 0xFFFFu);
    slot.set(r.c, r.motion, e);
}

// The acting unit of a kind-110 step back into view: its models shown, its
// hand models joined again, its lasting status effects registered again and
// its weapon shown, under camera 41. A unit already in view keeps camera 7.
void return_to_view(ResultCall& r) {
    u32 u = r.s.unit;
    u32 model = unit_model(r, u);
    if (model && (B3DModel::flags.get(r.c, model) & 1)) return;
    set_model_shown(r.c, model, true);
    set_model_shown(r.c, sub_model(r, u), true);
    sento_call(r.c, r.self, r.L, r.L.SES_ChangeHandModel, u, 1u);
    u8 shown = M::shown.get(r.c, r.motion);
    if ((shown & 1) && M::effect0.get(r.c, r.motion) == SEQ_NONE) restore_effect(r, M::effect0, 30);
    if ((shown & 2) && M::effect4.get(r.c, r.motion) == SEQ_NONE) restore_effect(r, M::effect4, 31);
    if ((shown & 4) && !(shown & 2) && M::effect2.get(r.c, r.motion) == SEQ_NONE) restore_effect(r, M::effect2, 32);
    if (!seq_special_model(r.c, r.self, r.L, u)) seq_show_weapon(r.c, r.self, r.L, u);
    r.camera = 41;
}

// The defeat's mark lists from the step's shown status bits: list A the
// Vrek marks (bits 0-20), list B the pilot marks (bits 21-31), each ended
// by 255, then the windows of the unit's side.
void defeat_marks(const ResultCall& r) {
    GuestFrame f(r.c, VREK_LIST_BYTES + PILOT_LIST_BYTES);
    u32 a = f.addr(0), b = f.addr(VREK_LIST_BYTES);
    u32 bits = SesStepRec::unitWord.get(r.c, r.s.step_rec), marks = r.L.at(r.c, r.L.SesStatusMarkTbl);
    u32 na = 0, nb = 0;
    for (u32 n = 0; n < MARKS; n++) {
        if (!(bits >> n & 1)) continue;
        u8 code = ld<u8>(r.c, marks + n);
        if (n < VREK_MARK_BITS) st<u8>(r.c, a + na++, code);
        else st<u8>(r.c, b + nb++, code);
    }
    st<u8>(r.c, a + na, 0xFF);
    st<u8>(r.c, b + nb, 0xFF);
    result_status_marks(r, r.s.unit, a, b);
}

// The unit knocked down at the end of a normal defeat's first phase.
void knock_down(const ResultCall& r) {
    u32 u = r.s.unit;
    if (sento_is_enemy(u)) {
        set_model_shown(r.c, unit_model(r, u), false);
        sento_call(r.c, r.self, r.L, r.L.SEF_WeaponEraseCustomVREK, u, 0u);
        set_model_shown(r.c, sub_model(r, u), false);
        sento_call(r.c, r.self, r.L, r.L.SES_ChangeHandModel, u, 2u);
        seq_set_motion(r.c, r.self, r.L, u, 0u);
    } else {
        sento_call(r.c, r.self, r.L, r.L.SES_ChangeHandModel, u, 0u);
    }
    set_unit_byte(r, r.L.SesUnitPosture, u, 1);
    u8 shown = M::shown.get(r.c, r.motion);
    auto drop = [&](const Field<u8>& slot) {
        sento_call(r.c, r.self, r.L, r.L.SEF_FuncDelete, (u32)slot.get(r.c, r.motion));
        slot.set(r.c, r.motion, SEQ_NONE);
    };
    if (M::effect0.get(r.c, r.motion) != SEQ_NONE) {
        shown &= (u8)~1u;
        drop(M::effect0);
    }
    if (M::effect4.get(r.c, r.motion) != SEQ_NONE) {
        shown &= (u8)~2u;
        drop(M::effect4);
    }
    if (shown & 4) {
        shown &= (u8)~4u;
        if (M::effect2.get(r.c, r.motion) != SEQ_NONE) drop(M::effect2);
    }
    shown &= (u8)~8u;
    M::shown.set(r.c, r.motion, shown);
    defeat_marks(r);
}

void defeat_normal(const ResultCall& r) {
    u32 u = r.s.unit, second = r.s.second;
    if (timer(r) < 6.0f && !(progress(r) & RESULT_BURST)) {
        sento_call(r.c, r.self, r.L, r.L.SES_RgstBurstEffect, u, second, 11u, 0u, 1u);
        sento_call(r.c, r.self, r.L, r.L.SES_RgstSound, 287u, 1u);
        add_progress(r, RESULT_BURST);
        sento_call(r.c, r.self, r.L, r.L.SES_RgstBlur, 3u, 0u, 0u, 0u);
    }
    s32 n = add32(counter(r), 1);
    set_counter(r, n);
    if (u < SENTO_PARTY && n == 41) sento_call(r.c, r.self, r.L, r.L.SEF_FuncRgst, 1u, u, second, 0u, 0u, 0u, 1u);
    if (timer(r) > 0.0f) return;
    if (!(unit_byte(r, r.L.SesUnitPresence, u) & 1)) knock_down(r);
    add_progress(r, RESULT_SECOND_PHASE);
    set_timer(r, 30.0f);
}

void defeat_explosion(const ResultCall& r) {
    u32 u = r.s.unit, second = r.s.second;
    if (timer(r) > 0.0f) return;
    set_unit_byte(r, r.L.SesUnitPosture, u, 3);
    s32 kind = enemy_model_kind(r, u);
    if (kind == 0) sento_call(r.c, r.self, r.L, r.L.SES_ChangeHandModel, u, 0u);
    if (kind != 2) {
        seq_set_motion(r.c, r.self, r.L, u, 3);
        set_counter(r, VOICE_DONE);
        set_timer(r, 30.0f);
        u16 enemy_no = GlbEnemySlotRec::enemyNo.get(r.c, unit_access::slot(u));
        if (enemy_no != 172 && enemy_no != 174)
            sento_call(r.c, r.self, r.L, r.L.SES_RgstExplosionEffect, u, second, 11u, 15u);
    } else {
        seq_set_motion(r.c, r.self, r.L, u, 7);
        u16 type = GlbEnemyVrekRec::parts.get(r.c, unit_access::enemy_vrek(r.c, u));
        u8 group = ld<u8>(r.c, r.L.at(r.c, r.L.SesEnemyMotionGrpTbl) + (u32)(type - 268));
        set_counter(r, ld<u8>(r.c, r.L.at(r.c, r.L.SesExplosionDelayTbl) + group));
        u32 entry = ld<u16>(r.c, r.L.at(r.c, r.L.SesDefeatTimingIdx));
        u16 frames = ld<u16>(r.c, r.L.at(r.c, r.L.SesMotionTimeTbl) + 136 * group + 4 * entry);
        float t = fpu_add((float)frames, 15.0f);
        set_timer(r, t);
        u32 span = t < 100.0f ? (u16)fpu_cvt_w(t) : 100u;
        sento_call(r.c, r.self, r.L, r.L.SES_RgstExplosionEffect, u, second, 11u, span);
    }
    add_progress(r, RESULT_SECOND_PHASE);
}

// The defeat voice 246 of the unit, when the enemy pair holds it for the
// unit: its data registered with the driver and, once that succeeded, played.
void start_voice(const ResultCall& r) {
    if (seq_bank_find(r.c, r.L, DEFEAT_VOICE, r.s.unit, ENEMY_PAIR) >= 0) seq_bank_play(r.c, r.self, r.L, DEFEAT_VOICE);
    set_counter(r, VOICE_PLAYING);
}

void defeat_second_phase(ResultCall& r) {
    if (counter(r) <= 0) start_voice(r);
    if (counter(r) == (s32)VOICE_PLAYING && !(progress(r) & RESULT_SOUND_FREED)) {
        s32 e = seq_bank_find(r.c, r.L, DEFEAT_VOICE, r.s.unit, ENEMY_PAIR);
        if (e < 0 || seq_bank_release(r.c, r.self, r.L, (u32)e)) set_counter(r, VOICE_DONE);
    }
    if (timer(r) > 0.0f) return;
    if (sento_call(r.c, r.self, r.L, r.L.SEC_JikkoIsEndCamera) != 1) return;
    r.end = counter(r) == (s32)VOICE_DONE;
}

// The end-condition body the kind row's index names in the jump table. A
// table word that is none of the seven bodies is logged once and leaves the
// step open.
void end_condition(ResultCall& r) {
    u32 to = jump_word(r.c, r.L.at(r.c, r.L.SesResultEndTbl), r.end_index);
    const SentoLayout& L = r.L;
    if (to == L.at(r.c, L.SesResultEndDefeat)) return result_end_defeat(r);
    if (to == L.at(r.c, L.SesResultEndReaction)) return result_end_reaction(r);
    if (to == L.at(r.c, L.SesResultEndLateReaction)) return result_end_late_reaction(r);
    if (to == L.at(r.c, L.SesResultEndAnalysis)) return result_end_analysis(r);
    if (to == L.at(r.c, L.SesResultEndAtOnce)) return result_end_at_once(r);
    if (to == L.at(r.c, L.SesResultEndTimer)) return result_end_timer(r);
    if (to == L.at(r.c, L.SesResultEndMotion)) return result_end_motion(r);
    static bool logged = false;
    if (!logged)
        rt_log("sento", "%s: end-condition %u leads to %08X, none of its bodies: the step stays open",
               L.SES_PlayResultSeq.name, r.end_index, to);
    logged = true;
}

// The end-condition test of phase 1, and the finish once the step has ended
// (or had ended in an earlier call and waits for its prepared sound).
void end_test(ResultCall& r) {
    if (!(progress(r) & RESULT_ENDED)) {
        if (r.end_index >= END_INDEXES) r.end = true;
        else end_condition(r);
    } else {
        r.end = true;
    }
    st<u16>(r.c, r.L.at(r.c, r.L.SesResultDmgKind), r.dmg_kind);
    st<u8>(r.c, r.L.at(r.c, r.L.SesResultDmgDelay), r.dmg_delay);
    if (r.end) result_finish(r);
}
}  // namespace

void result_status_marks(const ResultCall& r, u32 u, u32 vrek_list, u32 pilot_list) {
    if (sento_is_enemy(u)) {
        sento_call(r.c, r.self, r.L, r.L.SNTANALYSEW_SetVREKStatus, u, vrek_list);
        sento_call(r.c, r.self, r.L, r.L.SNTANALYSEW_SetCharaStatus, u, pilot_list);
    } else {
        sento_call(r.c, r.self, r.L, r.L.SNTZENEIW_SetVREKStatus, u, vrek_list);
        sento_call(r.c, r.self, r.L, r.L.SNTSTW_SetVREKStatus, u, vrek_list);
        sento_call(r.c, r.self, r.L, r.L.SNTZENEIW_SetCharaStatus, u, pilot_list);
    }
}

// (record index).
void SES_PlayResultSeq_body(EeCtx* c, const SentoLayout& L) {
    u8 index = arg<u8>(c, 0);
    ResultCall r(c, L, L.at(c, L.SES_PlayResultSeq), seq_rec(c, L, index));
    r.motion = ses_units::motion_rec(c, L, r.s.unit);
    r.kind_row = L.at(c, L.SesResultKindTbl) + KIND_ROW * ld<u8>(c, L.at(c, L.SesResultKindIdx) + r.s.kind);
    r.flags = ld<u16>(c, r.kind_row);
    r.end_index = ld<u16>(c, r.kind_row + 2);
    // The steps one and two before (the step number wraps below the table
    // as the game's index arithmetic does).
    u32 prev = seq_step_rec(c, L, (u32)r.s.step - 1), prev2 = seq_step_rec(c, L, (u32)r.s.step - 2);
    r.prev_kind = SesStepRec::kind.get(c, prev);
    r.prev2_kind = SesStepRec::kind.get(c, prev2);
    r.prev_unit = SesStepRec::unit.get(c, prev);
    r.dmg_kind = ld<u16>(c, L.at(c, L.SesResultDmgKind));
    r.dmg_delay = ld<u8>(c, L.at(c, L.SesResultDmgDelay));

    u8 phase = H::phase.get(c, r.s.rec);
    if (phase == 0) {
        M::progress.set(c, r.motion, 0);
        if (seq_wait_test_first(c, L, r.s)) return;
        result_camera_choice(r);
        result_camera_start(r);
        result_step_sound(r);
        result_effects(r);
        result_end_wait(r);
        result_unit_motion(r);
        result_hit_spark(r);
        result_windows(r);
        result_numbers(r);
        result_message(r);
        result_cures(r);
        result_placement(r);
        result_blur_shake(r);
    } else if (phase != 1) {
        return;
    }
    end_test(r);
}

// Stage 1: the camera number, from the kind row's unless camera requests,
// the kinds of the steps before or an enemy type choose otherwise; a step
// that shows the result of the previous unit's attack first returns that
// unit to its stand pose.
void result_camera_choice(ResultCall& r) {
    u16 kind = r.s.kind, p1 = r.prev_kind, p2 = r.prev2_kind;
    r.camera = ld<u16>(r.c, r.kind_row + 6);
    bool shows_previous = (r.flags & 0x0005) != 0;
    if (ld<u8>(r.c, r.L.at(r.c, r.L.SesCamSkipReq)) == 1 && (shows_previous || kind == 39 || kind == 29)) {
        r.camera = NONE16;
        return;
    }
    if (ld<u8>(r.c, r.L.at(r.c, r.L.SesPlayCtrlByte)) != 0 ||
        (!shows_previous && kind != 39 && (kind != 29 || p1 == 4 || p1 == 111 || p1 == 5))) {
        if (kind == 29 && p1 == 5) {
            r.camera = NONE16;
        } else if (kind == 110) {
            bool keep = p1 == 18 || p1 == 19 || p1 == 23 || p1 == 69 || p1 == 40 || (p1 == 29 && p2 == 4);
            if (!keep) {
                r.camera = 7;
                return_to_view(r);
            }
        } else if ((kind == 23 || kind == 45) &&
                   sento_call(r.c, r.self, r.L, r.L.SES_EnemyTypeCheck, (u32)r.s.second, 1u) == 1) {
            r.camera = 19;
        }
        return;
    }
    r.camera = p1 == 107 || p1 == 108 || p1 == 109 ? 41 : 24;
    u32 u = r.prev_unit;
    bool special = seq_special_model(r.c, r.self, r.L, u);
    if (!special) seq_show_weapon(r.c, r.self, r.L, u);
    u16 idle = ld<u16>(r.c, r.L.at(r.c, r.L.SesIdleMotionTbl) + (special ? 2 : 0));
    seq_set_motion(r.c, r.self, r.L, u, idle);
}

// Stage 2: the command camera when it is asked for, else the step camera.
void result_camera_start(ResultCall& r) {
    u32 req = r.L.at(r.c, r.L.SesCmdCameraReq);
    if (ld<u8>(r.c, req) == 1) {
        sento_call(r.c, r.self, r.L, r.L.SEC_SetCommandCamera);
        st<u8>(r.c, req, 0);
        return;
    }
    if (r.camera == NONE16) return;
    // Mode 2 aims at the side's centre (11 for a player unit, 12 for an
    // enemy); every other mode passes the step's second unit.
    u16 mode = ld<u16>(r.c, r.kind_row + 8);
    r.camera_second = mode == 2 ? (sento_enemy_side(r.s.unit) ? 12 : 11) : r.s.second;
    u8 f = SesStepRec::flags.get(r.c, r.s.step_rec);
    r.camera_flags = (u8)((f & 1) + ((f & 2) ? 2 : 0));
    sento_call(r.c, r.self, r.L, r.L.SEC_StartEnshutsuCamera, (u32)r.camera, (u32)r.s.unit, (u32)r.camera_second,
               (u32)(s32)(s16)r.s.a, (u32)r.camera_flags);
}

// The defeat (end-condition index 2): the burst and knock-down or the
// explosion, then 30 frames or more with the defeat voice.
void result_end_defeat(ResultCall& r) {
    lower_timer(r);
    s32 n = counter(r);
    if (n > 0 && n != (s32)VOICE_PLAYING && n != (s32)VOICE_DONE)
        set_counter(r, fpu_cvt_w(fpu_sub((float)n, seq_frame_step(r.c, r.L))));
    if (!(progress(r) & RESULT_SECOND_PHASE)) {
        if (M::flags.get(r.c, r.motion) & 0x80) defeat_explosion(r);
        else defeat_normal(r);
        return;
    }
    defeat_second_phase(r);
}

// The hit reaction: on the call whose timer comes to exactly 30.0 the
// reaction motion, its sound and the result display (or the spark of result
// 25000), then the rest of the timer.
void result_end_reaction(ResultCall& r) {
    float t = lower_timer(r);
    if (t > 30.0f) return;
    if (t == 30.0f) {
        u32 u = r.s.unit, second = r.s.second;
        s32 result = step_result(r);
        if (result == 25000) {
            float scale = 1.0f;
            if (sento_is_enemy(u))
                scale = fpu_div((float)GlbEnemyVrekRec::size.get(r.c, unit_access::enemy_vrek(r.c, u)), 10.0f);
            GuestFrame f(r.c, 16);
            u32 scales = f.addr(0), bytes = f.addr(12);
            for (u32 k = 0; k < 3; k++) st<float>(r.c, scales + 4 * k, scale);
            for (u32 k = 0; k < 4; k++) st<u8>(r.c, bytes + k, 0xFF);
            sento_call(r.c, r.self, r.L, r.L.SEF_FuncRgst2, 56u, u, second, 0u, scales, bytes, 0u, 0u, 1u);
            sento_call(r.c, r.self, r.L, r.L.SES_RgstSound, 317u, 1u);
            sento_call(r.c, r.self, r.L, r.L.SEF_DamageNumDisp, u, 1u, 0u, (u32)r.dmg_delay, 0u);
        } else {
            seq_set_motion(r.c, r.self, r.L, u, reaction_motion(r));
            sento_call(r.c, r.self, r.L, r.L.SES_RgstSound, 281u, 1u);
            if (result != 20000) {
                u32 given = SesStepRec::word3.get(r.c, r.s.step_rec);
                u16 kind = given == 0             ? 4
                           : (given & 0x6000)     ? 8
                           : (given & 0x18000)    ? 9
                           : (given & 0x60000)    ? 10
                                                  : r.dmg_kind;
                r.dmg_kind = kind;
                sento_call(r.c, r.self, r.L, r.L.SEF_DamageNumDisp, u, (u32)kind, 0u, 1u, 0u);
            }
        }
        u8 a = ld<u8>(r.c, r.L.at(r.c, r.L.SesInfoMsgCountA)), b = ld<u8>(r.c, r.L.at(r.c, r.L.SesInfoMsgCountB));
        if ((r.s.kind == 46 || r.s.kind == 58) && a != 0 && b != 0 && a == b) {
            GuestFrame f(r.c, 4);
            st<u32>(r.c, f.addr(0), 0);
            sento_call(r.c, r.self, r.L, r.L.INFOW_Open, 108u, f.addr(0));
            st<u8>(r.c, r.L.at(r.c, r.L.SesInfoMsgOpen), 1);
        }
    }
    r.end = t <= 0.0f;
}

// The late reaction: the reaction motion on the sixth call, the step ending
// with its timer.
void result_end_late_reaction(ResultCall& r) {
    float t = lower_timer(r);
    s32 n = add32(counter(r), 1);
    set_counter(r, n);
    if (n == 6) seq_set_motion(r.c, r.self, r.L, r.s.unit, reaction_motion(r));
    r.end = t <= 0.0f;
}

// The analysis: when the timer runs out the enemy analysis display and
// message 36 open; the step ends when the player has closed the window.
void result_end_analysis(ResultCall& r) {
    if (timer(r) > 0.0f) {
        if (lower_timer(r) > 0.0f) return;
        sento_call(r.c, r.self, r.L, r.L.SNTANALYSE_Start, (u32)r.s.unit);
        sento_call(r.c, r.self, r.L, r.L.INFOW_Open, 36u, 0u);
        return;
    }
    if (sento_call(r.c, r.self, r.L, r.L.SNTANALYSEW_IsEnd) != 1) return;
    sento_call(r.c, r.self, r.L, r.L.INFOW_Close);
    r.end = true;
}

void result_end_at_once(ResultCall& r) { r.end = true; }

void result_end_timer(ResultCall& r) { r.end = lower_timer(r) <= 0.0f; }

// The motion end: the next animations of the acting unit's motion, until it
// has played its last.
void result_end_motion(ResultCall& r) {
    r.end = sento_call(r.c, r.self, r.L, r.L.SES_NextMotionAnim, (u32)r.s.unit, 0u, 1u, 255u) == 2;
}

SENTO_STAGE_REGISTER(result_seq, "the result sequence: its entry, dispatch, camera choice, defeat, reaction, analysis and wait bodies", result_seq_funcs);
