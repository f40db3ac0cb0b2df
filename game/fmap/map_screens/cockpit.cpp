// The cockpit screen: the pilot and cockpit models of the five cockpit
// slots, each in a scene of its own, and the cameras placed at the pilot's
// eyes that show them.
#include "game/dll_main_calls.h"
#include "game/fmap/field/hand_frame.h"
#include "game/fmap/map_screens/cockpit.h"
#include "game/main/b3d/b3d.h"

using S = CPT_SlotRec;
using W = CPT_TaskWork;
using Cam = B3DCamera;

namespace {

constexpr s16 EFFECT_FIRST = 1107, EFFECT_LAST = 1156;  // cockpit ids that carry effect models
constexpr s16 EFFECT_MODEL = 22;                        // a cockpit's effect model is id + 22
constexpr u32 SCENE_FIRST = 8;                          // slot s draws scene 8 + s

// The slot record of a slot operation, or 0 when there is none: the cockpit
// screen is closed, or the slot is not one of the five (its record would lie
// past the task work).
u32 slot_rec(EeCtx* c, const MapScreenLayout& L, u32 slot) {
    u32 w = cpt_task_work(c, L);
    return w == 0 || slot >= W::SLOTS ? 0 : S::at(w, slot);
}

// Puts a model into the slot's scene at the origin, unturned.
void place_model(EeCtx* c, const MapScreenLayout& L, u32 self, s16 id, u32 scene) {
    call(c, self, L.at(c, L.FMAP_setSceneModel), (s32)id, scene);
    call(c, self, L.at(c, L.FMAP_setLocateModelXYZ), (s32)id, 0.0f, 0.0f, 0.0f);
    call(c, self, L.at(c, L.FMAP_setRotetoModelXYZ), (s32)id, 0.0f, 0.0f, 0.0f);
}

void CPT_SetModel_body(EeCtx* c, const MapScreenLayout& L) {
    u32 slot = arg(c, 0);
    s32 pilot = arg<s32>(c, 1), cockpit = arg<s32>(c, 2);
    u32 self = L.at(c, L.CPT_SetModel);
    u32 r = slot_rec(c, L, slot);
    if (r == 0) return;
    S::state.set(c, r, S::ST_SET);
    S::pilotId.set(c, r, pilot);
    S::cockpitId.set(c, r, cockpit);
    S::shakeSign.set(c, r, 1);
    S::shakeOn.set(c, r, 0);
    S::shakeFrame.set(c, r, 0);
    place_model(c, L, self, (s16)pilot, SCENE_FIRST + slot);
    place_model(c, L, self, (s16)cockpit, SCENE_FIRST + slot);
    s16 id = (s16)cockpit;
    if (id < EFFECT_FIRST || id > EFFECT_LAST) return;
    u32 m = cpt_area_model(c, L, self, (s16)(id + EFFECT_MODEL));
    if (m == 0) return;
    s32 model = FMAP_ModelRec::modelHandle.get(c, m);
    u32 er = cpt_effect_rec(c, L, slot);
    CPT_EffectRec::modelSlot.set(c, er, model);
    s32 number = call<s32>(c, self, L.at(c, L.FMAP_getCokpitID), (s32)id);
    call(c, self, L.at(c, L.CPT_EffectInit), model, number, er);
}

void CPT_RemoveModel_body(EeCtx* c, const MapScreenLayout& L) {
    u32 slot = arg(c, 0);
    u32 self = L.at(c, L.CPT_RemoveModel);
    u32 r = slot_rec(c, L, slot);
    if (r == 0) return;
    u32 w = cpt_task_work(c, L);
    S::state.set(c, r, S::ST_FREE);
    CPT_EffectRec::modelSlot.set(c, cpt_effect_rec(c, L, slot), -1);
    for (u32 i = 0; i < W::VIEWS; i++)
        if (W::viewTbl.get(c, w, i) == slot) W::viewTbl.set(c, w, i, W::VIEW_FREE);
    call(c, self, L.at(c, L.FMAP_setSceneModel), (s32)(s16)S::pilotId.get(c, r), -1);
    call(c, self, L.at(c, L.FMAP_setSceneModel), (s32)(s16)S::cockpitId.get(c, r), -1);
}

void CPT_SetCameraParam_body(EeCtx* c, const MapScreenLayout& L) {
    u32 slot = arg(c, 0);
    s32 pos = arg<s32>(c, 1), zoom = arg<s32>(c, 2);
    u32 self = L.at(c, L.CPT_SetCameraParam);
    u32 r = slot_rec(c, L, slot);
    if (r == 0) return;
    u32 w = cpt_task_work(c, L);
    S::cameraPos.set(c, r, pos);
    S::zoom.set(c, r, zoom);
    for (u32 i = 0; i < W::VIEWS; i++) {
        if (W::viewTbl.get(c, w, i) != slot) continue;
        u32 cam_slot = ld<u32>(c, L.at(c, L.CPT_MainCameraTbl) + 4 * i);
        call(c, self, L.at(c, L.CPT_SetCockpitCamera), cam_slot, S::pilotId.get(c, r), pos, zoom);
        u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, cam_slot);
        u8 code = S::viewPos.get(c, r);
        float vw = Cam::viewWindowX.get(c, cam);
        if (code >= 1 && code <= 12) {
            float scale = fpu_cvt_s(ld<s16>(c, L.at(c, L.CPT_ViewScaleTbl) + 2u * code));
            Cam::viewWindowX.set(c, cam, fpu_mul(fpu_mul(scale, vw), 0.001953125f));
        } else if (code >= 13 && code <= 21) {
            Cam::viewWindowX.set(c, cam, fpu_div(fpu_mul(vw, 76608.0f), 74240.0f));
        }
    }
}

// The camera height offsets of the pilot height switch's case bodies, in
// the order the code holds them; the image's table says which body type
// reaches which.
constexpr float PILOT_HEIGHT[9] = {0.0f, -0.05f, -0.02f, -0.04f, 0.0f, 0.0f, 0.05f, 0.0f, 0.0f};
constexpr const Off CockpitRows::*PILOT_HEIGHT_CASES[9] = {
    &CockpitRows::CPT_SetCockpitCamera_case0, &CockpitRows::CPT_SetCockpitCamera_case1,
    &CockpitRows::CPT_SetCockpitCamera_case2, &CockpitRows::CPT_SetCockpitCamera_case3,
    &CockpitRows::CPT_SetCockpitCamera_case4, &CockpitRows::CPT_SetCockpitCamera_case5,
    &CockpitRows::CPT_SetCockpitCamera_case6, &CockpitRows::CPT_SetCockpitCamera_case7,
    &CockpitRows::CPT_SetCockpitCamera_case8,
};
constexpr float VIEW_HALF_ANGLE = 0.3455577492713928f;  // about 19.8 degrees

// The placement keeps the camera slot in s0, the position number in s1 and
// the zoom divisor in s2 across the body-type call, so that a case of the
// pilot height switch entered by a jump places the camera the call asked for.
constexpr HandFrame CAMERA_FRAME{32, 3};

// Places the camera at the placement's eye, raised by dy, and opens its view
// window for the zoom divisor; closes the placement's frame.
void place_camera(EeCtx* c, const MapScreenLayout& L, float dy) {
    u32 cam_slot = hand_reg(c, R_S0);
    s32 pos = (s32)hand_reg(c, R_S1), zoom = (s32)hand_reg(c, R_S2);
    u32 self = L.at(c, L.CPT_SetCockpitCamera);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, cam_slot);
    u32 e = L.at(c, L.CPT_CameraPosTbl) + CPT_CameraPos::SIZE * (u32)pos;
    u32 m = Cam::rootMatrix.get(c, cam);
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, CPT_CameraPos::qx.get(c, e), CPT_CameraPos::qy.get(c, e),
         CPT_CameraPos::qz.get(c, e), CPT_CameraPos::qw.get(c, e));
    st<float>(c, m + 48, CPT_CameraPos::x.get(c, e));
    st<float>(c, m + 52, fpu_add(CPT_CameraPos::y.get(c, e), dy));
    st<float>(c, m + 56, fpu_add(CPT_CameraPos::z.get(c, e), 0.08f));
    double t = call<double>(c, self, dll_main_calls.tan, dp_widen(VIEW_HALF_ANGLE));
    float w = dp_round(t * 100.0 / (double)zoom);
    Cam::viewWindowX.set(c, cam, w);
    Cam::viewWindowY.set(c, cam, fpu_mul(fpu_mul(w, 3.0f), 0.25f));
    hand_frame_close(c, CAMERA_FRAME);
}

void CPT_SetCockpitCamera_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_SetCockpitCamera);
    u32 cam_slot = arg(c, 0), pos = arg(c, 2), zoom = arg(c, 3);
    s16 pilot = arg<s16>(c, 1);
    hand_frame_open(c, CAMERA_FRAME);
    set_hand_reg(c, R_S0, cam_slot);
    set_hand_reg(c, R_S1, pos);
    set_hand_reg(c, R_S2, zoom);
    s32 type = call<s32>(c, self, L.at(c, L.FMAP_getModelTaikei), (s32)pilot);
    if ((u32)type > 8) return place_camera(c, L, 0.0f);
    u32 to = jump_word(c, L.at(c, L.CPT_PilotHeightTbl), (u32)type);
    for (u32 k = 0; k < 9; k++)
        if (to == L.label(c, L.*PILOT_HEIGHT_CASES[k])) return place_camera(c, L, PILOT_HEIGHT[k]);
    return jump(c, to);
}
// A case body entered by a jump: the placement with its height offset, on
// what the placement's registers hold.
template <u32 Case>
void CPT_SetCockpitCamera_case_body(EeCtx* c, const MapScreenLayout& L) {
    place_camera(c, L, PILOT_HEIGHT[Case]);
}

template <const MapScreenLayout& L>
constexpr LayoutFunc cockpit_funcs[] = {
    {&L.CPT_SetModel, SIZE_UNKNOWN, layout_entry<L, CPT_SetModel_body>},
    {&L.CPT_RemoveModel, SIZE_UNKNOWN, layout_entry<L, CPT_RemoveModel_body>},
    {&L.CPT_SetCameraParam, SIZE_UNKNOWN, layout_entry<L, CPT_SetCameraParam_body>},
    {&L.CPT_SetCockpitCamera, SIZE_UNKNOWN, layout_entry<L, CPT_SetCockpitCamera_body>},
    {&L.CPT_SetCockpitCamera_case0, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<0>>},
    {&L.CPT_SetCockpitCamera_case1, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<1>>},
    {&L.CPT_SetCockpitCamera_case2, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<2>>},
    {&L.CPT_SetCockpitCamera_case3, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<3>>},
    {&L.CPT_SetCockpitCamera_case4, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<4>>},
    {&L.CPT_SetCockpitCamera_case5, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<5>>},
    {&L.CPT_SetCockpitCamera_case6, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<6>>},
    {&L.CPT_SetCockpitCamera_case7, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<7>>},
    {&L.CPT_SetCockpitCamera_case8, 0, layout_entry<L, CPT_SetCockpitCamera_case_body<8>>},
};
}  // namespace

MAP_IMAGES_REGISTER(cockpit, "the cockpit screen", cockpit_funcs, map_screen);
