// The label list and the reference centre over the editor image's fixture: a
// field task whose area lists terrain attribute blocks of reference
// triangles and other records, the label table's fixed rows and the label
// panel; the lookups are the editor's own, the map references fakes that
// resolve as the field code does.
#include "support/game/haichi/haichi_fixture.h"

#include "game/haichi/panels/table_funcs.h"

#include <limits>
#include <string>
#include <vector>

#include "game/fmap/field/field_records.h"

namespace {

// The fixture's layout, for this file's bodies: they run at their rows'
// fixture offsets in place of the fixture's fakes there.
HaichiLayout table_layout{};

constexpr u32 TASK_PTR = 0x121000, TASK_REC = 0x121010, FIELD_WORK = 0x121100;
constexpr u32 CHUNKS = 0x1C00000, CHUNK_STEP = 0x1000;  // chunks 0 to 15 of the loaded map
constexpr u32 AREA_CHUNK = 5, BLOCKS = 0x1D00000, TEXTS = 0x1A00000;
constexpr u32 NO_CHUNK = 0xFFFFFFFFu;
constexpr u32 FLT_MAX_BITS = 0x7F7FFFFF;

struct Tri {
    u16 number;
    float x[3] = {0, 0, 0}, z[3] = {0, 0, 0}, h = 0;
    u8 kind = 32;
};

u32 chunk(u32 n) { return CHUNKS + CHUNK_STEP * n; }

class LabelList : public HaichiFixture {
protected:
    u32 tbl = 0, panel = 0, deflabel = 0, three = 0, fixed = 0;
    void SetUp() override {
        HaichiFixture::SetUp();
        table_layout = L;
        for (const FuncTabEntry& e : dll_layout_entries(table_funcs<table_layout>))
            fake(overlay_fixture::BASE + e.addr, e.fn, e.name);
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), TASK_PTR);
        answer(L.FMAP_maddress, [](EeCtx* c) {
            s16 n = arg<s16>(c, 0);
            ret(c, n >= 0 && n < 16 ? chunk((u32)n) : NO_CHUNK);
        });
        answer(L.isnullref, [](EeCtx* c) { ret(c, arg(c, 0) == 0 ? 1 : 0); });
        answer(L.maddr2ptr, [](EeCtx* c) { ret(c, resolve(arg(c, 0))); });
        answer(L.nextmref, [](EeCtx* c) {
            u32 a = resolve(arg(c, 0));
            ret(c, a == 0 || a == NO_CHUNK ? 0u : ld<u32>(c, a + 8));
        });
        tbl = at(L.labeltbl);
        deflabel = at(L.defaultlabel);
        put_text(deflabel, "----");
        three = text_at("three");
        fixed = text_at("fixed");
        panel = at(L.labelpanel);
        reset();
    }
    // The field task on the area, the label table's rows and the panel.
    void reset() {
        st<u32>(c, TASK_PTR, TASK_REC);
        st<u32>(c, TASK_REC + 4, FIELD_WORK);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, (s32)(0x10000 | AREA_CHUNK));
        // The fixed rows: the title, then numbers 1000 to 1039, row 10 carrying 3.
        for (u32 i = 0; i < 41; i++) row(i, i == 10 ? three : fixed, (s16)(i == 10 ? 3 : 1000 + i));
        // Rows 41 to 59 hold a former map's labels.
        for (u32 i = 41; i < 60; i++) row(i, fixed, (s16)(500 + i));
        EditPanel::count.set(c, panel, (s16)59);
        EditPanel::cursor.set(c, panel, (s16)7);
    }
    static u32 resolve(u32 ref) {
        if (ref == 0 || ref > 0xFFFFF) return ref;
        s16 n = (s16)(ref & 0xFFFF);
        return n >= 0 && n < 16 ? chunk((u32)n) : NO_CHUNK;
    }
    u32 next_text = TEXTS;
    u32 text_at(const std::string& s) {
        u32 a = next_text;
        put_text(a, s);
        next_text += 32;
        return a;
    }
    void row(u32 i, u32 text, s16 n) {
        st<u32>(c, tbl + 8 * i, text);
        st<s16>(c, tbl + 8 * i + 4, n);
    }
    u32 row_text(u32 i) { return ld<u32>(c, tbl + 8 * i); }
    s16 row_number(u32 i) { return ld<s16>(c, tbl + 8 * i + 4); }
    // The area's blocks in list order: each a list of records, placed at
    // BLOCKS + 0x10000 k and chained by their references (`refs`, given or
    // the blocks' addresses).
    void area(const std::vector<std::vector<Tri>>& blocks, std::vector<u32> refs = {}) {
        if (refs.empty())
            for (u32 k = 0; k < blocks.size(); k++) refs.push_back(BLOCKS + 0x10000 * k);
        st<u32>(c, chunk(AREA_CHUNK) + 132, refs.empty() ? 0u : refs[0]);
        for (u32 k = 0; k < blocks.size(); k++) {
            u32 b = resolve(refs[k]);
            st<u32>(c, b + 8, k + 1 < refs.size() ? refs[k + 1] : 0u);
            st<u16>(c, b + 60, (u16)blocks[k].size());
            for (u32 j = 0; j < blocks[k].size(); j++) {
                const Tri& t = blocks[k][j];
                u32 r = b + 64 + 56 * j;
                st<u8>(c, r, t.kind);
                st<u16>(c, r + 2, t.number);
                for (u32 n = 0; n < 3; n++) st<float>(c, r + 12 + 8 * n, t.x[n]), st<float>(c, r + 16 + 8 * n, t.z[n]);
                st<float>(c, r + 36, t.h);
            }
        }
    }
    void make() { call(c, 0, at(L.makelabellist)); }
    s16 count() { return EditPanel::count.get(c, panel); }
    s16 cursor() { return EditPanel::cursor.get(c, panel); }
    std::vector<s16> numbers() {
        std::vector<s16> v;
        for (u32 i = 41; i < 60 && row_text(i); i++) v.push_back(row_number(i));
        return v;
    }
    void expect_map_rows_clear() {
        for (u32 i = 41; i < 60; i++) {
            EXPECT_EQ(row_text(i), 0u) << i;
            EXPECT_EQ(row_number(i), 0) << i;
        }
    }
    static constexpr u32 OUT = 0x1E00000;
    std::vector<u32> centre(s16 n) {
        for (u32 k = 0; k < 3; k++) st<u32>(c, OUT + 4 * k, 0xDEAD0000 + k);
        call(c, 0, at(L.calcmrefcenter), (s32)n, OUT, OUT + 4, OUT + 8);
        return {ld<u32>(c, OUT), ld<u32>(c, OUT + 4), ld<u32>(c, OUT + 8)};
    }
};

std::vector<u32> bits(float x, float y, float z) { return {float_bits(x), float_bits(y), float_bits(z)}; }

TEST_F(LabelList, EachNumberGetsARowInWalkOrder) {
    // Two blocks, the second reached by its chunk number; records of other
    // kinds are passed over.
    area({{{7}, {8, {}, {}, 0, 5}, {3}}, {{7}, {9}}}, {BLOCKS, 2});
    struct Case {
        s16 cursor, after;
    };
    for (Case k : {Case{50, 42}, Case{43, 42}, Case{42, 42}, Case{0, 0}}) {
        EditPanel::cursor.set(c, panel, k.cursor);
        make();
        EXPECT_EQ(numbers(), (std::vector<s16>{7, 3, 9}));
        EXPECT_EQ(row_text(41), deflabel);
        EXPECT_EQ(row_text(42), three);  // the fixed row's text
        EXPECT_EQ(row_text(43), deflabel);
        for (u32 i = 44; i < 60; i++) EXPECT_EQ(row_number(i), 0) << i;
        EXPECT_EQ(count(), 43);
        EXPECT_EQ(cursor(), k.after) << k.cursor;
    }
    area({});  // no reference triangle: the fixed rows alone
    EditPanel::cursor.set(c, panel, (s16)45);
    make();
    expect_map_rows_clear();
    EXPECT_EQ(count(), 40);
    EXPECT_EQ(cursor(), 39);
}

TEST_F(LabelList, TheLastRowTakesEveryNumberPastTheNineteenth) {
    // Twenty numbers; the nineteenth is one a fixed row carries, so the last
    // row keeps that row's text when the twentieth takes it over.
    std::vector<Tri> tris;
    for (u16 i = 0; i < 18; i++) tris.push_back({(u16)(200 + i)});
    tris.push_back({3});
    tris.push_back({300});
    area({tris});
    make();
    std::vector<s16> want;
    for (s16 i = 0; i < 18; i++) want.push_back((s16)(200 + i));
    want.push_back(300);
    EXPECT_EQ(numbers(), want);
    EXPECT_EQ(row_text(58), deflabel);
    EXPECT_EQ(row_text(59), three);
    EXPECT_EQ(count(), 59);
}

TEST_F(LabelList, NumbersFrom0x8000OnNeverFindTheirRow) {
    area({{{0x8000}, {0x8000}, {5}, {0x8000}}});
    make();
    EXPECT_EQ(numbers(), (std::vector<s16>{-32768, -32768, 5, -32768}));
    EXPECT_EQ(count(), 44);
}

TEST_F(LabelList, WithoutAnAreaTheRowsStayClearAndNothingElseChanges) {
    area({{{7, {1, 2, 3}, {4, 5, 6}, 7}}});
    struct Case {
        const char* what;
        void (*set)(EeCtx*);
    };
    for (Case k : {Case{"null area reference", [](EeCtx* c) { FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, 0); }},
                   Case{"no field task", [](EeCtx* c) { st<u32>(c, TASK_PTR, 0u); }},
                   // The area's chunk is not in the loaded map.
                   Case{"unknown area chunk", [](EeCtx* c) { FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, 0x30); }}}) {
        reset();
        k.set(c);
        make();
        expect_map_rows_clear();
        EXPECT_EQ(count(), 59) << k.what;
        EXPECT_EQ(cursor(), 7) << k.what;
        EXPECT_EQ(centre(7), (std::vector<u32>{0xDEAD0000, 0xDEAD0001, 0xDEAD0002})) << k.what;
    }
}

TEST_F(LabelList, ABlockThatResolvesToNoAddressHasNoRecords) {
    // The list's last reference names a chunk the map lacks; the bytes read
    // from beside address 0 would be a block of one reference triangle.
    area({{{7}}}, {BLOCKS});
    st<u32>(c, BLOCKS + 8, 0x20u);
    st<u16>(c, 59, 1);
    st<u8>(c, 63, 32);
    st<u16>(c, 65, 77);
    make();
    EXPECT_EQ(numbers(), (std::vector<s16>{7}));
}

TEST_F(LabelList, TheCentreAveragesTheCornersAndHeights) {
    const float big = 3.0e38f;
    Tri one{12, {0, 3, 6}, {0, 0, 9}, 2};
    struct Case {
        const char* what;
        std::vector<std::vector<Tri>> blocks;
        s16 number;
        std::vector<u32> want;
    };
    std::vector<u32> none{FLT_MAX_BITS, FLT_MAX_BITS, FLT_MAX_BITS};
    for (const Case& k : std::vector<Case>{
             {"one triangle", {{one, {13, {9, 9, 9}, {9, 9, 9}, 9}}}, 12, bits(3, 2, 3)},
             {"two in two blocks", {{{12, {0, 3, 6}, {0, 0, 9}, 1}}, {{12, {3, 3, 6}, {6, 6, 6}, 4}}}, 12,
              bits(3.5f, 2.5f, 4.5f)},
             {"another kind", {{{12, {9, 9, 9}, {9, 9, 9}, 9, 5}, one}}, 12, bits(3, 2, 3)},
             {"none matches", {{one}}, 13, none},
             {"an unsigned record number", {{{0xFFFF, {1, 1, 1}, {1, 1, 1}, 1}}}, -1, none},
             {"sums saturate", {{{4, {big, big, big}, {0, 0, 0}, big}, {4, {}, {}, big}}}, 4,
              bits(std::numeric_limits<float>::max() / 6.0f, std::numeric_limits<float>::max() / 2.0f, 0)},
         }) {
        area(k.blocks);
        EXPECT_EQ(centre(k.number), k.want) << k.what;
    }
}

}  // namespace
