// The event scene's two sound lists: the stream commands, which start,
// resume, fade and stop music and may hand a stream to the map's event
// sound table so that it plays on after the scene, and the sound-effect
// commands. Each runs once a frame; on a skip the finishing walks leave the
// sounds as the rest of the scene would have. The scene preloads one
// stream, paused, so that it starts without a gap.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"

namespace {

using W = EvtSceneWork;
using P = EvtScenePlayer;
using S = EvtSceneStreamCmd;
using F = EvtSceneSeCmd;

// The kinds of a stream command.
enum : s32 { KIND_STOP = 0, KIND_START = 1, KIND_FADE_HAND = 2, KIND_FADE = 3, KIND_NONE = -1 };

// The scene's two sound numbers, the preloaded stream first.
const Field<s32>* const SCENE_SOUNDS[2] = {&P::preloadStream, &P::startedSound};

// A data error of the lists: the game stops.
[[noreturn]] void sound_stop(EeCtx* c, const EventLayout& L, u32 n) {
    game_fatal(c, L.at(c, L.EvtScene_SoundErrMsg), {n});
}

s32 start_sound(EeCtx* c, u32 self, u32 n) { return call<s32>(c, self, addr_of::SNDDRV_StartSound, n); }
void end_sound(EeCtx* c, u32 self, u32 n) { call(c, self, dll_main_calls.SNDDRV_EndSound, n); }
s32 stream_pause(EeCtx* c, u32 self, u32 n, s32 on) {
    return call<s32>(c, self, dll_main_calls.SNDDRVN_StreamPause, n, on);
}
void stream_fade(EeCtx* c, u32 self, u32 n, s32 time, s32 from, s32 to, s32 flag) {
    call(c, self, dll_main_calls.SNDDRV_StreamFade, n, time, from, to, flag);
}

// (value): the kind label of values 0..7 from the image's table; -1 for
// any other value.
void EvtScene_SoundCmdKind_body(EeCtx* c, const EventLayout& L) {
    u32 v = (u32)(s32)(s16)arg(c, 0);
    if (v >= 8) return ret(c, KIND_NONE);
    u32 to = jump_word(c, L.at(c, L.EvtScene_SoundCmdTbl), v);
    if (to == L.label(c, L.EvtScene_SoundCmdKind_2c)) return ret(c, KIND_STOP);
    if (to == L.label(c, L.EvtScene_SoundCmdKind_34)) return ret(c, KIND_START);
    if (to == L.label(c, L.EvtScene_SoundCmdKind_3c)) return ret(c, KIND_FADE_HAND);
    if (to == L.label(c, L.EvtScene_SoundCmdKind_44)) return ret(c, KIND_FADE);
    return jump(c, to);
}

// A kind's label, entered by the jump of the kind table: it gives its kind.
template <s32 Kind>
void EvtScene_SoundCmdKind_label(EeCtx* c, const EventLayout&) {
    ret(c, Kind);
}

// (entry, work): the stream commands of this frame.
void EvtScene_StreamCmd_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_StreamCmd), entry = arg(c, 0), work = arg(c, 1);
    u32 player = L.at(c, L.EvtScene_Player);
    while (W::streamIdx.get(c, work) < evt_scene_walk_count(c, entry, EvtSceneEntry::streamCmds)) {
        u32 r = W::streamCmd.get(c, work);
        if (S::frame.get(c, r) != W::frame.get(c, work)) return;
        u32 n = S::sound.get(c, r);
        s32 cmd = S::command.get(c, r);
        s32 kind = call<s32>(c, self, L.at(c, L.EvtScene_SoundCmdKind), cmd);
        s32 time = S::time.get(c, r), from = S::fromVol.get(c, r), to = S::toVol.get(c, r);
        if (kind == KIND_STOP) {
            if ((s32)n == P::preloadStream.get(c, player)) P::preloadStream.set(c, player, -1);
            else if ((s32)n == GlbMapSound.get(c, 0) || (s32)n == GlbMapSound.get(c, 1)) {
                // the map's own stream: the table keeps it
            } else if ((s32)n == P::startedSound.get(c, player)) P::startedSound.set(c, player, -1);
            else sound_stop(c, L, n);
            if (call<s32>(c, self, addr_of::SNDDRV_StopSound, n) < 0) sound_stop(c, L, n);
        } else if (kind == KIND_START) {
            if ((s32)n == P::preloadStream.get(c, player)) {
                if (stream_pause(c, self, n, 0) < 0) sound_stop(c, L, n);
            } else {
                if (start_sound(c, self, n) < 0) sound_stop(c, L, n);
                if (cmd == 1) P::startedSound.set(c, player, (s32)n);
                else GlbMapSound.set(c, 0, (s32)n);
            }
        } else if (kind == KIND_FADE_HAND) {
            stream_fade(c, self, n, time, from, to, 0);
            if (cmd == 2) P::startedSound.set(c, player, (s32)n);
            else GlbMapSound.set(c, 0, (s32)n);
        } else if (kind == KIND_FADE) {
            stream_fade(c, self, n, time, from, to, cmd == 4 ? 1 : 0);
            if (cmd == 3 && (s32)n != GlbMapSound.get(c, 0) && (s32)n != GlbMapSound.get(c, 1)) sound_stop(c, L, n);
        } else {
            sound_stop(c, L, n);
        }
        W::streamCmd.set(c, work, r + S::SIZE);
        W::streamIdx.set(c, work, (s8)(W::streamIdx.get(c, work) + 1));
    }
}

// Ends a sound the scene holds at once and forgets it; false when neither
// scene number holds it.
bool end_scene_sound(EeCtx* c, u32 self, u32 player, u32 n) {
    for (const Field<s32>* f : SCENE_SOUNDS)
        if ((s32)n == f->get(c, player)) {
            end_sound(c, self, n);
            f->set(c, player, -1);
            return true;
        }
    return false;
}

// (entry, work), on a skip: the remaining stream commands, applying only
// what outlives the scene. 0 when a start failed (the record stays for the
// next frame), 1 once the list is done.
void EvtScene_StreamCmdFinish_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_StreamCmdFinish), entry = arg(c, 0), work = arg(c, 1);
    u32 player = L.at(c, L.EvtScene_Player);
    while (W::streamIdx.get(c, work) < evt_scene_walk_count(c, entry, EvtSceneEntry::streamCmds)) {
        u32 r = W::streamCmd.get(c, work);
        u32 n = S::sound.get(c, r);
        s32 cmd = S::command.get(c, r);
        s32 kind = call<s32>(c, self, L.at(c, L.EvtScene_SoundCmdKind), cmd);
        s32 from = S::fromVol.get(c, r), to = S::toVol.get(c, r);
        if (kind == KIND_STOP) {
            if ((s32)n == GlbMapSound.get(c, 0) || (s32)n == GlbMapSound.get(c, 1)) end_sound(c, self, n);
            else end_scene_sound(c, self, player, n);
        } else if (kind == KIND_START) {
            if (cmd == 5) {
                if (start_sound(c, self, n) < 0) return ret(c, 0);
                GlbMapSound.set(c, 0, (s32)n);
            }
        } else if (kind == KIND_FADE_HAND) {
            if (cmd == 6) {
                stream_fade(c, self, n, 0, from, to, 0);
                GlbMapSound.set(c, 0, (s32)n);
            }
        } else if (kind == KIND_FADE) {
            if (cmd == 7) stream_fade(c, self, n, 0, from, to, 0);
            else if ((s32)n == GlbMapSound.get(c, 0)) end_sound(c, self, n);
            else end_scene_sound(c, self, player, n);
        }
        W::streamCmd.set(c, work, r + S::SIZE);
        W::streamIdx.set(c, work, (s8)(W::streamIdx.get(c, work) + 1));
    }
    ret(c, 1);
}

// A sound-effect record's length: 12 with a fade, else 8.
u32 se_length(u16 flags) { return flags & F::FADE ? F::FADE_SIZE : F::SIZE; }

// (entry, work): the sound-effect commands of this frame.
void EvtScene_SeCmd_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_SeCmd), entry = arg(c, 0), work = arg(c, 1);
    while (W::seIdx.get(c, work) < evt_scene_walk_count(c, entry, EvtSceneEntry::seCmds)) {
        u32 r = W::seCmd.get(c, work);
        if (F::frame.get(c, r) != W::frame.get(c, work)) return;
        u32 n = F::sound.get(c, r);
        u16 f = F::flags.get(c, r);
        s32 volume = 0, from = 0, to = 0, time = 0;
        u32 length = F::SIZE;
        if (f & F::VOLUME) {
            volume = F::volume.get(c, r);
        } else if (f & F::FADE) {
            from = F::fromVol.get(c, r), to = F::toVol.get(c, r), time = F::time.get(c, r);
            length = F::FADE_SIZE;
        }
        if (f == 0 && call<s32>(c, self, addr_of::SNDDRV_StopSound, n) < 0) sound_stop(c, L, n);
        if (f & F::START) {
            if (start_sound(c, self, n) < 0) sound_stop(c, L, n);
            call(c, self, dll_main_calls.SNDDRV_SetVolume, n, 127);
        }
        if (f & F::VOLUME) call(c, self, dll_main_calls.SNDDRV_SetVolume, n, volume);
        if (f & F::FADE) stream_fade(c, self, n, time, from, to, 0);
        W::seCmd.set(c, work, r + length);
        W::seIdx.set(c, work, (s8)(W::seIdx.get(c, work) + 1));
    }
}

// (entry, work), on a skip: only the stops of sounds still playing;
// starts, volumes and fades are dropped.
void EvtScene_SeCmdFinish_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_SeCmdFinish), entry = arg(c, 0), work = arg(c, 1);
    constexpr s32 PLAYING = 2;
    while (W::seIdx.get(c, work) < evt_scene_walk_count(c, entry, EvtSceneEntry::seCmds)) {
        u32 r = W::seCmd.get(c, work);
        u32 n = F::sound.get(c, r);
        u16 f = F::flags.get(c, r);
        if (f == 0 && call<s32>(c, self, addr_of::SNDDRV_GetStat, n) == PLAYING)
            call(c, self, addr_of::SNDDRV_StopSound, n);
        W::seCmd.set(c, work, r + se_length(f));
        W::seIdx.set(c, work, (s8)(W::seIdx.get(c, work) + 1));
    }
}

// (sound): registers the stream, pauses it and starts it; 1 when all three
// worked, else 0.
void EvtScene_PreloadStream_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_PreloadStream), n = (u16)arg(c, 0);
    if (call<s32>(c, self, dll_main_calls.SNDDRV_RegistSndData_SYS, n) < 0) return ret(c, 0);
    if (stream_pause(c, self, n, 1) < 0) return ret(c, 0);
    ret(c, start_sound(c, self, n) >= 0 ? 1 : 0);
}

template <const EventLayout& L>
constexpr LayoutFunc evt_scene_sound_funcs[] = {
    {&L.EvtScene_SoundCmdKind, SIZE_UNKNOWN, layout_entry<L, EvtScene_SoundCmdKind_body>},
    {&L.EvtScene_SoundCmdKind_2c, 0, layout_entry<L, EvtScene_SoundCmdKind_label<KIND_STOP>>},
    {&L.EvtScene_SoundCmdKind_34, 0, layout_entry<L, EvtScene_SoundCmdKind_label<KIND_START>>},
    {&L.EvtScene_SoundCmdKind_3c, 0, layout_entry<L, EvtScene_SoundCmdKind_label<KIND_FADE_HAND>>},
    {&L.EvtScene_SoundCmdKind_44, 0, layout_entry<L, EvtScene_SoundCmdKind_label<KIND_FADE>>},
    {&L.EvtScene_StreamCmd, SIZE_UNKNOWN, layout_entry<L, EvtScene_StreamCmd_body>},
    {&L.EvtScene_StreamCmdFinish, SIZE_UNKNOWN, layout_entry<L, EvtScene_StreamCmdFinish_body>},
    {&L.EvtScene_SeCmd, SIZE_UNKNOWN, layout_entry<L, EvtScene_SeCmd_body>},
    {&L.EvtScene_SeCmdFinish, SIZE_UNKNOWN, layout_entry<L, EvtScene_SeCmdFinish_body>},
    {&L.EvtScene_PreloadStream, SIZE_UNKNOWN, layout_entry<L, EvtScene_PreloadStream_body>},
};
}  // namespace

EVENT_REGISTER(evt_scene_sound, "the event scene's sound lists", evt_scene_sound_funcs);
