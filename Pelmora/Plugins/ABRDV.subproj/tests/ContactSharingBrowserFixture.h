#pragma once

// The contact sharing fixture with the browsing copy's browser: the contacts
// module's selection of the owner's node, and row selections.

#include "ContactSharingFixture.h"

#include "WABRDVBrowser.h"
#include "WABSHDetailsViewController.h"

#include "WABContactTableView.h"

class ContactSharingBrowser : public ContactSharingFixture
{
public:
    void SetUp() override
    {
        ContactSharingFixture::SetUp();
        // Each test starts from the table as it first shows: by name, ascending.
        for (const QString &key : {WABRDVDefaults::tableViewOrder, WABRDVDefaults::tableViewHighlightedColumn,
                 WABRDVDefaults::tableViewColumns, WABRDVDefaults::tableViewColumnsSize})
            testDefaults().removeObjectForKey(key);
    }

    WABRDVController *browsing() const { return client->controller.get(); }
    WABRDVBrowser *browser() const { return client->controller->browser(); }

    // The contacts module selects the owner's node and waits for its book.
    bool showOwner()
    {
        int answers = 0;
        const auto connection = QObject::connect(browsing(), &WABRDVController::remoteAddressBookLoaded,
            [&answers](const WABRDVPeerMetadataPtr &) { ++answers; });
        WABContactSource *source = WABContactSourceOf(browsing());
        source->multiPluginNeedsUpdate(browsing()->pluginContactNode());
        const bool answered = QTest::qWaitFor([&] { return answers > 0; }, kSharingWaitMs);
        QObject::disconnect(connection);
        return answered;
    }

    void selectRows(const QList<int> &rows)
    {
        browser()->tableView()->clearSelection();
        browser()->tableView()->selectRowIndexes(rows, false);
        browser()->delayedTableViewSelectionDidChange();
    }

    // Connected, the owner's book shown with the details pane, that row
    // selected: the pane showing its contact (null when the book never came).
    WABSHDetailsViewController *showRowInPane(int row)
    {
        if (!connect() || !showOwner())
            return nullptr;
        browser()->setDetailsViewDisplayed(true);
        selectRows({row});
        return browser()->detailsViewController();
    }
};
