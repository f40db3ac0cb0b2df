// A work area of the AI pass for tests of the steps that read it: scratch
// memory of BlgfWork's size that the work pointer names, and writers of its
// player records, enemy entries and commands.
#pragma once
#include "game/main/core/sys_block.h"
#include "support/game/sento/ai/sento_ai_work_fixture.h"

class AiPassFixture : public AiWorkFixture {
protected:
    // Player record i for front-line unit u; the count follows.
    u32 mikata(u32 w, u32 i, u8 u) {
        u32 r = work_mikata(w, i);
        BlgfMikataRec::index.set(c, r, (u8)i), BlgfMikataRec::unit.set(c, r, u);
        return r;
    }
    // Entry i for enemy slot s, with its command reset; the count follows.
    u32 entry(u32 w, u32 i, u8 s, u8 logic_kind = 1) {
        u32 e = work_entry(w, i);
        BlgfLogicData::slot.set(c, e, s);
        BlgfLogicData::logicKind.set(c, e, logic_kind);
        BlgfLogicCommand::reset(c, BlgfWork::command(w, i));
        return e;
    }
    void command(u32 w, u32 i, u8 kind, u8 target, u16 id, u16 id2, u8 cls) {
        u32 cmd = BlgfWork::command(w, i);
        BlgfLogicCommand::kind.set(c, cmd, kind), BlgfLogicCommand::target.set(c, cmd, target);
        BlgfLogicCommand::id.set(c, cmd, id), BlgfLogicCommand::id2.set(c, cmd, id2);
        BlgfLogicCommand::cls.set(c, cmd, cls);
    }
    // Bytes at a guest address, for comparisons.
    std::vector<u8> bytes(u32 a, u32 n) {
        std::vector<u8> v;
        for (u32 k = 0; k < n; k++) v.push_back((u8)rd8(c, a + k));
        return v;
    }
};
