// The map's door, box and elevator events, the pending-event check and the
// looping field sound.
//
// A door or a box is shown by a model whose animation number is its id:
// opening plays that animation forward, closing backward. The elevator is a
// movement script that the player's figure rides; its start marks the
// field task's work, and the script clears the mark when it arrives.
#include "game/fmap/npc/npc_area.h"

namespace {
using W = FMAP_TaskWork;
using AD = FMAP_AreaDir;

constexpr s16 DOOR_FIRST = 2800, DOOR_LAST = 3345, BOX_FIRST = 2000, BOX_LAST = 2689;
// Boxes up to this id open with the small lid's sound.
constexpr s16 BOX_SMALL_LAST = 2154;
constexpr u32 SE_DOOR_A = 263, SE_DOOR_B = 264, SE_DOOR_C = 265, SE_BOX_LARGE = 266, SE_BOX_SMALL = 308;
constexpr u32 SE_LOOP = 269;
constexpr float DOOR_SPEED = 4.0f, DOOR_OPEN_AT_ONCE = 1000.0f, BOX_SPEED = 1.0f;
// The map kinds of the area chunk.
constexpr s8 KIND_WORLD = 0, KIND_ON_FOOT = 1, KIND_VREK = 2, KIND_NONE = -1;
// The model ids of the player's figure: on foot, and as a Vrek.
constexpr s16 RIDER_ON_FOOT = 1, RIDER_VREK = 1100;

// The area's map kind; KIND_NONE without an area.
s8 map_kind(EeCtx* c, u32 area) { return area ? AD::areaKind.get(c, area) : KIND_NONE; }

// The sound a door makes: its entry in the table ({s16 door, u16 sound},
// ended by door -1), else the map kind's fallback; -1 for none.
s32 door_sound(EeCtx* c, u32 table, s16 door, s8 kind) {
    for (u32 e = table;; e += 4) {
        s16 d = ld<s16>(c, e);
        if (d == door) return ld<u16>(c, e + 2);
        if (d == -1) break;
    }
    switch (kind) {
    case KIND_WORLD:
    case KIND_VREK: return SE_DOOR_B;
    case KIND_ON_FOOT:
        if (door == 2889 || door == 2893) return SE_DOOR_B;
        if (door >= 2894 && door <= 2897) return SE_DOOR_C;
        return SE_DOOR_A;
    default: return -1;
    }
}

// The door's animation at `speed` with no blend, when the area has its model.
void door_anime(EeCtx* c, const NpcLayout& L, u32 self, u32 area, s16 door, float speed) {
    if (!area) return;
    u32 m = call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), AD::modelList.get(c, area), -1, (s32)door, -1);
    if (m) call(c, self, L.at(c, L.FMAP_setAnimeBlend), m + FMAP_ModelRec::anim, (s32)door, 1, speed, 0.0f);
}

// Moves a door (animation and sound); false when the id is no door's.
bool door_event(EeCtx* c, const NpcLayout& L, u32 self, s16 door, float speed, const Off* sounds) {
    if (door < DOOR_FIRST || door > DOOR_LAST) return false;
    u32 area = npc_area_chunk(c, L, self, fmap_task_work(c, L));
    door_anime(c, L, self, area, door, speed);
    if (sounds) {
        s32 se = door_sound(c, L.at(c, *sounds), door, map_kind(c, area));
        if (se >= 0) call(c, self, addr_of::SNDDRV_StartSound, (u32)se);
    }
    return true;
}

// The NPC record whose scene id is the box id, 0 for none.
u32 box_rec(EeCtx* c, const NpcLayout& L, u32 self, s16 box) {
    u32 area = npc_area_chunk(c, L, self, fmap_task_work(c, L));
    if (!area) return 0;
    return call<u32>(c, self, L.at(c, L.FMAP_SerchChunkID), AD::npcList.get(c, area), -1, (s32)box, -1, -1);
}

// (60-byte record out) -> 1 when an event waits. The work keeps its record.
void FMAP_IventChk_body(EeCtx* c, const NpcLayout& L) {
    u32 to = arg(c, 0);
    u32 from = fmap_task_work(c, L) + W::iventBlock;
    for (u32 i = 0; i < W::IVENT_BLOCK_SIZE; i++) st<u8>(c, to + i, ld<u8>(c, from + i));
    ret(c, ld<u8>(c, from) != 0 ? 1 : 0);
}

// (door id, destination record or 0) -> 1, 0 for an id that is no door's.
void FMAP_IventOpenDoor_body(EeCtx* c, const NpcLayout& L) {
    s16 door = arg<s16>(c, 0);
    u32 dest = arg(c, 1);
    u32 self = L.at(c, L.FMAP_IventOpenDoor);
    if (!door_event(c, L, self, door, DOOR_SPEED, &L.FMAP_DoorOpenSeTbl)) return ret(c, 0);
    if (dest) call(c, self, L.at(c, L.FMAP_getDoorChunk), (s32)door, dest);
    ret(c, 1);
}

// (door id) -> 1: the door's animation backward, and its closing sound.
void FMAP_IventCloseDoor_body(EeCtx* c, const NpcLayout& L) {
    s16 door = arg<s16>(c, 0);
    ret(c, door_event(c, L, L.at(c, L.FMAP_IventCloseDoor), door, -DOOR_SPEED, &L.FMAP_DoorCloseSeTbl) ? 1 : 0);
}

// (door id) -> 1: the door stands open at once, silently.
void FMAP_IventOpenDoor2_body(EeCtx* c, const NpcLayout& L) {
    s16 door = arg<s16>(c, 0);
    ret(c, door_event(c, L, L.at(c, L.FMAP_IventOpenDoor2), door, DOOR_OPEN_AT_ONCE, nullptr) ? 1 : 0);
}

// (box id, s16 out) -> 1, 0 for an id that is no box's (the halfword then
// untouched); the halfword gets -1.
void FMAP_IventOpenBox_body(EeCtx* c, const NpcLayout& L) {
    s16 box = arg<s16>(c, 0);
    u32 out = arg(c, 1);
    u32 self = L.at(c, L.FMAP_IventOpenBox);
    if (box < BOX_FIRST || box > BOX_LAST) return ret(c, 0);
    st<s16>(c, out, -1);
    if (u32 rec = box_rec(c, L, self, box)) {
        call(c, self, L.at(c, L.FMAP_setAnimeBlend), rec + FMAP_NpcRec::anime, (s32)box, 1, BOX_SPEED, 0.0f);
        call(c, self, addr_of::SNDDRV_StartSound, box <= BOX_SMALL_LAST ? SE_BOX_SMALL : SE_BOX_LARGE);
    }
    ret(c, 1);
}

// (box id) -> 1: the box's animation backward, silently.
void FMAP_IventCloseBox_body(EeCtx* c, const NpcLayout& L) {
    s16 box = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_IventCloseBox);
    if (box < BOX_FIRST || box > BOX_LAST) return ret(c, 0);
    if (u32 rec = box_rec(c, L, self, box))
        call(c, self, L.at(c, L.FMAP_setAnimeBlend), rec + FMAP_NpcRec::anime, (s32)box, 1, -BOX_SPEED, 0.0f);
    ret(c, 1);
}

// Whether the looping sound sounds: the driver's states 0, 3, 4 and 5 are
// silent ones.
bool loop_sounding(EeCtx* c, u32 self) {
    s32 st = call<s32>(c, self, addr_of::SNDDRV_GetStat, SE_LOOP);
    return !(st == 0 || st == 3 || st == 4 || st == 5);
}

void FMAP_playLoopSound_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_playLoopSound);
    if (!loop_sounding(c, self)) call(c, self, addr_of::SNDDRV_StartSound, SE_LOOP);
}

void FMAP_stopLoopSound_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_stopLoopSound);
    if (loop_sounding(c, self)) call(c, self, addr_of::SNDDRV_StopSound, SE_LOOP);
}

// The elevators' movement scripts by elevator code.
struct ElevatorScript {
    s16 code, script;
};
constexpr ElevatorScript ELEVATOR_SCRIPTS[] = {
    {0, 3800},    {1, 3802},    {2, 3803},    {3, 3804},    {4, 3805},    {5, 3806},
    {6, 3807},    {7, 3808},    {127, 3811},  {-1, 3801},   {-999, 3801}, {-998, 3802},
    {-997, 3803}, {-996, 3804}, {-995, 3805}, {-994, 3806}, {-993, 3807}, {-992, 3808},
};

// (elevator code) -> 1 with the elevator moving: its script bound to the
// player's figure. A code the table lacks, or an area of no known map kind,
// names no script or rider: nothing changes and the result is 0.
void FMAP_IventMoveElevator_body(EeCtx* c, const NpcLayout& L) {
    s16 code = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_IventMoveElevator);
    u32 w = fmap_task_work(c, L);
    s16 script = -1;
    for (const ElevatorScript& e : ELEVATOR_SCRIPTS)
        if (e.code == code) {
            script = e.script;
            break;
        }
    s8 kind = map_kind(c, npc_area_chunk(c, L, self, w));
    if (script < 0 || kind < KIND_WORLD || kind > KIND_VREK) return ret(c, 0);
    s16 rider = kind == KIND_ON_FOOT ? RIDER_ON_FOOT : RIDER_VREK;
    u32 rec = call<u32>(c, self, L.at(c, L.FMAP_getNpcData), -1, -1, (s32)rider);
    call(c, self, L.at(c, L.FMAP_setNpcMoveAUTO), rec);
    W::scriptDoorId.set(c, w, script);
    call(c, self, L.at(c, L.FMAP_setIdoScript), (s32)script, (s32)rider);
    call(c, self, L.at(c, L.FMAP_sakiyomiAreaObj), (s32)script);
    W::mode.set(c, w, (u8)(W::mode.get(c, w) | W::MODE_GIMMICK));
    ret(c, 1);
}

// () -> 1 while the elevator moves.
void FMAP_IventStatElevator_body(EeCtx* c, const NpcLayout& L) {
    ret(c, (W::mode.get(c, fmap_task_work(c, L)) & W::MODE_GIMMICK) ? 1 : 0);
}

template <const NpcLayout& L>
constexpr LayoutFunc field_event_funcs[] = {
    {&L.FMAP_IventChk, 144, layout_entry<L, FMAP_IventChk_body>},
    {&L.FMAP_IventOpenDoor, 440, layout_entry<L, FMAP_IventOpenDoor_body>},
    {&L.FMAP_IventCloseDoor, 412, layout_entry<L, FMAP_IventCloseDoor_body>},
    {&L.FMAP_IventOpenDoor2, 132, layout_entry<L, FMAP_IventOpenDoor2_body>},
    {&L.FMAP_IventOpenBox, 192, layout_entry<L, FMAP_IventOpenBox_body>},
    {&L.FMAP_IventCloseBox, 136, layout_entry<L, FMAP_IventCloseBox_body>},
    {&L.FMAP_playLoopSound, 72, layout_entry<L, FMAP_playLoopSound_body>},
    {&L.FMAP_stopLoopSound, 72, layout_entry<L, FMAP_stopLoopSound_body>},
    {&L.FMAP_IventMoveElevator, 500, layout_entry<L, FMAP_IventMoveElevator_body>},
    {&L.FMAP_IventStatElevator, 28, layout_entry<L, FMAP_IventStatElevator_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(field_event, "the door, box and elevator events", field_event_funcs, npc);
