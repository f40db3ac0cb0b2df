// The cockpit's monitor windows: opening, closing and polling a window, and
// its animated frame of four line trails that run clockwise round the
// window's rectangle, each a bright head with a fading tail.
#include "game/fmap/map_screens/cockpit_task.h"
#include "game/main/b3d/b3d.h"

namespace {
using W = CPT_TaskWork;
using R = CPT_SlotRec;
using P = CPT_MonitorPanel;
using Prim = B3D2DPrim;
using Line = B3D2DLine;

// The view entries of the monitor windows, the window's size, the first
// prim of the panels, the layer of a trail's part outside the window and
// the first speed of a fly-in.
constexpr u32 MONITOR_FIRST = 3, MONITOR_LAST = 7, POSITIONS = 9;
constexpr u8 POS_CODE_FIRST = 13, POS_CODE_ENTRY7 = 17;
constexpr s32 WINDOW_W = 174, WINDOW_H = 148;
constexpr u32 PANEL_PRIMS = 634;
constexpr u8 OUTSIDE_LAYER = 3;
constexpr u8 FLY_IN_SPEED = 130, OPEN_SPEED = 2, SPEED_STEP = 16;
constexpr s32 FLY_IN_OFF = 256;
constexpr u16 LINE_FLAGS = 0x8984;
constexpr u8 SORT_BY_PRIORITY = 3;
constexpr float LINE_Z = 65535.0f;

constexpr u32 PANELS = 4;
u32 panel_of(u32 rec, u32 k) { return rec + R::panels + P::SIZE * k; }

// The first monitor entry that shows the slot, -1 for none.
s32 monitor_entry(EeCtx* c, u32 work, s32 slot) {
    for (u32 e = MONITOR_FIRST; e <= MONITOR_LAST; e++)
        if (W::viewTbl.get(c, work, e) == (u8)slot) return (s32)e;
    return -1;
}

void CPT_OpenMonitor_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_OpenMonitor);
    s32 slot = arg<s32>(c, 0), position = arg<s32>(c, 1), animate = arg<s32>(c, 2);
    u32 rec = cpt_open_slot_rec(c, L, slot);
    if (!rec) return;
    u32 work = cpt_task_work(c, L);
    // The window's tables have nine positions, and there are five monitor
    // entries: a window that has no place is not opened.
    if (position < 0 || (u32)position >= POSITIONS) {
        rt_log("fmap", "the monitor of cockpit slot %d asks for position %d, outside 0..8; not opened", slot, position);
        return;
    }
    u8 code = (u8)(position + POS_CODE_FIRST);
    s32 entry = -1;
    if (code == POS_CODE_ENTRY7) {
        entry = (s32)MONITOR_LAST;
    } else {
        for (u32 e = MONITOR_FIRST; e <= MONITOR_LAST && entry < 0; e++)
            if (W::viewTbl.get(c, work, e) == W::VIEW_FREE) entry = (s32)e;
    }
    if (entry < 0) {
        rt_log("fmap", "the monitor of cockpit slot %d at position %d finds no free monitor entry; not opened", slot,
               position);
        return;
    }
    R::viewPos.set(c, rec, code);
    R::state.set(c, rec, R::MON_SETUP);
    W::viewTbl.set(c, work, (u32)entry, (u8)slot);
    R::fadeStep.set(c, rec, animate ? 0 : 8);
    u16 layer = (u16)ld<u32>(c, L.at(c, L.CPT_PanelLayerTbl) + 4 * (u32)entry);
    for (u32 k = 0; k < PANELS; k++) {
        u32 p = panel_of(rec, k);
        P::state.set(c, p, P::ST_SET_UP);
        P::layer.set(c, p, layer);
        P::animate.set(c, p, (u8)animate);
        P::color.set(c, p, ld<u8>(c, L.at(c, L.CPT_PanelColorTbl) + k));
        P::prim.set(c, p, (u16)(PANEL_PRIMS + 16 * (u32)slot + 4 * k));
        P::alpha.set(c, p, 255);
        P::edge.set(c, p, ld<u8>(c, L.at(c, L.CPT_PanelEdgeTbl) + k));
        call(c, self, L.at(c, L.CPT_SetMonitorPanelRect), p, position);
    }
}

void CPT_SetMonitorPanelRect_body(EeCtx* c, const MapScreenLayout& L) {
    u32 p = arg(c, 0);
    s32 position = arg<s32>(c, 1);
    u16 left = ld<u16>(c, L.at(c, L.CPT_MonitorXTbl) + 2 * (u32)position);
    u16 top = ld<u16>(c, L.at(c, L.CPT_MonitorYTbl) + 2 * (u32)position);
    P::left.set(c, p, (s16)left);
    P::top.set(c, p, (s16)top);
    P::right.set(c, p, (s16)(left + WINDOW_W));
    P::bottom.set(c, p, (s16)(top + WINDOW_H));
}

void CPT_CloseMonitor_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_CloseMonitor);
    s32 slot = arg<s32>(c, 0), animate = arg<s32>(c, 1);
    u32 rec = cpt_open_slot_rec(c, L, slot);
    if (!rec) return;
    u32 work = cpt_task_work(c, L);
    s32 entry = monitor_entry(c, work, slot);
    // Not yet run by the cockpit task: nothing was made, only the entry goes.
    if (R::state.get(c, rec) == R::MON_SETUP) {
        if (entry >= 0) W::viewTbl.set(c, work, (u32)entry, W::VIEW_FREE);
        return;
    }
    // The entry stays until the cockpit task has closed the window.
    if (entry >= 0) {
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, ld<u32>(c, L.at(c, L.CPT_MainCameraTbl) + 4 * (u32)entry));
        B3DCamera::flags.set(c, cam, (u16)(B3DCamera::flags.get(c, cam) & 0xFFFE));
    }
    R::state.set(c, rec, R::MON_CLOSING);
    for (u32 k = 0; k < PANELS; k++) call(c, self, L.at(c, L.CPT_CloseMonitorPanel), panel_of(rec, k), animate);
    if (animate == 0) R::fadeStep.set(c, rec, 0);
}

void CPT_CloseMonitorPanel_body(EeCtx* c, const MapScreenLayout&) {
    u32 p = arg(c, 0);
    u8 animate = arg<u8>(c, 1);
    P::animate.set(c, p, animate);
    P::state.set(c, p, animate ? P::ST_FADING : P::ST_REMOVING);
}

// 1 while the slot's window is being set up, opening or closing; 0 once it
// is open, and for a slot that shows no window.
void CPT_GetMonitorStat_body(EeCtx* c, const MapScreenLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 rec = cpt_open_slot_rec(c, L, slot);
    if (!rec || monitor_entry(c, cpt_task_work(c, L), slot) < 0) return ret(c, 0);
    ret(c, R::state.get(c, rec) != R::MON_OPEN ? 1 : 0);
}

// Where the head starts: outside the corner it flies to (animated), or on
// its corner.
void place_head(EeCtx* c, u32 p, bool fly_in, s32 off) {
    s32 l = P::left.get(c, p), t = P::top.get(c, p), r = P::right.get(c, p), b = P::bottom.get(c, p);
    s32 x, y;
    switch (P::edge.get(c, p)) {
    case 0: x = l, y = fly_in ? b + off : t; break;
    case 1: x = r, y = fly_in ? t - off : b; break;
    case 2: x = fly_in ? r + off : l, y = b; break;
    default: x = fly_in ? l - off : r, y = t; break;
    }
    P::x.set(c, p, (s16)x);
    P::y.set(c, p, (s16)y);
}

void set_up_panel(EeCtx* c, const MapScreenLayout& L, u32 self, u32 p) {
    u8 color = P::color.get(c, p);
    u8 red = ld<u8>(c, L.at(c, L.CPT_PanelRedTbl) + color), green = ld<u8>(c, L.at(c, L.CPT_PanelGreenTbl) + color),
       blue = ld<u8>(c, L.at(c, L.CPT_PanelBlueTbl) + color);
    u8 blend = ld<u8>(c, L.at(c, L.CPT_PanelBlendTbl) + color);
    u8 priority = ld<u8>(c, L.at(c, L.CPT_PanelPriorityTbl) + color);
    for (u32 j = 0; j < P::PRIMS; j++) {
        u32 n = P::prim.get(c, p) + j;
        u32 q = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
        Prim::flags.set(c, q, LINE_FLAGS);  // hidden until drawn
        Prim::camera.set(c, q, (s8)(u8)P::layer.get(c, p));
        for (u32 end = 0; end < 2; end++) {
            st<u8>(c, q + Line::rgba + 4 * end, red);
            st<u8>(c, q + Line::rgba + 4 * end + 1, green);
            st<u8>(c, q + Line::rgba + 4 * end + 2, blue);
        }
        Prim::layer.set(c, q, SORT_BY_PRIORITY);
        Prim::blend.set(c, q, blend);
        Line::pz.set(c, q, 0, LINE_Z);
        Line::pz.set(c, q, 1, LINE_Z);
        Prim::priority.set(c, q, priority);
        call(c, self, addr_of::B3D_Link2DDrawPrim, n);
    }
    P::trailLen.set(c, p, (s16)ld<u16>(c, L.at(c, L.CPT_TrailLenTbl) + 2 * color));
    // With three cockpit views on the screen the fly-in starts further out.
    u32 work = cpt_task_work(c, L);
    bool three_views = work && W::viewTbl.get(c, work, 0) != W::VIEW_FREE &&
                       W::viewTbl.get(c, work, 1) != W::VIEW_FREE && W::viewTbl.get(c, work, 2) != W::VIEW_FREE;
    if (P::animate.get(c, p)) {
        place_head(c, p, true, three_views ? FLY_IN_OFF : 0);
        P::speed.set(c, p, FLY_IN_SPEED);
        P::corners.set(c, p, 0);
        P::state.set(c, p, P::ST_OPENING);
    } else {
        place_head(c, p, false, 0);
        P::speed.set(c, p, OPEN_SPEED);
        P::corners.set(c, p, 2);
        P::state.set(c, p, P::ST_OPEN);
    }
}

[[gnu::always_inline]] inline void slow_down(const GuestRec& v) {
    u8 s = v.get(P::speed);
    if (s > OPEN_SPEED) v.set(P::speed, (u8)(s - SPEED_STEP));
}

void CPT_UpdateMonitorPanel_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_UpdateMonitorPanel);
    u32 p = arg(c, 0);
    u32 move = L.at(c, L.CPT_MoveMonitorPanel), draw = L.at(c, L.CPT_DrawMonitorPanel);
    GuestRec v(c, p, P::SIZE);
    switch (v.get(P::state)) {
    case P::ST_SET_UP: set_up_panel(c, L, self, p); break;
    case P::ST_OPENING:
        call(c, self, move, p);
        call(c, self, draw, p);
        slow_down(v);
        if (v.get(P::corners) != 0) v.set(P::state, P::ST_OPEN);
        break;
    case P::ST_OPEN:
        slow_down(v);
        if (v.get(P::alpha) > 63) v.set(P::alpha, (s16)(v.get(P::alpha) - 8));
        call(c, self, move, p);
        call(c, self, draw, p);
        break;
    case P::ST_FADING:
        call(c, self, move, p);
        call(c, self, draw, p);
        if (v.get(P::alpha) <= 16) v.set(P::state, P::ST_REMOVING);
        else v.set(P::alpha, (s16)(v.get(P::alpha) - 16));
        break;
    case P::ST_REMOVING:
        for (u32 j = 0; j < P::PRIMS; j++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, v.get(P::prim) + j);
        v.set(P::state, P::ST_REMOVED);
        break;
    default: break;
    }
}

// One frame of the head along its edge; the overshoot past a corner is
// carried onto the next edge.
void CPT_MoveMonitorPanel_body(EeCtx* c, const MapScreenLayout&) {
    GuestRec v(c, arg(c, 0), P::SIZE);
    u8 e0 = v.get(P::edge), edge = e0;
    s16 s = v.get(P::speed);
    s16 x = v.get(P::x), y = v.get(P::y);
    s16 l = v.get(P::left), t = v.get(P::top), r = v.get(P::right), b = v.get(P::bottom);
    switch (e0) {
    case 0:
        y = (s16)(y - s);
        if (y < t) x = (s16)(x + (t - y)), y = t, edge = 3;
        break;
    case 1:
        y = (s16)(y + s);
        if (y > b) x = (s16)(x - (y - b)), y = b, edge = 2;
        break;
    case 2:
        x = (s16)(x - s);
        if (x < l) y = (s16)(y - (l - x)), x = l, edge = 0;
        break;
    default:
        x = (s16)(x + s);
        if (x > r) y = (s16)(y + (x - r)), x = r, edge = 1;
        break;
    }
    v.set(P::x, x);
    v.set(P::y, y);
    v.set(P::edge, edge);
    u8 corners = v.get(P::corners);
    if (corners <= 1 && edge != e0) v.set(P::corners, (u8)(corners + 1));
}

// The trail is walked back from the head along the path it came.
struct Point {
    s32 x, y;
};
// How far back along `edge` the corner behind the trail's point lies.
[[gnu::always_inline]] inline s32 back_to_corner(Point t, u8 edge, s32 l, s32 top, s32 r, s32 b) {
    switch (edge) {
    case 0: return b - t.y;
    case 1: return t.y - top;
    case 2: return r - t.x;
    default: return t.x - l;
    }
}
// The point d pixels back along `edge` (or straight on past its corner).
[[gnu::always_inline]] inline Point back_by(Point t, u8 edge, s32 d) {
    switch (edge) {
    case 0: return {t.x, t.y + d};
    case 1: return {t.x, t.y - d};
    case 2: return {t.x + d, t.y};
    default: return {t.x - d, t.y};
    }
}
// The edge the trail came along before this one.
[[gnu::always_inline]] inline u8 edge_behind(u8 edge) {
    switch (edge) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 1;
    default: return 0;
    }
}
[[gnu::always_inline]] inline s32 clamp_alpha(s32 v) { return v > -1 ? v : 0; }

// One straight line of the trail from `from` to `to`, its ends at alphas a0, a1.
[[gnu::always_inline]] inline void put_line(EeCtx* c, u32 q, u8 layer, Point from, Point to, s32 a0, s32 a1) {
    GuestRec g(c, q, B3D_PRIM_SIZE);
    g.set(Prim::flags, (u16)(g.get(Prim::flags) | 1));
    g.set(Prim::camera, (s8)layer);
    g.store<float>(Line::px.off, fpu_cvt_s(from.x));
    g.store<float>(Line::py.off, fpu_cvt_s(from.y));
    g.store<float>(Line::px.off + 4, fpu_cvt_s(to.x));
    g.store<float>(Line::py.off + 4, fpu_cvt_s(to.y));
    g.store<u8>(Line::rgba + 3, (u8)a0);
    g.store<u8>(Line::rgba + 7, (u8)a1);
}

void CPT_DrawMonitorPanel_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_DrawMonitorPanel);
    GuestRec v(c, arg(c, 0), P::SIZE);
    s32 rem = v.get(P::trailLen);
    Point t{v.get(P::x), v.get(P::y)};
    u8 edge = v.get(P::edge);
    u32 bends = v.get(P::corners);
    s32 a = v.get(P::alpha);
    s32 l = v.get(P::left), top = v.get(P::top), r = v.get(P::right), b = v.get(P::bottom);
    u8 layer = (u8)v.get(P::layer);
    u32 first = v.get(P::prim);
    // The trail's alpha falls off over its length (a table value that must
    // not be 0: the division traps as the game's does).
    auto alpha_at_corner = [&](s32 d) {
        s32 head = v.get(P::alpha), len = v.get(P::trailLen);
        return clamp_alpha(a + 1 - div_trap(c, self, d + mul32(head, d), len));
    };
    auto alpha_past_corner = [&](s32 d) {
        s32 head = v.get(P::alpha), len = v.get(P::trailLen);
        return clamp_alpha(a + 1 - div_trap(c, self, mul32(head + 1, d + 1), len));
    };
    for (u32 j = 0; j < P::PRIMS; j++) {
        u32 q = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, first + j);
        if (rem == 0) {
            GuestRec g(c, q, B3D_PRIM_SIZE);
            g.set(Prim::flags, (u16)(g.get(Prim::flags) & ~1u));
            continue;
        }
        s32 d = back_to_corner(t, edge, l, top, r, b);
        bool to_corner = bends != 0 ? d < rem : d > 0 && d < rem;
        if (!to_corner) {
            // The rest of the trail is one straight line.
            put_line(c, q, layer, t, back_by(t, edge, rem), a, 0);
            rem = 0, a = 0;
            if (bends == 0) edge = edge_behind(edge);
            continue;
        }
        Point corner = back_by(t, edge, d);
        put_line(c, q, layer, t, corner, a, alpha_at_corner(d));
        rem -= d;
        a = alpha_past_corner(d);
        if (bends != 0) {
            bends--;
            t = corner, edge = edge_behind(edge);
            continue;
        }
        // The head has not turned that corner yet: the trail goes on
        // straight past it, outside the window, on the 2-D camera's layer.
        if (j + 1 < P::PRIMS) {
            j++;
            u32 q2 = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, first + j);
            put_line(c, q2, OUTSIDE_LAYER, corner, back_by(corner, edge, rem), a, 0);
        }
        rem = 0, a = 0;
        t = corner, edge = edge_behind(edge);
    }
}

template <const MapScreenLayout& L>
constexpr LayoutFunc cockpit_monitor_funcs[] = {
    {&L.CPT_OpenMonitor, SIZE_UNKNOWN, layout_entry<L, CPT_OpenMonitor_body>},
    {&L.CPT_CloseMonitor, SIZE_UNKNOWN, layout_entry<L, CPT_CloseMonitor_body>},
    {&L.CPT_GetMonitorStat, SIZE_UNKNOWN, layout_entry<L, CPT_GetMonitorStat_body>},
    {&L.CPT_UpdateMonitorPanel, SIZE_UNKNOWN, layout_entry<L, CPT_UpdateMonitorPanel_body>},
    {&L.CPT_SetMonitorPanelRect, SIZE_UNKNOWN, layout_entry<L, CPT_SetMonitorPanelRect_body>},
    {&L.CPT_CloseMonitorPanel, SIZE_UNKNOWN, layout_entry<L, CPT_CloseMonitorPanel_body>},
    {&L.CPT_MoveMonitorPanel, SIZE_UNKNOWN, layout_entry<L, CPT_MoveMonitorPanel_body>},
    {&L.CPT_DrawMonitorPanel, SIZE_UNKNOWN, layout_entry<L, CPT_DrawMonitorPanel_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(cockpit_monitor, "the cockpit's monitor windows", cockpit_monitor_funcs, map_screen);
