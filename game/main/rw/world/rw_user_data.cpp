// User-data arrays on geometries, world sectors, frames, cameras, lights,
// materials and textures: the plugin, the arrays and their stream form.
#include "game/main/rw/world/rpworld.h"

using UA = RpUserDataArray;
using UE = RpUserDataExtension;

namespace {

constexpr u32 TABLE_HINT = 0x3011F, STRING_HINT = 0x30002;

// The length excludes the terminating NUL, so callers add 1 wherever they allocate or stream the
// whole string.
u32 strlen_g(EeCtx* c, u32 from, u32 s) { return call<u32>(c, from, rwStringSlot.get(c, RW_STR_LEN), s); }

// A copy of string `s` (0 when the allocation fails).
u32 dup_string(EeCtx* c, u32 from, u32 s) {
    u32 d = rpw_alloc(c, from, strlen_g(c, from, s) + 1, STRING_HINT);
    if (d) call(c, from, rwStringSlot.get(c, RW_STR_CPY), d, s);
    return d;
}

// Integers (1), reals (2) and guest string addresses (3) take one 4-byte word each. Another
// format, such as the 0 of a free record, gives 0, so byte counts computed from it come out as 0.
u32 format_size(s32 format) { return format >= 1 && format <= 3 ? 4u : 0u; }

// Frees the strings that a string array's elements point at, but not the element block itself. It
// takes the format, block address and count from the record, so it has to run before those are
// cleared or the block is freed. Elements that hold 0 own nothing and are passed over.
void free_strings(EeCtx* c, u32 from, u32 rec) {
    u32 data = UA::data.get(c, rec);
    if (UA::format.get(c, rec) != rpSTRINGUSERDATA || data == 0) return;
    for (s32 i = 0; i < UA::numElements.get(c, rec); i++) {
        if (u32 s = ld<u32>(c, data + 4 * (u32)i)) rpw_free(c, from, s);
        preempt(c);
    }
}

// Releases what an extension owns from the inside out: for each record the name, the strings and
// the element block, and last the table that holds the records. Another order would read addresses
// out of freed memory. The count and table address end at 0, so a second call finds nothing to
// release.
void release_ext(EeCtx* c, u32 from, u32 ext) {
    if (UE::arrays.get(c, ext)) {
        for (s32 i = 0; i < UE::numArrays.get(c, ext); i++) {
            u32 rec = UE::arrays.get(c, ext) + RP_USER_DATA_ARRAY_SIZE * (u32)i;
            if (u32 n = UA::name.get(c, rec)) rpw_free(c, from, n);
            free_strings(c, from, rec);
            if (u32 d = UA::data.get(c, rec)) rpw_free(c, from, d);
            preempt(c);
        }
        rpw_free(c, from, UE::arrays.get(c, ext));
    }
    UE::numArrays.set(c, ext, 0);
    UE::arrays.set(c, ext, 0);
}

// Zeroes the record's four words. A data word of 0 marks a slot as free for
// _rpUserDataExtAddArray, and a format of 0 is what the stream writer and the size function skip.
void clear_record(EeCtx* c, u32 rec) {
    for (u32 i = 0; i < 16; i += 4) st<u32>(c, rec + i, 0);
}

}  // namespace

GAME_FUNC(RpUserDataGetFormatSize, 0x189978, SIZE_UNKNOWN) {
    enter(c, 0x189978);
    ret(c, format_size(arg<s32>(c, 0)));
}

// Adds an array and returns its index, or -1 when the table or the element block cannot be
// allocated. A slot emptied by a removal is reused before the table grows. The name may be 0;
// otherwise the record keeps its own copy of it.
GAME_FUNC(_rpUserDataExtAddArray, 0x188850, SIZE_UNKNOWN) {
    enter(c, 0x188850);
    u32 ext = arg(c, 0), name = arg(c, 1);
    s32 format = arg<s32>(c, 2), n = arg<s32>(c, 3);
    s32 count = UE::numArrays.get(c, ext);
    s32 index = -1;
    // The loop runs to the end, so the last free slot is taken: with slots 1 and 3 of 5 free,
    // index ends as 3.
    for (s32 i = 0; i < count; i++)
        if (UA::data.get(c, UE::arrays.get(c, ext) + 16 * (u32)i) == 0) index = i;
    if (index < 0) {
        // The table grows by one record through a new block and a copy. Record addresses obtained
        // earlier, for example from ud_get, point into the old block and are stale afterwards,
        // while indices stay good.
        u32 table = rpw_alloc(c, addr_of::_rpUserDataExtAddArray, 16 * (u32)(count + 1), TABLE_HINT);
        if (table == 0) return ret(c, -1);
        if (u32 old = UE::arrays.get(c, ext)) {
            call(c, addr_of::_rpUserDataExtAddArray, libc::memcpy, table, old, 16 * (u32)count);
            rpw_free(c, addr_of::_rpUserDataExtAddArray, old);
        }
        UE::arrays.set(c, ext, table);
        index = count;
        UE::numArrays.set(c, ext, count + 1);
        // The appended record starts free, so nothing follows its words.
        clear_record(c, table + 16 * (u32)count);
    }
    u32 rec = UE::arrays.get(c, ext) + 16 * (u32)index;
    u32 bytes = format_size(format) * (u32)n;
    u32 data = rpw_alloc(c, addr_of::_rpUserDataExtAddArray, bytes, TABLE_HINT);
    UA::data.set(c, rec, data);
    // A slot appended above stays in the table with its data at 0, so after this failure it is a
    // free slot that a later call can fill, and ud_count leaves it out.
    if (data == 0) return ret(c, -1);
    // String elements start empty, so a release or a write before they are
    // set follows none of them.
    if (format == rpSTRINGUSERDATA) call(c, addr_of::_rpUserDataExtAddArray, libc::memset, data, 0, bytes);
    UA::name.set(c, rec, 0);
    if (name) UA::name.set(c, rec, dup_string(c, addr_of::_rpUserDataExtAddArray, name));
    UA::numElements.set(c, rec, n);
    UA::format.set(c, rec, format);
    ret(c, index);
}

namespace {

// rpUserDataOffsetWords holds two words per class, filled by RpUserDataPluginAttach: the
// extension's offset inside the object, then the result of the stream registration. Class 5,
// materials, thus has its offset at byte 40. The attach must have succeeded before an accessor
// comes here.
u32 class_ext(EeCtx* c, u32 obj, u32 cls) { return obj + ld<u32>(c, rpUserDataOffsetWords + 8 * cls); }

void ud_add(EeCtx* c, u32 from, u32 cls) {
    ret(c, call<s32>(c, from, _rpUserDataExtAddArray, class_ext(c, arg(c, 0), cls), arg(c, 1), arg(c, 2), arg(c, 3)));
}

// Empties one slot without moving the others, so the remaining arrays keep their indices and
// numArrays keeps its value. The caller must pass the index of a live array.
void ud_remove(EeCtx* c, u32 from, u32 cls) {
    u32 obj = arg(c, 0);
    s32 index = arg<s32>(c, 1);
    u32 rec = UE::arrays.get(c, class_ext(c, obj, cls)) + 16 * (u32)index;
    free_strings(c, from, rec);
    rpw_free(c, from, UA::data.get(c, rec));
    UA::data.set(c, rec, 0);
    if (u32 n = UA::name.get(c, rec)) {
        rpw_free(c, from, n);
        UA::name.set(c, rec, 0);
    }
    UA::numElements.set(c, rec, 0);
    UA::format.set(c, rec, 0);
    ret(c, obj);
}

// Returns the guest address of the record, or 0 for an index at or past numArrays. A slot emptied
// by ud_remove still gives an address, that of a zeroed record. The address holds until an add
// reallocates the table or the extension is released.
void ud_get(EeCtx* c, u32 cls) {
    u32 ext = class_ext(c, arg(c, 0), cls);
    s32 index = arg<s32>(c, 1);
    ret(c, index < UE::numArrays.get(c, ext) ? UE::arrays.get(c, ext) + 16 * (u32)index : 0u);
}

// Counts records that have data, not slots, so the result is no upper bound for indices. After
// adding three arrays and removing index 1 it returns 2, while the third array is still found at
// index 2.
void ud_count(EeCtx* c, u32 cls) {
    u32 ext = class_ext(c, arg(c, 0), cls);
    s32 live = 0;
    for (s32 i = 0; i < UE::numArrays.get(c, ext); i++)
        if (UA::data.get(c, UE::arrays.get(c, ext) + 16 * (u32)i)) live++;
    ret(c, live);
}

}  // namespace

// Generates the four entry points of one object class, which run the shared bodies above with the
// class number. That number selects the words in rpUserDataOffsetWords, so it has to match the
// class's position in userDataClasses.
#define RPW_USER_DATA_CLASS(cls, add, add_at, rem, rem_at, get, get_at, cnt, cnt_at) \
    GAME_FUNC(add, add_at, SIZE_UNKNOWN) {                                          \
        enter(c, add_at);                                                           \
        ud_add(c, add_at, cls);                                                     \
    }                                                                               \
    GAME_FUNC(rem, rem_at, SIZE_UNKNOWN) {                                          \
        enter(c, rem_at);                                                           \
        ud_remove(c, rem_at, cls);                                                  \
    }                                                                               \
    GAME_FUNC(get, get_at, SIZE_UNKNOWN) {                                          \
        enter(c, get_at);                                                           \
        ud_get(c, cls);                                                             \
    }                                                                               \
    GAME_FUNC(cnt, cnt_at, SIZE_UNKNOWN) {                                          \
        enter(c, cnt_at);                                                           \
        ud_count(c, cls);                                                           \
    }

RPW_USER_DATA_CLASS(0, RpGeometryAddUserDataArray, 0x188D10, RpGeometryRemoveUserDataArray, 0x188D30,
                    RpGeometryGetUserDataArray, 0x188DB0, RpGeometryGetUserDataArrayCount, 0x188DE0)
RPW_USER_DATA_CLASS(1, RpWorldSectorAddUserDataArray, 0x188EA8, RpWorldSectorRemoveUserDataArray, 0x188EC8,
                    RpWorldSectorGetUserDataArray, 0x188F48, RpWorldSectorGetUserDataArrayCount, 0x188F78)
RPW_USER_DATA_CLASS(2, RwFrameAddUserDataArray, 0x189040, RwFrameRemoveUserDataArray, 0x189060,
                    RwFrameGetUserDataArray, 0x1890E0, RwFrameGetUserDataArrayCount, 0x189110)
RPW_USER_DATA_CLASS(3, RwCameraAddUserDataArray, 0x1891D8, RwCameraRemoveUserDataArray, 0x1891F8,
                    RwCameraGetUserDataArray, 0x189278, RwCameraGetUserDataArrayCount, 0x1892A8)
RPW_USER_DATA_CLASS(4, RpLightAddUserDataArray, 0x189370, RpLightRemoveUserDataArray, 0x189390,
                    RpLightGetUserDataArray, 0x189410, RpLightGetUserDataArrayCount, 0x189440)
RPW_USER_DATA_CLASS(5, RpMaterialAddUserDataArray, 0x189508, RpMaterialRemoveUserDataArray, 0x189528,
                    RpMaterialGetUserDataArray, 0x1895A8, RpMaterialGetUserDataArrayCount, 0x1895D8)
RPW_USER_DATA_CLASS(6, RwTextureAddUserDataArray, 0x1896A0, RwTextureRemoveUserDataArray, 0x1896C0,
                    RwTextureGetUserDataArray, 0x189740, RwTextureGetUserDataArrayCount, 0x189770)

// ---- Element access -------------------------------------------------------------------------

GAME_FUNC(RpUserDataArrayGetName, 0x189838, SIZE_UNKNOWN) {
    enter(c, 0x189838);
    ret(c, UA::name.get(c, arg(c, 0)));
}
GAME_FUNC(RpUserDataArrayGetFormat, 0x189840, SIZE_UNKNOWN) {
    enter(c, 0x189840);
    ret(c, UA::format.get(c, arg(c, 0)));
}
GAME_FUNC(RpUserDataArrayGetNumElements, 0x189848, SIZE_UNKNOWN) {
    enter(c, 0x189848);
    ret(c, UA::numElements.get(c, arg(c, 0)));
}
// Elements are 4-byte words, so index 3 is read at data + 12. The stored format is not consulted:
// the caller picks the accessor that fits RpUserDataArrayGetFormat and keeps the index below the
// element count.
GAME_FUNC(RpUserDataArrayGetInt, 0x189850, SIZE_UNKNOWN) {
    enter(c, 0x189850);
    ret(c, ld<s32>(c, UA::data.get(c, arg(c, 0)) + 4 * arg(c, 1)));
}
GAME_FUNC(RpUserDataArrayGetReal, 0x189868, SIZE_UNKNOWN) {
    enter(c, 0x189868);
    ret(c, ld<float>(c, UA::data.get(c, arg(c, 0)) + 4 * arg(c, 1)));
}
// Hands out the address of the array's own string, or 0 for an element that was not set. The
// string is freed together with the array, so a caller that needs it for longer has to copy it.
GAME_FUNC(RpUserDataArrayGetString, 0x189880, SIZE_UNKNOWN) {
    enter(c, 0x189880);
    ret(c, ld<u32>(c, UA::data.get(c, arg(c, 0)) + 4 * arg(c, 1)));
}
GAME_FUNC(RpUserDataArraySetInt, 0x189898, SIZE_UNKNOWN) {
    enter(c, 0x189898);
    st<s32>(c, UA::data.get(c, arg(c, 0)) + 4 * arg(c, 1), arg<s32>(c, 2));
}
// Floating-point arguments are numbered separately from integer ones, which is why the value is
// farg 0 although the record and the index come before it.
GAME_FUNC(RpUserDataArraySetReal, 0x1898B0, SIZE_UNKNOWN) {
    enter(c, 0x1898B0);
    st<float>(c, UA::data.get(c, arg(c, 0)) + 4 * arg(c, 1), farg(c, 0));
}
// The array stores its own copy, so the caller keeps ownership of the string it passes. A null
// string leaves the element at 0, as does a copy that cannot be allocated.
GAME_FUNC(RpUserDataArraySetString, 0x1898C8, SIZE_UNKNOWN) {
    enter(c, 0x1898C8);
    u32 el = UA::data.get(c, arg(c, 0)) + 4 * arg(c, 1), s = arg(c, 2);
    st<u32>(c, el, 0);
    if (s) st<u32>(c, el, dup_string(c, addr_of::RpUserDataArraySetString, s));
}

// ---- Plugin ---------------------------------------------------------------------------------

namespace {
// The two registration functions of one object class: reg reserves the extension's space and
// installs the construct, destruct and copy callbacks, stream installs the read, write and size
// callbacks.
struct ClassRegs {
    u32 reg, stream;
};
// The order is the class numbering of RPW_USER_DATA_CLASS and rpUserDataOffsetWords, from 0 for
// geometries to 6 for textures. Moving an entry without renumbering its macro line would make the
// accessors use another class's offset.
constexpr ClassRegs userDataClasses[7] = {
    {addr_of::RpGeometryRegisterPlugin, addr_of::RpGeometryRegisterPluginStream},
    {addr_of::RpWorldSectorRegisterPlugin, addr_of::RpWorldSectorRegisterPluginStream},
    {addr_of::RwFrameRegisterPlugin, addr_of::RwFrameRegisterPluginStream},
    {addr_of::RwCameraRegisterPlugin, addr_of::RwCameraRegisterPluginStream},
    {addr_of::RpLightRegisterPlugin, addr_of::RpLightRegisterPluginStream},
    {addr_of::RpMaterialRegisterPlugin, addr_of::RpMaterialRegisterPluginStream},
    {addr_of::RwTextureRegisterPlugin, addr_of::RwTextureRegisterPluginStream},
};
}  // namespace

// Returns 1 once the engine plugin and the seven classes are registered, or 0 at the first
// registration that gives a negative result. Nothing registered before that point is taken back
// here.
GAME_FUNC(RpUserDataPluginAttach, 0x188AC0, SIZE_UNKNOWN) {
    enter(c, 0x188AC0);
    if (call<s32>(c, addr_of::RpUserDataPluginAttach, addr_of::RwEngineRegisterPlugin, 0, RP_USER_DATA_ID,
                  addr_of::_rpUserDataEngineOpen, addr_of::_rpUserDataEngineClose) < 0)
        return ret(c, 0u);
    for (u32 i = 0; i < 7; i++) {
        // The 8 bytes are the extension's array count and table address. The result is their
        // offset within the object, which class_ext later adds to the object's address.
        s32 off = call<s32>(c, addr_of::RpUserDataPluginAttach, userDataClasses[i].reg, 8, RP_USER_DATA_ID,
                            addr_of::_rpUserDataObjectConstruct, addr_of::_rpUserDataObjectDestruct,
                            addr_of::_rpUserDataObjectCopy);
        st<s32>(c, rpUserDataOffsetWords + 8 * i, off);
        if (off < 0) return ret(c, 0u);
        // The stream callbacks attach to the plugin ID that the call above registered for this
        // class, so the two calls have to stay in this order.
        s32 so = call<s32>(c, addr_of::RpUserDataPluginAttach, userDataClasses[i].stream, RP_USER_DATA_ID,
                           addr_of::_rpUserDataObjectStreamRead, addr_of::_rpUserDataObjectStreamWrite,
                           addr_of::_rpUserDataObjectStreamGetSize);
        st<s32>(c, rpUserDataOffsetWords + 8 * i + 4, so);
        if (so < 0) return ret(c, 0u);
    }
    ret(c, 1u);
}

GAME_FUNC(_rpUserDataEngineOpen, 0x1899B8, SIZE_UNKNOWN) {
    enter(c, 0x1899B8);
    rpUserDataEngineOpenCount.set(c, add32(rpUserDataEngineOpenCount.get(c), 1));
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpUserDataEngineClose, 0x1899D0, SIZE_UNKNOWN) {
    enter(c, 0x1899D0);
    rpUserDataEngineOpenCount.set(c, sub32(rpUserDataEngineOpenCount.get(c), 1));
    ret(c, arg(c, 0));
}
// Starts the extension empty. Adding, copying and releasing read both words, so they must hold 0
// before another function here touches the object.
GAME_FUNC(_rpUserDataObjectConstruct, 0x1899E8, SIZE_UNKNOWN) {
    enter(c, 0x1899E8);
    u32 ext = arg(c, 0) + arg(c, 1);
    UE::arrays.set(c, ext, 0);
    UE::numArrays.set(c, ext, 0);
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpUserDataObjectDestruct, 0x189A00, SIZE_UNKNOWN) {
    enter(c, 0x189A00);
    release_ext(c, addr_of::_rpUserDataObjectDestruct, arg(c, 0) + arg(c, 1));
    ret(c, arg(c, 0));
}

// Makes an independent copy of one record: the name, the element block and the strings are
// duplicated, not shared. The destination is treated as raw memory, which is what a fresh table
// from _rpUserDataExtCopy is, so nothing it held is released.
GAME_FUNC(_rpUserDataArrayCopy, 0x187EC0, SIZE_UNKNOWN) {
    enter(c, 0x187EC0);
    u32 dst = arg(c, 0), src = arg(c, 1);
    s32 format = UA::format.get(c, src), n = UA::numElements.get(c, src);
    UA::format.set(c, dst, format);
    UA::numElements.set(c, dst, n);
    UA::name.set(c, dst, 0);
    if (u32 name = UA::name.get(c, src)) UA::name.set(c, dst, dup_string(c, addr_of::_rpUserDataArrayCopy, name));
    u32 sdata = UA::data.get(c, src);
    UA::data.set(c, dst, 0);
    if (sdata == 0) return;
    u32 bytes = format_size(format) * (u32)n;
    u32 data = rpw_alloc(c, addr_of::_rpUserDataArrayCopy, bytes, TABLE_HINT);
    UA::data.set(c, dst, data);
    if (data == 0) return;
    if (format == rpSTRINGUSERDATA) {
        for (s32 i = 0; i < n; i++) {
            u32 s = ld<u32>(c, sdata + 4 * (u32)i);
            // The new block is not cleared when it is allocated, so an empty source element needs
            // this explicit 0.
            st<u32>(c, data + 4 * (u32)i, 0);
            if (s) st<u32>(c, data + 4 * (u32)i, dup_string(c, addr_of::_rpUserDataArrayCopy, s));
            preempt(c);
        }
    } else {
        call(c, addr_of::_rpUserDataArrayCopy, libc::memcpy, data, sdata, bytes);
    }
}

// Replaces the destination's arrays with copies of the source's. Slots are copied one for one,
// free ones included, so an index means the same array on both objects. The destination must
// already be constructed, because release_ext follows its table.
GAME_FUNC(_rpUserDataExtCopy, 0x188528, SIZE_UNKNOWN) {
    enter(c, 0x188528);
    u32 dst = arg(c, 0), src = arg(c, 1);
    release_ext(c, addr_of::_rpUserDataExtCopy, dst);
    s32 n = UE::numArrays.get(c, src);
    UE::numArrays.set(c, dst, n);
    if (n <= 0) return;
    u32 table = rpw_alloc(c, addr_of::_rpUserDataExtCopy, 16 * (u32)n, TABLE_HINT);
    UE::arrays.set(c, dst, table);
    // The count was stored before the allocation, so it is taken back here. Otherwise the loops
    // over numArrays would read records through a table address of 0.
    if (table == 0) {
        UE::numArrays.set(c, dst, 0);
        return;
    }
    for (s32 i = 0; i < n; i++) {
        call(c, addr_of::_rpUserDataExtCopy, _rpUserDataArrayCopy, table + 16 * (u32)i,
             UE::arrays.get(c, src) + 16 * (u32)i);
        preempt(c);
    }
}

GAME_FUNC(_rpUserDataObjectCopy, 0x189B50, SIZE_UNKNOWN) {
    enter(c, 0x189B50);
    u32 dst = arg(c, 0), src = arg(c, 1), off = arg(c, 2);
    call(c, addr_of::_rpUserDataObjectCopy, _rpUserDataExtCopy, dst + off, src + off);
    ret(c, dst);
}

// ---- Stream form ------------------------------------------------------------------------------

GAME_FUNC(_rpUserDataExtStreamGetSize, 0x1886D0, SIZE_UNKNOWN) {
    enter(c, 0x1886D0);
    u32 ext = arg(c, 0);
    s32 n = UE::numArrays.get(c, ext);
    // An extension without slots has no stream data at all; the writer leaves out even the count
    // in that case.
    if (n <= 0) return ret(c, 0u);
    u32 size = 4;
    for (s32 i = 0; i < n; i++) {
        u32 rec = UE::arrays.get(c, ext) + 16 * (u32)i;
        s32 format = UA::format.get(c, rec);
        if (format == 0) continue;
        size += 4 + 8;
        if (u32 name = UA::name.get(c, rec)) size += strlen_g(c, addr_of::_rpUserDataExtStreamGetSize, name) + 1;
        s32 ne = UA::numElements.get(c, rec);
        if (format == 1 || format == 2) size += 4 * (u32)ne;
        if (format == 3) {
            for (s32 k = 0; k < ne; k++) {
                size += 4;
                if (u32 s = ld<u32>(c, UA::data.get(c, rec) + 4 * (u32)k))
                    size += strlen_g(c, addr_of::_rpUserDataExtStreamGetSize, s) + 1;
            }
        }
        preempt(c);
    }
    ret(c, size);
}

GAME_FUNC(_rpUserDataObjectStreamGetSize, 0x189DB0, SIZE_UNKNOWN) {
    enter(c, 0x189DB0);
    ret(c, call<u32>(c, addr_of::_rpUserDataObjectStreamGetSize, _rpUserDataExtStreamGetSize, arg(c, 0) + arg(c, 1)));
}

// Writes name length, name, format, element count and elements, the order in which read_array
// takes them back. Text lengths include the NUL, and a length of 0 stands for a missing string.
// The result is the stream, or 0 once a write fails or the format is not 1 to 3.
GAME_FUNC(_rpUserDataArrayStreamWrite, 0x1882F8, SIZE_UNKNOWN) {
    enter(c, 0x1882F8);
    u32 rec = arg(c, 0), stream = arg(c, 1);
    // The stream calls take the guest address of a value, so scalars pass through this one-word
    // stack slot.
    GuestFrame f(c, 4);
    u32 w = f.addr();
    auto put = [&](s32 v) {
        st<s32>(c, w, v);
        return call<u32>(c, addr_of::_rpUserDataArrayStreamWrite, RwStreamWriteInt32, stream, w, 4u) != 0;
    };
    u32 name = UA::name.get(c, rec);
    s32 nl = name ? (s32)strlen_g(c, addr_of::_rpUserDataArrayStreamWrite, name) + 1 : 0;
    if (!put(nl)) return ret(c, 0u);
    if (nl > 0 && call<u32>(c, addr_of::_rpUserDataArrayStreamWrite, RwStreamWrite, stream, name, (u32)nl) == 0)
        return ret(c, 0u);
    s32 format = UA::format.get(c, rec), n = UA::numElements.get(c, rec);
    if (!put(format) || !put(n)) return ret(c, 0u);
    u32 data = UA::data.get(c, rec);
    for (s32 i = 0; i < n; i++) {
        u32 el = data + 4 * (u32)i;
        if (format == 2) {
            if (call<u32>(c, addr_of::_rpUserDataArrayStreamWrite, RwStreamWriteReal, stream, el, 4u) == 0)
                return ret(c, 0u);
        } else if (format == 3) {
            u32 s = ld<u32>(c, el);
            s32 len = s ? (s32)strlen_g(c, addr_of::_rpUserDataArrayStreamWrite, s) + 1 : 0;
            if (!put(len)) return ret(c, 0u);
            if (len > 0 && call<u32>(c, addr_of::_rpUserDataArrayStreamWrite, RwStreamWrite, stream, s, (u32)len) == 0)
                return ret(c, 0u);
        } else if (format == 1) {
            if (call<u32>(c, addr_of::_rpUserDataArrayStreamWrite, RwStreamWriteInt32, stream, el, 4u) == 0)
                return ret(c, 0u);
        } else {
            return ret(c, 0u);
        }
        preempt(c);
    }
    // With no elements the loop above does not look at the format, so it is tested here as well.
    if (format < 1 || format > 3) return ret(c, 0u);
    ret(c, stream);
}

GAME_FUNC(_rpUserDataObjectStreamWrite, 0x189C40, SIZE_UNKNOWN) {
    enter(c, 0x189C40);
    u32 stream = arg(c, 0), ext = arg(c, 2) + arg(c, 3);
    s32 n = UE::numArrays.get(c, ext);
    if (n > 0) {
        s32 live = 0;
        // Counts with the same format test as the loop below, so the leading number equals the
        // arrays that follow. Free slots are dropped, which can shift indices on reading back:
        // with slot 1 of three free, the third array returns at index 1.
        for (s32 i = 0; i < n; i++)
            if (UA::format.get(c, UE::arrays.get(c, ext) + 16 * (u32)i) != 0) live++;
        GuestFrame f(c, 4);
        st<s32>(c, f.addr(), live);
        if (call<u32>(c, addr_of::_rpUserDataObjectStreamWrite, RwStreamWriteInt32, stream, f.addr(), 4u) != 0) {
            for (s32 i = 0; i < n; i++) {
                u32 rec = UE::arrays.get(c, ext) + 16 * (u32)i;
                if (UA::format.get(c, rec) != 0)
                    call(c, addr_of::_rpUserDataObjectStreamWrite, _rpUserDataArrayStreamWrite, rec, stream);
                preempt(c);
            }
        }
    }
    ret(c, stream);
}

// The reader is bounded by the chunk data's length: a name, string or
// element count that is negative or runs past what is left refuses the
// array; a failed array is cleared and the rest of the data skipped.
namespace {

// Reads from the stream while tracking how much of the chunk remains. A successful read lowers
// left, and what is left over at the end is the amount _rpUserDataObjectStreamRead skips.
struct Reader {
    EeCtx* c;
    u32 stream;
    u32 left;  // bytes of chunk data not yet read
    u32 word;  // a guest word for scalar reads
    bool i32(s32* v) {
        if (left < 4 || call<u32>(c, addr_of::_rpUserDataArrayStreamRead, RwStreamReadInt32, stream, word, 4u) == 0)
            return false;
        left -= 4;
        *v = ld<s32>(c, word);
        return true;
    }
    // RwStreamRead returns the number of bytes read, so its result has to equal n, and a length of
    // 0 makes no call. The typed readers report success with a nonzero result instead.
    bool bytes(u32 dst, u32 n, u32 fn) {
        if (n > left) return false;
        if (fn == addr_of::RwStreamRead) {
            if (n && call<u32>(c, addr_of::_rpUserDataArrayStreamRead, fn, stream, dst, n) != n) return false;
        } else if (call<u32>(c, addr_of::_rpUserDataArrayStreamRead, fn, stream, dst, n) == 0) {
            return false;
        }
        left -= n;
        return true;
    }
};

// A NUL-terminated copy of `n` stream bytes (0 on failure).
u32 read_text(EeCtx* c, Reader& r, s32 n) {
    if (n < 0 || (u32)n > r.left) return 0;
    // The text is not relied on to bring its own NUL: a length of 4 allocates 5 bytes, and byte 4
    // is set to 0 after the read.
    u32 s = rpw_alloc(c, addr_of::_rpUserDataArrayStreamRead, (u32)n + 1, TABLE_HINT);
    if (s == 0) return 0;
    if (!r.bytes(s, (u32)n, addr_of::RwStreamRead)) {
        rpw_free(c, addr_of::_rpUserDataArrayStreamRead, s);
        return 0;
    }
    st<u8>(c, s + (u32)n, 0);
    return s;
}

// Expects a zeroed record and stores each part as soon as it has it, so that after a false result
// clear_failed can find and free what was allocated up to then.
bool read_array(EeCtx* c, Reader& r, u32 rec) {
    s32 nl;
    if (!r.i32(&nl)) return false;
    if (nl > 0) {
        u32 name = read_text(c, r, nl);
        if (name == 0) return false;
        UA::name.set(c, rec, name);
    }
    s32 format, n;
    if (!r.i32(&format)) return false;
    UA::format.set(c, rec, format);
    if (!r.i32(&n)) return false;
    UA::numElements.set(c, rec, n);
    // Every element takes at least 4 bytes of the chunk.
    if (format < 1 || format > 3 || n < 0 || (u32)n > r.left / 4) return false;
    // Here n is at most left / 4, and left starts no higher than 0x7FFFFFFF, so 4 * n fits in 32
    // bits.
    u32 data = rpw_alloc(c, addr_of::_rpUserDataArrayStreamRead, (u32)(4 * (u64)n), TABLE_HINT);
    if (data == 0) return false;
    // Cleared before the record points at the block. If a later string cannot be read,
    // free_strings still goes over n elements and must find 0 in those not yet filled.
    call(c, addr_of::_rpUserDataArrayStreamRead, libc::memset, data, 0, 4 * (u32)n);
    UA::data.set(c, rec, data);
    for (s32 i = 0; i < n; i++) {
        u32 el = data + 4 * (u32)i;
        if (format == 3) {
            s32 len;
            if (!r.i32(&len)) return false;
            if (len > 0) {
                u32 s = read_text(c, r, len);
                if (s == 0) return false;
                st<u32>(c, el, s);
            }
        } else if (!r.bytes(el, 4, format == 2 ? addr_of::RwStreamReadReal : addr_of::RwStreamReadInt32)) {
            return false;
        }
        preempt(c);
    }
    return true;
}

void clear_failed(EeCtx* c, u32 rec) {
    if (u32 n = UA::name.get(c, rec)) rpw_free(c, addr_of::_rpUserDataArrayStreamRead, n);
    free_strings(c, addr_of::_rpUserDataArrayStreamRead, rec);
    if (u32 d = UA::data.get(c, rec)) rpw_free(c, addr_of::_rpUserDataArrayStreamRead, d);
    clear_record(c, rec);
}

}  // namespace

GAME_FUNC(_rpUserDataArrayStreamRead, 0x188068, SIZE_UNKNOWN) {
    enter(c, 0x188068);
    u32 rec = arg(c, 0), stream = arg(c, 1);
    GuestFrame f(c, 4);
    // Called on its own, the array is bounded only by the record's words.
    Reader r{c, stream, 0x7FFFFFFFu, f.addr()};
    // read_array and clear_failed take a nonzero address word for an allocation, so whatever the
    // caller's record held has to go first.
    clear_record(c, rec);
    if (!read_array(c, r, rec)) {
        clear_failed(c, rec);
        return ret(c, 0u);
    }
    ret(c, stream);
}

// Loads an object's arrays and returns the stream whether or not they could be read. When one
// array fails, those before it are kept, and it and the slots after it stay zeroed and therefore
// free.
GAME_FUNC(_rpUserDataObjectStreamRead, 0x189B80, SIZE_UNKNOWN) {
    enter(c, 0x189B80);
    u32 stream = arg(c, 0), length = arg(c, 1), ext = arg(c, 2) + arg(c, 3);
    GuestFrame f(c, 4);
    Reader r{c, stream, (s32)length < 0 ? 0u : length, f.addr()};
    s32 n;
    if (!r.i32(&n)) return ret(c, stream);
    UE::numArrays.set(c, ext, 0);
    UE::arrays.set(c, ext, 0);
    // Every array takes at least 12 bytes (name length, format, count).
    bool ok = n >= 0 && (u32)n <= r.left / 12;
    u32 table = 0;
    if (ok && n > 0) {
        // The bound above keeps n at or below 0x7FFFFFFF / 12, so 16 * n stays under 2^32. In a
        // 40-byte chunk, 36 bytes remain after the count, which allows at most 3 arrays.
        table = rpw_alloc(c, addr_of::_rpUserDataObjectStreamRead, (u32)(16 * (u64)n), TABLE_HINT);
        ok = table != 0;
    }
    if (ok && n > 0) {
        call(c, addr_of::_rpUserDataObjectStreamRead, libc::memset, table, 0, 16 * (u32)n);
        UE::numArrays.set(c, ext, n);
        UE::arrays.set(c, ext, table);
        for (s32 i = 0; i < n; i++) {
            u32 rec = table + 16 * (u32)i;
            if (!read_array(c, r, rec)) {
                clear_failed(c, rec);
                break;
            }
            preempt(c);
        }
    }
    // Moves past the unread part of the chunk, so that after a refused count or a failed array the
    // next reader does not start in the middle of this data.
    if (r.left && call<u32>(c, addr_of::_rpUserDataObjectStreamRead, RwStreamSkip, stream, r.left) == 0)
        return ret(c, stream);
    ret(c, stream);
}
