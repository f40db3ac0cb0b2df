// The unit-model viewer's stage: for each view a camera, an empty scene
// for it to draw and four lights in that scene, drawn to the display or
// into a texture slot; its teardown also releases the viewer's slots.
#include "game/fmap/events/event_layout.h"

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_records.h"
#include "game/fmap/events/vrek_viewer.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_task.h"

namespace {
using C = B3DCamera;
using G = B3DLight;
using E = VrekViewLight;

constexpr s32 FIRST_CAMERA = 17, FIRST_SCENE = 2, FIRST_LIGHT = 2, LIGHTS = 4;
constexpr u32 VIEWER_SLOTS_RELEASED = 3;  // slot 3 is left to its user
// The half view angle whose tangent makes the view window.
constexpr double HALF_VIEW = 0.3455577492713928;
constexpr u8 AMBIENT = 0, DIRECTIONAL = 1, QUATERNION = 0x80;
// A light slot's pointer to its frame's modelling matrix.
constexpr Field<u32> LIGHT_MATRIX{20};

s32 light_slot(s32 view, s32 j) { return LIGHTS * view + FIRST_LIGHT + j; }

// Light j of a view, as the module's table describes it, in the camera's
// scene.
void make_light(EeCtx* c, u32 self, u32 cam, s32 slot, u32 e) {
    u8 kind = E::kind.get(c, e) & 0x0F;
    call(c, self, dll_main_calls.B3D_MakeLight, (s32)kind, slot);
    u32 g = call<u32>(c, self, dll_main_calls.B3D_GetLight, slot);
    G::scene.set(c, g, C::scene.get(c, cam));
    if (kind != AMBIENT && kind != DIRECTIONAL) return;
    for (u32 k = 0; k < 4; k++) st<u8>(c, g + G::color + k, ld<u8>(c, e + E::colour + k));
    G::flags.set(c, g, E::flags.get(c, e));
    G::radius.set(c, g, E::radius.get(c, e));
    G::coneAngle.set(c, g, E::cone.get(c, e));
    if (kind != DIRECTIONAL) return;
    u32 m = LIGHT_MATRIX.get(c, g);
    if (E::kind.get(c, e) & QUATERNION)
        call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, E::orient.get(c, e, 0), E::orient.get(c, e, 1),
             E::orient.get(c, e, 2), E::orient.get(c, e, 3));
    else
        vrek_rotate_rows(c, self, m, E::orient.get(c, e, 0), E::orient.get(c, e, 1), E::orient.get(c, e, 2));
    call(c, self, addr_of::B3D_MatrixUpdate, m);
}

// (count, textureBase, aspect): builds count views; view i draws into
// texture slot textureBase + i, or to the display when textureBase is -1.
void initVrekModel_body(EeCtx* c, const EventLayout& L) {
    s32 count = arg<s16>(c, 0), tex = arg<s16>(c, 1);
    float aspect = farg(c, 0);
    u32 self = L.at(c, L.initVrekModel);
    st<s8>(c, L.at(c, L.VrekViewCount), (s8)count);
    if (count <= 0) return;
    for (s32 i = 0; i < count; i++) {
        s32 n = FIRST_CAMERA + i;
        call(c, self, dll_main_calls.B3D_CreateCamera, n);
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, n);
        C::targetTexture.set(c, cam, (s16)(tex == -1 ? -1 : tex + i));
        s32 scene = call<s32>(c, self, dll_main_calls.B3D_MakeSceneSpace, L.at(c, L.VrekViewSceneMin),
                              L.at(c, L.VrekViewSceneMax), FIRST_SCENE + i);
        C::scene.set(c, cam, (s8)scene);
        C::flags.set(c, cam, (u16)(C::flags.get(c, cam) | 3));
        C::anim.set(c, cam, -1);
        u32 m = C::rootMatrix.get(c, cam);
        for (u32 k = 0; k < 3; k++) st<float>(c, m + 48 + 4 * k, 0.0f);
        for (u32 k = 0; k < 4; k++) st<u8>(c, cam + C::clearColor.off + k, 0);
        C::nearClip.set(c, cam, 1.0f);
        for (const Field<float>& f : {C::animStart, C::animEnd, C::animTime, C::animSpeed, C::viewOffsetX,
                                      C::viewOffsetY})
            f.set(c, cam, 0.0f);
        C::farClip.set(c, cam, 100.0f);
        float w = dp_round(call<double>(c, self, dll_main_calls.tan, HALF_VIEW));
        C::viewWindowX.set(c, cam, w);
        C::viewWindowY.set(c, cam, fpu_mul(w, aspect));
        for (s32 j = 0; j < LIGHTS; j++)
            make_light(c, self, cam, light_slot(i, j), L.at(c, L.VrekViewLightTbl) + E::SIZE * (u32)j);
    }
}

// (count, textureBase): initVrekModel with the caller's f12 as the aspect.
void CALL_Test_body(EeCtx* c, const EventLayout& L) {
    s32 count = arg<s16>(c, 0), tex = arg<s16>(c, 1);
    call(c, L.at(c, L.CALL_Test), L.at(c, L.initVrekModel), count, tex);
}

// (camera): the camera number itself.
void cameraVrekModel_body(EeCtx* c, const EventLayout&) { ret(c, (s32)arg<s16>(c, 0)); }

// (): every view deleted, and the viewer's slots 0, 1 and 2 released.
void endVrekModel_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.endVrekModel);
    s32 count = ld<s8>(c, L.at(c, L.VrekViewCount));
    for (s32 i = 0; i < count; i++) {
        s32 n = FIRST_CAMERA + i;
        s8 scene = C::scene.get(c, call<u32>(c, self, addr_of::B3D_GetCamera, n));
        call(c, self, dll_main_calls.B3D_DelScene, (s32)scene);
        call(c, self, dll_main_calls.B3D_DelCamera, n);
        for (s32 j = 0; j < LIGHTS; j++) call(c, self, dll_main_calls.B3D_DelLight, light_slot(i, j));
    }
    u32 rec = ld<u32>(c, L.at(c, L.VrekViewTaskRec));
    if (rec == 0) return;
    for (u32 s = 0; s < VIEWER_SLOTS_RELEASED; s++)
        call(c, self, L.at(c, L.releaseVrekModel), SYS_TaskRec::work.get(c, rec) + VrekViewSlot::SIZE * s);
}

template <const EventLayout& L>
constexpr LayoutFunc vrek_stage_funcs[] = {
    {&L.initVrekModel, SIZE_UNKNOWN, layout_entry<L, initVrekModel_body>},
    {&L.CALL_Test, SIZE_UNKNOWN, layout_entry<L, CALL_Test_body>},
    {&L.cameraVrekModel, SIZE_UNKNOWN, layout_entry<L, cameraVrekModel_body>},
    {&L.endVrekModel, SIZE_UNKNOWN, layout_entry<L, endVrekModel_body>},
};
}  // namespace

EVENT_REGISTER(vrek_stage, "the unit-model viewer stage", vrek_stage_funcs);
