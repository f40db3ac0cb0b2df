// Pads: the host's button and stick state and the pad server's records.
#pragma once
#include <atomic>

#include "runtime/ee/memory.h"

// Host input state, written by the host's main thread and read by
// pad_vblank as whole values: buttons per port (bit set = pressed); sticks
// right x, right y, left x, left y for pad 1, then pad 2 (0x80 = centred);
// pad_second is 1 while a second host gamepad is open.
extern std::atomic<u16> pad_buttons[2];
extern std::atomic<u8> pad_sticks[8];
extern std::atomic<int> pad_second;

// A scripted run's input: when set, pad_vblank calls it with the count of
// the blank being delivered before it builds the records, and it puts the
// script's buttons and stick of that blank in pad_buttons[0] and
// pad_sticks, so that a press keyed to blank N reaches the game at its
// frame N whatever the host's timing.
extern std::atomic<void (*)(u32 blank)> pad_script;

// Size of one pad record; the pad area holds two, alternating by frame.
constexpr u32 PAD_RECORD_SIZE = 128;

// Records the EE pad area of port 0 or 1 for slot 0; other ports and slots
// are ignored.
void pad_open(u32 port, u32 slot, u32 addr);
// Forgets the opened pad areas, the frame count and QORVEL_PAD2 (read again
// on first use); called at IOP start.
void pad_reset();
// Called by the kernel's interrupt pass once per vertical blank, before the
// vertical-blank handlers run.
void pad_vblank(EeCtx* c);
