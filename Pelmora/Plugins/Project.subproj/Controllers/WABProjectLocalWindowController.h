#pragma once

#include "WABProjectLocalModel.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>

#include <functional>

class WABProject;
class WABProjectKeyNoteController;

// Where new card windows go: a cascade from 100 points right of the
// screen's left edge and 100 below its top, 20 further for each window, and
// 30 points further right each time the cascade starts again because the
// next window would not fit.
class WABProjectWindowCascade
{
public:
    // The top-left corner of the next window of that size on that screen.
    QPoint nextTopLeft(const QSize &windowSize, const QRect &screen);
    void reset() { *this = WABProjectWindowCascade(); }

private:
    double m_deltax = 100;
    double m_deltay = 100;
    int m_windowDeltaCount = 0;
};

// The project cards outside the main window: one per project (by unique
// id), opened for viewing or editing, placed in a cascade, closed one by one
// or all together as a step of quitting.
class WABProjectLocalWindowController : public QObject
{
    Q_OBJECT

public:
    explicit WABProjectLocalWindowController(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectLocalWindowController() override;

    static WABProjectLocalWindowController *sharedInstance();
    // The shared instance when it was made; nullptr before.
    static WABProjectLocalWindowController *sharedInstanceIfMade();

    // The screen the cascade uses (the main window's screen by default).
    void setScreenRect(std::function<QRect()> screen) { m_screen = std::move(screen); }
    // What asks the program to quit again once a card closes after a quit
    // was turned into closing the edited cards (tests replace it).
    void setTerminator(std::function<void()> terminate) { m_terminate = std::move(terminate); }
    // What a status chosen on a card in view mode goes to (the list's status
    // rules); given to every card.
    void setStatusApplier(std::function<void(int status, WABProject *project)> apply);
    // What runs before a project's card opens: the projects tab finishes a
    // quick edit of the same project there, so the card shows its values.
    void setBeforeOpening(std::function<void(WABProject *project)> beforeOpening)
    {
        m_beforeOpening = std::move(beforeOpening);
    }

    Q_INVOKABLE QObject *openInSeparateWindowWithProject(WABProject *project);
    Q_INVOKABLE void openInSeparateWindowWithProjectId(const QString &uniqueId);
    Q_INVOKABLE void editInSeparateWindowWithProjectId(const QString &uniqueId);
    // A card in edit mode; a null project opens a new project's card.
    WABProjectKeyNoteController *editInSeparateWindowWithProject(WABProject *project);

    bool editedProject(const WABProject *project) const;
    WABProjectKeyNoteController *windowControllerForProject(const WABProject *project) const;
    QList<WABProjectKeyNoteController *> cards() const;
    void forceClosingWindowForProject(const WABProject *project);

    // Quit steps: closes the cards not in edit mode until the first edited
    // one (false then); closeAllEditedWindows asks each edited card to close.
    Q_INVOKABLE bool closeAllWindows();
    Q_INVOKABLE void closeAllEditedWindows();
    // The quit was cancelled (at a card's prompt or elsewhere): closing a
    // card no longer asks the program to quit.
    Q_INVOKABLE void quitWasCancelled() { m_mustCloseAllWindow = false; }
    bool mustCloseAllWindow() const { return m_mustCloseAllWindow; }

Q_SIGNALS:
    // A new project's card stored its project.
    void projectCreated(WABProject *project);
    // A card's editor saved its project.
    void cardSaved(WABProject *project);
    // A card began or ended editing its project.
    void cardEditingChanged(WABProject *project, bool editing);

private:
    WABProjectKeyNoteController *open(WABProject *project, bool edit);
    void cardClosed(WABProjectKeyNoteController *card);

    QPointer<WABProjectLocalModel> m_model;
    QHash<QString, WABProjectKeyNoteController *> m_cards;
    WABProjectWindowCascade m_cascade;
    std::function<QRect()> m_screen;
    std::function<void()> m_terminate;
    std::function<void(int, WABProject *)> m_applyStatus;
    std::function<void(WABProject *)> m_beforeOpening;
    bool m_mustCloseAllWindow = false;
};
