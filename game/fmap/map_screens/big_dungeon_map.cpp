// The full-screen dungeon map: a task that loads another floor's map where
// the window asked for one, shows the visited rooms and the markers over the
// player, lets the player scroll and zoom with the pad, prints the place
// name, and on closing rebuilds the area's own map before it reports that
// it has finished. The state machine of the map main code follows it
// through the reported state (+1 of the work).
#include "game/fmap/map_screens/dungeon_map_models.h"
#include "game/fmap/map_screens/dungeon_scene.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

#include <utility>

using namespace dungeon_map;

namespace {
using W = GM_BigDGMapWork;
using V = GM_DGMapViewRangeRow;
using Room = GM_DGMapRoomRec;
using Mark = GM_DGMapMarkerRec;
using Point = GM_DGMapPointRec;

constexpr s32 MAP_CAMERA = 19, BACK_CAMERA = 20, LEGEND_CAMERA = 21, TARGET_SLOT = 175, PANEL_PRIM = 1721;
constexpr s32 ROOM_MODEL = 172, PLAYER_MARK = 156, ENTRANCE_MARK = 157, PAIR_A = 158, PAIR_B = 159, POINT_MARK = 160,
              PAIRB_A = 165, PAIRB_B = 166, GRID_X = 80, GRID_Z = 125, BACK_A = 78, BACK_B = 79;
// The scene makes three point-marker models, 160 to 162.
constexpr s32 POINT_MARKS = 3;
constexpr u16 PAD_CIRCLE = 0x0020, PAD_UP = 0x1000, PAD_DOWN = 0x4000, PAD_LEFT = 0x8000, PAD_RIGHT = 0x2000,
              PAD_R1 = 0x0008, PAD_L1 = 0x0004;
constexpr float ZOOM_STEP = 5.0f;

struct Big {
    EeCtx* c;
    const MapScreenLayout& L;
    u32 self, w;
    u32 view() const { return L.at(c, L.GM_DGMapViewRange) + V::SIZE * (u32)(s32)W::showIndex.get(c, w); }
    u32 room_map_row() const { return L.at(c, L.GM_DGMapRoomMapTable) + GM_DGMapRoomMapRow::SIZE * (u32)(s32)W::showIndex.get(c, w); }
    u32 room(s32 i) const { return L.at(c, L.GM_DGMapRoomTable) + Room::SIZE * (u32)i; }
    u32 scale() const { return L.at(c, L.GM_DGMapMarkScale); }
    u32 cam() const { return camera_matrix(c, self, MAP_CAMERA); }
};

// The first room of the shown dungeon whose map is `map`; -1 when the row
// ends (a -1 word or word 35) first.
s32 find_room(const Big& b, s32 map) {
    u32 row = b.room_map_row();
    for (s32 i = 0; i < (s32)GM_DGMapRoomMapRow::COUNT; i++) {
        s32 m = GM_DGMapRoomMapRow::map.get(b.c, row, (u32)i);
        if (m == -1) return -1;
        if (m == map) return i;
    }
    return -1;
}
s32 room_count(const Big& b) { return gm_dg_room_count(b.c, b.L, W::showIndex.get(b.c, b.w)); }

// Has the player been to this map? Area a, map n of the area (from 1):
// bit (n - 1) % 32 of word (n - 1) / 32 of the area's three.
bool visited(const Big& b, s32 map) {
    GuestFrame f(b.c, 4);
    st<s16>(b.c, f.addr(0), 0), st<s16>(b.c, f.addr(2), 0);
    call(b.c, b.self, b.L.at(b.c, b.L.FMAP_getMapAreaNo), (s32)(s16)map, f.addr(0), f.addr(2), 0);
    s32 area = ld<s16>(b.c, f.addr(0)), n = ld<s16>(b.c, f.addr(2)) - 1;
    u32 word = GlbMapVisitBits.get(b.c, (u32)(3 * (area - 1) + n / 32));
    return (word >> ((u32)n & 31)) & 1;
}

// The room turn of the full-screen map also moves the marker into the room.
void turn_into_room(const Big& b, u32 m, s32 i) {
    turn_by_room(b.c, b.self, b.L, m, b.room(i));
    st<float>(b.c, m + POS_X, fpu_add(ld<float>(b.c, m + POS_X), Room::x.get(b.c, b.room(i))));
    st<float>(b.c, m + POS_Z, fpu_add(ld<float>(b.c, m + POS_Z), Room::z.get(b.c, b.room(i))));
}

// The player marker in the room of the current map; false when no room
// holds it.
bool player_marker(const Big& b, bool with_scale) {
    s32 i = find_room(b, W::mapNo.get(b.c, b.w));
    if (i < 0) return false;
    u32 p = call<u32>(b.c, b.self, b.L.at(b.c, b.L.FMAP_PlayerWorkGet));
    u32 m = model_matrix(b.c, b.self, PLAYER_MARK);
    place_player_marker(b.c, b.self, b.L, m, p, b.room(i));
    st<float>(b.c, m + POS_X, fpu_add(ld<float>(b.c, m + POS_X), Room::x.get(b.c, b.room(i))));
    st<float>(b.c, m + POS_Z, fpu_add(ld<float>(b.c, m + POS_Z), Room::z.get(b.c, b.room(i))));
    matrix_update(b.c, b.self, m);
    if (with_scale) scale_matrix(b.c, b.self, m, b.scale());
    return true;
}

// The grid models take a smaller scale the lower the camera hangs.
void grid_rows(const Big& b, s32 first, s32 count, u32 axes, u32 scales, bool setup) {
    float y = ld<float>(b.c, b.cam() + POS_Y);
    u32 g = scales + 12 * (y < 100.0f ? 2u : y < 200.0f ? 1u : 0u);
    for (s32 i = 0; i < count; i++) {
        s32 n = first + i;
        if (setup) {
            show_model(b.c, b.self, n);
            set_blend(b.c, b.self, n, 3);
            set_alpha(b.c, b.self, n, 32);
        }
        u32 m = model_matrix(b.c, b.self, n);
        set_rows(b.c, m, axes);
        matrix_update(b.c, b.self, m);
        scale_matrix(b.c, b.self, m, g);
        preempt(b.c);
    }
}
// The counts are those the scene built its grid models by: past them lie
// the other row's grid models and the markers.
void grids(const Big& b, bool setup) {
    GmDgGrid g = gm_dg_grid(b.c, b.L, W::showIndex.get(b.c, b.w));
    u32 scales = b.L.at(b.c, b.L.GM_DGMapGridScale);
    grid_rows(b, GRID_X, g.x, b.L.at(b.c, b.L.GM_DGMapGridAxisX), scales, setup);
    grid_rows(b, GRID_Z, g.z, b.L.at(b.c, b.L.GM_DGMapGridAxisZ), scales + 36, setup);
}

// The scroll limits at height y: the low-height rectangle shrinks linearly
// towards the single centre point at the greatest height. A zoom in that
// ends on the lowest height takes the rectangle, one out that ends on the
// greatest the point.
void limits(const Big& b, float y, bool in) {
    EeCtx* c = b.c;
    u32 v = b.view();
    float h0 = V::h0.get(c, v), h1 = V::h1.get(c, v);
    if (in && y == h0) {
        W::minX.set(c, b.w, V::minX.get(c, v)), W::maxX.set(c, b.w, V::maxX.get(c, v));
        W::minZ.set(c, b.w, V::minZ.get(c, v)), W::maxZ.set(c, b.w, V::maxZ.get(c, v));
        return;
    }
    if (!in && y == h1) {
        W::minX.set(c, b.w, V::topX.get(c, v)), W::maxX.set(c, b.w, V::topX.get(c, v));
        W::minZ.set(c, b.w, V::topZ.get(c, v)), W::maxZ.set(c, b.w, V::topZ.get(c, v));
        return;
    }
    float p = fpu_mul(fpu_div(fpu_sub(y, h0), fpu_sub(h1, h0)), 100.0f);
    auto part = [p](float d) { return fpu_div(fpu_mul(d, p), 100.0f); };
    W::minX.set(c, b.w, fpu_add(V::minX.get(c, v), part(fpu_sub(V::topX.get(c, v), V::minX.get(c, v)))));
    W::maxX.set(c, b.w, fpu_sub(V::maxX.get(c, v), part(fpu_sub(V::maxX.get(c, v), V::topX.get(c, v)))));
    W::minZ.set(c, b.w, fpu_add(V::minZ.get(c, v), part(fpu_sub(V::topZ.get(c, v), V::minZ.get(c, v)))));
    W::maxZ.set(c, b.w, fpu_sub(V::maxZ.get(c, v), part(fpu_sub(V::maxZ.get(c, v), V::topZ.get(c, v)))));
}

void clamp_camera(const Big& b) {
    EeCtx* c = b.c;
    u32 m = b.cam();
    float x = ld<float>(c, m + POS_X), z = ld<float>(c, m + POS_Z);
    if (W::minX.get(c, b.w) > x) x = W::minX.get(c, b.w);
    else if (W::maxX.get(c, b.w) < x) x = W::maxX.get(c, b.w);
    if (W::minZ.get(c, b.w) > z) z = W::minZ.get(c, b.w);
    else if (W::maxZ.get(c, b.w) < z) z = W::maxZ.get(c, b.w);
    st<float>(c, m + POS_X, x), st<float>(c, m + POS_Z, z);
}

// The marker scale's x and z each take one 0.1 step, in double precision.
void step_scale(const Big& b, double d) {
    u32 s = b.scale();
    st<float>(b.c, s, dp_round(dp_widen(ld<float>(b.c, s)) + d));
    st<float>(b.c, s + 8, dp_round(dp_widen(ld<float>(b.c, s + 8)) + d));
}

// Zoom: lower (R1) or raise (L1) the camera by 5, cut off at the view
// range's heights, where the marker scale keeps its value.
void zoom(const Big& b, bool in) {
    EeCtx* c = b.c;
    u32 m = b.cam(), v = b.view();
    float h0 = V::h0.get(c, v), h1 = V::h1.get(c, v);
    float y = in ? fpu_sub(ld<float>(c, m + POS_Y), ZOOM_STEP) : fpu_add(ld<float>(c, m + POS_Y), ZOOM_STEP);
    if (in ? h0 > y : h1 < y) y = in ? h0 : h1;
    else step_scale(b, in ? -0.1 : 0.1);
    st<float>(c, m + POS_Y, y);
    limits(b, y, in);
    clamp_camera(b);
}

// Whether raising the camera from height y, as zoom out does, comes to the
// aim before a raise stops changing the height. One that stops short never
// changes it again (its step of 5 is lost beside a height of 2^27 or more,
// or beside a lowest height of -1e30), so raising to that aim would never
// end. Only the height is followed: it is all the raising's test reads.
bool raise_reaches(float y, float aim, float h1) {
    while (aim > y) {
        float up = fpu_add(y, ZOOM_STEP);
        if (h1 < up) up = h1;
        if (up == y) return false;
        y = up;
    }
    return true;
}

// Set-up: the visited rooms, and the player marker without its scale.
void setup_rooms(const Big& b) {
    EeCtx* c = b.c;
    u32 row = b.room_map_row();
    for (s32 i = 0, n = room_count(b); i < n; i++) {
        if (!visited(b, GM_DGMapRoomMapRow::map.get(c, row, (u32)i))) continue;
        s32 mdl = ROOM_MODEL + i;
        show_model(c, b.self, mdl);
        u32 m = model_matrix(c, b.self, mdl), r = b.room(i);
        quat_to_matrix(c, b.self, m, Room::qx.get(c, r), Room::qy.get(c, r), Room::qz.get(c, r), Room::qw.get(c, r));
        set_position(c, m, Room::x.get(c, r), 0.0f, Room::z.get(c, r));
        call(c, b.self, dll_main_calls.B3D_ModelSetNodeZMask, mdl, -1, 3);
        set_blend(c, b.self, mdl, 3);
        set_alpha(c, b.self, mdl, 80);
        preempt(c);
    }
    if (find_room(b, W::mapNo.get(c, b.w)) >= 0) show_model(c, b.self, PLAYER_MARK);
    player_marker(b, false);
}

// A paired marker is shown with its record's rotation at its record's
// place, where the record's room is shown.
bool paired_marker(const Big& b, s32 mdl, u32 rec) {
    EeCtx* c = b.c;
    s32 map = Mark::map.get(c, rec);
    if (map == -1 || GM_DGMapRoomMapRow::map.get(c, b.room_map_row()) == -1) return false;
    s32 i = find_room(b, map);
    if (i < 0 || !model_shown(c, b.self, ROOM_MODEL + i)) return false;
    show_model(c, b.self, mdl);
    u32 m = model_matrix(c, b.self, mdl);
    quat_to_matrix(c, b.self, m, Mark::qx.get(c, rec), Mark::qy.get(c, rec), Mark::qz.get(c, rec), Mark::qw.get(c, rec));
    set_position(c, m, Mark::x.get(c, rec), 0.0f, Mark::z.get(c, rec));
    return true;
}

void setup_markers(const Big& b) {
    EeCtx* c = b.c;
    const MapScreenLayout& L = b.L;
    u32 self = b.self;
    s16 index = W::showIndex.get(c, b.w);
    grids(b, true);
    set_alpha(c, self, PAIR_A, 128);
    set_alpha(c, self, PAIR_B, 128);
    u32 pair = L.at(c, L.GM_DGMapMarkerPair) + Mark::ROW * (u32)(s32)index;
    paired_marker(b, PAIR_A, pair);
    paired_marker(b, PAIR_B, pair + Mark::SIZE);
    u32 pair_b = L.at(c, L.GM_DGMapMarkerPairB) + Mark::ROW * (u32)(s32)index;
    for (s32 k = 0; k < 2; k++)
        if (paired_marker(b, PAIRB_A + k, pair_b + Mark::SIZE * (u32)k))
            scale_matrix(c, self, model_matrix(c, self, PAIRB_A + k), b.scale());

    // Point markers, room by room and in list order within a room; the
    // scene has models for three of them.
    u32 row = b.room_map_row(), list = L.at(c, L.GM_DGMapPointList);
    s32 k = 0;
    if (GM_DGMapRoomMapRow::map.get(c, row) != -1) {
        for (s32 i = 0, n = room_count(b); i < n && k < POINT_MARKS; i++) {
            s32 map = GM_DGMapRoomMapRow::map.get(c, row, (u32)i);
            for (u32 p = list; Point::map.get(c, p) != -1 && k < POINT_MARKS; p += Point::SIZE) {
                preempt(c);
                if (Point::map.get(c, p) != map || !model_shown(c, self, ROOM_MODEL + i)) continue;
                s32 mdl = POINT_MARK + k++;
                show_model(c, self, mdl);
                u32 m = model_matrix(c, self, mdl);
                set_position(c, m, Point::x.get(c, p), 0.0f, Point::z.get(c, p));
                turn_into_room(b, m, i);
                matrix_update(c, self, m);
                set_rows(c, m, L.at(c, L.GM_DGMapPointAxis));
                scale_matrix(c, self, m, b.scale());
            }
        }
    }

    // The entrance marker: where the player came in.
    s32 i = find_room(b, W::mapNo.get(c, b.w));
    if (i >= 0) {
        show_model(c, self, ENTRANCE_MARK);
        u32 m = model_matrix(c, self, ENTRANCE_MARK);
        s32 entrance = ld<s32>(c, L.at(c, L.GM_DGMapEntranceNo));
        if (entrance == 12380 || entrance == 12382) {
            u32 rec = L.at(c, L.GM_DGMapEntranceMark) + Mark::ROW * (u32)(s32)index;
            if (Mark::map.get(c, rec) != W::mapNo.get(c, b.w)) rec += Mark::SIZE;
            quat_to_matrix(c, self, m, Mark::qx.get(c, rec), Mark::qy.get(c, rec), Mark::qz.get(c, rec),
                           Mark::qw.get(c, rec));
            set_position(c, m, Mark::x.get(c, rec), 0.0f, Mark::z.get(c, rec));
        } else {
            GuestFrame f(c, 12);
            for (u32 o = 0; o < 12; o += 4) st<float>(c, f.addr(o), 0.0f);
            call(c, self, L.at(c, L.FMAP_GetPlayerIriguchiPosition), (s32)(s16)entrance, f.addr(0), f.addr(4), f.addr(8));
            set_position(c, m, ld<float>(c, f.addr(0)), 0.0f, ld<float>(c, f.addr(8)));
            turn_into_room(b, m, i);
            matrix_update(c, self, m);
        }
        scale_matrix(c, self, m, b.scale());
    }

    // The legend.
    for (s32 n : {74, 75}) {
        show_model(c, self, n);
        set_blend(c, self, n, 0);
        set_alpha(c, self, n, 255);
    }
    if (model_shown(c, self, 160) || model_shown(c, self, 161) || model_shown(c, self, 162)) show_model(c, self, 76);
    if (model_shown(c, self, 165) || model_shown(c, self, 166) || model_shown(c, self, 167)) show_model(c, self, 77);
}

// Every frame of the open map: the markers keep their size on the screen.
void refresh_markers(const Big& b) {
    EeCtx* c = b.c;
    const MapScreenLayout& L = b.L;
    player_marker(b, true);
    auto rescale = [&](s32 n, u32 axes) {
        u32 m = model_matrix(c, b.self, n);
        set_rows(c, m, axes);
        scale_matrix(c, b.self, m, b.scale());
    };
    for (s32 n : {PAIRB_A, PAIRB_B})
        if (model_shown(c, b.self, n)) rescale(n, L.at(c, L.GM_DGMapMarkerAxisB));
    for (s32 n = POINT_MARK; n < POINT_MARK + POINT_MARKS; n++)
        if (model_shown(c, b.self, n)) rescale(n, L.at(c, L.GM_DGMapPointAxis));
    rescale(ENTRANCE_MARK, L.at(c, L.GM_DGMapEntranceAxis));
}

void target_camera(const Big& b, s32 n, u16 flags) {
    u32 cam = call<u32>(b.c, b.self, addr_of::B3D_GetCamera, n);
    B3DCamera::flags.set(b.c, cam, B3DCamera::flags.get(b.c, cam) | flags);
    B3DCamera::targetTexture.set(b.c, cam, (s16)W::texture.get(b.c, b.w));
}

void setup(const Big& b) {
    EeCtx* c = b.c;
    const MapScreenLayout& L = b.L;
    u32 self = b.self, w = b.w, v = b.view();
    W::texture.set(c, w, call<s32>(c, self, dll_main_calls.B3D_MakeSubRaster, 5, 5, 502, 438, TARGET_SLOT));
    for (u32 k = 0; k < 12; k += 4) st<float>(c, b.scale() + k, 1.0f);
    W::minX.set(c, w, V::minX.get(c, v)), W::maxX.set(c, w, V::maxX.get(c, v));
    W::minZ.set(c, w, V::minZ.get(c, v)), W::maxZ.set(c, w, V::maxZ.get(c, v));
    setup_rooms(b);

    // The camera over the player marker at the lowest height, then raised
    // to three quarters of the way up; an aim no raise can reach leaves it
    // at the lowest height.
    target_camera(b, MAP_CAMERA, 0x0007);
    u32 cm = b.cam(), pm = model_matrix(c, self, PLAYER_MARK);
    set_position(c, cm, ld<float>(c, pm + POS_X), V::h0.get(c, v), ld<float>(c, pm + POS_Z));
    clamp_camera(b);
    float h0 = V::h0.get(c, v), h1 = V::h1.get(c, v);
    float q = fpu_mul(fpu_sub(h1, h0), 0.25f);
    if (raise_reaches(ld<float>(c, cm + POS_Y), fpu_sub(h1, q), h1)) {
        while (fpu_sub(h1, q) > ld<float>(c, cm + POS_Y)) {
            zoom(b, false);
            preempt(c);
        }
    }
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, MAP_CAMERA);
    float vx = dp_round(call<double>(c, self, dll_main_calls.tan, 1.4835299054781597));
    B3DCamera::viewWindowX.set(c, cam, vx);
    B3DCamera::viewWindowY.set(c, cam, fpu_div(vx, 1.3333334f));
    scale_matrix(c, self, pm, b.scale());

    target_camera(b, BACK_CAMERA, 0x0003);
    target_camera(b, LEGEND_CAMERA, 0x0003);
    call(c, self, L.at(c, L.GM_SetPanelPrim), PANEL_PRIM, MAP_CAMERA, 0, 0, 512, 448);
    for (s32 n : {BACK_A, BACK_B}) {
        show_model(c, self, n);
        set_blend(c, self, n, 3);
        set_alpha(c, self, n, 250);
    }
    setup_markers(b);
    call(c, self, L.at(c, L.GM_OpenFade), 1);
    W::state.set(c, w, 3);
    W::jotai.set(c, w, 1);
}

// The player's frame: close, scroll, zoom, refresh, drift.
void input(const Big& b) {
    EeCtx* c = b.c;
    const MapScreenLayout& L = b.L;
    u32 self = b.self, w = b.w;
    u16 pad = ld<u16>(c, L.at(c, L.GM_MapPad));
    if (pad & PAD_CIRCLE) {
        call(c, self, L.at(c, L.GM_PrintDGMapName), (s32)W::showIndex.get(c, w));
        call(c, self, L.at(c, L.GM_OpenFade), 0);
        W::state.set(c, w, W::built.get(c, w) == 1 ? 6 : 7);
        return;
    }
    u32 m = b.cam();
    float y = ld<float>(c, m + POS_Y);
    float s = y < 100.0f ? 30.0f : y < 200.0f ? 20.0f : 10.0f;
    if (pad & PAD_UP) {
        float z = fpu_sub(ld<float>(c, m + POS_Z), s);
        st<float>(c, m + POS_Z, W::minZ.get(c, w) > z ? W::minZ.get(c, w) : z);
    } else if (pad & PAD_DOWN) {
        float z = fpu_add(ld<float>(c, m + POS_Z), s);
        st<float>(c, m + POS_Z, W::maxZ.get(c, w) < z ? W::maxZ.get(c, w) : z);
    }
    if (pad & PAD_LEFT) {
        float x = fpu_sub(ld<float>(c, m + POS_X), s);
        st<float>(c, m + POS_X, W::minX.get(c, w) > x ? W::minX.get(c, w) : x);
    } else if (pad & PAD_RIGHT) {
        float x = fpu_add(ld<float>(c, m + POS_X), s);
        st<float>(c, m + POS_X, W::maxX.get(c, w) < x ? W::maxX.get(c, w) : x);
    }
    if (pad & PAD_R1) zoom(b, true);
    else if (pad & PAD_L1) zoom(b, false);
    grids(b, false);
    refresh_markers(b);
    // The two background layers drift towards the viewer and start again.
    for (auto [n, d] : {std::pair{BACK_A, 10.0f}, std::pair{BACK_B, 4.0f}}) {
        u32 bm = model_matrix(c, self, n);
        float z = fpu_sub(ld<float>(c, bm + POS_Z), d);
        st<float>(c, bm + POS_Z, z <= -1400.0f ? 5000.0f : z);
    }
    call(c, self, L.at(c, L.GM_PrintDGMapName), (s32)W::showIndex.get(c, w));
}

// Builds the dungeon +38 from the block of `file` held in FIFO memory.
void build_from(const Big& b, s32 file) {
    EeCtx* c = b.c;
    u32 self = b.self;
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)(u16)file);
    s32 id = call<s32>(c, self, addr_of::FIFO_GetHandle, key);
    call(c, self, dll_main_calls.FIFO_LockMemory, id);
    u32 a = call<u32>(c, self, addr_of::FIFO_GetAddress, id);
    call(c, self, b.L.at(c, b.L.GM_SetDGMapData), a, (s32)W::showIndex.get(c, b.w));
    call(c, self, dll_main_calls.FIFO_UnLockMemory, id);
    call(c, self, addr_of::FIFO_OpenMemory, id);
}
s8 queue_read(const Big& b, s32 file) {
    s8 r = (s8)call<s32>(b.c, b.self, addr_of::_DISC_RegistReadFile, (u32)(u16)file, 4, -1);
    W::request.set(b.c, b.w, r);
    return r;
}
s32 read_state(const Big& b) { return call<s32>(b.c, b.self, addr_of::DISC_ReadEndChk, (s32)W::request.get(b.c, b.w)); }

void GM_BigDGMapTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_BigDGMapTask);
    Big b{c, L, self, SYS_TaskRec::work.get(c, arg(c, 0))};
    u32 w = b.w;
    auto name = [&] { call(c, self, L.at(c, L.GM_PrintDGMapName), (s32)W::showIndex.get(c, w)); };
    switch (W::state.get(c, w)) {
    case 0:
        if (queue_read(b, W::showFile.get(c, w)) != -1) W::state.set(c, w, 1);
        return;
    case 1: {
        s32 r = read_state(b);
        if (r == -1 || r == -2) {
            // The other floor's block cannot be read: show the area's own
            // map, whose scene is still there.
            W::showIndex.set(c, w, W::ownIndex.get(c, w));
        } else if (r != 1) {
            return;
        } else {
            call(c, self, L.at(c, L.GM_EndDGMap));
            build_from(b, W::showFile.get(c, w));
            W::built.set(c, w, 1);
        }
        W::state.set(c, w, 2);
        setup(b);
        return;
    }
    case 2:
        setup(b);
        return;
    case 3:
        name();
        grids(b, false);
        if (call<s32>(c, self, L.at(c, L.GM_CheckFadeEnd)) == 1) {
            call(c, self, L.at(c, L.GM_CloseFade));
            W::state.set(c, w, 4);
        }
        return;
    case 4:
        name();
        if (W::jotai.get(c, w) == 2) W::state.set(c, w, 5);
        return;
    case 5:
        input(b);
        return;
    case 6:
        name();
        if (queue_read(b, W::ownFile.get(c, w)) != -1) W::state.set(c, w, 7);
        return;
    case 7:
        name();
        if (call<s32>(c, self, L.at(c, L.GM_CheckFadeEnd)) != 1) return;
        if (W::built.get(c, w) == 1) {
            call(c, self, L.at(c, L.GM_EndDGMapData), (s32)W::showIndex.get(c, w));
            W::state.set(c, w, 8);
        } else {
            W::state.set(c, w, 9);
            W::jotai.set(c, w, 4);
        }
        return;
    case 8: {
        s32 r = read_state(b);
        if (r == -1 || r == -2) {
            // The read of the area's own block failed: ask for it again.
            queue_read(b, W::ownFile.get(c, w));
            return;
        }
        if (r != 1) return;
        W::showIndex.set(c, w, W::ownIndex.get(c, w));
        build_from(b, W::ownFile.get(c, w));
        W::state.set(c, w, 9);
        W::jotai.set(c, w, 4);
        return;
    }
    case 9:
        name();
        return;
    default:
        return;
    }
}

// The place name of a dungeon, centred on x 130 of the legend layer.
void GM_PrintDGMapName_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_PrintDGMapName);
    s16 index = arg<s16>(c, 0);
    s32 prev = call<s32>(c, self, addr_of::FSF_ChangeCamera, LEGEND_CAMERA);
    call(c, self, addr_of::FSF_SetFont, 1);
    call(c, self, addr_of::FSF_SetDispArea, 0, 0, 512, 448, 0);
    call(c, self, addr_of::FSF_SetPriority, 200);
    call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    u32 name = L.at(c, L.GM_DGMapName) + 30 * (u32)(s32)index;
    s32 n = call<s32>(c, self, addr_of::strlen, name);
    call(c, self, addr_of::FSF_MoveFocus, 1, fpu_cvt_s(130 - 8 * (n / 2)), 409.0f);
    vcall(c, self, addr_of::FSF_Print, name);
    call(c, self, addr_of::FSF_ChangeCamera, prev);
}

template <const MapScreenLayout& L>
constexpr LayoutFunc big_dungeon_map_funcs[] = {
    {&L.GM_BigDGMapTask, SIZE_UNKNOWN, layout_entry<L, GM_BigDGMapTask_body>},
    {&L.GM_PrintDGMapName, SIZE_UNKNOWN, layout_entry<L, GM_PrintDGMapName_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(big_dungeon_map, "the full-screen dungeon map", big_dungeon_map_funcs, map_screen);
