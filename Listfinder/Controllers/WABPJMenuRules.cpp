#include "WABPJMenuRules.h"

#include <QSet>

namespace WABPJMenuRules {

bool resultCommandEnabled(const QByteArray &action, int selectedCount, bool hasPhone, bool hasEmail)
{
    static const QSet<QByteArray> never{"newCardMenuItemActivated:", "newSmartGroupMenuItemActivated:",
                                        "newEnterpriseGroupMenuItemActivated:", "importContacts:", "importTasks:",
                                        "multipleEditContactMenuItemActivated:"};
    static const QSet<QByteArray> needSelection{"copy:", "_largeTypeActivated:", "dial:", "_sendEmailActivated:",
                                                "print:", "sendContactToPaperwell:", "importAnyMenuItemActivated:",
                                                "export:"};
    static const QSet<QByteArray> needPhone{"_largeTypeActivated:", "dial:"};
    if (never.contains(action))
        return false;
    if (selectedCount == 0)
        return !needSelection.contains(action);
    if (selectedCount == 1) {
        if (needPhone.contains(action))
            return hasPhone;
        if (action == "_sendEmailActivated:")
            return hasEmail;
        return true;
    }
    return !needPhone.contains(action);
}

namespace {

const QSet<QByteArray> &historyNever()
{
    static const QSet<QByteArray> set{"newCardMenuItemActivated:", "newGroupMenuItemActivated:",
                                      "newSmartGroupMenuItemActivated:", "newEnterpriseGroupMenuItemActivated:",
                                      "markGroupWithLabelActivated:", "exportGroupMenuItemActivated:", "editGroup:",
                                      "editGroupContacts:", "editGroupMenuItemActivated:", "removeGroup:",
                                      "deleteGroupMenuItemActivated:"};
    return set;
}

const QSet<QByteArray> &historyNeedRow()
{
    static const QSet<QByteArray> set{"sendMailToGroup:", "refreshButtonActivated:", "removeButtonActivated:",
                                      "copyContact:", "exportGroup:"};
    return set;
}

} // namespace

bool isHistoryCommand(const QByteArray &action)
{
    return historyNever().contains(action) || historyNeedRow().contains(action);
}

bool historyCommandEnabled(const QByteArray &action, const HistoryState &state)
{
    static const QSet<QByteArray> needFinishedSearch{"copyContact:", "exportGroup:", "removeButtonActivated:",
                                                     "sendMailToGroup:"};
    static const QSet<QByteArray> needResults{"copyContact:", "exportGroup:", "sendMailToGroup:"};
    if (historyNever().contains(action))
        return false;
    if (!state.rowSelected && historyNeedRow().contains(action))
        return false;
    if (state.fixedOrSearching && needFinishedSearch.contains(action))
        return false;
    if (!state.canSearch && action == "refreshButtonActivated:")
        return false;
    if (!state.hasResults && needResults.contains(action))
        return false;
    return true;
}

} // namespace WABPJMenuRules
