// The field map's event triggers: the time limit, talking to and touching
// placed characters, and the triggers of the collision data under the
// player (area events, doors, gimmicks and prefetch regions). What fires is
// left in the event request block of the field task's work for the map's
// state machine to take.
#include <algorithm>

#include "game/dll_main_calls.h"
#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"

namespace {
using W = FMAP_TaskWork;
using PW = FMAP_PlayerWork;
using AD = FMAP_AreaDir;

// These bits can be set together in one request. While the request is not 0, FMAP_IventTriggerChk
// returns at once, so it must be cleared before another trigger can fire.
constexpr u8 REQ_DOOR = 0x01, REQ_EVENT = 0x02, REQ_TALK = 0x04, REQ_ATARI = 0x08;
constexpr u8 MODE_HOLD = 0x10;
constexpr u32 PAD_TALK = 0x40;
constexpr u16 GIMMICK_DOORS_OFF = 0x40;
constexpr u8 KIND_EVENT = 4, KIND_DOOR = 8, KIND_SAKIYOMI = 16, KIND_GIMMICK = 32;
constexpr s16 TIME_UP_EVENT = 4749, ELEVATOR_A = 3450, ELEVATOR_B = 3451;
constexpr s32 FILE_BASE = 17355, MAP_COUNT = 785;
// The marker lies below -PI, outside the range of a heading kept within half a turn either way.
// TRIGGER_STEP is how far above or below the player a polygon's floor may lie.
constexpr float NO_HEADING = -4.0f, TRIGGER_STEP = 2.0f;
constexpr double PI = 3.141592653589793, PI_3 = 1.0471975511965976, PI_2 = 1.5707963267948966,
                 TWO_PI = 6.283185307179586;
// Records of kinds 0 to 2 are long and those of kind 3 are short, so a walk over them has to read
// the kind before it can step on.
constexpr u32 NPC_LONG = 172, NPC_SHORT = 8;

bool cond_holds(EeCtx* c, const FieldLayout& L, u32 self, u32 cond) {
    return call<s32>(c, self, L.at(c, L.FMAP_ChkEventCond), cond) != 0;
}

// A table of the area chunk that follows the entrance records: its first
// entry and how many of its entries lie wholly inside the chunk.
struct AreaTable {
    u32 first;
    s32 count;
};
// The door table (which = 0) or the prefetch table (which = 1).
AreaTable area_table(EeCtx* c, u32 a, int which) {
    // The sums are done in 64 bits because damaged sizes or counts could overflow 32 bits and slip
    // past the length check below.
    s64 w = AD::cellsX.get(c, a), h = AD::cellsZ.get(c, a);
    // The grid holds 2 bytes per cell from offset 168, and the entrance records start at the next
    // multiple of 4. A 3 by 3 grid ends at 186, so they start at 188; the doors follow after 32
    // bytes for each entrance.
    s64 e = ((s64)a + 171 + 2 * w * h) & ~(s64)3;
    s64 d = (e + 32 * (s64)AD::iriguchiCount.get(c, a) + 3) & ~(s64)3;
    s64 n = AD::doorCount.get(c, a), size = FMAP_DoorEntry::SIZE, start = d;
    if (which == 1) {
        // Here n still holds the door count and carries the start past the 36-byte door entries.
        // The next line replaces it with the prefetch count, so the two must stay in this order.
        start = (d + 36 * n + 3) & ~(s64)3;
        n = AD::sakiyomiCount.get(c, a), size = FMAP_SakiyomiEntry::SIZE;
    }
    // Only entries within the chunk's length are read: a grid or a count
    // of damaged data must not carry the reads into the chunks after it.
    s64 off = start - (s64)a, len = AD::length.get(c, a);
    // Counts whole entries up to the end of the chunk: with 100 bytes left, two doors of 36 bytes
    // fit. A negative count in the data ends up as 0.
    s64 fit = (off < 0 || off > len) ? 0 : (len - off) / size;
    return {(u32)start, (s32)std::max<s64>(0, std::min(n, fit))};
}

// Hands the prefetch entries of a key to the prefetch.
void regist_sakiyomi(EeCtx* c, const FieldLayout& L, u32 self, u32 a, s16 key) {
    AreaTable t = area_table(c, a, 1);
    // Several entries may share a key, so the loop goes on after a match and hands over every file
    // listed for it.
    for (s32 i = 0; i < t.count; i++) {
        u32 e = t.first + FMAP_SakiyomiEntry::SIZE * (u32)i;
        if (FMAP_SakiyomiEntry::key.get(c, e) != key) continue;
        s16 file = (s16)(FMAP_SakiyomiEntry::file.get(c, e) + FILE_BASE);
        call(c, self, L.at(c, L.FMAP_sakiyomiRegist), (u32)(s32)file, 2u);
        preempt(c);
    }
}

// What the player stands on: the last door, prefetch key and gimmick in
// walk order, and the area event (the highest floor, the first of equal
// heights, or with `highest` false the last in walk order).
struct Under {
    s16 door = -1, key = -1, gimmick = -1, event = -1;
};
// Both callers record or compare what this finds. Blocks are sifted by condition and bounding box
// first, then polygons by their box, and what is left goes to the exact test.
Under search_triggers(EeCtx* c, const FieldLayout& L, u32 self, u32 a, bool highest) {
    u32 pw = fmap_player_work(c, L), pos = PW::pos.at(pw);
    float x = PW::pos.get(c, pw, 0), y = PW::pos.get(c, pw, 1), z = PW::pos.get(c, pw, 2);
    // The polygon boxes are compared with the position as 16-bit whole numbers, a cheap test
    // before FMAP_chkInPoly is called.
    s16 px = (s16)fpu_cvt_w(x), pz = (s16)fpu_cvt_w(z);
    Under u;
    // The start value is far below ordinary floor heights, so the first event polygon found
    // replaces it.
    float best = -9999999.0f;
    using B = FMAP_AtariBlock;
    using T = FMAP_AtariPoly;
    for (u32 ref = AD::atariList.get(c, a); ref != 0; ref = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), ref)) {
        u32 b = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
        preempt(c);
        // A block whose condition fails takes no part, so its doors and events cannot be found.
        if (!cond_holds(c, L, self, b + 16)) continue;
        float x0 = B::x0.get(c, b), z0 = B::z0.get(c, b);
        if (!(x0 <= x && x <= fpu_add(x0, B::xExt.get(c, b)) && z0 <= z && z <= fpu_add(z0, B::zExt.get(c, b)) &&
              B::bottom.get(c, b) <= y && y <= B::top.get(c, b)))
            continue;
        u32 n = B::polyCount.get(c, b);
        for (u32 k = 0; k < n; k++) {
            u32 t = b + B::polys + T::SIZE * k;
            if (!(T::minX.get(c, t) <= px && px <= T::maxX.get(c, t) && T::minZ.get(c, t) <= pz &&
                  pz <= T::maxZ.get(c, t)))
                continue;
            if (call<s32>(c, self, L.at(c, L.FMAP_chkInPoly), pos, t) != 1) continue;
            float ht = call<float>(c, self, L.at(c, L.FMAP_getPolyHeight), pos, t);
            double d = dp_widen(fpu_sub(ht, y));
            // Floors more than 2 units above or below the player are ignored, which keeps triggers
            // on another storey from firing.
            if (!(-TRIGGER_STEP <= d && d <= TRIGGER_STEP)) continue;
            s16 id = (s16)T::attr.get(c, t);
            switch (T::kind.get(c, t)) {
            case KIND_DOOR: u.door = id; break;
            case KIND_SAKIYOMI: u.key = id; break;
            case KIND_GIMMICK: u.gimmick = id; break;
            case KIND_EVENT:
                if (!highest) {
                    u.event = id;
                } else if (ht > best) {
                    u.event = id, best = ht;
                }
                break;
            default: break;
            }
            preempt(c);
        }
    }
    return u;
}

// The player's own NPC record and its body radius (0.0 without one).
struct Own {
    u32 rec;
    float radius;
};
// The player's record sits in the same list as the other characters. The callers need it to leave
// it out of their search and to add its radius to the other side's.
Own own_record(EeCtx* c, const FieldLayout& L, u32 self, u32 a) {
    const FieldCallees& K = field_callees(c, L);
    s16 key = PW::objId.get(c, fmap_player_work(c, L));
    u32 o = call<u32>(c, self, K.npc->at(c, K.npc->FMAP_SerchChunkID), AD::npcList.get(c, a), (u32)-1,
                      (u32)(s32)key, (u32)-1, (u32)-1);
    return {o, o ? FMAP_NpcRec::bodyRadius.get(c, o) : 0.0f};
}

// Every NPC record of the chunks whose condition holds, in walk order.
template <class Visit>
void walk_npcs(EeCtx* c, const FieldLayout& L, u32 self, u32 a, Visit visit) {
    for (u32 ref = AD::npcList.get(c, a); ref != 0; ref = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), ref)) {
        u32 ch = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
        preempt(c);
        // The condition of a chunk covers all its records. The visitors test each record's own
        // condition as well.
        if (!cond_holds(c, L, self, ch + 16)) continue;
        s32 n = FMAP_NpcChunk::count.get(c, ch);
        u32 r = ch + FMAP_NpcChunk::records;
        for (s32 i = 0; i < n; i++) {
            u16 kind = FMAP_NpcRec::kind.get(c, r);
            // The size of a record of an unknown kind is not known, so the rest of the chunk
            // cannot be stepped through and is given up.
            if (kind > 3) break;
            if (kind < 3) visit(r, kind);
            r += kind < 3 ? NPC_LONG : NPC_SHORT;
            preempt(c);
        }
    }
}

// One base vector of the talk sector turned about the vertical axis.
void turn_talk_vector(EeCtx* c, u32 self, float angle, u32 vec, float out[2]) {
    // The frame holds a 64-byte matrix followed by a 16-byte vector. Both sit on 16-byte
    // boundaries, as the VU0 library's quadword loads and stores need.
    GuestFrame f(c, 80, 16);
    u32 m = f.addr(0), v = f.addr(64);
    call(c, self, dll_main_calls.sceVu0UnitMatrix, m);
    call(c, self, dll_main_calls.sceVu0RotMatrixY, m, m, angle);
    call(c, self, dll_main_calls.sceVu0ApplyMatrix, v, m, vec);
    // Only x and z are kept, because the talk sector is tested on the flat ground plane.
    out[0] = ld<float>(c, v), out[1] = ld<float>(c, v + 8);
}
}  // namespace

// (): empties the event request block and records what the player stands on.
void FMAP_initEventArea_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_initEventArea);
    u32 w = fmap_task_work(c, L);
    fmap_clear_event_request(c, w);
    if (W::areaHandle.get(c, w) == 0) return;
    u32 a = fmap_area_dir(c, L, self, w);
    // What the player already stands on when the area starts is recorded below as known, so that
    // arriving on an event or a door does not set it off at once. It fires after the player has
    // left it and come back.
    Under u = search_triggers(c, L, self, a, false);
    W::areaEventUnder.set(c, w, u.event);
    u32 pw = fmap_player_work(c, L);
    const FieldCallees& K = field_callees(c, L);
    s16 entrance = PW::entranceNo.get(c, pw);
    if (u.gimmick != -1) {
        W::gimmickUnder.set(c, w, u.gimmick);
        W::gimmickHeading.set(c, w, PW::rot.get(c, pw, 1));
    } else if (call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (u32)(s32)entrance) == 2) {
        W::gimmickUnder.set(c, w, entrance);
        W::gimmickHeading.set(c, w, PW::rot.get(c, pw, 1));
    } else {
        W::gimmickUnder.set(c, w, -1);
        W::gimmickHeading.set(c, w, NO_HEADING);
    }
    W::doorUnder.set(c, w, u.door);
    // No contact has been reported in this area yet, so a character touched on arrival counts as
    // new.
    W::contactsReported.set(c, w, 0, -1);
    W::contactsReported.set(c, w, 1, -1);
}

// (paused): the frame's checks: time limit, talk, contact, triggers.
void FMAP_IventTriggerChk_body(EeCtx* c, const FieldLayout& L) {
    s16 paused = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_IventTriggerChk);
    u32 w = fmap_task_work(c, L);
    // With no area loaded, a hold in force or a request still waiting, nothing is checked, and the
    // time limit stands still as well.
    if (W::areaHandle.get(c, w) == 0 || (W::mode.get(c, w) & MODE_HOLD) || W::iventReq.get(c, w) != 0) return;
    s16 t = W::timeLimit.get(c, w);
    if (t >= 0 && paused != 1) {
        // A negative limit means there is none. A limit of 3 is counted down by three calls and
        // fires on the fourth. Only a paused value of 1 stops the clock.
        if (t == 0) {
            W::iventReq.set(c, w, REQ_EVENT);
            W::iventNo.set(c, w, TIME_UP_EVENT);
            return;
        }
        W::timeLimit.set(c, w, (s16)(t - 1));
    }
    // Both checks run before either result is tested, so the record of contacts is kept up even in
    // a frame where the talk succeeds, and one request can carry both bits.
    s32 talk = call<s32>(c, self, L.at(c, L.FMAP_IventTalkChk));
    s32 contact = call<s32>(c, self, L.at(c, L.FMAP_IventAtariChk));
    if (talk != 0 || contact != 0) return;

    const FieldCallees& K = field_callees(c, L);
    u32 a = fmap_area_dir(c, L, self, w);
    Under u = search_triggers(c, L, self, a, true);
    // Standing on no event clears the record, which is what lets the same event fire again on the
    // next visit.
    if (u.event == -1) {
        W::areaEventUnder.set(c, w, -1);
    } else if (u.event != W::areaEventUnder.get(c, w)) {
        // Recorded before the request is made, so an event fires once on entering and not in each
        // frame the player stays on it.
        W::areaEventUnder.set(c, w, u.event);
        // Numbers that FMAP_ChkID answers with 13 are passed on as a contact with that character;
        // the others are passed on as events.
        if (call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (u32)(s32)u.event) == 13) {
            W::iventReq.set(c, w, REQ_ATARI);
            W::contactNpc.set(c, w, u.event);
        } else {
            W::iventReq.set(c, w, REQ_EVENT);
            W::iventNo.set(c, w, u.event);
        }
        return;
    }

    u32 pw = fmap_player_work(c, L);
    s16 g = u.gimmick;
    if (g == -1) {
        // A heading stored by FMAP_initEventArea keeps the recorded gimmick in place even while
        // nothing is underfoot; with the marker stored, stepping off forgets it.
        if (W::gimmickHeading.get(c, w) == NO_HEADING) W::gimmickUnder.set(c, w, -1);
    } else if (g == ELEVATOR_A || g == ELEVATOR_B) {
        // An elevator starts once, when the player steps onto it. Its move is set up here without
        // a request, and the hold bit at the end keeps later calls from checking triggers until it
        // is cleared.
        if (W::gimmickUnder.get(c, w) != g) {
            u32 npc = call<u32>(c, self, K.npc->at(c, K.npc->FMAP_getNpcData), (u32)-1, (u32)-1, 1u);
            call(c, self, K.npc->at(c, K.npc->FMAP_setNpcMoveAUTO), npc);
            W::gimmickUnder.set(c, w, g);
            W::gimmickHeading.set(c, w, NO_HEADING);
            call(c, self, L.at(c, L.FMAP_sakiyomiAreaObj), (u32)(s32)g);
            call(c, self, K.npc->at(c, K.npc->FMAP_setIdoScript), (u32)(s32)g, 1u);
            W::mode.set(c, w, (u8)(W::mode.get(c, w) | MODE_HOLD));
        }
    } else if (call<s32>(c, self, L.at(c, L.FMAP_getDoorChunk), (u32)(s32)g, w + W::doorInfo) != 0) {
        // A gimmick door with a placement record opens only when the player
        // faces outside it by more than half a turn.
        u32 p = call<u32>(c, self, K.npc->at(c, K.npc->FMAP_SerchModelID), AD::npcList.get(c, a), (u32)(s32)g,
                          (u32)-1);
        bool facing = false;
        if (p != 0) {
            double d = dp_widen(
                call<float>(c, self, K.npc->at(c, K.npc->FMAP_AngleDiff), PW::rot.get(c, pw, 1), ld<float>(c, p + 20)));
            facing = d >= -PI && d <= PI;
        }
        // Without a placement record facing stays false, so such a gimmick goes ahead whichever
        // way the player looks.
        if (!facing) {
            u32 flags = L.pair(c, L.FMAP_gimmickFlags_hi, L.FMAP_gimmickFlags_lo);
            // This return also skips the door and prefetch checks below, so an already recorded
            // gimmick keeps them from running while it is underfoot.
            if ((ld<u16>(c, flags) & GIMMICK_DOORS_OFF) || W::gimmickUnder.get(c, w) == g) return;
            W::iventNo.set(c, w, g);
            W::iventReq.set(c, w, (u8)(W::iventReq.get(c, w) | REQ_EVENT));
            return;
        }
    }

    s16 door = u.door;
    // The door works like the area event: stepping off clears the record, and a door already
    // recorded does not fire. It must also have an entry in the area's door table, and the lookup
    // fills the door info in the task's work for the request.
    if (door == -1) {
        W::doorUnder.set(c, w, -1);
    } else if (door != W::doorUnder.get(c, w) &&
               call<s32>(c, self, L.at(c, L.FMAP_getDoorChunk), (u32)(s32)door, w + W::doorInfo) == 1) {
        W::iventReq.set(c, w, (u8)(W::iventReq.get(c, w) | REQ_DOOR));
        W::iventNo.set(c, w, door);
        return;
    }

    // Comes last, as the requests above return before it. Files are handed over when the key
    // changes, not in each frame spent on the same region.
    if (u.key != W::prefetchUnder.get(c, w)) {
        regist_sakiyomi(c, L, self, a, u.key);
        W::prefetchUnder.set(c, w, u.key);
    }
}

// (door id, out) -> 1 with out filled with the door's destination, else 0.
void FMAP_getDoorChunk_body(EeCtx* c, const FieldLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 out = arg(c, 1);
    u32 self = L.at(c, L.FMAP_getDoorChunk);
    using D = FMAP_DoorInfo;
    using E = FMAP_DoorEntry;
    // Both numbers are set to -1 before anything can fail, so a caller that ignores the result
    // still does not find an old destination. The other fields are left as they were.
    D::iriguchiNo.set(c, out, -1);
    D::mapNo.set(c, out, -1);
    u32 w = fmap_task_work(c, L);
    if (id < 0 || W::areaHandle.get(c, w) == 0) return ret(c, 0);
    u32 a = fmap_area_dir(c, L, self, w);
    AreaTable t = area_table(c, a, 0);
    u32 e = 0;
    for (s32 i = 0; i < t.count && !e; i++)
        if (E::id.get(c, t.first + E::SIZE * (u32)i) == id) e = t.first + E::SIZE * (u32)i;
    if (!e) return ret(c, 0);

    s32 file = (s32)E::file.get(c, e) + FILE_BASE;
    u32 files = L.pair(c, L.FMAP_mapFileTbl_hi, L.FMAP_mapFileTbl_lo);
    // A map's number is the position of its file in this table. If no entry matches, mapNo stays
    // at -1, yet the function still returns 1.
    for (s32 i = 0; i < MAP_COUNT; i++)
        if (ld<s16>(c, files + 2u * (u32)i) == file) {
            D::mapNo.set(c, out, (s16)i);
            break;
        }
    D::doorId.set(c, out, id);
    D::iriguchiNo.set(c, out, (s16)E::iriguchiNo.get(c, e));
    u16 flags = E::flags.get(c, e);
    u32 pw = fmap_player_work(c, L);
    // Bit 0 of the flags keeps the player's own rotation and bit 1 the player's position;
    // otherwise the values come from the door entry.
    for (u32 k = 0; k < 3; k++) {
        D::rot.set(c, out, k, (flags & 1) ? PW::rot.get(c, pw, k) : E::rot.get(c, e, k));
        D::pos.set(c, out, k, (flags & 2) ? PW::pos.get(c, pw, k) : E::pos.get(c, e, k));
    }
    s16 m = D::mapNo.get(c, out);
    // Maps 0 and 1 are kind 0, 2 to 234 kind 1 and the rest kind 2. A map that was not found, -1,
    // also comes out as kind 0.
    D::mapKind.set(c, out, (s16)(m < 2 ? 0 : m <= 234 ? 1 : 2));
    D::fromMapNo.set(c, out, PW::mapNo.get(c, pw));
    ret(c, 1);
}

// (key): hands the area's prefetch entries of a key to the prefetch.
void FMAP_sakiyomiAreaObj_body(EeCtx* c, const FieldLayout& L) {
    s16 key = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_sakiyomiAreaObj);
    u32 w = fmap_task_work(c, L);
    // Negative keys are turned away because -1 stands for no key.
    if (key < 0 || W::areaHandle.get(c, w) == 0) return;
    regist_sakiyomi(c, L, self, fmap_area_dir(c, L, self, w), key);
}

// () -> 1 when the talk button finds a character in front of the player.
void FMAP_IventTalkChk_body(EeCtx* c, const FieldLayout& L) {
    // Looks for the nearest character inside a sector in front of the player, within reach in
    // height and with touching radii. The button is tested first, so in most frames no characters
    // are walked.
    u32 self = L.at(c, L.FMAP_IventTalkChk);
    u32 w = fmap_task_work(c, L);
    if (W::areaHandle.get(c, w) == 0 || !(W::padTrg.get(c, w) & PAD_TALK)) return ret(c, 0);
    u32 pw = fmap_player_work(c, L);
    float heading = PW::rot.get(c, pw, 1);

    // The turns stop once a turn no longer changes the angle (an infinity,
    // or a heading too large for a turn to move it), so a heading no turn
    // can bring back goes to the sector as it is.
    float alpha = dp_round(dp_widen(heading) - PI_3 + PI_2);
    // The two edges of the sector lie 60 degrees to either side of the heading, both shifted by
    // 90. Alpha is only brought up and beta only brought down: a heading of 90 degrees puts beta
    // at 240, and one turn makes it -120.
    while (dp_widen(alpha) < -PI) {
        float next = dp_round(dp_widen(alpha) + TWO_PI);
        if (next == alpha) break;
        alpha = next;
        preempt(c);
    }
    float beta = dp_round(dp_widen(heading) + PI_3 + PI_2);
    while (dp_widen(beta) > PI) {
        float next = dp_round(dp_widen(beta) - TWO_PI);
        if (next == beta) break;
        beta = next;
        preempt(c);
    }
    float v0[2], v1[2];
    turn_talk_vector(c, self, alpha, L.pair(c, L.FMAP_talkVec0_hi, L.FMAP_talkVec0_lo), v0);
    turn_talk_vector(c, self, beta, L.pair(c, L.FMAP_talkVec1_hi, L.FMAP_talkVec1_lo), v1);

    u32 a = fmap_area_dir(c, L, self, w);
    Own own = own_record(c, L, self, a);
    // Areas of kind 1 allow a much smaller difference in height than the others.
    double reach = AD::areaKind.get(c, a) == 1 ? 1.5 : 5.0;
    float x = PW::pos.get(c, pw, 0), y = PW::pos.get(c, pw, 1), z = PW::pos.get(c, pw, 2);
    const FieldCallees& K = field_callees(c, L);
    u32 best = 0;
    float best_dist = 0.0f;
    using N = FMAP_NpcRec;
    walk_npcs(c, L, self, a, [&](u32 r, u16 kind) {
        // Records of kind 2 cannot be talked to, and the player's own record is left out, since at
        // a distance of 0 it would win.
        if (kind > 1 || !cond_holds(c, L, self, r + N::cond) || r == own.rec) return;
        // A character that FMAP_ChkID answers with 3 is passed over as long as its animation check
        // returns 0.
        if (call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (u32)(s32)N::id.get(c, r)) == 3 &&
            call<s32>(c, self, K.npc->at(c, K.npc->FMAP_chkNpcAnimeIsEnd), r) == 0)
            return;
        float dx = fpu_sub(N::pos.get(c, r, 0), x), dz = fpu_sub(N::pos.get(c, r, 2), z);
        float dy = fpu_sub(N::pos.get(c, r, 1), y);
        float c0 = fpu_add(fpu_mul(dx, v0[0]), fpu_mul(dz, v0[1]));
        float c1 = fpu_add(fpu_mul(dx, v1[0]), fpu_mul(dz, v1[1]));
        // The signs of the two dot products place the character between the sector's edges. One
        // exactly on an edge gives 0 and is not taken.
        if (!(c0 > 0.0f && c1 < 0.0f)) return;
        if (!(-reach <= dp_widen(dy) && dp_widen(dy) <= reach)) return;
        float dist = fpu_add(fpu_mul(dz, dz), fpu_mul(dx, dx));
        float rr = fpu_add(N::radius.get(c, r), own.radius);
        // Squares are compared, which saves the root: radii of 3 and 2 reach up to a squared
        // distance of 25.
        if (!(dist <= fpu_mul(rr, rr))) return;
        if (!best || dist < best_dist) best = r, best_dist = dist;
    });
    if (!best) return ret(c, 0);
    W::iventReq.set(c, w, (u8)(W::iventReq.get(c, w) | REQ_TALK));
    // A character already set here is kept, and the one just found is used only when the field is
    // -1.
    if (W::talkNpc.get(c, w) == -1) W::talkNpc.set(c, w, N::id.get(c, best));
    ret(c, 1);
}

// () -> 1 when the player touches a character not reported before.
void FMAP_IventAtariChk_body(EeCtx* c, const FieldLayout& L) {
    // Finds the nearest touched character and requests it unless it has been reported already.
    // This function reads and clears the reported ids but does not add new ones.
    u32 self = L.at(c, L.FMAP_IventAtariChk);
    u32 w = fmap_task_work(c, L);
    if (W::areaHandle.get(c, w) == 0) return ret(c, 0);
    W::contactNpc.set(c, w, 1, -1);
    W::contactNpc.set(c, w, 0, -1);
    struct Touch {
        float dist;
        s16 id;
    } list[8];
    // An id of -1 marks the end of the list for the search below.
    for (Touch& t : list) t = {0.0f, -1};
    bool any = false;

    u32 a = fmap_area_dir(c, L, self, w);
    Own own = own_record(c, L, self, a);
    u32 pw = fmap_player_work(c, L);
    float x = PW::pos.get(c, pw, 0), y = PW::pos.get(c, pw, 1), z = PW::pos.get(c, pw, 2);
    float tol = AD::areaKind.get(c, a) == 1 ? 1.0f : 5.0f;
    float lo = fpu_sub(y, tol), hi = fpu_add(y, tol);
    using N = FMAP_NpcRec;
    walk_npcs(c, L, self, a, [&](u32 r, u16 kind) {
        // Contact covers kinds 1 and 2, whereas talking covers 0 and 1.
        if (kind < 1 || !cond_holds(c, L, self, r + N::cond) || r == own.rec) return;
        float q = N::radius.get(c, r);
        // A radius of 0 means the character cannot be touched, even though the player's radius
        // alone would reach it.
        if (!(dp_widen(q) > 0.0)) return;
        // The record's offset is added to its position here, so the centre of contact can differ
        // from the point used for talking.
        float cy = fpu_add(N::pos.get(c, r, 1), N::ofs.get(c, r, 1));
        if (!(lo <= cy && cy <= hi)) return;
        float dx = fpu_sub(fpu_add(N::pos.get(c, r, 0), N::ofs.get(c, r, 0)), x);
        float dz = fpu_sub(fpu_add(N::pos.get(c, r, 2), N::ofs.get(c, r, 2)), z);
        float dist = fpu_add(fpu_mul(dz, dz), fpu_mul(dx, dx));
        float rr = fpu_add(q, own.radius);
        if (!(dist <= fpu_mul(rr, rr))) return;
        // Only the front of the list is kept in order: a nearer character goes first, any other
        // goes straight behind the first. Squared distances 9, 4 and 16 end up as 4, 16, 9. When
        // all eight places are taken, the last entry drops out.
        int p = (!any || dist < list[0].dist) ? 0 : 1;
        for (int k = 6; k >= p; k--) list[k + 1] = list[k];
        list[p] = {dist, N::id.get(c, r)};
        any = true;
    });
    if (!any) {
        // Touching nobody forgets the reported contact, so the same character can be reported
        // again on the next touch.
        W::contactsReported.set(c, w, 0, -1);
        return ret(c, 0);
    }
    W::contactNpc.set(c, w, 0, list[0].id);
    s16 done = W::contactsReported.get(c, w, 0);
    if (done != -1 && done == W::contactNpc.get(c, w, 0)) {
        // Entry 1 was set to -1 at the start, so a nearest character that was already reported
        // leaves no contact and the function returns 0.
        W::contactNpc.set(c, w, 0, W::contactNpc.get(c, w, 1));
        W::contactNpc.set(c, w, 1, -1);
    }
    done = W::contactsReported.get(c, w, 0);
    if (done != -1) {
        bool still = false;
        for (const Touch& t : list) {
            if (t.id == -1) break;
            still |= t.id == done;
        }
        // The reported character is no longer among those touched, so it is forgotten and the
        // second reported id moves up into its place.
        if (!still) {
            W::contactsReported.set(c, w, 0, W::contactsReported.get(c, w, 1));
            W::contactsReported.set(c, w, 1, -1);
        }
    }
    if (W::contactNpc.get(c, w, 0) == -1) return ret(c, 0);
    W::iventReq.set(c, w, (u8)(W::iventReq.get(c, w) | REQ_ATARI));
    ret(c, 1);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_event_area_funcs[] = {
    {&L.FMAP_initEventArea, 980, layout_entry<L, FMAP_initEventArea_body>},
    {&L.FMAP_IventTriggerChk, 1612, layout_entry<L, FMAP_IventTriggerChk_body>},
    {&L.FMAP_getDoorChunk, 512, layout_entry<L, FMAP_getDoorChunk_body>},
    {&L.FMAP_sakiyomiAreaObj, 260, layout_entry<L, FMAP_sakiyomiAreaObj_body>},
    {&L.FMAP_IventTalkChk, 1704, layout_entry<L, FMAP_IventTalkChk_body>},
    {&L.FMAP_IventAtariChk, 1904, layout_entry<L, FMAP_IventAtariChk_body>},
};
MAP_IMAGES_REGISTER(field_event_area, "the event areas", field_event_area_funcs, field);
