// The charge script's effect, camera, sound and damage display commands and the effect points of a unit's parts.
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/sequences/charge_commands.h"

void SES_RgstPartsEffect_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    rt_fatal(c, "SES_RgstPartsEffect is not built yet");
}

void charge_cmd_effect(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_effect is not built yet"); }
void charge_cmd_camera(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_camera is not built yet"); }
void charge_cmd_sound(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_sound is not built yet"); }
void charge_cmd_apply_damage(ScriptCall& k) { rt_fatal(k.c, "charge_cmd_apply_damage is not built yet"); }

SENTO_STAGE_REGISTER(charge_effects, "the charge script's effect, camera, sound and damage display commands and the effect points of a unit's parts", charge_effects_funcs);
