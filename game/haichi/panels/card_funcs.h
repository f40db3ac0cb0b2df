// The bodies of the memory-card save and load of the placement table and
// of the image's card library entries, and their function rows
// (card_save.cpp).
#pragma once
#include "game/haichi/editor/haichi_layout.h"

// Declares the memory-card routines and ties each to its row in a layout, so that guest calls and
// jumps to those addresses can run the bodies. The work is split between routines that start an
// access, one task each for saving and loading that advances through numbered states, and a check
// that reports the end. The task states can also be entered singly, since the guest reaches them
// by a jump. Beneath them lie the sceMc2 library calls, which the same table binds.
void mcsavestart_body(EeCtx* c, const HaichiLayout& L);
void mcloadstart_body(EeCtx* c, const HaichiLayout& L);
// The save choice's mode 41 reads the result: 0 while the access runs, 1 for success, anything
// else as a failure.
void mcaccessendchk_body(EeCtx* c, const HaichiLayout& L);
void mcsavetask_body(EeCtx* c, const HaichiLayout& L);
void mcloadtask_body(EeCtx* c, const HaichiLayout& L);
// A task's step entered by a jump: the state's code with the task's frame
// as the dispatch left it.
template <u8 State>
void mcsavetask_state_body(EeCtx* c, const HaichiLayout& L);
// Only declared here, so each state the table names (24 to 32) needs its instantiation where the
// template is defined, or the link fails. The save task's template needs the same for 6 to 22.
template <u8 State>
void mcloadtask_state_body(EeCtx* c, const HaichiLayout& L);

void sceMc2CreateSocket_body(EeCtx* c, const HaichiLayout& L);
void sceMc2DeleteSocket_body(EeCtx* c, const HaichiLayout& L);
void sceMc2GetInfoAsync_body(EeCtx* c, const HaichiLayout& L);
void sceMc2SearchFileAsync_body(EeCtx* c, const HaichiLayout& L);
void sceMc2DeleteAsync_body(EeCtx* c, const HaichiLayout& L);
void sceMc2MkdirAsync_body(EeCtx* c, const HaichiLayout& L);
void sceMc2CreateFileAsync_body(EeCtx* c, const HaichiLayout& L);
void sceMc2WriteFileAsync_body(EeCtx* c, const HaichiLayout& L);
void sceMc2ReadFileAsync_body(EeCtx* c, const HaichiLayout& L);
// The Async calls only begin an operation; this one is the library's way to learn whether it has
// ended and with what result.
void sceMc2CheckAsync_body(EeCtx* c, const HaichiLayout& L);

// One table per layout: the rows are addresses inside L, so L must be an object with static
// storage. Size 0 marks a label inside a task, while SIZE_UNKNOWN marks a whole routine. The state
// number in the row's name and in the template argument must agree, as in mcsave6 with State 6; a
// mismatch would still compile and run another state's code.
template <const HaichiLayout& L>
constexpr LayoutFunc card_funcs[] = {
    {&L.mcsavestart, SIZE_UNKNOWN, layout_entry<L, mcsavestart_body>},
    {&L.mcloadstart, SIZE_UNKNOWN, layout_entry<L, mcloadstart_body>},
    {&L.mcaccessendchk, SIZE_UNKNOWN, layout_entry<L, mcaccessendchk_body>},
    {&L.mcsavetask, SIZE_UNKNOWN, layout_entry<L, mcsavetask_body>},
    {&L.mcsave6, 0, layout_entry<L, mcsavetask_state_body<6>>},
    {&L.mcsave7, 0, layout_entry<L, mcsavetask_state_body<7>>},
    {&L.mcsave8, 0, layout_entry<L, mcsavetask_state_body<8>>},
    {&L.mcsave9, 0, layout_entry<L, mcsavetask_state_body<9>>},
    {&L.mcsave10, 0, layout_entry<L, mcsavetask_state_body<10>>},
    {&L.mcsave11, 0, layout_entry<L, mcsavetask_state_body<11>>},
    {&L.mcsave12, 0, layout_entry<L, mcsavetask_state_body<12>>},
    {&L.mcsave13, 0, layout_entry<L, mcsavetask_state_body<13>>},
    {&L.mcsave14, 0, layout_entry<L, mcsavetask_state_body<14>>},
    {&L.mcsave15, 0, layout_entry<L, mcsavetask_state_body<15>>},
    {&L.mcsave16, 0, layout_entry<L, mcsavetask_state_body<16>>},
    {&L.mcsave17, 0, layout_entry<L, mcsavetask_state_body<17>>},
    {&L.mcsave18, 0, layout_entry<L, mcsavetask_state_body<18>>},
    {&L.mcsave19, 0, layout_entry<L, mcsavetask_state_body<19>>},
    {&L.mcsave20, 0, layout_entry<L, mcsavetask_state_body<20>>},
    {&L.mcsave21, 0, layout_entry<L, mcsavetask_state_body<21>>},
    {&L.mcsave22, 0, layout_entry<L, mcsavetask_state_body<22>>},
    {&L.mcloadtask, SIZE_UNKNOWN, layout_entry<L, mcloadtask_body>},
    {&L.mcload24, 0, layout_entry<L, mcloadtask_state_body<24>>},
    {&L.mcload25, 0, layout_entry<L, mcloadtask_state_body<25>>},
    {&L.mcload26, 0, layout_entry<L, mcloadtask_state_body<26>>},
    {&L.mcload27, 0, layout_entry<L, mcloadtask_state_body<27>>},
    {&L.mcload28, 0, layout_entry<L, mcloadtask_state_body<28>>},
    {&L.mcload29, 0, layout_entry<L, mcloadtask_state_body<29>>},
    {&L.mcload30, 0, layout_entry<L, mcloadtask_state_body<30>>},
    {&L.mcload31, 0, layout_entry<L, mcloadtask_state_body<31>>},
    {&L.mcload32, 0, layout_entry<L, mcloadtask_state_body<32>>},
    {&L.sceMc2CreateSocket, SIZE_UNKNOWN, layout_entry<L, sceMc2CreateSocket_body>},
    {&L.sceMc2DeleteSocket, SIZE_UNKNOWN, layout_entry<L, sceMc2DeleteSocket_body>},
    {&L.sceMc2GetInfoAsync, SIZE_UNKNOWN, layout_entry<L, sceMc2GetInfoAsync_body>},
    {&L.sceMc2SearchFileAsync, SIZE_UNKNOWN, layout_entry<L, sceMc2SearchFileAsync_body>},
    {&L.sceMc2DeleteAsync, SIZE_UNKNOWN, layout_entry<L, sceMc2DeleteAsync_body>},
    {&L.sceMc2MkdirAsync, SIZE_UNKNOWN, layout_entry<L, sceMc2MkdirAsync_body>},
    {&L.sceMc2CreateFileAsync, SIZE_UNKNOWN, layout_entry<L, sceMc2CreateFileAsync_body>},
    {&L.sceMc2WriteFileAsync, SIZE_UNKNOWN, layout_entry<L, sceMc2WriteFileAsync_body>},
    {&L.sceMc2ReadFileAsync, SIZE_UNKNOWN, layout_entry<L, sceMc2ReadFileAsync_body>},
    {&L.sceMc2CheckAsync, SIZE_UNKNOWN, layout_entry<L, sceMc2CheckAsync_body>},
};
