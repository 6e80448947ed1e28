#pragma once

#include "WTKPickerListModel.h"

#include <QHash>
#include <QImage>
#include <QModelIndexList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;
class WCMKComPickerBackgroundView;
class WTKImageTextCellDelegate;
class WCMKCoreRecord;
class WCMKRecordManagerProtocol;

// The floating list of the communications of one kind: newest first,
// narrowed by a text that ignores case and accents, opened by double click
// or by the arrow at the end of a row in the communication centre, and dragged out as unique ids and URIs under
// "ComUIDsPickerPboardType", "ComURIsPickerPboardType", "WABURICom" and
// "WABUIDCom". Its list part may be embedded elsewhere (the projects
// module's data picker); its own window is a small HUD panel.
class WCMKComPicker : public QObject
{
    Q_OBJECT
public:
    static WCMKComPicker *sharedInstance();
    ~WCMKComPicker() override;

    // The kinds by pop-up index: e-mails, calls, chats, mailings, faxes, SMS.
    static QStringList kindEntities();
    // The pasteboard types of a drag out, in the order they are declared.
    static QStringList dragTypes();

    // The list part (kind pop-up, search field, list, close button).
    QWidget *pickerCoreView();
    // Shows the HUD window (made once, reused after closing).
    void showPickerWindow();
    QWidget *pickerWindow() const;

    // Shows the records of the kind at the index (an index outside only fetches again).
    void selectKind(int index);
    int kind() const { return m_kind; }
    WCMKRecordManagerProtocol *comManager() const;
    // Reads the records of the kind again from the communication store.
    void fetch();
    void setSearchText(const QString &text);

    // The record at a row opened in the communication centre (-1: nothing).
    void openRow(int row);
    // The arrow at the end of a row: opens the row last pressed.
    Q_INVOKABLE void openInSeparateWindowFromCell();
    // The picture that follows the pointer when rows are dragged out: the
    // communication card "ComCard.tiff" with their count, or one row as drawn.
    QImage dragPicture(const QModelIndexList &rows) const;
    // The height of the list's rows, in both faces.
    static constexpr int kRowHeight = 19;

    QComboBox *pickerComPopupButton() const { return m_popUp; }
    QLineEdit *pickerComSearchField() const { return m_search; }
    QListView *pickerComTableView() const { return m_list; }
    QPushButton *pickerCloseButton() const { return m_close; }
    WTKPickerListModel *model() const { return m_model; }

    // The HUD window's frame, kept in the user defaults under kFrameKey
    // ("x y width height"); restoring answers false when none is kept.
    static const QString kFrameKey;
    static bool restoreFrame(QWidget *window);
    static void saveFrame(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WCMKComPicker();
    void buildCoreView();

    WTKPickerListModel *m_model;
    QPointer<QWidget> m_core;
    QComboBox *m_popUp = nullptr;
    QLineEdit *m_search = nullptr;
    QListView *m_list = nullptr;
    WTKImageTextCellDelegate *m_cells = nullptr;
    QPushButton *m_close = nullptr;
    QPointer<WCMKComPickerBackgroundView> m_window;
    int m_kind = 0;
    // Rows already read, until the store changes: switching kinds back and
    // forth does not read every record's texts again. The rows are listed
    // once and found by unique id through a small index, rather than kept
    // whole in a hash's nodes, which grow a few times over as it fills.
    QList<WTKPickerItem> m_rowCache;
    QHash<QString, qsizetype> m_rowCacheIndex;
    void forgetRows();
    QPointer<QObject> m_cachedContext;
};
