// The effect programs: one routine plays every effect kind from its data.
// On its first call for a slot it loads the kind's elements (models with
// their dictionaries and animations, particle systems) from the kind's
// data pack; each call then plays every element on its own timeline,
// releases the elements on the last pass and reports the effect's end.
#include "game/sento/sento_records.h"
#include "game/sento/stage/effect_program.h"
#include "game/sento/stage/stage_funcs.h"

using sef::element_addr;

namespace {
// Plays an effect slot through three parallel lists: description i, the slot's handle i and the
// pool element that handle names. The first call fills the handles in load_elements; this and
// later calls walk them, and run_model and run_particle compare the slot's time with the element's
// window and report whether it has passed. The finished count starts from zero on each call, and a
// pass closes when it reaches the kind's element count. Resources go back inside the run routines
// while repeat is still 1, just before the body lowers it to 0 and answers 1.
constexpr u16 SHARED_FILE_BIT = 0x8000, SHARED_FILE = 16684;
// Option bits of a description's flags byte; the low five bits (mask 0x1F) hold the KIND_ value.
// For example 0xC0 is kind 0, a model, that loops and drives its second channel as well.
constexpr u8 NO_SLOT_SCALE = 0x20, LOOP = 0x40, SECOND_CHANNEL = 0x80;
constexpr u8 KIND_MODEL = 0, KIND_EMPTY = 1, KIND_PARTICLE = 2;
// Each loaded type is its kind plus one, which leaves 0 to mark a pool record as free.
constexpr u8 TYPE_FREE = 0, TYPE_MODEL = 1, TYPE_EMPTY = 2, TYPE_PARTICLE = 3;
constexpr u8 EL_TIMED = 0x01, EL_LOOP = 0x02, EL_SECOND = 0x04, EL_CALLBACK = 0x08;
constexpr u8 WAITING = 0, STARTED = 1, RELEASED = 2;
// The two names share a value but not a use: NONE16 stands for no pack entry or no element handle,
// ENDLESS is a repeat count that is never lowered.
constexpr u16 NONE16 = 0xFFFF, ENDLESS = 0xFFFF;

// The data pack of the effect being loaded.
struct Pack {
    EeCtx* c;
    const SentoLayout& L;
    u32 self;
    bool shared;
    // Holds the block of the kind's own file and is used only when shared is false; the shared
    // file's block is asked for again at each entry.
    s32 handle;
    // The address of an entry: the pack's block is looked up for each entry.
    u32 entry(u16 n) const {
        s32 h = shared ? sento_file_block(c, self, SHARED_FILE) : handle;
        u32 start = call<u32>(c, self, addr_of::FIFO_GetAddress, h);
        return sento_call<u32>(c, self, L, L.SEF_GetPackDataAdr, start, (u32)n);
    }
};

// Searching does not mark the id it finds, so it has to be marked here before the next search,
// which would otherwise return the same one. Running out of ids goes to the fatal stop.
s32 take_id(EeCtx* c, const SentoLayout& L, u32 self, const Off& search, const Off& use, const Off& message) {
    s32 id = sento_call<s32>(c, self, L, search);
    if (id == -1) sento_stop(c, self, L, message);
    sento_call(c, self, L, use, id);
    return id;
}

// The texture dictionary of a model or particle element, -1 none.
s32 load_dictionary(EeCtx* c, const SentoLayout& L, u32 self, const Pack& pack, u32 desc) {
    u16 tex = SefElementDesc::texEntry.get(c, desc);
    if (tex == NONE16) return -1;
    s32 d = take_id(c, L, self, L.SEF_TexDictSlotSearch, L.SEF_TexDictSlotUse, L.SefMsgNoTexDict);
    return call<s32>(c, self, dll_main_calls.B3D_SetTextureDictionary, pack.entry(tex), d);
}

// The dictionary is loaded first because its handle, or -1 for none, is an argument of
// B3D_SetModel. The element keeps the handles the set calls return, and these are what the release
// at the end of the effect passes back.
void load_model(EeCtx* c, const SentoLayout& L, u32 self, const Pack& pack, u32 slot, u32 el, u32 desc) {
    u8 flags = SefElementDesc::flags.get(c, desc);
    SefElement::type.set(c, el, TYPE_MODEL);
    s32 tex = load_dictionary(c, L, self, pack, desc);
    SefElement::texDict.set(c, el, tex);
    s32 m = take_id(c, L, self, L.SEF_ModelSlotSearch, L.SEF_ModelSlotUse, L.SefMsgNoModel);
    s32 ms = call<s32>(c, self, dll_main_calls.B3D_SetModel, pack.entry(SefElementDesc::entry.get(c, desc)), tex, m);
    SefElement::slot.set(c, el, ms);
    u32 model = call<u32>(c, self, addr_of::B3D_GetModel, ms);
    u16 anim_entry = SefElementDesc::animEntry.get(c, desc);
    if (anim_entry == NONE16) {
        SefElement::anim.set(c, el, -1);
    } else {
        s32 a = take_id(c, L, self, L.SEF_AnimSlotSearch, L.SEF_AnimSlotUse, L.SefMsgNoAnim);
        s32 as = call<s32>(c, self, dll_main_calls.B3D_SetAnimation, pack.entry(anim_entry), a);
        SefElement::anim.set(c, el, as);
        B3DModel::currentAnim.set(c, model, (s16)as);
        // t1 takes the animation's duration and t2 the current position. run_model later derives
        // its rate from t1 and writes t2 on each frame, so both need their values before the
        // element starts.
        B3DModel::t0.set(c, model, 0.0f);
        float duration = call<float>(c, self, addr_of::B3D_GetAnimationDuration, as);
        B3DModel::t1.set(c, model, duration);
        B3DModel::t2.set(c, model, 0.0f);
        B3DModel::t3.set(c, model, 1.0f);
        if (flags & SECOND_CHANNEL) {
            B3DModel::morphStart.set(c, model, 0.0f);
            B3DModel::morphEnd.set(c, model, fpu_sub(duration, 0.0001f));
            B3DModel::morphTime.set(c, model, 0.0f);
            B3DModel::morphSpeed.set(c, model, 1.0f);
        }
    }
    B3DModel::scene.set(c, model, 0);
    u16 cls = SefEffectSlot::cls.get(c, slot);
    // Player-side models are turned by half a turn, except in classes 1, 3 and 9. This happens
    // once at loading; repeat passes reuse the loaded model and do not come through here again.
    if (!sento_enemy_side(SefEffectSlot::unit.get(c, slot)) && cls != 1 && cls != 3 && cls != 9)
        call(c, self, dll_main_calls.B3D_RotateObject, B3DModel::rootMatrix.get(c, model),
             L.at(c, L.SefHalfTurnPivot), L.at(c, L.SefHalfTurnAxis), 0u, 0.5f);
}

void load_particle(EeCtx* c, const SentoLayout& L, u32 self, const Pack& pack, u32 el, u32 desc) {
    SefElement::type.set(c, el, TYPE_PARTICLE);
    s32 tex = load_dictionary(c, L, self, pack, desc);
    SefElement::texDict.set(c, el, tex);
    s32 p = take_id(c, L, self, L.SEF_PtclSlotSearch, L.SEF_PtclSlotUse, L.SefMsgNoPtcl);
    SefElement::slot.set(c, el, p);
    // The particle call takes 0 for a missing dictionary while the element keeps -1, since -1 is
    // what release_dictionary tests to skip the deletion.
    call(c, self, dll_main_calls.B3D_SetParticle, pack.entry(SefElementDesc::entry.get(c, desc)), tex == -1 ? 0 : tex,
         p);
    u32 part = call<u32>(c, self, addr_of::B3D_GetParticle, p);
    B3DParticle::scene.set(c, part, 0);
    B3DParticle::flags.set(c, part, 0);
    // Sets the display value 1 before any node has started. run_particle passes 0 for a node from
    // its start on and 1 when it ends.
    call(c, self, dll_main_calls.B3D_ParticleSetNodeDisp, p, -1, 1);
    u32 f = call<u32>(c, self, addr_of::B3D_ParticleGetFrame, p, 1);
    // The frame is scaled from the vector inside the element record, passed by address, so
    // load_elements must have written the element's scale before it calls this routine.
    call(c, self, addr_of::RwFrameScale, f, el + SefElement::scale.off, 1);
    call(c, self, dll_main_calls.B3D_ParticleSetScale, p, -1, SefElement::scale.get(c, el, 0),
         SefElement::scale.get(c, el, 1));
    call(c, self, addr_of::RwFrameUpdateObjects, f);
}

// Steps 2-4 of the first call: every element of the kind taken from the
// pool and loaded.
void load_elements(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 kd) {
    u16 file = SefEffectSlot::file.get(c, slot);
    Pack pack{c, L, self, (file & SHARED_FILE_BIT) != 0, 0};
    // A kind's own file block is fetched once for all its elements and released after the loop.
    // The shared file is left out of both steps.
    if (!pack.shared) pack.handle = sento_file_block(c, self, file);
    u32 count = SefKindDesc::count.get(c, kd), descs = SefKindDesc::elements.get(c, kd);
    for (u32 i = 0; i < count; i++) {
        s32 e = sento_call<s32>(c, self, L, L.SEF_ElementRgst);
        // A failed registration is stored as 0xFFFF, which equals NONE16, before the stop. Index i
        // must stay the same for the handle and the description, because the body pairs them by it
        // on later calls.
        SefEffectSlot::element.set(c, slot, i, (u16)e);
        if (e == -1) sento_stop(c, self, L, L.SefMsgNoElement);
        u32 el = element_addr(c, L, e), desc = descs + SefElementDesc::SIZE * i;
        u8 flags = SefElementDesc::flags.get(c, desc);
        for (u32 k = 0; k < 3; k++)
            SefElement::scale.set(c, el, k, (flags & NO_SLOT_SCALE) ? 1.0f : SefEffectSlot::scale.get(c, slot, k));
        for (u32 k = 0; k < 4; k++) SefElement::colour.set(c, el, k, SefEffectSlot::colour.get(c, slot, k));
        // A newly registered record still has type 0 and so still counts as free. Each known kind
        // therefore sets the type here, before the next turn of the loop asks the pool for another
        // record.
        switch (flags & 0x1F) {
        case KIND_MODEL: load_model(c, L, self, pack, slot, el, desc); break;
        case KIND_EMPTY: SefElement::type.set(c, el, TYPE_EMPTY); break;
        case KIND_PARTICLE: load_particle(c, L, self, pack, el, desc); break;
        default:
            // The record stays free for the pool, so the slot keeps no
            // handle of it: another effect may take it, run it and release it.
            SefEffectSlot::element.set(c, slot, i, NONE16);
            break;
        }
    }
    if (!pack.shared) sento_release_block(c, self, pack.handle);
}

// Steps 6-9: one frame of a model element. False when a command jumped
// out of the body.
bool run_model(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 i, const GuestRec& e, u32 desc, u32 kd,
               const GuestRec& step, float time, bool& finished) {
    // The description and the model keep their places for the whole frame,
    // as the element does: one view each.
    u32 el = e.addr();
    GuestRec d(c, desc, SefElementDesc::SIZE);
    u32 timing = d.get(SefElementDesc::timing);
    GuestRec t(c, timing, 4);
    // A model's timing is one pair of s16 values, the first and last time of its window, both
    // inclusive.
    s16 start = t.load<s16>(0), end = t.load<s16>(2);
    float fs = (float)start, fe = (float)end;
    u8 dflags = d.get(SefElementDesc::flags);
    s32 ms = e.get(SefElement::slot);
    u32 model = call<u32>(c, self, addr_of::B3D_GetModel, ms);
    GuestRec m(c, model, B3D_MODEL_SIZE);

    // The test is "at or after" because time moves by a float step and may pass the start without
    // ever equalling it. The state then keeps the placement and setup from running again on the
    // next frame.
    if (time >= fs && e.get(SefElement::state) == WAITING) {
        sef::place_model(c, L, self, slot, el, desc);
        if (SefElement::anim.get(c, el) == -1) {
            B3DModel::flags.set(c, model, 1);
        } else {
            u16 mflags = 3;
            u8 eflags = SefElement::flags.get(c, el) | EL_TIMED;
            float life = (float)(end - start);
            SefElement::life.set(c, el, life);
            SefElement::elapsed.set(c, el, 0.0f);
            // The animation is stretched to fill the window. With a window of 10 to 40 life is 30;
            // a duration of 2.0 gives a rate of 2/30, so at elapsed 15 the position is 1.0. If
            // start equals end, life is 0 and the comparison with elapsed below keeps the rate
            // from being used.
            SefElement::rate.set(c, el, fpu_div(B3DModel::t1.get(c, model), life));
            if (dflags & SECOND_CHANNEL) {
                SefElement::rate2.set(c, el, fpu_div(B3DModel::morphEnd.get(c, model), life));
                eflags |= EL_SECOND;
                mflags |= 0x10;
            }
            if (dflags & LOOP) eflags |= EL_LOOP;
            B3DModel::flags.set(c, model, mflags);
            SefElement::flags.set(c, el, eflags);
        }
        for (u32 k = 0; k < SefElement::INSTANCES; k++) SefElement::runIndex.set(c, el, k, -1);
        SefElement::state.set(c, el, STARTED);
    }

    if (fs <= time && time <= fe) {
        // On the window's last frame the keys still play before the end block below drops the
        // element's runs. A false result must go straight up to the body, which then returns
        // without setting a result of its own.
        if (!sef::play_keys(c, L, self, slot, el, desc, kd, time, fs)) return false;
        if (sef::camera_relative(c, slot, desc)) sef::place_model(c, L, self, slot, el, desc);
    }

    if (time >= fe && e.get(SefElement::state) == STARTED) {
        // The runs are ended first, while the model still exists. On the last pass the B3D object
        // is deleted before its id is freed, so that a search cannot hand out an id that is still
        // occupied. Clearing the type and the slot's handle makes later frames count this element
        // as finished and keeps SEF_FuncDelete from releasing it again.
        sef::end_runs(c, L, el);
        if (SefEffectSlot::repeat.get(c, slot) == 1) {
            if (SefEffectSlot::cls.get(c, slot) == 9) call(c, self, dll_main_calls.B3D_RemoveChildModel, ms);
            call(c, self, dll_main_calls.B3D_DelModel, ms);
            sento_call(c, self, L, L.SEF_ModelSlotFree, ms);
            sef::release_dictionary(c, L, self, el);
            sef::release_animation(c, L, self, el);
            sef::free_callback(c, L, self, slot, el, false);
            SefElement::type.set(c, el, TYPE_FREE);
            SefElement::state.set(c, el, RELEASED);
            SefEffectSlot::element.set(c, slot, i, NONE16);
        } else {
            B3DModel::flags.set(c, model, B3DModel::flags.get(c, model) & 0xFFFE);
            if (SefElement::anim.get(c, el) != -1) {
                B3DModel::t2.set(c, model, 0.0f);
                if (dflags & SECOND_CHANNEL) B3DModel::morphTime.set(c, model, 0.0f);
            }
        }
    }
    // Stands outside the state test because the count is rebuilt on each frame: an element that
    // ended early must keep reporting it until the longest one is done.
    if (time >= fe) finished = true;

    u8 eflags = e.get(SefElement::flags);
    // The type is read again here on purpose: after a release above it is TYPE_FREE, and the
    // deleted model must not be written to. Models without an animation have neither flag and skip
    // this step too.
    if (e.get(SefElement::type) == TYPE_MODEL && (eflags & (EL_TIMED | EL_SECOND))) {
        float elapsed = fpu_add(e.get(SefElement::elapsed), step.load<float>(0));
        e.set(SefElement::elapsed, elapsed);
        bool second = eflags & EL_SECOND;
        // Past its life an animation either holds its last position or, when looping, starts again
        // from exactly 0. The excess is dropped: with life 30, an elapsed time of 30.5 becomes 0,
        // not 0.5.
        if (e.get(SefElement::life) > elapsed) {
            m.set(B3DModel::t2, fpu_mul(e.get(SefElement::rate), elapsed));
            if (second) m.set(B3DModel::morphTime, fpu_mul(e.get(SefElement::rate2), elapsed));
        } else if (!(eflags & EL_LOOP)) {
            m.set(B3DModel::t2, m.get(B3DModel::t1));
            if (second) m.set(B3DModel::morphTime, m.get(B3DModel::morphEnd));
        } else {
            e.set(SefElement::elapsed, 0.0f);
            m.set(B3DModel::t2, 0.0f);
            if (second) m.set(B3DModel::morphTime, 0.0f);
        }
    }
    return true;
}

// Step 10: one frame of a particle element; true once every node ended.
bool run_particle(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 i, const GuestRec& e, u32 desc,
                  float time) {
    // Each node's times through one view of its entry.
    u32 el = e.addr();
    u32 list = SefElementDesc::timing.get(c, desc);
    s32 p = e.get(SefElement::slot);
    u32 part = call<u32>(c, self, addr_of::B3D_GetParticle, p);
    u16 repeat = SefEffectSlot::repeat.get(c, slot);
    bool all_ended = true;
    // The list has 6-byte entries of start, end and emitter stop time, closed by a start of -1.
    // Entry k drives node k + 2 and state byte k. SEF_ElementRgst clears eight such bytes and k is
    // not checked here, so a list must not have more than eight entries. An empty list counts as
    // ended at once.
    for (u32 k = 0;; k++) {
        GuestRec t(c, list + 6 * k, 6);
        s16 start = t.load<s16>(0);
        if (start == -1) break;
        float fs = (float)start, fe = (float)t.load<s16>(2);
        s16 stop = t.load<s16>(4);
        s32 node = (s32)k + 2;
        u32 st = SefElement::ptclState.off + k;  // the node's state byte in the element
        if (time >= fs && e.load<u8>(st) == 0) {
            B3DParticle::flags.set(c, part, B3DParticle::flags.get(c, part) | 0x11);
            call(c, self, dll_main_calls.B3D_ParticleSetNodeDisp, p, node, 0);
            sef::place_particle(c, L, self, slot, el, desc);
            e.store<u8>(st, 1);
        }
        if (fs <= time && time <= fe) call(c, self, dll_main_calls.B3D_ParticleSetNodeDisp, p, node, 0);
        // Bit 0x80 of the state byte records that the emitter was stopped, so its flag 0x08 is
        // cleared only once; a stop time of -1 means no stop. The low seven bits go from 0 to 1 at
        // the start and to 2 at the end. A node stopped before its end thus goes 1, 0x81, 0x82.
        if (stop != -1 && time >= (float)stop && !(e.load<u8>(st) & 0x80)) {
            u32 f = call<u32>(c, self, addr_of::B3D_ParticleGetEmitterFlags, p, node);
            call(c, self, addr_of::B3D_ParticleSetEmitterFlags, p, node, f & ~0x08u);
            e.store<u8>(st, (u8)(e.load<u8>(st) | 0x80));
        }
        // In an endless effect the nodes stay displayed past their end and keep their started
        // state.
        if (time >= fe && (e.load<u8>(st) & 0x7F) == 1 && repeat != ENDLESS) {
            call(c, self, dll_main_calls.B3D_ParticleSetNodeDisp, p, node, 1);
            e.store<u8>(st, (u8)(2 | (e.load<u8>(st) & 0x80)));
        }
        if (!(time >= fe)) all_ended = false;
        preempt(c);
    }
    if (!all_ended) return false;
    // The particle system is shared by all its nodes, so it can be given back only after the last
    // of them has ended. Class 9 registers its callback with the funnel, hence the different
    // clearing call.
    if (repeat == 1) {
        call(c, self, dll_main_calls.B3D_DelParticle, p);
        sento_call(c, self, L, L.SEF_PtclSlotFree, p);
        sef::release_dictionary(c, L, self, el);
        sef::free_callback(c, L, self, slot, el, SefEffectSlot::cls.get(c, slot) == 9);
        SefElement::type.set(c, el, TYPE_FREE);
        SefEffectSlot::element.set(c, slot, i, NONE16);
    } else if (repeat != ENDLESS) {
        B3DParticle::flags.set(c, part, B3DParticle::flags.get(c, part) & 0xFFEE);
    }
    return true;
}
}  // namespace

namespace sef {
// The element's field keeps the old handle after the release. Call this once per loaded element
// and free the record afterwards, as the callers do, or the same dictionary would be deleted
// twice.
void release_dictionary(EeCtx* c, const SentoLayout& L, u32 self, u32 el) {
    s32 tex = SefElement::texDict.get(c, el);
    if (tex == -1) return;
    call(c, self, dll_main_calls.B3D_DelTextureDictionary, tex);
    sento_call(c, self, L, L.SEF_TexDictSlotFree, tex);
}
void release_animation(EeCtx* c, const SentoLayout& L, u32 self, u32 el) {
    s32 anim = SefElement::anim.get(c, el);
    if (anim == -1) return;
    call(c, self, dll_main_calls.B3D_DelAnimation, anim);
    sento_call(c, self, L, L.SEF_AnimSlotFree, anim);
}
void free_callback(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, bool funnel) {
    // The element's callback number is used only under this flag. Kind 0 frees the record, whose
    // index stays readable for the clearing call: a funnel callback is found by index alone, a
    // model callback by unit and index.
    if (!(SefElement::flags.get(c, el) & EL_CALLBACK)) return;
    u32 rec = L.at(c, L.SefCallbackRec) + SefCallbackRec::SIZE * SefElement::callback.get(c, el);
    SefCallbackRec::kind.set(c, rec, 0);
    u8 index = SefCallbackRec::index.get(c, rec);
    if (funnel) sento_call(c, self, L, L.SES_ClearFunnelCallback, (u32)index);
    else sento_call(c, self, L, L.SES_ClearModelCallback, (u32)SefEffectSlot::unit.get(c, slot), (u32)index);
}
}  // namespace sef

// (slot number, u8) -> 1 once the effect has played all its passes, else 0.
void sef_effectMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.sef_effectMain);
    u32 n = arg<u8>(c, 0);
    u32 slot = L.at(c, L.SefEffectSlot) + SefEffectSlot::SIZE * n;
    // The slot (of the image's table) keeps its place: one view.
    GuestRec s(c, slot, SefEffectSlot::SIZE);
    u32 kd = L.at(c, L.SefKindDesc) + SefKindDesc::SIZE * s.get(SefEffectSlot::kind);

    u32 started = s.get(SefEffectSlot::started);
    // 0 means not loaded yet and 1 running; any other value leaves the slot untouched and answers
    // 0. Loading falls through, so the first frame plays in the same call, at time 1.0.
    if (started == 0) {
        load_elements(c, L, self, slot, kd);
        s.set(SefEffectSlot::started, 1u);
        s.set(SefEffectSlot::time, 1.0f);
    } else if (started != 1) {
        return ret(c, 0);
    }

    float time = s.get(SefEffectSlot::time);
    u32 count = SefKindDesc::count.get(c, kd), descs = SefKindDesc::elements.get(c, kd);
    // The element pool and the frame step are the image's: their places are
    // fixed, the step is read afresh for every use.
    u32 pool = element_addr(c, L, 0);
    GuestRec step(c, L.at(c, L.SefTimeStep), 4);
    u32 finished = 0;
    for (u32 i = 0; i < count; i++) {
        s16 h = (s16)s.load<u16>(SefEffectSlot::element.at(0, i));
        // An empty handle is an element already released or one of an unknown kind. It has to
        // count as finished, or the pass would never close.
        if (h == -1) {
            finished++;
            continue;
        }
        u32 el = pool + SefElement::SIZE * (u32)h, desc = descs + SefElementDesc::SIZE * i;
        GuestRec e(c, el, SefElement::SIZE);
        bool ended = false;
        switch (e.get(SefElement::type)) {
        case TYPE_MODEL:
            if (!run_model(c, L, self, slot, i, e, desc, kd, step, time, ended)) return;
            break;
        case TYPE_PARTICLE: ended = run_particle(c, L, self, slot, i, e, desc, time); break;
        case TYPE_EMPTY:
            // Nothing to play: it has ended at once, and it is given back
            // with the effect's last pass.
            ended = true;
            if (SefEffectSlot::repeat.get(c, slot) == 1) {
                SefElement::type.set(c, el, TYPE_FREE);
                SefEffectSlot::element.set(c, slot, i, NONE16);
            }
            break;
        default: break;
        }
        if (ended) finished++;
        preempt(c);
    }

    // A kind without elements closes a pass on every call, since 0 equals 0.
    if (finished == count) {
        u16 repeat = s.get(SefEffectSlot::repeat);
        if (repeat == ENDLESS) {
            // The step is added below in either case. With a step of 1.0 an endless effect goes on
            // at 2.0, while a counted repeat starts at 1.0, the time of the very first frame.
            time = 1.0f;
        } else {
            repeat = (u16)(repeat - 1);
            s.set(SefEffectSlot::repeat, repeat);
            if (repeat == 0) return ret(c, 1);
            time = 0.0f;
        }
    }
    s.set(SefEffectSlot::time, fpu_add(time, step.load<float>(0)));
    ret(c, 0);
}

// () -> a freshly set-up element of the pool, -1 when all 100 are in use.
// Its type byte is left to the caller.
void SEF_ElementRgst_body(EeCtx* c, const SentoLayout& L) {
    u32 pool = L.at(c, L.SefElement);
    for (u32 e = 0; e < SefElement::COUNT; e++) {
        u32 el = pool + SefElement::SIZE * e;
        // Type 0 alone marks a free record, and the lowest one is taken. It is still free on
        // return, so the caller must set the type before registering another. Scale, colour and
        // the timing values keep their old contents until the loading and the element's start
        // write them.
        if (SefElement::type.get(c, el) != 0) continue;
        SefElement::flags.set(c, el, 0);
        SefElement::state.set(c, el, 0);
        for (u32 k = 0; k < SefElement::INSTANCES; k++) {
            SefElement::runIndex.set(c, el, k, -1);
            SefElement::runState.set(c, el, k, 0);
        }
        for (u32 k = 0; k < 8; k++) {
            SefElement::ptclState.set(c, el, k, 0);
            SefElement::facing.set(c, el, k, 0);
        }
        SefElement::slot.set(c, el, -1);
        SefElement::texDict.set(c, el, -1);
        SefElement::anim.set(c, el, -1);
        return ret(c, (s32)e);
    }
    ret(c, -1);
}

// (pack start, entry number) -> the entry's address.
void SEF_GetPackDataAdr_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    u32 pack = arg(c, 0), n = arg(c, 1);
    // A pack has 12 bytes of header and then one u32 offset per entry, counted from the pack's
    // start: the offset of entry 2 is read at pack + 20. The entry number is not checked, so
    // callers sort out 0xFFFF for optional entries beforehand.
    ret(c, pack + ld<u32>(c, pack + 12 + 4 * n));
}

SENTO_STAGE_REGISTER(effect_programs, "the effect programs", effect_programs_funcs);
