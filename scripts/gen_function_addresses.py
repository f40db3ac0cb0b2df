#!/usr/bin/env python3
"""Writes game/function_addresses.h: the guest address of every function the
main executable registers (GAME_FUNC), under the function's own name.

    python3 scripts/gen_function_addresses.py [BUILD_DIR]

BUILD_DIR (default: build) is a configured build folder. The script builds
its qorvel_function_list there, which links the whole game and prints the
registry, and writes the header from that list, so the header holds exactly
what the program registers. Run it after adding, renaming or moving a
registered function (before code uses the new name).

A registered name is the C++ function's own name and so an identifier; one
that is a C++ keyword cannot be (the script stops on one, as on a name that
is not an identifier). Two records under one name, or two names at one
address, make the script stop with both: the header gives each name one
address and each address one name.
"""
import subprocess
import sys
from pathlib import Path
import re

ROOT = Path(__file__).resolve().parent.parent
HEADER = ROOT / "game" / "function_addresses.h"
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast else
enum explicit export extern false float for friend goto if inline int long mutable
namespace new noexcept not not_eq nullptr operator or or_eq private protected public
register reinterpret_cast requires return short signed sizeof static static_assert
static_cast struct switch template this thread_local throw true try typedef typeid
typename union unsigned using virtual void volatile wchar_t while xor xor_eq
""".split())

TOP = """\
// The guest address of every function the main executable registers, under
// the function's own name: a registered function's address is
// addr_of::<its name>, and code never keeps a constant of its own for one.
// Generated from the program's registry; do not edit. After adding,
// renaming or moving a registered function, run
//
//     python3 scripts/gen_function_addresses.py [BUILD_DIR]
//
// which builds qorvel_function_list in the build folder (default: build)
// and writes this file from its list. tests/game/function_addresses_test.cpp
// checks the file against the registry.
#pragma once
#include "runtime/ee/types.h"

namespace addr_of {
"""


def main():
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build"
    subprocess.run(["ninja", "-C", str(build), "qorvel_function_list"], check=True,
                   stdout=subprocess.DEVNULL)
    out = subprocess.run([str(build / "qorvel_function_list")], check=True,
                         capture_output=True, text=True).stdout
    by_name, by_addr, errors = {}, {}, []
    for line in out.splitlines():
        addr_s, name = line.split()
        addr = int(addr_s, 16)
        if not IDENT.match(name) or name in KEYWORDS:
            errors.append(f"{name} (0x{addr:06X}) cannot be a C++ name")
        if name in by_name and by_name[name] != addr:
            errors.append(f"{name} is registered at 0x{by_name[name]:06X} and at 0x{addr:06X}")
        if addr in by_addr and by_addr[addr] != name:
            errors.append(f"0x{addr:06X} is registered as {by_addr[addr]} and as {name}")
        by_name[name] = addr
        by_addr[addr] = name
    if errors:
        sys.exit("gen_function_addresses: " + "\n  ".join(errors))
    lines = [TOP]
    for name in sorted(by_name, key=lambda n: (n.lower(), n)):
        lines.append(f"inline constexpr u32 {name} = 0x{by_name[name]:06X};\n")
    lines.append("}  // namespace addr_of\n")
    text = "".join(lines)
    if not HEADER.exists() or HEADER.read_text() != text:
        HEADER.write_text(text)
    print(f"{HEADER.relative_to(ROOT)}: {len(by_name)} functions")


if __name__ == "__main__":
    main()
