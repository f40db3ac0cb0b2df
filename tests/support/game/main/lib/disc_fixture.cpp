/*
 * Makes disc contents on the host, brings the guest's disc layer up on them and steps it. File
 * bytes go through the archive builder into a directory, from there into an ISO image, and the
 * guest reads that image into its block memory, where a test fetches them back by key. SetUp
 * leaves the layer reset but not started, so a test makes its image, starts the layer and only
 * then runs frames. The kernel and ADX resets take no context and act on state outside the
 * fixture, so they run on both sides of a test.
 */
#include "support/game/main/lib/disc_fixture.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"
#include "game/main/lib/cri_adx.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/iop.h"
#include "support/tools/iso_image.h"

namespace {

// Stores v low byte first into bytes that must already exist, as the string is not grown: 0x800
// becomes 00 08 00 00.
void put32(std::string& s, size_t at, u32 v) {
    for (int i = 0; i < 4; i++) s[at + i] = (char)(v >> (8 * i));
}

bool write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

std::string read_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// The table takes 8 bytes of header and 8 per file, rounded up to 2048. For two files that is 24,
// so the first starts at 2048; if it is 3000 bytes long it ends at 5048, is padded to 6144, and
// the second starts there. The table keeps the unpadded size. An empty file adds nothing, so it
// shares its offset with the next one.
std::string afs_build(const std::vector<std::string>& files) {
    auto up = [](size_t n) { return (n + 2047) / 2048 * 2048; };
    size_t at = up(8 + 8 * files.size());
    std::string out(at, '\0');
    // The length is given because the tag's fourth byte is a NUL; without it three characters
    // would replace four and shift the table by a byte.
    out.replace(0, 4, std::string("AFS\0", 4));
    put32(out, 4, (u32)files.size());
    for (size_t i = 0; i < files.size(); i++) {
        put32(out, 8 + 8 * i, (u32)out.size());
        put32(out, 12 + 8 * i, (u32)files[i].size());
        out += files[i];
        out.resize(up(out.size()), '\0');
    }
    return out;
}

std::string afs_pattern(size_t n, u32 seed) {
    std::string s(n, '\0');
    u32 x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        // The byte comes from bits 16 to 23, because the lowest bits of such a generator repeat
        // after a few steps.
        s[i] = (char)(x >> 16);
    }
    return s;
}

std::string adx_by_ffmpeg(const TempDir& dir, const std::string& name, const std::string& source, int channels,
                          int rate) {
    std::string out = dir / (name + ".adx");
    int rc = run_tool({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source, "-ac",
                       std::to_string(channels), "-ar", std::to_string(rate), "-c:a", "adpcm_adx", out});
    return rc == 0 ? read_bytes(out) : std::string();
}

std::vector<s16> adx_decoded_by_ffmpeg(const TempDir& dir, const std::string& adx_bytes) {
    std::string in = dir / "decode_in.adx", out = dir / "decode_out.raw";
    if (!write_bytes(in, adx_bytes)) return {};
    if (run_tool({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", in, "-f", "s16le", "-acodec",
                  "pcm_s16le", out}) != 0)
        return {};
    std::string raw = read_bytes(out);
    std::vector<s16> pcm(raw.size() / 2);
    std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
    return pcm;
}

bool disc_image(const TempDir& dir, const std::vector<std::string>& files,
                const std::vector<std::pair<std::string, std::string>>& extra, std::string* iso, std::string* log,
                bool own_writer) {
    std::string tree = dir / "tree";
    mkdir(tree.c_str(), 0755);
    if (!write_bytes(tree + "/DATA.AFS", afs_build(files))) return false;
    for (auto& [name, bytes] : extra)
        if (!write_bytes(tree + "/" + name, bytes)) return false;
    *iso = dir / "disc.iso";
    return own_writer ? write_iso(tree, *iso, log) : make_iso(tree, *iso, log);
}

void DiscFixture::SetUp() {
    GameFixture::SetUp();
    layer_reset(c);
    for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
    for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
    for (u32 m = 0x3B6C20; m < 0x3B6F60; m += 4) wr32(c, m, 0);
    for (u32 m : {0x3B6C20u, 0x3B6C40u, 0x3B6C70u, 0x3B6C98u, 0x3B6CC0u, 0x3B6CE8u, 0x3B6D10u, 0x3B6D30u,
                  0x3B6D58u, 0x3B6D80u, 0x3B6DA8u, 0x3B6DD0u, 0x3B6DF8u, 0x3B6E20u, 0x3B6E48u, 0x3B6E70u,
                  0x3B6E98u, 0x3B6EC0u, 0x3B6EE8u, 0x3B6F10u, 0x3B6F38u})
        put_text(m, "FIFO stop %d %d");
    call(c, 0, FIFO_Init, FIFO_BASE, FIFO_SIZE);
}

void DiscFixture::layer_reset(EeCtx* c) {
    kernel_reset();
    iop_init();
    cri_adx_reset();
    cri_adx_set_sink(nullptr, nullptr);
    // The kind classes as the game's table gives them: 4 and 12 convert, 2
    // and 10 hold, 1 is not served.
    for (u32 k = 1; k <= 12; k++) {
        u32 w = (k == 2 || k == 10) ? CLASS1 : k == 1 ? CLASS2 : CLASS0;
        // The kinds count from 1 and the table's first word is kind 1's, hence the step back of 4.
        wr32(c, DISC_ReadClassTbl - 4 + 4 * k, w);
    }
    const char name[] = "\\DATA.AFS;1";
    for (u32 i = 0; i < sizeof name; i++) wr8(c, ARC_NAME + i, (u8)name[i]);
    DISC_ArcNameTbl.set(c, ARC_NAME);
}

void DiscFixture::TearDown() {
    cri_adx_set_sink(nullptr, nullptr);
    cri_adx_reset();
    kernel_reset();
    GameFixture::TearDown();
}

// A failed assertion leaves only this method; the test body goes on unless it checks for the
// failure itself.
void DiscFixture::start(const std::string& iso) { ASSERT_TRUE(layer_start(c, iso)); }

bool DiscFixture::layer_start(EeCtx* c, const std::string& iso) {
    if (cdvd_open(iso.c_str()) != 0) return false;
    call(c, 0, DISC_SysInit);
    call(c, 0, DISC_SoundInit);
    return true;
}

void DiscFixture::frame() { layer_pass(c); }

void DiscFixture::layer_pass(EeCtx* c) {
    call(c, 0, DISC_CancelStep);
    call(c, 0, DISC_StreamStep);
    call(c, 0, DISC_StreamEndStep);
    call(c, 0, DISC_ReadStep);
    call(c, 0, DISC_ReadWaitStep);
    // Read after the steps above, so a change they flag is packed within the same pass.
    if (DISC_ReqChanged.get(c)) call(c, 0, DISC_PackReadReq);
    call(c, 0, ADXM_ExecMain);
}

// The frame loop's two passes, in its order: the middleware's server, then
// the disc layer's frame pass (its expansion step among them).
void DiscFixture::layer_frame(EeCtx* c) {
    call(c, 0, ADXM_ExecMain);
    call(c, 0, DISC_Main);
}

void DiscFixture::vblanks(u32 n) {
    for (u32 i = 0; i < n; i++) call(c, 0, DISC_VsyncCbFunc, 0);
}

// size is not checked against the block's own length, so it must not exceed what was loaded under
// the key.
std::string DiscFixture::block_data(u32 key, u32 size) {
    if (call<s32>(c, 0, FIFO_CheckID, key, 0) != 1) return {};
    u32 at = call<u32>(c, 0, FIFO_GetAddress, call<s32>(c, 0, FIFO_GetHandle, key));
    std::string s(size, '\0');
    for (u32 i = 0; i < size; i++) s[i] = (char)rd8(c, at + i);
    return s;
}
