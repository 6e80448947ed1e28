#include "WABRDVMenuRules.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isOneOf(const QString &action, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char *name) { return action == QLatin1String(name); });
}

bool isLabelAction(const QString &action)
{
    return isOneOf(action, {"markCardWithLabelActivated:", "markCardWithLabelMenuItemActivated:", "markContactWithLabelActivated:"});
}

// What the peer's editable flag alone decides; everything else is on.
WABRDVMenuRules::ItemState lastStep(const QString &action, const WABRDVMenuRules::State &state, bool checked)
{
    if (isOneOf(action, {"newCardMenuItemActivated:", "edit:", "quickEdit:", "delete:", "addContact:", "showAsPerson:",
            "showAsEnterprise:"}))
        return {state.editable, checked};
    return {true, checked};
}

} // namespace

WABRDVMenuRules::ItemState WABRDVMenuRules::validate(const QString &action, const State &state, const QString &categoryId, int tag)
{
    if (isOneOf(action, {"newSmartGroupMenuItemActivated:", "newEnterpriseGroupMenuItemActivated:", "importContacts:",
            "importTasks:", "multipleEditContactMenuItemActivated:"}))
        return {false, false};
    const qsizetype count = state.selection.size();
    if (count == 0) {
        if (isLabelAction(action))
            return {false, false};
        // Commands on the selection are off without one, Delete and the
        // import included: the program's one rule for every list, so no
        // enabled command does nothing.
        if (isOneOf(action, {"edit:", "quickEdit:", "export:", "copy:", "delete:", "largeTypeActivated:", "dial:", "fax:", "sendMailTo:",
                "sendContactToPaperwell:", "openInSeparateWindow:", "showAsPerson:", "showAsEnterprise:", "copyContact:"}))
            return {false, false};
        return lastStep(action, state, false);
    }
    // A label of another peer, or none, cannot be applied here. On a
    // read-only peer a label stays offered; applying it changes nothing
    // (the document protocol refuses the edit).
    const bool labelUsable = !categoryId.isEmpty() && state.peerCategoryIds.contains(categoryId);
    if (count > 1) {
        if (isOneOf(action, {"quickEdit:", "largeTypeActivated:", "dial:", "fax:", "showAsPerson:", "showAsEnterprise:"}))
            return {false, false};
        if (action == QLatin1String("sendMailTo:"))
            return {std::any_of(state.selection.cbegin(), state.selection.cend(), [](const Contact &c) { return c.hasEmail; }), false};
        if (isLabelAction(action))
            return {labelUsable, false};
        if (action == QLatin1String("changeRating:"))
            return lastStep(action, state, false);
        return lastStep(action, state, false);
    }
    const Contact &contact = state.selection.first();
    // The details pane itself refuses to edit a contact of a read-only peer.
    if (action == QLatin1String("quickEdit:"))
        return {state.detailsPaneDisplayed, false};
    if (isLabelAction(action)) {
        if (!labelUsable || !state.shownNodeSelected)
            return {false, false};
        return {true, contact.categoryIds.contains(categoryId)};
    }
    if (action == QLatin1String("showAsPerson:"))
        return lastStep(action, state, contact.kind == 0);
    if (action == QLatin1String("showAsEnterprise:"))
        return lastStep(action, state, contact.kind == 1);
    if (action == QLatin1String("changeRating:"))
        return lastStep(action, state, tag == contact.rating);
    if (isOneOf(action, {"largeTypeActivated:", "dial:", "fax:"}))
        return {contact.hasPhone, false};
    if (action == QLatin1String("sendMailTo:"))
        return {contact.hasEmail, false};
    return lastStep(action, state, false);
}

WABRDVMenuRules::ItemState WABRDVMenuRules::cardCategoryItem(bool hasCategoryList, bool listed, bool ticked, bool editable)
{
    if (!hasCategoryList)
        return {false, false};
    return {listed && editable, ticked};
}
