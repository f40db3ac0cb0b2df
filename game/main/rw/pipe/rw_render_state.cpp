// Render-state vectors: snapshots of the device's render states, the
// module's default vector and its defaults, and vectors made for callers.
#include "game/main/rw/pipe/rwpipe.h"

namespace {

using V = RxRenderStateVector;

u32 default_vector(EeCtx* c) { return rx_pipe_globals(c) + RxPipelineGlobals::defaultRenderState; }
bool engine_started(EeCtx* c) { return rwEngineState.get(c) == 3; }

// One state through the device's get function, fetched anew each time.
s32 get_state(EeCtx* c, u32 from, s32 state, u32 out) {
    return call<s32>(c, from, ld<u32>(c, RW_DEVICE_GET_RENDER_STATE_SLOT), state, out);
}

// Fills the vector at v from the device. Four on/off states are folded into Flags; the rest are
// written by the get function straight into their words, v + 4 to v + 40.
void load_driver_state(EeCtx* c, u32 from, u32 v) {
    V::Flags.set(c, v, 0);
    {
        // The get function stores through a guest address, so the switches are read into a scratch
        // word on the guest stack.
        GuestFrame f(c, 4);
        const s32 states[4] = {5, 6, 8, 12};
        for (u32 i = 0; i < 4; i++) {
            get_state(c, from, states[i], f.addr());
            // The position in the list gives the bit: with only states 6 and 12 nonzero, Flags
            // ends as 2 | 8 = 10.
            if (ld<u32>(c, f.addr()) != 0) V::Flags.set(c, v, V::Flags.get(c, v) | (1u << i));
        }
    }
    get_state(c, from, 7, v + 4);
    get_state(c, from, 10, v + 8);
    get_state(c, from, 11, v + 12);
    get_state(c, from, 1, v + 16);
    // If state 2 yields one value, it fills both v + 20 and v + 24. A zero return makes the two
    // words be read separately, as states 3 and 4.
    if (get_state(c, from, 2, v + 20) == 0) {
        get_state(c, from, 3, v + 20);
        get_state(c, from, 4, v + 24);
    } else {
        st<u32>(c, v + 24, ld<u32>(c, v + 20));
    }
    get_state(c, from, 9, v + 28);
    get_state(c, from, 13, v + 32);
    get_state(c, from, 16, v + 36);
    get_state(c, from, 15, v + 40);
}

}  // namespace

GAME_FUNC(RxRenderStateVectorLoadDriverState, 0x1EA138, SIZE_UNKNOWN) {
    enter(c, 0x1EA138);
    u32 v = arg(c, 0);
    if (v == 0) {
        rx_error(c, addr_of::RxRenderStateVectorLoadDriverState, 0x80000016u);
        return ret(c, 0);
    }
    load_driver_state(c, addr_of::RxRenderStateVectorLoadDriverState, v);
    ret(c, v);
}

// Once the engine has started, this copies the module's default into v. Before that it accepts
// only the default vector itself, which _rxPipelineOpen passes in to be built; any other address
// gets an error and 0.
GAME_FUNC(RxRenderStateVectorSetDefaultRenderStateVector, 0x1E9FD0, SIZE_UNKNOWN) {
    enter(c, 0x1E9FD0);
    u32 v = arg(c, 0);
    if (v == 0) {
        rx_error(c, addr_of::RxRenderStateVectorSetDefaultRenderStateVector, 0x80000016u);
        return ret(c, 0);
    }
    if (engine_started(c)) {
        call(c, addr_of::RxRenderStateVectorSetDefaultRenderStateVector, libc::memcpy, v, default_vector(c),
             RX_RENDER_STATE_VECTOR_SIZE);
        return ret(c, v);
    }
    if (v != default_vector(c)) {
        rx_error(c, addr_of::RxRenderStateVectorSetDefaultRenderStateVector, 0x80000018u);
        return ret(c, 0);
    }
    // Same layout as load_driver_state fills: 7 turns on the bits of states 5, 6 and 8 and leaves
    // that of 12 off.
    const u32 words[8] = {7, 2, 5, 6, 0, 1, 1, 2};
    for (u32 i = 0; i < 8; i++) st<u32>(c, v + 4 * i, words[i]);
    for (u32 i = 0; i < 4; i++) st<u8>(c, v + V::BorderColor + i, ld<u8>(c, rxDefaultRenderStateBytes + i));
    V::FogType.set(c, v, 0);
    for (u32 i = 0; i < 4; i++) st<u8>(c, v + V::FogColor + i, ld<u8>(c, rxDefaultRenderStateBytes + i));
    ret(c, v);
}

// Returns the address of the shared default, not a copy, so a write through it changes what later
// vectors start from.
GAME_FUNC(RxRenderStateVectorGetDefaultRenderStateVector, 0x1EA320, SIZE_UNKNOWN) {
    enter(c, 0x1EA320);
    if (!engine_started(c)) {
        rx_error(c, addr_of::RxRenderStateVectorGetDefaultRenderStateVector, 0x80000018u);
        return ret(c, 0);
    }
    ret(c, default_vector(c));
}

// The new vector belongs to the caller, who releases it with RxRenderStateVectorDestroy. A zero
// argument copies the default; any other value takes a snapshot of the device.
GAME_FUNC(RxRenderStateVectorCreate, 0x1EA380, SIZE_UNKNOWN) {
    enter(c, 0x1EA380);
    s32 current = arg<s32>(c, 0);
    if (!engine_started(c)) {
        rx_error(c, addr_of::RxRenderStateVectorCreate, 0x80000018u);
        return ret(c, 0);
    }
    u32 v = rx_alloc(c, addr_of::RxRenderStateVectorCreate, RX_RENDER_STATE_VECTOR_SIZE, RX_HINT_PIPE);
    if (v == 0) {
        rx_error(c, addr_of::RxRenderStateVectorCreate, 0x80000013u, RX_RENDER_STATE_VECTOR_SIZE);
        return ret(c, 0);
    }
    if (current == 0)
        call(c, addr_of::RxRenderStateVectorCreate, libc::memcpy, v, default_vector(c), RX_RENDER_STATE_VECTOR_SIZE);
    else call(c, addr_of::RxRenderStateVectorCreate, RxRenderStateVectorLoadDriverState, v);
    ret(c, v);
}

GAME_FUNC(RxRenderStateVectorDestroy, 0x1EA4C0, SIZE_UNKNOWN) {
    enter(c, 0x1EA4C0);
    u32 v = arg(c, 0);
    // Null is reported as an error, not quietly accepted.
    if (v == 0) return rx_error(c, addr_of::RxRenderStateVectorDestroy, 0x80000016u);
    rx_free(c, addr_of::RxRenderStateVectorDestroy, v);
}
