#pragma once
// Starts another program beside the test (or benchmark), in this process's
// environment, without waiting for it.
#include <sys/types.h>

#include <string>
#include <vector>

// Starts `arguments[0]` with the rest as its arguments; its process id.
// Throws when it cannot be started.
pid_t StartProgram(const std::vector<std::string>& arguments);
