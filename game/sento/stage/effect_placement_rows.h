// The rows of the effect element placement and follow callbacks: its
// functions (their offsets in game/sento/sento_offsets.h), its module data,
// tables and call words.
#pragma once
#include "game/guest.h"

struct StagePlacementRows {
    Off SEF_UnitNodeFollowCB{"SEF_UnitNodeFollowCB"};
    Off SEF_FunnelFollowCB{"SEF_FunnelFollowCB"};
    // Placement rows (SefPosRow, 32 bytes) of the fixed placements, by
    // (placement & 0x3F) - 1.
    Off SefPosTableFixed{"SefPosTableFixed"};
    // Class 1: a u16 row base per first registration parameter, and the
    // rows, by base + second parameter.
    Off SefPosTableClass1Base{"SefPosTableClass1 bases"};
    Off SefPosTableClass1{"SefPosTableClass1"};
    // Class 2 rows and class 3 (camera-relative) rows, by placement & 0x7F.
    Off SefPosTableClass2{"SefPosTableClass2"};
    Off SefPosTableClass3{"SefPosTableClass3"};
    // Class 7: three pairs of (u16 row base per unit model number, rows)
    // for first parameters below 39, 268-350 (by k - 268) and 351 up (by
    // k - 351); the row is rows[base + second parameter].
    Off SefPosTableClass7Base1{"SefPosTableClass7 bases 1"};
    Off SefPosTableClass7Rows1{"SefPosTableClass7 rows 1"};
    Off SefPosTableClass7Base2{"SefPosTableClass7 bases 2"};
    Off SefPosTableClass7Rows2{"SefPosTableClass7 rows 2"};
    Off SefPosTableClass7Base3{"SefPosTableClass7 bases 3"};
    Off SefPosTableClass7Rows3{"SefPosTableClass7 rows 3"};
    // The right, up and at rows a particle system is placed with (three
    // f32 each).
    Off SefPtclAxisRight{"SefPtclAxisRight"};
    Off SefPtclAxisUp{"SefPtclAxisUp"};
    Off SefPtclAxisAt{"SefPtclAxisAt"};
};
