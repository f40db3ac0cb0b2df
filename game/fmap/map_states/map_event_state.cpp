// The event state: picks one of the overlay's four common events for the
// pending event, runs it with the cockpit screen open, and when it has
// ended restores the map's music and chooses what follows (a move, an
// event's own request, a talk, a menu, the item box state, the effect
// request state or walking); with it the screen-effect exit and the event
// restart states.
#include <iterator>

#include "game/dll_main_calls.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/glb_data.h"

namespace {
using W = CMMF_MainWork;

// Work flags.
constexpr u32 F_AREA_BGM = 0x1, F_WALK_BGM = 0x2, F_SAVED_BGM = 0x4, F_SENT = 0x800, F_SYS_MENU = 0x1000,
              F_SYS_MENU_WAIT = 0x2000, F_ITEM_BOX = 0x4000, F_NPC_INFO = 0x8000, F_OTHER_MAP = 0x10000,
              F_EFFECT = 0x80000, F_OBJECT = 0x100000, F_EXIT_SAME = 0x200000, F_EXIT_OTHER = 0x400000,
              F_MOVES = 0x700000, F_FACE = 0x800000 | 0x2000000, F_PLAIN = 0x1000000 | 0x4000000,
              F_SMALL_MAP = 0x80000000;
// Event-kind byte of the pending event record.
constexpr u8 K_TOUCH = 0x02, K_EXAMINE = 0x04, K_TALK = 0x08, K_SUBJECT = K_TOUCH | K_EXAMINE | K_TALK;
// Values of the work record's state field. Each state counts its own steps from zero, so a change
// of state goes together with a step reset; the one exception here is the restart state, which
// hands S_RESTART to ST_EVENT.
constexpr s16 ST_EXIT = 1, ST_WALK = 2, ST_TALK = 4, ST_SAVE_POINT = 5, ST_EVENT = 7, ST_EFFECT = 8, ST_ITEM_BOX = 9,
              ST_AREA_CHANGE = 10, ST_RESTART = 12, ST_SYS_MENU = 13;
// Steps of the event state. S_RESTART has to stay one above S_RUN, because the restart step goes
// back to running by subtracting one.
constexpr u16 S_START = 0, S_RUN = 1, S_RESTART = 2, S_REOPEN = 3;
// Column numbers in the common-event number table. The touch, examine and talk preparation
// routines all return 2, which is EV_SUBJECT.
constexpr s16 EV_PLAIN = 0, EV_FACE = 1, EV_SUBJECT = 2, EV_EFFECT = 3;
constexpr u32 EFFECT_MOVE = 11;
// Codes 0 to 6 have a word in the post-event table; end_event checks this bound before it reads
// one.
constexpr u32 POST_EVENT_CODES = 7;
// Must not reach ret, which would overwrite the result the jumped-to code has already given.
constexpr s32 JUMPED = -1;  // end_event handed over to a table word, which gave the result
constexpr u32 HIGH_AREA = 27;
// Table arguments for CMMF_FindTalkEntry: a negative one searches all six tables, and 5 searches
// table 5 and then falls back to table 0.
constexpr s32 TALK_ALL = -1, TALK_DUNGEON = 5, SUBJECT_SAVE_TALK = 12;
// The vehicle byte holds a kind in its low seven bits and the second mode in its top bit: 0x82 is
// kind 2 in the second mode.
constexpr u32 SHIP_SECOND_MODE = 0x80, SHIP_KIND = 0x7F;
constexpr s32 SHIP_SOUND = 3;
constexpr u32 VAR_SUBJECT = 0, VAR_SUBJECT_FLAG = 1, VAR_PARAM2 = 2, VAR_PARAM3 = 3, VAR_TALK_ARG = 7, VAR_MENU_ON = 18,
              VAR_MAP_BEFORE = 19, VAR_MOVE = 34, VAR_EXAMINE = 35, VAR_SYS_LOCK = 86, VAR_SYS_ARG = 87, ARR_SOUND = 92,
              ARR_KEEP = 102;

// What every helper of one call needs. It holds no state of its own: flags, variables and sounds
// are read and written through c each time, so a helper sees at once what an earlier one changed,
// and const methods may still write.
struct Ctx {
    EeCtx* c;
    const MapStateLayout& L;
    u32 self, work;

    s32 var(u32 n) const { return call<s32>(c, self, dll_main_calls.EvtGetHensu, n); }
    void set_var(u32 n, s32 v) const { call(c, self, dll_main_calls.EvtSetHensu, n, v); }
    s32 element(u32 n, u32 i) const { return call<s32>(c, self, dll_main_calls.EvtGetHairetsu, n, i); }
    void set_element(u32 n, u32 i, s32 v) const { call(c, self, dll_main_calls.EvtSetHairetsu, n, i, v); }
    u32 flags() const { return W::flags.get(c, work); }
    void set_flags(u32 v) const { W::flags.set(c, work, v); }
    // State and step are written together, since a leftover step would make the next state begin
    // in its middle.
    void to(s16 state) const { W::state.set(c, work, state), W::step.set(c, work, 0); }
    s32 word(const Off& row) const { return ld<s32>(c, L.at(c, row)); }
    void set_word(const Off& row, s32 v) const { st<s32>(c, L.at(c, row), v); }
    s32 map_kind() const { return word(L.CMMF_MapKind); }
    s32 stat(s32 sound) const { return call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)(u16)sound); }
    // Not the opposite of silent: status 3, or anything above 5, is neither playing nor silent.
    // Callers pick the test that leaves such a sound alone.
    bool playing(s32 sound) const {
        s32 s = stat(sound);
        return s == 1 || s == 2;
    }
    bool silent(s32 sound) const {
        s32 s = stat(sound);
        return s == 0 || s == 4 || s == 5;
    }
    void start_sound(s32 sound) const { call(c, self, addr_of::SNDDRV_StartSound, (u32)(u16)sound); }
    // The area number (or the map kind) FMAP_getMapAreaNo gives a map.
    u32 area_of(s32 map, bool kind) const {
        // One halfword slot receives the answer, and the kind argument decides which of the two
        // out pointers carries it while the other is 0. The slot is cleared first, so a call that
        // writes nothing reads as 0.
        GuestFrame f(c, 4);
        u32 out = f.addr(0);
        st<u16>(c, out, 0);
        call(c, self, L.at(c, L.FMAP_getMapAreaNo), map, kind ? 0u : out, 0u, kind ? out : 0u);
        return ld<u16>(c, out);
    }
};

// Runs once per event, at step S_START. It clears what the event will answer with, picks the
// common event from the pending kind bits or, failing those, from the work flags, and starts it.
// The first matching branch wins: touch, examine, talk, area exit, plain, face, effect.
void start_event(const Ctx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.work;
    u8 kind = W::event_bits.get(c, w);
    // The small map stays open only for an examined item box that is already opened.
    // CMMF_IsItemBoxClosed also answers 1 for an id without a box row, so examining anything else
    // closes the map.
    if (!(kind & K_EXAMINE) ||
        call<s32>(c, x.self, L.at(c, L.CMMF_IsItemBoxClosed), (s32)W::examine_id.get(c, w)) != 0) {
        call(c, x.self, L.at(c, L.CMMF_SmallMapClose), w);
        x.set_flags(x.flags() | F_SMALL_MAP);
    }
    // Cleared before the branches below set their own values, so that end_event reads only what
    // belongs to this event and not the answers of the previous one.
    GlbMapChangeReq.set(c, 0);
    x.set_var(VAR_MOVE, 0), x.set_var(VAR_EXAMINE, 0);
    GlbSoundKeep.set(c, 0);
    // -1 means that the event named no sound for the slot; restore_music and ship_music then fall
    // back to other music.
    x.set_element(ARR_SOUND, 0, -1), x.set_element(ARR_SOUND, 1, -1);
    x.set_var(VAR_MENU_ON, -1);

    // Call this only after the preparation routine, which is what sets F_OBJECT. The map number
    // kept here is the one end_event puts back if the event declines the move.
    auto keep_map_before_move = [&] {
        if (!(x.flags() & F_OBJECT)) return;
        x.set_word(L.CMMF_PrevMapNo, GlbMapNo.get(c));
        x.set_var(VAR_MOVE, 1);
    };
    // A copy from before the preparation routines run. They may add F_OBJECT, so later tests of
    // that flag read the flags afresh.
    u32 f = x.flags();
    if (kind & K_TOUCH) {
        W::common_event.set(c, w,
                            (s16)call<s32>(c, x.self, L.at(c, L.CMMF_EventPrepTouch), w, (s32)W::touch_id.get(c, w)));
        keep_map_before_move();
    } else if (kind & K_EXAMINE) {
        W::common_event.set(
            c, w, (s16)call<s32>(c, x.self, L.at(c, L.CMMF_EventPrepExamine), w, (s32)W::examine_id.get(c, w)));
        keep_map_before_move();
        // end_event looks for NPC information and item boxes only while this is still 1, so an
        // event that changes the variable skips both.
        x.set_var(VAR_EXAMINE, 1);
    } else if (kind & K_TALK) {
        W::common_event.set(c, w,
                            (s16)call<s32>(c, x.self, L.at(c, L.CMMF_EventPrepTalk), (s32)W::talk_partner.get(c, w)));
    } else if (f & (F_EXIT_SAME | F_EXIT_OTHER)) {
        // The move is assumed unless the event sets this back to 0. CMMF_SetNextLocation has
        // already written the destination for an area exit, which is why end_event may have to
        // restore the map number.
        x.set_var(VAR_MOVE, 1);
        x.set_var(VAR_SUBJECT, W::touch_id.get(c, w));
        x.set_var(VAR_SUBJECT_FLAG, 1);
        W::common_event.set(c, w, EV_SUBJECT);
    } else if (f & F_PLAIN) {
        W::common_event.set(c, w, EV_PLAIN);
        // Each event uses up one flag, the higher first: with 0x5000000 set, this event clears
        // 0x4000000 and leaves 0x1000000 for a later one.
        x.set_flags(f & ~(f & 0x4000000 ? 0x4000000u : 0x1000000u));
    } else if (f & F_FACE) {
        call(c, x.self, L.at(c, L.HFaceAnimInit));
        call(c, x.self, L.at(c, L.HFaceAnimRegistTask));
        call(c, x.self, L.at(c, L.EVPF_PachiStart));
        W::common_event.set(c, w, EV_FACE);
        // The same one-at-a-time rule as for the plain flags, but on freshly read flags, so that a
        // change made by the three calls above is not lost.
        x.set_flags(x.flags() & ~(f & 0x2000000 ? 0x2000000u : 0x800000u));
    } else if (f & F_EFFECT) {
        u32 req = L.at(c, L.CMMF_EffectReq);
        x.set_var(VAR_SUBJECT, CMMF_EffectReqF::ins_val.get(c, req));
        x.set_var(VAR_SUBJECT_FLAG, ld<s16>(c, L.at(c, L.CMMF_EffectMode)) == 1 ? 0 : 1);
        x.set_var(VAR_PARAM2, 4);
        // Only a request of kind 1 carries a destination number; -1 tells the event there is none.
        x.set_var(VAR_PARAM3, CMMF_EffectReqF::kind.get(c, req) == 1 ? (s32)CMMF_EffectReqF::dest_no.get(c, req) : -1);
        W::common_event.set(c, w, EV_EFFECT);
    }
    // Only a subject that cannot move the player keeps a return location. For an object,
    // CMMF_PrevMapNo was set above, and this call would write it and the map number again.
    if ((kind & K_SUBJECT) && !(x.flags() & F_OBJECT)) call(c, x.self, L.at(c, L.CMMF_KeepReturnLocation));
    call(c, x.self, L.at(c, L.CPT_RgstTask));
    // Two look-ups: the map kind selects a row address, then the common event selects a byte in
    // that row. Map kind 2 with EV_SUBJECT reads the word at offset 8 and then byte 2 of that row.
    u32 row = ld<u32>(c, L.at(c, L.CMMF_CommonEventNoTable) + 4 * (u32)x.map_kind());
    u8 number = ld<u8>(c, row + (u32)(s32)W::common_event.get(c, w));
    call(c, x.self, dll_main_calls.EVTHI_StartEvent, L.at(c, L.CMMF_CommonEventData), (u32)number);
    W::step.set(c, w, S_RUN);
}

// After a plain event: the event's own sounds for the two slots, else the
// area's music unless something still plays in slot 0.
void restore_music(const Ctx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    auto area_bgm = [&] {
        x.set_word(L.CMMF_AreaBgmNo, call<s32>(c, x.self, L.at(c, L.CMMF_GetAreaBgm), x.map_kind(), 0));
    };
    // A one-time request to leave the sounds as they are: the area music number is still brought
    // up to date for later use, but nothing is started.
    if (GlbSoundKeep.get(c) != 0) {
        area_bgm();
        GlbSoundKeep.set(c, 0);
    } else {
        s32 local[2] = {ld<s32>(c, L.at(c, L.CMMF_DefaultSlotSound)), ld<s32>(c, L.at(c, L.CMMF_DefaultSlotSound) + 4)};
        area_bgm();
        for (u32 i = 0; i < 2; i++) {
            // A non-zero keep element protects its slot from both the event's sound and the
            // fallback below.
            if (x.element(ARR_KEEP, i) != 0) continue;
            local[i] = x.element(ARR_SOUND, i);
            // A sound that is not silent is left running rather than started again from its
            // beginning.
            if (local[i] == -1 || !x.silent(local[i])) continue;
            GlbMapSound.set(c, i, local[i]);
            x.start_sound(local[i]);
        }
        // With no sound of the event's own in slot 0, saved music comes first, then flagged area
        // music; both start even if slot 0 is still sounding. Without either flag, a sound still
        // running in slot 0 stays: status 1 there starts nothing, while status 0 starts the area
        // music.
        if (local[0] < 0 && x.element(ARR_KEEP, 0) == 0) {
            s32 now = GlbMapSound.get(c, 0);
            s32 music = -1;
            bool start = true;
            if (x.flags() & F_SAVED_BGM)
                music = x.word(L.CMMF_SavedBgmNo);
            else if (x.flags() & F_AREA_BGM)
                music = x.word(L.CMMF_AreaBgmNo);
            else if (now >= 0 && !x.silent(now))
                start = false;
            else
                music = x.word(L.CMMF_AreaBgmNo);
            if (start) {
                GlbMapSound.set(c, 0, music);
                x.start_sound(music);
            }
        }
    }
    // Both requests last for one event only, whichever branch was taken.
    x.set_flags(x.flags() & ~(F_AREA_BGM | F_SAVED_BGM));
}

// Wakes the field task before handing over to walking. As in the other helpers here, 0 tells the
// caller that this state is finished, and 1 that it is to be called again.
s32 walk(const Ctx& x) {
    call(x.c, x.self, x.L.at(x.c, x.L.FMAP_TaskWakeup));
    x.to(ST_WALK);
    return 0;
}

s32 resume(const Ctx& x) {
    EeCtx* c = x.c;
    // On an answer of 1 no state is written here and the field task is not woken; walking is
    // entered only on other answers.
    if (call<s32>(c, x.self, x.L.at(c, x.L.CMMF_WalkButtonChk), x.work) == 1) {
        if (W::common_event.get(c, x.work) == EV_FACE) call(c, x.self, addr_of::SWEF_BlurMake, 3, 1);
        return 0;
    }
    return walk(x);
}

s32 exit_with(const Ctx& x, s16 reason) {
    W::exit_reason.set(x.c, x.work, reason);
    x.to(ST_EXIT);
    return 0;
}

// Chooses between an area change inside the running field and leaving through the exit state.
// GlbMapNo must already hold the destination, CMMF_PrevMapNo the map being left, and dest_kind the
// destination's kind.
s32 map_change(const Ctx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.work;
    u16 map = GlbMapNo.get(c);
    x.set_var(VAR_MAP_BEFORE, map);
    call(c, x.self, L.at(c, L.CMMF_MarkAreaExit), w + W::event_rec);
    s32 now = (s32)x.area_of(map, false);
    s32 prev_map = x.word(L.CMMF_PrevMapNo);
    // An area number read from a halfword cannot be negative, so -1 never equals the new area, and
    // an unknown previous map does not count as the same area.
    s32 before = prev_map < 0 ? -1 : (s32)x.area_of(prev_map, false);
    if (now >= (s32)HIGH_AREA) x.set_word(L.CMMF_HighAreaMapNo, GlbMapNo.get(c));
    s16 kind = W::dest_kind.get(c, w);
    // Both the kind and the area must match. Going from area 5 to area 5 within one map kind is an
    // area change; going from 5 to 6 exits with reason 8, 9 or 10 for destination kind 0, 1 or any
    // other.
    if (kind == x.map_kind() && before == now) return x.to(ST_AREA_CHANGE), 0;
    // An open request of kind 3 takes the area-change state even though kind or area differs, and
    // F_OTHER_MAP marks that case.
    if (GlbMapChangeKind.get(c) == 3 && GlbMapChangeReq.get(c) != 0) {
        x.set_flags(x.flags() | F_OTHER_MAP);
        return x.to(ST_AREA_CHANGE), 0;
    }
    W::exit_reason.set(c, w, kind == 0 ? 8 : kind == 1 ? 9 : 10);
    if (!(x.flags() & F_OBJECT)) call(c, x.self, L.at(c, L.lf_remove));
    x.to(ST_EXIT);
    return 0;
}

// Post-event continuations.
s32 new_map_kind(const Ctx& x) {
    // Kinds 0 and 1 are kept and all others become 2, so 5 gives 2. This has to be stored before
    // map_change, which reads dest_kind to choose its way out.
    u32 kind = x.area_of(GlbMapNo.get(x.c), true);
    W::dest_kind.set(x.c, x.work, (s16)(kind <= 1 ? kind : 2));
    return map_change(x);
}

s32 talk_again(const Ctx& x) {
    EeCtx* c = x.c;
    u32 w = x.work;
    s32 id = W::examine_id.get(c, w);
    s32 table = TALK_ALL;
    // Id 12 is searched in one table picked by the event. A row in table 4 gives kind 4, because
    // 12 is below 2700; a row in table 0 gives kind 0. Other ids search all six tables.
    if (id == SUBJECT_SAVE_TALK) table = x.var(VAR_TALK_ARG) != 0 ? 0 : 4;
    // The out arguments are addresses inside the work record, so a found row's values are in place
    // for the next state without copying. They stay unchanged if nothing is found.
    if (call<s32>(c, x.self, x.L.at(c, x.L.CMMF_FindTalkEntry), id, w + W::param_kind.off, w + W::param_index.off,
                  w + W::param_value.off, w + W::turn_mode.off, table) == 1) {
        W::talk_id.set(c, w, (u16)id);
        x.to(x.var(VAR_SUBJECT) < 0 ? ST_SAVE_POINT : ST_TALK);
        return 0;
    }
    return resume(x);
}

// The order must match the labels array in end_event, which turns an array index straight into one
// of these values.
enum class Post { Battle, Exit11, Exit12, Exit13, NewKind, TalkAgain };

s32 continue_post(const Ctx& x, Post p) {
    switch (p) {
    case Post::Battle: return exit_with(x, 7);
    case Post::Exit11: return exit_with(x, 11);
    case Post::Exit12: return exit_with(x, 12);
    case Post::Exit13: return exit_with(x, 13);
    case Post::NewKind: return new_map_kind(x);
    case Post::TalkAgain: return talk_again(x);
    }
    return 0;
}

// The ship's music after an examine: the ship kind's own, or the second
// mode's, unless it already plays; Started when the walk state is to
// start it.
enum class Ship { NotStarted, Started };
Ship ship_music(const Ctx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u8 vehicle = GlbVehicle.get(c);
    // Applies only with a non-zero ship kind on map number 0, and only if neither keep setting
    // protects the current music.
    if (!(vehicle & SHIP_KIND) || GlbMapNo.get(c) != 0 || GlbSoundKeep.get(c) != 0 || x.element(ARR_KEEP, 0) != 0)
        return Ship::NotStarted;
    // now is the sound wanted and old the one to stop. In the second mode sound 3 is wanted, and
    // old is the first non-negative of the event's slot 0 sound, the map's slot 0 sound and the
    // stop number: -1, then 20, stops 20.
    s32 now, old;
    if (!(vehicle & SHIP_SECOND_MODE)) {
        now = x.element(ARR_SOUND, 0);
        if (now < 0) now = x.word(L.CMMF_ShipBgmNo);
        old = SHIP_SOUND;
    } else {
        now = SHIP_SOUND;
        old = x.element(ARR_SOUND, 0);
        if (old < 0) old = GlbMapSound.get(c, 0);
        if (old < 0) old = x.word(L.CMMF_ShipStopBgmNo);
    }
    if (now >= 0 && x.playing(now)) return Ship::NotStarted;
    if (old >= 0 && x.playing(old)) call(c, x.self, addr_of::SNDDRV_StopSound, (u32)(u16)old);
    // Recorded even if the sound cannot start yet. Nothing is started here: F_WALK_BGM and the
    // Started answer pass that on to the walk state.
    x.set_word(L.CMMF_WalkBgmNo, now);
    if (now < 0 || !x.silent(now)) return Ship::NotStarted;
    GlbMapSound.set(c, 0, now);
    x.set_flags(x.flags() | F_WALK_BGM);
    return Ship::Started;
}

// Runs when the event's main routine reports the end, and tests the possible follow-ups in a fixed
// order: a move, the event's own request, a missing field task, the menu, the effect, a talk, an
// examine. Each one taken returns, so a later test may rely on the earlier ones having failed.
s32 end_event(const Ctx& x) {
    EeCtx* c = x.c;
    const MapStateLayout& L = x.L;
    u32 w = x.work;
    call(c, x.self, L.at(c, L.CPT_DelTask));
    if (W::common_event.get(c, w) == EV_PLAIN) restore_music(x);

    if (x.flags() & F_MOVES) {
        if (x.var(VAR_MOVE) == 0) {
            // The event declined the move: the map number goes back.
            x.set_flags(x.flags() & ~F_MOVES);
            s32 prev = x.word(L.CMMF_PrevMapNo);
            // A negative number means no previous map was kept, and the current one then stands.
            if (prev >= 0) GlbMapNo.set(c, (u16)prev);
            W::event_bits.set(c, w, 0);
            return resume(x);
        }
        // A request made by the event takes precedence over the move and is handled further down.
        if (GlbMapChangeReq.get(c) == 0) {
            if (x.flags() & F_OBJECT) {
                // The order matters: the door call is given the location in the work record,
                // CMMF_SetNextLocation then copies the event record's destination into the map
                // globals, and map_change compares those. An area exit did this copy before the
                // event began.
                call(c, x.self, L.at(c, L.FMAP_IventOpenDoor), (s32)W::touch_id.get(c, w), w + W::location);
                call(c, x.self, L.at(c, L.CMMF_SetNextLocation), w + W::event_rec);
                call(c, x.self, L.at(c, L.screen_effect_start), EFFECT_MOVE);
            }
            return map_change(x);
        }
    }
    x.set_flags(x.flags() & ~F_EXIT_OTHER);

    if (GlbMapChangeReq.get(c) != 0) {
        W::event_bits.set(c, w, 0);
        u32 code = GlbMapChangeKind.get(c);
        if (code >= POST_EVENT_CODES) return 1;
        // The table holds code addresses. A word equal to a known label runs its continuation
        // here; any other is jumped to.
        u32 to = jump_word(c, L.at(c, L.CMMF_PostEventTable), code);
        const Off* labels[] = {&L.CMMF_StateEvent_exit_battle, &L.CMMF_StateEvent_exit_11,
                               &L.CMMF_StateEvent_exit_12,     &L.CMMF_StateEvent_exit_13,
                               &L.CMMF_StateEvent_new_kind,    &L.CMMF_StateEvent_talk_again};
        for (u32 i = 0; i < std::size(labels); i++)
            if (to == L.label(c, *labels[i])) return continue_post(x, (Post)i);
        // A word of no continuation here: the code there runs on with the
        // work record in a0 and gives the result itself.
        c->r[R_A0].d[0] = sext32(w);
        jump(c, to);
        return JUMPED;
    }

    // Nothing below is tried without a field task; reopen waits for the task and then ends in
    // walking.
    if (call<s32>(c, x.self, L.at(c, L.FMAP_TaskStatusChk)) == 0) {
        call(c, x.self, addr_of::SWEF_SetLFilterForBattle, 0);
        W::step.set(c, w, S_REOPEN);
        return 1;
    }
    s16 ev = W::common_event.get(c, w);
    if (ev == EV_FACE && (x.flags() & F_SYS_MENU)) return x.to(ST_SYS_MENU), 0;
    if (x.flags() & F_EFFECT) return x.to(ST_EFFECT), 0;

    u8 kind = W::event_bits.get(c, w);
    if (kind & K_TALK) {
        s32 id = W::talk_partner.get(c, w);
        if (GlbCollisionOff.get(c) == 0 && x.map_kind() == 2 &&
            call<s32>(c, x.self, L.at(c, L.CMMF_FindTalkEntry), id, w + W::param_kind.off, w + W::param_index.off,
                      w + W::param_value.off, w + W::turn_mode.off, TALK_DUNGEON) == 1) {
            W::talk_id.set(c, w, (u16)id);
            return x.to(ST_TALK), 0;
        }
        // The look-up writes the row's third value to param_kind, its first to param_index and its
        // second to param_value. These are the fields a talk row uses, so the menu is searched
        // only after the talk search has failed.
        if (x.var(VAR_SYS_LOCK) == 0 && call<s32>(c, x.self, L.at(c, L.CMMF_FindSysMenuEntry), id, w + W::param_kind.off,
                                                  w + W::param_index.off, w + W::param_value.off) == 1)
            return x.to(ST_SYS_MENU), 0;
    }
    if (x.var(VAR_EXAMINE) != 1 || !(kind & K_EXAMINE)) return resume(x);
    s32 id = W::examine_id.get(c, w);
    u32 info = call<u32>(c, x.self, L.at(c, L.CMMF_FindNpcInfo), id);
    W::npc_info.set(c, w, info);
    if (info != 0) {
        x.set_flags(x.flags() | F_NPC_INFO);
        return x.to(ST_ITEM_BOX), 0;
    }
    u32 box = call<u32>(c, x.self, L.at(c, L.CMMF_DoEvent_CheckItemBox), id);
    W::item_box.set(c, w, box);
    // The row test is needed as well, because CMMF_IsItemBoxClosed answers 1 for an id that has no
    // row.
    if (box != 0 && call<s32>(c, x.self, L.at(c, L.CMMF_IsItemBoxClosed), id) == 1) {
        x.set_flags(x.flags() | F_ITEM_BOX);
        return x.to(ST_ITEM_BOX), 0;
    }
    return ship_music(x) == Ship::Started ? walk(x) : resume(x);
}

// An event that ended without a field task: once the field task is open
// again, the game-system menu behind the event gets its answer.
s32 reopen(const Ctx& x) {
    EeCtx* c = x.c;
    // An answer of 1 means the task is still opening, so the step is kept and the call is
    // repeated.
    if (call<s32>(c, x.self, x.L.at(c, x.L.FMAP_TaskOpen)) == 1) return 1;
    if (W::common_event.get(c, x.work) == EV_PLAIN && (x.flags() & F_SYS_MENU)) {
        // The first pass sends 1 and sets F_SENT. Later passes send the event's variable: 3 sends
        // 3 and keeps the exchange open, while 0 clears both menu flags, sends 0 and ends it.
        s32 answer = 1;
        if (x.flags() & F_SENT) {
            answer = x.var(VAR_SYS_ARG);
            if (answer == 0) x.set_flags(x.flags() & ~(F_SENT | F_SYS_MENU));
        }
        call(c, x.self, x.L.at(c, x.L.MNMF_GSysMenuMainSend), answer);
        if (answer != 0) x.set_flags(x.flags() | F_SENT);
    }
    x.set_flags(x.flags() & ~F_SYS_MENU_WAIT);
    x.to(ST_WALK);
    return 0;
}

void CMMF_StateEvent_body(EeCtx* c, const MapStateLayout& L) {
    Ctx x{c, L, L.at(c, L.CMMF_StateEvent), arg(c, 0)};
    u32 w = x.work;
    s16 step = (s16)W::step.get(c, w);
    if (step == S_START) {
        // The event's main routine runs in the same call as the start, so no call is lost between
        // them.
        start_event(x);
        step = S_RUN;
    }
    if (step == S_RUN) {
        s32 r = call<s32>(c, x.self, dll_main_calls.EVTHI_EventMain);
        if (r == 2) {
            // The event has not ended, so end_event is skipped. CMMF_StateEventRestart brings this
            // state back at S_RESTART, which also avoids a second start_event and its clearing of
            // the variables.
            x.to(ST_RESTART);
            return ret(c, 0);
        }
        if (r != 1) return ret(c, 1);
        s32 done = end_event(x);
        if (done != JUMPED) ret(c, done);
        return;
    }
    if (step == S_RESTART) {
        call(c, x.self, dll_main_calls.EVTHI_RestartEvent, L.at(c, L.CMMF_RestartEventData),
             (u32)(u8)W::common_event.get(c, w));
        // Back to S_RUN; the restarted event first runs on the next call.
        W::step.set(c, w, (u16)(step - 1));
        return ret(c, 1);
    }
    if (step == S_REOPEN) return ret(c, reopen(x));
    ret(c, 1);
}

// A post-event continuation entered from the post-event table with the
// work record in a0.
template <Post P>
void CMMF_StateEvent_post_body(EeCtx* c, const MapStateLayout& L) {
    // Uses the address of CMMF_StateEvent as self, so the calls go out just as they do when
    // end_event runs the continuation.
    Ctx x{c, L, L.at(c, L.CMMF_StateEvent), arg(c, 0)};
    ret(c, continue_post(x, P));
}

void CMMF_StateEffectExit_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateEffectExit);
    u32 w = arg(c, 0);
    // Waits, returning 1, until the query for the move effect answers 0; only then is the field
    // display turned off and the exit state set.
    if (W::step.get(c, w) != 0 || call<s32>(c, self, L.at(c, L.SeffRows::query), EFFECT_MOVE) != 0) return ret(c, 1);
    call(c, self, L.at(c, L.FMAP_TaskDispOff));
    call(c, self, L.at(c, L.lf_remove));
    W::step.set(c, w, 0);
    W::state.set(c, w, ST_EXIT);
    ret(c, 0);
}

void CMMF_StateEventRestart_body(EeCtx* c, const MapStateLayout&) {
    u32 w = arg(c, 0);
    if (W::step.get(c, w) != 0) return ret(c, 1);
    // Written directly instead of through a reset to 0, because step 0 would start the event anew
    // rather than restart it.
    W::step.set(c, w, S_RESTART);
    W::state.set(c, w, ST_EVENT);
    ret(c, 0);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_event_state_funcs[] = {
    {&L.CMMF_StateEvent, SIZE_UNKNOWN, layout_entry<L, CMMF_StateEvent_body>},
    {&L.CMMF_StateEvent_exit_battle, 0, layout_entry<L, CMMF_StateEvent_post_body<Post::Battle>>},
    {&L.CMMF_StateEvent_exit_11, 0, layout_entry<L, CMMF_StateEvent_post_body<Post::Exit11>>},
    {&L.CMMF_StateEvent_exit_12, 0, layout_entry<L, CMMF_StateEvent_post_body<Post::Exit12>>},
    {&L.CMMF_StateEvent_exit_13, 0, layout_entry<L, CMMF_StateEvent_post_body<Post::Exit13>>},
    {&L.CMMF_StateEvent_new_kind, 0, layout_entry<L, CMMF_StateEvent_post_body<Post::NewKind>>},
    {&L.CMMF_StateEvent_talk_again, 0, layout_entry<L, CMMF_StateEvent_post_body<Post::TalkAgain>>},
    {&L.CMMF_StateEffectExit, SIZE_UNKNOWN, layout_entry<L, CMMF_StateEffectExit_body>},
    {&L.CMMF_StateEventRestart, SIZE_UNKNOWN, layout_entry<L, CMMF_StateEventRestart_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_event_state, "the event state", map_event_state_funcs);
