// The field effects' fixture: a field task whose area chunk holds a model
// list built here (records linked by address, in the order added), the
// current map number, and logging fakes of the 3-D layer's calls the
// effects make.
#pragma once
#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/npc/npc_fixture.h"

class FieldEffectFixture : public NpcFixture {
protected:
    static constexpr u32 AREA = 0x1D10000, MODELS = 0x1D20000, AREA_HANDLE = 7;

    void SetUp() override {
        NpcFixture::SetUp();
        make_task();
        FMAP_TaskWork::areaHandle.set(c, work(), AREA_HANDLE);
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == (s16)AREA_HANDLE ? AREA : 0xFFFFFFFFu); });
        for (u32 a : {addr_of::B3D_TransformGeometryTextureUV, addr_of::B3D_ModelSetMaterialAlpha,
                      addr_of::B3D_ModelSetMaterialColorInFrame, addr_of::B3D_ModelSetTexture,
                      addr_of::B3D_MatrixUpdate, addr_of::B3D_Link2DDrawPrim, addr_of::B3D_UnLink2DDrawPrim})
            fake(a);
    }

    void map(s16 m) { wr16(c, at(N.FMAP_CurMapNo), (u16)m); }
    u32 player() { return global(R.FMAP_PlayerWork_hi); }

    // A model record at the end of the area's model list; its address.
    u32 model(s16 id, s16 slot, u16 key = 0) {
        u32 rec = MODELS + FMAP_ModelRec::SIZE * (u32)models_.size();
        for (u32 k = 0; k < FMAP_ModelRec::SIZE; k += 4) wr32(c, rec + k, 0);
        FMAP_ModelRec::condFlags.set(c, rec, key);
        FMAP_ModelRec::modelId.set(c, rec, id);
        FMAP_ModelRec::modelHandle.set(c, rec, slot);
        FMAP_ModelRec::shadowHandle.set(c, rec, 0xFFFF);
        if (models_.empty()) FMAP_AreaDir::modelList.set(c, AREA, rec);
        else FMAP_ModelRec::next.set(c, models_.back(), rec), FMAP_ModelRec::prev.set(c, rec, models_.back());
        models_.push_back(rec);
        return rec;
    }

    // The calls that reached one of the 3-D layer's fakes: (slot, node) or
    // as the argument registers hold them.
    std::vector<FakeCall> to(u32 addr) const { return calls_to(addr); }
    static s32 a(const FakeCall& k, int i) { return (s32)k.a[i]; }

private:
    std::vector<u32> models_;
};
