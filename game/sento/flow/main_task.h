// The battle main task's state handlers, one file each part of the state
// table: the opening states (main_task.cpp), the command input
// (command_input.cpp), the turn cycle (turn_cycle.cpp) and the end of the
// battle (battle_end.cpp). Sento_MainTask runs the handler of the current
// state; a handler returns true when the task runs the handler of the (new)
// current state again in the same frame, false when the frame ends.
#pragma once
#include "game/sento/flow/flow_layout.h"

// State 5: the command input, sub-states 0-16.
bool sflow_input_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work);
// States 6-14, 17, 21 and 22: the turn cycle.
bool sflow_turn_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work, u8 state);
// States 18-20, 24-48 and 254: the turn evaluation and the end of the battle.
bool sflow_end_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work, u8 state);
