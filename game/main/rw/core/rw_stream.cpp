// Streams: the engine's byte channel over a caller's file handle, a file
// opened by name, a block of guest memory or five caller callbacks. Stream
// records come from the stream module's free list.
#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"

namespace {

using S = RwStream;

// The list's address is the first word of the module's globals, stored there by
// _rwStreamModuleOpen.
u32 stream_free_list(EeCtx* c) { return ld<u32>(c, rw_module_globals(c, rwStreamModule)); }
u32 file_slot(EeCtx* c, u32 slot) { return rwFileSlot.get(c, slot); }

}  // namespace

// Takes a record from the free list and initializes it as owned, which makes RwStreamClose give it
// back. If initialization fails, the record is returned here and the caller gets 0.
void RwStreamOpen(EeCtx* c) {
    u32 type = arg(c, 0), access = arg(c, 1), data = arg(c, 2);
    u32 list = stream_free_list(c);
    u32 s = call<u32>(c, 0, rwFreeListAllocFn.get(c), list, 0x30404u);
    if (s == 0) return ret(c, 0u);
    if (call<u32>(c, 0, _rwStreamInitialize, s, 1u, type, access, data) == 0) {
        call(c, 0, rwFreeListFreeFn.get(c), stream_free_list(c), s);
        return ret(c, 0u);
    }
    ret(c, s);
}

// Also serves records that the caller supplies: with owned 0, RwStreamClose leaves the record
// alone. Returns the record, or 0 on failure, when some of its fields may already be set.
void _rwStreamInitialize(EeCtx* c) {
    u32 s = arg(c, 0), owned = arg(c, 1), type = arg(c, 2), access = arg(c, 3), data = arg(c, 4);
    if (s == 0) return ret(c, 0u);
    S::owned.set(c, s, owned);
    S::type.set(c, s, type);
    S::accessType.set(c, s, access);
    switch (type) {
    case rwSTREAMFILE:
        // Asking for the position serves as a test of the handle; -1 means it cannot be used.
        if (call<s32>(c, 0, file_slot(c, RW_FILE_TELL), data) == -1) return ret(c, 0u);
        S::fileHandle.set(c, s, data);
        break;
    case rwSTREAMFILENAME: {
        u32 handle = 0;
        // An access value other than these three leaves the mode 0, so no file is opened and the
        // zero handle below ends in failure.
        u32 mode = access == rwSTREAMREAD ? rwStreamModeRead
                   : access == rwSTREAMWRITE ? rwStreamModeWrite
                   : access == rwSTREAMAPPEND ? rwStreamModeAppend : 0;
        if (mode) handle = call<u32>(c, 0, file_slot(c, RW_FILE_OPEN), data, mode);
        else rw_raise(c, 0, 13);
        S::fileHandle.set(c, s, handle);
        if (handle == 0) {
            rw_raise(c, 0, 0x80000002u, data);
            return ret(c, 0u);
        }
        break;
    }
    case rwSTREAMMEMORY:
        if (access == rwSTREAMWRITE) {
            // Writing starts without a block; RwStreamWrite allocates one on the first write. The
            // data argument is not used in this case.
            S::position.set(c, s, 0);
            S::size.set(c, s, 0);
            S::block.set(c, s, 0);
        } else if (access == rwSTREAMREAD || access == rwSTREAMAPPEND) {
            u32 length = RwStreamMemory::length.get(c, data);
            // Appending starts at the end of the caller's block. With a length of 100 there is no
            // room left, so the first write reallocates that block, which therefore has to be one
            // that rwReallocFn accepts.
            S::position.set(c, s, access == rwSTREAMREAD ? 0 : length);
            S::size.set(c, s, length);
            S::block.set(c, s, RwStreamMemory::start.get(c, data));
        } else {
            rw_raise(c, 0, 13);
            return ret(c, 0u);
        }
        break;
    case rwSTREAMCUSTOM:
        // The callbacks and their data word are copied into the stream, so later calls read them
        // from there and not from the caller's record.
        copy_words(c, s + 12, data, 20);
        break;
    default:
        rw_raise(c, 0, 14);
        return ret(c, 0u);
    }
    ret(c, s);
}

// Returns the number of bytes read, which may be less than asked for; a short read from memory or
// a file also raises an error.
GAME_FUNC(RwStreamRead, 0x1B3758, SIZE_UNKNOWN) {
    enter(c, 0x1B3758);
    u32 s = arg(c, 0), buffer = arg(c, 1), count = arg(c, 2);
    // The record's words through one host view, taken again after each call.
    GuestRec r(c, s, RW_STREAM_SIZE);
    switch (r.get(S::type)) {
    case rwSTREAMMEMORY: {
        u32 pos = r.get(S::position);
        u32 avail = r.get(S::size) - pos;
        // A read past the end is cut to what remains. With size 100, position 90 and a count of
        // 20, 10 bytes are copied, error 5 is raised, 10 is returned and the position becomes 100.
        if (avail < count) {
            count = avail;
            rw_raise(c, addr_of::RwStreamRead, 5);
            r = GuestRec(c, s, RW_STREAM_SIZE);
        }
        call(c, addr_of::RwStreamRead, libc::memcpy, buffer, r.get(S::block) + pos, count);
        GuestRec(c, s, RW_STREAM_SIZE).set(S::position, pos + count);
        return ret(c, count);
    }
    case rwSTREAMFILE:
    case rwSTREAMFILENAME: {
        u32 h = S::fileHandle.get(c, s);
        u32 n = call<u32>(c, addr_of::RwStreamRead, file_slot(c, RW_FILE_READ), buffer, 1u, count, h);
        if (n != count) {
            // The end-of-file test only selects which error is raised; the bytes that did arrive
            // are still reported.
            if (call<s32>(c, addr_of::RwStreamRead, file_slot(c, RW_FILE_EOF), h))
                rw_raise(c, addr_of::RwStreamRead, 5);
            else rw_raise(c, addr_of::RwStreamRead, 0x8000001Au);
        }
        return ret(c, n);
    }
    case rwSTREAMCUSTOM:
        return ret(c, call<u32>(c, addr_of::RwStreamRead, S::readFn.get(c, s), S::data.get(c, s), buffer, count));
    default:
        rw_raise(c, addr_of::RwStreamRead, 14);
        return ret(c, 0u);
    }
}

// Unlike RwStreamRead, this returns the stream itself on success and 0 on failure, not a byte
// count.
GAME_FUNC(RwStreamWrite, 0x1B38F8, SIZE_UNKNOWN) {
    enter(c, 0x1B38F8);
    u32 s = arg(c, 0), buffer = arg(c, 1), count = arg(c, 2);
    switch (S::type.get(c, s)) {
    case rwSTREAMMEMORY: {
        // The first write to a stream opened for writing finds no block and starts one of 512
        // bytes.
        if (S::block.get(c, s) == 0) {
            u32 b = call<u32>(c, addr_of::RwStreamWrite, rwAllocFn.get(c), 512u, 0x30404u);
            if (b == 0) {
                rw_raise(c, addr_of::RwStreamWrite, 0x80000013u, 512);
                return ret(c, 0u);
            }
            S::block.set(c, s, b);
            S::size.set(c, s, 512);
        }
        u32 size = S::size.get(c, s), pos = S::position.get(c, s);
        if (size - pos < count) {
            // Grows by 512 or by the count, whichever is larger, so the write is sure to fit. At
            // size 512 and position 500, writing 20 bytes grows the block to 1024, and writing 600
            // grows it to 1112.
            u32 grown = count >= 512 ? size + count : size + 512;
            u32 b = call<u32>(c, addr_of::RwStreamWrite, rwReallocFn.get(c), S::block.get(c, s), grown, 0x1030404u);
            // On failure the block, size and position are still the old ones, so what was written
            // before remains usable.
            if (b == 0) {
                rw_raise(c, addr_of::RwStreamWrite, 0x80000013u, grown - size);
                return ret(c, 0u);
            }
            S::block.set(c, s, b);
            S::size.set(c, s, grown);
        }
        // The block is read again from the record because the reallocation may have moved it.
        call(c, addr_of::RwStreamWrite, libc::memcpy, S::block.get(c, s) + pos, buffer, count);
        S::position.set(c, s, pos + count);
        return ret(c, s);
    }
    case rwSTREAMFILE:
    case rwSTREAMFILENAME: {
        u32 n = call<u32>(c, addr_of::RwStreamWrite, file_slot(c, RW_FILE_WRITE), buffer, 1u, count,
                          S::fileHandle.get(c, s));
        if (n != count) {
            rw_raise(c, addr_of::RwStreamWrite, 0x8000001Cu);
            return ret(c, 0u);
        }
        return ret(c, s);
    }
    case rwSTREAMCUSTOM:
        if (call<u32>(c, addr_of::RwStreamWrite, S::writeFn.get(c, s), S::data.get(c, s), buffer, count) == 0)
            return ret(c, 0u);
        return ret(c, s);
    default:
        rw_raise(c, addr_of::RwStreamWrite, 14);
        return ret(c, 0u);
    }
}

GAME_FUNC(RwStreamSkip, 0x1B3AF8, SIZE_UNKNOWN) {
    enter(c, 0x1B3AF8);
    u32 s = arg(c, 0), offset = arg(c, 1);
    // A zero offset succeeds before the type is looked at, so no file or callback is called.
    if (offset == 0) return ret(c, s);
    const GuestRec r(c, s, RW_STREAM_SIZE);
    switch (r.get(S::type)) {
    case rwSTREAMMEMORY: {
        // The sum wraps at 32 bits: a "negative" offset moves back.
        u32 pos = r.get(S::position) + offset;
        // Going past the end stops at the end and fails: size 100, position 90 and offset 20 leave
        // the position at 100. Offset 0xFFFFFFF6 from position 100 wraps to 90 and succeeds.
        if (pos > r.get(S::size)) {
            r.set(S::position, r.get(S::size));
            rw_raise(c, addr_of::RwStreamSkip, 5);
            return ret(c, 0u);
        }
        r.set(S::position, pos);
        return ret(c, s);
    }
    case rwSTREAMFILE:
    case rwSTREAMFILENAME: {
        u32 h = S::fileHandle.get(c, s);
        // A non-zero result means the seek failed. Error 5 is raised only at end of file;
        // otherwise the 0 returned is the only sign.
        if (call<s32>(c, addr_of::RwStreamSkip, file_slot(c, RW_FILE_SEEK), h, offset, 1) != 0) {
            if (call<s32>(c, addr_of::RwStreamSkip, file_slot(c, RW_FILE_EOF), h))
                rw_raise(c, addr_of::RwStreamSkip, 5);
            return ret(c, 0u);
        }
        return ret(c, s);
    }
    case rwSTREAMCUSTOM:
        if (call<u32>(c, addr_of::RwStreamSkip, S::skipFn.get(c, s), S::data.get(c, s), offset) == 0) return ret(c, 0u);
        return ret(c, s);
    default:
        rw_raise(c, addr_of::RwStreamSkip, 14);
        return ret(c, 0u);
    }
}

// Finishes the stream according to its type, then returns an owned record to the free list. A
// failed file close gives 0, but the record is released all the same.
void RwStreamClose(EeCtx* c) {
    u32 s = arg(c, 0), mem = arg(c, 1);
    s32 result = 1;
    switch (S::type.get(c, s)) {
    case rwSTREAMFILENAME:
        result = call<s32>(c, 0, file_slot(c, RW_FILE_CLOSE), S::fileHandle.get(c, s)) == 0 ? 1 : 0;
        break;
    // The handle came from the caller and stays open for the caller to close.
    case rwSTREAMFILE:
        break;
    case rwSTREAMMEMORY:
        // Hands the block over to the caller, who owns it from here on. The length is the
        // position, not the allocated size: 20 bytes written into a 512-byte block give 20, and
        // skipping back before closing shortens it.
        if (S::accessType.get(c, s) != rwSTREAMREAD && mem != 0) {
            RwStreamMemory::start.set(c, mem, S::block.get(c, s));
            RwStreamMemory::length.set(c, mem, S::position.get(c, s));
        }
        break;
    case rwSTREAMCUSTOM:
        // The close callback is optional, and its result does not affect the return value.
        if (S::closeFn.get(c, s)) call(c, 0, S::closeFn.get(c, s), S::data.get(c, s));
        break;
    default:
        rw_raise(c, 0, 14);
        return ret(c, 0);
    }
    if (S::owned.get(c, s)) call(c, 0, rwFreeListFreeFn.get(c), stream_free_list(c), s);
    ret(c, result);
}

// The values are read when _rwStreamModuleOpen creates the list, so a change made later does not
// affect a list that already exists.
void RwStreamSetFreeListCreateParams(EeCtx* c) {
    s32 per_block = arg<s32>(c, 0), blocks = arg<s32>(c, 1);
    rwStreamFreeListParams.set(c, 0, per_block);
    rwStreamFreeListParams.set(c, 1, blocks);
}

GAME_FUNC(_rwStreamModuleOpen, 0x1B3E18, SIZE_UNKNOWN) {
    enter(c, 0x1B3E18);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::globalsOffset.set(c, rwStreamModule, offset);
    u32 list = call<u32>(c, addr_of::_rwStreamModuleOpen, RwFreeListCreateAndPreallocateSpace, (s32)RW_STREAM_SIZE,
                         rwStreamFreeListParams.get(c, 0), 4, rwStreamFreeListParams.get(c, 1), rwStreamFreeListStatic,
                         0x40404u);
    st<u32>(c, rw_module_globals(c, rwStreamModule), list);
    if (list == 0) return ret(c, 0u);
    // Counted only once the list exists, so a failed open leaves the count as it was.
    RwCoreModuleRec::numInstances.set(c, rwStreamModule, add32(RwCoreModuleRec::numInstances.get(c, rwStreamModule), 1));
    ret(c, instance);
}

GAME_FUNC(_rwStreamModuleClose, 0x1B3E90, SIZE_UNKNOWN) {
    enter(c, 0x1B3E90);
    u32 instance = arg(c, 0);
    u32 list = stream_free_list(c);
    // Owned streams have to be closed before this, since RwStreamClose returns their records to
    // this list.
    if (list) call(c, addr_of::_rwStreamModuleClose, RwFreeListDestroy, list);
    RwCoreModuleRec::numInstances.set(c, rwStreamModule, sub32(RwCoreModuleRec::numInstances.get(c, rwStreamModule), 1));
    ret(c, instance);
}
