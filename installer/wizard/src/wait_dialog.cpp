#include "wait_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

WaitDialog::WaitDialog() : QDialog(nullptr, Qt::FramelessWindowHint)
{
    setWindowTitle(tr("Loading..."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("System Installation is loading.\n\nPlease wait a moment."), this), 0, Qt::AlignCenter);
}

WaitDialog::~WaitDialog() = default;

void WaitDialog::accept() {}

void WaitDialog::reject() {}
