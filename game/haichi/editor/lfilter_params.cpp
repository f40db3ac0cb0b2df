// The light-filter parameter pages and byte entry: the editor task's modes
// 48, 49, 50 (a placed filter's page) and 53, 54, 55 (the screen filter's).
// A row's Circle opens the entry of its byte, which goes into the live
// filter every frame; the placed filter's last row moves the page to the
// next filter in use. The filter table takes the live block when the page
// is left with Cross or moves on.
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/page_records.h"

namespace {
using LFR = LFilterFileRec;

constexpr s16 NEXT_ROW = 16, LAST_ROW = 16;

// The byte of the parameter block each page row enters, -1 for a row
// without one. The placed page's rows 6-13 are the two colours, 14 the flag,
// 15 the kind; the screen page lists the block's third colour before its
// second.
constexpr s8 PLACED_BYTE[LAST_ROW + 1] = {-1, -1, -1, -1, -1, -1, 24, 25, 26, 27, 28, 29, 30, 31, 33, 32, -1};
constexpr s8 SCREEN_BYTE[LAST_ROW + 1] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11, 33};

bool page_row(s16 r) { return r >= 0 && r <= LAST_ROW; }
s16 page_cursor(EeCtx* c, const HaichiLayout& L, const Off& panel) {
    return (s16)EditPanel::value.get(c, L.at(c, panel));
}

// The entry's set-up: its setting by the row, its number from the row.
void open_entry(EeCtx* c, const HaichiLayout& L, u32 self, const Off& settings, u32 t, const Off& rows, s16 r,
                const Off& entry) {
    u32 vp = L.at(c, entry);
    st<u32>(c, L.at(c, L.lfentrysetting), ld<u32>(c, L.at(c, settings) + 4 * t));
    if (page_row(r)) EditPanel::value.set(c, vp, row_value(c, L.at(c, rows), (u32)r + 1));
    panel_open(c, L, self, vp);
}

// The entry's frame: the number within 0..top, into the row and the row's
// byte of the live block, the block into the filter; Circle or Cross ends it
// with the page taking the focus back.
void run_entry(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, s16 r, s32 top, const Off& rows, const s8* bytes,
               const Off& entry, const Off& page, u8 back) {
    u32 vp = L.at(c, entry), s = lf_slot(c, L);
    s32 v = EditPanel::value.get(c, vp);
    if (v < 0) EditPanel::value.set(c, vp, 0);
    else if (v > top) EditPanel::value.set(c, vp, top);
    v = EditPanel::value.get(c, vp);
    if (page_row(r)) set_row_value(c, L.at(c, rows), (u32)r + 1, (s16)v);
    u32 b = lf_live(c, L, self, s);
    if (b) {
        if (page_row(r) && bytes[r] >= 0) st<u8>(c, b + (u32)bytes[r], (u8)v);
        haichi_call<void>(c, self, L, L.lf_set_data, b, s);
    }
    if (panel_has(c, vp, PAD_CIRCLE | PAD_CROSS)) {
        panel_close(c, L, self, vp);
        panel_activate(c, L, self, L.at(c, page));
        HaichiWork::mode.set(c, work, back);
    }
}

// The next filter in use after slot s: k runs from s + 1, 7 taken as slot
// 0, and the search stops when it comes back to s, after at most seven
// tries. Its slot, or -1.
s32 next_filter(u32 mask, u32 s) {
    u32 k = s + 1;
    for (u32 tries = 0; tries < LF_SLOTS; tries++, k++) {
        if (k == s) return -1;
        k %= LF_SLOTS;
        if (mask & (1u << k)) return (s32)k;
    }
    return -1;
}

void view(EeCtx* c, const HaichiLayout& L, u32 self) { haichi_call<void>(c, self, L, L.viewlfilter); }
void screen_values(EeCtx* c, const HaichiLayout& L, u32 self) { haichi_call<void>(c, self, L, L.getlfilterparam); }
}  // namespace

// Mode 48, the placed filter's page.
HaichiStep haichi_mode_48(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 page = L.at(c, L.lfpagepanel), s = lf_slot(c, L);
    if (s >= LF_SLOTS) return HaichiStep::finish;
    s16 r = page_cursor(c, L, L.lfpagepanel);
    if (panel_has(c, page, PAD_CIRCLE)) {
        if (r == NEXT_ROW) {
            s32 k = next_filter(ld<u32>(c, L.at(c, L.lfiltermask)), s);
            if (k >= 0) {
                lf_keep_live(c, L, self, s);
                EditPanel::value.set(c, L.at(c, L.lflistpanel), (s16)k);
                st<s32>(c, L.at(c, L.lfcurslot), k);
                if (u32 b = lf_live(c, L, self, (u32)k)) lf_markers_follow(c, self, b);
            }
        } else if (r >= 6 && r <= 15) {
            panel_deactivate(c, L, self, page);
            HaichiWork::mode.set(c, work, 49);
        }
    } else if (panel_has(c, page, PAD_CROSS)) {
        EditPanel::padtrg.set(c, page, EditPanel::padtrg.get(c, page) & ~PAD_CROSS);
        panel_deactivate(c, L, self, page);
        HaichiWork::mode.set(c, work, 47);
    }
    view(c, L, self);
    return HaichiStep::finish;
}

// Mode 49, open the byte entry of the placed filter's row.
HaichiStep haichi_mode_49(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    s16 r = page_cursor(c, L, L.lfpagepanel);
    u32 t = r == 14 ? 1 : r == 15 ? 2 : 0;
    open_entry(c, L, self, L.lfpagesettings, t, L.lfpagerows, r, L.lfvaluepanel);
    HaichiWork::mode.set(c, work, 50);
    view(c, L, self);
    return HaichiStep::finish;
}

// Mode 50, the placed filter's byte entry: colours 0-255, the flag and the
// kind 0-1.
// A colour, flag or kind row's word of the image's table is its entry; the
// other rows run the entry without a byte.
HaichiStep haichi_mode_50(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    s16 r = page_cursor(c, L, L.lfpagepanel);
    if (r >= 6 && r <= 15) return haichi_jump(c, L, self, work, haichi_table_word(c, L, L.placedjumps, (u32)(r - 6)));
    return haichi_lfilter_placed_entry(c, L, self, work, r);
}

HaichiStep haichi_lfilter_placed_entry(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, s16 r) {
    if (lf_slot(c, L) >= LF_SLOTS) return HaichiStep::finish;
    run_entry(c, L, self, work, r, r >= 14 ? 1 : 255, L.lfpagerows, PLACED_BYTE, L.lfvaluepanel, L.lfpagepanel, 48);
    view(c, L, self);
    return HaichiStep::finish;
}

// Mode 53, the screen filter's page; Cross keeps the live block as the
// working copy and returns to the light-filter list.
HaichiStep haichi_mode_53(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 page = L.at(c, L.lfscreenpanel), s = lf_slot(c, L);
    if (s >= LF_SLOTS) return HaichiStep::finish;
    if (panel_has(c, page, PAD_CIRCLE)) {
        panel_deactivate(c, L, self, page);
        HaichiWork::mode.set(c, work, 54);
    } else if (panel_has(c, page, PAD_CROSS)) {
        lf_keep_live(c, L, self, s);
        panel_close(c, L, self, page);
        u32 env = L.at(c, L.envpanel);
        panel_open(c, L, self, env);
        panel_deactivate(c, L, self, env);
        HaichiWork::mode.set(c, work, 44);
    }
    screen_values(c, L, self);
    return HaichiStep::finish;
}

// Mode 54, open the byte entry of the screen filter's row.
HaichiStep haichi_mode_54(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    s16 r = page_cursor(c, L, L.lfscreenpanel);
    open_entry(c, L, self, L.lfscreensettings, r == 16 ? 1 : 0, L.screenpagerows, r, L.lfscreenvaluepanel);
    HaichiWork::mode.set(c, work, 55);
    screen_values(c, L, self);
    return HaichiStep::finish;
}

// Mode 55, the screen filter's byte entry: colours 0-255, the flag 0-1.
// A colour row's word of the image's table is its entry; the flag's row
// and the rows outside the page run the entry by their row.
HaichiStep haichi_mode_55(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    s16 r = page_cursor(c, L, L.lfscreenpanel);
    if (r >= 0 && r <= 15) return haichi_jump(c, L, self, work, haichi_table_word(c, L, L.screenjumps, (u32)r));
    return haichi_lfilter_screen_entry(c, L, self, work, r);
}

HaichiStep haichi_lfilter_screen_entry(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, s16 r) {
    if (lf_slot(c, L) >= LF_SLOTS) return HaichiStep::finish;
    run_entry(c, L, self, work, r, r == 16 ? 1 : 255, L.screenpagerows, SCREEN_BYTE, L.lfscreenvaluepanel,
              L.lfscreenpanel, 53);
    screen_values(c, L, self);
    return HaichiStep::finish;
}
