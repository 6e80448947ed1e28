#include "WABRecordPrintController.h"

#include "WABPrintTemplateStore.h"
#include "WABKPrintGeometry.h"
#include "WCLKCardsPrintController.h"
#include "WCLKTemplateMenuImage.h"
#include "WEKPrintCanvas.h"
#include "WTKWindowAdditions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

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
    setup.styles = {{QCoreApplication::translate(qPrintable(kind.stringsTable), "Cards"), WABCardsStyleTag,
                     m_cards->settingsView(), true}};
    // The window stays after printing, for another printout of the same records.
    setup.staysOpenAfterPrinting = true;
    // The user's custom papers: the property list every print window of
    // the program reads.
    QList<WCLKCustomPaper> papers;
    for (const WABKPrintGeometry::CustomPaper &paper : WABKPrintGeometry::customPapers())
        papers << WCLKCustomPaper{paper.name, paper.size, paper.margins};
    setCustomPapers(papers);
    setUp(setup);
    setDataSource(dataSource ? dataSource->managedObjectContext() : nullptr);
    window()->installEventFilter(this);
}

WABRecordPrintController::~WABRecordPrintController()
{
    if (QWidget *w = window())
        w->removeEventFilter(this);
}

void WABRecordPrintController::showWindow()
{
    QWidget *w = window();
    w->adjustSize();
    // Over the window the print was asked from, not over the menu bar.
    WTKWindowAdditions::centerOnParent(w, QApplication::activeWindow());
    w->show();
    w->raise();
    w->activateWindow();
    reloadPreview();
}

void WABRecordPrintController::showWindowWithParentWindow(QWidget *parent)
{
    QWidget *w = window();
    if (parent) {
        // Modal for the parent's window without being owned by it: the
        // controller owns its window, and goes when the parent goes.
        w->winId();
        if (QWidget *top = parent->window(); top->windowHandle())
            w->windowHandle()->setTransientParent(top->windowHandle());
        w->setWindowModality(Qt::WindowModal);
        connect(parent, &QObject::destroyed, this, &QObject::deleteLater);
    }
    w->show();
    reloadPreview();
}

bool WABRecordPrintController::eventFilter(QObject *watched, QEvent *event)
{
    // Cancel closes the window: the controller goes with it, once the
    // close has run its course.
    if (watched == window() && event->type() == QEvent::Close && event->isAccepted())
        deleteLater();
    return WCLKPrintWindowController::eventFilter(watched, event);
}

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
