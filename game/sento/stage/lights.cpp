// The stage's background and lights. The background scene (slot 0) and its
// texture dictionary (66) are loaded by the 3-D layer's background loader;
// these give the stage its three lights: light 0 the background's ambient
// light, 1 the models' key light, 2 the models' ambient light.
#include "game/sento/stage/stage_funcs.h"

namespace {
// A stage's models' lights.
struct SebStageLight {
    static constexpr u32 SIZE = 36;
    static constexpr u32 keyColour = 0, ambientColour = 32;
    static constexpr Field<float> pos{4};   // [3]
    static constexpr Field<float> quat{16}; // [4]
};
constexpr s32 BG_LIGHT = 0, KEY_LIGHT = 1, MODEL_LIGHT = 2;
constexpr s32 AMBIENT = 0, DIRECTIONAL = 1;
constexpr u16 ACTIVE = 0x01, LIGHTS_MODELS = 0x02, LIGHTS_WORLD = 0x04;

s32 stage(EeCtx* c, const SentoLayout& L) { return ld<s16>(c, L.at(c, L.SebStageNo)); }
u32 bg_colour(EeCtx* c, const SentoLayout& L) { return L.at(c, L.SebBgLightTable) + 4 * (u32)stage(c, L); }
u32 stage_light(EeCtx* c, const SentoLayout& L) {
    return L.at(c, L.SebStageLightDef) + SebStageLight::SIZE * (u32)stage(c, L);
}
u32 get_light(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, dll_main_calls.B3D_GetLight, n); }
void copy_colour(EeCtx* c, u32 light, u32 from) {
    for (u32 k = 0; k < 4; k++) st<u8>(c, light + B3DLight::color + k, ld<u8>(c, from + k));
}
// Makes a light and gives it to the stage scene with its flags; the
// colour's first three bytes, then the radius and cone, then alpha, as the
// game writes them.
u32 make_light(EeCtx* c, u32 self, s32 kind, s32 n, u16 flags) {
    call(c, self, dll_main_calls.B3D_MakeLight, kind, n);
    u32 l = get_light(c, self, n);
    B3DLight::scene.set(c, l, 0);
    B3DLight::flags.set(c, l, B3DLight::flags.get(c, l) | flags);
    return l;
}
void no_cone(EeCtx* c, u32 l) {
    B3DLight::coneAngle.set(c, l, 0.0f);
    B3DLight::radius.set(c, l, 0.0f);
}
// The arguments are read before the call that takes the argument registers.
void set_colour(EeCtx* c, u32 self, s32 n) {
    u8 rgba[4] = {arg<u8>(c, 0), arg<u8>(c, 1), arg<u8>(c, 2), arg<u8>(c, 3)};
    u32 l = get_light(c, self, n);
    for (u32 k = 0; k < 4; k++) st<u8>(c, l + B3DLight::color + k, rgba[k]);
}
u32 colour_word(EeCtx* c, u32 self, s32 n) { return ld<u32>(c, get_light(c, self, n) + B3DLight::color); }
void end_bg(EeCtx* c, u32 self) {
    call(c, self, dll_main_calls.B3D_DelScene, 0);
    call(c, self, dll_main_calls.B3D_DelTextureDictionary, 66);
    for (s32 n : {BG_LIGHT, KEY_LIGHT, MODEL_LIGHT}) call(c, self, dll_main_calls.B3D_DelLight, n);
}
}  // namespace

// (stage): the low halfword is the stage number.
void SEB_InitBg_body(EeCtx* c, const SentoLayout& L) { st<u16>(c, L.at(c, L.SebStageNo), arg<u16>(c, 0)); }

// Makes the three lights from the stage's tables.
void SEB_DrawBg_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEB_DrawBg);
    u32 l = make_light(c, self, AMBIENT, BG_LIGHT, ACTIVE | LIGHTS_WORLD);
    u32 bg = bg_colour(c, L);
    for (u32 k = 0; k < 3; k++) st<u8>(c, l + B3DLight::color + k, ld<u8>(c, bg + k));
    no_cone(c, l);
    st<u8>(c, l + B3DLight::color + 3, ld<u8>(c, bg_colour(c, L) + 3));

    l = make_light(c, self, DIRECTIONAL, KEY_LIGHT, ACTIVE | LIGHTS_MODELS);
    u32 d = stage_light(c, L);
    u32 m = B3DLight::matrix.get(c, l);
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, SebStageLight::quat.get(c, d, 0),
         SebStageLight::quat.get(c, d, 1), SebStageLight::quat.get(c, d, 2), SebStageLight::quat.get(c, d, 3));
    d = stage_light(c, L);
    for (u32 k = 0; k < 3; k++) st<float>(c, m + 48 + 4 * k, SebStageLight::pos.get(c, d, k));
    copy_colour(c, l, stage_light(c, L) + SebStageLight::keyColour);
    no_cone(c, l);

    l = make_light(c, self, AMBIENT, MODEL_LIGHT, ACTIVE | LIGHTS_MODELS);
    copy_colour(c, l, stage_light(c, L) + SebStageLight::ambientColour);
    no_cone(c, l);
}

void SEB_EndBg_body(EeCtx* c, const SentoLayout& L) { end_bg(c, L.at(c, L.SEB_EndBg)); }
void SEB_KyoseiEndBg_body(EeCtx* c, const SentoLayout& L) { end_bg(c, L.at(c, L.SEB_KyoseiEndBg)); }

// (r, g, b, a): the low byte of each.
void SEB_SetBgLightColor_body(EeCtx* c, const SentoLayout& L) {
    set_colour(c, L.at(c, L.SEB_SetBgLightColor), BG_LIGHT);
}
void SEB_SetModelLightColor_body(EeCtx* c, const SentoLayout& L) {
    set_colour(c, L.at(c, L.SEB_SetModelLightColor), MODEL_LIGHT);
}
void SEB_ResetBgLightColor_body(EeCtx* c, const SentoLayout& L) {
    copy_colour(c, get_light(c, L.at(c, L.SEB_ResetBgLightColor), BG_LIGHT), bg_colour(c, L));
}
void SEB_ResetModelLightColor_body(EeCtx* c, const SentoLayout& L) {
    copy_colour(c, get_light(c, L.at(c, L.SEB_ResetModelLightColor), MODEL_LIGHT),
                stage_light(c, L) + SebStageLight::ambientColour);
}
// () -> the colour as one word, R in the low byte.
void SEB_GetBgLightColor_body(EeCtx* c, const SentoLayout& L) {
    ret(c, colour_word(c, L.at(c, L.SEB_GetBgLightColor), BG_LIGHT));
}
void SEB_GetModelLightColor_body(EeCtx* c, const SentoLayout& L) {
    ret(c, colour_word(c, L.at(c, L.SEB_GetModelLightColor), MODEL_LIGHT));
}

SENTO_STAGE_REGISTER(lights, "the stage's background and lights", lights_funcs);
