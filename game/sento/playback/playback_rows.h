// The rows of the battle presentation playback engine, which the battle
// and battle test images carry: the records and tables several of its
// parts share, and each part's rows.
#pragma once
#include "game/sento/playback/battle_start_load_rows.h"
#include "game/sento/playback/playback_shared_rows.h"
#include "game/sento/playback/cues_rows.h"
#include "game/sento/playback/cursor_anim_rows.h"
#include "game/sento/playback/effect_rgst_rows.h"
#include "game/sento/playback/model_callbacks_rows.h"
#include "game/sento/playback/model_turning_rows.h"
#include "game/sento/playback/motion_models_rows.h"
#include "game/sento/playback/motion_sets_rows.h"
#include "game/sento/playback/motion_time_rows.h"
#include "game/sento/playback/motions_rows.h"
#include "game/sento/playback/playback_loads_rows.h"
#include "game/sento/playback/scene_setup_rows.h"
#include "game/sento/playback/scene_task_rows.h"
#include "game/sento/playback/sequencer_rows.h"
#include "game/sento/playback/swap_load_rows.h"
#include "game/sento/playback/unit_model_build_rows.h"
#include "game/sento/playback/weapon_kinds_rows.h"

struct SentoPlaybackRows : PlaybackSharedRows, PlaybackSceneRows, PlaybackSetupRows, PlaybackSequencerRows, PlaybackMotionTimeRows, PlaybackCueRows, PlaybackTurningRows, PlaybackCursorRows, PlaybackCallbackRows, PlaybackStartLoadRows, PlaybackSwapLoadRows, PlaybackLoadRows, PlaybackUnitModelRows, PlaybackMotionModelRows, PlaybackWeaponKindRows, PlaybackMotionRows, PlaybackMotionSetRows, PlaybackEffectRows {};
