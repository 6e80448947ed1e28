#include "WABEventListMenus.h"

#include "WABProject.h"
#include "WABProjectStep.h"
#include "WABProjectStepMenu.h"

#include "WBRKEvent.h"

#include <algorithm>
#include <iterator>

namespace WABEventListMenus {

WBRKEvent *target(WBRKEvent *event)
{
    if (event && event->isRecurrence() && !event->isIcsDetached() && event->event())
        return event->event();
    return event;
}

Selected describe(const WBRKEvent *event, const QString &quickEditedUid)
{
    Selected selected;
    if (!event)
        return selected;
    selected.subscribed = event->subscribeInfo() != nullptr;
    selected.quickEdited = !quickEditedUid.isEmpty() && event->uniqueId() == quickEditedUid;
    const WBRKEvent *owner = target(const_cast<WBRKEvent *>(event));
    selected.categoryIds = owner->categoryIds();
    return selected;
}

ItemState labelItem(const QList<Selected> &selection, const QString &categoryId)
{
    if (selection.isEmpty())
        return {};
    if (selection.size() == 1) {
        const Selected &one = selection.first();
        return {!one.subscribed && !one.quickEdited, one.categoryIds.contains(categoryId)};
    }
    const bool anyEdited
        = std::any_of(selection.begin(), selection.end(), [](const Selected &event) { return event.quickEdited; });
    return {!selection.last().subscribed && !anyEdited, false};
}

bool projectItemsEnabled(const QList<Selected> &selection)
{
    return !selection.isEmpty()
        && std::none_of(selection.begin(), selection.end(), [](const Selected &event) { return event.subscribed; });
}

bool needsSelection(const QByteArray &selector)
{
    static const char *const commands[] = {"copy:",  "cut:",   "delete:", "duplicate:", "edit:", "openInSeparateWindow:",
                                           "markEventWithLabelActivated:", "export:", "mailEvent:"};
    return std::any_of(std::begin(commands), std::end(commands),
                       [&selector](const char *command) { return selector == command; });
}

QList<WBRKEvent *> markWithCategory(const QList<WBRKEvent *> &events, const QString &categoryId)
{
    QList<WBRKEvent *> changed;
    if (categoryId.isEmpty())
        return changed;
    for (WBRKEvent *event : events) {
        WBRKEvent *owner = target(event);
        if (!owner || owner->subscribeInfo() || changed.contains(owner))
            continue;
        QSet<QString> ids = owner->categoryIds();
        ids.insert(categoryId);
        owner->setCategoryIds(ids);
        owner->setPrimaryCategoryId(categoryId);
        changed << owner;
    }
    return changed;
}

bool addToProject(const QList<WBRKEvent *> &events, WABProjectStep *step, QWidget *window)
{
    WABProject *project = step ? step->project() : nullptr;
    if (!project)
        return false;
    bool added = false;
    for (WBRKEvent *event : events) {
        WBRKEvent *owner = target(event);
        if (!owner || owner->subscribeInfo())
            continue;
        added = project->addAsResource(QVariant::fromValue<QObject *>(owner), step) || added;
    }
    if (!added)
        return false;
    return WABProjectStepMenu::saveProject(project, QStringLiteral("addAsProjectResourceActivated:"), window);
}

} // namespace WABEventListMenus
