// The result sequence's battle windows, damage numbers, messages, status
// cures, model placement, turning, fades, blur and shake (start-up stages
// 8 to 13), and the unit restore its step finish runs before a marked
// follow-up step.
#include "game/sento/sequences/result_seq.h"

#include <bit>

#include "game/main/core/glb_data.h"
#include "game/sento/sequences/seq_turn.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/unit_access.h"

using M = SesMotionRec;
using Step = SesStepRec;

namespace {
constexpr u32 MARK_BITS = 32, VREK_MARK_BITS = 21;
// A window's mark list holds at most 15 codes and the 255 that ends it; the
// marks of further set bits are dropped.
constexpr u32 LIST_MARKS = 15, LIST_BYTES = LIST_MARKS + 1;
constexpr s32 RESULT_MISS = 15000, RESULT_GUARD = 20000, RESULT_SPECIAL = 10000, RESULT_SPARK = 25000;
constexpr u16 MODE_MULTI = 0x2000, MODE_STATUS = 0x8000;

bool among(u16 v, std::initializer_list<u16> set) {
    for (u16 k : set)
        if (v == k) return true;
    return false;
}
s32 enemy_model_kind(const ResultCall& r, u32 unit) {
    return sento_call(r.c, r.self, r.L, r.L.SES_GetEnemyModelKind, unit);
}
u8 unit_byte(const ResultCall& r, const Off& row, u32 unit) { return ld<u8>(r.c, r.L.at(r.c, row) + unit); }

u32 get_model(const ResultCall& r, u32 slot) { return call<u32>(r.c, r.self, addr_of::B3D_GetModel, slot); }
u32 unit_model(const ResultCall& r, u32 unit) {
    return get_model(r, (u32)SesUnitRec::model.get(r.c, ses_units::unit_rec(r.c, r.L, unit)));
}
u32 table_model(const ResultCall& r, const Off& row, u32 unit) {
    return get_model(r, ld<u32>(r.c, r.L.at(r.c, row) + 4 * unit));
}
// Sets or clears bits of a model's flags; a slot without a model (0) is
// left alone rather than written through.
void model_flags(EeCtx* c, u32 model, u16 set, u16 clear = 0) {
    if (!model) return;
    B3DModel::flags.set(c, model, (u16)((B3DModel::flags.get(c, model) | set) & ~clear));
}
// A model's modelling matrix (0 for no model) and its position's address.
u32 model_matrix(EeCtx* c, u32 model) { return model ? B3DModel::rootMatrix.get(c, model) : 0; }
constexpr u32 MATRIX_POS = 48;

void delete_effect(const ResultCall& r, const Field<u8>& slot) {
    u8 e = slot.get(r.c, r.motion);
    if (e == SEQ_NONE) return;
    sento_call(r.c, r.self, r.L, r.L.SEF_FuncDelete, (u32)e);
    slot.set(r.c, r.motion, SEQ_NONE);
}
void clear_shown(const ResultCall& r, u8 bits) {
    M::shown.set(r.c, r.motion, (u8)(M::shown.get(r.c, r.motion) & ~bits));
}

// ---- Stage 8 ------------------------------------------------------------------

// Appends the marks of the set bits lo..hi-1 of `bits` to a list at `list`
// (at most 15) and ends it with 255.
void mark_list(const ResultCall& r, u32 bits, u32 lo, u32 hi, u32 list) {
    u32 marks = r.L.at(r.c, r.L.SesStatusMarkTbl), n = 0;
    for (u32 b = lo; b < hi; b++) {
        if (!(bits >> b & 1)) continue;
        if (n == LIST_MARKS) {
            rt_log("sento", "%s: more than %u status marks for one list: the rest are dropped",
                   r.L.SES_PlayResultSeq.name, LIST_MARKS);
            break;
        }
        st<u8>(r.c, list + n++, ld<u8>(r.c, marks + b));
    }
    st<u8>(r.c, list + n, 0xFF);
}

// ---- Stage 9 ------------------------------------------------------------------

// The number modes of the status change groups (+28 of the step): a single
// change takes its group's mode (and delay, 0 = unchanged); several show one
// status word each. Bits 3-5 show a word only alone (mode 1).
struct StatusGroup {
    u32 mask;
    u16 mode;
    u8 delay;
    bool word;  // shown as one of several status words
};
constexpr StatusGroup STATUS_GROUPS[] = {
    {0x1, 11, 0, true},        {0x2, 12, 0, true},        {0x4, 13, 0, true},        {0x38, 1, 30, false},
    {0x180, 5, 30, true},      {0x600, 6, 30, true},      {0x1800, 7, 30, true},     {0x6000, 8, 10, true},
    {0x18000, 9, 10, true},    {0x60000, 10, 10, true},   {0x200000, 14, 10, true},  {0x400000, 16, 10, true},
    {0x800000, 15, 10, true},  {0x3000000, 17, 10, true},
};
constexpr u32 STATUS_LONE_WORD = 0x20000000;

// The damage-message total of a kind-50 or kind-52 step: the negative
// results of the directly preceding kind-49 and kind-51 steps (back to the
// table's first step) and its own.
// Starts the fade of a unit's models: the motion record's fade flag `flag`
// with `frames` frames to run, every node of the body model at alpha 1 and
// its materials at `alpha`. Answers the body model's id.
s32 fade_start(const ResultCall& r, u32 u, u16 flag, u8 frames, u32 alpha) {
    EeCtx* c = r.c;
    M::flags.set(c, r.motion, (u16)(M::flags.get(c, r.motion) | flag));
    M::fadeCount.set(c, r.motion, frames);
    M::fadeLength.set(c, r.motion, frames);
    s32 id = sento_call(c, r.self, r.L, r.L.SES_GetModelID, u);
    call(c, r.self, dll_main_calls.B3D_ModelSetNodeAlpha, (u32)id, (u32)-1, 1u);
    call(c, r.self, addr_of::B3D_ModelSetMaterialAlpha, alpha, (u32)id, (u32)-1);
    return id;
}

void chained_total(ResultCall& r, s32 result) {
    for (u32 n = r.s.step; n-- > 0;) {
        u32 p = seq_step_rec(r.c, r.L, n);
        u16 k = Step::kind.get(r.c, p);
        if (k != 49 && k != 51) break;
        s32 v = (s32)Step::word1.get(r.c, p);
        if (v < 0) {
            r.msg_total = add32(r.msg_total, v);
            r.msg_count++;
        }
    }
    if (result < 0) {
        r.msg_total = add32(r.msg_total, result);
        r.msg_count++;
    }
}
}  // namespace

// ---- The split ----------------------------------------------------------------

void result_split(const ResultCall& r, s32 value, u32 hits, s16* out) {
    EeCtx* c = r.c;
    s32 magnitude = value < 0 ? (s32)(0u - (u32)value) : value;
    s32 base = div_q(c, magnitude, (s32)hits);
    u32 spread = (u32)div_q(c, base, 4);
    s32 d = 0;
    for (u32 i = 0; i < hits; i++) {
        s32 j = (s32)sento_scale(sento_draw(c, r.self), spread);
        if (!(sento_draw(c, r.self) >> 31)) {
            out[i] = (s16)sub32(base, j);
            d = sub32(d, j);
        } else {
            out[i] = (s16)add32(base, j);
            d = add32(d, j);
        }
    }
    d = add32(d, div_r(c, value, (s32)hits));
    while (d != 0) {
        u32 k = sento_scale(sento_draw(c, r.self), hits);
        if (d < 0) {
            out[k] = (s16)(out[k] + 1);
            d++;
        } else {
            out[k] = (s16)(out[k] - 1);
            d--;
        }
    }
    for (u32 i = 0; i < hits; i++) out[i] = (s16)-out[i];
}

// Stage 8: the unit's new HP, TP, charge and status marks into the windows
// of its side, and the counts of the action's counted steps.
void result_windows(ResultCall& r) {
    u32 u = r.s.unit, sr = r.s.step_rec;
    u16 kind = r.s.kind;
    bool enemy = sento_is_enemy(u);
    if (!among(kind, {1, 28, 29, 73, 92})) {
        if (r.flags & 0x0400) {
            u32 hp = Step::word2.get(r.c, sr);
            if (enemy) sento_call(r.c, r.self, r.L, r.L.SNTANALYSEW_SetEnemyHP, u, hp);
            else sento_call(r.c, r.self, r.L, r.L.SNTZENEIW_ChangeHP, u, (u32)(s32)(s16)hp);
        }
        if ((r.flags & 0x0800) && !enemy)
            sento_call(r.c, r.self, r.L, r.L.SNTZENEIW_ChangeTP, u, (u32)(s32)(s16)Step::half2.get(r.c, sr));
        if (kind != 77) {
            u32 charge = (u32)(s32)(s8)Step::byte2.get(r.c, sr);
            if (enemy) sento_call(r.c, r.self, r.L, r.L.SNTANALYSEW_SetEnemyEN, u, charge);
            else sento_call(r.c, r.self, r.L, r.L.SNTZENEIW_ChangeCharge, u, charge);
        }
        u32 marks = Step::unitWord.get(r.c, sr);
        if (marks != 0xFFFFFFFFu) {
            GuestFrame f(r.c, 2 * LIST_BYTES);
            u32 vrek = f.addr(0), pilot = f.addr(LIST_BYTES);
            mark_list(r, marks, 0, VREK_MARK_BITS, vrek);
            mark_list(r, marks, VREK_MARK_BITS, MARK_BITS, pilot);
            result_status_marks(r, u, vrek, pilot);
        }
    }
    if (among(kind, {32, 33, 35, 38, 46, 48, 49, 50, 51, 52, 55, 56, 57, 58, 59, 60, 63, 64})) {
        u32 a = r.L.at(r.c, r.L.SesInfoMsgCountA), b = r.L.at(r.c, r.L.SesInfoMsgCountB);
        st<u8>(r.c, a, (u8)(ld<u8>(r.c, a) + 1));
        s32 result = (s32)Step::word1.get(r.c, sr);
        if (result == RESULT_MISS || result == RESULT_GUARD) st<u8>(r.c, b, (u8)(ld<u8>(r.c, b) + 1));
    }
}

// Stage 9: the damage and recovery numbers (a multi-hit attack's damage
// split over its hits), the status words, and the damage-message total.
void result_numbers(ResultCall& r) {
    r.msg_total = 0;
    r.msg_count = 0;
    u32 u = r.s.unit, sr = r.s.step_rec;
    u16 kind = r.s.kind;
    s32 result = (s32)Step::word1.get(r.c, sr);
    if (!(r.flags & 0x0100) || result == RESULT_MISS || result == RESULT_GUARD) return;

    u8 interval = 0, delay = 1;
    u32 hits = 1;
    bool several = false;
    s16 values[RESULT_MAX_HITS] = {};
    u32 status = Step::word3.get(r.c, sr), cures = Step::word4.get(r.c, sr);
    if (status) {
        several = std::popcount(status) >= 2;
        if (kind == 35 && Step::id.get(r.c, sr) == 63) hits = 0;
    }

    u16 mode;
    if (result == RESULT_SPARK || kind == 29) {
        mode = 1;
        delay = 8;
    } else if (result == RESULT_SPECIAL) {
        mode = 4;
        delay = 8;
    } else if (kind == 110) {
        mode = 19;
        values[0] = (s16)result;
    } else if (among(kind, {39, 40, 41})) {
        mode = 2;
        delay = 8;
    } else if (r.end_index == 8 || r.end_index == 2) {
        if (unit_byte(r, r.L.SesUnitPosture, u) == 2) mode = 1;
        else mode = (Step::flags.get(r.c, sr) & 1) ? 0 : 0x4000;
        if (!(r.flags & 0x0005)) {
            values[0] = (s16)result;
        } else {
            // The hits of the previous unit's attack; a weapon without a hit
            // count splits over one hit, one with more than the numbers
            // hold over twelve.
            ResultHitTiming t = result_hit_timing(r, r.prev_unit);
            hits = t.hits == 0 ? 1 : t.hits > RESULT_MAX_HITS ? RESULT_MAX_HITS : t.hits;
            interval = t.interval;
            result_split(r, result, hits, values);
        }
        if (!among(kind, {32, 33, 49, 50, 51, 52})) several = true;
        if (kind == 50 || kind == 52) {
            chained_total(r, result);
        } else if (!among(kind, {49, 51})) {
            r.msg_total = result;
            r.msg_count = 1;
        }
    } else {
        s16 second = (s16)Step::half1.get(r.c, sr);
        s8 third = (s8)Step::byte1.get(r.c, sr);
        if (second >= 1) {
            mode = 22;
            values[0] = second;
        } else if (third >= 1) {
            mode = 23;
            values[0] = third;
        } else {
            mode = 21;
            values[0] = (s16)result;
        }
        if (!among(kind, {124, 125, 126})) delay = 8;
    }

    if (status && mode != 19 && !several) {
        bool found = false;
        for (const StatusGroup& g : STATUS_GROUPS) {
            if (!(status & g.mask)) continue;
            mode = g.mode;
            if (g.delay) delay = g.delay;
            found = true;
            break;
        }
        if (!found && (status & STATUS_LONE_WORD)) {
            mode = 1;
            delay = 30;
        }
    }
    if (cures && mode != 1) {
        mode = kind == 75 ? 20 : 18;
        delay = 30;
    }
    for (u32 i = 0; i < hits; i++) {
        u16 m = mode;
        if (i >= 1 && (m == 0 || (m >= 11 && m <= 17))) m = MODE_MULTI;
        sento_call(r.c, r.self, r.L, r.L.SEF_DamageNumDisp, u, (u32)m, (u32)(s32)values[i], (u32)delay, i);
        delay = (u8)(delay + interval);
    }
    if (status && several) {
        delay = 10;
        u32 n = 0;
        for (u32 b = 0; b < MARK_BITS; b++) {
            if (!(status >> b & 1)) continue;
            for (const StatusGroup& g : STATUS_GROUPS) {
                if (!(g.mask >> b & 1)) continue;
                if (g.word) {
                    sento_call(r.c, r.self, r.L, r.L.SEF_DamageNumDisp, u, (u32)(g.mode | MODE_STATUS), 0u,
                               (u32)delay, n);
                    delay = (u8)(delay + 2);
                    n++;
                }
                break;
            }
        }
    }
    if (r.flags & 0x0004) {
        float wait = M::stepTimer.get(r.c, r.motion);
        if ((float)delay >= fpu_add(wait, 10.0f)) M::stepTimer.set(r.c, r.motion, (float)(delay < 51 ? delay : 51));
    }
    r.dmg_kind = mode;
    r.dmg_delay = delay;
}

// Stage 10: the damage message, the step's own message or the no-damage
// messages.
void result_message(ResultCall& r) {
    u32 open = r.L.at(r.c, r.L.SesInfoMsgOpen), sr = r.s.step_rec;
    if (r.msg_count > 0) {
        sento_call(r.c, r.self, r.L, r.L.INFOW_Open, (u32)-1, 0u);
        st<u8>(r.c, open, 1);
        if (r.msg_count >= 2)
            sento_call(r.c, r.self, r.L, r.L.INFOW_SetDamageMessage, 1u, (u32)div_q(r.c, r.msg_total, r.msg_count));
        else
            sento_call(r.c, r.self, r.L, r.L.INFOW_SetDamageMessage, 0u, (u32)r.msg_total);
    }
    u16 msg = ld<u16>(r.c, r.kind_row + 14);
    GuestFrame f(r.c, 16);
    u32 param = f.addr(0);
    if (msg == 0xFFFF || msg == 0xFFFE) {
        if (!among(r.s.kind, {32, 33, 35, 38, 48, 50, 52, 56, 60, 64})) return;
        u8 a = ld<u8>(r.c, r.L.at(r.c, r.L.SesInfoMsgCountA)), b = ld<u8>(r.c, r.L.at(r.c, r.L.SesInfoMsgCountB));
        if (a == 0 || b == 0 || a != b) return;
        s32 result = (s32)Step::word1.get(r.c, sr);
        st<u32>(r.c, param, 0);
        if (result == RESULT_MISS) sento_call(r.c, r.self, r.L, r.L.INFOW_Open, 107u, param);
        else if (result == RESULT_GUARD) sento_call(r.c, r.self, r.L, r.L.INFOW_Open, 108u, param);
        st<u8>(r.c, open, 1);
        return;
    }
    u8 fixed = Step::action.get(r.c, sr) & 0x0F;
    if (!fixed) {
        st<u32>(r.c, param, (u32)(r.s.a & 0x7FFF));
        sento_call(r.c, r.self, r.L, r.L.INFOW_Open, (u32)msg, param);
        return;
    }
    sento_call(r.c, r.self, r.L, r.L.INFOW_Open, 102u + (u32)std::countr_zero(fixed), 0u);
}

// Stage 11: the lasting status effects the step cures, and the cure motion.
void result_cures(ResultCall& r) {
    u32 cures = Step::word4.get(r.c, r.s.step_rec), u = r.s.unit;
    if (r.s.kind == 110 || cures == 0) return;
    if (cures & 0x00100001) {
        clear_shown(r, 1);
        delete_effect(r, M::effect0);
    }
    if (cures & 0x00100004) {
        clear_shown(r, 2);
        delete_effect(r, M::effect4);
        if (M::shown.get(r.c, r.motion) & 4) {
            u8 e = (u8)sento_call(r.c, r.self, r.L, r.L.SEF_FuncRgst, 32u, u, u, 0u, 0u, 0u, 0xFFFFu);
            M::effect2.set(r.c, r.motion, e);
        }
    }
    if (cures & 0x00100002) {
        clear_shown(r, 4);
        delete_effect(r, M::effect2);
    }
    if (cures & 0x03E00000) clear_shown(r, 8);
    if ((cures & 0x00800004) && !(M::shown.get(r.c, r.motion) & 0x0A)) {
        u16 k = ld<u16>(r.c, r.L.at(r.c, r.L.SesCureMotionTbl) + (seq_special_model(r.c, r.self, r.L, u) ? 2 : 0));
        seq_set_motion(r.c, r.self, r.L, u, k);
    }
}

// Stage 12: the models of the step: the status position, the other side
// hidden below the stage, the turn toward the attacker, a fade out or in,
// the hand models.
void result_placement(ResultCall& r) {
    EeCtx* c = r.c;
    u32 u = r.s.unit;
    u16 kind = r.s.kind;
    if (kind == 47 || kind == 93) sento_call(c, r.self, r.L, r.L.SES_SetModelStatusPosition, u);
    if (kind == 46) {
        u32 first = sento_is_enemy(u) ? 0 : SENTO_ENEMY0, last = sento_is_enemy(u) ? SENTO_ENEMY0 : SENTO_UNITS;
        for (u32 v = first; v < last; v++) {
            if (SesUnitRec::model.get(c, ses_units::unit_rec(c, r.L, v)) == -1) continue;
            if (sento_is_enemy(v)) {
                u8 p = unit_byte(r, r.L.SesUnitPresence, v);
                if ((p & 1) && !(p & 2)) continue;
            }
            for (u32 m : {unit_model(r, v), table_model(r, r.L.SesUnitSubModelTbl, v)}) {
                u32 mat = model_matrix(c, m);
                if (!mat) continue;
                st<float>(c, mat + MATRIX_POS + 4, fpu_sub(ld<float>(c, mat + MATRIX_POS + 4), 500.0f));
                call(c, r.self, addr_of::B3D_MatrixUpdate, mat);
            }
        }
    }
    bool turns = among(kind, {18, 40, 41}) || (kind == 29 && (r.prev_kind == 4 || r.prev_kind == 5));
    if (turns && ld<u8>(c, r.L.at(c, r.L.SesTurnEnable)) == 1) {
        u32 p = r.prev_unit, k = sento_is_enemy(u) ? u - SENTO_ENEMY0 : u;
        u32 ref = r.L.at(c, r.L.SesFaceRefPos) + 12 * u, aim = r.L.at(c, r.L.SesTurnAimTbl) + 40 * p + 8 * k;
        float x = M::standPos.get(c, r.motion), y = ld<float>(c, r.motion + 44), z = ld<float>(c, r.motion + 48);
        SeqVec a{fpu_sub(ld<float>(c, ref), x), fpu_sub(ld<float>(c, ref + 4), y), fpu_sub(0.0f, z)};
        SeqVec b{fpu_sub(ld<float>(c, aim), x), fpu_sub(0.3f, y), fpu_sub(ld<float>(c, aim + 4), z)};
        if (!seq_turn(c, r.self, r.L, u, a, b, 10.0f))
            rt_log("sento", "%s: unit %u stands on its turn point: no turn", r.L.SES_PlayResultSeq.name, u);
    }
    if (kind >= 97 && kind <= 100) {
        fade_start(r, u, 0x0008, 24, 255);
        sento_call(c, r.self, r.L, r.L.SEF_WeaponEraseCustomVREK, u, 0u);
        model_flags(c, table_model(r, r.L.SesUnitSubModelTbl, u), 0, 1);
        sento_call(c, r.self, r.L, r.L.SES_ChangeHandModel, u, 2u);
        u8 shown = M::shown.get(c, r.motion);
        const Field<u8>* slots[] = {&M::effect0, &M::effect4, &M::effect2};
        for (u32 b = 0; b < 3; b++) {
            if (!(shown >> b & 1)) continue;
            clear_shown(r, (u8)(1u << b));
            delete_effect(r, *slots[b]);
        }
    }
    if ((kind == 74 || kind == 75) && !sento_is_enemy(u)) sento_call(c, r.self, r.L, r.L.SES_ChangeHandModel, u, 1u);
    if (kind == 74 && seq_special_model(r.c, r.self, r.L, u)) {
        s32 id = fade_start(r, u, 0x0010, 30, 0);
        model_flags(c, get_model(r, (u32)id), 1);
    }
}

// Stage 13: the screen blur and the camera vibration of kinds 77 to 82; the
// start-up is over.
void result_blur_shake(ResultCall& r) {
    u16 kind = r.s.kind;
    if (kind >= 77 && kind <= 82) {
        sento_call(r.c, r.self, r.L, r.L.SES_RgstBlur, 3u, 0u, 0u, 0u);
        if (kind == 78 || kind == 82) sento_call(r.c, r.self, r.L, r.L.SEC_StartCameraVibration, 10u);
    }
    SesHandlerRec::phase.set(r.c, r.s.rec, 1);
}

// The unit restore before a follow-up step of kind 45 against an enemy of a
// marked type: every unit on the stage shown with its weapon and hand
// models, its lasting status effects flagged for display, at its home
// position with its look-at callback, and its third model moved to it.
void result_restore(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u16 kind = r.s.kind;
    if (kind != 77 && kind != 78 && kind != 82) return;
    if (Step::kind.get(c, seq_step_rec(c, L, (u32)r.s.step + 1)) != 45) return;
    if (sento_call(c, r.self, L, L.SES_EnemyTypeCheck, (u32)r.s.second, 0u) != 1) return;
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        u8 presence = unit_byte(r, L.SesUnitPresence, u);
        bool enemy = sento_is_enemy(u);
        if (!enemy && SesUnitRec::model.get(c, ses_units::unit_rec(c, L, u)) == -1) continue;
        if (enemy && (presence & 1) && !(presence & 2)) continue;
        u32 main = unit_model(r, u);
        model_flags(c, main, 1);
        model_flags(c, table_model(r, L.SesUnitSubModelTbl, u), 1);
        s32 model_kind = enemy ? enemy_model_kind(r, u) : 0;
        if (!enemy || model_kind != 2) {
            u16 w = seq_held_weapon(c, u);
            if (w != 0xFFFF)
                sento_call(c, r.self, L, L.SEF_WeaponDispChange, u, (u32)GlbItemRec::index.get(c, GlbItemRec::at(w)),
                           1u, 0u, 1u);
        }
        if (!enemy) {
            sento_call(c, r.self, L, L.SES_ChangeHandModel, u, (presence & 1) ? 0u : 1u);
        } else if (!(presence & 1) || model_kind != 0) {
            sento_call(c, r.self, L, L.SES_ChangeHandModel, u, 1u);
        } else if (presence & 2) {
            sento_call(c, r.self, L, L.SES_ChangeHandModel, u, 0u);
        }
        u32 m = ses_units::motion_rec(c, L, u);
        u8 shown = M::shown.get(c, m);
        if ((shown & 1) || (shown & 2) || ((shown & 4) && !(shown & 2))) M::shown.set(c, m, (u8)(shown | 0x80));
        u32 home = L.at(c, L.SesUnitHomePosTbl) + 12 * u, mat = model_matrix(c, main);
        for (u32 k = 0; k < 12; k += 4) {
            float v = ld<float>(c, home + k);
            if (mat) st<float>(c, mat + MATRIX_POS + k, v);
            st<float>(c, m + 40 + k, v);
        }
        if (mat) call(c, r.self, addr_of::B3D_MatrixUpdate, mat);
        u8 slot = M::lookAtSlot.get(c, m);
        if (slot != SEQ_NONE) sento_call(c, r.self, L, L.SES_ClearModelCallback, u, (u32)slot);
        M::faceUnit.set(c, m, (u8)u);
        M::lookAtSlot.set(c, m, (u8)sento_call(c, r.self, L, L.SES_SetModelCallback, u, L.at(c, L.SES_LookAtCB)));
        GuestFrame f(c, 16);
        sento_call(c, r.self, L, L.SES_GetModelPosition, u, f.addr(0));
        u32 ext = model_matrix(c, table_model(r, L.SesUnitExtModelTbl, u));
        if (!ext) continue;
        for (u32 k = 0; k < 12; k += 4) st<float>(c, ext + MATRIX_POS + k, ld<float>(c, f.addr(k)));
        call(c, r.self, addr_of::B3D_MatrixUpdate, ext);
    }
}
