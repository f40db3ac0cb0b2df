// The end-of-battle effect: a slow fade to black whose window stays until
// the next fade-in, run as a task over a state table.
#include "game/main/fsf/fsf.h"

namespace {
// This table in guest memory is indexed by the work's state. Boot zeroes the work, so a run enters
// at 0; EDEF_EndStepStart then sets 2 and EDEF_EndStepWait sets 1, so the states run 0, 2, 1.
constexpr u32 HANDLERS = 0x285B90;
struct EDEFEndWork {
    static constexpr Field<s16> state{0};
    // The step handlers act only while this is 0; otherwise they return 1 and leave the state
    // alone.
    static constexpr Field<s16> hold{2};
};
using W = EDEFEndWork;
}  // namespace

GAME_FUNC(EDEF_EndEffectStop, 0x104CF0, SIZE_UNKNOWN) {
    enter(c, 0x104CF0);
    s32 cancel = arg<s32>(c, 0);
    // A plain stop drops the task but leaves the fade window up. The camera is reset here too
    // because SWEF_FadeCancel touches it only when a fade exists.
    if (cancel == 1) {
        SWEF_FadeCamera.set(c, 3);
        call(c, addr_of::EDEF_EndEffectStop, addr_of::SWEF_DelEffectCamera);
        call(c, addr_of::EDEF_EndEffectStop, addr_of::SWEF_FadeCancel);
    }
    if (u32 t = SWEF_EndHandle.get(c)) {
        call(c, addr_of::EDEF_EndEffectStop, addr_of::SYS_DelTask, t);
        SWEF_EndHandle.set(c, 0);
    }
}

GAME_FUNC(EDEF_EndEffectBoot, 0x100CB0, SIZE_UNKNOWN) {
    enter(c, 0x100CB0);
    if (SWEF_EndHandle.get(c)) return;
    u32 t = call<u32>(c, addr_of::EDEF_EndEffectBoot, addr_of::SYS_RgstTask, addr_of::EDEF_EndEffectTask, 4u, 99u);
    call(c, addr_of::EDEF_EndEffectBoot, addr_of::memset, ld<u32>(c, t + 4), 0u, 4u);
    SWEF_EndHandle.set(c, t);
}

GAME_FUNC(EDEF_EndEffectQuery, 0x100D10, SIZE_UNKNOWN) {
    enter(c, 0x100D10);
    if (!SWEF_EndHandle.get(c)) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::EDEF_EndEffectQuery, addr_of::SWEF_FadeSync) > 0 ? 1 : 0);
}

GAME_FUNC(EDEF_EndEffectBreak, 0x100D48, SIZE_UNKNOWN) {
    enter(c, 0x100D48);
    call(c, addr_of::EDEF_EndEffectBreak, EDEF_EndEffectStop, 1);
}

// The task: the handler of the work's state, again until one returns 1.
GAME_FUNC(EDEF_EndEffectTask, 0x104C00, SIZE_UNKNOWN) {
    enter(c, 0x104C00);
    u32 task = arg(c, 0);
    for (;;) {
        u32 w = ld<u32>(c, task + 4);
        u32 handler = jump_word(c, HANDLERS, (u32)(s32)W::state.get(c, w));
        // After a 0 the handler of the new state runs within the same call; a 1 ends the call
        // until the task is next run.
        if (call<s32>(c, addr_of::EDEF_EndEffectTask, handler, w) == 1) return;
        preempt(c);
    }
}

GAME_FUNC(EDEF_EndStepStart, 0x104C60, SIZE_UNKNOWN) {
    enter(c, 0x104C60);
    u32 w = arg(c, 0);
    if (W::hold.get(c, w) == 0) {
        SWEF_FadeCamera.set(c, SWEF_EFFECT_CAMERA);
        call(c, addr_of::EDEF_EndStepStart, addr_of::SWEF_MakeEffectCamera);
        // Alpha reaches 252 after 42 steps of 6; with 3 left, the next call sets 255.
        call(c, addr_of::EDEF_EndStepStart, addr_of::SWEF_FadeOut, 6, 1u, 0);
        W::hold.set(c, w, 0);
        W::state.set(c, w, 2);
    }
    ret(c, 1);
}

GAME_FUNC(EDEF_EndStepEnd, 0x104CC0, SIZE_UNKNOWN) {
    enter(c, 0x104CC0);
    u32 w = arg(c, 0);
    // Stop deletes the task that is running this handler, so the 1 returned below must take the
    // loop out before it reads the task again.
    if (W::hold.get(c, w) == 0) call(c, addr_of::EDEF_EndStepEnd, EDEF_EndEffectStop, 0);
    ret(c, 1);
}

GAME_FUNC(EDEF_EndStepWait, 0x104D48, SIZE_UNKNOWN) {
    enter(c, 0x104D48);
    u32 w = arg(c, 0);
    if (W::hold.get(c, w) == 0 && call<s32>(c, addr_of::EDEF_EndStepWait, addr_of::SWEF_FadeSync) == 0) {
        W::hold.set(c, w, 0);
        W::state.set(c, w, 1);
        return ret(c, 0);
    }
    ret(c, 1);
}
