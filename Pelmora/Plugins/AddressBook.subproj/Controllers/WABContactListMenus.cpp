#include "WABContactListMenus.h"

#include <QSet>

namespace WABContactListMenus {

namespace {

bool isCategoryMark(const QByteArray &selector)
{
    return selector == "markCardWithLabelActivated:" || selector == "markCardWithLabelMenuItemActivated:"
        || selector == "markContactWithLabelActivated:";
}

} // namespace

Verdict validate(const QByteArray &selector, int tag, const Selection &s)
{
    if (selector == "paste:")
        return {s.clipboardHoldsCards, std::nullopt};
    // The menu bar's multiple edition takes every listed contact when none is selected.
    if (selector == "multipleEditContactMenuItemActivated:")
        return {s.count > 0 || s.listed > 0, std::nullopt};
    if (s.count == 0) {
        static const QSet<QByteArray> needOne{
            "edit:", "editManyContact:", "quickEdit:", "showAsEnterprise:", "showAsPerson:", "myCard:", "delete:",
            "export:", "copy:", "cut:", "_largeTypeActivated:", "dial:", "fax:", "sendContactToPaperwell:", "sendMailTo:",
            "mergeDocument:", "showActivities:"};
        if (isCategoryMark(selector))
            return {false, false};
        return {!needOne.contains(selector), std::nullopt};
    }
    if (s.count >= 2) {
        if (selector == "quickEdit:" || selector == "myCard:" || selector == "_largeTypeActivated:"
            || selector == "dial:" || selector == "fax:")
            return {false, std::nullopt};
        if (isCategoryMark(selector) || selector == "showAsEnterprise:" || selector == "showAsPerson:"
            || selector == "changeRating:")
            return {true, false};
        if (selector == "sendMailTo:")
            return {s.anyEmail, std::nullopt};
        return {true, std::nullopt};
    }
    if (selector == "editManyContact:")
        return {false, std::nullopt};
    if (selector == "quickEdit:")
        return {s.detailsShown, std::nullopt};
    if (isCategoryMark(selector)) {
        if (!s.localSource)
            return {false, false};
        return {true, s.hasItemCategory};
    }
    // Every show-as item is a choice of one: only the contact's own is ticked.
    if (selector.startsWith("showAs"))
        return {true, (selector == "showAsPerson:" && s.showAs == 0) || (selector == "showAsEnterprise:" && s.showAs == 1)};
    if (selector == "changeRating:")
        return {true, s.rating == tag};
    if (selector == "_largeTypeActivated:" || selector == "dial:" || selector == "fax:")
        return {s.anyPhone, std::nullopt};
    if (selector == "sendMailTo:")
        return {s.anyEmail, std::nullopt};
    return {true, std::nullopt};
}

qint64 flagsWithShowAs(qint64 flags, int showAs)
{
    return (flags & ~qint64(7)) | (showAs & 7);
}

} // namespace WABContactListMenus
