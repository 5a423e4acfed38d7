#pragma once
// The two ways the sandbox tests start their server.
#include "protocol/PlatformClient.h"
#include "support/SandboxProcess.h"

#include <gtest/gtest.h>

namespace orvane::support {

// One sandbox for every test of a suite, for tests that do not need a world of their own.
class SharedSandboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sandbox_ = new SandboxProcess(); }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(sandbox_->started()) << sandbox_->error(); }

    static inline SandboxProcess* sandbox_ = nullptr;
};

// A fresh sandbox for each test, with the demo account logged in.
class DemoSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.started()) << sandbox_.error();
        ASSERT_FALSE(demo_.credentials().token.empty());
    }

    SandboxProcess sandbox_;
    PlatformClient demo_ = sandbox_.loggedIn("demo01", "demo123456");
};

} // namespace orvane::support
