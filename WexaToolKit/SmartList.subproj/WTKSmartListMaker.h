#pragma once

#include "WTKSmartListDatasource.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;
class QWidget;
class WTKSmartListAllRowsView;
class WTKSmartListRowController;

// The smart-list editor: a window-modal dialog in which the user names a
// smart list, chooses whether any or all conditions must hold and edits one
// row per condition. On OK the rows become a smart-list rules dictionary
// ("Rules", "AnyOrAnd") handed to the data source.
class WTKSmartListMaker : public QObject
{
    Q_OBJECT
public:
    // How long a panel on screen takes to grow or shrink to its new height.
    static constexpr int kFrameAnimationMs = 150;

    explicit WTKSmartListMaker(const QVariantList &modelArray, QObject *parent = nullptr);
    ~WTKSmartListMaker() override;

    // Registers the row fields' transformers by name, once: a new text field
    // transformer as "myTransformer" and a new date field transformer as
    // "myDateTransformer".
    static void registerTransformers();

    // Shows the editor window-modal on the window (or as a plain dialog).
    void showModalOnWindow(QWidget *window);
    void showNotModal();

    QVariantMap rules() const;
    void setSmartListRowWithData(const QVariantList &data, bool anyOrAll);

    void addFirstRow(WTKSmartListRowController *row);
    void addNewRowFromRow(WTKSmartListRowController *row);
    void removeRow(WTKSmartListRowController *row);
    WTKSmartListRowController *addNewRowAtEndWithoutReload();
    // Places the rows and lets the panel grow or shrink at the bottom by the
    // pending height change.
    void updateSmartListView();

    // Shows the warning when the data source asks for it.
    void propertyActivated();
    // OK is enabled only while the title is not empty.
    void controlTextDidChange();
    void OKActivated();
    void cancelActivated();

    void setWarningString(const QString &text);
    void setWarningImage(const QImage &image);
    bool isWarningShown() const;

    QString smartTitle() const;
    void setSmartTitle(const QString &title);
    void setSmartTitleLabel(const QString &label);
    void setPopUpLeftLabel(const QString &label);
    void setPopUpRightLabel(const QString &label);
    QStringList anyOrAllArray() const { return m_anyOrAllArray; }
    void setAnyOrAllArray(const QStringList &entries);
    int anyOrAllIndex() const;
    void setAnyOrAllIndex(int index);
    QVariantList modelArray() const { return m_modelArray; }
    void setModelArray(const QVariantList &model) { m_modelArray = model; }
    QList<WTKSmartListRowController *> rowsArray() const { return m_rowsArray; }
    WTKSmartListDatasource *datasource() const { return m_datasource; }
    void setDatasource(WTKSmartListDatasource *datasource) { m_datasource = datasource; }
    double deltaWindow() const { return m_deltaWindow; }

    QDialog *panel() const { return m_panel; }
    QLineEdit *smartListNameTF() const { return m_smartListNameTF; }
    QComboBox *anyOrAllPopUp() const { return m_anyOrAllPopUp; }
    QPushButton *okButton() const { return m_okButton; }
    WTKSmartListAllRowsView *smartListView() const { return m_smartListView; }

private:
    WTKSmartListRowController *makeRow();
    void buildPanel();

    QComboBox *m_anyOrAllPopUp = nullptr;
    // Shown on a window, the panel becomes its child and may go with it
    // before this editor does.
    QPointer<QDialog> m_panel;
    // Resizes the panel on screen; a child of this editor.
    QPropertyAnimation *m_frameAnimation = nullptr;
    WTKSmartListAllRowsView *m_smartListView = nullptr;
    QLineEdit *m_smartListNameTF = nullptr;
    QPushButton *m_okButton = nullptr;
    QLabel *m_warningImageView = nullptr;
    QLabel *m_warningTextField = nullptr;
    QLabel *m_smartTitleLabel = nullptr;
    QLabel *m_popUpLeftLabel = nullptr;
    QLabel *m_popUpRightLabel = nullptr;
    QVariantList m_modelArray;
    QList<WTKSmartListRowController *> m_rowsArray;
    QStringList m_anyOrAllArray;
    QPointer<WTKSmartListDatasource> m_datasource;
    double m_deltaWindow = 0;
};
