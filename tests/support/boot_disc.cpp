#include "support/boot_disc.h"

#include <cstring>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <vector>

#include "game/main/core/sys_block.h"
#include "support/boot_overlay.h"
#include "support/disc_bench.h"
#include "support/iso_image.h"

namespace {

constexpr u32 EXE_BASE = 0x100000, EXE_END = 0x3C9680;  // up to the range the start-up clears

// The executable's loaded bytes, written at guest addresses.
struct Exe {
    std::string b = std::string(EXE_END - EXE_BASE, '\0');
    void word(u32 at, u32 v) {
        for (int i = 0; i < 4; i++) b[at - EXE_BASE + i] = (char)(v >> (8 * i));
    }
    void byte(u32 at, u8 v) { b[at - EXE_BASE] = (char)v; }
    void text(u32 at, const std::string& s) { std::memcpy(&b[at - EXE_BASE], s.c_str(), s.size() + 1); }
};

// An ELF32 little-endian MIPS executable of one loaded segment.
std::string elf_of(const Exe& e) {
    std::string f(0x1000, '\0');
    auto w16 = [&](size_t at, u32 v) { f[at] = (char)v, f[at + 1] = (char)(v >> 8); };
    auto w32 = [&](size_t at, u32 v) {
        for (int i = 0; i < 4; i++) f[at + i] = (char)(v >> (8 * i));
    };
    std::memcpy(&f[0], "\x7F" "ELF\x01\x01\x01", 7);
    w16(16, 2);             // executable
    w16(18, 8);             // MIPS
    w32(20, 1);
    w32(24, BOOT_ENTRY);
    w32(28, 52);            // program headers
    w16(40, 52);
    w16(42, 32);
    w16(44, 1);
    w32(52 + 0, 1);         // PT_LOAD
    w32(52 + 4, 0x1000);
    w32(52 + 8, EXE_BASE);
    w32(52 + 12, EXE_BASE);
    w32(52 + 16, (u32)e.b.size());
    w32(52 + 20, (u32)e.b.size());
    w32(52 + 24, 7);
    w32(52 + 28, 0x1000);
    return f + e.b;
}

Exe game_layout() {
    Exe e;
    // The IOP: the reboot image and the twelve modules (none of them a
    // sound module the IOP interpreter would run), the argument texts.
    e.text(0x3B3978, "cdrom0:\\MODULES\\IOPRP.IMG;1");
    const u32 paths[12] = {0x3B3998, 0x3B39C0, 0x3B39E0, 0x3B39F8, 0x3B3A18, 0x3B3A30,
                           0x3B3A50, 0x3B3A70, 0x3B3A90, 0x3B3AB0, 0x3B3AD0, 0x3B3B00};
    for (int i = 0; i < 12; i++) e.text(paths[i], "cdrom0:\\MODULES\\M" + std::to_string(i) + ".IRX;1");
    e.text(0x3B39B8, "");
    e.text(0x3B3AF0, "");
    // The overlay manager's fatal messages.
    e.text(0x3B34D0, "DLL %d is already requested");
    e.text(0x3B34F8, "no free DLL record for %d");
    e.text(0x3B3520, "DLL %d is already released");
    e.text(0x3B3548, "DLL %d was not requested");
    e.text(0x3B3568, "DLL %d is not requested");
    e.text(0x3B3590, "no room for DLL %d");
    e.text(0x3B35B8, "DLL link error %d");
    e.text(0x3B6FB0, "no free movie slot");
    e.text(0x3B6FD0, "no memory for the movie");
    // Modes: mode 0 is the overlay, started in state 14 and polled in 21;
    // mode 1 loads it again and stays (a start state past the table's).
    e.word(0x285720, BOOT_OVL_FILE);
    e.word(0x285724, BOOT_OVL_FILE);
    e.byte(0x285740, 14);
    e.byte(0x285741, 27);
    // The overlay file table's numbers (the sizes come from file 11).
    for (u32 i = 0; i < 8; i++) e.word(0x285BA8 + 8 * i, BOOT_OVL_FILE + i);
    // The game archive's name.
    e.text(0x3B3E00, "\\DATA.AFS;1");
    e.word(0x285C10, 0x3B3E00);
    // The read kinds' classes: 4 and 12 convert, 2 and 10 hold, 1 is not served.
    for (u32 k = 1; k <= 12; k++) e.word(0x3B38D0 - 4 + 4 * k, k == 2 || k == 10 ? 0x109010 : k == 1 ? 0x109020 : 0x109000);
    // The block memory: best fit, and its stop messages.
    e.word(FIFO_StratTable, FIFO_FIT_BEST);
    e.word(FIFO_SubStratTable, FIFO_FIT_BEST);
    for (u32 m : {0x3B6C20u, 0x3B6C40u, 0x3B6C70u, 0x3B6C98u, 0x3B6CC0u, 0x3B6CE8u, 0x3B6D10u, 0x3B6D30u,
                  0x3B6D58u, 0x3B6D80u, 0x3B6DA8u, 0x3B6DD0u, 0x3B6DF8u, 0x3B6E20u, 0x3B6E48u, 0x3B6E70u,
                  0x3B6E98u, 0x3B6EC0u, 0x3B6EE8u, 0x3B6F10u, 0x3B6F38u})
        e.text(m, "FIFO stop %d %d");
    return e;
}

bool write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

}  // namespace

bool make_boot_disc(const TempDir& dir, const BootDiscOptions& opt, std::string* iso, std::string* log) {
    std::string tree = dir / "boot_tree";
    mkdir(tree.c_str(), 0755);
    mkdir((tree + "/MODULES").c_str(), 0755);
    if (!write_bytes(tree + "/KXBT_603.92", elf_of(game_layout()))) return false;

    std::vector<std::string> files(400);
    for (size_t i = 0; i < files.size(); i++) files[i] = afs_pattern(64, (u32)i);
    std::string sizes(32, '\0');
    sizes[0] = (char)(BOOT_OVL_SIZE & 0xFF), sizes[1] = (char)(BOOT_OVL_SIZE >> 8);
    files[11] = sizes;
    std::string ovl = boot_overlay_image();
    if (opt.change_overlay_byte) ovl[0x1F0] ^= 1;
    files[BOOT_OVL_FILE] = ovl;
    if (!write_bytes(tree + "/DATA.AFS", afs_build(files))) return false;
    if (!opt.movie.empty() && !write_bytes(tree + "/AFSLIST0.AFS", afs_build({opt.movie}))) return false;
    *iso = dir / "boot.iso";
    return make_iso(tree, *iso, log);
}
