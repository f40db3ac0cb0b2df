// The records of the field engine that several of its areas read or write,
// each field at its byte offset in guest memory.
#pragma once
#include "game/guest.h"

// The work of the field task (280 bytes), reached through FMAP_taskRecPtr.
struct FMAP_TaskWork {
    static constexpr Field<u16> handleCount{20};  // K, the map data area's handles
    static constexpr Field<u32> areaRef{104};     // 0 = no area data
    static constexpr Field<s16> areaHandle{104};  // the area chunk's handle
};

// The area directory chunk.
struct FMAP_AreaDir {
    static constexpr Field<s8> kind{16};          // 0 = wrapping field map, 1 = town map
    static constexpr Field<u32> atariList{132};   // head of the collision blocks
    static constexpr Field<u32> npcList{136};     // head of the NPC chunks
    static constexpr Field<s8> iriguchiCount{152};
    static constexpr Field<s16> gridW{160};
    static constexpr Field<s16> gridH{162};
    static constexpr u32 GRID = 168;  // the w x h halfwords, then the entrances
};

// The 4-byte condition that switches a record of the map data on and off.
struct FMAP_EventCond {
    static constexpr Field<u16> condNo{0};  // bits 0-14 the number, bit 15 negate
    static constexpr Field<u16> flags{2};   // bit 15: the owner is switched off
    static constexpr u16 NEGATE = 0x8000, OFF = 0x8000;
};

// A collision block: a box of triangles (payload offsets of its chunk).
struct FMAP_AtariBlock {
    static constexpr Field<u32> prev{4};
    static constexpr Field<u32> next{8};
    static constexpr u32 cond = 16;  // FMAP_EventCond
    static constexpr Field<float> top{24};
    static constexpr Field<float> bottom{28};
    static constexpr Field<float> x0{32};
    static constexpr Field<float> z0{36};
    static constexpr Field<float> xSpan{40};
    static constexpr Field<float> zSpan{44};
    static constexpr Field<u16> polyCount{60};
    static constexpr u32 polys = 64;
};

// A collision triangle, 56 bytes.
struct FMAP_AtariPoly {
    static constexpr Field<u8> kind{0};   // 1 floor, 2 blocker
    static constexpr Field<u8> layer{1};  // 0, 1 or 2
    static constexpr Field<u16> attr{2};  // terrain attribute
    static constexpr Field<s16> minX{4};
    static constexpr Field<s16> minZ{6};
    static constexpr Field<s16> maxX{8};
    static constexpr Field<s16> maxZ{10};
    static constexpr Field<float> v0x{12};
    static constexpr Field<float> v0z{16};
    static constexpr Field<float> v1x{20};
    static constexpr Field<float> v1z{24};
    static constexpr Field<float> v2x{28};
    static constexpr Field<float> v2z{32};
    static constexpr Field<float> nx{40};
    static constexpr Field<float> ny{44};
    static constexpr Field<float> nz{48};
    static constexpr Field<float> d{52};
    static constexpr u32 SIZE = 56;
    static constexpr u8 FLOOR = 1, BLOCKER = 2;
};

// A chunk of NPC records of the area (payload offsets) and one record.
struct FMAP_NpcChunk {
    static constexpr Field<u32> next{8};
    static constexpr u32 cond = 16;  // FMAP_EventCond of the whole chunk
    static constexpr Field<s16> count{48};
    static constexpr u32 recs = 52;
};
struct FMAP_NpcRec {
    static constexpr Field<u16> kind{0};  // 0, 1 solid; 2 passed through; 3 short record
    static constexpr u32 cond = 2;        // FMAP_EventCond of the record
    static constexpr Field<u16> id{6};
    static constexpr Field<float> radius{12};
    static constexpr Field<float> x{24};
    static constexpr Field<float> y{28};
    static constexpr Field<float> z{32};
    static constexpr Field<float> offX{48};
    static constexpr Field<float> offZ{56};
    static constexpr u32 SIZE = 172, SHORT_SIZE = 8;
};

// An entrance of the area directory, 32 bytes.
struct FMAP_IriguchiRec {
    static constexpr Field<s16> no{0};
    static constexpr Field<u16> flags{2};  // bit 1: passed over by the look-up
    static constexpr Field<float> x{4};
    static constexpr Field<float> y{8};
    static constexpr Field<float> z{12};
    static constexpr u32 SIZE = 32;
};

// Where the player stands (a module global).
struct FMAP_PlayerWork {
    static constexpr Field<u16> mapNo{4};
    static constexpr Field<s16> iriguchi{6};  // -1: the position below is the place
    static constexpr Field<s16> place{8};     // -1 whenever a place is set
    static constexpr u32 pos = 32;            // x, y, z, w
    static constexpr u32 rot = 48;            // x, y, z, w
};

// A map change request, 32 bytes in the caller's memory.
struct FMAP_ChengReq {
    static constexpr Field<s16> mapNo{2};
    static constexpr Field<s16> iriguchi{4};  // -1: +8..+28 carry the place
    static constexpr u32 pos = 8;             // x, y, z
    static constexpr u32 rot = 20;            // x, y, z
};

// The field camera's state (a module global).
struct FMAP_CameraWork {
    static constexpr Field<u8> mode{0};
    static constexpr Field<u8> placed{1};  // also the camera-relative movement flag
    static constexpr Field<s16> angleStep{2};
    static constexpr Field<s16> angleTarget{8};
    static constexpr Field<float> zoom{12};
    static constexpr Field<float> pivot{16};
    static constexpr u32 moveMatrix = 224;  // the movement matrix of the player control
};
