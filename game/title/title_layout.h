// The layout the title image's code here reads: the module and its rows;
// its copy in the image and the registration of a body file's function
// rows there.
#pragma once
#include "game/common/window_kit/win_common.h"
#include "game/common/info_window/info_rows.h"
#include "game/common/choice_window/choice_rows.h"
#include "game/common/save/save_rows.h"
#include "game/tmap/tmap.h"
#include "game/title/title_rows.h"
#include "runtime/ee/dll.h"

struct TitleLayout : DllLayout, WinRows, InfoWinRows, ChoiceWinRows, SaveRows, InputNameRows, TitleRows {};

// A variable, constant-initialised from the image's offsets table, so that a
// test can give the rows the table does not know offsets of its own before
// the image's bodies register; the code only reads it.
extern TitleLayout title_layout;

// Calls a function of this image by its row.
template <class R = s32, class... A>
R title_call(EeCtx* c, u32 self, const TitleLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

//     TITLE_REGISTER(new_game, "a new game's set-up of the global game data", new_game_funcs);
#define TITLE_REGISTER(tag, text, funcs) \
    static DllLayoutRegistration tag##_regs[] = {{&title_registry, text, title_layout, funcs<title_layout>}}
