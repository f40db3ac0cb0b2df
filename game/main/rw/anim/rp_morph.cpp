// The morph plug-in: a geometry's ring of morph interpolators (start and
// end morph target, duration, next), the atomic's current one and time,
// the loading of the atomic's own interpolator, and the stream form.
#include "game/main/rw/anim/rtanim.h"

using MI = RpMorphInterpolator;
using GX = RpMorphGeometryExt;
using AX = RpMorphAtomicExt;

namespace {

// The extension sits inside the geometry at an offset read from guest memory. RpMorphPluginAttach
// stores that offset, so this address and atom_ext's mean something only after a successful
// attach.
u32 geo_ext(EeCtx* c, u32 g) { return g + ld<u32>(c, RpMorphGeometryOffset); }
u32 atom_ext(EeCtx* c, u32 a) { return a + ld<u32>(c, RpMorphAtomicOffset); }
u32 atom_geometry(EeCtx* c, u32 a) { return ld<u32>(c, a + 24); }
// Records are 20 bytes apart, so index 3 lies 60 bytes into the array. The index is not checked
// here: callers must keep it within numInterpolators. The array address is read again on each
// call, so it follows a reallocation.
u32 record(EeCtx* c, u32 g, s32 i) { return GX::interpolators.get(c, geo_ext(c, g)) + 20 * (u32)i; }

// One step of loading the atomic's interpolator: the field is stored by
// the caller, then the dirty bits, then the frame is marked unless flag
// 0x4 says not to.
void touched(EeCtx* c, u32 from, u32 atomic) {
    // The merged value is stored and then tested; setting the two low bits cannot change the 0x4
    // bit that decides about the frame.
    u32 flags = ld<u32>(c, atomic + 76) | 0x3;
    st<u32>(c, atomic + 76, flags);
    if (!(flags & 0x4))
        if (u32 frame = ld<u32>(c, atomic + 4)) call(c, from, addr_of::RwFrameUpdateObjects, frame);
}
void load_start(EeCtx* c, u32 from, u32 atomic, u32 rec) {
    st<s16>(c, atomic + 80, MI::startMorphTarget.get(c, rec));
    touched(c, from, atomic);
}
void load_end(EeCtx* c, u32 from, u32 atomic, u32 rec) {
    st<s16>(c, atomic + 82, MI::endMorphTarget.get(c, rec));
    touched(c, from, atomic);
}
void load_position(EeCtx* c, u32 from, u32 atomic, float pos) {
    st<float>(c, atomic + 92, pos);
    touched(c, from, atomic);
}
// The atomic keeps its own copy of the duration and of the reciprocal, which is worked out again
// here instead of being taken from the record: a duration of 0.25 gives 4.0 at offset 88. A later
// change to the record reaches the atomic at the next load.
void load_time(EeCtx* c, u32 from, u32 atomic, u32 rec) {
    float d = MI::time.get(c, rec);
    st<float>(c, atomic + 84, d);
    st<float>(c, atomic + 88, fpu_div(1.0f, d));
    touched(c, from, atomic);
}
// Each of the four steps runs touched, so one load can notify the atomic's frame four times. The
// position is the caller's value and is not limited to the record's duration.
void load(EeCtx* c, u32 from, u32 atomic, u32 rec, float pos) {
    load_start(c, from, atomic, rec);
    load_end(c, from, atomic, rec);
    load_position(c, from, atomic, pos);
    load_time(c, from, atomic, rec);
}

// True means the error has already been raised with the caller's address in from; the caller then
// has to return its own failure value without reading the geometry extension.
bool no_geometry(EeCtx* c, u32 from, u32 atomic) {
    if (atom_geometry(c, atomic)) return false;
    rtanim_error(c, from, RPMORPH_PLUGIN, 1);
    return true;
}

// The current record, rebound to record 0 of the atomic's geometry when it
// belongs to another geometry or is unset; 0 when the geometry has none.
u32 current(EeCtx* c, u32 atomic) {
    u32 ext = atom_ext(c, atomic), g = atom_geometry(c, atomic);
    // The stored geometry shows whether the interpolator pointer still belongs to the atomic:
    // after the atomic is given another geometry the two differ, and the old pointer must not be
    // used.
    if (AX::geometry.get(c, ext) == g && AX::interp.get(c, ext)) return AX::interp.get(c, ext);
    // Rebinding leaves the atomic's time alone: RpMorphAtomicSetTime then overwrites it, while
    // RpMorphAtomicAddTime goes on counting from it.
    AX::geometry.set(c, ext, g);
    u32 first = GX::interpolators.get(c, geo_ext(c, g));
    AX::interp.set(c, ext, first);
    return first;
}

}  // namespace

GAME_FUNC(RpMorphPluginAttach, 0x146128, 184) {
    enter(c, 0x146128);
    // The registrations run in order and the first one to fail makes the result 0; those that
    // succeeded before it are not undone here.
    if (call<s32>(c, addr_of::RpMorphPluginAttach, addr_of::RwEngineRegisterPlugin, 0u, (u32)RPMORPH_PLUGIN,
                  addr_of::_rpMorphModuleOpen, addr_of::_rpMorphModuleClose) < 0)
        return ret(c, 0);
    // The init callback is passed as the destructor too. Zeroing the 12 bytes is enough there,
    // because the records belong to the geometry and the atomic has nothing to free.
    s32 a =
        call<s32>(c, addr_of::RpMorphPluginAttach, addr_of::RpAtomicRegisterPlugin, 12u, (u32)RPMORPH_PLUGIN,
                  addr_of::_rpMorphAtomicDataInit, addr_of::_rpMorphAtomicDataInit, addr_of::_rpMorphAtomicDataCopy);
    // The offset is stored before it is checked, so after a failed registration the global holds
    // the negative result.
    st<s32>(c, RpMorphAtomicOffset, a);
    if (a < 0) return ret(c, 0);
    s32 g = call<s32>(c, addr_of::RpMorphPluginAttach, addr_of::RpGeometryRegisterPlugin, 12u, (u32)RPMORPH_PLUGIN,
                      addr_of::_rpMorphGeometryDataInit, addr_of::_rpMorphGeometryDataDestroy,
                      addr_of::_rpMorphGeometryDataCopy);
    st<s32>(c, RpMorphGeometryOffset, g);
    if (g < 0) return ret(c, 0);
    s32 s = call<s32>(c, addr_of::RpMorphPluginAttach, addr_of::RpGeometryRegisterPluginStream, (u32)RPMORPH_PLUGIN,
                      addr_of::_rpMorphGeometryDataRead, addr_of::_rpMorphGeometryDataWrite,
                      addr_of::_rpMorphGeometryDataGetSize);
    ret(c, s < 0 ? 0 : 1);
}

GAME_FUNC(RpMorphGeometryCreateInterpolators, 0x1461E0, 176) {
    enter(c, 0x1461E0);
    u32 g = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    u32 ext = geo_ext(c, g);
    // The old array is released and both fields are cleared before the new allocation, so a
    // failure below leaves a geometry with no interpolators and not a pointer to freed memory.
    if (u32 old = GX::interpolators.get(c, ext)) {
        rtanim_free(c, addr_of::RpMorphGeometryCreateInterpolators, old);
        GX::numInterpolators.set(c, ext, 0);
        GX::interpolators.set(c, ext, 0);
    }
    // The size is formed in 64 bits because a 32-bit product could wrap: 214748365 records need
    // 4294967300 bytes, which would become 4. A negative count, or a size above 0x7FFFFFFF, skips
    // the allocation and returns 0.
    u64 size = 20ull * (u64)(u32)n;
    u32 block = n >= 0 && size <= 0x7FFFFFFF
                    ? rtanim_alloc(c, addr_of::RpMorphGeometryCreateInterpolators, (u32)size, RPMORPH_HINT)
                    : 0;
    GX::interpolators.set(c, ext, block);
    if (!block) return ret(c, 0);
    GX::numInterpolators.set(c, ext, n);
    // The new records start as all zero bits, next pointers included, so each must be filled in
    // before it is used in a ring.
    call(c, addr_of::RpMorphGeometryCreateInterpolators, addr_of::memset, block, 0u, (u32)size);
    ret(c, g);
}

// The index is not checked and must be below the count. Atomics already using this record keep
// their loaded copies until the next load.
GAME_FUNC(RpMorphGeometrySetInterpolator, 0x146290, 92) {
    enter(c, 0x146290);
    u32 g = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    s32 start = arg<s32>(c, 2), end = arg<s32>(c, 3);
    float d = farg(c, 0);
    u32 rec = record(c, g, i);
    MI::flags.set(c, rec, 0);
    MI::startMorphTarget.set(c, rec, (s16)start);
    MI::endMorphTarget.set(c, rec, (s16)end);
    MI::time.set(c, rec, d);
    MI::recipTime.set(c, rec, fpu_div(1.0f, d));
    s32 count = GX::numInterpolators.get(c, geo_ext(c, g));
    // The default link is the following record, and the last one closes the ring: with 4 records,
    // 1 links to 2 and 3 links to 0. Since this overwrites any earlier link,
    // RpMorphGeometrySetNextInterpolator has to be called afterwards.
    MI::next.set(c, rec, record(c, g, i == count - 1 ? 0 : i + 1));
    ret(c, g);
}

// Neither index is checked. Giving the same index twice makes a record follow itself, so it
// repeats.
GAME_FUNC(RpMorphGeometrySetNextInterpolator, 0x1462F0, 44) {
    enter(c, 0x1462F0);
    u32 g = arg(c, 0);
    MI::next.set(c, record(c, g, arg<s32>(c, 1)), record(c, g, arg<s32>(c, 2)));
    ret(c, g);
}

// A callback of 0 is accepted: RpMorphAtomicAddTime then stays on the current record and lets the
// time run past its duration.
GAME_FUNC(RpMorphGeometrySetCallBack, 0x146320, 20) {
    enter(c, 0x146320);
    u32 g = arg(c, 0);
    GX::callBack.set(c, geo_ext(c, g), arg(c, 1));
    ret(c, g);
}

GAME_FUNC(RpMorphGeometryGetCallBack, 0x146338, 16) {
    enter(c, 0x146338);
    ret(c, GX::callBack.get(c, geo_ext(c, arg(c, 0))));
}

GAME_FUNC(RpMorphGeometryGetInterpolator, 0x146448, 52) {
    enter(c, 0x146448);
    u32 g = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    s32 n = GX::numInterpolators.get(c, geo_ext(c, g));
    // This is the range-checked way to a record; a geometry with a count of 0 gives 0 for every
    // index.
    ret(c, i < 0 || i >= n ? 0u : record(c, g, i));
}

// A result of 0 means either no geometry, which also raises an error, or an index out of range,
// which does not.
GAME_FUNC(_rpMorphAtomicGetInterpolator, 0x146480, 116) {
    enter(c, 0x146480);
    u32 a = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    if (no_geometry(c, addr_of::_rpMorphAtomicGetInterpolator, a)) return ret(c, 0);
    ret(c,
        call<u32>(c, addr_of::_rpMorphAtomicGetInterpolator, RpMorphGeometryGetInterpolator, atom_geometry(c, a), i));
}

GAME_FUNC(RpMorphAtomicSetCurrentInterpolator, 0x145C88, 360) {
    enter(c, 0x145C88);
    u32 a = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    if (no_geometry(c, addr_of::RpMorphAtomicSetCurrentInterpolator, a)) return ret(c, 0);
    u32 ext = atom_ext(c, a), g = atom_geometry(c, a);
    // Recording the geometry along with the record keeps current() from rebinding the atomic to
    // record 0 on the next time call.
    if (AX::geometry.get(c, ext) != g) AX::geometry.set(c, ext, g);
    // The index is used unchecked, so the geometry must have an array that holds it.
    u32 rec = record(c, g, i);
    AX::interp.set(c, ext, rec);
    // The atomic's position restarts at 0, but the time in the extension is not written here, and
    // RpMorphAtomicAddTime continues from that time.
    load(c, addr_of::RpMorphAtomicSetCurrentInterpolator, a, rec, 0.0f);
    ret(c, a);
}

GAME_FUNC(RpMorphAtomicGetCurrentInterpolator, 0x146348, 256) {
    enter(c, 0x146348);
    u32 a = arg(c, 0);
    if (no_geometry(c, addr_of::RpMorphAtomicGetCurrentInterpolator, a)) return ret(c, -1);
    u32 gx = geo_ext(c, atom_geometry(c, a));
    s32 n = GX::numInterpolators.get(c, gx);
    u32 cur = AX::interp.get(c, atom_ext(c, a));
    // The index is found by comparing record addresses. An unset pointer, or one into another
    // geometry's array, matches nothing and gives -1; unlike the time calls, this one does not
    // rebind the atomic.
    for (s32 i = 0; i < n; i++)
        if (GX::interpolators.get(c, gx) + 20 * (u32)i == cur) return ret(c, i);
    ret(c, -1);
}

GAME_FUNC(RpMorphAtomicSetTime, 0x145DF0, 376) {
    enter(c, 0x145DF0);
    u32 a = arg(c, 0);
    float t = farg(c, 0);
    if (no_geometry(c, addr_of::RpMorphAtomicSetTime, a)) return ret(c, 0);
    u32 rec = current(c, a);
    // A geometry without interpolators is no error: the atomic is returned and the time is not
    // stored.
    if (!rec) return ret(c, a);
    // The time is stored as given, even beyond the record's duration; stepping to the next record
    // is left to RpMorphAtomicAddTime.
    AX::time.set(c, atom_ext(c, a), t);
    load(c, addr_of::RpMorphAtomicSetTime, a, rec, t);
    ret(c, a);
}

GAME_FUNC(RpMorphAtomicAddTime, 0x145F68, 444) {
    enter(c, 0x145F68);
    u32 a = arg(c, 0);
    float dt = farg(c, 0);
    if (no_geometry(c, addr_of::RpMorphAtomicAddTime, a)) return ret(c, 0);
    u32 rec = current(c, a);
    if (!rec) return ret(c, a);
    u32 ext = atom_ext(c, a);
    u32 gx = geo_ext(c, atom_geometry(c, a));
    float t = fpu_add(AX::time.get(c, ext), dt);
    // Callbacks that keep the time where it was (every duration 0) would
    // loop for ever: after as many of those in a row as there are records,
    // the time stays where it is.
    s32 stalls = 0, limit = std::max(GX::numInterpolators.get(c, gx), 1);
    // Each pass hands an overrun to the callback, which picks the next record and returns the time
    // left. With the default callback, durations of 1.0, a time of 0.75 and a step of 1.5, t goes
    // 2.25, 1.25, 0.25 and the atomic ends two records further on.
    for (;;) {
        // The time is stored before the callback runs, so a callback that reads the extension sees
        // the same value it is passed.
        AX::time.set(c, ext, t);
        // The comparison is strict: a time equal to the duration stays on the current record, at
        // its end.
        if (!(t > MI::time.get(c, rec))) break;
        u32 cb = GX::callBack.get(c, gx);
        if (!cb) break;
        float next = call<float>(c, addr_of::RpMorphAtomicAddTime, cb, a, t);
        // A callback that lowers the time resets the count. With three records of duration 0 and t
        // at 0.5, the default callback returns 0.5 each time, and the third such pass ends the
        // loop.
        stalls = next < t ? 0 : stalls + 1;
        t = next;
        // The callback changes the current record through the extension, so it must be read again
        // here; it may also have been cleared to 0.
        rec = AX::interp.get(c, ext);
        if (!rec || stalls >= limit) {
            // This exit skips the store at the top of the loop, so the callback's last result has
            // to be saved here.
            AX::time.set(c, ext, t);
            break;
        }
        preempt(c);
    }
    // With the interpolator cleared by the callback there is nothing to load; the atomic keeps its
    // earlier morph fields although the extension's time has moved.
    if (!rec) return ret(c, a);
    // The load waits until the loop is over, so records that were passed over entirely are not
    // loaded by this function.
    load(c, addr_of::RpMorphAtomicAddTime, a, rec, AX::time.get(c, ext));
    ret(c, a);
}

GAME_FUNC(_rpMorphModuleOpen, 0x1464F8, 20) {
    enter(c, 0x1464F8);
    st<s32>(c, RpMorphOpenCount, ld<s32>(c, RpMorphOpenCount) + 1);
    ret(c, arg(c, 0));
}

GAME_FUNC(_rpMorphModuleClose, 0x146510, 20) {
    enter(c, 0x146510);
    st<s32>(c, RpMorphOpenCount, ld<s32>(c, RpMorphOpenCount) - 1);
    ret(c, arg(c, 0));
}

GAME_FUNC(_rpMorphAtomicDataInit, 0x146528, 28) {
    enter(c, 0x146528);
    u32 a = arg(c, 0);
    u32 ext = atom_ext(c, a);
    // A zero geometry and interpolator mark the atomic as unbound, and current() binds it to
    // record 0 on first use.
    for (u32 k = 0; k < 12; k += 4) st<u32>(c, ext + k, 0);
    ret(c, a);
}

GAME_FUNC(_rpMorphAtomicDataCopy, 0x146548, 340) {
    enter(c, 0x146548);
    u32 dst = arg(c, 0), src = arg(c, 1);
    u32 de = atom_ext(c, dst), se = atom_ext(c, src);
    // If the source has changed geometry since its extension was last bound, its record pointer is
    // out of date, so the copy starts unbound with time 0.
    if (AX::geometry.get(c, se) != atom_geometry(c, src)) {
        for (u32 k = 0; k < 12; k += 4) st<u32>(c, de + k, 0);
        return ret(c, dst);
    }
    AX::time.set(c, de, AX::time.get(c, se));
    AX::geometry.set(c, de, AX::geometry.get(c, se));
    u32 rec = AX::interp.get(c, se);
    // The record is shared, not duplicated: it belongs to the geometry, and both atomics point to
    // it.
    AX::interp.set(c, de, rec);
    if (rec) {
        load_start(c, addr_of::_rpMorphAtomicDataCopy, dst, rec);
        load_end(c, addr_of::_rpMorphAtomicDataCopy, dst, rec);
        load_time(c, addr_of::_rpMorphAtomicDataCopy, dst, rec);
        // The position comes from the copied time, so the copy resumes at the same point of the
        // interpolation as its source.
        load_position(c, addr_of::_rpMorphAtomicDataCopy, dst, AX::time.get(c, de));
    }
    ret(c, dst);
}

GAME_FUNC(_rpMorphGeometryDataInit, 0x1469B0, 36) {
    enter(c, 0x1469B0);
    u32 g = arg(c, 0);
    u32 ext = geo_ext(c, g);
    GX::numInterpolators.set(c, ext, 0);
    GX::interpolators.set(c, ext, 0);
    // The default callback is what makes a new geometry's animation walk along the next links
    // without further setup.
    GX::callBack.set(c, ext, addr_of::_rpMorphNextInterpolatorCallBack);
    ret(c, g);
}

GAME_FUNC(_rpMorphGeometryDataDestroy, 0x1466A0, 84) {
    enter(c, 0x1466A0);
    u32 g = arg(c, 0);
    u32 ext = geo_ext(c, g);
    // A geometry without interpolators holds 0 here and has nothing to free. Clearing both fields
    // afterwards leaves no pointer to the released block.
    if (u32 block = GX::interpolators.get(c, ext)) rtanim_free(c, addr_of::_rpMorphGeometryDataDestroy, block);
    GX::numInterpolators.set(c, ext, 0);
    GX::interpolators.set(c, ext, 0);
    ret(c, g);
}

GAME_FUNC(_rpMorphGeometryDataCopy, 0x1466F8, 148) {
    enter(c, 0x1466F8);
    u32 dst = arg(c, 0), src = arg(c, 1);
    u32 de = geo_ext(c, dst), se = geo_ext(c, src);
    s32 n = GX::numInterpolators.get(c, se);
    // An empty source counts as success and leaves the destination's extension as it was.
    if (n <= 0) return ret(c, dst);
    u32 block = rtanim_alloc(c, addr_of::_rpMorphGeometryDataCopy, 20 * (u32)n, RPMORPH_HINT);
    GX::interpolators.set(c, de, block);
    if (!block) return ret(c, 0);
    // The count is set only once the block exists, so a failed allocation does not leave a count
    // without an array. The callback is not copied; the destination keeps its own.
    GX::numInterpolators.set(c, de, n);
    call(c, addr_of::_rpMorphGeometryDataCopy, addr_of::memcpy, block, GX::interpolators.get(c, se), 20 * (u32)n);
    ret(c, dst);
}

GAME_FUNC(_rpMorphGeometryDataWrite, 0x146790, 232) {
    enter(c, 0x146790);
    u32 stream = arg(c, 0), g = arg(c, 2);
    u32 ext = geo_ext(c, g);
    // The count is written straight from the extension's memory, and goes out even when it is 0.
    if (!call<u32>(c, addr_of::_rpMorphGeometryDataWrite, addr_of::RwStreamWriteInt32, stream,
                   GX::numInterpolators.at(ext), 4u))
        return ret(c, 0);
    s32 n = GX::numInterpolators.get(c, ext);
    u32 array = GX::interpolators.get(c, ext);
    GuestFrame f(c, 20);
    u32 buf = f.addr();
    for (s32 k = 0; k < n; k++) {
        u32 rec = array + 20 * (u32)k;
        // A stream record is 20 bytes like the one in memory but laid out differently: the two
        // 16-bit targets widen to 32 bits, the reciprocal is left out, and the next pointer
        // becomes an index, so a link 60 bytes into the array is written as 3.
        st<s32>(c, buf, MI::flags.get(c, rec));
        st<s32>(c, buf + 4, MI::startMorphTarget.get(c, rec));
        st<s32>(c, buf + 8, MI::endMorphTarget.get(c, rec));
        st<float>(c, buf + 12, MI::time.get(c, rec));
        // (next - array) / 20 as the code computes it: times the inverse of
        // 5 modulo 2^32, then an arithmetic shift by 2.
        st<s32>(c, buf + 16, (s32)((MI::next.get(c, rec) - array) * 0xCCCCCCCDu) >> 2);
        if (!call<u32>(c, addr_of::_rpMorphGeometryDataWrite, addr_of::RwStreamWrite, stream, buf, 20u))
            return ret(c, 0);
        preempt(c);
    }
    ret(c, stream);
}

GAME_FUNC(_rpMorphGeometryDataRead, 0x146878, 268) {
    enter(c, 0x146878);
    u32 stream = arg(c, 0);
    s32 length = arg<s32>(c, 1);
    u32 g = arg(c, 2);
    GuestFrame f(c, 24);
    u32 buf = f.addr();
    if (!call<u32>(c, addr_of::_rpMorphGeometryDataRead, addr_of::RwStreamReadInt32, stream, buf, 4u)) return ret(c, 0);
    s32 n = ld<s32>(c, buf);
    // A count of 0 or less reads no records and succeeds, leaving the geometry's present
    // interpolators in place.
    if (n <= 0) return ret(c, stream);
    // The records must fit the extension's data.
    if (length < 4 || 20ull * (u64)n > (u64)(length - 4)) return ret(c, 0);
    // Creating the array first frees any earlier one and sets the count, so the record addresses
    // used below, next links included, are already final.
    if (!call<u32>(c, addr_of::_rpMorphGeometryDataRead, RpMorphGeometryCreateInterpolators, g, n)) return ret(c, 0);
    for (s32 k = 0; k < n; k++) {
        // A short read fails the whole call, but the array stays: records read so far are filled
        // in and the rest are still zero.
        if (call<u32>(c, addr_of::_rpMorphGeometryDataRead, addr_of::RwStreamRead, stream, buf, 20u) < 20)
            return ret(c, 0);
        u32 rec = record(c, g, k);
        MI::flags.set(c, rec, ld<s32>(c, buf));
        MI::startMorphTarget.set(c, rec, (s16)ld<u32>(c, buf + 4));
        MI::endMorphTarget.set(c, rec, (s16)ld<u32>(c, buf + 8));
        float d = ld<float>(c, buf + 12);
        MI::time.set(c, rec, d);
        // The reciprocal is not in the stream and is rebuilt from the duration, as
        // RpMorphGeometrySetInterpolator does.
        MI::recipTime.set(c, rec, fpu_div(1.0f, d));
        s32 next = ld<s32>(c, buf + 16);
        MI::next.set(c, rec, record(c, g, next >= 0 && next < n ? next : 0));  // outside the array: record 0
        preempt(c);
    }
    ret(c, stream);
}

GAME_FUNC(_rpMorphGeometryDataGetSize, 0x146988, 40) {
    enter(c, 0x146988);
    s32 n = GX::numInterpolators.get(c, geo_ext(c, arg(c, 0)));
    // This must agree with what _rpMorphGeometryDataWrite puts out: 4 bytes of count and 20 per
    // record, so 3 records take 64. Without interpolators the size is 0, not 4.
    ret(c, n == 0 ? 0 : 4 + 20 * n);
}

GAME_FUNC(_rpMorphNextInterpolatorCallBack, 0x1469D8, 52) {
    enter(c, 0x1469D8);
    u32 a = arg(c, 0);
    float t = farg(c, 0);
    u32 ext = atom_ext(c, a);
    u32 rec = AX::interp.get(c, ext);
    // The duration subtracted is that of the record just finished, so it must be read before the
    // pointer moves on: a time of 1.25 against a duration of 1.0 carries 0.25 into the next
    // record. The current record must not be 0; RpMorphAtomicAddTime checks that before each call.
    float r = fpu_sub(t, MI::time.get(c, rec));
    // A time below the duration would give a negative remainder; the next record then starts at 0.
    if (r < 0.0f) r = 0.0f;
    // Only the extension changes here; RpMorphAtomicAddTime loads the atomic's fields once it has
    // settled on a record.
    AX::interp.set(c, ext, MI::next.get(c, rec));
    ret(c, r);
}
