/*
 * Shows a centred message in a frameless window without a parent. As reject() does nothing,
 * close() is refused too, while hide() still works.
 */
#include "wait_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

WaitDialog::WaitDialog() : QDialog(nullptr, Qt::FramelessWindowHint)
{
    setWindowTitle(tr("Loading..."));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("System Installation is loading.\n\nPlease wait a moment."), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 0, Qt::AlignCenter);
}

WaitDialog::~WaitDialog() = default;

void WaitDialog::accept() {}

void WaitDialog::reject() {}
