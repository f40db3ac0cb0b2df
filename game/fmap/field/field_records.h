// The field engine's records that several of its areas share, each with
// its fields in offset order. Guest data, little-endian.
#pragma once
#include "game/fmap/field/field_rows.h"
#include "game/guest.h"

// The 280-byte work of the field task (its task record's word +4).
struct FMAP_TaskWork {
    static constexpr Field<u8> mode{1};  // 0x08: the camera stands still
    static constexpr Field<s32> cameraSlot{84};  // -1 = none
    static constexpr Field<s32> areaHandle{104};  // 0 = no area; the low s16 is the chunk handle
    // The encounter state of the current cycle.
    static constexpr Field<float> encDist{108};   // walked distance
    static constexpr Field<float> encOver{112};   // walked past the upper threshold, not yet a step
    static constexpr Field<float> encTime{116};   // not yet counted against the timed setting
    static constexpr Field<s16> encSteps{120};    // steps counted past the upper threshold
    static constexpr Field<float> moveDist{124};  // moved this frame
    static constexpr Field<s32> encGiven{128};    // 1 = a result was given in this cycle
    static constexpr Field<s32> encNotice{132};   // 1 = this frame's step gave the notice
    static constexpr Field<float> encRate{136};   // encounter rate in percent
};

// The area directory chunk: the head of the area file.
struct FMAP_AreaDir {
    static constexpr Field<s8> kind{16};       // 0 world map, 1 on foot, 2 in a unit
    static constexpr Field<s8> placeKind{17};  // 0 offset camera, 1 fixed eye
    static constexpr Field<s8> limitKind{19};  // 0 wedge under 180 degrees, 1 wider, 3 none
    static constexpr u32 camera = 20;          // f32 x 3: offset or eye
    static constexpr Field<float> fov{32}, nearClip{36}, farClip{40};
    static constexpr u32 limitQuatA = 44, limitQuatB = 60;  // f32 x 4 each (x, y, z, w)
    static constexpr Field<float> limitQuatAw{56};          // 3.0 = no limit
    static constexpr Field<float> limitBx{76}, limitBz{80}, limitAx{84}, limitAz{88}, limitCx{92}, limitCz{96};
    static constexpr Field<float> zoomDist{116}, zoomPct{120};
    static constexpr Field<u32> modelList{128};
    static constexpr Field<u32> npcList{136};
    static constexpr Field<u32> encountList{144};
};

// The player work: the player's place.
struct FMAP_PlayerWork {
    static constexpr u32 pos = 32;  // f32 x, y, z
};

// The field camera's state. +1 is also the camera-relative flag of the
// player's movement, and +224 the movement matrix that goes with it.
struct FMAP_CameraWork {
    static constexpr Field<s8> mode{0};    // -1 not driven, 0 normal camera, else angle camera
    static constexpr Field<u8> placed{1};  // 0 compute, 1 follow, other: leave the camera alone
    static constexpr Field<s16> step{2};   // angle step: /96 clip pair, %96 direction
    static constexpr Field<s16> target{8};  // angle camera target id
    static constexpr Field<float> zoom{12}, pivot{16};
    static constexpr Field<float> blend{20};   // normal camera blend weight
    static constexpr Field<s16> follow{24};    // -1 the player, else an NPC key
    static constexpr u32 eye = 32, at = 48;    // f32 x 4 each
    static constexpr u32 eyeOfs = 96, atOfs = 112;    // f32 x 3 each
    static constexpr u32 eyeSnap = 128, atSnap = 144;  // f32 x 3 each, the blend source
    static constexpr u32 moveMatrix = 224;
};

// The encounter record: +0 to +13 are the result handed out.
struct FMAP_EncountTeam {
    static constexpr Field<u8> ground{0};    // terrain kind of the battle ground, 0xFF none
    static constexpr Field<u16> enemies{2};  // [5]
    static constexpr Field<s8> ready{12};    // -1 no result, 1 a result
    static constexpr Field<s16> terrain{14};  // attribute the team was chosen under, -1 none
    static constexpr Field<s16> team{16};    // [5] the ready team's enemies
    static constexpr Field<u8> enabled{26};
    static constexpr Field<s8> state{27};    // -1 none, 1 a team is ready
    static constexpr Field<s16> setNo{28}, teamNo{30}, areaNo{32}, upper{34}, steps{36};
    static constexpr u32 RESULT = 14;
};

// The field task's work, through the task record FMAP_taskRecPtr names.
inline u32 fmap_task_work(EeCtx* c, const FieldLayout& L) {
    return ld<u32>(c, ld<u32>(c, L.pair(c, L.FMAP_taskRecPtr_hi, L.FMAP_taskRecPtr_lo)) + 4);
}
// The area directory chunk's address, from the work's handle.
inline u32 fmap_area_dir(EeCtx* c, const FieldLayout& L, u32 self, u32 work) {
    return call<u32>(c, self, L.at(c, L.FMAP_maddress), (u32)(s32)(s16)FMAP_TaskWork::areaHandle.get(c, work));
}
