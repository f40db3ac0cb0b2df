// Effects of single maps: a texture scroll on one model of each of the maps
// 207 to 210, the looping cycle of map 227 that drives a value of some
// models and switches an eye light off once, the alpha pulse written for
// map 218, and the blinking particle emitters of the maps 249 to 257.
#include "game/fmap/npc/effect_walk.h"

namespace {

// ---- Texture scroll of the maps 207 to 210 ----

struct UvScroll {
    s16 map, model, node;
};
constexpr UvScroll UV_SCROLLS[] = {{207, 12357, 1}, {208, 12359, 1}, {209, 12364, 2}, {210, 12365, 2}};
constexpr float UV_STEP = 0.02f;

void FMAP_effect_uvScrollExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_uvScrollExec);
    s16 m = effect_map_no(c, L);
    for (const UvScroll& s : UV_SCROLLS) {
        if (s.map != m) continue;
        if (u32 r = effect_first_model(c, L, self, s.model))
            effect_scroll_uv(c, self, effect_slot(c, r), s.node, 0.0f, UV_STEP);
        return;
    }
}

// ---- The cycle of map 227 ----

constexpr s16 CYCLE_MAP = 227, CYCLE_MODEL = 12315, EYE_LIGHT_MODEL = 1025;
constexpr u16 CYCLE_FRAMES = 1800;

void FMAP_effect_cycleSpeedExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_cycleSpeedExec);
    if (effect_map_no(c, L) != CYCLE_MAP) return;
    u32 frame_at = L.at(c, L.FMAP_effect_CycleFrame), target_at = L.at(c, L.FMAP_effect_CycleTarget),
        value_at = L.at(c, L.FMAP_effect_CycleValue), done_at = L.at(c, L.FMAP_effect_EyeLightDone);
    u16 frame = (u16)(ld<u16>(c, frame_at) + 1);
    if (frame >= CYCLE_FRAMES) frame = 0;
    st<u16>(c, frame_at, frame);
    if (frame == 0 || frame == 600) st<float>(c, target_at, 0.2f);
    else if (frame == 300 || frame == 900) st<float>(c, target_at, 0.1f);
    // Seven eighths of the way to the target each frame.
    float value = fpu_mul(fpu_add(ld<float>(c, value_at), fpu_mul(7.0f, ld<float>(c, target_at))), 0.125f);
    st<float>(c, value_at, value);
    effect_each_model(c, L, self, CYCLE_MODEL,
                      [&](u32 r) { FMAP_AnimeState::speed.set(c, r + FMAP_ModelRec::anim, value); });
    if (ld<s32>(c, done_at) != 0) return;
    if (effect_first_model(c, L, self, EYE_LIGHT_MODEL) == 0) return;
    call(c, self, L.at(c, L.FMAP_setEyeLightModel), (s32)EYE_LIGHT_MODEL, 0);
    st<s32>(c, done_at, 1);
}

// ---- The alpha pulse of map 218 ----

constexpr s16 PULSE_MAP = 218;
constexpr u8 PULSE_FRAMES = 60;

void FMAP_effect_alphaPulseExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_alphaPulseExec);
    if (effect_map_no(c, L) != PULSE_MAP) return;
    u32 count_at = L.at(c, L.FMAP_effect_PulseCount);
    u8 n = (u8)(ld<u8>(c, count_at) + 1);
    if (n >= PULSE_FRAMES) n = 0;
    st<u8>(c, count_at, n);
    s32 alpha = n < 30 ? div_q(c, n * 255, 30) : div_q(c, (60 - n) * 255, 30);
    for (s16 id : {12313, 12314})
        effect_each_model(c, L, self, id, [&](u32 r) { effect_set_alpha(c, self, (u32)alpha, effect_slot(c, r), -1); });
}

// ---- The blinking emitters of the maps 249 to 257 ----

constexpr u32 BLINKS = 8, BLINK_MAP0 = 249, BLINK_MAPS = 9;
constexpr s16 BLINK_CAP = 300, BLINK_ON = 150, BLINK_OFF = 450;
constexpr u32 EMITTER_ON = 0x8;

// The continuations the jump table names: the particle model, its node
// list and first state word in the image's data, and how many nodes blink.
struct BlinkCont {
    Off BlinkEffectRows::*label, BlinkEffectRows::*nodes, BlinkEffectRows::*state;
    s16 model;
    u32 count;
};
constexpr BlinkCont BLINK_CONTS[] = {
    {&BlinkEffectRows::FMAP_effect_emitterBlinkExec_100, &BlinkEffectRows::FMAP_effect_BlinkNodesA,
     &BlinkEffectRows::FMAP_effect_BlinkStateA, 12317, 2},
    {&BlinkEffectRows::FMAP_effect_emitterBlinkExec_1b8, &BlinkEffectRows::FMAP_effect_BlinkNodesB,
     &BlinkEffectRows::FMAP_effect_BlinkStateB, 12321, 3},
    {&BlinkEffectRows::FMAP_effect_emitterBlinkExec_278, &BlinkEffectRows::FMAP_effect_BlinkNodesC,
     &BlinkEffectRows::FMAP_effect_BlinkStateC, 12327, 2},
    {&BlinkEffectRows::FMAP_effect_emitterBlinkExec_330, &BlinkEffectRows::FMAP_effect_BlinkNodesD,
     &BlinkEffectRows::FMAP_effect_BlinkStateD, 12333, 3},
    {&BlinkEffectRows::FMAP_effect_emitterBlinkExec_3e8, &BlinkEffectRows::FMAP_effect_BlinkNodesE,
     &BlinkEffectRows::FMAP_effect_BlinkStateE, 12335, 3},
};

void blink_emitters(EeCtx* c, const NpcLayout& L, u32 self, const BlinkCont& k) {
    const BlinkEffectRows& B = L;
    u32 r = effect_first_model(c, L, self, k.model);
    if (r == 0) return;
    s16 nodes[3];
    for (u32 i = 0; i < k.count; i++) nodes[i] = ld<s16>(c, L.at(c, B.*k.nodes) + 2 * i);
    u32 state = L.at(c, B.*k.state);
    s32 slot = effect_slot(c, r);
    for (u32 i = 0; i < k.count; i++) {
        u32 f = call<u32>(c, self, addr_of::B3D_ParticleGetEmitterFlags, slot, (s32)nodes[i]);
        f = ld<s32>(c, state + 4 * i) == 0 ? f & ~EMITTER_ON : f | EMITTER_ON;
        call(c, self, addr_of::B3D_ParticleSetEmitterFlags, slot, (s32)nodes[i], f);
    }
}

// Eight timers run the blinks: each is on for 150 frames and off for 301
// (a fresh 450 is capped to 300 in the next frame). Then the map's
// continuation copies its blinks onto its particle model's emitters.
void FMAP_effect_emitterBlinkExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_emitterBlinkExec);
    u32 timers = L.at(c, L.FMAP_effect_BlinkTimer), states = L.at(c, L.FMAP_effect_BlinkState);
    for (u32 i = 0; i < BLINKS; i++) {
        s16 t = (s16)(ld<u16>(c, timers + 2 * i) - 1);
        if (t > BLINK_CAP) t = BLINK_CAP;
        if (t < 1) {
            bool off = ld<s32>(c, states + 4 * i) == 0;
            st<s32>(c, states + 4 * i, off ? 1 : 0);
            t = off ? BLINK_ON : BLINK_OFF;
        }
        st<s16>(c, timers + 2 * i, t);
    }
    u16 d = (u16)(effect_map_no(c, L) - BLINK_MAP0);
    if (d >= BLINK_MAPS) return;
    u32 to = jump_word(c, L.at(c, L.FMAP_effect_BlinkJumpTbl), d);
    if (to == L.label(c, L.FMAP_effect_emitterBlinkExec_498)) return;
    const BlinkEffectRows& B = L;
    for (const BlinkCont& k : BLINK_CONTS)
        if (to == L.label(c, B.*k.label)) return blink_emitters(c, L, self, k);
    return jump(c, to);
}

// A continuation entered by a jump (the timers have run already): the
// emitters of its particle model, then the routine's end.
template <u32 K>
void FMAP_effect_emitterBlinkExec_cont_body(EeCtx* c, const NpcLayout& L) {
    blink_emitters(c, L, L.at(c, L.FMAP_effect_emitterBlinkExec), BLINK_CONTS[K]);
}
// The end label only returns.
void FMAP_effect_emitterBlinkExec_end_body(EeCtx*, const NpcLayout&) {}

template <const NpcLayout& L>
constexpr LayoutFunc map_effect_funcs[] = {
    {&L.FMAP_effect_uvScrollExec, 376, layout_entry<L, FMAP_effect_uvScrollExec_body>},
    {&L.FMAP_effect_cycleSpeedExec, 420, layout_entry<L, FMAP_effect_cycleSpeedExec_body>},
    {&L.FMAP_effect_alphaPulseExec, 352, layout_entry<L, FMAP_effect_alphaPulseExec_body>},
    {&L.FMAP_effect_emitterBlinkExec, 1212, layout_entry<L, FMAP_effect_emitterBlinkExec_body>},
    {&L.FMAP_effect_emitterBlinkExec_100, 0, layout_entry<L, FMAP_effect_emitterBlinkExec_cont_body<0>>},
    {&L.FMAP_effect_emitterBlinkExec_1b8, 0, layout_entry<L, FMAP_effect_emitterBlinkExec_cont_body<1>>},
    {&L.FMAP_effect_emitterBlinkExec_278, 0, layout_entry<L, FMAP_effect_emitterBlinkExec_cont_body<2>>},
    {&L.FMAP_effect_emitterBlinkExec_330, 0, layout_entry<L, FMAP_effect_emitterBlinkExec_cont_body<3>>},
    {&L.FMAP_effect_emitterBlinkExec_3e8, 0, layout_entry<L, FMAP_effect_emitterBlinkExec_cont_body<4>>},
    {&L.FMAP_effect_emitterBlinkExec_498, 0, layout_entry<L, FMAP_effect_emitterBlinkExec_end_body>},
};

}  // namespace

MAP_IMAGES_REGISTER(map_effect, "the single maps' effects", map_effect_funcs, npc);
