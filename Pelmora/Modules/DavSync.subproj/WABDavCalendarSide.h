#pragma once

#include "WABDavLocalSide.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class WABCategoryController;
class WBRKCalendarElement;
class WBRKElementStore;

// Events or tasks of one category (a calendar or task source), read from and
// written as iCalendar through the calendar kit's importer and exports. A
// series travels as one body: its source and its moved instances.
class WABDavCalendarSide : public WABDavLocalSide
{
public:
    // The store of the collection's kind (the event or the task store).
    WABDavCalendarSide(WBRKElementStore *store, WABCategoryController *categories);
    ~WABDavCalendarSide() override;

    QString ensureMirror(const QString &knownId, const QString &name, const QColor &color,
                         const QSet<QString> &taken) override;
    void renameMirror(const QString &mirrorId, const QString &name, const QColor &color) override;
    std::pair<QString, QColor> mirrorLook(const QString &mirrorId) const override;
    QSet<QString> records(const QString &mirrorId) override;
    QSet<QString> changedSince(const QString &mirrorId, const QDateTime &time) override;
    void watch(const QString &mirrorId, std::function<void(const Saved &)> saved) override;
    QByteArray exportRecord(const QString &localId, const QString &uid) override;
    QString applyBody(const QString &mirrorId, const QByteArray &body, const QString &localId) override;
    bool removeRecord(const QString &localId) override;
    bool save(QString *error) override;
    QString localIdForUid(const QString &uid) const override { return uid; }
    QByteArray contentType() const override;
    QString fileExtension() const override;

private:
    QList<WBRKCalendarElement *> fetch(const QString &format, const QVariantList &arguments) const;
    WBRKCalendarElement *findSource(const QString &uniqueId) const;

    QPointer<WBRKElementStore> m_store;
    QPointer<WABCategoryController> m_categories;
    // The context of the store's save notifications.
    QObject m_watcher;
    // The items whose deletion is waiting for a save: their ids, read while
    // they still could be.
    struct Doomed
    {
        QString uniqueId;
        bool detached = false;
    };
    QHash<const QObject *, Doomed> m_doomed;
};
