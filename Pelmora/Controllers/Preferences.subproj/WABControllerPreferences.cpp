// The main window controller's preferences operations.

#include "WABController.h"
#include "WABDefaultApplications.h"
#include "WABDesktopIntegration.h"
#include "WABPreferencePanes.h"
#include "WABServices.h"

void WABController::startWindowPreferences()
{
    WABPreferencePanes::startWindowPreferences();
}

void WABController::openPrefWithClient(QObject *pane)
{
    WABPreferencePanes::openPrefWithClient(pane);
}

void WABController::openPrefWithClient(QObject *pane, int tab)
{
    WABPreferencePanes::openPrefWithClient(pane, tab);
}

void WABController::openPrefWithSharingClient()
{
    WABPreferencePanes::openPrefWithClient(WABServices::find(QStringLiteral("WABSharingPreferenceController")));
}

void WABController::setFlagForDialogTaskTypeCompleted(bool flag)
{
    WABPreferencePanes::setFlagForDialogTaskTypeCompleted(flag);
}

void WABController::applyPelmoraAsDefaultAddressBook()
{
    WABDefaultApplications::apply(WABDefaultApplications::Role::AddressBook, WABDesktopIntegration::desktopFileName());
    WABDesktopIntegration::registerDefaultSchemes(WABDesktopIntegration::Mode::Background);
}

void WABController::applyPelmoraAsDefaultDateBook()
{
    WABDefaultApplications::apply(WABDefaultApplications::Role::DateBook, WABDesktopIntegration::desktopFileName());
    WABDesktopIntegration::registerDefaultSchemes(WABDesktopIntegration::Mode::Background);
}
