// A failure planned on the in-memory platform under a name that no call
// ever matched fails the running test: the plan did not test what it
// meant to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/test/TestPlatform.h"

namespace {

void FailTheTest(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        ADD_FAILURE() << "a failure was planned for " << name << ", but no call of that name came";
    }
}

const testplatform::UnfiredFailureReporter installed = testplatform::ReportUnfiredFailures(FailTheTest);

}  // namespace
