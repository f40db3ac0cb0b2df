// The plugin registry: every object class keeps a registry of the plugins
// that extend its objects. Registration hands each plugin a byte range in
// the objects; the registry runs the plugins' constructors, destructors and
// copy callbacks and carries their data in and out of extension chunks.
#include "game/main/rw/core/rwcore.h"
#include "game/own_addresses.h"

namespace {

using R = RwPluginRegistry;
using E = RwPluginRegistryEntry;

// A registry is a doubly linked list of entries, kept in registration order, that gives each
// plugin an offset and size inside the class's objects. Adding a plugin appends an entry and grows
// the object size; the stream and rights functions then look the entry up by id and fill in its
// callbacks. Construction and copying walk the list forwards, destruction backwards, and the
// stream functions turn plugin data into sub-chunks keyed by plugin id. Entries come from one free
// list shared by all registries, so that list has to be open before a plugin is added and is
// destroyed last at close.
u32 find_entry(EeCtx* c, u32 registry, u32 id) {
    for (u32 e = R::firstEntry.get(c, registry); e; e = E::next.get(c, e)) {
        if (E::pluginId.get(c, e) == id) return e;
        preempt(c);
    }
    return 0;
}

// Drops the entries without freeing them, so the caller must free them itself. The object size
// returns to its value without plugins, and offsets start from there again.
void reset_registry(EeCtx* c, u32 registry) {
    R::lastEntry.set(c, registry, 0);
    R::currentSize.set(c, registry, R::originalSize.get(c, registry));
    R::firstEntry.set(c, registry, 0);
}

// The payload of an object's extension chunk: 12 + count for each plugin
// whose size callback reports data.
s32 data_size(EeCtx* c, u32 from, u32 registry, u32 object) {
    s32 total = 0;
    for (u32 e = R::firstEntry.get(c, registry); e; e = E::next.get(c, e)) {
        if (u32 cb = E::getSizeCB.get(c, e)) {
            s32 n = call<s32>(c, from, cb, object, E::offset.get(c, e), E::size.get(c, e));
            // A result of 0 or less means no data and adds no header either: sizes 20, 0 and -1
            // give 32 in total.
            if (n > 0) total = add32(total, n + 12);
        }
        preempt(c);
    }
    return total;
}

// The sub-chunks of an extension chunk of `length` bytes: each is handed
// to `read` (true = go on) or skipped. A sub-chunk size with the top bit
// set ends the walk as a failure: it is no chunk, and a memory skip by it
// would wrap back onto its own header. So does a sub-chunk (or a header)
// longer than what remains of the extension: the walk would run on into the
// chunks behind it.
template <class F>
bool walk_sub_chunks(EeCtx* c, u32 from, u32 stream, u32 length, F read) {
    // Guest memory for the two results of the header read: the type at offset 0 and the length at
    // 4.
    GuestFrame f(c, 8);
    u32 ptype = f.addr(), plen = f.addr(4);
    while (length) {
        // Fewer than 12 bytes cannot hold a header, so trailing bytes make the walk fail.
        if (length < 12) return false;
        if (call<s32>(c, from, _rwStreamReadChunkHeader, stream, ptype, plen, 0u, 0u) == 0) return false;
        u32 sub = ld<u32>(c, plen);
        // The sum is taken in 64 bits so that adding 12 cannot wrap. With 40 bytes left a
        // sub-chunk of 28 just fits and one of 29 is refused.
        if ((sub & 0x80000000u) || (u64)sub + 12 > length) return false;
        // The reader answers in three ways: above 0 it consumed the payload, 0 it left the payload
        // untouched, below 0 it failed. After a positive answer the stream is not moved again, so
        // the reader must have taken exactly sub bytes.
        int r = read(ld<u32>(c, ptype), sub);
        if (r < 0) return false;
        if (r == 0 && call<u32>(c, from, RwStreamSkip, stream, sub) == 0) return false;
        // Cannot go below zero, because the check above bounded sub + 12 by length.
        length -= sub + 12;
        preempt(c);
    }
    return true;
}

// Stores the caller's arguments from the third on into n consecutive words of the entry, so the
// fields there must lie next to each other in that order. The plugin has to be registered first:
// an unknown id gives -1, a known one its offset.
void set_stream_cbs(EeCtx* c, u32 field_off, int n) {
    u32 registry = arg(c, 0), id = arg(c, 1);
    u32 e = find_entry(c, registry, id);
    if (e == 0) return ret(c, -1);
    for (int i = 0; i < n; i++) st<u32>(c, e + field_off + 4 * (u32)i, arg(c, 2 + i));
    ret(c, E::offset.get(c, e));
}

}  // namespace

GAME_FUNC(_rwPluginRegistryOpen, 0x1B4888, SIZE_UNKNOWN) {
    enter(c, 0x1B4888);
    // Entries per block and preallocated blocks are read here, so new parameters must be set
    // before the open to affect this list.
    u32 list = call<u32>(c, addr_of::_rwPluginRegistryOpen, RwFreeListCreateAndPreallocateSpace,
                         (s32)RW_PLUGIN_ENTRY_SIZE, rwPluginEntryFreeListParams.get(c, 0), 4,
                         rwPluginEntryFreeListParams.get(c, 1), rwPluginEntryFreeListStatic, 0x40000u);
    rwPluginEntryFreeList.set(c, list);
    // The stored zero marks the registry as closed: adding a plugin then returns -1, and close
    // returns 1 at once.
    if (list == 0) return ret(c, 0);
    rwPluginRegistryCount.set(c, 0);
    ret(c, 1);
}

// Handed to RwFreeListForAllUsed by the close: (entry, entry free list).
GAME_FUNC(_rwPluginRegistryEntryReleaseCB, 0x011000, OWN_ADDR_SIZE) {
    enter(c, 0x011000);
    u32 entry = arg(c, 0), list = arg(c, 1);
    u32 registry = E::parentRegistry.get(c, entry);
    // The first entry released for a registry resets it; the registry's other entries then find no
    // first entry and skip this. The parent is read beforehand because the entry is freed next.
    if (R::firstEntry.get(c, registry)) reset_registry(c, registry);
    call(c, addr_of::_rwPluginRegistryEntryReleaseCB, rwFreeListFreeFn.get(c), list, entry);
    ret(c, entry);
}

// Entries still in use in the free list are released through the callback. If an allocator other
// than the real free-list one is installed, the entries are instead reached through the array of
// registries that the add function kept. Both ways leave the registries empty before the entry
// list itself is destroyed.
GAME_FUNC(_rwPluginRegistryClose, 0x1B43F8, SIZE_UNKNOWN) {
    enter(c, 0x1B43F8);
    u32 list = rwPluginEntryFreeList.get(c);
    if (list == 0) return ret(c, 1);
    call(c, addr_of::_rwPluginRegistryClose, RwFreeListForAllUsed, list, addr_of::_rwPluginRegistryEntryReleaseCB, list);
    if (rwFreeListAllocFn.get(c) != addr_of::_rwFreeListAllocReal) {
        u32 array = rwPluginRegistryList.get(c);
        s32 n = rwPluginRegistryCount.get(c);
        for (s32 i = 0; i < n; i++) {
            u32 listed = ld<u32>(c, array + 4 * (u32)i);
            u32 first = R::firstEntry.get(c, listed);
            // A registry listed by a refused first registration has no
            // entry to name its parent: nothing to give back.
            if (first == 0) continue;
            u32 parent = E::parentRegistry.get(c, first);
            for (u32 e = R::firstEntry.get(c, parent); e;) {
                // The link is read before the entry holding it is freed.
                u32 next = E::next.get(c, e);
                call(c, addr_of::_rwPluginRegistryClose, rwFreeListFreeFn.get(c), 0u, e);
                e = next;
                preempt(c);
            }
            // The loop freed the entries but left the registry pointing at the first of them, so
            // the reset is still needed.
            if (R::firstEntry.get(c, parent)) reset_registry(c, parent);
        }
        call(c, addr_of::_rwPluginRegistryClose, rwFreeFn.get(c), array);
        rwPluginRegistryList.set(c, 0);
    }
    call(c, addr_of::_rwPluginRegistryClose, RwFreeListDestroy, rwPluginEntryFreeList.get(c));
    // Clearing the pointer makes a second close a harmless success.
    rwPluginEntryFreeList.set(c, 0);
    ret(c, 1);
}

void RwPluginRegistrySetFreeListCreateParams(EeCtx* c) {
    s32 per_block = arg<s32>(c, 0), blocks = arg<s32>(c, 1);
    rwPluginEntryFreeListParams.set(c, 0, per_block);
    rwPluginEntryFreeListParams.set(c, 1, blocks);
}

GAME_FUNC(_rwPluginRegistrySetStaticPluginsSize, 0x1B48E8, SIZE_UNKNOWN) {
    enter(c, 0x1B48E8);
    u32 registry = arg(c, 0);
    s32 size = arg<s32>(c, 1);
    s32 cur = R::currentSize.get(c, registry);
    // Refused once plugins have taken space, since the limit below is worked out from the size
    // without them.
    if (cur != R::originalSize.get(c, registry)) return ret(c, 0);
    s32 max = R::maxSize.get(c, registry);
    // The limit is a whole object size and not the plugins' share: with a current size of 64, no
    // limit yet and 32 bytes asked for, it becomes 96.
    if (max <= 0 || size < max) R::maxSize.set(c, registry, add32(cur, size));
    R::staticAlloc.set(c, registry, 1);
    ret(c, 1);
}

GAME_FUNC(_rwPluginRegistryGetPluginOffset, 0x1B4930, SIZE_UNKNOWN) {
    enter(c, 0x1B4930);
    u32 registry = arg(c, 0), id = arg(c, 1);
    u32 e = find_entry(c, registry, id);
    // An offset of 0 would be a valid answer, so an unknown id is reported as -1.
    ret(c, e ? E::offset.get(c, e) : -1);
}

GAME_FUNC(_rwPluginRegistryAddPluginStream, 0x1B4078, SIZE_UNKNOWN) {
    enter(c, 0x1B4078);
    // Read callback and the two words behind it, taken from the caller's third to fifth arguments.
    set_stream_cbs(c, E::readCB.off, 3);
}
GAME_FUNC(_rwPluginRegistryAddPlgnStrmlwysCB, 0x1B40B8, SIZE_UNKNOWN) {
    enter(c, 0x1B40B8);
    set_stream_cbs(c, E::alwaysCB.off, 1);
}
GAME_FUNC(_rwPluginRegistryAddPlgnStrmRightsCB, 0x1B40F0, SIZE_UNKNOWN) {
    enter(c, 0x1B40F0);
    set_stream_cbs(c, E::rightsCB.off, 1);
}

GAME_FUNC(_rwPluginRegistryInitObject, 0x1B4960, SIZE_UNKNOWN) {
    enter(c, 0x1B4960);
    u32 registry = arg(c, 0), object = arg(c, 1);
    for (u32 e = R::firstEntry.get(c, registry); e; e = E::next.get(c, e)) {
        // Called without a null test, because the add function puts a default in place of a
        // missing constructor.
        if (call<u32>(c, addr_of::_rwPluginRegistryInitObject, E::constructCB.get(c, e), object, E::offset.get(c, e),
                      E::size.get(c, e)) == 0) {
            // Undoes only what succeeded, newest first: if the third plugin fails, the second and
            // then the first are destroyed. The failing plugin gets no destructor call and has to
            // clean up after itself.
            for (u32 d = E::prev.get(c, e); d; d = E::prev.get(c, d)) {
                call(c, addr_of::_rwPluginRegistryInitObject, E::destructCB.get(c, d), object, E::offset.get(c, d),
                     E::size.get(c, d));
                preempt(c);
            }
            return ret(c, 0u);
        }
        preempt(c);
    }
    ret(c, registry);
}

GAME_FUNC(_rwPluginRegistryDeInitObject, 0x1B49F8, SIZE_UNKNOWN) {
    enter(c, 0x1B49F8);
    u32 registry = arg(c, 0), object = arg(c, 1);
    // Runs from the last entry to the first, the reverse of construction, so a plugin can still
    // use data of those registered before it. Destructor results are ignored.
    for (u32 e = R::lastEntry.get(c, registry); e; e = E::prev.get(c, e)) {
        call(c, addr_of::_rwPluginRegistryDeInitObject, E::destructCB.get(c, e), object, E::offset.get(c, e),
             E::size.get(c, e));
        preempt(c);
    }
    ret(c, registry);
}

GAME_FUNC(_rwPluginRegistryCopyObject, 0x1B4A58, SIZE_UNKNOWN) {
    enter(c, 0x1B4A58);
    u32 registry = arg(c, 0), dst = arg(c, 1), src = arg(c, 2);
    for (u32 e = R::firstEntry.get(c, registry); e; e = E::next.get(c, e)) {
        // The result is not looked at: a copy callback cannot stop the walk or report failure to
        // the caller.
        call(c, addr_of::_rwPluginRegistryCopyObject, E::copyCB.get(c, e), dst, src, E::offset.get(c, e),
             E::size.get(c, e));
        preempt(c);
    }
    ret(c, registry);
}

GAME_FUNC(_rwPluginRegistryGetSize, 0x1B4310, SIZE_UNKNOWN) {
    enter(c, 0x1B4310);
    u32 registry = arg(c, 0), object = arg(c, 1);
    ret(c, data_size(c, addr_of::_rwPluginRegistryGetSize, registry, object));
}

GAME_FUNC(_rwPluginRegistryWriteDataChunks, 0x1B4128, SIZE_UNKNOWN) {
    enter(c, 0x1B4128);
    u32 registry = arg(c, 0), stream = arg(c, 1), object = arg(c, 2);
    // The outer header carries the payload length and is written first, so all sizes are needed
    // before any data. A plugin with 20 bytes makes the total 32, its own header included.
    s32 total = data_size(c, addr_of::_rwPluginRegistryWriteDataChunks, registry, object);
    if (call<u32>(c, addr_of::_rwPluginRegistryWriteDataChunks, _rwStreamWriteVersionedChunkHeader, stream,
                  (u32)rwID_EXTENSION, total, RW_VERSION, RW_BUILD) == 0)
        return ret(c, 0u);
    for (u32 e = R::firstEntry.get(c, registry); e; e = E::next.get(c, e)) {
        u32 size_cb = E::getSizeCB.get(c, e), write_cb = E::writeCB.get(c, e);
        if (size_cb && write_cb) {
            s32 off = E::offset.get(c, e), sz = E::size.get(c, e);
            // The size is asked for a second time, and the callback must answer as it did for the
            // total, or the outer length no longer matches what follows.
            s32 n = call<s32>(c, addr_of::_rwPluginRegistryWriteDataChunks, size_cb, object, off, sz);
            // A plugin without data leaves no sub-chunk at all, not an empty one.
            if (n > 0) {
                if (call<u32>(c, addr_of::_rwPluginRegistryWriteDataChunks, _rwStreamWriteVersionedChunkHeader, stream,
                              E::pluginId.get(c, e), n, RW_VERSION, RW_BUILD) == 0)
                    return ret(c, 0u);
                // The callback must write exactly n bytes, the length its header has just
                // announced. On failure the function returns 0, and what was already written stays
                // in the stream.
                if (call<u32>(c, addr_of::_rwPluginRegistryWriteDataChunks, write_cb, stream, n, object, off, sz) == 0)
                    return ret(c, 0u);
            }
        }
        preempt(c);
    }
    ret(c, registry);
}

GAME_FUNC(_rwPluginRegistryReadDataChunks, 0x1B3EE8, SIZE_UNKNOWN) {
    enter(c, 0x1B3EE8);
    u32 registry = arg(c, 0), stream = arg(c, 1), object = arg(c, 2);
    u32 length;
    {
        GuestFrame f(c, 8);
        if (call<s32>(c, addr_of::_rwPluginRegistryReadDataChunks, RwStreamFindChunk, stream, (u32)rwID_EXTENSION,
                      f.addr(), f.addr(4)) == 0)
            return ret(c, 0u);
        // Only the length is kept; the version is not used. The frame ends with this block, before
        // the walk opens its own.
        length = ld<u32>(c, f.addr());
    }
    bool ok = walk_sub_chunks(c, addr_of::_rwPluginRegistryReadDataChunks, stream, length, [&](u32 type, u32 sub) {
        u32 e = find_entry(c, registry, type);
        // Data of a plugin that is not registered, or has no read callback, is skipped, so objects
        // saved with other plugins still load.
        if (e == 0 || E::readCB.get(c, e) == 0) return 0;
        return call<u32>(c, addr_of::_rwPluginRegistryReadDataChunks, E::readCB.get(c, e), stream, sub, object,
                         E::offset.get(c, e), E::size.get(c, e))
                   ? 1
                   : -1;
    });
    if (!ok) return ret(c, 0u);
    // Runs after all sub-chunks and for each plugin that set the callback, whether or not its data
    // was in the stream. An empty extension therefore still gets here, as the walk succeeds at
    // once on length 0. One refusal fails the whole read.
    for (u32 e = R::firstEntry.get(c, registry); e; e = E::next.get(c, e)) {
        if (u32 cb = E::alwaysCB.get(c, e))
            if (call<u32>(c, addr_of::_rwPluginRegistryReadDataChunks, cb, object, E::offset.get(c, e),
                          E::size.get(c, e)) == 0)
                return ret(c, 0u);
        preempt(c);
    }
    ret(c, registry);
}

GAME_FUNC(_rwPluginRegistrySkipDataChunks, 0x1B4268, SIZE_UNKNOWN) {
    enter(c, 0x1B4268);
    u32 registry = arg(c, 0), stream = arg(c, 1);
    u32 length;
    {
        GuestFrame f(c, 4);
        if (call<s32>(c, addr_of::_rwPluginRegistrySkipDataChunks, RwStreamFindChunk, stream, (u32)rwID_EXTENSION,
                      f.addr(), 0u) == 0)
            return ret(c, 0u);
        length = ld<u32>(c, f.addr());
    }
    // The reader always answers 0, so each payload is skipped. Going chunk by chunk keeps the size
    // checks that one skip over the whole length would miss.
    if (!walk_sub_chunks(c, addr_of::_rwPluginRegistrySkipDataChunks, stream, length, [](u32, u32) { return 0; }))
        return ret(c, 0u);
    ret(c, registry);
}

GAME_FUNC(_rwPluginRegistryInvokeRights, 0x1B4388, SIZE_UNKNOWN) {
    enter(c, 0x1B4388);
    u32 registry = arg(c, 0), id = arg(c, 1), object = arg(c, 2), extra = arg(c, 3);
    u32 e = find_entry(c, registry, id);
    // Unknown plugin, no callback and a refusal by the callback all give the caller the same 0.
    if (e == 0 || E::rightsCB.get(c, e) == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::_rwPluginRegistryInvokeRights, E::rightsCB.get(c, e), object, E::offset.get(c, e),
                  E::size.get(c, e), extra) == 0)
        return ret(c, 0u);
    ret(c, registry);
}

// Returns the plugin's offset in the objects, or -1 when it is refused. The checks come before the
// registry's size and links are touched, so a refusal leaves both as they were.
GAME_FUNC(_rwPluginRegistryAddPlugin, 0x1B4528, SIZE_UNKNOWN) {
    enter(c, 0x1B4528);
    u32 registry = arg(c, 0);
    s32 size = arg<s32>(c, 1);
    u32 id = arg(c, 2), ctor = arg(c, 3), dtor = arg(c, 4), copy = arg(c, 5);
    if (rwPluginEntryFreeList.get(c) == 0) return ret(c, -1);
    // Plugins can be added only while no engine instance exists, because each one changes the size
    // of the objects.
    if (call<s32>(c, addr_of::_rwPluginRegistryAddPlugin, addr_of::_rwGetNumEngineInstances) != 0) {
        rw_raise(c, addr_of::_rwPluginRegistryAddPlugin, 0x80000017u);
        return ret(c, -1);
    }
    if (rwFreeListAllocFn.get(c) != addr_of::_rwFreeListAllocReal) {
        u32 array = rwPluginRegistryList.get(c);
        s32 n = rwPluginRegistryCount.get(c);
        bool listed = false;
        // Each registry is listed once, however many plugins it gets, so that close does not free
        // its entries twice.
        for (s32 i = 0; i < n && !listed; i++) listed = ld<u32>(c, array + 4 * (u32)i) == registry;
        if (!listed) {
            // The array grows by one slot at a time: with three registries listed, 16 bytes are
            // allocated, 12 copied, and the new registry goes in at offset 12.
            u32 grown = call<u32>(c, addr_of::_rwPluginRegistryAddPlugin, rwAllocFn.get(c), 4 * (u32)(n + 1), 0x40000u);
            // No room for a longer list: refuse the registration and keep
            // the list the close will walk as it is.
            if (grown == 0) return ret(c, -1);
            if (array) {
                call(c, addr_of::_rwPluginRegistryAddPlugin, libc::memcpy, grown, array, 4 * (u32)n);
                call(c, addr_of::_rwPluginRegistryAddPlugin, rwFreeFn.get(c), array);
                rwPluginRegistryList.set(c, 0);
            }
            rwPluginRegistryList.set(c, grown);
            st<u32>(c, grown + 4 * (u32)n, registry);
            rwPluginRegistryCount.set(c, n + 1);
        }
    }
    // Registering an id twice raises an error but still returns the existing offset. The first
    // registration's size and callbacks stay in force.
    if (u32 e = find_entry(c, registry, id)) {
        rw_raise(c, addr_of::_rwPluginRegistryAddPlugin, 0x80000017u);
        return ret(c, E::offset.get(c, e));
    }
    // Space is handed out in multiples of 4, so 5 becomes 8 and 8 stays 8; the next plugin's
    // offset keeps the alignment of this one.
    s32 rounded = (s32)(((u32)size + 3) & ~3u);
    s32 cur = R::currentSize.get(c, registry);
    s32 grown = add32(cur, rounded);
    s32 max = R::maxSize.get(c, registry);
    // A maximum of 0 means no limit. Filling the space exactly is allowed.
    if (max != 0 && grown > max) return ret(c, -1);
    u32 e = call<u32>(c, addr_of::_rwPluginRegistryAddPlugin, rwFreeListAllocFn.get(c), rwPluginEntryFreeList.get(c),
                      0x40000u);
    if (e == 0) return ret(c, -1);
    // The offset is the object size before this plugin: with 64 bytes in use and a size of 10, the
    // plugin starts at 64 and the next one at 76.
    E::offset.set(c, e, cur);
    R::currentSize.set(c, registry, grown);
    // Keeps the size as asked for, without the rounding, and this is what the callbacks receive.
    E::size.set(c, e, size);
    E::pluginId.set(c, e, id);
    // Stream and rights callbacks start at 0, which their callers test for. They are filled in
    // later by the stream and rights functions.
    E::readCB.set(c, e, 0);
    E::writeCB.set(c, e, 0);
    E::getSizeCB.set(c, e, 0);
    E::alwaysCB.set(c, e, 0);
    E::rightsCB.set(c, e, 0);
    E::reserved.set(c, e, 0);
    // These three are called without a null test, so a missing one needs a default.
    E::constructCB.set(c, e, ctor ? ctor : addr_of::_rwPluginDefaultConstructor);
    E::destructCB.set(c, e, dtor ? dtor : addr_of::_rwPluginDefaultDestructor);
    E::copyCB.set(c, e, copy ? copy : addr_of::_rwPluginDefaultCopy);
    E::next.set(c, e, 0);
    E::prev.set(c, e, 0);
    E::parentRegistry.set(c, e, registry);
    u32 last = R::lastEntry.get(c, registry);
    // Appending at the tail keeps the list in registration order, which is also the order of
    // offsets. In an empty registry the last entry is not read, and both links of the new entry
    // stay 0.
    if (R::firstEntry.get(c, registry) == 0) {
        R::firstEntry.set(c, registry, e);
    } else {
        E::next.set(c, last, e);
        E::prev.set(c, e, last);
    }
    R::lastEntry.set(c, registry, e);
    ret(c, cur);
}

// Returns the object, which construction takes as success as long as it is not null.
GAME_FUNC(_rwPluginDefaultConstructor, 0x1B4B10, SIZE_UNKNOWN) { enter(c, 0x1B4B10); ret(c, arg(c, 0)); }
GAME_FUNC(_rwPluginDefaultDestructor, 0x1B4B18, SIZE_UNKNOWN) { enter(c, 0x1B4B18); ret(c, arg(c, 0)); }
GAME_FUNC(_rwPluginDefaultCopy, 0x1B4B20, SIZE_UNKNOWN) { enter(c, 0x1B4B20); ret(c, arg(c, 0)); }

// The per-class wrappers: the class's registry, then the caller's
// arguments unchanged.
namespace {
template <int N>
void forward(EeCtx* c, u32 from, GuestFn op, u32 registry) {
    // The caller's arguments are collected first, because in the call they all move one place
    // along to make room for the registry.
    u32 a[5] = {};
    for (int i = 0; i < N; i++) a[i] = arg(c, i);
    s32 r;
    // The count picks the call's shape at compile time, and a count other than 1, 2 or 4 is
    // treated as 5. The signed result carries both offsets and -1.
    if constexpr (N == 1) r = call<s32>(c, from, op, registry, a[0]);
    else if constexpr (N == 2) r = call<s32>(c, from, op, registry, a[0], a[1]);
    else if constexpr (N == 4) r = call<s32>(c, from, op, registry, a[0], a[1], a[2], a[3]);
    else r = call<s32>(c, from, op, registry, a[0], a[1], a[2], a[3], a[4]);
    ret(c, r);
}
}  // namespace

// Passes size, id, constructor, destructor and copy callback.
#define RW_REGISTER_WRAPPER(name, addr, registry)                                  \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) {                                          \
        enter(c, addr);                                                            \
        forward<5>(c, addr, _rwPluginRegistryAddPlugin, registry);                 \
    }
#define RW_OFFSET_WRAPPER(name, addr, registry)                                    \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) {                                          \
        enter(c, addr);                                                            \
        forward<1>(c, addr, _rwPluginRegistryGetPluginOffset, registry);           \
    }
// Answers 1 without looking at a registry, so these checks cannot fail.
#define RW_VALIDATE_WRAPPER(name, addr)                                            \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) {                                          \
        enter(c, addr);                                                            \
        ret(c, 1);                                                                 \
    }
// Passes the plugin id and the three stream callbacks.
#define RW_STREAM_WRAPPER(name, addr, registry)                                    \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) {                                          \
        enter(c, addr);                                                            \
        forward<4>(c, addr, _rwPluginRegistryAddPluginStream, registry);           \
    }
#define RW_ALWAYS_WRAPPER(name, addr, registry)                                    \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) {                                          \
        enter(c, addr);                                                            \
        forward<2>(c, addr, _rwPluginRegistryAddPlgnStrmlwysCB, registry);         \
    }

// (size, id, open, close): copy callback 0.
GAME_FUNC(RwEngineRegisterPlugin, 0x1B9B98, SIZE_UNKNOWN) {
    enter(c, 0x1B9B98);
    s32 size = arg<s32>(c, 0);
    u32 id = arg(c, 1), open = arg(c, 2), close = arg(c, 3);
    // Open and close take the constructor's and destructor's places, so engine plugins open in
    // registration order and close in reverse. The final 0 selects the default copy.
    ret(c, call<s32>(c, addr_of::RwEngineRegisterPlugin, _rwPluginRegistryAddPlugin, rwEngineRegistry, size, id, open,
                     close, 0u));
}
RW_OFFSET_WRAPPER(RwEngineGetPluginOffset, 0x1B9BD8, rwEngineRegistry)

RW_REGISTER_WRAPPER(RwCameraRegisterPlugin, 0x1B8E70, rwCameraRegistry)
RW_OFFSET_WRAPPER(RwCameraGetPluginOffset, 0x1B8EB8, rwCameraRegistry)
RW_VALIDATE_WRAPPER(RwCameraValidatePlugins, 0x1B8EE0)
RW_STREAM_WRAPPER(RwCameraRegisterPluginStream, 0x1B5E60, rwCameraRegistry)
RW_ALWAYS_WRAPPER(RwCameraSetStreamAlwaysCallBack, 0x1B5E98, rwCameraRegistry)

RW_REGISTER_WRAPPER(RwFrameRegisterPlugin, 0x1BADA8, rwFrameRegistry)
RW_OFFSET_WRAPPER(RwFrameGetPluginOffset, 0x1BADF0, rwFrameRegistry)
RW_VALIDATE_WRAPPER(RwFrameValidatePlugins, 0x1BAE18)
RW_STREAM_WRAPPER(RwFrameRegisterPluginStream, 0x1B66D8, rwFrameRegistry)
RW_ALWAYS_WRAPPER(RwFrameSetStreamAlwaysCallBack, 0x1B6710, rwFrameRegistry)

RW_REGISTER_WRAPPER(RwImageRegisterPlugin, 0x1BD5A0, rwImageRegistry)
RW_OFFSET_WRAPPER(RwImageGetPluginOffset, 0x1BD5E8, rwImageRegistry)
RW_VALIDATE_WRAPPER(RwImageValidatePlugins, 0x1BD610)

RW_REGISTER_WRAPPER(RwRasterRegisterPlugin, 0x1BE588, rwRasterRegistry)
RW_OFFSET_WRAPPER(RwRasterGetPluginOffset, 0x1BE5D0, rwRasterRegistry)
RW_VALIDATE_WRAPPER(RwRasterValidatePlugins, 0x1BE5F8)

RW_REGISTER_WRAPPER(RwTextureRegisterPlugin, 0x1C19D0, rwTextureRegistry)
RW_OFFSET_WRAPPER(RwTextureGetPluginOffset, 0x1C1A60, rwTextureRegistry)
RW_VALIDATE_WRAPPER(RwTextureValidatePlugins, 0x1C1AB0)
RW_STREAM_WRAPPER(RwTextureRegisterPluginStream, 0x1B7178, rwTextureRegistry)
RW_ALWAYS_WRAPPER(RwTextureSetStreamAlwaysCallBack, 0x1B71B0, rwTextureRegistry)

RW_REGISTER_WRAPPER(RwTexDictionaryRegisterPlugin, 0x1C1A18, rwTexDictionaryRegistry)
RW_OFFSET_WRAPPER(RwTexDictionaryGetPluginOffset, 0x1C1A88, rwTexDictionaryRegistry)
RW_VALIDATE_WRAPPER(RwTexDictionaryValidatePlugins, 0x1C1AB8)
RW_STREAM_WRAPPER(RwTexDictionaryRegisterPluginStream, 0x1B7238, rwTexDictionaryRegistry)
RW_ALWAYS_WRAPPER(RwTexDictionarySetStreamAlwaysCallBack, 0x1B7270, rwTexDictionaryRegistry)

GAME_FUNC(RwFrameSetStaticPluginsSize, 0x1BAD78, SIZE_UNKNOWN) {
    enter(c, 0x1BAD78);
    s32 size = arg<s32>(c, 0);
    // Rounds up to a multiple of 16, so 20 becomes 32 and 32 stays as it is.
    s32 rounded = (s32)(((u32)size + 15) & ~15u);
    ret(c, call<s32>(c, addr_of::RwFrameSetStaticPluginsSize, _rwPluginRegistrySetStaticPluginsSize, rwFrameRegistry,
                     rounded));
}

// The classes' free-list parameters {entries per block, blocks to preallocate}.
#define RW_FREELIST_PARAMS(name, addr, words)                                      \
    GAME_FUNC(name, addr, SIZE_UNKNOWN) {                                          \
        enter(c, addr);                                                            \
        s32 per_block = arg<s32>(c, 0), blocks = arg<s32>(c, 1);                   \
        st<s32>(c, words, per_block);                                              \
        st<s32>(c, words + 4, blocks);                                             \
    }
// The last argument is the guest address of the class's pair of words, eight bytes in all: the
// image pair at 0x3C93C4 ends where the image format pair begins, at 0x3C93CC.
RW_FREELIST_PARAMS(RwCameraSetFreeListCreateParams, 0x1B8AA0, 0x3C93B0)
RW_FREELIST_PARAMS(RwFrameSetFreeListCreateParams, 0x1BAA78, 0x3C93BC)
RW_FREELIST_PARAMS(RwImageSetFreeListCreateParams, 0x1BCD18, 0x3C93C4)
RW_FREELIST_PARAMS(RwImageFormatSetFreeListCreateParams, 0x1BCD28, 0x3C93CC)
RW_FREELIST_PARAMS(RwRasterSetFreeListCreateParams, 0x1BDF28, 0x3C93D4)
RW_FREELIST_PARAMS(RwTextureSetFreeListCreateParams, 0x1C15A0, 0x3C93F8)
RW_FREELIST_PARAMS(RwTexDictionarySetFreeListCreateParams, 0x1C1438, 0x3C9400)
RW_FREELIST_PARAMS(RwChunkGroupSetFreeListCreateParams, 0x1EB038, 0x3C958C)
