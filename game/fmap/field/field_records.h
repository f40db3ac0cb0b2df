// The field engine's records in guest memory that several of its areas
// read and write, each struct's fields in offset order.
#pragma once
#include "game/guest.h"

// FMAP_TaskWork: the 280-byte work of the one field task (word +4 of the
// record that FMAP_taskRecPtr points to).
struct FMAP_TaskWork {
    static constexpr Field<u8> state{0};
    static constexpr Field<u16> chunkHandleCount{20};
    static constexpr Field<s32> sceneSlot{88};
    static constexpr Field<s32> areaHandle{104};
    static constexpr Field<s32> objLoadBytes{264};
    static constexpr u32 SIZE = 280;
};

// FMAP_ChunkHdr: the 12-byte header in front of every block of the map
// data area; offsets count from the block base (area + 4K).
struct FMAP_ChunkHdr {
    static constexpr Field<s32> prev{0};   // -1 for the first block
    static constexpr Field<s32> next{4};   // -1 only in the end sentinel
    static constexpr Field<s32> owner{8};  // -1 free, else the handle (K in the sentinel)
    static constexpr u32 SIZE = 12;
};

// FMAP_ModelRec: a 132-byte element of the area's model list.
struct FMAP_ModelRec {
    static constexpr Field<u32> prev{4}, next{8};
    static constexpr Field<u16> recordId{18};  // low 15 bits; bit 15 switched off
    static constexpr Field<s16> owner{20};
    static constexpr Field<u16> animId{22};  // low 15 bits; bit 15 a flag passed on
    static constexpr Field<u16> animHandle{24};
    static constexpr Field<s16> textureId{26}, textureHandle{28};
    static constexpr Field<s16> modelId{32}, modelHandle{34};
    static constexpr Field<u16> shadowModel{36};  // low 15 bits a model slot, bit 15 off; 0xFFFF none
    static constexpr Field<s16> shadowAnchor{38};
    static constexpr Field<float> shadowHeight{40};
    static constexpr Field<s16> animFrom{80}, animTo{84};
    static constexpr u32 SIZE = 132;
};

// FMAP_ObjSlot: one of the 64 object load slots of FMAP_objSlotTbl.
struct FMAP_ObjSlot {
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> owner{1};
    static constexpr Field<u16> fileNo{2};  // 0xFFFF none
    static constexpr Field<s16> setupArg{4};
    static constexpr Field<s8> readReq{6};
    static constexpr Field<s8> viewerSlot{7};  // -1 none
    static constexpr Field<u16> vrekModelId{8};
    static constexpr Field<s16> vrekModel{10};
    static constexpr Field<s16> entryIndex{12};
    static constexpr u32 SIZE = 14;
    static constexpr u32 COUNT = 64;
};
