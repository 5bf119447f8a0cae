// Install: the installation script written to the file the executor loads.
#pragma once

class GaldrenWizard;

// Writes the composed script to "/etc/galdren/installfile", readable by its
// owner only (it holds passphrase hashes): beside it first, put in place only
// when complete, so a refusal keeps the earlier script. Then the X authority
// helper learns the host name. When the file cannot be written, or a
// passphrase could not be hashed, the user is told in a critical box and
// false is returned, so the wizard stays open.
bool write_installation_script(GaldrenWizard& wizard);
