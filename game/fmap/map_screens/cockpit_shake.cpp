// The cockpit's shake: a slot's pilot and cockpit models jump by small
// offsets from the origin of the slot's scene every frame, in one of five
// patterns.
#include "game/fmap/map_screens/cockpit_task.h"

namespace {
using R = CPT_SlotRec;

constexpr u16 BOUNCE_SOUND = 268;
// The random offsets are in 1/100000 of a unit.
constexpr float RANGE_UNIT = 100000.0f, HALF_RANGE_UNIT = 200000.0f;
constexpr float GROW = 1.2f;
constexpr s16 GROW_FRAMES = 16, JOLT_OPENING = 12;
// Phase lengths: calm 60..123 frames, jolt 2..9.
constexpr s32 CALM_FRAMES = 60, JOLT_FRAMES = 2;

// Both models of the slot at (x, y, z) of its scene, the pilot first.
void place_models(EeCtx* c, const MapScreenLayout& L, u32 self, u32 rec, float x, float y, float z) {
    u32 locate = L.at(c, L.FMAP_setLocateModelXYZ);
    call(c, self, locate, (s32)(s16)R::pilotId.get(c, rec), x, y, z);
    call(c, self, locate, (s32)(s16)R::cockpitId.get(c, rec), x, y, z);
}

u32 random(EeCtx* c, u32 self) { return call<u32>(c, self, addr_of::RND_Godo0); }

struct Ranges {
    u32 x, y, z;  // the rows of the triple
};
Ranges ranges(EeCtx* c, const MapScreenLayout& L) {
    return {L.at(c, L.CPT_ShindoRangeX), L.at(c, L.CPT_ShindoRangeY), L.at(c, L.CPT_ShindoRangeZ)};
}
void set_ranges(EeCtx* c, const Ranges& g, s32 x, s32 y, s32 z) {
    st<s32>(c, g.x, x);
    st<s32>(c, g.y, y);
    st<s32>(c, g.z, z);
}

// 0 .. range-1, from a new random number (the ranges are image data: a
// zero range traps as the game's division does).
float draw_units(EeCtx* c, u32 self, s32 range) {
    return fpu_cvt_s((s32)remu_trap(c, self, random(c, self), (u32)range));
}
// The draw: x and z centred on the origin, y a jump up or down by the
// sign, which turns over every frame.
void draw(EeCtx* c, const MapScreenLayout& L, u32 self, u32 rec) {
    Ranges g = ranges(c, L);
    s32 rx = ld<s32>(c, g.x), ry = ld<s32>(c, g.y), rz = ld<s32>(c, g.z);
    float x = fpu_sub(fpu_div(draw_units(c, self, rx), RANGE_UNIT), fpu_div(fpu_cvt_s(rx), HALF_RANGE_UNIT));
    s8 sign = R::shakeSign.get(c, rec);
    float y = fpu_div(fpu_mul(fpu_cvt_s(sign), draw_units(c, self, ry)), RANGE_UNIT);
    float z = fpu_sub(fpu_div(draw_units(c, self, rz), RANGE_UNIT), fpu_div(fpu_cvt_s(rz), HALF_RANGE_UNIT));
    place_models(c, L, self, rec, x, y, z);
    R::shakeSign.set(c, rec, (s8)-sign);
}

s16 calm_phase(EeCtx* c, u32 self) { return (s16)(CALM_FRAMES + (s32)(random(c, self) & 63)); }
s16 jolt_phase(EeCtx* c, u32 self) { return (s16)(-JOLT_FRAMES - (s32)(random(c, self) & 7)); }

// The calm and jolt phases shared by the jolt and the rumble: a calm phase
// counts down to 0 and starts a jolt, a jolt counts up to 0 and starts a
// calm phase. Gives true when a jolt phase has just begun.
bool phase_step(EeCtx* c, const MapScreenLayout& L, u32 self, u32 rec) {
    s16 n = R::shakeFrame.get(c, rec);
    draw(c, L, self, rec);
    if (n <= 0) {
        n = (s16)(n + 1);
        R::shakeFrame.set(c, rec, n == 0 ? calm_phase(c, self) : n);
        return false;
    }
    n = (s16)(n - 1);
    R::shakeFrame.set(c, rec, n == 0 ? jolt_phase(c, self) : n);
    return n == 0;
}

void CPT_StartShindoCockpit_body(EeCtx* c, const MapScreenLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u8 kind = arg<u8>(c, 1);
    u32 rec = cpt_open_slot_rec(c, L, slot);
    if (!rec) return;
    R::shakeKind.set(c, rec, kind);
    R::shakeSign.set(c, rec, 1);
    R::shakeOn.set(c, rec, 1);
    R::shakeFrame.set(c, rec, 0);
}

void CPT_EndShindoCockpit_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_EndShindoCockpit);
    u32 rec = cpt_open_slot_rec(c, L, arg<s32>(c, 0));
    if (!rec) return;
    R::shakeOn.set(c, rec, 0);
    place_models(c, L, self, rec, 0.0f, 0.0f, 0.0f);
}

void CPT_ShindoRandom_body(EeCtx* c, const MapScreenLayout& L) {
    u32 rec = cpt_open_slot_rec(c, L, arg<s32>(c, 0));
    if (rec) draw(c, L, L.at(c, L.CPT_ShindoRandom), rec);
}

// A vertical bounce that loses height every frame and starts again, with
// its sound, every period.
void CPT_ShindoBounce_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_ShindoBounce);
    u32 rec = cpt_open_slot_rec(c, L, arg<s32>(c, 0));
    if (!rec) return;
    if (R::shakeFrame.get(c, rec) == 0) {
        R::shakeAmp.set(c, rec, ld<float>(c, L.at(c, L.CPT_BounceStartAmp)));
        call(c, self, addr_of::SNDDRV_StartSound, (u32)BOUNCE_SOUND);
    }
    float amp = R::shakeAmp.get(c, rec);
    s8 sign = R::shakeSign.get(c, rec);
    float y = fpu_mul(amp, fpu_cvt_s(sign));
    R::shakeAmp.set(c, rec, fpu_div(amp, ld<float>(c, L.at(c, L.CPT_BounceDivisor))));
    place_models(c, L, self, rec, 0.0f, y, 0.0f);
    s16 n = (s16)(R::shakeFrame.get(c, rec) + 1);
    R::shakeFrame.set(c, rec, n == ld<s32>(c, L.at(c, L.CPT_BouncePeriod)) ? (s16)0 : n);
    R::shakeSign.set(c, rec, (s8)-sign);
}

// A strong opening jolt of 12 frames, then calm and jolt phases.
void CPT_ShindoJolt_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_ShindoJolt);
    u32 rec = cpt_open_slot_rec(c, L, arg<s32>(c, 0));
    if (!rec) return;
    Ranges g = ranges(c, L);
    if (R::shakeFrame.get(c, rec) == 0) {
        R::shakeFrame.set(c, rec, -JOLT_OPENING);
        set_ranges(c, g, 5000, 10000, 5000);
    }
    if (phase_step(c, L, self, rec)) set_ranges(c, g, 2500, 5000, 2500);
}

// A shake that grows by a fifth a frame for 16 frames, then holds.
void CPT_ShindoGrow_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_ShindoGrow);
    u32 rec = cpt_open_slot_rec(c, L, arg<s32>(c, 0));
    if (!rec) return;
    Ranges g = ranges(c, L);
    s16 n = R::shakeFrame.get(c, rec);
    if (n == 0) set_ranges(c, g, 100, 500, 100);
    draw(c, L, self, rec);
    if (n < GROW_FRAMES) {
        for (u32 a : {g.x, g.y, g.z}) st<s32>(c, a, fpu_cvt_w(fpu_mul(fpu_cvt_s(ld<s32>(c, a)), GROW)));
        R::shakeFrame.set(c, rec, (s16)(n + 1));
    }
}

// Calm and jolt phases with the ranges as they stand.
void CPT_ShindoRumble_body(EeCtx* c, const MapScreenLayout& L) {
    u32 self = L.at(c, L.CPT_ShindoRumble);
    u32 rec = cpt_open_slot_rec(c, L, arg<s32>(c, 0));
    if (!rec) return;
    if (R::shakeFrame.get(c, rec) == 0) R::shakeFrame.set(c, rec, calm_phase(c, self));
    phase_step(c, L, self, rec);
}

template <const MapScreenLayout& L>
constexpr LayoutFunc cockpit_shake_funcs[] = {
    {&L.CPT_StartShindoCockpit, SIZE_UNKNOWN, layout_entry<L, CPT_StartShindoCockpit_body>},
    {&L.CPT_EndShindoCockpit, SIZE_UNKNOWN, layout_entry<L, CPT_EndShindoCockpit_body>},
    {&L.CPT_ShindoGrow, SIZE_UNKNOWN, layout_entry<L, CPT_ShindoGrow_body>},
    {&L.CPT_ShindoJolt, SIZE_UNKNOWN, layout_entry<L, CPT_ShindoJolt_body>},
    {&L.CPT_ShindoBounce, SIZE_UNKNOWN, layout_entry<L, CPT_ShindoBounce_body>},
    {&L.CPT_ShindoRumble, SIZE_UNKNOWN, layout_entry<L, CPT_ShindoRumble_body>},
    {&L.CPT_ShindoRandom, SIZE_UNKNOWN, layout_entry<L, CPT_ShindoRandom_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(cockpit_shake, "the cockpit's shake", cockpit_shake_funcs, map_screen);
