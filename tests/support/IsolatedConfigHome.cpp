// Every test program of the game runs with XDG_CONFIG_HOME in a fresh
// temporary folder, so that a developer's own options file and pad
// mappings never change what a test sees, and no test writes into them.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "support/TestFiles.h"

namespace {

class IsolatedConfigHome : public ::testing::Environment {
public:
    IsolatedConfigHome() { setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1); }

private:
    TemporaryDirectory folder;
};

[[maybe_unused]] ::testing::Environment* const isolated =
    ::testing::AddGlobalTestEnvironment(new IsolatedConfigHome());

}  // namespace
