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

// The work of the party's face-texture loader, 16 bytes.
struct CharFaceLoadWork {
    static constexpr u32 SIZE = 16;
    static constexpr Field<u8> state{0};      // 0 pick the next position, 1 wait for the disc read
    static constexpr Field<s32> position{4};  // state 0: the position to examine; state 1: one past the one read
    static constexpr Field<s32> file{8};      // disc file being read (as u16); -1 after a restart
    static constexpr Field<s32> request{12};  // disc read request (as s8); -1 = none
};

// A bone record of a face-animation entry, 68 bytes: an interpolation from
// (q0, p0) to (q1, p1) at t = time / duration.
struct LFaceAnimBone {
    static constexpr u32 SIZE = 68;
    static constexpr u32 OFFSET = 0x40000000, ROTATE = 0x20000000, ON = 0x80000000;
    static constexpr u32 ROTATION_RECORD = ON | ROTATE, OFFSET_RECORD = ON | OFFSET;
    static constexpr Field<float> q0{0};   // x, y, z, w by index
    static constexpr Field<float> q1{16};  // x, y, z, w by index
    static constexpr Field<float> p0{32};  // x, y, z by index
    static constexpr Field<float> p1{44};  // x, y, z by index
    static constexpr Field<float> duration{56};
    static constexpr Field<float> time{60};
    static constexpr Field<u32> flags{64};
};

// An entry of the face-animation table, 1436 bytes: the model it drives
// and its 21 bone records. The table holds 32 entries.
struct LFaceAnimBuf {
    static constexpr u32 SIZE = 1436, COUNT = 32, BONES = 21;
    static constexpr u32 bones = 8;
    static constexpr u32 ACTIVE = 0x80000000;
    static constexpr u32 at(u32 table, u32 n) { return table + SIZE * n; }
    static constexpr u32 bone(u32 entry, u32 i) { return entry + bones + LFaceAnimBone::SIZE * i; }
    static constexpr Field<s32> model{0};  // B3D model slot; -1 = entry free
    static constexpr Field<u32> flags{4};  // ACTIVE: the render callback applies the records
};

// A lip-sync record of the lip data: its rate, its length and its keys'
// ticks from +16, then one 4-bit mouth value per key.
struct EVPF_PakRec {
    // Shape byte k / 2 of the record's `keys` keys: even keys in the low nibble.
    static constexpr u32 shapes(u32 rec, u32 keys) { return rec + 16 + 2 * keys; }
    static constexpr Field<float> rate{8};     // ticks per second
    static constexpr Field<u16> length{12};    // in ticks
    static constexpr Field<u16> keys{14};      // key count
    static constexpr Field<u16> times{16};     // key times in ticks, by index
};

// A sound lip bank: lip data records by sound number.
struct EVPF_PakBank {
    static constexpr Field<u16> count{2};
    static constexpr Field<u16> offsets{4};  // of each record from the bank's start, by index
    // The sound numbers, ascending, at +4 + 2 * count.
};

// The lip-sync task's work, 80 bytes.
struct EVPF_PakWork {
    static constexpr u32 SIZE = 80;
    static constexpr u32 ACTIVE = 0x80000000, LOOP = 0x40000000, STOP = 0x20000000, CLOSING = 0x10000000,
                         PAUSED = 0x08000000, SET_FOUND = 0x02000000, FROM_TABLE = 0x00000001;
    static constexpr Field<u32> rec{0};         // the lip data record played
    static constexpr Field<float> duration{4};  // of the current phase: timeline, then closing
    static constexpr Field<float> elapsed{8};
    static constexpr Field<s32> face{12};       // the speaker's face-animation entry
    static constexpr Field<u32> flags{16};
    static constexpr Field<float> rotation{20};  // the remembered mouth rotation, x, y, z, w
    static constexpr Field<float> offsets{36};   // the remembered offsets of records 17, 18, 19 (3 x 3)
    static constexpr Field<s16> chara{72};
    static constexpr Field<s16> tag{74};
    static constexpr Field<s16> mouthSet{76};
};

// The blink task's work as the lip-sync reads it: 12 character entries of
// 104 bytes from +0, their blink records of 28 bytes from +1352.
struct EVPF_PachiWork {
    static constexpr u32 SIZE = 1716, CHARAS = 12, SLOTS = 13, RECS = 1352;
    static constexpr u32 chara(u32 work, u32 k) { return work + 104 * k; }
    static constexpr u32 rec(u32 work, u32 k) { return work + RECS + 28 * k; }
};

// A character entry of the blink table, 104 bytes.
struct EVPF_PachiChara {
    static constexpr u32 SIZE = 104;
    static constexpr s32 END = -1, GONE = -2;
    static constexpr Field<s32> chara{0};   // character number, END or GONE
    static constexpr Field<s32> model{4};   // B3D model slot
    static constexpr Field<float> open{8};  // [24]: the open-eye offsets of bone records 6..13
};

// A blink record, 28 bytes.
struct EVPF_PachiRec {
    static constexpr u32 SIZE = 28;
    static constexpr u16 PAUSE_ASKED = 0x8000, PAUSED = 0x4000, EXPRESSION = 0x2000, LIP_HELD = 0x1000;
    static constexpr Field<s32> face{0};        // face-animation entry index
    static constexpr Field<u16> state{4};       // blink state 0..5
    static constexpr Field<u16> wait{6};        // frames
    static constexpr Field<u16> flags{8};
    static constexpr Field<s16> pauseValue{10}; // handed back when blinking resumes
    static constexpr Field<u32> expr{12};       // expression data (HFaceAnimData)
    static constexpr Field<s16> exprStarted{16};
    static constexpr Field<s16> mouthSet{18};   // -1: neither lip-syncs nor blinks while idle
    static constexpr Field<float> exprEnd{20}, exprTime{24};
};

// Face animation data as the lip-sync reads it: a track table of 8-byte
// entries from +16.
struct HFaceAnimData {
    static constexpr u32 TRACKS = 16;
    static constexpr u32 track(u32 data, u32 n) { return data + 16 + 8 * n; }
    static constexpr Field<u16> tracks{12};
    static constexpr Field<s16> duration{14};
};

// A track of HFaceAnimData, 8 bytes. A key is `stride` s16 words: its time
// in 1/512 s, then the quaternion (kind 0) or the offset in 2.14 fixed point.
struct HFaceAnimTrack {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u16> node{0};   // the bone's hierarchy node id
    static constexpr Field<u16> keys{2};   // number of keys
    static constexpr Field<u16> first{4};  // first key, from the data's start
    static constexpr Field<u8> kind{6};    // 0 rotation, else offset
    static constexpr Field<u8> stride{7};  // key size in words
};

// A head-animation slot, 32 bytes: the data it plays, its clock, its lip
// record and clock, the face-animation entry it writes and its flags.
struct HFaceAnimBuf {
    static constexpr u32 SIZE = 32, COUNT = 32;
    // Bits 0..20 enable bone records 0..20.
    static constexpr u32 RECORDS = 0x001FFFFF, LIP = 0x08000000, CLOCK = 0x10000000, LOOP = 0x20000000,
                         ACTIVE = 0x40000000;
    static constexpr Field<u32> data{0};
    static constexpr Field<float> end{4}, time{8};
    static constexpr Field<u32> lip{12};
    static constexpr Field<float> lipEnd{16}, lipTime{20};
    static constexpr Field<s32> face{24};
    static constexpr Field<u32> flags{28};
};

// ---- The event scene block ------------------------------------------------------
//
// A map's event scene block: a header of scene offsets, one 80-byte entry
// per scene, and the tables the entries point at. Every offset is counted
// from the start of the block.
struct EvtSceneData {
    static constexpr Field<s32> count{8};     // number of scene entries
    static constexpr Field<u32> offsets{12};  // u32 per entry: the entry's offset
};

// A scene: its length, the counts of its tables and their offsets.
struct EvtSceneEntry {
    static constexpr u32 SIZE = 80;
    static constexpr Field<s32> id{0};
    static constexpr Field<s16> length{8};  // the frame at which the scene is torn down
    static constexpr Field<s16> objects{10};
    static constexpr Field<s16> lights{12};         // at most 5
    static constexpr Field<s16> lightKeys{14};
    static constexpr Field<s16> lightSwitches{16};  // above 0 also makes the override pair
    static constexpr Field<s16> msgs{18};
    static constexpr Field<s16> effects{22};  // screen effects, at most 63
    static constexpr Field<s16> seCmds{24};
    static constexpr Field<s16> streamCmds{26};
    static constexpr Field<s16> fovKeys{28};
    static constexpr Field<u32> camera{32};
    static constexpr Field<u32> fog{36};
    static constexpr Field<u32> objectTbl{40};
    static constexpr Field<u32> lightTbl{44};
    static constexpr Field<u32> lightKeyTbl{48};
    static constexpr Field<u32> lightSwitchTbl{52};
    static constexpr Field<u32> msgTbl{56};
    static constexpr Field<u32> effectTbl{64};
    static constexpr Field<u32> seCmdTbl{68};
    static constexpr Field<u32> streamCmdTbl{72};
    static constexpr Field<u32> fovKeyTbl{76};
};

// An object of a scene, placed at set-up. The number's ten-thousands pick
// the kind; the set-up leaves the bare number behind.
struct EvtSceneObject {
    static constexpr u32 SIZE = 32;
    static constexpr u32 MAP_MODEL = 0, EFFECT = 10000, COCKPIT = 20000, PARTICLE = 30000, EFFECT2 = 40000;
    static constexpr Field<u16> number{0};
    static constexpr Field<s16> anime{2};  // map animation id; negative: none
    static constexpr Field<float> pos{4};  // x, y, z
    static constexpr Field<float> rot{16}; // quaternion x, y, z, w
};

// The scene camera's start and its flight.
struct EvtSceneCamera {
    static constexpr u32 SIZE = 44;
    static constexpr Field<float> pos{0};   // x, y, z
    static constexpr Field<float> rot{12};  // quaternion x, y, z, w
    static constexpr Field<float> nearClip{28};
    static constexpr Field<float> farClip{32};
    static constexpr Field<float> fov{36};  // degrees
    static constexpr Field<s16> anime{40};
};

// A scene light.
struct EvtSceneLight {
    static constexpr u32 SIZE = 48;
    static constexpr Field<u8> id{0};
    static constexpr Field<s16> kind{2};   // 0 ambient, 1 directional, 2 point, 3 spot
    static constexpr Field<s16> model{4};  // map model followed; negative: none
    static constexpr Field<s16> node{6};
    static constexpr Field<u8> colour{8};  // R, G, B
    static constexpr Field<float> pos{24};  // point lights: x, y, z
    static constexpr Field<float> rot{24};  // directional and spot lights: quaternion x, y, z, w
    static constexpr Field<float> radius{40};
    static constexpr Field<float> value2{44};  // point lights: the light's cone value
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

// A screen effect between two frames (turned into two cues at set-up).
struct EvtSceneEffect {
    static constexpr u32 SIZE = 8;
    static constexpr Field<s16> start{0};
    static constexpr Field<s16> stop{2};
    static constexpr Field<s16> effect{4};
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
    static constexpr u16 FIRST_STREAM = 73, LAST_STREAM = 138;  // the numbers a scene may preload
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

// The scene's fog.
struct EvtSceneFog {
    static constexpr u32 SIZE = 8;
    static constexpr Field<float> distance{0};  // 0.0: no fog
    static constexpr Field<u8> colour{4};       // R, G, B
};

// ---- The event scene player -----------------------------------------------------
//
// The scene task keeps its place in a per-frame table in a signed byte, so
// it plays at most this many records of one table.
constexpr s32 EVT_SCENE_WALK_MAX = 127;
constexpr u32 EVT_SCENE_LIGHTS = 5;            // scene lights and fade slots

// The records of a per-frame table the walkers play: its count, at most
// EVT_SCENE_WALK_MAX (the set-up logs a longer table).
inline s32 evt_scene_walk_count(EeCtx* c, u32 entry, Field<s16> count) {
    s32 n = count.get(c, entry);
    return n < EVT_SCENE_WALK_MAX ? n : EVT_SCENE_WALK_MAX;
}
constexpr u32 EVT_SCENE_EFFECTS_MAX = 63;      // screen-effect records (two cues each)
constexpr s32 EVT_SCENE_EFFECT_SLOTS = 20;     // map effect instances
constexpr u32 EVT_SCENE_CPT_EFFECT_SIZE = 488; // a cockpit-effect record
constexpr s32 EVT_SCENE_CPT_ENTRY = 5;         // the cockpit-effect animation entry every scene cockpit shares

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
    static constexpr s8 PRELOAD = 0, READY_WAIT = 1, PLAYING = 2, SKIPPED = 3, SKIP_DONE = 4;  // stream states
    static constexpr Field<u32> streamCmd{0};
    static constexpr Field<u32> seCmd{4};
    static constexpr Field<u32> msg{8};
    static constexpr Field<u32> effect{12};  // read by the set-up only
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
    static constexpr Field<u8> spare{37};
    static constexpr Field<s8> stream{38};  // stream state
    static constexpr Field<s8> ended{39};   // 1 once the teardown has run
};

// The player's state, one for the game (one scene at a time). The lists of
// the scene's objects and the cue list lie in rows of their own.
struct EvtScenePlayer {
    static constexpr u32 SIZE = 208;
    static constexpr s32 PLAYING = 0, PAUSED = 1, SKIPPED = 2;  // pause states
    static constexpr u32 FADES = 88;                // EvtSceneFade[5]
    static u32 fade(u32 player, u32 i) { return player + FADES + EvtSceneFade::SIZE * i; }
    static constexpr Field<u32> block{0};
    static constexpr Field<u32> entry{4};
    static constexpr Field<u32> task{8};    // the scene task's record; 0 after the clean-up
    static constexpr Field<s8> ended{12};   // 1 after the clean-up
    static constexpr Field<s8> modelCount{13};
    static constexpr Field<s8> effectCount{14};
    static constexpr Field<s8> cockpitCount{15};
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
};

// The override pair's colours and the directional light's rotation, as the
// image's data holds them.
struct EvtSceneOverrideLight {
    static constexpr u32 SIZE = 24;
    static constexpr Field<u8> ambient{0};      // R, G, B
    static constexpr Field<u8> directional{3};  // R, G, B
    static constexpr Field<float> rot{8};       // quaternion x, y, z, w
};

// A unit the script may give whole, 76 bytes: its name and levels, the
// items that come with it, its body, the parts of stock slots 4..8 and
// 0..3 (0xFFFF none), its colours and the bits added to the stock record.
struct EVENT_VrekTemplate {
    static constexpr u32 SIZE = 76;
    static constexpr u32 ITEMS = 6, PARTS = 5, EQUIP = 4;
    static constexpr Field<u8> name{0};      // char [18]
    static constexpr Field<u8> levels{18};   // [3]
    static constexpr Field<u16> pieces{22};  // [6] the equipment pieces' items
    static constexpr Field<u16> body{34};   // [10] read as one list: the body, part slots 4-8, equipment 0-3
    static constexpr Field<u16> parts{36};  // [5] part slots 4..8
    static constexpr Field<u16> equip{46};  // [4] equipment indices 0..3
    static constexpr Field<u8> colours{54};  // [11]: 6 at +54, 2 at +60, 3 at +62
    static constexpr Field<u32> abilities{68}, unitWord{72};
};

// One slot of the unit-model viewer (48 bytes; four make the viewer task's
// work).
struct VrekViewSlot {
    static constexpr u32 SIZE = 48, COUNT = 4;
    static constexpr s8 FREE = -1, START = 0, READ = 1, ATTACH = 2, BUILD = 3, READY = 30, READY_TOO = 31,
                        RELEASING = 40;
    static constexpr Field<u16> id{0};       // the model id to load
    static constexpr Field<u16> shownId{2};  // the id last shown in a scene
    static constexpr Field<s16> model{4};    // loader and 3-D model slot: viewer slot + 1
    static constexpr Field<s32> anim{8};     // the idle animation's slot, -1 none
    static constexpr Field<s16> readReq{12};  // the animation file's read request, -1 none
    static constexpr Field<s16> file{14};     // the animation file, -1 none
    static constexpr Field<float> pos{16};    // [3]
    static constexpr Field<float> angle{28};  // [3] about x, y, z
    static constexpr Field<s16> flags{40};    // the loader flags (low byte)
    static constexpr Field<s8> scene{42};
    static constexpr Field<s8> state{43};
};

// A light of the viewer's views (64 bytes).
struct VrekViewLight {
    static constexpr u32 SIZE = 64, COUNT = 4;
    static constexpr u32 colour = 50;          // 4 bytes
    static constexpr Field<u8> kind{1};        // bits 0-3 the kind; bit 7 a quaternion orientation
    static constexpr Field<float> orient{16};  // [4] angles about x, y, z, or a quaternion
    static constexpr Field<u16> flags{48};
    static constexpr Field<float> radius{56}, cone{60};
};
