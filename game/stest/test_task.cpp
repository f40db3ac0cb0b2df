// The battle test task: the test mode's one task, which runs the test menu,
// loads a test battle, fights it with the ordinary battle modules and puts
// the pilots and the battle set-up back before the menu shows again.
#include "game/common/window_kit/win_common.h"
#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/main/rw/core/rwcore.h"
#include "game/stest/stest_funcs.h"

namespace {

enum : u8 { ST_START = 0, ST_MENU = 1, ST_LOAD = 2, ST_BATTLE = 3, ST_END = 4, ST_COUNT = 5 };
constexpr u32 PRIORITY = 255, WORK_SIZE = 1, CAMERA = 3;
constexpr u32 BACKUP_PILOTS = 6, SETUP_BYTES = 14;
// What a test battle gives the party: full pools of these sizes and 99 of
// each of the 33 items from 852 on in the first list places.
constexpr u16 BOOST_TP = 999, BOOST_HP = 9999;
constexpr u32 STOCK_FIRST = 852, STOCK_ITEMS = 33;
constexpr u8 STOCK_COUNT = 99;

// The test menus' view on camera slot 3.
constexpr float POS_X = 0.0f, POS_Y = 4.8f, POS_Z = 28.7f;
constexpr float NEAR_CLIP = 1.0f, FAR_CLIP = 1000.0f, ASPECT = 1.3333334f, OFFSET_Y = 0.03699f;
constexpr double VIEW_ANGLE = 0.4750088224411011;
constexpr u16 CAMERA_FLAGS = 7;

using M = GlbPartyMemberRec;

void create_camera(EeCtx* c, u32 self, const StestLayout& L) {
    call(c, self, dll_main_calls.B3D_CreateCamera, CAMERA);
    stest_call(c, self, L, L.STST_SetTestCamera);
}

// A member's character, or no record (an empty member holds 0xFF, and the
// tables have 11 records).
bool chara_ok(u8 chara) { return GlbPilotRec::has(chara) && GlbVrekRec::has(chara); }

// The start: stage 1 against enemy 0, and members 1-5 as characters 1-5
// at full TP and HP in their own slots (member 0 keeps its values).
void start(EeCtx* c, u32 self, const StestLayout& L) {
    create_camera(c, self, L);
    using B = GlbBattleSetup;
    B::stage.set(c, B::ADDR, 1);
    B::kind.set(c, B::ADDR, 1);
    B::enemyNo.set(c, B::ADDR, 0, 0);
    for (u32 k = 1; k < B::ENEMIES; k++) B::enemyNo.set(c, B::ADDR, k, 0xFFFF);
    B::escapeLock.set(c, B::ADDR, 0);
    u32 words = L.at(c, L.StstMenuWords);
    st<u32>(c, words, 0);
    st<u32>(c, words + 4, 0);
    for (u32 n = 1; n < M::COUNT; n++) {
        u32 m = M::at(n);
        M::chara.set(c, m, (u8)n);
        M::charge.set(c, m, (s8)GlbVrekRec::charge.get(c, GlbVrekRec::at(n)));
        M::tp.set(c, m, GlbPilotRec::maxTp.get(c, GlbPilotRec::at(n)));
        M::hp.set(c, m, GlbVrekRec::maxHp.get(c, GlbVrekRec::at(n)));
        GlbBattleSlot.set(c, n, (u8)n);
    }
}

// Before a battle: the pilots are kept, the party boosted and stocked.
void prepare_battle(EeCtx* c, u32 self, const StestLayout& L) {
    call(c, self, libc::memcpy, L.at(c, L.StstPilotBackup), GlbPilotRec::BASE, BACKUP_PILOTS * GlbPilotRec::SIZE);
    for (u32 n = 0; n < M::COUNT; n++) {
        u32 m = M::at(n);
        u8 chara = M::chara.get(c, m);
        if (!chara_ok(chara)) continue;
        u32 p = GlbPilotRec::at(chara), v = GlbVrekRec::at(chara);
        GlbPilotRec::maxTp.set(c, p, (s16)BOOST_TP);
        GlbVrekRec::maxHp.set(c, v, (s16)BOOST_HP);
        M::tp.set(c, m, GlbPilotRec::maxTp.get(c, p));
        M::hp.set(c, m, GlbVrekRec::maxHp.get(c, v));
        M::charJyotai.set(c, m, 0);
        M::vrekJyotai.set(c, m, 0);
    }
    for (u32 i = 0; i < STOCK_ITEMS; i++) {
        GlbInventoryItem.set(c, i, (u16)(STOCK_FIRST + i));
        GlbInventoryNum.set(c, STOCK_FIRST + i, STOCK_COUNT);
    }
}

// After a battle: the pilots and the set-up come back, every used slot
// holds its own number again and the menus' camera returns.
void restore_after_battle(EeCtx* c, u32 self, const StestLayout& L) {
    u32 backup = L.at(c, L.StstPilotBackup);
    for (u32 n = 0; n < BACKUP_PILOTS; n++) {
        call(c, self, libc::memcpy, GlbPilotRec::at(n), backup + n * GlbPilotRec::SIZE, GlbPilotRec::SIZE);
        if (GlbBattleSlot.get(c, n) != 0xFF) GlbBattleSlot.set(c, n, (u8)n);
    }
    call(c, self, libc::memcpy, GlbBattleSetup::ADDR, L.at(c, L.StstSetupBackup), SETUP_BYTES);
    create_camera(c, self, L);
}

}  // namespace

void STST_StartSentoTest_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_StartSentoTest);
    u32 task = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.STST_TestTask), WORK_SIZE, PRIORITY);
    st<u32>(c, L.at(c, L.StstTaskRec), task);
    st<u8>(c, ::SYS_TaskRec::work.get(c, task), ST_START);
    st<u8>(c, L.at(c, L.StstEndFlag), 0);
}

void STST_SentoTestIsEnd_body(EeCtx* c, const StestLayout& L) {
    ret(c, ld<u8>(c, L.at(c, L.StstEndFlag)) == 1 ? 1 : 0);
}

void STST_TestTask_body(EeCtx* c, const StestLayout& L) {
    u32 task = arg(c, 0);
    u32 self = L.at(c, L.STST_TestTask);
    u32 w = ::SYS_TaskRec::work.get(c, task);
    switch (ld<u8>(c, w)) {
    case ST_START:
        start(c, self, L);
        st<u8>(c, w, ST_MENU);
        return;
    case ST_MENU: {
        s8 r = (s8)stest_call<s32>(c, self, L, L.STST_TestMenu);
        if (r == 0) return;
        if (r == 2) {
            st<u8>(c, w, ST_END);
            return;
        }
        prepare_battle(c, self, L);
        st<u8>(c, w, ST_LOAD);
        return;
    }
    case ST_LOAD:
        if (stest_call<s32>(c, self, L, L.STST_LoadBattleData) != 1) return;
        call(c, self, dll_main_calls.B3D_DelCamera, CAMERA);
        call(c, self, libc::memcpy, L.at(c, L.StstSetupBackup), GlbBattleSetup::ADDR, SETUP_BYTES);
        stest_call(c, self, L, L.SentoMain_Init);
        st<u8>(c, w, ST_BATTLE);
        return;
    case ST_BATTLE: {
        s8 r = (s8)stest_call<s32>(c, self, L, L.Sento_EndChk);
        if (r < 1 || r > 3) return;
        st<u8>(c, w, ST_MENU);
        restore_after_battle(c, self, L);
        return;
    }
    case ST_END:
        call(c, self, dll_main_calls.B3D_DelCamera, CAMERA);
        st<u8>(c, L.at(c, L.StstEndFlag), 1);
        call(c, self, addr_of::SYS_DelTask, task);
        st<u32>(c, L.at(c, L.StstTaskRec), 0);
        return;
    default:
        return;
    }
}

void STST_SetTestCamera_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_SetTestCamera);
    using C = B3DCamera;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, CAMERA);
    if (cam == 0) return;
    C::scene.set(c, cam, -1);
    C::targetTexture.set(c, cam, -1);
    C::flags.set(c, cam, CAMERA_FLAGS);
    u32 m = C::rootMatrix.get(c, cam);
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, 0.0f, 1.0f, 0.0f, 0.0f);
    RwMatrix::pos.set(c, m, 0, POS_X);
    RwMatrix::pos.set(c, m, 1, POS_Y);
    RwMatrix::pos.set(c, m, 2, POS_Z);
    C::anim.set(c, cam, -1);
    for (u32 k = 0; k < 4; k++) st<u32>(c, C::animStart.at(cam) + 4 * k, 0);
    C::nearClip.set(c, cam, NEAR_CLIP);
    C::farClip.set(c, cam, FAR_CLIP);
    float vx = dp_round(call<double>(c, self, dll_main_calls.tan, VIEW_ANGLE));
    C::viewWindowX.set(c, cam, vx);
    C::viewWindowY.set(c, cam, fpu_div(vx, ASPECT));
    C::viewOffsetX.set(c, cam, 0.0f);
    C::viewOffsetY.set(c, cam, OFFSET_Y);
}

STEST_REGISTER(test_task, "the battle test task", test_task_funcs);
