// The confused enemy's target change: with a chance of 70 in 100 a weapon
// attack on the player's side turns on the enemies' own side, and a
// technique changes sides either way.
#include "game/sento/ai/ai_funcs.h"

// (E, C) -> 1 when the chance fails (C unchanged); otherwise the new
// target code where one was written, 0 where a weapon attack or a
// technique at code 13 or above stays as it was, 2 for another kind. The
// weighted selection takes exactly 1 as a decided command, so a redirected
// command reads as decided only when its new code is 1.
void BLGF_LogicConfuseTarget_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicConfuseTarget);
    u32 e = arg(c, 0), cmd = arg(c, 1);
    if (!blgf::percent(c, self, L, 100, 70)) return ret(c, 1);
    u32 w = blgf::work(c, L);
    u8 kind = BlgfLogicCommand::kind.get(c, cmd), t = BlgfLogicCommand::target.get(c, cmd);
    auto aim = [&](u8 code) {
        BlgfLogicCommand::target.set(c, cmd, code);
        ret(c, (s32)code);
    };
    auto random_enemy = [&] {
        return (u8)(BLGF_ENEMY0 + blgf::rand(c, self, L, 0, (s32)BlgfWork::entryCount.get(c, w) - 1));
    };
    if (kind == 1) {
        if (t == BLGF_ALL_PLAYERS) return aim(BLGF_ALL_ENEMIES);
        if (t < BLGF_ENEMY0) {
            // A command of class 1 (a weapon of list 0): the attacker turns on itself.
            if (BlgfLogicCommand::cls.get(c, cmd) == 1) return aim((u8)(BLGF_ENEMY0 + BlgfLogicData::index.get(c, e)));
            return aim(random_enemy());
        }
        return ret(c, 0);
    }
    if (kind == 2) {
        if (t == BLGF_ALL_PLAYERS) return aim(BLGF_ALL_ENEMIES);
        if (t == BLGF_ALL_ENEMIES) return aim(BLGF_ALL_PLAYERS);
        if (t < BLGF_ENEMY0) return aim(random_enemy());
        if (t < BLGF_ALL_PLAYERS)
            return aim((u8)blgf::rand(c, self, L, 0, (s32)BlgfWork::mikataCount.get(c, w) - 1));
        return ret(c, 0);
    }
    ret(c, 2);
}

SENTO_AI_REGISTER(confuse_target, "the confused enemy's target change", confuse_target_funcs);
