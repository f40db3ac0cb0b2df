// The event scene between its events: the animation clocks of the scene
// camera, models and particle systems and the frame counters of its map
// effects follow the scene's frame counter; the field of view moves in
// steps between two angles; the scene lights' colours fade; and a light
// may follow a node of a model.
#include <bit>

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/guest_memory.h"

namespace {

using W = EvtSceneWork;
using P = EvtScenePlayer;
using K = EvtSceneLightKey;
using Fd = EvtSceneFade;

constexpr s32 SCENE_CAMERA = 3;
constexpr u32 CAM_TIME = 44, CAM_VIEW = 60;           // view window: +60, +64
constexpr u32 MODEL_FLAGS = 14, MODEL_ANIM = 40, MODEL_TIME = 52;
constexpr u32 PART_ANIM = 28, PART_TIME = 40;
constexpr u32 LIGHT_COLOUR = 24, LIGHT_FRAME = 20, LIGHT_MODEL = 32, LIGHT_NODE = 36;
constexpr u32 EFFECT_FRAME = 2, EFFECT2_FRAME = 6;
const float SIXTY = std::bit_cast<float>(0x42700000u);
const float ASPECT = std::bit_cast<float>(0x3FAAAAABu);  // 4/3

// (entry, work): starts the colour fades of this frame's keys, each in the
// first free fade slot.
void EvtScene_LightColorKeyCmd_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_LightColorKeyCmd), entry = arg(c, 0), work = arg(c, 1);
    u32 player = L.at(c, L.EvtScene_Player);
    while (W::lightKeyIdx.get(c, work) < evt_scene_walk_count(c, entry, EvtSceneEntry::lightKeys)) {
        u32 r = W::lightKey.get(c, work);
        if (K::start.get(c, r) != (s32)W::frame.get(c, work)) return;
        u32 fade = 0;
        for (u32 i = 0;; i++) {
            if (i == EVT_SCENE_LIGHTS) game_fatal(c, L.at(c, L.EvtScene_FadeFullMsg), {(u32)K::light.get(c, r)});
            fade = P::fade(player, i);
            if (Fd::light.get(c, fade) < 0) break;
        }
        // The key's light among the scene's lights; one naming none is an
        // error of the scene data.
        s32 lights = EvtSceneEntry::lights.get(c, entry);
        if (lights > (s32)EVT_SCENE_LIGHTS) lights = EVT_SCENE_LIGHTS;
        s32 j = 0;
        while (j < lights && (s8)P::lightId.get(c, player, (u32)j) != K::light.get(c, r)) j++;
        if (j == lights) game_fatal(c, L.at(c, L.EvtScene_NoLightMsg), {(u32)K::light.get(c, r)});

        s32 duration = K::duration.get(c, r);
        Fd::light.set(c, fade, (s8)P::lightSlot.get(c, player, (u32)j));
        for (u32 k = 0; k < 3; k++) {
            s32 from = K::from.get(c, r, k), to = K::to.get(c, r, k);
            Fd::step.set(c, fade, k, (s16)div_trap(c, self, mul32(to - from, 100), duration));
        }
        Fd::started.set(c, fade, 1);
        Fd::left.set(c, fade, (s16)(duration - 1));
        for (u32 k = 0; k < 3; k++) Fd::to.set(c, fade, k, K::to.get(c, r, k));
        for (u32 k = 0; k < 3; k++) Fd::cur.set(c, fade, k, (s16)(100 * K::from.get(c, r, k)));
        W::lightKey.set(c, work, r + K::SIZE);
        W::lightKeyIdx.set(c, work, (s8)(W::lightKeyIdx.get(c, work) + 1));
    }
}

// (entry, work): starts this frame's field-of-view key, at most one; a key
// while another change runs is an error of the scene data.
void EvtScene_FovKeyCmd_body(EeCtx* c, const EventLayout& L) {
    u32 entry = arg(c, 0), work = arg(c, 1);
    u32 player = L.at(c, L.EvtScene_Player);
    if (W::fovKeyIdx.get(c, work) >= evt_scene_walk_count(c, entry, EvtSceneEntry::fovKeys)) return;
    u32 r = W::fovKey.get(c, work);
    if (EvtSceneFovKey::start.get(c, r) != W::frame.get(c, work)) return;
    if (P::fovActive.get(c, player)) game_fatal(c, L.at(c, L.EvtScene_FovBusyMsg), {EvtSceneFovKey::start.get(c, r)});
    u16 duration = EvtSceneFovKey::duration.get(c, r);
    float from = EvtSceneFovKey::from.get(c, r), to = EvtSceneFovKey::to.get(c, r);
    P::fovLeft.set(c, player, duration);
    P::fovActive.set(c, player, 1);
    P::fovAngle.set(c, player, from);
    P::fovEnd.set(c, player, to);
    P::fovStep.set(c, player, fpu_div(fpu_mul(fpu_sub(to, from), 100.0f), fpu_cvt_s(duration)));
    W::fovKey.set(c, work, r + EvtSceneFovKey::SIZE);
    W::fovKeyIdx.set(c, work, (s8)(W::fovKeyIdx.get(c, work) + 1));
}

void set_colour(EeCtx* c, u32 light, u32 fade) {
    for (u32 k = 0; k < 3; k++) st<u8>(c, light + LIGHT_COLOUR + k, (u8)divu_q(c, (u16)Fd::cur.get(c, fade, k), 100));
}

// (entry, work): the clocks of this frame and one step of every running
// field-of-view change and colour fade.
void EvtScene_Animate_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_Animate), work = arg(c, 1);
    u32 player = L.at(c, L.EvtScene_Player);
    u16 frame = W::frame.get(c, work);
    s32 n = P::effectCount.get(c, player);
    for (s32 i = 0; i < n; i++) {
        s32 slot = (s32)ld<u32>(c, L.at(c, L.EvtScene_EffectList) + 4 * (u32)i);
        st<u16>(c, call<u32>(c, self, L.at(c, L.get_work), slot) + EFFECT_FRAME, frame);
    }
    n = P::effect2Count.get(c, player);
    for (s32 i = 0; i < n; i++) {
        s32 slot = (s32)ld<u32>(c, L.at(c, L.EvtScene_EffectList2) + 4 * (u32)i);
        st<u16>(c, call<u32>(c, self, L.at(c, L.get_work), slot) + EFFECT2_FRAME, frame);
    }
    s32 vsync = call<s32>(c, self, addr_of::SYS_GetVsyncVal);
    float t = fpu_div(fpu_cvt_s(mul32(frame, vsync)), SIXTY);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, SCENE_CAMERA);
    st<u32>(c, cam + CAM_TIME, std::bit_cast<u32>(t));

    if (P::fovActive.get(c, player)) {
        u16 left = (u16)(P::fovLeft.get(c, player) - 1);
        P::fovLeft.set(c, player, left);
        if (left == 0) P::fovActive.set(c, player, 0);
        float angle = fpu_add(P::fovAngle.get(c, player), fpu_div(P::fovStep.get(c, player), 100.0f));
        P::fovAngle.set(c, player, angle);
        call(c, self, addr_of::B3D_AngleToViewWindow, angle, ASPECT, cam + CAM_VIEW, cam + CAM_VIEW + 4);
    }

    n = P::modelCount.get(c, player);
    for (s32 i = 0; i < n; i++) {
        s32 h = (s32)ld<u32>(c, L.at(c, L.EvtScene_ModelList) + 4 * (u32)i);
        u32 m = call<u32>(c, self, addr_of::B3D_GetModel, h);
        if ((s16)ld<u16>(c, m + MODEL_ANIM) >= 0 && (ld<u16>(c, m + MODEL_FLAGS) & 2))
            st<u32>(c, m + MODEL_TIME, std::bit_cast<u32>(t));
    }
    n = P::particleCount.get(c, player);
    for (s32 i = 0; i < n; i++) {
        s32 h = (s32)ld<u32>(c, L.at(c, L.EvtScene_ParticleList) + 4 * (u32)i);
        u32 p = call<u32>(c, self, addr_of::B3D_GetParticle, h);
        if ((s16)ld<u16>(c, p + PART_ANIM) >= 0) st<u32>(c, p + PART_TIME, std::bit_cast<u32>(t));
    }

    for (u32 i = 0; i < EVT_SCENE_LIGHTS; i++) {
        u32 fade = P::fade(player, i);
        s8 slot = Fd::light.get(c, fade);
        if (slot == -1) continue;
        u32 light = call<u32>(c, self, dll_main_calls.B3D_GetLight, (s32)slot);
        if (Fd::started.get(c, fade)) {
            set_colour(c, light, fade);
            Fd::started.set(c, fade, 0);
        } else if (Fd::left.get(c, fade) != 0) {
            for (u32 k = 0; k < 3; k++)
                Fd::cur.set(c, fade, k, (s16)(Fd::cur.get(c, fade, k) + Fd::step.get(c, fade, k)));
            set_colour(c, light, fade);
            Fd::left.set(c, fade, (s16)(Fd::left.get(c, fade) - 1));
        } else {
            for (u32 k = 0; k < 3; k++) st<u8>(c, light + LIGHT_COLOUR + k, Fd::to.get(c, fade, k));
            Fd::light.set(c, fade, -1);
        }
    }
}

// (slot): the light's frame matrix takes the world matrix of the model
// node it follows; the matrix's fourth words stay.
void EvtScene_LightFollowModel_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_LightFollowModel);
    s32 slot = (s8)arg(c, 0);
    u32 light = call<u32>(c, self, dll_main_calls.B3D_GetLight, slot);
    GuestFrame buf(c, 64, 64);
    u32 ltm = buf.addr();
    call(c, self, dll_main_calls.B3D_ModelGetLTM, ld<u32>(c, light + LIGHT_MODEL), ld<u32>(c, light + LIGHT_NODE), ltm);
    u32 m = ld<u32>(c, light + LIGHT_FRAME);
    for (u32 row = 0; row < 64; row += 16)
        copy_words(c, m + row, ltm + row, 12);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_scene_clock_funcs[] = {
    {&L.EvtScene_LightColorKeyCmd, SIZE_UNKNOWN, layout_entry<L, EvtScene_LightColorKeyCmd_body>},
    {&L.EvtScene_FovKeyCmd, SIZE_UNKNOWN, layout_entry<L, EvtScene_FovKeyCmd_body>},
    {&L.EvtScene_Animate, SIZE_UNKNOWN, layout_entry<L, EvtScene_Animate_body>},
    {&L.EvtScene_LightFollowModel, SIZE_UNKNOWN, layout_entry<L, EvtScene_LightFollowModel_body>},
};
}  // namespace

EVENT_REGISTER(evt_scene_clock, "the event scene's clocks and fades", evt_scene_clock_funcs);
