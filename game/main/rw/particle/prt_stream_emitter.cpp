// The particle extension's stream data (one record per emitter, which may
// embed its classes and tables), the global particle data and the embed
// switch.
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtstd.h"

using G = RpPrtStdGlobals;
using PT = RpPrtStdPropTab;
using K = RpPrtStdEClass;
using E = RpPrtStdEmitter;
using CB = RpPrtStdEmitterCallBackSet;

static void write_s32(EeCtx* c, u32 from, u32 s, s32 v) {
    GuestFrame f(c, 4);
    st<s32>(c, f.addr(0), v);
    call(c, from, RwStreamWriteInt32, s, f.addr(0), 4u);
}
// Yields 0 when the read stores nothing, which callers here take as a count or version of zero.
static s32 read_s32(EeCtx* c, u32 from, u32 s) {
    GuestFrame f(c, 4);
    st<s32>(c, f.addr(0), 0);
    call(c, from, RwStreamReadInt32, s, f.addr(0), 4u);
    return ld<s32>(c, f.addr(0));
}
// The extension keeps one word inside the atomic, at an offset held in G::atomicOffset. The size
// and write callbacks take zero as having nothing to stream.
static u32 ext_list(EeCtx* c, u32 atomic) { return ld<u32>(c, atomic + (u32)G::atomicOffset.get(c)); }

// ---- The extension ----

GAME_FUNC(_rpPrtStdAtomicCountEmitterCB, 0x150488, SIZE_UNKNOWN) {
    enter(c, 0x150488);
    // The third argument is the address of the caller's counter. The emitter is handed back as the
    // result.
    u32 n = arg(c, 2);
    st<s32>(c, n, add32(ld<s32>(c, n), 1));
    ret(c, arg(c, 1));
}

GAME_FUNC(_rpPrtStdAtomicStreamGetSize, 0x1502E0, SIZE_UNKNOWN) {
    enter(c, 0x1502E0);
    u32 a = arg(c, 0);
    if (ext_list(c, a) == 0) return ret(c, 0);
    GuestFrame f(c, 4);
    // The total starts at 4 for the count word, and each emitter's size callback adds its record
    // to it.
    st<s32>(c, f.addr(0), 4);
    call(c, addr_of::_rpPrtStdAtomicStreamGetSize, addr_of::RpPrtStdAtomicForAllEmitter, a,
         addr_of::_rpPrtStdEmitterStreamGetSize, f.addr(0));
    ret(c, ld<s32>(c, f.addr(0)));
}

GAME_FUNC(_rpPrtStdAtomicStreamWrite, 0x1503F8, SIZE_UNKNOWN) {
    enter(c, 0x1503F8);
    u32 s = arg(c, 0), a = arg(c, 2);
    if (ext_list(c, a) == 0) return ret(c, 0);
    GuestFrame f(c, 4);
    // The count precedes the records in the stream, so the emitters are walked twice: once to
    // count and once to write.
    st<s32>(c, f.addr(0), 0);
    call(c, addr_of::_rpPrtStdAtomicStreamWrite, addr_of::RpPrtStdAtomicForAllEmitter, a,
         addr_of::_rpPrtStdAtomicCountEmitterCB, f.addr(0));
    // The top byte is the stream version and the low 24 bits the count, so two emitters give
    // 0x03000002.
    write_s32(c, addr_of::_rpPrtStdAtomicStreamWrite, s, (s32)(ld<u32>(c, f.addr(0)) | 0x03000000u));
    call(c, addr_of::_rpPrtStdAtomicStreamWrite, addr_of::RpPrtStdAtomicForAllEmitter, a,
         addr_of::_rpPrtStdEmitterStreamWrite, s);
    ret(c, s);
}

static u32 emitter_stream_read(EeCtx* c, u32 at, u32 a, u32 s, bool* short_header);

GAME_FUNC(_rpPrtStdAtomicStreamRead, 0x150320, SIZE_UNKNOWN) {
    enter(c, 0x150320);
    u32 s = arg(c, 0), a = arg(c, 2);
    u32 word = (u32)read_s32(c, addr_of::_rpPrtStdAtomicStreamRead, s);
    // The version must be in place before the records are read, because embedded tables decide by
    // it whether to convert. From 0x03000002 this takes version 3 and leaves a count of 2.
    G::streamVersion.set(c, (s32)(word >> 24));
    u32 n = word & 0xFFFFFF;
    if (n > 0) {
        // A record whose five header words are not all there ends the read:
        // the stream is spent, and the rest of the count would only spin on
        // it. Other failed records are skipped.
        for (u32 i = 0; i < n; i++) {
            bool short_header = false;
            emitter_stream_read(c, addr_of::_rpPrtStdAtomicStreamRead, a, s, &short_header);
            if (short_header) break;
            preempt(c);
        }
        ::RpAtomic::renderCallBack.set(c, a, addr_of::_rpPrtStdAtomicRenderCB);
    }
    // Clears the version so that it does not outlast this atomic's read.
    G::streamVersion.set(c, 0);
    ret(c, s);
}

// ---- Emitter records ----

GAME_FUNC(_rpPrtStdEmitterStreamGetSize, 0x158788, SIZE_UNKNOWN) {
    enter(c, 0x158788);
    u32 a = arg(c, 0), e = arg(c, 1), total = arg(c, 2);
    u32 ec = E::emitterClass.get(c, e), pc = E::particleClass.get(c, e);
    // The fixed part is five words, 20 bytes. This sum must follow _rpPrtStdEmitterStreamWrite in
    // each mode.
    s32 size = 20;
    // Embedding needs both classes present, as their tables are fetched without a test. Each
    // embedded piece costs a 12-byte chunk header plus its payload, and the two class records add
    // 2 * (12 + 8) = 40.
    if (G::streamEmbedded.get(c) == 1) {
        size = add32(size, 12 + call<s32>(c, addr_of::_rpPrtStdEmitterStreamGetSize,
                                          addr_of::RpPrtStdPropTabStreamGetSize, K::propTab.get(c, pc)));
        size = add32(size, 12 + call<s32>(c, addr_of::_rpPrtStdEmitterStreamGetSize,
                                          addr_of::RpPrtStdPropTabStreamGetSize, K::propTab.get(c, ec)));
        size = add32(size, 40);
    }
    GuestFrame f(c, 4);
    for (s32 i = 0; i < K::numCallBackSets.get(c, ec); i++) {
        u32 fn = ld<u32>(c, K::callBackSets.get(c, ec) + (u32)i * CB::SIZE + CB::streamGetSizeCB);
        if (fn) {
            // Each callback set reports its size into a cleared slot, which is then added. One
            // that does not return the emitter ends the call with 0 and leaves the caller's total
            // untouched.
            st<s32>(c, f.addr(0), 0);
            if (call<u32>(c, addr_of::_rpPrtStdEmitterStreamGetSize, fn, a, e, f.addr(0)) != e) return ret(c, 0);
            size = add32(size, ld<s32>(c, f.addr(0)));
        }
    }
    st<s32>(c, total, add32(ld<s32>(c, total), size));
    ret(c, e);
}

GAME_FUNC(_rpPrtStdEmitterStreamWrite, 0x158628, SIZE_UNKNOWN) {
    enter(c, 0x158628);
    u32 a = arg(c, 0), e = arg(c, 1), s = arg(c, 2);
    u32 ec = E::emitterClass.get(c, e), pc = E::particleClass.get(c, e);
    // The header order is emitter class id, flags, particle class id, batch capacity and embed
    // flag. emitter_stream_read picks the words up by these positions.
    write_s32(c, addr_of::_rpPrtStdEmitterStreamWrite, s, K::id.get(c, ec));
    write_s32(c, addr_of::_rpPrtStdEmitterStreamWrite, s, (s32)E::flags.get(c, e));
    write_s32(c, addr_of::_rpPrtStdEmitterStreamWrite, s, pc ? K::id.get(c, pc) : 0);
    write_s32(c, addr_of::_rpPrtStdEmitterStreamWrite, s, E::maxPerBatch.get(c, e));
    if (G::streamEmbedded.get(c) == 1) {
        write_s32(c, addr_of::_rpPrtStdEmitterStreamWrite, s, 1);
        // Tables go out before classes because a class record names its table only by id. The
        // order, particle table, emitter table, particle class, emitter class, must match the
        // readers list in emitter_stream_read.
        call(c, addr_of::_rpPrtStdEmitterStreamWrite, addr_of::RpPrtStdPropTabStreamWrite, K::propTab.get(c, pc), s);
        call(c, addr_of::_rpPrtStdEmitterStreamWrite, addr_of::RpPrtStdPropTabStreamWrite, K::propTab.get(c, ec), s);
        call(c, addr_of::_rpPrtStdEmitterStreamWrite, addr_of::RpPrtStdPClassStreamWrite, pc, s);
        call(c, addr_of::_rpPrtStdEmitterStreamWrite, addr_of::RpPrtStdEClassStreamWrite, ec, s);
    } else {
        write_s32(c, addr_of::_rpPrtStdEmitterStreamWrite, s, 0);
    }
    // The emitter's own data follows the fixed part, and a callback failure makes the whole write
    // return 0.
    if (!prt_run_emitter_cb(c, addr_of::_rpPrtStdEmitterStreamWrite, e, CB::streamWriteCB, a, s, e)) return ret(c, 0);
    ret(c, e);
}

namespace {
// The references an embedded read holds until it ends.
struct Held {
    // Zero means nothing is held, so a partly filled struct can be passed to give_back at any
    // point of the read.
    u32 ptab = 0, etab = 0, pcls = 0, ecls = 0, emitter = 0;
};
// The emitter goes first, before the classes it was built on. After a successful read its field
// has been cleared, and only the temporary table and class references are released.
void give_back(EeCtx* c, u32 at, const Held& h) {
    if (h.emitter) call(c, at, addr_of::RpPrtStdEmitterDestroy, h.emitter);
    if (h.etab) call(c, at, addr_of::RpPrtStdPropTabDestroy, h.etab);
    if (h.ptab) call(c, at, addr_of::RpPrtStdPropTabDestroy, h.ptab);
    if (h.ecls) call(c, at, addr_of::RpPrtStdEClassDestroy, h.ecls);
    if (h.pcls) call(c, at, addr_of::RpPrtStdPClassDestroy, h.pcls);
}
// Makes the class read use the table read: a held class on that table, or
// a new one of the read class's id; the read class's reference is given back.
bool use_table(EeCtx* c, u32 at, u32& cls, u32 tab, u32 get_by_tab, u32 create, u32 set_tab, Global<u32> setup,
               u32 destroy) {
    // Class reads share by id, so the class in hand may sit on a different table from the one just
    // read; the steps below reconcile the two. With no table there is nothing to reconcile and the
    // class is kept.
    if (tab == 0) return true;
    u32 found = call<u32>(c, at, get_by_tab, tab);
    if (found == cls) return true;
    if (found) {
        // The added reference replaces the one on cls that is given back below, so the caller
        // still holds exactly one.
        K::refCount.set(c, found, add32(K::refCount.get(c, found), 1));
    } else {
        found = call<u32>(c, at, create);
        // cls is still unchanged here, so the caller's give_back releases the original class.
        if (found == 0) return false;
        call(c, at, set_tab, found, tab);
        K::numCallBackSets.set(c, found, 0);
        K::callBackSets.set(c, found, 0);
        // The id must be copied while cls is still held, before the destroy call. Setup again runs
        // after the table, callback list and id are in place.
        K::id.set(c, found, K::id.get(c, cls));
        call(c, at, setup.get(c), found);
    }
    call(c, at, destroy, cls);
    // cls refers to a field of Held, so from here cleanup acts on the replacement.
    cls = found;
    return true;
}
}  // namespace

// Builds one emitter from the stream and attaches it to atomic a, returning it, or 0 on failure.
// at is the guest function on whose behalf the calls are made, which lets both the atomic read and
// the single-emitter entry use this body.
static u32 emitter_stream_read(EeCtx* c, u32 at, u32 a, u32 s, bool* short_header) {
    GuestFrame f(c, 20);
    u32 w = f.addr(0);
    // Only this failure sets short_header. Later ones leave it false, so the atomic read goes on
    // to the next record.
    if (call<u32>(c, at, RwStreamReadInt32, s, w, 20u) == 0) {
        *short_header = true;
        return 0;
    }
    s32 ec_id = ld<s32>(c, w), pc_id = ld<s32>(c, w + 8), capacity = ld<s32>(c, w + 12);
    u32 flags = ld<u32>(c, w + 4);
    bool embedded = ld<s32>(c, w + 16) != 0;
    Held h;
    u32 ec, pc;
    if (!embedded) {
        // Without embedding, both classes must already exist under the stored ids. No references
        // are recorded, so the later give_back calls have only the emitter to deal with.
        ec = call<u32>(c, at, addr_of::RpPrtStdEClassGet, ec_id);
        pc = call<u32>(c, at, addr_of::RpPrtStdPClassGet, pc_id);
        if (ec == 0 || pc == 0) return 0;
    } else {
        const u32 readers[4] = {addr_of::RpPrtStdPropTabStreamRead, addr_of::RpPrtStdPropTabStreamRead,
                                addr_of::RpPrtStdPClassStreamRead, addr_of::RpPrtStdEClassStreamRead};
        u32* into[4] = {&h.ptab, &h.etab, &h.pcls, &h.ecls};
        for (int i = 0; i < 4; i++) {
            // Each embedded piece has its own chunk, and finding it also consumes the header the
            // readers expect to be gone. If the third is missing, the two tables already read are
            // given back. A table that reads as 0 is tolerated; a class is not.
            if (call<s32>(c, at, RwStreamFindChunk, s, rwID_PRTSTDDATA, 0u, 0u) == 0) {
                give_back(c, at, h);
                return 0;
            }
            *into[i] = call<u32>(c, at, readers[i], s);
        }
        // Without both classes there is nothing to build the emitter of.
        if (h.ecls == 0 || h.pcls == 0 ||
            !use_table(c, at, h.ecls, h.etab, addr_of::RpPrtStdEClassGetByPropTab, addr_of::RpPrtStdEClassCreate,
                       addr_of::RpPrtStdEClassSetPropTab, G::eClassSetupCB, addr_of::RpPrtStdEClassDestroy) ||
            !use_table(c, at, h.pcls, h.ptab, addr_of::RpPrtStdPClassGetByPropTab, addr_of::RpPrtStdPClassCreate,
                       addr_of::RpPrtStdPClassSetPropTab, G::pClassSetupCB, addr_of::RpPrtStdPClassDestroy)) {
            give_back(c, at, h);
            return 0;
        }
        ec = h.ecls;
        pc = h.pcls;
    }
    u32 e = prt_emitter_create(c, at, ec, 0);
    if (e == 0) {
        give_back(c, at, h);
        return 0;
    }
    // From here on a failure must destroy the emitter as well.
    h.emitter = e;
    // The stored flags are kept and the stream-read bit added before the read callbacks run, so
    // they can tell this emitter from one made by other means.
    E::flags.set(c, e, flags | rpPRTSTDEMITTERFLAGSTREAMREAD);
    // The particle class and capacity are set before the read callbacks, which are thus given an
    // emitter with both classes.
    call(c, at, addr_of::RpPrtStdEmitterSetPClass, e, pc, capacity);
    if (!prt_run_emitter_cb(c, at, e, CB::streamReadCB, a, s, e)) {
        give_back(c, at, h);
        return 0;
    }
    call(c, at, addr_of::RpPrtStdAtomicAddEmitter, a, e);
    // The atomic now has the emitter, so it is taken out of the cleanup, which then drops just the
    // references taken by an embedded read.
    h.emitter = 0;
    give_back(c, at, h);
    return e;
}

GAME_FUNC(_rpPrtStdEmitterStreamRead, 0x157718, SIZE_UNKNOWN) {
    enter(c, 0x157718);
    bool short_header = false;
    // A short header is not told apart from other failures here; both return 0.
    ret(c, emitter_stream_read(c, addr_of::_rpPrtStdEmitterStreamRead, arg(c, 0), arg(c, 1), &short_header));
}

// ---- Global particle data ----

static u32 ring_count(EeCtx* c, u32 list, u32 link) {
    u32 n = 0;
    // The predicate refuses every element, so the search goes through the entire ring and n ends
    // as its length. link is the offset of the ring link in an element: 4 for tables, 0 for
    // classes.
    prt_ring_find(c, list, [&](u32) { n++; return false; }, link);
    return n;
}

GAME_FUNC(RpPrtStdGlobalDataStreamGetSize, 0x1500A0, SIZE_UNKNOWN) {
    enter(c, 0x1500A0);
    // The 8 covers the version word and the table count; the two class counts are added with their
    // records below. A class record takes 12 + 8 = 20 bytes, so no tables, two particle classes
    // and one emitter class give 8 + 44 + 24 = 76.
    s32 size = 8;
    prt_ring_find(
        c, G::propTabList.get(c),
        [&](u32 t) {
            size = add32(size, 12 + call<s32>(c, addr_of::RpPrtStdGlobalDataStreamGetSize,
                                              addr_of::RpPrtStdPropTabStreamGetSize, t));
            return false;
        },
        4);
    size = add32(size, 4 + 20 * (s32)ring_count(c, G::pClassList.get(c), 0));
    size = add32(size, 4 + 20 * (s32)ring_count(c, G::eClassList.get(c), 0));
    ret(c, size);
}

GAME_FUNC(RpPrtStdGlobalDataStreamWrite, 0x14FB08, SIZE_UNKNOWN) {
    enter(c, 0x14FB08);
    u32 s = arg(c, 0);
    // The size has to be known before anything is written, as the chunk header carries it. The
    // rings must therefore not change between this call and the loops below.
    s32 size = call<s32>(c, addr_of::RpPrtStdGlobalDataStreamWrite, addr_of::RpPrtStdGlobalDataStreamGetSize);
    if (call<u32>(c, addr_of::RpPrtStdGlobalDataStreamWrite, _rwStreamWriteVersionedChunkHeader, s, rwID_PRTSTDDATA,
                  size, RW_VERSION, RW_BUILD) == 0)
        return ret(c, 0);
    write_s32(c, addr_of::RpPrtStdGlobalDataStreamWrite, s, 3);
    struct Ring { Global<u32> list; u32 link, writer; };
    // Tables come first so that, on reading, each class can find its table by id. The order must
    // stay the same as in RpPrtStdGlobalDataStreamRead, which has only the position in the stream
    // to tell the kinds apart.
    const Ring rings[3] = {{G::propTabList, 4, addr_of::RpPrtStdPropTabStreamWrite},
                           {G::pClassList, 0, addr_of::RpPrtStdPClassStreamWrite},
                           {G::eClassList, 0, addr_of::RpPrtStdEClassStreamWrite}};
    for (auto& r : rings) {
        write_s32(c, addr_of::RpPrtStdGlobalDataStreamWrite, s, (s32)ring_count(c, r.list.get(c), r.link));
        prt_ring_find(
            c, r.list.get(c),
            [&](u32 x) {
                call(c, addr_of::RpPrtStdGlobalDataStreamWrite, r.writer, x, s);
                return false;
            },
            r.link);
    }
    ret(c, s);
}

GAME_FUNC(RpPrtStdGlobalDataStreamRead, 0x14F9B8, SIZE_UNKNOWN) {
    enter(c, 0x14F9B8);
    u32 s = arg(c, 0);
    // Set before the table records are read, since their conversion depends on it. The caller must
    // have consumed the outer chunk header.
    G::streamVersion.set(c, read_s32(c, addr_of::RpPrtStdGlobalDataStreamRead, s));
    const u32 readers[3] = {addr_of::RpPrtStdPropTabStreamRead, addr_of::RpPrtStdPClassStreamRead,
                            addr_of::RpPrtStdEClassStreamRead};
    for (u32 reader : readers) {
        s32 n = read_s32(c, addr_of::RpPrtStdGlobalDataStreamRead, s);
        for (s32 i = 0; i < n; i++) {
            // A missing chunk ends the read with 0, and whatever was read before it stays in the
            // rings. A zero or negative count simply moves on to the next kind.
            if (call<s32>(c, addr_of::RpPrtStdGlobalDataStreamRead, RwStreamFindChunk, s, rwID_PRTSTDDATA, 0u, 0u) == 0)
                return ret(c, 0);
            // The reader's result is not tested, so one refused record does not stop the ones
            // after it.
            call(c, addr_of::RpPrtStdGlobalDataStreamRead, reader, s);
            preempt(c);
        }
    }
    ret(c, s);
}

GAME_FUNC(RpPrtStdGlobalDataSetStreamEmbedded, 0x150170, SIZE_UNKNOWN) {
    enter(c, 0x150170);
    // Only the value 1 turns embedding on, as the size and write callbacks compare with exactly
    // that. Both consult it separately, so it must not change between sizing and writing the same
    // atomic.
    G::streamEmbedded.set(c, arg<s32>(c, 0));
}
GAME_FUNC(RpPrtStdGlobalDataGetStreamEmbedded, 0x150180, SIZE_UNKNOWN) {
    enter(c, 0x150180);
    ret(c, G::streamEmbedded.get(c));
}
