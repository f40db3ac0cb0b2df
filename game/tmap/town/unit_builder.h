// The unit model builder's work and numbers: one unit's 3-D model put
// together on model slot 3 from the models of its 16 part entries, each
// entry read from two disc files (its model and its texture dictionary in
// the part's colour) through the read queue. Entry 0 is the body, 1-5 the
// outer parts, 6-11 the equipment entries of a character's unit, 12-15 the
// inner parts.
#pragma once
#include "game/guest.h"

// The builder task's 296-byte work. Per entry k the keys are item numbers
// (an equipment piece of mount code 4 from item 435 on is item + 417),
// 0xFFFF none and, in a request, 0xFFFE to take off what the entry shows.
struct MakeVREKWork {
    static constexpr u32 SIZE = 296, SLOTS = 16;
    static constexpr u16 STOCK_UNIT = 0x8000;  // in unitNo: a stocked unit, its index in the low 15 bits
    static constexpr u16 NONE = 0xFFFF, REMOVE = 0xFFFE;
    static constexpr Field<s16> state{0};        // 0 no unit yet, 1 building, 2 closing
    static constexpr Field<u16> unitNo{2};       // 0xFFFF none
    static constexpr Field<s8> anim{4};          // the animation's read index, or one of the ANIM_ values
    static constexpr Field<u8> cloned{5};        // 1 once model 3 was cloned from the base model
    static constexpr Field<u8> childModels{6};   // 1: the body was kept, its light models stay; 0 when they go
    static constexpr Field<u8> node4Lock{7};     // 1: no inner part of 363-371 mounted, node 4 stays hidden
    static constexpr Field<u16> installed{8};    // [16]: the key whose geometry is on the unit model
    static constexpr Field<u16> pending{40};     // [16]: the key whose model file is read or waits
    static constexpr Field<u16> requested{72};   // [16]
    static constexpr Field<u8> modelStep{104};   // [16]: one of the STEP_ values
    static constexpr Field<s8> modelRead{120};   // [16]: read request index of the model file
    static constexpr Field<u16> installedTex{136};  // [16]: texture file numbers, as the keys
    static constexpr Field<u16> pendingTex{168};    // [16]
    static constexpr Field<u16> requestedTex{200};  // [16]
    static constexpr Field<u8> texStep{232};        // [16]
    static constexpr Field<s8> texRead{280};        // [16]

    // The steps of an entry's model file and texture file.
    static constexpr u8 STEP_IDLE = 0, STEP_READING = 1, STEP_CANCELLING = 2, STEP_UNQUEUED = 3, STEP_LOADED = 4;
    // anim: another negative value is a read the queue did not take, asked
    // again on the next frame.
    static constexpr s8 ANIM_LOADED = -128, ANIM_ATTACHED = -127, ANIM_UNQUEUED = -1;
};

namespace unit_builder {
// The 3-D layer's slots the builder uses.
constexpr s32 UNIT_MODEL = 3, FIRST_LIGHT_MODEL = 10, PART_MODEL = 13;
constexpr s32 FIRST_PART_DICT = 38, FIRST_LIGHT_DICT = 54, ANIM_SLOT = 22;
constexpr u32 LIGHTS = 3;
constexpr u16 ANIM_FILE = 15960;
// The read kind of every file: into FIFO memory under the file's key.
constexpr u32 READ_KIND = 4;
// The builder status MakeVREK_GetStat gives.
constexpr s32 STAT_ENDED = 0, STAT_READY = 1, STAT_LOADING = 2, STAT_STARTED = 4;
}  // namespace unit_builder
