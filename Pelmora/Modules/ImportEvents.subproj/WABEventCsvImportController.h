#pragma once

#include "WABCsvSheet.h"
#include "WABEventCsvMapping.h"

#include <QDateTime>
#include <QPointer>

#include <memory>

class QCheckBox;
class QLabel;
class WABEventDetailsViewController;
class WBRKEvent;
class WBRKEventManager;

// The event import sheet, twin of the contact and task import sheets: for
// every column of the file the event property and, for the start and end,
// the date format (with a 12-hour clock box for the time); the event
// inspector previews the event of the shown line. Lines whose date cannot
// be read are flagged in the preview and left out; a header box leaves the
// first line out. Validation adds an event per remaining line to the events
// module's store in one save: when the save fails none of them stays.
//
// Found by the class name "WABEventCsvImportController".
class WABEventCsvImportController : public WABCsvSheet
{
    Q_OBJECT

public:
    static WABEventCsvImportController *sharedInstance();
    ~WABEventCsvImportController() override;

    // The event store imported into; by default the events module's.
    void setEventManager(WBRKEventManager *manager);
    WBRKEventManager *eventManager() const;

    const QList<WABEventCsvMapping::Column> &columns() const { return m_columns; }
    void chooseProperty(int column, int position);
    void chooseFormat(int column, int position);
    bool useAMPM() const;
    void setUseAMPM(bool on);
    bool firstLineIsHeader() const;
    void setFirstLineIsHeader(bool on);

    WABEventCsvMapping::LineEvent eventAtIndex(int line) const;
    // Whether the line becomes an event: not excluded, not the header, every
    // date read.
    bool willImportLine(int line) const;

    struct ImportResult
    {
        QList<WBRKEvent *> events; // empty when the save failed
        int unreadableLines = 0;   // lines left out for a date that does not read
        bool saved = false;
    };
    // Adds an event per line that willImportLine, saves once and closes;
    // reports left-out lines and a failed save in an alert.
    ImportResult importEvents(const QDateTime &now = QDateTime::currentDateTime());

    // The preview (tests).
    WABEventDetailsViewController *previewController() const { return m_preview.get(); }
    QString previewNotice() const;
    // The inspector rows a line never fills, hidden in the preview.
    static const QStringList &hiddenPreviewRows();

protected:
    void fileWasRead() override;
    void fillRow(int column) override;
    void updatePreview() override;
    void validate() override;
    QString readFailureMessage() const override;
    QString noFieldMessage() const override;
    QString readFailureAlternateTitle() const override;

private:
    WABEventCsvImportController();
    class PreviewStore;

    QPointer<WBRKEventManager> m_manager;
    QList<WABEventCsvMapping::Column> m_columns;
    std::unique_ptr<WABEventDetailsViewController> m_preview;
    std::unique_ptr<PreviewStore> m_previewStore;
    QCheckBox *m_useAMPMButton = nullptr;
    QCheckBox *m_headerButton = nullptr;
    QLabel *m_notice = nullptr;
};
