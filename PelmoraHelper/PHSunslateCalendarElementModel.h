#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace platform {
class ManagedObjectContext;
struct ObjectStoreError;
}

// What the Sunslate remembers of a store between uses: the last search and
// the dates last shown. Setting an empty value keeps the previous one.
class PHSunslateCalendarElementModel : public QObject
{
    Q_OBJECT

public:
    // Opening a store turns the alarm scheduler on: the helper's reminders
    // fire from its timers.
    explicit PHSunslateCalendarElementModel(QObject *parent = nullptr);

    QString lastSearch() const { return m_lastSearch; }
    void setLastSearch(const QString &text);
    QDateTime lastCalendarDate() const { return m_lastCalendarDate; }
    void setLastCalendarDate(const QDateTime &date);
    QDateTime lastMonthCalendarDate() const { return m_lastMonthCalendarDate; }
    void setLastMonthCalendarDate(const QDateTime &date);
    QDateTime lastWeekCalendarDate() const { return m_lastWeekCalendarDate; }
    void setLastWeekCalendarDate(const QDateTime &date);

    virtual bool isReadOnly() const { return false; }
    virtual bool saveDataSource() { return true; }

    // How a store's failure is put before the user (an alert unless set:
    // tests watch it).
    using ErrorPresenter = std::function<void(const QString &text)>;
    static void setErrorPresenter(ErrorPresenter presenter);

protected:
    // The three dates that are still unset become now.
    void fillUnsetDates(const QDateTime &now);
    // A store just opened could not be saved: logged in debug mode
    // ("Error during <Tasks> Core Data save:..."), told to the user always;
    // the model stays usable.
    static void reportOpeningSaveFailure(const QString &storeName, const platform::ObjectStoreError &error);
    // Pelmora writes the same stores meanwhile: on a save, an object whose
    // stored state changed since the helper read it keeps the stored state
    // and the helper's change to it is dropped. Nothing for no context.
    static void useStoredStateOnConflict(platform::ManagedObjectContext *context);

private:
    QString m_lastSearch;
    QDateTime m_lastCalendarDate;
    QDateTime m_lastMonthCalendarDate;
    QDateTime m_lastWeekCalendarDate;
};
