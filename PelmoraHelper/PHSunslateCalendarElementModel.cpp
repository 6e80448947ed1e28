#include "PHSunslateCalendarElementModel.h"

#include "PHDebugLog.h"

#include "WBRKAlarmManager.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QMessageBox>

namespace {

PHSunslateCalendarElementModel::ErrorPresenter &errorPresenter()
{
    static PHSunslateCalendarElementModel::ErrorPresenter presenter;
    return presenter;
}

} // namespace

void PHSunslateCalendarElementModel::setErrorPresenter(ErrorPresenter presenter)
{
    errorPresenter() = std::move(presenter);
}

void PHSunslateCalendarElementModel::reportOpeningSaveFailure(const QString &storeName, const platform::ObjectStoreError &error)
{
    const QString text = error.description().isEmpty() ? error.message : error.description();
    PHDebugLog(QStringLiteral("Error during %1 Core Data save:%2\n%3").arg(storeName, error.message, error.description()));
    if (errorPresenter()) {
        errorPresenter()(text);
        return;
    }
    // Not modal: the helper goes on holding the store meanwhile.
    auto *alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pelmora Helper"), text, QMessageBox::Ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->show();
}

void PHSunslateCalendarElementModel::useStoredStateOnConflict(platform::ManagedObjectContext *context)
{
    if (context)
        context->setMergePolicy(platform::ManagedObjectContext::MergePolicy::Rollback);
}

PHSunslateCalendarElementModel::PHSunslateCalendarElementModel(QObject *parent)
    : QObject(parent)
{
    WBRKAlarmManager::sharedInstance()->checkTomorrow(true);
}

void PHSunslateCalendarElementModel::setLastSearch(const QString &text)
{
    if (!text.isNull())
        m_lastSearch = text;
}

void PHSunslateCalendarElementModel::setLastCalendarDate(const QDateTime &date)
{
    if (date.isValid())
        m_lastCalendarDate = date;
}

void PHSunslateCalendarElementModel::setLastMonthCalendarDate(const QDateTime &date)
{
    if (date.isValid())
        m_lastMonthCalendarDate = date;
}

void PHSunslateCalendarElementModel::setLastWeekCalendarDate(const QDateTime &date)
{
    if (date.isValid())
        m_lastWeekCalendarDate = date;
}

void PHSunslateCalendarElementModel::fillUnsetDates(const QDateTime &now)
{
    if (!m_lastCalendarDate.isValid())
        m_lastCalendarDate = now;
    if (!m_lastMonthCalendarDate.isValid())
        m_lastMonthCalendarDate = now;
    if (!m_lastWeekCalendarDate.isValid())
        m_lastWeekCalendarDate = now;
}
