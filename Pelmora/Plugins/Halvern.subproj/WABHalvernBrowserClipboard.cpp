// The shared events browser's clipboard and drags: copied events travel as
// iCalendar texts, pasted ones become new events of the peer, dragged ones
// iCalendar files of our private temporary folder.

#include "WABHalvernBrowserController.h"

#include "WABSHDragFiles.h"
#include "WABSHIcs.h"

#include "WABColumnIdentifiers.h"
#include "WABEventCalendarAnswers.h"
#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventInsertion.h"
#include "WABMetalButton.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WABHalvernStrings.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>
#include <QStackedWidget>
#include <QUrl>

#include <algorithm>

namespace {

QString cacheFolder()
{
    const QString base = platform::paths::privateTemporaryFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/Pelmora/icsCache");
}

} // namespace

bool WABHalvernBrowserController::mayCopyOccurrences(const QList<WBRKEvent *> &events, const char *informative)
{
    if (std::none_of(events.begin(), events.end(), [](WBRKEvent *event) { return event->isRecurrence(); }))
        return true;
    platform::AlertRequest request;
    request.messageText = halvernText("Copy events");
    request.informativeText = halvernText(informative);
    request.buttons = {halvernText("Copy these events"), halvernText("Cancel")};
    return platform::Alert::run(request).button == 0;
}

void WABHalvernBrowserController::copy(QObject *)
{
    const QList<WBRKEvent *> events = selectedEvents();
    if (events.isEmpty()
        || !mayCopyOccurrences(events, QT_TRANSLATE_NOOP("HalvernStrings", "Some of the selected events are occurrences of "
                                                                           "repeating events.  Pelmora will copy only these occurrences.")))
        return;
    // Without the category list: the peer's category ids name nothing here.
    QApplication::clipboard()->setMimeData(
        WABRecordPasteboard::mimeDataFor(events, WABEventInsertion::icsPasteboardType));
}

QList<WBRKEvent *> WABHalvernBrowserController::insertInLocalEvents()
{
    const QList<WBRKEvent *> events = selectedEvents();
    WBRKEventManager *local = m_publishing.localEventManager ? m_publishing.localEventManager() : nullptr;
    if (!m_editable || !local || events.isEmpty()
        || !mayCopyOccurrences(events, QT_TRANSLATE_NOOP("HalvernStrings", "Some of the selected events are occurrences of "
                                                                           "repeating vents.  Pelmora will copy only these occurrences.")))
        return {};
    // A peer's events are outside data: their alarms may only show a message.
    QStringList texts;
    for (const WBRKEvent *event : events)
        if (const QString text = event->icsStringRepresentation(); !text.isEmpty())
            texts << WABSHIcs::alarmsMadeDisplay(text);
    const WABEventInsertion::Result result =
        WABEventInsertion::insertEvents(local, texts, std::nullopt, std::nullopt, occurrenceWindows());
    if (!result.inserted.isEmpty())
        local->saveToArchive();
    return result.inserted;
}

void WABHalvernBrowserController::addCustomButtons()
{
    QWidget *bar = addButton() ? addButton()->parentWidget() : nullptr;
    if (!bar)
        return;
    m_insertInLocalEventsButton = WABMetalButton::importMetalButton().release();
    m_insertInLocalEventsButton->setParent(bar);
    m_insertInLocalEventsButton->move(m_insertInLocalEventsButton->x(), 2);
    m_insertInLocalEventsButton->setEnabled(false);
    m_insertInLocalEventsButton->setToolTip(halvernText("Import Selected Events in your Local Events"));
    connect(m_insertInLocalEventsButton, &QAbstractButton::clicked, this, [this] { insertInLocalEvents(); });
}

void WABHalvernBrowserController::paste(QObject *)
{
    if (!m_editable) {
        QApplication::beep();
        return;
    }
    const std::optional<WABEventInsertion::Pasted> pasted =
        WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData());
    if (pasted)
        pasteEvents(pasted->icsTexts, pasteDestination());
}

std::optional<QDate> WABHalvernBrowserController::pasteDestination() const
{
    return selectedCalendarDay(m_monthAnswers.get(), m_weekAnswers.get(), m_dayAnswers.get());
}

QList<WBRKEvent *> WABHalvernBrowserController::pasteEvents(const QStringList &texts,
                                                            const std::optional<QDate> &destination)
{
    if (!m_editable || !eventManager())
        return {};
    // Texts from the pasteboard are outside data: their alarms may only
    // show a message.
    QStringList safe;
    for (const QString &text : texts)
        safe << WABSHIcs::alarmsMadeDisplay(text);
    // Onto the day shown, they start at its first minute.
    const WABEventInsertion::Result result = WABEventInsertion::insertEvents(
        eventManager(), safe, std::nullopt, destination, occurrenceWindows(), WABEventInsertion::DestinationTime::DayStart);
    if (m_publishing.changed && !result.inserted.isEmpty())
        m_publishing.changed(result.inserted);
    fullReload();
    return result.inserted;
}

QStringList WABHalvernBrowserController::writeDragFiles(const QList<WBRKEvent *> &events, bool oneFilePerEvent,
                                                        const QString &folder) const
{
    const QString directory = folder.isEmpty() ? cacheFolder() : folder;
    if (directory.isEmpty() || events.isEmpty())
        return {};
    QStringList summaries;
    for (const WBRKEvent *event : events)
        summaries << event->summary();
    return WABSHDragFiles::writeFiles(directory, summaries, oneFilePerEvent, halvernText("Event"), halvernText("Events"),
                                      [&](const QList<int> &indexes) {
                                          std::vector<WBRKIcalComponentPtr> components;
                                          for (int index : indexes)
                                              components.push_back(events.at(index)->component());
                                          return WABSHDragFiles::publishedCalendar(std::move(components),
                                                                                   QStringLiteral("WABHalvernController"));
                                      });
}

void WABHalvernBrowserController::writeCalendarDrag(WBRKEvent *event, bool uriOfOccurrence, QMimeData *data) const
{
    if (!event || !data)
        return;
    const bool onePerEvent =
        platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("DesktopSingleEventFile")) != 0;
    QList<QUrl> urls;
    for (const QString &path : writeDragFiles({event}, onePerEvent))
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    data->setData(QStringLiteral("WABRDVUIDEvent"), event->uniqueId().toUtf8());
    const bool withUri = uriOfOccurrence || !event->isRecurrence() || event->isIcsDetached();
    data->setData(QStringLiteral("WABRDVURIEvent"),
                  withUri ? event->objectID().URIRepresentation().toString().toUtf8() : QByteArray());
}

// The views still add their own unique id and URI, which a move inside the
// view reads back: the drags answer that they did not write everything.
bool WABHalvernBrowserController::writeDraggedItem(QObject *item, QMimeData *data)
{
    writeCalendarDrag(qobject_cast<WBRKEvent *>(item), false, data);
    return false;
}

bool WABHalvernBrowserController::writeDraggedEvent(bool, WBRKEvent *event, QMimeData *data)
{
    writeCalendarDrag(event, true, data);
    return false;
}

QMimeData *WABHalvernBrowserController::dragMimeData(const QList<WBRKEvent *> &events) const
{
    auto *data = new QMimeData;
    const bool onePerEvent =
        platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("DesktopSingleEventFile")) != 0;
    QList<QUrl> urls;
    for (const QString &path : writeDragFiles(events, onePerEvent))
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    QStringList uris;
    for (const WBRKEvent *event : events)
        if (!event->isRecurrence() || event->isIcsDetached())
            uris << event->objectID().URIRepresentation().toString();
    data->setData(QStringLiteral("WABURIRDVEvent"), uris.join(QLatin1Char('\n')).toUtf8());
    data->setData(QStringLiteral("WABUIDRDVEvent"), QByteArrayLiteral("WABHalvernController"));
    return data;
}
