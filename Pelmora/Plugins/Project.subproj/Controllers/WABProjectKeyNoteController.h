#pragma once

#include "WABProjectLocalModel.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;
class WABProject;
class WABProjectEditionController;

// A project's card: its own window showing the project, or, while editing,
// a project editor made for that period. Leaving edit mode saves only when
// something changed; a new card left unchanged creates no project. Closing
// an edited card asks whether to save.
class WABProjectKeyNoteController : public QObject
{
    Q_OBJECT

public:
    // projectUID is the key of a card for a new project.
    WABProjectKeyNoteController(WABProjectLocalModel *model, WABProject *project, const QString &projectUID,
                                QObject *parent = nullptr);
    ~WABProjectKeyNoteController() override;

    QWidget *projectWindow() const { return m_window.get(); }
    WABProject *displayedProject() const { return m_project; }
    QString projectUID() const { return m_projectUID; }
    bool isEditing() const { return m_editor != nullptr; }
    WABProjectEditionController *editor() const { return m_editor.get(); }
    bool isDocumentEdited() const;

    // Starts editing (nothing when already editing). False when the editor
    // cannot be made: the card then stays in view mode.
    bool editProject();
    // Ends editing: saves when something changed. False when it could not save.
    bool endEditing();
    // Leaves edit mode without saving.
    void abortEditing();
    // Asks before closing an edited card: answers whether the window may close.
    bool shouldClose();
    // Closes the window (asking first when it is edited); false when cancelled.
    bool performClose();
    void refresh();
    // The project's print window, as a sheet on the card (a card of a
    // project not made yet prints nothing): the window, or nullptr.
    QObject *print();
    QPushButton *printButton() const { return m_printButton; }
    // The Edit button; disabled while the details pane quick-edits the project.
    QPushButton *editButton() const { return m_editButton; }

Q_SIGNALS:
    void closed(WABProjectKeyNoteController *card);
    void projectCreated(WABProject *project);

private:
    void showViewMode();
    void toggleEdit();

    QPointer<WABProjectLocalModel> m_model;
    QPointer<WABProject> m_project;
    QString m_projectUID;
    std::unique_ptr<QWidget> m_window;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_cardView = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_printButton = nullptr;
    std::unique_ptr<WABProjectEditionController> m_editor;
    bool m_closing = false;
};
