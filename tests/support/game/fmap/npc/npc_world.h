// A small current area for the NPC commands, scripts and head turning: a
// field task whose area chunk is at AREA, NPC records and model records the
// searches of other areas (faked here) find, and the heading routines as
// host models of their rules (heading 0 along +Z, positive toward +X).
//
//     class LookTest : public NpcWorld {};
//     TEST_F(LookTest, Faces) {
//         u32 r = npc(12, 12, 0, 0, 0.0f);
//         EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcLook), r, 0.3f, 0.1f), 1);
//     }
#pragma once
#include <cmath>
#include <numbers>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/npc/npc_fixture.h"

class NpcWorld : public NpcFixture {
protected:
    static constexpr double PI = std::numbers::pi;
    static constexpr float PI_F = (float)PI;
    static constexpr u32 AREA = MAP_DATA, RECORDS = MAP_DATA + 0x1000, MODELS = MAP_DATA + 0x8000;

    void SetUp() override {
        NpcFixture::SetUp();
        make_task();
        wr32(c, work() + 104, 7);
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        // The reference direction of heading 0.
        st<float>(c, at(N.FMAP_headingRefVec) + 8, 1.0f);
        fake(fn(N.FMAP_SerchChunkID), [this](EeCtx* c) {
            s16 scene = arg<s16>(c, 2), model = arg<s16>(c, 3);
            for (u32 r : npcs_)
                if ((scene == -1 || FMAP_NpcRec::key.get(c, r) == scene) &&
                    (model == -1 || FMAP_NpcRec::id.get(c, r) == model))
                    return ret(c, r);
            ret(c, 0);
        });
        fake(fn(R.FMAP_MdlSerch), [this](EeCtx* c) {
            s16 model = arg<s16>(c, 2);
            for (u32 m : models_)
                if (FMAP_ModelRec::modelId.get(c, m) == model) return ret(c, m);
            ret(c, 0);
        });
        fake(fn(N.FMAP_calcVectorAngle), [](EeCtx* c) {
            u32 a = arg(c, 0), b = arg(c, 1);
            double ax = ld<float>(c, a), az = ld<float>(c, a + 8), bx = ld<float>(c, b), bz = ld<float>(c, b + 8);
            double cosine = (ax * bx + az * bz) / (std::sqrt(ax * ax + az * az) * std::sqrt(bx * bx + bz * bz));
            float angle = (float)std::acos(std::fmax(-1.0, std::fmin(1.0, cosine)));
            ret(c, az * bx - ax * bz < 0 ? -angle : angle);
        });
        fake(fn(N.FMAP_AngleDiff), [](EeCtx* c) { ret(c, angle_diff(farg(c, 0), farg(c, 1))); });
        fake(fn(N.FMAP_AngleTurnTo), [](EeCtx* c) {
            float cur = farg(c, 0), target = farg(c, 1), step = farg(c, 2);
            float d = angle_diff(cur, target);
            float h = (-step < d && d < step) ? target : d <= 0 ? cur + step : cur - step;
            if (h >= PI_F) h = (float)(((double)h - PI) - PI);
            else if (h <= -PI_F) h = (float)(((double)h + PI) + PI);
            ret(c, h);
        });
    }

    static float angle_diff(float p, float q) {
        float d = p - q;
        if (d > PI_F) d = (float)(((double)d - PI) - PI);
        else if (d <= -PI_F) d = (float)(((double)d + PI) + PI);
        return d;
    }

    // An NPC record of the area: model id, scene id, position x, z and heading.
    u32 npc(s16 model, s16 scene, float x = 0.0f, float z = 0.0f, float heading = 0.0f) {
        u32 r = RECORDS + 0x100 * (u32)npcs_.size();
        for (u32 k = 0; k < 0x100; k += 4) wr32(c, r + k, 0);
        FMAP_NpcRec::id.set(c, r, model);
        FMAP_NpcRec::key.set(c, r, scene);
        FMAP_NpcRec::x.set(c, r, x);
        FMAP_NpcRec::z.set(c, r, z);
        FMAP_NpcRec::heading.set(c, r, heading);
        FMAP_NpcRec::standAnim.set(c, r, -1);
        FMAP_NpcRec::reqAnim.set(c, r, -1);
        FMAP_NpcRec::headBuf.set(c, r, -1);
        npcs_.push_back(r);
        return r;
    }
    // A model record of the area's model chain.
    u32 model(s16 id, s16 slot, float x = 0.0f, float z = 0.0f, float ry = 0.0f) {
        u32 m = MODELS + 0x100 * (u32)models_.size();
        for (u32 k = 0; k < 0x100; k += 4) wr32(c, m + k, 0);
        FMAP_ModelRec::modelId.set(c, m, id);
        FMAP_ModelRec::modelHandle.set(c, m, slot);
        FMAP_ModelRec::x.set(c, m, x);
        FMAP_ModelRec::z.set(c, m, z);
        FMAP_ModelRec::ry.set(c, m, ry);
        models_.push_back(m);
        return m;
    }
    // Forgets the records made so far (the next ones reuse their memory).
    void clear_area() { npcs_.clear(), models_.clear(); }
    u16 flags(u32 r) { return FMAP_NpcRec::flags.get(c, r); }
    void set_flags(u32 r, u16 f) { FMAP_NpcRec::flags.set(c, r, f); }

private:
    std::vector<u32> npcs_, models_;
};
