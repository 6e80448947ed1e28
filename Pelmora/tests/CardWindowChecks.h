#pragma once

// What the events' and the tasks' record cards do alike in their windows.

#include "WABCategoryPanelController.h"
#include "WCLKDocumentProtocol.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKIconWindow.h"

#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

// The card's window as drawn: saved to the gallery under `galleryName`, it
// shows a light page with darker text on it.
inline void expectCardWindowDrawsItsRecord(WTKIconWindow *window, const QString &galleryName)
{
    ASSERT_NE(window, nullptr);
    const QImage image = window->grab().toImage();
    saveGalleryImage(galleryName, image);
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 90 ? 1 : 0;
    EXPECT_GT(dark, 50);
    EXPECT_GT(qGray(image.pixel(image.width() / 2, image.height() / 2)), 150);
}

// With the card's window the active one and the floating category panel
// reading another responder, a save through the document delegate makes
// the panel read that window (the window the user works in).
inline void expectSavingFromCardWindowRefreshesCategoryPanel(WCLKTaskKeyNoteController *card,
                                                             QObject *documentDelegate)
{
    ASSERT_NE(card, nullptr);
    QWidget *window = card->keynoteWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    ASSERT_NE(panel, nullptr);
    panel->reloadWithSelectedObjectsFromResponder(nullptr);
    ASSERT_NE(panel->currentResponder(), window);
    ASSERT_TRUE(window->inherits("WABIconWindow")) << window->metaObject()->className();
    auto *document = dynamic_cast<WCLKDocumentProtocol *>(documentDelegate);
    ASSERT_NE(document, nullptr);
    document->saveDocument(card);
    EXPECT_EQ(panel->currentResponder(), window);
}
