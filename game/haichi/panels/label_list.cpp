// The label list and the reference centre: both walk the current area's
// terrain attribute blocks and read the reference triangles among their
// records (kind 32). makelabellist gives each label number the triangles
// carry a row of the label table's map part; calcmrefcenter averages the
// corners and heights of the triangles of one number.
#include "game/haichi/editor/page_records.h"
#include "game/haichi/panels/table_funcs.h"

namespace {

constexpr u32 AREA_BLOCKS = 132;   // area record: the first terrain attribute block
constexpr u32 BLOCK_COUNT = 60;    // block: u16 record count
constexpr u32 BLOCK_RECORDS = 64;  // block: the records, 56 bytes each
constexpr u32 RECORD = 56;
constexpr u8 REFERENCE = 32;       // record kind of a reference triangle

// A reference triangle: u8 kind, u16 label number, corner k's x at +12 + 8k
// and z at +16 + 8k, the height at +36.
struct RefRecord {
    static constexpr Field<u8> kind{0};
    static constexpr Field<u16> number{2};
    static constexpr Field<float> x{12}, z{16};  // corner k at + 8k
    static constexpr Field<float> height{36};
    static float corner_x(EeCtx* c, u32 r, u32 k) { return ld<float>(c, x.at(r) + 8 * k); }
    static float corner_z(EeCtx* c, u32 r, u32 k) { return ld<float>(c, z.at(r) + 8 * k); }
};

// The first terrain attribute block's reference of the current area; false
// when there is no area. There is none without a field task, when the
// field work's area reference is null, and when the area's chunk is not in
// the loaded map (its chunk table holds -1): the records would otherwise be
// read from beside address 0.
bool area_blocks(EeCtx* c, const HaichiLayout& L, u32 self, u32& head) {
    u32 w = haichi_field_work(c, L);
    if (!w) return false;
    u32 ref = (u32)FMAP_TaskWork::areaHandle.get(c, w);
    if (haichi_call(c, self, L, L.isnullref, ref) != 0) return false;
    u32 area = haichi_call<u32>(c, self, L, L.FMAP_maddress, (s32)(s16)(ref & 0xFFFF));
    if (area == 0 || area == 0xFFFFFFFFu) return false;
    head = ld<u32>(c, area + AREA_BLOCKS);
    return true;
}

// Visits every record of every terrain attribute block of the current area
// in list order; false when there is no area. A block whose reference
// resolves to no address has no records.
template <class Visit>
bool walk_records(EeCtx* c, const HaichiLayout& L, u32 self, Visit visit) {
    u32 ref = 0;
    if (!area_blocks(c, L, self, ref)) return false;
    while (haichi_call(c, self, L, L.isnullref, ref) == 0) {
        u32 block = haichi_call<u32>(c, self, L, L.maddr2ptr, ref);
        if (block != 0 && block != 0xFFFFFFFFu) {
            u32 n = ld<u16>(c, block + BLOCK_COUNT);
            for (u32 j = 0; j < n; j++) {
                visit(block + BLOCK_RECORDS + RECORD * j);
                preempt(c);
            }
        }
        ref = haichi_call<u32>(c, self, L, L.nextmref, ref);
        preempt(c);
    }
    return true;
}

}  // namespace

// Clears rows 41 to 59 of labeltbl and gives each number the area's
// reference triangles carry one of them, in the order first met; row 59
// takes every number past the nineteenth, so it holds the last one met. The
// label panel's count becomes the last filled row and its cursor stays
// inside the list. Without an area the rows stay clear and the panel keeps
// its count and cursor.
void makelabellist_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.makelabellist);
    u32 tbl = L.at(c, L.labeltbl);
    for (u32 k = LabelTbl::FIRST_MAP_ROW; k <= LabelTbl::LAST_ROW; k++) {
        PanelRow::text.set(c, LabelTbl::row(tbl, k), 0u);
        PanelRow::number.set(c, LabelTbl::row(tbl, k), (s16)0);
    }
    bool area = walk_records(c, L, self, [&](u32 r) {
        if (RefRecord::kind.get(c, r) != REFERENCE) return;
        // The record's number is unsigned, the rows' signed: a number from
        // 0x8000 on never finds its row again.
        u16 n = RefRecord::number.get(c, r);
        u32 k = LabelTbl::FIRST_MAP_ROW;
        for (; k < LabelTbl::LAST_ROW; k++) {
            u32 row = LabelTbl::row(tbl, k);
            if (PanelRow::text.get(c, row) == 0 || (s32)PanelRow::number.get(c, row) == (s32)n) break;
        }
        u32 row = LabelTbl::row(tbl, k);
        // The number goes in first, so the lookup ends on this row at the
        // latest: a fixed row's text for a number the editor knows, the
        // default text for a new row, and row 59's own text when it is reused.
        PanelRow::number.set(c, row, (s16)n);
        PanelRow::text.set(c, row, haichi_call<u32>(c, self, L, L.getnum2label, (s32)(s16)n));
    });
    if (!area) return;
    u32 k = LabelTbl::FIRST_MAP_ROW;
    while (k < LabelTbl::ROWS && PanelRow::text.get(c, LabelTbl::row(tbl, k)) != 0) k++;
    u32 panel = L.at(c, L.labelpanel);
    s16 count = (s16)(k - 1);
    EditPanel::count.set(c, panel, count);
    if (EditPanel::cursor.get(c, panel) >= count) EditPanel::cursor.set(c, panel, (s16)(count - 1));
}

// (number, &x, &y, &z): the mean of the corners' x and z and of the heights
// of the area's reference triangles carrying the number, in single
// precision; with none the divisions by zero give the largest float. Without
// an area nothing is written.
void calcmrefcenter_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.calcmrefcenter);
    s32 want = arg<s16>(c, 0);
    u32 px = arg(c, 1), py = arg(c, 2), pz = arg(c, 3);
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    s32 count = 0;
    bool area = walk_records(c, L, self, [&](u32 r) {
        if (RefRecord::kind.get(c, r) != REFERENCE || (s32)RefRecord::number.get(c, r) != want) return;
        for (u32 k = 0; k < 3; k++) sx = fpu_add(sx, RefRecord::corner_x(c, r, k));
        sy = fpu_add(sy, RefRecord::height.get(c, r));
        for (u32 k = 0; k < 3; k++) sz = fpu_add(sz, RefRecord::corner_z(c, r, k));
        count = add32(count, 1);
    });
    if (!area) return;
    float n = fpu_cvt_s(count);
    float corners = fpu_mul(n, 3.0f);
    st<float>(c, px, fpu_div(sx, corners));
    st<float>(c, py, fpu_div(sy, n));
    st<float>(c, pz, fpu_div(sz, corners));
}
