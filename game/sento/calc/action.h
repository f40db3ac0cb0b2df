// The resolution of one battle action (SK_ActionKeisan): the working state
// its set-up fills and its kind branches share, and the branches. The entry
// (action.cpp) cancels, copies the command into the result, builds the
// shuffled unit list and dispatches on the command kind; each branch walks
// its targets through the formula routines and the unit data, records every
// step in the result, and returns to the entry's exit steps.
#pragma once
#include "game/sento/calc/calc_funcs.h"
#include "game/sento/sento_records.h"

// The working state of one resolution: host locals of SK_ActionKeisan but
// for the records the formula routines are handed by address, which live
// in its guest frame (`frame`).
struct ActionState {
    u32 self;        // SK_ActionKeisan's address: the caller of every call
    u32 cmd, res;    // the command's SentoCommandRec and the SentoKekkaRec to fill
    u8 follow_up;    // 1: an extra weapon attack the per-turn caller built
    u8 marker;
    u8 actor;        // the acting unit
    u8 kind;         // the command kind (after the cancel check)
    u16 id, id2;     // the ids with bit 15 cleared
    u32 targets;     // entries of the command's target list before 0xFF, at most 12
    s32 speed;       // the actor's speed, taken at set-up
    u8 list[SENTO_UNITS];  // the shuffled unit list (0xFF: no unit there)
    u8 current;      // the unit a branch is working on (the exit's cover check)
    u32 frame;       // guest scratch of ACTION_FRAME_BYTES for change records, pending words, lists

    // ---- Fields of the weapon, item, defend, charge-up, swap and escape branches.

    // ---- Fields of the charge attack and technique branches.
    // Their records in the frame (from BRANCH_FRAME on): the change record,
    // the pending sets of the current target, the attacker's weapon types.
    u32 br_change, br_pending, br_types;
    s8 own_gauge;               // the technique actor's gauge once the technique touched it, else -1
    bool damaged;               // a damage routine ran for the current technique target
    u8 shares[SENTO_UNITS + 1];  // the multi-hit technique's hits by target index
};
constexpr u32 ACTION_FRAME_BYTES = 0x200;

// The branches, by command kind.
void action_none(EeCtx* c, const SentoLayout& L, ActionState& a);      // kind 0
void action_weapon(EeCtx* c, const SentoLayout& L, ActionState& a);    // kind 1
void action_tech(EeCtx* c, const SentoLayout& L, ActionState& a);      // kind 2
void action_charge(EeCtx* c, const SentoLayout& L, ActionState& a);    // kind 3
void action_item(EeCtx* c, const SentoLayout& L, ActionState& a);      // kind 4
void action_defend(EeCtx* c, const SentoLayout& L, ActionState& a);    // kind 5
void action_charge_up(EeCtx* c, const SentoLayout& L, ActionState& a); // kind 6
void action_swap(EeCtx* c, const SentoLayout& L, ActionState& a);      // kind 7
void action_escape(EeCtx* c, const SentoLayout& L, ActionState& a);    // kind 8

// ---- Added effects of charge attacks and techniques (action_effects.cpp)
//
// A target's three pending sets live in guest memory (the branch's frame):
// ailments to inflict (bits 0-20 Vrek ailments, 21-31 pilot ailments),
// ailments to cure (the same split), battle special states to give.
struct ActionPending {
    static constexpr Field<u32> ailments{0}, cures{4}, states{8};
    static constexpr u32 SIZE = 12;
};
enum : u32 { EFFECTS_CHARGE = 0, EFFECTS_TECH = 1 };
// Draws the record's up to three added-effect codes (`codes`: the guest
// address of its +28) against their chances and runs the handler of each
// one that comes up, for the family, marking target t's pending sets.
void action_draw_effects(EeCtx* c, const SentoLayout& L, ActionState& a, u32 family, u32 codes, u8 t, u32 pending);
// Inflicts t's pending ailments, recording those that took in t's row at
// step s; with `cures` also cures each bit's pending cure after it.
void action_apply_ailments(EeCtx* c, const SentoLayout& L, ActionState& a, u8 t, u32 s, u32 pending, bool cures);
// Gives the pending special states (4-7 to the actor, the others to t).
void action_apply_states(EeCtx* c, const SentoLayout& L, ActionState& a, u8 t, u32 pending);

// Where the charge attack and technique branches keep their records in the
// frame (its second half; the first is the other branches').
constexpr u32 BRANCH_FRAME = 0x100;

// ---- The technique's effect on one target (action_tech_target.cpp)
//
// Resolves the technique on target t (its hit share for the multi-hit
// kind) and writes t's row at step 0.
void action_tech_target(EeCtx* c, const SentoLayout& L, ActionState& a, u8 t, u32 share);
