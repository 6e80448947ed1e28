#pragma once

#include "WFKFetchingOperation.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>

// Turns the chat transcripts saved in the transcript folder (a setting) into
// chat communications. While live, the folder is scanned for transcripts
// modified after a moment (the stored minimum date at the start), then
// watched; each gathering looks up the chats that already exist for its
// transcripts in the background and, back on the main thread, makes one chat
// per new transcript. The delegate, when it answers them, gets
// iChatScannerFilesCount(uint), iChatScannerDidScanFileIndex(uint, QString)
// and iChatScannerDidFinishScanning().
class WABIChatScannerModel : public QObject, public WFKFetchingOperationDelegate
{
    Q_OBJECT

public:
    static WABIChatScannerModel *sharedInstance();
    ~WABIChatScannerModel() override;

    static QString minimumDateKey();
    // The first moment of 2001: from it every transcript is new.
    static QDateTime referenceDate();
    // The moment from which transcripts are new: the stored default, else the
    // creation date of the newest chat made from a transcript, else the
    // first moment of 2001 (stored when it was missing).
    static QDateTime minimumDate();

    Q_INVOKABLE void setDelegate(QObject *delegate);
    QObject *delegate() const;
    bool isLive() const;
    // The folder being watched (empty while off).
    QString folder() const;
    // Gatherings whose background look-up has not come back yet.
    int batchesInFlight() const;

    Q_INVOKABLE void applicationIsStarting();
    // Stops any running scan and starts a new one from the stored minimum date
    // (from the first moment of 2001 when none is stored).
    Q_INVOKABLE void startLiveQuery();
    Q_INVOKABLE void disableLiveQuery();
    Q_INVOKABLE void applicationIsTerminating();

    // Scans the folder now for transcripts modified after the current
    // threshold (the watch calls it after a change has settled).
    void liveQueryDidFinishGathering();

    // WFKFetchingOperationDelegate
    void fetchingOperationDidReturnObjectIDs(WFKFetchingOperation *operation, const QVariantList &results,
                                             const platform::FetchRequest &request, void *context) override;
    void fetchingOperationDidFailToFetch(WFKFetchingOperation *operation, const platform::FetchRequest &request,
                                         const platform::ObjectStoreError *error, void *context) override;

private:
    WABIChatScannerModel();
    class Private;
    std::unique_ptr<Private> d;
};
