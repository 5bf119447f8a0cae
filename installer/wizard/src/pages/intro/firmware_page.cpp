/*
 * Asks whether to load proprietary firmware and stores the reply as soon as an option is clicked.
 * The two radio buttons share an exclusive group, whose buttonClicked signal is the page's only
 * path to install_firmware.
 */
#include "firmware_page.h"

#include "galdren_wizard/page_registry.h"
#include "galdren_wizard/wizard_answers.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

GALDREN_WIZARD_PAGE(PageId::Firmware, FirmwarePage);

FirmwarePage::FirmwarePage(QWidget* parent) : AnswerPage(parent)
{
    setTitle(tr("Load Firmware"));
    setPagePixmap("intro");

    auto* descLabel = new QLabel(
        tr("Your computer may use hardware drivers which require proprietary, closed-source firmware in order to "
           "provide functionality.\n\nMost Wi-Fi network adaptors and 3D graphics cards require proprietary firmware.  "
           "However, proprietary firmware cannot be audited for security or reliability issues due to its "
           "closed-source nature.\n\nDo you want to load firmware on this computer?"),
        this);
    descLabel->setWordWrap(true);

    auto* noFirmware = new QRadioButton(tr("&No, do not load firmware on this computer."), this);
    noFirmware->setWhatsThis(tr("Selecting this option will not install proprietary firmware on this computer."));
    auto* loadFirmware = new QRadioButton(tr("&Yes, load firmware on this computer."), this);
    loadFirmware->setWhatsThis(tr("Selecting this option will install proprietary firmware on this computer."));
    loadFirmware->setChecked(true);

    // The group enforces the single choice and reports both buttons through one signal. It does
    // not own them; the page does, as their parent.
    auto* choice = new QButtonGroup(this);
    choice->addButton(noFirmware);
    choice->addButton(loadFirmware);
    choice->setExclusive(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(descLabel);
    layout->addStretch();
    layout->addWidget(noFirmware);
    layout->addWidget(loadFirmware);
    layout->addStretch();

    // buttonClicked is emitted for clicks, not for the setChecked() call above, so building the
    // page leaves install_firmware as it was.
    connect(choice, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this, loadFirmware](QAbstractButton* clicked) {
                // The clicked button is compared by address: "Yes" stores true, "No" false.
                // Without answers the click is not recorded.
                if (WizardAnswers* answers = this->answers())
                    answers->install_firmware = (clicked == loadFirmware);
            });
}

FirmwarePage::~FirmwarePage() = default;
