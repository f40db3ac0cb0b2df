/*
 * Starts the program in a forked child and gathers what it writes through one pipe. The child's
 * environment strings are built before the fork, so the child only has to point at them. The
 * parent reads the pipe to its end before it waits for the child, since a child blocked on a full
 * pipe could not exit, and then turns the wait status into the result's code.
 */
#include "support/tools/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

Result run_program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                   const std::string& cwd, Err err, const std::string& err_file, unsigned limit,
                   const char* program) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; e++) {
        std::string v = *e;
        if (v.rfind("QORVEL_", 0) == 0 || v.rfind("SDL_", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 ||
            v.rfind("WAYLAND_DISPLAY=", 0) == 0 || v.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0)
            continue;
        vars.push_back(v);
    }
    // Defaults that `env` may replace: both go through one map, so an SDL_VIDEO_DRIVER given in
    // `env` appears once, its inherited value having been dropped above.
    std::map<std::string, std::string> all = {{"SDL_VIDEO_DRIVER", "dummy"},
                                              {"SDL_AUDIO_DRIVER", "dummy"},
                                              {"SDL_FILE_DIALOG_DRIVER", "none"}};
    for (auto& [k, v] : env) all[k] = v;
    for (auto& [k, v] : all) vars.push_back(k + "=" + v);

    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        dup2(fds[1], 1);
        if (err == Err::pipe) dup2(fds[1], 2);
        else if (err == Err::null) dup2(open("/dev/null", O_WRONLY), 2);
        else if (err == Err::file) dup2(open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        else close(2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(program ? program : QORVEL_PROGRAM_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        // A pending alarm outlives execve, so it bounds the program itself.
        alarm(limit);  // nothing may wait for a dialog: a hang ends the child
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held this writing end, the read loop below would never see the end of the
    // pipe.
    close(fds[1]);
    Result r;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

