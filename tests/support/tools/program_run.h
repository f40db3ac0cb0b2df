// Running the real program as a user would: a clean environment (none of the
// program's own variables, no display, SDL's dummy video and audio drivers,
// no file dialog), a working folder, standard error where asked, and a time
// bound after which the run is ended.
#pragma once
#include <map>
#include <string>
#include <vector>

enum class Err { pipe, null, closed, file };

struct Result {
    int code = -1;
    std::string out;  // standard error (and output)
};

// Runs `program` (the built program when null) in `cwd` with `args`, plus
// `env` (an empty value sets the variable to ""). The code is the exit
// code; 126 when `cwd` cannot be entered, 127 when the program cannot be
// started, 142 (128 + SIGALRM) when the run was ended at the time bound of
// `limit` seconds (0: none); -1 when no pipe could be made.
Result run_program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                   const std::string& cwd, Err err = Err::pipe, const std::string& err_file = "",
                   unsigned limit = 60, const char* program = nullptr);
