// The technique sequence: its routine, the commands Setup, TechModel and End, the unit commands and the follow-up motions.
//
// A technique plays from a byte-coded script in two parts: the routine of
// the technique's first step runs the variant's first script up to its End
// 0, which points the script at the second one for the routine of a later
// step. Every call runs commands until one waits, ends or retries, then
// steps the light fades and the follow-up motions, and after an End frees
// its record.
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/sequences/tech_commands.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/unit_access.h"

using M = SesMotionRec;

namespace {
constexpr s32 TECH_MODEL_SLOT = 22, TECH_ANIM_SLOT = 35;
constexpr u32 HOME_PLAYER = 1, HOME_ENEMY = 8;
constexpr u8 HAND_HIDDEN = 2;

u32 model_of(const ScriptCall& k, u32 slot) { return call<u32>(k.c, k.self, addr_of::B3D_GetModel, slot); }
u32 main_slot(const ScriptCall& k, u32 u) { return (u32)SesUnitRec::model.get(k.c, ses_units::unit_rec(k.c, k.L, u)); }
u32 sub_slot(const ScriptCall& k, u32 u) { return ld<u32>(k.c, k.L.at(k.c, k.L.SesUnitSubModelTbl) + 4 * u); }
u32 home_point(const ScriptCall& k, u32 row) { return k.L.at(k.c, k.L.SesUnitHomePosTbl) + 12 * row; }
u8 presence(const ScriptCall& k, u32 u) { return ld<u8>(k.c, k.L.at(k.c, k.L.SesUnitPresence) + u); }
u32 motion_flag(const ScriptCall& k, u32 u) { return k.L.at(k.c, k.L.SesActionUnitFlags) + u; }

// Writes a point into the translation of a model's root matrix and updates
// the matrix. A model slot that answers no model is left alone: nothing is
// written through address 0.
void place(const ScriptCall& k, u32 m, u32 point) {
    if (!m) return;
    u32 mat = B3DModel::rootMatrix.get(k.c, m);
    for (u32 i = 0; i < 3; i++) st<float>(k.c, mat + 48 + 4 * i, ld<float>(k.c, point + 4 * i));
    call(k.c, k.self, addr_of::B3D_MatrixUpdate, mat);
}
// Shows or hides a model (bit 0 of its flags); no model, nothing.
void show(const ScriptCall& k, u32 m, bool on) {
    if (!m) return;
    u16 f = B3DModel::flags.get(k.c, m);
    B3DModel::flags.set(k.c, m, (u16)(on ? f | 1 : f & ~1u));
}
void show_unit(const ScriptCall& k, u32 u, bool on) {
    show(k, model_of(k, main_slot(k, u)), on);
    show(k, model_of(k, sub_slot(k, u)), on);
}

// The units HideUnits, ShowUnits and NodeDisp act on: the actor (who 0),
// the second unit (one target), or the units of the side opposite the
// actor that `take` accepts, in slot order whatever `who` is.
template <class Take, class F>
void opposite_units(const ScriptCall& k, u8 who, Take take, F each) {
    if (who == 0) return each(k.s.unit);
    if (!tech_whole_side(k)) return each(k.s.second);
    bool enemies = !sento_enemy_side(k.s.unit);
    for (u32 u = enemies ? SENTO_ENEMY0 : 0; u < (enemies ? SENTO_UNITS : SENTO_ENEMY0); u++)
        if (take(u)) each(u);
}

// The item number of the weapon a unit holds, 0xFFFF for none (an enemy of
// model class 2 holds none).
u16 weapon_of(const ScriptCall& k, u32 u) {
    if (seq_special_model(k.c, k.self, k.L, u)) return 0xFFFF;
    return seq_held_weapon(k.c, u);
}
u16 display_of(const ScriptCall& k, u16 item) {
    return GlbItemRec::index.get(k.c, GlbItemRec::at(item & 0x7FFFu));
}

// Runs the command of an opcode: the opcode's word of the opcode table
// names the body's label.
void command(ScriptCall& k, u32 op) {
    using Cmd = void (*)(ScriptCall&);
    struct Body {
        const Off SentoLayout::*label;
        Cmd run;
    };
    static const Body BODIES[] = {
        {&SentoLayout::TechSeqCmdSetup, tech_cmd_setup},
        {&SentoLayout::TechSeqCmdTechModel, tech_cmd_tech_model},
        {&SentoLayout::TechSeqCmdEnd, tech_cmd_end},
        {&SentoLayout::TechSeqCmdUnitMotion, tech_cmd_unit_motion},
        {&SentoLayout::TechSeqCmdEffect, tech_cmd_effect},
        {&SentoLayout::TechSeqCmdCamera, tech_cmd_camera},
        {&SentoLayout::TechSeqCmdSound, tech_cmd_sound},
        {&SentoLayout::TechSeqCmdSetModelLight, tech_cmd_set_model_light},
        {&SentoLayout::TechSeqCmdFadeModelLight, tech_cmd_fade_model_light},
        {&SentoLayout::TechSeqCmdRestoreModelLight, tech_cmd_restore_model_light},
        {&SentoLayout::TechSeqCmdFadeBgLight, tech_cmd_fade_bg_light},
        {&SentoLayout::TechSeqCmdRestoreBgLight, tech_cmd_restore_bg_light},
        {&SentoLayout::TechSeqCmdBlurStart, tech_cmd_blur_start},
        {&SentoLayout::TechSeqCmdBlurStop, tech_cmd_blur_stop},
        {&SentoLayout::TechSeqCmdApplyDamage, tech_cmd_apply_damage},
        {&SentoLayout::TechSeqCmdHideUnits, tech_cmd_hide_units},
        {&SentoLayout::TechSeqCmdShowUnits, tech_cmd_show_units},
        {&SentoLayout::TechSeqCmdNodeDisp, tech_cmd_node_disp},
        {&SentoLayout::TechSeqCmdWait, tech_cmd_wait},
    };
    u32 word = jump_word(k.c, k.L.at(k.c, k.L.TechSeqOpcodeTbl), op);
    for (const Body& b : BODIES)
        if (word == k.L.label(k.c, k.L.*b.label)) return b.run(k);
    // A word that names no command body: the opcode does nothing.
    static bool logged = false;
    if (!logged) rt_log("sento", "the technique sequence: opcode %u's table word 0x%08X is no command", op, word);
    logged = true;
}

// After a technique motion has ended, a unit of posture 1 or 2 goes on
// with its follow-up motion (9 or 12; 2 for an enemy of model class 2) and
// is watched no more; any other unit plays its standing motion and stays
// watched, so each end of it starts it again.
void follow_ups(ScriptCall& k) {
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        if (presence(k, u) & 1) continue;
        u8 flag = ld<u8>(k.c, motion_flag(k, u));
        if (!flag) continue;
        s32 r = sento_call<s32>(k.c, k.self, k.L, k.L.SES_NextMotionAnim, u, u == k.s.unit ? 1u : 0u, 1u, 255u);
        if (r != 2 || flag != 1) continue;
        u32 kind = seq_idle_motion(k.c, k.self, k.L, u);
        seq_set_motion(k.c, k.self, k.L, u, kind);
        if (kind != 0) st<u8>(k.c, motion_flag(k, u), 0);
    }
}
}  // namespace

// (record index).
void SES_PlayTechSeq_body(EeCtx* c, const SentoLayout& L) {
    u8 index = arg<u8>(c, 0);
    u32 self = L.at(c, L.SES_PlayTechSeq);
    ScriptCall k(c, L, self, seq_rec(c, L, index), tech_dialect);
    k.kekka = seq_kekka(c, L, k.s.unit);
    script_clock(k);
    script_commands(k, command);
    tech_light_step(k);
    follow_ups(k);
    if (k.end) seq_finish(c, L, index);
}

const ScriptDialect tech_dialect{"the technique sequence", &SentoLayout::SesActionParam, &SentoLayout::SesActionValueA,
                                 &SentoLayout::SesActionValueB, &SentoLayout::TechSeqClockStep, &SentoLayout::TechSeqWaitStep,
                                 19, false};

// Setup (mode): with mode 0 the actor goes to its side's presentation point
// with a one-shot look-at, the rest of its side leaves the picture with its
// weapons, hand models and held effects, the technique's message opens, the
// light colours are saved, the actor's TP counter and result record noted.
void tech_cmd_setup(ScriptCall& k) {
    u8 mode = k.operand();
    if (mode != 0) return;
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    u32 actor = k.s.unit;
    bool enemy = sento_enemy_side(actor);
    u32 first = enemy ? SENTO_ENEMY0 : 0, last = enemy ? SENTO_UNITS : SENTO_ENEMY0;
    u8 look = enemy ? HOME_ENEMY : HOME_PLAYER;
    u32 point = home_point(k, look);
    for (u32 u = first; u < last; u++) {
        if (enemy) {
            u8 p = presence(k, u);
            if ((p & 1) && !(p & 2)) continue;
        } else if (main_slot(k, u) == 0xFFFFFFFFu) {
            continue;
        }
        u32 body = model_of(k, main_slot(k, u)), sub = model_of(k, sub_slot(k, u));
        u32 mr = ses_units::motion_rec(c, L, u);
        if (u == actor) {
            place(k, body, point);
            place(k, sub, point);
            u8 slot = M::lookAtSlot.get(c, mr);
            if (slot != SEQ_NONE) sento_call(c, k.self, L, L.SES_ClearModelCallback, u, (u32)slot);
            M::faceUnit.set(c, mr, look);
            M::lookAtSlot.set(c, mr,
                              (u8)sento_call<u32>(c, k.self, L, L.SES_SetModelCallback, u, L.at(c, L.SES_LookAtCB)));
            continue;
        }
        show(k, body, false);
        show(k, sub, false);
        sento_call(c, k.self, L, L.SEF_WeaponEraseCustomVREK, u, 0u);
        sento_call(c, k.self, L, L.SES_ChangeHandModel, u, (u32)HAND_HIDDEN);
        for (u32 e = 0; e < 3; e++) {
            u8 bits = M::shown.get(c, mr);
            u32 at = mr + 3 + e;
            u8 slot = ld<u8>(c, at);
            if (!(bits & (1u << e)) || slot == SEQ_NONE) continue;
            sento_call(c, k.self, L, L.SEF_FuncDelete, (u32)slot);
            st<u8>(c, at, SEQ_NONE);
            M::shown.set(c, mr, (u8)(bits | 0x80));
        }
    }
    {
        GuestFrame f(c, 4);
        st<u32>(c, f.addr(0), tech_id(k));
        sento_call(c, k.self, L, L.INFOW_Open, 91u, f.addr(0));
    }
    tech_light_save(k);
    // The actor's TP after the technique: the step's signed half at +24.
    if (!enemy)
        sento_call(c, k.self, L, L.SNTZENEIW_ChangeTP, actor, (u32)(s32)(s16)SesStepRec::half2.get(c, k.s.step_rec));
    // The actor's record among the turn's first 8; none: the 8th.
    u32 idx = (k.kekka - L.at(c, L.SentoKekkaTbl)) / SentoKekkaRec::SIZE;
    st<u8>(c, L.at(c, L.TechSeqKekkaIdx), (u8)idx);
}

// TechModel (part): loads the variant's technique model of the part (1 the
// second row, else the first) from its pack in memory, places it on a
// side's presentation point (the actor's for part 0, the second unit's
// otherwise) and plays its animation stretched to the row's frames.
void tech_cmd_tech_model(ScriptCall& k) {
    u8 part = k.operand();
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    u32 row = L.at(c, L.TechSeqModelTbl) + 4 * (tech_variant(k) * 2u + (part == 1 ? 1 : 0));
    u16 file = ld<u16>(c, row);
    s16 frames = ld<s16>(c, row + 2);
    if (part != 0 && frames < 0) return;
    s32 block = sento_file_block(c, k.self, file);
    u32 model_stream = sento_call<u32>(c, k.self, L, L.SES_GetPackDataAdr,
                                       call<u32>(c, k.self, addr_of::FIFO_GetAddress, (u32)block), 0u);
    u32 anim_stream = sento_call<u32>(c, k.self, L, L.SES_GetPackDataAdr,
                                      call<u32>(c, k.self, addr_of::FIFO_GetAddress, (u32)block), 1u);
    u32 decider = part == 0 ? k.s.unit : k.s.second;
    u32 point = home_point(k, sento_enemy_side(decider) ? HOME_ENEMY : HOME_PLAYER);
    if (frames < 0) return;

    call(c, k.self, dll_main_calls.B3D_SetModel, model_stream, (u32)-1, (u32)TECH_MODEL_SLOT);
    call(c, k.self, dll_main_calls.B3D_SetAnimation, anim_stream, (u32)TECH_ANIM_SLOT);
    u32 m = model_of(k, TECH_MODEL_SLOT);
    if (m) {
        B3DModel::scene.set(c, m, 0);
        B3DModel::flags.set(c, m, 3);
        place(k, m, point);
        if (!sento_enemy_side(k.s.unit))
            call(c, k.self, dll_main_calls.B3D_RotateObject, B3DModel::rootMatrix.get(c, m),
                 L.at(c, L.TechSeqModelPivot), L.at(c, L.TechSeqModelAxis), 0u, 0.5f);
        // The model's pre-render hook runs the funnel callbacks (the effects
        // that follow the technique model register there). A value that is
        // no known function is not handed to the renderer.
        u32 hook = L.at(c, L.SES_FunnelCB);
        if (!rt_find(hook)) {
            static bool logged = false;
            if (!logged) rt_log("sento", "the technique model's routine 0x%08X is no known function: no hook", hook);
            logged = true;
            hook = 0;
        }
        B3DModel::preRenderCB.set(c, m, hook);
    }
    for (u32 i = 0; i < 20; i++) st<u32>(c, L.at(c, L.SesFunnelCallbackTbl) + 4 * i, 0);
    if (m) {
        st<u32>(c, m + 44, 0);
        B3DModel::currentAnim.set(c, m, (s16)TECH_ANIM_SLOT);
    }
    float d = call<float>(c, k.self, addr_of::B3D_GetAnimationDuration, (u32)TECH_ANIM_SLOT);
    if (m) {
        B3DModel::t1.set(c, m, d);
        B3DModel::t3.set(c, m, 1.0f);
        B3DModel::t2.set(c, m, 0.0f);
    }
    // A row of 0 frames plays as 1 frame rather than dividing by zero.
    float n = (float)(frames == 0 ? 1 : frames);
    u32 mm = L.at(c, L.TechSeqModelMotion);
    M::end.set(c, mm, n);
    M::flags.set(c, mm, (u16)(M::flags.get(c, mm) | 1));
    M::repeat.set(c, mm, 1);
    M::speed.set(c, mm, fpu_div(d, n));
    M::time.set(c, mm, 0.0f);
    M::delay.set(c, mm, 0.0f);
}

// End (mode): 0 ends the technique's first part and points the script at
// the variant's second; any other mode ends the technique: the previous
// step's unit stands again and the information window closes. The
// technique model goes in both cases.
void tech_cmd_end(ScriptCall& k) {
    u8 mode = k.operand();
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    if (mode == 0) {
        u32 second = ld<u32>(c, L.at(c, L.SesActionParamRows) + 8 * tech_variant(k) + 4);
        st<u32>(c, L.at(c, L.SesActionParam), second);
        st<float>(c, L.at(c, L.SesActionValueA), 0.0f);
        st<float>(c, L.at(c, L.SesActionValueB), 0.0f);
        for (u32 u = 0; u < SENTO_UNITS; u++) st<u8>(c, motion_flag(k, u), 0);
    } else {
        // The step before this one: at step 0 there is none, and no unit's
        // motion is touched.
        if (k.s.step != 0) {
            u32 prev = seq_step_rec(c, L, k.s.step - 1u);
            seq_set_motion(c, k.self, L, SesStepRec::unit.get(c, prev), 0);
        }
        sento_call(c, k.self, L, L.INFOW_Close);
    }
    u32 mm = L.at(c, L.TechSeqModelMotion);
    if (M::flags.get(c, mm) & 1) {
        call(c, k.self, dll_main_calls.B3D_DelModel, (u32)TECH_MODEL_SLOT);
        call(c, k.self, dll_main_calls.B3D_DelAnimation, (u32)TECH_ANIM_SLOT);
        M::flags.set(c, mm, 0);
    }
    k.end = true;
}

// UnitMotion (who, kind, A, B): a motion on the actor (who 0), the second
// unit (one target) or every unit of the second unit's side (B then the
// stagger between them, in slot order or with who 2 the random order).
void tech_cmd_unit_motion(ScriptCall& k) {
    u8 who = k.operand();
    u32 kind = k.operand();
    u8 a = k.operand(), b = k.operand();
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    if (who == 0) {
        u32 u = k.s.unit;
        u16 w = SentoKekkaRec::id2.get(c, k.kekka);
        if (seq_special_model(k.c, k.self, k.L, u)) {
            if (kind == 255) {
                // The motion of the entry that holds the action's weapon.
                u32 r = unit_access::enemy_vrek(c, u) + GlbEnemyVrekRec::equip;
                u32 t = 0;
                while (t < 6 && GlbEquipEntry::item.get(c, GlbEquipEntry::at(r, t)) != w) t++;
                kind = (u8)(t + 14 - (GlbEquipEntry::pos.get(c, GlbEquipEntry::at(r, 0)) == 0 ? 1 : 0));
            }
        } else if (kind == 18 || kind == 19 || kind == 20) {
        } else if (kind >= 40 && kind <= 71) {
            sento_call(c, k.self, L, L.SEF_WeaponEraseCustomVREK, u, 0u);
        } else if (kind == 255) {
            kind = (u32)sento_call<s32>(c, k.self, L, L.SES_GetWeaponMotionNo, u, (u32)w, 0u, 0u);
            if (sento_call<s32>(c, k.self, L, L.SES_WeaponKindCheck, (u32)w) == 1)
                sento_call(c, k.self, L, L.SEF_WeaponDispChange, u, (u32)display_of(k, w), 1u, 1u, 1u);
        }
        sento_call(c, k.self, L, L.SES_SetMotion, u, kind, (u32)a, (u32)b);
        st<u8>(c, motion_flag(k, u), 1);
        return;
    }
    u32 target = k.s.second;
    bool enemies = sento_enemy_side(target);
    if (!tech_whole_side(k)) {
        if (enemies && kind == 19 && seq_special_model(k.c, k.self, k.L, target)) kind = 6;
        sento_call(c, k.self, L, L.SES_SetMotion, target, kind, (u32)a, (u32)b);
        st<u8>(c, motion_flag(k, target), 1);
        return;
    }
    u8 s = 0;
    tech_side_walk(k, enemies, who == 2, [&](u32 u) {
        u32 kk = enemies && kind == 18 && seq_special_model(k.c, k.self, k.L, u) ? 5 : kind;
        sento_call(c, k.self, L, L.SES_SetMotion, u, kk, (u32)a, (u32)s);
        st<u8>(c, motion_flag(k, u), 1);
        s = (u8)(s + b);
    });
}

// HideUnits (who): the units' models leave the picture with their custom
// weapons and hand models.
void tech_cmd_hide_units(ScriptCall& k) {
    u8 who = k.operand();
    auto take = [&](u32 u) {
        return !sento_enemy_side(u) ? main_slot(k, u) != 0xFFFFFFFFu : !(presence(k, u) & 1);
    };
    opposite_units(k, who, take, [&](u32 u) {
        show_unit(k, u, false);
        sento_call(k.c, k.self, k.L, k.L.SEF_WeaponEraseCustomVREK, u, 0u);
        sento_call(k.c, k.self, k.L, k.L.SES_ChangeHandModel, u, (u32)HAND_HIDDEN);
    });
}

// ShowUnits (who): the units' models come back with their held weapons and
// hand models; on the enemy side an enemy kept by presence bit 1 too.
void tech_cmd_show_units(ScriptCall& k) {
    u8 who = k.operand();
    auto take = [&](u32 u) {
        u8 p = presence(k, u);
        return !sento_enemy_side(u) ? main_slot(k, u) != 0xFFFFFFFFu : !(p & 1) || (p & 2);
    };
    opposite_units(k, who, take, [&](u32 u) {
        EeCtx* c = k.c;
        const SentoLayout& L = k.L;
        show_unit(k, u, true);
        u16 w = weapon_of(k, u);
        if (w != 0xFFFF) sento_call(c, k.self, L, L.SEF_WeaponDispChange, u, (u32)display_of(k, w), 1u, 0u, 1u);
        u8 p = presence(k, u);
        if (!sento_enemy_side(u)) {
            sento_call(c, k.self, L, L.SES_ChangeHandModel, u, (p & 1) ? 0u : 1u);
        } else if (!(p & 1) || sento_call<s32>(c, k.self, L, L.SES_GetEnemyModelKind, u) != 0) {
            sento_call(c, k.self, L, L.SES_ChangeHandModel, u, 1u);
        } else if (p & 2) {
            sento_call(c, k.self, L, L.SES_ChangeHandModel, u, 0u);
        }
    });
}

// NodeDisp (who, flag, node): shows or hides one node of the units' main
// models; the side form takes the units on the stage.
void tech_cmd_node_disp(ScriptCall& k) {
    u8 who = k.operand(), flag = k.operand(), node = k.operand();
    auto take = [&](u32 u) { return !(presence(k, u) & 1); };
    opposite_units(k, who, take, [&](u32 u) {
        call(k.c, k.self, dll_main_calls.B3D_ModelSetNodeDisp, main_slot(k, u), (u32)node, (u32)flag);
    });
}

// Wait (frames).
void tech_cmd_wait(ScriptCall& k) {
    u8 frames = k.operand();
    st<float>(k.c, k.L.at(k.c, k.L.SesActionValueA), (float)frames);
}

SENTO_STAGE_REGISTER(tech_seq, "the technique sequence: its routine, the commands Setup, TechModel and End, the unit commands and the follow-up motions", tech_seq_funcs);
