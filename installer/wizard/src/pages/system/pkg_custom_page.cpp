/*
 * Shows the software tree and, below it, a description of the current row. The constructor builds
 * a PkgItemModel without a selection list, and initializePage then hands it the answers'
 * selected_packages, so ticks go straight into the answers with no copying step when the page is
 * left.
 */
#include "pkg_custom_page.h"

#include "pkg_item_model.h"

#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/wizard_answers.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

PkgCustomPage::PkgCustomPage(QWidget* parent) : AnswerPage(parent), description(new QLabel), model(nullptr)
{
    setTitle(tr("Software Selection"));
    setPagePixmap("software");

    auto* intro = new QLabel(tr("Choose the software you want to install on this computer.\n\n"
                                "You may select any category or software package to read a brief description of it."));
    intro->setWordWrap(true);

    auto* view = new QTreeView;
    view->setHeaderHidden(true);
    model = new PkgItemModel(nullptr, this);
    view->setModel(model);
    view->setUniformRowHeights(true);
    // Connected after setModel, because the view gets its selection model only when a model is
    // set.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { showDescription(current); });

    description->setWordWrap(true);
    description->setText(tr("Select an item to view its description.\n\n "));

    auto* group = new QGroupBox(QStringLiteral("Description"));
    auto* group_layout = new QVBoxLayout(group);
    group_layout->addWidget(description);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(view);
    layout->addWidget(group);
}

void PkgCustomPage::initializePage() { model->setSelectionList(&answers()->selected_packages); }

void PkgCustomPage::showDescription(const QModelIndex& current)
{
    // The description comes from the item's status-tip role. When no row is current the index is
    // invalid, data returns an invalid value and the label keeps its last text.
    const QVariant text = model->data(current, Qt::StatusTipRole);
    if (text.isValid())
        description->setText(text.toString());
}

GALDREN_WIZARD_PAGE(PageId::PackagesCustom, PkgCustomPage);
