// Fixtures of the disc layer's tests: AFS archives made at test time, put
// into an ISO image with xorriso, ADX files made by the ffmpeg command, and
// a guest fixture with the block memory, the kernel and our ADX layer up,
// the disc layer started on the image, and one disc pass a frame.
#pragma once
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
#include "support/tools/tools.h"

// The bytes of an AFS archive holding `files` in order, each on a 2048-byte
// boundary.
std::string afs_build(const std::vector<std::string>& files);
// `n` bytes of a pattern that differs for every `seed`.
std::string afs_pattern(size_t n, u32 seed);
// An ADX file made by ffmpeg from a generated sound ("sine=..." lavfi
// source) with `channels` and `rate`; empty when ffmpeg fails.
std::string adx_by_ffmpeg(const TempDir& dir, const std::string& name, const std::string& source, int channels,
                          int rate);
// ffmpeg's own decoding of an ADX file as interleaved s16.
std::vector<s16> adx_decoded_by_ffmpeg(const TempDir& dir, const std::string& adx_bytes);

// An image whose root holds DATA.AFS (the archive of `files`) and any
// `extra` files (name, bytes); false with a message when making it fails.
// xorriso makes it, or with `own_writer` the writer of iso_image.h (which
// needs no tool, so the fixture runs where xorriso is not installed).
bool disc_image(const TempDir& dir, const std::vector<std::string>& files,
                const std::vector<std::pair<std::string, std::string>>& extra, std::string* iso, std::string* log,
                bool own_writer = false);

class DiscFixture : public GameFixture {
public:
    // The disc layer's set-up and frame, for a fixture of another kind that
    // runs the disc layer too: the kernel, the IOP and our ADX layer reset,
    // the read classes and the archive's name put in; the image opened and
    // the layer started; one frame of the disc pass, the expansion pass and
    // the middleware's server.
    static void layer_reset(EeCtx* c);
    static bool layer_start(EeCtx* c, const std::string& iso);
    static void layer_pass(EeCtx* c);  // the disc pass and the server
    static void layer_frame(EeCtx* c);  // the frame loop's: the server, then DISC_Main

protected:
    static constexpr u32 FIFO_BASE = 0x780000, FIFO_SIZE = 0x9DD000;
    static constexpr u32 ARC_NAME = 0x285A00;  // where the test puts the archive's name
    // The class table's words: the code that serves each class.
    static constexpr u32 CLASS0 = 0x109000, CLASS1 = 0x109010, CLASS2 = 0x109020;

    void SetUp() override;
    void TearDown() override;
    // Opens the image and starts the disc layer (DISC_SysInit, DISC_SoundInit).
    void start(const std::string& iso);
    // One frame of the disc pass (without the expansion pass) and then the
    // middleware's server.
    void frame();
    // Vertical blanks: the disc layer's handler, as the kernel calls it.
    void vblanks(u32 n);

    // The block memory's view of a key: its data, or empty when no block holds it.
    std::string block_data(u32 key, u32 size);
};
