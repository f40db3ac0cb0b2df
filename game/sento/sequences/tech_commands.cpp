// The technique sequence's effect, camera, sound, light, blur and damage
// display commands and its light fades.
#include "game/sento/sequences/tech_commands.h"

void tech_cmd_effect(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_effect is not built yet"); }
void tech_cmd_camera(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_camera is not built yet"); }
void tech_cmd_sound(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_sound is not built yet"); }
void tech_cmd_set_model_light(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_set_model_light is not built yet"); }
void tech_cmd_fade_model_light(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_fade_model_light is not built yet"); }
void tech_cmd_restore_model_light(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_restore_model_light is not built yet"); }
void tech_cmd_fade_bg_light(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_fade_bg_light is not built yet"); }
void tech_cmd_restore_bg_light(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_restore_bg_light is not built yet"); }
void tech_cmd_blur_start(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_blur_start is not built yet"); }
void tech_cmd_blur_stop(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_blur_stop is not built yet"); }
void tech_cmd_apply_damage(ScriptCall& k) { rt_fatal(k.c, "tech_cmd_apply_damage is not built yet"); }
void tech_light_save(ScriptCall& k) { rt_fatal(k.c, "tech_light_save is not built yet"); }
void tech_light_step(ScriptCall& k) { rt_fatal(k.c, "tech_light_step is not built yet"); }
