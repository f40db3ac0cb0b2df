// Native instance data in streams: a geometry's or world sector's meshes
// stored as their ready-made DMA data, one record per mesh-cache entry, with
// the chains' REF addresses written as offsets from the data's start and
// rebased when read. Also the sizes and the freeing of native entries.
#include <algorithm>

#include "game/main/rw/ps2all/ps2all.h"

namespace {

// Guest addresses, not values: native_write streams the 4 bytes found there, and native_read
// accepts only a platform word of 4.
constexpr u32 GEOMETRY_PLATFORM = 0x3C92A0, SECTOR_PLATFORM = 0x3C92A4;

// One walk: its label table and the labels of its four actions.
struct Walk {
    u32 table, skip, convert, end, next;
};
// Each kind has three walks: relocate and restore belong to the writer, rebase to the reader. The
// labels are offsets inside the guest function and must agree with the PS2ALL_STREAM_LABEL entries
// below.
constexpr Walk geometry_relocate{0x3BB0D0, addr_of::_rpGeometryNativeWrite + 0x278,
                                 addr_of::_rpGeometryNativeWrite + 0x288, addr_of::_rpGeometryNativeWrite + 0x2AC,
                                 addr_of::_rpGeometryNativeWrite + 0x2B0};
constexpr Walk geometry_restore{0x3BB0F0, addr_of::_rpGeometryNativeWrite + 0x320,
                                addr_of::_rpGeometryNativeWrite + 0x330, addr_of::_rpGeometryNativeWrite + 0x350,
                                addr_of::_rpGeometryNativeWrite + 0x354};
constexpr Walk geometry_rebase{0x3BB110, addr_of::_rpGeometryNativeRead + 0x238, addr_of::_rpGeometryNativeRead + 0x248,
                               addr_of::_rpGeometryNativeRead + 0x268, addr_of::_rpGeometryNativeRead + 0x26C};
constexpr Walk sector_relocate{0x3BB130, addr_of::_rpWorldSectorNativeWrite + 0x280,
                               addr_of::_rpWorldSectorNativeWrite + 0x290, addr_of::_rpWorldSectorNativeWrite + 0x2B4,
                               addr_of::_rpWorldSectorNativeWrite + 0x2B8};
constexpr Walk sector_restore{0x3BB150, addr_of::_rpWorldSectorNativeWrite + 0x328,
                              addr_of::_rpWorldSectorNativeWrite + 0x338, addr_of::_rpWorldSectorNativeWrite + 0x358,
                              addr_of::_rpWorldSectorNativeWrite + 0x35C};
constexpr Walk sector_rebase{0x3BB170, addr_of::_rpWorldSectorNativeRead + 0x240,
                             addr_of::_rpWorldSectorNativeRead + 0x250, addr_of::_rpWorldSectorNativeRead + 0x270,
                             addr_of::_rpWorldSectorNativeRead + 0x274};

enum Convert { RELOCATE, RESTORE, REBASE };

// Walks the chain at `dma` (its payload `limit` bytes long), converting the
// REF tags' address words. False when a tag lies outside the payload or has
// an ID the instance data never holds (0, 2, 4, 5, 7). `saw_ref` is set at
// the first REF.
bool walk(EeCtx* c, const Walk& w, Convert how, u32 dma, u32 limit, u32 base, bool* saw_ref = nullptr) {
    u32 tag = dma;
    for (;;) {
        // Checked before each load, so a tag is read only if its 16 bytes lie within the payload;
        // the first test catches a position that wrapped around.
        if (tag < dma || tag - dma + 16 > limit) return false;
        u32 w0 = ld<u32>(c, tag);
        u32 id = (w0 >> 28) & 7, qwc = w0 & 0xFFFF;
        if (id != 1 && id != 3 && id != 6) return false;
        u32 to = jump_word(c, w.table, id);
        if (to == w.skip) {
            // The data of a cnt tag follows it inline, so the next tag comes after it: qwc = 3
            // moves on by 64 bytes.
            tag += (qwc + 1) * 16;
        } else if (to == w.convert) {
            u32 a = ld<u32>(c, tag + 4);
            // Relocating turns an address into a quadword offset, and the other two modes undo it.
            // With base 0x1000, address 0x1240 becomes 0x24, and 0x240 + 0x1000 restores it. The
            // shift drops the low four bits, so targets must lie a multiple of 16 bytes from the
            // base.
            u32 v = how == RELOCATE ? (u32)((s32)(a - base) >> 4) : (a << 4) + base;
            st<u32>(c, tag + 4, v);
            if (saw_ref) *saw_ref = true;
            // A REF tag's data lies elsewhere, so the next tag follows directly whatever qwc says.
            tag += 16;
        } else if (to == w.end) {
            return true;
        } else if (to == w.next) {
            return false;
        } else {
            // The table gave a target that is none of the four labels: control is passed to it and
            // the walk counts as failed.
            jump(c, to);
            return false;
        }
        preempt(c);
    }
}

// The chain's end: past the RET tag and its data (0 when the walk fails).
u32 chain_end(EeCtx* c, u32 dma, u32 limit) {
    // Follows the same steps as walk but goes by the tag ID alone and changes nothing. Only the
    // tags are checked against the limit, so the returned end may lie beyond it; record_size cuts
    // that back.
    u32 tag = dma;
    while (tag >= dma && tag - dma + 16 <= limit) {
        u32 w0 = ld<u32>(c, tag);
        u32 id = (w0 >> 28) & 7, qwc = w0 & 0xFFFF;
        if (id == 6) return tag + 16 * (qwc + 1);
        if (id == 1) tag += 16 * (qwc + 1);
        else if (id == 3) tag += 16;
        else return 0;
    }
    return 0;
}

// The record size of an entry: from dmaData to 24 bytes short of the data
// area's end, but never short of the chain's RET.
u32 record_size(EeCtx* c, u32 e) {
    u32 dma = PS2AllInstanceData::dmaData.get(c, e + 24);
    u32 area_end = e + 24 + (u32)RwResEntry::size.get(c, e);
    // With e = 0x1000, size 0x400 and dma = 0x1200, the area ends at 0x1418 and the record is
    // 0x200 bytes. A chain ending at 0x1410 raises that to 0x210, and 0x218 is the most the area
    // allows.
    u32 s = area_end - 24 - dma;
    if (u32 end = chain_end(c, dma, area_end - dma)) {
        if (end - dma > s) s = end - dma;
        if (s > area_end - dma) s = area_end - dma;
    }
    return s;
}

u32 cache_of(EeCtx* c, u32 object, s32 offset) { return ld<u32>(c, object + (u32)offset); }

u32 native_size(EeCtx* c, u32 cache) {
    // 12 bytes of chunk header plus the platform word. Each record then adds 8 for its size and
    // flag words, matching what native_write puts out.
    u32 total = 16;
    u32 n = cache ? PS2AllMeshCache::count.get(c, cache) : 0;
    for (u32 i = 0; i < n; i++)
        if (u32 e = PS2AllMeshCache::slots.get(c, cache, i)) total += 8 + record_size(c, e);
    return total;
}

u32 write_word(EeCtx* c, u32 at, u32 stream, u32 value) {
    // RwStreamWrite reads from guest memory, so the value first goes into a temporary guest stack
    // frame.
    GuestFrame frame(c, 4);
    st<u32>(c, frame.addr(0), value);
    return call<u32>(c, at, addr_of::RwStreamWrite, stream, frame.addr(0), 4u);
}

// The writer of both kinds.
void native_write(EeCtx* c, u32 at, u32 stream, u32 cache, u32 platform, const Walk& rel, const Walk& res) {
    u32 n = cache ? PS2AllMeshCache::count.get(c, cache) : 0;
    // The chunk size leaves out its own header, so it starts with just the platform word. The
    // header is written before any record, which is why all sizes are summed in this first pass.
    u32 size = 4;
    for (u32 i = 0; i < n; i++) {
        u32 e = PS2AllMeshCache::slots.get(c, cache, i);
        if (e == 0) continue;  // a mesh never instanced has no record form
        // The chain is patched in place further down, so DMA that may still be reading it has to
        // be flushed first.
        call(c, at, addr_of::reDestroyCallBack, e);
        size += 8 + record_size(c, e);
    }
    if (call<u32>(c, at, addr_of::_rwStreamWriteVersionedChunkHeader, stream, 1u, size, 0x36003u, 0xFFFFu) == 0)
        return ret(c, 0u);
    if (call<u32>(c, at, addr_of::RwStreamWrite, stream, platform, 4u) == 0) return ret(c, 0u);
    for (u32 i = 0; cache && i < PS2AllMeshCache::count.get(c, cache); i++) {
        u32 e = PS2AllMeshCache::slots.get(c, cache, i);
        if (e == 0) continue;
        u32 s = record_size(c, e);
        u32 dma = PS2AllInstanceData::dmaData.get(c, e + 24);
        if (write_word(c, at, stream, s) == 0) return ret(c, 0u);
        bool saw_ref = false;
        // Turns the live chain's REF addresses into offsets for the duration of the write.
        // Conversion touches only the address words, so the restoring walk meets the same tags.
        walk(c, rel, RELOCATE, dma, s, dma, &saw_ref);
        // The flag word is 0 when the chain has a REF tag and 1 when it has none; the reader picks
        // the alignment by it.
        bool ok = write_word(c, at, stream, saw_ref ? 0u : 1u) != 0 &&
                  call<u32>(c, at, addr_of::RwStreamWrite, stream, dma, s) != 0;
        // Runs before the result is checked, so a failed write also leaves the chain with real
        // addresses.
        walk(c, res, RESTORE, dma, s, dma);
        // DMA reads main memory, not the data cache, so the restored words must be written back.
        call(c, at, addr_of::SyncDCache, e, e + 24 + (u32)RwResEntry::size.get(c, e));
        if (!ok) return ret(c, 0u);
        preempt(c);
    }
    ret(c, stream);
}

// The reader of both kinds: `count` records into the cache at `word`, from
// the STRUCT chunk that opens an extension of `ext` bytes.
bool native_read(EeCtx* c, u32 at, u32 stream, u32 object, u32 word, u32 count, u32 ext, const Walk& reb) {
    GuestFrame frame(c, 16);
    u32 len_addr = frame.addr(0), ver_addr = frame.addr(4), buf = frame.addr(8);
    if (call<u32>(c, at, addr_of::RwStreamFindChunk, stream, 1u, len_addr, ver_addr) == 0) return false;
    // The chunk cannot hold more than the extension it was found in.
    u32 remaining = std::min(ld<u32>(c, len_addr), ext >= 12 ? ext - 12 : 0u);
    // Reads one word through the guest buffer and charges it to the remaining bytes, stopping at 0
    // instead of wrapping.
    auto read_word = [&](u32& v) {
        if (call<u32>(c, at, addr_of::RwStreamRead, stream, buf, 4u) < 4) return false;
        v = ld<u32>(c, buf);
        remaining = remaining >= 4 ? remaining - 4 : 0;
        return true;
    };
    u32 platform;
    if (!read_word(platform) || platform != 4) return false;
    u32 cache = ld<u32>(c, word);
    // A cache of the right size is reused; otherwise the resize releases the old entries and makes
    // empty slots. The word is then loaded again because the block has moved.
    if (cache == 0 || PS2AllMeshCache::count.get(c, cache) != count) {
        call(c, at, addr_of::rpObjectGetMeshCacheResize, word, count);
        cache = ld<u32>(c, word);
    }
    if (cache == 0) return false;
    s32 n = (s32)PS2AllMeshCache::count.get(c, cache);
    for (s32 i = 0; i < n; i++) {
        u32 s, w;
        if (!read_word(s)) return false;
        // A size that cannot fit in the rest of the chunk is a damaged stream.
        if (s > remaining || remaining - s < 4 || (u64)s + 583 > 0xFFFFFFFFu) return false;
        u32 slot = PS2AllMeshCache::slots.at(cache, (u32)i);
        // 583 is the 456 bytes ahead of the data plus up to 127 of alignment padding, so the
        // payload fits wherever the block starts.
        u32 e = call<u32>(c, at, rwAllocFn.get(c), s + 583, PS2ALL_ALLOC_HINT);
        // Stored before the data is read, so that after a later failure the entry is still
        // reachable through the cache and goes when the cache is destroyed.
        st<u32>(c, slot, e);
        if (e == 0) return false;
        // Zero links mark the entry as outside the arena; release_slot tests them to decide that
        // it must be freed at once.
        RwResEntry::next.set(c, e, 0);
        RwResEntry::prev.set(c, e, 0);
        // The size leaves out the 24-byte entry header: 583 - 24 = 559.
        RwResEntry::size.set(c, e, (s32)(s + 559));
        RwResEntry::owner.set(c, e, object);
        RwResEntry::ownerRef.set(c, e, slot);
        RwResEntry::destroyNotify.set(c, e, addr_of::reDestroyCallBack);
        if (!read_word(w)) return false;
        // Clears the instance header, so the reference counts start at 0 and reDestroyCallBack
        // finds nothing to flush if the entry is dropped early.
        call(c, at, addr_of::memset, e + 24, 0u, PS2ALL_INSTANCE_HEADER);
        u32 dma = (e + 456 + 63) & ~63u;
        // Data without REF tags is aligned to 128 bytes, other data to 64. With e = 0x1040, e +
        // 456 = 0x1208 rounds up to 0x1240, and the flag moves that on to 0x1280.
        if (w) dma = (dma + 127) & ~127u;
        PS2AllInstanceData::dmaData.set(c, e + 24, dma);
        if (call<u32>(c, at, addr_of::RwStreamRead, stream, dma, s) < s) return false;
        remaining -= s;
        // The stored offsets become addresses relative to where the data now lies. A chain that
        // leaves the record or has an unexpected tag fails the whole read.
        if (!walk(c, reb, REBASE, dma, s, dma)) return false;
        // The rebased chain must reach main memory before DMA can use it.
        call(c, at, addr_of::SyncDCache, e, e + 24 + (u32)RwResEntry::size.get(c, e));
        preempt(c);
    }
    return true;
}

void free_entries(EeCtx* c, u32 at, u32 cache) {
    // Empty slots are skipped and no cache means no work. The cache block itself stays allocated.
    u32 n = cache ? PS2AllMeshCache::count.get(c, cache) : 0;
    for (u32 i = 0; i < n; i++)
        if (u32 e = PS2AllMeshCache::slots.get(c, cache, i)) call(c, at, addr_of::RwResourcesFreeResEntry, e);
}

u32 sector_world_flags(EeCtx* c, u32 at, u32 sector) {
    // A sector has no such flags of its own; they come from the world it belongs to.
    return RpWorld::flags.get(c, call<u32>(c, at, addr_of::RpWorldSectorGetWorld, sector));
}

}  // namespace

// Defines a guest label inside fn that hands over to the dispatcher. The offset is pasted after
// 0x, so it is given as bare hex digits, and each one matches a target in the Walk constants
// above.
#define PS2ALL_STREAM_LABEL(fn, off) \
    GAME_LABEL(fn##_##off, fn, addr_of::fn + 0x##off) { ps2all_dispatch_only(c, addr_of::fn + 0x##off); }

GAME_FUNC(_rpGeometryNativeWrite, 0x1A4050, 948) {
    enter(c, addr_of::_rpGeometryNativeWrite);
    u32 stream = arg(c, 0), g = arg(c, 1);
    // Without the native flag nothing is written and the stream is returned as success;
    // _rpGeometryNativeSize reports 0 under the same condition.
    if (!(RpGeometry::flags.get(c, g) & 0x1000000)) return ret(c, stream);
    native_write(c, addr_of::_rpGeometryNativeWrite, stream, cache_of(c, g, ps2allGeometryCacheOffset.get(c)),
                 GEOMETRY_PLATFORM, geometry_relocate, geometry_restore);
}
PS2ALL_STREAM_LABEL(_rpGeometryNativeWrite, 278)
PS2ALL_STREAM_LABEL(_rpGeometryNativeWrite, 288)
PS2ALL_STREAM_LABEL(_rpGeometryNativeWrite, 2ac)
PS2ALL_STREAM_LABEL(_rpGeometryNativeWrite, 2b0)
PS2ALL_STREAM_LABEL(_rpGeometryNativeWrite, 320)
PS2ALL_STREAM_LABEL(_rpGeometryNativeWrite, 330)
PS2ALL_STREAM_LABEL(_rpGeometryNativeWrite, 350)
PS2ALL_STREAM_LABEL(_rpGeometryNativeWrite, 354)

GAME_FUNC(_rpGeometryNativeRead, 0x1A4408, 720) {
    enter(c, addr_of::_rpGeometryNativeRead);
    u32 stream = arg(c, 0), g = arg(c, 1), ext = arg(c, 2);
    // Records are counted by the mesh header (what the writer writes), else
    // by the material count.
    u32 h = RpGeometry::mesh.get(c, g);
    u32 count = h ? RpMeshHeader::numMeshes.get(c, h) : ld<u32>(c, g + 36);
    u32 word = g + (u32)ps2allGeometryCacheOffset.get(c);
    // The object itself is the success value and 0 the failure. Entries read before a failure stay
    // in the cache.
    ret(c, native_read(c, addr_of::_rpGeometryNativeRead, stream, g, word, count, ext, geometry_rebase) ? g : 0u);
}
PS2ALL_STREAM_LABEL(_rpGeometryNativeRead, 238)
PS2ALL_STREAM_LABEL(_rpGeometryNativeRead, 248)
PS2ALL_STREAM_LABEL(_rpGeometryNativeRead, 268)
PS2ALL_STREAM_LABEL(_rpGeometryNativeRead, 26c)

GAME_FUNC(_rpWorldSectorNativeWrite, 0x1A46D8, 956) {
    enter(c, addr_of::_rpWorldSectorNativeWrite);
    u32 stream = arg(c, 0), sector = arg(c, 1);
    // Same rule as for geometries, but the native flag is the world's.
    if (!(sector_world_flags(c, addr_of::_rpWorldSectorNativeWrite, sector) & 0x1000000)) return ret(c, stream);
    native_write(c, addr_of::_rpWorldSectorNativeWrite, stream, cache_of(c, sector, ps2allSectorCacheOffset.get(c)),
                 SECTOR_PLATFORM, sector_relocate, sector_restore);
}
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeWrite, 280)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeWrite, 290)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeWrite, 2b4)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeWrite, 2b8)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeWrite, 328)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeWrite, 338)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeWrite, 358)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeWrite, 35c)

GAME_FUNC(_rpWorldSectorNativeRead, 0x1A4A98, 728) {
    enter(c, addr_of::_rpWorldSectorNativeRead);
    u32 stream = arg(c, 0), sector = arg(c, 1), ext = arg(c, 2);
    call(c, addr_of::_rpWorldSectorNativeRead, addr_of::RpWorldSectorGetWorld, sector);
    u32 h = RpWorldSector::mesh.get(c, sector);
    // A sector without a mesh header expects no records, so only the platform word is read.
    u32 count = h ? RpMeshHeader::numMeshes.get(c, h) : 0;
    u32 word = sector + (u32)ps2allSectorCacheOffset.get(c);
    ret(c, native_read(c, addr_of::_rpWorldSectorNativeRead, stream, sector, word, count, ext, sector_rebase) ? sector
                                                                                                              : 0u);
}
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeRead, 240)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeRead, 250)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeRead, 270)
PS2ALL_STREAM_LABEL(_rpWorldSectorNativeRead, 274)

GAME_FUNC(_rpGeometryNativeSize, 0x1A4D70, 344) {
    enter(c, 0x1A4D70);
    u32 g = arg(c, 0);
    if (!(RpGeometry::flags.get(c, g) & 0x1000000)) return ret(c, 0u);
    // The size covers the whole chunk with its header, while the size field native_write puts in
    // that header does not.
    ret(c, native_size(c, cache_of(c, g, ps2allGeometryCacheOffset.get(c))));
}

GAME_FUNC(_rpWorldSectorNativeSize, 0x1A5030, 384) {
    enter(c, 0x1A5030);
    u32 sector = arg(c, 0);
    if (!(sector_world_flags(c, addr_of::_rpWorldSectorNativeSize, sector) & 0x1000000)) return ret(c, 0u);
    ret(c, native_size(c, cache_of(c, sector, ps2allSectorCacheOffset.get(c))));
}

GAME_FUNC(_rpGeometrySkyFreeResEntry, 0x1A4EC8, 356) {
    enter(c, addr_of::_rpGeometrySkyFreeResEntry);
    u32 g = arg(c, 0);
    u32 word = g + (u32)ps2allGeometryCacheOffset.get(c);
    u32 h = RpGeometry::mesh.get(c, g);
    u32 count = h ? RpMeshHeader::numMeshes.get(c, h) : 0;
    u32 cache = ld<u32>(c, word);
    // A cache of the wrong size is replaced, and the resize already lets go of the old entries, so
    // the new one has nothing left to free.
    if (cache == 0 || PS2AllMeshCache::count.get(c, cache) != count)
        call(c, addr_of::_rpGeometrySkyFreeResEntry, addr_of::rpObjectGetMeshCacheResize, word, count);
    // Loaded again because the resize may have changed the word; a 0 after a failed allocation is
    // harmless, as free_entries then does nothing.
    free_entries(c, addr_of::_rpGeometrySkyFreeResEntry, ld<u32>(c, word));
    ret(c, 1u);
}

GAME_FUNC(_rpWorldSectorSkyFreeResEntry, 0x1A51B0, 300) {
    enter(c, 0x1A51B0);
    u32 sector = arg(c, 0);
    // Unlike the geometry version, this takes the cache as it is, without fitting it to the mesh
    // header first.
    free_entries(c, addr_of::_rpWorldSectorSkyFreeResEntry, cache_of(c, sector, ps2allSectorCacheOffset.get(c)));
    ret(c, 1u);
}
