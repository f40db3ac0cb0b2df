// Stream records of property tables and classes: one particle-data chunk
// each. A read shares a held table or class instead of building a second.
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtstd.h"

using G = RpPrtStdGlobals;
using PT = RpPrtStdPropTab;
using K = RpPrtStdEClass;

// The payload is the id and the count, then two lists of n words: 3 properties give 8 * 3 + 8 = 32
// bytes. It must agree with what RpPrtStdPropTabStreamWrite puts out, since it fills the chunk
// header. The header's own 12 bytes are not included.
static s32 proptab_stream_size(EeCtx* c, u32 t) {
    s32 n = PT::numProps.get(c, t);
    return n <= 0 ? 8 : add32(mul32(8, n), 8);
}

static u32 write_header(EeCtx* c, u32 from, u32 s, s32 size) {
    return call<u32>(c, from, _rwStreamWriteVersionedChunkHeader, s, rwID_PRTSTDDATA, size, RW_VERSION, RW_BUILD);
}

// The stream call needs a guest address, hence the frame slot. It is zeroed first and the call's
// result is not looked at, so a read that stores nothing yields 0.
static s32 read_s32(EeCtx* c, u32 from, u32 s) {
    GuestFrame f(c, 4);
    st<s32>(c, f.addr(0), 0);
    call(c, from, RwStreamReadInt32, s, f.addr(0), 4u);
    return ld<s32>(c, f.addr(0));
}
static void write_s32(EeCtx* c, u32 from, u32 s, s32 v) {
    GuestFrame f(c, 4);
    st<s32>(c, f.addr(0), v);
    call(c, from, RwStreamWriteInt32, s, f.addr(0), 4u);
}

GAME_FUNC(RpPrtStdPropTabStreamGetSize, 0x14F628, SIZE_UNKNOWN) {
    enter(c, 0x14F628);
    ret(c, proptab_stream_size(c, arg(c, 0)));
}

GAME_FUNC(RpPrtStdPropTabStreamWrite, 0x14F578, SIZE_UNKNOWN) {
    enter(c, 0x14F578);
    u32 t = arg(c, 0), s = arg(c, 1);
    // Only the header write is checked; results of the later writes are ignored.
    if (write_header(c, addr_of::RpPrtStdPropTabStreamWrite, s, proptab_stream_size(c, t)) == 0) return ret(c, 0);
    write_s32(c, addr_of::RpPrtStdPropTabStreamWrite, s, PT::id.get(c, t));
    s32 n = PT::numProps.get(c, t);
    write_s32(c, addr_of::RpPrtStdPropTabStreamWrite, s, n);
    if (n > 0) {
        // The unrounded sizes are stored, because the read compares and creates tables from this
        // list.
        call(c, addr_of::RpPrtStdPropTabStreamWrite, RwStreamWriteInt32, s, PT::propIds.get(c, t), 4u * (u32)n);
        call(c, addr_of::RpPrtStdPropTabStreamWrite, RwStreamWriteInt32, s, PT::propSizesUnrounded.get(c, t),
             4u * (u32)n);
    }
    ret(c, t);
}

GAME_FUNC(_rpPrtStdPropTabConvertOldVersion, 0x14E688, SIZE_UNKNOWN) {
    enter(c, 0x14E688);
    u32 t = arg(c, 0);
    s32 n = PT::numProps.get(c, t);
    // Needs G::streamVersion to be set by the enclosing read before any table is read.
    if (G::streamVersion.get(c) >= 3 || n <= 0) return ret(c, t);
    u32 ids = PT::propIds.get(c, t), offs = PT::propOffsets.get(c, t), sizes = PT::propSizes.get(c, t),
        raw = PT::propSizesUnrounded.get(c, t);
    // A table whose first property already takes 16 bytes is left unchanged.
    if (ld<s32>(c, sizes) == 16) return ret(c, t);
    u32 total = ld<u32>(c, sizes);
    for (u32 i = 1; i < (u32)n; i++) {
        // Property 1 grows by 4 bytes and is rounded up to 16 again: raw 32 becomes 36 and takes
        // 48, while raw 28 becomes 32 and still takes 32. The loop starts at the second entry, so
        // the first is never resized.
        if (ld<s32>(c, ids + 4 * i) == 1) {
            u32 r = ld<u32>(c, raw + 4 * i) + 4;
            st<u32>(c, raw + 4 * i, r);
            st<u32>(c, sizes + 4 * i, (r + 15) & ~15u);
        }
        // Every later offset is rebuilt as the running sum of the rounded sizes, since one grown
        // property shifts all that follow.
        st<u32>(c, offs + 4 * i, total);
        total += ld<u32>(c, sizes + 4 * i);
    }
    // The offset list has n + 1 entries; the last is the total data size.
    st<u32>(c, offs + 4 * (u32)n, total);
    ret(c, t);
}

// Starts at the payload: the caller must already have consumed the chunk header. Returns the table
// with one reference added for the caller if it was held, or 0 on failure.
GAME_FUNC(RpPrtStdPropTabStreamRead, 0x14F0C8, SIZE_UNKNOWN) {
    enter(c, 0x14F0C8);
    u32 s = arg(c, 0);
    s32 id = read_s32(c, addr_of::RpPrtStdPropTabStreamRead, s);
    s32 n = read_s32(c, addr_of::RpPrtStdPropTabStreamRead, s);
    u32 ids = 0, sizes = 0;
    if (n > 0) {
        // A count whose lists would not fit 31 bits cannot be a table (and
        // the table it would make is refused): fail as a refused buffer.
        if (8 * (s64)n > 0x7FFFFFFF) return ret(c, 0);
        // The buffer is shared by all table reads and only grows. Its address and size are
        // recorded only after the reallocation succeeds, so a failure leaves the old pair in
        // place.
        if (G::readBufferSize.get(c) < 8 * n) {
            u32 nb =
                prt_realloc(c, addr_of::RpPrtStdPropTabStreamRead, G::readBuffer.get(c), 8u * (u32)n, PRT_HINT_BUFFER);
            if (nb == 0) return ret(c, 0);
            G::readBuffer.set(c, nb);
            G::readBufferSize.set(c, 8 * n);
        }
        ids = G::readBuffer.get(c);
        // The ids fill the first half and the sizes the second; with 5 properties the sizes start
        // 20 bytes in.
        sizes = ids + 4u * (u32)n;
        call(c, addr_of::RpPrtStdPropTabStreamRead, RwStreamReadInt32, s, ids, 4u * (u32)n);
        call(c, addr_of::RpPrtStdPropTabStreamRead, RwStreamReadInt32, s, sizes, 4u * (u32)n);
    }
    // Tables are shared by content, not by id. The 4 is the offset of the ring link inside a
    // table.
    u32 t = prt_ring_find(c, G::propTabList.get(c), [&](u32 x) { return prt_table_matches(c, x, n, ids, sizes); }, 4);
    if (t) PT::refCount.set(c, t, add32(PT::refCount.get(c, t), 1));
    else t = call<u32>(c, addr_of::RpPrtStdPropTabStreamRead, addr_of::RpPrtStdPropTabCreate, n, ids, sizes);
    if (t) {
        // A shared table takes the id just read too, so that class records which follow in the
        // stream can find it by that id. Conversion comes before the hook, which therefore sees
        // the final sizes and offsets.
        PT::id.set(c, t, id);
        call(c, addr_of::RpPrtStdPropTabStreamRead, addr_of::_rpPrtStdPropTabConvertOldVersion, t);
        if (u32 hook = G::propTabPostReadCB.get(c)) call(c, addr_of::RpPrtStdPropTabStreamRead, hook, t);
    }
    ret(c, t);
}

// ---- Class records (both kinds) ----

static void class_write(EeCtx* c, u32 at) {
    u32 k = arg(c, 0), s = arg(c, 1);
    // The 8 bytes are the class id and its table's id, with 0 for no table. Both kinds of class go
    // through K, so this relies on their fields lying at the same offsets.
    if (write_header(c, at, s, 8) == 0) return ret(c, 0);
    write_s32(c, at, s, K::id.get(c, k));
    u32 t = K::propTab.get(c, k);
    write_s32(c, at, s, t ? PT::id.get(c, t) : 0);
    ret(c, k);
}

static void class_read(EeCtx* c, u32 at, Global<u32> list, Global<u32> setup) {
    u32 s = arg(c, 0);
    s32 id = read_s32(c, at, s);
    // Both words are read before the search, so the stream stands past the record even when a held
    // class is returned. In that case the table id is not used.
    s32 tab_id = read_s32(c, at, s);
    if (u32 k = prt_ring_find(c, list.get(c), [&](u32 x) { return K::id.get(c, x) == id; })) {
        K::refCount.set(c, k, add32(K::refCount.get(c, k), 1));
        return ret(c, k);
    }
    u32 k = prt_class_create(c, at, list);
    if (k == 0) return ret(c, 0);
    // The table is found by id, so it must have been read or created earlier. The class takes its
    // own reference; an unknown id leaves it without a table.
    u32 t = call<u32>(c, at, addr_of::RpPrtStdPropTabGet, tab_id);
    if (t) PT::refCount.set(c, t, add32(PT::refCount.get(c, t), 1));
    K::propTab.set(c, k, t);
    K::dataSize.set(c, k, prt_table_data_size(c, t));
    K::numCallBackSets.set(c, k, 0);
    K::callBackSets.set(c, k, 0);
    K::id.set(c, k, id);
    // Setup runs last because it receives the class with its table, size and id filled in and an
    // empty callback list to populate.
    call(c, at, setup.get(c), k);
    ret(c, k);
}

GAME_FUNC(RpPrtStdEClassStreamGetSize, 0x1568F8, SIZE_UNKNOWN) { enter(c, 0x1568F8); ret(c, 8); }
GAME_FUNC(RpPrtStdPClassStreamGetSize, 0x158F68, SIZE_UNKNOWN) { enter(c, 0x158F68); ret(c, 8); }
GAME_FUNC(RpPrtStdEClassStreamWrite, 0x156878, SIZE_UNKNOWN) {
    enter(c, 0x156878);
    class_write(c, addr_of::RpPrtStdEClassStreamWrite);
}
GAME_FUNC(RpPrtStdPClassStreamWrite, 0x158EE8, SIZE_UNKNOWN) {
    enter(c, 0x158EE8);
    class_write(c, addr_of::RpPrtStdPClassStreamWrite);
}
GAME_FUNC(RpPrtStdEClassStreamRead, 0x156208, SIZE_UNKNOWN) {
    enter(c, 0x156208);
    class_read(c, addr_of::RpPrtStdEClassStreamRead, G::eClassList, G::eClassSetupCB);
}
GAME_FUNC(RpPrtStdPClassStreamRead, 0x1589B0, SIZE_UNKNOWN) {
    enter(c, 0x1589B0);
    class_read(c, addr_of::RpPrtStdPClassStreamRead, G::pClassList, G::pClassSetupCB);
}
