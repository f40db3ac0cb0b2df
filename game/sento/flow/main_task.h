// The battle main task's state handlers, one file each part of the state
// table: the opening states (main_task.cpp), the command input
// (command_input.cpp), the turn cycle (turn_cycle.cpp) and the end of the
// battle (battle_end.cpp). Sento_MainTask runs the handler of the current
// state; a handler returns true when the task runs the handler of the (new)
// current state again in the same frame, false when the frame ends.
#pragma once
#include "game/sento/flow/flow_layout.h"

// The states of the opening and the command input.
constexpr u8 SFLOW_LOAD_WAIT = 0, SFLOW_OPENING = 1, SFLOW_OPENING_WAIT = 2, SFLOW_OPENING_EVENT = 3,
             SFLOW_INPUT = 5, SFLOW_FIRST_STRIKE_TURN = 6, SFLOW_ENEMY_FIRST_TURN = 7, SFLOW_TURN_START = 8,
             SFLOW_INPUT_EVENT = 9, SFLOW_CALC = 12, SFLOW_FINISHED = 254, SFLOW_IDLE = 255;
// The command input's sub-state once the last unit's command is in.
constexpr u8 SFLOW_INPUT_DONE = 17;

// The input preparation that the turn-start states 6 and 8 end with (state
// = the calling state): the units of the front line that cannot act get
// their fixed command, the others make up the input order list; when any
// can act the remaining-item tables are refreshed and the input starts at
// its first unit. State 6 then opens the blank help line (unless hidden)
// and moves to state 9 (or 12 when nobody acts); state 8 opens the status
// window and leaves the state after its event (+63) 5 (or 12), its own
// next state being the caller's. Returns true when a unit can act.
bool sflow_input_prepare(EeCtx* c, const SentoFlowLayout& L, u32 self, u8 state);
// State 5: the command input, sub-states 0-16.
bool sflow_input_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work);
// States 6-14, 17, 21 and 22: the turn cycle.
bool sflow_turn_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work, u8 state);
// States 18-20, 24-48 and 254: the turn evaluation and the end of the battle.
bool sflow_end_state(EeCtx* c, const SentoFlowLayout& L, u32 self, u32 work, u8 state);
