// The command output: each entry's decided command turned into its enemy's
// turn command record, target codes spelled out as unit numbers, and the
// command classes reported per enemy slot. The first pass writes every
// enemy's record; the revision pass rewrites only the charge attacks.
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/sento_records.h"

namespace {

constexpr u8 CLASS_NONE = 5;

// Writes the target units of `code` from `t` on and the end mark after
// them. `revival`: the entry's command aims at downed enemies.
void put_targets(EeCtx* c, u32 w, u32 t, u8 code, bool revival) {
    auto players = [&] {
        for (u32 i = 0, n = BlgfWork::mikataCount.get(c, w); i < n; i++)
            st<u8>(c, t++, BlgfMikataRec::unit.get(c, BlgfWork::mikata(w, i)));
    };
    auto enemies = [&] {
        for (u32 i = 0, n = BlgfWork::entryCount.get(c, w); i < n; i++)
            st<u8>(c, t++, (u8)(SENTO_ENEMY0 + BlgfLogicData::slot.get(c, BlgfWork::entry(w, i))));
    };
    if (code < BLGF_ENEMY0) {
        st<u8>(c, t++, BlgfMikataRec::unit.get(c, BlgfWork::mikata(w, code)));
    } else if (code < BLGF_ALL_PLAYERS) {
        // A revival names the downed enemy by its unit number directly.
        st<u8>(c, t++, revival ? code : (u8)(SENTO_ENEMY0 + BlgfLogicData::slot.get(c, BlgfWork::entry(w, code - BLGF_ENEMY0))));
    } else if (code == BLGF_ALL_PLAYERS) {
        players();
    } else if (code == BLGF_ALL_ENEMIES && revival) {
        u8 downed = BlgfWork::downedEnemies.get(c, w);
        for (u32 s = 0; s < SENTO_ENEMIES; s++)
            if (downed & (1u << s)) st<u8>(c, t++, (u8)(SENTO_ENEMY0 + s));
    } else if (code == BLGF_ALL_ENEMIES) {
        enemies();
    } else if (code == BLGF_BOTH_SIDES) {
        players();
        enemies();
    }
    st<u8>(c, t, SENTO_NO_UNIT);
}

}  // namespace

// (enemyRecords: five command records for units 6-10, slotClasses: five
// bytes or null).
void BLGF_SetSentoCommand_body(EeCtx* c, const SentoLayout& L) {
    u32 records = arg(c, 0), classes = arg(c, 1);
    u32 self = L.at(c, L.BLGF_SetSentoCommand);
    u32 w = blgf::work(c, L);
    bool revision = BlgfWork::variant.get(c, w) != 0;
    if (!revision) {
        call(c, self, addr_of::memset, records, 0xFFu, SENTO_ENEMIES * SentoCommandRec::SIZE);
        // The step below skips a null array; so does the clearing.
        if (classes) call(c, self, addr_of::memset, classes, 0xFFu, SENTO_ENEMIES);
    }
    for (u32 i = 0, n = BlgfWork::entryCount.get(c, w); i < n; i++) {
        u32 e = BlgfWork::entry(w, i), cmd = BlgfWork::command(w, i);
        u8 s = BlgfLogicData::slot.get(c, e);
        u32 r = records + SentoCommandRec::SIZE * s;
        u8 kind = BlgfLogicCommand::kind.get(c, cmd);
        if (revision) {
            if (BlgfLogicData::logicKind.get(c, e) == 0 || kind != CMD_CHARGE) continue;
            call(c, self, addr_of::memset, r, 0xFFu, SentoCommandRec::SIZE);
        }
        SentoCommandRec::unit.set(c, r, (u8)(s + SENTO_ENEMY0));
        SentoCommandRec::kind.set(c, r, kind);
        u8 index = BlgfLogicData::index.get(c, e);
        bool revival = index < 8 && ((BlgfWork::revival.get(c, w) >> index) & 1);
        put_targets(c, w, SentoCommandRec::targets.at(r), BlgfLogicCommand::target.get(c, cmd), revival);
        SentoCommandRec::id.set(c, r, BlgfLogicCommand::id.get(c, cmd));
        SentoCommandRec::id2.set(c, r, BlgfLogicCommand::id2.get(c, cmd));
        if (u8 cls = BlgfLogicCommand::cls.get(c, cmd); classes && cls != CLASS_NONE) st<u8>(c, classes + s, cls);
    }
}

SENTO_AI_REGISTER(command_output, "the command output", command_output_funcs);
