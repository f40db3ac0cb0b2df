// The rows of the battle's code, which the battle and battle-test images
// carry (the sub-menu image the unit data's alone): the unit data, the
// calculation, the enemy AI, the stage, the presentation control, the
// playback, the sequences, the battle windows and the main flow. Each
// image's offsets table, in its module's folder, names the offsets it knows
// of them.
#pragma once
#include "game/sento/ai/ai_rows.h"
#include "game/sento/calc/calc_rows.h"
#include "game/sento/flow/flow_rows.h"
#include "game/sento/playback/playback_rows.h"
#include "game/sento/presentation/present_rows.h"
#include "game/sento/sequences/sequence_rows.h"
#include "game/sento/stage/stage_rows.h"
#include "game/sento/units/unit_rows.h"
#include "game/sento/windows/window_rows.h"
