// The settings menu on the GPU device under Xvfb: pictures of every tab and
// of the quit prompt, drawn over a cleared target whose contents outside
// the menu must survive. The pictures are written to menu_shots/ in the
// test's working folder.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gpu.h"
#include "runtime/gs/gpu_internal.h"
#include "runtime/gs/texpack_internal.h"
#include "runtime/host/cheats.h"
#include "runtime/host/menu.h"
#include "support/tools/tools.h"
#include "support/tools/xvfb.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 1280, H = 720;
constexpr u32 BACKDROP = 0xFF336633;  // RGBA bytes 33 66 33 FF

class MenuGpu : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!xvfb_start(&why)) GTEST_SKIP() << "GPU tests skipped: " << why;
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        setenv("SDL_VIDEO_DRIVER", "x11", 1);
        setenv("QORVEL_SCALE", "1", 1);
        if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) GTEST_SKIP() << "no video: " << SDL_GetError();
        win = SDL_CreateWindow("menu", W, H, 0);
        if (!win) GTEST_SKIP() << "no window: " << SDL_GetError();
        if (gpu_init(win) != 0) GTEST_SKIP() << "no Vulkan device: " << SDL_GetError();
        ASSERT_EQ(menu_init(win, gpu_device(), gpu_swap_format()), 0);
        SDL_GPUTextureCreateInfo info{};
        info.type = SDL_GPU_TEXTURETYPE_2D;
        info.format = gpu_swap_format();
        info.usage = SDL_GPU_TEXTUREUSAGE_COLOR_TARGET | SDL_GPU_TEXTUREUSAGE_SAMPLER;
        info.width = W;
        info.height = H;
        info.layer_count_or_depth = 1;
        info.num_levels = 1;
        target = SDL_CreateGPUTexture(gpu_device(), &info);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        fs::create_directories("menu_shots");
    }
    void TearDown() override {
        if (target) SDL_ReleaseGPUTexture(gpu_device(), target);
        menu_shutdown();
        if (gpu_device()) gpu_teardown();
        gpu_on = 1;
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
        xvfb_stop();
        for (const char* e : {"QORVEL_DATA", "QORVEL_SCALE"}) unsetenv(e);
    }

    // Clears the target, draws the menu over it and reads it back as RGBA.
    std::vector<u32> frame() {
        SDL_GPUDevice* dev = gpu_device();
        SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(dev);
        SDL_GPUColorTargetInfo clear{};
        clear.texture = target;
        clear.load_op = SDL_GPU_LOADOP_CLEAR;
        clear.store_op = SDL_GPU_STOREOP_STORE;
        clear.clear_color = SDL_FColor{0x33 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1.0f};
        SDL_EndGPURenderPass(SDL_BeginGPURenderPass(cmd, &clear, 1, nullptr));
        menu_draw(cmd, target);
        SDL_GPUTransferBufferCreateInfo tb{};
        tb.usage = SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD;
        tb.size = W * H * 4;
        SDL_GPUTransferBuffer* buf = SDL_CreateGPUTransferBuffer(dev, &tb);
        SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cmd);
        SDL_GPUTextureRegion region{};
        region.texture = target;
        region.w = W;
        region.h = H;
        region.d = 1;
        SDL_GPUTextureTransferInfo dst{};
        dst.transfer_buffer = buf;
        SDL_DownloadFromGPUTexture(copy, &region, &dst);
        SDL_EndGPUCopyPass(copy);
        SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
        SDL_WaitForGPUFences(dev, true, &fence, 1);
        SDL_ReleaseGPUFence(dev, fence);
        std::vector<u32> px(W * H);
        const u8* p = (const u8*)SDL_MapGPUTransferBuffer(dev, buf, false);
        bool bgra = gpu_pixels_bgra();
        for (int i = 0; i < W * H; i++) {
            const u8* q = p + 4 * i;
            u8 r = bgra ? q[2] : q[0], b = bgra ? q[0] : q[2];
            px[i] = (u32)r | (u32)q[1] << 8 | (u32)b << 16 | 0xFF000000u;
        }
        SDL_UnmapGPUTransferBuffer(dev, buf);
        SDL_ReleaseGPUTransferBuffer(dev, buf);
        return px;
    }
    // A few frames (the window sizes itself to its content), the last kept.
    std::vector<u32> shot(const char* name) {
        std::vector<u32> px;
        for (int i = 0; i < 4; i++) px = frame();
        char err[256];
        std::string path = std::string("menu_shots/") + name + ".png";
        EXPECT_TRUE(texpack_png_write(path.c_str(), px.data(), W, H, err, sizeof err)) << err;
        return px;
    }
    TempDir dir;
    SDL_Window* win = nullptr;
    SDL_GPUTexture* target = nullptr;
};

// The menu's windows (the window and its child regions) whose items reach
// past the window's inner right edge in the frame just drawn: each with the
// furthest right edge of its items and its inner edge.
std::string lines_past_the_edge() {
    std::string out;
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
        if (!w->Active || std::strncmp(w->Name, "Qorvel: settings", 16) != 0) continue;
        float reach = w->DC.CursorMaxPos.x, edge = w->WorkRect.Max.x;
        if (reach > edge + 0.5f)
            out += std::string(w->Name) + ": items reach " + std::to_string(reach) + ", the inner edge is " +
                   std::to_string(edge) + "\n";
    }
    return out;
}

// How many pixels differ from the backdrop, inside and outside the middle.
struct Cover {
    int centre = 0, corners = 0;
};
Cover cover(const std::vector<u32>& px) {
    Cover c;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            bool differs = px[(size_t)y * W + x] != BACKDROP;
            if (x > W / 2 - 100 && x < W / 2 + 100 && y > H / 2 - 40 && y < H / 2 + 40) c.centre += differs;
            if ((x < 20 || x >= W - 20) && (y < 20 || y >= H - 20)) c.corners += differs;
        }
    return c;
}

TEST_F(MenuGpu, EveryTabAndTheQuitPrompt) {
    cheats_reload("Party\nMax EXP\n20100000 00000001\nGold\n20100004 00000001\n");
    cheats_set(1, 1);
    // Closed: nothing is drawn over the backdrop.
    Cover closed = cover(frame());
    EXPECT_EQ(closed.centre, 0);

    // F1 opens it.
    SDL_Event f1{};
    f1.type = SDL_EVENT_KEY_DOWN;
    f1.key.scancode = SDL_SCANCODE_F1;
    ASSERT_EQ(menu_event(&f1), 1);
    ASSERT_EQ(menu_open(), 1);

    const char* names[] = {"video", "gameplay", "controls", "cheats", "misc"};
    std::vector<std::vector<u32>> tabs;
    for (int i = 0; i < 5; i++) {
        menu_select_tab(i);
        tabs.push_back(shot(names[i]));
        EXPECT_EQ(lines_past_the_edge(), "") << names[i];
        Cover c = cover(tabs.back());
        EXPECT_GT(c.centre, 1000) << names[i];  // the menu is there
        EXPECT_EQ(c.corners, 0) << names[i];    // and the picture beneath survives
    }
    for (int i = 0; i < 5; i++)
        for (int k = i + 1; k < 5; k++) EXPECT_NE(tabs[i], tabs[k]) << names[i] << " " << names[k];

    // Closed with F1, then opened by START+SELECT on a virtual gamepad, as
    // the host loop does when both are held.
    ASSERT_EQ(menu_event(&f1), 1);
    ASSERT_EQ(menu_open(), 0);
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.name = "virtual pad";
    SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    ASSERT_NE(id, 0u) << SDL_GetError();
    SDL_Gamepad* pad = SDL_OpenGamepad(id);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    SDL_Joystick* joy = SDL_GetGamepadJoystick(pad);
    SDL_SetJoystickVirtualButton(joy, SDL_GAMEPAD_BUTTON_START, true);
    SDL_SetJoystickVirtualButton(joy, SDL_GAMEPAD_BUTTON_BACK, true);
    SDL_UpdateGamepads();
    ASSERT_TRUE(SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_START));
    ASSERT_TRUE(SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_BACK));
    EXPECT_EQ(menu_toggle(), 1);

    menu_ask_exit();
    std::vector<u32> prompt = shot("quit_prompt");
    EXPECT_EQ(lines_past_the_edge(), "") << "quit prompt";
    EXPECT_GT(cover(prompt).centre, 1000);
    EXPECT_NE(prompt, tabs[0]);
    SDL_CloseGamepad(pad);
    SDL_DetachVirtualJoystick(id);
    cheats_set(1, 0);
    cheats_reload("");
}

}  // namespace
