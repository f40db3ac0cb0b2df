// The message windows' text engine data as an image holds them, with this
// fixture's code bytes (support/game/fmap/messages/msf_fixture.h's msf_code): the word-over,
// layout, letter-count and interpreter code tables as label words, the
// break-letter lists, the double-byte code table, the number format and
// the closing sequence. One builder for the message window fixture, which
// writes into its fixture images, and for the synthetic battle image, which
// holds the bytes and relocates the label words.
#pragma once
#include "game/fmap/messages/msf_rows.h"
#include "support/game/sento/windows/battle_win_data.h"

// The code bytes this fixture's tables give each role.
namespace msf_code {
constexpr u8 END = 0xFF, NEWLINE = 0xFE, PAGE = 0xFD, OPEN = 0xFC, CLOSE = 0xFB, SPEED = 0xFA,
             SPEED_BACK = 0xF9, WAIT = 0xF8, ITEM = 0xF7, INSERT = 0xF6, FADE_BACK = 0xF5, CHOICE = 0xF3,
             NAME = 0xF2, NAME_END = 0xF1, LETTER_FADE = 0xF0, FADE_OUT = 0xEF, FADE_CLEAR = 0xEE,
             SOUND = 0xED, SOUND_WAIT = 0xEC, LIP = 0xEB;
}

// The closing printer sequence the interpreter writes.
constexpr const char* CLOSE_SEQ = "{/co}";

// `d` places rows and labels as it places every row (an address or an
// image offset).
void msf_engine_data(WinDataSink& d, const MsfRows& rows);
