// The rows of the weapon locus drawing: its functions (their offsets in
// game/sento/sento_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct StageLocusRows {
    Off SEF_WeaponLocasDraw{"SEF_WeaponLocasDraw"};
    Off SEF_LocasPrimUse{"SEF_LocasPrimUse"};
    Off SEF_LocasPrimFree{"SEF_LocasPrimFree"};
    Off SEF_LocasPrimSearch{"SEF_LocasPrimSearch"};

    // The locus record of each unit (SefLocasRec, 128 bytes x 11).
    Off SefLocasRec{"SefLocasRec"};
    // The locus quads' ids held (u32: bit i = prim 1630 + i).
    Off SefLocasIdSet{"SefLocasIdSet"};
};
