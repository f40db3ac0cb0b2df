// The layout the emov image's code here reads: the module and its rows;
// its copy in the image and the registration of a body file's function
// rows there.
#pragma once
#include "game/common/window_kit/win_common.h"
#include "game/common/save/save_rows.h"
#include "game/emov/emov_rows.h"
#include "runtime/ee/dll.h"

struct EmovLayout : DllLayout, WinRows, SaveRows, EmovRows {};

extern const EmovLayout emov_layout;

// Calls a function of this image by its row.
template <class R = s32, class... A>
R emov_call(EeCtx* c, u32 self, const EmovLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

//     EMOV_REGISTER(end_movie, "the ending movie and final save", end_movie_funcs);
#define EMOV_REGISTER(tag, text, funcs) \
    static DllLayoutRegistration tag##_regs[] = {{&emov_registry, text, emov_layout, funcs<emov_layout>}}
