/*
 * Lists the layouts of keymap_table and applies the selected one to the running X server at once,
 * so that it can be tried in the test field. Each item keeps its layout code in the tool tip role,
 * which initializePage() compares with the server's layout and layoutChanged() passes to
 * setxkbmap.
 */
#include "input_page.h"

#include "keymap_table.h"
#include "x_keyboard_layout.h"

#include "galdren_wizard/page_registry.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QVBoxLayout>

GALDREN_WIZARD_PAGE(PageId::Input, InputPage);

InputPage::InputPage(QWidget* parent) : GaldrenWizardPage(parent), layoutList(new QListWidget(this))
{
    setPagePixmap("intro");
    setTitle(tr("Keyboard Layout"));

    auto* descLabel = new QLabel(tr("Choose the layout of your keyboard."), this);
    descLabel->setWordWrap(true);

    layoutList->setSelectionMode(QAbstractItemView::SingleSelection);
    layoutList->setWhatsThis(tr("This is a list of keyboard layouts.  Select one to choose the layout of the keyboard "
                                "you will be using on your Tarvel Linux computer."));
    const QIcon keyboardIcon = QIcon::fromTheme(QStringLiteral("input-keyboard"));
    for (const auto& [code, name] : keymap_table) {
        // Giving the list as parent also inserts the item, so no addItem() call follows.
        auto* item = new QListWidgetItem(keyboardIcon, QString::fromStdString(name), layoutList);
        item->setData(Qt::ToolTipRole, QString::fromStdString(code));
    }
    // The asterisk makes the field mandatory. For a QListWidget the field is currentRow, which is
    // -1 with nothing selected, so even row 0 counts as a choice.
    registerField(QStringLiteral("keymap*"), layoutList);
    connect(layoutList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current) { layoutChanged(current); });

    auto* testArea = new QLineEdit(this);
    testArea->setPlaceholderText(tr("Type here to test the keyboard layout you've selected."));
    testArea->setWhatsThis(
        tr("By typing into this box, you can ensure the layout you've selected is the correct one."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(descLabel);
    layout->addSpacing(20);
    layout->addWidget(layoutList);
    layout->addStretch();
    layout->addWidget(testArea);
}

InputPage::~InputPage() = default;

// Codes must match exactly. If the server's layout is not in the table, no row is selected here
// and the choice is left to the user.
void InputPage::initializePage()
{
    const std::string serverLayout = current_x_keyboard_layout();
    for (int row = 0; row < layoutList->count(); ++row) {
        if (layoutList->item(row)->data(Qt::ToolTipRole).toString().toStdString() == serverLayout) {
            // A changed row also emits currentItemChanged, so layoutChanged() sets the server's
            // own layout once more.
            layoutList->setCurrentRow(row);
            return;
        }
    }
}

void InputPage::layoutChanged(QListWidgetItem* current)
{
    if (!current)
        return;
    // The user tries the layout at once; whether it took is not reported.
    QProcess::execute(QStringLiteral("setxkbmap"), {current->data(Qt::ToolTipRole).toString()});
}
