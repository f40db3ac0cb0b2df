/*
 * Fills in the tables and strings the message text engine reads, writing everything through the
 * sink it is given. Rows are resolved with the sink's at, and handler labels go out through
 * address instead of as plain numbers, so the sink decides what a label word holds. Each code
 * table is indexed by the code byte minus the table's first code, and a code with no case of its
 * own gets that table's nothing label, which leaves no word in the range unwritten.
 */
#include "support/game/fmap/messages/msf_data.h"

void msf_engine_data(WinDataSink& d, const MsfRows& l) {
    using namespace msf_code;
    auto label = [&](u32 word, const Off& o) { d.address(word, d.at(o)); };
    // MSF_MsgWordOver and MSF_MsgLayout: codes 0xEA-0xFE.
    for (u32 b = 0xEA; b <= 0xFE; b++) {
        const Off *wo = &l.wo_nothing, *ly = &l.ly_nothing;
        switch (b) {
        case OPEN: wo = &l.wo_skip12, ly = &l.ly_skip12; break;
        case CLOSE: wo = &l.wo_skip5, ly = &l.ly_skip5; break;
        case SPEED: case LETTER_FADE: case FADE_OUT: wo = &l.wo_skip4, ly = &l.ly_skip4; break;
        case INSERT: wo = &l.wo_insert, ly = &l.ly_insert; break;
        case WAIT: case SOUND: wo = &l.wo_skip2, ly = &l.ly_skip2; break;
        case ITEM: case LIP: wo = &l.wo_skip1, ly = &l.ly_skip1; break;
        case CHOICE: wo = &l.wo_skip1, ly = &l.ly_choice; break;
        case NEWLINE: wo = &l.wo_result0, ly = &l.ly_newline; break;
        case PAGE: wo = &l.wo_result0, ly = &l.ly_newline_cols; break;
        // NAME and NAME_END change the layout label alone; their word-over label stays wo_nothing.
        case NAME: ly = &l.ly_name; break;
        case NAME_END: ly = &l.ly_name_off; break;
        default: break;
        }
        // The range fills 21 words in both tables. LIP is 0xEB, so its labels go into word 1, 4
        // bytes from the start.
        label(d.at(l.wo_table) + 4 * (b - 0xEA), *wo);
        label(d.at(l.ly_table) + 4 * (b - 0xEA), *ly);
    }
    // MSF_MsgGetLetterNum: codes 0xEA-0xFC.
    for (u32 b = 0xEA; b <= 0xFC; b++) {
        const Off* gl = &l.gl_nothing;
        switch (b) {
        case OPEN: gl = &l.gl_skip12; break;
        case CLOSE: gl = &l.gl_skip5; break;
        case SPEED: case LETTER_FADE: case FADE_OUT: gl = &l.gl_skip4; break;
        case INSERT: gl = &l.gl_insert; break;
        case WAIT: case SOUND: gl = &l.gl_skip2; break;
        case ITEM: case LIP: case CHOICE: gl = &l.gl_skip1; break;
        case NAME: gl = &l.gl_count_off; break;
        case NAME_END: gl = &l.gl_count_on; break;
        default: break;
        }
        label(d.at(l.gl_table) + 4 * (b - 0xEA), *gl);
    }
    // Break letters (in the lists' own rows, after their words): the
    // single-byte space and comma, the double-byte space.
    const u32 sb = d.at(l.sb_break_var) + 0x10, db = d.at(l.sb_break_var) + 0x20;
    // Both lists are placed relative to sb_break_var, the second one too, so an image has to leave
    // the bytes up to +0x24 free for them, apart from the two pointer words.
    d.address(d.at(l.sb_break_var), sb);
    d.bytes(sb, {' ', ',', 0});
    d.address(d.at(l.db_break_var), db);
    d.bytes(db, {0x81, 0x40, 0x81, 0x41, 0});
    // Double-byte codes of the single-byte letters: 0x8140 + index.
    for (u32 i = 0; i < 160; i++) d.put16(d.at(l.as_to_sj) + 2 * i, (u16)(0x8140 + i));
    d.text(d.at(l.num_format), "%d");
    // MSF_MsgInterpret: codes 0xE9-0xFF.
    for (u32 b = 0xE9; b <= 0xFF; b++) {
        const Off* o = &l.in_nothing;
        switch (b) {
        case END: o = &l.in_end; break;
        case NEWLINE: o = &l.in_newline; break;
        case PAGE: o = &l.in_page; break;
        case OPEN: o = &l.in_open; break;
        case CLOSE: o = &l.in_close; break;
        case SPEED: o = &l.in_speed; break;
        case SPEED_BACK: o = &l.in_speed_back; break;
        case WAIT: o = &l.in_wait; break;
        case ITEM: o = &l.in_item; break;
        case INSERT: o = &l.in_insert; break;
        case FADE_BACK: o = &l.in_fade_back; break;
        case CHOICE: o = &l.in_choice; break;
        case NAME: o = &l.in_name; break;
        case LETTER_FADE: o = &l.in_fade; break;
        case FADE_OUT: o = &l.in_fade_out; break;
        case FADE_CLEAR: o = &l.in_fade_clear; break;
        case SOUND: o = &l.in_sound; break;
        case SOUND_WAIT: o = &l.in_sound_wait; break;
        case LIP: o = &l.in_lip; break;
        default: break;
        }
        label(d.at(l.in_table) + 4 * (b - 0xE9), *o);
    }
    d.text(d.at(l.close_seq), CLOSE_SEQ);
}
