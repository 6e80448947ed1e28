#pragma once

#include "WABKContactPrintPages.h"
#include "WABKPrintStyleController.h"

class QCheckBox;
class QComboBox;
class QListWidget;

// The "Cards" style: which fields a card shows, type size, two-column
// lists, separator lines and page numbers.
class WABKCardsCanvasController : public WABKPrintStyleController
{
    Q_OBJECT
public:
    WABKCardsCanvasController();

    // Field key -> template attribute (empty for a field templates do not
    // keep), in list order.
    static const QList<std::pair<QString, QString>> &fieldAttributes();

    WABKContactPrintPages::CardSettings settings() const;
    void setProperties(const QStringList &properties);
    QListWidget *attributesTableView() const { return m_fields; }
    QCheckBox *twoColumnsButton() const { return m_twoColumns; }

    void reloadWidgetsFromObject(platform::ManagedObject *templateObject) override;
    void saveSettingsToObject(platform::ManagedObject *templateObject) override;

private:
    QListWidget *m_fields = nullptr;
    QComboBox *m_font = nullptr;
    QCheckBox *m_twoColumns = nullptr, *m_pageNumber = nullptr, *m_line = nullptr;
};
