#include "WCLKTaskPrintController.h"

#include "WCLKCardsTaskPrintController.h"

#include <QCoreApplication>
#include <QImage>

WCLKTaskPrintController::WCLKTaskPrintController(const QList<WBRKTodo *> &tasks, QObject *parent)
    : WCLKPrintWindowController(parent)
    , m_cards(std::make_unique<WCLKCardsTaskPrintController>())
{
    m_cards->setTasks(tasks);
    connect(m_cards.get(), &WCLKCardsPrintController::settingsChanged, this, &WCLKTaskPrintController::reloadPreview);
    const auto localized = [](const char *text) { return QCoreApplication::translate("WCLKStrings", text); };
    Setup setup;
    setup.windowName = QStringLiteral("WCLKTaskPrint");
    setup.countText = tasks.size() == 1 ? localized("1 Task") : localized("%1 Tasks").arg(tasks.size());
    setup.helpKey = QStringLiteral("3.2_HELP_TASK_PRINT");
    setup.previewPrefix = QStringLiteral("WBRKTodo");
    setup.styles = {{localized("Cards"), 5, m_cards->settingsView(), true}};
    setUp(setup);
}

WCLKTaskPrintController::~WCLKTaskPrintController() = default;

WCLKCardsTaskPrintController *WCLKTaskPrintController::cardsController() const
{
    return m_cards.get();
}

void WCLKTaskPrintController::setCategoryController(const WCLKCategoryController *categories)
{
    m_cards->setCategoryController(categories);
    reloadPreview();
}

void WCLKTaskPrintController::prepareStylePages()
{
    layOutCards(*m_cards);
}

int WCLKTaskPrintController::stylePageCount() const
{
    return cardPageCount();
}

void WCLKTaskPrintController::drawStylePage(int index, const QSizeF &size, QPainter &painter) const
{
    drawCardPage(*m_cards, index, size, painter);
}

void WCLKTaskPrintController::saveStyleSettings(int tag, QVariantMap &values) const
{
    if (tag == 5)
        m_cards->saveSettings(values);
}

void WCLKTaskPrintController::reloadStyleWidgets(int tag, const QVariantMap &values)
{
    if (tag == 5)
        m_cards->reloadWidgets(values);
}

QImage WCLKTaskPrintController::templateMenuImage(const QString &entity, bool modified) const
{
    if (entity != QLatin1String("CECardTemplate") && entity != QLatin1String("CEListTemplate"))
        return {};
    return WCLKPrintWindowController::templateMenuImage(entity, modified);
}
