// The field engine's records in guest memory, shared by its areas: each
// struct lists the fields its users read or write, in offset order.
#pragma once
#include "game/guest.h"

// The field task's 280-byte work (the task record's word +4).
struct FMAP_TaskWork {
    static constexpr Field<u8> mode{1};
    static constexpr Field<u32> padTrg{16};
    static constexpr Field<u8> iventReq{24};
    static constexpr Field<s16> doorKind{28};  // FMAP_DoorInfo +0 of the event request
    static constexpr u32 doorInfo = 28;        // the FMAP_DoorInfo of the event request
    static constexpr Field<s16> talkId{64};
    static constexpr Field<s16> atariId{68};  // [2]
    static constexpr Field<s16> iventNo{72};  // [4]
    static constexpr Field<s32> areaHandle{104};
    static constexpr Field<s16> doorUnder{140};
    static constexpr Field<s16> sakiyomiUnder{142};
    static constexpr Field<s16> gimmickUnder{144};
    static constexpr Field<float> gimmickHeading{148};
    static constexpr Field<s16> eventUnder{152};
    static constexpr Field<s16> atariDone{154};  // [2]
    static constexpr Field<s16> timeLimit{260};
};

// The player work.
struct FMAP_PlayerWork {
    static constexpr Field<u16> mapNo{4};
    static constexpr Field<s16> iriguchiNo{6};
    static constexpr Field<s16> charaKey{16};
    static constexpr Field<float> pos{32};  // x, y, z
    static constexpr Field<float> rot{48};  // x, y (the heading), z
};

// A door's destination: a map change request and the door it came from.
struct FMAP_DoorInfo {
    static constexpr Field<s16> mapKind{0};
    static constexpr Field<s16> mapNo{2};
    static constexpr Field<s16> iriguchiNo{4};
    static constexpr Field<float> pos{8};   // x, y, z
    static constexpr Field<float> rot{20};  // x, y, z
    static constexpr Field<s16> doorId{32};
    static constexpr Field<u16> fromMapNo{34};
};

// The area directory chunk.
struct FMAP_AreaDir {
    static constexpr Field<u32> length{12};
    static constexpr Field<s8> areaKind{16};
    static constexpr Field<u32> atariList{132};
    static constexpr Field<u32> npcList{136};
    static constexpr Field<s8> iriguchiCount{152};
    static constexpr Field<s8> doorCount{153};
    static constexpr Field<s8> sakiyomiCount{154};
    static constexpr Field<s16> gridW{160};
    static constexpr Field<s16> gridH{162};
};

// A door entry of the area, 36 bytes.
struct FMAP_DoorEntry {
    static constexpr u32 SIZE = 36;
    static constexpr Field<s16> id{0};
    static constexpr Field<u16> flags{2};
    static constexpr Field<u16> file{4};  // file number - 17355
    static constexpr Field<u16> iriguchiNo{6};
    static constexpr Field<float> pos{8};
    static constexpr Field<float> rot{20};
};

// A prefetch entry of the area, 4 bytes.
struct FMAP_SakiyomiEntry {
    static constexpr u32 SIZE = 4;
    static constexpr Field<s16> key{0};
    static constexpr Field<u16> file{2};  // file number - 17355
};

// A collision block (a chunk of the area's block list).
struct FMAP_AtariBlock {
    static constexpr Field<float> top{24}, bottom{28}, x0{32}, z0{36}, xExt{40}, zExt{44};
    static constexpr Field<u16> polyCount{60};
    static constexpr u32 polys = 64;
};

// A collision triangle, 56 bytes.
struct FMAP_AtariPoly {
    static constexpr u32 SIZE = 56;
    static constexpr Field<u8> kind{0};
    static constexpr Field<s16> id{2};
    static constexpr Field<s16> minX{4}, minZ{6}, maxX{8}, maxZ{10};
};

// An NPC chunk of the area and its records.
struct FMAP_NpcChunk {
    static constexpr Field<s16> count{48};
    static constexpr u32 recs = 52;
};
struct FMAP_NpcRec {
    static constexpr Field<u16> kind{0};
    static constexpr u32 cond = 2;
    static constexpr Field<s16> id{6};
    static constexpr Field<float> bodyRadius{12};
    static constexpr Field<float> radius{20};
    static constexpr Field<float> pos{24};  // x, y, z
    static constexpr Field<float> ofs{48};  // x, y, z
};

// A model's animation state, 44 bytes: the main motion and the one blended in.
struct FMAP_AnimeState {
    static constexpr u32 SIZE = 44;
    static constexpr Field<u16> flags{0};
    static constexpr Field<s16> motion{2}, handle{4}, nextMotion{6}, nextHandle{8};
    static constexpr Field<s16> loadSlot{10}, nextLoadSlot{12};
    static constexpr Field<float> time{16}, speed{20}, nextTime{24}, nextSpeed{28};
    static constexpr Field<float> blendTime{32}, blendProgress{36};
    static constexpr Field<u32> seList{40};
};

// An object load slot, 14 bytes.
struct FMAP_ObjSlot {
    static constexpr u32 SIZE = 14;
    static constexpr Field<s8> state{0};
};
