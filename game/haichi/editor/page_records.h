// What the editor's menu and page steps share: the per-map table's record,
// the fields of the camera, light and line prims they set, the main
// executable's functions they call by address, and small readers of the
// field task, the panels and the light filters.
#pragma once
#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "game/fmap/fmap.h"
#include "game/haichi/editor/haichi_layout.h"
#include "game/haichi/editor/haichi_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/game_pad.h"

// MapTblRecord: one record of the per-map table maptbl, 22 bytes. The key
// is the map-list index of its map; -1 ends the table, -2 marks a deleted
// record that searches pass over. The bytes +5, +9 and +17 belong to the
// text file alone.
struct MapTblRecord {
    static constexpr u32 SIZE = 22;
    static constexpr u32 CAPACITY = 1024;  // records of the table; a search ends on the last one
    static constexpr s16 END = -1, DELETED = -2;
    static constexpr Field<s16> key{0};
    static constexpr Field<u8> light1{2};  // [3] R, G, B of the map's first light
    static constexpr Field<u8> light2{6};  // [3] R, G, B of its second light
    static constexpr Field<s8> cammode{10};    // 0-2
    static constexpr Field<s8> camfactor{11};  // hundredths, 0-100
    static constexpr Field<u16> fogdist{12};   // 0-10000, 0 fog off
    static constexpr Field<u8> fogcolour{14};  // [3] R, G, B
    static constexpr Field<s16> area1{18};     // -1-1000
    static constexpr Field<s16> area2{20};
    // The values as the text file carries them: the ten bytes +2..+11 (the
    // last two written signed), the u16 +12 (fogdist), the four bytes
    // +14..+17 and the two s16 values +18 and +20.
    static constexpr Field<u8> bytes1{2};   // [10]
    static constexpr Field<u8> bytes2{14};  // [4]
    static constexpr u32 at(u32 table, u32 i) { return table + SIZE * i; }
};

// The camera slot fields the environment page sets besides B3DCamera's.
struct EnvCamera {
    static constexpr u16 FOG_ON = 0x0040;
    static constexpr Field<u32> mode{80};
    static constexpr Field<float> factor{88};
};

// The light-filter marker: a line prim from a filter's centre (its upper
// end) down to a point below it.
struct MarkerLine {
    static constexpr u32 RGBA0 = 24, RGBA1 = 28;
    static constexpr Field<float> x0{56}, x1{60}, y0{64}, y1{68}, z0{72}, z1{76};
};
constexpr u32 MARKER_TALL = 1832, MARKER_SHORT = 1831;  // the pool's last two prims

// The pad buttons the pages test.
constexpr u32 PAD_L2 = 0x0001, PAD_L1 = 0x0004, PAD_R1 = 0x0008, PAD_TRIANGLE = 0x0010, PAD_CIRCLE = 0x0020,
              PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080, PAD_L3 = 0x0200, PAD_R3 = 0x0400, PAD_START = 0x0800,
              PAD_RIGHT_KEY = 0x2000, PAD_LEFT_KEY = 0x8000;

// A panel's input word, tested for a button.
inline bool panel_has(EeCtx* c, u32 panel, u32 button) { return (EditPanel::padtrg.get(c, panel) & button) != 0; }
// The s16 value at +4 of row `n` of a row table.
inline s16 row_value(EeCtx* c, u32 rows, u32 n) { return PanelRow::number.get(c, rows + PanelRow::SIZE * n); }
inline void set_row_value(EeCtx* c, u32 rows, u32 n, s16 v) { PanelRow::number.set(c, rows + PanelRow::SIZE * n, v); }

// The panel toolkit's calls, under the editor's names for them: `deactivate`
// takes the input focus from a panel and dims it, `activate` gives it the
// focus.
inline void panel_open(EeCtx* c, const HaichiLayout& L, u32 self, u32 p) { haichi_call<void>(c, self, L, L.openpanel, p); }
inline void panel_close(EeCtx* c, const HaichiLayout& L, u32 self, u32 p) { haichi_call<void>(c, self, L, L.closepanel, p); }
inline void panel_deactivate(EeCtx* c, const HaichiLayout& L, u32 self, u32 p) {
    haichi_call<void>(c, self, L, L.deactivatepanel, p);
}
inline void panel_activate(EeCtx* c, const HaichiLayout& L, u32 self, u32 p) {
    haichi_call<void>(c, self, L, L.activatepanel, p);
}

// The field task's work, 0 when there is no field task.
inline u32 haichi_field_work(EeCtx* c, const HaichiLayout& L) {
    u32 rec = fmap_task_rec(c, L);
    return rec ? ld<u32>(c, rec + 4) : 0;
}
// The current area's record through the field task's work, 0 when there is
// no field task or the reference resolves to no record (0 or -1).
// The same through the field task's work w (not 0) the caller has read.
inline u32 haichi_area_of(EeCtx* c, const HaichiLayout& L, u32 self, u32 w) {
    u32 a = haichi_call<u32>(c, self, L, L.maddr2ptr, FMAP_TaskWork::areaHandle.get(c, w));
    return a == 0xFFFFFFFFu ? 0 : a;
}
inline u32 haichi_area(EeCtx* c, const HaichiLayout& L, u32 self) {
    u32 w = haichi_field_work(c, L);
    return w ? haichi_area_of(c, L, self, w) : 0;
}

// The map position value: the map panel's row of the edited map in the
// name table, minus one. The walk starts at row 1 (row 0 is the panel's
// title) and ends on the map's row or on the end row.
inline s16 haichi_map_position(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    s16 m = haichi_call<s16>(c, self, L, L.getidx2num, (s32)HaichiWork::curmapno.get(c, work));
    u32 names = ld<u32>(c, L.at(c, L.nametblptr));
    u32 j = 1;
    for (; PanelRow::text.get(c, names + PanelRow::SIZE * j) != 0; j++) {
        if (PanelRow::number.get(c, names + PanelRow::SIZE * j) == m) break;
        preempt(c);
    }
    return (s16)(j - 1);
}

// The light filters: the slot being edited, its filter-table row and its
// live parameter block (0 when the slot holds no filter).
constexpr u32 LF_SLOTS = LFilterFileRec::SLOTS, LF_SCREEN = 6;
inline u32 lf_slot(EeCtx* c, const HaichiLayout& L) { return ld<u32>(c, L.at(c, L.lfcurslot)); }
inline u32 lf_row(EeCtx* c, const HaichiLayout& L, u32 slot) { return L.at(c, L.lfiltertbl) + LFilterFileRec::SIZE * slot; }
inline u32 lf_live(EeCtx* c, const HaichiLayout& L, u32 self, u32 slot) {
    return haichi_call<u32>(c, self, L, L.lf_get_data, slot);
}
// The view values the placement keeps while it runs and puts back: the
// centre, the orbit angle, the distance, the height and the eye's x, y, z.
constexpr u32 LF_VIEW_KEPT = 9;
inline u32 lf_view_value(EeCtx* c, const HaichiLayout& L, u32 k) {
    if (k < 3) return L.at(c, L.lfviewcentre) + 4 * k;
    if (k == 3) return L.at(c, L.lfviewangle);
    if (k == 4) return L.at(c, L.lfviewdist);
    if (k == 5) return L.at(c, L.lfviewheight);
    return L.at(c, L.lfvieweye) + 4 * (k - 6);
}
// Copies a slot's live block into its filter-table row (nothing without a filter).
inline void lf_keep_live(EeCtx* c, const HaichiLayout& L, u32 self, u32 slot) {
    u32 b = lf_live(c, L, self, slot);
    if (b) call(c, self, libc::memcpy, lf_row(c, L, slot), b, LFilterFileRec::SIZE);
}
// Puts both markers on the centre of block b: the upper ends on the centre,
// the lower ends under it at the heights they were given.
[[gnu::always_inline]] inline void lf_markers_follow(EeCtx* c, u32 self, u32 b) {
    float x, y, z;
    {
        GuestRec r(c, b, 12);
        x = r.load<float>(0), y = r.load<float>(4), z = r.load<float>(8);
    }
    for (u32 n : {MARKER_TALL, MARKER_SHORT}) {
        GuestRec p(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n), 80);
        p.set(MarkerLine::x0, x);
        p.set(MarkerLine::z0, z);
        p.set(MarkerLine::x1, x);
        p.set(MarkerLine::z1, z);
        p.set(MarkerLine::y0, y);
    }
}
