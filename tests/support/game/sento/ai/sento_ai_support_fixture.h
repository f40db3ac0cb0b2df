// The fixture of the technique support patterns and the technique target
// test: a work area behind the work pointer with `entries` enemy logic
// entries and `mikata` player records, helpers filling an entry's fields
// and technique lists, and the target picks these routines call
// (BLGF_GetTarget, BLGF_SetTargetArea, BLGF_AddTargetState) as small fakes
// doing what those routines do on enemy-side codes: the group area byte
// GROUP_AREA gives mode 2, mode 2 turns an entry code into 12, and the
// state bits are ORed into the entries the code covers.
#pragma once
#include <initializer_list>

#include "support/game/sento/ai/sento_ai_work_fixture.h"

class SupportFixture : public AiWorkFixture {
protected:
    static constexpr u8 GROUP_AREA = 1, SINGLE_AREA = 0;
    u32 w = 0;

    // Technique list items: {id, target mode (1 single, 2 group), effect kind}.
    struct Tech { u16 id; u8 mode = 1; u8 effect = 0xFF; };

    void SetUp() override {
        AiWorkFixture::SetUp();
        w = new_work();
        counts(5, 3);
        for (u32 i = 0; i < BlgfLogicData::COUNT; i++) {
            u32 e = entry(i);
            BlgfLogicData::index.set(c, e, (u8)i);
            BlgfLogicData::hpPercent.set(c, e, 100);
            BlgfLogicData::hp.set(c, e, 500), BlgfLogicData::maxHp.set(c, e, 500);
        }
        fake(fn(S.BLGF_GetTarget), [](EeCtx* c) { ret(c, arg<s32>(c, 0) == GROUP_AREA ? 2 : 1); }, "BLGF_GetTarget");
        fake(fn(S.BLGF_SetTargetArea), [](EeCtx* c) {
            u32 cmd = arg(c, 2);
            u8 t = BlgfLogicCommand::target.get(c, cmd);
            if (arg<s32>(c, 1) == 2 && t >= 6 && t <= 10) BlgfLogicCommand::target.set(c, cmd, BLGF_ALL_ENEMIES);
        }, "BLGF_SetTargetArea");
        fake(fn(S.BLGF_AddTargetState), [this](EeCtx* c) {
            u8 t = BlgfLogicCommand::target.get(c, arg(c, 0));
            for (u32 i = 0; i < BlgfWork::entryCount.get(c, w); i++)
                if (t == BLGF_ALL_ENEMIES || t == 6 + i) BlgfLogicData::aimed.set(c, entry(i), aimed(i) | arg(c, 1));
        }, "BLGF_AddTargetState");
    }

    void counts(u8 entries, u8 mikata) {
        BlgfWork::entryCount.set(c, w, entries);
        BlgfWork::mikataCount.set(c, w, mikata);
    }
    u32 entry(u32 i) const { return BlgfWork::entry(w, i); }
    u32 mikata(u32 i) const { return BlgfWork::mikata(w, i); }
    u32 aimed(u32 i) { return BlgfLogicData::aimed.get(c, entry(i)); }
    u32 cmd(u32 i) const { return BlgfWork::command(w, i); }

    // Technique list g of entry i holds exactly these items.
    void techs(u32 i, u32 g, std::initializer_list<Tech> items) {
        u32 list = BlgfLogicData::techs(entry(i), g);
        BlgfTechList::count.set(c, list, (s32)items.size());
        u32 k = 0;
        for (const Tech& t : items) {
            u32 it = BlgfTechList::item(list, k++);
            BlgfTechItem::id.set(c, it, t.id);
            BlgfTechItem::targetMode.set(c, it, t.mode);
            BlgfTechItem::effectKind.set(c, it, t.effect);
        }
    }
    // The technique's area byte in the master table.
    void area(u16 id, u8 a) { GlbTechRec::targetKind.set(c, GlbTechRec::at(id), a); }

    // A pattern rule of the given HP threshold and chance.
    u32 rule(s16 threshold, s16 chance) {
        u32 r = scratch(BlgfPatternRule::SIZE);
        BlgfPatternRule::threshold.set(c, r, threshold);
        BlgfPatternRule::chance.set(c, r, chance);
        return r;
    }
    // BLGF_PercentTest(100, chance)'s two draws for a hit and for a miss.
    void hit() { script_draws({rand_draw(0), rand_draw(0)}); }
    void miss() { script_draws({rand_draw(50), rand_draw(0)}); }

    struct Command { u8 kind, target; u16 id, id2; u8 cls, decision; bool operator==(const Command&) const = default; };
    Command command(u32 i) {
        u32 k = cmd(i);
        return {BlgfLogicCommand::kind.get(c, k), BlgfLogicCommand::target.get(c, k), BlgfLogicCommand::id.get(c, k),
                BlgfLogicCommand::id2.get(c, k), BlgfLogicCommand::cls.get(c, k), BlgfLogicCommand::decision.get(c, k)};
    }
};
