// What the modules whose images carry the battle's code reach of it: the
// sub-menu (the battle unit data) and the battle test (the unit data, the
// stage cameras and the main flow). They include this header and no other
// of the battle module.
#pragma once
#include "game/sento/flow/flow_func_rows.h"
#include "game/sento/stage/camera_move_rows.h"
#include "game/sento/stage/stage_records.h"
#include "game/sento/stage/stage_shared_rows.h"
#include "game/sento/units/records_rows.h"
#include "game/sento/units/unit_rows.h"
