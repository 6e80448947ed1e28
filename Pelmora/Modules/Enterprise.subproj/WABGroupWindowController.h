#pragma once

#include "WABEGroupEditionRules.h"

#include <QMap>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class WABEGroupKeyNoteController;
class WCKOrganizationGroup;

// The card windows of enterprise groups, one at most per group, to show or
// to edit; new windows go in a cascade; quitting closes them. Reached by
// the class name "WABGroupWindowController".
class WABGroupWindowController : public QObject
{
    Q_OBJECT

public:
    static WABGroupWindowController *sharedInstance();
    explicit WABGroupWindowController(QObject *parent = nullptr);
    ~WABGroupWindowController() override;

    void openInSeparateWindow(const QList<WCKOrganizationGroup *> &groups);
    void editInSeparateWindow(const QList<WCKOrganizationGroup *> &groups);
    void editInSeparateWindow(WCKOrganizationGroup *group, bool isEdited);
    // A new enterprise group, not stored yet, in a card opened for editing;
    // the card keeps it until it is saved into the store, or drops it when
    // closed unsaved.
    WABEGroupKeyNoteController *editNewEnterpriseGroup(std::unique_ptr<WCKOrganizationGroup> group);
    // The group of an address book group's unique id, by name for the outline.
    Q_INVOKABLE bool openGroupWithUid(const QString &uid, bool edit);
    bool isGroupEdited(WCKOrganizationGroup *group) const;
    WABEGroupKeyNoteController *cardForGroupUid(const QString &uid) const { return m_cards.value(uid); }
    int openCardCount() const { return int(m_cards.size()); }

    // Closes windows until one in edit mode: true when all were closed.
    Q_INVOKABLE bool closeAllWindows();
    // Asks every window in edit mode to close (each asks whether to save).
    Q_INVOKABLE void closeAllEditedWindows();

    // The screen new windows cascade on (the main window's screen unless set; tests).
    void setScreenGeometryProvider(std::function<QRect()> provider) { m_screen = std::move(provider); }
    // What asks the program to quit again once a window closed after
    // closeAllEditedWindows (the program's own quit unless set; tests).
    void setTerminator(std::function<void()> terminator) { m_terminate = std::move(terminator); }
    bool mustCloseAllWindows() const { return m_mustCloseAllWindows; }
    // Where the editors keep their template lists (tests).
    void setTemplateFolder(const QString &folder) { m_templateFolder = folder; }

private:
    WABEGroupKeyNoteController *open(WCKOrganizationGroup *group, bool edit, bool isEdited,
                                     std::unique_ptr<WCKOrganizationGroup> unsaved = nullptr);
    void cardWillClose(WABEGroupKeyNoteController *card);

    QMap<QString, WABEGroupKeyNoteController *> m_cards;
    WABEGroupEditionRules::Cascade m_cascade;
    std::function<QRect()> m_screen;
    std::function<void()> m_terminate;
    QString m_templateFolder;
    bool m_mustCloseAllWindows = false;
};
