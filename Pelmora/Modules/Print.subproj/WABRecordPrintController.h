#pragma once

#include "WCLKPrintWindowController.h"

#include <memory>

class WABPrintTemplateStore;
class WCLKCardsPrintController;

// The print window of communications and of projects: one design with the
// card style only, a preview of one page at a time and named templates kept
// in the kind's print-template store. The window owns itself once shown:
// closing or cancelling it releases the controller (and its preview file).
class WABRecordPrintController : public WCLKPrintWindowController
{
    Q_OBJECT
public:
    ~WABRecordPrintController() override;

    WCLKCardsPrintController *cardsLayout() const { return m_cards.get(); }
    WABPrintTemplateStore *dataSource() const { return m_dataSource; }
    // "- 2/5 -" when the layout numbers its pages, else empty.
    QString pageLabel(int index, int count) const override;

protected:
    struct Kind
    {
        QString windowName;    // "WABComPrint"
        QString countText;     // "3 Communications"
        QString helpKey;       // "3.2_HELP_COM_PRINT"
        QString previewPrefix; // of the preview file's name
        QString cardEntity;    // "ComCardTemplate"
        QString listEntity;    // "ComListTemplate"
        QString stringsTable;  // "PrintComStrings"
        bool roundHelpButton = false; // the question-mark button, no title
    };
    WABRecordPrintController(const Kind &kind, std::unique_ptr<WCLKCardsPrintController> cards,
                             WABPrintTemplateStore *dataSource, QObject *parent);

    void prepareStylePages() override;
    int stylePageCount() const override;
    void drawStylePage(int index, const QSizeF &size, QPainter &painter) const override;
    void saveStyleSettings(int tag, QVariantMap &values) const override;
    void reloadStyleWidgets(int tag, const QVariantMap &values) override;
    QStringList templateEntityNames() const override;
    QString templateEntityForStyle(int styleTag) const override;
    int styleForTemplateEntity(const QString &entity) const override;
    QImage templateMenuImage(const QString &entity, bool modified) const override;
    void templateSaveFailed(const char *operation, const platform::ObjectStoreError &error) override;

private:
    Kind m_kind;
    std::unique_ptr<WCLKCardsPrintController> m_cards;
    WABPrintTemplateStore *m_dataSource = nullptr;
};

// The style tag of the cards, the window's one style.
inline constexpr int WABCardsStyleTag = 5;
