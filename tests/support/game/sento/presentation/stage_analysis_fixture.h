// The turn analysis's and the motion analysis's fixture: step records, the
// image's motion and file tables filled a row at a time, the turn's result
// records, enemies with special models, and the registry and load list read
// back.
#pragma once
#include <vector>

#include "support/game/sento/stage/stage_fixture.h"

class AnalysisFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        put_words(at(S.SesSpecialEnemyVrek), {0xFFFFFFFFu});
        for (u32 i = 0; i < 4; i++) wr32(c, at(S.SesSoundSlot) + 8 * i, 0xFFFFFFFFu);
    }
    // A step record in scratch.
    u32 step(u8 unit, u16 kind, u16 id = 0, u16 second = 0, u8 target = 0, u8 flags = 0) {
        u32 r = scratch(SesStepRec::SIZE);
        fill_step(r, unit, kind, id, second, target, flags);
        return r;
    }
    void fill_step(u32 r, u8 unit, u16 kind, u16 id, u16 second, u8 target, u8 flags) {
        SesStepRec::flags.set(c, r, flags);
        SesStepRec::unit.set(c, r, unit);
        SesStepRec::target.set(c, r, target);
        SesStepRec::kind.set(c, r, kind);
        SesStepRec::id.set(c, r, id);
        SesStepRec::id2.set(c, r, second);
    }

    // Standard models: kind k plays motion m, whose animations are `anims`
    // (up to three), animation a being file f.
    void kind_motion(u16 k, u16 m) { wr16(c, at(S.SesMotionOfKind) + 2 * k, m); }
    void id_motion(u16 id, u16 m) { wr16(c, at(S.SesMotionOfId) + 2 * id, m); }
    void motion_anims(u16 m, std::vector<u16> anims) { anim_row(at(S.SesMotionAnimTbl) + 12 * m, anims); }
    void anim_file(u16 a, u16 f) { wr16(c, at(S.SesAnimFileTbl) + 4 * a, f); }
    // Special models: the same per special motion, file a of type row t.
    void special_kind_motion(u16 k, u16 m) { wr16(c, at(S.SesSpecialMotionOfKind) + 2 * k, m); }
    void special_id_motion(u16 id, u16 m) { wr16(c, at(S.SesSpecialMotionOfId) + 2 * id, m); }
    void special_anims(u16 m, std::vector<u16> anims) { anim_row(at(S.SesSpecialMotionAnimTbl) + 12 * m, anims); }
    void special_file(u8 t, u16 a, u16 f) { wr16(c, at(S.SesSpecialAnimFileTbl) + 136 * t + 4 * a, f); }

    // Enemy slot e (unit 6 + e) with Vrek record v and pilot record p, of
    // model type `type` whose special type index is `special` (0xFF none);
    // all three motion sets present unless `sets` is false.
    void special_enemy(u32 e, u16 v, u16 type, u8 special, bool sets = false, u16 p = 0) {
        enemy(e, (u16)(10 + e), 1000, v, p);
        vrek_model(v, type, special, sets);
    }
    void vrek_model(u16 v, u16 type, u8 special, bool sets) {
        u32 r = GlbEnemyVrekRec::at(v);
        GlbEnemyVrekRec::parts.set(c, r, 0, type);
        for (u32 i = 3; i < 6; i++) GlbEnemyVrekRec::parts.set(c, r, i, sets ? 1 : 0xFFFF);
        wr8(c, at(S.SesEnemyTypeTbl) + (type - 268), special);
    }

    // Result record j of the turn: actor, command kind and id, targets.
    u32 result(u32 j, u8 actor, u8 kind, u16 id, std::vector<u8> targets = {}) {
        u32 r = at(S.SentoKekkaTbl) + SentoKekkaRec::SIZE * j;
        SentoKekkaRec::unit.set(c, r, actor);
        SentoKekkaRec::kind.set(c, r, kind);
        SentoKekkaRec::id.set(c, r, id);
        for (u32 t = 0; t < 12; t++) SentoKekkaRec::resolved.set(c, r, t, t < targets.size() ? targets[t] : 0xFF);
        for (u32 t = 0; t < 8; t++) SentoKekkaRec::unit.set(c, counter(j, t), 0xFF);
        return r;
    }
    u32 counter(u32 j, u32 t) { return at(S.SentoHangekiKekkaTbl) + 8 * SentoKekkaRec::SIZE * j + SentoKekkaRec::SIZE * t; }

    // What was registered and listed.
    u32 rgst_count() { return rd8(c, at(S.SesAnimRgstCount)); }
    std::pair<u8, u16> rgst(u32 k) { return {rd8(c, at(S.SesAnimRgst) + 4 * k), rd16(c, at(S.SesAnimRgst) + 4 * k + 2)}; }
    std::vector<u16> listed(u32 n) {
        std::vector<u16> v;
        for (u32 i = 0; i < n; i++) v.push_back(rd16(c, at(S.SesLoadFileList) + 2 * i));
        return v;
    }
    std::pair<s32, s32> sound(u32 i) { return {(s32)rd32(c, at(S.SesSoundSlot) + 8 * i), (s32)rd32(c, at(S.SesSoundSlot) + 8 * i + 4)}; }

private:
    void anim_row(u32 row, const std::vector<u16>& anims) {
        for (u32 i = 0; i < 3; i++) wr16(c, row + 4 * i + 2, i < anims.size() ? anims[i] : 0xFFFF);
    }
};
