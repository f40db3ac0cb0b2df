// The command loop both presentation-script routines share (the charge
// sequence and the technique sequence): a script is a byte string of
// commands, each an opcode byte and its operand bytes, run from a script
// pointer until a command sets a wait, ends the script or has to retry
// next frame. The two dialects differ in their globals, their steps and
// their command sets; the loop steps past the opcode before the command
// runs, and a command that retries puts the pointer back on its opcode.
#pragma once
#include "game/sento/sequences/seq_view.h"

// A dialect's rows: its script pointer (u32), wait and clock (f32), the
// f32 steps by which the clock goes on and the wait goes down, and its
// number of commands. An opcode past them is skipped, or ends the script
// where `end_on_unknown` is set (logged once).
struct ScriptDialect {
    const char* what;
    const Off SentoLayout::*ptr;
    const Off SentoLayout::*wait;
    const Off SentoLayout::*clock;
    const Off SentoLayout::*clock_step;
    const Off SentoLayout::*wait_step;
    u32 opcodes;
    bool end_on_unknown;
};

// One call of a script routine: its record and derived values, the
// command's reading position and the loop's state.
struct ScriptCall {
    EeCtx* c;
    const SentoLayout& L;
    u32 self;
    SeqRec s;
    const ScriptDialect& d;
    u32 kekka = 0;         // the actor's result record
    bool end = false;      // set by the commands that end the script
    bool leave = false;    // set by a command that retries next frame
    u32 op_addr = 0;       // the running command's opcode
    SeqUnitOrders orders{};
    // The display stagger the effect and damage display commands share
    // within one call (dispDelay): 0 at the start of every call.
    u8 disp_delay = 0;

    ScriptCall(EeCtx* c_, const SentoLayout& L_, u32 self_, const SeqRec& s_, const ScriptDialect& d_)
        : c(c_), L(L_), self(self_), s(s_), d(d_) {}
    u32 ptr_addr() const { return L.at(c, L.*d.ptr); }
    // The next operand byte; the pointer moves past it.
    u8 operand();
    // Puts the pointer back on the command's opcode and ends the frame's
    // loop: the command runs again in the next frame that runs commands.
    void retry();
};

// The clock goes on by its step and a running wait goes down by its step.
void script_clock(ScriptCall& k);
// Runs commands while the wait is at 0 or below, no command ended the
// script and none retried: before each, the random unit orders are made
// anew; `command` runs the command of an opcode below the dialect's count.
void script_commands(ScriptCall& k, void (*command)(ScriptCall& k, u32 opcode));
