// Reading the project's own sources in tests that scan them (the address
// page's constants, the guest records' definitions).
#pragma once

#include <string>

// The text with its comments, string and character literals blanked to
// spaces, so that offsets and line numbers stay those of the file. A quote
// after a letter or digit is a digit separator (2'000), not a literal.
std::string blank_comments(const std::string& text);
