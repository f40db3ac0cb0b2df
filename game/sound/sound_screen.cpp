// The sound test's screen: camera slot 3 set up to clear the picture with
// no scene behind the text, and the text printed afresh every frame: the
// guide of the screen on show, the cursor mark on the menu item and the six
// values, the one being edited in yellow.
#include "game/main/b3d/b3d.h"
#include "game/sound/sound_funcs.h"
#include "game/sound/sound_work.h"

using namespace sound_test;
using W = SndTestWork;

namespace {

constexpr u16 CAMERA_FLAGS = 0x07;  // rendered, depth cleared, picture cleared
constexpr double VIEW_ANGLE = 0.4750088224411011;
constexpr float ASPECT = 1.3333334f, NEAR_CLIP = 1.0f, FAR_CLIP = 1000.0f, VIEW_OFFSET_Y = 0.03699f;
constexpr u32 GUIDE_KINDS = 7, GUIDE_BLOCKS = 3, MENU_ITEMS = 6;
constexpr u32 GUIDE_LINES[GUIDE_BLOCKS] = {4, 3, 3};

void colour(EeCtx* c, u32 self, u32 b) { call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, b, 255u); }
void white(EeCtx* c, u32 self) { colour(c, self, 255); }
void yellow(EeCtx* c, u32 self) { colour(c, self, 0); }

void move_focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
// A position {s32 x, s32 y} of the overlay's data.
void move_focus_to(EeCtx* c, u32 self, u32 pos) {
    move_focus(c, self, fpu_cvt_s(ld<s32>(c, pos)), fpu_cvt_s(ld<s32>(c, pos + 4)));
}

// The guide block of screen kind k (1-7), line by line; false when the
// block's word is no case of the switch and the run went on elsewhere.
bool draw_guide(EeCtx* c, const SoundLayout& L, u32 self, u32 k) {
    s32 block = ld<s32>(c, L.at(c, L.SndTestGuideTbl) + 4 * (k - 1));
    if (block < 0 || (u32)block >= GUIDE_BLOCKS) return true;
    u32 to = jump_word(c, L.at(c, L.SndTest_DrawJumpTbl), (u32)block);
    u32 b = 0;
    while (b < GUIDE_BLOCKS && to != L.label(c, L.SndTest_DrawCase[b])) b++;
    if (b == GUIDE_BLOCKS) {
        jump(c, to);
        return false;
    }
    u32 line = L.at(c, L.SndTestGuide[b]);
    for (u32 n = 0; n < GUIDE_LINES[b]; n++, line += SndTestGuideLine::SIZE) {
        using G = SndTestGuideLine;
        move_focus(c, self, fpu_cvt_s(G::x.get(c, line)), fpu_cvt_s(G::y.get(c, line)));
        call(c, self, addr_of::FSF_Print, G::text.get(c, line), G::value.get(c, line));
    }
    return true;
}

}  // namespace

// Sets up camera slot 3 for text alone: no scene, the display as target,
// cleared every frame, turned half a turn about the vertical axis, with a
// 4:3 view window. -1 when the slot cannot be had yet.
void SndTest_InitCamera_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_InitCamera);
    u32 w = arg(c, 0);
    s32 slot = call<s32>(c, self, dll_main_calls.B3D_CreateCamera, CAMERA_SLOT);
    W::camera.set(c, w, slot);
    if (slot < 0) return ret(c, -1);
    using C = B3DCamera;
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, slot);
    if (cam == 0) return ret(c, 0);
    C::scene.set(c, cam, -1);
    C::targetTexture.set(c, cam, -1);
    C::flags.set(c, cam, CAMERA_FLAGS);
    u32 m = C::rootMatrix.get(c, cam);
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, 0.0f, 1.0f, 0.0f, 0.0f);
    call(c, self, addr_of::B3D_MatrixUpdate, m);
    C::nearClip.set(c, cam, NEAR_CLIP);
    C::farClip.set(c, cam, FAR_CLIP);
    float vx = dp_round(call<double>(c, self, dll_main_calls.tan, VIEW_ANGLE));
    C::viewWindowX.set(c, cam, vx);
    C::viewWindowY.set(c, cam, fpu_div(vx, ASPECT));
    C::viewOffsetX.set(c, cam, 0.0f);
    C::viewOffsetY.set(c, cam, VIEW_OFFSET_Y);
    ret(c, 0);
}

// Prints this frame's screen; nothing but the text state while the test is
// being left.
void SndTest_Draw_body(EeCtx* c, const SoundLayout& L) {
    u32 self = L.at(c, L.SndTest_Draw);
    u32 w = arg(c, 0);
    call(c, self, addr_of::FSF_SetFont, 0u);
    call(c, self, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
    call(c, self, addr_of::FSF_SetPriority, 1u);
    white(c, self);
    u8 back = W::back.get(c, w);
    if (back == ST_END) return;
    u8 state = W::state.get(c, w);
    // The screen kind: the state, or in state 8 the screen the action came from.
    u32 kind = state == ST_ACTION ? back : state;
    if (kind >= 1 && kind <= GUIDE_KINDS && !draw_guide(c, L, self, kind)) return;
    bool editing = state >= ST_SEL_BGM && state <= ST_SE_VOL;
    u8 cursor = W::cursor.get(c, w);
    if (cursor < MENU_ITEMS) {
        if (editing) yellow(c, self);
        move_focus_to(c, self, L.at(c, L.SndTestCursorPos) + 8u * cursor);
        call(c, self, addr_of::FSF_Print, L.at(c, L.SndTestCursorText));
        white(c, self);
    }
    u32 labels = L.at(c, L.SndTestLabelTbl), vols = L.at(c, L.SndTestVolumePos);
    struct Line {
        bool fixed;
        float x, y;  // fixed lines; the others at their volume line position
        u32 value;
    };
    const Line lines[6] = {
        {true, 50.0f, 70.0f, ld<u32>(c, labels + 4u * (u32)(s32)W::bgm.get(c, w))},
        {false, 0, 0, (u32)(s32)W::bgmVol.get(c, w)},
        {true, 50.0f, 120.0f, ld<u32>(c, labels + 4u * (u32)(ADX_FIRST + W::adx.get(c, w)))},
        {false, 0, 0, (u32)(s32)W::adxVol.get(c, w)},
        {true, 50.0f, 170.0f, ld<u32>(c, labels + 4u * (u32)(SE_FIRST + W::se.get(c, w)))},
        {false, 0, 0, (u32)(s32)W::seVol.get(c, w)},
    };
    for (u32 n = 0; n < 6; n++) {
        if (state == ST_SEL_BGM + n) yellow(c, self);
        if (lines[n].fixed) move_focus(c, self, lines[n].x, lines[n].y);
        else move_focus_to(c, self, vols + 8u * (n / 2));
        call(c, self, addr_of::FSF_Print, L.at(c, L.SndTestFormat[n]), (s32)lines[n].value);
        white(c, self);
    }
}

SOUND_REGISTER(sound_screen, "the sound test's screen", sound_screen_funcs);
