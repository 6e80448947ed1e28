#pragma once

// One Avahi daemon of the test program's own (see AvahiDaemon), started
// before any test runs: the system bus address is read once per process, at
// its first use. Include it in one source of a test program only.

#include "platform/testmain/AvahiDaemon.h"

#include <gtest/gtest.h>

#include <memory>

class AvahiEnvironment : public ::testing::Environment
{
public:
    // Why no daemon could be had; empty when it runs.
    static inline QString unavailable;
    void SetUp() override
    {
        m_daemon = std::make_unique<AvahiDaemon>();
        unavailable = m_daemon->start();
    }
    void TearDown() override { m_daemon.reset(); }

private:
    std::unique_ptr<AvahiDaemon> m_daemon;
};

inline ::testing::Environment *const avahiEnvironment = ::testing::AddGlobalTestEnvironment(new AvahiEnvironment);

// A fixture whose tests need the daemon: they skip themselves without it.
template <class Fixture>
class WithAvahi : public Fixture
{
public:
    void SetUp() override
    {
        if (!AvahiEnvironment::unavailable.isEmpty())
            GTEST_SKIP() << AvahiEnvironment::unavailable.toStdString();
        Fixture::SetUp();
    }
};
