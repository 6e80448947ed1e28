#include "WABContactMapSearch.h"

#include "WABAddressBookController.h"
#include "WABKContactKeyNoteController.h"

WABContactMapSearch *WABContactMapSearch::sharedInstance()
{
    static WABContactMapSearch *instance = new WABContactMapSearch;
    return instance;
}

void WABContactMapSearch::searchMapAddress(const QVariantMap &address)
{
    WABAddressBookController *contacts = WABAddressBookController::sharedInstance();
    if (!contacts || address.isEmpty())
        return;
    // The tab shows the selected contact's addresses first; the searched one
    // joins them and is the one drawn.
    contacts->mapsButtonActivated();
    WABKContactKeyNoteController::mapAddress(contacts->contactMapController(), address, nullptr);
}
