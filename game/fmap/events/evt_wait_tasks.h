// The common end of the event wait tasks: what every task that holds a
// wait-table entry does once its work is over.
#pragma once
#include "game/fmap/events/event_layout.h"

// Marks the task's wait entry done (task word 0, state 2) and deletes the
// task; the work area goes with it. When all 18 entries were busy a later
// wait shares entry 0 and overwrites its task word: the entry is released
// only by the task whose record its word still names, any other task only
// deletes itself, so the entry stays busy for the task that holds it.
// `self` is the running task's guest address, `rec` its task record.
void event_release(EeCtx* c, u32 self, u32 rec);
