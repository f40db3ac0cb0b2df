// The layout the battle unit data and the battle calculation read, its
// copies in the images that carry the code, and the registration of a body
// file's function rows in them. The unit data is one module that the
// battle, sub-menu and battle test images each carry a copy of; the
// calculation and the enemy AI are carried by the battle and battle test
// images. Each copy
// reads its own rows: its functions, its battle work, its tables.
#pragma once
#include <cstddef>
#include <cstring>

#include "game/sento/ai/ai_rows.h"
#include "game/sento/calc/calc_rows.h"
#include "game/sento/playback/playback_rows.h"
#include "game/sento/presentation/present_rows.h"
#include "game/sento/sequences/sequence_rows.h"
#include "game/sento/stage/stage_rows.h"
#include "game/sento/units/unit_rows.h"
#include "game/sento/windows/window_func_rows.h"
#include "game/common/info_window/info_rows.h"
#include "game/dispatch_table.h"
#include "runtime/ee/dll.h"

// The action sequences call the battle windows' functions (and the
// information window's) by their rows.
struct SentoLayout : DllLayout, SentoUnitRows, SentoCalcRows, SentoAiRows, SentoStageRows, SentoPresentRows,
                     SentoPlaybackRows, SentoSequenceRows, BattleWinFuncRows, InfoWinFuncRows {};

extern SentoLayout sento_units, sub_units;
extern const SentoLayout stest_units;

// Whether a layout is the sub-menu image's copy (the only one that reaches
// the sub-menu's own routines).
inline bool sento_is_sub(const SentoLayout& L) { return std::strcmp(L.module, "sub") == 0; }

// Calls the function of a row of this image's copy.
template <class R = s32, class... A>
R sento_call(EeCtx* c, u32 self, const SentoLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

// A random draw r, and an integer 0..n-1 from it: ((r >> 8) x n) >> 24 in
// unsigned 32-bit arithmetic (n = 100 for a percentage).
inline u32 sento_draw(EeCtx* c, u32 self) { return call<u32>(c, self, addr_of::RND_Godo0); }
inline u32 sento_scale(u32 r, u32 n) { return ((r >> 8) * n) >> 24; }

// Registers one body file's function table, a variable template over the
// layout: the unit data in the three images,
//     SENTO_UNIT_REGISTER(unit_records, "the battle unit records", unit_records_funcs);
// and the calculation and the enemy AI in the battle and battle test images.
#define SENTO_UNIT_REGISTER(tag, text, funcs)                     \
    static DllLayoutRegistration tag##_regs[] = {                 \
        {&sento_registry, text, sento_units, funcs<sento_units>}, \
        {&sub_registry, text, sub_units, funcs<sub_units>},       \
        {&stest_registry, text, stest_units, funcs<stest_units>}, \
    }
#define SENTO_CALC_REGISTER(tag, text, funcs)                     \
    static DllLayoutRegistration tag##_regs[] = {                 \
        {&sento_registry, text, sento_units, funcs<sento_units>}, \
        {&stest_registry, text, stest_units, funcs<stest_units>}, \
    }
#define SENTO_AI_REGISTER(tag, text, funcs) SENTO_CALC_REGISTER(tag, text, funcs)
// The battle stage and the presentation control: the battle and battle
// test images.
#define SENTO_STAGE_REGISTER(tag, text, funcs) SENTO_CALC_REGISTER(tag, text, funcs)
