// The battle stage's records and tables that several of its parts read:
// the camera work and the camera tables, the effect slots with their
// elements, callback records and run tables, the weapon records and the
// tag offsets. None has a known offset.
#pragma once
#include "game/guest.h"

struct StageSharedRows {
    // The camera work (SecWork, one record) with its data registry.
    Off SecWork{"SecWork"};
    // The camera definitions (SecCameraDef, 44 bytes, by definition index).
    Off SecCameraDef{"SecCameraDef"};
    // The enemy cameras (SecEnemyCameraRow, 72 bytes, by enemy camera class 0-16).
    Off SecEnemyCameraRow{"SecEnemyCameraRow"};
    // The 100 effect slots (SefEffectSlot, 116 bytes) and the kind held in
    // each (u16, 0xFFFF = free).
    Off SefEffectSlot{"SefEffectSlot"};
    Off SefSlotKind{"SefSlotKind"};
    // The effect kinds: SefKindInfo (4 bytes) and SefKindDesc (20 bytes) per kind.
    Off SefKindInfo{"SefKindInfo"};
    Off SefKindDesc{"SefKindDesc"};
    // The element pool (100 SefElement of 364 bytes) and the 30 callback
    // records (SefCallbackRec, 20 bytes).
    Off SefElement{"SefElement"};
    Off SefCallbackRec{"SefCallbackRec"};
    // The effect programs' run tables, 50 records each: SefUVScrollRec (32
    // bytes), SefNodeScaleRec (48 bytes), SefAlphaFadeRec (28 bytes).
    Off SefUVScrollRec{"SefUVScrollRec"};
    Off SefNodeScaleRec{"SefNodeScaleRec"};
    Off SefAlphaFadeRec{"SefAlphaFadeRec"};
    // The weapon record of each unit (SefWeaponRec, 20 bytes x 11).
    Off SefWeaponRec{"SefWeaponRec"};
    // The tag offsets (12 bytes per tag number: f32 x, y, z).
    Off SefTagOffsetTable{"SefTagOffsetTable"};
};
