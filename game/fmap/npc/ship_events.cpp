// The ship events of the map event commands: landing, take-off, space
// travel, getting off the ship and boarding it. Each is a Set routine that
// an event command calls once and a Stat routine that the command's wait
// calls every frame until it gives 1. The Set routines only change what
// other per-frame code carries out (the NPC behaviours of the ship or
// party-Vrek record, the ship control while the party is aboard, the
// follow camera, the world-map fades); the Stat routines only watch it.
#include "game/fmap/npc/scene_records.h"
#include "game/main/core/glb_data.h"

namespace {
using Rec = FMAP_NpcRec;
using PW = FMAP_PlayerWork;
using CW = FMAP_CameraWork;

// The party's Vrek as an NPC record of the map while the party is not
// aboard, and the entrance that space travel takes the ship to.
constexpr s16 PARTY_VREK = 1100, SPACE_POINT = 4797;
// Ship states of the player work that ship control carries out.
constexpr s16 SHIP_TAKE_OFF = 1, SHIP_LANDING = 3, SHIP_BOARDING = 4, SHIP_SPACE = 5;
// The speeds of the party Vrek's walk off the ship and onto it.
constexpr u32 OFF_SHIP_SPEED = 0x3FBD9616, ON_SHIP_SPEED = 0x3F505167;

// The vehicle byte: the ship standing in the map (or none), the party
// aboard, or some other value.
enum class Vehicle { IN_MAP, ABOARD, OTHER };
Vehicle vehicle(EeCtx* c) {
    u8 b = GlbVehicle.get(c);
    if (b <= 2) return Vehicle::IN_MAP;
    if (b == 129 || b == 130) return Vehicle::ABOARD;
    return Vehicle::OTHER;
}

s16 ship_id(EeCtx* c, const NpcLayout& L, u32 self) { return (s16)call<s32>(c, self, L.at(c, L.FMAP_getShipID)); }
s16 ship_arg(EeCtx* c, const NpcLayout& L, u32 self) {
    s16 id = arg<s16>(c, 0);
    return id == -1 ? ship_id(c, L, self) : id;
}
// An event for a ship id that is not the current ship's does nothing.
bool other_ship(EeCtx* c, const NpcLayout& L, u32 self, s16 id) { return id != -1 && id != ship_id(c, L, self); }

s16 ship_state(EeCtx* c, const NpcLayout& L) { return PW::vehicleMode.get(c, fmap_player_work(c, L)); }
void set_ship_state(EeCtx* c, const NpcLayout& L, s16 state) { PW::vehicleMode.set(c, fmap_player_work(c, L), state); }
// 1 once the scene model has no movement behaviour left (or is absent).
s32 stopped(EeCtx* c, const NpcLayout& L, u32 self, s16 id) {
    return call<s32>(c, self, L.at(c, L.FMAP_statMoveModel), (s32)id) == 0 ? 1 : 0;
}
void set_flags(EeCtx* c, u32 rec, u16 bits) { Rec::flags.set(c, rec, (u16)(Rec::flags.get(c, rec) | bits)); }

// The follow camera starts a blend from the pose it shows now.
void camera_blend_from_here(EeCtx* c, const NpcLayout& L) {
    u32 cw = fmap_camera_work(c, L);
    CW::blend.set(c, cw, 1.0f);
    for (u32 k = 0; k < 3; k++) {
        st<float>(c, cw + CW::eyeSnap + 4 * k, ld<float>(c, cw + CW::eye + 4 * k));
        st<float>(c, cw + CW::atSnap + 4 * k, ld<float>(c, cw + CW::at + 4 * k));
    }
}

// Landing and take-off: aboard, the ship control flies the ship down or
// up; with the ship standing in the map, its record changes height.
void set_height_event(EeCtx* c, const NpcLayout& L, u32 self, s16 state, u16 height_bit) {
    s16 id = ship_arg(c, L, self);
    if (vehicle(c) == Vehicle::ABOARD) return set_ship_state(c, L, state);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (rec) set_flags(c, rec, (u16)(FMAP_NpcFlag::HELD | FMAP_NpcFlag::PLACED | height_bit));
}
// The Stat routines of take-off and space travel: ended once the ship
// record stands still, or aboard once ship control has left the state.
s32 height_event_ended(EeCtx* c, const NpcLayout& L, u32 self, s16 id, s16 state) {
    switch (vehicle(c)) {
    case Vehicle::IN_MAP: return stopped(c, L, self, id);
    case Vehicle::ABOARD: return ship_state(c, L) != state ? 1 : 0;
    default: return 1;
    }
}

void FMAP_IventSetTyakuriku_body(EeCtx* c, const NpcLayout& L) {
    set_height_event(c, L, L.at(c, L.FMAP_IventSetTyakuriku), SHIP_LANDING, FMAP_NpcFlag::HEIGHT_MODE10);
}
// Landing in the map also waits for every object slot to finish loading.
// A vehicle byte of no ship state reports the end at once, as the other
// events' Stat routines do, so that no landing waits for ever.
void FMAP_IventStatTyakuriku_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_IventStatTyakuriku);
    s16 id = ship_arg(c, L, self);
    if (vehicle(c) == Vehicle::IN_MAP && call<s32>(c, self, L.at(c, L.FMAP_chkModelLoadAll)) == 0) return ret(c, 0);
    ret(c, height_event_ended(c, L, self, id, SHIP_LANDING));
}
void FMAP_IventSetRiriku_body(EeCtx* c, const NpcLayout& L) {
    set_height_event(c, L, L.at(c, L.FMAP_IventSetRiriku), SHIP_TAKE_OFF, FMAP_NpcFlag::HEIGHT_MODE4);
}
void FMAP_IventStatRiriku_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_IventStatRiriku);
    ret(c, height_event_ended(c, L, self, ship_arg(c, L, self), SHIP_TAKE_OFF));
}

// Space travel: the stored ship pose takes entrance 4797 of the area
// (each half unless its flag keeps it) while the gate value allows, and
// ship control takes over.
void FMAP_IventSetUtyuido_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_IventSetUtyuido);
    u32 area = fmap_area_dir(c, L, self, fmap_task_work(c, L));
    if (other_ship(c, L, self, id)) return;
    s16 gate = ld<s16>(c, L.at(c, L.FMAP_utyuidoGateRec) + 4);
    s32 n = FMAP_AreaDir::iriguchiCount.get(c, area);
    if ((gate == 0 || gate == 1) && n > 0) {
        using E = FMAP_IriguchiRec;
        // The entrances follow the area's halfword grid on a word boundary;
        // only those wholly inside the area chunk are read.
        s64 cells = (s64)FMAP_AreaDir::cellsX.get(c, area) * FMAP_AreaDir::cellsZ.get(c, area);
        s64 first = (FMAP_AreaDir::GRID + 2 * cells + 3) & ~(s64)3;
        s64 len = FMAP_AreaDir::length.get(c, area);
        for (s32 i = 0; i < n && cells >= 0 && first + (s64)E::SIZE * (i + 1) <= len; i++) {
            u32 e = area + (u32)(first + (s64)E::SIZE * i);
            if (E::no.get(c, e) != SPACE_POINT) continue;
            u16 keep = E::flags.get(c, e);
            for (u32 k = 0; k < 3; k++) {
                if (!(keep & 1)) GlbShipPlace.set(c, 3 + k, E::rot.get(c, e, k));
            }
            for (u32 k = 0; k < 3; k++) {
                if (!(keep & 2)) GlbShipPlace.set(c, k, E::pos.get(c, e, k));
            }
            break;
        }
    }
    set_ship_state(c, L, SHIP_SPACE);
}
void FMAP_IventStatUtyuido_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_IventStatUtyuido);
    ret(c, height_event_ended(c, L, self, ship_arg(c, L, self), SHIP_SPACE));
}

// Getting off: the party Vrek appears 4.75 in front of the player along
// +Z and walks on to 19.0, fading in, while the player becomes the Vrek
// standing at that end point.
void FMAP_IventSetOriru_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_IventSetOriru);
    if (other_ship(c, L, self, id)) return;
    u32 pw = fmap_player_work(c, L);
    float x = PW::pos.get(c, pw, 0), y = PW::pos.get(c, pw, 1), z = PW::pos.get(c, pw, 2);
    float rot[3] = {PW::rot.get(c, pw, 0), PW::rot.get(c, pw, 1), PW::rot.get(c, pw, 2)};
    float end_z = fpu_add(z, 19.0f);
    camera_blend_from_here(c, L);
    call(c, self, L.at(c, L.FMAP_CreateObj), (s32)PARTY_VREK);
    u32 rec = fmap_scene_rec(c, L, self, PARTY_VREK).rec;
    if (rec) {
        Rec::x.set(c, rec, x);
        Rec::y.set(c, rec, y);
        Rec::z.set(c, rec, fpu_add(z, 4.75f));
        for (u32 k = 0; k < 3; k++) Rec::rot.set(c, rec, k, rot[k]);
        call(c, self, L.at(c, L.FMAP_setNpcMoveXZ), rec, x, end_z, bits_float(OFF_SHIP_SPEED));
        call(c, self, L.at(c, L.FMAP_effect_woldVREKalphaStart), 1);
        set_flags(c, rec, FMAP_NpcFlag::MOVE_MOD);
    }
    PW::place.set(c, pw, -1);  // the motion state: chosen afresh
    PW::objId.set(c, pw, PARTY_VREK);
    PW::pos.set(c, pw, 2, end_z);
    PW::rot.set(c, pw, 1, 0.0f);
}
void FMAP_IventStatOriru_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_IventStatOriru);
    ship_arg(c, L, self);
    ret(c, vehicle(c) == Vehicle::IN_MAP ? stopped(c, L, self, PARTY_VREK) : 1);
}

// Boarding: a party Vrek nearer than 100 to the stored ship walks halfway
// to it, fading out; the player becomes the ship at its stored pose.
void FMAP_IventSetToujyo_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_IventSetToujyo);
    s16 id = ship_arg(c, L, self);
    camera_blend_from_here(c, L);
    u32 rec = fmap_scene_rec(c, L, self, PARTY_VREK).rec;
    if (rec) {
        float sx = GlbShipPlace.get(c, 0), sz = GlbShipPlace.get(c, 2);
        float rx = Rec::x.get(c, rec), rz = Rec::z.get(c, rec);
        float dx = fpu_sub(sx, rx), dz = fpu_sub(sz, rz);
        if (fpu_madd(fpu_mul(dx, dx), dz, dz) < 10000.0f) {
            call(c, self, L.at(c, L.FMAP_setNpcMoveXZ), rec, fpu_mul(fpu_add(rx, sx), 0.5f),
                 fpu_mul(fpu_add(sz, rz), 0.5f), bits_float(ON_SHIP_SPEED));
            set_flags(c, rec, FMAP_NpcFlag::MOVE_MOD);
            call(c, self, L.at(c, L.FMAP_effect_woldVREKalphaStart), 2);
        }
    }
    u32 pw = fmap_player_work(c, L);
    for (u32 k = 0; k < 3; k++) {
        PW::pos.set(c, pw, k, GlbShipPlace.get(c, k));
        PW::rot.set(c, pw, k, GlbShipPlace.get(c, 3 + k));
    }
    PW::objId.set(c, pw, id);
    PW::vehicleMode.set(c, pw, SHIP_BOARDING);
}
// Ended once the party Vrek stands (or is gone): its object is deleted then.
void FMAP_IventStatToujyo_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_IventStatToujyo);
    ship_arg(c, L, self);
    if (vehicle(c) == Vehicle::OTHER) return ret(c, 1);
    if (!stopped(c, L, self, PARTY_VREK)) return ret(c, 0);
    call(c, self, L.at(c, L.FMAP_DeleteObj), (s32)PARTY_VREK);
    ret(c, 1);
}

template <const NpcLayout& L>
constexpr LayoutFunc ship_event_funcs[] = {
    {&L.FMAP_IventSetTyakuriku, 184, layout_entry<L, FMAP_IventSetTyakuriku_body>},
    {&L.FMAP_IventStatTyakuriku, 156, layout_entry<L, FMAP_IventStatTyakuriku_body>},
    {&L.FMAP_IventSetRiriku, 184, layout_entry<L, FMAP_IventSetRiriku_body>},
    {&L.FMAP_IventStatRiriku, 128, layout_entry<L, FMAP_IventStatRiriku_body>},
    {&L.FMAP_IventSetUtyuido, 340, layout_entry<L, FMAP_IventSetUtyuido_body>},
    {&L.FMAP_IventStatUtyuido, 128, layout_entry<L, FMAP_IventStatUtyuido_body>},
    {&L.FMAP_IventSetOriru, 388, layout_entry<L, FMAP_IventSetOriru_body>},
    {&L.FMAP_IventStatOriru, 104, layout_entry<L, FMAP_IventStatOriru_body>},
    {&L.FMAP_IventSetToujyo, 392, layout_entry<L, FMAP_IventSetToujyo_body>},
    {&L.FMAP_IventStatToujyo, 144, layout_entry<L, FMAP_IventStatToujyo_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(ship_event, "the ship events", ship_event_funcs, npc);
