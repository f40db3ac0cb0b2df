// The map environment page: the editor task's modes 23 to 35. Fourteen
// values of the current map (the colours of its two lights, the camera's
// fog distance, fog colour, mode and factor, two values of the area) shown
// on the running map while they change, kept per map in maptbl and written
// to its text file.
//
// The page's rows: row 0 the record's position in maptbl, rows 1-14 the
// values, rows 15-17 the commands store, delete and light filters; the
// panel's cursor c stands on row c + 1.
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/page_records.h"

namespace {
using R = MapTblRecord;

constexpr s16 CURSOR_LAST = 16;  // the light-filter command

u32 page_rows(EeCtx* c, const HaichiLayout& L) { return L.at(c, L.envrows); }
s16 row(EeCtx* c, const HaichiLayout& L, u32 n) { return row_value(c, page_rows(c, L), n); }
u8 row_byte(EeCtx* c, const HaichiLayout& L, u32 n) { return (u8)row(c, L, n); }

// The record of the map being edited: the first record whose key is that
// map's index, or the end record when it has none. The search stops on the
// table's last record, which then serves as its end.
u32 record_search(EeCtx* c, const HaichiLayout& L, u32 work) {
    u32 table = L.at(c, L.maptbl);
    s16 map = HaichiWork::curmapno.get(c, work);
    u32 i = 0;
    for (; i < R::CAPACITY - 1; i++) {
        s16 key = R::key.get(c, R::at(table, i));
        if (key == R::END || key == map) break;
        preempt(c);
    }
    return i;
}
u32 record(EeCtx* c, const HaichiLayout& L, u32 i) { return R::at(L.at(c, L.maptbl), i); }
// The record the page was loaded from (the index within the table).
u32 page_record(EeCtx* c, const HaichiLayout& L) {
    u32 i = ld<u32>(c, L.at(c, L.envrecidx));
    return record(c, L, i < R::CAPACITY ? i : R::CAPACITY - 1);
}

// Rows 0-14 from record i (the bytes +5, +9 and +17 are not shown).
void load_rows(EeCtx* c, const HaichiLayout& L, u32 i) {
    u32 rows = page_rows(c, L), r = record(c, L, i);
    set_row_value(c, rows, 0, (s16)i);
    for (u32 k = 0; k < 3; k++) {
        set_row_value(c, rows, 1 + k, R::light1.get(c, r, k));
        set_row_value(c, rows, 4 + k, R::light2.get(c, r, k));
        set_row_value(c, rows, 10 + k, R::fogcolour.get(c, r, k));
    }
    set_row_value(c, rows, 7, R::cammode.get(c, r));
    set_row_value(c, rows, 8, (s16)R::fogdist.get(c, r));
    set_row_value(c, rows, 9, R::camfactor.get(c, r));
    set_row_value(c, rows, 13, R::area1.get(c, r));
    set_row_value(c, rows, 14, R::area2.get(c, r));
}

void set_light(EeCtx* c, const HaichiLayout& L, u32 self, s32 slot, u32 first_row) {
    u32 light = call<u32>(c, self, dll_main_calls.B3D_GetLight, slot);
    if (!light) return;
    for (u32 k = 0; k < 3; k++) st<u8>(c, light + B3DLight::color + k, row_byte(c, L, first_row + k));
}

// The page apply: the lights from rows 1-6, then the camera from rows 7-12;
// with `area_record` (mode 24) that record's area values go to the area in
// between.
void apply(EeCtx* c, const HaichiLayout& L, u32 self, u32 area_record = 0);

void set_area(EeCtx* c, const HaichiLayout& L, u32 self, s16 a, s16 b) {
    u32 area = haichi_area(c, L, self);
    if (!area) return;
    FMAP_AreaDir::zoomStart.set(c, area, fpu_cvt_s(a));
    FMAP_AreaDir::zoomPercent.set(c, area, fpu_cvt_s(b));
}

void apply(EeCtx* c, const HaichiLayout& L, u32 self, u32 area_record) {
    u32 w = haichi_field_work(c, L);
    if (!w) return;
    set_light(c, L, self, FMAP_TaskWork::lightSlot.get(c, w, 0), 1);
    set_light(c, L, self, FMAP_TaskWork::lightSlot.get(c, w, 1), 4);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, FMAP_TaskWork::cameraSlot.get(c, w));
    if (area_record) set_area(c, L, self, R::area1.get(c, area_record), R::area2.get(c, area_record));
    if (!cam) return;
    s16 mode = row(c, L, 7);
    if (mode >= 0 && mode <= 2) EnvCamera::mode.set(c, cam, (u32)mode);
    s16 fog = row(c, L, 8);
    B3DCamera::fogDistance.set(c, cam, fpu_cvt_s(fog));
    EnvCamera::factor.set(c, cam, dp_round((double)row(c, L, 9) / 100.0));
    for (u32 k = 0; k < 3; k++) st<u8>(c, cam + B3DCamera::fogColor + k, row_byte(c, L, 10 + k));
    u16 flags = B3DCamera::flags.get(c, cam);
    B3DCamera::flags.set(c, cam, (u16)(fog != 0 ? flags | EnvCamera::FOG_ON : flags & ~EnvCamera::FOG_ON));
}

// Store: the rows into the map's record, its key last. A map without a
// record takes the end record's place, unless that is the table's last
// record: the table would then have no end, and the store is refused.
bool store(EeCtx* c, const HaichiLayout& L, u32 work) {
    u32 i = record_search(c, L, work), r = record(c, L, i);
    s16 map = HaichiWork::curmapno.get(c, work);
    if (i == R::CAPACITY - 1 && R::key.get(c, r) != map) return false;
    for (u32 k = 0; k < 3; k++) {
        R::light1.set(c, r, k, row_byte(c, L, 1 + k));
        R::light2.set(c, r, k, row_byte(c, L, 4 + k));
        R::fogcolour.set(c, r, k, row_byte(c, L, 10 + k));
    }
    R::cammode.set(c, r, (s8)row(c, L, 7));
    R::fogdist.set(c, r, (u16)row(c, L, 8));
    R::camfactor.set(c, r, (s8)row(c, L, 9));
    R::area1.set(c, r, row(c, L, 13));
    R::area2.set(c, r, row(c, L, 14));
    R::key.set(c, r, map);
    return true;
}

// After a store or a delete: the table to its text file and back, and the
// page loaded again from what was read. When the file was not written the
// table is not read back, since the old file would undo the change: the
// table keeps it as edited, and the log says so (the page has no message
// line).
void rewrite_table(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    if (haichi_call<s32>(c, self, L, L.writemaptbltxt) == 1) haichi_call<void>(c, self, L, L.readmaptbltxt);
    else rt_log("haichi", "the map table did not reach its file: the editor keeps the change, the file the old table");
    panel_close(c, L, self, L.at(c, L.envpanel));
    HaichiWork::mode.set(c, work, 23);
}

// Value entry: the set-up presets the number from the cursor's row; the run
// keeps it within the kind's range, shows it and ends on Circle or Cross.
s16 cursor(EeCtx* c, const HaichiLayout& L) { return EditPanel::cursor.get(c, L.at(c, L.envpanel)); }

HaichiStep entry_setup(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u8 mode) {
    u32 vp = L.at(c, L.envvaluepanel);
    s16 cur = cursor(c, L);
    if (cur >= 0 && cur <= CURSOR_LAST) EditPanel::value.set(c, vp, row(c, L, (u32)cur + 1));
    panel_open(c, L, self, vp);
    HaichiWork::mode.set(c, work, (u8)(mode + 1));
    return HaichiStep::finish;
}

HaichiStep entry_run(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, s32 lo, s32 hi, bool area) {
    u32 vp = L.at(c, L.envvaluepanel);
    if (EditPanel::value.get(c, vp) > hi) EditPanel::value.set(c, vp, hi);
    if (EditPanel::value.get(c, vp) < lo) EditPanel::value.set(c, vp, lo);
    s16 cur = cursor(c, L);
    bool on_row = cur >= 0 && cur <= CURSOR_LAST;
    if (on_row) set_row_value(c, page_rows(c, L), (u32)cur + 1, (s16)EditPanel::value.get(c, vp));
    if (area) set_area(c, L, self, row(c, L, 13), row(c, L, 14));
    else apply(c, L, self);
    if (panel_has(c, vp, PAD_CROSS)) {
        panel_close(c, L, self, vp);
        HaichiWork::mode.set(c, work, 24);
    } else if (panel_has(c, vp, PAD_CIRCLE)) {
        if (area) {
            u32 r = page_record(c, L);
            R::area1.set(c, r, row(c, L, 13));
            R::area2.set(c, r, row(c, L, 14));
        }
        panel_close(c, L, self, vp);
        HaichiWork::mode.set(c, work, 24);
    }
    return HaichiStep::finish;
}
}  // namespace

// Mode 23, load the page: the map's record into the rows, then mode 24's
// actions in the same frame.
HaichiStep haichi_mode_23(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 i = record_search(c, L, work);
    st<u32>(c, L.at(c, L.envrecidx), i);
    load_rows(c, L, i);
    return haichi_mode_24(c, L, self, work);
}

// Mode 24, apply and show: the rows and the record's area values on the
// map, then the page with the input focus.
HaichiStep haichi_mode_24(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    apply(c, L, self, page_record(c, L));
    u32 page = L.at(c, L.envpanel);
    panel_open(c, L, self, page);
    panel_activate(c, L, self, page);
    HaichiWork::mode.set(c, work, 25);
    return HaichiStep::finish;
}

// Mode 25, the page's input. Circle acts on the cursor's line and ends the
// frame at once; Cross reloads the stored values and goes back to the top
// menu with its cursor on this page's row.
HaichiStep haichi_mode_25(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 page = L.at(c, L.envpanel);
    if (panel_has(c, page, PAD_CIRCLE)) {
        s16 cur = cursor(c, L);
        if (cur < 0 || cur > CURSOR_LAST) return HaichiStep::finish;
        panel_deactivate(c, L, self, page);
        // The line's word of the image's table is its code; the record's
        // line opens the colour entry, as the lines without an entry of
        // their own do.
        if (cur == 0) {
            HaichiWork::mode.set(c, work, 26);
            return HaichiStep::return_now;
        }
        return haichi_jump(c, L, self, work, haichi_table_word(c, L, L.envjumps, (u32)(cur - 1)));
    }
    if (panel_has(c, page, PAD_CROSS)) {
        u32 i = record_search(c, L, work);
        st<u32>(c, L.at(c, L.envrecidx), i);
        load_rows(c, L, i);
        apply(c, L, self);
        EditPanel::value.set(c, L.at(c, L.toppanel), 4);
        panel_close(c, L, self, page);
        HaichiWork::mode.set(c, work, 19);
    }
    return HaichiStep::finish;
}

HaichiStep haichi_env_store(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    if (store(c, L, work)) return haichi_env_rewrite(c, L, self, work);
    panel_close(c, L, self, L.at(c, L.envpanel));
    HaichiWork::mode.set(c, work, 23);
    return HaichiStep::return_now;
}

HaichiStep haichi_env_rewrite(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    rewrite_table(c, L, self, work);
    return HaichiStep::return_now;
}

HaichiStep haichi_env_delete(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 r = record(c, L, record_search(c, L, work));
    if (R::key.get(c, r) == HaichiWork::curmapno.get(c, work)) R::key.set(c, r, R::DELETED);
    return haichi_env_rewrite(c, L, self, work);
}

// The five value entries: colour bytes, the area values, the camera factor,
// the fog distance and the camera mode.
HaichiStep haichi_mode_26(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) { return entry_setup(c, L, self, work, 26); }
HaichiStep haichi_mode_27(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    return entry_run(c, L, self, work, 0, 255, false);
}
HaichiStep haichi_mode_28(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) { return entry_setup(c, L, self, work, 28); }
HaichiStep haichi_mode_29(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    return entry_run(c, L, self, work, -1, 1000, true);
}
HaichiStep haichi_mode_30(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) { return entry_setup(c, L, self, work, 30); }
HaichiStep haichi_mode_31(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    return entry_run(c, L, self, work, 0, 100, false);
}
HaichiStep haichi_mode_32(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) { return entry_setup(c, L, self, work, 32); }
HaichiStep haichi_mode_33(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    return entry_run(c, L, self, work, 0, 10000, false);
}
HaichiStep haichi_mode_34(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) { return entry_setup(c, L, self, work, 34); }
HaichiStep haichi_mode_35(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    return entry_run(c, L, self, work, 0, 2, false);
}
