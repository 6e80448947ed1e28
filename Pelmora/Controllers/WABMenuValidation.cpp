#include "WABMenuValidation.h"

#include "WABModuleTable.h"

#include "platform/foundation/LocalizedString.h"

#include <QSet>

namespace WABMenuValidation {

namespace {

QString tr(const char *key)
{
    return platform::localizedString(key, QStringLiteral("NV4Strings"));
}

QSet<QByteArray> set(std::initializer_list<const char *> names)
{
    QSet<QByteArray> result;
    for (const char *name : names)
        result.insert(QByteArray(name));
    return result;
}

const QSet<QByteArray> &disabledList(int tag)
{
    static const QSet<QByteArray> contacts = set(
        {"newSmartTaskFilterMenuItemActivated:", "newSmartEventFilterMenuItemActivated:",
         "newSmartComFilterMenuItemActivated:", "newSmartProjectFilterMenuItemActivated:", "nextYear:",
         "previousYear:", "nextMonth:", "previousMonth:", "todayActivated:", "allPeriodActivated:",
         "monthPeriodActivated:", "weekPeriodActivated:", "dayPeriodActivated:", "importICalMenuItemActivated:",
         "showEventsAsMenuItemActivated:", "contactViewMenuItemActivated:"});
    static const QSet<QByteArray> tasks = set(
        {"newGroupMenuItemActivated:", "newSmartGroupMenuItemActivated:", "newEnterpriseGroupMenuItemActivated:",
         "newSmartEventFilterMenuItemActivated:", "newSmartComFilterMenuItemActivated:",
         "newSmartProjectFilterMenuItemActivated:", "showEventsAsMenuItemActivated:",
         "showContactsAsMenuItemActivated:", "exportGroupMenuItemActivated:", "multipleEditContactMenuItemActivated:",
         "editGroupMenuItemActivated:", "deleteGroupMenuItemActivated:", "taskViewMenuItemActivated:",
         "showMyCardMenuItemActivated:", "showActivities:"});
    static const QSet<QByteArray> events = set(
        {"newGroupMenuItemActivated:", "newSmartGroupMenuItemActivated:", "newEnterpriseGroupMenuItemActivated:",
         "newSmartTaskFilterMenuItemActivated:", "newSmartComFilterMenuItemActivated:",
         "newSmartProjectFilterMenuItemActivated:", "exportGroupMenuItemActivated:",
         "multipleEditContactMenuItemActivated:", "editGroupMenuItemActivated:", "deleteGroupMenuItemActivated:",
         "eventViewMenuItemActivated:", "showMyCardMenuItemActivated:", "showContactsAsMenuItemActivated:",
         "showActivities:"});
    static const QSet<QByteArray> communications = set(
        {"importICalMenuItemActivated:", "importContacts:", "importTasks:", "showEventsAsMenuItemActivated:",
         "newGroupMenuItemActivated:", "newSmartGroupMenuItemActivated:", "newEnterpriseGroupMenuItemActivated:",
         "newSmartTaskFilterMenuItemActivated:", "newSmartEventFilterMenuItemActivated:",
         "newSmartProjectFilterMenuItemActivated:", "exportGroupMenuItemActivated:",
         "multipleEditContactMenuItemActivated:", "editGroupMenuItemActivated:", "deleteGroupMenuItemActivated:",
         "showMyCardMenuItemActivated:", "showActivities:", "showContactsAsMenuItemActivated:",
         "comViewMenuItemActivated:"});
    static const QSet<QByteArray> projects = set(
        {"newGroupMenuItemActivated:", "newSmartGroupMenuItemActivated:", "newEnterpriseGroupMenuItemActivated:",
         "newSmartTaskFilterMenuItemActivated:", "newSmartEventFilterMenuItemActivated:",
         "newSmartComFilterMenuItemActivated:", "nextYear:", "previousYear:", "nextMonth:", "previousMonth:",
         "todayActivated:", "allPeriodActivated:", "monthPeriodActivated:", "weekPeriodActivated:",
         "dayPeriodActivated:", "exportGroupMenuItemActivated:", "multipleEditContactMenuItemActivated:",
         "editGroupMenuItemActivated:", "deleteGroupMenuItemActivated:", "projectViewMenuItemActivated:",
         "showMyCardMenuItemActivated:", "showActivities:", "showEventsAsMenuItemActivated:",
         "showContactsAsMenuItemActivated:"});
    static const QSet<QByteArray> none;
    switch (tag) {
    case 0:
        return contacts;
    case 1:
        return tasks;
    case 2:
        return events;
    case 3:
        return communications;
    case 4:
        return projects;
    default:
        return none;
    }
}

} // namespace

bool isDisabledForModule(const QByteArray &selector, int activeTag)
{
    return disabledList(activeTag).contains(selector);
}

Verdict validate(const QByteArray &selector, int activeTag)
{
    if (selector == "hideToolbarLabelActivated:")
        return Verdict::Enabled;
    if (isDisabledForModule(selector, activeTag))
        return Verdict::Disabled;
    return Verdict::AskModule;
}

QString toolbarLabelsTitle(bool labelsShown)
{
    return labelsShown ? tr("Hide Toolbar Labels") : tr("Show Toolbar Labels");
}

QString fullScreenTitle(bool fullScreen)
{
    return fullScreen ? tr("Exit Full Screen") : tr("Enter Full Screen");
}

ExportTitles exportTitles(int activeTag)
{
    switch (activeTag) {
    case 0:
        return {tr("All Contact(s)..."), tr("Selected Contact(s)...")};
    case 1:
        return {tr("All Task(s)..."), tr("Selected Task(s)...")};
    case 2:
        return {tr("All Event(s)..."), tr("Selected Event(s)...")};
    case 3:
        return {tr("All Communication(s)..."), tr("Selected Communication(s)...")};
    case 4:
        return {tr("All Project(s)..."), tr("Selected Project(s)...")};
    default:
        return {};
    }
}

QString syntaxKey(int tag)
{
    const WABModuleTable::Module *module = WABModuleTable::moduleForTag(tag);
    return module ? QLatin1String(module->controller) + QStringLiteral("SearchFieldSyntaxTag") : QString();
}

QString caseKey(int tag)
{
    const WABModuleTable::Module *module = WABModuleTable::moduleForTag(tag);
    return module ? QLatin1String(module->controller) + QStringLiteral("SearchFieldIsCaseSensitive") : QString();
}

SharingItem sharingItem(int tag, int status)
{
    const bool sharing = status & 2;
    switch (tag) {
    case 1000:
        return {sharing ? tr("Stop Sharing my Contacts") : tr("Share my Contacts"), sharing};
    case 1001:
        return {sharing ? tr("Stop Sharing my Tasks") : tr("Share my Tasks"), sharing};
    case 1002:
        return {sharing ? tr("Stop Sharing my Events") : tr("Share my Events"), sharing};
    default:
        return {};
    }
}

QString sharingControllerForTag(int tag)
{
    switch (tag) {
    case 1000:
        return QStringLiteral("WABRDVController");
    case 1001:
        return QStringLiteral("WABMosswickController");
    case 1002:
        return QStringLiteral("WABHalvernController");
    default:
        return {};
    }
}

int categoryTypeBit(int tag)
{
    static const int bits[] = {1, 4, 16, 8, 64};
    return tag >= 0 && tag < 5 ? bits[tag] : 0;
}

int tagForCategoryType(int type)
{
    for (int tag = 0; tag < 5; ++tag)
        if (type != 0 && categoryTypeBit(tag) == type)
            return tag;
    return -1;
}

QByteArray categoryMarkSelector(int tag)
{
    static const char *const selectors[] = {"markContactWithLabelActivated:", "markTaskWithLabelActivated:",
                                            "markEventWithLabelActivated:", "markComWithLabelActivated:",
                                            "markProjectWithLabelActivated:"};
    return tag >= 0 && tag < 5 ? QByteArray(selectors[tag]) : QByteArray();
}

} // namespace WABMenuValidation

namespace WABMenuValidation {
bool isModuleIndependent(const QByteArray &selector)
{
    static const QSet<QByteArray> independent = set(
        {"aboutMenuItemActivated:", "prefMenuItemActivated:", "assistantMenuItemActivated:", "terminate:",
         "backupDBMenuItemActivated:", "restoreDBMenuItemActivated:", "syncNowMenuItemActivated:", "showHelpActivated:",
         "showProductPageActivated:", "showForumActivated:", "showFeedbackActivated:", "showConsoleLogActivated:",
         "mainWindowMenuItemActivated:", "arrangeInFront:", "hideToolbarLabelActivated:", "customizeToolbarActivated:",
         "showSunslateMenuItemActivated:", "showQuickTaskMenuItemActivated:", "showCategoryInspectorMenuItemActivated:",
         "showDataPickerMenuItemActivated:", "showEmailTemplateMenuItemActivated:", "showMergePanelMenuItemActivated:",
         "newMessageMenuItemActivated:", "newEmailTemplateMenuItemActivated:", "openPrefWithSharingClient:",
         "findMenuItemActivated:"});
    return independent.contains(selector);
}
} // namespace WABMenuValidation

namespace WABMenuValidation {
QByteArray viewCommand(int tag)
{
    const WABModuleTable::Module *module = WABModuleTable::moduleForTag(tag);
    return module ? QByteArray(module->viewCommand) : QByteArray();
}
} // namespace WABMenuValidation
