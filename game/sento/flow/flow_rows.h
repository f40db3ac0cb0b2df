// The rows of the battle main flow, which the battle and battle test images
// carry: its functions, the battle-wide data several parts share, and each
// part's own rows.
#pragma once
#include "game/sento/flow/flow_func_rows.h"
#include "game/sento/flow/flow_shared_rows.h"
#include "game/sento/flow/main_task_rows.h"
#include "game/sento/flow/command_input_rows.h"
#include "game/sento/flow/turn_cycle_rows.h"
#include "game/sento/flow/battle_end_rows.h"
#include "game/sento/flow/queries_rows.h"
#include "game/sento/flow/turn_routines_rows.h"
#include "game/sento/flow/event_commands_rows.h"
#include "game/sento/flow/results_window_rows.h"
#include "game/sento/flow/results_draw_rows.h"
#include "game/sento/flow/game_over_rows.h"

struct SentoFlowRows : SentoFlowFuncRows, SentoFlowSharedRows, SflowMainTaskRows, SflowCommandInputRows, SflowTurnCycleRows, SflowBattleEndRows, SflowQueryRows, SflowTurnRoutineRows, SflowEventCommandRows, SflowResultsRows, SflowResultsDrawRows, SflowGameOverRows {};
