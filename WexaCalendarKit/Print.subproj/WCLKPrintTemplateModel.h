#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QSet>

#include <memory>

namespace platform {
class ManagedObjectModel;
}

// The model "PrintCalendarElementV2" of the print-template stores: one entity
// per print style ("CECardTemplate", "CEMonthTemplate", "CEWeekTemplate",
// "CEDayTemplate") and "CEListTemplate", each with the attributes every
// template has (name, date, paper, orientation, margins and their units,
// centring) and the style's own. The stores themselves belong to the
// application; stores of the older model are not read.
std::shared_ptr<const platform::ManagedObjectModel> WCLKPrintCalendarElementV2Model();

// The template entity of a print style tag (1 day, 2 week, 3 month, 5
// cards); empty for any other tag.
QString WCLKTemplateEntityForStyle(int styleTag);
// The style tag of a template entity; 0 for the list entity and unknown ones.
int WCLKStyleForTemplateEntity(const QString &entity);

// A list template: the common attributes and its columns, which no print
// window reads or writes.
class WCLKCEListTemplate : public platform::ManagedObject
{
    Q_OBJECT

public:
    void addColumnsObject(platform::ManagedObject *column);
    void removeColumnsObject(platform::ManagedObject *column);
    void addColumns(const QSet<platform::ManagedObject *> &columns);
    void removeColumns(const QSet<platform::ManagedObject *> &columns);
};

// Why a name cannot be given to a new template: empty, or the name of a
// listed template (compared exactly: another letter case is a new name).
enum class WCLKTemplateNameProblem { None, Empty, Taken };
WCLKTemplateNameProblem WCLKCheckTemplateName(const QString &name, const QStringList &existing);
QString WCLKTemplateNameMessage(WCLKTemplateNameProblem problem);
