// The EE kernel: guest threads under one CPU token, system calls,
// interrupts, alarms and the vertical-blank clock.
#pragma once
#include "cpu.h"

// Vertical blanks delivered so far: the clock of logs, time-outs and recordings.
u32 kernel_vblank_count();
// The guest thread that holds the CPU token, -1 when none does.
int kernel_token_holder();
