#include "WABGroupNameSheet.h"

#include "WABAddressBookArtwork.h"
#include "WABCategory.h"
#include "WABCategoryController.h"

#include "platform/foundation/LocalizedString.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

WABGroupNameSheet::WABGroupNameSheet(const QString &title, const QString &explanation, bool withNoCategory,
                                     QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    // The title, with the address book's picture before it.
    auto *titleRow = new QHBoxLayout;
    auto *titleImage = new QLabel(this);
    titleImage->setObjectName(QStringLiteral("titleImage"));
    titleImage->setPixmap(QPixmap::fromImage(WABAddressBookArtwork::image(QStringLiteral("AddressBook"))));
    titleRow->addWidget(titleImage);
    auto *heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    titleRow->addWidget(heading, 1);
    layout->addLayout(titleRow);
    auto *text = new QLabel(explanation, this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_category = new QComboBox(this);
    QFont small = m_category->font();
    small.setPointSize(11);
    m_category->setFont(small);
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    if (withNoCategory) {
        // "No Category" first, with the no-category picture.
        const WABCategory *none = categories ? categories->noneCategory() : nullptr;
        m_category->addItem(none ? QIcon(QPixmap::fromImage(none->image())) : QIcon(),
                            platform::localizedString(QStringLiteral("No Category"), QStringLiteral("ABStrings")),
                            QString());
    }
    if (categories)
        for (WABCategory *category : categories->categoriesContainingType(WABCategory::groupCategoryType, true))
            if (!withNoCategory || category->uniqueId() != QLatin1String("0"))
                m_category->addItem(QIcon(QPixmap::fromImage(category->image())), category->name(), category->uniqueId());
    form->addRow(platform::localizedString(QStringLiteral("Name:"), QStringLiteral("ABStrings")), m_name);
    form->addRow(platform::localizedString(QStringLiteral("Category:"), QStringLiteral("ABStrings")), m_category);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setEnabled(false);
    connect(m_name, &QLineEdit::textChanged, m_ok, [this](const QString &text) { m_ok->setEnabled(!text.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_name->setFocus();
}

QString WABGroupNameSheet::name() const
{
    return m_name->text();
}

QString WABGroupNameSheet::categoryId() const
{
    return m_category->currentData().toString();
}

void WABGroupNameSheet::selectCategory(const QString &id)
{
    const int index = m_category->findData(id);
    m_category->setCurrentIndex(index < 0 ? 0 : index);
}
