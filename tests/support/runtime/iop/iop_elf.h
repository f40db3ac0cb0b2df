// Little-endian MIPS ELF32 executables for the IOP interpreter's tests and
// benchmarks: loading their segments into IOP memory and finding symbols.
#pragma once
#include <cstdint>
#include <string>

// Copies every loadable segment of `image` into IOP memory at its address
// (modulo 8 MiB) and zero-fills the rest of each; false when it is no ELF32
// file or a segment runs past the image or IOP memory.
bool iop_elf_load(const std::string& image, uint32_t* entry);
// The value of a symbol of the image's symbol table, 0 when absent.
uint32_t iop_elf_symbol(const std::string& image, const char* name);
