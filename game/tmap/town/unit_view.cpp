// The turning unit view of the hangar: the model of one unit, built by the
// unit model builder, turning slowly in front of the camera that carries
// the town's windows, over a panel of coloured quads with a caption below.
// The view borrows that camera while it is open: the camera renders the
// view's own scene with its own clip planes and view window, and gets its
// fields back at Close. The view keeps its state in module variables (its
// task has no work) and takes no input; the callers tell it which unit to
// show and when to rebuild it.
#include <atomic>

#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"
#include "game/tmap/lists/town_window.h"
#include "game/tmap/town/unit_view.h"

namespace {
using P = B3D2DPrim;
using Q = B3D2DQuad;
using Row = VREKDispPanelRow;
using Saved = VREKDispSavedCamera;

constexpr s32 CLOSED = 0, OPEN = 1, CLOSING = 2;
constexpr s32 NO_CHANGE = -1, KIND_CHARA = 0;
// The builder's status of a unit complete, and of its task ended.
constexpr s32 BUILDER_COMPLETE = 1, BUILDER_ENDED = 0;
// The 3-D layer's slots the view uses: its scene, the builder's unit model,
// the ambient light and the two directional ones.
constexpr s32 SCENE = 7, MODEL = 3, AMBIENT_LIGHT = 6;
constexpr s32 DIRECTIONAL_LIGHTS[2] = {7, 8};
constexpr u32 LIGHT_AMBIENT = 0, LIGHT_DIRECTIONAL = 1;
// The camera flag the view clears while its scene is rendered.
constexpr u16 CAMERA_FLAG_CLEARED = 0x40;
constexpr u16 MODEL_SHOWN = 0x0001;
// Displayed, drawn as a quad.
constexpr u16 PANEL_PRIM_FLAGS = 0x4905;
constexpr float SCENE_HALF_SIZE = 150.0f;
constexpr float FIELD_OF_VIEW = 39.598f, ASPECT = 1.3333334f, NEAR_CLIP = 1.0f, FAR_CLIP = 100.0f;
// The starting pose is tilted by -8 degrees (in turns).
constexpr float TILT_TURNS = -0.022222223f;
constexpr u32 CAPTION_FLAG_PROPORTIONAL = 0x4000;

s32 get(EeCtx* c, const TownLayout& L, const Off& row) { return (s32)ld<u32>(c, L.at(c, row)); }
void put(EeCtx* c, const TownLayout& L, const Off& row, s32 v) { st<u32>(c, L.at(c, row), (u32)v); }

u32 view_camera(EeCtx* c, const TownLayout& L, u32 self) {
    return call<u32>(c, self, addr_of::B3D_GetCamera, get(c, L, L.VREKDispWindow_Camera));
}
// The builder's unit model, or 0 while the builder has not made it: the
// model's fields are then left alone, never written at guest address 0.
u32 unit_model(EeCtx* c, u32 self) { return call<u32>(c, self, addr_of::B3D_GetModel, MODEL); }
u32 model_matrix(EeCtx* c, u32 model) { return model != 0 ? B3DModel::rootMatrix.get(c, model) : 0; }
void show_model(EeCtx* c, u32 model, bool on) {
    if (model == 0) return;
    u16 f = B3DModel::flags.get(c, model);
    B3DModel::flags.set(c, model, on ? (u16)(f | MODEL_SHOWN) : (u16)(f & ~MODEL_SHOWN));
}

// The world matrix of the camera: that of its RwCamera's frame.
u32 camera_world(EeCtx* c, u32 self, u32 cam) {
    u32 rw = B3DCamera::camera.get(c, cam);
    return call<u32>(c, self, addr_of::RwFrameGetLTM, ld<u32>(c, rw + 4));
}

void quat_to_matrix(EeCtx* c, u32 self, u32 m, u32 quat) {
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, ld<float>(c, quat), ld<float>(c, quat + 4),
         ld<float>(c, quat + 8), ld<float>(c, quat + 12));
}

// Carries a matrix given in the camera's frame into the world: up and at
// through the camera's world matrix, right made again from them, and the
// position too when asked; then the matrix is made orthonormal again.
void into_world(EeCtx* c, u32 self, u32 m, u32 world, bool position) {
    call(c, self, addr_of::RwV3dTransformVector, m + 16, m + 16, world);
    call(c, self, addr_of::RwV3dTransformVector, m + 32, m + 32, world);
    float up[3], at[3];
    for (u32 i = 0; i < 3; i++) up[i] = ld<float>(c, m + 16 + 4 * i), at[i] = ld<float>(c, m + 32 + 4 * i);
    st<float>(c, m, fpu_sub(fpu_mul(up[1], at[2]), fpu_mul(up[2], at[1])));
    st<float>(c, m + 4, fpu_sub(fpu_mul(up[2], at[0]), fpu_mul(up[0], at[2])));
    st<float>(c, m + 8, fpu_sub(fpu_mul(up[0], at[1]), fpu_mul(up[1], at[0])));
    if (position) call(c, self, addr_of::RwV3dTransformPoint, m + 48, m + 48, world);
    call(c, self, dll_main_calls.RwMatrixUpdate, m);
    call(c, self, addr_of::RwMatrixOrthoNormalize, m, m);
}

// A light of the view's scene, coloured from the light colour table; a
// directional one is turned by its quaternion, fixed to the camera.
void make_light(EeCtx* c, const TownLayout& L, u32 self, u32 kind, s32 slot, u32 n, u32 world) {
    call(c, self, dll_main_calls.B3D_MakeLight, kind, slot);
    u32 light = call<u32>(c, self, dll_main_calls.B3D_GetLight, slot);
    if (light == 0) return;
    B3DLight::scene.set(c, light, (s8)SCENE);
    B3DLight::flags.set(c, light, (u16)SCENE);
    copy_bytes(c, light + B3DLight::color, L.at(c, L.VREKDispWindow_LightColors) + 4 * n, 4);
    st<u32>(c, light + 12, 0);
    st<u32>(c, light + 16, 0);
    u32 m = ld<u32>(c, light + 20);
    if (kind != LIGHT_DIRECTIONAL || m == 0) return;
    quat_to_matrix(c, self, m, L.at(c, L.VREKDispWindow_LightQuats) + 16 * (n - 1));
    into_world(c, self, m, world, false);
}

// One quad of the panel from its table row. A prim the 3-D layer does not
// give is left out (once said in the log).
void panel_quad(EeCtx* c, u32 self, u32 row, u32 n, u8 priority_base, u32 camera) {
    static std::atomic<bool> told{false};
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    if (p == 0) {
        if (!told.exchange(true)) rt_log("tmap", "the unit view's panel prim %u is not there and is left out", n);
        return;
    }
    P::flags.set(c, p, PANEL_PRIM_FLAGS);
    s32 x = Row::x.get(c, row), y = Row::y.get(c, row), w = Row::w.get(c, row), h = Row::h.get(c, row);
    const s32 xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    const u32 colors[4] = {Row::topLeft, Row::topRight, Row::bottomRight, Row::bottomLeft};
    for (u32 k = 0; k < 4; k++) {
        Q::px.set(c, p, k, fpu_cvt_s(xs[k]));
        Q::py.set(c, p, k, fpu_cvt_s(ys[k]));
        Q::pz.set(c, p, k, 0.0f);
        copy_bytes(c, p + P::rgba + 4 * k, row + colors[k], 4);
    }
    P::priority.set(c, p, (u8)(Row::priority.get(c, row) + priority_base));
    P::blend.set(c, p, 1);
    st<u8>(c, p + 12, (u8)camera);
    P::layer.set(c, p, 0);
    Q::texture.set(c, p, -1);
    call(c, self, addr_of::B3D_Link2DDrawPrim, n);
}

// (camera): opens the view on that camera; -1 when no task was registered.
void VREKDispWindow_Open_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.VREKDispWindow_Open);
    u32 camera = arg<u32>(c, 0);
    u16 priority = ld<u16>(c, L.at(c, L.VREKDispWindow_Priority));
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.VREKDispWindow_Task), 0u, (u32)priority);
    st<u32>(c, L.at(c, L.VREKDispWindow_TaskRec), rec);
    put(c, L, L.VREKDispWindow_Camera, (s32)camera);
    if (rec == 0) return ret(c, -1);
    {
        GuestFrame box(c, 24);
        for (u32 i = 0; i < 3; i++) {
            st<float>(c, box.addr(4 * i), SCENE_HALF_SIZE);
            st<float>(c, box.addr(12 + 4 * i), -SCENE_HALF_SIZE);
        }
        call(c, self, dll_main_calls.B3D_MakeSceneSpace, box.addr(0), box.addr(12), SCENE);
    }

    u32 cam = view_camera(c, L, self);
    u32 saved = L.at(c, L.VREKDispWindow_SavedCamera);
    Saved::scene.set(c, saved, ld<u8>(c, cam + 17));
    Saved::flags.set(c, saved, B3DCamera::flags.get(c, cam));
    for (u32 k = 0; k < Saved::CLIP_WORDS; k++) Saved::clip.set(c, saved, k, ld<u32>(c, cam + Saved::CLIP_FROM + 4 * k));
    for (u32 k = 0; k < Saved::WORDS; k++) Saved::words.set(c, saved, k, ld<u32>(c, cam + Saved::WORDS_FROM + 4 * k));
    call(c, self, addr_of::B3D_AngleToViewWindow, FIELD_OF_VIEW, ASPECT, cam + 60, cam + 64);
    B3DCamera::flags.set(c, cam, (u16)(B3DCamera::flags.get(c, cam) & ~CAMERA_FLAG_CLEARED));
    B3DCamera::nearClip.set(c, cam, NEAR_CLIP);
    B3DCamera::farClip.set(c, cam, FAR_CLIP);
    B3DCamera::scene.set(c, cam, (s8)SCENE);
    for (u32 k = 0; k < Saved::WORDS; k++) st<u32>(c, cam + Saved::WORDS_FROM + 4 * k, 0);
    u32 world = camera_world(c, self, cam);

    make_light(c, L, self, LIGHT_AMBIENT, AMBIENT_LIGHT, 0, world);
    for (u32 k = 0; k < 2; k++) make_light(c, L, self, LIGHT_DIRECTIONAL, DIRECTIONAL_LIGHTS[k], k + 1, world);

    u32 table = L.at(c, L.VREKDispWindow_PanelTable);
    u32 first = ld<u32>(c, L.at(c, L.VREKDispWindow_FirstPanelPrim));
    u8 base = ld<u8>(c, L.at(c, L.VREKDispWindow_PanelPriority));
    for (u32 i = 0; i < Row::COUNT; i++) panel_quad(c, self, table + Row::SIZE * i, first + i, base, camera);

    // The builder runs after the view in each frame.
    call(c, self, L.at(c, L.MakeVREK_TaskStart), ((u32)priority - 1) & 0xFFFF);
    put(c, L, L.VREKDispWindow_UnitKind, NO_CHANGE);
    put(c, L, L.VREKDispWindow_State, OPEN);
    put(c, L, L.VREKDispWindow_ResetReq, 1);
    put(c, L, L.VREKDispWindow_RotOn, 1);
    put(c, L, L.VREKDispWindow_RefreshReq, 0);
    put(c, L, L.VREKDispWindow_RePose, 0);
    put(c, L, L.VREKDispWindow_EndReq, 0);
    ret(c, 0);
}

// (unit): 0 or more a character's unit; below 0 the stock unit whose index
// is its complement (-1 stock unit 0).
void VREKDispWindow_SetUnitNo_body(EeCtx* c, const TownLayout& L) {
    s32 unit = arg<s32>(c, 0);
    put(c, L, L.VREKDispWindow_UnitNo, unit >= 0 ? unit : ~unit);
    put(c, L, L.VREKDispWindow_UnitKind, unit >= 0 ? KIND_CHARA : 1);
    ret(c, 0);
}
void VREKDispWindow_Refresh_body(EeCtx* c, const TownLayout& L) {
    put(c, L, L.VREKDispWindow_RefreshReq, 1);
    ret(c, 0);
}
void VREKDispWindow_Rotation_body(EeCtx* c, const TownLayout& L) {
    put(c, L, L.VREKDispWindow_RotOn, arg<s32>(c, 0));
    ret(c, 0);
}
void VREKDispWindow_ResetDir_body(EeCtx* c, const TownLayout& L) {
    put(c, L, L.VREKDispWindow_ResetReq, 1);
    ret(c, 0);
}
void VREKDispWindow_GetStat_body(EeCtx* c, const TownLayout& L) { ret(c, get(c, L, L.VREKDispWindow_State)); }

// Gives the camera its fields back and takes the scene, the lights and the
// panel down at once; the task closes the builder on its next run and ends
// once the builder has. A view that is not open is left alone (-1).
void VREKDispWindow_Close_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.VREKDispWindow_Close);
    if (get(c, L, L.VREKDispWindow_State) == CLOSED) return ret(c, -1);
    put(c, L, L.VREKDispWindow_EndReq, 1);
    u32 cam = view_camera(c, L, self);
    u32 saved = L.at(c, L.VREKDispWindow_SavedCamera);
    st<u8>(c, cam + 17, Saved::scene.get(c, saved));
    for (u32 k = 0; k < Saved::CLIP_WORDS; k++) st<u32>(c, cam + Saved::CLIP_FROM + 4 * k, Saved::clip.get(c, saved, k));
    B3DCamera::flags.set(c, cam, Saved::flags.get(c, saved));
    for (u32 k = 0; k < Saved::WORDS; k++) st<u32>(c, cam + Saved::WORDS_FROM + 4 * k, Saved::words.get(c, saved, k));
    call(c, self, dll_main_calls.B3D_DelScene, SCENE);
    call(c, self, dll_main_calls.B3D_DelLight, AMBIENT_LIGHT);
    for (s32 n : DIRECTIONAL_LIGHTS) call(c, self, dll_main_calls.B3D_DelLight, n);
    u32 first = ld<u32>(c, L.at(c, L.VREKDispWindow_FirstPanelPrim));
    for (u32 i = 0; i < Row::COUNT; i++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, first + i);
    ret(c, 0);
}

// Poses the unit model: the starting pose in front of the camera, tilted.
void VREKDispWindow_InitDir_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.VREKDispWindow_InitDir);
    u32 model = unit_model(c, self);
    u32 cam = view_camera(c, L, self);
    u32 m = model_matrix(c, model);
    if (m == 0) return;
    u32 world = camera_world(c, self, cam);
    quat_to_matrix(c, self, m, L.at(c, L.VREKDispWindow_StartQuat));
    copy_bytes(c, m + 48, L.at(c, L.VREKDispWindow_StartPos), 12);
    into_world(c, self, m, world, true);
    call(c, self, dll_main_calls.B3D_RotateObject, m, L.at(c, L.VREKDispWindow_TiltPivot),
         L.at(c, L.VREKDispWindow_TiltAxis), 0u, TILT_TURNS);
}

// An open view's frame: show the unit once the builder has it, turn it,
// pass a unit change or a refresh on to the builder, and close the builder
// when asked.
void serve_open(EeCtx* c, const TownLayout& L, u32 self) {
    u32 pose = L.at(c, L.VREKDispWindow_InitDir);
    s32 stat = call<s32>(c, self, L.at(c, L.MakeVREK_GetStat));
    if (stat == BUILDER_COMPLETE && get(c, L, L.VREKDispWindow_UnitKind) == NO_CHANGE) {
        if (get(c, L, L.VREKDispWindow_ResetReq) != 0) {
            call(c, self, pose);
            u32 model = unit_model(c, self);
            if (model != 0) B3DModel::scene.set(c, model, (s8)SCENE);
            put(c, L, L.VREKDispWindow_RePose, 1);
            put(c, L, L.VREKDispWindow_ResetReq, 0);
        }
        show_model(c, unit_model(c, self), true);
        call(c, self, L.at(c, L.MakeVREK_SceneSetModel), SCENE);
    }
    if (get(c, L, L.VREKDispWindow_ResetReq) == 0 && get(c, L, L.VREKDispWindow_RotOn) != 0) {
        u32 m = model_matrix(c, unit_model(c, self));
        float step = fpu_cvt_s(ld<s16>(c, L.at(c, L.VREKDispWindow_RotStep)));
        float turns = fpu_div(fpu_mul(fpu_mul(step, 1.0f / 128.0f), 4.0f), 360.0f);
        if (m != 0)
            call(c, self, dll_main_calls.B3D_RotateObject, m, L.at(c, L.VREKDispWindow_TurnPivot),
                 L.at(c, L.VREKDispWindow_TurnAxis), 0u, turns);
    }
    s32 kind = get(c, L, L.VREKDispWindow_UnitKind);
    if (kind == NO_CHANGE) {
        if (get(c, L, L.VREKDispWindow_RefreshReq) == 1) {
            call(c, self, L.at(c, L.MakeVREK_Reflesh));
            put(c, L, L.VREKDispWindow_RefreshReq, 0);
        }
    } else {
        show_model(c, unit_model(c, self), false);
        call(c, self, L.at(c, L.MakeVREK_LightDispOFF));
        const Off& set_unit = kind == KIND_CHARA ? L.MakeVREK_SetCharaUnitNo : L.MakeVREK_SetStockUnitNo;
        call(c, self, L.at(c, set_unit), (u32)get(c, L, L.VREKDispWindow_UnitNo));
        put(c, L, L.VREKDispWindow_UnitKind, NO_CHANGE);
    }
    if (get(c, L, L.VREKDispWindow_RePose) != 0) {
        call(c, self, pose);
        put(c, L, L.VREKDispWindow_RePose, 0);
    }
    if (get(c, L, L.VREKDispWindow_EndReq) != 0) {
        call(c, self, L.at(c, L.MakeVREK_Close));
        put(c, L, L.VREKDispWindow_EndReq, 0);
        put(c, L, L.VREKDispWindow_State, CLOSING);
    }
}

// The caption under the panel. Its second colour is the one the frame's
// previous text left.
void caption(EeCtx* c, const TownLayout& L, u32 self) {
    call(c, self, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
    call(c, self, addr_of::FSF_SetFontColor, 24u, 43u, 26u, 255u);
    call(c, self, addr_of::FSF_ChangeCamera, (u32)get(c, L, L.VREKDispWindow_Camera));
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetPriority, ((u32)ld<u16>(c, L.at(c, L.VREKDispWindow_TextPriority)) + 6) & 0xFFFF);
    call(c, self, addr_of::FSF_MoveFocus, 1u, 427.0f, 391.0f);
    call(c, self, addr_of::FSF_SetFontScale, 0.5f);
    call(c, self, addr_of::FSF_FlagOn, CAPTION_FLAG_PROPORTIONAL);
    call(c, self, addr_of::FSF_SetTiming, 0u);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.VREKDispWindow_Caption));
}

void VREKDispWindow_Task_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.VREKDispWindow_Task);
    switch (get(c, L, L.VREKDispWindow_State)) {
    case OPEN:
        serve_open(c, L, self);
        break;
    case CLOSING:
        if (call<s32>(c, self, L.at(c, L.MakeVREK_GetStat)) == BUILDER_ENDED) {
            call(c, self, addr_of::SYS_DelTask, ld<u32>(c, L.at(c, L.VREKDispWindow_TaskRec)));
            put(c, L, L.VREKDispWindow_State, CLOSED);
        }
        break;
    default:
        break;
    }
    caption(c, L, self);
}

template <const TownLayout& L>
constexpr LayoutFunc unit_view_funcs[] = {
    {&L.VREKDispWindow_InitDir, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_InitDir_body>},
    {&L.VREKDispWindow_Open, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_Open_body>},
    {&L.VREKDispWindow_Task, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_Task_body>},
    {&L.VREKDispWindow_GetStat, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_GetStat_body>},
    {&L.VREKDispWindow_SetUnitNo, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_SetUnitNo_body>},
    {&L.VREKDispWindow_Refresh, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_Refresh_body>},
    {&L.VREKDispWindow_Rotation, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_Rotation_body>},
    {&L.VREKDispWindow_ResetDir, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_ResetDir_body>},
    {&L.VREKDispWindow_Close, SIZE_UNKNOWN, layout_entry<L, VREKDispWindow_Close_body>},
};
}  // namespace

TOWN_REGISTER(unit_view, "the turning unit view", unit_view_funcs);
