// The motion tables, unit records and loaded animations of the motion
// choice's and the motion-set builders' tests. Unit u's model is slot
// 1 + u; every loaded-animation entry starts empty; `rows(row, n)` gives a
// row-count row a small value for one test (the fixture's rows are all large).
#pragma once
#include <limits>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/sento/playback/playback_fixture.h"

class MotionFixture : public PlaybackFixture {
protected:
    struct Entry {
        u8 flags, delay;
        u16 anim;
    };
    static constexpr u16 END = 0xFFFF;
    static constexpr float MAX_FLOAT = std::numeric_limits<float>::max();

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 k = 0; k < SesAnimEntry::SLOTS; k++) wr16(c, at(S.SesAnimSlotTbl) + 4 * k + 2, END);
        for (u32 u = 0; u < 11; u++) place(u);
        for (u32 e = 0; e < 5; e++) no_parts(e);
    }
    void TearDown() override {
        for (auto& [row, off] : saved_) row->off = off;
        saved_.clear();
        PlaybackFixture::TearDown();
    }

    u32 urec(u32 u) { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    u32 mrec(u32 u) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }
    u32 umodel(u32 u) { return model(1 + (s32)u); }
    void place(u32 u) {
        SesUnitRec::model.set(c, urec(u), 1 + (s32)u);
        SesMotionRec::unit.set(c, mrec(u), (u8)u);
        SesMotionRec::kind.set(c, mrec(u), 0xFFFF);
    }
    // Enemy slot e holds enemy e, whose Vrek record e is a fixed model of
    // `type` (no part ids): class `cls` (0xFF special) in the class table.
    void fixed_enemy(u32 e, u16 type, u8 cls, u8 set = 0) {
        enemy(e, (u16)e, 1000, (u16)e, (u16)e);
        u32 r = GlbEnemyVrekRec::at(e);
        GlbEnemyVrekRec::parts.set(c, r, type);
        for (u32 p = 3; p < 6; p++) GlbEnemyVrekRec::parts.set(c, r, p, 0xFFFF);
        wr8(c, at(S.SesEnemyClassTbl) + (u16)(type - 268), cls);
        wr8(c, at(S.SesEnemyTypeTbl) + (u16)(type - 268), set);
    }
    void no_parts(u32 e) { enemy(e, (u16)e, 1000, (u16)e, (u16)e); }

    // A motion kind's row: its entries, then the end marker with its flags
    // when the row has fewer than three.
    void row(u16 kind, std::vector<Entry> entries, u8 end_flags = 0, bool special = false) {
        u32 r = at(special ? S.SesSpecialMotionAnimTbl : S.SesMotionAnimTbl) + 12 * kind;
        if (entries.size() < 3) entries.push_back({end_flags, 0, END});
        for (size_t i = 0; i < entries.size(); i++) {
            wr8(c, r + 4 * (u32)i, entries[i].flags);
            wr8(c, r + 4 * (u32)i + 1, entries[i].delay);
            wr16(c, r + 4 * (u32)i + 2, entries[i].anim);
        }
    }
    void anim(u16 n, u16 id, u16 frames) {
        wr16(c, at(S.SesAnimFileTbl) + 4 * n, id);
        wr16(c, at(S.SesAnimFileTbl) + 4 * n + 2, frames);
    }
    void special_anim(u32 set, u16 n, u16 id, u16 frames) {
        wr16(c, at(S.SesSpecialAnimFileTbl) + 136 * set + 4 * n, id);
        wr16(c, at(S.SesSpecialAnimFileTbl) + 136 * set + 4 * n + 2, frames);
    }
    // Entry k of the loaded-animation table holds animation `id` (slot k + 3).
    void loaded(u32 k, u16 id) { wr16(c, at(S.SesAnimSlotTbl) + 4 * k + 2, id); }
    void rows(const Off& row, u32 n) {
        Off* r = const_cast<Off*>(&row);
        saved_.push_back({r, r->off});
        r->off = n;
    }

    s32 slot(u32 u, u32 i) { return SesUnitRec::anim.get(c, urec(u), i); }
    u16 kind_of(u32 u) { return SesMotionRec::kind.get(c, mrec(u)); }
    float mf(u32 u, const Field<float>& f) { return f.get(c, mrec(u)); }

private:
    std::vector<std::pair<Off*, u32>> saved_;
};
