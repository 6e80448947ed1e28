#pragma once

#include "WTKDetailsViewDelegate.h"
#include "WTKIdentityImageViewDelegate.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <utility>
#include <memory>

class QStackedWidget;
class QWidget;
class WABGroupView;
class WABMetalOnOffButton;
class WABProject;
class WABProjectDetailsView;
class WABProjectManager;
namespace platform {
class ArrayController;
}

// Runs the details pane of the project browser: no project, one project
// (its rows bound to it) or several, the quick-edit button, the picture and
// the map button of the location row. A picture dropped on the title row's
// well during a quick edit goes through the crop panel; one pasted on it is
// taken as it is.
class WABProjectDetailsViewController : public QObject,
                                        public WTKDetailsViewDelegate,
                                        public WTKIdentityImageViewDelegate
{
    Q_OBJECT

public:
    enum class Page { None, Details, Multi };

    explicit WABProjectDetailsViewController(QObject *parent = nullptr);
    ~WABProjectDetailsViewController() override;

    QWidget *projectView() const { return m_projectBorderView.get(); }
    WABProjectDetailsView *projectDetailsView() const { return m_projectDetailsView; }
    WABGroupView *titledPane() const { return m_titledPane; }
    WABMetalOnOffButton *editButton() const { return m_editButton; }
    Page currentPage() const;
    QWidget *pageWidget(Page page) const;

    WABProjectManager *projectManager() const { return m_manager; }
    void setProjectManager(WABProjectManager *manager) { m_manager = manager; }

    WABProject *owner() const;
    void setOwner(WABProject *project);
    WABProject *editedOwner() const;
    void setEditedOwner(WABProject *project);
    bool isQuickEditing() const;
    bool isBound() const { return m_boundProject != nullptr; }

    // Follows the selection of the project list (while not quick-editing).
    void observeSelectionOf(platform::ArrayController *controller);
    virtual void selectionDidChange(const QList<WABProject *> &selected);
    // Shows projects directly: none, one or several.
    void displayOwners(const QList<WABProject *> &projects);
    void displayOwnerIfNecessary(WABProject *project);

    void bindDetailsViewToObject(WABProject *project);
    void unbindDetailsView();

    void finishEditing();
    virtual void abortEditing();

    // The category store's project categories (records answering
    // "uniqueId", "name" and "image"), or none. The category pop-up lists
    // them and follows their changes; choosing one makes it the primary
    // category of the project (the edited one while quick-editing). Without
    // them the pop-up lists nothing.
    void setCategoryController(platform::ArrayController *projectCategories);
    platform::ArrayController *categoryController() const;
    // Refills the category pop-up for the project shown: the project's
    // categories ticked (the first item when none is), its primary one
    // selected. Runs before the pop-up's menu opens.
    void menuNeedsUpdate();

    // The category pop-up's marks: for each item, whether its category is
    // one of the project's; the first item when none is.
    static QList<bool> categoryMarks(const QStringList &itemCategoryIds, const QStringList &projectCategoryIds);

    // The grey texts the title, note, location and process rows show while
    // the project has no value there, by row key.
    static QList<std::pair<QString, QString>> textRowPlaceholders();

    // The picture.
    bool imageViewState() const override { return m_imageViewState; }
    // The end of the crop panel for a dropped picture: an accepted crop is
    // the project's picture.
    void pictureTakerDidEnd(int returnCode, const QImage &image) override;
    void setImageViewState(bool state);
    bool pictureHasChanged() const { return m_pictureHasChanged; }
    // The title row's picture's remove button.
    Q_INVOKABLE void removePhotoActivated();
    // A null image or one without pixels clears the picture.
    void setCroppedImage(const QImage &image);
    // The square crop the picture chooser gives: the centred square.
    static QImage squareCrop(const QImage &image);
    // Chooses a picture file (edit mode only); tests replace the chooser.
    // Also the title row's picture's double click.
    Q_INVOKABLE void addPhotoActivated();
    using PictureChooser = std::function<QImage(QWidget *parent)>;
    void setPictureChooser(PictureChooser chooser) { m_pictureChooser = std::move(chooser); }

    void searchMapActivated();
    QString windowTitle() const;

    // The time the due-date warning and the overdue row count from: the
    // current time unless set. Takes effect at the next binding.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // A status chosen in the status pop-up: here it becomes the status of
    // the project edited, or else shown. The pop-up then shows that
    // project's status again (unchanged when the choice was not taken).
    virtual void statusPopUpActivated(int status);

    // A category chosen in the category pop-up: here it becomes the primary
    // category of the project edited, or else shown.
    virtual void categoryPopUpActivated(const QString &uniqueId);

    // A click on the address row: while editing, the address is asked for
    // and given to the project shown (the edit's copy); otherwise a web or
    // mail address is opened (any other text is left alone).
    void urlRowActivated();
    // What opens an address; the desktop's by default.
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_urlOpener = std::move(opener); }

public Q_SLOTS:
    virtual void quickEdit(QObject *sender = nullptr);

protected Q_SLOTS:
    // The user moved the priority control (its binding has written the
    // value). Nothing here; the projects tab saves it.
    virtual void priorityActivated() {}
    // The user ticked the start or the due date's box on or off (its
    // binding has set or cleared the date). Nothing here; for subclasses.
    virtual void dtstartActivated() {}
    virtual void dueActivated() {}

protected:
    // Shows the bound project's status, warning, completion and picture again.
    void refreshManualRows();
    // Keeps the titled pane over the bottom bar as the pane is resized.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPane();
    QWidget *setupDetailsView();
    QWidget *setupBottomView();
    void showPage(Page page);
    void setEditButtonEnabled(bool enabled);

    std::unique_ptr<QWidget> m_projectBorderView;
    QStackedWidget *m_tabs = nullptr;
    WABGroupView *m_titledPane = nullptr;
    QWidget *m_bottomBar = nullptr;
    WABProjectDetailsView *m_projectDetailsView = nullptr;
    WABMetalOnOffButton *m_editButton = nullptr;
    WABProjectManager *m_manager = nullptr;
    QPointer<WABProject> m_owner;
    QPointer<WABProject> m_editedOwner;
    QPointer<WABProject> m_boundProject;
    std::function<bool(const QUrl &)> m_urlOpener;
    QList<QMetaObject::Connection> m_manualBindings;
    QList<QPair<QPointer<QObject>, QByteArray>> m_bindings;
    QMetaObject::Connection m_selectionObservation;
    QPointer<platform::ArrayController> m_categoryController;
    QMetaObject::Connection m_categoryWatch;
    bool m_categoryPopUpWired = false;
    PictureChooser m_pictureChooser;
    Clock m_clock;
    bool m_imageViewState = false;
    bool m_pictureHasChanged = false;
};
