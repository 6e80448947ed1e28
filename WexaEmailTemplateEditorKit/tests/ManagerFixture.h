#pragma once

// A template store, a manager on it and a private preview queue.

#include "CWTemplate.h"
#include "CWTemplateManager.h"
#include "CWTemplateStore.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <QStringList>
#include <QThreadPool>

#include <gtest/gtest.h>

class Manager : public ::testing::Test, public CWTemplateManagerDataSource
{
protected:
    void SetUp() override
    {
        CWTemplate::setPreviewQueue(&queue);
        manager.setDataSource(this);
    }
    void TearDown() override
    {
        queue.waitForDone();
        CWTemplate::setPreviewQueue(nullptr);
    }
    platform::ManagedObjectContext *managedObjectContext() override { return store.managedObjectContext(); }

    CWTemplate *add(const QString &name, int mode, int invitation = 0)
    {
        auto *t = store.managedObjectContext()->insertNewObject<CWTemplate>(QStringLiteral("Template"));
        t->setName(name);
        t->setMode(mode);
        t->setInvitation(invitation);
        t->setTextBody(name);
        return t;
    }
    // A template with both bodies as given.
    CWTemplate *addWithBodies(const QString &name, int mode, const QString &html, const QString &text)
    {
        CWTemplate *t = add(name, mode);
        t->setHtmlBody(html);
        t->setTextBody(text);
        return t;
    }
    QStringList names(const QList<CWTemplate *> &list) const
    {
        QStringList out;
        for (CWTemplate *t : list)
            out << t->name();
        return out;
    }
    int number(CWSourceItem::Kind kind) const { return manager.sourceItems().at(manager.rowOf(kind)).number; }

    QThreadPool queue;
    CWTemplateStore store;
    CWTemplateManager manager;
};
