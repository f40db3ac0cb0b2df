// The rows of the markers and editing aids drawn over the map: the four
// line prims and their vertex arrays, the turning arcs' tables and phase,
// the terrain selection of the first triangle pass, the two model tints and
// the words the set-up and the unlinking read.
#pragma once
#include "game/guest.h"

struct HaichiMarkersRows {
    Off unlinkprimpair{"unlinkprimpair"};
    // u16 prim numbers: the two marker arcs, the attribute-1 triangles, the
    // triangles trikindtable selects.
    Off markprim1{"markprim1"};
    Off markprim2{"markprim2"};
    Off markprim3{"markprim3"};
    Off markprim4{"markprim4"};
    // The marker prims' vertex arrays, f32 x, y and z each, two entries a
    // segment; each array's byte count is a row of its own.
    Off markvtx1x{"markvtx1 x"};
    Off markvtx1y{"markvtx1 y"};
    Off markvtx1z{"markvtx1 z"};
    Off markvtx2x{"markvtx2 x"};
    Off markvtx2y{"markvtx2 y"};
    Off markvtx2z{"markvtx2 z"};
    Off markvtx1bytes{"markvtx1 bytes"};  // of each of markvtx1's three arrays
    Off markvtx2bytes{"markvtx2 bytes"};
    // The triangle prims' shared arrays, at least 3,069 segments each.
    Off trivtxx{"trivtx x"};
    Off trivtxy{"trivtx y"};
    Off trivtxz{"trivtx z"};
    Off markphase{"markphase"};  // s16: 0-7, the arcs' row
    // 8 rows of 7 f32 each: arc point i's offset per unit of radius.
    Off markarcx1{"markarcx1 table"};
    Off markarcz1{"markarcz1 table"};
    Off markarcx2{"markarcx2 table"};
    Off markarcz2{"markarcz2 table"};
    // 31 jump-table words, attribute 2 to 32: the outline or the pass-by
    // case of the first triangle pass, labels of dispmarkers with rows of
    // their own (size 0).
    Off trikindtable{"trikindtable words"};
    Off dispmarkers_outline{"dispmarkers outline case"};
    Off dispmarkers_pass{"dispmarkers pass case"};
    Off marktint1{"marktint1"};  // R, G, B, A: the tint of model 4751
    Off marktint2{"marktint2"};  // of model 4752
    Off markpulse1{"markpulse1"};  // u8, advanced before its tint pass
    Off markpulse2{"markpulse2"};
    Off markclearword{"marker set-up cleared word"};  // u16 cleared between the second and third prims
    Off unlinkprim1{"unlinkprimpair first prim"};   // u16 prim numbers unlinkprimpair takes out
    Off unlinkprim2{"unlinkprimpair second prim"};
};
