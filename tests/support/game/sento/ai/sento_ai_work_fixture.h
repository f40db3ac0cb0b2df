// The work area the enemy AI's steps read, for the AI's fixtures to build
// on: a cleared BlgfWork in scratch memory that the work pointer names, and
// its player records and enemy entries with the counts following them.
#pragma once
#include "game/sento/ai/ai_records.h"
#include "support/game/sento/sento_fixture.h"

class AiWorkFixture : public SentoFixture {
protected:
    // A cleared work area, named by the work pointer.
    u32 new_work() {
        u32 w = scratch(BlgfWork::SIZE);
        st<u32>(c, at(S.BlgfWorkPtr), w);
        return w;
    }
    // Player record i of work area w; the player count raised to cover it.
    u32 work_mikata(u32 w, u32 i) {
        if (BlgfWork::mikataCount.get(c, w) <= i) BlgfWork::mikataCount.set(c, w, (u8)(i + 1));
        return BlgfWork::mikata(w, i);
    }
    // Enemy entry i of work area w with its index i; the entry count raised
    // to cover it.
    u32 work_entry(u32 w, u32 i) {
        u32 e = BlgfWork::entry(w, i);
        BlgfLogicData::index.set(c, e, (u8)i);
        if (BlgfWork::entryCount.get(c, w) <= i) BlgfWork::entryCount.set(c, w, (u8)(i + 1));
        return e;
    }
};
