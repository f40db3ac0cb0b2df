// The placement table's operations over the editor image's fixture: the
// header's and the entries' defaults by their bits over a table full of
// other bytes, the removal and insertion of entries at both ends, an
// insertion undone by a removal, indexes outside the table and the empty
// menu command.
#include "support/game/haichi/haichi_fixture.h"

#include "game/haichi/panels/table_funcs.h"

#include <array>
#include <vector>

namespace {

// The fixture's layout, for this file's bodies: they run at their rows'
// fixture offsets in place of the fixture's fakes there.
HaichiLayout table_layout{};

using Bytes = std::vector<u8>;
using EntryBytes = std::array<u8, HaichiEntry::SIZE>;
constexpr u32 SIZE = HaichiTable::SIZE, HEADER = HaichiTable::HEADER;

void put16(u8* p, u32 off, u16 v) { p[off] = (u8)v, p[off + 1] = (u8)(v >> 8); }
void put32(u8* p, u32 off, u32 v) {
    for (u32 i = 0; i < 4; i++) p[off + i] = (u8)(v >> (8 * i));
}

// The header defaults over `h` (its bytes +22, +23 kept).
void header_defaults(u8* h) {
    put32(h, 0, 0x0043504E);  // "NPC"
    put32(h, 4, 0), put32(h, 8, 0), put32(h, 12, 0xAC34), put32(h, 16, 0);
    put16(h, 20, 0xFFFF);
    for (u32 k : {24u, 28u, 32u, 36u, 40u, 44u}) put32(h, k, k == 24 ? 0x461C4000 : k < 40 ? 0xC61C4000 : 0x469C4000);
    put32(h, 48, 0x100);
}
// The entry defaults over `e`; the bytes +10, +11, +16 to +19, +82, +83,
// +98, +99 and +134 on are kept.
EntryBytes entry_defaults(EntryBytes e) {
    u8* p = e.data();
    put32(p, 0, 1), put32(p, 4, 0x8000), put16(p, 8, 2);
    put32(p, 12, 0x3E99999A), put32(p, 20, 0x3F19999A);
    for (u32 k = 24; k < 60; k += 4) put32(p, k, 0);
    put32(p, 60, 0xFFFF0000);
    for (u32 k = 64; k < 82; k += 2) put16(p, k, 0xFFFF);
    put16(p, 84, 1);
    for (u32 k = 86; k < 98; k += 2) put16(p, k, 0xFFFF);
    for (u32 k = 100; k < 128; k += 4) put32(p, k, 0);
    put32(p, 128, 0xFFFFFFFF), put16(p, 132, 0);
    return e;
}

class PlacementTable : public HaichiFixture {
protected:
    u32 tbl = 0;
    void SetUp() override {
        HaichiFixture::SetUp();
        table_layout = L;
        for (const FuncTabEntry& e : dll_layout_entries(table_funcs<table_layout>))
            fake(overlay_fixture::BASE + e.addr, e.fn, e.name);
        tbl = at(L.haichitbl);
        // Every byte of the table and 256 bytes on either side different
        // from its neighbours and from every default.
        for (u32 i = 0; i < SIZE + 512; i++) st<u8>(c, tbl - 256 + i, (u8)(0x11 + (i * 37 + i / 172) % 200));
    }
    Bytes bytes(u32 a, u32 n) {
        Bytes b(n);
        for (u32 i = 0; i < n; i++) b[i] = ld<u8>(c, a + i);
        return b;
    }
    EntryBytes entry(u32 i) {
        EntryBytes e;
        for (u32 k = 0; k < e.size(); k++) e[k] = ld<u8>(c, HaichiTable::entry(tbl, i) + k);
        return e;
    }
    std::vector<EntryBytes> entries() {
        std::vector<EntryBytes> v;
        for (u32 i = 0; i < 256; i++) v.push_back(entry(i));
        return v;
    }
    void run(const Off& row, u32 a, s32 b = 0) { call(c, 0, at(row), a, b); }
};

TEST_F(PlacementTable, ResetsWriteTheDefaultsAndKeepTheUncoveredBytes) {
    Bytes before = bytes(tbl - 256, SIZE + 512);
    auto old = entries();
    run(L.clrhaichitbl, tbl);
    Bytes header = Bytes(before.begin() + 256, before.begin() + 256 + HEADER);
    header_defaults(header.data());
    EXPECT_EQ(bytes(tbl, HEADER), header);
    for (u32 i = 0; i < 256; i++) ASSERT_EQ(entry(i), entry_defaults(old[i])) << "entry " << i;
    EXPECT_EQ(HaichiEntry::radius1.get(c, HaichiTable::entry(tbl, 7)), 0.3f);
    // Nothing beside the table.
    EXPECT_EQ(bytes(tbl - 256, 256), Bytes(before.begin(), before.begin() + 256));
    EXPECT_EQ(bytes(tbl + SIZE, 256), Bytes(before.end() - 256, before.end()));

    // The header and entry resets alone write their own bytes only.
    for (u32 i = 0; i < SIZE; i++) st<u8>(c, tbl + i, (u8)(i * 13 + 5));
    before = bytes(tbl, SIZE);
    old = entries();
    run(L.clrhaichihdr, tbl);
    run(L.clrhaichientry, HaichiTable::entry(tbl, 3));
    Bytes want = before;
    header_defaults(want.data());
    EntryBytes e3 = entry_defaults(old[3]);
    std::copy(e3.begin(), e3.end(), want.begin() + HEADER + 3 * 172);
    EXPECT_EQ(bytes(tbl, SIZE), want);
}

TEST_F(PlacementTable, DeleteAndInsertMoveTheEntriesAroundTheIndex) {
    struct Case {
        bool insert;
        s32 index;
    };
    for (Case k : {Case{false, 0}, Case{false, 255}, Case{false, 100}, Case{true, 0}, Case{true, 255},
                   Case{true, 100}}) {
        SCOPED_TRACE((k.insert ? "insert at " : "delete at ") + std::to_string(k.index));
        Bytes header = bytes(tbl - 256, 256 + HEADER), after = bytes(tbl + SIZE, 256);
        auto m = entries();
        u32 i = (u32)k.index;
        if (k.insert) {
            for (u32 j = 255; j > i; j--) m[j] = m[j - 1];
            m[i] = entry_defaults(m[i]);  // the former entry's uncovered bytes stay
        } else {
            for (u32 j = i; j < 255; j++) m[j] = m[j + 1];
            m[255] = entry_defaults(m[255]);  // the former entry 255's uncovered bytes stay
        }
        run(k.insert ? L.inshaichientry : L.delhaichientry, tbl, k.index);
        auto got = entries();
        for (u32 j = 0; j < 256; j++) ASSERT_EQ(got[j], m[j]) << "entry " << j;
        EXPECT_EQ(bytes(tbl - 256, 256 + HEADER), header);
        EXPECT_EQ(bytes(tbl + SIZE, 256), after);
    }
}

TEST_F(PlacementTable, InsertThenDeleteRestoresTheEntriesBelowTheLast) {
    for (s32 i : {0, 17, 254, 255}) {
        SCOPED_TRACE(i);
        auto old = entries();
        run(L.inshaichientry, tbl, i);
        run(L.delhaichientry, tbl, i);
        auto got = entries();
        for (u32 j = 0; j < 255; j++) ASSERT_EQ(got[j], old[j]) << "entry " << j;
        EXPECT_EQ(got[255], entry_defaults(got[255]));
    }
}

TEST_F(PlacementTable, IndexesOutsideTheTableChangeNothing) {
    Bytes before = bytes(tbl - 256, SIZE + 512);
    for (s32 i : {-1, -32768, 256, 300, 32767}) {
        run(L.delhaichientry, tbl, i);
        run(L.inshaichientry, tbl, i);
        ASSERT_EQ(bytes(tbl - 256, SIZE + 512), before) << i;
    }
}

TEST_F(PlacementTable, TheEmptyCommandAnswersZero) {
    c->r[R_V0].d[0] = 0x1234;
    EXPECT_EQ(call<s32>(c, 0, at(L.haichinop)), 0);
}

}  // namespace
