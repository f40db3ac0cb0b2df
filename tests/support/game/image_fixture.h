// The fixture of a module image's tests: the game fixture with the overlay
// loader's records cleared before and after each test, and the task list
// started (an image's bodies register tasks); the checks every image takes.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/main/core/sys_task.h"
#include "game/main/lib/sn_dll.h"
#include "runtime/ee/dll.h"
#include "support/game/game_fixture.h"
#include "support/tools/module_image.h"

class ImageFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        rt_dll_reset();
        call(c, 0, SYS_InitTask);
    }
    void TearDown() override {
        rt_dll_reset();
        GameFixture::TearDown();
    }
    // The image loaded at `base` by the program's loader and linked there
    // as its module, over its whole size.
    void load_linked(module_image::KnownImage& image, u32 base) {
        ASSERT_EQ(image.load(c, base), SN_OK);
        const DllRange* r = rt_dll_at(base);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->module, &image.module());
        EXPECT_EQ(r->end, base + (u32)image.bytes().size());
        EXPECT_EQ(*image.module().base, base);
    }
    // The image with its last byte changed is another image: the loader
    // does not recognise it and links nothing.
    void expect_changed_byte_refused(module_image::KnownImage& image, u32 base) {
        std::string b = image.bytes();
        b.back() ^= 1;
        for (size_t i = 0; i < b.size(); i++) wr8(c, base + (u32)i, (u8)b[i]);
        EXPECT_EQ(call<s32>(c, 0, snDllLoaded, base, 0u), SN_NOT_RECOGNISED);
        EXPECT_EQ(rt_dll_at(base), nullptr);
    }
};
