// The layout the staff image's code here reads: the module and its rows;
// its copy in the image and the registration of a body file's function
// rows there.
#pragma once
#include "game/staff/staff_rows.h"
#include "runtime/ee/dll.h"

struct StaffLayout : DllLayout, StaffRows {};

extern const StaffLayout staff_layout;

// Calls a function of this image by its row.
template <class R = s32, class... A>
R staff_call(EeCtx* c, u32 self, const StaffLayout& L, const Off& row, A... args) {
    return call<R>(c, self, L.at(c, row), args...);
}

//     STAFF_REGISTER(staff_roll, "the staff roll", staff_roll_funcs);
#define STAFF_REGISTER(tag, text, funcs) \
    static DllLayoutRegistration tag##_regs[] = {{&staff_registry, text, staff_layout, funcs<staff_layout>}}
