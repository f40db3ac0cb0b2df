// The clone tanks' callback set in the game's data: rpPTankSkyCloneCallBacks
// holds the game's own addresses of the clone allocation, create, instance
// and render callbacks, and the tank's data-block allocation calls through
// it. Once the executable is loaded, those addresses are bound to the
// translated callbacks.
#include <cstdio>

#include "game/main/rw/ptank/ptank_vu0.h"

namespace {

// Where the game's clone code lies.
constexpr u32 CLONE_CODE_START = 0x166000;

// The instance slot (word 2) is left to the game's data: a call through it
// reports success and does nothing.
void clone_instance_stand_in(EeCtx* c) { ret(c, 1u); }

bool bind_clone_callbacks(char* err, size_t n) {
    u32 word[4];
    for (u32 k = 0; k < 4; k++) word[k] = rt_load_<u32>(rt_ptr(rpPTankSkyCloneCallBacks + 4 * k));
    // An executable without the set (every word 0) has nothing to bind.
    if ((word[0] | word[1] | word[2] | word[3]) == 0) return true;
    static constexpr struct {
        u32 k;
        GuestFn fn;
        const char* name;
    } bound[] = {{0, _rpPTankSkyCloneAllocCB, "_rpPTankSkyCloneAllocCB"},
                 {1, _rpPTankSkyCloneCreateCB, "_rpPTankSkyCloneCreateCB"},
                 {3, _rpPTankSkyCloneRenderCB, "_rpPTankSkyCloneRenderCB"}};
    for (const auto& b : bound) {
        if (word[b.k] < CLONE_CODE_START || word[b.k] >= addr_of::_rpPTankGenCreate) {
            std::snprintf(err, n,
                          "rpPTankSkyCloneCallBacks word %u (%s) is %08X, outside the clone code at "
                          "%08X to %08X",
                          b.k, b.name, word[b.k], CLONE_CODE_START, addr_of::_rpPTankGenCreate);
            return false;
        }
    }
    for (const auto& b : bound) rt_functab_bind(word[b.k], b.fn, b.name);
    if (word[2] != 0 && !rt_find(word[2]))
        rt_functab_bind(word[2], clone_instance_stand_in, "rpPTankSkyCloneCallBacks word 2 (stand-in)");
    return true;
}

}  // namespace

RT_LOAD_BINDER(bind_clone_callbacks);
