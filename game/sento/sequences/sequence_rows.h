// The rows of the battle action sequences, which the battle and battle test
// images carry: the records and tables several of them share, and each
// part's rows.
#pragma once
#include "game/sento/sequences/sequence_shared_rows.h"
#include "game/sento/sequences/seq_frame_rows.h"
#include "game/sento/sequences/result_seq_rows.h"
#include "game/sento/sequences/result_steps_rows.h"
#include "game/sento/sequences/result_display_rows.h"
#include "game/sento/sequences/weapon_attack_rows.h"
#include "game/sento/sequences/move_seq_rows.h"
#include "game/sento/sequences/action_end_rows.h"
#include "game/sento/sequences/charge_seq_rows.h"
#include "game/sento/sequences/charge_effects_rows.h"
#include "game/sento/sequences/charge_units_rows.h"
#include "game/sento/sequences/charge_end_rows.h"
#include "game/sento/sequences/tech_seq_rows.h"
#include "game/sento/sequences/tech_commands_rows.h"

struct SentoSequenceRows : SequenceSharedRows, SequenceFrameRows, SequenceResultRows, SequenceResultStepRows, SequenceResultDisplayRows, SequenceWeaponRows, SequenceMoveRows, SequenceActionEndRows, SequenceChargeRows, SequenceChargeEffectRows, SequenceChargeUnitRows, SequenceChargeEndRows, SequenceTechRows, SequenceTechCommandRows {};
