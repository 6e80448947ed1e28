#pragma once

#include <QComboBox>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVariantAnimation;
class WABMetalOnOffButton;
class WABEGroupEditionController;
class WCKOrganizationGroup;

// The card window of one enterprise group: a read view of the organisation
// and an edit button that turns the window into the editor and back.
// Leaving edit mode with the window marked edited saves the group into the
// record, the address book, the enterprise group store and the contacts
// module's group outline. While editing the window keeps its size; closing
// it with unsaved changes asks first.
class WABEGroupKeyNoteController : public QObject
{
    Q_OBJECT

public:
    explicit WABEGroupKeyNoteController(bool readOnly = false, QObject *parent = nullptr);
    ~WABEGroupKeyNoteController() override;

    QWidget *egroupWindow() const { return m_window; }
    void setDisplayedGroup(WCKOrganizationGroup *group);
    // A new group not stored yet: the card owns it until a save stores it
    // (its address book group, then its record in the enterprise store).
    void setUnsavedGroup(std::unique_ptr<WCKOrganizationGroup> group);
    bool holdsUnsavedGroup() const { return bool(m_unsaved); }
    WCKOrganizationGroup *displayedGroup() const { return m_group; }
    WCKOrganizationGroup *editedGroup() const { return m_editing ? m_group : nullptr; }
    bool isEdited() const { return m_editing; }
    // The edit button's state: on in edit mode.
    bool editionButtonState() const;
    WABEGroupEditionController *editionController() const { return m_editor.get(); }
    // The text of a row of the read view ("" when the row is empty or absent).
    QString shownValue(const QString &property) const;
    // The record-category pop-up of the read view: the primary category can
    // be changed on the card itself, saved at once.
    QComboBox *categoryPopUp() const { return m_categoryPopUp; }
    void choosePrimaryCategory(const QString &categoryId);
    // The picture well of the read view: the logo, or an example picture
    // without one, with its reflection under it.
    QPixmap shownPicture() const;
    bool showsExamplePicture() const;

    // Toggles into edit mode (the edit button on), respectively out of it,
    // saving when marked edited.
    void editGroup();
    void saveDocument();
    // Out of edit mode without saving.
    void discardEdits();
    // What the close question answers: true when the window may close.
    bool windowShouldClose();

    // A shown window goes between the card's size and the editor's
    // gradually; meanwhile the "Loading..." view stands in for both.
    bool isResizing() const;
    QWidget *loadingView() const { return m_loading; }
    QWidget *shownView() const;
    // How long such a change of size takes (tests shorten it).
    void setResizeDuration(int milliseconds) { m_resizeDuration = milliseconds; }

    // Where the editor keeps its template lists (tests).
    void setTemplateFolder(const QString &folder) { m_templateFolder = folder; }

Q_SIGNALS:
    void windowWillClose(WABEGroupKeyNoteController *card);
    void saved(const QString &groupUid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleEdition();
    // Sizes the window (gradually when it is shown, the loading view in
    // place meanwhile), then shows `view` and calls `done`.
    void resizeWindow(const QSize &size, QWidget *view, std::function<void()> done);
    void finishResize();
    void makeLoadingView();
    bool save();
    bool storeNewGroup();
    void fillCategoryPopUp();
    void fillDetails();

    QPointer<QWidget> m_window;
    QPointer<QStackedWidget> m_stack;
    QPointer<QWidget> m_details;
    QPointer<QGridLayout> m_detailsForm;
    QPointer<QLabel> m_origin;
    QPointer<QLabel> m_picture;
    QPointer<QComboBox> m_categoryPopUp;
    QPointer<WABMetalOnOffButton> m_editButton;
    std::unique_ptr<WABEGroupEditionController> m_editor;
    WCKOrganizationGroup *m_group = nullptr;
    std::unique_ptr<WCKOrganizationGroup> m_unsaved;
    QString m_templateFolder;
    QRect m_oldFrame;
    QPointer<QWidget> m_loading;
    QPointer<QVariantAnimation> m_resize;
    std::function<void()> m_afterResize;
    int m_resizeDuration = 250;
    bool m_editing = false;
    bool m_closing = false;
};
