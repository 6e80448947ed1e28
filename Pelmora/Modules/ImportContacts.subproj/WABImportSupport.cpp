#include "WABImportSupport.h"

#include "WABKAddressesSetRowView.h"
#include "WCKAddressBook.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"
#include "platform/ui/HelpURL.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace WABImportSupport {

QString localized(const char *key, const char *table)
{
    return platform::localizedString(QString::fromUtf8(key), QString::fromLatin1(table));
}

void addToLastImport(const QList<WCKPersonPtr> &people)
{
    if (WABServices::send(QStringLiteral("WABAddressBookController"), "addRecordToImportedGroup",
                          Q_ARG(QList<WCKPersonPtr>, people)))
        return;
    // Without the contacts module the contacts go straight into the store.
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book)
        return;
    book->addPeople(people);
    book->save();
}

QString defaultAddressCountryCode()
{
    return WABKAddressesSetRowView::newAddressCountryCode();
}

QWidget *mainWindow()
{
    QMainWindow *window = nullptr;
    WABServices::send(QStringLiteral("WABController"), "mainWindow", Q_RETURN_ARG(QMainWindow *, window));
    return window;
}

void beginSheet(QDialog *dialog)
{
    QWidget *window = mainWindow();
    if (window && dialog->parentWidget() != window)
        dialog->setParent(window, dialog->windowFlags() | Qt::Sheet);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->show();
}

void showReadFailure(const QString &message, const QString &path, std::function<void(bool)> done,
                     const QString &alternateTitle)
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = localized("Cannot read data from file", "ABStrings");
    QString text = message;
    if (text.count(QStringLiteral("%@")) > 1)
        text.replace(text.indexOf(QStringLiteral("%@")), 2, QCoreApplication::applicationName());
    text.replace(QStringLiteral("%@"), path);
    request.informativeText = text;
    request.buttons = {localized("Close", "ABStrings"),
                       alternateTitle.isEmpty() ? localized("Choose Another...", "ABStrings") : alternateTitle};
    platform::Alert::show(request, nullptr, [done = std::move(done)](const platform::AlertAnswer &answer) {
        if (done)
            done(answer.button == 1);
    });
}

void askCustomFieldName(QWidget *parent, std::function<void(const QString &)> done)
{
    auto *sheet = new QDialog(parent, Qt::Sheet);
    sheet->setObjectName(QStringLiteral("customLabelPanel"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(sheet);
    layout->addWidget(new QLabel(localized("Custom field name:", "ABStrings"), sheet));
    auto *field = new QLineEdit(sheet);
    field->setObjectName(QStringLiteral("customLabelTextField"));
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
    QPushButton *validate = buttons->button(QDialogButtonBox::Ok);
    validate->setObjectName(QStringLiteral("customLabelValidateButton"));
    validate->setEnabled(false);
    // Help, when the program has a page on custom fields.
    const QUrl help = platform::applicationHelpURL(QStringLiteral("3.2_HELP_AB_CUSTOMFIELD"));
    QPushButton *helpButton = buttons->addButton(QDialogButtonBox::Help);
    helpButton->setObjectName(QStringLiteral("customLabelHelpButton"));
    helpButton->setVisible(help.isValid());
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, sheet,
                     [help] { platform::openApplicationHelpURL(help); });
    layout->addWidget(buttons);
    QObject::connect(field, &QLineEdit::textChanged, validate,
                     [validate](const QString &text) { validate->setEnabled(!text.trimmed().isEmpty()); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::close);
    QObject::connect(buttons, &QDialogButtonBox::accepted, sheet, [sheet, field, done = std::move(done)] {
        const QString name = field->text().trimmed();
        sheet->close();
        if (!name.isEmpty() && done)
            done(name);
    });
    sheet->show();
    field->setFocus();
}

} // namespace WABImportSupport
