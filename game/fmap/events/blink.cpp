// Blinking and eye expressions: the blink table of the field map's
// characters (which face-animation entry belongs to which character), the
// task that closes and opens their eyes at random intervals, and the
// expression changes that move a face to a new pose while blinking pauses.
#include <bit>

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/fmap/events/head_face_anim.h"
#include "game/fmap/field/hand_frame.h"
#include "game/guest_memory.h"
#include "game/main/core/sys_task.h"

namespace {
using W = EVPF_PachiWork;
using E = EVPF_PachiChara;
using R = EVPF_PachiRec;
using B = LFaceAnimBone;

constexpr u32 TASK_PRIORITY = 1;
// The character list of the map: room for 256 numbers, the end value
// included (the list's maker does not bound what it writes).
constexpr u32 CHARA_LIST = 256;
// Bone records 6..13 are the eyes, driven by nodes 12..19; a model without
// node 12 has no eyes.
constexpr u32 EYE_RECORD = 6, EYES = 8, EYE_NODE = 12;
constexpr u32 EYE_FLAGS = 0xC0000000u;
constexpr s32 EXPRESSION_KEY = 4900;
constexpr u32 EXPRESSION_TRACKS = 20, MOUTH_FIRST = 16, MOUTH_LAST = 19;
const float EYE_STEP = std::bit_cast<float>(0x3D088889u);        // 1/30 s
const float EYE_DURATION = std::bit_cast<float>(0x3DCCCCCDu);    // 0.1 s
const float EXPRESSION_END = std::bit_cast<float>(0x3E888889u);  // 0.2666667 s
constexpr float FIXED = 1.0f / 16384.0f;
constexpr u32 STATES = 6;

u32 task_rec(EeCtx* c, const EventLayout& L) { return ld<u32>(c, L.at(c, L.EVPF_PachiTaskRec)); }
u32 work_of(EeCtx* c, const EventLayout& L) { return SYS_TaskRec::work.get(c, task_rec(c, L)); }

// The record of the first of entries 0..11 with the character (entries
// past the end marker included), 0 when none has it or the system is
// stopped.
u32 find_rec(EeCtx* c, const EventLayout& L, s32 chara) {
    if (task_rec(c, L) == 0) return 0;
    u32 work = work_of(c, L);
    for (u32 k = 0; k < W::CHARAS; k++)
        if (E::chara.get(c, W::chara(work, k)) == chara) return W::rec(work, k);
    return 0;
}

void set_callback(EeCtx* c, const EventLayout& L, u32 model_rec) {
    st<u32>(c, model_rec + 84, L.at(c, L.LFaceAnimCallbackFunc));
}

// Entry k takes face-animation entry f: reset to its defaults for the
// entry's model, the eye records offsets, the head and mouth rotations
// heading for their rest poses.
void claim(EeCtx* c, const EventLayout& L, u32 self, u32 work, u32 k, s32 f) {
    u32 rec = W::rec(work, k);
    R::face.set(c, rec, f);
    R::state.set(c, rec, 0);
    R::wait.set(c, rec, 0);
    u32 buf = call<u32>(c, self, L.at(c, L.LFaceAnimGetBuf), f);
    call(c, self, L.at(c, L.LFaceAnimSetDefaultBuf), f);
    s32 model = E::model.get(c, W::chara(work, k));
    LFaceAnimBuf::model.set(c, buf, model);
    set_callback(c, L, call<u32>(c, self, addr_of::B3D_GetModel, model));
    for (u32 j = EYES; j-- > 0;) B::flags.set(c, LFaceAnimBuf::bone(buf, EYE_RECORD + j), EYE_FLAGS);
    u32 rot[3] = {L.at(c, L.EVPF_PachiDefRot14), L.at(c, L.EVPF_PachiDefRotTbl) + 16, L.at(c, L.EVPF_PachiDefRotTbl) + 32};
    for (u32 i = 0; i < 3; i++)
        for (u32 q = 0; q < 4; q++) B::q1.set(c, LFaceAnimBuf::bone(buf, 14 + i), q, ld<float>(c, rot[i] + 4 * q));
}

// A character with a model that has eyes: its model slot, else -1.
s32 eyed_model(EeCtx* c, const EventLayout& L, u32 self, s16 chara) {
    s32 h = call<s32>(c, self, L.at(c, L.FMAP_MlHandleSerch), (s32)chara);
    if (h < 0 || call<u32>(c, self, addr_of::B3D_ModelGetFrame, h, EYE_NODE) == 0) return -1;
    return h;
}

void EVPF_PachiStart_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PachiStart);
    if (task_rec(c, L) != 0) return;
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.EVPF_PachiTask), W::SIZE, TASK_PRIORITY);
    call(c, self, addr_of::memset, SYS_TaskRec::work.get(c, rec), 0u, W::SIZE);
    st<u32>(c, L.at(c, L.EVPF_PachiTaskRec), rec);
    call(c, self, L.at(c, L.EVPF_PachiInitTable));
}

void EVPF_PachiStop_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PachiStop);
    u32 rec = task_rec(c, L);
    if (rec == 0) return;
    call(c, self, L.at(c, L.EVPF_PachiReleaseTable));
    call(c, self, addr_of::SYS_DelTask, task_rec(c, L));
    st<u32>(c, L.at(c, L.EVPF_PachiTaskRec), 0);
}

void EVPF_PachiQuery_body(EeCtx* c, const EventLayout& L) { ret(c, task_rec(c, L) != 0 ? 1 : 0); }

void EVPF_PachiInitTable_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PachiInitTable);
    if (task_rec(c, L) == 0) return;
    GuestFrame f(c, 2 * CHARA_LIST);
    u32 list = f.addr();
    call(c, self, L.at(c, L.FMAP_getCharaALL), list);
    u32 work = work_of(c, L), filled = 0;
    for (u32 i = 0; i < W::CHARAS; i++) {
        s16 chara = ld<s16>(c, list + 2 * i);
        if (chara < 0) break;
        s32 h = eyed_model(c, L, self, chara);
        if (h < 0) continue;
        E::chara.set(c, W::chara(work, filled), chara);
        E::model.set(c, W::chara(work, filled), h);
        filled++;
    }
    E::chara.set(c, W::chara(work, filled), E::END);
    for (u32 k = 0; k < W::CHARAS && E::chara.get(c, W::chara(work, k)) >= 0; k++) claim(c, L, self, work, k, (s32)k);
}

// Characters of the map without an entry get one; those gone from the map
// are left to the task.
void EVPF_PachiReset_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PachiReset);
    if (task_rec(c, L) == 0) return;
    GuestFrame f(c, 2 * CHARA_LIST);
    u32 list = f.addr();
    call(c, self, L.at(c, L.FMAP_getCharaALL), list);
    for (u32 i = 0; i < CHARA_LIST; i++) {
        s16 chara = ld<s16>(c, list + 2 * i);
        if (chara < 0) break;
        u32 work = work_of(c, L), s = 0;
        bool held = false;
        for (; s < W::CHARAS && E::chara.get(c, W::chara(work, s)) >= 0; s++) held |= E::chara.get(c, W::chara(work, s)) == chara;
        if (s == W::CHARAS) E::chara.set(c, W::chara(work, W::CHARAS), E::END);
        if (held || s == W::CHARAS) continue;
        s32 h = eyed_model(c, L, self, chara);
        if (h < 0) continue;
        E::chara.set(c, W::chara(work, s), chara);
        E::model.set(c, W::chara(work, s), h);
        E::chara.set(c, W::chara(work, s + 1), E::END);
        // The lowest face index the entries before it do not hold.
        s32 face = 0;
        for (bool taken = true; taken; face += taken) {
            taken = false;
            for (u32 k = 0; k < s && !taken; k++) taken = R::face.get(c, W::rec(work, k)) == face;
        }
        claim(c, L, self, work, s, face);
    }
}

void EVPF_PachiGetHandle_body(EeCtx* c, const EventLayout& L) {
    u32 rec = find_rec(c, L, arg<s32>(c, 0));
    ret(c, rec != 0 ? R::face.get(c, rec) : -1);
}

void EVPF_PachiCharaGetStat_body(EeCtx* c, const EventLayout& L) {
    u32 rec = find_rec(c, L, arg<s32>(c, 0));
    ret(c, rec == 0 || (R::flags.get(c, rec) & R::PAUSED) ? 1 : 0);
}

// (character, value, pause): pause 0 resumes blinking through state 5;
// otherwise a pause is asked with the value, unless already paused.
void EVPF_PachiCharaSleep_body(EeCtx* c, const EventLayout& L) {
    s32 chara = arg<s32>(c, 0), pause = arg<s32>(c, 2);
    s16 value = arg<s16>(c, 1);
    u32 rec = find_rec(c, L, chara);
    if (rec == 0) return;
    u16 flags = R::flags.get(c, rec);
    if (pause == 0) {
        R::state.set(c, rec, 5);
        R::flags.set(c, rec, (u16)(flags & 0x3FFF));
    } else if (!(flags & R::PAUSED)) {
        R::pauseValue.set(c, rec, value);
        R::flags.set(c, rec, (u16)(flags | R::PAUSE_ASKED));
    }
}

// (character, value, expression data, expression number): pauses blinking
// and starts the change to the expression's pose; the expression's row
// gives its mouth set (0 without a row).
void EVPF_PachiCharaFaceStart_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PachiCharaFaceStart);
    s32 chara = arg<s32>(c, 0), number = arg<s32>(c, 3);
    s16 value = arg<s16>(c, 1);
    u32 data = arg(c, 2);
    if (find_rec(c, L, chara) == 0) return;
    call(c, self, L.at(c, L.EVPF_PachiCharaSleep), chara, (s32)value, 1);
    u32 rec = find_rec(c, L, chara);
    R::flags.set(c, rec, (u16)((R::flags.get(c, rec) & ~R::LIP_HELD) | R::EXPRESSION));
    R::expr.set(c, rec, data);
    R::mouthSet.set(c, rec, 0);
    u32 keys = L.at(c, L.EVPF_PachiExprKeyTbl), values = L.at(c, L.EVPF_PachiExprValTbl);
    s32 key = number + EXPRESSION_KEY;
    for (u32 i = 0;; i++, preempt(c)) {
        s16 k = ld<s16>(c, keys + 4 * i);
        if (k < 0) break;
        if (k == key) {
            R::mouthSet.set(c, rec, ld<s16>(c, values + 4 * i));
            break;
        }
    }
    R::exprStarted.set(c, rec, 0);
}

void EVPF_PachiReleaseTable_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PachiReleaseTable);
    u32 work = work_of(c, L);
    for (u32 k = 0; k < W::CHARAS && E::chara.get(c, W::chara(work, k)) >= 0; k++) {
        s32 face = R::face.get(c, W::rec(work, k));
        u32 buf = call<u32>(c, self, L.at(c, L.LFaceAnimGetBuf), face);
        s32 model = LFaceAnimBuf::model.get(c, buf);
        call(c, self, L.at(c, L.LFaceAnimSetDefaultBuf), face);
        LFaceAnimBuf::model.set(c, buf, model);
        st<u32>(c, call<u32>(c, self, addr_of::B3D_GetModel, model) + 84, 0);
    }
}

// (face entry, bone record, node, scale p0, scale p1)
void EVPF_PachiEyeScale_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PachiEyeScale);
    u32 buf = arg(c, 0), rec = arg(c, 1), node = arg(c, 2);
    bool p0 = arg<s32>(c, 3) != 0, p1 = arg<s32>(c, 4) != 0;
    ret(c, face_eye_scale(c, self, LFaceAnimBuf::model.get(c, buf), node, rec, L.at(c, L.EVPF_PachiEyeScaleName), p0, p1));
}

// (entry, record): one frame of an expression change, from the records'
// current targets to the pose of key 1 of the expression's tracks; at its
// end blinking resumes and takes the new eye pose as its open pose. Tracks
// past the data's count write nothing.
void EVPF_PachiFaceAnim_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PachiFaceAnim);
    u32 entry = arg(c, 0), rec = arg(c, 1);
    u32 buf = call<u32>(c, self, L.at(c, L.LFaceAnimGetBuf), R::face.get(c, rec));
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, LFaceAnimBuf::model.get(c, buf));
    if (ld<u32>(c, m + 84) == 0) set_callback(c, L, m);
    bool first = R::exprStarted.get(c, rec) == 0;
    if (first) {
        R::exprTime.set(c, rec, 0.0f);
        R::exprEnd.set(c, rec, EXPRESSION_END);
    }
    u32 data = R::expr.get(c, rec), count = HFaceAnimData::tracks.get(c, data);
    using T = HFaceAnimTrack;
    for (u32 j = 0; j < EXPRESSION_TRACKS; j++) {
        u32 b = LFaceAnimBuf::bone(buf, j);
        bool held = (R::flags.get(c, rec) & R::LIP_HELD) && j >= MOUTH_FIRST && j <= MOUTH_LAST;
        if (!held && j < count) {
            u32 track = data + HFaceAnimData::TRACKS + T::SIZE * j;
            u32 key = data + T::first.get(c, track) + 2 * T::stride.get(c, track);
            auto word = [&](u32 w) { return fpu_mul(fpu_cvt_s(ld<s16>(c, key + 2 * w)), FIXED); };
            if (T::kind.get(c, track) == 0) {
                for (u32 q = 0; q < 4; q++) {
                    if (first) B::q0.set(c, b, q, B::q1.get(c, b, q));
                    B::q1.set(c, b, q, word(1 + q));
                }
            } else {
                for (u32 q = 0; q < 3; q++) {
                    if (first) B::p0.set(c, b, q, B::p1.get(c, b, q));
                    B::p1.set(c, b, q, word(1 + q));
                }
                if (j >= EYE_RECORD && j < EYE_RECORD + EYES) call(c, self, L.at(c, L.EVPF_PachiEyeScale), buf, b, j + 6, 0, 1);
            }
            B::duration.set(c, b, R::exprEnd.get(c, rec));
            B::time.set(c, b, R::exprTime.get(c, rec));
        }
        if (j == 0 && R::exprTime.get(c, rec) == R::exprEnd.get(c, rec)) {
            R::flags.set(c, rec, (u16)(R::flags.get(c, rec) & ~R::EXPRESSION));
            call(c, self, L.at(c, L.EVPF_PachiCharaSleep), E::chara.get(c, entry), (s32)R::pauseValue.get(c, rec), 0);
        }
    }
    s32 fields = call<s32>(c, self, dll_main_calls.B3D_GetVSyncInterval);
    float t = fpu_add(R::exprTime.get(c, rec), fpu_div(fpu_cvt_s(fields), 60.0f));
    R::exprTime.set(c, rec, t > R::exprEnd.get(c, rec) ? R::exprEnd.get(c, rec) : t);
    if (first) R::exprStarted.set(c, rec, 1);
}

// ---- the blink task -----------------------------------------------------

// The task keeps its work in s0, the entry index in s1 and the entry's
// face-animation entry in s2, so that a state label entered by a jump goes
// on with the pass.
constexpr HandFrame TASK_FRAME{32, 3};

constexpr const Off BlinkRows::*STATE_LABELS[STATES] = {
    &BlinkRows::EVPF_PachiTask_state0, &BlinkRows::EVPF_PachiTask_state1, &BlinkRows::EVPF_PachiTask_state2,
    &BlinkRows::EVPF_PachiTask_state3, &BlinkRows::EVPF_PachiTask_state4, &BlinkRows::EVPF_PachiTask_state5,
};

void eye_times_zero(EeCtx* c, u32 buf) {
    for (u32 j = 0; j < EYES; j++) B::time.set(c, LFaceAnimBuf::bone(buf, EYE_RECORD + j), 0.0f);
}
bool eyes_moving(EeCtx* c, u32 buf) {
    u32 b = LFaceAnimBuf::bone(buf, EYE_RECORD);
    return B::time.get(c, b) < B::duration.get(c, b);
}

// The blink state machine from `state` on; a state that finishes its step
// falls into the next one in the same frame. Says which ends of the eye
// records take the closed pose.
void run_state(EeCtx* c, u32 self, u32 entry, u32 rec, u32 buf, u32 state, bool& closed_p0, bool& closed_p1) {
    switch (state) {
    case 0: {
        u32 r = call<u32>(c, self, addr_of::RND_Godo0);
        R::state.set(c, rec, 4);
        R::wait.set(c, rec, (u16)((r >> 1) % 150 + 1));
    }
        [[fallthrough]];
    case 4: {
        u16 wait = (u16)(R::wait.get(c, rec) - 1);
        R::wait.set(c, rec, wait);
        if (wait != 0xFFFF) return;
        eye_times_zero(c, buf);
        R::state.set(c, rec, 1);
    }
        [[fallthrough]];
    case 1:
        closed_p1 = true;
        if (!eyes_moving(c, buf)) R::state.set(c, rec, 2);
        return;
    case 2:
        eye_times_zero(c, buf);
        R::state.set(c, rec, 3);
        [[fallthrough]];
    case 3:
        closed_p0 = true;
        if (!eyes_moving(c, buf)) R::state.set(c, rec, 0);
        return;
    case 5:
        for (u32 j = 0; j < EYES; j++) {
            u32 b = LFaceAnimBuf::bone(buf, EYE_RECORD + j);
            for (u32 q = 0; q < 3; q++) E::open.set(c, entry, 3 * j + q, B::p1.get(c, b, q));
            B::time.set(c, b, 0.0f);
        }
        R::state.set(c, rec, 0);
        return;
    default: return;
    }
}

// The entry leaves the table at the end of the pass.
void drop(EeCtx* c, u32 entry, u32 rec) {
    E::chara.set(c, entry, E::GONE);
    R::state.set(c, rec, 0);
    R::flags.set(c, rec, 0);
}

// The eye records at this frame's pose, each a step further on; an eye
// bone without a frame drops the character.
void write_eyes(EeCtx* c, const EventLayout& L, u32 self, u32 entry, u32 rec, u32 buf, bool closed_p0, bool closed_p1) {
    u32 closed = L.at(c, L.EVPF_PachiCloseEyeTbl) + 96;
    for (u32 j = 0; j < EYES; j++) {
        u32 b = LFaceAnimBuf::bone(buf, EYE_RECORD + j);
        for (u32 q = 0; q < 3; q++) {
            float shut = ld<float>(c, closed + 12 * j + 4 * q), open = E::open.get(c, entry, 3 * j + q);
            B::p0.set(c, b, q, closed_p0 ? shut : open);
            B::p1.set(c, b, q, closed_p1 ? shut : open);
        }
        if (call<s32>(c, self, L.at(c, L.EVPF_PachiEyeScale), buf, b, EYE_NODE + j, (s32)closed_p0, (s32)closed_p1) == 0) {
            drop(c, entry, rec);
            return;
        }
        float t = fpu_add(B::time.get(c, b), EYE_STEP);
        B::duration.set(c, b, EYE_DURATION);
        B::time.set(c, b, t > EYE_DURATION ? EYE_DURATION : t);
    }
}

// Entries marked gone leave the table: the later entries and their
// records move down, keeping their face indices.
void compact(EeCtx* c, u32 work) {
    for (u32 k = 0; k < W::CHARAS;) {
        s32 chara = E::chara.get(c, W::chara(work, k));
        if (chara == E::END) break;
        if (chara != E::GONE) {
            k++;
            continue;
        }
        for (u32 i = k; i < W::SLOTS - 1; i++) {
            copy_words(c, W::chara(work, i), W::chara(work, i + 1), E::SIZE);
            copy_words(c, W::rec(work, i), W::rec(work, i + 1), R::SIZE);
        }
    }
}

// The rest of the pass from entry s1; `entered` is the state whose label
// the pass was entered at (it runs first), or -1.
void blink_pass(EeCtx* c, const EventLayout& L, int entered) {
    u32 self = L.at(c, L.EVPF_PachiTask);
    for (;; set_hand_reg(c, R_S1, hand_reg(c, R_S1) + 1), entered = -1) {
        u32 work = hand_reg(c, R_S0), k = hand_reg(c, R_S1);
        if (k >= W::CHARAS || E::chara.get(c, W::chara(work, k)) < 0) break;
        u32 entry = W::chara(work, k), rec = W::rec(work, k);
        if (entered < 0) {
            u32 buf = call<u32>(c, self, L.at(c, L.LFaceAnimGetBuf), R::face.get(c, rec));
            set_hand_reg(c, R_S2, buf);
            s32 model = LFaceAnimBuf::model.get(c, buf);
            u32 m = call<u32>(c, self, addr_of::B3D_GetModel, model);
            if (ld<u32>(c, m + 4) == 0 || call<u32>(c, self, addr_of::B3D_ModelGetFrame, model, EYE_NODE) == 0) {
                drop(c, entry, rec);
                continue;
            }
            if (ld<u32>(c, m + 84) == 0) set_callback(c, L, m);
            u16 flags = R::flags.get(c, rec);
            u16 state = R::state.get(c, rec);
            if (flags & R::PAUSED) {
                if (flags & R::EXPRESSION) call(c, self, L.at(c, L.EVPF_PachiFaceAnim), entry, rec);
                continue;
            }
            bool idle = state == 0 || state == 4;
            if ((flags & R::PAUSE_ASKED) && idle) {
                R::flags.set(c, rec, (u16)((flags & 0x7FFF) | R::PAUSED));
                R::state.set(c, rec, 0);
                continue;
            }
            if (idle && R::mouthSet.get(c, rec) == -1) continue;
            if (state < STATES) {
                u32 to = jump_word(c, L.at(c, L.EVPF_PachiStateTbl), state);
                for (u32 s = 0; s < STATES && entered < 0; s++)
                    if (to == L.label(c, L.*STATE_LABELS[s])) entered = (int)s;
                if (entered < 0) return jump(c, to);
            }
        }
        bool closed_p0 = false, closed_p1 = false;
        u32 buf = hand_reg(c, R_S2);
        if (entered >= 0) run_state(c, self, entry, rec, buf, (u32)entered, closed_p0, closed_p1);
        write_eyes(c, L, self, entry, rec, buf, closed_p0, closed_p1);
    }
    compact(c, hand_reg(c, R_S0));
    hand_frame_close(c, TASK_FRAME);
}

void EVPF_PachiTask_body(EeCtx* c, const EventLayout& L) {
    u32 work = SYS_TaskRec::work.get(c, arg(c, 0));
    hand_frame_open(c, TASK_FRAME);
    set_hand_reg(c, R_S0, work);
    set_hand_reg(c, R_S1, 0);
    blink_pass(c, L, -1);
}

template <int State>
void EVPF_PachiTask_state_body(EeCtx* c, const EventLayout& L) {
    blink_pass(c, L, State);
}

template <const EventLayout& L>
constexpr LayoutFunc blink_funcs[] = {
    {&L.EVPF_PachiStart, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiStart_body>},
    {&L.EVPF_PachiStop, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiStop_body>},
    {&L.EVPF_PachiQuery, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiQuery_body>},
    {&L.EVPF_PachiReset, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiReset_body>},
    {&L.EVPF_PachiGetHandle, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiGetHandle_body>},
    {&L.EVPF_PachiCharaGetStat, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiCharaGetStat_body>},
    {&L.EVPF_PachiCharaSleep, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiCharaSleep_body>},
    {&L.EVPF_PachiCharaFaceStart, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiCharaFaceStart_body>},
    {&L.EVPF_PachiInitTable, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiInitTable_body>},
    {&L.EVPF_PachiReleaseTable, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiReleaseTable_body>},
    {&L.EVPF_PachiTask, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiTask_body>},
    {&L.EVPF_PachiTask_state0, 0, layout_entry<L, EVPF_PachiTask_state_body<0>>},
    {&L.EVPF_PachiTask_state1, 0, layout_entry<L, EVPF_PachiTask_state_body<1>>},
    {&L.EVPF_PachiTask_state2, 0, layout_entry<L, EVPF_PachiTask_state_body<2>>},
    {&L.EVPF_PachiTask_state3, 0, layout_entry<L, EVPF_PachiTask_state_body<3>>},
    {&L.EVPF_PachiTask_state4, 0, layout_entry<L, EVPF_PachiTask_state_body<4>>},
    {&L.EVPF_PachiTask_state5, 0, layout_entry<L, EVPF_PachiTask_state_body<5>>},
    {&L.EVPF_PachiFaceAnim, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiFaceAnim_body>},
    {&L.EVPF_PachiEyeScale, SIZE_UNKNOWN, layout_entry<L, EVPF_PachiEyeScale_body>},
};
}  // namespace

EVENT_REGISTER(blink, "the blinking and eye expressions", blink_funcs);
