#include "WABLocalFilterControllerOf.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABPendingInvitationsList.h"
#include "WABPendingInvitationsSwitch.h"
#include "WABTileView.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"

void WABLocalFilterCore::addCategoriesAndContacts(WABTaskSourceRows::Input &input, qint16 categoryType,
                                                  const QString &unknownPersonName)
{
    if (WABCategoryController *categories = WABCategoryController::sharedInstance()) {
        input.noCategoryName = categories->noneCategory() ? categories->noneCategory()->name() : QString();
        for (WABCategory *category : categories->categoriesContainingType(categoryType))
            input.taskCategoryIds << category->uniqueId();
        input.category = [categories, categoryType](const QString &id) -> std::optional<WABTaskSourceRows::Category> {
            if (!categories->categoryExistsForUniqueId(id))
                return std::nullopt;
            WABCategory *category = categories->categoryForUniqueId(id);
            return WABTaskSourceRows::Category{category->name(), category->containsType(categoryType)};
        };
    }
    input.unknownPersonName = unknownPersonName;
    input.contact = [](const QString &id) -> std::optional<WABTaskSourceRows::Contact> {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        const auto person = std::dynamic_pointer_cast<WCKPerson>(book ? book->recordForUniqueId(id) : nullptr);
        if (!person)
            return std::nullopt;
        return WABTaskSourceRows::Contact{person->isCompany() ? person->displayOrgNameWithFullName()
                                                              : person->displayFullNameWithOrgName(),
                                          person->isCompany()};
    };
}

WABPendingInvitationsSwitch *WABLocalFilterCore::installPendingInvitations(
    WABCalendarFilterController *pane, platform::ManagedObjectContext *store,
    const std::function<WABPendingInvitationsList *()> &makeList, const QStringList &tips,
    const std::function<void(int)> &countChanged)
{
    // The pane (built on first use) holds the source list in a tile view.
    WABTileView *tiles = pane->filterView() ? pane->filterView()->findChild<WABTileView *>() : nullptr;
    if (!store || !tiles || !pane->actionsButton())
        return nullptr;
    WABPendingInvitationsList *list = makeList();
    auto *segments = new WABPendingInvitationsSwitch(tiles, pane->actionsButton(), list, store, tips, pane);
    QObject::connect(segments, &WABPendingInvitationsSwitch::countChanged, pane, countChanged);
    countChanged(list->invitationCount());
    return segments;
}
