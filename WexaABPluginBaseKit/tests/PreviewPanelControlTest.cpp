#include "WABComTableView.h"
#include "WTKTableViewDelegate.h"

#include "platform/ui/FilePreviewPanel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PreviewItems : public QObject, public WTKTableViewDelegate
{
    Q_OBJECT
public:
    platform::FilePreviewPanel *panel = nullptr;
    QString path;
public Q_SLOTS:
    // The list's owner shows the selected item's file.
    void quicklook(QObject *) { panel->setFile(path); }
};

TEST(ComTablePreview, TheTableControlsThePanelTheDelegateSuppliesTheItem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("minutes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Minutes of the meeting");
    file.close();

    platform::FilePreviewPanel panel;
    PreviewItems items;
    items.panel = &panel;
    items.path = path;
    WABComTableView table;
    table.setDelegate(&items);

    EXPECT_TRUE(table.acceptsPreviewPanelControl(&panel));
    table.beginPreviewPanelControl(&panel);
    EXPECT_TRUE(panel.file().isEmpty()) << "taking control shows nothing by itself";
    table.quicklook(nullptr);
    EXPECT_EQ(panel.file(), path);
    EXPECT_EQ(panel.kind(), platform::FilePreviewPanel::Kind::Text);
    table.endPreviewPanelControl(&panel);
    EXPECT_EQ(panel.file(), path) << "giving control back leaves the panel as it is";
}

} // namespace

#include "PreviewPanelControlTest.moc"
