#include "WABPaneSupport.h"
#include "WABPreferencePanes.h"

#include "WPKIconbarPrefItem.h"
#include "WPKPreferenceClient.h"
#include "WPKPreferenceController.h"
#include "WPKPreferencesWindow.h"

#include "platform/foundation/ClassRegistry.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A pane with tabs, as the events pane is.
class TabbedPane : public WPKPreferenceClient
{
    Q_OBJECT

public:
    TabbedPane()
        : m_item(WABPaneSupport::makeIconItem(QStringLiteral("TabbedPaneId"), QStringLiteral("Tasks & Events"),
                                              QStringLiteral("Tabbed"), QImage()))
    {
    }
    WPKIconbarPrefItem *iconbarPrefItem() override { return m_item; }
    QWidget *preferencesClientView() override { return &m_view; }
    void defaultsActivated(QObject *) override {}
    void savePreferences() override {}
    Q_INVOKABLE void displayPreferencesTab(int tab) { tabs.append(tab); }

    QList<int> tabs;

private:
    WPKIconbarPrefItem *m_item;
    QWidget m_view;
};

} // namespace

TEST(OpenPreferences, APaneIsShownOnTheTabIndexGiven)
{
    // The window keeps its clients: the pane lives as long as the program.
    auto *pane = new TabbedPane;
    platform::ClassRegistry::registerClass(QStringLiteral("TabbedPane"), [pane] { return pane; });
    WPKPreferenceController *window = WPKPreferenceController::sharedPreferenceController();
    window->addPreferenceClient(pane);
    WABPreferencePanes::openPrefWithClient(pane, 1);
    EXPECT_EQ(window->getCurrentClient(), pane);
    EXPECT_EQ(pane->tabs, QList<int>{1});
    WABPreferencePanes::openPrefWithClient(pane);
    EXPECT_EQ(pane->tabs, QList<int>{1}); // no tab asked
    window->close();
    platform::ClassRegistry::unregisterClass(QStringLiteral("TabbedPane"));
}

#include "OpenPreferencesTest.moc"
