#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListView;
class QMainWindow;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QStandardItemModel;
class QToolBar;
class QWidget;
class WMEKAttachmentDrawer;
class WMEKBodyTextEdit;
class WMEKCloseSearchButton;
class WMEKDocumentBgView;
class WMEKHasTemplateButton;
class WMEKHtmlPreviewPane;
class WMEKRecipientCell;
class WMEKRecipientTableModel;
class WMEKRecipientTokenField;
class WMEKTemplatesWindowView;
class WMEKWarningDocumentView;
class WTKSplitViewHandler;

// The widgets of a composition window. The window owns them all.
struct WMEKDocumentUi
{
    QMainWindow *window = nullptr;
    QToolBar *toolbar = nullptr;
    // Toolbar items by identifier ("SendEmail", "AttachmentItem", "Templates",
    // "PeoplePicker", "MassMailing", "TemplateManager", "EmailSettings", "SaveAsModel").
    QHash<QString, QAction *> items;
    // The identifiers the bar shows, in order; its default and allowed sets
    // (the delegate may have removed some); the separator and space actions
    // of the current layout (owned by the bar).
    QStringList toolbarIdentifiers;
    QStringList defaultToolbarIdentifiers;
    QStringList allowedToolbarIdentifiers;
    QList<QAction *> toolbarSpacers;
    QButtonGroup *massMailingSegmentedControl = nullptr; // button ids 0 "OFF", 1 "ON"
    QSplitter *mainSplitView = nullptr; // a WTKSplitView
    WTKSplitViewHandler *mainSplitHandler = nullptr; // the grip that drags its divider too

    QWidget *hasTemplateView = nullptr;
    QLabel *hasTemplateLabel = nullptr;
    QLabel *hasTemplateImageView = nullptr; // the chosen template's picture, hidden without one
    WMEKHasTemplateButton *hasTemplateButton = nullptr;
    WMEKCloseSearchButton *hasTemplateCloseButton = nullptr;
    QListView *recipientsTableView = nullptr;
    WMEKRecipientTableModel *recipientsModel = nullptr;
    WMEKRecipientCell *recipientCell = nullptr;
    QPushButton *addRecipientButton = nullptr;

    WMEKDocumentBgView *background = nullptr;
    QWidget *header = nullptr;
    QComboBox *fromComboBox = nullptr;
    QLineEdit *fromNameTextField = nullptr;
    QLabel *toPrefixField = nullptr;
    QLabel *ccPrefixTextField = nullptr;
    QLabel *bccPrefixTextField = nullptr;
    WMEKRecipientTokenField *toTextField = nullptr;
    WMEKRecipientTokenField *ccTextField = nullptr;
    WMEKRecipientTokenField *bccTextField = nullptr;
    QLabel *subjectReadOnlyPrefixTextField = nullptr;
    QLineEdit *subjectReadOnlyTextField = nullptr;
    QCheckBox *useBccCheckButton = nullptr;

    QStackedWidget *messageMainView = nullptr; // page 0 the merged view, page 1 the editor
    QStackedWidget *renderingView = nullptr;   // page 0 rich body, page 1 HTML panes
    WMEKBodyTextEdit *bodyTextView = nullptr;
    QSplitter *bodyHtmlSplitView = nullptr;
    QPlainTextEdit *bodyHtmlCodeTextView = nullptr;
    QPlainTextEdit *bodyHtmlTextView = nullptr;
    WMEKHtmlPreviewPane *htmlPreviewPane = nullptr; // beside the source, or detached
    WMEKWarningDocumentView *warningView = nullptr;
    // The attachment drawer: a side panel of the window, closed at first.
    QDockWidget *attachmentDrawer = nullptr;
    WMEKAttachmentDrawer *attachments = nullptr;

    // The template chooser: a filter and an icon browser (item 0 "No Template").
    WMEKTemplatesWindowView *templatesWindow = nullptr;
    QLineEdit *templateFilter = nullptr;
    QListView *templateBrowser = nullptr;
    QStandardItemModel *templateModel = nullptr;

    // The send sheet.
    QWidget *sendPanel = nullptr;
    QLabel *sendMainLabel = nullptr;
    QProgressBar *sendProgressIndicator = nullptr;
    QLabel *sendStatusTextField = nullptr;
    QPushButton *sendCloseButton = nullptr;
};
