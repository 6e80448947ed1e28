#pragma once

#include "WCLKPrintWindowController.h"

class WBRKTodo;
class WCLKCardsTaskPrintController;
class WCLKCategoryController;

// The task print window: tasks print as cards only.
class WCLKTaskPrintController : public WCLKPrintWindowController
{
    Q_OBJECT

public:
    explicit WCLKTaskPrintController(const QList<WBRKTodo *> &tasks, QObject *parent = nullptr);
    ~WCLKTaskPrintController() override;

    WCLKCardsTaskPrintController *cardsController() const;
    void setCategoryController(const WCLKCategoryController *categories);
    void selectCardMode() { selectStyleTag(5); }

protected:
    void prepareStylePages() override;
    int stylePageCount() const override;
    void drawStylePage(int index, const QSizeF &size, QPainter &painter) const override;
    void saveStyleSettings(int tag, QVariantMap &values) const override;
    void reloadStyleWidgets(int tag, const QVariantMap &values) override;
    // Only card and list templates wear a picture here: the window knows no
    // other kind.
    QImage templateMenuImage(const QString &entity, bool modified) const override;

private:
    std::unique_ptr<WCLKCardsTaskPrintController> m_cards;
};
