#pragma once

#include "PHSunslateCalendarElementModel.h"

#include <memory>

class WBRKTodoManager;

// The task store while the helper holds it ("Tasks.coredata"), with the
// occurrences of the next 30 days generated.
class PHSunslateTaskModel : public PHSunslateCalendarElementModel
{
    Q_OBJECT

public:
    // The task file, and the category store whose names and colours its
    // tasks' written forms carry (Pelmora's own unless given).
    explicit PHSunslateTaskModel(const QString &path, const QString &categoryStorePath = {},
                                 QObject *parent = nullptr);
    ~PHSunslateTaskModel() override;

    WBRKTodoManager *todoManager() const { return m_manager.get(); }
    void loadTodoManagerWithContentsOfFile(const QString &path);
    bool saveDataSource() override;

private:
    QString m_categoryStorePath;
    std::unique_ptr<WBRKTodoManager> m_manager;
};
