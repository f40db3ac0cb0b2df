// The tasks that carry on a command's work without holding the script: a
// sound's volume raised or lowered over a number of frames, and a map
// effect that was asked to end, deleted once it has finished. They hold no
// wait entry.
#include "game/fmap/events/event_dispatch.h"

namespace {

// Fade-in work: +8 sound, +12 target volume, +16 frames, +20 counter.
void EVENT_SoundFadeInTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVENT_SoundFadeInTask);
    u32 rec = arg(c, 0);
    u32 work = ld<u32>(c, rec + 4);
    s32 count = (s32)ld<u32>(c, work + 20), frames = (s32)ld<u32>(c, work + 16);
    u16 sound = (u16)ld<u32>(c, work + 8);
    s32 target = (s32)ld<u32>(c, work + 12);
    if (count < frames) {
        s32 volume = (s32)((u32)target * (u32)count) / frames;
        st<u32>(c, work + 20, (u32)(count + 1));
        call(c, self, dll_main_calls.SNDDRV_SetVolume, (u32)sound, (u32)volume);
        return;
    }
    call(c, self, addr_of::SYS_DelTask, rec);
    call(c, self, dll_main_calls.SNDDRV_SetVolume, (u32)sound, (u32)target);
}

// Fade-out work: +4 counter, +8 sound, +12 frames, +16 start volume. The
// volume never reaches 0 here: the frame after the last step stops the
// sound.
void EVENT_SoundFadeOutTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVENT_SoundFadeOutTask);
    u32 rec = arg(c, 0);
    u32 work = ld<u32>(c, rec + 4);
    s32 count = (s32)ld<u32>(c, work + 4), frames = (s32)ld<u32>(c, work + 12);
    u16 sound = (u16)ld<u32>(c, work + 8);
    if (count < frames) {
        s32 start = (s32)ld<u32>(c, work + 16);
        s32 step = (s32)((u32)start * (u32)count) / frames;
        call(c, self, dll_main_calls.SNDDRV_SetVolume, (u32)sound, (u32)(start - step));
        st<u32>(c, work + 4, (u32)(count + 1));
        return;
    }
    call(c, self, addr_of::SNDDRV_StopSound, (u32)sound);
    call(c, self, addr_of::SYS_DelTask, rec);
}

// Effect-end work: +8 the script's effect slot. State 255 in the first byte
// of the effect's work: it has finished.
constexpr u8 EFFECT_FINISHED = 255;
void EVENT_EffectEndTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVENT_EffectEndTask);
    u32 rec = arg(c, 0);
    u32 work = ld<u32>(c, rec + 4);
    u32 entry = L.at(c, L.EVENT_EffectTbl) + 4 * ld<u32>(c, work + 8);
    u32 effect = call<u32>(c, self, L.at(c, L.get_work), ld<u32>(c, entry));
    if (ld<u8>(c, effect) != EFFECT_FINISHED) return;
    call(c, self, L.at(c, L.effect_del), ld<u32>(c, entry));
    st<u32>(c, entry, 0xFFFFFFFFu);
    call(c, self, addr_of::SYS_DelTask, rec);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_fade_funcs[] = {
    {&L.EVENT_SoundFadeOutTask, SIZE_UNKNOWN, layout_entry<L, EVENT_SoundFadeOutTask_body>},
    {&L.EVENT_SoundFadeInTask, SIZE_UNKNOWN, layout_entry<L, EVENT_SoundFadeInTask_body>},
    {&L.EVENT_EffectEndTask, SIZE_UNKNOWN, layout_entry<L, EVENT_EffectEndTask_body>},
};
}  // namespace

EVENT_REGISTER(evt_fade, "the volume-fade and effect-end tasks", evt_fade_funcs);
