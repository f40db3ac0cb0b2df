// The EE kernel: guest threads under one CPU token, system calls,
// interrupts, alarms and the vertical-blank clock.
#pragma once
#include "cpu.h"

// Vertical blanks delivered so far: the clock of logs, time-outs and recordings.
u32 kernel_vblank_count();
// The guest thread that holds the CPU token, -1 when none does.
int kernel_token_holder();

// Set by any host thread that has work for the guest; translated loops test
// it at their back-edges and then call rt_poll.
extern std::atomic<int> rt_irq_pending;
// A preemption point: delivers pending interrupt work and may switch threads.
void rt_poll(EeCtx* c);
// Marks DMAC channel `ch`'s interrupt pending; safe from any thread.
void kernel_raise_dmac(int ch);
// 1 once the game selected NTSC through SetGsCrt.
int kernel_ntsc();
// The heap the game set up with SetupHeap: its start (a0 of the call) and its
// end (what EndOfHeap reports); both 0 until the game makes the call.
u32 kernel_heap_start();
u32 kernel_heap_end();

// Starts the kernel (IOP side, the vertical-blank timer thread).
void kernel_init();
// Prepares guest thread 1 at `entry_addr` and runs it on the calling host
// thread; never returns while the game runs.
void kernel_run(u32 entry_addr);
