// The records of the field engine that several of its areas read and write:
// the field task's work, the model records of the area's model list and the
// animation state they carry. Fields are listed in offset order; each area
// adds the fields it uses.
#pragma once
#include "game/guest.h"

// FMAP_TaskWork: the 280-byte work of the one field task.
struct FMAP_TaskWork {
    static constexpr Field<u8> mode{1};          // 0x08: the field is hidden
    static constexpr Field<s32> sceneSlot{88};   // low byte: the field's render group
    static constexpr Field<s32> areaHandle{104}; // low half: the area chunk's handle; 0 = no area
    // Effect material bookkeeping, ten entries each: per material kind its
    // user count and load state, per release entry an effect number and
    // the material kind it uses.
    static constexpr Field<s16> effRefCnt{162};
    static constexpr Field<s16> effState{182};
    static constexpr Field<s16> effSlotNo{202};
    static constexpr Field<s16> effSlotKind{222};
    static constexpr u32 SIZE = 280;
};

// FMAP_AnimeState: the 44-byte animation state of a model.
struct FMAP_AnimeState {
    static constexpr Field<s16> mainHandle{4};  // bit 15: loops; -1 = none
    static constexpr Field<s16> nextHandle{8};
    static constexpr Field<float> mainTime{16};
    static constexpr Field<float> nextTime{24};
    static constexpr Field<float> blendTime{32};
    static constexpr Field<float> blendPos{36};
};

// FMAP_ModelRec: the 132-byte record of a thing shown in the field's scene.
struct FMAP_ModelRec {
    static constexpr Field<u32> prev{4}, next{8};
    static constexpr u32 cond = 16;                // its FMAP_EventCond
    static constexpr Field<s16> kind{30};          // 1 scene world, 2 particle system
    static constexpr Field<s16> modelId{32};
    static constexpr Field<s16> modelHandle{34};   // model or particle slot, or effect number
    static constexpr Field<u16> shadowHandle{36};  // slot in bits 0-14, bit 15 off; 0xFFFF none
    static constexpr Field<s16> shadowAnchor{38};  // -1 = the record's own position
    static constexpr Field<float> shadowHeight{40};
    static constexpr Field<float> x{48}, y{52}, z{56};
    static constexpr Field<float> rot{60};         // 4 floats: a quaternion or Euler angles
    static constexpr u32 anim = 76;                // its FMAP_AnimeState
    static constexpr Field<u32> data{128};         // 0 = no model data
    static constexpr u32 SIZE = 132;
};
