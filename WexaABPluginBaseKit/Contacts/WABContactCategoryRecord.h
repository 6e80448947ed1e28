#pragma once

#include "WABCategoryRecordAdapter.h"

#include <memory>

// A contact (category type 1) or a group (type 2) as the category panel
// sees it. Record is WCKPerson or WCKGroup: both keep their categories
// under the same calls.
template <typename Record>
class WABContactCategoryRecord : public WABCategoryRecordAdapter<std::shared_ptr<Record>>
{
public:
    using WABCategoryRecordAdapter<std::shared_ptr<Record>>::WABCategoryRecordAdapter;

    // Records of a selection of contacts or groups.
    static QList<WABCategoryPanelRecordPtr> recordsOf(const QList<std::shared_ptr<Record>> &selection, qint16 type)
    {
        QList<WABCategoryPanelRecordPtr> records;
        for (const std::shared_ptr<Record> &record : selection)
            if (record)
                records << std::make_shared<WABContactCategoryRecord>(record, type);
        return records;
    }
};
