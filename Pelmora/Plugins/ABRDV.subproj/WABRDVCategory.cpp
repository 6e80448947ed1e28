#include "WABRDVCategory.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QCoreApplication>

QString WABRDVCategory::displayName() const
{
    return name.isEmpty() ? QCoreApplication::translate("RDVStrings", "No Category") : name;
}

int WABRDVCategory::compare(const WABRDVCategory &other) const
{
    if (isNoneCategory() != other.isNoneCategory())
        return isNoneCategory() ? -1 : 1;
    static const QCollator collator = [] {
        QCollator c = platform::makeCollator();
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int order = collator.compare(displayName(), other.displayName());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
