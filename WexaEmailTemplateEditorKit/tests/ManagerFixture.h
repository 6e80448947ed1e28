#pragma once

// A template store, a manager on it and a private preview queue.

#include "CWTemplate.h"
#include "CWTemplateManager.h"
#include "CWTemplateStore.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <QStringList>
#include <QTest>
#include <QWidget>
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
    // The manager's view, built, sized and shown on the screen.
    QWidget *shownView(const QSize &size = QSize(820, 520))
    {
        QWidget *view = manager.templateManagerView();
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        return view;
    }
    int number(CWSourceItem::Kind kind) const { return manager.sourceItems().at(manager.rowOf(kind)).number; }

    QThreadPool queue;
    CWTemplateStore store;
    CWTemplateManager manager;
};
