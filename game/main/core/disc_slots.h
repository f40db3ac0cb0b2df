// Helpers shared by the stream functions of the disc layer (disc_stream.cpp,
// disc_bgm.cpp): the caller-error stop, the checked slot number, and the
// slot and fade records.
#pragma once
#include <cstdio>

#include "game/main/core/disc.h"
#include "game/main/core/sys_error.h"

namespace disc_slots {

// A caller's misuse of the stream functions stops the game with a message.
[[noreturn]] inline void caller_error(EeCtx* c, const char* what, s32 value) {
    char text[160];
    std::snprintf(text, sizeof text, "disc layer: %s (%d)", what, value);
    sys_host_stop(c, text, {(u32)value});
}

// The slot record of stream slot s (0 or 1); any other slot stops the game.
inline u32 checked_slot(EeCtx* c, u32 s, const char* fn) {
    if (s >= DISC_STREAM_SLOTS) {
        char what[96];
        std::snprintf(what, sizeof what, "%s on stream slot %u, beyond the two there are", fn, s);
        caller_error(c, what, (s32)s);
    }
    return disc_slot(s);
}

inline bool is_free(EeCtx* c, u32 slot) { return DISC_StreamSlot::number.get(c, slot) == DISC_FREE; }
inline u32 player(EeCtx* c, u32 slot) { return DISC_StreamSlot::player.get(c, slot); }

inline void clear_fade(EeCtx* c, u32 s) {
    DISC_FadeRec::frames.set(c, disc_fade(s), 0);
    DISC_FadeRec::amount.set(c, disc_fade(s), 0);
    DISC_FadeRec::mode.set(c, disc_fade(s), 0);
}

}  // namespace disc_slots
