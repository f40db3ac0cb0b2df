// The records the field engine's areas share: the field task's work, the
// area directory chunk, the model records, the object load slots and the
// prefetch work. Each lists the fields its users read, in offset order.
#pragma once
#include "game/fmap/field/field_rows.h"
#include "game/guest.h"

// The 280-byte work of the field task (word +4 of its task record).
struct FMAP_TaskWork {
    static constexpr Field<s32> sceneSlot{88};     // B3D scene slot words, +88 + 4k
    static constexpr Field<s16> areaHandle{104};   // handle of the area directory chunk
    static constexpr Field<s16> effSlotNo{202};    // release list: effect number, -1 material only, -2 free
    static constexpr Field<s16> effSlotKind{222};  // release list: material kind
    static constexpr Field<u16> partyCopy{268};    // the battle slots' members when the map opened
    static constexpr u32 EFF_SLOTS = 10;
};
// The field task's record (0 while there is no field task) and its work.
inline u32 fmap_task_rec(EeCtx* c, const FieldLayout& L) {
    return ld<u32>(c, L.pair(c, L.FMAP_taskRecPtr_hi, L.FMAP_taskRecPtr_lo));
}
inline u32 fmap_task_work(EeCtx* c, const FieldLayout& L) { return ld<u32>(c, fmap_task_rec(c, L) + 4); }

// The area directory chunk: its list heads and the world map's cell grid.
struct FMAP_AreaDir {
    static constexpr Field<s8> placeKind{17};  // 0 = looping world map
    static constexpr Field<u32> modelList{128}, list132{132}, npcList{136}, list140{140}, list144{144};
    static constexpr Field<s16> cellW{156}, cellD{158}, cellsX{160}, cellsZ{162};
    static constexpr Field<s16> grid{168};  // cellsX x cellsZ group numbers, row by row
};

// A model record (132 bytes): in the map data, or one of the Vrek model
// records of FMAP_vrekModelRecTbl.
struct FMAP_ModelRec {
    static constexpr u32 SIZE = 132;
    static constexpr Field<u8> inUse{0};  // Vrek model records: 77 while a slot owns it
    static constexpr Field<s16> owner{20};
    static constexpr Field<s16> animId{22}, animHandle{24}, texId{26}, texHandle{28};
    static constexpr Field<s16> kind{30};  // 1 scene world, 2 particle system, other model
    static constexpr Field<s16> modelId{32};
    static constexpr Field<s16> model{34};  // model or particle slot, or effect number
    static constexpr Field<s16> shadow{36}; // bit 15 switched off; -1 none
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
