// Delta-morph animations: per target a chain of frames that ramp the
// target's value over a duration, their accessors, and the animation chunk
// with its file-name helpers.
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/dmorph/rpdmorph.h"

using A = RpDMorphAnimation;
using AT = RpDMorphAnimationTarget;
using F = RpDMorphAnimationFrame;

namespace {

void raise_dmorph(EeCtx* c, u32 from, u32 code, u32 a) { rw_raise_for(c, from, (s32)rpDMORPHPLUGIN, code, a); }
// Each target entry is 8 bytes, the frame count first and the frame array's address at +4, so
// entry 3 starts 24 bytes into the list.
u32 tgt(EeCtx* c, u32 an, u32 i) { return A::frameLists.get(c, an) + 8 * i; }
u32 frame(EeCtx* c, u32 an, u32 i, u32 k) { return AT::frames.get(c, tgt(c, an, i)) + RP_DMORPH_ANIM_FRAME_SIZE * k; }

// The header and its target entries share one block of 8 + 8 * n bytes, so three targets take 32.
// The size is worked out in 64 bits because n = 536870911 already gives 4294967296, which 32 bits
// would wrap to 0. A negative count or too large a size is reported in the same way as a failed
// allocation, and the caller gets 0.
u32 anim_create(EeCtx* c, u32 from, s32 n) {
    u64 size = 8 + 8ull * (u32)n;
    u32 an = (n < 0 || size > 0xFFFFFFFFu) ? 0 : rp_alloc(c, from, (u32)size, 0x3001Eu);
    if (an == 0) {
        raise_dmorph(c, from, 0x80000013u, (u32)size);
        return 0;
    }
    A::numDMorphTargets.set(c, an, n);
    A::frameLists.set(c, an, an + 8);
    // Both words of an entry start at zero, so a target without frames counts none in anim_size
    // and RpDMorphAnimationDestroy finds no array to free. The stream reader depends on this when
    // it gives up halfway.
    for (s32 i = 0; i < n; i++) {
        st<u32>(c, an + 8 + 8 * (u32)i, 0u);
        st<u32>(c, an + 12 + 8 * (u32)i, 0u);
    }
    return an;
}

// Frames take 20 bytes each: four floats, then the next index at +16. The 64-bit product catches
// counts from 214748365 up, whose byte size no longer fits 32 bits. The target's count is written
// last, after the array is allocated and filled.
bool frames_create(EeCtx* c, u32 from, u32 an, u32 i, s32 n) {
    u64 size = 20ull * (u32)n;
    u32 fr = (n < 0 || size > 0xFFFFFFFFu) ? 0 : rp_alloc(c, from, (u32)size, 0x30122u);
    AT::frames.set(c, tgt(c, an, i), fr);
    if (fr == 0) {
        raise_dmorph(c, from, 0x80000013u, (u32)size);
        return false;
    }
    for (u32 k = 0; k < (u32)size; k += 4) st<u32>(c, fr + k, 0);
    // Index 0 is a real frame, so the zero fill alone would send every frame back to the first.
    // With -1 each new frame ends its chain until a caller links it; neighbouring frames do not
    // follow one another by themselves.
    for (s32 k = 0; k < n; k++) F::nextFrame.set(c, fr + RP_DMORPH_ANIM_FRAME_SIZE * (u32)k, -1);
    AT::numFrames.set(c, tgt(c, an, i), n);
    return true;
}

// The 28 fixed bytes are a 12-byte struct header and four 4-byte words; each target adds its count
// word and each frame 20 bytes. Two targets with three frames between them give 28 + 8 + 60 = 96.
// The outer chunk's own header is not counted.
u32 anim_size(EeCtx* c, u32 an) {
    u32 n = (u32)A::numDMorphTargets.get(c, an), frames = 0;
    for (u32 i = 0; i < n; i++) frames += (u32)AT::numFrames.get(c, tgt(c, an, i));
    return 28 + 4 * n + 20 * frames;
}

}  // namespace

GAME_FUNC(RpDMorphAnimationCreate, 0x13D5F0, SIZE_UNKNOWN) {
    enter(c, 0x13D5F0);
    ret(c, anim_create(c, addr_of::RpDMorphAnimationCreate, arg<s32>(c, 0)));
}

GAME_FUNC(RpDMorphAnimationDestroy, 0x13D730, SIZE_UNKNOWN) {
    enter(c, 0x13D730);
    u32 an = arg(c, 0);
    // The frame arrays go first, because their addresses are stored in the block that is freed
    // after the loop.
    for (u32 i = 0; i < (u32)A::numDMorphTargets.get(c, an); i++) {
        if (u32 fr = AT::frames.get(c, tgt(c, an, i))) rp_free(c, addr_of::RpDMorphAnimationDestroy, fr);
        preempt(c);
    }
    rp_free(c, addr_of::RpDMorphAnimationDestroy, an);
    ret(c, 0);
}

GAME_FUNC(RpDMorphAnimationGetNumDMorphTargets, 0x13D7D0, SIZE_UNKNOWN) {
    enter(c, 0x13D7D0);
    ret(c, A::numDMorphTargets.get(c, arg(c, 0)));
}

GAME_FUNC(RpDMorphAnimationCreateFrames, 0x13D7D8, SIZE_UNKNOWN) {
    enter(c, 0x13D7D8);
    u32 an = arg(c, 0);
    // Success hands the animation back and failure gives 0; the animation itself stays allocated
    // in both cases and remains the caller's to destroy.
    ret(c, frames_create(c, addr_of::RpDMorphAnimationCreateFrames, an, arg(c, 1), arg<s32>(c, 2)) ? an : 0u);
}

GAME_FUNC(RpDMorphAnimationDestroyFrames, 0x13D920, SIZE_UNKNOWN) {
    enter(c, 0x13D920);
    u32 an = arg(c, 0), t = tgt(c, an, arg(c, 1));
    if (u32 fr = AT::frames.get(c, t)) {
        rp_free(c, addr_of::RpDMorphAnimationDestroyFrames, fr);
        // Count and pointer are cleared together, so that later size, write and destroy passes see
        // a target with no frames instead of walking the freed array.
        AT::numFrames.set(c, t, 0);
        AT::frames.set(c, t, 0);
    }
    ret(c, an);
}

GAME_FUNC(RpDMorphAnimationGetNumFrames, 0x13D978, SIZE_UNKNOWN) {
    enter(c, 0x13D978);
    ret(c, AT::numFrames.get(c, tgt(c, arg(c, 0), arg(c, 1))));
}

GAME_FUNC(RpDMorphAnimationFrameSet, 0x13DB90, SIZE_UNKNOWN) {
    enter(c, 0x13DB90);
    u32 an = arg(c, 0), f = frame(c, an, arg(c, 1), arg(c, 2));
    s32 next = arg<s32>(c, 3);
    float start = farg(c, 0), end = farg(c, 1), dur = farg(c, 2);
    // The reciprocal is stored beside the duration so that playback can multiply instead of
    // divide: a duration of 4 keeps 0.25. Both fields have to change together, as they also do in
    // RpDMorphAnimationFrameSetDuration.
    float r = fpu_div(1.0f, dur);
    F::nextFrame.set(c, f, next);
    F::startValue.set(c, f, start);
    F::endValue.set(c, f, end);
    F::recipDuration.set(c, f, r);
    F::duration.set(c, f, dur);
    ret(c, an);
}

GAME_FUNC(RpDMorphAnimationFrameSetNext, 0x13DB40, SIZE_UNKNOWN) {
    enter(c, 0x13DB40);
    u32 an = arg(c, 0);
    // The link is an index into the same target's frame array, not an address. Playback ends the
    // chain on a negative index or one at or past the frame count.
    F::nextFrame.set(c, frame(c, an, arg(c, 1), arg(c, 2)), arg<s32>(c, 3));
    ret(c, an);
}
GAME_FUNC(RpDMorphAnimationFrameGetNext, 0x13DB68, SIZE_UNKNOWN) {
    enter(c, 0x13DB68);
    ret(c, F::nextFrame.get(c, frame(c, arg(c, 0), arg(c, 1), arg(c, 2))));
}
GAME_FUNC(RpDMorphAnimationFrameSetStartValue, 0x13DBD8, SIZE_UNKNOWN) {
    enter(c, 0x13DBD8);
    u32 an = arg(c, 0);
    F::startValue.set(c, frame(c, an, arg(c, 1), arg(c, 2)), farg(c, 0));
    ret(c, an);
}
GAME_FUNC(RpDMorphAnimationFrameGetStartValue, 0x13DC00, SIZE_UNKNOWN) {
    enter(c, 0x13DC00);
    ret(c, F::startValue.get(c, frame(c, arg(c, 0), arg(c, 1), arg(c, 2))));
}
GAME_FUNC(RpDMorphAnimationFrameSetEndValue, 0x13DC28, SIZE_UNKNOWN) {
    enter(c, 0x13DC28);
    u32 an = arg(c, 0);
    F::endValue.set(c, frame(c, an, arg(c, 1), arg(c, 2)), farg(c, 0));
    ret(c, an);
}
GAME_FUNC(RpDMorphAnimationFrameGetEndValue, 0x13DC50, SIZE_UNKNOWN) {
    enter(c, 0x13DC50);
    ret(c, F::endValue.get(c, frame(c, arg(c, 0), arg(c, 1), arg(c, 2))));
}
GAME_FUNC(RpDMorphAnimationFrameSetDuration, 0x13DC78, SIZE_UNKNOWN) {
    enter(c, 0x13DC78);
    u32 an = arg(c, 0), f = frame(c, an, arg(c, 1), arg(c, 2));
    float d = farg(c, 0);
    // Changing the duration alone would leave interpolation running at the old rate, since it
    // reads only the reciprocal, while the move to the next frame reads the duration.
    F::recipDuration.set(c, f, fpu_div(1.0f, d));
    F::duration.set(c, f, d);
    ret(c, an);
}
GAME_FUNC(RpDMorphAnimationFrameGetDuration, 0x13DCB0, SIZE_UNKNOWN) {
    enter(c, 0x13DCB0);
    ret(c, F::duration.get(c, frame(c, arg(c, 0), arg(c, 1), arg(c, 2))));
}

GAME_FUNC(RpDMorphAnimationStreamGetSize, 0x13D990, SIZE_UNKNOWN) {
    enter(c, 0x13D990);
    ret(c, anim_size(c, arg(c, 0)));
}

GAME_FUNC(RpDMorphAnimationStreamWrite, 0x13D388, SIZE_UNKNOWN) {
    enter(c, 0x13D388);
    u32 an = arg(c, 0), s = arg(c, 1);
    u32 size = anim_size(c, an);
    if (!rp_write_header(c, addr_of::RpDMorphAnimationStreamWrite, s, RP_CHUNK_DMORPHANIMATION, size)) return ret(c, 0);
    // The outer size includes the struct's 12-byte header and the struct's own length does not: an
    // animation of 96 bytes holds a struct of 84.
    if (!rp_write_header(c, addr_of::RpDMorphAnimationStreamWrite, s, rwID_STRUCT, size - 12)) return ret(c, 0);
    GuestFrame f(c, 4);
    // The stream call takes a guest address, so each word is first stored in a small guest stack
    // slot and written from there.
    auto put = [&](u32 v) {
        st<u32>(c, f.addr(), v);
        return call<u32>(c, addr_of::RpDMorphAnimationStreamWrite, addr_of::RwStreamWriteInt32, s, f.addr(), 4u) != 0;
    };
    // This turns anim_size round to get the frame total without a second walk: (96 - 28 - 8) / 20
    // = 3 for the two-target example.
    u32 frames = (size - 28 - 4 * (u32)A::numDMorphTargets.get(c, an)) / 20;
    if (!put(0x100) || !put(0) || !put((u32)A::numDMorphTargets.get(c, an)) || !put(frames)) return ret(c, 0);
    for (u32 i = 0; i < (u32)A::numDMorphTargets.get(c, an); i++) {
        u32 t = tgt(c, an, i);
        if (!put((u32)AT::numFrames.get(c, t))) return ret(c, 0);
        for (u32 k = 0; k < (u32)AT::numFrames.get(c, t); k++) {
            u32 fr = AT::frames.get(c, t) + RP_DMORPH_ANIM_FRAME_SIZE * k;
            // A frame is written in two pieces because its first 16 bytes are floats and its last
            // word is an integer, and each kind has its own stream call.
            if (call<u32>(c, addr_of::RpDMorphAnimationStreamWrite, addr_of::RwStreamWriteReal, s, fr, 16u) == 0)
                return ret(c, 0);
            if (call<u32>(c, addr_of::RpDMorphAnimationStreamWrite, addr_of::RwStreamWriteInt32, s, fr + 16, 4u) == 0)
                return ret(c, 0);
            preempt(c);
        }
    }
    ret(c, an);
}

// Counts that are negative or do not fit the struct's length fail; a read
// that fails after the animation was made destroys it.
GAME_FUNC(RpDMorphAnimationStreamRead, 0x13CFB0, SIZE_UNKNOWN) {
    enter(c, 0x13CFB0);
    u32 s = arg(c, 0);
    u32 length;
    if (!rp_find_chunk(c, addr_of::RpDMorphAnimationStreamRead, s, rwID_STRUCT, &length)) return ret(c, 0);
    GuestFrame f(c, 16);
    if (length < 16 ||
        call<u32>(c, addr_of::RpDMorphAnimationStreamRead, addr_of::RwStreamReadInt32, s, f.addr(), 16u) == 0)
        return ret(c, 0);
    u32 version = ld<u32>(c, f.addr());
    s32 n = ld<s32>(c, f.addr(8));
    // The writer stores 0x100 as the version; anything higher is reported and refused before
    // memory is taken.
    if (version > 0x100) {
        raise_dmorph(c, addr_of::RpDMorphAnimationStreamRead, 0x80000004u, 0);
        return ret(c, 0);
    }
    // left holds the struct bytes not yet consumed. With length 84 and two targets it starts at
    // 68, drops by 4 for each count and by 20 for each frame, and reaches 0 after three frames.
    // Testing against it before each allocation keeps a bad count from asking for more than the
    // chunk can hold.
    s64 left = (s64)length - 16;
    if (n < 0 || 4 * (s64)n > left) return ret(c, 0);
    u32 an = anim_create(c, addr_of::RpDMorphAnimationStreamRead, n);
    if (an == 0) return ret(c, 0);
    // Targets not yet reached still have null frame pointers, so the ordinary destroy call can
    // release a partly read animation.
    auto fail = [&]() {
        call(c, addr_of::RpDMorphAnimationStreamRead, addr_of::RpDMorphAnimationDestroy, an);
        ret(c, 0);
    };
    for (s32 i = 0; i < n; i++) {
        if (left < 4 ||
            call<u32>(c, addr_of::RpDMorphAnimationStreamRead, addr_of::RwStreamReadInt32, s, f.addr(), 4u) == 0)
            return fail();
        left -= 4;
        s32 k = ld<s32>(c, f.addr());
        // An empty target needs no array; its entry is already zero from anim_create.
        if (k == 0) continue;
        if (k < 0 || 20 * (s64)k > left) return fail();
        if (!frames_create(c, addr_of::RpDMorphAnimationStreamRead, an, (u32)i, k)) return fail();
        for (s32 j = 0; j < k; j++) {
            u32 fr = frame(c, an, (u32)i, (u32)j);
            // The floats land in the frame as stored, so the reciprocal duration comes from the
            // stream and is not worked out again from the duration.
            if (call<u32>(c, addr_of::RpDMorphAnimationStreamRead, addr_of::RwStreamReadReal, s, fr, 16u) == 0)
                return fail();
            if (call<u32>(c, addr_of::RpDMorphAnimationStreamRead, addr_of::RwStreamReadInt32, s, fr + 16, 4u) == 0)
                return fail();
            left -= 20;
            preempt(c);
        }
    }
    ret(c, an);
}

GAME_FUNC(RpDMorphAnimationRead, 0x13DA58, SIZE_UNKNOWN) {
    enter(c, 0x13DA58);
    u32 name = arg(c, 0);
    u32 s = call<u32>(c, addr_of::RpDMorphAnimationRead, RwStreamOpen, (u32)rwSTREAMFILENAME, (u32)rwSTREAMREAD, name);
    if (s == 0) return ret(c, 0);
    u32 an = 0;
    if (rp_find_chunk(c, addr_of::RpDMorphAnimationRead, s, RP_CHUNK_DMORPHANIMATION))
        an = call<u32>(c, addr_of::RpDMorphAnimationRead, addr_of::RpDMorphAnimationStreamRead, s);
    // The stream is closed on every path once it has opened, whether the chunk was missing, the
    // read failed or an animation came back.
    call(c, addr_of::RpDMorphAnimationRead, RwStreamClose, s, 0u);
    ret(c, an);
}

GAME_FUNC(RpDMorphAnimationWrite, 0x13DAD0, SIZE_UNKNOWN) {
    enter(c, 0x13DAD0);
    u32 an = arg(c, 0), name = arg(c, 1);
    u32 s =
        call<u32>(c, addr_of::RpDMorphAnimationWrite, RwStreamOpen, (u32)rwSTREAMFILENAME, (u32)rwSTREAMWRITE, name);
    if (s == 0) return ret(c, 0);
    // The write result is held across the close, so the caller learns whether the chunk was
    // written: the animation on success, 0 on failure.
    u32 r = call<u32>(c, addr_of::RpDMorphAnimationWrite, addr_of::RpDMorphAnimationStreamWrite, an, s);
    call(c, addr_of::RpDMorphAnimationWrite, RwStreamClose, s, 0u);
    ret(c, r);
}
