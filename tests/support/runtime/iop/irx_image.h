// Synthetic IOP modules for tests: a C or assembly source compiled for MIPS I,
// linked at 0 with its relocations kept, and its ELF type patched to the
// module type, as the IOP's own modules are laid out.
#pragma once
#include <string>
#include <vector>

// Import tables and export tables for module sources. IRX_IMPORTS(lib)
// opens a library's table in the text, IRX_STUB(name, number) adds a stub,
// IRX_END closes it.
extern const char* const irx_macros;

// Builds `source` (C, or assembly when it ends in .S) into the module
// `out`; false with the tools' output in `log`.
bool make_irx(const std::string& work, const std::string& source, const std::string& out,
              const std::vector<std::string>& flags = {}, std::string* log = nullptr);
