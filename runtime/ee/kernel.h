// The EE kernel: guest threads under one CPU token, system calls,
// interrupts, alarms and the vertical-blank clock.
#pragma once
#include "runtime/ee/cpu.h"

// Vertical blanks delivered so far: the clock of logs, time-outs and recordings.
u32 kernel_vblank_count();
// The guest thread that holds the CPU token, -1 when none does.
int kernel_token_holder();

// Set by any host thread that has work for the guest; translated loops test
// it at their back-edges and then call rt_poll.
extern std::atomic<int> rt_irq_pending;
// A preemption point: delivers pending interrupt work and may switch threads.
void rt_poll(EeCtx* c);
// The back edge of a loop that waits for something another host thread
// brings about (a vertical blank, the end of a DMA transfer, an answer or a
// change on the IOP side): with interrupt work pending it is a preemption
// point; without, the host thread first sleeps until the next
// kernel_wake, or for a short time-out (kernel_wait_ns), and then delivers
// the work that came. The calling thread keeps the CPU token while it
// sleeps, as it keeps it while it polls: the guest sees the same order of
// handlers and threads as with a loop of polls.
void rt_wait(EeCtx* c);
// The longest sleep of rt_wait and of the idle wait, for a condition that
// changes without a kernel_wake.
extern const u64 kernel_wait_ns;
// Something a waiting loop may be waiting for has happened: every thread
// asleep in rt_wait or in the kernel's idle wait wakes. Safe from any
// thread; whoever sets rt_irq_pending or ends a transfer calls it after.
void kernel_wake();
// The end of some work a waiting loop may wait for (the GS worker idle)
// that brings no interrupt work: wakes the threads in rt_wait and in the
// idle wait, not the frame wait in rt_wait_blank.
void kernel_wake_idle();
// The back edge of the game's frame wait: rt_wait, but its sleep ends only
// at a kernel_wake (a blank raised, IOP work, the interrupt of a DMAC
// channel whose handler is enabled), or after a field period.
void rt_wait_blank(EeCtx* c);
// Events kernel_wake and kernel_wake_idle announced so far (tests).
u32 kernel_wake_count();
// For host threads that are not guest threads (the shot loop, the window):
// a count of the blanks delivered and the kernel_host_wake calls so far,
// and a sleep until it differs from `seen` or `ns` have passed. Note the
// count before testing what the loop waits for.
u32 kernel_host_events();
void kernel_host_wait(u32 seen, u64 ns);
// Something a host loop waits for has happened (the frame hold, the game's
// end); safe from any thread.
void kernel_host_wake();
// A function called at each kernel_host_events step, on the thread that
// makes it (the window's loop pushes an event to its queue with it;
// nullptr for none).
using KernelHostNotify = void (*)();
void kernel_set_host_notify(KernelHostNotify fn);
// Marks DMAC channel `ch`'s interrupt pending; safe from any thread.
void kernel_raise_dmac(int ch);
// 1 once the game selected NTSC through SetGsCrt.
int kernel_ntsc();
// The heap the game set up with SetupHeap: its start (a0 of the call) and its
// end (what EndOfHeap reports); both 0 until the game makes the call.
u32 kernel_heap_start();
u32 kernel_heap_end();

// ---- The memory layout and the stack check ----------------------------------
//
// SetupThread, SetupHeap and CreateThread stop the program, naming both
// ranges ("<call>: <what> <start>-<end> overlaps <other> <start>-<end>; the
// layout is refused"), when the stack or heap they set up overlaps
//   - the interrupt handlers' stack, 0x70000-0x80000;
//   - a kept region (below);
//   - the heap, for a stack;
//   - another thread's stack, for a stack, and every thread's stack for the
//     heap. A thread's stack counts from CreateThread until the thread is
//     deleted (DeleteThread, ExitDeleteThread): created and not started,
//     running, waiting, or ended or terminated but not deleted, since a
//     dormant thread may be started again on its stack; a deleted thread's
//     stack is free for the next one. Thread 1's counts from SetupThread
//     on, not the kernel's first stack at 0x1FF0000 that kernel_run gives
//     it, and from then on CreateThread never hands out record 1 (with no
//     kernel_run, a test's, it does until then). A thread never conflicts
//     with its own stack, so SetupThread may move thread 1 over its old one.
// Ranges are [start, end): stacks that only touch are apart.
//
// A kept region is a stretch of guest memory the game keeps at a fixed
// address, [start, end): no thread's stack and no heap may lie over one.
// The start-up registers the game's when the executable is loaded
// (game/main/lib/crt_start.cpp has the table), in this order:
//   the global work area          0x1FD0000-0x2000000 (to the top of RAM)
//   the overlay buffer            0x516A00-0x726A00
//   the 3-D layer's work area     0x728000-0x780000
//   block memory                  0x780000-0x115D000
//   the pad DMA buffers           0x4386C0-0x4388C0
//   the task records, task heap   0x438900-0x43AC00
//   the game threads' table and
//   the frame loop's state        0x442C00-0x442CDA
//   the sound driver's tables     0x442D00-0x4430A0 (through its fade words)
//   the scratchpad                0x70000000-0x70004000
//   the executable's image        0x100000-0x43AC00 and 0x442C00-0x115D000:
//     its code, data and the range the start-up clears, up to where the
//     heap begins, but for the game threads' stacks 0x43AC00-0x442C00
// A refusal names the first region in that order that the range overlaps.
// Fixed ranges that are not checked: the console kernel's memory below
// 0x100000 other than the interrupt handlers' stack (its system-call table
// at 0x800 among it); the game threads' stacks, which are stacks by design
// and are checked only against other stacks; and, with no executable
// loaded (a test's own layout), every range the start-up would register.
// The regions are checked at the calls that set up a stack or heap after
// they are registered, not against each other (the image holds most of
// the others). Registering a name again replaces its range; at most 32.
void kernel_keep_region(u32 start, u32 end, const char* name);
// Forgets every kept region (tests).
void kernel_forget_regions();

// The stack check: a frame about to take the guest stack down to `sp`.
// Every guest thread's context knows its stack's bottom; sp below the
// lowest point the thread has reached so far takes the slow path, which
// records the new depth and stops the program, naming the thread and the
// depth, when sp is past the bottom, before anything is written there.
// The other end is checked at every poll and system call (rt_poll,
// rt_syscall), off the frames' path: sp above the top of the stack the
// context runs on (a frame closed that was never opened) stops the program
// naming the thread, sp and the stack. The interrupt handlers' context is
// checked against its own stack; a context with floor 0 (none of the
// kernel's: a test's) checks nothing. SetupThread moves thread 1's check
// to the new stack at once, while sp is still on the old one: the caller
// takes sp from the answer before its next poll or system call.
void rt_stack_low(EeCtx* c, u32 sp);
inline void rt_stack_check(EeCtx* c, u32 sp) {
    if (__builtin_expect(sp < c->stack_floor, 0)) rt_stack_low(c, sp);
}
// The deepest stack use of guest thread `id` so far (0 for the interrupt
// handlers' context), in bytes below its stack's top, and that stack's size.
u32 kernel_stack_deepest(int id);
u32 kernel_stack_size(int id);
// Logs the deepest stack use of every thread that ran, and the interrupt
// handlers': the program does it at its end (not after a fatal stop).
void kernel_log_stack_use();

// Starts the kernel (IOP side, the vertical-blank timer thread).
void kernel_init();
// Prepares guest thread 1 at `entry_addr` and runs it on the calling host
// thread; never returns while the game runs.
void kernel_run(u32 entry_addr);

// The SYSCALL instruction at guest address `addr`: the call number in v1
// (negative for the interrupt-handler "i" forms), arguments in a0-a3 and t0,
// the result in v0.
void rt_syscall(EeCtx* c, u32 addr);
// Marks a vertical blank pending, as the timer thread does at every tick;
// safe from any thread. Ticks that come before the blank is delivered count
// as one.
void kernel_raise_vblank();
// Stops (1) or restarts (0) the timer thread's vertical blanks: while
// stopped no blank is raised, and on the restart the timer goes on from
// then without catching up, so the guest's time stands still meanwhile.
// Shot mode stops it while the game thread is held for a picture, so the
// held time moves nothing the game or a scripted input counts in blanks.
void kernel_vblank_timer_hold(int on);
// The scripted clock of a run driven by scripted presses or shots: the
// timer raises no blank of its own; each one is asked for by the game's
// frame wait (kernel_frame_wait_blank) and comes once a field period has
// passed since the one before, so that the script's blank N is the game's
// frame N however slowly the machine runs the game, and never comes sooner
// than the console's would. Each blank is delivered only once the GS
// worker has ended the transfers started before it (and their ends' handlers
// have run), so how far a frame's drawing got by its blank is the same on a
// busy machine as on an idle one. Only a game that waits a whole second
// elsewhere gets a blank without asking (logged). Set before the game
// starts; the interactive program keeps the timer's 60 Hz.
void kernel_vblank_scripted(int on);
// A function the vertical blank's interrupt pass calls once a blank, with
// the interrupt context, after the pad's and the cheats' work and before
// the game's blank handlers: a program that stands in there for game code
// it does not have sets it (nullptr for none).
using KernelBlankHook = void (*)(EeCtx* c);
void kernel_set_blank_hook(KernelBlankHook fn);
int kernel_vblank_is_scripted();
// The game's frame wait is about to wait for the next blank: under the
// scripted clock it asks for that blank, otherwise nothing.
void kernel_frame_wait_blank();
// The field period in nanoseconds: PAL until the game selects NTSC, divided
// by the turbo factor (a factor below 1 counts as 1).
u64 kernel_field_period_ns(int ntsc, int turbo);
// Empties every kernel table, mask and counter (tests, a fresh start). Only
// while no guest thread runs.
void kernel_reset();
