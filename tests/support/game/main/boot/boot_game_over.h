// The disc of the game-over run of the whole path (the boot-disc test's
// build of the program): the whole path's disc (boot_path_disc.h) with a
// battle the party cannot win, its two members of GAME_OVER_PARTY_HP each
// against an enemy of GAME_OVER_ENEMY_HP whose one weapon hit fells a
// member, and the game-over picture (support/game/sento/game_over_picture.h)
// the lost battle reads; the presses of its road (boot_game_over_presses).
#pragma once
#include <string>

#include "support/game/main/boot/boot_path_disc.h"
#include "support/game/sento/game_over_picture.h"

constexpr s16 GAME_OVER_PARTY_HP = 1;
constexpr s32 GAME_OVER_ENEMY_HP = 30000;

inline BootDiscOptions boot_game_over_disc(const std::string& title, const std::string& sub, const std::string& town) {
    BootDiscOptions opt = boot_path_disc(title, sub, town);
    BattleLegSides sides;
    sides.enemy_type = BattleLegSides::SPECIAL_ENEMY_TYPE;
    sides.party_hp = GAME_OVER_PARTY_HP;
    sides.enemy_hp = GAME_OVER_ENEMY_HP;
    opt.initial_records = BattleLegFiles::new_game_records(sides);
    opt.files.push_back({game_over_picture::FILE, game_over_picture::file()});
    return opt;
}

// The road after the title leg's presses (boot_path_title_presses), by
// vertical blank: on the map the stick pushed right for 120 blanks in three
// pushes, past the save point short of the event area, then left for 8
// (the player turns to face the save point and steps back); the decide key
// talks to it; on the confirmation UP to "yes" and the decide key; on the
// save screen the decide key on the first port and on the first slot, UP to
// "yes" and the decide key on the question, the decide key on the notice
// that the save is written. Then the stick right for 100 blanks into the
// event area, whose event asks for the battle; in the battle the decide key
// every 12 blanks (the opening's message, each member's attack, its
// target, its confirmation); the turn fells both members. The decide key
// once while the game over's letters come in (not taken), once after they
// have (the screen fades out); on the title picture START, the decide key
// on the menu's first line, the load; on the load screen the decide key on
// the first port, on the first slot and on the notice that the game is
// loaded.
inline std::string boot_game_over_presses() {
    std::string p = "1800:LRIGHT:30,1900:LRIGHT:30,2000:LRIGHT:60,2100:LLEFT:8,2160:CROSS:4,2220:UP:4,2244:CROSS:4,"
                    "2290:CROSS:4,2340:CROSS:4,2370:UP:4,2390:CROSS:4,2840:CROSS:4,2950:LRIGHT:100";
    for (unsigned f = 3320; f <= 3500; f += 12) p += "," + std::to_string(f) + ":CROSS:4";
    return p + ",3600:CROSS:4,3720:CROSS:4,3860:START,3920:CROSS,4000:CROSS:4,4060:CROSS:4,4360:CROSS:4";
}
