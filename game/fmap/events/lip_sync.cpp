// Lip-sync: one task at a time moves the speaker's mouth records (rotation
// record 16, offset records 17..19 of its face-animation entry) along a
// timeline of mouth-shape keys, from a text template whose shapes come from
// the text's bytes (looping), or from a sound's lip data (once). At the end
// of the timeline, or on a stop request, the mouth closes over 5 ticks
// towards the speaker's rest pose.
#include "game/guest_memory.h"
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/fmap/events/lface_anim.h"
#include "game/main/core/sys_task.h"

namespace {
using W = EVPF_PakWork;
using P = EVPF_PakRec;
using R = LFaceAnimBone;
constexpr u32 WORK = W::SIZE, PRIORITY = 1;
constexpr u32 MOUTH_ROT = 16, MOUTH_OFS = 17, MOUTH_OFFSETS = 3;
constexpr u32 TEXT_SCAN = 64;  // bytes of a text searched for its shape marker
constexpr float KEY_SCALE = 6.1035156e-05f, CLOSE_TICKS = 5.0f, FIELDS_PER_SECOND = 60.0f;

bool shape_marker(u8 b) { return b == 0xFF || b == 0xFE; }

// The blink task's work, 0 while the blink system is stopped.
u32 blink_work(EeCtx* c, const EventLayout& L) {
    u32 rec = ld<u32>(c, L.at(c, L.EVPF_PachiTaskRec));
    return rec ? SYS_TaskRec::work.get(c, rec) : 0;
}
// The blink record of the first character entry holding the character; 0
// when there is none.
u32 blink_rec(EeCtx* c, u32 work, s32 chara) {
    for (u32 k = 0; work && k < EVPF_PachiWork::CHARAS; k++)
        if (EVPF_PachiChara::chara.get(c, EVPF_PachiWork::chara(work, k)) == chara) return EVPF_PachiWork::rec(work, k);
    return 0;
}

u32 face_entry(EeCtx* c, const EventLayout& L, u32 self, s32 face) {
    return call<u32>(c, self, L.at(c, L.LFaceAnimGetBuf), face);
}

// p0 + (p1 - p0) * t of the three components at p0 and p1, into `to`.
void lerp3(EeCtx* c, u32 to, u32 p0, u32 p1, float t) {
    for (u32 k = 0; k < 3; k++) {
        float a = ld<float>(c, p0 + 4 * k);
        st<float>(c, to + 4 * k, fpu_add(a, fpu_mul(fpu_sub(ld<float>(c, p1 + 4 * k), a), t)));
    }
}
void slerp_into(EeCtx* c, u32 self, u32 to, u32 q0, u32 q1, float t) {
    float q[4];
    lface_slerp(c, self, q0, q1, t, q);
    for (u32 k = 0; k < 4; k++) st<float>(c, to + 4 * k, q[k]);
}

// The shape of key k: even keys in the low nibble of byte k / 2.
u32 shape(EeCtx* c, u32 rec, u32 keys, u32 k) {
    u8 b = ld<u8>(c, P::shapes(rec, keys) + k / 2);
    return k & 1 ? b >> 4 : b & 0xF;
}

// Text lip-sync: the template's shapes from the text's bytes, two shapes a
// byte (bits 0-1, then bits 4-5), a shape 0 always followed by shape 1.
void EVPF_PakStart_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PakStart);
    s32 chara = arg<s32>(c, 0), tag = arg<s32>(c, 2);
    u32 text = arg(c, 1);
    if (chara < 0 || text == 0) return;
    u32 g = ld<u32>(c, L.at(c, L.EVPF_PakTextRec));
    u32 keys = P::keys.get(c, g), out = P::shapes(g, keys);
    u32 src = text + TEXT_SCAN + 1;
    if (shape_marker(ld<u8>(c, text))) src = text + 1;
    else
        for (u32 j = 1; j < TEXT_SCAN; j++)
            if (shape_marker(ld<u8>(c, text + j))) {
                src = text + j + 1;
                break;
            }
    for (u32 i = 0; i < (keys + 1) / 2; i++) {
        u8 s = ld<u8>(c, src + i);
        u32 low = i > 0 && (ld<u8>(c, out + i - 1) >> 4) == 0 ? 1u : s & 3u;
        st<u8>(c, out + i, (u8)(low == 0 ? 0x10 : (s & 0x30) | low));
        preempt(c);
    }
    call(c, self, L.at(c, L.EVPF_PakRegist), chara, g, 1, tag);
}

// Sound lip-sync: the bank's record of the sound number, played once.
void EVPF_PakStartSnd_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PakStartSnd);
    s32 chara = arg<s32>(c, 0), key = arg<s32>(c, 2);
    u32 bank = arg(c, 1);
    if (chara < 0) return ret(c, 0);
    u32 count = EVPF_PakBank::count.get(c, bank);
    s32 i = call<s32>(c, self, addr_of::FSF_BSearchSJ_asm, (u32)key & 0xFFFF, bank + 4 + 2 * count, count);
    if (i < 0) return ret(c, 0);
    u32 rec = bank + EVPF_PakBank::offsets.get(c, bank, (u32)i);
    ret(c, call<s32>(c, self, L.at(c, L.EVPF_PakRegist), chara, rec, 0, -1));
}

void EVPF_PakStop_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PakStop), ptr = L.at(c, L.EVPF_PakTaskRec);
    s32 now = arg<s32>(c, 0);
    u32 rec = ld<u32>(c, ptr);
    if (rec == 0) return;
    u32 w = SYS_TaskRec::work.get(c, rec);
    if (now == 0) {
        u32 fl = W::flags.get(c, w);
        if (!(fl & W::CLOSING)) W::flags.set(c, w, fl | W::STOP);
        return;
    }
    call(c, self, L.at(c, L.EVPF_PakClearBuf), W::face.get(c, w));
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, ptr));
    st<u32>(c, ptr, 0);
}

void EVPF_PakPause_body(EeCtx* c, const EventLayout& L) {
    s32 on = arg<s32>(c, 0);
    u32 rec = ld<u32>(c, L.at(c, L.EVPF_PakTaskRec));
    if (rec == 0) return;
    u32 w = SYS_TaskRec::work.get(c, rec), fl = W::flags.get(c, w);
    W::flags.set(c, w, on ? fl | W::PAUSED : fl & ~W::PAUSED);
}

void EVPF_PakQuery_body(EeCtx* c, const EventLayout& L) { ret(c, ld<u32>(c, L.at(c, L.EVPF_PakTaskRec)) ? 1 : 0); }

// Starts the one task, or takes it over, on the speaker's face entry. A
// timeline needs two keys to have an interval: a record with fewer starts
// nothing.
void EVPF_PakRegist_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PakRegist), ptr = L.at(c, L.EVPF_PakTaskRec);
    s32 chara = arg<s32>(c, 0), loop = arg<s32>(c, 2), tag = arg<s32>(c, 3);
    u32 lip = arg(c, 1);
    if (P::keys.get(c, lip) < 2) return ret(c, 0);
    u32 b = blink_rec(c, blink_work(c, L), chara);
    if (b == 0 || EVPF_PachiRec::mouthSet.get(c, b) == -1) return ret(c, 0);
    s32 face = EVPF_PachiRec::face.get(c, b);
    if (ld<u32>(c, ptr) == 0) {
        u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.EVPF_PakTask), WORK, PRIORITY);
        call(c, self, addr_of::memset, SYS_TaskRec::work.get(c, rec), 0, WORK);
        st<u32>(c, ptr, rec);
    }
    u32 w = SYS_TaskRec::work.get(c, ld<u32>(c, ptr));
    W::rec.set(c, w, lip);
    W::face.set(c, w, face);
    W::chara.set(c, w, (s16)chara);
    W::tag.set(c, w, (s16)tag);
    W::flags.set(c, w, loop ? W::ACTIVE | W::LOOP : W::ACTIVE);
    W::elapsed.set(c, w, 0.0f);
    W::mouthSet.set(c, w, 0);
    W::duration.set(c, w, fpu_div(fpu_cvt_s(P::length.get(c, lip)), P::rate.get(c, lip)));
    u32 e = face_entry(c, L, self, face);
    R::flags.set(c, LFaceAnimBuf::bone(e, MOUTH_ROT), R::ROTATION_RECORD);
    for (u32 j = 0; j < MOUTH_OFFSETS; j++) R::flags.set(c, LFaceAnimBuf::bone(e, MOUTH_OFS + j), R::OFFSET_RECORD);
    ret(c, (s32)P::length.get(c, lip));
}

void EVPF_PakClearBuf_body(EeCtx* c, const EventLayout& L) {
    u32 e = face_entry(c, L, L.at(c, L.EVPF_PakClearBuf), arg<s32>(c, 0));
    for (u32 i = MOUTH_ROT; i <= MOUTH_OFS + 2; i++) R::flags.set(c, LFaceAnimBuf::bone(e, i), 0);
}

// The character's rest value of a track: the track's second key.
void EVPF_PakGetFaceKey_body(EeCtx* c, const EventLayout& L) {
    s32 chara = arg<s32>(c, 0);
    u32 track = arg(c, 1);
    u32 b = blink_rec(c, blink_work(c, L), chara);
    u32 data = b ? EVPF_PachiRec::expr.get(c, b) : 0;
    if (data == 0) return ret(c, 0);
    u32 t = HFaceAnimData::track(data, track);
    u32 p = data + HFaceAnimTrack::first.get(c, t) + 2u * HFaceAnimTrack::stride.get(c, t);
    bool rotation = HFaceAnimTrack::kind.get(c, t) == 0;
    u32 out = L.at(c, rotation ? L.EVPF_PakKeyQuat : L.EVPF_PakKeyVec);
    for (u32 k = 0; k < (rotation ? 4u : 3u); k++)
        st<float>(c, out + 4 * k, fpu_mul(fpu_cvt_s(ld<s16>(c, p + 2 + 2 * k)), KEY_SCALE));
    ret(c, out);
}

struct Interval {
    u32 cur, next;
    float span, into;
};

// The key interval at the elapsed time: the last key before it, at most the
// second to last.
Interval interval(EeCtx* c, u32 lip, float elapsed, float duration) {
    u32 n = P::keys.get(c, lip), k = 0;
    float rate = P::rate.get(c, lip);
    if (duration <= elapsed) k = n - 2;
    else {
        for (u32 i = 0; i < n; i++)
            if (fpu_div(fpu_cvt_s(P::times.get(c, lip, i)), rate) < elapsed) k = i;
        if (k > n - 2) k = n - 2;
    }
    s32 t0 = P::times.get(c, lip, k), t1 = P::times.get(c, lip, k + 1);
    return {shape(c, lip, n, k), shape(c, lip, n, k + 1), fpu_div(fpu_cvt_s(t1 - t0), rate),
            fpu_sub(elapsed, fpu_div(fpu_cvt_s(t0), rate))};
}

// The paused pose on the mouth records of a speaker without face key data.
void show_paused(EeCtx* c, const EventLayout& L, u32 e) {
    u32 pose = L.at(c, L.EVPF_PakPausePose), r16 = LFaceAnimBuf::bone(e, MOUTH_ROT);
    copy_floats(c, R::q0.at(r16), pose, 4);
    copy_floats(c, R::q1.at(r16), pose + 16, 4);
    for (u32 j = 0; j < MOUTH_OFFSETS; j++) {
        u32 r = LFaceAnimBuf::bone(e, MOUTH_OFS + j);
        copy_floats(c, R::p0.at(r), pose + 32 + 12 * j, 3);
        copy_floats(c, R::p1.at(r), pose + 32 + 12 * j, 3);
    }
    for (u32 i = MOUTH_ROT; i <= MOUTH_OFS + 2; i++) {
        R::duration.set(c, LFaceAnimBuf::bone(e, i), 1.0f);
        R::time.set(c, LFaceAnimBuf::bone(e, i), 1.0f);
    }
}

void EVPF_PakTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVPF_PakTask), ptr = L.at(c, L.EVPF_PakTaskRec);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u32 fl = W::flags.get(c, w);
    if (!(fl & W::ACTIVE)) return;
    s32 chara = W::chara.get(c, w), face = W::face.get(c, w);
    u32 key = L.at(c, L.EVPF_PakGetFaceKey);
    bool keyed = call<u32>(c, self, key, chara, MOUTH_ROT) != 0;
    u32 e = face_entry(c, L, self, face);
    if (fl & W::PAUSED) {
        if (!keyed) show_paused(c, L, e);
        return;
    }
    if (!(fl & W::SET_FOUND)) {
        u32 b = blink_rec(c, blink_work(c, L), chara);
        if (b != 0) {
            EVPF_PachiRec::flags.set(c, b, EVPF_PachiRec::flags.get(c, b) | EVPF_PachiRec::LIP_HELD);
            s16 set = EVPF_PachiRec::mouthSet.get(c, b);
            W::mouthSet.set(c, w, set == -1 ? 0 : set);
            fl |= W::SET_FOUND;
        }
    }
    bool closing = fl & W::CLOSING, stop = fl & W::STOP;
    u32 lip = W::rec.get(c, w);
    Interval k = closing ? Interval{0, 0, W::duration.get(c, w), W::elapsed.get(c, w)}
                         : interval(c, lip, W::elapsed.get(c, w), W::duration.get(c, w));
    if (!keyed) fl |= W::FROM_TABLE;
    bool from_table = fl & W::FROM_TABLE;
    u32 set = (u32)(s32)W::mouthSet.get(c, w);
    u32 offsets = L.at(c, L.EVPF_PakOffsetTbl);

    // The rotation, from where the mouth is (or the shape's start) to the
    // next shape, or to the rest rotation while closing.
    u32 r16 = LFaceAnimBuf::bone(e, MOUTH_ROT), kept = W::rotation.at(w);
    if (!from_table)
        slerp_into(c, self, kept, R::q0.at(r16), R::q1.at(r16),
                   fpu_div(R::time.get(c, r16), R::duration.get(c, r16)));
    u32 q0 = kept, q1;
    if (!closing) {
        if (from_table) q0 = L.at(c, L.EVPF_PakStartRotTbl) + 16 * (set + k.cur);
        q1 = L.at(c, L.EVPF_PakTargetRotTbl) + 16 * (set + k.next);
    } else {
        q1 = call<u32>(c, self, key, chara, MOUTH_ROT);
        if (q1 == 0) q1 = L.at(c, L.EVPF_PakCloseRot);
    }
    copy_floats(c, R::q0.at(r16), q0, 4);
    copy_floats(c, R::q1.at(r16), q1, 4);
    R::duration.set(c, r16, k.span);
    R::time.set(c, r16, k.into);
    float t = fpu_div(k.into, k.span);
    if (stop) slerp_into(c, self, kept, R::q0.at(r16), R::q1.at(r16), t);

    for (u32 j = 0; j < MOUTH_OFFSETS; j++) {
        u32 r = LFaceAnimBuf::bone(e, MOUTH_OFS + j), held = W::offsets.at(w, 3 * j);
        if (!from_table) lerp3(c, held, R::p0.at(r), R::p1.at(r), fpu_div(R::time.get(c, r), R::duration.get(c, r)));
        u32 p0 = held, p1;
        if (!closing) {
            if (from_table) p0 = offsets + 36 * (set + k.cur) + 12 * j;
            p1 = offsets + 36 * (set + k.next) + 12 * j;
        } else {
            p1 = call<u32>(c, self, key, chara, MOUTH_OFS + j);
            if (p1 == 0) p1 = offsets + 12 * j;
        }
        copy_floats(c, R::p0.at(r), p0, 3);
        copy_floats(c, R::p1.at(r), p1, 3);
        R::duration.set(c, r, k.span);
        R::time.set(c, r, k.into);
        if (stop) lerp3(c, held, R::p0.at(r), R::p1.at(r), t);
    }
    W::flags.set(c, w, fl);

    s32 fields = call<s32>(c, self, dll_main_calls.B3D_GetVSyncInterval);
    float elapsed = fpu_add(W::elapsed.get(c, w), fpu_div(fpu_cvt_s(fields), FIELDS_PER_SECOND));
    W::elapsed.set(c, w, elapsed);
    float duration = W::duration.get(c, w);
    if (duration < elapsed) {
        if (closing) {
            if (!keyed) call(c, self, L.at(c, L.EVPF_PakClearBuf), face);
            call(c, self, addr_of::SYS_DelTask, ld<u32>(c, ptr));
            st<u32>(c, ptr, 0);
            return;
        }
        W::elapsed.set(c, w, duration);
        if (fl & W::LOOP) W::elapsed.set(c, w, 0.0f);
        else if (!(fl & (W::STOP | W::CLOSING))) {
            call(c, self, L.at(c, L.EVPF_PakStop), 0);
            return;
        }
    }
    fl |= W::FROM_TABLE;
    if (fl & W::STOP) {
        fl = (fl & ~W::STOP) | W::CLOSING;
        W::elapsed.set(c, w, 0.0f);
        W::duration.set(c, w, fpu_div(CLOSE_TICKS, P::rate.get(c, lip)));
    }
    W::flags.set(c, w, fl);
}

template <const EventLayout& L>
constexpr LayoutFunc lip_sync_funcs[] = {
    {&L.EVPF_PakStart, SIZE_UNKNOWN, layout_entry<L, EVPF_PakStart_body>},
    {&L.EVPF_PakStartSnd, SIZE_UNKNOWN, layout_entry<L, EVPF_PakStartSnd_body>},
    {&L.EVPF_PakStop, SIZE_UNKNOWN, layout_entry<L, EVPF_PakStop_body>},
    {&L.EVPF_PakPause, SIZE_UNKNOWN, layout_entry<L, EVPF_PakPause_body>},
    {&L.EVPF_PakQuery, SIZE_UNKNOWN, layout_entry<L, EVPF_PakQuery_body>},
    {&L.EVPF_PakRegist, SIZE_UNKNOWN, layout_entry<L, EVPF_PakRegist_body>},
    {&L.EVPF_PakClearBuf, SIZE_UNKNOWN, layout_entry<L, EVPF_PakClearBuf_body>},
    {&L.EVPF_PakGetFaceKey, SIZE_UNKNOWN, layout_entry<L, EVPF_PakGetFaceKey_body>},
    {&L.EVPF_PakTask, SIZE_UNKNOWN, layout_entry<L, EVPF_PakTask_body>},
};
}  // namespace

EVENT_REGISTER(lip_sync, "the lip-sync", lip_sync_funcs);
