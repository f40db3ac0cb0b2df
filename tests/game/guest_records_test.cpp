// One definition per guest record and one name per field. A guest record is
// a struct of `static constexpr Field<T>` members (game/guest.h); the game's
// headers and sources are read and every such struct is taken with the scope
// it is declared in. Two faults are looked for:
// - a record defined twice: the same name at the same scope in two places,
//   or a record of the global scope defined again inside a namespace (a
//   second view of it under other field names);
// - two fields of one record at one offset with one width, which would give
//   one field two names. Fields of other widths at one offset are the
//   alternatives of a union (a word or its first half) and stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/tools/source_text.h"

namespace {

struct RecordField {
    std::string name;
    uint32_t offset;
    uint32_t width;
    int line;
};

struct Record {
    std::string where;  // path:line
    std::string scope;  // "" for the global scope, else the enclosing namespaces (and "{local}")
    std::string name;
    std::vector<RecordField> fields;
};

uint32_t width_of(const std::string& type) {
    static const std::map<std::string, uint32_t> widths = {
        {"u8", 1},  {"s8", 1},  {"char", 1},   {"u16", 2},   {"s16", 2}, {"u32", 4},
        {"s32", 4}, {"float", 4}, {"u64", 8}, {"s64", 8}, {"double", 8}};
    auto w = widths.find(type);
    return w == widths.end() ? 0 : w->second;
}

int line_at(const std::string& s, size_t at) { return 1 + (int)std::count(s.begin(), s.begin() + (long)at, '\n'); }

// The guest records of one source text. Braces are followed to know each
// struct's scope: a named namespace adds its name, an anonymous namespace,
// a function body or another struct make the scope local to the file.
std::vector<Record> scan_records(const std::string& path, const std::string& text) {
    const std::string s = blank_comments(text);
    static const std::regex opener(R"((namespace\s+(\w+)\s*\{)|(namespace\s*\{)|(struct\s+(\w+)\s*(?::[^{;]*)?\{)|\{|\})");
    static const std::regex field_decl(R"(static\s+constexpr\s+Field<\s*(\w+)\s*>\s*([^;]*);)");
    static const std::regex item(R"((\w+)\s*\{\s*(0[xX][0-9A-Fa-f]+|\d+)\s*\})");
    struct Scope {
        std::string name;  // a namespace's name, or empty
        bool local;        // anonymous namespace, function, class body
        int record = -1;   // the record this brace opens, if any
        size_t open = 0;
    };
    std::vector<Scope> stack;
    std::vector<Record> out;
    auto scope_name = [&]() {
        std::string n;
        for (const Scope& sc : stack) {
            if (sc.local) return std::string("{local}");
            if (!sc.name.empty()) n += (n.empty() ? "" : "::") + sc.name;
        }
        return n;
    };
    for (auto m = std::sregex_iterator(s.begin(), s.end(), opener); m != std::sregex_iterator(); ++m) {
        const size_t at = (size_t)m->position();
        if ((*m)[1].matched) {
            stack.push_back({(*m)[2].str(), false});
        } else if ((*m)[3].matched) {
            stack.push_back({"", true});
        } else if ((*m)[4].matched) {
            Record r{path + ":" + std::to_string(line_at(s, at)), scope_name(), (*m)[5].str(), {}};
            out.push_back(r);
            stack.push_back({"", true, (int)out.size() - 1, at + (size_t)m->length()});
        } else if (m->str() == "{") {
            stack.push_back({"", true});
        } else if (!stack.empty()) {
            const Scope sc = stack.back();
            stack.pop_back();
            if (sc.record < 0) continue;
            // The record's own fields: its body without the bodies nested in it.
            std::string body = s.substr(sc.open, at - sc.open);
            for (int depth = 0, i = 0; i < (int)body.size(); i++) {
                if (body[i] == '{' && depth++ > 0) body[i] = ' ';
                else if (body[i] == '}' && --depth > 0) body[i] = ' ';
            }
            Record& r = out[(size_t)sc.record];
            for (auto d = std::sregex_iterator(body.begin(), body.end(), field_decl); d != std::sregex_iterator(); ++d) {
                const std::string items = (*d)[2].str();
                for (auto f = std::sregex_iterator(items.begin(), items.end(), item); f != std::sregex_iterator(); ++f)
                    r.fields.push_back({(*f)[1].str(), (uint32_t)std::stoul((*f)[2].str(), nullptr, 0),
                                        width_of((*d)[1].str()), line_at(s, sc.open + (size_t)d->position())});
            }
        }
    }
    out.erase(std::remove_if(out.begin(), out.end(), [](const Record& r) { return r.fields.empty(); }), out.end());
    return out;
}

// A record's file without its line: the lists below stay when lines move.
std::string file_of(const std::string& where) { return where.substr(0, where.rfind(':')); }

// Definitions that name one record twice, one line each.
std::vector<std::string> twice_defined(const std::vector<Record>& records) {
    std::map<std::string, std::vector<const Record*>> by_name;
    for (const Record& r : records) by_name[r.name].push_back(&r);
    std::vector<std::string> out;
    for (const auto& [name, defs] : by_name) {
        for (size_t i = 0; i < defs.size(); i++) {
            for (size_t j = i + 1; j < defs.size(); j++) {
                const Record &a = *defs[i], &b = *defs[j];
                const bool same_scope = a.scope == b.scope && a.scope != "{local}";
                const bool global_again = a.scope.empty() != b.scope.empty();
                if (same_scope || global_again)
                    out.push_back(name + ": " + file_of(a.where) + " (" + (a.scope.empty() ? "::" : a.scope) + ") and " +
                                  file_of(b.where) + " (" + (b.scope.empty() ? "::" : b.scope) + ")");
            }
        }
    }
    return out;
}

// Fields of one record that give one offset and width two names.
std::vector<std::string> two_names(const std::vector<Record>& records) {
    std::vector<std::string> out;
    for (const Record& r : records) {
        std::map<std::pair<uint32_t, uint32_t>, std::string> seen;
        for (const RecordField& f : r.fields) {
            auto [it, fresh] = seen.emplace(std::make_pair(f.offset, f.width), f.name);
            if (!fresh && it->second != f.name)
                out.push_back(file_of(r.where) + ": " + r.name + " +" + std::to_string(f.offset) + " is " + it->second +
                              " and " + f.name);
        }
    }
    return out;
}

std::string listed(std::vector<std::string> problems) {
    std::sort(problems.begin(), problems.end());
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return all;
}

TEST(GuestRecords, TheScanFindsEachRecordWithItsScopeAndFields) {
    const std::string text =
        "struct Rec {\n"                                                 // 1
        "    static constexpr Field<u16> flags{8};\n"                    // 2
        "    static constexpr Field<u8> camera{12}, blend{0xD};\n"       // 3
        "    static constexpr u32 SIZE = 16;  // struct Fake {\n"        // 4: a comment
        "};\n"                                                           // 5
        "namespace area {\n"                                             // 6
        "struct Rec {\n"                                                 // 7: a second view
        "    static constexpr Field<u8> layer{12};\n"                    // 8
        "    static u32 f(u32 a) { if (a) { return 1; } return 0; }\n"   // 9: a body inside
        "};\n"                                                           // 10
        "namespace {\n"                                                  // 11
        "struct Work { static constexpr Field<s32>\n"                    // 12
        "    state{0}; };\n"                                             // 13: across lines
        "}  // namespace\n"                                              // 14
        "}  // namespace area\n"                                         // 15
        "struct Plain { int x; };\n"                                     // 16: no guest record
        "void g() { struct Work { static constexpr Field<u8> k{1}; }; }\n";  // 17: local
    std::vector<Record> found = scan_records("t.h", text);
    std::vector<std::string> seen;
    for (const Record& r : found) {
        std::string line = r.where + " " + (r.scope.empty() ? "::" : r.scope) + " " + r.name;
        for (const RecordField& f : r.fields)
            line += " " + f.name + "@" + std::to_string(f.offset) + "/" + std::to_string(f.width);
        seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"t.h:1 :: Rec flags@8/2 camera@12/1 blend@13/1",
                                              "t.h:7 area Rec layer@12/1", "t.h:12 {local} Work state@0/4",
                                              "t.h:17 {local} Work k@1/1"}));
    EXPECT_EQ(listed(twice_defined(found)), "Rec: t.h (::) and t.h (area)\n");
}

TEST(GuestRecords, TwoNamesAtOneOffsetAndWidthAreFound) {
    const std::string text =
        "struct Prim {\n"
        "    static constexpr Field<s8> camera{12};\n"
        "    static constexpr Field<u8> layer{12};\n"      // the same byte again
        "    static constexpr Field<s16> movie{28};\n"
        "    static constexpr Field<u32> grab{28};\n"      // a union's wider member
        "};\n"
        "namespace a { struct Work { static constexpr Field<u8> state{0}; }; }\n"
        "namespace b { struct Work { static constexpr Field<u8> closing{0}; }; }\n";  // two areas' own records
    std::vector<Record> found = scan_records("t.h", text);
    EXPECT_EQ(listed(two_names(found)), "t.h: Prim +12 is camera and layer\n");
    EXPECT_EQ(listed(twice_defined(found)), "");
}

// The game's records, over every header and source of game/.
std::vector<Record> game_records() {
    std::vector<Record> out;
    for (const SourceFile& f : read_sources(QORVEL_GAME_SOURCE_DIR, "game/")) {
        std::vector<Record> rs = scan_records(f.path, f.text);
        out.insert(out.end(), rs.begin(), rs.end());
    }
    return out;
}

// Records whose own definition still names one field twice: a union's two
// readings of one word, an array beside its first element, a field under
// its old and its new name. A new pair fails the check.
const char* const TWO_NAMES_YET[] = {
    "game/fmap/events/event_records.h: EvtSceneLight +24 is pos and rot",
    "game/fmap/events/event_records.h: EvtSceneSeCmd +6 is volume and fromVol",
    "game/fmap/field/field_records.h: FMAP_ModelRec +38 is shadowAnchor and npcShift",
    "game/fmap/field/field_records.h: FMAP_ModelRec +60 is rx and rot",
    "game/fmap/field/field_records.h: FMAP_NpcRec +136 is lookX and lookPos",
    "game/fmap/field/field_records.h: FMAP_NpcRec +156 is moveX and movePos",
    "game/fmap/field/field_records.h: FMAP_NpcRec +24 is pos and x",
    "game/fmap/field/field_records.h: FMAP_NpcRec +48 is ofs and offX",
    "game/fmap/field/field_records.h: FMAP_IriguchiRec +4 is pos and x",
    "game/fmap/map_effects/meffect.h: MEFFECT_PartWork +6 is particle and frame",
    "game/haichi/editor/haichi_records.h: LFilterFileRec +16 is size2 and prepared",
    "game/haichi/editor/page_records.h: MapTblRecord +14 is fogcolour and bytes2",
    "game/haichi/editor/page_records.h: MapTblRecord +2 is light1 and bytes1",
    "game/main/core/glb_data.h: GlbEquipRec +26 is classCheck and hits",
    "game/main/rw/collision/rpcollision.h: RpIntersection +0 is v and atomic",
    "game/main/rw/core/rwcore.h: RwStream +12 is position and closeFn",
    "game/main/rw/core/rwcore.h: RwStream +12 is position and fileHandle",
    "game/main/rw/core/rwcore.h: RwStream +16 is size and readFn",
    "game/main/rw/core/rwcore.h: RwStream +20 is block and writeFn",
    "game/sento/flow/main_work.h: SentoMainWork +62 is timer and help_hidden",
};

std::string known(const char* const* lines, size_t n) {
    std::vector<std::string> v(lines, lines + n);
    return listed(v);
}

TEST(GuestRecords, EachRecordOfTheGameIsDefinedOnce) {
    std::vector<Record> records = game_records();
    ASSERT_GT(records.size(), 100u);
    EXPECT_EQ(listed(twice_defined(records)), "");
}

TEST(GuestRecords, NoFieldOfTheGamesRecordsHasTwoNames) {
    EXPECT_EQ(listed(two_names(game_records())), known(TWO_NAMES_YET, std::size(TWO_NAMES_YET)));
}

}  // namespace
