// The unit movement sequence: its start-up (one of nine bodies chosen by
// the step kind), its moving frames and its finish. The swap of a unit's
// model that ends a kind-15 step is in move_swap.cpp.
#include "game/main/core/glb_data.h"
#include "game/sento/sequences/move_seq.h"
#include "game/sento/sequences/seq_turn.h"
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/unit_access.h"

using M = SesMotionRec;

namespace move_seq {

u32 model(EeCtx* c, u32 self, s32 slot) { return call<u32>(c, self, addr_of::B3D_GetModel, slot); }
u32 matrix(EeCtx* c, u32 model) { return model ? B3DModel::rootMatrix.get(c, model) : 0; }
void put_position(EeCtx* c, u32 matrix, const float p[3]) {
    if (!matrix) return;
    for (u32 k = 0; k < 3; k++) st<float>(c, matrix + 48 + 4 * k, p[k]);
}
void matrix_update(EeCtx* c, u32 self, u32 matrix) {
    if (matrix) call(c, self, addr_of::B3D_MatrixUpdate, matrix);
}
float unit_size(EeCtx* c, u32 unit) {
    if (!sento_enemy_side(unit)) return 1.0f;
    return fpu_div((float)GlbEnemyVrekRec::size.get(c, unit_access::enemy_vrek(c, unit)), 10.0f);
}

}  // namespace move_seq

namespace {
using namespace move_seq;

constexpr u16 KIND_APPROACH = 4, KIND_SWAP = 15, KIND_FLAG16 = 16, KIND_HOLD = 43, KIND_DUEL = 89;
constexpr u16 FIRST_KIND = 2, KINDS = 88;
constexpr u16 ITEM_MASK = 0x7FFF, SECOND_WEAPON = 0x8000;
constexpr u16 RELEASED_FILE = 16743;  // the approach data an approach without a walk gives back
constexpr u16 ITEM_EXTRA_ANIM = 608;  // the weapon whose extra model animates during the approach
constexpr u16 STEP_SOUND_A = 293, STEP_SOUND_B = 294;
constexpr u16 FLAG_FADING = 0x0008, FLAG_EXTRA_ANIM = 0x0040;
constexpr u16 MODEL_ACTIVE = 0x0001, MODEL_ANIMATED = 0x0002;
constexpr u32 EXTRA_MODEL_BASE = 34;  // B3D slot 34 + unit: the unit's extra model
constexpr s16 EXTRA_ANIM_SLOT = 33;
constexpr float CELL_Y = 0.3f, TURN_FRAMES = 10.0f;
constexpr u32 CELL_ROW = 40, CELL = 8;

bool walkless(u16 item) { return item >= 847 && item <= 850; }

// One call of the routine: its record, the acting unit's motion record and
// the models it works on.
struct Move {
    EeCtx* c;
    const SentoLayout& L;
    u32 self;
    SeqRec s;
    u32 mrec;
    u32 act_model, second_model, sub_model;
    u16 item;
};

// The start-up's result for the common tail.
struct Tail {
    float step[3] = {0.0f, 0.0f, 0.0f};
    float frames = 0.0f;
    bool skip_first_update = false;
};

void load3(EeCtx* c, u32 a, float p[3]) {
    for (u32 k = 0; k < 3; k++) p[k] = ld<float>(c, a + 4 * k);
}
// A row of a table of {x, y, z} rows.
void row3(EeCtx* c, u32 table, u32 row, float p[3]) { load3(c, table + 12 * row, p); }
// A cell {x, z} of a table of 40-byte rows of 5 cells, as the point (x, 0.3, z).
void cell(EeCtx* c, u32 table, u32 row, u32 n, float p[3]) {
    u32 a = table + CELL_ROW * row + CELL * n;
    p[0] = ld<float>(c, a);
    p[1] = CELL_Y;
    p[2] = ld<float>(c, a + 4);
}

bool enemy(const Move& m) { return sento_enemy_side(m.s.unit); }
bool special_enemy(const Move& m) {
    return enemy(m) && sento_call(m.c, m.self, m.L, m.L.SES_GetEnemyModelKind, m.s.unit) == 2;
}
// The target's place on its side, which picks the approach cell.
u8 target_place(const Move& m) { return enemy(m) ? m.s.second : (u8)(m.s.second - SENTO_ENEMY0); }
// The side's duel cells: the acting unit's own and the other side's.
void duel_cells(const Move& m, float own[3], float other[3]) {
    bool e = enemy(m);
    u32 tbl = m.L.at(m.c, m.L.SesDuelCellTbl);
    cell(m.c, tbl, e ? 8 : 1, e ? 1 : 2, own);
    cell(m.c, tbl, e ? 1 : 8, e ? 2 : 1, other);
}

void set_motion(const Move& m, u16 kind) { sento_call(m.c, m.self, m.L, m.L.SES_SetMotion, m.s.unit, kind, 1, 255); }
// The motion of a move: `ordinary`, or `special` for an enemy of model class 2.
void move_motion(const Move& m, u16 ordinary, u16 special) {
    set_motion(m, special_enemy(m) ? special : ordinary);
}
void sound(const Move& m, u16 no, u16 delay) { sento_call(m.c, m.self, m.L, m.L.SES_RgstSound, no, delay); }
void step_sounds(const Move& m) {
    sound(m, STEP_SOUND_A, 11);
    sound(m, STEP_SOUND_B, 21);
}
u8 camera(const Move& m, u8 kind, u8 unit, u8 second, s16 value, u8 flags) {
    return (u8)sento_call(m.c, m.self, m.L, m.L.SEC_StartEnshutsuCamera, kind, unit, second, value, flags);
}
s8 step_charge(const Move& m) { return (s8)SesStepRec::byte2.get(m.c, m.s.step_rec); }
bool unit_down(const Move& m) { return (s32)SesStepRec::word2.get(m.c, m.s.step_rec) < 1; }

// Turns a model toward a point with the look-at's up vector.
void look_at(const Move& m, u32 model, const float p[3]) {
    u32 mat = matrix(m.c, model);
    if (!mat) return;
    GuestFrame f(m.c, 12);
    for (u32 k = 0; k < 3; k++) st<float>(m.c, f.addr(0) + 4 * k, p[k]);
    call(m.c, m.self, addr_of::B3D_SetMatrixLookAt, mat, f.addr(0), m.L.at(m.c, m.L.SesStandUpVec));
}

// The movement toward a destination over `frames` frame steps.
void toward(const Move& m, const float dest[3], float frames, Tail& t) {
    for (u32 k = 0; k < 3; k++) {
        float d = fpu_sub(dest[k], ld<float>(m.c, m.mrec + M::standPos.off + 4 * k));
        t.step[k] = fpu_div(d, frames);
    }
    t.frames = frames;
}
// A walk of the moving unit: the move motion (`ordinary`, or 1 for the special
// model) and the move over 10 frames to the unit's row of `dests`.
void walk_to(const Move& m, u16 ordinary, const Off& dests, Tail& t) {
    move_motion(m, ordinary, 1);
    float dest[3];
    row3(m.c, m.L.at(m.c, dests), m.s.unit, dest);
    toward(m, dest, 10.0f, t);
}

// Gives back the data block of disc file 16743: unlocked, then opened.
void release_file(const Move& m) {
    s32 key = call<s32>(m.c, m.self, addr_of::DISC_GetFifoId, RELEASED_FILE);
    u32 h = call<u32>(m.c, m.self, addr_of::FIFO_GetHandle, key);
    call(m.c, m.self, dll_main_calls.FIFO_UnLockMemory, h);
    key = call<s32>(m.c, m.self, addr_of::DISC_GetFifoId, RELEASED_FILE);
    h = call<u32>(m.c, m.self, addr_of::FIFO_GetHandle, key);
    call(m.c, m.self, addr_of::FIFO_OpenMemory, h);
}

// ---- Moving frames and finish ---------------------------------------------

// Where a move ends by step kind; false for the kinds that end nowhere.
bool destination(const Move& m, float p[3]) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    switch (m.s.kind) {
    case 2:
    case KIND_APPROACH:
        if (walkless(m.item)) return false;
        cell(c, L.at(c, L.SesApproachCellTbl), m.s.unit, target_place(m), p);
        return true;
    case KIND_DUEL: {
        if (walkless(m.item)) return false;
        float other[3];
        duel_cells(m, p, other);
        return true;
    }
    case 3:
    case 14:
    case KIND_FLAG16:
    case KIND_HOLD:
        row3(c, L.at(c, L.SesArrivePosA), m.s.unit, p);
        return true;
    case 13:
    case KIND_SWAP:
    case 71:
    case 72:
        row3(c, L.at(c, L.SesArrivePosB), m.s.unit, p);
        return true;
    default:
        return false;
    }
}

// Puts the unit and its two models on the move's end point and marks both
// matrices changed (also for a kind that ends nowhere).
void place(const Move& m) {
    float p[3];
    u32 act = matrix(m.c, m.act_model), sub = matrix(m.c, m.sub_model);
    if (destination(m, p)) {
        for (u32 k = 0; k < 3; k++) st<float>(m.c, m.mrec + M::standPos.off + 4 * k, p[k]);
        put_position(m.c, act, p);
        put_position(m.c, sub, p);
    }
    matrix_update(m.c, m.self, act);
    matrix_update(m.c, m.self, sub);
}

// The trail behind a moving unit: effect 0 at the unit's size, white.
void trail(const Move& m) {
    float s = unit_size(m.c, m.s.unit);
    GuestFrame f(m.c, 16);
    u32 scale = f.addr(0), colour = f.addr(12);
    for (u32 k = 0; k < 3; k++) st<float>(m.c, scale + 4 * k, s);
    st<u32>(m.c, colour, 0xFFFFFFFFu);
    sento_call(m.c, m.self, m.L, m.L.SEF_FuncRgst2, 0, m.s.unit, m.s.second, 0, scale, colour, 0, 11, 1);
}

void finish(const Move& m) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    u16 k = m.s.kind;
    if (k == KIND_SWAP) swap(c, m.self, L, m.s.unit);
    if (k == KIND_APPROACH || k == KIND_DUEL) {
        if (sento_call(c, m.self, L, L.SES_KakutoFileLoadCheck, m.item) == 1)
            sento_call(c, m.self, L, L.SEF_WeaponLocasDispEnd, m.s.unit);
        if (m.item == ITEM_EXTRA_ANIM) {
            M::flags.set(c, m.mrec, (u16)(M::flags.get(c, m.mrec) & ~FLAG_EXTRA_ANIM));
            if (u32 extra = model(c, m.self, (s32)(EXTRA_MODEL_BASE + m.s.unit)))
                B3DModel::flags.set(c, extra, (u16)(B3DModel::flags.get(c, extra) & ~MODEL_ANIMATED));
        }
    }
    bool withdrawal = k == 13 || k == 71 || k == 72;
    if (!withdrawal || !unit_down(m)) set_motion(m, 0);
    if (k == 72 || k == 14) sento_call(c, m.self, L, L.INFOW_Close);
    if (k == KIND_FLAG16) st<u8>(c, L.at(c, L.SesKind16Flag), 0);
    seq_finish(c, L, m.s.index);
}

// One moving frame: the end test, the trail, the movement inside the
// motion's moving window, the arrival and the late placing.
void update(const Move& m) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    u16 k = m.s.kind;
    if (k == KIND_HOLD) {
        float hold = fpu_sub(M::stepTimer.get(c, m.mrec), 1.0f);
        M::stepTimer.set(c, m.mrec, hold);
        if (!(hold > 0.0f)) return finish(m);
    } else if (sento_call(c, m.self, L, L.SES_NextMotionAnim, m.s.unit, 0, 1, 255) == 2) {
        return finish(m);
    }

    float t = M::time.get(c, m.mrec);
    bool approach = k == KIND_APPROACH || k == KIND_DUEL;
    float first = approach ? 12.0f : 11.0f, end = approach ? 20.0f : 21.0f;
    bool trails = approach ? !walkless(m.item) : !(k == 13 || k == KIND_SWAP || k == 71 || k == 72);
    if (t == first && trails) trail(m);
    bool moving = t >= first && t < end;
    if (k == KIND_APPROACH && !moving && t == 1.0f && ld<u8>(c, L.at(c, L.SesApproachCam)) == 0) {
        float p[3];
        row3(c, L.at(c, L.SesTargetFacePos), m.s.unit, p);
        p[1] = CELL_Y;
        look_at(m, m.second_model, p);
    }

    if (moving) {
        float fs = seq_frame_step(c, L);
        GuestFrame f(c, 12);
        for (u32 i = 0; i < 3; i++)
            st<float>(c, f.addr(0) + 4 * i, fpu_mul(ld<float>(c, m.mrec + M::moveStep.off + 4 * i), fs));
        for (u32 mat : {matrix(c, m.act_model), matrix(c, m.sub_model)})
            if (mat) call(c, m.self, dll_main_calls.B3D_TranslateObject, mat, f.addr(0), 1);
        float left = fpu_sub(M::moveFrames.get(c, m.mrec), fs);
        M::moveFrames.set(c, m.mrec, left);
        if (left > 0.0f) return;
        return place(m);
    }
    if (m.act_model && B3DModel::t2.get(c, m.act_model) > fpu_mul(M::speed.get(c, m.mrec), 21.0f)) place(m);
}

// ---- Start-up bodies ------------------------------------------------------

// Body 1: a walk to one of the acting unit's cells, both models turned
// toward it.
void body_to_cell(const Move& m, Tail& t) {
    move_motion(m, 1, 1);
    float dest[3];
    cell(m.c, m.L.at(m.c, m.L.SesCellPosTbl), m.s.unit, m.s.second, dest);
    toward(m, dest, 10.0f, t);
    look_at(m, m.act_model, dest);
    look_at(m, m.second_model, dest);
}

// Bodies 2, 4, 6, 7 and 8: a step to the body's destination and its calls.
void body_forward(const Move& m, Tail& t) {
    walk_to(m, 2, m.L.SesMoveDestTbl2, t);
    camera(m, 6, m.s.unit, m.s.unit, (s16)m.s.a, 0);
    step_sounds(m);
}
void body_charge_step(const Move& m, Tail& t) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    walk_to(m, 2, L.SesMoveDestTbl4, t);
    sento_call(c, m.self, L, L.INFOW_Open, 96, 0);
    if (!enemy(m)) sento_call(c, m.self, L, L.SNTZENEIW_ChangeCharge, m.s.unit, step_charge(m));
    camera(m, 10, m.s.unit, m.s.unit, (s16)m.s.a, 0);
    step_sounds(m);
    sento_call(c, m.self, L, L.SEF_DamageNumDisp, m.s.unit, 4, 0, 5, 0);
}
void body_escort(const Move& m, Tail& t) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    walk_to(m, 2, L.SesMoveDestTbl6, t);
    if (!enemy(m))
        sento_call(c, m.self, L, L.SNTKOEIW_ChangeCharge, ld<u8>(c, L.at(c, L.SesEscortSlot)), step_charge(m));
    step_sounds(m);
}
void body_step(const Move& m, Tail& t) {
    walk_to(m, 1, m.L.SesMoveDestTbl7, t);
    step_sounds(m);
}
void body_hold(const Move& m, Tail& t) {
    walk_to(m, 2, m.L.SesMoveDestTbl8, t);
    step_sounds(m);
    M::stepTimer.set(m.c, m.mrec, 25.0f);
}

// Body 3: the withdrawal, or the fade of a unit that is down; it lets the
// engine go on (the following steps 5 frames later) except for kind 72.
void body_withdraw(const Move& m, Tail& t) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    u16 k = m.s.kind;
    u8 u = m.s.unit;
    if (k != 71) {
        camera(m, 10, u, u, (s16)m.s.a, 0);
        sento_call(c, m.self, L, L.INFOW_Open, 96, 0);
    }
    if (unit_down(m)) {
        t.skip_first_update = true;
        M::flags.set(c, m.mrec, (u16)(M::flags.get(c, m.mrec) | FLAG_FADING));
        M::fadeCount.set(c, m.mrec, 24);
        M::fadeLength.set(c, m.mrec, 24);
        s32 id = sento_call(c, m.self, L, L.SES_GetModelID, u);
        call(c, m.self, dll_main_calls.B3D_ModelSetNodeAlpha, id, -1, 1);
        id = sento_call(c, m.self, L, L.SES_GetModelID, u);
        call(c, m.self, addr_of::B3D_ModelSetMaterialAlpha, 255, id, -1);
        sento_call(c, m.self, L, L.SEF_WeaponEraseCustomVREK, u, 0);
        if (m.sub_model)
            B3DModel::flags.set(c, m.sub_model, (u16)(B3DModel::flags.get(c, m.sub_model) & ~MODEL_ACTIVE));
        sento_call(c, m.self, L, L.SES_ChangeHandModel, u, 2);
    } else {
        move_motion(m, 2, 1);
        float dest[3];
        row3(c, L.at(c, L.SesMoveDestTbl3), u, dest);
        toward(m, dest, 10.0f, t);
        if (!enemy(m)) sento_call(c, m.self, L, L.SNTZENEIW_ChangeCharge, u, step_charge(m));
        step_sounds(m);
    }
    if (k != 72) {
        seq_release(c, m.s);
        u32 extra = L.at(c, L.SesHandlerTimeBase);
        st<u8>(c, extra, (u8)(ld<u8>(c, extra) + 5));
    }
}

// The turn of a melee approach toward its target over 10 frames: from the
// direction of the unit's own reference point (its x and y, z 0) to that of
// the target's (its x and z at the cells' height 0.3). A unit standing on
// either point has no direction to turn by: it keeps its heading.
void approach_turn(const Move& m) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    float pos[3];
    load3(c, m.mrec + M::standPos.off, pos);
    u32 face = L.at(c, L.SesFaceRefPos);
    u32 own = face + 12 * m.s.unit, target = face + 12 * m.s.second;
    SeqVec a{fpu_sub(ld<float>(c, own), pos[0]), fpu_sub(ld<float>(c, own + 4), pos[1]), fpu_sub(0.0f, pos[2])};
    SeqVec b{fpu_sub(ld<float>(c, target), pos[0]), fpu_sub(CELL_Y, pos[1]), fpu_sub(ld<float>(c, target + 8), pos[2])};
    seq_turn(c, m.self, L, m.s.unit, a, b, TURN_FRAMES);
}

// Body 5: the melee approach (kind 89: the duel), its weapon's sounds,
// motion, camera, message, weapon model and trail.
void body_approach(const Move& m, Tail& t) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    u8 u = m.s.unit;
    u16 item = m.item;
    sound(m, STEP_SOUND_A, 12);
    sound(m, STEP_SOUND_B, 20);

    u16 part = GlbItemRec::index.get(c, GlbItemRec::at(item));
    u8 cls = ld<u8>(c, L.at(c, L.SesWeaponClassTbl) + part);
    s8 cl = (s8)(u8)(cls - 1);
    u16 motion = 0;
    if (cl == 8) {
        sound(m, 278, 21);
    } else if (cls == 10 || cls == 11) {
        if (m.s.a & SECOND_WEAPON) motion = 38;
    } else if (cl == 11) {
        sound(m, 277, 21);
        if (u32 extra = model(c, m.self, (s32)(EXTRA_MODEL_BASE + u))) {
            st<u32>(c, extra + B3DModel::t0.off, 0);
            B3DModel::currentAnim.set(c, extra, EXTRA_ANIM_SLOT);
            B3DModel::flags.set(c, extra, (u16)(B3DModel::flags.get(c, extra) | MODEL_ANIMATED));
            B3DModel::t1.set(c, extra, call<float>(c, m.self, addr_of::B3D_GetAnimationDuration, (s32)EXTRA_ANIM_SLOT));
            B3DModel::t2.set(c, extra, 0.0f);
            B3DModel::t3.set(c, extra, 1.0f);
        }
        M::flags.set(c, m.mrec, (u16)(M::flags.get(c, m.mrec) | FLAG_EXTRA_ANIM));
    } else if (cl >= 0) {
        sound(m, 277, 21);
    }

    bool special = special_enemy(m);
    if (motion == 0) motion = 35;
    if (special) motion = 12;
    set_motion(m, motion);
    u8 cam = 1;

    bool e = enemy(m);
    float dest[3] = {0.0f, 0.0f, 0.0f};
    bool walks = !walkless(item);
    if (m.s.kind == KIND_DUEL) {
        float own[3], other[3];
        duel_cells(m, own, other);
        if (walks) {
            for (u32 k = 0; k < 3; k++) dest[k] = own[k];
        } else {
            release_file(m);
        }
        look_at(m, m.act_model, own);
        look_at(m, m.second_model, other);
    } else {
        if (walks) {
            cell(c, L.at(c, L.SesApproachCellTbl), u, target_place(m), dest);
        } else {
            if (item <= 848) cam = 37;
            release_file(m);
        }
        approach_turn(m);
    }
    if (walks) {
        for (u32 k = 0; k < 3; k++)
            t.step[k] = fpu_mul(fpu_sub(dest[k], ld<float>(c, m.mrec + M::standPos.off + 4 * k)), 0.125f);
    }
    t.frames = 8.0f;

    if (!e && SesStepRec::byte1.get(c, m.s.step_rec) != 0)
        sento_call(c, m.self, L, L.SNTZENEIW_ChangeCharge, u, step_charge(m));
    u32 approach_cam = L.at(c, L.SesApproachCam);
    st<u8>(c, approach_cam, 0);
    if (m.s.kind == KIND_DUEL) {
        if (m.s.b == 43) camera(m, 36, e ? 8 : 1, e ? 1 : 2, (s16)item, 0);
    } else {
        st<u8>(c, approach_cam, camera(m, cam, u, m.s.second, (s16)item, SesStepRec::flags.get(c, m.s.step_rec) & 3));
        GuestFrame f(c, 4);
        st<u32>(c, f.addr(0), item);
        sento_call(c, m.self, L, L.INFOW_Open, 89, f.addr(0));
    }
    if (!special) sento_call(c, m.self, L, L.SEF_WeaponDispCustomVREK, u, part, 1, 0, 1);
    if (cl < 9 && sento_call(c, m.self, L, L.SES_KakutoFileLoadCheck, item) == 1)
        sento_call(c, m.self, L, L.SEF_WeaponLocasDispStart, u);
    M::stepTimer.set(c, m.mrec, 0.0f);
}

// The nine bodies by their label, in the order of their code.
struct StartBody {
    const Off SentoLayout::*label;
    void (*run)(const Move& m, Tail& t);
};
constexpr StartBody BODIES[] = {
    {&SentoLayout::SesMoveBodyToCell, body_to_cell},     {&SentoLayout::SesMoveBodyForward, body_forward},
    {&SentoLayout::SesMoveBodyWithdraw, body_withdraw},  {&SentoLayout::SesMoveBodyChargeStep, body_charge_step},
    {&SentoLayout::SesMoveBodyApproach, body_approach},  {&SentoLayout::SesMoveBodyEscort, body_escort},
    {&SentoLayout::SesMoveBodyStep, body_step},          {&SentoLayout::SesMoveBodyHold, body_hold},
    {&SentoLayout::SesMoveBodyNone, nullptr},
};

// The start-up: the kind's body (kinds outside 2-89 and a table word that
// names no body play none), then the common tail, which also plays the
// first moving frame unless the body said not to.
void start_up(const Move& m) {
    EeCtx* c = m.c;
    const SentoLayout& L = m.L;
    Tail t;
    u32 n = (u32)m.s.kind - FIRST_KIND;
    if (n < KINDS) {
        u32 to = ld<u32>(c, L.at(c, L.SesMoveStartTbl) + 4 * n);
        const StartBody* body = nullptr;
        for (const StartBody& b : BODIES)
            if (to == L.at(c, L.*b.label)) body = &b;
        if (!body) {
            static bool logged = false;
            if (!logged)
                rt_log("sento", "the movement sequence: start-up word 0x%08X of kind %u names no body: no move", to,
                       m.s.kind);
            logged = true;
        } else if (body->run) {
            body->run(m, t);
        }
    }
    M::moveFrames.set(c, m.mrec, t.frames);
    for (u32 k = 0; k < 3; k++) st<float>(c, m.mrec + M::moveStep.off + 4 * k, t.step[k]);
    SesHandlerRec::phase.set(c, m.s.rec, 1);
    if (!t.skip_first_update) update(m);
}

}  // namespace

void SES_PlayMoveSeq_body(EeCtx* c, const SentoLayout& L) {
    u8 index = arg<u8>(c, 0);
    u32 self = L.at(c, L.SES_PlayMoveSeq);
    SeqRec s = seq_rec(c, L, index);
    Move m{c, L, self, s, ses_units::motion_rec(c, L, s.unit), 0, 0, 0, (u16)(s.a & ITEM_MASK)};
    m.act_model = model(c, self, SesUnitRec::model.get(c, ses_units::unit_rec(c, L, s.unit)));
    // The second unit names a battle unit only for the steps that turn it.
    if (s.second < SENTO_UNITS) m.second_model = model(c, self, SesUnitRec::model.get(c, ses_units::unit_rec(c, L, s.second)));
    m.sub_model = model(c, self, (s32)ld<u32>(c, L.at(c, L.SesUnitSubModelTbl) + 4 * s.unit));

    u8 phase = SesHandlerRec::phase.get(c, s.rec);
    if (phase == 1) return update(m);
    if (phase != 0) return;
    if (seq_wait_test_first(c, L, s)) return;
    start_up(m);
}

SENTO_STAGE_REGISTER(move_seq, "the unit movement sequence with the swap of a unit's model", move_seq_funcs);
