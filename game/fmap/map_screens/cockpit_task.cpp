// The cockpit task: opening and closing the cockpit screen system (its
// task, the five slots' scenes and lights, the eight view entries'
// cameras) and the per-frame pass that shakes the shown slots and runs the
// monitor windows through their five states.
#include "game/dll_main_calls.h"
#include "game/fmap/field/hand_frame.h"
#include "game/fmap/map_screens/cockpit_task.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_task.h"

using W = CPT_TaskWork;
using S = CPT_SlotRec;
using P = B3D2DPrim;
using Q = B3D2DQuad;
using Ln = B3D2DLine;
using Cam = B3DCamera;

// Vertex colours are four bytes each, so first = 0 and count = 4 fills a quad and count = 2 both
// ends of a line. Nothing checks the range: first + count must stay within the vertices of the
// prim passed in.
void cpt_set_frame_colors(EeCtx* c, u32 prim, u32 first, u8 r, u8 g, u8 b, u8 a, u32 count) {
    for (u32 k = 0; k < count; k++) {
        u32 v = prim + P::rgba + 4 * (first + k);
        st<u8>(c, v, r), st<u8>(c, v + 1, g), st<u8>(c, v + 2, b), st<u8>(c, v + 3, a);
    }
}

namespace {

constexpr u32 TASK_PRIORITY = 0;
// Numbers are handed out per slot from these bases: slot s owns scene 8 + s, lights 6 + 2s and 7 +
// 2s, and textures 64 + 2s (inner rectangle) and 65 + 2s (outer). Slot 2, for example, has scene
// 10, lights 10 and 11, and textures 68 and 69.
constexpr s32 SCENE_FIRST = 8, LIGHT_FIRST = 6, TEXTURE_FIRST = 64;
constexpr u32 FADE_PRIM = 609, LINE_PRIM = 614, LINES = 4;
// The same 8 that CPT_OpenMonitor stores in fadeStep for a window opened without animation; the
// two have to agree.
constexpr s16 FADE_FULL = 8;
constexpr u32 SOUND_OPEN = 314, SOUND_CLOSE = 315;
// A slot's viewPos holds its window position plus 13, so codes 13..21 stand for positions 0..8.
constexpr s32 MONITOR_CODE = 13, MONITOR_CODE_LAST = 21;
// The inner rectangle sits two pixels in from the outer one on each side: 2 + 171 + 2 = 175 and 2
// + 145 + 2 = 149.
constexpr u32 INNER_W = 171, INNER_H = 145, OUTER_W = 175, OUTER_H = 149;
constexpr float FAR_Z = 65535.0f;
// A monitor window's view window is the placed one widened by the ratio of
// its rectangle to the screen's.
constexpr float MONITOR_SCALE_MUL = 76608.0f, MONITOR_SCALE_DIV = 74240.0f;

u32 fade_prim(u32 s) { return FADE_PRIM + s; }
u32 line_prim(u32 s, u32 j) { return LINE_PRIM + LINES * s + j; }

// Bit 0 of the flags decides whether a linked prim is shown; the other bits are kept, so a prim
// can be hidden and shown again without being set up anew.
void set_display(EeCtx* c, u32 self, u32 prim, bool on) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, prim);
    P::flags.set(c, p, on ? P::flags.get(c, p) | 1u : P::flags.get(c, p) & ~1u);
}

// ---- opening and closing the system ----------------------------------

void setup_camera(EeCtx* c, u32 self, u32 slot) {
    call(c, self, dll_main_calls.B3D_CreateCamera, slot);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, slot);
    // A camera that could not be fetched is left out, and the caller goes on with the next one.
    if (!cam) return;
    Cam::viewOffsetY.set(c, cam, 0.0f);
    Cam::flags.set(c, cam, 0);
    for (u32 k = 0; k < 4; k++) st<u8>(c, cam + Cam::clearColor.off + k, 0);
    Cam::nearClip.set(c, cam, 0.2f);
    Cam::farClip.set(c, cam, 150.0f);
    Cam::anim.set(c, cam, -1);
    for (const Field<float>& f : {Cam::animStart, Cam::animEnd, Cam::animTime, Cam::animSpeed}) f.set(c, cam, 0.0f);
    Cam::viewOffsetX.set(c, cam, 0.0f);
}

// Builds what CPT_DelTask takes down: the task, then a scene and two lights per slot, then the
// cameras of each view entry. Slots and view entries are marked free here, before the task's pass
// reads them.
void CPT_RgstTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_RgstTask);
    u32 kinds = L.at(c, L.CPT_LightKindTbl);
    u8 kind[2] = {ld<u8>(c, kinds), ld<u8>(c, kinds + 1)};
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.CPT_CockpitTask), W::SIZE, TASK_PRIORITY);
    // CPT_DelTask finds the task through this word, and a 0 in it means that the system is closed.
    st<u32>(c, L.at(c, L.CPT_TaskRec), rec);
    st<u32>(c, L.at(c, L.CPT_ResetWord), 0);
    u32 work = SYS_TaskRec::work.get(c, rec);
    u32 quat = L.at(c, L.CPT_LightQuat);
    for (u32 s = 0; s < W::SLOTS; s++) {
        S::state.set(c, cpt_slot_rec(work, s), S::ST_FREE);
        CPT_EffectRec::modelSlot.set(c, cpt_effect_rec(c, L, s), -1);
        call(c, self, dll_main_calls.B3D_MakeSceneSpace, L.at(c, L.CPT_SceneBoxMax), L.at(c, L.CPT_SceneBoxMin),
             (u32)SCENE_FIRST + s);
        for (u32 j = 0; j < 2; j++) {
            u32 n = (u32)LIGHT_FIRST + 2 * s + j;
            call(c, self, dll_main_calls.B3D_MakeLight, (u32)kind[j], n);
            u32 light = call<u32>(c, self, dll_main_calls.B3D_GetLight, n);
            // A missing light is skipped by itself; the slot's other light and the later slots are
            // still set up.
            if (!light) continue;
            B3DLight::scene.set(c, light, (s8)(SCENE_FIRST + (s32)s));
            copy_bytes(c, light + B3DLight::color, L.at(c, L.CPT_LightColorTbl) + 4 * j, 4);
            B3DLight::coneAngle.set(c, light, 0.0f);
            B3DLight::radius.set(c, light, 0.0f);
            B3DLight::flags.set(c, light, 3);
            // Only a light of a non-zero kind is turned, by the one quaternion that all slots
            // share.
            if (kind[j] != 0)
                call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, ld<u32>(c, light + 20), ld<float>(c, quat),
                     ld<float>(c, quat + 4), ld<float>(c, quat + 8), ld<float>(c, quat + 12));
        }
    }
    for (u32 i = 0; i < W::VIEWS; i++) {
        W::viewTbl.set(c, work, i, W::VIEW_FREE);
        setup_camera(c, self, cpt_table_word(c, L, L.CPT_MainCameraTbl, i));
        // An entry with no second camera holds 0xFFFFFFFF in the table. CPT_DelTask makes the same
        // test, so cameras are created and deleted in matching sets.
        u32 second = cpt_table_word(c, L, L.CPT_SecondCameraTbl, i);
        if (second != 0xFFFFFFFFu) setup_camera(c, self, second);
    }
    u32 anime = L.at(c, L.CPT_EffectAnimeTbl);
    for (u32 k = 0; k < CPT_EffectAnimeEntry::COUNT; k++) {
        CPT_EffectAnimeEntry::modelSlot.set(c, anime + CPT_EffectAnimeEntry::SIZE * k, -1);
        CPT_EffectAnimeEntry::rec.set(c, anime + CPT_EffectAnimeEntry::SIZE * k, 0);
    }
}

// Closing also forgets the task, so that the cockpit's operations find the
// system closed instead of reaching a freed work area; closing a closed
// system does nothing.
void CPT_DelTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_DelTask);
    u32 rec = ld<u32>(c, L.at(c, L.CPT_TaskRec));
    if (!rec) return;
    for (u32 s = 0; s < W::SLOTS; s++) {
        call(c, self, dll_main_calls.B3D_DelScene, (u32)SCENE_FIRST + s);
        call(c, self, dll_main_calls.B3D_DelLight, (u32)LIGHT_FIRST + 2 * s);
        call(c, self, dll_main_calls.B3D_DelLight, (u32)LIGHT_FIRST + 2 * s + 1);
    }
    for (u32 i = 0; i < W::VIEWS; i++) {
        call(c, self, dll_main_calls.B3D_DelCamera, cpt_table_word(c, L, L.CPT_MainCameraTbl, i));
        u32 second = cpt_table_word(c, L, L.CPT_SecondCameraTbl, i);
        if (second != 0xFFFFFFFFu) call(c, self, dll_main_calls.B3D_DelCamera, second);
    }
    // The task goes last, after the scenes, lights and cameras its pass draws with, and the word
    // is cleared after it so that a second call returns early.
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.CPT_TaskRec), 0);
}

// ---- the monitor fade quad -------------------------------------------

void CPT_SetMonitorFade_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_SetMonitorFade);
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, arg(c, 0));
    s16 q = arg<s16>(c, 1);
    // The alpha is worked out modulo 256 and falls by 14 a step: step 0 gives 128, step 4 gives 72
    // and step 8 gives 16. The quad thus thins out as the window opens and thickens again as it
    // closes.
    cpt_set_frame_colors(c, p, 0, 0, 255, 230, (u8)(-128 - 14 * q), 4);
    // The corners run clockwise from the top left and are counted from the inner rectangle's own
    // origin, not from the window's place on the screen.
    const float xs[4] = {0.0f, (float)INNER_W, (float)INNER_W, 0.0f};
    const float ys[4] = {0.0f, 0.0f, (float)INNER_H, (float)INNER_H};
    for (u32 k = 0; k < 4; k++) Q::px.set(c, p, k, xs[k]), Q::py.set(c, p, k, ys[k]);
}

// ---- the monitor window's states --------------------------------------

void monitor_setup(EeCtx* c, const MapScreenLayout& L, u32 self, u32 s, u32 i, u32 p) {
    // These are the position tables that CPT_SetMonitorPanelRect reads, so the sub-rasters and the
    // line trails share one top left corner.
    s32 mx = ld<s16>(c, L.at(c, L.CPT_MonitorXTbl) + 2 * p), my = ld<s16>(c, L.at(c, L.CPT_MonitorYTbl) + 2 * p);
    call(c, self, dll_main_calls.B3D_MakeSubRaster, (u32)(mx + 2), (u32)(my + 2), INNER_W, INNER_H,
         (u32)TEXTURE_FIRST + 2 * s);
    call(c, self, dll_main_calls.B3D_MakeSubRaster, (u32)mx, (u32)my, OUTER_W, OUTER_H, (u32)TEXTURE_FIRST + 2 * s + 1);

    u32 q = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, fade_prim(s));
    // Bit 0 is clear, so the quad is linked but stays hidden until monitor_opening has given it
    // its colours and corners and shows it.
    P::flags.set(c, q, 0x4904);
    // The table is indexed by view entry, not by slot, and its entries are four bytes apart with
    // only the first byte used.
    st<u8>(c, q + 12, ld<u8>(c, L.at(c, L.CPT_FrameLayerTbl) + 4 * i));
    P::blend.set(c, q, 3);
    P::priority.set(c, q, 255);
    P::layer.set(c, q, 3);
    for (u32 k = 0; k < 4; k++) Q::us.set(c, q, k, 0), Q::vs.set(c, q, k, 0);
    cpt_set_frame_colors(c, q, 0, 0, 0, 0, 0, 4);
    // Byte 15 of the colours is the fourth vertex's alpha. CPT_SetMonitorFade writes all four
    // vertices again before the quad is first shown.
    st<u8>(c, q + P::rgba + 15, 255);
    for (u32 k = 0; k < 4; k++) Q::pz.set(c, q, k, FAR_Z);
    Q::texture.set(c, q, -1);
    call(c, self, addr_of::B3D_Link2DDrawPrim, fade_prim(s));

    for (u32 j = 0; j < LINES; j++) {
        u32 l = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, line_prim(s, j));
        P::flags.set(c, l, 0x8900);
        st<u8>(c, l + 12, ld<u8>(c, L.at(c, L.CPT_FrameLineLayerTbl) + 4 * i));
        P::blend.set(c, l, 1);
        P::priority.set(c, l, 1);
        P::layer.set(c, l, 3);
        // A line prim has two ends, hence the count of 2.
        cpt_set_frame_colors(c, l, 0, 0, 64, 56, 224, 2);
        Ln::px.set(c, l, 0, (float)ld<u8>(c, L.at(c, L.CPT_FrameLineX0Tbl) + j));
        Ln::py.set(c, l, 0, (float)ld<u8>(c, L.at(c, L.CPT_FrameLineY0Tbl) + j));
        Ln::px.set(c, l, 1, (float)ld<u8>(c, L.at(c, L.CPT_FrameLineX1Tbl) + j));
        Ln::py.set(c, l, 1, (float)ld<u8>(c, L.at(c, L.CPT_FrameLineY1Tbl) + j));
        Ln::pz.set(c, l, 0, FAR_Z);
        Ln::pz.set(c, l, 1, FAR_Z);
        call(c, self, addr_of::B3D_Link2DDrawPrim, line_prim(s, j));
    }
    u32 e = cpt_effect_rec(c, L, s);
    call(c, self, L.at(c, L.CPT_StartEffectModelAnime), s, ld<u32>(c, e), e);
}

// Switches a monitor camera on into its rectangle: its scene (-1 none),
// its target texture, drawn with the depth cleared and the image kept.
void monitor_camera(EeCtx* c, u32 cam, s8 scene, s16 texture) {
    if (!cam) return;
    Cam::scene.set(c, cam, scene);
    Cam::targetTexture.set(c, cam, texture);
    // Bit 0 turns the camera on; CPT_CloseMonitor and monitor_released clear that same bit to turn
    // one off.
    Cam::flags.set(c, cam, (u16)((Cam::flags.get(c, cam) & ~4u) | 3u));
}

// One step of the opening. An animated window starts at fadeStep 0 and runs through 1..8 in eight
// passes; one opened without animation starts at 8, is not raised further and reaches MON_OPEN in
// a single pass.
void monitor_opening(EeCtx* c, const MapScreenLayout& L, u32 self, u32 rec, u32 s, u32 i, u32 p) {
    s16 progress = S::fadeStep.get(c, rec);
    if (progress <= FADE_FULL - 1) S::fadeStep.set(c, rec, (s16)(progress + 1));
    progress = S::fadeStep.get(c, rec);
    call(c, self, L.at(c, L.CPT_SetMonitorFade), fade_prim(s), (u32)(s32)progress, p);

    u32 main = cpt_table_word(c, L, L.CPT_MainCameraTbl, i);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, main);
    call(c, self, L.at(c, L.CPT_SetCockpitCamera), main, (u32)S::pilotId.get(c, rec), (u32)S::cameraPos.get(c, rec),
         (u32)S::zoom.get(c, rec));
    // The width is scaled from what the camera holds now, so this must come after
    // CPT_SetCockpitCamera has placed it. The factor is 76608 / 74240, about 1.032.
    if (cam)
        Cam::viewWindowX.set(c, cam,
                             fpu_div(fpu_mul(Cam::viewWindowX.get(c, cam), MONITOR_SCALE_MUL), MONITOR_SCALE_DIV));
    monitor_camera(c, cam, (s8)(SCENE_FIRST + (s32)s), (s16)(TEXTURE_FIRST + 2 * (s32)s));
    // The second camera draws no scene (-1) and targets the outer rectangle's texture, while the
    // main one draws the slot's scene into the inner one.
    u32 second = call<u32>(c, self, addr_of::B3D_GetCamera, cpt_table_word(c, L, L.CPT_SecondCameraTbl, i));
    monitor_camera(c, second, -1, (s16)(TEXTURE_FIRST + 2 * (s32)s + 1));

    for (u32 j = 0; j < LINES; j++) set_display(c, self, line_prim(s, j), true);
    set_display(c, self, fade_prim(s), true);
    if (progress == FADE_FULL) S::state.set(c, rec, S::MON_OPEN);
}

// Closing: true once the window's prims and inner rectangle are released.
bool monitor_closing(EeCtx* c, const MapScreenLayout& L, u32 self, u32 rec, u32 s, u32 p) {
    s16 progress = S::fadeStep.get(c, rec);
    // Heard only when the close begins from a fully open window: the step drops below 8 in this
    // same pass, and a close without animation has already set it to 0.
    if (progress == FADE_FULL) call(c, self, addr_of::SNDDRV_StartSound, SOUND_CLOSE);
    for (u32 j = 0; j < LINES; j++) set_display(c, self, line_prim(s, j), false);
    if (progress > 0) S::fadeStep.set(c, rec, (s16)(progress - 1));
    progress = S::fadeStep.get(c, rec);
    call(c, self, L.at(c, L.CPT_SetMonitorFade), fade_prim(s), (u32)(s32)progress, p);
    // From 8 the step reaches 0 on the eighth pass. With fadeStep already 0, the release below
    // happens at once.
    if (progress != 0) return false;
    for (u32 j = 0; j < LINES; j++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, line_prim(s, j));
    // Only the inner texture goes here. The outer one stays until the line trails are gone, which
    // monitor_released waits for.
    call(c, self, addr_of::B3D_DelTexture, (u32)TEXTURE_FIRST + 2 * s);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, fade_prim(s));
    S::state.set(c, rec, S::MON_RELEASED);
    call(c, self, L.at(c, L.CPT_StopEffectModelAnime), s);
    return true;
}

// Ends the close once the trails are unlinked. The first panel's state stands for all four, as
// they are closed together. The wait can outlast the window's own fade of eight passes: a trail at
// alpha 255 loses 16 per update and needs 17 updates to reach ST_REMOVED.
void monitor_released(EeCtx* c, const MapScreenLayout& L, u32 self, u32 work, u32 rec, u32 s, u32 i) {
    if (ld<u8>(c, rec + S::panels) != CPT_MonitorPanel::ST_REMOVED) return;
    call(c, self, addr_of::B3D_DelTexture, (u32)TEXTURE_FIRST + 2 * s + 1);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, cpt_table_word(c, L, L.CPT_CloseCameraTbl, i));
    if (cam) Cam::flags.set(c, cam, (u16)(Cam::flags.get(c, cam) & ~1u));
    // Back to the state of a window not yet set up. Freeing the view entry then lets
    // CPT_OpenMonitor use it again and makes CPT_GetMonitorStat return 0 for the slot.
    S::state.set(c, rec, S::MON_SETUP);
    W::viewTbl.set(c, work, i, W::VIEW_FREE);
}

void monitor_step(EeCtx* c, const MapScreenLayout& L, u32 self, u32 work, u32 s, u32 i) {
    u32 rec = cpt_slot_rec(work, s);
    u8 code = S::viewPos.get(c, rec);
    // Slots shown in some other kind of view end here. The check also keeps p within 0..8, the
    // range of the position tables.
    if (code < MONITOR_CODE || code > MONITOR_CODE_LAST) return;
    // The panels are updated before the state is looked at, so the cases below see this frame's
    // panel state. A window opened without animation has its panels at ST_OPEN by the time
    // MON_SETUP runs.
    for (u32 k = 0; k < 4; k++) call(c, self, L.at(c, L.CPT_UpdateMonitorPanel), rec + S::panels + CPT_MonitorPanel::SIZE * k);
    u32 p = code - MONITOR_CODE;
    switch (S::state.get(c, rec)) {
    case S::MON_SETUP:
        monitor_setup(c, L, self, s, i, p);
        S::state.set(c, rec, S::MON_OPENING);
        // CPT_OpenMonitor leaves fadeStep at 0 only for an animated opening, so a window that
        // appears at once makes no sound.
        if (S::fadeStep.get(c, rec) == 0) call(c, self, addr_of::SNDDRV_StartSound, SOUND_OPEN);
        // Going straight on lets an unanimated window be set up and opened in the same pass.
        [[fallthrough]];
    case S::MON_OPENING:
        // An animated window waits here while its line trails fly in; the first panel turns
        // ST_OPEN when its head has rounded a corner.
        if (ld<u8>(c, rec + S::panels) == CPT_MonitorPanel::ST_OPEN) monitor_opening(c, L, self, rec, s, i, p);
        return;
    case S::MON_CLOSING:
        if (!monitor_closing(c, L, self, rec, s, p)) return;
        // When the trails have already been removed, as after a close without animation, the entry
        // is freed in this same pass.
        [[fallthrough]];
    case S::MON_RELEASED:
        monitor_released(c, L, self, work, rec, s, i);
        return;
    default:
        return;
    }
}

// ---- the frame pass ---------------------------------------------------

// The pass keeps the work in s0 and the view entry in s1, so that a case
// label of the shake dispatch entered by a jump goes on with the pass.
constexpr HandFrame TASK_FRAME{32, 2};

// The shake patterns of the dispatch's case labels, in the code's order.
struct ShakeCase {
    // Both members point to fields of the layout's row structures, so one table serves each layout
    // the templates are instantiated with.
    const Off CockpitTaskRows::*label;
    const Off CockpitShakeRows::*pattern;
};
// A row's index is its case number: CPT_CockpitTask_case_body passes it as `entered`, so the rows
// must stay in case order and number SHAKE_KINDS.
constexpr ShakeCase SHAKE_CASES[] = {
    {&CockpitTaskRows::CPT_CockpitTask_case0, &CockpitShakeRows::CPT_ShindoRandom},
    {&CockpitTaskRows::CPT_CockpitTask_case1, &CockpitShakeRows::CPT_ShindoBounce},
    {&CockpitTaskRows::CPT_CockpitTask_case2, &CockpitShakeRows::CPT_ShindoJolt},
    {&CockpitTaskRows::CPT_CockpitTask_case3, &CockpitShakeRows::CPT_ShindoGrow},
    {&CockpitTaskRows::CPT_CockpitTask_case4, &CockpitShakeRows::CPT_ShindoRumble},
};
constexpr u32 SHAKE_KINDS = 5;

// The rest of the pass from view entry s1; `entered` is the shake case the
// pass was entered at (its shake is run first), or -1.
void task_pass(EeCtx* c, const MapScreenLayout& L, int entered) {
    u32 self = L.at(c, L.CPT_CockpitTask);
    // The step also runs after a continue, so `entered` applies to the first view entry alone and
    // later ones go through the normal dispatch.
    for (;; set_hand_reg(c, R_S1, hand_reg(c, R_S1) + 1), entered = -1) {
        u32 work = hand_reg(c, R_S0), i = hand_reg(c, R_S1);
        if (i >= W::VIEWS) break;
        u32 s = W::viewTbl.get(c, work, i);
        // A view entry naming no slot (free, or a byte outside 0..4) is
        // passed over: its slot record would lie past the work.
        if (s >= W::SLOTS) continue;
        u32 rec = cpt_slot_rec(work, s);
        // A kind of 5 or more is not dispatched, but the slot's monitor window is still stepped
        // below.
        if (entered < 0 && S::shakeOn.get(c, rec) != 0 && S::shakeKind.get(c, rec) < SHAKE_KINDS) {
            // The target is read from the jump table in memory and matched against the known
            // labels. One that matches is run here as a direct call.
            u32 to = jump_word(c, L.at(c, L.CPT_ShindoJumpTbl), S::shakeKind.get(c, rec));
            for (u32 k = 0; k < SHAKE_KINDS && entered < 0; k++)
                if (to == L.label(c, L.*SHAKE_CASES[k].label)) entered = (int)k;
            // An unknown target is jumped to with the frame still open and s0 and s1 set, so
            // hand_frame_close is not reached on this path.
            if (entered < 0) return jump(c, to);
        }
        if (entered >= 0) call(c, self, L.at(c, L.*SHAKE_CASES[entered].pattern), s);
        monitor_step(c, L, self, hand_reg(c, R_S0), s, hand_reg(c, R_S1));
    }
    // Closes the frame that CPT_CockpitTask_body opened, also when the pass was entered at a case
    // label.
    hand_frame_close(c, TASK_FRAME);
}

void CPT_CockpitTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 work = SYS_TaskRec::work.get(c, arg(c, 0));
    // The frame is opened before s0 and s1 are written, because under the MIPS calling convention
    // both registers belong to the caller and must be given back unchanged.
    hand_frame_open(c, TASK_FRAME);
    set_hand_reg(c, R_S0, work);
    set_hand_reg(c, R_S1, 0);
    task_pass(c, L, -1);
}

// Entry at a case label in the middle of the pass: the frame is already open and s0 and s1 already
// hold the work and the view entry, so neither is set here.
template <int Case>
void CPT_CockpitTask_case_body(EeCtx* c, const MapScreenLayout& L) {
    task_pass(c, L, Case);
}

// The case rows have size 0 because they are labels inside CPT_CockpitTask, not functions with an
// extent of their own.
template <const MapScreenLayout& L>
constexpr LayoutFunc cockpit_task_funcs[] = {
    {&L.CPT_RgstTask, SIZE_UNKNOWN, layout_entry<L, CPT_RgstTask_body>},
    {&L.CPT_DelTask, SIZE_UNKNOWN, layout_entry<L, CPT_DelTask_body>},
    {&L.CPT_CockpitTask, SIZE_UNKNOWN, layout_entry<L, CPT_CockpitTask_body>},
    {&L.CPT_CockpitTask_case0, 0, layout_entry<L, CPT_CockpitTask_case_body<0>>},
    {&L.CPT_CockpitTask_case1, 0, layout_entry<L, CPT_CockpitTask_case_body<1>>},
    {&L.CPT_CockpitTask_case2, 0, layout_entry<L, CPT_CockpitTask_case_body<2>>},
    {&L.CPT_CockpitTask_case3, 0, layout_entry<L, CPT_CockpitTask_case_body<3>>},
    {&L.CPT_CockpitTask_case4, 0, layout_entry<L, CPT_CockpitTask_case_body<4>>},
    {&L.CPT_SetMonitorFade, SIZE_UNKNOWN, layout_entry<L, CPT_SetMonitorFade_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(cockpit_task, "the cockpit task", cockpit_task_funcs, map_screen);
