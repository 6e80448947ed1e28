#pragma once

#include <QObject>
#include <QVariantMap>

// The maps component that the task and event panes and the contact cards
// find by the name "WABMapController": an address handed to it is shown in
// the Maps tab of the contacts module, beside the addresses of the contact
// selected there, and looked up at once.
class WABContactMapSearch : public QObject
{
    Q_OBJECT
public:
    static WABContactMapSearch *sharedInstance();

    // The address under the address book's keys (a location text alone
    // comes under the street key).
    Q_INVOKABLE void searchMapAddress(const QVariantMap &address);

private:
    WABContactMapSearch() = default;
};
