// The cockpit views: one full-screen view, two views side by side or three
// views of cockpit slots, each a camera drawing the slot's scene straight
// into a rectangle of the display, taken down all together.
#include "game/dll_main_calls.h"
#include "game/fmap/map_screens/cockpit_task.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/main/b3d/b3d.h"

using W = CPT_TaskWork;
using S = CPT_SlotRec;
using P = B3D2DPrim;
using Q = B3D2DQuad;
using Cam = B3DCamera;

namespace {

// An entry's index also picks its camera through CPT_MainCameraTbl, so opening and closing reach
// the same camera by the same index.
constexpr u32 VIEW_ENTRIES = 3;
constexpr u32 TEXT_CAMERA = 3;
// Slot s owns scene 8 + s and texture 64 + 2s; slot 4, the last, uses scene 12 and texture 72.
constexpr s32 SCENE_FIRST = 8, TEXTURE_FIRST = 64;
// Slot s has its own frame prim, 609 + s, so closing can unlink it knowing only the slot.
constexpr u32 FRAME_PRIM = 609;
constexpr u32 SCREEN_W = 512, SCREEN_H = 448;
constexpr s32 LAYOUTS = 3, STYLE_THREE = 3, STYLES = 5;
// DRAW_CLEAR is DRAW_KEEP with the CLEAR_IMAGE bit added (7 = 3 | 4).
constexpr u16 DRAW_CLEAR = 7, DRAW_KEEP = 3, CLEAR_IMAGE = 4;

bool is_slot(s32 s) { return s >= 0 && s < (s32)W::SLOTS; }

// Bits are cleared before they are set, so a bit named in both masks ends up set. A camera record
// of 0 is passed over, which lets callers hand on a failed lookup.
void camera_flags(EeCtx* c, u32 cam, u16 clear, u16 set) {
    if (cam) Cam::flags.set(c, cam, (u16)((Cam::flags.get(c, cam) & ~clear) | set));
}
// While views are open the first of them clears the image in place of the text camera, so opening
// takes CLEAR_IMAGE away here and closing gives it back.
void text_camera_flags(EeCtx* c, u32 self, u16 clear, u16 set) {
    camera_flags(c, call<u32>(c, self, addr_of::B3D_GetCamera, TEXT_CAMERA), clear, set);
}

// The first free view entry of the views, given slot s; -1 when all three
// are taken (the view is then left out).
s32 take_entry(EeCtx* c, u32 work, s32 s) {
    for (u32 i = 0; i < VIEW_ENTRIES; i++)
        if (W::viewTbl.get(c, work, i) == W::VIEW_FREE) {
            // The entry holds the slot number itself, from which closing works out the texture,
            // prim and effect, so callers check the slot's range first.
            W::viewTbl.set(c, work, i, (u8)s);
            return (s32)i;
        }
    rt_log("fmap", "cockpit view of slot %d: all %u view entries are taken; the view is left out", s, VIEW_ENTRIES);
    return -1;
}

// Points the entry's camera at slot s into texture 64 + 2s, placed as the
// slot asks; gives the camera record.
u32 view_camera(EeCtx* c, const MapScreenLayout& L, u32 self, u32 work, u32 s, u32 i) {
    u32 rec = cpt_slot_rec(work, s), main = cpt_table_word(c, L, L.CPT_MainCameraTbl, i);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, main);
    call(c, self, L.at(c, L.CPT_SetCockpitCamera), main, (u32)S::pilotId.get(c, rec), (u32)S::cameraPos.get(c, rec),
         (u32)S::zoom.get(c, rec));
    // Without a camera record only these two fields are skipped. Slot 2, for example, gets scene
    // 10 and texture 68; both callers have made the sub-raster of that texture number by now.
    if (cam) {
        Cam::scene.set(c, cam, (s8)(SCENE_FIRST + (s32)s));
        Cam::targetTexture.set(c, cam, (s16)(TEXTURE_FIRST + 2 * (s32)s));
    }
    return cam;
}

// Closing pairs this with CPT_StopEffectModelAnime for the same slot.
void start_effect(EeCtx* c, const MapScreenLayout& L, u32 self, u32 s) {
    u32 e = cpt_effect_rec(c, L, s);
    call(c, self, L.at(c, L.CPT_StartEffectModelAnime), s, ld<u32>(c, e), e);
}

void full_view(EeCtx* c, const MapScreenLayout& L, u32 self, u32 work, u32 s, u32 i) {
    // Position 0 marks a view without a frame quad; closing reads it to know there is no prim to
    // unlink.
    S::viewPos.set(c, cpt_slot_rec(work, s), 0);
    call(c, self, dll_main_calls.B3D_MakeSubRaster, 0u, 0u, SCREEN_W, SCREEN_H, (u32)TEXTURE_FIRST + 2 * s);
    u32 cam = view_camera(c, L, self, work, s, i);
    // A full view is the only view of its call, so it clears the image without asking whether it
    // is the first.
    camera_flags(c, cam, 0, DRAW_CLEAR);
    start_effect(c, L, self, s);
}

void frame_quad(EeCtx* c, const MapScreenLayout& L, u32 self, u32 s, u32 i, u32 k) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, FRAME_PRIM + s);
    P::flags.set(c, p, 0x4901);
    Q::texture.set(c, p, -1);
    // The layer comes from view entry i, not from the slot; table items are four bytes apart and
    // just the first byte of each is read.
    st<u8>(c, p + 12, ld<u8>(c, L.at(c, L.CPT_FrameLayerTbl) + 4 * i));
    P::blend.set(c, p, 3);
    for (u32 v = 0; v < 4; v++) Q::us.set(c, p, v, 0), Q::vs.set(c, p, v, 0);
    cpt_set_frame_colors(c, p, 0, 0, 0, 0, 0, 4);
    P::layer.set(c, p, 0);
    P::priority.set(c, p, 255);
    // A row is four x, y pairs of signed 16-bit numbers. With k = 2, vertex 2 has its x at byte 40
    // (32 + 8) and its y at byte 42.
    u32 row = L.at(c, L.CPT_FrameQuadTbl) + 16 * k;
    for (u32 v = 0; v < 4; v++) {
        Q::px.set(c, p, v, (float)ld<s16>(c, row + 4 * v));
        Q::py.set(c, p, v, (float)ld<s16>(c, row + 4 * v + 2));
    }
    for (u32 v = 0; v < 4; v++) Q::pz.set(c, p, v, 65535.0f);
    // Linked last, once colours, layer and corners are all filled in.
    call(c, self, addr_of::B3D_Link2DDrawPrim, FRAME_PRIM + s);
}

// A view sharing the screen: the rectangle and view-window scale of its
// position code, and its frame quad. The first view a call opens clears
// the image; the later ones draw over it (a view left out does not count,
// so that some view of the call always clears the screen).
void split_view(EeCtx* c, const MapScreenLayout& L, u32 self, u32 work, u32 s, u32 i, u32 code, bool first) {
    // Codes of shared views start at 1: the frame row is code - 1, and a non-zero position tells
    // closing that a frame prim is linked.
    S::viewPos.set(c, cpt_slot_rec(work, s), (u8)code);
    s32 x = ld<s16>(c, L.at(c, L.CPT_ViewXTbl) + 2 * code), w = ld<s16>(c, L.at(c, L.CPT_ViewWidthTbl) + 2 * code);
    call(c, self, dll_main_calls.B3D_MakeSubRaster, (u32)x, 0u, (u32)w, SCREEN_H, (u32)TEXTURE_FIRST + 2 * s);
    u32 cam = view_camera(c, L, self, work, s, i);
    if (cam) {
        float scale = (float)ld<s16>(c, L.at(c, L.CPT_ViewScaleTbl) + 2 * code);
        // The window's width is multiplied by scale / 512, so 256 halves it and 512 leaves it
        // alone. It works on the value found after view_camera, so it must follow that call and
        // run once per opening.
        Cam::viewWindowX.set(c, cam, fpu_mul(fpu_mul(scale, Cam::viewWindowX.get(c, cam)), 1.0f / 512.0f));
    }
    // A later view has to drop CLEAR_IMAGE explicitly: closing clears only bit 1, so the camera
    // may still carry the bit from a time when it drew the first view.
    if (first)
        camera_flags(c, cam, 0, DRAW_CLEAR);
    else
        camera_flags(c, cam, CLEAR_IMAGE, DRAW_KEEP);
    frame_quad(c, L, self, s, i, code - 1);
    start_effect(c, L, self, s);
}

// The views need an open cockpit screen system.
u32 views_work(EeCtx* c, const MapScreenLayout& L) {
    u32 work = cpt_task_work(c, L);
    if (!work) rt_log("fmap", "cockpit views: the cockpit screen is not open; nothing is shown");
    return work;
}

void CPT_OpenCockpitGamen_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_OpenCockpitGamen);
    s32 a = arg<s32>(c, 0), b = arg<s32>(c, 1), cs = arg<s32>(c, 2), style = arg<s32>(c, 3);
    if (style < 0 || style >= STYLES) {
        rt_log("fmap", "cockpit views: style %d is not one of 0..4; nothing is shown", style);
        return;
    }
    // Styles 0 to 2 go on as the layout number of the two-view function, and the third slot is
    // ignored; styles 3 and 4 use all three slots.
    if (style < STYLE_THREE)
        call(c, self, L.at(c, L.CPT_OpenCockpitGamen1), (u32)a, (u32)b, (u32)style);
    else
        call(c, self, L.at(c, L.CPT_OpenCockpitGamen2), (u32)a, (u32)b, (u32)cs, (u32)style);
}

void CPT_OpenCockpitGamen1_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_OpenCockpitGamen1);
    s32 slots[2] = {arg<s32>(c, 0), arg<s32>(c, 1)}, layout = arg<s32>(c, 2);
    u32 work = views_work(c, L);
    if (!work) return;
    text_camera_flags(c, self, CLEAR_IMAGE, 0);
    bool first = true;
    for (u32 which = 0; which < 2; which++) {
        s32 s = slots[which];
        // Only -1 means "no view here". If the other slot is merely out of range, such as 7, this
        // view still takes its shared rectangle rather than the full screen.
        bool alone = slots[1 - which] == -1;
        if (s == -1) continue;
        if (!is_slot(s)) {
            rt_log("fmap", "cockpit views: slot %d is not one of 0..4; its view is left out", s);
            continue;
        }
        // The layout indexes a table only when two slots are given, so a single view opens
        // whatever its value.
        if (!alone && (layout < 0 || layout >= LAYOUTS)) {
            rt_log("fmap", "cockpit views: layout %d is not one of 0..2; the view of slot %d is left out", layout, s);
            continue;
        }
        s32 i = take_entry(c, work, s);
        if (i < 0) continue;
        if (alone) {
            full_view(c, L, self, work, (u32)s, (u32)i);
        } else {
            // Each layout is a row of two position codes; layout 2 and the second view read byte
            // 5.
            u32 code = ld<u8>(c, L.at(c, L.CPT_TwoViewLayoutTbl) + 2 * (u32)layout + which);
            split_view(c, L, self, work, (u32)s, (u32)i, code, first);
        }
        // Reached only after a view has really opened, so a skipped slot passes the clearing on to
        // the next one.
        first = false;
    }
}

// Three views: view 0 shows b, view 1 a, view 2 c.
void CPT_OpenCockpitGamen2_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_OpenCockpitGamen2);
    s32 slots[3] = {arg<s32>(c, 1), arg<s32>(c, 0), arg<s32>(c, 2)}, style = arg<s32>(c, 3);
    u32 work = views_work(c, L);
    if (!work) return;
    // The style is checked before the text camera is touched, so a refused style leaves the
    // screen's clearing as it was.
    if (style < STYLE_THREE || style >= STYLES) {
        rt_log("fmap", "cockpit views: style %d is not a three-view style; nothing is shown", style);
        return;
    }
    text_camera_flags(c, self, CLEAR_IMAGE, 0);
    bool first = true;
    for (u32 view = 0; view < 3; view++) {
        s32 s = slots[view];
        if (!is_slot(s)) {
            rt_log("fmap", "cockpit views: view %u names slot %d, not one of 0..4; it is left out", view, s);
            continue;
        }
        s32 i = take_entry(c, work, s);
        if (i < 0) continue;
        // Rows hold three codes; style 4 and view 1 read byte 4. The column is the view's number,
        // not its entry, so a view left out does not shift the places of the others.
        u32 code = ld<u8>(c, L.at(c, L.CPT_ThreeViewLayoutTbl) + view + 3 * (u32)(style - STYLE_THREE));
        split_view(c, L, self, work, (u32)s, (u32)i, code, first);
        first = false;
    }
}

// Takes down every view; the text camera clears the image again even when
// no view was open.
void CPT_CloseCockpitGamen_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_CloseCockpitGamen);
    if (u32 work = cpt_task_work(c, L))
        for (u32 i = 0; i < VIEW_ENTRIES; i++) {
            u32 s = W::viewTbl.get(c, work, i);
            if (s == W::VIEW_FREE) continue;
            // The slot indexes the records, so an entry holding some other number is just marked
            // free.
            if (s < W::SLOTS) {
                call(c, self, addr_of::B3D_DelTexture, (u32)TEXTURE_FIRST + 2 * s);
                if (S::viewPos.get(c, cpt_slot_rec(work, s)) != 0)
                    call(c, self, addr_of::B3D_UnLink2DDrawPrim, FRAME_PRIM + s);
                camera_flags(
                    c, call<u32>(c, self, addr_of::B3D_GetCamera, cpt_table_word(c, L, L.CPT_MainCameraTbl, i)), 1, 0);
            }
            // The slot was copied to s beforehand, so it is still known for stopping the effect.
            W::viewTbl.set(c, work, i, W::VIEW_FREE);
            if (s < W::SLOTS) call(c, self, L.at(c, L.CPT_StopEffectModelAnime), s);
        }
    text_camera_flags(c, self, 0, CLEAR_IMAGE);
}

// One table for each module layout, tying each function's place in L to the body above built for
// that same L.
template <const MapScreenLayout& L>
constexpr LayoutFunc cockpit_view_funcs[] = {
    {&L.CPT_OpenCockpitGamen, SIZE_UNKNOWN, layout_entry<L, CPT_OpenCockpitGamen_body>},
    {&L.CPT_OpenCockpitGamen1, SIZE_UNKNOWN, layout_entry<L, CPT_OpenCockpitGamen1_body>},
    {&L.CPT_OpenCockpitGamen2, SIZE_UNKNOWN, layout_entry<L, CPT_OpenCockpitGamen2_body>},
    {&L.CPT_CloseCockpitGamen, SIZE_UNKNOWN, layout_entry<L, CPT_CloseCockpitGamen_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(cockpit_view, "the cockpit views", cockpit_view_funcs, map_screen);
