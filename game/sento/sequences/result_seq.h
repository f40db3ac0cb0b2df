// The result sequence's shared work: the values one call of
// SES_PlayResultSeq derives, and its start-up stages and end-condition
// bodies, spread over result_seq.cpp (the entry, the dispatch, the camera
// choice and start, the defeat, reaction, analysis and wait bodies),
// result_steps.cpp (the step finish, step sound, hit timing, effect rows,
// end wait, explosions, unit motion and hit spark) and result_display.cpp
// (the windows, numbers and messages, the cures, placement, turning,
// fades, blur and shake, and the unit restore).
#pragma once
#include "game/sento/sequences/seq_view.h"

struct ResultCall {
    EeCtx* c;
    const SentoLayout& L;
    u32 self;
    SeqRec s;
    u32 motion = 0;      // the acting unit's SesMotionRec
    u32 kind_row = 0;    // its SesResultKindTbl row (16 bytes)
    u16 flags = 0;       // the kind row's flags (+0)
    u16 prev_kind = 0;   // the kinds of the steps one and two before
    u16 prev2_kind = 0;
    u8 prev_unit = 0;    // the unit of the step before
    u16 end_index = 0;   // the kind row's end-condition index (+2)
    u16 camera = 0xFFFF; // the camera number, 0xFFFF none
    u16 camera_second = 0;
    u8 camera_flags = 0;
    bool end = false;    // the end condition is met
    u32 fx_row = 0;      // the step's effect row (11 bytes), chosen by stage 4; its wait byte sets the end wait
    // The result-display values that stay with the step: the number display
    // kind and the delay of the next number. The entry loads them at every
    // call and stores them back when the call's stages and body are done, so
    // a stage or body only reads and writes these two fields.
    u16 dmg_kind = 0;
    u8 dmg_delay = 0;
    // The damage message of the call: the total of the results it sums and
    // how many (stage 9 sets them, stage 10 opens the message).
    s32 msg_total = 0;
    s32 msg_count = 0;

    ResultCall(EeCtx* c_, const SentoLayout& L_, u32 self_, const SeqRec& s_) : c(c_), L(L_), self(self_), s(s_) {}
};

// The progress bits of the motion record's progress word (+84): the
// defeat's burst registered and its second phase begun, the end condition
// met, the prepared sound released.
constexpr u32 RESULT_BURST = 0x1, RESULT_SECOND_PHASE = 0x2, RESULT_ENDED = 0x4, RESULT_SOUND_FREED = 0x8;

// The hits of a multi-hit weapon and the frames between them for the
// attacker `a` of the step's weapon.
struct ResultHitTiming {
    u32 hits;
    u8 interval;
};
ResultHitTiming result_hit_timing(ResultCall& r, u32 a);

// The split of a result value over `hits` hits (1-12) into per-hit numbers
// of random size whose sum is the value, each negated as the damage numbers
// show them (result_display.cpp).
void result_split(const ResultCall& r, s32 value, u32 hits, s16* out);
constexpr u32 RESULT_MAX_HITS = 12;

// The start-up stages, in their order (result_seq.cpp: 1-2;
// result_steps.cpp: 3-7; result_display.cpp: 8-13, the last setting the
// phase to 1).
void result_camera_choice(ResultCall& r);
void result_camera_start(ResultCall& r);
void result_step_sound(ResultCall& r);
void result_effects(ResultCall& r);
void result_end_wait(ResultCall& r);
void result_unit_motion(ResultCall& r);
void result_hit_spark(ResultCall& r);
void result_windows(ResultCall& r);
void result_numbers(ResultCall& r);
void result_message(ResultCall& r);
void result_cures(ResultCall& r);
void result_placement(ResultCall& r);
void result_blur_shake(ResultCall& r);

// The end-condition bodies (result_seq.cpp), each setting r.end when the
// step has finished.
void result_end_defeat(ResultCall& r);
void result_end_reaction(ResultCall& r);
void result_end_late_reaction(ResultCall& r);
void result_end_analysis(ResultCall& r);
void result_end_at_once(ResultCall& r);
void result_end_timer(ResultCall& r);
void result_end_motion(ResultCall& r);

// Hands a unit's two mark lists (the Vrek marks, the pilot marks, each
// ended by 255) to the status windows of its side (result_seq.cpp): an
// enemy's to the analysis window, a party unit's to the party window, the
// status window and the party window's pilot line.
void result_status_marks(const ResultCall& r, u32 unit, u32 vrek_list, u32 pilot_list);

// The step finish (result_steps.cpp), which ends with the record freed,
// and the unit restore it runs before a marked follow-up step
// (result_display.cpp).
void result_finish(ResultCall& r);
void result_restore(ResultCall& r);
