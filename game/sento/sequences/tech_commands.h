// The technique sequence's script: its dialect and its 19 command bodies
// (tech_seq.cpp: the routine, Setup, TechModel, End, the unit commands,
// Wait and the follow-up motions; tech_commands.cpp: Effect, Camera,
// Sound, the light and blur commands, ApplyDamage and the light fades).
// Each body runs with the pointer past its opcode and reads its operands
// with k.operand().
#pragma once
#include "game/sento/sequences/script_run.h"

// The technique script's globals are the presentation control's action
// statics that the play start sets for a technique step: the script
// pointer (SesActionParam), the wait (SesActionValueA), the clock
// (SesActionValueB) and the per-unit motion flags (SesActionUnitFlags);
// clock and wait go by constants of the image. Opcodes of 19 and more are
// skipped.
extern const ScriptDialect tech_dialect;

// The command bodies, by their order in the code.
void tech_cmd_setup(ScriptCall& k);
void tech_cmd_tech_model(ScriptCall& k);
void tech_cmd_end(ScriptCall& k);
void tech_cmd_unit_motion(ScriptCall& k);
void tech_cmd_effect(ScriptCall& k);
void tech_cmd_camera(ScriptCall& k);
void tech_cmd_sound(ScriptCall& k);
void tech_cmd_set_model_light(ScriptCall& k);
void tech_cmd_fade_model_light(ScriptCall& k);
void tech_cmd_restore_model_light(ScriptCall& k);
void tech_cmd_fade_bg_light(ScriptCall& k);
void tech_cmd_restore_bg_light(ScriptCall& k);
void tech_cmd_blur_start(ScriptCall& k);
void tech_cmd_blur_stop(ScriptCall& k);
void tech_cmd_apply_damage(ScriptCall& k);
void tech_cmd_hide_units(ScriptCall& k);
void tech_cmd_show_units(ScriptCall& k);
void tech_cmd_node_disp(ScriptCall& k);
void tech_cmd_wait(ScriptCall& k);

// Setup's saving of the model and stage light colours into the fades'
// record, and the fades' step that every call runs (tech_commands.cpp).
void tech_light_save(ScriptCall& k);
void tech_light_step(ScriptCall& k);
