// The charge sequence: its script interpreter, frame end and finish (the
// commands Setup, Finish and UnitMotion are in charge_setup.cpp).
#include "game/main/core/glb_data.h"
#include "game/sento/sequences/charge_place.h"
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/stage/stage_access.h"

using W = ChargeSeqWorkRec;

const ScriptDialect charge_dialect{"the charge sequence", &SentoLayout::SesActionParam, &SentoLayout::SesActionValueA,
                                   &SentoLayout::SesActionValueB, &SentoLayout::SesFrameStep, &SentoLayout::SesFrameStep,
                                   25, true};

namespace {
// The 25 command bodies by their label, in the order of their code.
struct ChargeBody {
    const Off SentoLayout::*label;
    void (*run)(ScriptCall& k);
};
constexpr ChargeBody BODIES[] = {
    {&SentoLayout::ChargeSeqCmdSetup, charge_cmd_setup},
    {&SentoLayout::ChargeSeqCmdFinish, charge_cmd_finish},
    {&SentoLayout::ChargeSeqCmdUnitMotion, charge_cmd_unit_motion},
    {&SentoLayout::ChargeSeqCmdEffect, charge_cmd_effect},
    {&SentoLayout::ChargeSeqCmdCamera, charge_cmd_camera},
    {&SentoLayout::ChargeSeqCmdHideUnits, charge_cmd_hide_units},
    {&SentoLayout::ChargeSeqCmdShowUnits, charge_cmd_show_units},
    {&SentoLayout::ChargeSeqCmdSound, charge_cmd_sound},
    {&SentoLayout::ChargeSeqCmdSetModelLight, charge_cmd_set_model_light},
    {&SentoLayout::ChargeSeqCmdFadeModelLight, charge_cmd_fade_model_light},
    {&SentoLayout::ChargeSeqCmdRestoreModelLight, charge_cmd_restore_model_light},
    {&SentoLayout::ChargeSeqCmdFadeBgLight, charge_cmd_fade_bg_light},
    {&SentoLayout::ChargeSeqCmdRestoreBgLight, charge_cmd_restore_bg_light},
    {&SentoLayout::ChargeSeqCmdBlurStart, charge_cmd_blur_start},
    {&SentoLayout::ChargeSeqCmdBlurStop, charge_cmd_blur_stop},
    {&SentoLayout::ChargeSeqCmdApplyDamage, charge_cmd_apply_damage},
    {&SentoLayout::ChargeSeqCmdMoveUnits, charge_cmd_move_units},
    {&SentoLayout::ChargeSeqCmdHitEffect, charge_cmd_hit_effect},
    {&SentoLayout::ChargeSeqCmdCameraSpeed, charge_cmd_camera_speed},
    {&SentoLayout::ChargeSeqCmdNodeDisp, charge_cmd_node_disp},
    {&SentoLayout::ChargeSeqCmdMotionActive, charge_cmd_motion_active},
    {&SentoLayout::ChargeSeqCmdPlayMotion, charge_cmd_play_motion},
    {&SentoLayout::ChargeSeqCmdNextMotion, charge_cmd_next_motion},
    {&SentoLayout::ChargeSeqCmdWait, charge_cmd_wait},
    {&SentoLayout::ChargeSeqCmdEnd, charge_cmd_end},
};

// An opcode below 25 runs the body its command-table word names; a word
// that names none of the 25 is no command (logged once).
void charge_command(ScriptCall& k, u32 op) {
    static bool unknown_logged = false;
    u32 to = ld<u32>(k.c, k.L.at(k.c, k.L.ChargeSeqCmdTbl) + 4 * op);
    for (const ChargeBody& b : BODIES)
        if (to == k.L.at(k.c, k.L.*b.label)) return b.run(k);
    if (!unknown_logged)
        rt_log("sento", "the charge sequence: command word 0x%08X of opcode %u names no command", to, op);
    unknown_logged = true;
}

// Channel values of a light fade as the light takes them: truncated toward
// zero (saturating) and cut to their low 8 bits.
u32 channel(float v) { return (u32)fpu_cvt_w(v) & 0xFF; }

// One frame of a light fade: while frames are left, each channel goes on
// by its step times the frame step and the light gets the new colour.
void fade(EeCtx* c, u32 self, const SentoLayout& L, u32 cur, u32 step, u32 frames, const Off& set, float fs) {
    float left = ld<float>(c, frames);
    if (!(left > 0.0f)) return;
    u32 ch[4];
    for (u32 i = 0; i < 4; i++) {
        float v = fpu_add(ld<float>(c, cur + 4 * i), fpu_mul(ld<float>(c, step + 4 * i), fs));
        st<float>(c, cur + 4 * i, v);
        ch[i] = channel(v);
    }
    sento_call(c, self, L, set, ch[0], ch[1], ch[2], ch[3]);
    st<float>(c, frames, fpu_sub(left, fs));
}

// The frame end of every call: the movements, the two light fades and the
// watch of the motions the script started, with their follow-up motions.
void frame_end(ScriptCall& k, const ChargeValues& v) {
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    u32 self = k.self, w = L.at(c, L.ChargeSeqWork);
    float fs = seq_frame_step(c, L);

    for (u32 s = 0; s < SENTO_UNITS; s++) {
        u32 u = ld<u8>(c, w + W::moveUnit.off + s);
        if (u == SEQ_NONE) continue;
        GuestFrame f(c, 12);
        u32 vec = f.addr(0);
        for (u32 i = 0; i < 3; i++)
            st<float>(c, vec + 4 * i, fpu_mul(ld<float>(c, w + W::moveStep.off + 12 * s + 4 * i), fs));
        for (u32 m : {charge_place::body(c, self, L, u), charge_place::second(c, self, L, u)})
            if (m) call(c, self, dll_main_calls.B3D_TranslateObject, charge_place::matrix(c, m), vec, 1u);
        u32 frames = w + W::moveFrames.off + 4 * s;
        float left = fpu_sub(ld<float>(c, frames), fs);
        st<float>(c, frames, left);
        if (!(left > 0.0f)) st<u8>(c, w + W::moveUnit.off + s, SEQ_NONE);
    }

    fade(c, self, L, w + W::modelLight.off, w + W::modelLightStep.off, w + W::modelLightFrames.off,
         L.SEB_SetModelLightColor, fs);
    fade(c, self, L, w + W::bgLight.off, w + W::bgLightStep.off, w + W::bgLightFrames.off, L.SEB_SetBgLightColor, fs);

    u32 presence = L.at(c, L.SesUnitPresence), flags = L.at(c, L.SesActionUnitFlags);
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        if ((ld<u8>(c, presence + u) & 1) || ld<u8>(c, flags + u) == 0) continue;
        u32 hold = ld<u8>(c, w + W::hold.off + u) != 0 ? 1u : 0u;
        s32 r = sento_call(c, self, L, L.SES_NextMotionAnim, u, hold, 1u, 255u);
        if (r != 2 || ld<u8>(c, flags + u) != 1) continue;
        // Postures 1 and 2 go on with their follow-up motion and are watched
        // no more; any other posture plays the stand motion, watched on, and
        // the actor goes back to its duel cell once.
        u32 kind = seq_idle_motion(c, self, L, u);
        seq_set_motion(c, self, L, u, kind);
        if (kind != 0) {
            st<u8>(c, flags + u, 0);
            continue;
        }
        u8 wf = W::flags.get(c, w);
        if (u == v.act && (wf & W::DUEL_RETURN)) {
            charge_place::duel_return(c, self, L, u, v.friend_side);
            W::flags.set(c, w, (u8)(W::flags.get(c, w) & ~W::DUEL_RETURN));
        }
    }
}
}  // namespace

ChargeValues charge_values(const ScriptCall& k) {
    ChargeValues v{};
    v.act = k.s.unit;
    v.target = k.s.second;
    v.charge = (u8)k.s.a;
    v.charge_rec = GlbChargeRec::at(v.charge);
    v.friend_side = !sento_enemy_side(v.act);
    v.index = v.charge;
    bool mapped = !v.friend_side && v.charge >= ChargeValues::ENEMY_CHARGES;
    if (mapped) v.index = ld<u8>(k.c, k.L.at(k.c, k.L.SesChargeIdMap) + v.charge - ChargeValues::ENEMY_CHARGES);
    v.whole_side = GlbChargeRec::targetKind.get(k.c, v.charge_rec) != 0;
    v.normal = !(mapped && v.index >= ChargeValues::NO_PLAYER_CHARGE);
    return v;
}

// (record index): one frame of a charge presentation: the clock, the
// script's commands while no wait holds them, the frame end, and the
// finish once Finish or End has run.
void SES_PlayChargeSeq_body(EeCtx* c, const SentoLayout& L) {
    u8 index = arg<u8>(c, 0);
    u32 self = L.at(c, L.SES_PlayChargeSeq);
    ScriptCall k(c, L, self, seq_rec(c, L, index), charge_dialect);
    script_clock(k);
    k.kekka = seq_kekka(c, L, k.s.unit);
    ChargeValues v = charge_values(k);
    script_commands(k, charge_command);
    frame_end(k, v);
    if (k.end) seq_finish(c, L, index);
}

// ---- The model placing -------------------------------------------------------

namespace charge_place {

u32 model(EeCtx* c, u32 self, s32 slot) { return call<u32>(c, self, addr_of::B3D_GetModel, slot); }
u32 body(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    return model(c, self, SesUnitRec::model.get(c, ses_units::unit_rec(c, L, unit)));
}
u32 second(EeCtx* c, u32 self, const SentoLayout& L, u32 unit) {
    return model(c, self, ld<s32>(c, L.at(c, L.SesUnitSubModelTbl) + 4 * unit));
}
u32 matrix(EeCtx* c, u32 m) { return m ? B3DModel::rootMatrix.get(c, m) : 0; }

void put(EeCtx* c, u32 self, u32 m, const float p[3]) {
    if (!m) return;
    u32 mat = matrix(c, m);
    for (u32 i = 0; i < 3; i++) st<float>(c, mat + 48 + 4 * i, p[i]);
    call(c, self, addr_of::B3D_MatrixUpdate, mat);
}
void put_xz(EeCtx* c, u32 self, u32 m, float x, float z) {
    if (!m) return;
    u32 mat = matrix(c, m);
    st<float>(c, mat + 48, x);
    st<float>(c, mat + 56, z);
    call(c, self, addr_of::B3D_MatrixUpdate, mat);
}
void set_position(EeCtx* c, const SentoLayout& L, u32 unit, const float p[3]) {
    u32 mr = ses_units::motion_rec(c, L, unit);
    for (u32 i = 0; i < 3; i++) SesMotionRec::standPos.set(c, mr, i, p[i]);
}

void duel_return(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, bool player_side) {
    u32 cell = L.at(c, L.SesDuelCellTbl) + (player_side ? 40 * 1 + 8 * 2 : 40 * 8 + 8 * 1);
    float x = ld<float>(c, cell), z = ld<float>(c, cell + 4);
    u32 b = body(c, self, L, unit);
    put_xz(c, self, b, x, z);
    u32 s = second(c, self, L, unit);
    put_xz(c, self, s, x, z);
    u32 from = s ? s : b;
    if (!from) return;
    float p[3];
    for (u32 i = 0; i < 3; i++) p[i] = ld<float>(c, matrix(c, from) + 48 + 4 * i);
    set_position(c, L, unit, p);
}

void look_at(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u8 face) {
    u32 mr = ses_units::motion_rec(c, L, unit);
    u8 slot = SesMotionRec::lookAtSlot.get(c, mr);
    if (slot != SEQ_NONE) sento_call(c, self, L, L.SES_ClearModelCallback, unit, (u32)slot);
    SesMotionRec::faceUnit.set(c, mr, face);
    u8 e = (u8)sento_call(c, self, L, L.SES_SetModelCallback, unit, L.at(c, L.SES_LookAtCB));
    SesMotionRec::lookAtSlot.set(c, mr, e);
}

bool shown(EeCtx* c, u32 m) { return m && (B3DModel::flags.get(c, m) & 1); }
void show(EeCtx* c, u32 m, bool on) {
    if (!m) return;
    u16 f = B3DModel::flags.get(c, m);
    B3DModel::flags.set(c, m, (u16)(on ? f | 1 : f & ~1));
}
void show_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, bool on) {
    show(c, body(c, self, L, unit), on);
    show(c, second(c, self, L, unit), on);
}

void hide_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u32 erase) {
    show_unit(c, self, L, unit, false);
    sento_call(c, self, L, L.SEF_WeaponEraseCustomVREK, unit, erase);
    sento_call(c, self, L, L.SES_ChangeHandModel, unit, 2u);
    u32 mr = ses_units::motion_rec(c, L, unit);
    u8 held = SesMotionRec::shown.get(c, mr);
    const Field<u8>* slots[] = {&SesMotionRec::effect0, &SesMotionRec::effect4, &SesMotionRec::effect2};
    for (u32 i = 0; i < 3; i++) {
        u8 e = slots[i]->get(c, mr);
        if (!(held & (1u << i)) || e == SEQ_NONE) continue;
        sento_call(c, self, L, L.SEF_FuncDelete, (u32)e);
        slots[i]->set(c, mr, SEQ_NONE);
    }
}

}  // namespace charge_place

SENTO_STAGE_REGISTER(charge_seq, "the charge sequence: its script interpreter, frame end and finish, and the commands Setup, Finish and UnitMotion", charge_seq_funcs);
