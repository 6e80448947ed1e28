#pragma once

#include "PHSunslateDayList.h"
#include "PHStoreHost.h"

#include <QColor>
#include <QHash>

class WBRKCalendarElement;

// Where the Sunslate's records come from: the stores the helper holds and
// the address book.
class PHSunslateDataSource
{
public:
    virtual ~PHSunslateDataSource() = default;
    virtual QList<PHSunslateDayList::Record> events(const PHSunslateDayList::Period &period) = 0;
    virtual QList<PHSunslateDayList::Record> tasks() = 0;
    // The full names of the contacts born on that day (month and day).
    virtual QStringList birthdays(const QDate &day) = 0;
    // Stores the status and saves; false when the task is gone or the save failed.
    virtual bool setTaskStatus(const QString &uniqueId, int status) = 0;
    // The board moved to that day: the stores' models remember it.
    virtual void dayShown(const QDate &day) { Q_UNUSED(day); }
    // The board is about to list that period: the recurring records get
    // their occurrences there (and in the coming week).
    virtual void prepareFetch(const PHSunslateDayList::Period &period) { Q_UNUSED(period); }
};

// The stores of PHStores and the shared address book. Records take the
// colour of their primary category from `categoryColors` (by unique id).
class PHStoreDataSource final : public PHSunslateDataSource
{
public:
    explicit PHStoreDataSource(const PHStores &stores, QHash<QString, QColor> categoryColors = {})
        : m_stores(stores)
        , m_categoryColors(std::move(categoryColors))
    {
    }

    QList<PHSunslateDayList::Record> events(const PHSunslateDayList::Period &period) override;
    QList<PHSunslateDayList::Record> tasks() override;
    QStringList birthdays(const QDate &day) override;
    bool setTaskStatus(const QString &uniqueId, int status) override;
    // The day, month and week last shown of both models become that day.
    void dayShown(const QDate &day) override;
    // Expands the recurring tasks within the period's days in GMT and the
    // coming week's, the recurring events within the period and the next
    // seven days; occurrences made before are kept as they are.
    void prepareFetch(const PHSunslateDayList::Period &period) override;

private:
    void fillCommon(PHSunslateDayList::Record &record, const WBRKCalendarElement &element) const;

    PHStores m_stores;
    QHash<QString, QColor> m_categoryColors;
};
