// The camera test and the debug stops of the test build: a battle camera
// looked up and played by its number alone, the stop with a formatted
// message and the battle event module's assertion.
#include <string>

#include "game/main/core/sys_error.h"
#include "game/sento/sento.h"
#include "game/stest/stest_funcs.h"

namespace {

constexpr u16 PLAY_TEST = 13, PLAY_KIND1 = 0, PLAY_KIND1_LATE = 6;
constexpr u16 KIND1_LAST_EARLY = 110;  // kind-1 cameras above this play in mode 6
constexpr u32 MESSAGE_BYTES = 256;     // the message buffer, its terminator included
constexpr s32 ASSERT_LINE = 516;

u32 camera_def(EeCtx* c, const StestLayout& L, u16 n) { return L.at(c, L.SecCameraDef) + SecCameraDef::SIZE * n; }

}  // namespace

// (camera number) -> -1 for a camera without a file, else 0; the camera
// becomes the module's current one.
void SEC_GetCameraFileId_body(EeCtx* c, const StestLayout& L) {
    u16 n = arg<u16>(c, 0);
    u32 state = L.at(c, L.SecCurStateBytes);
    st<u8>(c, state, 0xFF);
    for (u32 k = 1; k < 4; k++) st<u8>(c, state + k, 0);
    st<u16>(c, L.at(c, L.SecCurCameraNo), n);
    u16 cur = ld<u16>(c, L.at(c, L.SecCurCameraNo));
    s32 file = SecCameraDef::file.get(c, camera_def(c, L, cur));
    st<s32>(c, L.at(c, L.SecCurCameraFile), file);
    ret(c, ld<s32>(c, L.at(c, L.SecCurCameraFile)) == -1 ? -1 : 0);
}

// (camera number): plays the camera with its own file in the test's play
// mode, or for a kind-1 camera in mode 0 (6 above camera 110).
void SEC_StartCameraTest_body(EeCtx* c, const StestLayout& L) {
    u16 n = arg<u16>(c, 0);
    u32 self = L.at(c, L.SEC_StartCameraTest);
    u32 d = camera_def(c, L, n);
    u16 mode = PLAY_TEST;
    if (SecCameraDef::target.get(c, d) == 1) mode = n > KIND1_LAST_EARLY ? PLAY_KIND1_LATE : PLAY_KIND1;
    s32 file = SecCameraDef::file.get(c, d);
    stest_call(c, self, L, L.SEC_StartCameraMove, (u32)n, file, (u32)mode);
}

// (format, ...): stops the game with the formatted message. The message is
// cut to 255 bytes in its 256-byte buffer, and it is handed on as a text
// (not as a format again), so that a '%' in it is shown as it is.
void _DebugPrintErr_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L._DebugPrintErr);
    u32 fmt = arg(c, 0);
    VarArgs va(c);
    std::string text = libc_format(c, fmt, va.list(1));
    if (text.size() > MESSAGE_BYTES - 1) text.resize(MESSAGE_BYTES - 1);
    GuestFrame f(c, MESSAGE_BYTES + 16);
    u32 buf = f.addr(0), as_text = f.addr(MESSAGE_BYTES);
    for (u32 i = 0; i < text.size(); i++) st<u8>(c, buf + i, (u8)text[i]);
    st<u8>(c, buf + (u32)text.size(), 0);
    const char pass[] = "%s";
    for (u32 i = 0; i < sizeof pass; i++) st<u8>(c, as_text + i, (u8)pass[i]);
    sys_error2(c, self, as_text, buf);
}

// (condition, message): returns when the condition holds, else stops with
// the event module's assertion format, the message, its source name and
// the line.
void EVENT_LocalAssert_body(EeCtx* c, const StestLayout& L) {
    u32 cond = arg(c, 0), msg = arg(c, 1);
    if (cond != 0) return;
    u32 self = L.at(c, L.EVENT_LocalAssert);
    sys_error2(c, self, L.at(c, L.EventAssertFormat), msg, L.at(c, L.EventAssertSource), ASSERT_LINE);
}

STEST_REGISTER(camera_test, "the camera test and the debug stops", camera_test_funcs);
