// QtKeychain is opened on first use, from a library of its own: a process
// that needs no password never loads it, and one where it cannot be loaded
// gets an error answer from every call, later and on the context's thread as
// any answer.

#include "platform/keychain/Keychain.h"
#include "platform/testmain/ChildProcess.h"
#include "platform/testmain/KeyringDaemon.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

using platform::Keychain;

namespace {

bool qtKeychainIsLoaded()
{
    return childprocess::libraryIsLoaded("libqt6keychain.so");
}

Keychain::Result wait(std::function<void(Keychain::Done)> call, bool *answeredAtOnce = nullptr)
{
    std::optional<Keychain::Result> result;
    call([&](const Keychain::Result &r) { result = r; });
    if (answeredAtOnce)
        *answeredAtOnce = result.has_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
    return result.value_or(Keychain::Result{});
}

} // namespace

// Run by the tests below in a process of their own.
TEST(KeychainBackendChild, LoadsQtKeychainOnlyWhenAPasswordIsUsed)
{
    if (!childprocess::runsAsChild())
        GTEST_SKIP() << "runs only when started by KeychainBackend.QtKeychainIsLoadedOnFirstUse";
    EXPECT_FALSE(qtKeychainIsLoaded()) << "the secret store layer alone loads no QtKeychain";
    KeyringDaemon keyring;
    if (const QString why = keyring.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    EXPECT_FALSE(qtKeychainIsLoaded());

    QObject context;
    const QString service = QStringLiteral("Pelmora backend test");
    const QString account = QStringLiteral("user@dav.example.org");
    const auto written = wait([&](Keychain::Done d) { Keychain::writePassword(service, account, QStringLiteral("pw 1"), &context, d); });
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_TRUE(qtKeychainIsLoaded());
    const auto read = wait([&](Keychain::Done d) { Keychain::readPassword(service, account, &context, d); });
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.password, QStringLiteral("pw 1"));
    const auto removed = wait([&](Keychain::Done d) { Keychain::deletePassword(service, account, &context, d); });
    EXPECT_TRUE(removed.ok) << removed.error.toStdString();
    const auto gone = wait([&](Keychain::Done d) { Keychain::readPassword(service, account, &context, d); });
    EXPECT_TRUE(gone.notFound);
}

TEST(KeychainBackendChild, EveryCallAnswersAnErrorWithoutQtKeychain)
{
    if (!childprocess::runsAsChild())
        GTEST_SKIP() << "runs only when started by KeychainBackend.WithoutQtKeychainCallsAnswerErrors";
    const QString service = QStringLiteral("Pelmora backend test");
    const QString account = QStringLiteral("user@dav.example.org");
    QObject context;
    const struct
    {
        const char *call;
        std::function<void(Keychain::Done)> start;
    } cases[] = {
        {"readPassword", [&](Keychain::Done d) { Keychain::readPassword(service, account, &context, d); }},
        {"writePassword", [&](Keychain::Done d) { Keychain::writePassword(service, account, QStringLiteral("pw"), &context, d); }},
        {"deletePassword", [&](Keychain::Done d) { Keychain::deletePassword(service, account, &context, d); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        bool answeredAtOnce = true;
        const Keychain::Result result = wait(c.start, &answeredAtOnce);
        EXPECT_FALSE(answeredAtOnce) << "the answer comes later, as a job's would";
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.notFound);
        EXPECT_TRUE(result.password.isEmpty());
        EXPECT_TRUE(result.error.startsWith(QLatin1String("QtKeychain cannot be loaded: "))) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QLatin1String("/nonexistent/libplatform_keychainbackend.so")))
            << result.error.toStdString();
    }

    // A context gone before the answer gets none.
    bool answered = false;
    {
        QObject shortLived;
        Keychain::readPassword(service, account, &shortLived, [&](const Keychain::Result &) { answered = true; });
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(qtKeychainIsLoaded());
}

TEST(KeychainBackend, QtKeychainIsLoadedOnFirstUse)
{
    if (childprocess::runsAsChild())
        GTEST_SKIP();
    const auto child = childprocess::runTest(QStringLiteral("KeychainBackendChild.LoadsQtKeychainOnlyWhenAPasswordIsUsed"));
    EXPECT_TRUE(child.passed) << child.output.toStdString();
    if (child.skipped)
        GTEST_SKIP() << "no secret store in the child: " << child.output.toStdString();
}

TEST(KeychainBackend, WithoutQtKeychainCallsAnswerErrors)
{
    if (childprocess::runsAsChild())
        GTEST_SKIP();
    const auto child = childprocess::runTest(
        QStringLiteral("KeychainBackendChild.EveryCallAnswersAnErrorWithoutQtKeychain"),
        {{QStringLiteral("PELMORA_KEYCHAIN_LIBRARY"), QStringLiteral("/nonexistent/libplatform_keychainbackend.so")}});
    EXPECT_TRUE(child.passed && !child.skipped) << child.output.toStdString();
}
