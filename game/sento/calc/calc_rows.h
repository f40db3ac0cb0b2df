// The rows of the battle calculation, which the battle and battle test
// images carry.
#pragma once
#include "game/sento/calc/action_branch_rows.h"
#include "game/sento/calc/action_rows.h"
#include "game/sento/calc/formula_rows.h"
#include "game/sento/calc/turn_rows.h"

struct SentoCalcRows : CalcFormulaRows, CalcActionRows, CalcBranchRows, CalcTurnRows {};
