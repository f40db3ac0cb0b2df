// The records the field engine's areas share: the field task's work, the
// area directory chunk, the model records, the object load slots and the
// prefetch work. Each lists the fields its users read, in offset order.
#pragma once
#include "game/fmap/field/field_rows.h"
#include "game/guest.h"

// The 280-byte work of the field task (word +4 of its task record).
struct FMAP_TaskWork {
    static constexpr Field<u8> state{0};
    static constexpr Field<u16> chunkHandleCount{20};  // K, the handles of the map data
    static constexpr Field<s32> sceneSlot{88};     // B3D scene slot words, +88 + 4k
    static constexpr Field<s16> areaHandle{104};   // handle of the area directory chunk
    static constexpr Field<s16> effSlotNo{202};    // release list: effect number, -1 material only, -2 free
    static constexpr Field<s16> effSlotKind{222};  // release list: material kind
    static constexpr Field<s32> objLoadBytes{264};  // bytes handed to the area set-up this frame
    static constexpr Field<u16> partyCopy{268};    // the battle slots' members when the map opened
    static constexpr u32 EFF_SLOTS = 10;
};
// The field task's record (0 while there is no field task) and its work.
inline u32 fmap_task_rec(EeCtx* c, const FieldLayout& L) {
    return ld<u32>(c, L.pair(c, L.FMAP_taskRecPtr_hi, L.FMAP_taskRecPtr_lo));
}
inline u32 fmap_task_work(EeCtx* c, const FieldLayout& L) { return ld<u32>(c, fmap_task_rec(c, L) + 4); }

// The 12-byte header in front of every block of the map data area; offsets
// count from the block base (area + 4K).
struct FMAP_ChunkHdr {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> prev{0};   // -1 for the first block
    static constexpr Field<s32> next{4};   // -1 only in the end sentinel
    static constexpr Field<s32> owner{8};  // -1 free, else the handle (K in the sentinel)
};

// The area directory chunk: its list heads and the world map's cell grid.
struct FMAP_AreaDir {
    static constexpr Field<u32> length{12};
    static constexpr Field<s8> areaKind{16};
    static constexpr Field<s8> placeKind{17};  // 0 = looping world map
    static constexpr Field<u32> modelList{128}, list132{132}, npcList{136}, list140{140}, list144{144};
    static constexpr Field<u32> atariList{132};
    static constexpr Field<s8> iriguchiCount{152};
    static constexpr Field<s8> doorCount{153};
    static constexpr Field<s8> sakiyomiCount{154};
    static constexpr Field<s16> cellW{156}, cellD{158}, cellsX{160}, cellsZ{162};
    static constexpr Field<s16> gridW{160};
    static constexpr Field<s16> gridH{162};
    static constexpr Field<s16> grid{168};  // cellsX x cellsZ group numbers, row by row
};

// A model record (132 bytes): in the map data, or one of the Vrek model
// records of FMAP_vrekModelRecTbl.
struct FMAP_ModelRec {
    static constexpr u32 SIZE = 132;
    static constexpr Field<u8> inUse{0};  // Vrek model records: 77 while a slot owns it
    static constexpr Field<u32> prev{4}, next{8};  // list links (chunk references)
    static constexpr Field<u16> recordId{18};     // low 15 bits; bit 15 switched off
    static constexpr Field<s16> owner{20};
    static constexpr Field<s16> animId{22}, animHandle{24}, texId{26}, texHandle{28};
    static constexpr Field<s16> kind{30};  // 1 scene world, 2 particle system, other model
    static constexpr Field<s16> modelId{32};
    static constexpr Field<s16> model{34};  // model or particle slot, or effect number
    static constexpr Field<s16> shadow{36}; // bit 15 switched off; -1 none
    static constexpr Field<s16> shadowAnchor{38};
    static constexpr Field<float> shadowHeight{40};
    // The animation state at +76.
    static constexpr Field<s16> animMain{80}, animNext{84};
    static constexpr Field<float> timeMain{92}, timeNext{100}, blendTime{108}, blendPos{112};
};

// An object load slot (14 bytes; 64 of them in FMAP_objSlotTbl).
struct FMAP_ObjSlot {
    static constexpr u32 SIZE = 14, COUNT = 64;
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> owner{1};
    static constexpr Field<u16> file{2};  // 0xFFFF none
    static constexpr Field<s16> setupArg{4};
    static constexpr Field<s8> readReq{6};
    static constexpr Field<s8> viewer{7};  // Vrek viewer slot, -1 none
    static constexpr Field<u16> vrekId{8};
    static constexpr Field<s16> vrekModel{10};  // B3D model slot = LDVREK robot slot
    static constexpr Field<s16> nextEntry{12};
};

// The prefetch task's 144-byte work: a ring of 20 files.
struct FMAP_SakiyomiWork {
    static constexpr u32 SIZE = 144, ENTRIES = 20;
    static constexpr Field<u8> state{0};  // 0 running, 254 closing, 255 end
    static constexpr Field<s16> file{2};  // -1 free
    static constexpr Field<s8> kind{42};
    static constexpr Field<s16> req{62};  // -1 no read, -2 read and held, else the read request
    static constexpr Field<s16> next{142};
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
    static constexpr u32 polys = 64;
    static constexpr Field<float> top{24}, bottom{28}, x0{32}, z0{36}, xExt{40}, zExt{44};
    static constexpr Field<u16> polyCount{60};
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
    static constexpr u32 recs = 52;
    static constexpr Field<s16> count{48};
};
struct FMAP_NpcRec {
    static constexpr u32 cond = 2;
    static constexpr Field<u16> kind{0};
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
