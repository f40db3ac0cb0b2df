// The rows of the text set-up, titles and row drawers: the title lines and
// every row's format and empty text.
#pragma once
#include "game/guest.h"

struct StestPrintRowsRows {
    // The parts pages' and the piece pages' titles: a format (page name,
    // unit name) and a fixed line under it.
    Off StstPartsTitle{"parts title format"};
    Off StstPartsTitleLine{"parts title fixed line"};
    Off StstSobiTitle{"piece title format"};
    Off StstSobiTitleLine{"piece title fixed line"};
    // The part rows: part slots 0-5, then option slots 0-3, each with its
    // format; the empty texts of part slots 1 and 2 and of the option slots.
    Off StstPartsRowFormat[10]{{"part row 0 format"}, {"part row 1 format"}, {"part row 2 format"},
                               {"part row 3 format"}, {"part row 4 format"}, {"part row 5 format"},
                               {"option row 0 format"}, {"option row 1 format"}, {"option row 2 format"},
                               {"option row 3 format"}};
    Off StstPartsRowEmpty[6]{{"part row 1 empty text"},   {"part row 2 empty text"},   {"option row 0 empty text"},
                             {"option row 1 empty text"}, {"option row 2 empty text"}, {"option row 3 empty text"}};
    Off StstPartsRowLast{"part rows last line"};
    Off StstSobiRowFormat[6]{{"piece row 0 format"}, {"piece row 1 format"}, {"piece row 2 format"},
                             {"piece row 3 format"}, {"piece row 4 format"}, {"piece row 5 format"}};
    Off StstSobiRowEmpty[6]{{"piece row 0 empty text"}, {"piece row 1 empty text"}, {"piece row 2 empty text"},
                            {"piece row 3 empty text"}, {"piece row 4 empty text"}, {"piece row 5 empty text"}};
    Off StstSobiRowLast{"piece rows last line"};
    Off StstTekiRowFormat[5]{{"enemy row 0 format"}, {"enemy row 1 format"}, {"enemy row 2 format"},
                             {"enemy row 3 format"}, {"enemy row 4 format"}};
    Off StstTekiRowEmpty[5]{{"enemy row 0 empty text"}, {"enemy row 1 empty text"}, {"enemy row 2 empty text"},
                            {"enemy row 3 empty text"}, {"enemy row 4 empty text"}};
    Off StstTekiRowLast{"enemy rows last line"};
};
