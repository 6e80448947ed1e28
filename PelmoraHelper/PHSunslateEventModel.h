#pragma once

#include "PHSunslateCalendarElementModel.h"

#include <memory>

class WBRKEventManager;

// The event store while the helper holds it ("Events.coredata"), with the
// occurrences of the next 30 days generated; the events it saves get their
// search files, and carry their categories, as Pelmora's own store writes them.
class PHSunslateEventModel : public PHSunslateCalendarElementModel
{
    Q_OBJECT

public:
    // The event file, and the category store of its events' categories
    // (Pelmora's own unless given).
    explicit PHSunslateEventModel(const QString &path, const QString &categoryStorePath = {}, QObject *parent = nullptr);
    ~PHSunslateEventModel() override;

    WBRKEventManager *eventManager() const { return m_manager.get(); }
    void loadEventManagerWithContentsOfFile(const QString &path);
    bool saveDataSource() override;

private:
    QString m_categoryStorePath;
    std::unique_ptr<WBRKEventManager> m_manager;
};
