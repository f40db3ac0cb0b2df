// The charge script's unit hide and show, light, blur, movement, node,
// motion, hit effect, camera speed, wait and end commands.
#include "game/sento/sequences/charge_commands.h"

void charge_cmd_hide_units(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_hide_units is not built yet"); }
void charge_cmd_show_units(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_show_units is not built yet"); }
void charge_cmd_set_model_light(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_set_model_light is not built yet"); }
void charge_cmd_fade_model_light(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_fade_model_light is not built yet"); }
void charge_cmd_restore_model_light(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_restore_model_light is not built yet"); }
void charge_cmd_fade_bg_light(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_fade_bg_light is not built yet"); }
void charge_cmd_restore_bg_light(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_restore_bg_light is not built yet"); }
void charge_cmd_blur_start(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_blur_start is not built yet"); }
void charge_cmd_blur_stop(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_blur_stop is not built yet"); }
void charge_cmd_move_units(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_move_units is not built yet"); }
void charge_cmd_hit_effect(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_hit_effect is not built yet"); }
void charge_cmd_camera_speed(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_camera_speed is not built yet"); }
void charge_cmd_node_disp(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_node_disp is not built yet"); }
void charge_cmd_motion_active(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_motion_active is not built yet"); }
void charge_cmd_play_motion(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_play_motion is not built yet"); }
void charge_cmd_next_motion(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_next_motion is not built yet"); }
void charge_cmd_wait(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_wait is not built yet"); }
void charge_cmd_end(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_end is not built yet"); }
