// The panels' 2-D draw prims: at an open the panel's list fields and width
// are settled, its prim range is given out the first time and its prims are
// linked hidden; at a close they are hidden and unlinked again. The end
// test of a panel reads its state.
#include <atomic>

#include "game/haichi/editor/haichi_records.h"
#include "game/haichi/panels/toolkit_funcs.h"
#include "game/main/b3d/b3d.h"

namespace {

using P = EditPanel;
constexpr u32 KINDS = 5;
constexpr s32 MAX_ROWS = 0x8000;  // a row table without its end row is counted no further
constexpr s16 TEN_PRIMS = 10;     // the number entry panel: title, value field, eight digit cells
constexpr u16 QUAD_GOURAUD = 0x4004, DISPLAYED = 0x0001;
constexpr u8 TIMING = 3, PRIORITY = 253, BLEND = 1;

std::atomic<bool> range_reported{false};

// Whether prims first .. first + n - 1 lie among the panels' prims (none past 1830).
bool range_fits(s32 first, s32 n) { return n == 0 || (n > 0 && first >= 0 && first + n - 1 <= PANEL_PRIM_LAST); }

void report_range(u32 p, s32 first, s32 n) {
    if (range_reported.exchange(true)) return;
    rt_log("haichi", "panel %08X: its %d prims from %d run past prim %d; the panel gets no prims", p, n, first,
           PANEL_PRIM_LAST);
}

// Steps 7 and 8 of the open: the range, given out once, then its prims
// linked, hidden. A range that does not fit below the light-filter markers
// is given no prims (primcount 0) and is not given out.
void link_prims(EeCtx* c, const HaichiLayout& L, u32 self, u32 p) {
    s32 n = P::primcount.get(c, p), first = P::primfirst.get(c, p);
    if (first < 0) {
        u32 next_at = L.at(c, L.panelprimnext);
        s32 want = (s16)ld<u16>(c, next_at);
        if (range_fits(want, n)) {
            P::primfirst.set(c, p, (s16)want);
            st<u16>(c, next_at, (u16)(want + n));
            first = want;
        } else {
            report_range(p, want, n);
            P::primcount.set(c, p, (s16)0);
            return;
        }
    } else if (!range_fits(first, n)) {
        report_range(p, first, n);
        P::primcount.set(c, p, (s16)0);
        return;
    }
    for (s32 i = 0; i < n; i++) {
        s32 m = first + i;
        u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, m);
        if (prim != 0) {
            B3D2DPrim::layer.set(c, prim, TIMING);
            B3D2DPrim::priority.set(c, prim, PRIORITY);
            B3D2DPrim::flags.set(c, prim, QUAD_GOURAUD);
            B3D2DPrim::blend.set(c, prim, BLEND);
            B3D2DPrim::flags.set(c, prim, (u16)(B3D2DPrim::flags.get(c, prim) & ~DISPLAYED));
        }
        call(c, self, addr_of::B3D_Link2DDrawPrim, m);
        preempt(c);
    }
}

// makepanelprim from one of its prim count rules, with the panel in a0
// (a jump elsewhere continues with it there).
void prim_rule(EeCtx* c, const HaichiLayout& L, u32 entry) {
    u32 self = L.at(c, L.makepanelprim);
    u32 p = arg(c, 0);
    if (entry == L.label(c, L.makepanelprim_rows))
        P::primcount.set(c, p, (s16)(P::rows.get(c, p) + 1));
    else if (entry == L.label(c, L.makepanelprim_ten))
        P::primcount.set(c, p, TEN_PRIMS);
    else
        return jump(c, entry);
    link_prims(c, L, self, p);
}

}  // namespace

void panel_prim_report_reset() { range_reported = false; }

// (panel): settles count, rows, cursor, top and width, sets primcount by
// the kind's rule, gives the panel its range at the first open and links
// its prims, hidden.
void makepanelprim_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.makepanelprim);
    u32 p = arg(c, 0);
    u32 table = P::rowtable.get(c, p);
    if (P::count.get(c, p) < 0) {
        s32 n = 0;
        while (n < MAX_ROWS && PanelRow::text.get(c, table + PanelRow::SIZE * (u32)n) != 0) {
            n++;
            preempt(c);
        }
        P::count.set(c, p, (s16)(n - 1));
    }
    s16 count = P::count.get(c, p);
    if (P::rows.get(c, p) < 0) P::rows.set(c, p, count);
    s16 rows = P::rows.get(c, p);
    s16 last = (s16)(count - 1);
    s16 cursor = P::cursor.get(c, p);
    if (cursor >= last) cursor = last;
    if (cursor < 0) cursor = 0;
    P::cursor.set(c, p, cursor);
    s16 top = P::top.get(c, p);
    if (top > cursor) top = cursor;
    s16 limit = (s16)(count - (s16)(rows + 1));
    if (top > limit) top = limit;
    if (top < 0) top = 0;
    P::top.set(c, p, top);

    u32 k = (u32)P::kind.get(c, p) - 1;
    if (P::width.get(c, p) < 0) {
        if (k < KINDS) P::width.set(c, p, ld<s16>(c, L.at(c, L.kindwidths) + 2 * k));
        for (s32 i = 0; i < count; i++) {
            u32 text = PanelRow::text.get(c, table + PanelRow::SIZE * (u32)i);
            if (text == 0) break;
            s16 n = (s16)(call<u32>(c, self, libc::strlen, text) / 2);
            if (P::width.get(c, p) < n) P::width.set(c, p, n);
            preempt(c);
        }
    }
    if (k < KINDS) {
        c->r[R_A0].d[0] = sext32(p);
        return prim_rule(c, L, jump_word(c, L.at(c, L.kindprimrules), k));
    }
    link_prims(c, L, self, p);
}
void makepanelprim_rows_body(EeCtx* c, const HaichiLayout& L) { prim_rule(c, L, L.label(c, L.makepanelprim_rows)); }
void makepanelprim_ten_body(EeCtx* c, const HaichiLayout& L) { prim_rule(c, L, L.label(c, L.makepanelprim_ten)); }

// (panel): hides and unlinks the panel's prims; the panel keeps its range.
// A range that does not fit the panels' prims (the light-filter markers
// follow them) is left alone.
void freepanelprim_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.freepanelprim);
    u32 p = arg(c, 0);
    s32 n = P::primcount.get(c, p), first = P::primfirst.get(c, p);
    if (!range_fits(first, n)) return;
    for (s32 i = 0; i < n; i++) {
        s32 m = first + i;
        u32 prim = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, m);
        if (prim != 0) B3D2DPrim::flags.set(c, prim, (u16)(B3D2DPrim::flags.get(c, prim) & ~DISPLAYED));
        call(c, self, addr_of::B3D_UnLink2DDrawPrim, m);
        preempt(c);
    }
}

// (panel): 1 when the panel is closed (state 0, or a state outside 1 to 4), else 0.
void ispanelclosed_body(EeCtx* c, const HaichiLayout&) {
    s8 s = EditPanel::state.get(c, arg(c, 0));
    ret(c, s <= 0 || s >= 5 ? 1 : 0);
}

HAICHI_REGISTER(panel_prims, "the panels' prims", panel_prims_funcs);
