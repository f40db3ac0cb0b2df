// The action-sequence frame's two look-ups: the per-model-type presentation
// flag of an enemy unit and the address of an entry of a loaded data pack.
#include "game/main/core/glb_data.h"
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/units/unit_access.h"

namespace {
constexpr u32 FIRST_TYPE = 293, LAST_TYPE = 350;
constexpr u32 PACK_OFFSETS = 12;  // the pack header's entry-offset table
}  // namespace

// (unit, flag) -> 0 or 1. Player units and enemy model types outside
// 293-350 answer 0; a type inside takes its answer from the image's table:
// 1, 1 only while the flag is 0, or 0. A table word that is none of the
// three answers is logged once and answers 0.
void SES_EnemyTypeCheck_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), flag = arg<u8>(c, 1);
    if (!sento_enemy_side(unit)) return ret(c, 0u);
    u32 type = GlbEnemyVrekRec::parts.get(c, unit_access::enemy_vrek(c, unit), 0);  // +0x3A, the model type
    if (type < FIRST_TYPE || type > LAST_TYPE) return ret(c, 0u);
    u32 to = jump_word(c, L.at(c, L.SesEnemyTypeAnswerTbl), type - FIRST_TYPE);
    if (to == L.label(c, L.SesEnemyTypeYes)) return ret(c, 1u);
    if (to == L.label(c, L.SesEnemyTypeUnflagged)) return ret(c, flag == 0 ? 1u : 0u);
    if (to != L.label(c, L.SesEnemyTypeNo)) {
        static bool logged = false;
        if (!logged)
            rt_log("sento", "%s: model type %u leads to %08X, none of its answers: answering 0",
                   L.SES_EnemyTypeCheck.name, type, to);
        logged = true;
    }
    ret(c, 0u);
}

// (pack, n) -> pack + the pack's offset of entry n. Unbounded: the callers
// ask for entries the pack holds.
void SES_GetPackDataAdr_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    u32 pack = arg(c, 0), n = arg(c, 1);
    ret(c, pack + ld<u32>(c, pack + PACK_OFFSETS + 4 * n));
}

SENTO_STAGE_REGISTER(seq_frame, "the action-sequence frame: the enemy presentation-type check and the data-pack entry look-up", seq_frame_funcs);
