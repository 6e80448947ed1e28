#pragma once

#include "WCLKPrintPageSettings.h"

#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QAction;
class QImage;
class QPainter;
class QPrinter;
class QWidget;
class WCLKCardsPrintController;
class QDialog;
class WEKPrintCanvas;
namespace platform {
class ManagedObject;
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStoreCoordinator;
struct ObjectStoreError;
}
enum class WCLKTemplateNameProblem;

// The print window the event and task print windows share: the style
// pop-up with each style's settings, paper, orientation and four margins
// with their units on the left, a live PDF preview of one page on the right,
// and Print, Cancel and Help. Margins are kept in points; each field shows
// its side in the unit of its pop-up. The preview file lives in the user's
// private temporary folder and is removed with the window. A subclass says
// which styles there are, how many pages the selected one has and how a page
// draws. Once shown the window owns itself: closing it (Cancel or its close
// control, refused while a preview is being made) releases the controller.
class WCLKPrintWindowController : public QObject
{
    Q_OBJECT

public:
    ~WCLKPrintWindowController() override;

    QWidget *window() const;

    // Free-standing: centred over the active window and brought to the front.
    void showWindow();
    // As a sheet: modal for parent, the user's other windows stay usable; the
    // controller goes when the parent goes.
    void showWindowWithParentWindow(QWidget *parent);

    QPageLayout pageLayout() const;
    // Chooses a paper by its pop-up title (a named or a custom paper); the
    // margin fields go back to points. False for an unknown title.
    bool selectPaper(const QString &title);
    void setOrientation(QPageLayout::Orientation orientation);
    // Types a value into a margin field (in the field's unit) and ends the
    // editing: the four margins are checked against the paper and applied, or
    // refused with a message and the field restored.
    WCLKMarginFault editMargin(Qt::Edge side, const QString &text);
    // The message written under the margin fields about the margins last
    // refused; empty once margins are applied or the paper turns or changes.
    QString marginMessage() const;
    void setMarginUnit(Qt::Edge side, WCLKMarginUnit unit);
    QString marginText(Qt::Edge side) const;

    // Centring of the printed page on the paper, in each direction; offered
    // by the card style only, and then used when printing (the preview shows
    // the page at its margins).
    void setCentred(Qt::Orientation direction, bool flag);
    bool isCentred(Qt::Orientation direction) const;
    bool mayCentre() const;

    // The number of pages of the selected style, and the page the preview
    // shows (1-based). A page asked beyond the pages shows, as if typed into
    // the page field, the first card page, or the nearest page of the other
    // styles.
    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);
    // True while the preview is being made: zoom, Print and Cancel (and,
    // but for cards, the page stepper) are off and the progress bar runs;
    // requests to rebuild the preview meanwhile are dropped.
    bool isBuildingPreview() const;
    QString previewPath() const;
    int previewPageCount() const;

    // Prints every page of the selected style on the printer, one page per
    // sheet. False when the printer cannot be painted on. The window stays
    // for another printout.
    bool printAll(QPrinter &printer);

    // Saved print settings. The print-template store's context (not owned);
    // without one the window keeps no templates.
    void setDataSource(platform::ManagedObjectContext *context);
    // What the window's data source answers, passed on: its context, the
    // context's store coordinator and that coordinator's model (null or
    // empty without a data source).
    Q_INVOKABLE platform::ManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    // The context of a template store found by class name: the object itself
    // when it is a context, else what its invokable managedObjectContext()
    // answers; null for none.
    static platform::ManagedObjectContext *templateContextOf(QObject *store);
    // The store's templates, newest first, and the pop-up's titles (a
    // modified template wears its style's modified picture).
    QList<platform::ManagedObject *> templates() const;
    QStringList templateMenuTitles() const;
    platform::ManagedObject *appliedTemplate() const;
    bool isModified(const platform::ManagedObject *object) const;
    // Applies a template: paper, orientation, margins (fitted to the paper)
    // and its style's settings; its style is then the window's.
    void applyTemplate(platform::ManagedObject *object);
    // "No Settings": the window keeps its settings and lets go of the template.
    void detachTemplate();
    // Writes the settings into the applied template and saves the store.
    bool saveTemplate();
    // The Save As sheet: its name field checks the name as it is typed; OK
    // makes a template of the selected style with the window's settings and
    // applies it; Cancel only closes it: the window's settings stay as they
    // are, unsaved changes to the applied template included.
    QDialog *beginSaveAs();
    QString saveAsMessage() const;
    bool saveAsAccepted() const;
    WCLKTemplateNameProblem saveTemplateAs(const QString &name);
    void cancelSaveAs();


Q_SIGNALS:
    void previewBuildingChanged(bool building);

public:
    // The Save command (File > Save, its key in the window): saves the
    // applied template, offered only while it has unsaved changes.
    bool canSaveDocument() const;
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

public Q_SLOTS:
    void saveDocument(QObject *sender = nullptr);
    // Rebuilds the preview of the current page.
    void reloadPreview();
    // Runs the print dialog on the window, then prints.
    void print();
    void showHelp();

protected:
    struct Setup
    {
        struct StyleItem
        {
            QString title;
            int tag = 0;
            QWidget *settingsView = nullptr; // taken by the window
            bool cards = false; // the card style: centring offered, pages stay steppable while building
        };
        QString windowName;
        QString countText;     // "1 Event", "%1 Tasks" …
        QString helpKey;
        QString previewPrefix; // of the preview file's name
        QList<StyleItem> styles; // in pop-up order; the first is selected
        QPageLayout::Orientation orientation = QPageLayout::Portrait; // on opening
        // After a printed job the preview is made again: of the page it
        // showed, or, when true, of the first page.
        bool firstPageAfterPrinting = false;
        // The help button as a round question mark without title, in place
        // of the titled "Help" button.
        bool roundHelpButton = false;
        // The alert telling that no help is available stands on its own,
        // on no window, in place of on the print window.
        bool helpAlertApart = false;
        // The preview in the toolkit's page view: the zoom slider goes from
        // the page fitted in the view (1) to 5, 2 showing its natural size,
        // and the page is panned with the mouse.
        bool toolkitPreview = false;
    };
    explicit WCLKPrintWindowController(QObject *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The custom papers of the paper pop-up, in place of those of
    // WCLKReadCustomPapers(); before setUp.
    void setCustomPapers(const QList<WCLKCustomPaper> &papers);
    // Builds the window and selects the first style.
    void setUp(const Setup &setup);

    int styleTag() const;
    // Selects the style in the pop-up and shows its settings and first page;
    // an unknown tag selects nothing.
    void selectStyleTag(int tag);
    QRectF pageRect() const;

    // Before the pages of the selected style are counted and drawn (the
    // settings or the paper may have changed since).
    virtual void prepareStylePages() {}
    // Whether the pages of the selected style were keyed already: a style
    // whose pages are keyed anew starts on its first page, one keyed before
    // keeps the page the stepper shows. False by default.
    virtual bool hasKeyedStylePages() const { return false; }
    virtual int stylePageCount() const = 0;
    // Draws page `index` of the selected style at the painter's origin.
    virtual void drawStylePage(int index, const QSizeF &size, QPainter &painter) const = 0;

    // A style's own template attributes.
    virtual void saveStyleSettings(int tag, QVariantMap &values) const = 0;
    virtual void reloadStyleWidgets(int tag, const QVariantMap &values) = 0;

    // The card style's pages for the current paper, kept until the next layout.
    WEKPrintCanvas *layOutCards(const WCLKCardsPrintController &cards);
    int cardPageCount() const;
    // A card page, with its number at the bottom right when asked.
    void drawCardPage(const WCLKCardsPrintController &cards, int index, const QSizeF &size, QPainter &painter) const;
    WEKPrintCanvas *cardPage(int index) const;

    // The template entities the window lists and makes. By default those of
    // the calendar print templates: every entity under
    // "CalendarElementTemplate", one entity per style tag.
    virtual QStringList templateEntityNames() const;
    virtual QString templateEntityForStyle(int styleTag) const;
    virtual int styleForTemplateEntity(const QString &entity) const;
    // The picture of a template in the template pop-up (null: none).
    virtual QImage templateMenuImage(const QString &entity, bool modified) const;
    // The template store could not be saved after `operation` (the action's
    // name) wrote a template: logged and told to the user. The template keeps
    // its values in memory.
    virtual void templateSaveFailed(const char *operation, const platform::ObjectStoreError &error);
    // A label drawn centred in the bottom margin of page index of count on
    // the preview only, never on the printout; empty (the default) draws
    // nothing.
    virtual QString pageLabel(int index, int count) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
