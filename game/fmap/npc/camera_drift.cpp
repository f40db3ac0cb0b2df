// The slow drift of the field camera in scripted town scenes: a script
// chooses a step per frame, and an offset eased toward that step by a
// damped spring is added to the field camera's frame position every frame,
// until the area is set up again.
#include "game/fmap/npc/effect_walk.h"

namespace {

struct Drift {
    s32 mode;
    u32 step_y;  // the target step's y, as its float bits
};
// By script choice 1..4: down fast, up slow, up fast, down slow.
constexpr Drift DRIFTS[] = {{1, 0xBC23D70A}, {2, 0x3B03126F}, {3, 0x3C23D70A}, {2, 0xBB03126F}};
constexpr u32 AXES = 3, MATRIX = 20, MATRIX_POS = 48;

void FMAP_effect_town_ev_camera_set_body(EeCtx* c, const NpcLayout& L) {
    s16 choice = arg<s16>(c, 0);
    if (choice < 1 || choice > 4) return;
    const Drift& d = DRIFTS[choice - 1];
    st<s32>(c, L.at(c, L.FMAP_effect_CameraMode), d.mode);
    u32 target = L.at(c, L.FMAP_effect_CameraTarget);
    st<float>(c, target, 0.0f);
    st<float>(c, target + 4, bits_float(d.step_y));
    st<float>(c, target + 8, 0.0f);
}

void FMAP_effect_cameraInit_body(EeCtx* c, const NpcLayout& L) {
    st<s32>(c, L.at(c, L.FMAP_effect_CameraMode), 0);
    for (const Off* v : {&L.FMAP_effect_CameraTarget, &L.FMAP_effect_CameraVelocity, &L.FMAP_effect_CameraOffset})
        for (u32 i = 0; i < AXES; i++) st<float>(c, L.at(c, *v) + 4 * i, 0.0f);
}

void FMAP_effect_cameraExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_cameraExec);
    s32 mode = ld<s32>(c, L.at(c, L.FMAP_effect_CameraMode));
    if (mode < 1 || mode > 4) return;
    u32 target = L.at(c, L.FMAP_effect_CameraTarget), vel = L.at(c, L.FMAP_effect_CameraVelocity),
        ofs = L.at(c, L.FMAP_effect_CameraOffset);
    for (u32 i = 0; i < AXES; i++) {
        float o = fpu_add(ld<float>(c, ofs + 4 * i), ld<float>(c, vel + 4 * i));
        st<float>(c, ofs + 4 * i, o);
        float v = fpu_add(ld<float>(c, vel + 4 * i), fpu_mul(0.5f, fpu_sub(ld<float>(c, target + 4 * i), o)));
        st<float>(c, vel + 4 * i, dp_round(dp_widen(v) * 0.75));
    }
    s32 slot = FMAP_TaskWork::cameraSlot.get(c, fmap_task_work(c, L));
    if (slot == -1) return;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, slot);
    // A slot the 3-D layer does not know gives no camera: nothing to move.
    if (cam == 0) return;
    u32 m = ld<u32>(c, cam + MATRIX);
    for (u32 i = 0; i < AXES; i++) {
        u32 p = m + MATRIX_POS + 4 * i;
        st<float>(c, p, fpu_add(ld<float>(c, p), ld<float>(c, ofs + 4 * i)));
    }
    call(c, self, addr_of::B3D_MatrixUpdate, m);
}

template <const NpcLayout& L>
constexpr LayoutFunc camera_drift_funcs[] = {
    {&L.FMAP_effect_town_ev_camera_set, 188, layout_entry<L, FMAP_effect_town_ev_camera_set_body>},
    {&L.FMAP_effect_cameraInit, 100, layout_entry<L, FMAP_effect_cameraInit_body>},
    {&L.FMAP_effect_cameraExec, 352, layout_entry<L, FMAP_effect_cameraExec_body>},
};

}  // namespace

MAP_IMAGES_REGISTER(camera_drift, "the town-event camera drift", camera_drift_funcs, npc);
