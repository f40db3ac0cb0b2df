// The map event-command dispatcher, the wait-slot search, the silent debug
// print, and what every handler shares: its command, its exit, its wait
// registration and the interpreter of the simple handlers' tables.
#include "game/fmap/events/event_dispatch.h"

#include "game/fmap/field/hand_frame.h"

#include "game/main/core/evt.h"
#include "game/main/core/sys_task.h"

#include <bit>

namespace {
// The dispatcher's frame: s0..s2 carry the command to the handler labels,
// ra the interpreter's return address.
constexpr HandFrame FRAME{0x20, 3};
constexpr u32 TASK_WORK = 32, TASK_PRIORITY = 255;

// (command, operands, count): the handler of the command, or the fallback
// for a number the table does not hold (compared unsigned).
void EVENT_funcM_body(EeCtx* c, const EventLayout& L) {
    u32 command = arg(c, 0), operands = arg(c, 1), count = arg(c, 2);
    hand_frame_open(c, FRAME);
    set_hand_reg(c, R_S0, command);
    set_hand_reg(c, R_S1, operands);
    set_hand_reg(c, R_S2, count);
    if (command < EVENT_COMMANDS) return jump(c, jump_word(c, L.at(c, L.EVENT_CmdTable), command));
    return jump(c, L.label(c, L.EVENT_funcM_2efc));
}

// The fallback: a silent print of the number, nothing else.
void EVENT_fallback(EeCtx* c, const EventLayout& L, const EventCmd& k) {
    event_debug_print(c, L, L.at(c, L.EVENT_funcM_2efc), {k.command});
}

// The first free entry of the wait table from entry 0 upward; entry 0 when
// all are taken.
void EVENT_GetFreeWaitSlot_body(EeCtx* c, const EventLayout&) {
    for (u32 i = 0; i < EVTHI_WAIT_ENTRIES; i++)
        if (EVTHI_WaitEntry::state.get(c, EVTHI_WaitTbl + 8 * i) == EVT_WAIT_FREE) return ret(c, (s32)i);
    ret(c, 0);
}

// A debug print that is silent in this build: it reads nothing.
void EVENT_DebugPrint_body(EeCtx*, const EventLayout&) {}

void set_arg(EeCtx* c, const EventCmd& k, const EvtArg& a, int& ni, int& nf) {
    u32 v = a.v;
    switch (a.kind) {
    case EA_NONE: return;
    case EA_S32: v = (u32)evt_s32(c, k, (int)a.v); break;
    case EA_S16: v = (u32)(s32)evt_s16(c, k, (int)a.v); break;
    case EA_U16: v = evt_u16(c, k, (int)a.v); break;
    case EA_S8: v = (u32)(s32)evt_s8(c, k, (int)a.v); break;
    case EA_U8: v = evt_u8(c, k, (int)a.v); break;
    case EA_F32: c->f[12 + nf++] = evt_f32(c, k, (int)a.v); return;
    case EA_FLOAT: c->f[12 + nf++] = std::bit_cast<float>(a.v); return;
    case EA_INT: break;
    }
    c->r[R_A0 + ni++].d[0] = sext32(v);
}

// A call with its arguments from the list; gives v0.
s32 call_with(EeCtx* c, const EventLayout& L, u32 from, const EvtCallee& fn, const EventCmd& k, const EvtArg* args,
              int n) {
    int ni = 0, nf = 0;
    for (int i = 0; i < n && args[i].kind != EA_NONE; i++) set_arg(c, k, args[i], ni, nf);
    return call<s32>(c, from, evt_callee(c, L, fn));
}

// A word of a work area from the list: an operand's whole word (whatever
// width it has in the list), or the constant.
u32 word_of(EeCtx* c, const EventCmd& k, const EvtArg& a) {
    return a.kind == EA_INT || a.kind == EA_FLOAT ? a.v : (u32)evt_s32(c, k, (int)a.v);
}

// EVENT_DebugPrint (the handlers' text, up to seven words).
void debug_print(EeCtx* c, const EventLayout& L, u32 from, const u32* words, int n) {
    c->r[R_A0].d[0] = sext32(L.at(c, L.EVENT_DebugText));
    for (int i = 0; i < n && i < 7; i++) c->r[R_A1 + i].d[0] = sext32(words[i]);
    call(c, from, L.at(c, L.EVENT_DebugPrint));
}

template <const EventLayout& L>
constexpr LayoutFunc event_dispatch_funcs[] = {
    {&L.EVENT_funcM, SIZE_UNKNOWN, layout_entry<L, EVENT_funcM_body>},
    {&L.EVENT_funcM_2efc, 0, event_label<L, EVENT_fallback>},
    {&L.EVENT_GetFreeWaitSlot, SIZE_UNKNOWN, layout_entry<L, EVENT_GetFreeWaitSlot_body>},
    {&L.EVENT_DebugPrint, SIZE_UNKNOWN, layout_entry<L, EVENT_DebugPrint_body>},
};
}  // namespace

EVENT_REGISTER(event_dispatch, "the event-command dispatcher", event_dispatch_funcs);

EventCmd event_cmd(EeCtx* c) { return {hand_reg(c, R_S0), hand_reg(c, R_S1), (s32)hand_reg(c, R_S2)}; }

void event_exit(EeCtx* c) { hand_frame_close(c, FRAME); }

void event_debug_print(EeCtx* c, const EventLayout& L, u32 from, std::initializer_list<u32> words) {
    debug_print(c, L, from, words.begin(), (int)words.size());
}

Callee evt_callee(EeCtx* c, const EventLayout& L, const EvtCallee& e) {
    if (e.row) return Callee(L.at(c, L.*e.row));
    if (e.main) return dll_main_calls.*e.main;
    return Callee(e.addr);
}

u32 event_task(EeCtx* c, const EventLayout& L, u32 from, const Off& task, std::initializer_list<u32> words) {
    u32 rec = call<u32>(c, from, addr_of::SYS_RgstTask, L.at(c, task), TASK_WORK, TASK_PRIORITY);
    u32 work = ld<u32>(c, rec + 4), at = work;
    for (u32 w : words) st<u32>(c, at, w), at += 4;
    return work;
}

u32 event_wait(EeCtx* c, const EventLayout& L, u32 from, const Off& task, u32 command,
               std::initializer_list<u32> words) {
    s32 slot = call<s32>(c, from, L.at(c, L.EVENT_GetFreeWaitSlot));
    u32 rec = call<u32>(c, from, addr_of::SYS_RgstTask, L.at(c, task), TASK_WORK, TASK_PRIORITY);
    u32 entry = EVTHI_WaitTbl + 8 * (u32)slot;
    EVTHI_WaitEntry::state.set(c, entry, EVT_WAIT_RUN);
    EVTHI_WaitEntry::word.set(c, entry, rec);
    u32 work = ld<u32>(c, rec + 4);
    st<u32>(c, work + 0, command);
    st<u32>(c, work + 4, (u32)slot);
    u32 at = work + 8;
    for (u32 w : words) st<u32>(c, at, w), at += 4;
    return work;
}

void event_run_simple(EeCtx* c, const EventLayout& L, const EventCmd& k, const EvtSimple& row) {
    u32 self = L.at(c, L.*row.label);
    if (row.print) {
        // The operands the row reads, as whole words.
        u32 w[EVT_MAX_ARGS];
        int n = 0;
        for (const EvtArg& a : row.args)
            if (a.kind != EA_NONE && a.kind != EA_INT && a.kind != EA_FLOAT) w[n++] = (u32)evt_s32(c, k, (int)a.v);
        debug_print(c, L, self, w, n < 4 ? n : 4);
    }
    if (row.service.row || row.service.addr || row.service.main) call_with(c, L, self, row.service, k, row.args, EVT_MAX_ARGS);
    if (!row.task) return;
    if (row.check.kind != EC_NONE) {
        s32 r = call_with(c, L, self, row.check.fn, k, row.check.args, 2);
        if ((row.check.kind == EC_SKIP_IF_EQ) == (r == row.check.value)) return;
    }
    u32 words[EVT_MAX_WORDS];
    int n = 0;
    for (const EvtArg& a : row.work)
        if (a.kind != EA_NONE) words[n++] = word_of(c, k, a);
    u32 work = row.no_slot ? event_task(c, L, self, L.*row.task, {})
                           : event_wait(c, L, self, L.*row.task, row.command < 0 ? k.command : (u32)row.command, {});
    u32 at = work + (row.no_slot ? 0 : 8);
    for (int i = 0; i < n; i++) st<u32>(c, at + 4 * (u32)i, words[i]);
}
