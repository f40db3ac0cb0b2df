// A playing event scene for the tests of the scene walkers: one scene entry,
// the scene task's work and the player's state, with the per-frame tables
// written from short lists of their fields. Every list starts empty, every
// sound number and light slot at -1.
//
//     class SoundTest : public EvtSceneFixture {};
//     TEST_F(SoundTest, Start) {
//         stream_cmds({{80, 0, 1}});   // sound, frame, command, from, to, time
//         walk(E.EvtScene_StreamCmd);  // (entry, work) at frame 0
//     }
#pragma once
#include <array>
#include <initializer_list>
#include <vector>

#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/events/event_fixture.h"

class EvtSceneFixture : public EventFixture {
protected:
    static constexpr u32 ENTRY = TEST_DATA, WORK = TEST_DATA + 0x100, OUT = TEST_DATA + 0x180;
    static constexpr u32 TABLES = TEST_DATA + 0x1000;  // 0x400 bytes for each table

    void SetUp() override {
        EventFixture::SetUp();
        for (u32 k = 0; k < 0x200; k += 4) wr32(c, ENTRY + k, 0);
        u32 p = player();
        for (u32 k = 0; k < EvtScenePlayer::SIZE; k += 4) wr32(c, p + k, 0);
        GlbMapSound.set(c, 0, -1);
        GlbMapSound.set(c, 1, -1);
        EvtScenePlayer::preloadStream.set(c, p, -1);
        EvtScenePlayer::startedSound.set(c, p, -1);
        for (u32 i = 0; i < EVT_SCENE_LIGHTS; i++) {
            EvtScenePlayer::lightSlot.set(c, p, i, -1);
            EvtSceneFade::light.set(c, EvtScenePlayer::fade(p, i), -1);
        }
        for (u32 i = 0; i < 2; i++) EvtScenePlayer::pair.set(c, p, i, -1);
    }

    u32 player() const { return at(E.EvtScene_Player); }
    void frame_at(u16 f) { EvtSceneWork::frame.set(c, WORK, f); }
    // (entry, work) to a walker, then (entry, work, OUT) where it takes three.
    s32 walk(const Off& fn) { return run(fn, {ENTRY, WORK, OUT}); }

    // A table of s16 fields, each record padded with zeros to `width`
    // words (0: as given), its count at entry +count_at and its first record
    // in work +ptr_at.
    u32 s16_table(u32 k, u32 count_at, u32 ptr_at, u32 width, std::initializer_list<std::vector<s16>> recs) {
        u32 base = TABLES + 0x400 * k, a = base;
        for (auto r : recs) {
            if (width) r.resize(width);
            for (s16 v : r) wr16(c, a, (u16)v), a += 2;
        }
        wr16(c, ENTRY + count_at, (u16)recs.size());
        wr32(c, WORK + ptr_at, base);
        return base;
    }
    // sound, frame, command, from, to, time.
    u32 stream_cmds(std::initializer_list<std::vector<s16>> recs) { return s16_table(0, 26, 0, 6, recs); }
    // sound, frame, flags, then the volume (8 bytes) or from, to, time (12).
    u32 se_cmds(std::initializer_list<std::vector<s16>> recs) { return s16_table(1, 24, 4, 0, recs); }
    // message, open, close, close argument.
    u32 msgs(std::initializer_list<std::vector<s16>> recs) { return s16_table(2, 18, 8, 4, recs); }
    // (not read), on, off, (not read).
    u32 switches(std::initializer_list<std::vector<s16>> recs) { return s16_table(3, 16, 16, 4, recs); }
    // The screen-effect cues in play order: frame, code.
    void cues(std::initializer_list<std::array<s32, 2>> list) {
        u32 a = at(E.EvtScene_CueList);
        for (auto [f, code] : list) wr32(c, a, (u32)f), wr32(c, a + 4, (u32)code), a += 8;
        EvtScenePlayer::cueCount.set(c, player(), (u8)list.size());
    }
    // The words of a list row (`EvtScene_ModelList`, ...).
    void list_words(const Off& row, std::initializer_list<s32> words) {
        u32 a = at(row);
        for (s32 w : words) wr32(c, a, (u32)w), a += 4;
    }
};
