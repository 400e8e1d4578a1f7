/*
 * Hands the arguments to posix_spawn, which takes the first as a path and does not search PATH;
 * waiting for the child is left to the caller.
 */
#include "support/StartProgram.h"

#include <spawn.h>

#include <stdexcept>

extern char** environ;

pid_t StartProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // Borrows the strings' own storage, which lasts until the call returns.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + arguments.at(0));
    }
    return child;
}
