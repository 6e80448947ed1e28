#pragma once

#include "WABSHPreferenceController.h"

class WABHalvernController;

// The event sharing pane of the application's "Sharing" preferences (see
// WABSHPreferenceController), under the event sharing defaults and texts.
class WABHalvernPreferenceController : public WABSHPreferenceController
{
    Q_OBJECT

public:
    explicit WABHalvernPreferenceController(WABHalvernController *controller, QObject *parent = nullptr);

    void setEventCategories(const QList<Category> &categories, const QString &noneCategoryId = QStringLiteral("0"))
    {
        setCategories(categories, noneCategoryId);
    }
    int sharedEventPeriod() const { return sharedPeriod(); }
    std::optional<QSet<QString>> sharedEventCategoryIds() const { return sharedCategoryIds(); }
    QSet<QString> selectedEventCategoryIds() const { return selectedCategoryIds(); }

    QPushButton *shareEventsButton() const { return shareButton(); }
    QCheckBox *shareEventsPeriodCheckBox() const { return sharePeriodCheckBox(); }
    QComboBox *shareEventsPeriodPopUp() const { return sharePeriodPopUp(); }
    QCheckBox *shareEventsCategoriesCheckBox() const { return shareCategoriesCheckBox(); }
    QListWidget *shareEventsCategoriesTableView() const { return shareCategoriesTableView(); }
};
