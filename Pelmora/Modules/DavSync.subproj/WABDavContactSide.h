#pragma once

#include "WABDavLocalSide.h"

#include <QObject>
#include <QPointer>

namespace platform {
class ABAddressBook;
}

// The persons of one contact group, read from and written as vCards through
// the address book's own vCard reader and writer. A card keeps the UID the
// server knows it by; a person made from a card gets an id derived from that
// UID, the same at every reading.
class WABDavContactSide : public WABDavLocalSide
{
public:
    explicit WABDavContactSide(platform::ABAddressBook *book);
    ~WABDavContactSide() override;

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
    QString localIdForUid(const QString &uid) const override;
    QByteArray contentType() const override;
    QString fileExtension() const override;

private:
    QPointer<platform::ABAddressBook> m_book;
    // The context of the book's change notifications.
    QObject m_watcher;
};
