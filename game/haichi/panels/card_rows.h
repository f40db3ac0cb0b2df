// The rows of the memory-card save and load of the placement table: the
// start routines and tasks, the tasks' step tables and their entries, the
// access's globals and buffers, the name formats and the card library's
// entry points in the image.
#pragma once
#include "game/guest.h"

struct HaichiCardRows {
    Off mcsavestart{"mcsavestart"};
    Off mcloadstart{"mcloadstart"};
    Off mcsavetask{"mcsavetask"};
    Off mcloadtask{"mcloadtask"};
    // mcaccessendchk's row is the save choice's (save_choice_rows.h).

    // u32[17]: the entry of each save state 6 to 22; then those entries.
    Off mcsavesteps{"mcsavetask step table"};
    Off mcsave6{"mcsavetask state 6"}, mcsave7{"mcsavetask state 7"}, mcsave8{"mcsavetask state 8"};
    Off mcsave9{"mcsavetask state 9"}, mcsave10{"mcsavetask state 10"}, mcsave11{"mcsavetask state 11"};
    Off mcsave12{"mcsavetask state 12"}, mcsave13{"mcsavetask state 13"}, mcsave14{"mcsavetask state 14"};
    Off mcsave15{"mcsavetask state 15"}, mcsave16{"mcsavetask state 16"}, mcsave17{"mcsavetask state 17"};
    Off mcsave18{"mcsavetask state 18"}, mcsave19{"mcsavetask state 19"}, mcsave20{"mcsavetask state 20"};
    Off mcsave21{"mcsavetask state 21"}, mcsave22{"mcsavetask state 22"};
    // u32[9]: the entry of each load state 24 to 32; then those entries.
    Off mcloadsteps{"mcloadtask step table"};
    Off mcload24{"mcloadtask state 24"}, mcload25{"mcloadtask state 25"}, mcload26{"mcloadtask state 26"};
    Off mcload27{"mcloadtask state 27"}, mcload28{"mcloadtask state 28"}, mcload29{"mcloadtask state 29"};
    Off mcload30{"mcloadtask state 30"}, mcload31{"mcloadtask state 31"}, mcload32{"mcloadtask state 32"};

    // The access's state, one set for a save and a load.
    Off mcaccessstate{"mcaccessstate"};    // u8: 0, save 6-22 (ended 5), load 24-32 (ended 23)
    Off mcaccessresult{"mcaccessresult"};  // u8: 0 success, 1 save failed, 3 load failed
    Off mcsocketno{"mcsocketno"};          // s16: the open socket, -1 none
    Off mcfileno{"mcfileno"};              // u16: the number the start was given
    Off mcfilepath{"mcfilepath"};          // the file's card path
    Off mcfilepath_bytes{"mcfilepath bytes"};
    Off mcdirname{"mcdirname"};            // its folder's card name
    Off mcdirname_bytes{"mcdirname bytes"};
    Off mcpathfmt{"card file path format"};    // sprintf format taking the number twice
    Off mcdirfmt{"card folder name format"};   // sprintf format taking the number once
    Off mcsocketprm{"mcsocketprm"};        // McSocketPrm
    Off mcsocketwork{"mcsocketwork"};      // the library's socket work area
    Off mcinfo{"mcinfo"};                  // McInfo
    Off mcsearchinfo{"mcsearchinfo"};      // the library's search record
    Off mcsavebuf{"mcsavebuf"};            // 44,084 bytes: the image a save writes, a load reads
    Off mcresultpanel{"mcresultpanel"};    // u32[4]: the result panel by mcaccessresult

    // The card library of the image, host replacements.
    Off sceMc2CreateSocket{"sceMc2CreateSocket"};
    Off sceMc2DeleteSocket{"sceMc2DeleteSocket"};
    Off sceMc2GetInfoAsync{"sceMc2GetInfoAsync"};
    Off sceMc2SearchFileAsync{"sceMc2SearchFileAsync"};
    Off sceMc2DeleteAsync{"sceMc2DeleteAsync"};
    Off sceMc2MkdirAsync{"sceMc2MkdirAsync"};
    Off sceMc2CreateFileAsync{"sceMc2CreateFileAsync"};
    Off sceMc2WriteFileAsync{"sceMc2WriteFileAsync"};
    Off sceMc2ReadFileAsync{"sceMc2ReadFileAsync"};
    Off sceMc2CheckAsync{"sceMc2CheckAsync"};
};
