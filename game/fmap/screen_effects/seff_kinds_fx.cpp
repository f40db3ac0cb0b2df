// The screen-effect kinds that work on the map camera or hand over to the
// game's screen-effect services: the blurs, the camera shakes and the
// battle-start screen switch.
#include "game/fmap/screen_effects/seff.h"
using E = ESEFWork;

namespace {
// Drives effects that act through the map camera or the SWEF services instead of elements of their
// own. The blur and the switch do their work on the first call, guarded by the state field, while
// the shake moves the camera matrix on every call that finds a camera. Number 30 and the switch
// count calls in the record and stop themselves; the others run until stopped from outside.
constexpr s32 MAP_CAMERA = 3;
}

// (work) -> 1. Numbers 21-23: a screen blur with the number's parameters.
void seff_blur_step_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.blur_step);
    if (E::state.get(c, w) != 0) return ret(c, 1);
    // Rows hold eight floats, 32 bytes, indexed by the effect number itself: number 21 starts at
    // offset 672.
    u32 row = L.at(c, L.blur_rows) + 32 * (u32)(s32)E::number.get(c, w);
    auto f = [&](u32 o) { return ld<float>(c, row + o); };
    call(c, self, addr_of::SWEF_BlurMake, MAP_CAMERA, 1);
    call(c, self, addr_of::SWEF_BlurParam_Blend, f(0), f(4), f(8));
    // The literals must stay floats: call picks float or integer registers by argument type, so a
    // plain 0 would land in a0.
    call(c, self, addr_of::SWEF_BlurParam_Shake, 0.0f, 0.0f);
    call(c, self, addr_of::SWEF_BlurParam_Emit, f(12), f(16), 256, 224);
    call(c, self, addr_of::SWEF_BlurParam_BlendMode, 5, 6);
    call(c, self, addr_of::SWEF_BlurParam_Wind, f(20), f(24), f(28));
    call(c, self, addr_of::SWEF_BlurParam_Rotate, 0.0f, 0.0f, 0, 0);
    call(c, self, addr_of::SWEF_BlurParam_Color, 255, 255, 255, 255);
    E::state.set(c, w, 1);
    ret(c, 1);
}

// (work) -> 1. Numbers 24 and 26 shake the map camera until stopped; number
// 30 jolts its view for 20 frames under a blur.
void seff_shake_step_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.shake_step);
    s32 n = E::number.get(c, w);
    if (E::state.get(c, w) == 0) {
        E::camera.set(c, w, MAP_CAMERA);
        if (n == 30) call(c, self, addr_of::SWEF_BlurStart, 1);
        E::state.set(c, w, 1);
    }
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, MAP_CAMERA);
    // Leaving here skips the counter too, so number 30 counts only the calls on which a camera was
    // there.
    if (cam == 0 || B3DCamera::camera.get(c, cam) == 0) return ret(c, 1);
    s32 off[3];
    // Each offset is a whole number from -50 to 50; a random value of 201 halves to 100 and gives
    // 50. Number 30 uses only the second, but all three are drawn.
    for (s32& o : off) o = (s32)((call<u32>(c, self, addr_of::RND_Godo0) >> 1) % 101) - 50;
    u16 counter = (u16)E::counter.get(c, w);
    // A number without a factor of its own takes 1.0.
    float factor = 1.0f;
    if (n == 26) factor = 10.0f;
    if (n == 30) {
        // Strong for counts 0-9, weak for 10-19. Adding 30 biases the jolt to -20 to 80, so dy
        // reaches 80 * 0.0005 * 10 = 0.4 at first and 0.04 later.
        factor = counter % 20 < 10 ? 10.0f : 1.0f;
        off[1] += 30;
    }
    u32 m = B3DCamera::rootMatrix.get(c, cam);
    float dy = fpu_mul(fpu_mul((float)off[1], 0.0005f), factor);
    if (n == 30) {
        u32 p = L.at(c, L.shake_look_at);
        {
            GuestFrame f(c, 16);
            st<float>(c, f.addr(0), ld<float>(c, p + 48));
            // The jolt is added to the stored position each time, so it does not build up from
            // call to call.
            st<float>(c, f.addr(4), fpu_add(ld<float>(c, p + 52), dy));
            st<float>(c, f.addr(8), ld<float>(c, p + 56));
            call(c, self, addr_of::B3D_SetMatrixLookAt, m, f.addr(0), L.at(c, L.shake_up));
        }
        // The blur ends on the eleventh counted call, where the weak half starts; the effect
        // itself stops on the twentieth.
        if (counter == 10) call(c, self, addr_of::SWEF_BlurStop, 2);
        counter++;
        E::counter.set(c, w, (s16)counter);
        if (counter > 19) call(c, self, L.at(c, L.screen_effect_stop), 30);
        return ret(c, 1);
    }
    float dx = fpu_mul(fpu_mul((float)off[0], 0.0001f), factor);
    float dz = fpu_mul(fpu_mul((float)off[2], 0.0001f), factor);
    // These offsets are added to whatever position the matrix holds now, unlike the stored
    // position number 30 starts from.
    st<float>(c, m + 48, fpu_add(ld<float>(c, m + 48), dx));
    st<float>(c, m + 52, fpu_add(ld<float>(c, m + 52), dy));
    st<float>(c, m + 56, fpu_add(ld<float>(c, m + 56), dz));
    ret(c, 1);
}

// (work) -> 1. Numbers 28 and 29: the battle-start screen switch.
void seff_switch_step_body(EeCtx* c, const SeffLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.switch_step);
    s32 n = E::number.get(c, w);
    if (E::state.get(c, w) != 0) {
        // Setup leaves the counter at 1, so the very next call brings it to 0 and stops the
        // effect.
        s16 left = (s16)(E::counter.get(c, w) - 1);
        E::counter.set(c, w, left);
        if (left == 0) call(c, self, L.at(c, L.screen_effect_stop), n);
        return ret(c, 1);
    }
    if (GlbSoundKeep.get(c) == 0) {
        for (u32 i = 0; i < 2; i++) {
            // A nonzero entry keeps that slot's map sound playing; a negative sound number is
            // skipped as well.
            if (call<s32>(c, self, dll_main_calls.EvtGetHairetsu, 102, i) != 0) continue;
            s32 snd = GlbMapSound.get(c, i);
            if (snd >= 0) call(c, self, dll_main_calls.SNDDRV_StopSound, (u32)(u16)snd);
        }
    }
    call(c, self, addr_of::SWEF_BlurRemove);
    u32 info = call<u32>(c, self, L.at(c, L.cmmf_get_sw_effect_info));
    u16 kind = ld<u16>(c, info), param = ld<u16>(c, info + 2);
    // Kind 0 falls back on the effect number: 1 for 28, 2 for 29. The choice goes into a copy on
    // the guest stack, leaving the source record unchanged.
    if (kind == 0) kind = n == 28 ? 1 : 2;
    {
        GuestFrame f(c, 16);
        st<u16>(c, f.addr(0), kind);
        st<u16>(c, f.addr(2), param);
        call(c, self, addr_of::SWEF_SwEffectBoot, f.addr(0));
    }
    E::counter.set(c, w, 1);
    E::state.set(c, w, 1);
    ret(c, 1);
}
