// The test battle loading: one step a frame, the battle music, the
// system-menu data, the stage's background and camera set, the models of
// the front-line units, the battle animations and the battle effects, with
// a loading line on the screen until the last step has finished.
#include "game/common/window_kit/win_common.h"
#include "game/fmap/fmap.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {

constexpr u32 STEPS = 10, MUSIC_BASE = 29, SMENU_FILE = 1, PRIORITY = 255;
constexpr u32 MODEL_LOADED = 3, LOAD = 1, MODEL_KIND = 1, MODEL_PARTS = 15, BG_WORD = 1, CAMERA_SET = 1;
constexpr float TEXT_X = 48.0f, TEXT_Y = 120.0f;

// The unit-model loader is done: the battle animations come next.
void finish_models(EeCtx* c, u32 self) {
    call(c, self, addr_of::LDVREK_TaskClose);
    call(c, self, addr_of::LDBA_TaskStart, PRIORITY);
    call(c, self, addr_of::LDBA_SetBtlAnm, LOAD);
}
void set_model(EeCtx* c, u32 self, u32 model, u32 slot) {
    call(c, self, addr_of::LDVREK_SetModel, model, slot, MODEL_KIND, MODEL_PARTS);
}
bool model_loaded(EeCtx* c, u32 self, u32 model) {
    return call<u32>(c, self, addr_of::LDVREK_GetVREKStat, model) == MODEL_LOADED;
}

// One step; true when the last one has just finished.
bool load_step(EeCtx* c, u32 self, const StestLayout& L, u32 step_row) {
    auto next = [&](u32 s) { st<u32>(c, step_row, s); };
    switch (ld<u32>(c, step_row)) {
    case 0: {
        call(c, self, addr_of::SLC_InitLoadCamera);
        call(c, self, addr_of::SLC_InitLoadBg);
        u32 music = (u32)ld<s32>(c, L.at(c, L.StstOptionSetting)) + MUSIC_BASE;
        GlbMapSound.set(c, 0, (s32)music);
        call(c, self, addr_of::SNDDRV_StartSound, (u32)(u16)music);
        stest_call(c, self, L, L.SMENU_LoadInit);
        stest_call(c, self, L, L.SMENU_LoadStart, SMENU_FILE);
        next(1);
        break;
    }
    case 1:
        if (stest_call<s32>(c, self, L, L.SMENU_IsEndLoad) == 1) next(2);
        break;
    case 2:
        call(c, self, addr_of::SLC_StartLoadBg, (u32)GlbBattleSetup::stage.get(c, GlbBattleSetup::ADDR), BG_WORD);
        next(3);
        break;
    case 3:
        if (call<s32>(c, self, addr_of::SLC_LoadIsEndBg) != 1) break;
        call(c, self, addr_of::SLC_StartLoadCamera, CAMERA_SET);
        next(4);
        break;
    case 4:
        if (call<s32>(c, self, addr_of::SLC_LoadIsEndCamera) != 1) break;
        call(c, self, addr_of::LDVREK_TaskStart, PRIORITY);
        set_model(c, self, 1, 0);
        next(5);
        break;
    case 5:
    case 6: {
        // Model m is in: the next front-line slot loads as model m + 1
        // unless it is empty.
        u32 model = ld<u32>(c, step_row) - 4;
        if (!model_loaded(c, self, model)) break;
        if (GlbBattleSlot.get(c, model) == 0xFF) {
            finish_models(c, self);
            next(8);
        } else {
            set_model(c, self, model + 1, model);
            next(model + 5);
        }
        break;
    }
    case 7:
        if (!model_loaded(c, self, 3)) break;
        finish_models(c, self);
        next(8);
        break;
    case 8:
        if (call<s32>(c, self, addr_of::LDBA_IsEnd) != 1) break;
        call(c, self, addr_of::LDBA_TaskClose);
        call(c, self, addr_of::LDBE_TaskStart, PRIORITY);
        call(c, self, addr_of::LDBE_SetBtlEff, LOAD);
        next(9);
        break;
    case 9:
        if (call<s32>(c, self, addr_of::LDBE_IsEnd) != 1) break;
        call(c, self, addr_of::LDBE_TaskClose);
        next(0);
        return true;
    default:
        break;
    }
    return false;
}

}  // namespace

void STST_LoadBattleData_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_LoadBattleData);
    if (load_step(c, self, L, L.at(c, L.StstLoadStep))) return ret(c, 1);
    stest_call(c, self, L, L.STST_PrintInit, 0u);
    call(c, self, addr_of::FSF_MoveFocus, 1u, TEXT_X, TEXT_Y);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.StstLoadingText));
    ret(c, 0);
}

STEST_REGISTER(battle_load, "the test battle loading", battle_load_funcs);
