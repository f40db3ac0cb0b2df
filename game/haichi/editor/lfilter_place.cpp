// The light-filter placement with markers: the editor task's modes 46 and
// 47. Mode 46 prepares the editor's working copy of the picked filter,
// brings the live filters in line with the filter table, puts the two
// marker lines on the filter and keeps the view; mode 47 moves and sizes the
// live filter with the pad every frame while the view camera looks at it.
// The screen filter (slot 6) has no place: it only gets its working copy
// and goes to its page.
#include <cstdlib>

#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/page_records.h"
#include "game/main/lib/libm.h"

namespace {
using LFR = LFilterFileRec;

constexpr float RAISE = 12.0f;  // a never-placed filter starts this far above the player
constexpr float TALL_DROP = 36.0f, SHORT_DROP = 8.0f;
constexpr float Y_STEP = 0.025f, VALUE3_STEP = 0.002f, SIZE_STEP = 0.1f, VIEW_STEP = 1.0f;

// Prim p, number n, as a marker line from the filter's centre down by
// `drop`, in `colour`, linked. Its blend mode is the first one, as on a
// never-used prim, whatever an earlier user of the prim left.
void marker(EeCtx* c, const HaichiLayout& L, u32 self, u32 p, u32 n, u32 w, float drop, const Off& colour) {
    B3D2DPrim::flags.set(c, p, 0x8003);
    B3D2DPrim::camera.set(c, p, 3);
    B3D2DPrim::blend.set(c, p, 0);
    B3D2DPrim::priority.set(c, p, 1);
    B3D2DPrim::layer.set(c, p, 0);
    u32 rgba = ld<u32>(c, L.at(c, colour));
    st<u32>(c, p + MarkerLine::RGBA0, rgba);
    st<u32>(c, p + MarkerLine::RGBA1, rgba);
    float x = LFR::centre.get(c, w, 0), y = LFR::centre.get(c, w, 1), z = LFR::centre.get(c, w, 2);
    MarkerLine::x0.set(c, p, x);
    MarkerLine::x1.set(c, p, x);
    MarkerLine::y0.set(c, p, y);
    MarkerLine::y1.set(c, p, fpu_sub(y, drop));
    MarkerLine::z0.set(c, p, z);
    MarkerLine::z1.set(c, p, z);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

// The kept view values into the backup, or back from it.
void keep_view(EeCtx* c, const HaichiLayout& L) {
    u32 backup = L.at(c, L.lfviewbackup);
    for (u32 k = 0; k < LF_VIEW_KEPT; k++) st<float>(c, backup + 4 * k, ld<float>(c, lf_view_value(c, L, k)));
}
void restore_view(EeCtx* c, const HaichiLayout& L) {
    u32 backup = L.at(c, L.lfviewbackup);
    for (u32 k = 0; k < LF_VIEW_KEPT; k++) st<float>(c, lf_view_value(c, L, k), ld<float>(c, backup + 4 * k));
}

// Everything the frame's movement reaches: a filter in the slot, and a
// field task with its area and camera.
bool can_move(EeCtx* c, const HaichiLayout& L, u32 self, u32 b) {
    if (!b) return false;
    u32 w = haichi_field_work(c, L);
    if (!w || !haichi_area_of(c, L, self, w)) return false;
    return call<u32>(c, self, addr_of::B3D_GetCamera, FMAP_TaskWork::cameraSlot.get(c, w)) != 0;
}

[[gnu::always_inline]] inline void add(EeCtx* c, u32 addr, float d) { st<float>(c, addr, fpu_add(ld<float>(c, addr), d)); }

// One frame's movement of live block b by the pad (mode 47's actions 3-9).
// The block's values are read before the field engine's calls and written
// back after them: nothing those calls do reaches the block.
[[gnu::always_inline]] inline void move_filter(EeCtx* c, const HaichiLayout& L, u32 self, u32 b) {
    u16 hold = SYS_PadHold.get(c, 0);
    s16 lx = SYS_PadLX.get(c, 0), rx = SYS_PadRX.get(c, 0), ry = SYS_PadRY.get(c, 0);
    auto held = [&](u32 button) { return (hold & button) != 0; };
    float x, y, z, size1, size2, value3;
    u8 kind;
    {
        GuestRec r(c, b, LFR::SIZE);
        x = r.load<float>(0), y = r.load<float>(4), z = r.load<float>(8);
        size1 = r.get(LFR::size1), size2 = r.get(LFR::size2), value3 = r.get(LFR::value3);
        kind = r.get(LFR::kind);
    }

    call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, MARKER_TALL);
    GuestFrame f(c, 16);
    u32 v = f.addr();
    float strength =
        haichi_call<float>(c, self, L, L.FMAP_getHoukouKeyVector, 0u, v, 0.0292682908f, 1.4811428f, 1.4811428f);
    if (strength != 0.0f) {
        if (!held(PAD_START) || kind == 0) {
            haichi_call<void>(c, self, L, L.FMAP_MoveVectorCamera_calc);
            haichi_call<void>(c, self, L, L.FMAP_MoveVectorCamera, v, v);
            float angle = ld<float>(c, L.at(c, L.lfviewangle));
            float cs = libm_cosf_at(c, self, addr_of::cosf, angle);
            float sn = libm_sinf_at(c, self, addr_of::sinf, angle);
            GuestRec r(c, v, 12);
            float vx = r.load<float>(0), vz = r.load<float>(8);
            x = fpu_add(x, fpu_add(fpu_mul(vx, cs), fpu_mul(vz, sn)));
            z = fpu_add(z, fpu_sub(fpu_mul(vz, cs), fpu_mul(vx, sn)));
        } else if (lx == 0) {
            if (held(PAD_LEFT_KEY)) value3 = fpu_add(value3, VALUE3_STEP);
            else if (held(PAD_RIGHT_KEY)) value3 = fpu_add(value3, -VALUE3_STEP);
        } else {
            value3 = fpu_add(value3, -fpu_div(fpu_cvt_s(lx), 4096.0f));
        }
    } else if (held(PAD_TRIANGLE)) {
        y = fpu_add(y, Y_STEP);
    } else if (held(PAD_SQUARE)) {
        y = fpu_add(y, -Y_STEP);
    }

    if (std::abs((s32)ry) >= std::abs((s32)rx)) y = fpu_add(y, -fpu_div(fpu_cvt_s(ry), 256.0f));
    else add(c, L.at(c, L.lfviewangle), fpu_div(fpu_cvt_s(rx), 4096.0f));

    // L1 and L2 step the height with R1 held, the distance without.
    u32 stepped = L.at(c, held(PAD_R1) ? L.lfviewheight : L.lfviewdist);
    if (held(PAD_L2)) add(c, stepped, -VIEW_STEP);
    else if (held(PAD_L1)) add(c, stepped, VIEW_STEP);

    bool both = kind == 0 || !held(PAD_R1);
    float d = held(PAD_L3) ? SIZE_STEP : held(PAD_R3) ? -SIZE_STEP : 0.0f;
    if (d != 0.0f) {
        if (both) size1 = fpu_add(size1, d);
        size2 = fpu_add(size2, d);
    }
    if (size1 < 0.0f) size1 = 0.0f;
    if (size2 < 0.0f) size2 = 0.0f;

    {
        GuestRec w(c, b, LFR::SIZE);
        w.store<float>(0, x), w.store<float>(4, y), w.store<float>(8, z);
        w.set(LFR::size1, size1), w.set(LFR::size2, size2), w.set(LFR::value3, value3);
    }
    lf_markers_follow(c, self, b);
}
}  // namespace

// Mode 46, start the placement of the current filter slot.
HaichiStep haichi_mode_46(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 s = lf_slot(c, L);
    if (s >= LF_SLOTS) {
        // No such slot: the screen filter's page, as for slot 6.
        s = LF_SCREEN;
        st<u32>(c, L.at(c, L.lfcurslot), s);
    }
    u32 w = lf_row(c, L, s);
    if (s == LF_SCREEN) {
        panel_open(c, L, self, L.at(c, L.lfscreenpanel));
        if (LFR::prepared.get(c, w) == 0) {
            u32 b = lf_live(c, L, self, s);
            if (b) call(c, self, libc::memcpy, w, b, LFR::SIZE);
            for (u32 k = 0; k < 4; k++) st<u8>(c, w + 4 * k + 3, 0x80);
            LFR::prepared.set(c, w, 1);
        }
        haichi_call<void>(c, self, L, L.lf_set_data, w, s);
        haichi_call<void>(c, self, L, L.lf_set_disp, s, 1);
        HaichiWork::mode.set(c, work, 53);
        return HaichiStep::finish;
    }
    u32 page = L.at(c, L.lfpagepanel);
    u32 tall = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, MARKER_TALL);
    panel_open(c, L, self, page);
    panel_deactivate(c, L, self, page);
    if (LFR::size1.get(c, w) == 0.0f) {
        u32 b = lf_live(c, L, self, s);
        if (b) call(c, self, libc::memcpy, w, b, LFR::SIZE);
        u32 start = L.pair(c, L.FMAP_playerPos_hi, L.FMAP_playerPos_lo);
        LFR::centre.set(c, w, 0, ld<float>(c, start));
        LFR::centre.set(c, w, 1, fpu_add(ld<float>(c, start + 4), RAISE));
        LFR::centre.set(c, w, 2, ld<float>(c, start + 8));
    }
    marker(c, L, self, tall, MARKER_TALL, w, TALL_DROP, L.lfmarkcolour1);
    u32 low = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, MARKER_SHORT);
    marker(c, L, self, low, MARKER_SHORT, w, SHORT_DROP, L.lfmarkcolour2);
    u32 mask = ld<u32>(c, L.at(c, L.lfiltermask));
    for (u32 i = 0; i < LF_SLOTS; i++) {
        u32 show = (mask >> i) & 1;
        if (show) haichi_call<void>(c, self, L, L.lf_set_data, lf_row(c, L, i), i);
        haichi_call<void>(c, self, L, L.lf_set_disp, i, show);
    }
    keep_view(c, L);
    HaichiWork::mode.set(c, work, 47);
    return HaichiStep::finish;
}

// Mode 47, move the filter. Circle goes on to the filter's page after this
// frame's movement; Cross keeps the moved filter as the working copy, puts
// the view back and returns to the list.
HaichiStep haichi_mode_47(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 s = lf_slot(c, L);
    if (s >= LF_SLOTS) return HaichiStep::finish;
    u16 trg = SYS_PadTrg.get(c, 0);
    if (trg & PAD_CIRCLE) {
        panel_activate(c, L, self, L.at(c, L.lfpagepanel));
        HaichiWork::mode.set(c, work, 48);
    } else if (trg & PAD_CROSS) {
        lf_keep_live(c, L, self, s);
        call(c, self, addr_of::B3D_UnLink2DDrawPrim, MARKER_TALL);
        call(c, self, addr_of::B3D_UnLink2DDrawPrim, MARKER_SHORT);
        restore_view(c, L);
        haichi_call<void>(c, self, L, L.FMAP_CameraMode, 0);
        panel_close(c, L, self, L.at(c, L.lfpagepanel));
        u32 env = L.at(c, L.envpanel);
        panel_open(c, L, self, env);
        panel_deactivate(c, L, self, env);
        HaichiWork::mode.set(c, work, 44);
        return HaichiStep::finish;
    }
    u32 b = lf_live(c, L, self, s);
    if (!can_move(c, L, self, b)) return HaichiStep::finish;
    move_filter(c, L, self, b);
    haichi_call<void>(c, self, L, L.viewlfilter);
    return HaichiStep::finish;
}
