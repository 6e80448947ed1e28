#include "WABRecordAttachmentRules.h"

#include "WABAttachmentFiles.h"

#include "WABProject.h"
#include "WBRKCalendarElement.h"

#include <QFileInfo>

#include <algorithm>

namespace WABRecordAttachmentRules {

int filterSegment(const QVariant &stored)
{
    bool ok = false;
    const int value = stored.toInt(&ok);
    return ok && (value == 1 || value == 2) ? value : 0;
}

bool actionEnabled(Action action, const std::optional<QString> &selected, bool hasOwner)
{
    if (!hasOwner)
        return false;
    if (action == Action::Other)
        return true;
    if (!selected || WABAttachmentFiles::isWebAddress(*selected) || !QFileInfo::exists(*selected))
        return false;
    return action != Action::Fax || WABAttachmentFiles::canSendByFax(*selected);
}

int constrainSplitPosition(int proposed, int width)
{
    if (proposed > width - 100)
        return width - 100;
    return std::max(proposed, 150);
}

QList<WABProject *> projectsForMenu(QList<WABProject *> projects)
{
    projects.removeIf([](WABProject *project) { return !project || project->isDeleted(); });
    std::stable_sort(projects.begin(), projects.end(), [](WABProject *a, WABProject *b) {
        return QString::localeAwareCompare(a->summary(), b->summary()) < 0;
    });
    return projects;
}

QObject *ownerForSelection(const QList<WBRKCalendarElement *> &selection)
{
    if (selection.size() != 1 || !selection.first())
        return nullptr;
    WBRKCalendarElement *record = selection.first();
    if (WBRKCalendarElement *source = record->sourceCalendarElement())
        return source;
    return record;
}

} // namespace WABRecordAttachmentRules
