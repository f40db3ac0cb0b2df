// Engine start-up: the call order, the unwinding at every failing step,
// the plugin messages, the 28 pipes, the vblank count and the pow2 sizes.
#include <map>

#include "game/main/b3d/b3d.h"
#include "support/game/game_fixture.h"
#include "support/tools/stderr_capture.h"

// Runs the engine start against faked library calls and reads back what it did. The fakes append a
// short name to one shared log before they answer, so a test sets fail, calls start() and compares
// the joined log with a line of text. Pipe registrations go to a list of their own and leave no
// trace in the log. Raster creations log their size too, which ties them to the video mode the
// fake reported. The vblank and power-of-two tests at the end need none of this and use the plain
// game fixture.
class StartEngineTest : public GameFixture {
protected:
    std::vector<std::string> log;
    std::string fail;  // the call that answers 0
    // Holds the five descriptor words by value. The start reuses one descriptor for its
    // registrations, so keeping the address would show only the last contents.
    struct Pipe {
        u32 tmpl, mat, id, kind, pipeline;
    };
    std::vector<Pipe> pipes;
    // Advanced before it is returned, so the first raster made is 0x500100 and the second
    // 0x500200. A failing creation does not advance it.
    u32 raster_next = 0x500000;

    void SetUp() override {
        GameFixture::SetUp();
        // The short names are also the keys for fail: a test that misspells one makes nothing
        // fail.
        const std::pair<u32, const char*> names[] = {{addr_of::RwEngineInit, "Init"},
                                                     {addr_of::RwEngineOpen, "Open"},
                                                     {addr_of::RwEngineStart, "Start"},
                                                     {addr_of::RwEngineStop, "Stop"},
                                                     {addr_of::RwEngineClose, "Close"},
                                                     {addr_of::RwEngineTerm, "Term"},
                                                     {addr_of::RwEngineGetCurrentSubSystem, "GetSub"},
                                                     {addr_of::RwEngineSetSubSystem, "SetSub"},
                                                     {addr_of::RwEngineGetCurrentVideoMode, "GetMode"},
                                                     {addr_of::RwEngineSetVideoMode, "SetMode"},
                                                     {addr_of::_rwDMAPreAlloc, "PreAlloc"},
                                                     {addr_of::RpSkySelectTrueTSClipper, "Clipper"},
                                                     {addr_of::RpPDSPluginAttach, "PDS"},
                                                     {addr_of::RpWorldPluginAttach, "World"},
                                                     {addr_of::RpMorphPluginAttach, "Morph"},
                                                     {addr_of::RpMatFXPluginAttach, "MatFX"},
                                                     {addr_of::RpSkinPluginAttach, "Skin"},
                                                     {addr_of::RpDMorphPluginAttach, "DMorph"},
                                                     {addr_of::RpCollisionPluginAttach, "Collision"},
                                                     {addr_of::RtAnimInitialize, "Anim"},
                                                     {addr_of::RpHAnimPluginAttach, "HAnim"},
                                                     {addr_of::RpPTankPluginAttach, "PTank"},
                                                     {addr_of::RpPrtStdPluginAttach, "PrtStd"},
                                                     {addr_of::RpPrtAdvPluginAttach, "PrtAdv"},
                                                     {addr_of::RpUserDataPluginAttach, "UserData"},
                                                     {addr_of::B3D_AtomicExtPluginAttach, "Ext"},
                                                     {addr_of::RwRasterDestroy, "Destroy"},
                                                     {addr_of::B3D_Printf, "Printf"}};
        for (auto& [addr, name] : names) {
            // The lambda runs long after this loop has ended, so it takes its own copy of the name
            // instead of a reference to the loop's binding.
            std::string n = name;
            fake(addr, [this, n](EeCtx* c) {
                log.push_back(n);
                // GetSub answers 7 instead of a plain 1 so that the same number can be recognised
                // when it comes back as the argument of SetSub, after the engine was closed and
                // opened again.
                ret(c, n == fail ? 0 : (n == "GetSub" ? 7 : n == "GetMode" ? 76 : 1));
            });
        }
        fake(addr_of::RpPDSRegisterPipe, [this](EeCtx* c) {
            u32 d = arg(c, 0);
            pipes.push_back({rd32(c, d), rd32(c, d + 4), rd32(c, d + 8), rd32(c, d + 12), rd32(c, d + 16)});
            ret(c, 1);
        });
        fake(addr_of::RwEngineGetVideoModeInfo, [this](EeCtx* c) {
            log.push_back("ModeInfo");
            // These two numbers come back in the log as Camera640x448 and Z640x448, which shows
            // that the rasters take their size from the mode info.
            wr32(c, arg(c, 0), 640);
            wr32(c, arg(c, 0) + 4, 448);
            ret(c, arg(c, 0));
        });
        fake(addr_of::RwRasterCreate, [this](EeCtx* c) {
            // Width and height are the same for both rasters, so the fourth argument is what tells
            // them apart.
            std::string n = arg(c, 3) == 2 ? "Camera" : "Z";
            log.push_back(n + std::to_string(arg(c, 0)) + "x" + std::to_string(arg(c, 1)));
            // fail is compared with the bare name, without the size: a test sets "Z", although the
            // log says "Z640x448".
            ret(c, n == fail ? 0u : (raster_next += 0x100));
        });
        B3DArenaSize.set(c, 0x100000);
        // A nonzero marker, so that a path which leaves the variable alone differs from one that
        // stores 0.
        B3DZRaster.set(c, 0xDEAD);
    }
    s32 start() { return call<s32>(c, 0, addr_of::B3D_StartEngine, 76); }
    std::string joined() {
        std::string s;
        for (auto& n : log) s += (s.empty() ? "" : " ") + n;
        return s;
    }
};

TEST_F(StartEngineTest, ASuccessfulStartCallsEveryStepInOrder) {
    EXPECT_EQ(start(), 1);
    // Open appears twice: the first one lasts just long enough to ask for the subsystem, the
    // plugins attach after the Close, and the second Open is the one that goes on to Start.
    EXPECT_EQ(joined(),
              "Init Open GetSub Close PDS World Morph MatFX Skin DMorph Collision Anim HAnim PTank PrtStd PrtAdv "
              "UserData Ext PreAlloc Open SetSub SetMode Start GetMode ModeInfo Camera640x448 Z640x448 Clipper");
    EXPECT_EQ(calls_to(addr_of::RwEngineInit)[0].a[2], 0x100000u);
    auto pre = calls_to(addr_of::_rwDMAPreAlloc)[0];
    EXPECT_EQ(pre.a[0], 0x200000u);
    EXPECT_EQ(pre.a[1], 2000u);
    EXPECT_EQ(calls_to(addr_of::RwEngineSetSubSystem)[0].a[0], 7u);
    EXPECT_EQ(calls_to(addr_of::RwEngineSetVideoMode)[0].a[0], 76u);
    EXPECT_EQ(calls_to(addr_of::RpPDSPluginAttach)[0].a[0], 7u);
    EXPECT_EQ(B3DDisplayRaster.get(c), 0x500100u);
    EXPECT_EQ(B3DZRaster.get(c), 0x500200u);
}

TEST_F(StartEngineTest, TheTwentyEightPipesInTableOrder) {
    ASSERT_EQ(start(), 1);
    ASSERT_EQ(pipes.size(), 28u);
    const u32 ids[28] = {0x1001, 0x1002, 0x1003, 4, 5, 6, 7, 0x1100B, 0x1100C, 0x1100D, 0x1100E, 0x1100F, 0x11010, 0x11001,
                         0x11002, 0x11011, 0x11012, 0x11013, 0x11014, 0x10005, 0x10004, 0x1002E, 0x10009, 0x10002,
                         0x10001, 2, 1, 3};
    for (int i = 0; i < 28; i++) {
        EXPECT_EQ(pipes[i].id, ids[i]) << i;
        EXPECT_EQ(pipes[i].pipeline, 0u) << i;
        EXPECT_TRUE(pipes[i].kind == 1 || pipes[i].kind == 2) << i;
    }
    // Pipes 2 and 26 share one template, built with and without material pipe 0x1001.
    EXPECT_EQ(pipes[1].tmpl, 0x28CA58u);
    // The pipe numbers above count from 1 and the vector from 0, so pipe 2 is index 1 and pipe 26
    // is index 25.
    EXPECT_EQ(pipes[25].tmpl, 0x28CA58u);
    EXPECT_EQ(pipes[1].mat, 0x1001u);
    EXPECT_EQ(pipes[25].mat, 0u);
    // Index 17 is pipe 0x11013. The material pipe it names, 0x11011, is index 15, so it was
    // registered two entries earlier.
    EXPECT_EQ(pipes[17].mat, 0x11011u);
    // One descriptor in the frame serves every registration.
    for (auto& k : calls_to(addr_of::RpPDSRegisterPipe))
        EXPECT_EQ(k.a[0], calls_to(addr_of::RpPDSRegisterPipe)[0].a[0]);
}

TEST_F(StartEngineTest, EveryFailingStepUnwindsWhatWasDone) {
    // The tails also fix which failures print: World, Morph, Skin and PrtAdv do, while MatFX,
    // UserData and Ext go straight to Term. Close joins the unwinding once the second Open has
    // succeeded, and Stop once Start has.
    struct Case {
        const char* fail;
        const char* tail;  // the log from the failing call on
        bool display_cleared;
    } cases[] = {
        {"Init", "Init", false},
        {"Open", "Init Open Term", false},
        {"World", "World Printf Term", false},
        {"Morph", "Morph Printf Term", false},
        {"MatFX", "MatFX Term", false},
        {"Skin", "Skin Printf Term", false},
        {"PrtAdv", "PrtAdv Printf Term", false},
        {"UserData", "UserData Term", false},
        {"Ext", "Ext Term", false},
        {"SetMode", "SetMode Close Term", false},
        {"Start", "Start Close Term", false},
        {"Camera", "Camera640x448 Stop Close Term", true},
        {"Z", "Z640x448 Destroy Stop Close Term", true},
    };
    for (auto& k : cases) {
        // The fakes and the log live through the whole loop, so without this the search below
        // could hit an earlier case.
        log.clear();
        fail = k.fail;
        // Both markers are set again for each case, because the raster cases overwrite them with
        // 0.
        B3DDisplayRaster.set(c, 0xBEEF);
        B3DZRaster.set(c, 0xDEAD);
        EXPECT_EQ(start(), 0) << k.fail;
        std::string all = joined();
        // Turns the case name into the log entry, as the two raster entries carry their size.
        std::string first = std::string(k.fail) == "Camera" ? "Camera640x448" : std::string(k.fail) == "Z" ? "Z640x448" : k.fail;
        // A failure goes by name, so Open already fails at its first use, and the expected text of
        // that case begins with Init at position 0.
        size_t at = std::string(k.fail) == "Open" ? 0 : all.rfind(first);
        // Must stop the test here, since substr throws when it is given npos.
        ASSERT_NE(at, std::string::npos) << all;
        EXPECT_EQ(all.substr(at), k.tail) << k.fail << ": " << all;
        EXPECT_EQ(B3DDisplayRaster.get(c), k.display_cleared ? 0u : 0xBEEFu) << k.fail;
        // A display-raster failure leaves the Z raster untouched; a Z failure stores its 0.
        EXPECT_EQ(B3DZRaster.get(c), std::string(k.fail) == "Z" ? 0u : 0xDEADu) << k.fail;
    }
}

TEST_F(StartEngineTest, ThePrintfMessageIsTheAttachText) {
    fail = "World";
    start();
    auto p = calls_to(addr_of::B3D_Printf);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].a[0], B3D_ATTACH_MESSAGE);
}

TEST_F(StartEngineTest, TheUserDataLabelRunsTheLastSteps) {
    GuestFrame f(c, 0x20);  // the function's frame, as a jump into it leaves it
    u32 sp = c->r[R_SP].w[0];
    // Enters the function at an address in its middle. What runs from there is the UserData and
    // Ext attach, the last nine of the 28 registrations and the return.
    rt_call(c, 0x1214E8);
    EXPECT_EQ(joined(), "UserData Ext");
    EXPECT_EQ(pipes.size(), 9u);
    EXPECT_EQ(c->r[R_V0].w[0], 1u);
    // The frame was made by the test but is popped by the code under test, which gives back its
    // 0x20 bytes.
    EXPECT_EQ(c->r[R_SP].w[0], sp + 0x20);
    // Moves the stack pointer back to where it was inside the frame before f goes out of scope.
    c->r[R_SP].d[0] = sext32(sp);
}

// The layer's start through the engine start itself: an engine that does
// not start stops the game, naming it, before the layer goes on to install
// its handler over a display that was never made.
TEST_F(StartEngineTest, AFailedEngineStartStopsTheLayersStart) {
    constexpr u32 WORK = 0x700000, CONFIG = 0x6FF000;  // every pool count 0
    // One failure each from before the plugins attach, from the engine's own start and from the
    // raster creation after it.
    for (const char* step : {"Open", "Start", "Camera"}) {
        log.clear();
        fail = step;
        // Made anew for each step, so a message from an earlier step cannot satisfy the search.
        StderrCapture cap;
        bool stopped = false;
        try {
            call(c, 0, addr_of::B3D_InitSystem, WORK, CONFIG, 76u, 0x100000u);
        } catch (const GameStop& s) {
            stopped = true;
            EXPECT_EQ(s.values, (std::vector<u32>{76})) << step;
        }
        std::string text = cap.text();
        EXPECT_TRUE(stopped) << step;
        EXPECT_NE(text.find("the 3-D engine did not start (B3D_StartEngine answered 0 for video mode 76)"),
                  std::string::npos)
            << step << ": " << text;
        // The engine has finished its unwinding by the time the stop is raised.
        EXPECT_EQ(log.back(), "Term") << step << ": " << joined();
        EXPECT_EQ(B3DArenaSize.get(c), 0x100000u);
    }
}

class VblankTest : public GameFixture {};

TEST_F(VblankTest, CountsVsyncsAndRecordsTheFieldBit) {
    B3DVsyncCount.set(c, 5);
    // Neither 0 nor 1, so a handler that failed to write the field would be noticed.
    B3DField.set(c, 7);
    call(c, 0, addr_of::B3D_VblankHandler, 2);
    // Read after the first call, so it is 6. The two calls that follow bring the count to 8.
    u32 before = B3DVsyncCount.get(c);
    call(c, 0, addr_of::B3D_VblankHandler, 2);
    call(c, 0, addr_of::B3D_VblankHandler, 2);
    EXPECT_EQ(B3DVsyncCount.get(c) - before, 2u);
    EXPECT_EQ(B3DVsyncCount.get(c), 8u);
    EXPECT_EQ(c->r[R_V0].w[0], 0u);
    // The CSR's bit 13 is the display field; its other bits (0x0C) must not leak in.
    EXPECT_EQ(B3DField.get(c), (rd64(c, 0x12001000) >> 13) & 1);
}

class Pow2Test : public GameFixture {};

// Zero stays 0, and 1 and the negative inputs give 2. Otherwise the size is rounded up, as in 65
// to 128, until 0x40000000. Larger inputs also get 0x40000000, less than they asked for, because
// the next power does not fit a signed 32-bit result.
TEST_F(Pow2Test, SmallestPowerOfTwoAtLeastTwo) {
    const std::pair<s32, s32> cases[] = {{0, 0},     {1, 2},      {2, 2},          {3, 4},          {4, 4},
                                         {5, 8},     {64, 64},    {65, 128},       {-5, 2},         {-0x7FFFFFFF, 2},
                                         {0x40000000, 0x40000000}, {0x40000001, 0x40000000}, {0x7FFFFFFF, 0x40000000}};
    for (auto [n, want] : cases) EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_CalcPow2Size, n), want) << n;
}
