// The records of the map event system: the wait tasks' work, the message
// archives, the event scene block, the face-animation tables. Each lists
// the fields its users read, in offset order.
#pragma once
#include "game/guest.h"

// The work of an event wait task, 32 bytes: the command, its wait-table
// entry, then the handler's values.
struct EVENT_WaitWork {
    static constexpr u32 SIZE = 32;
    static constexpr Field<s32> command{0};
    static constexpr Field<s32> slot{4};
    static constexpr Field<u32> w8{8}, w12{12}, w16{16}, w20{20}, w24{24}, w28{28};
};

// ---- The event scene block ------------------------------------------------------

// A scene: its length and the counts of its per-frame tables.
struct EvtSceneEntry {
    static constexpr u32 SIZE = 80;
    static constexpr Field<s16> length{8};  // the frame at which the scene is torn down
    static constexpr Field<s16> lights{12};         // at most 5
    static constexpr Field<s16> lightKeys{14};
    static constexpr Field<s16> lightSwitches{16};  // above 0 also makes the override pair
    static constexpr Field<s16> msgs{18};
    static constexpr Field<s16> seCmds{24};
    static constexpr Field<s16> streamCmds{26};
    static constexpr Field<s16> fovKeys{28};
};

// A light colour fade.
struct EvtSceneLightKey {
    static constexpr u32 SIZE = 12;
    static constexpr Field<s16> light{0};  // a light's id
    static constexpr Field<s16> start{2};
    static constexpr Field<u8> from{4};  // R, G, B
    static constexpr Field<u8> to{7};    // R, G, B
    static constexpr Field<s16> duration{10};
};

// The frames between which the override pair replaces the scene's lights.
struct EvtSceneLightSwitch {
    static constexpr u32 SIZE = 8;
    static constexpr Field<s16> on{2};
    static constexpr Field<s16> off{4};
};

// An event message shown during a scene.
struct EvtSceneMsg {
    static constexpr u32 SIZE = 8;
    static constexpr Field<s16> msg{0};
    static constexpr Field<s16> open{2};
    static constexpr Field<s16> close{4};
    static constexpr Field<s16> closeArg{6};
};

// A sound-effect command: 8 bytes, 12 with a fade.
struct EvtSceneSeCmd {
    static constexpr u32 SIZE = 8, FADE_SIZE = 12;
    static constexpr u16 START = 0x0002, VOLUME = 0x0004, FADE = 0x0008;  // flags; 0 stops
    static constexpr Field<u16> sound{0};
    static constexpr Field<s16> frame{2};
    static constexpr Field<u16> flags{4};
    static constexpr Field<s16> volume{6};  // with VOLUME
    static constexpr Field<s16> fromVol{6}, toVol{8}, time{10};  // with FADE
};

// A stream-sound command.
struct EvtSceneStreamCmd {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u16> sound{0};
    static constexpr Field<s16> frame{2};
    static constexpr Field<s16> command{4};  // 0..7
    static constexpr Field<s16> fromVol{6}, toVol{8}, time{10};
};

// A field-of-view change.
struct EvtSceneFovKey {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u16> start{0};
    static constexpr Field<u16> duration{2};
    static constexpr Field<float> from{4}, to{8};  // degrees
};

// ---- The event scene player -----------------------------------------------------

// The scene task keeps its place in a per-frame table in a signed byte, so
// it plays at most this many records of one table.
constexpr s32 EVT_SCENE_WALK_MAX = 127;
constexpr u32 EVT_SCENE_LIGHTS = 5;  // scene lights and fade slots

// The records of a per-frame table the walkers play: its count, at most
// EVT_SCENE_WALK_MAX (the set-up logs a longer table).
inline s32 evt_scene_walk_count(EeCtx* c, u32 entry, Field<s16> count) {
    s32 n = count.get(c, entry);
    return n < EVT_SCENE_WALK_MAX ? n : EVT_SCENE_WALK_MAX;
}

// A screen-effect cue: code = effect + 1 starts it, effect + 101 stops it.
struct EvtSceneCue {
    static constexpr u32 SIZE = 8;
    static constexpr s32 START = 1, STOP = 101;
    static constexpr Field<s32> frame{0};
    static constexpr Field<s32> code{4};
};

// A light colour fade in progress; colours in hundredths.
struct EvtSceneFade {
    static constexpr u32 SIZE = 24;
    static constexpr Field<s8> light{0};  // light slot; -1 free
    static constexpr Field<s16> cur{2};   // R, G, B
    static constexpr Field<s16> step{8};  // R, G, B
    static constexpr Field<u8> to{14};    // R, G, B
    static constexpr Field<s16> started{18};
    static constexpr Field<s16> left{20};
};

// The scene task's work, 40 bytes: the next record of each table and its
// index, the frame counter and the stream state.
struct EvtSceneWork {
    static constexpr u32 SIZE = 40;
    static constexpr s8 SKIPPED = 3, SKIP_DONE = 4;  // stream states
    static constexpr Field<u32> streamCmd{0};
    static constexpr Field<u32> seCmd{4};
    static constexpr Field<u32> msg{8};
    static constexpr Field<u32> lightSwitch{16};
    static constexpr Field<u32> lightKey{20};
    static constexpr Field<u32> fovKey{24};
    static constexpr Field<u16> frame{28};
    static constexpr Field<s8> streamIdx{30};
    static constexpr Field<s8> seIdx{31};
    static constexpr Field<s8> msgIdx{32};
    static constexpr Field<s8> cueIdx{33};
    static constexpr Field<s8> lightSwitchIdx{34};
    static constexpr Field<s8> lightKeyIdx{35};
    static constexpr Field<s8> fovKeyIdx{36};
    static constexpr Field<s8> stream{38};  // stream state
    static constexpr Field<s8> ended{39};   // 1 once the teardown has run
};

// The player's state, one for the game (one scene at a time). The lists of
// the scene's objects and the cue list lie in rows of their own.
struct EvtScenePlayer {
    static constexpr u32 SIZE = 208;
    static constexpr s32 PLAYING = 0, PAUSED = 1, SKIPPED = 2;  // pause states
    static constexpr Field<s8> modelCount{13};
    static constexpr Field<s8> effectCount{14};
    static constexpr Field<s8> particleCount{16};
    static constexpr Field<u8> cueCount{17};
    static constexpr Field<s32> pause{20};
    static constexpr Field<s32> preloadStream{24};  // -1 none
    static constexpr Field<s32> startedSound{28};   // -1 none
    static constexpr Field<s32> effect2Count{32};
    static constexpr Field<s32> lightSlot{36};      // [5], -1 none
    static constexpr Field<u8> lightId{56};         // [5]
    static constexpr Field<s32> pair{64};           // [2]: the override ambient and directional light
    static constexpr Field<u8> fovActive{72};
    static constexpr Field<u16> fovLeft{74};
    static constexpr Field<float> fovAngle{76};
    static constexpr Field<float> fovEnd{80};
    static constexpr Field<float> fovStep{84};      // × 100
    static constexpr u32 FADES = 88;                // EvtSceneFade[5]
    static u32 fade(u32 player, u32 i) { return player + FADES + EvtSceneFade::SIZE * i; }
};
