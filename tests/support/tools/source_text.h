// Reading the project's own sources in tests that scan them (the address
// page's constants, the guest records' definitions, the writes of sp).
#pragma once

#include <string>
#include <vector>

// The text with its comments, string and character literals blanked to
// spaces, so that offsets and line numbers stay those of the file. A quote
// after a letter or digit is a digit separator (2'000), not a literal.
std::string blank_comments(const std::string& text);

// A source file read by a scan: its path as the scan names it and its text.
struct SourceFile {
    std::string path;
    std::string text;
};
// Every .h and .cpp file below `root`, in path order, each named `prefix`
// followed by its path below `root` ("game/main/lib/crt_start.cpp").
std::vector<SourceFile> read_sources(const std::string& root, const std::string& prefix);
