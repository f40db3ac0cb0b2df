// Loading ELF executables: one built by the MIPS cross compiler against
// objcopy's image of it, and hand-made bad files.
#include <cstring>

#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/tools.h"

using ElfTest = GuestTest;

// Stores v low byte first and grows the string with zero bytes when it is too short, so a write
// can make the file longer than its starting size.
static void put32(std::string& s, size_t at, u32 v) {
    if (s.size() < at + 4) s.resize(at + 4);
    for (int i = 0; i < 4; i++) s[at + i] = (char)(v >> (8 * i));
}
static void put16(std::string& s, size_t at, u16 v) {
    if (s.size() < at + 2) s.resize(at + 2);
    s[at] = (char)v;
    s[at + 1] = (char)(v >> 8);
}

// A minimal ELF32 with one header per segment {type, offset, vaddr, filesz, memsz}.
struct Seg { u32 type, offset, vaddr, filesz, memsz; };
// Fields not set here, such as the physical address at offset 12 of a program header, stay zero.
// `total` is only a lower bound: headers that do not fit in it lengthen the file.
static std::string make_elf(u32 entry_, const std::vector<Seg>& segs, size_t total) {
    std::string s(total, '\0');
    // In file order these are the bytes 7F 45 4C 46, the ELF magic.
    put32(s, 0, 0x464C457F);
    put32(s, 24, entry_);
    put32(s, 28, 52);
    put16(s, 42, 32);
    put16(s, 44, (u16)segs.size());
    for (size_t i = 0; i < segs.size(); i++) {
        size_t at = 52 + 32 * i;
        put32(s, at, segs[i].type);
        put32(s, at + 4, segs[i].offset);
        put32(s, at + 8, segs[i].vaddr);
        put32(s, at + 16, segs[i].filesz);
        put32(s, at + 20, segs[i].memsz);
    }
    return s;
}

TEST_F(ElfTest, CrossCompiledExecutableLoadsLikeObjcopy) {
    ASSERT_TRUE(have_tool("mipsel-linux-gnu-gcc")) << "the MIPS cross compiler is installed by scripts/setup.sh";
    TempDir dir;
    write_file(dir / "prog.c",
               "int table[64] = {1, 2, 3, 0x12345678};\n"
               "int zeroes[300];\n"
               "const char text[] = \"qorvel test executable\";\n"
               "int __start(void) { for (int i = 0; i < 300; i++) zeroes[i] += table[i & 63]; return text[0]; }\n");
    write_file(dir / "link.ld",
               "ENTRY(__start)\nSECTIONS {\n . = 0x100000;\n .text : { *(.text*) }\n"
               " .rodata : { *(.rodata*) }\n .data : { *(.data*) }\n .bss : { *(.bss*) *(COMMON) }\n}\n");
    std::string out;
    // With no startup code or libraries linked in, __start from the linker script is the entry,
    // and non-PIC code needs no GOT set up.
    ASSERT_EQ(run_tool({"mipsel-linux-gnu-gcc", "-O1", "-nostdlib", "-static", "-fno-pic", "-mno-abicalls",
                        "-T", dir / "link.ld", "-o", dir / "prog.elf", dir / "prog.c"}, &out), 0) << out;
    ASSERT_EQ(run_tool({"mipsel-linux-gnu-objcopy", "-O", "binary", dir / "prog.elf", dir / "prog.bin"}, &out), 0)
        << out;
    std::string image = read_file(dir / "prog.bin");
    // table[] alone takes 256 bytes, so a smaller image means objcopy dropped something and the
    // memcmp below would prove little.
    ASSERT_GT(image.size(), 100u);
    // Garbage where the segments go: the loader must zero what the file does not give.
    std::memset(rt_ram + 0x100000, 0xEE, 0x10000);
    u32 e = 0;
    ASSERT_EQ(memory_load_elf((dir / "prog.elf").c_str(), &e), 0);
    EXPECT_GE(e, 0x100000u);
    EXPECT_EQ(std::memcmp(rt_ram + 0x100000, image.data(), image.size()), 0);
    // .bss (zeroes[]) lies past objcopy's image and is zero-filled by p_memsz.
    std::string nm;
    ASSERT_EQ(run_tool({"mipsel-linux-gnu-nm", dir / "prog.elf"}, &nm), 0);
    size_t at = nm.find(" B zeroes");
    ASSERT_NE(at, std::string::npos) << nm;
    // nm prints the address as eight hex digits right before the matched space, so they start at
    // at - 8.
    u32 zaddr = (u32)std::stoul(nm.substr(at - 8, 8), nullptr, 16);
    for (u32 i = 0; i < 300 * 4; i++) ASSERT_EQ(rt_ram[zaddr + i], 0) << i;
}

TEST_F(ElfTest, BadFilesAreRefused) {
    TempDir dir;
    std::string good_body(0x100, 'x');
    // RAM ends at 0x02000000. 0x01FFF000 + 0x2000 passes it, while + 0x1000 ends exactly there and
    // is accepted. 0xFFFFF000 + 0x2000 wraps to 0x1000 in 32 bits, so a check of the sum alone
    // would let it through. The short data case wants bytes up to 0x500 of a 0x200-byte file.
    struct Case { const char* what; std::string file; int result; } cases[] = {
        {"short header", std::string("\x7F" "ELF", 4), -1},
        {"not ELF", make_elf(0x100000, {}, 64).replace(0, 4, "MZ\0\0", 4), -1},
        {"segment past RAM", make_elf(0, {{1, 0x100, 0x01FFF000, 0x10, 0x2000}}, 0x200), -1},
        {"segment wrapping", make_elf(0, {{1, 0x100, 0xFFFFF000, 0x10, 0x2000}}, 0x200), -1},
        {"file part larger than the segment", make_elf(0, {{1, 0x100, 0x200000, 0x100, 0x10}}, 0x200), -1},
        {"short segment data", make_elf(0, {{1, 0x100, 0x200000, 0x400, 0x400}}, 0x200), -1},
        {"segment ending exactly at the top", make_elf(0x1234, {{1, 0x100, 0x01FFF000, 0x100, 0x1000}}, 0x200), 0},
        {"other types skipped", make_elf(0x1234, {{4, 0x100, 0xFFFFFFF0, 0x100, 0xFFFF}}, 0x200), 0},
    };
    for (const Case& k : cases) {
        write_file(dir / "f.elf", k.file);
        // A value no case uses as its entry, so an accepted file must really have stored 0x1234.
        u32 e = 0xDEAD;
        EXPECT_EQ(memory_load_elf((dir / "f.elf").c_str(), &e), k.result) << k.what;
        if (k.result == 0) {
            EXPECT_EQ(e, 0x1234u) << k.what;
        }
    }
    EXPECT_EQ(memory_load_elf((dir / "missing.elf").c_str(), nullptr), -1);
}

TEST_F(ElfTest, ShortProgramHeaderEndsTheWalk) {
    TempDir dir;
    // Two headers declared, the file ends inside the second one.
    std::string f = make_elf(0x100008, {{1, 0, 0x200000, 0x40, 0x80}, {1, 0, 0x300000, 0x40, 0x40}}, 52 + 32 + 10);
    // Writing the second header at 84 grew the string to 108 bytes; cutting it back to 94 leaves
    // 10 of that header's 32 bytes.
    f.resize(52 + 32 + 10);
    write_file(dir / "f.elf", f);
    std::memset(rt_ram + 0x300000, 0xEE, 0x40);
    u32 e = 0;
    // A cut-off header table is not an error: the result is 0 and the segments before the cut stay
    // loaded.
    ASSERT_EQ(memory_load_elf((dir / "f.elf").c_str(), &e), 0);
    EXPECT_EQ(e, 0x100008u);
    // The segment's file offset is 0, so its data is the file's own first 64 bytes, headers
    // included.
    EXPECT_EQ(std::memcmp(rt_ram + 0x200000, f.data(), 0x40), 0);
    EXPECT_EQ(rt_ram[0x200040], 0);
    EXPECT_EQ(rt_ram[0x300000], 0xEE);  // the second segment was never reached
}
