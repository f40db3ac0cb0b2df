// Frame lists: every frame of one hierarchy in a flat array (the root,
// then each frame's later siblings before its own children), and the
// FRAMELIST chunk of their modelling matrices, parent indices and plugin
// data.
#include "game/guest_memory.h"
#include "game/main/rw/engine/rwengine.h"

namespace {

using L = RwFrameList;
using F = RwFrame;

// Stores a frame, then its later siblings with their subtrees, then moves down to its first child.
// With siblings A and B, whose children are A1 and B1, the order is A, B, B1, A1. A parent thus
// comes before its children, which the stream reader relies on. The result is the address after
// the last entry; the array must already be large enough, as nothing is checked here.
u32 append(EeCtx* c, u32 cursor, u32 frame) {
    for (; frame; frame = F::child.get(c, frame)) {
        st<u32>(c, cursor, frame);
        cursor = append(c, cursor + 4, F::next.get(c, frame));
    }
    return cursor;
}

// Linear search that gives -1 for a frame outside the list.
s32 find(EeCtx* c, u32 list, u32 frame) {
    u32 arr = L::frames.get(c, list);
    s32 n = L::numFrames.get(c, list);
    for (s32 i = 0; i < n; i++)
        if (ld<u32>(c, arr + 4 * (u32)i) == frame) return i;
    return -1;
}

u32 get_size(EeCtx* c, u32 from, u32 list) {
    u32 arr = L::frames.get(c, list);
    s32 n = L::numFrames.get(c, list);
    // A record takes 56 bytes: 48 for four rows of three words, 4 for the parent index, 4 for the
    // flags. The 16 are the 12-byte header of the STRUCT chunk and the count. Each frame then adds
    // its plugin data and another 12-byte header, so two frames without plugin data give 128 + 24
    // = 152.
    u32 size = 56 * (u32)n + 16;
    for (s32 i = 0; i < n; i++)
        size += call<u32>(c, from, _rwPluginRegistryGetSize, rwFrameRegistry, ld<u32>(c, arr + 4 * (u32)i)) + 12;
    return size;
}

// Gives back every frame the reader made: each root among them takes its
// hierarchy along, and parents always precede their children.
void destroy_made(EeCtx* c, u32 from, u32 arr, s32 made) {
    // Here made is the number of entries filled so far, which can be less than the array holds.
    // The array itself is left to the caller.
    for (s32 i = 0; i < made; i++) {
        u32 f = ld<u32>(c, arr + 4 * (u32)i);
        if (RwObject::parent.get(c, f) == 0) call(c, from, RwFrameDestroyHierarchy, f);
    }
}

}  // namespace

GAME_FUNC(_rwFrameListAppendFrames, 0x1B6948, SIZE_UNKNOWN) {
    enter(c, 0x1B6948);
    u32 pcursor = arg(c, 0), frame = arg(c, 1);
    // The cursor lives in guest memory and is moved on in place, so consecutive calls carry on
    // where the last one stopped.
    st<u32>(c, pcursor, append(c, ld<u32>(c, pcursor), frame));
    ret(c, 1);
}

GAME_FUNC(_rwFrameListInitialize, 0x1B6738, SIZE_UNKNOWN) {
    enter(c, 0x1B6738);
    u32 list = arg(c, 0), root = arg(c, 1);
    // The count covers the root and its descendants, and fixes the array size.
    u32 n = call<u32>(c, addr_of::_rwFrameListInitialize, RwFrameCount, root);
    u32 arr = call<u32>(c, addr_of::_rwFrameListInitialize, rwAllocFn.get(c), 4 * n, 0x4000Eu);
    if (arr == 0) {
        rw_raise(c, addr_of::_rwFrameListInitialize, 0x80000013u, 4 * n);
        return ret(c, 0u);
    }
    // The root is stored by hand because append would also follow its siblings, which the count
    // does not include; they would run past the end of the array.
    st<u32>(c, arr, root);
    if (u32 child = F::child.get(c, root)) {
        st<u32>(c, arr + 4, child);
        GuestFrame f(c, 4);
        // The root and its first child fill the first 8 bytes. The child's siblings go next and
        // its own children after them, the same order append would give when started at that
        // child.
        st<u32>(c, f.addr(), arr + 8);
        call(c, addr_of::_rwFrameListInitialize, _rwFrameListAppendFrames, f.addr(), F::next.get(c, child));
        call(c, addr_of::_rwFrameListInitialize, _rwFrameListAppendFrames, f.addr(), F::child.get(c, child));
    }
    // The list is filled in only once the array is complete, so a failed allocation leaves it
    // untouched.
    L::frames.set(c, list, arr);
    L::numFrames.set(c, list, (s32)n);
    ret(c, list);
}

GAME_FUNC(_rwFrameListDeinitialize, 0x1B6870, SIZE_UNKNOWN) {
    enter(c, 0x1B6870);
    u32 list = arg(c, 0);
    // Releases the array but not the frames in it, and only when the count is not 0.
    if (L::numFrames.get(c, list) != 0)
        call(c, addr_of::_rwFrameListDeinitialize, rwFreeFn.get(c), L::frames.get(c, list));
    ret(c, list);
}

GAME_FUNC(_rwFrameListFindFrame, 0x1B6830, SIZE_UNKNOWN) {
    enter(c, 0x1B6830);
    u32 list = arg(c, 0), frame = arg(c, 1), pindex = arg(c, 2);
    s32 i = find(c, list, frame);
    // When the frame is not found, the caller's index is left as it was.
    if (i < 0) return ret(c, 0);
    st<s32>(c, pindex, i);
    ret(c, 1);
}

GAME_FUNC(_rwFrameListStreamGetSize, 0x1B68B0, SIZE_UNKNOWN) {
    enter(c, 0x1B68B0);
    ret(c, get_size(c, addr_of::_rwFrameListStreamGetSize, arg(c, 0)));
}

GAME_FUNC(RwFrameListSetAutoUpdate, 0x1B66D0, SIZE_UNKNOWN) {
    enter(c, 0x1B66D0);
    // The stream reader distinguishes three cases: 0 attaches without marking, any other value
    // marks on attaching, and exactly 1 also marks each finished root.
    rwFrameListAutoUpdate.set(c, arg<s32>(c, 0));
}

GAME_FUNC(_rwFrameListStreamWrite, 0x1B6090, SIZE_UNKNOWN) {
    enter(c, 0x1B6090);
    u32 list = arg(c, 0), s = arg(c, 1);
    u32 arr = L::frames.get(c, list);
    s32 n = L::numFrames.get(c, list);
    u32 size = get_size(c, addr_of::_rwFrameListStreamWrite, list);
    if (call<u32>(c, addr_of::_rwFrameListStreamWrite, _rwStreamWriteVersionedChunkHeader, s, rwID_FRAMELIST, size,
                  RW_VERSION, RW_BUILD) == 0)
        return ret(c, 0u);
    if (call<u32>(c, addr_of::_rwFrameListStreamWrite, _rwStreamWriteVersionedChunkHeader, s, rwID_STRUCT,
                  4 + 56 * (u32)n, RW_VERSION, RW_BUILD) == 0)
        return ret(c, 0u);
    GuestFrame fr(c, RW_FRAME_RECORD_SIZE);
    u32 rec = fr.addr();
    // The record buffer first serves for the count, of which only 4 bytes are written.
    st<u32>(c, rec, (u32)n);
    if (call<u32>(c, addr_of::_rwFrameListStreamWrite, RwStreamWrite, s, rec, 4u) == 0) return ret(c, 0u);
    for (s32 i = 0; i < n; i++) {
        u32 f = ld<u32>(c, arr + 4 * (u32)i), m = f + F::modelling;
        // Three of the four words in each row go out; the fourth is skipped, and the flags follow
        // separately at offset 52.
        for (u32 row = 0; row < 4; row++)
            copy_words(c, rec + 12 * row, m + 16 * row, 12);
        u32 parent = RwObject::parent.get(c, f);
        // A parent outside the list is written as -1, so a branch of a larger hierarchy reads back
        // as a root.
        st<s32>(c, rec + 48, parent ? find(c, list, parent) : -1);
        st<u32>(c, rec + 52, RwMatrix::flags.get(c, m));
        if (call<u32>(c, addr_of::_rwFrameListStreamWrite, RwStreamWrite, s, rec, RW_FRAME_RECORD_SIZE) == 0)
            return ret(c, 0u);
        preempt(c);
    }
    // Plugin data follows after the last record, in array order; the reader takes it back in the
    // same order.
    for (s32 i = 0; i < n; i++)
        if (call<u32>(c, addr_of::_rwFrameListStreamWrite, _rwPluginRegistryWriteDataChunks, rwFrameRegistry, s,
                      ld<u32>(c, arr + 4 * (u32)i)) == 0)
            return ret(c, 0u);
    ret(c, list);
}

// A parent index that does not precede the frame's own is read as no
// parent; a failed read gives back every frame it made.
GAME_FUNC(_rwFrameListStreamRead, 0x1B6380, SIZE_UNKNOWN) {
    enter(c, 0x1B6380);
    u32 s = arg(c, 0), list = arg(c, 1);
    GuestFrame fr(c, 8 + RW_FRAME_RECORD_SIZE);
    u32 plen = fr.addr(), pver = fr.addr(4), rec = fr.addr(8);
    if (call<u32>(c, addr_of::_rwFrameListStreamRead, RwStreamFindChunk, s, rwID_STRUCT, plen, pver) == 0)
        return ret(c, 0u);
    // The unsigned subtraction tests both limits at once: a version below the minimum wraps to a
    // very large number and fails too.
    if (ld<u32>(c, pver) - RW_VERSION_MIN > RW_VERSION_MAX - RW_VERSION_MIN) {
        rw_raise(c, addr_of::_rwFrameListStreamRead, 0x80000004u);
        return ret(c, 0u);
    }
    if (call<u32>(c, addr_of::_rwFrameListStreamRead, RwStreamRead, s, rec, 4u) != 4) return ret(c, 0u);
    s32 n = ld<s32>(c, rec);
    L::numFrames.set(c, list, n);
    // This product wraps from 0x40000000 entries up, where it would be 0, so the check below looks
    // at the count instead. A count of -1 is 0xFFFFFFFF unsigned and is refused in the same way.
    u32 bytes = 4 * (u32)n;
    // A count whose array size does not fit 32 bits cannot be had.
    u32 arr =
        (u32)n > 0x3FFFFFFFu ? 0 : call<u32>(c, addr_of::_rwFrameListStreamRead, rwAllocFn.get(c), bytes, 0x3000Eu);
    L::frames.set(c, list, arr);
    if (arr == 0) {
        rw_raise(c, addr_of::_rwFrameListStreamRead, 0x80000013u, bytes);
        return ret(c, 0u);
    }
    // Read once, so the whole hierarchy is built under one setting.
    s32 auto_update = rwFrameListAutoUpdate.get(c);
    for (s32 i = 0; i < n; i++) {
        // Stays 0 after a short read as well as after a failed creation, so both share the cleanup
        // below. Only the i frames made before this one are given back.
        u32 f = 0;
        if (call<u32>(c, addr_of::_rwFrameListStreamRead, RwStreamRead, s, rec, RW_FRAME_RECORD_SIZE) ==
            RW_FRAME_RECORD_SIZE)
            f = call<u32>(c, addr_of::_rwFrameListStreamRead, RwFrameCreate);
        if (f == 0) {
            destroy_made(c, addr_of::_rwFrameListStreamRead, arr, i);
            call(c, addr_of::_rwFrameListStreamRead, rwFreeFn.get(c), arr);
            return ret(c, 0u);
        }
        u32 m = f + F::modelling;
        for (u32 row = 0; row < 4; row++)
            copy_words(c, m + 16 * row, rec + 12 * row, 12);
        // RwFrameCreate leaves the flags of an identity matrix, 0x20003. The rows have been
        // replaced, so bit 0x20000 must go. The flags stored in the record are not used.
        u32 flags = RwMatrix::flags.get(c, m) & ~0x20000u;
        float tol = rwFrameListTolerance.get(c);
        bool ortho = call<float>(c, addr_of::_rwFrameListStreamRead, addr_of::_rwMatrixNormalError, m) <= tol &&
                     call<float>(c, addr_of::_rwFrameListStreamRead, addr_of::_rwMatrixOrthogonalError, m) <= tol &&
                     call<float>(c, addr_of::_rwFrameListStreamRead, addr_of::_rwMatrixDeterminant, m) >=
                         rwFrameListDeterminantMin.get(c);
        // The low two bits survive only if the rows just read pass all three tests: 0x20003 ends
        // as 3 or as 0.
        RwMatrix::flags.set(c, m, ortho ? flags : flags & 0xFFFDFFFCu);
        st<u32>(c, arr + 4 * (u32)i, f);
        s32 parent = ld<s32>(c, rec + 48);
        // Entries after i are not filled yet and i is the frame itself, so only a smaller index
        // can name a parent. This also rules out cycles. For frame 3, indices 0 to 2 attach it,
        // while -1, 3 or 5 leave it a root.
        if (parent >= 0 && parent < i) {
            u32 p = ld<u32>(c, arr + 4 * (u32)parent);
            call(c, addr_of::_rwFrameListStreamRead, auto_update == 0 ? RwFrameAddChildNoUpdate : RwFrameAddChild, p,
                 f);
        }
        preempt(c);
    }
    // A separate pass, so that plugins read their data with the whole hierarchy already joined. A
    // failure here gives back all n frames.
    for (s32 i = 0; i < n; i++) {
        u32 f = ld<u32>(c, arr + 4 * (u32)i);
        if (call<u32>(c, addr_of::_rwFrameListStreamRead, _rwPluginRegistryReadDataChunks, rwFrameRegistry, s, f) ==
            0) {
            destroy_made(c, addr_of::_rwFrameListStreamRead, arr, n);
            call(c, addr_of::_rwFrameListStreamRead, rwFreeFn.get(c), arr);
            return ret(c, 0u);
        }
        // Marking a root is enough, because its descendants inherit the LTM rebuild during
        // synchronisation.
        if (auto_update == 1 && F::root.get(c, f) == f)
            call(c, addr_of::_rwFrameListStreamRead, RwFrameUpdateObjects, f);
    }
    ret(c, list);
}
