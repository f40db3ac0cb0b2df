// The animation state of a field model: the main motion and the motion
// blended in over it, their times and speeds, the sounds cued on the motion
// and the loading of motion files that are not in memory yet.
#include "game/dll_main_calls.h"
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"

namespace {
using A = FMAP_AnimeState;

constexpr s16 MOTION_BASE = 5000, SET_BASE = 5020, CHARA_SET_BASE = 5794, SET_SIZE = 86;
constexpr u32 BLEND_SPAN = 5589;  // motions 5020..10609 have a default blend time
constexpr float FRAME = 0.033333335f, BLEND_MIN = 0.016666668f, DEFAULT_BLEND = 0.1f;
constexpr double DEFAULT_MARK = 999.0;
constexpr u32 SLOT_FIRST = 6, SLOT_COUNT = 64;

// The fields of one of the record's two motions.
struct MotionSlot {
    Field<s16> motion, handle, loadSlot;
    Field<float> time, speed;
};
constexpr MotionSlot MAIN{A::motion, A::handle, A::loadSlot, A::time, A::speed};
constexpr MotionSlot NEXT{A::nextMotion, A::nextHandle, A::nextLoadSlot, A::nextTime, A::nextSpeed};

// The incoming motion becomes the main one.
void take_next(EeCtx* c, u32 rec) {
    A::motion.set(c, rec, A::nextMotion.get(c, rec));
    A::handle.set(c, rec, A::nextHandle.get(c, rec));
    A::time.set(c, rec, A::nextTime.get(c, rec));
    A::speed.set(c, rec, A::nextSpeed.get(c, rec));
    A::loadSlot.set(c, rec, A::nextLoadSlot.get(c, rec));
}

// One frame of one motion: find or load its animation, advance its time,
// start the sounds passed and apply the animation's end rule. Returns
// whether the end rule changed the time.
// The state goes through the caller's view of the record (taken after the
// caller's last call), taken again after each call. Inlined for each slot,
// so that the fields' places are known where they are read.
template <const MotionSlot& s>
[[gnu::always_inline]] inline bool step_slot(EeCtx* c, const FieldLayout& L, u32 self, GuestRec a, bool sounds) {
    const u32 rec = a.addr();
    s16 motion = a.get(s.motion);
    s16 h = a.get(s.handle);
    float speed = a.get(s.speed);
    if (h == -1) {
        h = (s16)call<s32>(c, self, L.at(c, L.FMAP_AnHandleSerch), (u32)(s32)motion);
        if (h == -1) {
            // A number below the file table's first motion names no file.
            if (s.loadSlot.get(c, rec) == -1 && motion >= MOTION_BASE) {
                s16 slot = (s16)call<s32>(c, self, L.at(c, L.FMAP_getFreeObjSlots), 1u);
                if (slot != -1) {
                    u32 files = L.pair(c, L.FMAP_motionFileTbl_hi, L.FMAP_motionFileTbl_lo);
                    s16 file = ld<s16>(c, files + 2u * (u32)(motion - MOTION_BASE));
                    call(c, self, L.at(c, L.FMAP_setObjSlotFile), (u32)(s32)slot, (u32)(s32)file);
                    s.loadSlot.set(c, rec, slot);
                }
            }
        } else {
            s.handle.set(c, rec, h);
            if (speed < 0.0f)
                s.time.set(c, rec, call<float>(c, self, addr_of::B3D_GetAnimationDuration, (u32)(h & 0x7FFF)));
        }
        a = GuestRec(c, rec, A::SIZE);
    }
    float old = a.get(s.time);
    float now = fpu_add(old, fpu_res(speed / 30.0f));  // fpu_div by a divisor that is not 0
    if (sounds) {
        u32 e = a.get(A::seList);
        if (e != 0) {
            for (; ld<float>(c, e) != -1.0f; e += 8) {
                float at = ld<float>(c, e);
                if (old <= at && at <= now) call(c, self, dll_main_calls.SNDDRV_StartSound, (u32)ld<u16>(c, e + 4));
                preempt(c);
            }
            a = GuestRec(c, rec, A::SIZE);
        }
    }
    a.set(s.time, now);
    if (h == -1) return false;

    float d = call<float>(c, self, addr_of::B3D_GetAnimationDuration, (u32)(h & 0x7FFF));
    bool loops = (h & 0x8000) != 0;
    float t = now;
    if (!(speed < 0.0f)) {
        if (t < d) return false;
        if (!loops) {
            t = d;
        } else if (d <= 0.0f) {
            t = 0.0f;  // nothing to wrap over
        } else {
            while (t >= d) {
                float n = fpu_sub(t, d);
                if (n == t) break;  // too small a duration to move the time
                t = n;
                preempt(c);
            }
        }
    } else {
        if (!(t < 0.0f)) return false;
        if (!loops || d <= 0.0f) {
            t = 0.0f;
        } else {
            while (t < 0.0f) {
                float n = fpu_add(t, d);
                if (n == t) break;
                t = n;
                preempt(c);
            }
        }
    }
    s.time.set(c, rec, t);
    return true;
}
}  // namespace

// (id, basic motion) -> the global motion number, -1 for an id without motions.
void FMAP_getMotionNo_body(EeCtx* c, const FieldLayout& L) {
    s16 id = arg<s16>(c, 0), m = arg<s16>(c, 1);
    u32 self = L.at(c, L.FMAP_getMotionNo);
    const FieldCallees& K = field_callees(c, L);
    s32 kind = call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (u32)(s32)id);
    if (kind == 1) return ret(c, (s32)(s16)(m + MOTION_BASE));
    if (kind != 0 && kind != 4) return ret(c, -1);
    if (id <= 59) {
        s8 set = ld<s8>(c, L.pair(c, L.FMAP_charaMotionSetTbl_hi, L.FMAP_charaMotionSetTbl_lo) + (u32)(id - 1));
        return ret(c, (s32)(s16)(CHARA_SET_BASE + SET_SIZE * set + m));
    }
    u8 set = ld<u8>(c, L.pair(c, L.FMAP_motionSetTbl_hi, L.FMAP_motionSetTbl_lo) + (u32)(id - 1));
    ret(c, (s32)(s16)(SET_BASE + SET_SIZE * set + m));
}

// (rec, motion, restart, speed, blend) -> the motion now in the record's
// main or incoming slot.
void FMAP_setAnimeBlend_body(EeCtx* c, const FieldLayout& L) {
    u32 rec = arg(c, 0);
    s16 motion = arg<s16>(c, 1);
    s32 restart = arg<s32>(c, 2);
    float speed = farg(c, 0), blend = farg(c, 1);
    s16 result;
    s16 main = A::motion.get(c, rec), next = A::nextMotion.get(c, rec);
    if (restart != 1 && next == -1 && main != -1 && main == motion) {
        if (!(dp_widen(speed) < 0.0)) A::speed.set(c, rec, speed);
        result = main;
    } else if (restart != 1 && next == motion) {
        if (!(dp_widen(speed) < 0.0)) A::nextSpeed.set(c, rec, speed);
        result = next;
    } else {
        if (dp_widen(blend) == DEFAULT_MARK) {
            u16 r = (u16)(motion - SET_BASE);
            blend = DEFAULT_BLEND;
            if (r <= BLEND_SPAN)
                blend = ld<float>(c, L.pair(c, L.FMAP_motionBlendTbl_hi, L.FMAP_motionBlendTbl_lo) + 4u * (r % SET_SIZE));
        }
        bool cut = blend < BLEND_MIN;
        if (cut || next != -1) take_next(c, rec);
        A::nextMotion.set(c, rec, motion);
        A::nextSpeed.set(c, rec, speed);
        A::nextLoadSlot.set(c, rec, -1);
        A::blendTime.set(c, rec, cut ? 0.0f : blend);
        A::nextHandle.set(c, rec, -1);
        A::nextTime.set(c, rec, 0.0f);
        A::blendProgress.set(c, rec, 0.0f);
        A::seList.set(c, rec, 0);
        result = motion;
        if (A::motion.get(c, rec) == -1) {
            take_next(c, rec);
            A::nextSpeed.set(c, rec, 1.0f);
            A::nextLoadSlot.set(c, rec, -1);
            A::nextMotion.set(c, rec, -1);
            A::nextHandle.set(c, rec, -1);
            A::nextTime.set(c, rec, 0.0f);
            result = A::motion.get(c, rec);
        }
    }
    A::flags.set(c, rec, (u16)(A::flags.get(c, rec) & ~1u));
    ret(c, (s32)result);
}

// (rec): one frame of a model's animation state.
void FMAP_updateAnimeState_body(EeCtx* c, const FieldLayout& L) {
    u32 rec = arg(c, 0);
    u32 self = L.at(c, L.FMAP_updateAnimeState);
    GuestRec a(c, rec, A::SIZE);
    if (a.get(A::nextMotion) != -1) {
        float p = fpu_add(a.get(A::blendProgress), FRAME);
        a.set(A::blendProgress, p);
        if (!(p < a.get(A::blendTime)) || (a.get(A::motion) == -1 && a.get(A::handle) == -1)) {
            take_next(c, rec);
            A::nextLoadSlot.set(c, rec, -1);
            A::nextMotion.set(c, rec, -1);
            A::nextHandle.set(c, rec, -1);
            A::nextTime.set(c, rec, 0.0f);
            A::nextSpeed.set(c, rec, 0.0f);
        } else {
            step_slot<NEXT>(c, L, self, a, true);
            a = GuestRec(c, rec, A::SIZE);
        }
    }
    // The view serves while nothing has been called since it was taken.
    if (a.get(A::motion) == -1) return;
    bool ended = step_slot<MAIN>(c, L, self, a, a.get(A::nextMotion) == -1);
    if (ended && A::nextHandle.get(c, rec) == -1) A::flags.set(c, rec, (u16)(A::flags.get(c, rec) | 1u));
}

// (n) -> the first of n consecutive free object load slots from slot 6, or -1.
void FMAP_getFreeObjSlots_body(EeCtx* c, const FieldLayout& L) {
    s16 n = arg<s16>(c, 0);
    u32 slots = L.pair(c, L.FMAP_objSlotTbl_hi, L.FMAP_objSlotTbl_lo);
    auto is_free = [&](u32 i) { return FMAP_ObjSlot::state.get(c, slots + FMAP_ObjSlot::SIZE * i) == 0; };
    for (u32 i = SLOT_FIRST; i < SLOT_COUNT; i++) {
        if (!is_free(i)) continue;
        bool run = true;
        for (s32 k = 1; k < n && run; k++) run = i + (u32)k < SLOT_COUNT && is_free(i + (u32)k);
        if (run) return ret(c, (s32)i);
        preempt(c);
    }
    ret(c, -1);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_anim_funcs[] = {
    {&L.FMAP_getMotionNo, 196, layout_entry<L, FMAP_getMotionNo_body>},
    {&L.FMAP_updateAnimeState, 1304, layout_entry<L, FMAP_updateAnimeState_body>},
    {&L.FMAP_setAnimeBlend, 592, layout_entry<L, FMAP_setAnimeBlend_body>},
    {&L.FMAP_getFreeObjSlots, 220, layout_entry<L, FMAP_getFreeObjSlots_body>},
};
MAP_IMAGES_REGISTER(field_anim, "the animation state", field_anim_funcs, field);
