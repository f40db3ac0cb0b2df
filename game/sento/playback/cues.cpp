// The delayed sound and blur cues. An effect or an action sequence that
// knows how many frames later a hit lands registers its sound or screen
// blur for that frame; the scene task counts the requests down once a
// frame, sounds first, and fires them. Full tables drop new requests.
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/stage/stage_access.h"

using Snd = SesSoundReqRec;
using Blur = SesBlurReqRec;

namespace {
constexpr u8 IN_USE = 0x01, STARTED = 0x02;

float frame_step(EeCtx* c, const SentoLayout& L) { return ld<float>(c, L.at(c, L.SesFrameStep)); }

// The first free request of a table (Rec: its record), marked in use; 0
// when the table is full and the request is dropped.
template <class Rec>
u32 claim(EeCtx* c, u32 table) {
    for (u32 i = 0; i < Rec::COUNT; i++) {
        u32 r = table + Rec::SIZE * i;
        u8 flags = Rec::flags.get(c, r);
        if (flags & IN_USE) continue;
        Rec::flags.set(c, r, flags | IN_USE);
        return r;
    }
    return 0;
}

// A blur counter less one frame step, truncated. A step larger than the
// counter ends it at 0 instead of letting the halfword wrap to 65535 and
// keeping the blur waiting (or on) for that many frames more.
u16 count_down(u16 v, float step) {
    s32 left = fpu_cvt_w(fpu_sub((float)v, step));
    return left < 0 ? 0 : (u16)left;
}
}  // namespace

// (sound number, delay in frame steps).
void SES_RgstSound_body(EeCtx* c, const SentoLayout& L) {
    u16 sound = arg<u16>(c, 0), delay = arg<u16>(c, 1);
    u32 r = claim<Snd>(c, L.at(c, L.SesSoundReq));
    if (!r) return;
    Snd::sound.set(c, r, sound);
    Snd::delay.set(c, r, (float)delay);
}

// (blur preset, end kind, duration, delay), the last two in frame steps.
void SES_RgstBlur_body(EeCtx* c, const SentoLayout& L) {
    u32 preset = arg(c, 0), end_kind = arg(c, 1);
    u16 duration = arg<u16>(c, 2), delay = arg<u16>(c, 3);
    u32 r = claim<Blur>(c, L.at(c, L.SesBlurReq));
    if (!r) return;
    Blur::preset.set(c, r, preset);
    Blur::endKind.set(c, r, end_kind);
    Blur::duration.set(c, r, duration);
    Blur::delay.set(c, r, delay);
}

// Counts every waiting sound down by the frame step and starts those whose
// delay has run out (a delay of 0 plays at the first count, as 1 does).
// The frame step is read once: the sound driver does not change it.
void SES_SoundReqMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_SoundReqMain), table = L.at(c, L.SesSoundReq);
    float step = frame_step(c, L);
    for (u32 i = 0; i < Snd::COUNT; i++) {
        u32 r = table + Snd::SIZE * i;
        if (!(Snd::flags.get(c, r) & IN_USE)) continue;
        float left = fpu_sub(Snd::delay.get(c, r), step);
        Snd::delay.set(c, r, left);
        if (left <= 0.0f) {
            call(c, self, dll_main_calls.SNDDRV_StartSound, (u32)Snd::sound.get(c, r));
            Snd::flags.set(c, r, Snd::flags.get(c, r) & (u8)~IN_USE);
        }
    }
}

// Counts every waiting blur's delay down; a blur whose delay is 0 is
// started once and then counts its duration down to its stop, which frees
// the entry. The results of the blur calls are not looked at: a refused
// start still runs its duration, a refused stop still frees the entry.
void SES_BlurReqMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_BlurReqMain), table = L.at(c, L.SesBlurReq);
    float step = frame_step(c, L);
    for (u32 i = 0; i < Blur::COUNT; i++) {
        u32 r = table + Blur::SIZE * i;
        u8 flags = Blur::flags.get(c, r);
        if (!(flags & IN_USE)) continue;
        u16 delay = Blur::delay.get(c, r);
        if (delay != 0) {
            Blur::delay.set(c, r, count_down(delay, step));
            continue;
        }
        if (!(flags & STARTED)) {
            call(c, self, addr_of::SWEF_BlurStart, Blur::preset.get(c, r));
            Blur::flags.set(c, r, Blur::flags.get(c, r) | STARTED);
        }
        u16 duration = Blur::duration.get(c, r);
        if (duration == 0) {
            call(c, self, addr_of::SWEF_BlurStop, Blur::endKind.get(c, r));
            Blur::flags.set(c, r, 0);
        } else {
            Blur::duration.set(c, r, count_down(duration, step));
        }
    }
}

SENTO_STAGE_REGISTER(cues, "the delayed sound and blur cues", cues_funcs);
