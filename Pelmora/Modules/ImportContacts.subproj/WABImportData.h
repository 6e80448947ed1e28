#pragma once

#include "WCKPerson.h"

#include <QVariantMap>

// One pair of the import review: an existing contact of the store that
// matches an imported one, and the user's decision for the pair.
class WABImportData
{
public:
    enum MergeStatus : qint64 { KeepOld = 0, KeepNew = 1, KeepBoth = 2, Update = 3 };

    WABImportData(WCKPersonPtr oldPerson, WCKPersonPtr newPerson)
        : m_old(std::move(oldPerson))
        , m_new(std::move(newPerson))
    {
    }

    const WCKPersonPtr &oldPerson() const { return m_old; }
    const WCKPersonPtr &newPerson() const { return m_new; }
    qint64 mergeStatus() const { return m_status; }
    void setMergeStatus(qint64 status) { m_status = status; }

    // A new, unsaved merge of both cards (the existing one taking the
    // imported values), made afresh on each call; flags receives what
    // each value of the merge came from.
    WCKPersonPtr mergedPerson(QVariantMap *flags = nullptr) const;

private:
    WCKPersonPtr m_old;
    WCKPersonPtr m_new;
    qint64 m_status = KeepOld;
};

using WABImportDataPtr = std::shared_ptr<WABImportData>;
