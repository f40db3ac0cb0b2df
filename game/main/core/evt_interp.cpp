// The event-script machine and its per-frame driver.
//
// EvtMain decodes commands from the running script until the script yields
// or ends. A command number selects its handler through the game's table of
// 128 handler addresses; the handlers know variables, arithmetic, the four
// comparisons, jumps and raw memory access, and everything else is one
// command that passes a function number and up to eight arguments to the
// module's event-command function. EVTHI_EventMain runs the script once a
// frame and holds it while it sleeps or while work it started is running.
//
// Where the console's code would trap or reach outside memory, this one
// keeps to safe forms: DIV and MOD give the console's INT_MIN / -1 results
// (only a zero divisor traps, at the handler's BREAK); the raw memory
// commands go through the bounds-checked guest copies and stop the game
// with a message when a script names memory outside RAM and the
// scratchpad; the undefined-command message is rendered by the game
// library's formatter, and the halt that follows keeps serving interrupts.
#include <cstdio>

#include "game/main/core/evt.h"
#include "game/main/core/sys_error.h"
#include "runtime/ee/platform.h"

namespace {

// How long the halted game thread sleeps between two preemption points.
constexpr u64 HALT_IDLE_NS = 2'000'000;

// A decoded operand, copied out of its guest frame.
struct Op {
    u32 number;
    s32 index;
    s32 value;
    u32 type;
};

// The next operand at EvtScriptPos; the position moves past it.
Op operand(EeCtx* c, u32 from) {
    using O = EVT_Operand;
    GuestFrame f(c, O::SIZE);
    u32 op = f.addr();
    s32 len = call<s32>(c, from, GetData, EvtScriptPos.get(c), op);
    EvtScriptPos.set(c, add32(EvtScriptPos.get(c), len));
    return {O::number.get(c, op), O::index.get(c, op), O::value.get(c, op), O::type.get(c, op)};
}

// The next raw value at EvtScriptPos (its type is not looked at).
s32 raw_value(EeCtx* c, u32 from) {
    GuestFrame f(c, 8);
    s32 len = call<s32>(c, from, GetValue, EvtScriptPos.get(c), f.addr(0), f.addr(4));
    EvtScriptPos.set(c, add32(EvtScriptPos.get(c), len));
    return ld<s32>(c, f.addr(0));
}

// Stores a value into a destination operand: an array element, else the
// variable whose number the operand holds (an immediate names one too).
void store(EeCtx* c, u32 from, const Op& dst, s32 v) {
    if (dst.type == EVT_T_ARRAY) call(c, from, EvtSetHairetsu, (u16)dst.number, dst.index, v);
    else call(c, from, SetValue, dst.number, v);
}

// Two operands compared by their kinds: 0 equal, 1 greater, 2 less.
s32 compare(EeCtx* c, u32 from) {
    Op a = operand(c, from);
    Op b = operand(c, from);
    s8 ka = a.type == EVT_T_IMM ? (s8)0 : call<s8>(c, from, GetKakucho, a.number);
    s8 kb = b.type == EVT_T_IMM ? (s8)0 : call<s8>(c, from, GetKakucho, b.number);
    u64 ea = call<u64>(c, from, ExpValue, a.value, ka);
    u64 eb = call<u64>(c, from, ExpValue, b.value, kb);
    return call<s32>(c, from, DaishoHikaku, ea, ka, eb, kb);
}

// The extended-data address function: two numbers to a guest address.
u32 ex_var(EeCtx* c, u32 from, s32 a, s32 b) { return call<u32>(c, from, EvtExVarFuncPtr.get(c), a, b); }

// The access width of a raw memory command: 1 for the byte numbers, 2 for
// the halfword numbers, 4 for every other number that reaches the handler.
u32 access_size(u32 cmd, u32 byte0, u32 byte1, u32 half0, u32 half1) {
    if (cmd == byte0 || cmd == byte1) return 1;
    if (cmd == half0 || cmd == half1) return 2;
    return 4;
}

[[noreturn]] void outside_memory(EeCtx* c, const char* what, u32 addr, u32 size) {
    char text[128];
    std::snprintf(text, sizeof text, "an event script's raw %s of %u bytes at %08X is outside RAM and the scratchpad",
                  what, size, addr);
    sys_host_stop(c, text, {addr, size});
}

// The low `size` bytes of the value, little-endian, at any alignment.
void poke(EeCtx* c, u32 addr, s32 value, u32 size) {
    u8 bytes[4];
    for (u32 i = 0; i < 4; i++) bytes[i] = (u8)((u32)value >> (8 * i));
    if (!rt_copy_to_guest(addr, bytes, size)) outside_memory(c, "write", addr, size);
}

// `size` bytes, little-endian, zero-extended to a word.
s32 peek(EeCtx* c, u32 addr, u32 size) {
    u8 bytes[4] = {0, 0, 0, 0};
    if (!rt_copy_from_guest(bytes, addr, size)) outside_memory(c, "read", addr, size);
    return (s32)((u32)bytes[0] | (u32)bytes[1] << 8 | (u32)bytes[2] << 16 | (u32)bytes[3] << 24);
}

// The undefined command: the game's message with the command number, then
// a halt that never returns and keeps serving interrupts.
[[noreturn]] void undefined_command(EeCtx* c, u32 cmd) {
    {
        GuestFrame list(c, 8);
        st<u64>(c, list.addr(), sext32(cmd));
        std::string text = sys_sjis_to_utf8(libc_format(c, EvtUndefMsg, list.addr()));
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
    if (game_fatal_hook != game_fatal_default) game_fatal(c, EvtUndefMsg, {cmd});
    for (;;) {
        preempt(c);
        platform_sleep_ns(HALT_IDLE_NS);
    }
}

}  // namespace

// EvtInit(definition table, variable words): no installed functions.
void EvtInit(EeCtx* c) {
    u32 defs = arg(c, 0), words = arg(c, 1);
    EvtHensuDefTbl.set(c, defs);
    EvtHensuBuf.set(c, words);
    EvtFuncPtr.set(c, 0);
    EvtExVarFuncPtr.set(c, 0);
}

// EvtSet_EvtFunc(function): the module's event-command function.
void EvtSet_EvtFunc(EeCtx* c) { EvtFuncPtr.set(c, arg(c, 0)); }

// EvtSet_ExVarFunc(function): the extended-data address function.
void EvtSet_ExVarFunc(EeCtx* c) { EvtExVarFuncPtr.set(c, arg(c, 0)); }

// EvtStart(script): the next command is the script's first.
void EvtStart(EeCtx* c) {
    u32 script = arg(c, 0);
    EvtScriptTop.set(c, script);
    EvtScriptPos.set(c, 0);
}

// EvtMain() -> 0 when the script yielded, 1 when it ended.
void EvtMain(EeCtx* c) {
    u32 cond = 0;  // EvtCondFlag: the condition of this run only
    for (;;) {
        if (EvtYieldCnt.get(c) != 0) return ret(c, 0);
        u32 cmd = (u32)raw_value(c, 0);
        if (cmd >= EVT_CMD_COUNT) undefined_command(c, cmd);
        switch (u32 to = jump_word(c, EvtCmdTbl, cmd)) {
        case EVT_H_YIELD:
            EvtYieldCnt.set(c, add32(EvtYieldCnt.get(c), 1));
            return ret(c, 0);
        case EVT_H_JUMP: {
            s32 v = raw_value(c, to);
            EvtScriptPos.set(c, add32(EvtScriptPos.get(c), v));
            break;
        }
        case EVT_H_JUMP_IF: {
            s32 v = raw_value(c, to);
            if (cond == 1) {
                cond = 0;
                EvtScriptPos.set(c, add32(EvtScriptPos.get(c), v));
            }
            break;
        }
        case EVT_H_CMP_EQ: cond = compare(c, to) == 0; break;
        case EVT_H_CMP_GE: cond = compare(c, to) != 2; break;
        case EVT_H_CMP_GT: cond = compare(c, to) == 1; break;
        case EVT_H_CMP_NE: cond = compare(c, to) != 0; break;
        case EVT_H_FUNC: {
            u32 k = cmd - 0x1E;
            if (k > EVT_ARG_WORDS) {
                char text[112];
                std::snprintf(text, sizeof text,
                              "event command %02X would pass %d arguments to the event-command function (at most 8)",
                              cmd, (s32)k);
                sys_host_stop(c, text, {cmd});
            }
            Op fn = operand(c, to);
            GuestFrame args(c, 4 * EVT_ARG_WORDS);
            for (u32 i = 0; i < k; i++) {
                st<s32>(c, args.addr(4 * i), operand(c, to).value);
                preempt(c);
            }
            call(c, to, EvtFuncPtr.get(c), fn.number, args.addr(), k);
            break;
        }
        case EVT_H_SET: {
            Op a = operand(c, to), b = operand(c, to);
            store(c, to, a, b.value);
            break;
        }
        case EVT_H_ADD: {
            Op a = operand(c, to), b = operand(c, to);
            store(c, to, a, add32(a.value, b.value));
            break;
        }
        case EVT_H_SUB: {
            Op a = operand(c, to), b = operand(c, to);
            store(c, to, a, sub32(a.value, b.value));
            break;
        }
        case EVT_H_MUL: {
            Op a = operand(c, to), b = operand(c, to), d = operand(c, to);
            store(c, to, a, mul32(b.value, d.value));
            break;
        }
        case EVT_H_DIV: {
            Op a = operand(c, to), b = operand(c, to), d = operand(c, to);
            store(c, to, a, div_trap(c, to, b.value, d.value));
            break;
        }
        case EVT_H_MOD: {
            Op a = operand(c, to), b = operand(c, to), d = operand(c, to);
            store(c, to, a, rem_trap(c, to, b.value, d.value));
            break;
        }
        case EVT_H_INC: {
            Op a = operand(c, to);
            store(c, to, a, add32(a.value, 1));
            break;
        }
        case EVT_H_DEC: {
            Op a = operand(c, to);
            store(c, to, a, sub32(a.value, 1));
            break;
        }
        case EVT_H_POKE: {
            Op a = operand(c, to), v = operand(c, to);
            poke(c, ex_var(c, to, a.value, 0), v.value, access_size(cmd, 0x46, 0x47, 0x48, 0x49));
            break;
        }
        case EVT_H_POKE_OFS: {
            Op a = operand(c, to), b = operand(c, to), o = operand(c, to), v = operand(c, to);
            u32 at = ex_var(c, to, a.value, b.value) + (u32)o.value;
            poke(c, at, v.value, access_size(cmd, 0x4C, 0x4D, 0x4E, 0x4F));
            break;
        }
        case EVT_H_PEEK: {
            Op d = operand(c, to), a = operand(c, to);
            store(c, to, d, peek(c, ex_var(c, to, a.value, 0), access_size(cmd, 0x5A, 0x5A, 0x5B, 0x5B)));
            break;
        }
        case EVT_H_PEEK_OFS: {
            Op d = operand(c, to), a = operand(c, to), b = operand(c, to), o = operand(c, to);
            u32 at = ex_var(c, to, a.value, b.value) + (u32)o.value;
            store(c, to, d, peek(c, at, access_size(cmd, 0x5E, 0x5E, 0x5F, 0x5F)));
            break;
        }
        case EVT_H_END:
            return ret(c, 1);
        case EVT_H_UNDEF:
            undefined_command(c, cmd);
        default:
            return jump(c, to);
        }
        preempt(c);
    }
}

// EVTHI_GetEventAdr(block, n) -> the address of event n's script.
void EVTHI_GetEventAdr(EeCtx* c) {
    u32 block = arg(c, 0);
    u8 n = arg<u8>(c, 1);
    ret(c, block + (ld<u32>(c, block + 12 + 4u * n) & ~3u));
}

// EVTHI_RestartEvent(block, n): event n from its start, the driver running,
// no sleep; the wait entries are kept.
void EVTHI_RestartEvent(EeCtx* c) {
    u32 block = arg(c, 0), n = arg(c, 1);
    EVTHI_SleepFlag.set(c, 0);
    EVTHI_State.set(c, 0);
    call(c, 0, EvtStart, call<u32>(c, 0, EVTHI_GetEventAdr, block, n));
}

// EVTHI_StartEvent(block, n): as EVTHI_RestartEvent, with every wait entry freed.
void EVTHI_StartEvent(EeCtx* c) {
    u32 block = arg(c, 0), n = arg(c, 1);
    for (u32 i = 0; i < EVTHI_WAIT_ENTRIES; i++) {
        EVTHI_WaitEntry::word.set(c, EVTHI_WaitTbl + 8 * i, 0);
        EVTHI_WaitEntry::state.set(c, EVTHI_WaitTbl + 8 * i, EVT_WAIT_FREE);
        preempt(c);
    }
    call(c, 0, EVTHI_RestartEvent, block, n);
}

// EVTHI_SetSleepCnt(frames) -> 0: the event sleeps once the run ends.
void EVTHI_SetSleepCnt(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    EVTHI_SleepFlag.set(c, 1);
    EVTHI_SleepCnt.set(c, n);
    ret(c, 0);
}

// EVTHI_CheckWaitRun() -> 1 when a wait entry is running.
void EVTHI_CheckWaitRun(EeCtx* c) {
    for (u32 i = 0; i < EVTHI_WAIT_ENTRIES; i++) {
        if (EVTHI_WaitEntry::state.get(c, EVTHI_WaitTbl + 8 * i) == EVT_WAIT_RUN) return ret(c, 1);
        preempt(c);
    }
    ret(c, 0);
}

// EVTHI_CheckWaitEnd() -> 1 when no wait entry is running; every finished
// entry is freed either way.
void EVTHI_CheckWaitEnd(EeCtx* c) {
    s32 done = 1;
    for (u32 i = 0; i < EVTHI_WAIT_ENTRIES; i++) {
        u32 e = EVTHI_WaitTbl + 8 * i;
        u8 s = EVTHI_WaitEntry::state.get(c, e);
        if (s == EVT_WAIT_RUN) done = 0;
        else if (s == EVT_WAIT_END) EVTHI_WaitEntry::state.set(c, e, EVT_WAIT_FREE);
        preempt(c);
    }
    ret(c, done);
}

// EVTHI_EventMain() -> 1 when the event is over. One frame of the driver:
// run the script, or wait for the running entries, or sleep, by the state
// whose entry point the game's state table gives.
void EVTHI_EventMain(EeCtx* c) {
    switch (u32 to = jump_word(c, EVTHI_StateTbl, EVTHI_State.get(c))) {
    case EVTHI_S_RUN: {
        s32 r;
        for (;;) {
            r = call<s32>(c, to, EvtMain);
            if (r == 0 || r == 1) break;
            preempt(c);
        }
        if (r == 1) {
            if (EVTHI_SleepFlag.get(c)) {
                EVTHI_State.set(c, 4);
                return ret(c, 0);
            }
            if (call<s32>(c, to, EVTHI_CheckWaitRun) == 1) {
                EVTHI_State.set(c, 2);
                return ret(c, 0);
            }
            return ret(c, 1);
        }
        if (EVTHI_SleepFlag.get(c)) EVTHI_State.set(c, 3);
        else if (call<s32>(c, to, EVTHI_CheckWaitRun) == 1) EVTHI_State.set(c, 1);
        else EvtYieldCnt.set(c, 0);
        return ret(c, 0);
    }
    case EVTHI_S_WAIT:
        if (call<s32>(c, to, EVTHI_CheckWaitEnd) == 1) {
            EVTHI_State.set(c, 0);
            EvtYieldCnt.set(c, 0);
        }
        return ret(c, 0);
    case EVTHI_S_WAIT_END:
        return ret(c, call<s32>(c, to, EVTHI_CheckWaitEnd));
    case EVTHI_S_SLEEP:
        EVTHI_SleepCnt.set(c, sub32(EVTHI_SleepCnt.get(c), 1));
        if (EVTHI_SleepCnt.get(c) < 1) {
            EVTHI_SleepFlag.set(c, 0);
            EvtYieldCnt.set(c, 0);
            EVTHI_State.set(c, 0);
        }
        return ret(c, 0);
    case EVTHI_S_SLEEP_END:
        EVTHI_SleepCnt.set(c, sub32(EVTHI_SleepCnt.get(c), 1));
        if (EVTHI_SleepCnt.get(c) < 1) {
            EVTHI_SleepFlag.set(c, 0);
            return ret(c, 1);
        }
        return ret(c, 0);
    default:
        return jump(c, to);
    }
}
