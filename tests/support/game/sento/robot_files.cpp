#include "support/game/sento/robot_files.h"

#include "support/game/fmap/field/field_world.h"
#include "support/tools/host_bytes.h"
#include "support/game/sento/sento_files.h"

namespace robot_files {

namespace {
constexpr u32 MAIN_PARTS_TABLE = 0x286080, ADDED_PARTS_TABLE = 0x286780;

// Each part's box about the bone: the body standing on the ground, the
// head on it, an arm either side.
constexpr field_world::Box BOXES[4] = {
    {{-1.0f, 0.0f, -0.8f}, {1.0f, 2.2f, 0.8f}, {BLUE[0], BLUE[1], BLUE[2]}},
    {{-0.5f, 2.2f, -0.5f}, {0.5f, 3.0f, 0.5f}, {BLUE[0], BLUE[1], BLUE[2]}},
    {{1.0f, 1.0f, -0.3f}, {1.6f, 2.0f, 0.3f}, {BLUE[0], BLUE[1], BLUE[2]}},
    {{-1.6f, 1.0f, -0.3f}, {-1.0f, 2.0f, 0.3f}, {BLUE[0], BLUE[1], BLUE[2]}},
};
using sento_files::bytes_of, sento_files::text_of;
}  // namespace

std::string bone_model() { return field_world::bone_clump_stream(BONE_NODE); }

std::string part_file(u32 k) {
    const std::string clump = field_world::bone_clump_stream(BONE_NODE, &BOXES[k]);
    return k == 0 ? sento_files::pack({bytes_of(clump)}) : clump;
}

std::vector<std::pair<u32, std::string>> files() {
    std::vector<std::pair<u32, std::string>> f = {{BONE_FILE, bone_model()}};
    const std::string dict = text_of(sento_files::texture_dictionary());
    for (u32 k = 0; k < 4; k++) {
        f.push_back({FILES[k][0], part_file(k)});
        f.push_back({FILES[k][1], dict});
    }
    return f;
}

std::vector<std::pair<u32, std::string>> executable_data() {
    // The attachment's handlers (the first table by part entry, the second
    // by the equipment's mount position) and the removal's.
    constexpr u32 JOIN_A = 0x12D550, JOIN_B = 0x12D5F8, JOIN_C = 0x12D664, JOIN_D = 0x12D6D4, JOIN_E = 0x12D744,
                  JOIN_F = 0x12D778, JOIN_G = 0x12D7AC, JOIN_H = 0x12D910, JOIN_I = 0x12D9A4, JOIN_J = 0x12D9CC,
                  JOIN_K = 0x12D9E0, JOIN_L = 0x12DA08, JOIN_M = 0x12DC2C;
    constexpr u32 REMOVE_A = 0x12DDF8, REMOVE_B = 0x12DF38, REMOVE_C = 0x12DF9C, REMOVE_D = 0x12E004,
                  REMOVE_E = 0x12E06C, REMOVE_F = 0x12E09C, REMOVE_G = 0x12E0CC, REMOVE_H = 0x12E198;
    constexpr u32 JOIN_TABLE = 0x3B89D0, JOIN_POSITION_TABLE = 0x3B8A10, REMOVE_TABLE = 0x3B8A30;
    const u32 join[16] = {JOIN_A, JOIN_B, JOIN_C, JOIN_D, JOIN_E, JOIN_F, JOIN_G, JOIN_G,
                          JOIN_G, JOIN_G, JOIN_G, JOIN_G, JOIN_L, JOIN_L, JOIN_L, JOIN_L};
    const u32 join_position[6] = {JOIN_H, JOIN_I, JOIN_K, JOIN_K, JOIN_J, JOIN_M};
    const u32 remove[16] = {REMOVE_A, REMOVE_B, REMOVE_C, REMOVE_D, REMOVE_E, REMOVE_F, REMOVE_G, REMOVE_G,
                            REMOVE_G, REMOVE_G, REMOVE_G, REMOVE_G, REMOVE_H, REMOVE_H, REMOVE_H, REMOVE_H};
    auto words = [](const u32* w, u32 n) {
        HostBytes b;
        for (u32 k = 0; k < n; k++) b.put<u32>(4 * k, w[k]);
        return b.bytes();
    };
    auto half = [](u16 v) {
        HostBytes b;
        b.put<u16>(0, v);
        return b.bytes();
    };
    const std::string one(1, '\1'), node(1, (char)BONE_NODE);
    std::vector<std::pair<u32, std::string>> d = {
        {JOIN_TABLE, words(join, 16)}, {JOIN_POSITION_TABLE, words(join_position, 6)}, {REMOVE_TABLE, words(remove, 16)}};
    for (u32 k = 0; k < 4; k++) {
        d.push_back({MAIN_PARTS_TABLE + 4u * PART_ITEMS[k], half(FILES[k][0])});
        d.push_back({MAIN_PARTS_TABLE + 4u * PART_ITEMS[k] + 2, half(FILES[k][1])});
    }
    // The party's extra part (item 351, the first of the added parts'
    // table) has no model of its own for the loader.
    d.push_back({ADDED_PARTS_TABLE, half(0xFFFF)});
    // Each part kind's node list and its row of the part: {the list, the
    // rows, the row's width, the kind's first item}.
    struct Kind {
        u32 nodes, rows, width;
        u16 first;
    };
    constexpr Kind KINDS[4] = {{0x286FB0, 0x286FD8, 9, 0}, {0x286FC0, 0x287138, 8, 39},
                               {0x286FD0, 0x2873C8, 5, 127}, {0x286FC8, 0x2872D0, 5, 78}};
    for (u32 k = 0; k < 4; k++) {
        d.push_back({KINDS[k].nodes, node});
        d.push_back({KINDS[k].rows + KINDS[k].width * (u32)(PART_ITEMS[k] - KINDS[k].first), one});
    }
    return d;
}

}  // namespace robot_files
