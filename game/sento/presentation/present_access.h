// What the presentation control's bodies share besides the stage's: its
// records.
#pragma once
#include "game/sento/presentation/present_records.h"
#include "game/sento/stage/stage_access.h"
