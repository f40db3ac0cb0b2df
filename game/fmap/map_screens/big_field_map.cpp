// The full-screen field map: the three field-map cameras draw into a
// window of nearly the whole screen over a background panel; it fades in,
// waits until its input is switched on, closes on circle, fades out and
// reports each step in its work.
#include "game/fmap/field/field_records.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/map_screens/small_field_map.h"
#include "game/main/core/glb_data.h"

namespace {
using W = GM_BigFGMapWork;

// The task's private step. Callers never see it; they follow the jotai value instead, which moves
// at fewer points.
enum : u8 { ST_SET_UP, ST_FADING_IN, ST_WAITING, ST_OPEN, ST_FADING_OUT, ST_FINISHED };
// Jotai carries messages both ways: the task reports 0, 1 and 4 through it, and the caller asks
// for input by writing 2.
enum : s8 { JOTAI_OPENED = 0, JOTAI_SET_UP = 1, JOTAI_INPUT_ON = 2, JOTAI_FINISHED = 4 };

constexpr s32 TEXTURE = 175, PANEL = 1721, PANEL_CAMERA = 19;
// Within the 512 by 448 panel this window leaves an even border of 5: 5 + 502 = 507 and 5 + 438 =
// 443.
constexpr s32 LEFT = 5, TOP = 5, WIDTH = 502, HEIGHT = 438;
constexpr u32 TASK_PRIORITY = 255;
constexpr float CAMERA_X = 3600.0f, CAMERA_Y = 80.0f, CAMERA_Z = 2207.0f, PANEL_CAMERA_Y = 71.0f;
// The view window of the three cameras (bits 0x4256982B, 0x422E327C).
constexpr float VIEW_X = 53.6486f, VIEW_Y = 43.5493f;
constexpr u16 PAD_CIRCLE = 0x0020;
// The blinking mark, the vehicle pictures (77 type 1, 76 type 2), the
// drifting layers and the translucent layer of layout A.
constexpr s32 BASE_MODEL = 74, MARK = 75, LAYER_FAR = 78, LAYER_NEAR = 79, SHADE = 80;
constexpr float DRIFT_FAR = 10.0f, DRIFT_NEAR = 4.0f, DRIFT_END = -1400.0f, DRIFT_START = 5000.0f;
constexpr s8 BLINK_ON = 10, BLINK_PERIOD = 20;

// The cell holds the task record, whose word at +4 is the work. Usable only between open and
// close, because close zeroes the cell.
u32 task_work(EeCtx* c, const MapScreenLayout& L) { return ld<u32>(c, ld<u32>(c, L.at(c, L.GM_BigFGMapTaskRec)) + 4); }

// A marker's place on the full-screen map: x wraps once by 8400 and both
// coordinates are kept inside the map.
void place_marker(EeCtx* c, u32 model, float x, float z) {
    // For example x = -1000 becomes 7400, while x = 7900 becomes -500 and is then held at -300 by
    // the clamp.
    if (x <= -600.0f)
        x = fpu_add(x, 8400.0f);
    else if (x >= 7800.0f)
        x = fpu_sub(x, 8400.0f);
    // Clamping must follow the wrap, since a wrapped x can still lie outside. Places from -600 to
    // -300 that did not wrap stay at the left edge.
    x = x <= -300.0f ? -300.0f : x >= 7500.0f ? 7500.0f : x;
    z = z <= -550.0f ? -550.0f : z >= 4700.0f ? 4700.0f : z;
    gm_place_model(c, model, x, z);
}

void show(EeCtx* c, u32 self, s32 slot, bool drawn) { gm_show_model(c, gm_model(c, self, slot), drawn); }
// The two calls order their arguments differently: the blend call takes the slot first, the alpha
// call takes the alpha first.
void translucent(EeCtx* c, u32 self, s32 slot, u8 alpha) {
    show(c, self, slot, true);
    call(c, self, dll_main_calls.B3D_ModelSetNodeBlend, slot, -1, 3);
    call(c, self, addr_of::B3D_ModelSetMaterialAlpha, alpha, slot, -1);
}

void GM_OpenBigFGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_OpenBigFGMap);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GM_BigFGMapTask), W::SIZE, TASK_PRIORITY);
    st<u32>(c, L.at(c, L.GM_BigFGMapTaskRec), rec);
    u32 w = ld<u32>(c, rec + 4);
    // The blink switch is copied once here, so changing the global later does not affect a map
    // that is already open.
    W::blink.set(c, w, ld<u8>(c, L.at(c, L.GM_FGMapBlink)));
    W::blinkCount.set(c, w, 0);
    // Opening only registers the task; textures, cameras and models are set up on the task's first
    // run.
    W::state.set(c, w, ST_SET_UP);
    W::jotai.set(c, w, JOTAI_OPENED);
}

void GM_GetJotaiBigFGMap_body(EeCtx* c, const MapScreenLayout& L) { ret(c, (s32)W::jotai.get(c, task_work(c, L))); }

// Call this only after jotai has reached JOTAI_SET_UP: set_up writes that value and would wipe out
// an earlier request. A request made during the fade-in is kept and taken up in ST_WAITING.
void GM_SetPadBigFGMap_body(EeCtx* c, const MapScreenLayout& L) { W::jotai.set(c, task_work(c, L), JOTAI_INPUT_ON); }

// (work): the mark is drawn for 10 frames, then hidden for 10.
void GM_BlinkBigFGMapMark_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_BlinkBigFGMapMark);
    u32 w = arg(c, 0);
    s8 n = W::blinkCount.get(c, w);
    // Tested before counting, so counts 0 to 9 show the mark and 10 to 19 hide it; 20 is never
    // stored.
    show(c, self, MARK, n < BLINK_ON);
    n = (s8)(n + 1);
    W::blinkCount.set(c, w, n >= BLINK_PERIOD ? (s8)0 : n);
}

// Layout A's markers: the player (unless riding) and the vehicle, each
// turned to its heading.
void set_up_markers(EeCtx* c, const MapScreenLayout& L, u32 self, u32 scale) {
    u32 p = call<u32>(c, self, L.at(c, L.FMAP_PlayerWorkGet));
    float px = FMAP_PlayerWork::pos.get(c, p, 0), pz = FMAP_PlayerWork::pos.get(c, p, 2);
    u8 vehicle = GlbVehicle.get(c);
    bool riding = vehicle & GM_VEHICLE_RIDING;
    u32 player = gm_model(c, self, GM_PLAYER_MARKER);
    // While riding, the player marker is not switched on, but it is still placed and turned below.
    if (!riding) gm_show_model(c, player, true);
    place_marker(c, player, px, pz);
    gm_turn_marker(c, self, player, gm_marker_heading(FMAP_PlayerWork::rot.get(c, p, 1)), scale);
    // A negative slot means this vehicle has no marker.
    if (s32 slot = gm_vehicle_marker(vehicle); slot >= 0) {
        u32 m = gm_model(c, self, slot);
        gm_show_model(c, m, true);
        // A ridden vehicle shares the player's position; a parked one uses its stored place. The
        // heading comes from the stored place in both cases.
        if (riding)
            place_marker(c, m, px, pz);
        else
            place_marker(c, m, GlbShipPlace.get(c, 0), GlbShipPlace.get(c, 2));
        gm_turn_marker(c, self, m, gm_marker_heading(GlbShipPlace.get(c, 4)), scale);
    }
}

void set_up(EeCtx* c, const MapScreenLayout& L, u32 self, u32 w, u32 scale) {
    // Made before the camera loop, which hands it to each camera, and kept in the work so that
    // close can delete it.
    W::texture.set(c, w, call<s32>(c, self, dll_main_calls.B3D_MakeSubRaster, LEFT, TOP, WIDTH, HEIGHT, TEXTURE));
    for (s32 n : {19, 20, 21}) {
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, n);
        B3DCamera::flags.set(c, cam, (u16)(B3DCamera::flags.get(c, cam) | 3));
        B3DCamera::targetTexture.set(c, cam, (s16)W::texture.get(c, w));
        gm_place_camera(c, cam, CAMERA_X, CAMERA_Y, CAMERA_Z);
        B3DCamera::viewWindowY.set(c, cam, VIEW_Y);
        B3DCamera::viewWindowX.set(c, cam, VIEW_X);
    }
    // Lowers the panel camera from 80 to 71. This must come after the loop, which places all three
    // cameras at the same height.
    u32 low = B3DCamera::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetCamera, PANEL_CAMERA));
    st<float>(c, low + 52, PANEL_CAMERA_Y);

    // Other layouts get no markers, vehicle picture or shade. Close reads this flag again to
    // choose its teardown, so it must keep its value while the map is open.
    bool layout_a = ld<u8>(c, L.at(c, L.GM_FGMapLayout)) == 0;
    if (layout_a) {
        call(c, self, L.at(c, L.GM_DispFGMapLayoutA), 0, 0, scale);
        set_up_markers(c, L, self, scale);
    }
    call(c, self, L.at(c, L.GM_SetPanelPrim), PANEL, PANEL_CAMERA, 0, 0, 512, 448);
    show(c, self, BASE_MODEL, true);
    show(c, self, MARK, true);
    if (layout_a) {
        u8 type = GlbVehicle.get(c) & GM_VEHICLE_TYPE;
        if (type == 1 || type == 2) show(c, self, type == 1 ? 77 : 76, true);
        translucent(c, self, SHADE, 32);
    }
    for (s32 n : {LAYER_FAR, LAYER_NEAR}) translucent(c, self, n, 250);
    // The fade-in starts last, once everything it reveals is in place.
    call(c, self, L.at(c, L.GM_OpenFade), 1);
    W::state.set(c, w, ST_FADING_IN);
    W::jotai.set(c, w, JOTAI_SET_UP);
}

// A drifting layer moves towards -z and starts over at the far side.
void drift(EeCtx* c, u32 self, s32 slot, float step) {
    // The offset 56 is the z of the matrix's position row. From 5000 down to -1400 is 6400, so the
    // far layer starts over after 640 steps of 10 and the near one after 1600 steps of 4.
    u32 m = B3DModel::rootMatrix.get(c, gm_model(c, self, slot));
    float z = fpu_sub(ld<float>(c, m + 56), step);
    st<float>(c, m + 56, z <= DRIFT_END ? DRIFT_START : z);
}

// (task): set-up, fade-in, the wait for input, open, fade-out, finished.
void GM_BigFGMapTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_BigFGMapTask);
    u32 w = ld<u32>(c, arg(c, 0) + 4);
    GuestFrame f(c, 16);
    u32 scale = f.addr(0);
    // The called functions take the scale by guest address, so it is copied into a stack frame
    // that lasts for this run only.
    gm_copy_vector(c, scale, L.at(c, L.GM_BigFGMapScale));
    auto blink = [&] {
        if (W::blink.get(c, w) == 1) call(c, self, L.at(c, L.GM_BlinkBigFGMapMark), w);
    };
    auto fade_ended = [&] { return call<s32>(c, self, L.at(c, L.GM_CheckFadeEnd)) == 1; };
    // One state is handled per run; a state written here takes effect on the next run.
    switch (W::state.get(c, w)) {
    case ST_SET_UP:
        set_up(c, L, self, w, scale);
        break;
    case ST_FADING_IN:
        blink();
        if (fade_ended()) {
            call(c, self, L.at(c, L.GM_CloseFade));
            W::state.set(c, w, ST_WAITING);
        }
        break;
    case ST_WAITING:
        blink();
        if (W::jotai.get(c, w) == JOTAI_INPUT_ON) W::state.set(c, w, ST_OPEN);
        break;
    // The layers drift in this state alone, so they stand still during both fades and the wait.
    case ST_OPEN:
        // Circle starts the fade to black; the layers still drift and the
        // mark blinks in this frame.
        if (ld<u16>(c, L.at(c, L.GM_MapPad)) & PAD_CIRCLE) {
            call(c, self, L.at(c, L.GM_OpenFade), 0);
            W::state.set(c, w, ST_FADING_OUT);
        }
        drift(c, self, LAYER_FAR, DRIFT_FAR);
        drift(c, self, LAYER_NEAR, DRIFT_NEAR);
        blink();
        break;
    case ST_FADING_OUT:
        blink();
        if (fade_ended()) {
            // The fade is not closed here, unlike after the fade-in. GM_CloseBigFGMap closes it
            // once the map has been taken down.
            W::state.set(c, w, ST_FINISHED);
            W::jotai.set(c, w, JOTAI_FINISHED);
        }
        break;
    // A finished task does nothing but stays registered until GM_CloseBigFGMap deletes it.
    default:
        break;
    }
}

void GM_CloseBigFGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_CloseBigFGMap);
    u32 w = task_work(c, L);
    GuestFrame f(c, 16);
    u32 scale = f.addr(0);
    gm_copy_vector(c, scale, L.at(c, L.GM_BigFGMapCloseScale));
    // Relies on set_up having run, since that is where the texture number is stored.
    call(c, self, addr_of::B3D_DelTexture, W::texture.get(c, w));
    for (s32 n : {19, 21, 20, 22}) {
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, n);
        // Clears bit 0 alone and leaves the other camera flags as they are.
        B3DCamera::flags.set(c, cam, (u16)(B3DCamera::flags.get(c, cam) & 0xFFFE));
    }
    if (ld<u8>(c, L.at(c, L.GM_FGMapLayout)) == 0) call(c, self, L.at(c, L.GM_DispFGMapLayoutA), 1, 0, scale);
    gm_close_markers(c, self, scale);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, PANEL);
    // Hides the whole range 74 to 80, so it need not know which vehicle picture or layout was
    // shown.
    for (s32 n = BASE_MODEL; n <= SHADE; n++) show(c, self, n, false);
    call(c, self, L.at(c, L.GM_CloseFade));
    // The work is reached through this cell, so the task is deleted and the cell zeroed only after
    // the last use of the work.
    u32 rec_at = L.at(c, L.GM_BigFGMapTaskRec);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, rec_at));
    st<u32>(c, rec_at, 0);
}

// Instantiated per layout: each row pairs a function's address in that layout with its body, so a
// new function needs a row here to be reached.
template <const MapScreenLayout& L>
constexpr LayoutFunc big_field_map_funcs[] = {
    {&L.GM_OpenBigFGMap, SIZE_UNKNOWN, layout_entry<L, GM_OpenBigFGMap_body>},
    {&L.GM_GetJotaiBigFGMap, SIZE_UNKNOWN, layout_entry<L, GM_GetJotaiBigFGMap_body>},
    {&L.GM_SetPadBigFGMap, SIZE_UNKNOWN, layout_entry<L, GM_SetPadBigFGMap_body>},
    {&L.GM_CloseBigFGMap, SIZE_UNKNOWN, layout_entry<L, GM_CloseBigFGMap_body>},
    {&L.GM_BigFGMapTask, SIZE_UNKNOWN, layout_entry<L, GM_BigFGMapTask_body>},
    {&L.GM_BlinkBigFGMapMark, SIZE_UNKNOWN, layout_entry<L, GM_BlinkBigFGMapMark_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(big_field_map, "the full-screen field map", big_field_map_funcs, map_screen);
