// The player's frame on the field map: on foot (or riding the Vrek) the pad
// moves the player work relative to the camera against the map collision,
// turns the heading toward the direction of travel, keeps the player inside
// the world-map limit and cross-fades the record between standing, walking
// and running; aboard the ship a six-state machine rises, cruises, lands and
// climbs away, posting the cross and circle requests while it cruises.
#include <bit>

#include "game/dll_main_calls.h"
#include "game/fmap/field/field_records.h"
#include "game/fmap/field/heading_wrap.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/guest_memory.h"
#include "game/main/core/glb_data.h"
#include "game/main/lib/libm.h"

namespace {

using TW = FMAP_TaskWork;
using PW = FMAP_PlayerWork;
using NR = FMAP_NpcRec;
using AS = FMAP_AnimeState;

constexpr double PI = 3.141592653589793;
// The kept event is let go once the heading has turned this far from it (160 degrees).
constexpr double RELEASE_TURN = 2.792526803190927;
constexpr float NO_HEADING = -4.0f;
constexpr double STILL = 0.001;
constexpr float BLEND = 0.2f;
// A command moves or turns the record; 0x0200 is cleared once the player follows it.
constexpr u16 CMD_MOVING = 0x020E, CMD_FOLLOW = 0x0200;
constexpr u8 SLEEP_NO_PLAYER = 0x02;
constexpr u8 REQ_EVENT = 0x02, REQ_SHIP = 0x04;
constexpr s16 EV_LIMIT = 4743, EV_SHIP1_CROSS = 4796, EV_SHIP2_CROSS = 4795, EV_NO_LANDING = 4794,
              EV_LANDING = 4793;
constexpr u16 PAD_CROSS = 0x0040, PAD_CIRCLE = 0x0020;
constexpr s32 ID_ON_FOOT = 1, ID_VREK = 1100;
constexpr u8 ABOARD = 0x80;
// Collision modes of FMAP_IdoHosei and test modes of FMAP_chkMapAtari.
constexpr u32 HOSEI_PLAYER = 3, HOSEI_SHIP = 4;
constexpr u32 ATARI_CRUISE = 4, ATARI_LAND = 10, ATARI_SPOT = 8;
// Basic motions of FMAP_getMotionNo.
constexpr s32 MO_VREK_STAND = 1, MO_STAND = 2, MO_WALK = 8, MO_RUN = 9, MO_VREK_RUN = 10, MO_WHEEL_RUN = 11;

struct Speeds {
    float low, ramp_end, high, walk, run;
};
constexpr Speeds FOOT{std::bit_cast<float>(0x3D8EB309u), std::bit_cast<float>(0x3DFFAB70u), 0.18f, 1.9f, 3.0f};
constexpr Speeds VREK{std::bit_cast<float>(0x3E15DA89u), std::bit_cast<float>(0x3F0BF9E5u),
                      std::bit_cast<float>(0x3FBD9616u), 6.8f, 22.0f};
constexpr float SHIP_LOW = std::bit_cast<float>(0x3FBD9616u), SHIP_HIGH = std::bit_cast<float>(0x403D9616u);
constexpr float SHIP_TURN = std::bit_cast<float>(0x3DA9FBE7u);    // 0.083
constexpr float CLIMB_PITCH = std::bit_cast<float>(0xBF48F5C3u);  // -0.785
constexpr float CLIMB_PITCH_STEP = std::bit_cast<float>(0x3C03126Fu);  // 0.008
constexpr float CLIMB_HEADING = std::bit_cast<float>(0x3FC8F5C3u);     // 1.57

// Units whose run is a motion of its own (with the looping sound) and takes
// up no phase of the walk.
bool wheeled(s32 type) { return type == 49 || type == 55 || type == 61 || type == 62 || type == 63; }
// The unit type of the party's current unit; an empty battle slot or a member
// outside the records has none.
s32 unit_type(EeCtx* c) {
    u32 slot = GlbBattleSlot.get(c, 0);
    if (slot >= GlbPartyMemberRec::COUNT) return 0;
    u32 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(slot));
    if (chara >= GlbVrekRec::COUNT) return 0;
    return GlbVrekRec::parts.get(c, GlbVrekRec::at(chara), 5);
}

// The record's position and rotation into the player work, or back.
void record_to_player(EeCtx* c, u32 pw, u32 r) { copy3(c, pw + 32, r + 24), copy3(c, pw + 48, r + 36); }
void player_to_record(EeCtx* c, u32 pw, u32 r) { copy3(c, r + 24, pw + 32), copy3(c, r + 36, pw + 48); }

struct Pos {
    float x, y, z;
};
Pos pos_of(EeCtx* c, u32 pw) { return {PW::pos.get(c, pw, 0), PW::pos.get(c, pw, 1), PW::pos.get(c, pw, 2)}; }

// What player and ship control share: the field task work, the area's map
// data, the record the player steers and the frame's common start.
struct Frame {
    u32 self, w, pw, area, rec;
};
// The area's map data; "no area" is a work without an area handle, as the
// chunk look-up never answers 0.
u32 area_data(EeCtx* c, const NpcLayout& L, u32 self, u32 w) {
    if (w == 0 || (s16)TW::areaHandle.get(c, w) == 0) return 0;
    return fmap_area_dir(c, L, self, w);
}
u32 find_record(EeCtx* c, const NpcLayout& L, u32 self, u32 area, s32 id) {
    return call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), ld<u32>(c, area + 136), -1, id, -1, -1);
}
// A command moving the record takes the frame: the player work follows it.
bool command_moves(EeCtx* c, const Frame& f) {
    if (f.rec == 0 || !(NR::flags.get(c, f.rec) & CMD_MOVING)) return false;
    record_to_player(c, f.pw, f.rec);
    NR::flags.set(c, f.rec, NR::flags.get(c, f.rec) & ~CMD_FOLLOW);
    return true;
}
bool sleeping(EeCtx* c, const NpcLayout& L) { return ld<u8>(c, L.at(c, L.FMAP_TaskSleepFlags)) & SLEEP_NO_PLAYER; }

// The pad's direction, relative to the camera, moved against the collision;
// the heading turns toward it by at most pi/4 a frame at the high strength.
float steer(EeCtx* c, const NpcLayout& L, const Frame& f, float low, float high, float ramp_end, u32 hosei) {
    GuestFrame g(c, 16, 16);
    u32 v = g.addr(0);
    float s = call<float>(c, f.self, L.at(c, L.FMAP_getHoukouKeyVector), 0u, v, low, high, ramp_end);
    if (!(dp_widen(s) > 0.0)) return s;
    if (PW::headingKept.get(c, f.pw) != 1) call(c, f.self, L.at(c, L.FMAP_MoveVectorCamera_calc));
    call(c, f.self, L.at(c, L.FMAP_MoveVectorCamera), v, v);
    call(c, f.self, L.at(c, L.FMAP_IdoHosei), f.pw + 32, v, f.pw + 32, f.rec, hosei);
    float t = call<float>(c, f.self, L.at(c, L.FMAP_calcVectorAngle), L.at(c, L.FMAP_headingRefVec), v);
    float step = dp_round(dp_widen(fpu_mul(fpu_div(s, high), 0.25f)) * PI);
    PW::rot.set(c, f.pw, 1, call<float>(c, f.self, L.at(c, L.FMAP_AngleTurnTo), PW::rot.get(c, f.pw, 1), t, step));
    return s;
}
// The world-map limit: a step ending outside the circle is undone and posts
// its event. True when the step was undone.
bool outside_limit(EeCtx* c, const Frame& f, Pos old) {
    if (TW::moveLimitOn.get(c, f.w) == 0 || (s16)PW::mapNo.get(c, f.pw) != 0) return false;
    Pos p = pos_of(c, f.pw);
    float dx = fpu_sub(p.x, TW::moveLimitX.get(c, f.w)), dz = fpu_sub(p.z, TW::moveLimitZ.get(c, f.w));
    float rad = TW::moveLimitDist.get(c, f.w);
    if (!(fpu_mul(rad, rad) < fpu_add(fpu_mul(dx, dx), fpu_mul(dz, dz)))) return false;
    PW::pos.set(c, f.pw, 0, old.x), PW::pos.set(c, f.pw, 1, old.y), PW::pos.set(c, f.pw, 2, old.z);
    TW::iventNo.set(c, f.w, EV_LIMIT);
    TW::iventReq.set(c, f.w, TW::iventReq.get(c, f.w) | REQ_EVENT);
    return true;
}
// The distance covered in the frame, 0 below 0.001.
void record_distance(EeCtx* c, const Frame& f, Pos old) {
    Pos p = pos_of(c, f.pw);
    float dx = fpu_sub(p.x, old.x), dz = fpu_sub(p.z, old.z);
    float sum = fpu_add(fpu_mul(dx, dx), fpu_mul(dz, dz));
    float d = dp_round(call<double>(c, f.self, libc::sqrt, dp_widen(sum)));
    TW::moveDist.set(c, f.w, dp_widen(d) < STILL ? 0.0f : d);
}

float duration(EeCtx* c, u32 self, s16 handle) {
    return call<float>(c, self, addr_of::B3D_GetAnimationDuration, (u32)(handle & 0x7FFF));
}
// A whole number through a signed 16-bit value, as the reversal keeps them.
float truncated(float v) { return fpu_cvt_s((s16)fpu_cvt_w(v)); }

// The cross-fade to motion m (with its sound cues): a fade away from m that
// is still running turns round from where it stood; otherwise a new fade,
// whose incoming walk takes up the phase of the one playing.
void cross_fade(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s32 m, u32 cues) {
    s16 h = (s16)call<s32>(c, self, L.at(c, L.FMAP_AnHandleSerch), m);
    if (h == -1) return;
    u32 a = r + NR::anime;
    s16 main = AS::motion.get(c, a), next = AS::nextMotion.get(c, a);
    if (main != -1 && next != -1 && main == m) {
        s16 mh = AS::handle.get(c, a), nh = AS::nextHandle.get(c, a);
        float mt = AS::time.get(c, a), ms = AS::speed.get(c, a), nt = AS::nextTime.get(c, a), ns = AS::nextSpeed.get(c, a);
        float progress = AS::blendProgress.get(c, a);
        AS::motion.set(c, a, next), AS::nextMotion.set(c, a, (s16)m);
        AS::handle.set(c, a, nh), AS::nextHandle.set(c, a, mh);
        AS::time.set(c, a, nt), AS::speed.set(c, a, ns);
        AS::nextTime.set(c, a, truncated(mt)), AS::nextSpeed.set(c, a, truncated(ms));
        AS::blendProgress.set(c, a, fpu_sub(BLEND, progress));
        AS::blendTime.set(c, a, BLEND);
        AS::seList.set(c, a, cues);
        return;
    }
    AS::nextHandle.set(c, a, h);
    AS::seList.set(c, a, cues);
    AS::nextMotion.set(c, a, (s16)m);
    AS::nextSpeed.set(c, a, 1.0f);
    AS::nextTime.set(c, a, 0.0f);
    s16 mh = AS::handle.get(c, a);
    if (!wheeled(unit_type(c)) && mh != -1) {
        float dn = duration(c, self, h), dm = duration(c, self, mh);
        // A duration of 0 or less has no phase to take up: the incoming
        // animation starts at 0 (the wrap below would never end).
        float t = 0.0f;
        if (dn > 0.0f && dm > 0.0f) {
            t = fpu_div(fpu_mul(AS::time.get(c, a), dn), dm);
            // The phase is wrapped by whole durations; a phase too large for
            // a duration to change it ends the wrap.
            while (t > dn) {
                float less = fpu_sub(t, dn);
                if (less == t) break;
                t = less;
                preempt(c);
            }
        }
        AS::nextTime.set(c, a, t);
    }
    AS::blendProgress.set(c, a, 0.0f);
    AS::blendTime.set(c, a, BLEND);
}

// Standing, walking or running by the strength, the motion changed when the
// state does, then the playing speed that keeps a stride per cycle.
void choose_motion(EeCtx* c, const NpcLayout& L, const Frame& f, float s, const Speeds& sp) {
    u32 r = f.rec;
    s32 state = s > sp.ramp_end ? 2 : s > 0.0f ? 1 : 0;
    if (state != PW::place.get(c, f.pw)) {
        s32 id = NR::id.get(c, r);
        auto motion = [&](s32 basic) { return call<s32>(c, f.self, L.at(c, L.FMAP_getMotionNo), id, basic); };
        s32 kind = call<s32>(c, f.self, L.at(c, L.FMAP_ChkID), id);
        s32 m = -1;
        u32 cues = 0;
        if (kind == 0) {
            if (state == 1) m = motion(MO_WALK), cues = L.at(c, L.FMAP_charaWalkCues);
            else if (state == 2) m = motion(MO_RUN), cues = L.at(c, L.FMAP_charaRunCues);
            else m = motion(MO_STAND);
        } else if (kind == 1) {
            u32 loop = L.at(c, L.FMAP_stopLoopSound);
            if (state == 1) {
                m = motion(MO_RUN), cues = L.at(c, L.FMAP_vrekWalkCues);
            } else if (state == 0) {
                s16 stand = NR::standAnim.get(c, r);
                m = stand != -1 ? stand : motion(MO_VREK_STAND);
            } else if (wheeled(unit_type(c))) {
                m = motion(MO_WHEEL_RUN), loop = L.at(c, L.FMAP_playLoopSound);
            } else {
                m = motion(MO_VREK_RUN), cues = L.at(c, L.FMAP_vrekRunCues), loop = 0;
            }
            if (loop) call(c, f.self, loop);
        }
        if (kind == 0 || kind == 1) cross_fade(c, L, f.self, r, m, cues);
    }
    PW::place.set(c, f.pw, (s16)state);
    if (!(s > 0.0f)) return;
    float stride = state == 1 ? sp.walk : sp.run;
    u32 a = r + NR::anime;
    s16 mh = AS::handle.get(c, a), nh = AS::nextHandle.get(c, a);
    auto speed = [&](s16 h) { return fpu_div(fpu_mul(fpu_mul(s, 30.0f), duration(c, f.self, h)), stride); };
    if (nh == -1 && mh != -1) AS::speed.set(c, a, speed(mh));
    else if (nh != -1) AS::nextSpeed.set(c, a, speed(nh));
}

void FMAP_PlayerControl_body(EeCtx* c, const NpcLayout& L) {
    s16 still = arg<s16>(c, 0);
    Frame f{L.at(c, L.FMAP_PlayerControl), fmap_task_work(c, L), fmap_player_work(c, L), 0, 0};
    f.area = area_data(c, L, f.self, f.w);
    if (f.area == 0) return;
    s32 id;
    switch (ld<s8>(c, f.area + 16)) {
    case 1: id = ID_ON_FOOT; break;
    case 2: id = ID_VREK; break;
    case 0:
        if (GlbVehicle.get(c) & ABOARD) return call(c, f.self, L.at(c, L.FMAP_ShipControl), (u32)(s32)still);
        id = ID_VREK;
        break;
    default: return;  // a map kind that names no player
    }
    const Speeds& sp = id == ID_ON_FOOT ? FOOT : VREK;
    TW::moveDist.set(c, f.w, 0.0f);
    f.rec = find_record(c, L, f.self, f.area, id);
    if (command_moves(c, f) || sleeping(c, L)) return;
    Pos old = pos_of(c, f.pw);
    float s = 0.0f;
    if (still != 1) {
        // The event kept by the event-area check is let go once the player has turned away from it.
        if (TW::gimmickUnder.get(c, f.w) != -1 && TW::gimmickHeading.get(c, f.w) != NO_HEADING) {
            // A difference too large for a turn to change it ends the
            // wrap; it is past the release turn, so the event goes.
            float d = wrap_heading(fpu_sub(PW::rot.get(c, f.pw, 1), TW::gimmickHeading.get(c, f.w)));
            if (dp_widen(d) < 0.0) d = -d;
            if (dp_widen(d) >= RELEASE_TURN) {
                TW::gimmickUnder.set(c, f.w, -1);
                TW::gimmickHeading.set(c, f.w, NO_HEADING);
            }
        }
        s = steer(c, L, f, sp.low, sp.high, sp.ramp_end, HOSEI_PLAYER);
        if (outside_limit(c, f, old)) s = 0.0f;
    }
    record_distance(c, f, old);
    if (f.rec == 0) return;
    player_to_record(c, f.pw, f.rec);
    choose_motion(c, L, f, s, sp);
}

// Ship control: the height approach of one unit a frame that lands exactly on h.
float approach(float y, float h) {
    if (y < h) {
        y = fpu_add(y, 1.0f);
        if (y > h) y = h;
    } else if (y > h) {
        y = fpu_sub(y, 1.0f);
        if (y < h) y = h;
    }
    return y;
}
void store_ship_pose(EeCtx* c, u32 pw) {
    for (u32 k = 0; k < 3; k++) GlbShipPlace.set(c, k, PW::pos.get(c, pw, k));
    for (u32 k = 0; k < 3; k++) GlbShipPlace.set(c, 3 + k, PW::rot.get(c, pw, k));
}

// The state bodies in the order of their labels, states 1 to 6.
constexpr const Off ShipControlRows::*SHIP_STATES[] = {
    &ShipControlRows::FMAP_ShipControl_140, &ShipControlRows::FMAP_ShipControl_1f4,
    &ShipControlRows::FMAP_ShipControl_4c0, &ShipControlRows::FMAP_ShipControl_5f0,
    &ShipControlRows::FMAP_ShipControl_6e0, &ShipControlRows::FMAP_ShipControl_778};
enum ShipState : u32 { S_RISE, S_CRUISE, S_LANDING, S_LANDED, S_SLOW_CLIMB, S_FAST_CLIMB };

// The body of one ship state (index = state - 1).
void ship_state(EeCtx* c, const NpcLayout& L, const Frame& f, s32 ship, s16 still, u32 state) {
    GuestFrame g(c, 16, 16);
    u32 hp = g.addr(0);
    auto ground = [&](u32 mode) {
        return call<s32>(c, f.self, L.at(c, L.FMAP_chkMapAtari), f.pw + 32, f.rec, hp, mode) != 0;
    };
    auto y = [&] { return PW::pos.get(c, f.pw, 1); };
    auto set_y = [&](float v) { PW::pos.set(c, f.pw, 1, v); };
    auto set_state = [&](u16 s) { PW::vehicleMode.set(c, f.pw, (s16)s); };
    auto sway = [&](const Off& row) { call(c, f.self, L.at(c, row), (u32)ship); };
    auto turn = [&](u32 k, float target, float step) {
        PW::rot.set(c, f.pw, k, call<float>(c, f.self, L.at(c, L.FMAP_AngleTurnTo), PW::rot.get(c, f.pw, k), target, step));
    };
    auto climb = [&](float dy, float dx) {
        turn(0, CLIMB_PITCH, CLIMB_PITCH_STEP);
        turn(1, CLIMB_HEADING, SHIP_TURN);
        set_y(fpu_add(y(), dy));
        PW::pos.set(c, f.pw, 0, fpu_add(PW::pos.get(c, f.pw, 0), dx));
    };
    u16 padTrg = (u16)TW::padTrg.get(c, f.w);
    bool cross = still != 1 && (padTrg & PAD_CROSS);

    switch (state) {
    case S_RISE:  // rise or sink to the cruising height
        if (ground(ATARI_CRUISE)) {
            float h = ld<float>(c, hp);
            set_y(approach(y(), h));
            if (y() == h) sway(L.FMAP_ShipSwayStart), set_state(2);
        }
        break;
    case S_CRUISE: {
        if (ground(ATARI_CRUISE)) set_y(ld<float>(c, hp));
        sway(L.FMAP_ShipSwayStart);
        Pos old = pos_of(c, f.pw);
        if (still != 1) {
            steer(c, L, f, SHIP_LOW, SHIP_HIGH, SHIP_HIGH, HOSEI_SHIP);
            outside_limit(c, f, old);
        }
        record_distance(c, f, old);
        if (padTrg & PAD_CROSS) {
            TW::iventReq.set(c, f.w, TW::iventReq.get(c, f.w) | REQ_SHIP);
            u8 kind = GlbVehicle.get(c) & 0x7F;
            if (kind == 1) TW::iventNo.set(c, f.w, EV_SHIP1_CROSS);
            else if (kind == 2) TW::talkNpc.set(c, f.w, EV_SHIP2_CROSS);
        }
        if (padTrg & PAD_CIRCLE) {
            TW::iventReq.set(c, f.w, TW::iventReq.get(c, f.w) | REQ_SHIP);
            if (!ground(ATARI_SPOT)) TW::iventNo.set(c, f.w, EV_NO_LANDING);
            else TW::talkNpc.set(c, f.w, EV_LANDING);
        }
        break;
    }
    case S_LANDING:
        sway(L.FMAP_ShipSwayStop);
        turn(1, 0.0f, SHIP_TURN);
        if (ground(ATARI_LAND)) {
            float h = ld<float>(c, hp);
            set_y(approach(y(), h));
            if (cross) set_state(2);
            if (call<s32>(c, f.self, L.at(c, L.FMAP_chkModelLoadAll)) == 1 && y() == h) {
                store_ship_pose(c, f.pw);
                set_state(4);
            }
        }
        break;
    case S_LANDED:
        sway(L.FMAP_ShipSwayStop);
        if (ground(ATARI_LAND)) {
            set_y(approach(y(), ld<float>(c, hp)));
            if (cross) set_state(1);
        }
        store_ship_pose(c, f.pw);
        break;
    case S_SLOW_CLIMB:
        climb(0.1f, 0.5f);
        if (y() >= 45.0f) {
            call(c, f.self, L.at(c, L.FMAP_CameraMode), (u32)-1);
            set_state(6);
        }
        break;
    case S_FAST_CLIMB:
        climb(1.0f, 1.0f);
        if (y() >= 100.0f) set_state(6);
        break;
    default: break;
    }
}

// The area and the ship's record of the frame; false without either.
bool ship_frame(EeCtx* c, const NpcLayout& L, Frame& f, s32& ship, bool start) {
    f = {L.at(c, L.FMAP_ShipControl), fmap_task_work(c, L), fmap_player_work(c, L), 0, 0};
    f.area = area_data(c, L, f.self, f.w);
    if (f.area == 0) return false;
    if (start) TW::moveDist.set(c, f.w, 0.0f);
    ship = call<s32>(c, f.self, L.at(c, L.FMAP_getShipID));
    if (ship == -1) return false;  // no ship to steer, and no speeds for one
    f.rec = find_record(c, L, f.self, f.area, ship);
    return true;
}

void FMAP_ShipControl_body(EeCtx* c, const NpcLayout& L) {
    s16 still = arg<s16>(c, 0);
    Frame f{};
    s32 ship;
    if (!ship_frame(c, L, f, ship, true) || command_moves(c, f) || sleeping(c, L)) return;
    u16 state = (u16)PW::vehicleMode.get(c, f.pw);
    if (state >= 1 && state <= 6) {
        u32 to = jump_word(c, L.at(c, L.FMAP_shipStateTbl), state - 1u);
        u32 k = 0;
        while (k < 6 && to != L.label(c, L.*SHIP_STATES[k])) k++;
        if (k == 6) return jump(c, to);
        ship_state(c, L, f, ship, still, k);
    }
    if (f.rec) player_to_record(c, f.pw, f.rec);
}
// A state body entered by a jump to its label: the frame's set-up has run
// and the suspend argument is still in a0. The body runs whatever state the
// player work holds, then the ship's record follows the player work.
template <u32 STATE>
void FMAP_ShipControl_state_body(EeCtx* c, const NpcLayout& L) {
    s16 still = arg<s16>(c, 0);
    Frame f{};
    s32 ship;
    if (!ship_frame(c, L, f, ship, false)) return;
    ship_state(c, L, f, ship, still, STATE);
    if (f.rec) player_to_record(c, f.pw, f.rec);
}

template <const NpcLayout& L>
constexpr LayoutFunc player_control_funcs[] = {
    {&L.FMAP_PlayerControl, 2840, layout_entry<L, FMAP_PlayerControl_body>},
    {&L.FMAP_ShipControl, 2164, layout_entry<L, FMAP_ShipControl_body>},
    {&L.FMAP_ShipControl_140, 0, layout_entry<L, FMAP_ShipControl_state_body<S_RISE>>},
    {&L.FMAP_ShipControl_1f4, 0, layout_entry<L, FMAP_ShipControl_state_body<S_CRUISE>>},
    {&L.FMAP_ShipControl_4c0, 0, layout_entry<L, FMAP_ShipControl_state_body<S_LANDING>>},
    {&L.FMAP_ShipControl_5f0, 0, layout_entry<L, FMAP_ShipControl_state_body<S_LANDED>>},
    {&L.FMAP_ShipControl_6e0, 0, layout_entry<L, FMAP_ShipControl_state_body<S_SLOW_CLIMB>>},
    {&L.FMAP_ShipControl_778, 0, layout_entry<L, FMAP_ShipControl_state_body<S_FAST_CLIMB>>},
};
}  // namespace

MAP_IMAGES_REGISTER(player_control, "the player and ship control", player_control_funcs, npc);
