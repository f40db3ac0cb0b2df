// The field engine's records in guest memory, shared by its areas: each
// struct lists the fields its code reads and writes, in offset order.
#pragma once
#include "game/guest.h"

// The 280-byte work of the field task (the word +4 of its task record).
struct FMAP_TaskWork {
    static constexpr Field<u8> mode{1};  // 0x80 while the map's opening load runs
    static constexpr Field<s32> cameraSlot{84};
    static constexpr Field<s32> sceneSlot{88};  // its low byte is the render group
    static constexpr Field<s32> lightSlot{92};  // [3]
    static constexpr Field<s16> areaHandle{104};
    static constexpr Field<u8> mapScreen{244};  // 1 field map screen, 2 dungeon map screen
    static constexpr u32 SIZE = 280;
};

// The player work record: where the player is.
struct FMAP_PlayerWork {
    static constexpr Field<s16> mapNo{4};
};

// The area directory chunk: the fields the scene and area set-up use.
struct FMAP_AreaDir {
    static constexpr Field<s8> kind{16};  // 0 = a world map whose x and z wrap around
    static constexpr Field<float> zoomStart{116}, zoomPercent{120};
    static constexpr Field<u32> modelList{128}, list132{132}, npcList{136}, list140{140}, list144{144};
};

// A model record of the area's model list, 132 bytes; its resource streams
// follow it in the entry it came from.
struct FMAP_ModelRec {
    static constexpr Field<u32> prev{4}, next{8};
    static constexpr Field<u16> condNo{16};
    static constexpr Field<u16> condFlags{18};  // bit 15 switches the record off; low 15 bits its id
    static constexpr Field<s16> owner{20};
    static constexpr Field<u16> animId{22};  // low 15 bits; bit 15 a flag
    static constexpr Field<s16> animHandle{24};
    static constexpr Field<s16> texId{26};
    static constexpr Field<s16> texHandle{28};
    static constexpr Field<s16> kind{30};  // 0 model, 1 scene world, 2 particle system
    static constexpr Field<s16> modelId{32};
    static constexpr Field<s16> modelHandle{34};  // -2 = the record loaded the scene world
    static constexpr Field<u16> shadowHandle{36};
    static constexpr Field<u16> shadowAnchor{38};
    static constexpr Field<float> shadowOffset{40};
    static constexpr Field<s16> initAnim{44};
    static constexpr Field<s16> modelTexId{46};
    static constexpr Field<float> x{48}, y{52}, z{56};
    static constexpr Field<float> rx{60}, ry{64}, rz{68}, rw{72};  // quaternion, or Euler angles when rw <= -1.5
    static constexpr u32 anime = 76;  // FMAP_AnimeState
    static constexpr Field<u32> animBytes{120}, texBytes{124}, modelBytes{128};
    static constexpr u32 SIZE = 132;
};

// An NPC chunk of the area: its records from +52 on.
struct FMAP_NpcChunk {
    static constexpr Field<s16> owner{20};
    static constexpr Field<s16> count{48};
    static constexpr u32 records = 52;
};
// A record of an NPC chunk: 172 bytes for kinds 0 to 2, 8 bytes for kind 3.
struct FMAP_NpcRec {
    static constexpr Field<u16> kind{0};
    static constexpr Field<u16> condNo{2};
    static constexpr Field<u16> condFlags{4};
    static constexpr Field<s16> id{6};
    static constexpr Field<s16> key{8};
    static constexpr Field<float> x{24}, z{32};
    static constexpr Field<s16> field80{80};
    static constexpr u32 anime = 84;  // FMAP_AnimeState
    static constexpr u32 SIZE = 172, SHORT_SIZE = 8;
};
