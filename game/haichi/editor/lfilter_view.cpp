// The light-filter page values and view: the screen filter's page takes its
// seventeen byte values from the filter's block; a placed filter's page
// takes its ten byte values, prints its six floats, and the field camera is
// put on an orbit around the filter, looking at a point below its centre.
//
// Neither does anything when what it works on is missing: a slot without a
// filter, no field task, no camera or no area record.
#include "game/common/window_kit/win_common.h"
#include "game/fmap/fmap.h"
#include "game/haichi/editor/haichi_funcs.h"
#include "game/haichi/editor/haichi_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/lib/libm.h"

namespace {

constexpr u32 NO_ADDRESS = 0xFFFFFFFFu;  // what a chunk reference of no map resolves to
// The byte of the screen filter's block shown on each page row: the page
// lists the third colour before the second.
constexpr u8 SCREEN_BYTES[17] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11, 33};
constexpr u32 PLACED_FIRST_ROW = 6;

// The live block of the current filter, 0 when its slot holds none.
[[gnu::always_inline]] inline u32 current_block(EeCtx* c, const HaichiLayout& L, u32 self) {
    s32 slot = ld<s32>(c, L.at(c, L.lfcurslot));
    return call<u32>(c, self, L.call_target(c, L.jal_ESEF_LFilterGetData), slot);
}

// Page row i's value: row i + 1 of the page's row table (row 0 is its title).
void set_page_value(EeCtx* c, u32 rows, u32 i, u8 v) { PanelRow::number.set(c, rows + PanelRow::SIZE * (i + 1), (s16)v); }

// The page's text: the title with the slot's number and the block's six
// floats, each in its line. A function of its own, so that each of its
// calls by address stays a few instructions in place.
[[gnu::noinline]] void print_values(EeCtx* c, const HaichiLayout& L, u32 self, u32 p) {
    call(c, self, addr_of::FSF_SetDispArea, 0, 0, 512, 512, 0);
    call(c, self, addr_of::FSF_SetPriority, 254);
    call(c, self, addr_of::FSF_SetTiming, 3);
    call(c, self, addr_of::FSF_SetFont, 0);
    call(c, self, addr_of::FSF_MoveFocus, 1, 0.0f, (float)ld<s16>(c, L.at(c, L.lftextline)));
    call(c, self, addr_of::FSF_SetLineSpace, 23);
    call(c, self, addr_of::FSF_SetRegion, 4, 126, 1);
    call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    s32 slot = ld<s32>(c, L.at(c, L.lfcurslot));
    vcall<s32>(c, self, addr_of::FSF_PrintRegion, L.at(c, L.lftitlefmt), add32(slot, 1));
    call(c, self, addr_of::FSF_SetFontColor, 128, 0, 0, 200);
    const Off* fmts[6] = {&L.lffmt0, &L.lffmt1, &L.lffmt2, &L.lffmt3, &L.lffmt4, &L.lffmt5};
    for (u32 k = 0; k < 6; k++)
        vcall<s32>(c, self, addr_of::FSF_PrintRegion, L.at(c, *fmts[k]), dp_widen(ld<float>(c, p + 4 * k)));
}

}  // namespace

// (): the screen filter's page values from its block.
void getlfilterparam_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.getlfilterparam);
    u32 p = current_block(c, L, self);
    if (p == 0) return;
    u32 rows = L.at(c, L.screenpagerows);
    for (u32 i = 0; i < 17; i++) set_page_value(c, rows, i, ld<u8>(c, p + SCREEN_BYTES[i]));
}

// (): a placed filter's page values, its printed floats and the camera on it.
void viewlfilter_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.viewlfilter);
    u32 p = current_block(c, L, self);
    if (p == 0) return;
    u32 task = fmap_task_rec(c, L);
    if (task == 0) return;
    u32 w = ld<u32>(c, task + 4);
    if (w == 0) return;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, FMAP_TaskWork::cameraSlot.get(c, w));
    if (cam == 0) return;
    u32 area = call<u32>(c, self, L.at(c, L.maddr2ptr), (u32)FMAP_TaskWork::areaHandle.get(c, w));
    if (area == 0 || area == NO_ADDRESS) return;

    {
        // The block's ten byte values to their page rows, each side through
        // one view.
        using LFR = LFilterFileRec;
        GuestRec b(c, p, LFR::SIZE);
        u32 first = L.at(c, L.lfpagerows) + PanelRow::SIZE * (PLACED_FIRST_ROW + 1);
        GuestRec rows(c, first, PanelRow::SIZE * 10);
        auto put = [&](u32 i, u8 v) { rows.store<s16>(PanelRow::SIZE * i + PanelRow::number.off, (s16)v); };
        for (u32 i = 0; i < 8; i++) put(i, b.load<u8>(LFR::colour1.off + i));
        put(8, b.get(LFR::flag));
        put(9, b.get(LFR::kind));
    }

    print_values(c, L, self, p);

    float cx, cy, cz;
    {
        GuestRec b(c, p, 12);
        cx = b.load<float>(0), cy = b.load<float>(4), cz = b.load<float>(8);
    }
    u32 centre = L.at(c, L.lfviewcentre), eye = L.at(c, L.lfvieweye), target = L.at(c, L.lfviewtarget);
    {
        GuestRec v(c, centre, 12);
        v.store<float>(0, cx), v.store<float>(4, cy), v.store<float>(8, cz);
    }
    float angle = ld<float>(c, L.at(c, L.lfviewangle));
    float dist = ld<float>(c, L.at(c, L.lfviewdist));
    float s = libm_sinf_in(c, self, angle);
    float co = libm_cosf_in(c, self, angle);
    {
        GuestRec e(c, eye, 16);
        e.store<float>(0, fpu_add(cx, fpu_mul(dist, s)));
        e.store<float>(4, cy);
        e.store<float>(8, fpu_add(cz, fpu_mul(dist, co)));
        e.store<float>(12, 1.0f);
    }
    float height = ld<float>(c, L.at(c, L.lfviewheight));
    {
        GuestRec t(c, target, 16);
        t.store<float>(0, cx);
        t.store<float>(4, fpu_add(height, fpu_sub(cy, fpu_div(dist, 4.0f))));
        t.store<float>(8, cz);
        t.store<float>(12, 1.0f);
    }
    st<u8>(c, L.at(c, L.lfviewflag), 1);

    {
        GuestRec k(c, cam, 60);
        k.set(B3DCamera::nearClip, 1.0f);
        k.set(B3DCamera::farClip, 10000.0f);
    }
    float half = fpu_mul(fpu_div(fpu_mul(FMAP_AreaDir::fov.get(c, area), 3.1415927f), 180.0f), 0.5f);
    float vw = dp_round(libm_tan_in(c, self, dp_widen(half)));
    u32 matrix;
    {
        GuestRec k(c, cam, 68);
        k.set(B3DCamera::viewWindowX, vw);
        k.set(B3DCamera::viewWindowY, fpu_mul(vw, 0.75f));
        matrix = k.get(B3DCamera::rootMatrix);
    }

    u32 pos = call<u32>(c, self, L.call_target(c, L.jal_matrixpos), matrix);
    {
        GuestRec e(c, eye, 12);
        GuestRec m(c, pos, 12);
        for (u32 k = 0; k < 12; k += 4) m.store<float>(k, e.load<float>(k));
    }
    {
        GuestFrame f(c, 12);
        GuestRec t(c, target, 12);
        GuestRec a(c, f.addr(0), 12);
        for (u32 k = 0; k < 12; k += 4) a.store<float>(k, t.load<float>(k));
        call(c, self, addr_of::B3D_SetMatrixLookAt, matrix, f.addr(0), L.at(c, L.lfviewup));
    }
    {
        GuestRec k(c, cam, 34);
        k.set(B3DCamera::flags, (u16)(k.get(B3DCamera::flags) & ~0x40u));
    }
    call(c, self, L.at(c, L.FMAP_CameraMode), -1);
}

HAICHI_REGISTER(lfilter_view, "the light-filter page values and view", lfilter_view_funcs);
