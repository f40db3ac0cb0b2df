// The charge sequence's script: its dialect, its work record and its 25
// command bodies (charge_seq.cpp: the routine, its frame end and finish,
// Setup, Finish, UnitMotion; charge_effects.cpp: Effect, Camera, Sound,
// ApplyDamage; charge_units.cpp: the unit, light, blur, movement, node,
// motion, hit effect, camera speed, wait and end commands). Each body runs
// with the pointer past its opcode and reads its operands with
// k.operand().
#pragma once
#include "game/sento/sequences/script_run.h"

// The charge script's globals are the presentation control's action
// statics that the play start sets for a charge step: the script pointer
// (SesActionParam), the wait (SesActionValueA), the clock (SesActionValueB)
// and the per-unit motion flags (SesActionUnitFlags); clock and wait go by
// the frame step. An opcode of 25 or more ends the script.
extern const ScriptDialect charge_dialect;

// The charge sequence's work record (ChargeSeqWork), set up by Setup.
struct ChargeSeqWorkRec {
    static constexpr u32 SIZE = 284;
    static constexpr u8 WEAPON_SHOWN = 1, CUSTOM_HIDDEN = 2, WEAPON_TEST_HIT = 4, DUEL_RETURN = 8;
    static constexpr Field<u8> flags{0};
    static constexpr Field<u8> chargeDisp{1};     // ApplyDamage's charge display index
    static constexpr Field<u8> hold{2};           // [11] per unit: SES_NextMotionAnim's hold flag
    static constexpr Field<u8> moveUnit{13};      // [11] movement slots: the unit, 255 free
    static constexpr Field<float> moveFrames{24}; // [11] frames left
    static constexpr Field<float> moveStep{68};   // [11 x 3] per-frame movement
    static constexpr Field<u8> modelLightSaved{200};   // [4] R, G, B, A
    static constexpr Field<float> modelLight{204};     // [4] during a fade
    static constexpr Field<float> modelLightStep{220}; // [4]
    static constexpr Field<float> modelLightFrames{236};
    static constexpr Field<u8> bgLightSaved{240};      // [4]
    static constexpr Field<float> bgLight{244};        // [4]
    static constexpr Field<float> bgLightStep{260};    // [4]
    static constexpr Field<float> bgLightFrames{276};
    static constexpr Field<u8> effectSlot{280};   // kept by Effect, 255 none
};

// The values every command derives from the routine's record at each
// call: the actor and its target, the charge number (the low byte of the
// step's value A) and its GlbChargeRec, the actor's side, the charge's row
// in the charge sound tables (the charge number, or for an enemy's charge
// from 49 on the player-charge index SesChargeIdMap[charge - 49] it
// stands for), whether the charge strikes a whole side (GlbChargeRec +27
// not 0) and whether it is a normal one (not an enemy charge whose
// player-charge index is 28 or more).
struct ChargeValues {
    static constexpr u8 ENEMY_CHARGES = 49, NO_PLAYER_CHARGE = 28;
    u8 act, target, charge;
    u32 charge_rec;
    bool friend_side;
    u8 index;
    bool whole_side, normal;
};
ChargeValues charge_values(const ScriptCall& k);

// The command bodies, by their order in the code (the opcode table of the
// image says which opcode runs which).
void charge_cmd_setup(ScriptCall& k);
void charge_cmd_finish(ScriptCall& k);
void charge_cmd_unit_motion(ScriptCall& k);
void charge_cmd_effect(ScriptCall& k);
void charge_cmd_camera(ScriptCall& k);
void charge_cmd_hide_units(ScriptCall& k);
void charge_cmd_show_units(ScriptCall& k);
void charge_cmd_sound(ScriptCall& k);
void charge_cmd_set_model_light(ScriptCall& k);
void charge_cmd_fade_model_light(ScriptCall& k);
void charge_cmd_restore_model_light(ScriptCall& k);
void charge_cmd_fade_bg_light(ScriptCall& k);
void charge_cmd_restore_bg_light(ScriptCall& k);
void charge_cmd_blur_start(ScriptCall& k);
void charge_cmd_blur_stop(ScriptCall& k);
void charge_cmd_apply_damage(ScriptCall& k);
void charge_cmd_move_units(ScriptCall& k);
void charge_cmd_hit_effect(ScriptCall& k);
void charge_cmd_camera_speed(ScriptCall& k);
void charge_cmd_node_disp(ScriptCall& k);
void charge_cmd_motion_active(ScriptCall& k);
void charge_cmd_play_motion(ScriptCall& k);
void charge_cmd_next_motion(ScriptCall& k);
void charge_cmd_wait(ScriptCall& k);
void charge_cmd_end(ScriptCall& k);
