#pragma once

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// Gives every test and every test suite the process-wide state it started
// with: when one ends, the user defaults, the class registry, the set of
// open windows and the process environment are put back as they were when
// it began, events it posted to the main thread are delivered, and objects
// whose deletion was deferred are deleted. A test program then passes
// whatever the order of its tests, all run in one process.
class TestIsolation : public ::testing::EmptyTestEventListener
{
public:
    TestIsolation();
    ~TestIsolation() override;

    void OnTestSuiteStart(const ::testing::TestSuite &suite) override;
    void OnTestSuiteEnd(const ::testing::TestSuite &suite) override;
    void OnTestStart(const ::testing::TestInfo &test) override;
    void OnTestEnd(const ::testing::TestInfo &test) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace testsupport
