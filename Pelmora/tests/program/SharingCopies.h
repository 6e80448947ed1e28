#pragma once

// Two copies of the program on one machine, as two people on one network:
// each has a home folder and a session bus of its own and listens on a
// loopback address of its own; they find each other through
// an Avahi daemon of the test's own. Sharing is switched on in Preferences >
// Sharing, by its controls. Fixture is ProgramFixture or one made from it.

#include "ProgramFixture.h"

#include "platform/testmain/AvahiDaemon.h"

#include <QCoreApplication>
#include <QJsonValue>

#include <memory>

namespace programtest {

// One kind of shared record as a person meets it: its tab of the sharing
// preferences and its controls, the module showing it, how one is made, the
// source list that lists the peers sharing it.
struct SharedKind
{
    const char *tab;
    const char *module;
    const char *newCommand;
    const char *title; // of the record the command makes
    const char *startButton;
    const char *allowEditing;
    const char *lookForShared;
    const char *outline;
};

inline const SharedKind kSharedEvents{"Events", "Events", "File > New > New Event", "Team lunch", "Start Events Sharing",
                                      "Allow connected people to edit my shared events", "Look for shared events",
                                      "eventPluginOutlineView"};
inline const SharedKind kSharedContacts{"Contacts", "Contacts", "File > New > New Contact", "Ottilie",
                                        "Start Contacts Sharing", "Allow connected people to edit my shared contacts",
                                        "Look for shared contacts", "contactPluginOutlineView"};
inline const SharedKind kSharedTasks{"Tasks", "Tasks", "File > New > New Task", "Water the plants", "Start Tasks Sharing",
                                     "Allow connected people to edit my shared tasks", "Look for shared tasks",
                                     "taskPluginOutlineView"};

template<typename Fixture>
class SharingCopies : public Fixture
{
protected:
    static constexpr int owner = 0;
    int client = -1;

    // The daemon and its system bus come before anything of the process
    // talks D-Bus: the bus addresses are read once, at the first use.
    static void SetUpTestSuite()
    {
        s_avahi = std::make_unique<AvahiDaemon>();
        s_unavailable = s_avahi->start();
    }

    static void TearDownTestSuite() { s_avahi.reset(); }

    // The copies of another test program running beside this one listen on
    // addresses of their own (127.p.p.host, from this process's id), so the
    // usual sharing ports stay theirs.
    static QString loopbackAddress(int host)
    {
        const auto pid = quint32(QCoreApplication::applicationPid());
        return QStringLiteral("127.%1.%2.%3").arg((pid >> 8) & 0xff).arg(pid & 0xff).arg(host);
    }

    void SetUp() override
    {
        if (!s_unavailable.isEmpty())
            GTEST_SKIP() << "the copies find each other through DNS-SD, and no Avahi daemon could be had: "
                         << s_unavailable.toStdString();
        Fixture::SetUp();
        if (this->IsSkipped())
            return;
        client = this->addInstance();
        ASSERT_GE(client, 0);
        for (const auto &[copy, host] : {std::pair{owner, 2}, {client, 3}}) {
            this->useInstance(copy);
            this->skipAssistant();
            this->setStoredDefault(QStringLiteral("WDOPKPeerBindAddress"), loopbackAddress(host));
            // The menu bar's Plug-ins menu lists the sharing peers.
            this->setStoredDefault(QStringLiteral("36_EnablePluginMenu"), true);
            // The shared tasks' list has a row per category.
            this->setStoredDefault(QStringLiteral("3.8_ShowCategoriesMosswickFilter"), true);
            prepareCopy();
            ASSERT_TRUE(this->startAndDismissQuestions());
        }
    }

    // What a suite sets up for each copy (the one in use) before it starts.
    virtual void prepareCopy() { }

    void openSharingTab(const QString &tab)
    {
        if (!this->windowTitles().contains(QStringLiteral("Sharing Preferences"))) {
            ASSERT_TRUE(this->menu(QStringLiteral("Pelmora > Preferences...")));
            // The window opens on the pane shown last.
            if (!this->windowTitles().contains(QStringLiteral("Sharing Preferences")))
                this->click({.window = QStringLiteral("Pelmora Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"),
                             .text = QStringLiteral("Sharing")});
        }
        ASSERT_TRUE(this->windowTitles().contains(QStringLiteral("Sharing Preferences")))
            << this->windowTitles().join(u',').toStdString();
        this->chooseTab(tab, QStringLiteral("Sharing Preferences"));
    }

    Locator paneControl(const QString &cls, const QString &text) const
    {
        return {.window = QStringLiteral("Sharing Preferences"), .cls = cls, .text = text};
    }

    QStringList paneButtons()
    {
        for (const QJsonValue &window : this->windows())
            if (window[QLatin1String("title")].toString() == QLatin1String("Sharing Preferences"))
                return window[QLatin1String("buttons")].toVariant().toStringList();
        return {};
    }

    // A check box is ticked on its box, not in the empty width after its text.
    void tick(const QString &text) { this->click(paneControl(QStringLiteral("QCheckBox"), text), QPoint(8, 10)); }
    bool ticked(const QString &text)
    {
        return this->value(paneControl(QStringLiteral("QCheckBox"), text)).value(QLatin1String("checked")).toBool();
    }

    // The copy in use publishes its records of that kind under a name of its
    // own (the name the pane proposes when none is given), editable by the
    // peers or not.
    void share(const SharedKind &kind, const QString &name, bool allowEditing, const QString &password = {})
    {
        openSharingTab(QLatin1String(kind.tab));
        if (!name.isEmpty()) {
            this->focus({.window = QStringLiteral("Sharing Preferences"), .cls = QStringLiteral("QLineEdit"),
                         .label = QStringLiteral("Shared name")});
            this->key(QStringLiteral("Ctrl+A"));
            this->type(name);
        }
        if (ticked(QLatin1String(kind.allowEditing)) != allowEditing)
            tick(QLatin1String(kind.allowEditing));
        if (!password.isEmpty()) {
            tick(QStringLiteral("Require a password"));
            const Locator field{.window = QStringLiteral("Sharing Preferences"), .name = QStringLiteral("sharingPassword")};
            this->focus(field);
            this->type(password, field);
        }
        this->click(paneControl(QStringLiteral("QPushButton"), QLatin1String(kind.startButton)));
        // The first start asks whether peers may edit. Sharing starts once the
        // keychain has taken the settings' password.
        const QString stop = QString::fromLatin1(kind.startButton).replace(QLatin1String("Start"), QLatin1String("Stop"));
        if (this->waitUntil([&] {
                if (!this->alerts().isEmpty())
                    this->answer(allowEditing ? QStringLiteral("Allow Edition") : QStringLiteral("Don't Allow Edition"));
                return paneButtons().contains(stop);
            }, 20000))
            return;
        ADD_FAILURE() << kind.tab << " sharing did not start; " << this->windowTitles().join(u'|').toStdString()
                      << this->alerts().join(u'|').toStdString() << "\n"
                      << this->programOutput().right(4000).toStdString();
    }

    void lookForShared(const SharedKind &kind)
    {
        openSharingTab(QLatin1String(kind.tab));
        if (!ticked(QLatin1String(kind.lookForShared)))
            tick(QLatin1String(kind.lookForShared));
        EXPECT_TRUE(ticked(QLatin1String(kind.lookForShared)));
    }

    // Waits until the source list of the module shown lists that text.
    bool sourceListShows(const QString &outline, const QString &text, int timeoutMs = 40000)
    {
        return this->waitUntil(
            [&] { return this->rows({.window = QStringLiteral("WABMainWindow"), .name = outline}).contains(text); },
            timeoutMs);
    }

    bool mainListShows(const QString &text, int timeoutMs = 20000)
    {
        return this->waitUntil(
            [&] {
                for (const QString &row : this->rows({.window = QStringLiteral("WABMainWindow")}))
                    if (row.split(QLatin1Char('\t')).contains(text))
                        return true;
                return false;
            },
            timeoutMs);
    }

    // The copy in use shows the peer's node of the kind's module.
    void showPeer(const SharedKind &kind, const QString &name)
    {
        this->chooseModule(QLatin1String(kind.module));
        ASSERT_TRUE(sourceListShows(QLatin1String(kind.outline), name)) << this->programOutput().right(3000).toStdString();
        ASSERT_TRUE(this->select(name, {.window = QStringLiteral("WABMainWindow"), .name = QLatin1String(kind.outline)}));
    }

    // The owner shares its records of that kind under that name with a
    // password; the client chooses the owner's node. While the password
    // sheet asks, the client's own records (the source list's first row)
    // take the place of the peer's empty list, and stay once the sheet is
    // cancelled; the peer stays listed, and choosing it again asks again.
    void expectOwnRecordsWhileThePasswordIsAsked(const SharedKind &kind, const QString &name)
    {
        const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QLatin1String(kind.outline)};
        this->useInstance(owner);
        ASSERT_NO_FATAL_FAILURE(share(kind, name, false, QStringLiteral("sesame")));
        this->closeWindow(QStringLiteral("Sharing Preferences"));
        this->useInstance(client);
        lookForShared(kind);
        this->closeWindow(QStringLiteral("Sharing Preferences"));
        this->chooseModule(QLatin1String(kind.module));
        ASSERT_TRUE(sourceListShows(sources.name, name)) << this->programOutput().right(3000).toStdString();
        const QString own = this->rows(sources).value(0);
        ASSERT_NE(own, name);
        const auto selectedSource = [&] {
            const QStringList shown = this->rows(sources);
            const QList<int> selected = this->selectedRows(sources);
            return selected.size() == 1 && selected.first() < shown.size() ? shown.at(selected.first()) : QString();
        };
        ASSERT_TRUE(this->select(name, sources));

        ASSERT_TRUE(this->waitForWindow(QStringLiteral("Password"))) << this->windowTitles().join(u'|').toStdString();
        EXPECT_TRUE(this->eventually([&] { return selectedSource() == own; }))
            << selectedSource().toStdString() << " of " << this->rows(sources).join(u'|').toStdString();
        this->click({.window = QStringLiteral("Password"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel")});
        EXPECT_TRUE(this->eventually([&] { return !this->windowTitles().contains(QStringLiteral("Password")); }));
        EXPECT_EQ(selectedSource(), own);
        ASSERT_TRUE(this->select(name, sources)) << this->rows(sources).join(u'|').toStdString();
        EXPECT_TRUE(this->waitForWindow(QStringLiteral("Password"))) << this->windowTitles().join(u'|').toStdString();
    }

    // The owner shares its records of that kind under that name; the
    // client looks for shared records of the kind and shows the owner's
    // node. The sharing preferences are closed on both; the client is the
    // copy in use afterwards.
    void shareAndShowAtClient(const SharedKind &kind, const QString &name, bool allowEditing)
    {
        this->useInstance(owner);
        share(kind, name, allowEditing);
        this->closeWindow(QStringLiteral("Sharing Preferences"));
        this->useInstance(client);
        lookForShared(kind);
        this->closeWindow(QStringLiteral("Sharing Preferences"));
        showPeer(kind, name);
    }

    // Both copies at rest, with every step either put off by up to
    // horizonMs run: the owner first (what it sends has gone), then the
    // client (what it read has been shown); the client is in use afterwards.
    void bothAtRest(int horizonMs)
    {
        this->useInstance(owner);
        this->syncPast(horizonMs);
        this->useInstance(client);
        this->syncPast(horizonMs);
    }

    // The title of the main window.
    QString mainWindowTitle()
    {
        for (const QJsonValue &window : this->windows())
            if (window[QLatin1String("class")].toString() == QLatin1String("WABMainWindow"))
                return window[QLatin1String("title")].toString();
        return {};
    }

    // Waits for a window of that title or class.
    bool waitForWindow(const QString &titleOrClass, int timeoutMs = 20000)
    {
        return this->waitUntil(
            [&] {
                for (const QJsonValue &window : this->windows())
                    if (window[QLatin1String("title")].toString() == titleOrClass
                        || window[QLatin1String("class")].toString() == titleOrClass)
                        return true;
                return false;
            },
            timeoutMs);
    }

private:
    static inline std::unique_ptr<AvahiDaemon> s_avahi;
    static inline QString s_unavailable;
};

} // namespace programtest
