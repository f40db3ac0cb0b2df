// STRING chunks (8-bit text, padded to a multiple of 4), UNICODESTRING
// chunks read as 8-bit text, and chunk groups: a named bracket around a
// run of chunks, with group records from the chunk-group module's list.
#include "game/main/rw/core/rwcore.h"

namespace {

// As a capacity this means the buffer's size is unknown or already matches the payload: nothing is
// cut off and no terminator is added.
constexpr u32 NO_LIMIT = 0xFFFFFFFFu;

u32 str_len(EeCtx* c, u32 from, u32 s) { return call<u32>(c, from, rwStringSlot.get(c, RW_STR_LEN), s); }
// Makes room for the terminator and rounds up to 4: lengths 0 to 3 give 4, and length 4 gives 8.
u32 payload_size(u32 n) { return (n + 4) & ~3u; }
u32 group_free_list(EeCtx* c) { return ld<u32>(c, rw_module_globals(c, rwChunkGroupModule)); }

}  // namespace

// The size covers the payload alone, without the chunk header. A null string is measured as
// rwEmptyString, just as _rwStringStreamWrite writes it, so the two agree.
GAME_FUNC(_rwStringStreamGetSize, 0x1EB870, SIZE_UNKNOWN) {
    enter(c, 0x1EB870);
    u32 s = arg(c, 0);
    ret(c, payload_size(str_len(c, addr_of::_rwStringStreamGetSize, s ? s : rwEmptyString)));
}

// The string and its terminator, then zero pad bytes.
GAME_FUNC(_rwStringStreamWrite, 0x1EB8A8, SIZE_UNKNOWN) {
    enter(c, 0x1EB8A8);
    u32 s = arg(c, 0), stream = arg(c, 1);
    // The substitute is also what gets returned, so a null string still yields a non-zero result
    // on success.
    if (s == 0) s = rwEmptyString;
    u32 n = str_len(c, addr_of::_rwStringStreamWrite, s);
    u32 size = payload_size(n);
    if (call<u32>(c, addr_of::_rwStringStreamWrite, _rwStreamWriteVersionedChunkHeader, stream, (u32)rwID_STRING, size,
                  RW_VERSION, RW_BUILD) == 0)
        return ret(c, 0u);
    if (call<u32>(c, addr_of::_rwStringStreamWrite, RwStreamWrite, stream, s, n + 1) == 0) return ret(c, 0u);
    // The padding is 0 to 3 bytes, so one zeroed word is enough to supply it. Length 4 has size 8
    // and writes 5 bytes, leaving 3; length 3 needs none.
    if (u32 pad = size - n - 1) {
        GuestFrame f(c, 4);
        st<u32>(c, f.addr(), 0);
        if (call<u32>(c, addr_of::_rwStringStreamWrite, RwStreamWrite, stream, f.addr(), pad) == 0) return ret(c, 0u);
    }
    ret(c, s);
}

// Skips chunks until a STRING or UNICODESTRING turns up and reads it into the buffer, or into a
// newly allocated one if buffer is 0, which then belongs to the caller. Returns the buffer, or 0
// on failure.
u32 rw_string_stream_find_and_read(EeCtx* c, u32 from, u32 buffer, u32 stream, u32 capacity) {
    // The first 16 bytes take the chunk header's values; the 128 after them are the staging area
    // through which the text is read.
    GuestFrame f(c, 16 + 128);
    u32 ptype = f.addr(), plen = f.addr(4), pver = f.addr(8), stage = f.addr(16);
    for (;;) {
        if (call<s32>(c, from, _rwStreamReadChunkHeader, stream, ptype, plen, pver, 0u) == 0) return 0;
        u32 type = ld<u32>(c, ptype), length = ld<u32>(c, plen), version = ld<u32>(c, pver);
        // Checked for each chunk on the way, so an unrelated chunk with a version out of range
        // ends the search too.
        if (version < RW_VERSION_MIN || version > RW_VERSION_MAX) {
            rw_raise(c, from, 0x80000004u);
            return 0;
        }
        if (type == rwID_STRING || type == rwID_UNICODESTRING) {
            bool wide = type == rwID_UNICODESTRING;
            bool allocated = false;
            if (buffer == 0) {
                buffer = call<u32>(c, from, rwAllocFn.get(c), length, 0x30002u);
                if (buffer == 0) {
                    rw_raise(c, from, 0x80000013u, length);
                    return 0;
                }
                allocated = true;
                // The new buffer is as long as the payload, so nothing needs cutting. Its
                // terminator comes from the payload, where _rwStringStreamWrite puts one.
                capacity = NO_LIMIT;
            }
            // Both steps give 64 characters at a time, since a wide character takes two bytes.
            u32 step = wide ? 128 : 64, out = 0;
            for (u32 left = length; left;) {
                u32 t = left < step ? left : step;
                if (call<u32>(c, from, RwStreamRead, stream, stage, t) != t) {
                    // Only a buffer allocated here is freed. A caller's buffer remains the
                    // caller's, possibly partly overwritten.
                    if (allocated) call(c, from, rwFreeFn.get(c), buffer);
                    return 0;
                }
                // Bytes beyond the caller's buffer are read and dropped.
                if (wide) {
                    // Keeps the first byte of each pair and drops the second, so the bytes 41 00
                    // 42 00 (hex) become "AB".
                    for (u32 i = 0; i < t / 2; i++, out++)
                        if (out < capacity) st<u8>(c, buffer + out, ld<u8>(c, stage + 2 * i));
                } else {
                    for (u32 i = 0; i < t; i++, out++)
                        if (out < capacity) st<u8>(c, buffer + out, ld<u8>(c, stage + i));
                }
                left -= t;
                preempt(c);
            }
            // `out` also counts dropped characters, so it can exceed the capacity. With capacity
            // 33, a payload of 8 puts the zero at index 8 and one of 40 puts it at index 32. A
            // capacity of 0 is left out because capacity - 1 would wrap.
            if (capacity != NO_LIMIT && capacity) st<u8>(c, buffer + (out < capacity - 1 ? out : capacity - 1), 0);
            return buffer;
        }
        // A size with the top bit set is no chunk.
        if (length & 0x80000000u) return 0;
        // Moves over the payload so that the next pass starts at a chunk header.
        if (call<u32>(c, from, RwStreamSkip, stream, length) == 0) return 0;
        preempt(c);
    }
}

GAME_FUNC(_rwStringStreamFindAndRead, 0x1EB448, SIZE_UNKNOWN) {
    enter(c, 0x1EB448);
    // (buffer, stream): the caller's buffer takes the whole payload, since
    // its size is not passed; a2 holds whatever the caller left there. The
    // stores are guest stores, so a payload past the buffer only reaches
    // guest memory.
    u32 buffer = arg(c, 0), stream = arg(c, 1);
    // With no limit no terminator is added, so the text ends where the payload's own terminator
    // stands.
    ret(c, rw_string_stream_find_and_read(c, addr_of::_rwStringStreamFindAndRead, buffer, stream, NO_LIMIT));
}

GAME_FUNC(_rwChunkGroupOpen, 0x1EAF68, SIZE_UNKNOWN) {
    enter(c, 0x1EAF68);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::globalsOffset.set(c, rwChunkGroupModule, offset);
    u32 list = call<u32>(c, addr_of::_rwChunkGroupOpen, RwFreeListCreateAndPreallocateSpace, (s32)RW_CHUNK_GROUP_SIZE,
                         rwChunkGroupFreeListParams.get(c, 0), 4, rwChunkGroupFreeListParams.get(c, 1),
                         rwChunkGroupFreeListStatic, 0x40412u);
    st<u32>(c, rw_module_globals(c, rwChunkGroupModule), list);
    // A failed list creation leaves the instance count unchanged, and _rwChunkGroupClose copes
    // with the zero stored above.
    if (list == 0) return ret(c, 0u);
    RwCoreModuleRec::numInstances.set(c, rwChunkGroupModule,
                                      add32(RwCoreModuleRec::numInstances.get(c, rwChunkGroupModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwChunkGroupClose, 0x1EAFE0, SIZE_UNKNOWN) {
    enter(c, 0x1EAFE0);
    u32 instance = arg(c, 0);
    if (u32 list = group_free_list(c)) call(c, addr_of::_rwChunkGroupClose, RwFreeListDestroy, list);
    RwCoreModuleRec::numInstances.set(c, rwChunkGroupModule,
                                      sub32(RwCoreModuleRec::numInstances.get(c, rwChunkGroupModule), 1));
    ret(c, instance);
}

// Clearing the record gives the group an empty name. The caller owns the result and releases it
// with RwChunkGroupDestroy.
GAME_FUNC(RwChunkGroupCreate, 0x1EB048, SIZE_UNKNOWN) {
    enter(c, 0x1EB048);
    u32 g = call<u32>(c, addr_of::RwChunkGroupCreate, rwFreeListAllocFn.get(c), group_free_list(c), 0x30412u);
    if (g) call(c, addr_of::RwChunkGroupCreate, libc::memset, g, 0, RW_CHUNK_GROUP_SIZE);
    ret(c, g);
}

GAME_FUNC(RwChunkGroupDestroy, 0x1EB0A8, SIZE_UNKNOWN) {
    enter(c, 0x1EB0A8);
    u32 g = arg(c, 0);
    // A null group is accepted and does nothing; the result is 1 either way.
    if (g) call(c, addr_of::RwChunkGroupDestroy, rwFreeListFreeFn.get(c), group_free_list(c), g);
    ret(c, 1);
}

// The name lies at the very start of the record, which is why other functions pass the group
// itself as a string. A null name clears it.
GAME_FUNC(RwChunkGroupSetName, 0x1EB2C0, SIZE_UNKNOWN) {
    enter(c, 0x1EB2C0);
    u32 g = arg(c, 0), name = arg(c, 1);
    if (name == 0) {
        st<u8>(c, g, 0);
        return ret(c, g);
    }
    // The length must stay below the limit to leave room for the terminator. A name that is too
    // long is refused and the old one kept.
    if (str_len(c, addr_of::RwChunkGroupSetName, name) >= RW_CHUNK_GROUP_NAME_MAX) return ret(c, 0u);
    call(c, addr_of::RwChunkGroupSetName, rwStringSlot.get(c, RW_STR_CPY), g, name);
    ret(c, g);
}

GAME_FUNC(RwChunkGroupStreamGetSize, 0x1EB2A0, SIZE_UNKNOWN) {
    enter(c, 0x1EB2A0);
    u32 g = arg(c, 0);
    // The 16 bytes are the 4-byte integer that precedes the name and the 12-byte header of the
    // nested STRING chunk. A 5-character name has a payload of 8, giving 24.
    ret(c, 16 + call<u32>(c, addr_of::RwChunkGroupStreamGetSize, _rwStringStreamGetSize, g));
}

// Writes the start chunk: its header, the integer 1 and the name as a nested STRING chunk. The
// declared size covers only these, not the chunks that follow before RwChunkGroupEndStreamWrite.
GAME_FUNC(RwChunkGroupBeginStreamWrite, 0x1EB1B0, SIZE_UNKNOWN) {
    enter(c, 0x1EB1B0);
    u32 g = arg(c, 0), s = arg(c, 1);
    u32 size = call<u32>(c, addr_of::RwChunkGroupBeginStreamWrite, RwChunkGroupStreamGetSize, g);
    if (call<u32>(c, addr_of::RwChunkGroupBeginStreamWrite, _rwStreamWriteVersionedChunkHeader, s,
                  (u32)rwID_CHUNKGROUPSTART, size, RW_VERSION, RW_BUILD) != s)
        return ret(c, 0u);
    {
        GuestFrame f(c, 4);
        st<u32>(c, f.addr(), 1);
        if (call<u32>(c, addr_of::RwChunkGroupBeginStreamWrite, RwStreamWriteInt32, s, f.addr(), 4u) != s)
            return ret(c, 0u);
    }
    ret(c, call<u32>(c, addr_of::RwChunkGroupBeginStreamWrite, _rwStringStreamWrite, g, s) == g ? g : 0u);
}

GAME_FUNC(RwChunkGroupEndStreamWrite, 0x1EB248, SIZE_UNKNOWN) {
    enter(c, 0x1EB248);
    u32 g = arg(c, 0), s = arg(c, 1);
    // The end marker is a bare header with a zero-length payload and does not repeat the name.
    u32 r = call<u32>(c, addr_of::RwChunkGroupEndStreamWrite, _rwStreamWriteVersionedChunkHeader, s,
                      (u32)rwID_CHUNKGROUPEND, 0u, RW_VERSION, RW_BUILD);
    ret(c, r == s ? g : 0u);
}

// The name goes straight into the 33-byte record: at most 32 bytes and a
// terminator.
GAME_FUNC(RwChunkGroupBeginStreamRead, 0x1EB0E8, SIZE_UNKNOWN) {
    // The stream must already be past the start chunk's header, because the integer is read
    // straight away. The group returned belongs to the caller.
    enter(c, 0x1EB0E8);
    u32 s = arg(c, 0);
    u32 g = call<u32>(c, addr_of::RwChunkGroupBeginStreamRead, rwFreeListAllocFn.get(c), group_free_list(c), 0x30412u);
    if (g == 0) return ret(c, 0u);
    call(c, addr_of::RwChunkGroupBeginStreamRead, libc::memset, g, 0, RW_CHUNK_GROUP_SIZE);
    bool ok;
    {
        GuestFrame f(c, 4);
        // The integer is read to move the stream on to the name; its value is not examined.
        ok = call<u32>(c, addr_of::RwChunkGroupBeginStreamRead, RwStreamReadInt32, s, f.addr(), 4u) == s;
    }
    if (ok && rw_string_stream_find_and_read(c, addr_of::RwChunkGroupBeginStreamRead, g, s, RW_CHUNK_GROUP_SIZE) == g)
        return ret(c, g);
    // Whichever read failed, the record goes back to the free list, so the caller has nothing to
    // release.
    call(c, addr_of::RwChunkGroupBeginStreamRead, rwFreeListFreeFn.get(c), group_free_list(c), g);
    ret(c, 0u);
}

GAME_FUNC(RwChunkGroupEndStreamRead, 0x1EB1A8, SIZE_UNKNOWN) {
    enter(c, 0x1EB1A8);
    // The end chunk has no payload, so there is nothing to read and the first argument is passed
    // back.
    ret(c, arg(c, 0));
}
