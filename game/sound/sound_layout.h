// The layout the sound image's code here reads: the module and its rows;
// its copy in the image and the registration of a body file's function
// rows there.
#pragma once
#include "game/sound/sound_rows.h"
#include "runtime/ee/dll.h"

struct SoundLayout : DllLayout, SoundRows {};

extern const SoundLayout sound_layout;

// Calls a function of this image by its row.
template <class R = s32, class... A>
R sound_call(EeCtx* c, u32 self, const SoundLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

//     SOUND_REGISTER(sound_test, "the sound test's entry, task and menu", sound_test_funcs);
#define SOUND_REGISTER(tag, text, funcs) \
    static DllLayoutRegistration tag##_regs[] = {{&sound_registry, text, sound_layout, funcs<sound_layout>}}
