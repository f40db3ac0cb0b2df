// The motion models and their switching: up to three small models of a
// unit's body, in two sets of which one is joined to the unit's model at
// the body's joint nodes. SES_ChangeHandModel joins and shows either set or
// hides the joined one.
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/playback/unit_parts.h"

namespace {
using namespace ses_parts;

constexpr u8 SECOND_SET = 0, FIRST_SET = 1, HIDE = 2;
constexpr u16 ACTIVE = 1;  // B3DModel flags bit 0: drawn
constexpr u32 ENEMY_TYPE_BASE = 268;
std::atomic<bool> enemy_rows_logged{false};

// The motion-model row of the unit's body, 0 for none (read as three
// zero bytes).
u32 motion_row(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, bool& one_piece) {
    one_piece = false;
    u16 body = part_item(c, unit, 0);
    if (!sento_enemy_side(unit) || sento_call(c, self, L, L.SES_GetEnemyModelKind, unit) == 0)
        return L.at(c, L.SesMotionModelTbl) + 3 * (u32)body;
    one_piece = true;
    u32 row = (u32)body - ENEMY_TYPE_BASE;
    if (!playback_row_in(c, L, L.SesMotionModelTbl268Rows, row, enemy_rows_logged)) return 0;  // no motion models
    return L.at(c, L.SesMotionModelTbl268) + 3 * row;
}

// Sets or clears a model's active bit; shown models also go to render
// group 0. A slot without a model is left alone.
void set_active(EeCtx* c, u32 self, s32 slot, bool on) {
    u32 m = ses_units::get_model(c, self, slot);
    if (m == 0) return;
    u16 f = B3DModel::flags.get(c, m);
    if (on) B3DModel::scene.set(c, m, 0);
    B3DModel::flags.set(c, m, (u16)(on ? f | ACTIVE : f & ~ACTIVE));
}
}  // namespace

// (unit, mode): mode 0 joins and shows the second set, 1 the first set, 2
// hides the joined set (it stays joined).
void SES_ChangeHandModel_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), mode = arg<u8>(c, 1);
    u32 self = L.at(c, L.SES_ChangeHandModel);
    if (mode > HIDE) {
        rt_log("sento", "SES_ChangeHandModel: mode %u for unit %u is not a mode: nothing done", mode, unit);
        return;
    }
    u32 s = L.at(c, L.SesUnitMotionModelTbl) + SesUnitMotionModelRec::SIZE * unit;
    bool one_piece;
    u32 row = motion_row(c, self, L, unit, one_piece);
    // A one-piece body has no second set: its first set stays as it is.
    if (one_piece && mode == SECOND_SET) return;
    s32 b = motion_base(unit), k = 0;
    for (u32 n = 0; n < 3; n++) {
        if (row == 0 || ld<u8>(c, row + n) == 0) continue;
        u32 node = ld<u8>(c, L.at(c, L.SesMotionJointNode) + n);
        s32 count = SesUnitMotionModelRec::count.get(c, s);
        bool first_joined = SesUnitMotionModelRec::firstSet.get(c, s) == 1;
        s32 first = b + k, second = b + count + k;
        if (mode == HIDE) {
            set_active(c, self, first_joined ? first : second, false);
            SesUnitMotionModelRec::hidden.set(c, s, 1);
        } else {
            bool want_first = mode == FIRST_SET;
            s32 show = want_first ? first : second, other = want_first ? second : first;
            // Switching sets: the joined one is detached and hidden first.
            if (first_joined != want_first) {
                call(c, self, dll_main_calls.B3D_RemoveChildModel, other);
                set_active(c, self, other, false);
                s32 model = sento_call(c, self, L, L.SES_GetModelID, (u32)unit);
                call(c, self, dll_main_calls.B3D_JointModel, model, show, node, node);
            }
            set_active(c, self, show, true);
            SesUnitMotionModelRec::hidden.set(c, s, 0);
        }
        k++;
    }
    if (mode != HIDE) SesUnitMotionModelRec::firstSet.set(c, s, mode);
}

SENTO_STAGE_REGISTER(motion_models, "the motion models and their switching", motion_models_funcs);
