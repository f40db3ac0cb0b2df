// Disc-image fixtures made at test time: ISO 9660 images of a temporary
// folder (by xorriso, or by the small writer here where no tool is at hand),
// the same images in the other stored-sector layouts, and a small MIPS
// executable from the cross compiler.
#pragma once
#include <cstdint>
#include <string>

// True when the tools these fixtures need are installed.
bool have_iso_tools();

// An ISO 9660 image of everything below `tree`, written to `out`; false
// (with the tool's output in `log` when given) when the tool fails.
bool make_iso(const std::string& tree, const std::string& out, std::string* log = nullptr);

// The same image written here, with no outside tool: 2048-byte sectors, the
// primary volume descriptor at sector 16 and a terminator after it, both
// path tables, then the directories (breadth first) and the files' data,
// each from a sector boundary. Names are stored upper-cased, files with
// ";1" after them; a name that is not 1 to 30 letters, digits, '_' and '.',
// two names the same once upper-cased, a file of 4 GiB or more or an I/O
// error fail with the reason in `log`.
bool write_iso(const std::string& tree, const std::string& out, std::string* log = nullptr);

// Copies a 2048-byte-sector image into stored sectors of `stride` bytes with
// the 2048 user bytes at `skip`: 2352 with 16 (mode 1 raw sectors), 2352
// with 24 (mode 2 form 1 raw sectors) or 2448 with 0. False on an I/O error.
bool convert_sectors(const std::string& in, const std::string& out, uint32_t stride, uint32_t skip);

// A little-endian MIPS ELF executable compiled from a tiny program, loaded at
// 0x100000; zero bytes are appended to reach `size` when it is larger than
// what the linker wrote. `work` is a folder for the compiler's files.
bool make_mips_exe(const std::string& work, const std::string& out, size_t size = 0,
                   std::string* log = nullptr);

// The entry address in an ELF32 file's header, 0 when it is none.
uint32_t elf_entry(const std::string& path);
