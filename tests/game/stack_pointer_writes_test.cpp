// sp goes down only through the stack check: a frame is opened with
// GuestFrame or sp_lower (game/guest.h), never by a plain write of the
// register (docs/guest-abi.md, "Guest stack frames"). Every other write of
// sp in game/ must raise it, an epilogue giving a frame back:
//
//     c->r[R_SP].d[0] = sext32(BASE + AMOUNT);
//     set_reg(c, R_SP, BASE + AMOUNT);        // any set_* helper (ctx, register, value)
//
// with no minus sign in the value. A subtraction, a compound assignment,
// an increment or decrement, a value of another form, a write to the whole
// register or to a word other than its first, and any write that names
// sp by its number (r[29]) are flagged with their file and line, apart from
// the writes listed in SANCTIONED, which are allowed by the file and the
// function or class that makes them. The scan reads the sources with their
// comments and literals blanked; sp written through a reference or a
// pointer taken to the register is beyond it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/tools/source_text.h"

namespace {

// Writes of sp that do not raise it, each with the reason it is allowed.
struct Sanctioned {
    const char* file;
    const char* scope;  // the function or class whose body makes the write
    const char* why;
};
const Sanctioned SANCTIONED[] = {
    {"game/guest.h", "GuestFrame", "opens a frame through the stack check and gives the caller's sp back at its end"},
    {"game/guest.h", "sp_lower", "opens a frame by hand through the stack check"},
    {"game/main/lib/crt_start.cpp", "_start",
     "takes thread 1's first sp from SetupThread's answer, on the stack the call has just set up"},
};

struct SpWrite {
    int line;
    std::string text;                 // the write, its white space collapsed
    std::vector<std::string> scopes;  // the names of the bodies around it, outermost first
    bool raises;
};

int line_at(const std::string& s, size_t at) { return 1 + (int)std::count(s.begin(), s.begin() + (long)at, '\n'); }

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::string collapsed(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (std::isspace((unsigned char)ch)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += ch;
        }
    }
    return trim(out);
}

// The end of the expression that starts at `at`: the first `;`, or `,` or a
// closing bracket that is not its own, outside brackets.
size_t expr_end(const std::string& s, size_t at) {
    int depth = 0;
    for (size_t i = at; i < s.size(); i++) {
        const char ch = s[i];
        if (ch == '(' || ch == '[' || ch == '{') depth++;
        else if (ch == ')' || ch == ']' || ch == '}') {
            if (depth-- == 0) return i;
        } else if (depth == 0 && (ch == ';' || ch == ',')) {
            return i;
        }
    }
    return s.size();
}

// The position of the bracket that closes the one at `open`.
size_t closing(const std::string& s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.size(); i++) {
        if (s[i] == '(' || s[i] == '[' || s[i] == '{') depth++;
        else if ((s[i] == ')' || s[i] == ']' || s[i] == '}') && --depth == 0) return i;
    }
    return std::string::npos;
}

// `base + amount`: one operand, one plus outside brackets, then the amount,
// under any number of sext32( ), parentheses and integer casts, and no minus
// sign anywhere (an arrow is no minus).
bool raise_form(std::string v) {
    static const std::regex cast(R"(^\(\s*[us](8|16|32|64)\s*\)\s*)");
    for (;;) {
        v = trim(v);
        std::smatch m;
        if (std::regex_search(v, m, cast)) {
            v = m.suffix();
            continue;
        }
        const size_t open = v.rfind("sext32", 0) == 0 ? v.find_first_not_of(" \t\r\n", 6) : 0;
        if (open < v.size() && v[open] == '(' && closing(v, open) == v.size() - 1) {
            v = v.substr(open + 1, v.size() - open - 2);
            continue;
        }
        break;
    }
    for (size_t i = 0; i < v.size(); i++)
        if (v[i] == '-' && !(i + 1 < v.size() && v[i + 1] == '>')) return false;
    std::vector<size_t> plus;
    int depth = 0;
    for (size_t i = 0; i < v.size(); i++) {
        const char ch = v[i];
        if (ch == '(' || ch == '[') depth++;
        else if (ch == ')' || ch == ']') depth--;
        else if (depth == 0 && ch == '+') plus.push_back(i);
        else if (depth == 0 && std::string("?<>&|^~!=,").find(ch) != std::string::npos &&
                 !(ch == '>' && i > 0 && v[i - 1] == '-'))
            return false;
        else if (depth == 0 && ch == ':' && !(i + 1 < v.size() && v[i + 1] == ':') && !(i > 0 && v[i - 1] == ':'))
            return false;
    }
    if (plus.size() != 1) return false;
    const std::string base = trim(v.substr(0, plus[0])), amount = trim(v.substr(plus[0] + 1));
    return !base.empty() && !amount.empty() && base.find_first_of("*/%") == std::string::npos;
}

// The names of the bodies around `at`, outermost first: a function's (the
// first name before an opening parenthesis in its head; for a registration
// macro such as GAME_FUNC also its first argument), a class's (the last name
// of its head), a control statement's keyword.
std::vector<std::string> scopes_at(const std::string& s, size_t at) {
    static const std::regex call_name(R"(~?\s*\b([A-Za-z_]\w*)\s*\()");
    static const std::regex any_name(R"(\b([A-Za-z_]\w*))");
    static const std::regex macro_arg(R"(^\s*\(\s*([A-Za-z_]\w*))");
    std::vector<std::vector<std::string>> stack;
    size_t head = 0;
    for (size_t i = 0; i < at && i < s.size(); i++) {
        const char ch = s[i];
        if (ch == '{') {
            std::string h = s.substr(head, i - head);
            // Preprocessor lines are not part of the head.
            for (size_t p = 0; p < h.size();) {
                size_t e = h.find('\n', p);
                if (e == std::string::npos) e = h.size();
                if (trim(h.substr(p, e - p)).rfind('#', 0) == 0) std::fill(h.begin() + (long)p, h.begin() + (long)e, ' ');
                p = e + 1;
            }
            std::vector<std::string> names;
            std::smatch m;
            if (std::regex_search(h, m, call_name)) {
                names.push_back(m[1]);
                std::smatch a;
                const std::string rest = h.substr((size_t)m.position(1) + m[1].length());
                if (std::regex_search(rest, a, macro_arg)) names.push_back(a[1]);
            } else {
                for (auto n = std::sregex_iterator(h.begin(), h.end(), any_name); n != std::sregex_iterator(); ++n)
                    names = {(*n)[1]};
            }
            stack.push_back(names);
            head = i + 1;
        } else if (ch == '}') {
            if (!stack.empty()) stack.pop_back();
            head = i + 1;
        } else if (ch == ';') {
            head = i + 1;
        }
    }
    std::vector<std::string> out;
    for (const auto& names : stack) out.insert(out.end(), names.begin(), names.end());
    return out;
}

bool is_sp(const std::string& reg) { return reg == "R_SP"; }
bool is_sp_number(const std::string& reg) { return reg == "29" || reg == "0x1D" || reg == "0x1d"; }

// Whether the text names sp at all, by name or as r[29]: most files do not,
// and the regular expressions below are slow over a whole tree.
bool names_sp(const std::string& s) {
    if (s.find("R_SP") != std::string::npos) return true;
    for (const char* number : {"29", "0x1D", "0x1d"})
        for (size_t at = s.find(number); at != std::string::npos; at = s.find(number, at + 1)) {
            const size_t b = at == 0 ? std::string::npos : s.find_last_not_of(" \t\r\n", at - 1);
            if (b == std::string::npos) continue;
            if (s[b] == '[') return true;
            // set_...(context, 29, ...)
            const size_t open = s.find_last_of("(;{}", b);
            if (s[b] == ',' && open != std::string::npos && s[open] == '(' && b - open < 80) {
                const size_t name_end = s.find_last_not_of(" \t\r\n", open - 1);
                size_t name = name_end;
                while (name > 0 && (std::isalnum((unsigned char)s[name - 1]) || s[name - 1] == '_')) name--;
                if (s.compare(name, 4, "set_") == 0) return true;
            }
        }
    return false;
}

// Every write of sp in one source text.
std::vector<SpWrite> scan_sp_writes(const std::string& text) {
    const std::string s = blank_comments(text);
    std::vector<SpWrite> out;
    if (!names_sp(s)) return out;
    // A register element, its word, and what follows.
    static const std::regex element(
        R"(((?:\+\+|--)\s*)?(?:[A-Za-z_]\w*\s*(?:->|\.)\s*)?\br\s*\[\s*(\w+)\s*\]((?:\s*\.\s*\w+\s*\[\s*(\w+)\s*\])?)\s*(\+\+|--|<<=|>>=|[-+*/%&|^]=|=(?!=))?)");
    for (auto m = std::sregex_iterator(s.begin(), s.end(), element); m != std::sregex_iterator(); ++m) {
        const std::string reg = (*m)[2];
        if (!is_sp(reg) && !is_sp_number(reg)) continue;
        const bool prefix = (*m)[1].matched;
        const std::string op = (*m)[5];
        if (!prefix && op.empty()) continue;  // a read
        const size_t at = (size_t)m->position();
        const size_t value = at + (size_t)m->length();
        const size_t end = op == "++" || op == "--" || prefix ? value : expr_end(s, value);
        const bool first_word = !(*m)[3].matched || (*m)[3].length() == 0 ? false : (*m)[4] == "0";
        const bool raises = is_sp(reg) && !prefix && op == "=" && first_word && raise_form(s.substr(value, end - value));
        out.push_back({line_at(s, at), collapsed(s.substr(at, end - at)), scopes_at(s, at), raises});
    }
    // A helper's write: set_...(context, R_SP, value).
    static const std::regex helper(R"(\b(set_\w+)\s*\()");
    for (auto m = std::sregex_iterator(s.begin(), s.end(), helper); m != std::sregex_iterator(); ++m) {
        const size_t at = (size_t)m->position(), open = at + (size_t)m->length() - 1;
        const size_t close = closing(s, open);
        if (close == std::string::npos) continue;
        std::vector<std::string> args;
        for (size_t p = open + 1;;) {
            const size_t e = expr_end(s, p);
            args.push_back(s.substr(p, e - p));
            if (e >= close) break;
            p = e + 1;
        }
        if (args.size() != 3) continue;
        const std::string reg = trim(args[1]);
        if (!is_sp(reg) && !is_sp_number(reg)) continue;
        out.push_back({line_at(s, at), collapsed(s.substr(at, close + 1 - at)), scopes_at(s, at),
                       is_sp(reg) && raise_form(args[2])});
    }
    std::sort(out.begin(), out.end(), [](const SpWrite& a, const SpWrite& b) { return a.line < b.line; });
    return out;
}

// The entry of SANCTIONED that allows `w` in `path`, or -1.
int sanctioned_by(const std::string& path, const SpWrite& w) {
    for (size_t i = 0; i < std::size(SANCTIONED); i++)
        if (path == SANCTIONED[i].file &&
            std::find(w.scopes.begin(), w.scopes.end(), SANCTIONED[i].scope) != w.scopes.end())
            return (int)i;
    return -1;
}

// The writes of one file that fail, as "path:line: write"; the entries of
// SANCTIONED that allowed one go to `used`.
std::vector<std::string> failing_writes(const std::string& path, const std::string& text, std::set<int>* used = nullptr) {
    std::vector<std::string> out;
    for (const SpWrite& w : scan_sp_writes(text)) {
        if (w.raises) continue;
        const int by = sanctioned_by(path, w);
        if (by >= 0) {
            if (used) used->insert(by);
            continue;
        }
        out.push_back(path + ":" + std::to_string(w.line) + ": " + w.text);
    }
    return out;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(StackPointerWrites, TheScanFlagsWritesThatDoNotRaiseSpAndAcceptsTheRest) {
    struct Case {
        const char* path;
        const char* code;  // on the function's second line
        const char* flagged;  // the write reported, "" when accepted
    };
    const Case cases[] = {
        // The epilogues the game writes.
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(sp + FRAME);", ""},
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + 48);", ""},
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(stack(c) + F::SIZE);", ""},
        {"game/t.cpp", "set_reg(c, R_SP, reg(c, R_SP) + FRAME);", ""},
        {"game/t.cpp", "set_hand_reg(c, R_SP, sp + f.size);", ""},
        {"game/t.cpp", "c->r[R_SP].d[0] = (u64)(s64)(s32)(sp + 32);", ""},
        // Reads, comparisons, other registers, comments and literals.
        {"game/t.cpp", "u32 sp = c->r[R_SP].w[0]; if (c->r[R_SP].d[0] == saved || c->r[R_SP].w[0] <= top) {}", ""},
        {"game/t.cpp", "c->r[R_S0 + i].d[0] = 0; c->r[r].d[0] = sext32(v); set_reg(c, R_A0, sp - 16);", ""},
        {"game/t.cpp", "// c->r[R_SP].d[0] -= 16;\n    puts(\"c->r[R_SP] = 0\");", ""},
        // What lowers sp or is not of the form.
        {"game/t.cpp", "c->r[R_SP].d[0] -= 16;", "c->r[R_SP].d[0] -= 16"},
        {"game/t.cpp", "c->r[R_SP].d[0] += 16;", "c->r[R_SP].d[0] += 16"},
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(sp - FRAME);", "c->r[R_SP].d[0] = sext32(sp - FRAME)"},
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(sp + -16);", "c->r[R_SP].d[0] = sext32(sp + -16)"},
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(sp + (FRAME - 8));", "c->r[R_SP].d[0] = sext32(sp + (FRAME - 8))"},
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(top);", "c->r[R_SP].d[0] = sext32(top)"},
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(big ? sp + 16 : sp);", "c->r[R_SP].d[0] = sext32(big ? sp + 16 : sp)"},
        {"game/t.cpp", "c->r[R_SP].d[0] = sext32(a + b + c);", "c->r[R_SP].d[0] = sext32(a + b + c)"},
        {"game/t.cpp", "c->r[R_SP].d[0]--;", "c->r[R_SP].d[0]--"},
        {"game/t.cpp", "--c->r[R_SP].d[0];", "--c->r[R_SP].d[0]"},
        {"game/t.cpp", "c->r[R_SP] = saved;", "c->r[R_SP] = saved"},
        {"game/t.cpp", "c->r[R_SP].d[1] = sext32(sp + 16);", "c->r[R_SP].d[1] = sext32(sp + 16)"},
        {"game/t.cpp", "c->r[29].d[0] = sext32(sp + FRAME);", "c->r[29].d[0] = sext32(sp + FRAME)"},
        {"game/t.cpp", "set_reg(c, R_SP, sp - FRAME);", "set_reg(c, R_SP, sp - FRAME)"},
        {"game/t.cpp", "set_hand_reg(c, R_SP, top);", "set_hand_reg(c, R_SP, top)"},
        {"game/t.cpp", "set_reg(c, 29, sp + FRAME);", "set_reg(c, 29, sp + FRAME)"},
        {"game/t.cpp", "ctx.r[R_SP].d[0] =\n        sext32(new_sp);", "ctx.r[R_SP].d[0] = sext32(new_sp)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        const std::string text = std::string("void f(EeCtx* c) {\n    ") + k.code + "\n}\n";
        const std::string want = *k.flagged ? std::string(k.path) + ":2: " + k.flagged + "\n" : "";
        EXPECT_EQ(listed(failing_writes(k.path, text)), want);
    }
}

// The sanctioned writes are allowed only in their own file and body.
TEST(StackPointerWrites, SanctionedWritesAreAllowedOnlyWhereTheyAreListed) {
    const std::string guest =
        "class GuestFrame {\n"                                                               // 1
        "public:\n"                                                                          // 2
        "    GuestFrame(EeCtx* c, u32 size) : c_(c), saved_(c->r[R_SP].d[0]) {\n"            // 3
        "        c->r[R_SP].d[0] = sext32(sp_);\n"                                           // 4
        "    }\n"                                                                            // 5
        "    ~GuestFrame() { c_->r[R_SP].d[0] = saved_; }\n"                                 // 6
        "};\n"                                                                               // 7
        "#define SOMETHING 1\n"                                                              // 8
        "inline u32 sp_lower(EeCtx* c, u32 bytes) {\n"                                       // 9
        "    if (bytes) { c->r[R_SP].d[0] = sext32(sp); }\n"                                 // 10
        "    return sp;\n"                                                                   // 11
        "}\n"                                                                                // 12
        "inline void sp_other(EeCtx* c, u32 sp) { c->r[R_SP].d[0] = sext32(sp); }\n";        // 13
    const std::string start =
        "void _start(EeCtx* c) {\n"                                                          // 1
        "    guest_syscall(c, at, 60);\n"                                                    // 2
        "    c->r[R_SP].d[0] = sext32(c->r[R_V0].w[0]);\n"                                   // 3
        "}\n"                                                                                // 4
        "GAME_FUNC(Other, 0x100000, 0x40) { c->r[R_SP].d[0] = sext32(c->r[R_V0].w[0]); }\n";  // 5
    std::set<int> used;
    EXPECT_EQ(listed(failing_writes("game/guest.h", guest, &used)),
              "game/guest.h:13: c->r[R_SP].d[0] = sext32(sp)\n");
    EXPECT_EQ(listed(failing_writes("game/main/lib/crt_start.cpp", start, &used)),
              "game/main/lib/crt_start.cpp:5: c->r[R_SP].d[0] = sext32(c->r[R_V0].w[0])\n");
    EXPECT_EQ(used, (std::set<int>{0, 1, 2}));
    // The same bodies in another file.
    EXPECT_EQ(listed(failing_writes("game/other.cpp", guest)),
              "game/other.cpp:4: c->r[R_SP].d[0] = sext32(sp_)\n"
              "game/other.cpp:6: c_->r[R_SP].d[0] = saved_\n"
              "game/other.cpp:10: c->r[R_SP].d[0] = sext32(sp)\n"
              "game/other.cpp:13: c->r[R_SP].d[0] = sext32(sp)\n");
    EXPECT_EQ(listed(failing_writes("game/other.cpp", start)),
              "game/other.cpp:3: c->r[R_SP].d[0] = sext32(c->r[R_V0].w[0])\n"
              "game/other.cpp:5: c->r[R_SP].d[0] = sext32(c->r[R_V0].w[0])\n");
}

// Over every header and source of game/: no write fails, and every entry
// of SANCTIONED is still needed.
TEST(StackPointerWrites, TheGameLowersSpOnlyThroughTheStackCheck) {
    const std::vector<SourceFile> files = read_sources(QORVEL_GAME_SOURCE_DIR, "game/");
    ASSERT_GT(files.size(), 100u);
    std::vector<std::string> failing;
    std::set<int> used;
    size_t raising = 0;
    for (const SourceFile& f : files) {
        for (const SpWrite& w : scan_sp_writes(f.text)) raising += w.raises;
        for (const std::string& bad : failing_writes(f.path, f.text, &used)) failing.push_back(bad);
    }
    EXPECT_EQ(listed(failing), "");
    EXPECT_GT(raising, 0u);
    for (size_t i = 0; i < std::size(SANCTIONED); i++)
        EXPECT_TRUE(used.count((int)i)) << SANCTIONED[i].file << " " << SANCTIONED[i].scope << " ("
                                        << SANCTIONED[i].why << ") allows no write any more";
}

}  // namespace
