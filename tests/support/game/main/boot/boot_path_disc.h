// The disc of the whole game's path in the program (the boot-disc test's
// build of it): the title, the field map, its companion sub-game menu and
// the battle, each image with its data, the town image the map's save point
// reaches, and the files the path reads: the
// map's boot's (the encounter radar's, the sub-game menu's and the party
// members' pictures, the map's message file), the map leg's
// (support/game/fmap/map_leg_steps.h: the area, object, cell and model files, the
// encounter area's team the battle's one enemy), the battle leg's
// (support/game/sento/battle_leg_fixture.h); the new game's initial data carrying the
// battle's two sides. The title's, the sub-game menu's and the town's
// images are the caller's (a program registers them once, beside their known-image
// records).
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "support/game/sento/battle_leg_fixture.h"
#include "support/game/main/boot/boot_disc.h"
#include "support/game/fmap/events/evmf_data.h"
#include "support/game/fmap/field_image.h"
#include "support/game/fmap/map_leg_fixture.h"
#include "support/game/fmap/field/field_world.h"
#include "support/tools/host_bytes.h"
#include "support/game/fmap/messages/msf_data.h"
#include "support/game/sento/robot_files.h"
#include "support/game/sento/sento_files.h"
#include "support/tools/tools.h"
#include "support/game/tmap/town_image.h"

// The map leg's files: the area file and the object files the field task's
// opening reads.
class MapLegFiles : public MapLegFixture {
public:
    void TestBody() override {}
    // The encounter area's team is the battle's one enemy (the battle
    // leg's enemy record 7).
    std::vector<std::pair<u32, std::string>> files() {
        team_enemies[0] = BATTLE_ENEMY;
        for (u32 i = 1; i < 5; i++) team_enemies[i] = 0xFFFF;
        return map_files();
    }
    static constexpr u16 BATTLE_ENEMY = 7;
    static_assert(AREA_FILE == field_image::AREA_FILE, "the image's map file table names the leg's area file");
    static_assert(SUBJECT_EVENT == field_image::SUBJECT_EVENT, "the image's entry row is the leg's");
};

// The battle leg's files and the new game's records of its two sides.
class BattleLegFiles : public BattleLegFixture {
public:
    using BattleLegFixture::battle_files;
    using BattleLegFixture::new_game_records;
    using BattleLegFixture::TECH;
    using BattleLegFixture::WEAPON;
};

// The files the map's boot reads: the encounter radar's four pictures, the
// sub-game menu's 43, each party member's two (for the first two
// characters), and the map's message file (one message).
inline std::vector<std::pair<u32, std::string>> map_boot_files() {
    constexpr u32 RADAR_FILE = 25751, SUBGAME_PICTURE_FILE = 449, MEMBER_FILE = 490;
    const Bytes messages =
        mrg_archive({text_block({{field_image::AREA_MESSAGE, std::string("Stop.") + (char)msf_code::END}})});
    return {{RADAR_FILE, boot_merged_pictures(4, 20)},
            {SUBGAME_PICTURE_FILE, boot_merged_pictures(field_image::SUBGAME_PICTURES, 24)},
            {MEMBER_FILE, boot_merged_pictures(2, 30)},
            {MEMBER_FILE + 1, boot_merged_pictures(2, 32)},
            {field_image::MAP_MESSAGE_FILE, std::string(messages.begin(), messages.end())}};
}

// The battle's background file: past its first 12 bytes, the offsets of
// its world chunk and of its texture dictionary (empty), which the map
// exit's read-ahead registers as the battle's scene. The world is a floor
// under the units, in green, wholly in front of the battle camera (the
// battle image's definitions put it 25 units behind the origin): a
// triangle with a corner behind the camera is not drawn.
inline std::string battle_background() {
    const field_world::Floor floor{-40.0f, -15.0f, 40.0f, 60.0f, 0.0f, {60, 140, 60}};
    const std::string world = field_world::world_stream(floor);
    const std::vector<u8> dict = sento_files::texture_dictionary();
    HostBytes f(32);
    f.put<u32>(12, (u32)f.size());
    f.put_bytes((u32)f.size(), world);
    f.resize((f.size() + 3) & ~size_t(3));
    f.put<u32>(16, (u32)f.size());
    f.put_bytes((u32)f.size(), sento_files::text_of(dict));
    return f.bytes();
}

// The files the map exit's read-ahead reads for the battle beside the
// robots' and the battle's own: the background, the five opening cameras
// (one chosen at random: an animation each, which the battle camera,
// having no hierarchy, plays for its length without moving) and the
// battle menu's pictures.
inline std::vector<std::pair<u32, std::string>> read_ahead_files() {
    constexpr u32 OPENING_CAMERAS = 5;
    std::vector<std::pair<u32, std::string>> f = {
        {BOOT_BATTLE_BG_FILE, battle_background()},
        {field_image::MENU_PICTURE_FILE, boot_merged_pictures(field_image::MENU_PICTURES, 40)}};
    for (u32 k = 0; k < OPENING_CAMERAS; k++)
        f.push_back({SLC_CAM_FILE_BASE + k, sento_files::text_of(sento_files::animation())});
    return f;
}

// The title's opening movie: thirty seconds of a test picture and a tone,
// 64 x 48 at 24 pictures a second, in MPEG-2 with MPEG audio (made once
// with ffmpeg's test sources and kept beside the tests). The movie plays
// by the host's clock and the scripted presses by the game's frames: the
// path's START cuts it short 71 blanks after its start (blanks come no
// sooner than the console's), after its first picture is due at half a
// second and long before its end however slowly the machine runs the game.
inline std::string opening_movie_clip() { return read_file(std::string(QORVEL_TEST_DATA_DIR) + "/opening_movie.mpg"); }

// The party's robots on a disc: the bone model the boot reads, the parts
// the map's read-ahead asks the robot loader for, and the executable's
// tables of the loader that name and attach them.
inline void add_robots(BootDiscOptions& opt) {
    for (auto& f : robot_files::files()) opt.files.push_back(f);
    for (auto& d : robot_files::executable_data()) opt.executable_data.push_back(d);
}

static_assert(BOOT_TOWN_FILE == field_image::TOWN_FILE, "the field image asks for the town image's file");

inline BootDiscOptions boot_path_disc(const std::string& title, const std::string& sub, const std::string& town) {
    BootDiscOptions opt;
    opt.title = title;
    opt.opening_movie = opening_movie_clip();
    opt.field_and_battle = true;
    opt.field = FieldImageFixture::field_image_known().bytes();
    opt.field_room = field_image::memory_end();
    opt.sub = sub;
    // The town's block in block memory is its file's size: the file carries
    // the module's zeroed data past the image's bytes (its globals and map
    // data area), as the field module's block takes its room from the
    // overlay file table.
    opt.town = town;
    opt.town.resize(std::max<size_t>(town.size(), town_image::memory_end()), '\0');
    opt.files = map_boot_files();
    for (auto& f : read_ahead_files()) opt.files.push_back(f);
    for (auto& f : MapLegFiles().files()) opt.files.push_back(f);
    opt.battle = BattleLegFixture::image_bytes();
    for (auto& f : BattleLegFiles::battle_files()) opt.files.push_back(f);
    add_robots(opt);
    // The enemy of the special model type, whose one-piece body is its own
    // model.
    BattleLegSides sides;
    sides.enemy_type = BattleLegSides::SPECIAL_ENEMY_TYPE;
    opt.initial_records = BattleLegFiles::new_game_records(sides);
    return opt;
}

// The title leg's presses (the logos cut short, the menu's new game, the
// name entry's keys: a "no" to the question, then "yes"; START to cut the
// opening movie short), each followed by a comma.
inline std::string boot_path_title_presses() {
    return "100:START,180:START,260:START,400:START,460:DOWN,520:CROSS,"
           "800:RIGHT:8,830:RIGHT:8,860:RIGHT:8,890:CROSS:8,920:LEFT:8,950:LEFT:8,980:LEFT:8,1010:CROSS:8,"
           "1040:LEFT:8,1070:LEFT:8,1100:LEFT:8,1130:CROSS:8,1160:START:8,1200:CROSS:8,1230:START:8,1260:UP:8,"
           "1290:CROSS:8,1380:START,";
}
