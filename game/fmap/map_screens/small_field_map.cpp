// The corner field map: camera 19 draws scene 4 of the field map into a
// corner of the screen, over a background panel, and follows the player;
// and the showing and hiding of either layout's tiles and markers.
#include "game/fmap/map_screens/small_field_map.h"

#include "game/fmap/field/field_records.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/main/core/glb_data.h"

namespace {
using W = GM_SmallFGMapWork;

constexpr s32 CAMERA = 19, TEXTURE = 175, PANEL = 1721, OVERLAY = 81;
constexpr s32 LEFT = 327, TOP = 295, WIDTH = 161, HEIGHT = 129;
constexpr float HEIGHT_ABOVE = 100.0f, WRAP = 8400.0f;
constexpr u32 TASK_PRIORITY = 255;
// The view window of the corner camera (bits 0x40123151, 0x3FFA540D).
constexpr float VIEW_X = 2.28426f, VIEW_Y = 1.95569f;
// The tiles, wrap copies and markers of the two layouts.
constexpr s32 TILES = 128, TILES_A = 57, COPIES_A = 185, COPIES_A_COUNT = 16, MARKS_A = 85, MARKS_A_COUNT = 14;
constexpr s32 PLACES = 99, PLACES_COUNT = 27, SECOND_PLACES = 126, SECOND_PLACES_COUNT = 2;
constexpr s32 TILES_B = 12, COPIES_B = 148, COPIES_B_COUNT = 7, MARKS_B = 85, MARKS_B_COUNT = 2;
constexpr u8 ALPHA_OPAQUE = 255, ALPHA_CORNER = 80;

// The map's x axis wraps every 8400 units.
float wrap_x(float v) {
    if (v <= 0.0f) return fpu_add(v, WRAP);
    if (v >= WRAP) return fpu_sub(v, WRAP);
    return v;
}

u32 task_work(EeCtx* c, const MapScreenLayout& L) { return ld<u32>(c, ld<u32>(c, L.at(c, L.GM_SmallFGMapTaskRec)) + 4); }

// Tiles (and wrap copies) are shown translucent with the blend of the map.
void show_tiles(EeCtx* c, u32 self, s32 first, s32 count, bool hide, u8 alpha) {
    for (s32 n = first; n < first + count; n++) {
        u32 m = gm_model(c, self, n);
        if (hide) {
            gm_show_model(c, m, false);
            continue;
        }
        gm_show_model(c, m, true);
        call(c, self, dll_main_calls.B3D_ModelSetNodeBlend, n, -1, 3);
        call(c, self, addr_of::B3D_ModelSetMaterialAlpha, alpha, n, -1);
    }
}

// A marker is scaled whether shown or not; hiding switches it off, showing
// switches it on only when `on` (else it keeps its drawn bit).
void show_marker(EeCtx* c, u32 self, s32 n, bool hide, bool on, u32 scale) {
    u32 m = gm_model(c, self, n);
    call(c, self, dll_main_calls.B3D_ScaleObject, B3DModel::rootMatrix.get(c, m), scale, 0);
    if (hide)
        gm_show_model(c, m, false);
    else if (on)
        gm_show_model(c, m, true);
}

void show_layout_tiles(EeCtx* c, u32 self, s32 count, s32 copies, s32 copies_count, bool hide, s8 window) {
    show_tiles(c, self, TILES, count, hide, window == 0 ? ALPHA_OPAQUE : ALPHA_CORNER);
    if (window == 1) show_tiles(c, self, copies, copies_count, hide, ALPHA_CORNER);
}

// (hide, window, scale): layout A's tiles, wrap copies, markers and place
// markers with their second copies.
void GM_DispFGMapLayoutA_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_DispFGMapLayoutA);
    bool hide = arg<s8>(c, 0) != 0;
    s8 window = arg<s8>(c, 1);
    u32 scale = arg(c, 2);
    show_layout_tiles(c, self, TILES_A, COPIES_A, COPIES_A_COUNT, hide, window);
    u32 marks = GlbFGMapMarkBits.get(c), places = GlbFGMapPlaceBits.get(c);
    for (s32 i = 0; i < MARKS_A_COUNT; i++) show_marker(c, self, MARKS_A + i, hide, (marks >> i) & 1, scale);
    u32 rows = L.at(c, L.GM_FGMapMarkTblM4A);
    s32 j = 0;
    for (s32 i = 0; i < PLACES_COUNT; i++) {
        u32 r = rows + GM_FGMapMarkPair::SIZE * (u32)i;
        bool on = ((places >> i) & 1) && GM_FGMapMarkPair::x1.get(c, r) != -1.0f;
        show_marker(c, self, PLACES + i, hide, on, scale);
        // The scene has two second copies (126, 127); a further row's
        // copy was never made, and its slot is the first tile's.
        if (GM_FGMapMarkPair::x2.get(c, r) != -1.0f && j < SECOND_PLACES_COUNT)
            show_marker(c, self, SECOND_PLACES + j++, hide, on, scale);
    }
}

// (hide, window, scale): layout B's tiles, copies and markers.
void GM_DispFGMapLayoutB_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_DispFGMapLayoutB);
    bool hide = arg<s8>(c, 0) != 0;
    s8 window = arg<s8>(c, 1);
    u32 scale = arg(c, 2);
    show_layout_tiles(c, self, TILES_B, COPIES_B, COPIES_B_COUNT, hide, window);
    u32 places = GlbFGMapPlaceBits.get(c), rows = L.at(c, L.GM_FGMapMarkTblM4B);
    for (s32 i = 0; i < PLACES_COUNT; i++) {
        bool on = ((places >> i) & 1) && GM_FGMapMarkPos::x.get(c, rows + GM_FGMapMarkPos::SIZE * (u32)i) != -1.0f;
        show_marker(c, self, PLACES + i, hide, on, scale);
    }
    for (s32 n = MARKS_B; n < MARKS_B + MARKS_B_COUNT; n++) show_marker(c, self, n, hide, true, scale);
}

void GM_OpenSmallFGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_OpenSmallFGMap);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GM_SmallFGMapTask), W::SIZE, TASK_PRIORITY);
    st<u32>(c, L.at(c, L.GM_SmallFGMapTaskRec), rec);
    u32 w = ld<u32>(c, rec + 4);
    W::state.set(c, w, 0);
    W::zero.set(c, w, 0);
    W::kept.set(c, w, ld<u8>(c, L.at(c, L.GM_SmallFGMapByte)));
}

// The marker's place and turn for the corner map.
void move_marker(EeCtx* c, u32 self, s32 slot, float x, float z, float angle, u32 scale) {
    u32 m = gm_model(c, self, slot);
    gm_place_model(c, m, x, z);
    gm_turn_marker(c, self, m, angle, scale);
}

void set_up(EeCtx* c, const MapScreenLayout& L, u32 self, u32 w, u32 p, u32 scale) {
    W::texture.set(c, w, call<s32>(c, self, dll_main_calls.B3D_MakeSubRaster, LEFT, TOP, WIDTH, HEIGHT, TEXTURE));
    float x = wrap_x(FMAP_PlayerWork::pos.get(c, p, 0)), z = FMAP_PlayerWork::pos.get(c, p, 2);
    bool layout_a = ld<u8>(c, L.at(c, L.GM_FGMapLayout)) == 0;
    call(c, self, L.at(c, layout_a ? L.GM_DispFGMapLayoutA : L.GM_DispFGMapLayoutB), 0, 1, scale);

    u8 vehicle = GlbVehicle.get(c);
    bool riding = vehicle & GM_VEHICLE_RIDING;
    u32 player = gm_model(c, self, GM_PLAYER_MARKER);
    if (!riding) gm_show_model(c, player, true);
    float angle = gm_marker_heading(FMAP_PlayerWork::rot.get(c, p, 1));
    gm_place_model(c, player, x, z);
    gm_turn_marker(c, self, player, angle, scale);
    if (s32 slot = gm_vehicle_marker(vehicle); slot >= 0) {
        // Parked, the vehicle stands at the saved field place; ridden, it
        // is where the player is and faces the player's way.
        float vx = x, vz = z, va = angle;
        if (!riding) {
            vx = wrap_x(GlbShipPlace.get(c, 0)), vz = GlbShipPlace.get(c, 2);
            va = gm_marker_heading(GlbShipPlace.get(c, 4));
        }
        gm_show_model(c, gm_model(c, self, slot), true);
        move_marker(c, self, slot, vx, vz, va, scale);
    }

    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, CAMERA);
    B3DCamera::flags.set(c, cam, (u16)(B3DCamera::flags.get(c, cam) | 3));
    B3DCamera::targetTexture.set(c, cam, (s16)W::texture.get(c, w));
    // Ridden, the vehicle marker stands where the player is: the camera
    // hangs over the player either way.
    gm_place_camera(c, cam, x, HEIGHT_ABOVE, z);
    B3DCamera::viewWindowX.set(c, cam, VIEW_X);
    B3DCamera::viewWindowY.set(c, cam, VIEW_Y);

    call(c, self, L.at(c, L.GM_SetPanelPrim), PANEL, CAMERA, LEFT, TOP, WIDTH, HEIGHT);
    gm_show_model(c, gm_model(c, self, OVERLAY), true);
    call(c, self, dll_main_calls.B3D_ModelSetNodeBlend, OVERLAY, -1, 3);
    call(c, self, addr_of::B3D_ModelSetMaterialAlpha, 64, OVERLAY, -1);
    W::state.set(c, w, 1);
}

// Every later frame the camera follows the player, and so does the player
// marker, or the ridden vehicle's marker (turned to the saved heading).
void follow(EeCtx* c, u32 self, u32 p, u32 scale) {
    float x = wrap_x(FMAP_PlayerWork::pos.get(c, p, 0)), z = FMAP_PlayerWork::pos.get(c, p, 2);
    u8 vehicle = GlbVehicle.get(c);
    gm_place_camera(c, call<u32>(c, self, addr_of::B3D_GetCamera, CAMERA), x, HEIGHT_ABOVE, z);
    if (!(vehicle & GM_VEHICLE_RIDING))
        move_marker(c, self, GM_PLAYER_MARKER, x, z, gm_marker_heading(FMAP_PlayerWork::rot.get(c, p, 1)), scale);
    else if (s32 slot = gm_vehicle_marker(vehicle); slot >= 0)
        move_marker(c, self, slot, x, z, gm_marker_heading(GlbShipPlace.get(c, 4)), scale);
}

// (task): 0 builds the view, 1 follows the player; other states idle.
void GM_SmallFGMapTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_SmallFGMapTask);
    u32 w = ld<u32>(c, arg(c, 0) + 4);
    u32 p = call<u32>(c, self, L.at(c, L.FMAP_PlayerWorkGet));
    GuestFrame f(c, 16);
    u32 scale = f.addr(0);
    gm_copy_vector(c, scale, L.at(c, L.GM_SmallFGMapScale));
    u8 state = W::state.get(c, w);
    if (state == 0)
        set_up(c, L, self, w, p, scale);
    else if (state == 1)
        follow(c, self, p, scale);
}

void GM_CloseSmallFGMap_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_CloseSmallFGMap);
    u32 w = task_work(c, L);
    GuestFrame f(c, 16);
    u32 scale = f.addr(0);
    gm_copy_vector(c, scale, L.at(c, L.GM_SmallFGMapCloseScale));
    // Closed before its first run, the work's texture slot was never set
    // (the task heap is not cleared): there is nothing of ours to free.
    if (W::state.get(c, w) != 0) call(c, self, addr_of::B3D_DelTexture, W::texture.get(c, w));
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, CAMERA);
    B3DCamera::flags.set(c, cam, (u16)(B3DCamera::flags.get(c, cam) & 0xFFFE));
    bool layout_a = ld<u8>(c, L.at(c, L.GM_FGMapLayout)) == 0;
    call(c, self, L.at(c, layout_a ? L.GM_DispFGMapLayoutA : L.GM_DispFGMapLayoutB), 1, 1, scale);
    gm_close_markers(c, self, scale);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, PANEL);
    gm_show_model(c, gm_model(c, self, OVERLAY), false);
    u32 rec_at = L.at(c, L.GM_SmallFGMapTaskRec);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, rec_at));
    st<u32>(c, rec_at, 0);
}

template <const MapScreenLayout& L>
constexpr LayoutFunc small_field_map_funcs[] = {
    {&L.GM_OpenSmallFGMap, SIZE_UNKNOWN, layout_entry<L, GM_OpenSmallFGMap_body>},
    {&L.GM_CloseSmallFGMap, SIZE_UNKNOWN, layout_entry<L, GM_CloseSmallFGMap_body>},
    {&L.GM_SmallFGMapTask, SIZE_UNKNOWN, layout_entry<L, GM_SmallFGMapTask_body>},
    {&L.GM_DispFGMapLayoutA, SIZE_UNKNOWN, layout_entry<L, GM_DispFGMapLayoutA_body>},
    {&L.GM_DispFGMapLayoutB, SIZE_UNKNOWN, layout_entry<L, GM_DispFGMapLayoutB_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(small_field_map, "the corner field map", small_field_map_funcs, map_screen);
