#pragma once

#include "PHSunslateCalendarElementModel.h"

#include <memory>

class WBRKEventManager;

// The event store while the helper holds it ("Events.coredata"), with the
// occurrences of the next 30 days generated.
class PHSunslateEventModel : public PHSunslateCalendarElementModel
{
    Q_OBJECT

public:
    explicit PHSunslateEventModel(const QString &path, QObject *parent = nullptr);
    ~PHSunslateEventModel() override;

    WBRKEventManager *eventManager() const { return m_manager.get(); }
    void loadEventManagerWithContentsOfFile(const QString &path);
    bool saveDataSource() override;

private:
    std::unique_ptr<WBRKEventManager> m_manager;
};
