/*
 * Compiles a source with the MIPS cross compiler into a module linked at address 0, then rewrites
 * the type field in the finished file's header. The linker script is written into `work` first,
 * and the macros are text for module sources to include.
 */
#include "support/runtime/iop/irx_image.h"

#include <fstream>

#include "support/tools/tools.h"

// The library name is padded to 8 bytes, so it can be no longer. A stub is two words, with its
// number in the delay slot; noreorder keeps it there.
const char* const irx_macros = R"(
#define IRX_STR(x) #x
#define IRX_IMPORTS(lib) asm(".section .text\n.set push\n.set noreorder\n.align 2\n" \
    ".word 0x41E00000\n.word 0\n.word 0x00000101\n9: .ascii \"" lib "\"\n.space 8 - (. - 9b)\n");
#define IRX_STUB(name, n) asm(".globl " #name "\n" #name ":\njr $ra\naddiu $0, $0, " IRX_STR(n) "\n");
#define IRX_END asm(".word 0\n.word 0\n.set pop\n");
)";

bool make_irx(const std::string& work, const std::string& source, const std::string& out,
              const std::vector<std::string>& flags, std::string* log) {
    std::string script = work + "/irx.ld";
    write_file(script,
               "SECTIONS {\n . = 0;\n .text : { *(.text.start) *(.text*) }\n .rodata : { *(.rodata*) }\n"
               " .data : { *(.data*) }\n .bss : { *(.bss*) *(COMMON) }\n"
               " /DISCARD/ : { *(.MIPS.abiflags) *(.reginfo) *(.pdr) *(.comment) *(.gnu.attributes) *(.mdebug*) }\n}\n");
    // -q keeps the relocations in the linked file, and -fno-toplevel-reorder keeps the import
    // macros' asm blocks in source order.
    std::vector<std::string> argv = {"mipsel-linux-gnu-gcc", "-O1", "-march=mips1", "-msoft-float", "-mno-abicalls",
                                     "-fno-pic", "-G0", "-mno-check-zero-division", "-ffreestanding", "-fno-builtin", "-fno-toplevel-reorder",
                                     "-nostdlib", "-static", "-Wl,-q", "-Wl,-T," + script, "-Wl,-e,start",
                                     "-Wl,--build-id=none"};
    // The caller's flags follow the defaults, so a later -O2 overrides -O1.
    argv.insert(argv.end(), flags.begin(), flags.end());
    argv.insert(argv.end(), {source, "-o", out});
    std::string text;
    int rc = run_tool(argv, &text);
    if (log) *log = text;
    if (rc != 0) return false;
    std::string image = read_file(out);
    if (image.size() < 52) return false;
    image[16] = (char)0x80;  // e_type 0xFF80: an IOP module
    image[17] = (char)0xFF;
    write_file(out, image);
    return true;
}
