// The overlay buffer and the overlay file table.
//
// The buffer is one circular doubly-linked list of blocks in address order,
// closed by an anchor record that is permanently marked used: following
// `prev` from the anchor walks from the start of the buffer upwards. Every
// block starts with a 128-byte header; allocation is first fit, splitting
// a block when at least a header's worth is left over, and freeing merges
// the block with free neighbours, so no two free blocks are ever adjacent.
// The block at the start of the buffer is never merged into another.
#include "game/main/core/sys_dllbuf.h"

#include <cstdio>

#include "game/main/core/sys_error.h"
#include "game/main/lib/sn_dll.h"

namespace {

using H = SYS_DllBufHdr;
constexpr u32 ANCHOR = SYS_DllBufAnchor;
// Blocks are at least one header long, so a walk of more steps than RAM
// holds headers has left the ring.
constexpr u32 MAX_RING_STEPS = (32u << 20) / H::SIZE + 1;

[[noreturn]] void ring_broken(EeCtx* c, u32 block) {
    char what[96];
    std::snprintf(what, sizeof what, "the overlay buffer's block ring is broken (at %08X)", block);
    sys_host_stop(c, what, {block});
}

// The 32 overlay records chained into the free list in address order, the
// active list empty.
void reset_records(EeCtx* c) {
    SYS_DllUseTop.set(c, 0);
    for (u32 i = 0; i < SYS_DLL_RECS; i++) {
        u32 rec = SYS_DllRecPool + SYS_DLL_REC_SIZE * i;
        st<u32>(c, rec, i + 1 < SYS_DLL_RECS ? rec + SYS_DLL_REC_SIZE : 0);
        preempt(c);
    }
    SYS_DllFreeTop.set(c, SYS_DllRecPool);
}

// One free block of `size` bytes at `start`, alone between the anchor's links.
void one_block(EeCtx* c, u32 start, u32 size) {
    H::next.set(c, start, ANCHOR);
    H::prev.set(c, start, ANCHOR);
    H::used.set(c, start, 0);
    H::size.set(c, start, size);
    H::next.set(c, ANCHOR, start);
    H::prev.set(c, ANCHOR, start);
    H::used.set(c, ANCHOR, 1);
    H::size.set(c, ANCHOR, 16);
}

}  // namespace

// SYS_InitDLL(): the overlay records free, the buffer one free block, and
// the SN loader started.
void SYS_InitDLL(EeCtx* c) {
    reset_records(c);
    call(c, 0, SYS_InitDLLBuf, SYS_DllBuf, SYS_DLL_BUF_SIZE);
    call(c, 0, snInitDllSystem, 0);
}

// SYS_InitDLLBuf(start, size): one free block.
void SYS_InitDLLBuf(EeCtx* c) {
    u32 start = arg(c, 0), size = arg(c, 1);
    one_block(c, start, size);
}

// SYS_AllocDLLBuf(bytes) -> the data address of a block that holds them
// (its header before it), or 0 when no free block is large enough.
void SYS_AllocDLLBuf(EeCtx* c) {
    u32 n = arg(c, 0);
    // Rounded in 64 bits: a count near 4 GB must not wrap to a small block.
    u64 need64 = (((u64)n + 127) & ~(u64)127) + H::SIZE;
    if (need64 > 0xFFFFFFFFu) return ret(c, 0u);
    u32 need = (u32)need64;
    u32 steps = 0;
    for (u32 b = H::prev.get(c, ANCHOR); b != ANCHOR; b = H::prev.get(c, b)) {
        if (++steps > MAX_RING_STEPS) ring_broken(c, b);
        u32 size = H::size.get(c, b);
        if (H::used.get(c, b) == 0 && size >= need) {
            if (size - need >= H::SIZE) {
                u32 rest = b + need, higher = H::prev.get(c, b);
                H::next.set(c, rest, b);
                H::prev.set(c, rest, higher);
                H::used.set(c, rest, 0);
                H::size.set(c, rest, size - need);
                H::next.set(c, higher, rest);
                H::prev.set(c, b, rest);
                H::size.set(c, b, need);
            }
            H::used.set(c, b, 1);
            return ret(c, b + H::SIZE);
        }
        preempt(c);
    }
    ret(c, 0u);
}

// SYS_FreeDLLBuf(data address): the block is freed and merged with a free
// neighbour on either side.
void SYS_FreeDLLBuf(EeCtx* c) {
    u32 b = arg(c, 0) - H::SIZE;
    u32 lower = H::next.get(c, b);
    if (H::used.get(c, lower) == 0) {
        u32 higher = H::prev.get(c, b);
        H::size.set(c, lower, H::size.get(c, lower) + H::size.get(c, b));
        H::prev.set(c, lower, higher);
        H::next.set(c, higher, lower);
        b = lower;
    }
    u32 higher = H::prev.get(c, b);
    if (H::used.get(c, higher) == 0) {
        u32 beyond = H::prev.get(c, higher);
        H::size.set(c, b, H::size.get(c, b) + H::size.get(c, higher));
        H::prev.set(c, b, beyond);
        H::next.set(c, beyond, b);
    }
    H::used.set(c, b, 0);
}

// SYS_ResizeDLLBuf(size): the records as SYS_InitDLL leaves them, and the
// block at the start of the buffer one free block of the new size; every
// allocation is forgotten.
void SYS_ResizeDLLBuf(EeCtx* c) {
    u32 size = arg(c, 0);
    reset_records(c);
    one_block(c, H::prev.get(c, ANCHOR), size);
}

// SYS_MakeDLLFileInfo(sizes): each of the 8 sizes rounded up to a multiple
// of 128, in the caller's array and in the table.
void SYS_MakeDLLFileInfo(EeCtx* c) {
    u32 sizes = arg(c, 0);
    for (u32 i = 0; i < SYS_DLL_FILES; i++) {
        u32 s = (ld<u32>(c, sizes + 4 * i) + 127) & ~127u;
        st<u32>(c, sizes + 4 * i, s);
        SYS_DLLFileEntry::size.set(c, SYS_DLLFileInfo + 8 * i, s);
        preempt(c);
    }
}

// SYS_GetDLLFileSize(file) -> the first matching entry's size, 0 for none.
void SYS_GetDLLFileSize(EeCtx* c) {
    u32 file = arg(c, 0);
    for (u32 i = 0; i < SYS_DLL_FILES; i++) {
        u32 e = SYS_DLLFileInfo + 8 * i;
        if (SYS_DLLFileEntry::file.get(c, e) == file) return ret(c, SYS_DLLFileEntry::size.get(c, e));
        preempt(c);
    }
    ret(c, 0u);
}

// GAME_PlayTimeCountStop(): the play time stops counting.
void GAME_PlayTimeCountStop(EeCtx* c) { GAME_PlayTimeFlag.set(c, 0); }
