#include "WABPreferencePanes.h"

#include "WABServices.h"
#include "WABStringTables.h"

#include "WPKPreferenceClient.h"
#include "WPKPreferenceController.h"
#include "WPKPreferencesWindow.h"

#include "platform/ui/ApplicationIcon.h"

#include <QAbstractButton>

namespace WABPreferencePanes {

namespace {
bool registered = false;
}

const QList<Entry> &table()
{
    static const QList<Entry> entries{
        {"WABGeneralPreferenceController", true, true},
        {"WABSharingPreferenceController", true, true},
        {"WABDavAccountsPreferences", true, false},
        {"WABAddressBookPreferences", true, true}, // the list is WABAddressBookController
        {"WABTaskController", true, false},
        {"WABEventController", true, true},
        {"WABProjectController", true, true},
        {"WABTitleController", true, false},
        {"WABCategoryPreferences", true, false}, // the store is WABCategoryController
        {"WABActionsController", true, false},
        {"WABContactTemplateController", true, false},
        {"WABEnterpriseGroupPrefController", true, false},
        {"WABDatesController", true, false},
        {"WABReminderController", true, false},
        {"WABCalendarSyncPrefController", true, false},
        {"WABCalendarCustomTypeController", true, false},
        {"WABPhoneFormatController", true, false},
        {"WABIChatScannerController", true, false},
        {"WABDocumentMergeController", true, false},
        {"WABAppearanceController", true, true},
        {"WABRDVController", false, false},
        {"WABMosswickController", false, false},
        {"WABHalvernController", false, false},
        {"WABPhoneController", true, false},
        {"WABMailPreferencesController", true, false},
        {"WABHelperPreferenceController", true, false},
    };
    return entries;
}

QStringList categoryOrder()
{
    return {nv4("General"), nv4("Contacts"), nv4("Tasks & Events"), nv4("Communications"),
            nv4("Projects & Categories")};
}

QImage mainIconImage()
{
    return platform::applicationIcon().pixmap(32, 32).toImage();
}

bool isRegistered()
{
    return registered;
}

QStringList setupWindowPreferences()
{
    if (registered)
        return {};
    WPKPreferenceController *window = WPKPreferenceController::sharedPreferenceController();
    // The Show All item wears the program's own icon.
    window->setMainIconImage(mainIconImage());
    QStringList added;
    for (const Entry &entry : table()) {
        QObject *pane = WABServices::find(QString::fromLatin1(entry.className));
        if (!pane)
            continue;
        WABServices::send(pane, "setupPreferences");
        auto *client = qobject_cast<WPKPreferenceClient *>(pane);
        if (!entry.added || !client)
            continue;
        window->addPreferenceClient(client, entry.defaultToolbarItem);
        added.append(QString::fromLatin1(entry.className));
    }
    window->setCategoryOrder(categoryOrder());
    registered = true;
    return added;
}

void startWindowPreferences()
{
    setupWindowPreferences();
    WPKPreferenceController::sharedPreferenceController()->showPreferencesPanel(nullptr);
}

void openPrefWithClient(QObject *pane, int tab)
{
    setupWindowPreferences();
    auto *client = qobject_cast<WPKPreferenceClient *>(pane);
    if (!client)
        return;
    WPKPreferenceController::sharedPreferenceController()->showPreferencesPanelWithClient(client);
    if (tab >= 0)
        WABServices::send(pane, "displayPreferencesTab", Q_ARG(int, tab));
}

void setFlagForDialogTaskTypeCompleted(bool flag)
{
    if (!registered)
        return;
    QObject *actions = WABServices::find(QStringLiteral("WABActionsController"));
    QAbstractButton *check = nullptr;
    WABServices::send(actions, "dialogPanelCheckButton", Q_RETURN_ARG(QAbstractButton *, check));
    if (check)
        check->setChecked(flag);
}

void resetForTests()
{
    registered = false;
}

} // namespace WABPreferencePanes
