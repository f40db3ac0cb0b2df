// The technique sequence's script: its dialect and its 19 command bodies
// (tech_seq.cpp: the routine, Setup, TechModel, End, the unit commands,
// Wait and the follow-up motions; tech_commands.cpp: Effect, Camera,
// Sound, the light and blur commands, ApplyDamage and the light fades).
// Each body runs with the pointer past its opcode and reads its operands
// with k.operand().
#pragma once
#include "game/main/core/glb_data.h"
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

// The light fades' record (TechSeqLight, 84 bytes): the saved colours
// that the restore commands fade back to, and per light the running fade's
// components, their change per step and the frames left (0 or below: no
// fade). Components are red, green, blue, alpha.
struct TechSeqLightRec {
    static constexpr u32 SIZE = 84;
    static constexpr Field<u8> state{0};           // cleared by Setup
    static constexpr Field<u8> modelSaved{1};      // [4]
    static constexpr Field<float> model{8};        // [4]
    static constexpr Field<float> modelStep{24};   // [4]
    static constexpr Field<float> modelFrames{40};
    static constexpr Field<u8> bgSaved{44};        // [4]
    static constexpr Field<float> bg{48};          // [4]
    static constexpr Field<float> bgStep{64};      // [4]
    static constexpr Field<float> bgFrames{80};
};

// What the technique commands derive from the routine's record: the
// technique id (the low byte of the step's value A), its GlbTechRec, its
// variant (4 for technique 66, else id - 40 as a byte) and whether it hits a
// whole side (GlbTechRec +27 not 0) or the one second unit.
inline u8 tech_id(const ScriptCall& k) { return (u8)(k.s.a & 0xFF); }
inline u8 tech_variant(const ScriptCall& k) { return tech_id(k) == 66 ? 4 : (u8)(tech_id(k) - 40); }
inline bool tech_whole_side(const ScriptCall& k) {
    return GlbTechRec::targetKind.get(k.c, GlbTechRec::at(tech_id(k))) != 0;
}
inline bool tech_off_stage(const ScriptCall& k, u32 u) {
    return (ld<u8>(k.c, k.L.at(k.c, k.L.SesUnitPresence) + u) & 1) != 0;
}
// The walk over a side (the enemies 6-10 or the player units 0-5) by slot
// position: the slot's unit, or with `random` the unit at that position of
// the side's random order; 255 and units off the stage are skipped.
template <class F>
void tech_side_walk(const ScriptCall& k, bool enemies, bool random, F each) {
    u32 first = enemies ? SENTO_ENEMY0 : 0, n = enemies ? 5 : 6;
    for (u32 p = 0; p < n; p++) {
        u32 u = random ? (enemies ? k.orders.enemies[p] : k.orders.friends[p]) : first + p;
        if (u == SEQ_NONE || tech_off_stage(k, u)) continue;
        each(u);
    }
}

// Setup's saving of the model and stage light colours into the fades'
// record, and the fades' step that every call runs (tech_commands.cpp).
void tech_light_save(ScriptCall& k);
void tech_light_step(ScriptCall& k);
