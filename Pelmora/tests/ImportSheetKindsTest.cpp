// What the event and the task import sheets do alike, run over both kinds.

#include "ImportSheetFixture.h"

#include "WBRKManagedObjectContext.h"

#include <QCoreApplication>
#include <QDialog>

namespace {

template<class Kind>
class ImportSheetKinds : public ImportSheetFixture<Kind>
{
};

using ImportSheetKindList = testing::Types<ImportSheetEventKind, ImportSheetTaskKind>;
TYPED_TEST_SUITE(ImportSheetKinds, ImportSheetKindList);

} // namespace

// A save that fails for a change already waiting in the store imports
// nothing, says so and closes the sheet; once the other change is mended,
// the next save writes none of the lines.
TYPED_TEST(ImportSheetKinds, FailedSaveLeavesNoLineBehindAndSaysSo)
{
    using Record = typename TypeParam::Record;
    // An occurrence without its recurrence id cannot be saved.
    WBRKManagedObjectContext *context = this->store->managedObjectContext();
    auto *broken = context->template insertNewObject<Record>(QString::fromLatin1(TypeParam::entity));
    context->assignObjectToPersistentStore(broken, this->store->primaryStore());
    broken->setSummary(QStringLiteral("Broken"));
    broken->setIsRecurrence(true);

    ASSERT_TRUE(this->sheet->displayPanelWithFilenames({this->write("Lunch\nCall\n")}));
    const ImportSheetResult<Record> result = TypeParam::import(this->sheet);
    QCoreApplication::processEvents();
    EXPECT_TRUE(result.records.isEmpty());
    if (result.saved)
        EXPECT_FALSE(*result.saved);
    ASSERT_EQ(this->alerts.size(), 1);
    EXPECT_EQ(this->alerts.first().messageText, QString::fromLatin1(TypeParam::failedSave));
    EXPECT_FALSE(this->sheet->panel()->isVisible());

    broken->setRecurrenceId(QDateTime(QDate(2030, 1, 1), QTime(10, 0)));
    ASSERT_TRUE(this->store->saveToArchive());
    const QStringList stored = this->storedSummaries();
    EXPECT_FALSE(stored.contains(QStringLiteral("Lunch")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Call")));
}

// A file that cannot be read and one read whole that holds no field are
// told apart in the alert's message; neither shows the sheet.
TYPED_TEST(ImportSheetKinds, FilesThatGiveNothingAreToldApart)
{
    const QString empty = this->write(QByteArray());
    const QString missing = this->dir.filePath(QStringLiteral("missing.csv"));
    const struct
    {
        const char *name;
        QString path;
        QString message;
        QString alternate;
    } cases[] = {
        {"unreadable", missing,
         QStringLiteral("Pelmora cannot read data from \"%1\". Please check your file or choose another file.")
             .arg(missing),
         QString::fromLatin1(TypeParam::unreadableAlternate)},
        {"no field", empty,
         QStringLiteral("Pelmora cannot read data from \"%1\". Please check your file or choose another file to read.")
             .arg(empty),
         QStringLiteral("Choose Another...")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        this->alerts.clear();
        EXPECT_FALSE(this->sheet->displayPanelWithFilenames({c.path}));
        QCoreApplication::processEvents();
        ASSERT_EQ(this->alerts.size(), 1);
        EXPECT_EQ(this->alerts.first().messageText, QStringLiteral("Cannot read data from file"));
        EXPECT_EQ(this->alerts.first().informativeText, c.message);
        EXPECT_EQ(this->alerts.first().buttons, (QStringList{QStringLiteral("Close"), c.alternate}));
        EXPECT_FALSE(this->sheet->panel()->isVisible());
    }
}

// An excluded line is left out of the import; the stepper stays on the last
// line shown when asked past the end.
TYPED_TEST(ImportSheetKinds, ExcludedLinesAndTheStepper)
{
    ASSERT_TRUE(this->sheet->displayPanelWithFilenames({this->write("One\nTwo\nThree\n")}));
    this->sheet->showLine(1);
    this->sheet->setShownLineExcluded(true);
    this->sheet->showLine(7); // past the end: stays
    EXPECT_EQ(this->sheet->indexRow(), 1);
    const auto result = TypeParam::import(this->sheet);
    ASSERT_EQ(result.records.size(), 2);
    EXPECT_EQ(this->storedSummaries(), (QStringList{QStringLiteral("One"), QStringLiteral("Three")}));
}
