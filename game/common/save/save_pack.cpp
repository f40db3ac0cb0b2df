// The save data's packing: selected fields of a memory area moved into and
// out of a dense bit stream as a descriptor table names them. An entry is
// an offset word and a type word; a list ends at the offset word -1. A
// plain field keeps the low bits of each of its elements, most significant
// first, filling each stream byte from its top bit down; a group repeats
// its member list at a fixed stride. The stream has no headers or markers:
// only the same table reads it back.
//
// The per-element steps (reading the kept bits, widening them, writing
// them) run in place inside the table walks, on a field's bits at once
// rather than one by one: the stream comes out bit for bit as the single-bit
// routines would leave it, and a whole save is packed in a fraction of a
// frame. The single-bit routines and the converters stay for their callers.
#include <string>

#include "game/common/save/save_layout.h"
#include "game/common/save/save_pack.h"
#include "game/common/save/save_records.h"
#include "game/main/core/sys_error.h"

namespace {
using W = CE_WorkF;

constexpr u32 LIST_END = 0xFFFFFFFFu;
constexpr u64 STREAM_BITS = (u64)CE_STREAM_BYTES * 8;

// The type word's fields.
bool is_group(u32 type) { return (type >> 31) != 0; }
u32 count_of(u32 type, bool group) { return (group ? (type >> 16) & 0x7FFF : (type >> 16) & 0x3FF) + 1; }
u32 size_of(u32 type, bool group) { return group ? type & 0xFFFF : ((type >> 10) & 3) + 1; }
u32 bits_of(u32 type) { return ((type >> 26) & 0x1F) + 1; }
u32 mode_of(u32 type) { return (type >> 12) & 3; }
u32 low_mask(u32 bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

// The widening of a read value by mode: unsigned; two's complement in
// `bits`; -1 for all ones; -1 for all ones and -2 for all ones but bit 0.
u32 widen(u32 mode, u32 v, u32 bits) {
    u32 ones = low_mask(bits);
    switch (mode) {
    case 1: return bits < 32 && (v >> (bits - 1)) & 1 ? v | ~ones : v;
    case 2: return v == ones ? 0xFFFFFFFFu : v;
    case 3: return v == ones ? 0xFFFFFFFFu : v == (ones & ~1u) ? 0xFFFFFFFEu : v;
    default: return v;
    }
}

// Writes the low `bits` bits of v at bit position `pos`, most significant first.
void put_bits(EeCtx* c, u32 stream, u32 pos, u32 v, u32 bits) {
    while (bits) {
        u32 byte = stream + (pos >> 3), room = 8 - (pos & 7), k = room < bits ? room : bits;
        u32 shift = room - k, mask = ((1u << k) - 1) << shift;
        u32 chunk = (v >> (bits - k)) & ((1u << k) - 1);
        st<u8>(c, byte, (ld<u8>(c, byte) & ~mask) | chunk << shift);
        pos += k, bits -= k;
    }
}
// Reads `bits` bits from bit position `pos`, most significant first.
u32 get_bits(EeCtx* c, u32 stream, u32 pos, u32 bits) {
    u32 v = 0;
    while (bits) {
        u32 room = 8 - (pos & 7), k = room < bits ? room : bits;
        u32 chunk = (ld<u8>(c, stream + (pos >> 3)) >> (room - k)) & ((1u << k) - 1);
        v = v << k | chunk;
        pos += k, bits -= k;
    }
    return v;
}

// A field that would carry the stream past the save's packed-data block is
// a table the block cannot hold.
void check_room(EeCtx* c, u64 bit, u64 n, u32 bits) {
    if (bit + n * bits > STREAM_BITS)
        sys_host_stop(c, "the save's descriptor table packs more than " + std::to_string(CE_STREAM_BYTES) + " bytes");
}
void check_member(EeCtx* c, u32 type) {
    if (is_group(type)) sys_host_stop(c, "the save's descriptor table has a group inside a group");
}

// One plain field at base + the work's offset, from the work's bit
// position: packed or unpacked, the work's offset and bit position stepped
// past it. An element of size 3 has no memory access: it packs zero bits
// and unpacks into nothing.
void pack_field(EeCtx* c, u32 base, u32 stream, u32 type, u32 work) {
    u32 n = count_of(type, false), s = size_of(type, false), b = bits_of(type);
    u32 off = W::offset.get(c, work), bit = W::bit.get(c, work);
    check_room(c, bit, n, b);
    for (u32 e = 0; e < n; e++, off += s, bit += b) {
        u32 a = base + off;
        u32 v = s == 1 ? (u32)ld<u8>(c, a) : s == 2 ? (u32)ld<u16>(c, a) : s == 4 ? ld<u32>(c, a) : 0;
        put_bits(c, stream, bit, v, b);
    }
    W::offset.set(c, work, off), W::bit.set(c, work, bit);
}
void unpack_field(EeCtx* c, u32 base, u32 stream, u32 type, u32 work) {
    u32 n = count_of(type, false), s = size_of(type, false), b = bits_of(type), mode = mode_of(type);
    u32 off = W::offset.get(c, work), bit = W::bit.get(c, work);
    check_room(c, bit, n, b);
    for (u32 e = 0; e < n; e++, off += s, bit += b) {
        u32 a = base + off, v = widen(mode, get_bits(c, stream, bit, b), b);
        if (s == 1) st<u8>(c, a, v);
        else if (s == 2) st<u16>(c, a, v);
        else if (s == 4) st<u32>(c, a, v);
    }
    W::offset.set(c, work, off), W::bit.set(c, work, bit);
}

using FieldStep = void (*)(EeCtx*, u32, u32, u32, u32);

// One repetition of a member list, from the work's entry index on; the
// index of the list's terminator.
template <FieldStep Step>
u32 members(EeCtx* c, u32 table, u32 base, u32 stream, u32 work) {
    for (u32 j = W::entry.get(c, work);; j += 2) {
        u32 off = ld<u32>(c, table + 4 * j);
        W::offset.set(c, work, off);
        if (off == LIST_END) return j;
        u32 type = ld<u32>(c, table + 4 * j + 4);
        check_member(c, type);
        Step(c, base, stream, type, work);
    }
}
// The top-level list: plain fields in place, a group's repetitions by
// `members_row` at base area + G + F + r x S, F being the first member's
// offset (which the members' own offsets count once more).
template <FieldStep Step>
void table_walk(EeCtx* c, const SaveLayout& L, u32 self, const Off& members_row, u32 table, u32 area, u32 stream,
                u32 work) {
    for (u32 i = 0;;) {
        W::entry.set(c, work, i);
        u32 off = ld<u32>(c, table + 4 * i);
        W::offset.set(c, work, off);
        if (off == LIST_END) return;
        u32 type = ld<u32>(c, table + 4 * i + 4);
        if (!is_group(type)) {
            Step(c, area, stream, type, work);
            i += 2;
            continue;
        }
        u32 reps = count_of(type, true), stride = size_of(type, true);
        W::entry.set(c, work, i + 2);
        u32 first = ld<u32>(c, table + 4 * i + 8), end = i + 2;
        for (u32 r = 0; r < reps; r++)
            end = call<u32>(c, self, L.at(c, members_row), table, area + off + first + r * stride, stream, work);
        i = end + 2;
    }
}

void clear_work(EeCtx* c, u32 work) {
    W::offset.set(c, work, 0), W::entry.set(c, work, 0), W::bit.set(c, work, 0);
}

// CE_CmpData(table, area, stream): the number of bits written.
void CE_CmpData_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.CE_CmpData), work = L.at(c, L.CE_Work);
    u32 table = arg(c, 0), area = arg(c, 1), stream = arg(c, 2);
    clear_work(c, work);
    call(c, self, L.at(c, L.CE_CmpTable), table, area, stream);
    ret(c, W::bit.get(c, work));
}
// CE_ExtData(table, stream, area).
void CE_ExtData_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.CE_ExtData), work = L.at(c, L.CE_Work);
    u32 table = arg(c, 0), stream = arg(c, 1), area = arg(c, 2);
    clear_work(c, work);
    call(c, self, L.at(c, L.CE_ExtTable), table, area, stream, work);
}
// CE_CmpTable(table, area, stream).
void CE_CmpTable_body(EeCtx* c, const SaveLayout& L) {
    table_walk<pack_field>(c, L, L.at(c, L.CE_CmpTable), L.CE_CmpMembers, arg(c, 0), arg(c, 1), arg(c, 2),
                           L.at(c, L.CE_Work));
}
// CE_ExtTable(table, area, stream, work).
void CE_ExtTable_body(EeCtx* c, const SaveLayout& L) {
    table_walk<unpack_field>(c, L, L.at(c, L.CE_ExtTable), L.CE_ExtMembers, arg(c, 0), arg(c, 1), arg(c, 2),
                             arg(c, 3));
}
// CE_CmpMembers / CE_ExtMembers(table, base, stream, work): the terminator's index.
void CE_CmpMembers_body(EeCtx* c, const SaveLayout&) {
    ret(c, members<pack_field>(c, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3)));
}
void CE_ExtMembers_body(EeCtx* c, const SaveLayout&) {
    ret(c, members<unpack_field>(c, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3)));
}
// CE_ExtField(base, stream, type, work).
void CE_ExtField_body(EeCtx* c, const SaveLayout&) { unpack_field(c, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3)); }

void CE_IsGroup_body(EeCtx* c, const SaveLayout&) { ret(c, is_group(arg(c, 0)) ? 1u : 0u); }
void CE_GetCount_body(EeCtx* c, const SaveLayout&) { ret(c, count_of(arg(c, 0), arg(c, 1) != 0)); }
void CE_GetSize_body(EeCtx* c, const SaveLayout&) { ret(c, size_of(arg(c, 0), arg(c, 1) != 0)); }
void CE_GetBits_body(EeCtx* c, const SaveLayout&) { ret(c, bits_of(arg(c, 0))); }
void CE_GetMode_body(EeCtx* c, const SaveLayout&) { ret(c, mode_of(arg(c, 0))); }

// CE_PutBit(stream, position, bit): 1 sets, 0 clears, anything else leaves it.
void CE_PutBit_body(EeCtx* c, const SaveLayout&) {
    u32 stream = arg(c, 0), pos = arg(c, 1), bit = arg(c, 2);
    if (bit > 1) return;
    u32 a = stream + (pos >> 3), mask = 0x80u >> (pos & 7);
    st<u8>(c, a, bit ? (u32)ld<u8>(c, a) | mask : (u32)ld<u8>(c, a) & ~mask);
}
void CE_GetBit_body(EeCtx* c, const SaveLayout&) {
    u32 pos = arg(c, 1);
    ret(c, (ld<u8>(c, arg(c, 0) + (pos >> 3)) >> (7 - (pos & 7))) & 1);
}
// CE_GetValue(stream, position, type): the element's kept bits, unsigned.
void CE_GetValue_body(EeCtx* c, const SaveLayout&) { ret(c, get_bits(c, arg(c, 0), arg(c, 1), bits_of(arg(c, 2)))); }
// CE_ConvValue(mode, value, bits): through the converters' table (the mode
// is two bits of a type word).
void CE_ConvValue_body(EeCtx* c, const SaveLayout& L) {
    u32 mode = arg(c, 0) & 3, value = arg(c, 1), bits = arg(c, 2);
    u32 conv = ld<u32>(c, L.at(c, L.CE_ConvTable) + 4 * mode);
    ret(c, call<u32>(c, L.at(c, L.CE_ConvValue), conv, value, bits));
}
// The converters (value, bits).
template <u32 Mode>
void conv_body(EeCtx* c, const SaveLayout&) {
    ret(c, widen(Mode, arg(c, 0), arg(c, 1)));
}

template <const SaveLayout& L>
constexpr LayoutFunc save_pack_funcs[] = {
    {&L.CE_CmpData, SIZE_UNKNOWN, layout_entry<L, CE_CmpData_body>},
    {&L.CE_ExtData, SIZE_UNKNOWN, layout_entry<L, CE_ExtData_body>},
    {&L.CE_CmpTable, SIZE_UNKNOWN, layout_entry<L, CE_CmpTable_body>},
    {&L.CE_CmpMembers, SIZE_UNKNOWN, layout_entry<L, CE_CmpMembers_body>},
    {&L.CE_ExtTable, SIZE_UNKNOWN, layout_entry<L, CE_ExtTable_body>},
    {&L.CE_ExtMembers, SIZE_UNKNOWN, layout_entry<L, CE_ExtMembers_body>},
    {&L.CE_ExtField, SIZE_UNKNOWN, layout_entry<L, CE_ExtField_body>},
    {&L.CE_IsGroup, SIZE_UNKNOWN, layout_entry<L, CE_IsGroup_body>},
    {&L.CE_GetCount, SIZE_UNKNOWN, layout_entry<L, CE_GetCount_body>},
    {&L.CE_GetSize, SIZE_UNKNOWN, layout_entry<L, CE_GetSize_body>},
    {&L.CE_GetBits, SIZE_UNKNOWN, layout_entry<L, CE_GetBits_body>},
    {&L.CE_GetMode, SIZE_UNKNOWN, layout_entry<L, CE_GetMode_body>},
    {&L.CE_PutBit, SIZE_UNKNOWN, layout_entry<L, CE_PutBit_body>},
    {&L.CE_GetBit, SIZE_UNKNOWN, layout_entry<L, CE_GetBit_body>},
    {&L.CE_GetValue, SIZE_UNKNOWN, layout_entry<L, CE_GetValue_body>},
    {&L.CE_ConvValue, SIZE_UNKNOWN, layout_entry<L, CE_ConvValue_body>},
    {&L.CE_ConvUnsigned, SIZE_UNKNOWN, layout_entry<L, conv_body<0>>},
    {&L.CE_ConvSigned, SIZE_UNKNOWN, layout_entry<L, conv_body<1>>},
    {&L.CE_ConvMinus1, SIZE_UNKNOWN, layout_entry<L, conv_body<2>>},
    {&L.CE_ConvMinus2, SIZE_UNKNOWN, layout_entry<L, conv_body<3>>},
};
}  // namespace

u64 ce_table_bits(EeCtx* c, u32 table) {
    u64 bits = 0;
    auto field = [&](u32 type, u64 times) {
        bits += times * count_of(type, false) * bits_of(type);
        check_room(c, 0, bits, 1);
    };
    for (u32 i = 0;;) {
        if (ld<u32>(c, table + 4 * i) == LIST_END) return bits;
        u32 type = ld<u32>(c, table + 4 * i + 4);
        if (!is_group(type)) {
            field(type, 1);
            i += 2;
            continue;
        }
        u32 j = i + 2;
        for (; ld<u32>(c, table + 4 * j) != LIST_END; j += 2) {
            u32 member = ld<u32>(c, table + 4 * j + 4);
            check_member(c, member);
            field(member, count_of(type, true));
        }
        i = j + 2;
    }
}

const LayoutFunc* const save_pack_fmap_funcs = save_pack_funcs<fmap_save>;
const int save_pack_fmap_count = (int)std::size(save_pack_funcs<fmap_save>);

SAVE_PACK_REGISTER(save_pack, "the save data's packing", save_pack_funcs);
