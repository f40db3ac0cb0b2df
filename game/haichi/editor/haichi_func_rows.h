// The functions of the placement editor's task, files, lookups and views,
// one row each, by the file that holds them.
#pragma once
#include "game/guest.h"

struct HaichiFuncRows {
    // The placement editor task (editor_task.cpp)
    Off FMAP_haichi{"FMAP_haichi"};
    Off haichitask{"haichitask"};
    // The light-filter file (lfilter_file.cpp)
    Off writelfilterfile{"writelfilterfile"};
    Off readlfilterfile{"readlfilterfile"};
    // The editor lookup tables (lookups.cpp)
    Off getnum2label{"getnum2label"};
    Off getlabel2num{"getlabel2num"};
    Off getnum2fname{"getnum2fname"};
    Off getnum2idx{"getnum2idx"};
    Off getidx2num{"getidx2num"};
    Off getflt2index{"getflt2index"};
    Off getflt2label{"getflt2label"};
    Off ipow{"ipow"};
    Off setlistcursor{"setlistcursor"};
    // The map-data references and lists are the field code's maddr2ptr,
    // isnullref, nextmref, insertmref and removemref (NpcRows).
    // The light-filter page values and view (lfilter_view.cpp)
    Off getlfilterparam{"getlfilterparam"};
    Off viewlfilter{"viewlfilter"};
};
