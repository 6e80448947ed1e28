#pragma once

// The event and task import sheets over small files and a store of their
// own: one fixture over a kind (ImportSheetEventKind, ImportSheetTaskKind).

#include "WABEventCsvImportController.h"
#include "WABTaskCsvImportController.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// What an import gave: the records, and whether it saved when the sheet
// says so (the event sheet).
template<class Record>
struct ImportSheetResult
{
    QList<Record *> records;
    std::optional<bool> saved;
};

struct ImportSheetEventKind
{
    using Store = WBRKEventManager;
    using Sheet = WABEventCsvImportController;
    using Record = WBRKEvent;
    static constexpr const char *entity = "Event";
    static constexpr const char *storeFile = "Events.coredata";
    static constexpr const char *csvFile = "events.csv";
    static constexpr const char *failedSave = "The events could not be imported";
    // The second button of the alert of a file that cannot be read.
    static constexpr const char *unreadableAlternate = "Choose Another......";
    static std::unique_ptr<Store> makeStore(const QString &path)
    {
        return std::make_unique<Store>(path, WBRKDayWindows::noExpansion());
    }
    static void setStore(Sheet *sheet, Store *store) { sheet->setEventManager(store); }
    static void reset(Sheet *sheet)
    {
        sheet->setUseAMPM(false);
        sheet->setFirstLineIsHeader(false);
    }
    static ImportSheetResult<Record> import(Sheet *sheet)
    {
        const auto result = sheet->importEvents();
        return {result.events, result.saved};
    }
    static QList<Record *> stored(Store *store) { return store->findAllEvents(); }
};

struct ImportSheetTaskKind
{
    using Store = WBRKTodoManager;
    using Sheet = WABTaskCsvImportController;
    using Record = WBRKTodo;
    static constexpr const char *entity = "Todo";
    static constexpr const char *storeFile = "Tasks.coredata";
    static constexpr const char *csvFile = "tasks.csv";
    static constexpr const char *failedSave = "The tasks could not be imported";
    static constexpr const char *unreadableAlternate = "Choose Another...";
    static std::unique_ptr<Store> makeStore(const QString &path)
    {
        return std::make_unique<Store>(path, WBRKOccurrenceWindows::none());
    }
    static void setStore(Sheet *sheet, Store *store) { sheet->setTodoManager(store); }
    static void reset(Sheet *) {}
    static ImportSheetResult<Record> import(Sheet *sheet) { return {sheet->importTasks(), std::nullopt}; }
    static QList<Record *> stored(Store *store) { return store->findAllTasks(); }
};

template<class Kind>
class ImportSheetFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts.append(request);
            return platform::AlertAnswer{0, false};
        });
        store = Kind::makeStore(dir.filePath(QString::fromLatin1(Kind::storeFile)));
        ASSERT_TRUE(store->isOpen());
        sheet = Kind::Sheet::sharedInstance();
        Kind::setStore(sheet, store.get());
        sheet->setEncoding(std::optional<int>());
        sheet->setSeparatedCharacter(QString());
        Kind::reset(sheet);
    }
    void TearDown() override
    {
        sheet->cancel();
        Kind::setStore(sheet, nullptr);
        store.reset();
        platform::Alert::setResponder({});
    }

    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(Kind::csvFile));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // The summaries of the stored records, sorted.
    QStringList storedSummaries()
    {
        QStringList summaries;
        for (const auto *record : Kind::stored(store.get()))
            summaries << record->summary();
        summaries.sort();
        return summaries;
    }

    QTemporaryDir dir;
    std::unique_ptr<typename Kind::Store> store;
    typename Kind::Sheet *sheet = nullptr;
    QList<platform::AlertRequest> alerts;
};
