// One name per guest address. game/function_addresses.h gives each function
// the program registers its address under its own name; these checks hold
// the header to the registry, and hold the sources of the game, its tests
// and its benchmarks to the header's rule: no constant of their own whose
// value is a registered function's address (the header cannot see such a
// constant, so the sources are read).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/tools/source_text.h"
#include "support/tools/tools.h"

#include "game/function_addresses.h"
#include "game/own_addresses.h"
#include "runtime/ee/cpu.h"

namespace fs = std::filesystem;

namespace {

// The registered functions (labels continue a function and are left out).
std::map<std::string, u32> registered_functions() {
    std::map<std::string, u32> out;
    for (const FuncRecord* r = rt_game_registry.head; r; r = r->next)
        if (!r->parent) out.emplace(r->e.name, r->e.addr);
    return out;
}

struct Finding {
    int line;
    std::string constant;
    u32 value;
    std::string function;
};

// The integer constants (constexpr or const, and enumerators) of one source
// text whose value is a registered function's address: a literal (hex in
// either case or decimal, with or without a suffix), a place of the
// project's own address page (`OWN_ADDR_AREA + 0x10`, game/own_addresses.h),
// or another name for one (`addr_of::X`), in a declaration of one constant or
// of a comma list, with `=` or braces.
// Literals below the executable's base are left out: there ids and sizes
// meet the few functions of the own page, which are found where a constant
// spells them through the page or through addr_of.
std::vector<Finding> scan_constants(const std::string& text, const std::map<std::string, u32>& functions) {
    constexpr u32 EXECUTABLE_BASE = 0x100000;
    std::map<u32, std::string> by_addr;
    for (const auto& [name, addr] : functions) by_addr.emplace(addr, name);
    static const std::regex decl(
        R"(\b(?:constexpr|const)\s+(?:(?:unsigned|signed)\s+)?(?:std::)?(?:u32|s32|u64|s64|uint32_t|int32_t|uint64_t|int64_t|int|long|unsigned)\b)");
    static const std::regex item(
        R"(^\s*(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:\[\[[^\]]*\]\]\s*)?(?:=\s*|\{\s*)(?:(0[xX][0-9A-Fa-f]+|\d+)[uUlL]*|addr_of::(\w+)|OWN_ADDR_AREA\s*\+\s*(0[xX][0-9A-Fa-f]+))\s*\}?\s*$)");
    static const std::regex enum_head(R"(\benum\b[^;{}]*\{)");
    const std::string s = blank_comments(text);
    std::vector<Finding> out;
    // The declarators between `from` and `end`, split at the commas outside
    // brackets.
    auto scan = [&](size_t from, size_t end) {
        size_t start = from;
        int depth = 0;
        for (size_t i = from; i <= end; i++) {
            char ch = s[i];
            if (ch == '(' || ch == '{' || ch == '[') depth++;
            if (ch == ')' || ch == '}' || ch == ']') depth--;
            if (i < end && (ch != ',' || depth != 0)) continue;
            std::string part = s.substr(start, i - start);
            std::smatch im;
            if (std::regex_match(part, im, item)) {
                u32 value = 0;
                bool known = false, literal = false;
                if (im[3].matched) {
                    auto f = functions.find(im[3].str());
                    known = f != functions.end();
                    if (known) value = f->second;
                } else if (im[4].matched) {
                    value = OWN_ADDR_AREA + (u32)std::stoull(im[4].str(), nullptr, 16);
                    known = true;
                } else {
                    value = (u32)std::stoull(im[2].str(), nullptr, 0);
                    known = literal = true;
                }
                auto f = by_addr.find(value);
                if (known && (!literal || value >= EXECUTABLE_BASE) && f != by_addr.end()) {
                    size_t at = start + (size_t)im.position(1);
                    int line = 1 + (int)std::count(s.begin(), s.begin() + (long)at, '\n');
                    out.push_back({line, im[1].str(), value, f->second});
                }
            }
            start = i + 1;
        }
    };
    for (auto m = std::sregex_iterator(s.begin(), s.end(), decl); m != std::sregex_iterator(); ++m) {
        size_t from = (size_t)(m->position() + m->length());
        size_t end = s.find(';', from);
        if (end == std::string::npos) break;
        scan(from, end);
    }
    // An enumeration's enumerators are constants too.
    for (auto m = std::sregex_iterator(s.begin(), s.end(), enum_head); m != std::sregex_iterator(); ++m) {
        size_t from = (size_t)(m->position() + m->length());
        size_t end = s.find('}', from);
        if (end == std::string::npos) break;
        scan(from, end);
    }
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return out;
}

// The header's entries, in its own spelling.
struct HeaderEntry {
    std::string name;
    u32 addr;
};
std::vector<HeaderEntry> header_entries(std::string* odd_line) {
    static const std::regex entry(R"(^inline constexpr u32 ([A-Za-z_]\w*) = 0x([0-9A-F]+);$)");
    std::istringstream in(read_file((fs::path(QORVEL_GAME_SOURCE_DIR) / "function_addresses.h").string()));
    std::vector<HeaderEntry> out;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "namespace addr_of {") inside = true;
        else if (line.rfind("}  // namespace addr_of", 0) == 0) inside = false;
        else if (inside) {
            std::smatch m;
            if (std::regex_match(line, m, entry)) out.push_back({m[1].str(), (u32)std::stoul(m[2].str(), nullptr, 16)});
            else if (odd_line->empty()) *odd_line = line;
        }
    }
    return out;
}

TEST(FunctionAddresses, TheHeaderGivesEveryRegisteredFunctionItsAddressAndNothingElse) {
    std::string odd;
    std::vector<HeaderEntry> header = header_entries(&odd);
    EXPECT_EQ(odd, "") << "a line of function_addresses.h that is no entry: run scripts/gen_function_addresses.py";
    std::map<std::string, u32> functions = registered_functions();
    ASSERT_FALSE(functions.empty());

    std::map<std::string, u32> by_name;
    std::map<u32, std::string> by_addr;
    for (const HeaderEntry& e : header) {
        EXPECT_TRUE(by_name.emplace(e.name, e.addr).second) << e.name << " is in the header twice";
        auto [it, fresh] = by_addr.emplace(e.addr, e.name);
        EXPECT_TRUE(fresh) << std::hex << "0x" << e.addr << " has two names: " << it->second << " and " << e.name;
    }
    for (const auto& [name, addr] : functions) {
        auto h = by_name.find(name);
        if (h == by_name.end())
            ADD_FAILURE() << name << " is registered but not in the header: run scripts/gen_function_addresses.py";
        else
            EXPECT_EQ(h->second, addr) << std::hex << name << " is registered at 0x" << addr << ", the header says 0x"
                                       << h->second;
    }
    for (const auto& [name, addr] : by_name)
        EXPECT_TRUE(functions.count(name)) << name << " is in the header but registers no function";
    // The header compiles to the values it spells.
    EXPECT_EQ(addr_of::GAME_Main, functions.at("GAME_Main"));
}

TEST(FunctionAddresses, TheScanFindsAConstantInEachOfItsSpellings) {
    std::map<std::string, u32> functions = {
        {"DISC_RegistReadFile", 0x1094F8}, {"FIFO_GetHandle", 0x1264B0}, {"OwnPageHandler", 0x11010}};
    const std::string text =
        "constexpr u32 A = 0x1094F8;\n"                              // 1
        "static constexpr uint32_t B{0x1264b0u}, C = 5,\n"           // 2: lower case, braces, a list
        "    D = 0x1094F8;\n"                                        // 3: the list's second line
        "// constexpr u32 E = 0x1094F8;\n"                           // 4: a comment
        "constexpr u32 F = 0x1094F8 + 8;\n"                          // 5: a place inside the function
        "inline constexpr unsigned G = 1086712;\n"                   // 6: decimal
        "constexpr u32 H = addr_of::FIFO_GetHandle, I = 0x11010;\n"  // 7: another name; the own page
        "void f() { constexpr u32 at = 0x1264B0; const char* s = \"constexpr u32 J = 0x1094F8;\"; }\n"  // 8
        "void g() { const u32 here = addr_of::DISC_RegistReadFile; const u32* p = nullptr; }\n"         // 9: const
        "enum : u32 { K_NONE, K_OPEN = addr_of::FIFO_GetHandle, K_TOP = 0x11010 };\n"                   // 10: enum
        "constexpr u32 OWN_CB = OWN_ADDR_AREA + 0x10, OWN_NEXT = OWN_ADDR_AREA + 0x20;\n"               // 11: the page
        "void h() { constexpr u32 self = addr_of::OwnPageHandler; }\n";                                  // 12: a local name
    std::vector<Finding> found = scan_constants(text, functions);
    std::vector<std::string> seen;
    for (const Finding& f : found) seen.push_back(std::to_string(f.line) + " " + f.constant + " " + f.function);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"1 A DISC_RegistReadFile", "2 B FIFO_GetHandle", "3 D DISC_RegistReadFile",
                                        "6 G DISC_RegistReadFile", "7 H FIFO_GetHandle", "8 at FIFO_GetHandle",
                                        "9 here DISC_RegistReadFile", "10 K_OPEN FIFO_GetHandle",
                                        "11 OWN_CB OwnPageHandler", "12 self OwnPageHandler"}));
}

// The hex literals of one source text that spell a registered function's
// address where the code uses the function (a call, a fake, a comparison,
// a table): all but the registration's own, the address that follows the
// function's name in GAME_FUNC or a registration macro (`Name, 0x1094F8`),
// and `enter(c, 0x1094F8)`, which keep the literal.
std::vector<Finding> scan_literals(const std::string& text, const std::map<std::string, u32>& functions) {
    constexpr u32 EXECUTABLE_BASE = 0x100000;
    std::map<u32, std::string> by_addr;
    for (const auto& [name, addr] : functions) by_addr.emplace(addr, name);
    static const std::regex hex(R"(0[xX][0-9A-Fa-f]+[uU]?)");
    static const std::regex enter_call(R"(\benter\s*\(\s*c\s*,\s*$)");
    auto word = [](char ch) { return std::isalnum((unsigned char)ch) || ch == '_' || ch == '.'; };
    const std::string s = blank_comments(text);
    std::vector<Finding> out;
    for (auto m = std::sregex_iterator(s.begin(), s.end(), hex); m != std::sregex_iterator(); ++m) {
        const size_t at = (size_t)m->position(), end = at + (size_t)m->length();
        if ((at > 0 && word(s[at - 1])) || (end < s.size() && word(s[end]))) continue;
        const u32 value = (u32)std::stoull(m->str(), nullptr, 16);
        auto f = by_addr.find(value);
        if (value < EXECUTABLE_BASE || f == by_addr.end()) continue;
        const size_t line_start = s.rfind('\n', at) == std::string::npos ? 0 : s.rfind('\n', at) + 1;
        const std::string before = s.substr(line_start, at - line_start);
        const std::regex own_pair("\\b" + f->second + "\\s*,\\s*$");
        if (std::regex_search(before, own_pair) || std::regex_search(before, enter_call)) continue;
        const int line = 1 + (int)std::count(s.begin(), s.begin() + (long)at, '\n');
        out.push_back({line, m->str(), value, f->second});
    }
    return out;
}

TEST(FunctionAddresses, TheLiteralScanLeavesTheRegistrationsAndFindsEveryUse) {
    std::map<std::string, u32> functions = {{"DISC_RegistReadFile", 0x1094F8}, {"FIFO_GetHandle", 0x1264B0}};
    const std::string text =
        "GAME_FUNC(DISC_RegistReadFile, 0x1094F8, 64) {\n"                             // 1: its registration
        "    enter(c, 0x1094F8);\n"                                                     // 2: its entry
        "    call(c, 0x1094F8, 0x1264b0u, 0x1264B00, 0x1264B0 + 8);\n"                  // 3: caller, callee
        "    fake(0x1264B0, \"0x1094F8\");  // 0x1264B0\n"                               // 4: a string, a comment
        "    REGISTER(FIFO_GetHandle, 0x1264B0), WRONG(DISC_RegistReadFile, 0x1264B0);\n"  // 5: another's name
        "    wr32(c, 0x3C93B0, 0x1094F7);\n"                                             // 6: not a function
        "}\n";
    std::vector<std::string> seen;
    for (const Finding& f : scan_literals(text, functions))
        seen.push_back(std::to_string(f.line) + " " + f.constant + " " + f.function);
    EXPECT_EQ(seen, (std::vector<std::string>{"3 0x1094F8 DISC_RegistReadFile", "3 0x1264b0u FIFO_GetHandle",
                                              "3 0x1264B0 FIFO_GetHandle", "4 0x1264B0 FIFO_GetHandle",
                                              "5 0x1264B0 FIFO_GetHandle"}));
}

// Every source of the game, the tests (their fixtures and fuzz targets
// included) and the benchmarks, by its path from the checkout.
std::vector<std::pair<std::string, std::string>> sources() {
    const std::pair<const char*, fs::path> roots[] = {{"game/", QORVEL_GAME_SOURCE_DIR},
                                                      {"tests/", QORVEL_TESTS_SOURCE_DIR},
                                                      {"bench/", QORVEL_BENCH_SOURCE_DIR}};
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, root] : roots)
        for (SourceFile& f : read_sources(root.string(), name))
            if (f.path != "game/function_addresses.h") out.emplace_back(std::move(f.path), std::move(f.text));
    return out;
}

std::string listed(std::vector<std::string> problems) {
    std::sort(problems.begin(), problems.end());
    std::string all;
    for (const std::string& s : problems) all += s + "\n";
    return all;
}

// A test names the function it calls, fakes or counts as the game does.
TEST(FunctionAddresses, NoSourceKeepsItsOwnConstantForAFunctionAddress) {
    std::map<std::string, u32> functions = registered_functions();
    std::vector<std::string> problems;
    for (const auto& [path, text] : sources()) {
        for (const Finding& f : scan_constants(text, functions)) {
            std::ostringstream m;
            m << path << ":" << f.line << ": " << f.constant << " is 0x" << std::hex << std::uppercase << f.value
              << ", the address of " << f.function << ": use addr_of::" << f.function;
            problems.push_back(m.str());
        }
    }
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(FunctionAddresses, NoSourceSpellsAFunctionsAddressAsALiteralWhereItUsesTheFunction) {
    std::map<std::string, u32> functions = registered_functions();
    std::vector<std::string> problems;
    for (const auto& [path, text] : sources()) {
        // This file's own fixture texts and functions.
        if (path == "tests/game/function_addresses_test.cpp") continue;
        for (const Finding& f : scan_literals(text, functions))
            problems.push_back(path + ":" + std::to_string(f.line) + ": " + f.constant + " is the address of " +
                               f.function + ": use addr_of::" + f.function);
    }
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

}  // namespace
