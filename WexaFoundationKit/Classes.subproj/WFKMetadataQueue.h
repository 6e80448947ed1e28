#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

// A blocking first-in first-out queue of metadata-file requests.
//
// Made with a handler, the queue owns one writer thread that takes the
// requests in arrival order and hands each to the handler; the thread sleeps
// while the queue is empty and ends, after the queued requests, when the queue
// is stopped or destroyed. Made without a handler it is a plain blocking queue
// that other threads drain with `dequeue`.
class WFKMetadataQueue
{
public:
    using Handler = std::function<void(const QVariant &request)>;

    explicit WFKMetadataQueue(Handler handler = {}, const QString &threadName = {});
    ~WFKMetadataQueue(); // carries out what is queued, then stops the thread
    WFKMetadataQueue(const WFKMetadataQueue &) = delete;
    WFKMetadataQueue &operator=(const WFKMetadataQueue &) = delete;

    // Refused (dropped) once the queue is stopping.
    void enqueue(const QVariant &request);
    // Waits for a request and removes the first one; an invalid value once
    // the queue is stopped and empty.
    QVariant dequeue();
    // Removes the last request; an invalid value when the queue is empty.
    QVariant pop();
    QVariant firstObject() const;
    bool isEmpty() const;
    qsizetype size() const;

    // Blocks until every queued request has been carried out by the thread,
    // held or not.
    void waitUntilIdle();
    // Lets the thread finish what is queued and end; later requests are dropped.
    void stop();

    // Writes the dictionary as an XML property list, atomically (the file is
    // the old one or the whole new one), creating the folder when missing.
    static bool writePropertyListFile(
        const QString &path, const QVariantMap &dictionary, QString *error = nullptr);
    // Writes the bytes as the file, atomically, creating the folder when missing.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // Removes a plain file or a link, never a folder.
    static bool removeFile(const QString &path);

    // While a hold lasts, the writer thread leaves what is queued for later:
    // work the user waits for (a large import, its save and the views shown
    // after it) keeps the time of the cores the files would take. Requests
    // are still queued in order; a wait for the queue to empty (or its stop,
    // at the quit) has them carried out at once. Holds nest; the writer goes
    // on when the last one ends.
    class Hold
    {
    public:
        explicit Hold(WFKMetadataQueue &queue);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        WFKMetadataQueue &m_queue;
    };

private:
    struct Private;
    std::unique_ptr<Private> d;
};
