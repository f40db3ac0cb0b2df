// The delta-morph geometry extension: its constructor, destructor and copy,
// and the delta-morph data inside the geometry's extension chunk.
#include "game/main/rw/dmorph/rpdmorph.h"

using X = RpDMorphGeometryExt;
using T = RpDMorphTarget;

namespace {
constexpr u32 HINT = 0x30122;

// Reports an allocation that failed: bytes is the size asked for, and from is the guest address of
// the function that reports it.
void raise_dmorph(EeCtx* c, u32 from, u32 bytes) { rw_raise_for(c, from, (s32)rpDMORPHPLUGIN, 0x80000013u, bytes); }
// Counts the terminator, so "abc" gives 4, while a null name gives 0. Size and Write both use it,
// which keeps the announced size equal to the bytes written.
u32 name_length(EeCtx* c, u32 from, u32 name) {
    return name ? call<u32>(c, from, rwStringSlot.get(c, RW_STR_LEN), name) + 1 : 0;
}
// The flagged delta arrays in stream order: {flag, bytes per delta, field, as reals}.
struct DeltaArray {
    u32 flag, size;
    Field<u32> field;
    // Picks the stream call: real arrays go through RwStreamReadReal and RwStreamWriteReal, the
    // colours through the plain byte calls.
    bool real;
};
// The order is part of the stream format, as Write emits and Read cuts up its block by walking
// this table. The sizes must add up to what rp_dmorph_point_size gives for the same flags: all
// four make 12 + 12 + 4 + 8 = 36.
constexpr DeltaArray delta_arrays[4] = {{rpDMORPHPOSITIONS, 12, T::vertices, true},
                                        {rpDMORPHNORMALS, 12, T::normals, true},
                                        {rpDMORPHPRELIT, 4, T::preLightColors, false},
                                        {rpDMORPHTEXCOORDS, 8, T::texCoords, true}};
}  // namespace

// A slot of 0 means the geometry has no record, which Size, the destructor and
// RpDMorphGeometryGetNumDMorphTargets test for.
GAME_FUNC(_rpDMorphGeometryExtConstruct, 0x13F210, SIZE_UNKNOWN) {
    enter(c, 0x13F210);
    u32 g = arg(c, 0);
    st<u32>(c, rp_dmorph_ext_slot(c, g), 0u);
    ret(c, g);
}

GAME_FUNC(_rpDMorphGeometryExtDestruct, 0x13F228, SIZE_UNKNOWN) {
    enter(c, 0x13F228);
    u32 g = arg(c, 0);
    u32 x = ld<u32>(c, rp_dmorph_ext_slot(c, g));
    // A geometry without a record must not reach the destroy call, which reads the target count
    // through the slot without testing it.
    if (x && X::numDMorphTargets.get(c, x) != 0)
        call(c, addr_of::_rpDMorphGeometryExtDestruct, addr_of::RpDMorphGeometryDestroyDMorphTargets, g);
    st<u32>(c, rp_dmorph_ext_slot(c, g), 0u);
    ret(c, g);
}

// Returns the destination as it is. Copying the slot word alone would give two geometries one
// record, and the destructor of each would free it.
GAME_FUNC(_rpDMorphGeometryExtCopy, 0x13F280, SIZE_UNKNOWN) {
    enter(c, 0x13F280);
    ret(c, arg(c, 0));
}

// Adds up what Write emits, so a change to one needs the same change in the other. One target
// named "abc" with 2 run bytes and 3 position deltas takes 4 + (4 + 4 + 16 + 2 + 36 + 16) = 82
// bytes.
GAME_FUNC(_rpDMorphGeometryExtSize, 0x13F288, SIZE_UNKNOWN) {
    enter(c, 0x13F288);
    u32 g = arg(c, 0);
    u32 x = ld<u32>(c, rp_dmorph_ext_slot(c, g));
    if (x == 0) return ret(c, 0);
    u32 size = 4;
    for (s32 i = 0, n = X::numDMorphTargets.get(c, x); i < n; i++) {
        u32 t = X::dmorphTargets.get(c, x) + RP_DMORPH_TARGET_SIZE * (u32)i;
        // The 4 is the name length word, the first 16 the flags, lock flags, run size and delta
        // count, and the last 16 the bounding sphere.
        size += 4 + name_length(c, addr_of::_rpDMorphGeometryExtSize, T::name.get(c, t)) + 16 +
                (u32)T::rleSize.get(c, t) + (u32)T::numDeltas.get(c, t) * rp_dmorph_point_size(T::flags.get(c, t)) + 16;
        preempt(c);
    }
    ret(c, size);
}

// The geometry must hold a record here. The first stream call that fails ends the write with 0;
// success returns the stream.
GAME_FUNC(_rpDMorphGeometryExtWrite, 0x13E038, SIZE_UNKNOWN) {
    enter(c, 0x13E038);
    u32 s = arg(c, 0), g = arg(c, 2);
    u32 x = ld<u32>(c, rp_dmorph_ext_slot(c, g));
    // The stream call takes a guest address, so each integer passes through this one word of guest
    // stack.
    GuestFrame f(c, 4);
    auto put = [&](u32 v) {
        st<u32>(c, f.addr(), v);
        return call<u32>(c, addr_of::_rpDMorphGeometryExtWrite, addr_of::RwStreamWriteInt32, s, f.addr(), 4u) != 0;
    };
    s32 n = X::numDMorphTargets.get(c, x);
    if (!put((u32)n)) return ret(c, 0);
    for (s32 i = 0; i < n; i++) {
        u32 t = X::dmorphTargets.get(c, x) + RP_DMORPH_TARGET_SIZE * (u32)i;
        u32 name = T::name.get(c, t), len = name_length(c, addr_of::_rpDMorphGeometryExtWrite, name);
        if (!put(len)) return ret(c, 0);
        if (len && call<u32>(c, addr_of::_rpDMorphGeometryExtWrite, addr_of::RwStreamWrite, s, name, len) == 0)
            return ret(c, 0);
        u32 flags = T::flags.get(c, t), runs = (u32)T::rleSize.get(c, t), d = (u32)T::numDeltas.get(c, t);
        // Read takes these four words in this order and sizes its blocks from the last two, so
        // they come ahead of the data.
        if (!put(flags) || !put(T::lockFlags.get(c, t)) || !put(runs) || !put(d)) return ret(c, 0);
        if (runs && call<u32>(c, addr_of::_rpDMorphGeometryExtWrite, addr_of::RwStreamWrite, s, T::rleArray.get(c, t),
                              runs) == 0)
            return ret(c, 0);
        // A target cleared by RpDMorphGeometryRemoveDMorphTarget has no name, runs or deltas, yet
        // still takes 4 + 16 + 16 = 36 bytes, which keeps the later targets at their indices.
        if (d)
            for (auto& a : delta_arrays) {
                if (!(flags & a.flag)) continue;
                if (call<u32>(c, addr_of::_rpDMorphGeometryExtWrite,
                              a.real ? addr_of::RwStreamWriteReal : addr_of::RwStreamWrite, s, a.field.get(c, t),
                              d * a.size) == 0)
                    return ret(c, 0);
            }
        if (call<u32>(c, addr_of::_rpDMorphGeometryExtWrite, addr_of::RwStreamWriteReal, s, T::boundingSphere.at(t),
                      16u) == 0)
            return ret(c, 0);
        preempt(c);
    }
    ret(c, s);
}

// Every count and size is checked against what the sub-chunk still holds,
// and a run list must cover no more than the geometry's vertices and carry
// exactly the stored number of deltas. A run list of 0 bytes is read as
// none (the writer writes removed targets so). What a failed read leaves
// in the geometry goes with the geometry's destruction.
GAME_FUNC(_rpDMorphGeometryExtRead, 0x13DCD8, SIZE_UNKNOWN) {
    enter(c, 0x13DCD8);
    u32 s = arg(c, 0);
    s32 length = arg<s32>(c, 1);
    u32 g = arg(c, 2);
    // Signed and 64 bits wide, so comparing it with any 32-bit size cannot wrap. A negative chunk
    // length fails at the first get.
    s64 left = length;
    GuestFrame f(c, 4);
    auto get = [&](s32& v) {
        if (left < 4 ||
            call<u32>(c, addr_of::_rpDMorphGeometryExtRead, addr_of::RwStreamReadInt32, s, f.addr(), 4u) == 0)
            return false;
        left -= 4;
        v = ld<s32>(c, f.addr());
        return true;
    };
    // A block of `bytes` the sub-chunk still holds, allocated and read.
    auto block = [&](u32 bytes, u32& out) {
        // Tested before allocating, so a stored size cannot ask for more memory than the chunk has
        // bytes. Filling the block and lowering left are up to the caller.
        if ((s64)bytes > left) return false;
        out = rp_alloc(c, addr_of::_rpDMorphGeometryExtRead, bytes, HINT);
        if (out == 0) {
            raise_dmorph(c, addr_of::_rpDMorphGeometryExtRead, bytes);
            return false;
        }
        return true;
    };
    s32 n;
    // Bounds the count before anything is allocated for it: with 240 bytes left, 10 targets pass
    // and 11 do not.
    if (!get(n) || n < 0 || (s64)n * 24 > left) return ret(c, 0);
    // The targets come back zeroed, so a read that stops halfway leaves null pointers that the
    // later removal passes over.
    if (call<u32>(c, addr_of::_rpDMorphGeometryExtRead, addr_of::RpDMorphGeometryCreateDMorphTargets, g, n) == 0)
        return ret(c, 0);
    u32 x = ld<u32>(c, rp_dmorph_ext_slot(c, g));
    s32 nv = RpGeometry::numVertices.get(c, g);
    for (s32 i = 0; i < X::numDMorphTargets.get(c, x); i++) {
        u32 t = X::dmorphTargets.get(c, x) + RP_DMORPH_TARGET_SIZE * (u32)i;
        T::geometry.set(c, t, g);
        s32 len, flags, lock, runs, d;
        if (!get(len) || len < 0) return ret(c, 0);
        if (len) {
            u32 name;
            if (!block((u32)len, name)) return ret(c, 0);
            // The block is hung on the target before it is filled, so a failed read leaves it
            // where the removal frees it. The run list and delta block below do likewise.
            T::name.set(c, t, name);
            if (call<u32>(c, addr_of::_rpDMorphGeometryExtRead, addr_of::RwStreamRead, s, name, (u32)len) != (u32)len)
                return ret(c, 0);
            // Ends the string inside its block whatever the stream held, since the string length
            // call later relies on a terminator.
            st<u8>(c, name + (u32)len - 1, 0);
            left -= len;
        }
        if (!get(flags) || !get(lock) || !get(runs) || !get(d) || runs < 0 || d < 0) return ret(c, 0);
        T::flags.set(c, t, (u32)flags);
        T::lockFlags.set(c, t, (u32)lock);
        if (runs) {
            u32 rle;
            if (!block((u32)runs, rle)) return ret(c, 0);
            T::rleArray.set(c, t, rle);
            if (call<u32>(c, addr_of::_rpDMorphGeometryExtRead, addr_of::RwStreamRead, s, rle, (u32)runs) != (u32)runs)
                return ret(c, 0);
            left -= runs;
            // With 10 vertices, the runs 0x05 0x83 cover 8 and change 3, so they pass only if the
            // stored delta count is 3. Vertices after the last run count as unchanged.
            s64 covered = 0, changed = 0;
            for (s32 k = 0; k < runs; k++) {
                u8 b = ld<u8>(c, rle + (u32)k);
                covered += b & 0x7F;
                if (b & 0x80) changed += b & 0x7F;
            }
            if (covered > nv || changed != d) return ret(c, 0);
        } else if (d) {
            // Without a run list there is no telling which vertices the deltas belong to.
            return ret(c, 0);
        }
        T::rleSize.set(c, t, runs);
        T::numDeltas.set(c, t, d);
        if (d) {
            // The product needs 64 bits: 0x10000000 deltas of 16 bytes would come out as 0 in 32.
            u64 bytes = (u64)(u32)d * rp_dmorph_point_size((u32)flags);
            u32 db;
            if (bytes > 0xFFFFFFFFu || !block((u32)bytes, db)) return ret(c, 0);
            T::deltaBlock.set(c, t, db);
            // Cuts the one block into the flagged arrays. With 3 deltas of positions and texture
            // coordinates, vertices starts at 0 and texCoords at 36 of 60 bytes. Fields of absent
            // arrays stay 0.
            for (auto& a : delta_arrays) {
                if (!((u32)flags & a.flag)) continue;
                u32 sz = (u32)d * a.size;
                u32 got = call<u32>(c, addr_of::_rpDMorphGeometryExtRead,
                                    a.real ? addr_of::RwStreamReadReal : addr_of::RwStreamRead, s, db, sz);
                // The plain read returns a byte count that must match; the real read is only
                // tested for 0.
                if (got == 0 || (!a.real && got != sz)) return ret(c, 0);
                a.field.set(c, t, db);
                db += sz;
                left -= sz;
            }
        }
        if (left < 16 || call<u32>(c, addr_of::_rpDMorphGeometryExtRead, addr_of::RwStreamReadReal, s,
                                   T::boundingSphere.at(t), 16u) == 0)
            return ret(c, 0);
        left -= 16;
        preempt(c);
    }
    ret(c, s);
}
