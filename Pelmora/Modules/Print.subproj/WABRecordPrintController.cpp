#include "WABRecordPrintController.h"

#include "WFKManagedObjectContextAdditions.h"
#include "WABPrintTemplateStore.h"
#include "WABKPrintGeometry.h"
#include "WCLKCardsPrintController.h"
#include "WCLKTemplateMenuImage.h"
#include "WEKPrintCanvas.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

WABRecordPrintController::WABRecordPrintController(const Kind &kind, std::unique_ptr<WCLKCardsPrintController> cards,
                                                   WABPrintTemplateStore *dataSource, QObject *parent)
    : WCLKPrintWindowController(parent)
    , m_kind(kind)
    , m_cards(std::move(cards))
    , m_dataSource(dataSource)
{
    connect(m_cards.get(), &WCLKCardsPrintController::settingsChanged, this, &WABRecordPrintController::reloadPreview);
    Setup setup;
    setup.windowName = kind.windowName;
    setup.countText = kind.countText;
    setup.helpKey = kind.helpKey;
    setup.previewPrefix = kind.previewPrefix;
    setup.roundHelpButton = kind.roundHelpButton;
    // Both windows tell of missing help in an alert of its own, not on the
    // window (which may itself be a sheet on a card).
    setup.helpAlertApart = true;
    setup.toolkitPreview = true;
    setup.styles = {{QCoreApplication::translate(qPrintable(kind.stringsTable), "Cards"), WABCardsStyleTag,
                     m_cards->settingsView(), true}};
    // After a printout the preview shows the first page again.
    setup.firstPageAfterPrinting = true;
    // The user's custom papers: the property list every print window of
    // the program reads.
    QList<WCLKCustomPaper> papers;
    for (const WABKPrintGeometry::CustomPaper &paper : WABKPrintGeometry::customPapers())
        papers << WCLKCustomPaper{paper.name, paper.size, paper.margins};
    setCustomPapers(papers);
    setUp(setup);
    setDataSource(dataSource ? dataSource->managedObjectContext() : nullptr);
}

WABRecordPrintController::~WABRecordPrintController() = default;

QString WABRecordPrintController::pageLabel(int index, int count) const
{
    if (!m_cards->displayPageNumber())
        return {};
    return QStringLiteral("- %1/%2 -").arg(index + 1).arg(count);
}

void WABRecordPrintController::prepareStylePages()
{
    layOutCards(*m_cards);
}

int WABRecordPrintController::stylePageCount() const
{
    return cardPageCount();
}

void WABRecordPrintController::drawStylePage(int index, const QSizeF &, QPainter &painter) const
{
    if (const WEKPrintCanvas *page = cardPage(index))
        page->drawPage(painter);
}

void WABRecordPrintController::saveStyleSettings(int tag, QVariantMap &values) const
{
    if (tag == WABCardsStyleTag)
        m_cards->saveSettings(values);
}

void WABRecordPrintController::reloadStyleWidgets(int tag, const QVariantMap &values)
{
    if (tag == WABCardsStyleTag)
        m_cards->reloadWidgets(values);
}

QStringList WABRecordPrintController::templateEntityNames() const
{
    return {m_kind.cardEntity, m_kind.listEntity};
}

QString WABRecordPrintController::templateEntityForStyle(int styleTag) const
{
    return styleTag == WABCardsStyleTag ? m_kind.cardEntity : QString();
}

int WABRecordPrintController::styleForTemplateEntity(const QString &entity) const
{
    // A list template is applied for its page settings only: the window has
    // no list style.
    return entity == m_kind.cardEntity ? WABCardsStyleTag : 0;
}

QImage WABRecordPrintController::templateMenuImage(const QString &entity, bool modified) const
{
    // The card picture of the calendar templates, marked when modified.
    return entity == m_kind.cardEntity ? WCLKTemplateMenuImage(QStringLiteral("CECardTemplate"), modified) : QImage();
}

void WABRecordPrintController::templateSaveFailed(const char *operation, const platform::ObjectStoreError &error)
{
    // The log line every template store of the program writes when it
    // fails: the class, the action, the error and its details.
    platform::log(QStringLiteral("%1,%2 error when adding a persistent store:%3\n%4")
                      .arg(QString::fromLatin1(metaObject()->className()), QString::fromLatin1(operation),
                           error.message, WABPrintTemplateStore::errorDetails(error)));
    // Presented as the program presents every failed save: in an alert on no
    // window (the print window may be a sheet on a card), and once: a store
    // that did not take the changes is told by its own handler.
    WFKManagedObjectContextAdditions::presentSaveError(error);
}
