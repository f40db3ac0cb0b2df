// The presentation step sequencer with its action-handler list and the
// units' refresh at play start. Each step's kind becomes action handlers
// from a pool of 100, linked in run order; every frame runs the live ones,
// and the next step is set up once they are gone or the last one releases
// the sequencer (link 254).
#include "game/sento/playback/play_refresh.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/stage/stage_access.h"

namespace {
using H = SesHandlerRec;
constexpr u8 START = 0, SET_UP = 1, RUN = 2;
constexpr u8 BEGUN = 0, STEP_SET = 1, HANDLERS_RAN = 2, STEP_DONE = 3, ALL_PLAYED = 4;
constexpr u8 NONE = 255;
constexpr u32 POOL = H::COUNT, STEPS = SesStepRec::COUNT, KIND_ROW = 6;
constexpr u16 NO_ANIM = 0xFFFF;

struct Pool {
    u32 tbl, head, free_head, free_next, count;
    Pool(EeCtx* c, const SentoLayout& L)
        : tbl(L.at(c, L.SesHandlerTbl)), head(L.at(c, L.SesHandlerHead)), free_head(L.at(c, L.SesHandlerFreeHead)),
          free_next(L.at(c, L.SesHandlerFreeNext)), count(L.at(c, L.SesHandlerCount)) {}
    u32 rec(u32 i) const { return tbl + H::SIZE * i; }
};

// The first step of presentation n and its end, both kept within the step
// table.
u32 first_step(EeCtx* c, const SentoLayout& L, u32 n) {
    u32 s = ld<u16>(c, L.at(c, L.SesActionStepStart) + 2 * n);
    return s < STEPS ? s : STEPS;
}
// Whether the step-kind tables hold kind `kind`. A kind past them (from
// the step data) reads as empty: no handlers, no chain, frame 0, parameter
// 0 (logged once).
std::atomic<bool> kinds_logged{false};
bool known_kind(EeCtx* c, const SentoLayout& L, u32 kind) {
    return playback_row_in(c, L, L.SesStepKindRows, kind, kinds_logged);
}
u32 kind_row(EeCtx* c, const SentoLayout& L, u32 kind) { return L.at(c, L.SesStepKindTbl) + KIND_ROW * kind; }
u16 kind_frames(EeCtx* c, const SentoLayout& L, u32 kind) {
    return known_kind(c, L, kind) ? ld<u16>(c, kind_row(c, L, kind) + 4) : 0;
}

void start(EeCtx* c, const SentoLayout& L, u32 w) {
    Pool p(c, L);
    st<u8>(c, p.head, NONE);
    st<u8>(c, p.free_head, 0);
    st<u8>(c, p.count, 0);
    for (const Off* b : {&L.SesPlayStartByte0, &L.SesPlayStartByte1, &L.SesPlayStartByte2, &L.SesPlayStartByte3,
                         &L.SesPlayStartByte4})
        st<u8>(c, L.at(c, *b), 0);
    SesSceneWork::status.set(c, w, BEGUN);
    SesSceneWork::step.set(c, w, (u16)first_step(c, L, SesSceneWork::action.get(c, w)));
    for (u32 i = 0; i + 1 < POOL; i++) st<u8>(c, p.free_next + i, (u8)(i + 1));
    // The last record ends the free list, so that a full pool is seen as
    // such instead of handing out record 100.
    st<u8>(c, p.free_next + POOL - 1, NONE);
}

// The start frame of a handler of step `step` of kind `kind`.
float start_frame(EeCtx* c, const SentoLayout& L, u32 step, u32 kind) {
    u32 base = ld<u8>(c, L.at(c, L.SesHandlerTimeBase)), base_b = ld<u8>(c, L.at(c, L.SesHandlerTimeBaseB));
    u32 prev = step > 0 ? SesStepRec::kind.get(c, SesStepRec::at(L.at(c, L.SesStepTbl), step - 1)) : 0xFFFFu;
    if (step > 0 && kind == 29 && prev == 4) return (float)(s32)(base_b + kind_frames(c, L, 18));
    if (step > 0 && kind == 29 && prev == 5) return (float)(s32)(base_b + kind_frames(c, L, 19));
    if (step > 0 && kind == 23 && prev == 5) return (float)(s32)(base + kind_frames(c, L, 19));
    return (float)(s32)(base + kind_frames(c, L, kind));
}

// Takes a record off the free list and appends it to the run order for
// definition d of step `step`; an empty pool drops the handler.
void add_handler(EeCtx* c, const SentoLayout& L, u32 step, u32 d) {
    Pool p(c, L);
    u32 r = ld<u8>(c, p.free_head);
    u32 s = SesStepRec::at(L.at(c, L.SesStepTbl), step);
    u32 kind = SesStepRec::kind.get(c, s);
    if (r >= POOL) {
        rt_log("sento", "the %u action handlers are all live: definition %u of step %u is dropped", POOL, d, step);
        return;
    }
    st<u8>(c, p.free_head, ld<u8>(c, p.free_next + r));
    u32 head = ld<u8>(c, p.head);
    if (head == NONE) {
        st<u8>(c, p.head, (u8)r);
    } else {
        // Walk to the record whose link is 255 (at most the pool's length).
        u32 i = head;
        for (u32 n = 0; n < POOL && i < POOL; n++) {
            u32 link = H::link.get(c, p.rec(i));
            if (link == NONE) {
                H::link.set(c, p.rec(i), (u8)r);
                break;
            }
            i = link;
        }
    }
    u32 h = p.rec(r);
    H::link.set(c, h, NONE);
    H::phase.set(c, h, 0);
    H::unit.set(c, h, SesStepRec::unit.get(c, s));
    H::target.set(c, h, SesStepRec::target.get(c, s));
    H::kind.set(c, h, (u16)kind);
    H::id.set(c, h, SesStepRec::id.get(c, s));
    H::id2.set(c, h, SesStepRec::id2.get(c, s));
    H::step.set(c, h, (u16)step);
    H::def.set(c, h, (u16)d);
    H::start.set(c, h, start_frame(c, L, step, kind));
    H::routine.set(c, h, ld<u32>(c, L.at(c, L.SesHandlerFuncTbl) + 4 * d));
    st<u8>(c, p.count, (u8)(ld<u8>(c, p.count) + 1));
}

// Sets up the current step and the steps chained to it.
void set_up(EeCtx* c, u32 self, const SentoLayout& L, u32 w) {
    play_refresh_markers(c, self, L);
    u32 end = first_step(c, L, SesSceneWork::action.get(c, w) + 1u);
    u32 step = SesSceneWork::step.get(c, w);
    // A presentation without steps (or whose first step lies at or past its
    // end) sets nothing up.
    if (step >= end) return;
    for (;;) {
        u32 s = SesStepRec::at(L.at(c, L.SesStepTbl), step);
        u32 kind = SesStepRec::kind.get(c, s);
        SesSceneWork::actor.set(c, w, SesStepRec::unit.get(c, s));
        SesSceneWork::status.set(c, w, STEP_SET);
        bool known = known_kind(c, L, kind);
        SesSceneWork::kindParam.set(c, w, known ? ld<u16>(c, L.at(c, L.SesStepKindParam) + 2 * kind) : 0);
        u32 first = known ? ld<u8>(c, kind_row(c, L, kind)) : 0, last = known ? ld<u8>(c, kind_row(c, L, kind + 1)) : 0;
        for (u32 d = first; d < last; d++) add_handler(c, L, step, d);
        if (!known || ld<u8>(c, kind_row(c, L, kind) + 2) == 0) break;
        step++;
        SesSceneWork::step.set(c, w, (u16)step);
        if (step >= end) break;
    }
}

// Deletes the animations loaded for the presentation (slots 36-72).
void drop_presentation_anims(EeCtx* c, u32 self, const SentoLayout& L) {
    for (u32 s = 36; s <= 72; s++) {
        u32 e = L.at(c, L.SesAnimSlotTbl) + SesAnimEntry::SIZE * (s - 3);
        if (SesAnimEntry::file.get(c, e) == NO_ANIM) continue;
        call(c, self, dll_main_calls.B3D_DelAnimation, s);
        SesAnimEntry::file.set(c, e, NO_ANIM);
    }
}

// Runs the live handlers once; advances the step when none is live or the
// last one released the sequencer.
void run(EeCtx* c, u32 self, const SentoLayout& L, u32 w) {
    Pool p(c, L);
    if (ld<u8>(c, p.count) != 0) {
        u32 i = ld<u8>(c, p.head), last = NONE;
        // Visits at most the pool's length: links that the routines broke
        // into a cycle, or out of the pool, end the pass.
        for (u32 n = 0; n < POOL && i < POOL; n++) {
            u32 h = p.rec(i);
            u8 link = H::link.get(c, h);
            call(c, self, H::routine.get(c, h), i);
            last = i;
            // Only the last record may release the sequencer: a 254 set by
            // one that others follow would cut them off the run order.
            if (link != NONE && H::link.get(c, h) == H::LAST_RELEASING) H::link.set(c, h, link);
            if (link == NONE) break;
            i = link;
        }
        SesSceneWork::status.set(c, w, HANDLERS_RAN);
        if (last == NONE || H::link.get(c, p.rec(last)) != H::LAST_RELEASING) return;
        H::link.set(c, p.rec(last), NONE);
    }
    u32 step = SesSceneWork::step.get(c, w) + 1u;
    SesSceneWork::step.set(c, w, (u16)step);
    if (step >= first_step(c, L, SesSceneWork::action.get(c, w) + 1u)) {
        SesSceneWork::status.set(c, w, ALL_PLAYED);
        drop_presentation_anims(c, self, L);
    } else {
        SesSceneWork::status.set(c, w, STEP_DONE);
        SesSceneWork::phase.set(c, w, SET_UP);
    }
}
}  // namespace

// (work): one frame of the presentation's steps.
void SES_PlayMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_PlayMain);
    u32 w = arg(c, 0);
    switch (SesSceneWork::phase.get(c, w)) {
    case START:
        start(c, L, w);
        play_refresh_units(c, self, L);
        SesSceneWork::phase.set(c, w, SET_UP);
        [[fallthrough]];
    case SET_UP:
        set_up(c, self, L, w);
        SesSceneWork::phase.set(c, w, RUN);
        [[fallthrough]];
    case RUN:
        run(c, self, L, w);
        break;
    default:
        break;
    }
}

SENTO_STAGE_REGISTER(sequencer, "the presentation step sequencer with its action-handler list and the units' refresh at play start", sequencer_funcs);
