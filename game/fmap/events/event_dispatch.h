// The map event-command dispatcher: `EVENT_funcM` picks the handler label of
// a command number from the image's 135-word handler table and continues
// there. Every handler label is entered with the dispatcher's frame open and
// the command in s0..s2; it reads its operands, calls its service, may
// register a wait task, and leaves through the common exit.
//
// A handler of its own is a function over the command:
//
//     void EVENT_fade_body(EeCtx* c, const EventLayout& L, const EventCmd& k) {
//         s32 frames = evt_s32(c, k, 1);
//         ...
//     }
//     {&L.EVENT_funcM_948, 0, event_label<L, EVENT_fade_body>}
//
// The simple ones (forward the operands to a service; forward and wait; wait
// unless a check says the work is done; start a task without a wait slot)
// are rows of a constexpr table of their area, run by one interpreter:
//
//     constexpr EvtSimple obj_cmds[] = {
//         {.label = &EventLayout::EVENT_funcM_5c, .service = ev_row(&EventLayout::FMAP_PreloadObj),
//          .args = {{EA_S16, 0}, {EA_S8, 1}}},
//         {.label = &EventLayout::EVENT_funcM_9ec, ...
//          .check = {ev_addr(0x1103A0), {{EA_U16, 0}}, EC_SKIP_IF_EQ, 4},
//          .task = &EventLayout::EVENT_WaitSoundEndTask, .work = {{EA_S32, 0}}},
//     };
//     {&L.EVENT_funcM_5c, 0, event_simple<L, obj_cmds, 0>}
#pragma once
#include <initializer_list>

#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"

// Handlers: the command number, the guest address of the operand block (one
// word per operand) and the operand count, as the dispatcher keeps them.
struct EventCmd {
    u32 command;
    u32 operands;
    s32 count;
};
constexpr u32 EVENT_COMMANDS = 135;  // the handler table's words

// The operand readers: the whole word, its low 16 or 8 bits, or the word
// read as a signed integer and converted to a float by value (3 gives 3.0).
inline s32 evt_s32(EeCtx* c, const EventCmd& k, int i) { return (s32)ld<u32>(c, k.operands + 4u * (u32)i); }
inline s16 evt_s16(EeCtx* c, const EventCmd& k, int i) { return (s16)evt_s32(c, k, i); }
inline u16 evt_u16(EeCtx* c, const EventCmd& k, int i) { return (u16)evt_s32(c, k, i); }
inline s8 evt_s8(EeCtx* c, const EventCmd& k, int i) { return (s8)evt_s32(c, k, i); }
inline u8 evt_u8(EeCtx* c, const EventCmd& k, int i) { return (u8)evt_s32(c, k, i); }
inline float evt_f32(EeCtx* c, const EventCmd& k, int i) { return fpu_cvt_s(evt_s32(c, k, i)); }

// The command a handler label was entered for, and the common exit that
// closes the dispatcher's frame.
EventCmd event_cmd(EeCtx* c);
void event_exit(EeCtx* c);

// The silent debug print most handlers make first: `EVENT_DebugPrint` with
// the handlers' text and up to seven words.
void event_debug_print(EeCtx* c, const EventLayout& L, u32 from, std::initializer_list<u32> words);

// A wait: takes a free wait-table entry, registers `task` (32 bytes of work,
// priority 255), marks the entry busy with the task record and writes work
// +0 = command, +4 = the entry's index and the words from +8 on. Gives the
// work area's address.
u32 event_wait(EeCtx* c, const EventLayout& L, u32 from, const Off& task, u32 command,
               std::initializer_list<u32> words);
// A task without a wait slot: registers `task` (32 bytes, priority 255) and
// writes the words from work +0 on. Gives the work area's address.
u32 event_task(EeCtx* c, const EventLayout& L, u32 from, const Off& task, std::initializer_list<u32> words);

// ---- Simple handlers ----------------------------------------------------------
//
// A call's callee: a row of the image, a main-executable function at its
// guest address, or one without a known address (`dll_main_calls`).
struct EvtCallee {
    const Off EventLayout::* row = nullptr;
    u32 addr = 0;
    Callee DllMainCalls::* main = nullptr;
};
constexpr EvtCallee ev_row(const Off EventLayout::* r) { return {r, 0, nullptr}; }
constexpr EvtCallee ev_addr(u32 a) { return {nullptr, a, nullptr}; }
constexpr EvtCallee ev_main(Callee DllMainCalls::* m) { return {nullptr, 0, m}; }
Callee evt_callee(EeCtx* c, const EventLayout& L, const EvtCallee& e);

// An argument: operand v at a width, operand v converted to a float, or the
// constant v (an integer, or a float's bits). EA_NONE ends a list.
enum EvtArgKind : u8 { EA_NONE, EA_S32, EA_S16, EA_U16, EA_S8, EA_U8, EA_F32, EA_INT, EA_FLOAT };
struct EvtArg {
    EvtArgKind kind = EA_NONE;
    u32 v = 0;
};
constexpr int EVT_MAX_ARGS = 6, EVT_MAX_WORDS = 5;

// Wait unless the check's result says the work is done already.
enum EvtCheckKind : u8 { EC_NONE, EC_SKIP_IF_EQ, EC_SKIP_IF_NE };
struct EvtCheck {
    EvtCallee fn{};
    EvtArg args[2]{};
    EvtCheckKind kind = EC_NONE;
    s32 value = 0;
};

struct EvtSimple {
    const Off EventLayout::* label = nullptr;
    bool print = true;            // makes the silent debug print of its operands first
    EvtCallee service{};          // none: no call
    EvtArg args[EVT_MAX_ARGS]{};  // integers to a0.., floats to f12..
    EvtCheck check{};             // before the call's wait, when there is one
    const Off EventLayout::* task = nullptr;  // the wait task (or, with `no_slot`, the plain task)
    bool no_slot = false;         // a task without a wait slot: `work` from +0
    s32 command = -1;             // work +0 of a wait: -1 the command number it was called with
    EvtArg work[EVT_MAX_WORDS]{}; // work words from +8 (from +0 without a slot)
};
void event_run_simple(EeCtx* c, const EventLayout& L, const EventCmd& k, const EvtSimple& row);

// The entry points of handler labels.
template <auto& L, auto Handler>
void event_label(EeCtx* c) {
    Handler(c, L, event_cmd(c));
    event_exit(c);
}
template <auto& L, const auto& Table, size_t I>
void event_simple(EeCtx* c) {
    event_run_simple(c, L, event_cmd(c), Table[I]);
    event_exit(c);
}
