// What every action-sequence routine shares: the view of its own record
// in the engine's handler pool and the records it reaches from it, the two
// forms of waiting out the start delay, the release of the engine and the
// finish, the actor's result record, the random unit orders of the script
// commands, a unit's held weapon and the play and release of a prepared
// unit sound.
#pragma once
#include "game/sento/presentation/present_access.h"
#include "game/sento/sento_layout.h"
#include "game/sento/sento_records.h"

constexpr u8 SEQ_NONE = 255;

// A routine's own record and the values it derives from it at every call.
struct SeqRec {
    u8 index;
    u32 rec;       // the handler record (SesHandlerRec)
    u8 unit, second;
    u16 kind, a, b, step;
    u32 step_rec;  // the step's SesStepRec
};
SeqRec seq_rec(EeCtx* c, const SentoLayout& L, u8 index);
inline u32 seq_step_rec(EeCtx* c, const SentoLayout& L, u32 step) {
    return SesStepRec::at(L.at(c, L.SesStepTbl), step);
}
inline float seq_frame_step(EeCtx* c, const SentoLayout& L) { return ld<float>(c, L.at(c, L.SesFrameStep)); }

// The start delay in its two forms. Each answers true while the routine is
// still waiting (it returns at once), false in the call that starts it up.
// Test first: a delay above 0 is lowered by the frame step and the call
// waits; the start-up comes in the first call that finds it at 0 or below.
bool seq_wait_test_first(EeCtx* c, const SentoLayout& L, const SeqRec& s);
// Lower first: a delay above 0 is lowered by 1.0 and the call waits while
// it is still above 0; the start-up comes in the call that brings it down.
bool seq_wait_lower_first(EeCtx* c, const SeqRec& s);

// Lets the engine go on to the next step while the routine plays on: only
// while its record is the last of the chain (next 255) does it become 254.
void seq_release(EeCtx* c, const SeqRec& s);
// Gives the record back to the free list, unlinks it from the chain and
// lowers the count of running routines. The routine returns at once after.
void seq_finish(EeCtx* c, const SentoLayout& L, u8 index);

// The actor's result record: the first of the turn's first 8 whose unit is
// `unit`; when none is, the 8th (the search stops there).
u32 seq_kekka(EeCtx* c, const SentoLayout& L, u32 unit);

// The units on the stage in random order (SesUnitPresence bit 0 clear,
// then 20 counted swaps of two draws each), and the two sides' units in
// that order; 255 fills the rest of each.
struct SeqUnitOrders {
    u8 all[SENTO_UNITS];
    u8 friends[6];
    u8 enemies[5];
};
void seq_unit_orders(EeCtx* c, u32 self, const SentoLayout& L, SeqUnitOrders& o);

// The item number of a unit's held weapon: the first of the first six
// equipment entries of its Vrek whose place code is 0; 0xFFFF for none.
u16 seq_held_weapon(EeCtx* c, u32 unit);
// Shows the unit's held weapon (SEF_WeaponDispChange with the weapon's
// model index, or 0xFFFF for none).
void seq_show_weapon(EeCtx* c, u32 self, const SentoLayout& L, u32 unit);

// Shows the weapon a unit holds for a melee blow after an action: the first
// of its usable weapons (SentoNaibu_GetSobiBuki, in list order) whose place
// code is 0 and whose melee-motion file is used (SES_KakutoFileLoadCheck 1),
// with SEF_WeaponDispChange(unit, its model index, 1, 0, 0); none: 0xFFFF.
void seq_show_melee_weapon(EeCtx* c, u32 self, const SentoLayout& L, u32 unit);

// The flag asking the engine's per-unit update to register a unit's lasting
// status effects again (SesMotionRec +6 bit 7): set when it holds effect 30
// or 31, or 32 while not 31.
void seq_show_status_effects(EeCtx* c, const SentoLayout& L, u32 unit);

// A unit that takes part in the close of an action: on the stage and not
// defeated (SesUnitPresence bits 0 and 7 clear).
bool seq_on_stage(EeCtx* c, const SentoLayout& L, u32 unit);
// A unit with a body model (its SesUnitRec model slot is not -1).
bool seq_has_model(EeCtx* c, const SentoLayout& L, u32 unit);
// The motion a unit falls back to when an action closes: 9 in posture 1
// (after a normal defeat), 12 in posture 2 (after a kind-91 step), 2 for
// either on an enemy of the special model class (SES_GetEnemyModelKind 2,
// asked only then); the stand motion 0 in any other posture.
u32 seq_idle_motion(EeCtx* c, u32 self, const SentoLayout& L, u32 unit);

// An enemy whose model has motions of its own (SES_GetEnemyModelKind 2,
// asked only for an enemy).
bool seq_special_model(EeCtx* c, u32 self, const SentoLayout& L, u32 unit);
// Sets a unit's motion kind the way the sequences start one
// (SES_SetMotion(unit, kind, 1, 255)).
void seq_set_motion(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u32 kind);
// The motion kind of a row of the two-entry SesSeqMotionKindTbl: entry 1
// for an enemy of the special model. The row may come from a signed byte.
u16 seq_motion_kind(EeCtx* c, const SentoLayout& L, s32 row, bool special);
// The blow motion of an enemy of the special model: 14 plus the place of
// `item` among its Vrek's six equipment entries (6 when none holds it), one
// less when the first entry's place code is 0.
u32 seq_weapon_place_motion(EeCtx* c, u32 unit, u32 item);

// Whether a unit's body model is shown (its B3DModel flags bit 0); a unit
// whose slot answers no model record is not.
bool seq_model_shown(EeCtx* c, u32 self, const SentoLayout& L, u32 unit);

// The prepared unit sounds (the four SesSoundSlot entries: 0-1 the voice
// pair, 2-3 the enemy pair). The entry of a pair that holds `sound` for
// `unit` (the first of the two that does), or -1; an entry holding the
// sound for another unit is not the unit's.
s32 seq_bank_find(EeCtx* c, const SentoLayout& L, s32 sound, u32 unit, u32 first_entry);
// The entry of the voice pair (0, then 1) that holds one of the units'
// voices (sounds 227-231) for `unit`, or -1.
s32 seq_bank_voice(EeCtx* c, const SentoLayout& L, u32 unit);
// Once the sound of entry `entry` has ended (SNDDRV_GetStat 4, or failing
// that a second query answering 0), gives its data block back unless the
// pair's other entry holds the same sound: FIFO_UnLockMemory, then
// FIFO_OpenMemory, each on the block looked up afresh from the sound's file.
// Then frees the entry. True when the entry is free (now or already); false
// while the sound still plays.
bool seq_bank_release(EeCtx* c, u32 self, const SentoLayout& L, u32 entry);
// Plays a prepared unit sound from the data the load keeps in memory: the
// address of the sound's block (looked up from its file) is registered with
// the driver (SNDDRV_RegistSndData_USR(sound, address, 0)) and the sound is
// started only when the driver took it (0). True when it was started; on
// false the caller tries again in a later frame or gives the sound up, as
// its routine says.
bool seq_bank_play(EeCtx* c, u32 self, const SentoLayout& L, u32 sound);
