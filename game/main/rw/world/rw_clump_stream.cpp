// The clump chunk: reading a clump with its frames, geometries, atomics,
// lights and cameras, writing it back, and its size.
#include "game/main/rw/world/rpworld.h"

using GL = rpClumpGeometryList;
using CTX = rpAtomicChunkWriteContext;

namespace {

// Drops the one reference the list holds on each geometry, then frees the array. It works on a
// half-filled list too, because count covers just the entries that were stored. The helpers here
// have no guest address of their own, so each takes the address of the game function it works for
// as from and passes it on to its calls.
void release_geometry_list(EeCtx* c, u32 from, u32 list) {
    u32 arr = GL::geometries.get(c, list);
    for (s32 i = 0; i < GL::count.get(c, list); i++) {
        call(c, from, addr_of::RpGeometryDestroy, ld<u32>(c, arr + 4 * (u32)i));
        preempt(c);
    }
    rpw_free(c, from, arr);
    // Both fields are cleared so that the list reads as empty afterwards and no entry can be
    // released a second time.
    GL::geometries.set(c, list, 0);
    GL::count.set(c, list, 0);
}

// The geometry list of the writer and the size: each atomic's geometry
// once, in atomic-list order, each with a reference held.
bool build_geometry_list(EeCtx* c, u32 from, u32 clump, u32 list) {
    // The atomic count is the upper bound for distinct geometries, so one allocation is enough.
    // Three atomics using A, B and A get 12 bytes, and the list ends as A, B with a count of 2.
    s32 n = call<s32>(c, from, RpClumpGetNumAtomics, clump);
    GL::count.set(c, list, 0);
    GL::geometries.set(c, list, 0);
    // A clump with no atomics gets no array and still succeeds with an empty list.
    if (n >= 1) {
        u32 arr = rpw_alloc(c, from, 4 * (u32)n, 0x3000F);
        if (arr == 0) {
            // The list is already empty at this point, so a caller that gets false has nothing to
            // release.
            rpw_error(c, from, 0x80000013u, 4 * (u32)n);
            return false;
        }
        GL::geometries.set(c, list, arr);
    }
    u32 arr = GL::geometries.get(c, list);
    u32 head = clump + RpClump::atomicList;
    // The atomics form a ring through the clump's own head, so the walk ends when it comes back to
    // the head. Each link lies inside its atomic, and subtracting the link's offset gives the
    // atomic's address.
    for (u32 link = ld<u32>(c, head); link != head; link = ld<u32>(c, link)) {
        u32 g = RpAtomic::geometry.get(c, link - RpAtomic::inClumpLink);
        s32 count = GL::count.get(c, list), i = 0;
        while (i < count && ld<u32>(c, arr + 4 * (u32)i) != g) i++;
        // Reaching the end of the search means the geometry is new. The test against n keeps the
        // store inside the array even if the ring holds more atomics than the count said.
        if (i == count && count < n) {
            // This reference is the one that release_geometry_list gives back through
            // RpGeometryDestroy.
            call(c, from, addr_of::_rpGeometryAddRef, g);
            st<u32>(c, arr + 4 * (u32)count, g);
            GL::count.set(c, list, count + 1);
        }
        preempt(c);
    }
    return true;
}

// Moves the stream to the next chunk of the given type. The two zeros mean that the chunk's length
// and version are not asked for, so callers that need the length call RwStreamFindChunk
// themselves.
bool find(EeCtx* c, u32 from, u32 stream, u32 type) {
    return call<s32>(c, from, RwStreamFindChunk, stream, type, 0u, 0u) != 0;
}

}  // namespace

// Reads a struct chunk with the count, then that many geometry chunks (type 0x0F), into a list the
// caller supplies. It returns the list, or 0 on failure. After a failure no geometry is left held,
// so RpClumpStreamRead does not release the list in that case.
GAME_FUNC(_rpClumpGeometryListStreamRead, 0x18BA78, SIZE_UNKNOWN) {
    enter(c, 0x18BA78);
    u32 stream = arg(c, 0), list = arg(c, 1);
    if (!find(c, addr_of::_rpClumpGeometryListStreamRead, stream, 1)) return ret(c, 0u);
    GuestFrame f(c, 4);
    if (call<u32>(c, addr_of::_rpClumpGeometryListStreamRead, RwStreamRead, stream, f.addr(), 4u) != 4)
        return ret(c, 0u);
    s32 n = ld<s32>(c, f.addr());
    GL::count.set(c, list, 0);
    // No geometries is a valid result: the list is returned empty, without an array.
    if (n <= 0) {
        GL::geometries.set(c, list, 0);
        return ret(c, list);
    }
    // A count whose array size does not fit in 32 bits is refused.
    if ((u32)n > 0x3FFFFFFFu) {
        // The largest count let through, 0x3FFFFFFF, needs 0xFFFFFFFC bytes. One more would make
        // the multiplication wrap to 0 and the loop would write far past the allocation.
        GL::geometries.set(c, list, 0);
        rpw_error(c, addr_of::_rpClumpGeometryListStreamRead, 0x8000001Au);
        return ret(c, 0u);
    }
    u32 arr = rpw_alloc(c, addr_of::_rpClumpGeometryListStreamRead, 4 * (u32)n, 0x3000F);
    GL::geometries.set(c, list, arr);
    if (arr == 0) {
        rpw_error(c, addr_of::_rpClumpGeometryListStreamRead, 0x80000013u, 4 * (u32)n);
        return ret(c, 0u);
    }
    for (s32 i = 0; i < n; i++) {
        // A missing geometry chunk and a failed geometry read both give 0, so one test below
        // handles the two.
        u32 g = find(c, addr_of::_rpClumpGeometryListStreamRead, stream, 0x0F)
                    ? call<u32>(c, addr_of::_rpClumpGeometryListStreamRead, addr_of::RpGeometryStreamRead, stream)
                    : 0u;
        st<u32>(c, arr + 4 * (u32)i, g);
        // The count has not been raised for this entry, so the release destroys just the
        // geometries read before it and does not touch the 0.
        if (g == 0) {
            release_geometry_list(c, addr_of::_rpClumpGeometryListStreamRead, list);
            return ret(c, 0u);
        }
        // Raised after each successful read, which keeps the list releasable at every step of the
        // loop.
        GL::count.set(c, list, i + 1);
        preempt(c);
    }
    ret(c, list);
}

// Reads the chunks in the order RpClumpStreamWrite puts them down: counts, frame list, geometry
// list, atomics, lights, cameras, plugin data. The frame and geometry lists are temporary tables
// that turn the indices in the stream into objects. The result is the new clump, or 0 with what
// was built so far undone.
GAME_FUNC(RpClumpStreamRead, 0x18D048, SIZE_UNKNOWN) {
    enter(c, 0x18D048);
    u32 stream = arg(c, 0);
    // One guest stack block holds the three counts at 0, the frame list at 12, the geometry list
    // at 20, the struct size at 28 and the frame index at 32, 36 bytes in all.
    GuestFrame f(c, 12 + 8 + 8 + 8);
    u32 counts = f.addr(), frames = f.addr(12), geoms = f.addr(20), psize = f.addr(28), pidx = f.addr(32);
    // The struct must supply the three counts, 12 bytes. A longer struct is accepted and its
    // remainder skipped, so a size of 16 skips 4 bytes and leaves the stream at the next chunk.
    if (call<s32>(c, addr_of::RpClumpStreamRead, RwStreamFindChunk, stream, 1u, psize, 0u) == 0 ||
        call<u32>(c, addr_of::RpClumpStreamRead, RwStreamRead, stream, counts, 12u) != 12 ||
        (ld<u32>(c, psize) > 12 &&
         call<u32>(c, addr_of::RpClumpStreamRead, RwStreamSkip, stream, ld<u32>(c, psize) - 12) == 0)) {
        rpw_error(c, addr_of::RpClumpStreamRead, 0x8000001Au);
        return ret(c, 0u);
    }
    u32 clump = call<u32>(c, addr_of::RpClumpStreamRead, RpClumpCreate);
    if (clump == 0) return ret(c, 0u);
    // The undo step for when neither temporary list is held: before they are read, or after they
    // have been released.
    auto fail_clump = [&] {
        call(c, addr_of::RpClumpStreamRead, RpClumpDestroy, clump);
        rpw_error(c, addr_of::RpClumpStreamRead, 0x8000001Au);
        ret(c, 0u);
    };
    if (!find(c, addr_of::RpClumpStreamRead, stream, 0x0E) ||
        call<u32>(c, addr_of::RpClumpStreamRead, addr_of::_rwFrameListStreamRead, stream, frames) == 0)
        return fail_clump();
    s32 nframes = RwFrameList::numFrames.get(c, frames);
    u32 frame_arr = RwFrameList::frames.get(c, frames);
    // A clump needs its root frame.
    if (nframes <= 0) {
        rpw_free(c, addr_of::RpClumpStreamRead, frame_arr);  // the list's own release skips an empty array
        return fail_clump();
    }
    // The first frame in the list is the root of the hierarchy, and it becomes the clump's frame.
    RpClump::frame.set(c, clump, ld<u32>(c, frame_arr));
    if (!find(c, addr_of::RpClumpStreamRead, stream, 0x1A) ||
        call<u32>(c, addr_of::RpClumpStreamRead, _rpClumpGeometryListStreamRead, stream, geoms) == 0) {
        // The geometry reader has already cleaned up after itself, so just the frame list needs
        // releasing before the clump goes.
        call(c, addr_of::RpClumpStreamRead, addr_of::_rwFrameListDeinitialize, frames);
        return fail_clump();
    }
    // The undo step while both lists are held. Atomics, lights and cameras already added belong to
    // the clump and go with it in fail_clump.
    auto fail_members = [&] {
        release_geometry_list(c, addr_of::RpClumpStreamRead, geoms);
        call(c, addr_of::RpClumpStreamRead, addr_of::_rwFrameListDeinitialize, frames);
        fail_clump();
    };
    // The frame of a light or camera: the index read, checked against the list.
    auto member_frame = [&](u32* frame) {
        if (!find(c, addr_of::RpClumpStreamRead, stream, 1) ||
            call<u32>(c, addr_of::RpClumpStreamRead, RwStreamReadInt32, stream, pidx, 4u) == 0)
            return false;
        // The index is read as signed, so a stored 0xFFFFFFFF becomes -1 and is refused by the
        // lower bound. With 3 frames, 0 to 2 are accepted.
        s32 i = ld<s32>(c, pidx);
        if (i < 0 || i >= nframes) return false;
        *frame = ld<u32>(c, frame_arr + 4 * (u32)i);
        return true;
    };
    // The first count is the atomics. Each atomic chunk (0x14) names its frame and geometry by
    // position, which is why both lists are passed along.
    for (s32 i = 0; i < ld<s32>(c, counts); i++) {
        u32 a = find(c, addr_of::RpClumpStreamRead, stream, 0x14)
                    ? call<u32>(c, addr_of::RpClumpStreamRead, _rpAtomicChunkRead, stream, frames, geoms)
                    : 0u;
        if (a == 0) return fail_members();
        // Added at once, so that a later failure destroys this atomic together with the clump.
        call(c, addr_of::RpClumpStreamRead, RpClumpAddAtomic, clump, a);
        preempt(c);
    }
    // The second count is the lights. Each is a struct chunk with a frame index followed by the
    // light chunk (0x12), so the index has to be read first and kept until the light exists.
    for (s32 i = 0; i < ld<s32>(c, counts + 4); i++) {
        u32 frame;
        if (!member_frame(&frame) || !find(c, addr_of::RpClumpStreamRead, stream, 0x12)) return fail_members();
        u32 l = call<u32>(c, addr_of::RpClumpStreamRead, RpLightStreamRead, stream);
        if (l == 0) return fail_members();
        call(c, addr_of::RpClumpStreamRead, addr_of::_rwObjectHasFrameSetFrame, l, frame);
        call(c, addr_of::RpClumpStreamRead, RpClumpAddLight, clump, l);
        preempt(c);
    }
    // Cameras follow the same pattern as the lights, with the third count and chunk type 0x05.
    for (s32 i = 0; i < ld<s32>(c, counts + 8); i++) {
        u32 frame;
        if (!member_frame(&frame) || !find(c, addr_of::RpClumpStreamRead, stream, 0x05)) return fail_members();
        u32 cam = call<u32>(c, addr_of::RpClumpStreamRead, addr_of::RwCameraStreamRead, stream);
        if (cam == 0) return fail_members();
        call(c, addr_of::RpClumpStreamRead, addr_of::_rwObjectHasFrameSetFrame, cam, frame);
        call(c, addr_of::RpClumpStreamRead, RpClumpAddCamera, clump, cam);
        preempt(c);
    }
    // The list's references are dropped once no more atomics will be read. A geometry that an
    // atomic uses lives on through the atomic's own reference, and one that no atomic uses is
    // destroyed here.
    release_geometry_list(c, addr_of::RpClumpStreamRead, geoms);
    call(c, addr_of::RpClumpStreamRead, addr_of::_rwFrameListDeinitialize, frames);
    // Both lists are gone by now, so a failure here must use fail_clump; fail_members would
    // release the frame list twice.
    if (call<u32>(c, addr_of::RpClumpStreamRead, _rwPluginRegistryReadDataChunks, rpClumpRegistry, stream, clump) == 0)
        return fail_clump();
    ret(c, clump);
}

// Writes one light as RpClumpStreamRead expects it: a 4-byte struct with the index of its frame,
// then the light chunk. The frame is looked up first, so a light whose frame is outside the
// clump's hierarchy fails before anything is written for it.
GAME_FUNC(_rpClumpStreamWriteLightCB, 0x18EAB8, SIZE_UNKNOWN) {
    enter(c, 0x18EAB8);
    u32 l = arg(c, 0), ctx = arg(c, 1);
    u32 stream = CTX::stream.get(c, ctx);
    GuestFrame f(c, 4);
    if (call<u32>(c, addr_of::_rpClumpStreamWriteLightCB, addr_of::_rwFrameListFindFrame, ctx + CTX::frameList,
                  RwObject::parent.get(c, l), f.addr()) == 0 ||
        call<u32>(c, addr_of::_rpClumpStreamWriteLightCB, _rwStreamWriteVersionedChunkHeader, stream, 1u, 4u,
                  RW_VERSION, RW_BUILD) == 0 ||
        call<u32>(c, addr_of::_rpClumpStreamWriteLightCB, RwStreamWriteInt32, stream, f.addr(), 4u) == 0 ||
        call<u32>(c, addr_of::_rpClumpStreamWriteLightCB, RpLightStreamWrite, l, stream) == 0) {
        // Returning 0 ends the walk over the lights, but the walk does not hand that result back,
        // so the failure is also recorded in the context for RpClumpStreamWrite to check.
        CTX::status.set(c, ctx, 0);
        return ret(c, 0u);
    }
    ret(c, l);
}

// The camera counterpart of the light callback, with the same order of index struct and object
// chunk and the same use of the status field.
GAME_FUNC(_rpClumpStreamWriteCameraCB, 0x18EB50, SIZE_UNKNOWN) {
    enter(c, 0x18EB50);
    u32 cam = arg(c, 0), ctx = arg(c, 1);
    u32 stream = CTX::stream.get(c, ctx);
    GuestFrame f(c, 4);
    if (call<u32>(c, addr_of::_rpClumpStreamWriteCameraCB, addr_of::_rwFrameListFindFrame, ctx + CTX::frameList,
                  RwObject::parent.get(c, cam), f.addr()) == 0 ||
        call<u32>(c, addr_of::_rpClumpStreamWriteCameraCB, _rwStreamWriteVersionedChunkHeader, stream, 1u, 4u,
                  RW_VERSION, RW_BUILD) == 0 ||
        call<u32>(c, addr_of::_rpClumpStreamWriteCameraCB, RwStreamWriteInt32, stream, f.addr(), 4u) == 0 ||
        call<u32>(c, addr_of::_rpClumpStreamWriteCameraCB, addr_of::RwCameraStreamWrite, cam, stream) == 0) {
        CTX::status.set(c, ctx, 0);
        return ret(c, 0u);
    }
    ret(c, cam);
}

// Adds one atomic to the running total that its second argument points to: 40 fixed bytes, its
// plugin data, and 12 for the header in front of that data. An atomic with 8 bytes of plugin data
// adds 60.
GAME_FUNC(_rpClumpStreamSizeAtomicCB, 0x18ECB8, SIZE_UNKNOWN) {
    enter(c, 0x18ECB8);
    u32 a = arg(c, 0), total = arg(c, 1);
    s32 t = add32(ld<s32>(c, total), 40);
    t = add32(
        t, add32(call<s32>(c, addr_of::_rpClumpStreamSizeAtomicCB, _rwPluginRegistryGetSize, rpAtomicRegistry, a), 12));
    st<s32>(c, total, t);
    ret(c, a);
}
// The 16 is the frame index struct, a 12-byte header and 4 bytes of index; the 12 is the light
// chunk's own header. A light of 56 bytes therefore adds 84. This must stay in step with what the
// write callback puts out.
GAME_FUNC(_rpClumpStreamSizeLightCB, 0x18EBE8, SIZE_UNKNOWN) {
    enter(c, 0x18EBE8);
    u32 l = arg(c, 0), total = arg(c, 1);
    st<s32>(c, total,
            add32(ld<s32>(c, total),
                  add32(16, add32(call<s32>(c, addr_of::_rpClumpStreamSizeLightCB, RpLightStreamGetSize, l), 12))));
    ret(c, l);
}
// Uses the same sum as for a light, since a camera is also written as an index struct followed by
// its own chunk.
GAME_FUNC(_rpClumpStreamSizeCameraCB, 0x18EC38, SIZE_UNKNOWN) {
    enter(c, 0x18EC38);
    u32 cam = arg(c, 0), total = arg(c, 1);
    st<s32>(
        c, total,
        add32(ld<s32>(c, total),
              add32(16, add32(call<s32>(c, addr_of::_rpClumpStreamSizeCameraCB, addr_of::RwCameraStreamGetSize, cam),
                              12))));
    ret(c, cam);
}

// Gives the size of the clump's contents without the clump's own 12-byte header, since
// RpClumpStreamWrite stores this value in that header. Any change to what is written needs the
// same change here.
GAME_FUNC(RpClumpStreamGetSize, 0x18C6F8, SIZE_UNKNOWN) {
    enter(c, 0x18C6F8);
    u32 clump = arg(c, 0);
    GuestFrame f(c, 20);
    u32 frames = f.addr(), geoms = f.addr(8), total = f.addr(16);
    // The counts struct: a 12-byte header and three 4-byte counts.
    s32 t = 24;
    if (call<u32>(c, addr_of::RpClumpStreamGetSize, addr_of::_rwFrameListInitialize, frames,
                  RpClump::frame.get(c, clump)) == 0)
        return ret(c, 0u);
    t += call<s32>(c, addr_of::RpClumpStreamGetSize, addr_of::_rwFrameListStreamGetSize, frames) + 12;
    call(c, addr_of::RpClumpStreamGetSize, addr_of::_rwFrameListDeinitialize, frames);
    // Uses the same list as the writer, so a geometry shared by several atomics is counted once,
    // just as it is written once.
    if (!build_geometry_list(c, addr_of::RpClumpStreamGetSize, clump, geoms)) return ret(c, 0u);
    // The geometry list's own header, then its struct with a 12-byte header and the 4-byte count.
    t += 12 + 16;
    for (s32 i = 0; i < GL::count.get(c, geoms); i++)
        t += call<s32>(c, addr_of::RpClumpStreamGetSize, addr_of::RpGeometryStreamGetSize,
                       ld<u32>(c, GL::geometries.get(c, geoms) + 4 * (u32)i)) +
             12;
    release_geometry_list(c, addr_of::RpClumpStreamGetSize, geoms);
    // The total moves to guest memory because the callbacks receive its address and add to it
    // there.
    st<s32>(c, total, t);
    call(c, addr_of::RpClumpStreamGetSize, RpClumpForAllAtomics, clump, addr_of::_rpClumpStreamSizeAtomicCB, total);
    call(c, addr_of::RpClumpStreamGetSize, RpClumpForAllLights, clump, addr_of::_rpClumpStreamSizeLightCB, total);
    call(c, addr_of::RpClumpStreamGetSize, RpClumpForAllCameras, clump, addr_of::_rpClumpStreamSizeCameraCB, total);
    t = ld<s32>(c, total) +
        call<s32>(c, addr_of::RpClumpStreamGetSize, _rwPluginRegistryGetSize, rpClumpRegistry, clump) + 12;
    ret(c, t);
}

// Writes the clump chunk (0x10) front to back and returns the clump, or 0 on failure. The size is
// worked out first because each header precedes its contents and is not patched afterwards.
GAME_FUNC(RpClumpStreamWrite, 0x18CAB0, SIZE_UNKNOWN) {
    enter(c, 0x18CAB0);
    u32 clump = arg(c, 0), stream = arg(c, 1);
    u32 size = call<u32>(c, addr_of::RpClumpStreamWrite, RpClumpStreamGetSize, clump);
    if (call<u32>(c, addr_of::RpClumpStreamWrite, _rwStreamWriteVersionedChunkHeader, stream, 0x10u, size, RW_VERSION,
                  RW_BUILD) == 0 ||
        call<u32>(c, addr_of::RpClumpStreamWrite, _rwStreamWriteVersionedChunkHeader, stream, 1u, 12u, RW_VERSION,
                  RW_BUILD) == 0)
        return ret(c, 0u);
    GuestFrame f(c, 12 + 24);
    u32 counts = f.addr(), ctx = f.addr(12);
    s32 nl = call<s32>(c, addr_of::RpClumpStreamWrite, RpClumpGetNumLights, clump),
        nc = call<s32>(c, addr_of::RpClumpStreamWrite, RpClumpGetNumCameras, clump);
    // The order atomics, lights, cameras is the one the reader relies on at offsets 0, 4 and 8.
    st<s32>(c, counts, call<s32>(c, addr_of::RpClumpStreamWrite, RpClumpGetNumAtomics, clump));
    st<s32>(c, counts + 4, nl);
    st<s32>(c, counts + 8, nc);
    if (call<u32>(c, addr_of::RpClumpStreamWrite, RwStreamWrite, stream, counts, 12u) == 0) return ret(c, 0u);
    // Both lists are built inside the context, so the callbacks reach them through the one pointer
    // they are given.
    u32 frames = ctx + CTX::frameList, geoms = ctx + CTX::geomList;
    if (call<u32>(c, addr_of::RpClumpStreamWrite, addr_of::_rwFrameListInitialize, frames,
                  RpClump::frame.get(c, clump)) == 0)
        return ret(c, 0u);
    if (call<u32>(c, addr_of::RpClumpStreamWrite, addr_of::_rwFrameListStreamWrite, frames, stream) == 0) {
        call(c, addr_of::RpClumpStreamWrite, addr_of::_rwFrameListDeinitialize, frames);
        return ret(c, 0u);
    }
    if (!build_geometry_list(c, addr_of::RpClumpStreamWrite, clump, geoms)) {
        call(c, addr_of::RpClumpStreamWrite, addr_of::_rwFrameListDeinitialize, frames);
        return ret(c, 0u);
    }
    s32 ng = GL::count.get(c, geoms);
    // Starts with the count struct's 16 bytes and adds each geometry with its 12-byte header. Two
    // geometries of 100 and 200 bytes give 16 + 112 + 212 = 340.
    u32 gsize = 16;
    for (s32 i = 0; i < ng; i++)
        gsize += call<u32>(c, addr_of::RpClumpStreamWrite, addr_of::RpGeometryStreamGetSize,
                           ld<u32>(c, GL::geometries.get(c, geoms) + 4 * (u32)i)) +
                 12;
    bool ok = call<u32>(c, addr_of::RpClumpStreamWrite, _rwStreamWriteVersionedChunkHeader, stream, 0x1Au, gsize,
                        RW_VERSION, RW_BUILD) &&
              call<u32>(c, addr_of::RpClumpStreamWrite, _rwStreamWriteVersionedChunkHeader, stream, 1u, 4u, RW_VERSION,
                        RW_BUILD);
    if (ok) {
        GuestFrame g(c, 4);
        st<s32>(c, g.addr(), ng);
        ok = call<u32>(c, addr_of::RpClumpStreamWrite, RwStreamWrite, stream, g.addr(), 4u) != 0;
    }
    // The array order sets each geometry's position in the stream, which is how an atomic refers
    // to it. The loop ends at the first failed write.
    for (s32 i = 0; ok && i < ng; i++)
        ok = call<u32>(c, addr_of::RpClumpStreamWrite, addr_of::RpGeometryStreamWrite,
                       ld<u32>(c, GL::geometries.get(c, geoms) + 4 * (u32)i), stream) != 0;
    if (!ok) {
        release_geometry_list(c, addr_of::RpClumpStreamWrite, geoms);
        call(c, addr_of::RpClumpStreamWrite, addr_of::_rwFrameListDeinitialize, frames);
        return ret(c, 0u);
    }
    CTX::stream.set(c, ctx, stream);
    // The status starts at 1 and a failing callback sets it to 0. It is tested between the walks
    // so that nothing more is written after a failure.
    CTX::status.set(c, ctx, 1);
    call(c, addr_of::RpClumpStreamWrite, RpClumpForAllAtomics, clump, addr_of::_rpAtomicChunkWrite, ctx);
    if (nl >= 1 && CTX::status.get(c, ctx) == 1)
        call(c, addr_of::RpClumpStreamWrite, RpClumpForAllLights, clump, addr_of::_rpClumpStreamWriteLightCB, ctx);
    if (nc >= 1 && CTX::status.get(c, ctx) == 1)
        call(c, addr_of::RpClumpStreamWrite, RpClumpForAllCameras, clump, addr_of::_rpClumpStreamWriteCameraCB, ctx);
    s32 status = CTX::status.get(c, ctx);
    // The lists are released on success and failure alike, before the status decides the result.
    // The plugin data below does not need them.
    release_geometry_list(c, addr_of::RpClumpStreamWrite, geoms);
    call(c, addr_of::RpClumpStreamWrite, addr_of::_rwFrameListDeinitialize, frames);
    if (status == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RpClumpStreamWrite, _rwPluginRegistryWriteDataChunks, rpClumpRegistry, stream, clump) ==
        0)
        return ret(c, 0u);
    ret(c, clump);
}

// Reads just the counts struct, without building a clump. It fills counts with the 12 bytes and
// sizep with the struct's full length including its header, so a struct of 12 bytes gives 24.
GAME_FUNC(_rpClumpChunkInfoRead, 0x18E588, SIZE_UNKNOWN) {
    enter(c, 0x18E588);
    u32 stream = arg(c, 0), counts = arg(c, 1), sizep = arg(c, 2);
    GuestFrame f(c, 4);
    if (call<s32>(c, addr_of::_rpClumpChunkInfoRead, RwStreamFindChunk, stream, 1u, f.addr(), 0u) == 0)
        return ret(c, 0u);
    if (call<u32>(c, addr_of::_rpClumpChunkInfoRead, RwStreamRead, stream, counts, 12u) != 12) return ret(c, 0u);
    st<u32>(c, sizep, ld<u32>(c, f.addr()) + 12);
    ret(c, counts);
}
