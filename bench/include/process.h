#pragma once

// One whole program run by a benchmark, its output thrown away, and what it cost. The
// benchmarks time processes on the build machine only, so this is POSIX alone.

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

inline double milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct ProcessCost {
    double wall = -1;       // ms from fork to exit; -1 if it did not start or did not exit with 0
    double processor = 0;   // ms of the child's user and system time
    double peakMiB = 0;     // the child's peak resident memory
};

// Runs arguments[0] (a path, not looked up on PATH) with `environment` set in the child alone.
inline ProcessCost runQuietly(const std::vector<std::string>& arguments,
                              const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_usec) / 1000;
    };
    return {milliseconds(std::chrono::steady_clock::now() - start), ms(usage.ru_utime) + ms(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}
