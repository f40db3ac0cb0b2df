// The corner dungeon map: a task that shows the player's room with the
// level model of the player's height, the player and entrance markers and
// the markers of the current map in a corner of the screen, the camera
// hanging over the player marker; and the level models' switch and
// cross-fade.
#include "game/fmap/map_screens/dungeon_map_models.h"
#include "game/fmap/map_screens/map_screen_records.h"
#include "game/main/core/sys_task.h"

using namespace dungeon_map;

namespace {
using W = GM_SmallDGMapWork;
using F = GM_LevelFadeWork;
using Room = GM_DGMapRoomRec;
using Mark = GM_DGMapMarkerRec;
using Point = GM_DGMapPointRec;

constexpr s32 MAP_CAMERA = 19, TARGET_SLOT = 175, PANEL_PRIM = 1721, X = 327, Y = 295, WIDTH = 161, HEIGHT = 129;
constexpr s32 OVERLAY = 155, ROOM_MODEL = 172, PLAYER_MARK = 156, ENTRANCE_MARK = 157, PAIR_A = 158, PAIR_B = 159,
              POINT_MARK = 160, PAIRB_A = 165, PAIRB_B = 166;
// The scene makes three point-marker models, 160 to 162.
constexpr s32 POINT_MARKS = 3;
constexpr s32 NONE = -1;
constexpr u16 LEVEL_ALPHA = 80, FADE_STEP = 10;

// The level model of each floor of the two buildings of several floors: one
// threshold on the player's height (a double against the widened f32); the
// model shown above it and the one hidden, the other way round below.
// Floors that fade follow the player's height every frame.
struct Level {
    s16 map, twin;  // the same floor in the second building
    double above;
    s32 high, low;
    bool fades;
};
constexpr double TOP = 49.0423, MIDDLE = 16.0179, BOTTOM = -15.3945;
constexpr Level LEVELS[] = {
    {481, 608, MIDDLE, 170, 176, true},  {482, 609, MIDDLE, 171, 177, false}, {483, 610, MIDDLE, 178, 167, false},
    {484, 611, MIDDLE, 179, 168, true},  {485, 612, MIDDLE, 180, 169, true},  {486, 613, BOTTOM, 168, 174, true},
};
// The three-floor hall of 480 and 607: 169 at the top, 167 in the middle,
// 173 at the bottom.
constexpr s16 HALL = 480, HALL_TWIN = 607;
constexpr s32 HALL_TOP = 169, HALL_MIDDLE = 167, HALL_BOTTOM = 173;

const Level* level_of(s16 map) {
    for (const Level& l : LEVELS)
        if (l.map == map || l.twin == map) return &l;
    return nullptr;
}

struct Small {
    EeCtx* c;
    const MapScreenLayout& L;
    u32 self, w;
    u32 room() const { return L.at(c, L.GM_DGMapRoomTable) + Room::SIZE * (u32)(s32)W::room.get(c, w); }
    u32 row(const Off& table, u32 size) const { return L.at(c, table) + size * (u32)(s32)W::index.get(c, w); }
    u32 mark_scale() const { return L.at(c, L.GM_SmallDGMapMarkScale); }
};

// The corner map turns markers about the room model at the origin.
void turn(const Small& s, u32 m) { turn_by_room(s.c, s.self, s.L, m, s.room()); }

void player_marker(const Small& s, u32 player) {
    u32 m = model_matrix(s.c, s.self, PLAYER_MARK);
    place_player_marker(s.c, s.self, s.L, m, player, s.room());
    matrix_update(s.c, s.self, m);
    scale_matrix(s.c, s.self, m, s.mark_scale());
}

void entrance_marker(const Small& s) {
    EeCtx* c = s.c;
    const MapScreenLayout& L = s.L;
    show_model(c, s.self, ENTRANCE_MARK);
    u32 m = model_matrix(c, s.self, ENTRANCE_MARK);
    s32 entrance = ld<s32>(c, L.at(c, L.GM_DGMapEntranceNo));
    float x, z;
    if (entrance == 12380 || entrance == 12382) {
        bool a = Mark::map.get(c, s.row(L.GM_DGMapEntranceMark, Mark::ROW)) == W::mapNo.get(c, s.w);
        u32 pos = s.row(a ? L.GM_DGMapEntrancePosA : L.GM_DGMapEntrancePosB, 8);
        x = ld<float>(c, pos), z = ld<float>(c, pos + 4);
    } else {
        GuestFrame f(c, 12);
        for (u32 o = 0; o < 12; o += 4) st<float>(c, f.addr(o), 0.0f);
        call(c, s.self, L.at(c, L.FMAP_GetPlayerIriguchiPosition), (s32)(s16)entrance, f.addr(0), f.addr(4), f.addr(8));
        x = ld<float>(c, f.addr(0)), z = ld<float>(c, f.addr(8));
    }
    set_position(c, m, x, 0.0f, z);
    turn(s, m);
    matrix_update(c, s.self, m);
    scale_matrix(c, s.self, m, s.mark_scale());
}

// The level model of the player's height, shown at once.
void show_level(const Small& s, s16 map, double y) {
    auto show = [&](s32 shown, s32 a, s32 b) { call(s.c, s.self, s.L.at(s.c, s.L.GM_ShowDGMapLevel), shown, a, b); };
    if (map == HALL || map == HALL_TWIN) {
        if (y > TOP) show(HALL_TOP, HALL_BOTTOM, HALL_MIDDLE);
        else if (y > MIDDLE) show(HALL_MIDDLE, HALL_BOTTOM, HALL_TOP);
        else show(HALL_BOTTOM, HALL_MIDDLE, HALL_TOP);
    } else if (const Level* l = level_of(map)) {
        if (y > l->above) show(l->high, l->low, NONE);
        else show(l->low, l->high, NONE);
    }
}
// The level model of the player's height, cross-faded as the player climbs
// or descends.
void fade_level(const Small& s, s16 map, double y) {
    auto fade = [&](s32 in, s32 out) { call(s.c, s.self, s.L.at(s.c, s.L.GM_FadeDGMapLevel), in, out); };
    if (map == HALL || map == HALL_TWIN) {
        if (y > TOP) fade(HALL_TOP, HALL_MIDDLE);
        else if (y > MIDDLE) fade(HALL_MIDDLE, model_shown(s.c, s.self, HALL_BOTTOM) ? HALL_BOTTOM : HALL_TOP);
    } else if (const Level* l = level_of(map); l && l->fades) {
        if (y > l->above) fade(l->high, l->low);
        else fade(l->low, l->high);
    }
}

// The paired marker of the current map takes the room's rotation at the
// origin.
void paired_marker(const Small& s) {
    EeCtx* c = s.c;
    u32 pair = s.row(s.L.GM_DGMapMarkerPair, Mark::ROW), r = s.room();
    s16 map = W::mapNo.get(c, s.w);
    s32 n = Mark::map.get(c, pair) == map ? PAIR_A : Mark::map.get(c, pair + Mark::SIZE) == map ? PAIR_B : NONE;
    if (n == NONE) return;
    show_model(c, s.self, n);
    quat_to_matrix(c, s.self, model_matrix(c, s.self, n), Room::qx.get(c, r), Room::qy.get(c, r), Room::qz.get(c, r),
                   Room::qw.get(c, r));
}

// Markers 165 and 166 stand at places of their own table, turned a fixed
// amount for the rooms that face a quarter or half turn away.
void placed_marker(const Small& s) {
    EeCtx* c = s.c;
    const MapScreenLayout& L = s.L;
    u32 pair = s.row(L.GM_DGMapMarkerPairB, Mark::ROW);
    s16 map = W::mapNo.get(c, s.w);
    s32 n;
    u32 pos;
    if (Mark::map.get(c, pair) == map) n = PAIRB_A, pos = s.row(L.GM_DGMapMarkerPosA, 8);
    else if (Mark::map.get(c, pair + Mark::SIZE) == map) n = PAIRB_B, pos = s.row(L.GM_DGMapMarkerPosB, 8);
    else return;
    show_model(c, s.self, n);
    u32 m = model_matrix(c, s.self, n);
    u32 qy = ld<u32>(c, Room::qy.at(s.room()));
    float extra = qy == 0xBF800000u ? 0.5f : qy == 0xBF3504F7u ? 0.25f : qy == 0x3F3504F7u ? -0.25f : 0.0f;
    if (extra != 0.0f)
        call(c, s.self, dll_main_calls.B3D_RotateObject, m, L.at(c, L.GM_SmallDGMapTurnPivot),
             L.at(c, L.GM_SmallDGMapTurnAxis), 0, extra);
    set_position(c, m, ld<float>(c, pos), 0.0f, ld<float>(c, pos + 4));
    float a = room_turn(c, s.self, L, s.room());
    matrix_update(c, s.self, m);
    call(c, s.self, dll_main_calls.sceVu0RotMatrixY, m, m, a);
    scale_matrix(c, s.self, m, s.mark_scale());
}

// The point markers of the current map, in list order; the rows keep no
// turn, the place does.
void point_markers(const Small& s) {
    EeCtx* c = s.c;
    const MapScreenLayout& L = s.L;
    u32 axes = L.at(c, L.GM_SmallDGMapPointAxis);
    s16 map = W::mapNo.get(c, s.w);
    s32 k = 0;
    for (u32 p = L.at(c, L.GM_DGMapPointList); Point::map.get(c, p) != -1 && k < POINT_MARKS; p += Point::SIZE) {
        preempt(c);
        if (Point::map.get(c, p) != map) continue;
        s32 n = POINT_MARK + k++;
        show_model(c, s.self, n);
        u32 m = model_matrix(c, s.self, n);
        set_rows(c, m, axes);
        set_position(c, m, Point::x.get(c, p), 0.0f, Point::z.get(c, p));
        turn(s, m);
        set_rows(c, m, axes);
        scale_matrix(c, s.self, m, L.at(c, L.GM_SmallDGMapPointScale));
    }
}

void setup(const Small& s) {
    EeCtx* c = s.c;
    const MapScreenLayout& L = s.L;
    u32 self = s.self, w = s.w;
    W::texture.set(c, w, call<s32>(c, self, dll_main_calls.B3D_MakeSubRaster, X, Y, WIDTH, HEIGHT, TARGET_SLOT));
    u32 p = call<u32>(c, self, L.at(c, L.FMAP_PlayerWorkGet));
    // The room of the current map; room 0 stands in when no room holds it.
    s16 map = W::mapNo.get(c, w);
    W::room.set(c, w, 0);
    u32 rooms = s.row(L.GM_DGMapRoomMapTable, GM_DGMapRoomMapRow::SIZE);
    for (s32 i = 0; i < (s32)GM_DGMapRoomMapRow::COUNT; i++) {
        s32 m = GM_DGMapRoomMapRow::map.get(c, rooms, (u32)i);
        if (m == -1 || m != map) continue;
        W::room.set(c, w, (s16)i);
        show_translucent(c, self, ROOM_MODEL + i, 80);
        u32 r = s.room();
        quat_to_matrix(c, self, model_matrix(c, self, ROOM_MODEL + i), Room::qx.get(c, r), Room::qy.get(c, r),
                       Room::qz.get(c, r), Room::qw.get(c, r));
        show_model(c, self, PLAYER_MARK);
        player_marker(s, p);
        entrance_marker(s);
        break;
    }
    show_level(s, map, dp_widen(ld<float>(c, p + 36)));
    set_alpha(c, self, PAIR_A, 128);
    set_alpha(c, self, PAIR_B, 128);
    paired_marker(s);
    placed_marker(s);
    point_markers(s);

    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, MAP_CAMERA), pm = model_matrix(c, self, PLAYER_MARK);
    B3DCamera::flags.set(c, cam, 3);
    B3DCamera::targetTexture.set(c, cam, (s16)W::texture.get(c, w));
    set_position(c, B3DCamera::rootMatrix.get(c, cam), ld<float>(c, pm + POS_X), 100.0f, ld<float>(c, pm + POS_Z));
    B3DCamera::viewWindowX.set(c, cam, bits_float(0x40123151u));
    B3DCamera::viewWindowY.set(c, cam, bits_float(0x3FFA540Du));
    call(c, self, L.at(c, L.GM_SetPanelPrim), PANEL_PRIM, MAP_CAMERA, X, Y, WIDTH, HEIGHT);
    show_model(c, self, OVERLAY);
    set_blend(c, self, OVERLAY, 3);
    set_alpha(c, self, OVERLAY, 32);
    st<u32>(c, L.at(c, L.GM_DGMapLevelFade), 0);
    W::state.set(c, w, 1);
}

void GM_SmallDGMapTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_SmallDGMapTask);
    Small s{c, L, self, SYS_TaskRec::work.get(c, arg(c, 0))};
    switch (W::state.get(c, s.w)) {
    case 0:
        setup(s);
        return;
    case 1: {
        u32 p = call<u32>(c, self, L.at(c, L.FMAP_PlayerWorkGet));
        player_marker(s, p);
        u32 pm = model_matrix(c, self, PLAYER_MARK), cm = camera_matrix(c, self, MAP_CAMERA);
        st<float>(c, cm + POS_X, ld<float>(c, pm + POS_X));
        st<float>(c, cm + POS_Z, ld<float>(c, pm + POS_Z));
        fade_level(s, W::mapNo.get(c, s.w), dp_widen(ld<float>(c, p + 36)));
        return;
    }
    default:
        return;
    }
}

void GM_ShowDGMapLevel_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_ShowDGMapLevel);
    s32 shown = arg<s32>(c, 0), a = arg<s32>(c, 1), b = arg<s32>(c, 2);
    show_translucent(c, self, shown, LEVEL_ALPHA);
    if (a != NONE) hide_model(c, self, a);
    if (b != NONE) hide_model(c, self, b);
    st<s32>(c, L.at(c, L.GM_DGMapLevelModel), shown);
}

// A cross-fade from the outgoing level model to the incoming one; asked
// for the other way round while it runs, it turns back from where it stands.
void GM_FadeDGMapLevel_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_FadeDGMapLevel);
    s32 in = arg<s32>(c, 0), out = arg<s32>(c, 1);
    u32 current = L.at(c, L.GM_DGMapLevelModel), task = L.at(c, L.GM_DGMapLevelFade);
    if (ld<s32>(c, current) == in) return;
    u32 rec = ld<u32>(c, task);
    u16 ain = 0, aout = LEVEL_ALPHA;
    if (rec == 0) {
        rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.GM_DGMapLevelFadeTask), (s32)F::SIZE, 255);
        st<u32>(c, task, rec);
    } else {
        u32 w = SYS_TaskRec::work.get(c, rec);
        ain = F::alphaOut.get(c, w), aout = F::alphaIn.get(c, w);
    }
    u32 w = SYS_TaskRec::work.get(c, rec);
    F::incoming.set(c, w, in), F::outgoing.set(c, w, out);
    F::alphaIn.set(c, w, ain), F::alphaOut.set(c, w, aout);
    show_translucent(c, self, in, ain);
    show_translucent(c, self, out, aout);
    st<s32>(c, current, in);
}

void GM_DGMapLevelFadeTask_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.GM_DGMapLevelFadeTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u16 ain = (u16)(F::alphaIn.get(c, w) + FADE_STEP), aout = (u16)(F::alphaOut.get(c, w) - FADE_STEP);
    F::alphaIn.set(c, w, ain), F::alphaOut.set(c, w, aout);
    s32 in = F::incoming.get(c, w), out = F::outgoing.get(c, w);
    if ((s16)ain < (s16)LEVEL_ALPHA) {
        set_alpha(c, self, in, ain);
        set_alpha(c, self, out, aout);
        return;
    }
    F::alphaIn.set(c, w, LEVEL_ALPHA);
    set_alpha(c, self, in, LEVEL_ALPHA);
    hide_model(c, self, out);
    u32 task = L.at(c, L.GM_DGMapLevelFade);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, task));
    st<u32>(c, task, 0);
}

template <const MapScreenLayout& L>
constexpr LayoutFunc small_dungeon_map_funcs[] = {
    {&L.GM_SmallDGMapTask, SIZE_UNKNOWN, layout_entry<L, GM_SmallDGMapTask_body>},
    {&L.GM_ShowDGMapLevel, SIZE_UNKNOWN, layout_entry<L, GM_ShowDGMapLevel_body>},
    {&L.GM_FadeDGMapLevel, SIZE_UNKNOWN, layout_entry<L, GM_FadeDGMapLevel_body>},
    {&L.GM_DGMapLevelFadeTask, SIZE_UNKNOWN, layout_entry<L, GM_DGMapLevelFadeTask_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(small_dungeon_map, "the corner dungeon map", small_dungeon_map_funcs, map_screen);
