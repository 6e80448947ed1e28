#pragma once

// A template store in the test's Application Support folder, the contact
// store of the seeded test book (Alice is "me") and alerts answered by the
// test. Every test starts without store files and without controllers.

#include "WABAddressBookMailTemplates.h"
#include "WABEmailTemplateModel.h"

#include "CWTemplate.h"
#include "CWTemplateEntities.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include "../../WexaContactKit/tests/WCKTestBook.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QThreadPool>
#include <QDir>
#include <QFile>

class EmailTemplateFixture : public wcktest::SeededStore
{
protected:
    void SetUp() override
    {
        wcktest::SeededStore::SetUp();
        if (HasFatalFailure())
            return;
        WABAddressBookMailTemplates::resetSharedInstance();
        clearFiles();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("388_DefaultHtmlTemplate"));
        platform::Alert::setResponder([this](const platform::AlertRequest &r) {
            alerts << r.messageText;
            return platform::AlertAnswer{ 0, false };
        });
    }
    void TearDown() override
    {
        // Template previews render in the background: none may outlive the test.
        CWTemplate::previewQueue()->waitForDone();
        WABAddressBookMailTemplates::resetSharedInstance();
        platform::Alert::setResponder({});
        clearFiles();
        wcktest::SeededStore::TearDown();
    }

    static QString supportFolder() { return platform::paths::applicationSupportFolder(); }
    static QString storePath() { return WABEmailTemplateModel::defaultStorePath(); }
    static void clearFiles()
    {
        QDir folder(supportFolder());
        for (const QString &name : folder.entryList({ QStringLiteral("EmailTemplate*") }, QDir::Files | QDir::Hidden))
            folder.remove(name);
        QDir(folder.filePath(QStringLiteral("Email Templates"))).removeRecursively();
    }
    static QByteArray digest(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    }

    // The templates of a store file, read by a model of the test's own.
    static QList<CWTemplate *> templatesIn(WABEmailTemplateModel &model)
    {
        QList<CWTemplate *> out;
        for (platform::ManagedObject *o :
             model.managedObjectContext()->executeFetchRequest(platform::FetchRequest(QStringLiteral("Template"))))
            out << qobject_cast<CWTemplate *>(o);
        return out;
    }
    static QStringList namesOf(const QList<CWTemplate *> &templates)
    {
        QStringList names;
        for (CWTemplate *t : templates)
            names << t->name();
        return names;
    }

    QStringList alerts;
};
