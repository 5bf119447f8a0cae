/*
 * Holds the summary and details for a failure in each step and finds them by step number. The
 * strings are only marked for translation here and stay in their source language; the error page
 * translates them when it shows them. Both sides therefore have to use the same context name.
 */
#include "error_texts.h"

#include <QtGlobal>

namespace runner {
namespace {

// Shared by steps 3 and 6. It must stand above kTexts, whose initialiser copies it.
const FailureTexts kConfiguration = {
    QT_TRANSLATE_NOOP("ErrorPage", "An issue occurred while configuring this computer."),
    QT_TRANSLATE_NOOP("ErrorPage", "Details: This typically means writing a configuration file has failed.  Review the "
                                   "log file for more information."),
};

// The step number is the index, so the order is fixed: from 0, preparation, validation, disks,
// configuration, network, packages, configuration. The network entry, for instance, has to stay at
// kNetworkStep, which is 4. Leaving an entry out would shift the later texts to the wrong steps
// and give the last step none. The validation text quotes the label of the page's save button, so
// the two must change together.
const FailureTexts kTexts[] = {
    {QT_TRANSLATE_NOOP("ErrorPage",
                       "An issue occurred while preparing this computer for installation.\n\nThis almost always "
                       "indicates a corrupted installation medium, or a hardware fault.\n\nTry creating a new "
                       "installation medium.  If that doesn't work, you may need to have your computer serviced."),
     QT_TRANSLATE_NOOP("ErrorPage",
                       "Details: A failure during the Prepare phase means the Executor process failed to start, "
                       "crashed during initialisation, or encountered an early parsing failure in the GaldrenScript.")},
    {QT_TRANSLATE_NOOP("ErrorPage", "An issue occurred while validating the installation script."),
     QT_TRANSLATE_NOOP("ErrorPage",
                       "Details: If you used the System Installation Wizard, you have encountered a bug in the "
                       "wizard.  Please choose \"Save Script/Log...\" and follow the instructions at "
                       "https://galdren.tarvel.org/bug to report this issue.\n\nIf you wrote the script yourself, "
                       "you have made a syntax error.")},
    {QT_TRANSLATE_NOOP("ErrorPage",
                       "An issue occurred while manipulating this computer's hard disk(s).\n\nEnsure you have "
                       "selected the correct hard disk drive."),
     QT_TRANSLATE_NOOP("ErrorPage",
                       "Details: This may indicate a disk is read-only, an issue with the disk's controller or "
                       "cabling, or a failing disk.\n\nIf the correct disk is selected, check the cabling from the "
                       "drive to the controller, and the controller to the computer.\n\nOtherwise, ensure the disk "
                       "is not physically damaged.\n\nReview the log file for more information.")},
    kConfiguration,
    {QT_TRANSLATE_NOOP("ErrorPage",
                       "An issue occurred while configuring this computer's network connection(s).\n\nEnsure your "
                       "networking equipment is powered on, including any modems, routers, or switches.\n\nAlso "
                       "ensure that all cabling is firmly connected."),
     QT_TRANSLATE_NOOP("ErrorPage",
                       "Details: The system could not correctly configure the network based on the information "
                       "provided.  This may be due to a configuration error, a cabling/equipment issue, or your "
                       "network adaptor may require firmware.  Review the log file for more information.")},
    {QT_TRANSLATE_NOOP("ErrorPage", "An issue occurred while installing packages."),
     QT_TRANSLATE_NOOP("ErrorPage",
                       "Details: This failure typically indicates an issue connecting to the network.  Ensure your "
                       "system clock and network configuration are correct.\n\nYou may be attempting to install a "
                       "version or edition of Tarvel Linux that your mirror does not provide.\n\nRarely, this may "
                       "indicate an issue with your installation media, or that software you have selected for "
                       "installation is no longer available.")},
    kConfiguration,
};

}  // namespace

// The result points into the static table, so it stays valid for the whole run and must not be
// freed. Callers have to check for null, which means that the step has no texts.
const FailureTexts* failure_texts(int step)
{
    // The quotient is the number of entries, 7, so steps 0 to 6 pass while -1 and 7 give null. The
    // cast keeps the comparison between signed numbers.
    if (step < 0 || step >= static_cast<int>(sizeof kTexts / sizeof kTexts[0]))
        return nullptr;
    return &kTexts[step];
}

}  // namespace runner
