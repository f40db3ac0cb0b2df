// The fixtures of the road tests, where the stage and presentation bodies of
// several files run together and only the fixture's own fakes stand in (the
// 3-D layer, the disc, the blocks and the playback engine's functions).
//
// TurnRoadFixture: the conversion's fixture with the analysis' tables: no step
// kind has a motion and every kind the camera handler "none" until a test
// gives one; the camera definitions' files are 5000 + definition.
//
// EffectRoadFixture: the effect programs' fixture with the rows it fakes (the
// id sets, the unit model queries, the tag offset and the unit and funnel
// callbacks) given back their own bodies; they still log their calls.
#pragma once
#include <vector>

#include "support/game/sento/presentation/stage_conversion_fixture.h"
#include "support/game/sento/stage/stage_effect_fixture.h"

class TurnRoadFixture : public ConversionFixture {
protected:
    static constexpr u32 CAMERA_FILE = 5000;

    void SetUp() override {
        ConversionFixture::SetUp();
        if (HasFatalFailure()) return;
        put_words(at(S.SesSpecialEnemyVrek), {0xFFFFFFFFu});
        for (u32 i = 0; i < SesSoundSlot::COUNT; i++) wr32(c, at(S.SesSoundSlot) + SesSoundSlot::SIZE * i, 0xFFFFFFFFu);
        for (u16 k = 0; k < 140; k++) kind_motion(k, 0xFFFF);
        for (u32 k = 0; k < 127; k++) camera_of(k, S.SES_EnshutsuDataAnalysis_CAC);
        for (u32 d = 0; d < 160; d++)
            SecCameraDef::file.set(c, at(S.SecCameraDef) + SecCameraDef::SIZE * d, (s16)(CAMERA_FILE + d));
    }

    // The analysis' tables.
    void kind_motion(u16 k, u16 m) { wr16(c, at(S.SesMotionOfKind) + 2 * k, m); }
    void motion_anims(u16 m, std::vector<u16> anims) {
        for (u32 i = 0; i < 3; i++)
            wr16(c, at(S.SesMotionAnimTbl) + 12 * m + 4 * i + 2, i < anims.size() ? anims[i] : 0xFFFF);
    }
    void anim_file(u16 a, u16 f) { wr16(c, at(S.SesAnimFileTbl) + 4 * a, f); }
    void camera_of(u32 kind, const Off& label) { wr32(c, at(S.SesCameraKindOfStep) + 4 * kind, fn(label)); }
    void kind_files(u16 k, std::vector<s16> entries) {
        wr32(c, at(S.SesKindFileRange) + 4 * k, next_file_entry_);
        for (s16 e : entries) wr16(c, at(S.SesKindFileList) + 2 * next_file_entry_++, (u16)e);
        wr32(c, at(S.SesKindFileRange) + 4 * (k + 1), next_file_entry_);
    }
    // The camera registry's kind handlers.
    void camera_handler(u32 kind, const Off& handler) { wr32(c, at(S.SecRgstKindTable) + 4 * kind, fn(handler)); }

    // What the analysis left: the load list up to its end mark, the
    // animation registry's entries of this action.
    std::vector<u16> load_list() {
        std::vector<u16> v;
        for (u32 i = 0; i < 200; i++) {
            u16 f = rd16(c, at(S.SesLoadFileList) + 2 * i);
            if (f == 0xFFFF) break;
            v.push_back(f);
        }
        return v;
    }
    struct Anim {
        u8 unit;
        u16 file;
        bool operator==(const Anim&) const = default;
    };
    std::vector<Anim> registered_anims() {
        std::vector<Anim> v;
        for (u32 k = 0; k < rd8(c, at(S.SesAnimRgstCount)); k++) v.push_back(anim_at(at(S.SesAnimRgst), k));
        return v;
    }
    Anim anim_at(u32 table, u32 k) {
        u32 e = table + SesAnimEntry::SIZE * k;
        return {SesAnimEntry::unit.get(c, e), SesAnimEntry::file.get(c, e)};
    }

    // A camera registry entry as kind, definition, file, loaded.
    struct Cam {
        s32 kind, def, file, loaded;
        bool operator==(const Cam&) const = default;
    };
    Cam camera_entry(u32 i) {
        u32 e = SecWork::entry(at(S.SecWork), i);
        return {SecRgstEntry::kind.get(c, e), SecRgstEntry::def.get(c, e), SecRgstEntry::file.get(c, e),
                SecRgstEntry::loaded.get(c, e)};
    }
    static constexpr Cam FREE_CAMERA{-1, -1, -1, 0xFF};
    static Cam registered_camera(s32 kind, s32 def) { return {kind, def, (s32)(CAMERA_FILE + (u32)def), 0}; }

    // Runs frames until the camera data are in; the frames it took (0 when
    // they never came in ten).
    u32 load_cameras() {
        run(S.SEC_StartLoadCameraData);
        for (u32 f = 1; f <= 10; f++) {
            frame();
            if (run(S.SEC_LoadIsEndCameraData) == 1) return f;
        }
        return 0;
    }

private:
    u32 next_file_entry_ = 0;
};

class EffectRoadFixture : public StageEffectFixture {
protected:
    void SetUp() override {
        StageEffectFixture::SetUp();
        if (HasFatalFailure()) return;
        own(S.SEF_ModelSlotSearch, SEF_ModelSlotSearch_body);
        own(S.SEF_ModelSlotUse, SEF_ModelSlotUse_body);
        own(S.SEF_ModelSlotFree, SEF_ModelSlotFree_body);
        own(S.SEF_AnimSlotSearch, SEF_AnimSlotSearch_body);
        own(S.SEF_AnimSlotUse, SEF_AnimSlotUse_body);
        own(S.SEF_AnimSlotFree, SEF_AnimSlotFree_body);
        own(S.SEF_TexDictSlotSearch, SEF_TexDictSlotSearch_body);
        own(S.SEF_TexDictSlotUse, SEF_TexDictSlotUse_body);
        own(S.SEF_TexDictSlotFree, SEF_TexDictSlotFree_body);
        own(S.SEF_PtclSlotSearch, SEF_PtclSlotSearch_body);
        own(S.SEF_PtclSlotUse, SEF_PtclSlotUse_body);
        own(S.SEF_PtclSlotFree, SEF_PtclSlotFree_body);
        own(S.SES_GetModelID, SES_GetModelID_body);
        own(S.SES_GetModelPosition, SES_GetModelPosition_body);
        own(S.SEF_AddTagOffset, SEF_AddTagOffset_body);
        own(S.SES_SetModelCallback, SES_SetModelCallback_body);
        own(S.SES_SetFunnelCallback, SES_SetFunnelCallback_body);
        own(S.SES_ClearModelCallback, SES_ClearModelCallback_body);
        own(S.SES_ClearFunnelCallback, SES_ClearFunnelCallback_body);
        for (u32 u = 0; u < 11; u++) SesUnitRec::model.set(c, at(S.SesUnitTbl) + SesUnitRec::SIZE * u, -1);
        calls.clear();
    }
    // The row runs its own body again, its calls still logged.
    void own(const Off& row, void (*body)(EeCtx*, const SentoLayout&)) {
        fake(fn(row), [body](EeCtx* c) { body(c, S); }, row.name);
    }
    void unit_model(u8 unit, s32 slot) { SesUnitRec::model.set(c, at(S.SesUnitTbl) + SesUnitRec::SIZE * unit, slot); }
    // A unit's callback row entry (20 per unit).
    u32 model_callback(u8 unit, u32 k) { return rd32(c, at(S.SesModelCallbackTbl) + 80 * unit + 4 * k); }
    // Whether an id set holds nothing: its search gives its first id.
    s32 first_free(const Off& search) { return run(search); }
};
