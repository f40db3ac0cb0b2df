/*
 * Reads ELF32 headers by byte offset, to copy program segments into IOP memory and to look up
 * symbols through the section table. The two readers return 0 for a field past the end of the
 * image, so a truncated file yields zero fields instead of a read out of bounds.
 */
#include "support/runtime/iop/iop_elf.h"

#include <cstring>

#include "runtime/iop/sif.h"

namespace {
uint32_t w32(const std::string& s, size_t at) {
    if (at + 4 > s.size()) return 0;
    const unsigned char* p = (const unsigned char*)s.data() + at;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
uint32_t w16(const std::string& s, size_t at) {
    if (at + 2 > s.size()) return 0;
    const unsigned char* p = (const unsigned char*)s.data() + at;
    return (uint32_t)p[0] | (uint32_t)p[1] << 8;
}
bool is_elf(const std::string& s) { return s.size() >= 52 && std::memcmp(s.data(), "\x7F" "ELF", 4) == 0; }
}  // namespace

// Segments are checked and copied one by one, so a false result can leave earlier segments already
// in IOP memory.
bool iop_elf_load(const std::string& image, uint32_t* entry) {
    if (!is_elf(image)) return false;
    uint32_t phoff = w32(image, 28), phentsize = w16(image, 42), phnum = w16(image, 44);
    for (uint32_t i = 0; i < phnum; i++) {
        size_t h = phoff + (size_t)i * phentsize;
        if (h + 32 > image.size()) return false;
        if (w32(image, h) != 1) continue;
        uint32_t off = w32(image, h + 4), vaddr = w32(image, h + 8) & IOP_RAM_MASK;
        uint32_t filesz = w32(image, h + 16), memsz = w32(image, h + 20);
        // The sums are 64-bit so that a huge offset or size cannot wrap past the check. filesz <=
        // memsz keeps the memset length below from going negative.
        if ((uint64_t)off + filesz > image.size() || (uint64_t)vaddr + memsz > IOP_RAM_SIZE || filesz > memsz)
            return false;
        std::memcpy(iop_ram + vaddr, image.data() + off, filesz);
        std::memset(iop_ram + vaddr + filesz, 0, memsz - filesz);
    }
    if (entry) *entry = w32(image, 24);
    return true;
}

// A symbol whose value is 0 gives the same result as an absent one.
uint32_t iop_elf_symbol(const std::string& image, const char* name) {
    if (!is_elf(image)) return 0;
    uint32_t shoff = w32(image, 32), shentsize = w16(image, 46), shnum = w16(image, 48);
    for (uint32_t i = 0; i < shnum; i++) {
        size_t h = shoff + (size_t)i * shentsize;
        if (w32(image, h + 4) != 2) continue;  // SHT_SYMTAB
        uint32_t off = w32(image, h + 16), size = w32(image, h + 20), link = w32(image, h + 24);
        // The symbol table's link field is the section index of its string table.
        size_t strh = shoff + (size_t)link * shentsize;
        uint32_t stroff = w32(image, strh + 16), strsize = w32(image, strh + 20);
        for (uint32_t k = 0; k + 16 <= size; k += 16) {
            uint32_t n = w32(image, off + k);
            if (n >= strsize || stroff + n >= image.size()) continue;
            // The limit keeps the comparison inside the string table; the first match wins.
            if (std::strncmp(image.c_str() + stroff + n, name, strsize - n) == 0) return w32(image, off + k + 4);
        }
    }
    return 0;
}
