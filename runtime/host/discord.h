// Presence service: what the player is doing (title screen, exploring, in
// battle), shown in the chat client through its local socket. A detached
// "discord" thread connects, introduces the program and sends an activity
// whenever the coarse game state changes.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/host/game_state.h"

// Starts the presence thread unless it is switched off; `shot_mode` is 1 in
// picture-shot mode, where presence is off unless asked for.
void discord_start(int shot_mode);

// 1 when presence is to run: QORVEL_DISCORD, else off in shot mode, else
// the file discord.
int discord_wanted(int shot_mode);
// The application id from the file discord_id (first line), else the
// built-in one; "" (presence off) when it is empty or not all digits.
std::string discord_client_id();

// One run of the presence loop, with its timings; `stop` ends it (tests).
struct DiscordConfig {
    std::vector<std::string> paths;  // sockets tried in order
    std::string client_id;
    int retry_ms = 15000;      // between connection attempts
    int poll_ms = 500;         // between state checks
    int min_gap_ms = 5000;     // between two activities
    int read_timeout_ms = 2000;
    const std::atomic<int>* stop = nullptr;
};
void discord_run(const DiscordConfig& cfg);
// The sockets searched: discord-ipc-0 to -9 in $XDG_RUNTIME_DIR, $TMPDIR,
// $TMP, $TEMP and /tmp.
std::vector<std::string> discord_socket_paths();
// 1 when text is one well-formed JSON value (nothing but spaces after it).
int discord_json_valid(const char* text, size_t len);
