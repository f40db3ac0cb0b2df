// The rows of the battle stage, which the battle and battle test images
// carry: the records and tables several of its parts share, and each
// part's rows.
#pragma once
#include "game/sento/stage/camera_rows.h"
#include "game/sento/stage/camera_choice_rows.h"
#include "game/sento/stage/camera_data_rows.h"
#include "game/sento/stage/camera_move_rows.h"
#include "game/sento/stage/damage_numbers_rows.h"
#include "game/sento/stage/effect_keys_rows.h"
#include "game/sento/stage/effect_placement_rows.h"
#include "game/sento/stage/effect_programs_rows.h"
#include "game/sento/stage/effect_slots_rows.h"
#include "game/sento/stage/lights_rows.h"
#include "game/sento/stage/weapon_display_rows.h"
#include "game/sento/stage/weapon_locus_rows.h"
#include "game/sento/stage/stage_shared_rows.h"

struct SentoStageRows : StageSharedRows, StageLightRows, StageCameraRows, StageCameraMoveRows, StageCameraDataRows, StageCameraChoiceRows, StageEffectSlotRows, StageWeaponRows, StageDamageRows, StageLocusRows, StageEffectProgramRows, StagePlacementRows, StageEffectKeyRows {};
