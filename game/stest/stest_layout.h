// The layout the battle test mode's code reads: the module, the rows of the
// test image's battle code it calls (the unit data's records, the stage's
// shared tables with the camera table, the camera move, the battle main
// flow's entries) and its own; its copy in the test
// image and the registration of a body file's function rows there.
#pragma once
#include "game/sento/sento.h"
#include "game/stest/stest_rows.h"
#include "runtime/ee/dll.h"

struct StestLayout : DllLayout, UnitRecordRows, StageSharedRows, StageCameraMoveRows, SentoFlowFuncRows, StestRows {};

extern const StestLayout stest_layout;

// Calls a function of this image by its row.
template <class R = s32, class... A>
R stest_call(EeCtx* c, u32 self, const StestLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

//     STEST_REGISTER(test_menu, "the test menu", test_menu_funcs);
#define STEST_REGISTER(tag, text, funcs) \
    static DllLayoutRegistration tag##_regs[] = {{&stest_registry, text, stest_layout, funcs<stest_layout>}}
