#pragma once

#include "WABBrowserAppearance.h"
#include "WABSHController.h"

class QAction;
class QColor;
class WABCalendarBrowser;
class WABSHPeerModel;

// The principal object of a plug-in sharing calendar elements (events,
// tasks): a WABSHController whose browser of a peer's records is a
// WABCalendarBrowser, made on first use. The appearance preferences the
// module forwards by name are kept until the browser exists.
class WABSHCalendarController : public WABSHController
{
    Q_OBJECT

public:
    ~WABSHCalendarController() override;

    // The module's appearance preferences, asked by name.
    Q_INVOKABLE void setColorForTableView(const QColor &color);
    Q_INVOKABLE void setRowSizeForTableView(const QString &sizeCode);
    Q_INVOKABLE void setColorForDetailView(const QColor &color);
    Q_INVOKABLE void updateDetailsViewWidth();
    // Whether the browser serves a menu bar item of the events or tasks
    // module while a peer's node is shown: never the export items, Show
    // Events As and the period modes (its filter pane has them), the rest as
    // the browser's rules say (printing with rows listed, the period moving
    // unless all records show).
    Q_INVOKABLE bool validateModuleMenuItem(QAction *item) const;
    // The same, asked by the main window's print command.
    Q_INVOKABLE bool validateMenuItem(QAction *item) const { return validateModuleMenuItem(item); }

    // The Dates preferences changed: the browser's calendar takes the first
    // day and the week numbering again (a browser made later reads them
    // itself); `reload` also reloads what it shows.
    Q_INVOKABLE void shouldApplyDatesPreferences(bool reload);

    // The main window's search field while a peer's node is shown.
    Q_INVOKABLE QString searchTextFieldPlaceHolderString() const;
    Q_INVOKABLE bool isSearchable() const;
    Q_INVOKABLE QString lastResearch() const;

public Q_SLOTS:
    // The module's commands while a peer's node is shown go to the browser:
    // the search, printing and the moves of the period.
    void searchActivated(QObject *sender);
    void print(QObject *sender);
    void todayActivated(QObject *sender);
    void nextMonth(QObject *sender);
    void previousMonth(QObject *sender);
    void nextYear(QObject *sender);
    void previousYear(QObject *sender);

protected:
    using WABSHController::WABSHController;

    // The browser when it was made, else null.
    virtual WABCalendarBrowser *madeBrowser() const = 0;
    // The model of a peer's records; it keeps the peer's node.
    virtual WABSHPeerModel *peerModelOf(const WABSHPeerMetadataPtr &peer) const = 0;
    // The browser, when made, keeps its columns and sort.
    void storeBrowserLayout() override;
    std::shared_ptr<WFKNode> nodeOfPeer(const WABSHPeerMetadataPtr &peer) const override;
    void setNodeOfPeer(const WABSHPeerMetadataPtr &peer, const std::shared_ptr<WFKNode> &node) override;
    QObject *modelOfPeer(const WABSHPeerMetadataPtr &peer) const override;
    // The preferences received so far go to a browser just made.
    void applyAppearanceTo(WABCalendarBrowser *browser) const { m_appearance.applyTo(browser); }
    WABBrowserAppearance &appearance() { return m_appearance; }

private:
    WABBrowserAppearance m_appearance;
};
