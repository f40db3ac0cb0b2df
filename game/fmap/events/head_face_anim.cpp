// Head face animation: 32 slots, each playing keyframed face-bone tracks
// into a character's face-animation entry, and the task that evaluates the
// active slots every frame and then advances their clocks.
#include "game/fmap/events/head_face_anim.h"

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/sys_task.h"

namespace {
using S = HFaceAnimBuf;
using B = LFaceAnimBone;
using T = HFaceAnimTrack;

constexpr u32 TASK_PRIORITY = 5;
// Key times are in 1/512 s, key values signed 2.14 fixed point.
constexpr float TICK = 1.0f / 512.0f, FIXED = 1.0f / 16384.0f;
// Bone records 6..13 are the eyes; 17..19 the mouth offsets driven by the lip path.
constexpr u32 EYE_FIRST = 6, EYE_LAST = 13, LIP_ROT = 16, LIP_POS = 17;

void HFaceAnimInit_body(EeCtx* c, const EventLayout& L) {
    u32 tbl = L.at(c, L.HFaceAnimBufTbl);
    for (u32 n = 0; n < S::COUNT; n++) {
        u32 s = tbl + S::SIZE * n;
        S::data.set(c, s, 0);
        S::face.set(c, s, -1);
        S::flags.set(c, s, 0);
    }
    ret(c, 1);
}

// No range check: callers use 0..31.
void HFaceAnimGetBuf_body(EeCtx* c, const EventLayout& L) {
    ret(c, L.at(c, L.HFaceAnimBufTbl) + S::SIZE * arg(c, 0));
}

void HFaceAnimGetAnimDuration_body(EeCtx* c, const EventLayout&) {
    ret(c, fpu_mul(fpu_cvt_s(HFaceAnimData::duration.get(c, arg(c, 0))), TICK));
}

// The lip record's last tick in seconds.
void HFaceAnimGetPakDuration_body(EeCtx* c, const EventLayout&) {
    u32 rec = arg(c, 0);
    ret(c, fpu_div(fpu_cvt_s((s32)EVPF_PakRec::length.get(c, rec) - 1), EVPF_PakRec::rate.get(c, rec)));
}

// Registers the task without looking for one already running; only the
// newer record is kept.
void HFaceAnimRegistTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.HFaceAnimRegistTask);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.HFaceAnimTask), 0u, TASK_PRIORITY);
    st<u32>(c, L.at(c, L.HFaceAnimTaskRec), rec);
    ret(c, 1);
}

// Without a registered task there is nothing to delete: the task list is
// not handed a null record.
void HFaceAnimDelTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.HFaceAnimDelTask), cell = L.at(c, L.HFaceAnimTaskRec);
    if (u32 rec = ld<u32>(c, cell); rec != 0) {
        call(c, self, addr_of::SYS_DelTask, rec);
        st<u32>(c, cell, 0);
    }
    ret(c, 1);
}

}  // namespace

u32 face_eye_scale(EeCtx* c, u32 self, s32 model, u32 node, u32 rec, u32 name, bool scale_p0, bool scale_p1) {
    u32 frame = call<u32>(c, self, addr_of::B3D_ModelGetFrame, model, node);
    if (frame == 0) return 0;
    s32 count = call<s32>(c, self, dll_main_calls.RwFrameGetUserDataArrayCount, frame);
    for (s32 i = 0; i < count; i++) {
        u32 array = call<u32>(c, self, dll_main_calls.RwFrameGetUserDataArray, frame, i);
        u32 own = call<u32>(c, self, addr_of::RpUserDataArrayGetName, array);
        if (call<s32>(c, self, addr_of::strcmp, own, name) != 0) continue;
        float s[3];
        for (u32 k = 0; k < 3; k++) s[k] = call<float>(c, self, addr_of::RpUserDataArrayGetReal, array, k);
        auto scale = [&](const Field<float>& p) {
            if (p.get(c, rec, 0) < 0.0f)
                for (u32 k = 0; k < 3; k++) p.set(c, rec, k, fpu_mul(p.get(c, rec, k), s[k]));
        };
        if (scale_p0) scale(B::p0);
        if (scale_p1) scale(B::p1);
    }
    return 1;
}

namespace {
// The segment of a key list that holds `time`: the last segment once the
// end time is reached, else the last key earlier than the time (0 when
// none is). `at(j)` is the time of key j.
template <class KeyTime>
u32 segment(float end, float time, u32 n, KeyTime at) {
    if (end <= time) return n - 2;
    u32 s = 0;
    if (n != 0 && at(0) < time)
        for (u32 j = 1; j < n; j++) {
            if (!(at(j) < time)) break;
            s = j;
        }
    return s;
}

// One track of a slot at its time into bone record r of the entry. The
// track, its keys and the record are each read through one host view.
void play_track(EeCtx* c, const EventLayout& L, u32 self, float end, float time, u32 data, u32 track, u32 entry,
                u32 r) {
    GuestRec t(c, track, T::SIZE);
    u32 n = t.get(T::keys), step = 2u * t.get(T::stride);
    GuestRec keys(c, data + t.get(T::first), n * step);
    auto time_of = [&](u32 key) { return fpu_mul(fpu_cvt_s(keys.load<s16>(key)), TICK); };
    auto word = [&](u32 key, u32 w) { return fpu_mul(fpu_cvt_s(keys.load<s16>(key + 2 * w)), FIXED); };
    u32 s = segment(end, time, n, [&](u32 j) { return time_of(step * j); });
    u32 a = step * s, b = a + step;
    GuestRec rec(c, LFaceAnimBuf::bone(entry, r), B::SIZE);
    float ta = time_of(a);
    rec.set(B::duration, fpu_sub(time_of(b), ta));
    rec.set(B::time, fpu_sub(time, ta));
    if (t.get(T::kind) == 0) {
        for (u32 k = 0; k < 4; k++) {
            rec.store<float>(B::q0.off + 4 * k, word(a, 1 + k));
            rec.store<float>(B::q1.off + 4 * k, word(b, 1 + k));
        }
        return;
    }
    for (u32 k = 0; k < 3; k++) {
        rec.store<float>(B::p0.off + 4 * k, word(a, 1 + k));
        rec.store<float>(B::p1.off + 4 * k, word(b, 1 + k));
    }
    // An eye bone without a frame is not scaled.
    if (r >= EYE_FIRST && r <= EYE_LAST)
        face_eye_scale(c, self, LFaceAnimBuf::model.get(c, entry), t.get(T::node), rec.addr(),
                       L.at(c, L.HFaceAnimEyeScaleName), true, true);
}

// The mouth records from the slot's lip record at the lip time. A key's
// mouth value is a nibble, the high one for an even key.
void play_lip(EeCtx* c, const EventLayout& L, u32 slot, u32 entry) {
    using P = EVPF_PakRec;
    u32 lip = S::lip.get(c, slot);
    float rate = P::rate.get(c, lip), time = S::lipTime.get(c, slot);
    u32 n = P::keys.get(c, lip);
    auto tick = [&](u32 j) { return fpu_cvt_s(P::times.get(c, lip, j)); };
    u32 s = segment(S::lipEnd.get(c, slot), time, n, [&](u32 j) { return fpu_div(tick(j), rate); });
    u32 values = P::times.at(lip, n);
    auto value = [&](u32 j) {
        u8 b = ld<u8>(c, values + j / 2);
        return (u32)(j % 2 == 0 ? b >> 4 : b & 0xF);
    };
    u32 ma = value(s), mb = value(s + 1);
    float duration = fpu_div(fpu_cvt_s((s32)P::times.get(c, lip, s + 1) - (s32)P::times.get(c, lip, s)), rate);
    float at = fpu_sub(time, fpu_div(tick(s), rate));
    u32 rot = L.at(c, L.HFaceAnimLipRotTbl), pos = L.at(c, L.HFaceAnimLipPosTbl), next = L.at(c, L.HFaceAnimLipNextPosTbl);
    u32 rec = LFaceAnimBuf::bone(entry, LIP_ROT);
    for (u32 k = 0; k < 4; k++) {
        B::q0.set(c, rec, k, ld<float>(c, rot + 16 * ma + 4 * k));
        B::q1.set(c, rec, k, ld<float>(c, rot + 16 * mb + 4 * k));
    }
    B::duration.set(c, rec, duration);
    B::time.set(c, rec, at);
    for (u32 i = 0; i < 3; i++) {
        rec = LFaceAnimBuf::bone(entry, LIP_POS + i);
        for (u32 k = 0; k < 3; k++) {
            B::p0.set(c, rec, k, ld<float>(c, pos + 12 * ma + 36 * i + 4 * k));
            B::p1.set(c, rec, k, ld<float>(c, next + 12 * mb + 36 * i + 4 * k));
        }
        B::duration.set(c, rec, duration);
        B::time.set(c, rec, at);
    }
}

// Evaluates every active slot at its time, then advances the clocks, so
// that a slot started at time 0 shows its first key in its first frame.
void HFaceAnimTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.HFaceAnimTask);
    u32 tbl = L.at(c, L.HFaceAnimBufTbl), records = L.at(c, L.HFaceAnimRecordTbl);
    u32 callback = L.at(c, L.LFaceAnimCallbackFunc);
    for (u32 n = 0; n < S::COUNT; n++) {
        u32 slot = tbl + S::SIZE * n, flags = S::flags.get(c, slot);
        if (!(flags & S::ACTIVE)) continue;
        u32 entry = call<u32>(c, self, L.at(c, L.LFaceAnimGetBuf), S::face.get(c, slot));
        u32 m = call<u32>(c, self, addr_of::B3D_GetModel, LFaceAnimBuf::model.get(c, entry));
        st<u32>(c, m + 84, callback);
        u32 data = S::data.get(c, slot), tracks = HFaceAnimData::tracks.get(c, data);
        float end = S::end.get(c, slot), time = S::time.get(c, slot);
        for (u32 k = 0; k < tracks; k++) {
            u32 track = data + HFaceAnimData::TRACKS + T::SIZE * k;
            // A node mapped to no bone record, and a track without a
            // segment of two keys, write nothing.
            s32 r = ld<s32>(c, records + 4 * T::node.get(c, track));
            if (r < 0 || (u32)r >= LFaceAnimBuf::BONES || !(flags & (1u << r))) continue;
            if (T::keys.get(c, track) < 2) continue;
            play_track(c, L, self, end, time, data, track, entry, (u32)r);
        }
        if (flags & S::LIP) play_lip(c, L, slot, entry);
    }

    s32 fields = call<s32>(c, self, dll_main_calls.B3D_GetVSyncInterval);
    float dt = fpu_div(fpu_cvt_s(fields), 60.0f);
    for (u32 n = 0; n < S::COUNT; n++) {
        u32 slot = tbl + S::SIZE * n, flags = S::flags.get(c, slot);
        if ((flags & (S::ACTIVE | S::CLOCK)) == (S::ACTIVE | S::CLOCK)) {
            float end = S::end.get(c, slot), t = fpu_add(S::time.get(c, slot), dt);
            if (end < t) {
                // A looping slot without a positive end time would wrap for
                // ever: it holds time 0. So does one whose time a whole end
                // time no longer lowers (an end time too small beside the
                // time, or a time too large, the largest float included).
                if (!(flags & S::LOOP)) t = end;
                else if (!(end > 0.0f)) t = 0.0f;
                else
                    while (end < t) {
                        float next = fpu_sub(t, end);
                        if (next == t) {
                            t = 0.0f;
                            break;
                        }
                        t = next;
                        preempt(c);
                    }
            }
            S::time.set(c, slot, t);
        }
        if (flags & S::LIP) {
            float end = S::lipEnd.get(c, slot), t = fpu_add(S::lipTime.get(c, slot), dt);
            S::lipTime.set(c, slot, end < t ? end : t);
        }
    }
}

template <const EventLayout& L>
constexpr LayoutFunc head_face_anim_funcs[] = {
    {&L.HFaceAnimInit, SIZE_UNKNOWN, layout_entry<L, HFaceAnimInit_body>},
    {&L.HFaceAnimGetBuf, SIZE_UNKNOWN, layout_entry<L, HFaceAnimGetBuf_body>},
    {&L.HFaceAnimGetAnimDuration, SIZE_UNKNOWN, layout_entry<L, HFaceAnimGetAnimDuration_body>},
    {&L.HFaceAnimGetPakDuration, SIZE_UNKNOWN, layout_entry<L, HFaceAnimGetPakDuration_body>},
    {&L.HFaceAnimRegistTask, SIZE_UNKNOWN, layout_entry<L, HFaceAnimRegistTask_body>},
    {&L.HFaceAnimDelTask, SIZE_UNKNOWN, layout_entry<L, HFaceAnimDelTask_body>},
    {&L.HFaceAnimTask, SIZE_UNKNOWN, layout_entry<L, HFaceAnimTask_body>},
};
}  // namespace

EVENT_REGISTER(head_face_anim, "the head face animation", head_face_anim_funcs);
