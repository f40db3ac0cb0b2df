// The records of the map screens: the window tasks' works and the rows of
// the module's tables. Each lists the fields its users read, in offset order.
#pragma once
#include "game/guest.h"

// The full-screen dungeon map's task work, 44 bytes.
struct GM_BigDGMapWork {
    static constexpr u32 SIZE = 44;
    static constexpr Field<u8> state{0};
    static constexpr Field<s8> jotai{1};  // reported state: 0 opening, 1 set up, 2 input on, 4 finished
    static constexpr Field<s32> file{4};     // dungeon-map block to show
    static constexpr Field<s32> ownFile{8};  // the area's own block, read again on closing
    static constexpr Field<s32> texture{12};
    static constexpr Field<float> minX{16}, maxX{20}, minZ{28}, maxZ{32};  // scroll limits
    static constexpr Field<s16> mapNo{36}, index{38}, ownIndex{40};
    static constexpr Field<s8> request{42};  // pending disc read
    static constexpr Field<u8> loaded{43};   // 1: the task built another dungeon's scene
};

// The corner dungeon map's task work, 12 bytes.
struct GM_SmallDGMapWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0}, spare{1};
    static constexpr Field<s16> mapNo{2}, index{4}, room{6};
    static constexpr Field<s32> texture{8};
};

// The level cross-fade task's work, 12 bytes.
struct GM_LevelFadeWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> incoming{0}, outgoing{4};
    static constexpr Field<u16> alphaIn{8}, alphaOut{10};
};

// A dungeon's view range: how far the full-screen map's camera may scroll
// at its lowest height and where both limits meet at its greatest, 32 bytes.
struct GM_DGMapViewRangeRow {
    static constexpr u32 SIZE = 32;
    static constexpr Field<float> minX{0}, maxX{4}, minZ{8}, maxZ{12}, topX{16}, topZ{20}, h0{24}, h1{28};
};

// A room of the dungeon built last, 24 bytes.
struct GM_DGMapRoomRec {
    static constexpr u32 SIZE = 24, COUNT = 36;
    static constexpr Field<float> x{0}, z{4}, qx{8}, qy{12}, qz{16}, qw{20};
};
// A dungeon's row of room map numbers: 36 words, -1 after the last room.
struct GM_DGMapRoomMapRow {
    static constexpr u32 SIZE = 144, COUNT = 36;
    static constexpr Field<s32> map{0};
};
// A dungeon's grid origin and counts of X-row and Z-row grid models, 12 bytes.
struct GM_DGMapGridRow {
    static constexpr u32 SIZE = 12;
    static constexpr Field<float> x0{0}, z0{4};
    static constexpr Field<s16> countX{8}, countZ{10};
};
// A marker of a dungeon row, 28 bytes; a row holds marker A at +0 and B at +28.
struct GM_DGMapMarkerRec {
    static constexpr u32 SIZE = 28, ROW = 56;
    static constexpr Field<s32> map{0};  // -1 no marker
    static constexpr Field<float> x{4}, z{8}, qx{12}, qy{16}, qz{20}, qw{24};
};
// A point marker: a map and a place in its room, 12 bytes; -1 ends the list.
struct GM_DGMapPointRec {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s32> map{0};
    static constexpr Field<float> x{4}, z{8};
};
