/*
 * Builds disc inputs for tests with outside tools: a directory tree becomes an ISO image, which
 * can be rewritten sector by sector in a raw layout, and a tiny C program becomes a MIPS ELF whose
 * entry address can be read back. The two builders need the tools that have_iso_tools looks for.
 */
#include "support/iso_image.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/tools.h"

bool have_iso_tools() { return have_tool("xorriso") && have_tool("mipsel-linux-gnu-gcc"); }

bool make_iso(const std::string& tree, const std::string& out, std::string* log) {
    std::string text;
    int rc = run_tool({"xorriso", "-as", "mkisofs", "-quiet", "-iso-level", "3", "-V", "QORVEL", "-o", out, tree},
                      &text);
    if (log) *log = text;
    return rc == 0;
}

bool convert_sectors(const std::string& in, const std::string& out, uint32_t stride, uint32_t skip) {
    FILE* src = std::fopen(in.c_str(), "rb");
    if (!src) return false;
    FILE* dst = std::fopen(out.c_str(), "wb");
    if (!dst) {
        std::fclose(src);
        return false;
    }
    // The stride must be at least skip + 2048, or the copy into stored runs past its end.
    std::vector<unsigned char> user(2048), stored(stride);
    bool ok = true;
    for (uint32_t lsn = 0; ok && std::fread(user.data(), 1, 2048, src) == 2048; lsn++) {
        std::fill(stored.begin(), stored.end(), 0);
        if (stride == 2352) {
            // Sync pattern, then the address as minute, second, frame in BCD
            // (150 frames of lead-in), then the mode; mode 2 form 1 sectors
            // carry a subheader twice before the user data.
            stored[0] = 0;
            std::memset(&stored[1], 0xFF, 10);
            stored[11] = 0;
            // For lsn 1234, f is 1384: 0 minutes, 18 seconds, 34 frames, stored as 0x00, 0x18,
            // 0x34.
            uint32_t f = lsn + 150;
            auto bcd = [](uint32_t v) { return (unsigned char)((v / 10) << 4 | v % 10); };
            stored[12] = bcd(f / 75 / 60);
            stored[13] = bcd(f / 75 % 60);
            stored[14] = bcd(f % 75);
            stored[15] = skip == 24 ? 2 : 1;
            if (skip == 24) stored[18] = stored[22] = 0x08;  // data submode
        }
        std::memcpy(&stored[skip], user.data(), 2048);
        ok = std::fwrite(stored.data(), 1, stride, dst) == stride;
    }
    // A short read ends the loop both at end of file and on an error; only ferror tells them
    // apart.
    ok = ok && !std::ferror(src);
    std::fclose(src);
    // fclose stands first so that dst is closed even when ok is already false, and its result
    // catches a failed flush.
    ok = std::fclose(dst) == 0 && ok;
    return ok;
}

bool make_mips_exe(const std::string& work, const std::string& out, size_t size, std::string* log) {
    std::string src = work + "/start.c";
    write_file(src, "int counter;\nvoid __start(void) { for (;;) counter++; }\n");
    std::string text;
    int rc = run_tool({"mipsel-linux-gnu-gcc", "-nostdlib", "-static", "-fno-pic", "-mno-abicalls", "-Os",
                       "-Wl,-Ttext=0x100000", "-Wl,-e,__start", "-Wl,-z,max-page-size=16", "-Wl,--build-id=none",
                       "-s", "-o", out, src},
                      &text);
    if (log) *log = text;
    if (rc != 0) return false;
    struct stat st;
    if (stat(out.c_str(), &st) != 0) return false;
    // Only grows the file, padding it with zeros; a size no larger than the linked file changes
    // nothing.
    if (size > (size_t)st.st_size && truncate(out.c_str(), (off_t)size) != 0) return false;
    return true;
}

uint32_t elf_entry(const std::string& path) {
    unsigned char h[28];
    std::ifstream f(path, std::ios::binary);
    // 28 bytes reach just past the entry field at offset 24; a missing, shorter or non-ELF file
    // gives 0.
    if (!f.read((char*)h, sizeof h) || std::memcmp(h, "\x7f" "ELF", 4) != 0) return 0;
    const unsigned char* p = h + 24;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
