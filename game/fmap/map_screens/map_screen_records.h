// The records of the map screens: their tasks' works and the rows of their
// tables. Each lists the fields its users read, in offset order.
#pragma once
#include "game/guest.h"

// The full-screen dungeon map's task work, 44 bytes (not cleared when the
// task is registered).
struct GM_BigDGMapWork {
    static constexpr u32 SIZE = 44;
    static constexpr Field<u8> state{0};      // task state
    static constexpr Field<s8> jotai{1};      // reported state: 0 opening, 1 set up, 2 input on, 4 finished
    static constexpr Field<s32> showFile{4};  // disc file of the dungeon-map block to show
    static constexpr Field<s32> ownFile{8};   // disc file of the area's own block
    static constexpr Field<s32> texture{12};  // the render target's texture slot
    static constexpr Field<float> minX{16}, maxX{20}, minZ{28}, maxZ{32};  // scroll limits
    static constexpr Field<s16> mapNo{36};
    static constexpr Field<s16> showIndex{38};  // dungeon index shown
    static constexpr Field<s16> ownIndex{40};   // the area's own dungeon index
    static constexpr Field<s8> request{42};  // pending disc read
    static constexpr Field<u8> built{43};       // 1 once the task has built another dungeon's scene
};

// The corner dungeon map's task work, 12 bytes (not cleared either).
struct GM_SmallDGMapWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};  // 0 set-up still to run, 1 running
    static constexpr Field<u8> spare{1};
    static constexpr Field<s16> mapNo{2};
    static constexpr Field<s16> index{4};  // dungeon index
    static constexpr Field<s16> room{6};
    static constexpr Field<s32> texture{8};
};

// A row of the radar's sprite table, one per sprite (prims 1722..1725).
struct ENCRADAR_PartRow {
    static constexpr u32 SIZE = 32;
    static constexpr Field<s32> x{0}, y{4}, width{8}, height{12}, pivotX{16}, pivotY{20};
    static constexpr Field<s32> priority{24};  // the low byte is the sort priority
    static constexpr Field<s32> kind{28};      // the low 16 bits go into the prim's flags
};
// A row of a radar pulse curve, one per frame of the cycle.
struct ENCRADAR_CurveRow {
    static constexpr u32 SIZE = 8;
    static constexpr Field<float> scale{0}, alpha{4};
};
// The radar loader task's work (the display task's is the same size and
// unused).
struct ENCRADAR_LoadWork {
    static constexpr u32 SIZE = 64;
    static constexpr Field<u8> state{0};  // 0 issue the read, other: wait for it
};

// The work of the screen fade's task, 12 bytes.
struct GM_FadeWork {
    static constexpr u32 SIZE = 12;
    static constexpr s32 DARKEN = 0, BRIGHTEN = 1, FINISHED = 2;
    static constexpr Field<s32> state{0};
    static constexpr Field<s32> alpha{4};    // 0..255
    static constexpr Field<s32> endFlag{8};  // 1 once the fade has reached its end value
};

// A row of a field map's tile table: the tile's grid cell.
struct GM_FGMapTileRow {
    static constexpr u32 SIZE = 2;
    static constexpr Field<s8> col{0};
    static constexpr Field<s8> row{1};
};
// A row of a field map's marker table: where a marker stands.
struct GM_FGMapMarkPos {
    static constexpr u32 SIZE = 8;
    static constexpr Field<float> x{0};
    static constexpr Field<float> z{4};
};
// A row of the marker table whose markers may stand at a second place too
// (x2 = -1.0: no second place).
struct GM_FGMapMarkPair {
    static constexpr u32 SIZE = 16;
    static constexpr Field<float> x1{0};
    static constexpr Field<float> z1{4};
    static constexpr Field<float> x2{8};
    static constexpr Field<float> z2{12};
};

// The full-screen field map task's work, 12 bytes (from the task heap,
// uncleared).
struct GM_BigFGMapWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};       // 0 set-up .. 5 finished
    static constexpr Field<u8> blink{1};       // 1: the mark blinks
    static constexpr Field<s8> jotai{2};       // reported: 0 opened, 1 set up, 2 input on, 4 finished
    static constexpr Field<s8> blinkCount{3};  // 0..19
    static constexpr Field<s32> texture{4};    // the window's display rectangle
};

// The corner field map task's work, 12 bytes (from the task heap, uncleared).
struct GM_SmallFGMapWork {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> state{0};  // 0 set-up, 1 running
    static constexpr Field<u8> kept{1};   // a copy of a module byte, never read
    static constexpr Field<u8> zero{2};
    static constexpr Field<s32> texture{4};
};

// One monitor panel of a cockpit monitor window, 26 bytes; four per slot.
// The panel is a line trail running clockwise round the window: a bright
// head with a fading tail, drawn with four line prims; coordinates are
// screen pixels.
struct CPT_MonitorPanel {
    static constexpr u32 SIZE = 26, PRIMS = 4;
    static constexpr u8 ST_REMOVED = 0, ST_SET_UP = 1, ST_OPENING = 2, ST_OPEN = 3, ST_FADING = 4, ST_REMOVING = 5;
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> edge{1};     // 0 up the left, 1 down the right, 2 left along the bottom, 3+ right along the top
    static constexpr Field<u8> speed{2};    // pixels a frame
    static constexpr Field<u8> corners{3};  // corners turned, stops at 2
    static constexpr Field<u8> color{4};    // index of the style tables, 0..1
    static constexpr Field<u8> animate{5};
    static constexpr Field<s16> x{6}, y{8};  // the head
    static constexpr Field<s16> left{10}, top{12}, right{14}, bottom{16};
    static constexpr Field<u16> prim{18};    // the first of its four line prims
    static constexpr Field<s16> trailLen{20};
    static constexpr Field<s16> alpha{22};   // the head's
    static constexpr Field<u16> layer{24};   // low byte: the 2-D layer (a camera slot)
};

// The cockpit task's work, 688 bytes: which slot each of the eight view
// entries shows (entries 0..2 the views, 3..7 the monitor windows), then the
// five slots.
struct CPT_TaskWork {
    static constexpr u32 SIZE = 688, VIEWS = 8, SLOTS = 5;
    static constexpr u32 slots = 8;       // CPT_SlotRec[5]
    static constexpr u8 VIEW_FREE = 0xFF;
    static constexpr Field<u8> viewTbl{0};  // [8]: the slot view entry i shows
};
// One cockpit slot, 136 bytes: a pilot and a cockpit model in a scene of
// their own, the view that shows them, their shake and the monitor panels.
struct CPT_SlotRec {
    // The states of a slot shown as a monitor window.
    static constexpr u8 MON_SETUP = 0, MON_OPENING = 1, MON_OPEN = 2, MON_CLOSING = 3, MON_RELEASED = 4;
    static constexpr u32 panels = 32;  // CPT_MonitorPanel[4]
    static constexpr u32 SIZE = 136;
    static constexpr u8 ST_FREE = 0xFF, ST_SET = 0;
    static u32 at(u32 work, u32 slot) { return work + CPT_TaskWork::slots + SIZE * slot; }
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> viewPos{1};      // 0 full screen, 1..12 a shared view, 13..21 a monitor
    static constexpr Field<u8> shakeKind{3};
    static constexpr Field<s8> shakeSign{4};
    static constexpr Field<s8> shakeOn{5};
    static constexpr Field<s16> fadeStep{6};    // monitor fade progress 0..8
    static constexpr Field<s16> shakeFrame{8};
    static constexpr Field<s32> pilotId{12};
    static constexpr Field<s32> cockpitId{16};
    static constexpr Field<s32> cameraPos{20};
    static constexpr Field<s32> zoom{24};
    static constexpr Field<float> shakeAmp{28};
    static constexpr Field<u8> panelState{32};  // the first panel's state: 3 open, 0 removed
};

// A camera placement of the cockpit, 32 bytes.
struct CPT_CameraPos {
    static constexpr u32 SIZE = 32;
    static constexpr Field<float> x{0}, y{4}, z{8};
    static constexpr Field<float> qx{16}, qy{20}, qz{24}, qw{28};
};

// The effect record of one cockpit slot (or of an event scene), 488 bytes:
// the effect model, the frame counter of its 120-frame key cycle and up to
// 20 animated nodes.
struct CPT_EffectRec {
    static constexpr u32 SIZE = 488, ENTRIES = 20, COUNT = 5;
    static constexpr s32 CYCLE = 120;
    static constexpr u32 entries = 8;          // CPT_EffectEntry[20]
    static constexpr Field<s32> modelSlot{0};  // -1 none
    static constexpr Field<s32> frame{4};
};

// A running effect animation, 8 bytes; six of them.
struct CPT_EffectAnimeEntry {
    static constexpr u32 SIZE = 8, COUNT = 6;
    static constexpr Field<s32> modelSlot{0};  // -1 free
    static constexpr Field<u32> rec{4};        // its CPT_EffectRec, 0 none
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
// One animated node of an effect record, 24 bytes.
struct CPT_EffectEntry {
    static constexpr u32 SIZE = 24;
    static constexpr s16 END = -1;
    static u32 at(u32 rec, u32 i) { return rec + CPT_EffectRec::entries + SIZE * i; }
    static constexpr Field<s16> node{0};     // -1 ends the list
    static constexpr Field<s8> key{2};       // current key index
    static constexpr Field<s8> kind{3};      // 0..5; any other value is inert
    static constexpr Field<float> value{4};  // scrolls: the value applied; stretches: the saved axis x
    static constexpr Field<float> axisY{8}, axisZ{12};
    static constexpr Field<u32> keys{16};    // s32 key frames, 0 first and 120 last
    static constexpr Field<u32> values{20};  // one value per key frame
};
// A source entry of the image's effect entry tables, 12 bytes.
struct CPT_EffectSrc {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> node{0}, kind{1};
    static constexpr Field<u32> keys{4}, values{8};
};
