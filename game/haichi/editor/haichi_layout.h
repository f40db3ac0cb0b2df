// The layout the placement editor's code reads: the module, the rows of
// the editor image's map code it calls (the message windows, the map and
// screen effects, the field engine, the NPC and object code, the map
// screens, the map event system, the map main state machine) and its own;
// its copy in the editor image and the registration of a body file's
// function rows there.
#pragma once
#include "game/fmap/map_module_rows.h"
#include "game/haichi/editor/haichi_rows.h"
#include "runtime/ee/dll.h"

struct HaichiLayout : DllLayout, MapModuleRows, HaichiRows {};

extern const HaichiLayout haichi_layout;

// Calls a function of this image by its row.
template <class R = s32, class... A>
[[gnu::always_inline]] inline R haichi_call(EeCtx* c, u32 self, const HaichiLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

// Calls what a call-word row of this image names (a host replacement such as
// the host files', or the function the word's jump reaches), answering s32.
template <class... A>
[[gnu::always_inline]] inline s32 haichi_call_word(EeCtx* c, u32 self, const HaichiLayout& L, const Off& word,
                                                   A... args) {
    return call<s32>(c, self, L.call_target(c, word), args...);
}

//     HAICHI_REGISTER(lookups, "the editor lookup tables", lookups_funcs);
#define HAICHI_REGISTER(tag, text, funcs) \
    static DllLayoutRegistration tag##_regs[] = {{&haichi_registry, text, haichi_layout, funcs<haichi_layout>}}
