#pragma once

// The window that prints contacts as cards, lists, envelopes or labels,
// with a live preview, paper, orientation, margins in a choice of units,
// centring, zoom, page stepping and named print templates.
//
// The templates come from the data source: an object answering
// `platform::ManagedObjectContext *managedObjectContext()` over a store of
// the "PrintContact" model. Without one the template commands are off.

#include "WABKContactPrintProtocols.h"
#include "WABKPrintGeometry.h"
#include "platform/objectstore/ManagedObject.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class WEKPage;
class WABKCardsCanvasController;
class WABKCentredPage;
class WABKEnveloppePrintController;
class WABKLabelsController;
class WABKListContactPrintController;
class WABKPrintStyleController;

namespace platform {
class ManagedObject;
class ManagedObjectContext;
}

class WABKContactPrintController : public QObject, public WABKContactPrintOwnerProtocol
{
    Q_OBJECT
public:
    enum StyleTag { Envelopes = 2, Labels = 3, Lists = 4, Cards = 5 };

    explicit WABKContactPrintController(const QList<WCKPersonPtr> &contacts, QObject *dataSource = nullptr);
    ~WABKContactPrintController() override;

    QWidget *window() const;
    void showWindow();
    // Shows the window as a sheet of the parent (modal to it alone, over
    // it), then builds the preview.
    void showWindowWithParentWindow(QWidget *parent);

    // Gone: the cards choose their fields and photo in their own settings.
    // Old callers are told so in the log, and nothing changes.
    void setDefaultProperties(const QVariant &properties);
    void setDefaultWithPhoto(bool withPhoto);

    // The Save command while the window is the user's: saves the chosen
    // print template with the settings shown.
    Q_INVOKABLE void saveDocument(QObject *sender = nullptr);
    // The Save command is on while the chosen template has changes to keep.
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;
    // The chosen template has changes since it was last saved.
    bool hasChangesToSave() const;

    // WABKContactPrintOwnerProtocol
    void reloadPreview() override;
    WABKPDFView *pdfView() const override { return m_pdfView; }
    QList<WCKPersonPtr> contactsArray() const override { return m_contacts; }
    void updateMarginsTextFieldFromLabelSettings() override;
    QObject *categoryController() const override { return m_categoryController; }
    void setCategoryController(QObject *controller) { m_categoryController = controller; }
    QObject *dataSource() const { return m_dataSource; }
    void setDataSource(QObject *dataSource);
    // The "me" card used by envelopes and labels (the store's when not set).
    void setMe(const WCKPersonPtr &me) { m_me = me; m_meSet = true; }

    // Styles, chosen by tag whatever their place in the pop-up.
    void selectStyle(int tag);
    int selectedStyle() const;
    void selectCardMode() { selectStyle(Cards); }
    void selectListMode() { selectStyle(Lists); }
    void selectEnvelopMode() { selectStyle(Envelopes); }
    void selectLabelMode() { selectStyle(Labels); }

    // Paper and margins.
    const WABKPrintGeometry::PrintInfo &printInfo() const { return m_printInfo; }
    bool selectPaper(const QString &title);
    QString paperTitle() const;
    void setLandscape(bool landscape);
    // The centring buttons: cards and lists are placed in the middle of the
    // printable area along each axis asked for.
    void setCentred(bool horizontally, bool vertically);
    // The four fields in the unit each shows; refused (fields restored) when
    // they reach the paper.
    bool setMargins(const QMarginsF &inShownUnits);
    QMarginsF marginFields() const;
    void setMarginUnit(int side, WABKPrintGeometry::MarginUnit unit); // side: 0 left, 1 top, 2 right, 3 bottom
    WABKPrintGeometry::MarginUnit marginUnit(int side) const;
    QString contactCountText() const;

    // The pages of the selected style, for the preview (outlined) or for printing.
    QList<const WEKPage *> buildPages(bool forPrinting);
    // The paper and margins the style prints on (a copy: the window's own
    // settings are left as they are).
    QPageLayout pageLayoutForStyle() const;
    QByteArray previewPdf() const { return m_previewPdf; }
    QString previewPath() const { return m_pathString; }
    // Prints the selected style on the device; the preview is rebuilt after.
    bool printOn(QPagedPaintDevice &device);
    Q_INVOKABLE void printButtonActivated();
    Q_INVOKABLE void cancelButtonActivated();
    // The help page on printing contacts, or an alert that there is none.

    // Templates.
    bool templatesEnabled() const;
    QList<platform::ManagedObject *> templates() const;
    platform::ManagedObject *templateObject() const { return m_template; }
    bool isModified(platform::ManagedObject *templateObject) const;
    // A new template of the selected style holding the current settings.
    platform::ManagedObject *templateSaveAs(const QString &name);
    bool templateSave();
    void templateChange(platform::ManagedObject *templateObject);
    void templateNoSettings();
    bool templateDelete();
    // What keeps a name from being a new template's: empty, or taken
    // (letter case counts); empty when nothing does.
    static QString templateNameProblem(const QString &name, const QStringList &taken);

    WABKCardsCanvasController *cardsController() const { return m_cards.get(); }
    WABKListContactPrintController *listController() const { return m_list.get(); }
    WABKEnveloppePrintController *enveloppeController() const { return m_envelopes.get(); }
    WABKLabelsController *labelsController() const { return m_labels.get(); }
    QComboBox *stylePopupButton() const { return m_style; }
    QComboBox *templatePopUpButton() const { return m_templatePopup; }

protected:
    // The window's close button: refused while a preview builds; otherwise
    // the window goes as with Cancel.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void styleChanged();
    // Builds the preview of the selected style (no template is marked).
    void createPreview();
    void zoomToMinimum();
    void markTemplateModified();
    // The name sheet of Save As; empty when cancelled.
    QString askTemplateName();
    // Saves the template store; a failure is logged and shown.
    bool saveContext(const QString &method);
    // The sheet an envelope's preview shows it on, and that page's layout.
    QSizeF envelopePreviewPaper() const;
    QPageLayout previewPageLayout() const;
    void setPageControlsEnabled(bool enabled);
    // The controller of a style tag (cards for an unknown one).
    WABKPrintStyleController *styleController(int tag) const;
    void applyPaper();
    void showPrintInfoMargins();
    void refreshTemplates();
    void saveSettings(platform::ManagedObject *templateObject);
    platform::ManagedObjectContext *context() const;
    const WCKPerson *me() const;

    QList<WCKPersonPtr> m_contacts;
    QPointer<QObject> m_dataSource;
    QPointer<QObject> m_categoryController;
    WCKPersonPtr m_me;
    bool m_meSet = false;
    WABKPrintGeometry::PrintInfo m_printInfo;
    QString m_pathString;
    QByteArray m_previewPdf;
    bool m_isCreating = false;
    bool m_lockModifiedSet = false;
    // Another print window may delete it.
    QPointer<platform::ManagedObject> m_template;
    QList<platform::ManagedObject *> m_modified;
    std::vector<std::shared_ptr<WEKPage>> m_pages;
    std::vector<std::unique_ptr<WABKCentredPage>> m_centred; // the pages above, centred

    std::unique_ptr<QWidget> m_window;
    WABKPDFView *m_pdfView = nullptr;
    QComboBox *m_style = nullptr, *m_paper = nullptr, *m_orientation = nullptr, *m_templatePopup = nullptr;
    std::array<QDoubleSpinBox *, 4> m_margins{};
    std::array<QComboBox *, 4> m_units{};
    QCheckBox *m_hCenter = nullptr, *m_vCenter = nullptr;
    QLabel *m_count = nullptr;
    QStackedWidget *m_settings = nullptr;
    QPushButton *m_print = nullptr, *m_cancel = nullptr;
    QWidget *m_minZoom = nullptr, *m_maxZoom = nullptr;
    QProgressBar *m_progress = nullptr; // shown while a preview builds
    std::unique_ptr<WABKCardsCanvasController> m_cards;
    std::unique_ptr<WABKListContactPrintController> m_list;
    std::unique_ptr<WABKEnveloppePrintController> m_envelopes;
    std::unique_ptr<WABKLabelsController> m_labels;
};
