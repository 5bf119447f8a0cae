// The installation script writer joins the wizard by registering the function
// that Install runs: it writes the script and says whether the wizard may close.
//
//     GALDREN_SCRIPT_WRITER(write_installation_script);
#pragma once

class GaldrenWizard;

namespace galdren {

using ScriptWriter = bool (*)(GaldrenWizard& wizard);

void register_script_writer(ScriptWriter writer);
// Null while no writer is linked in.
ScriptWriter registered_script_writer();

struct ScriptWriterRegistration {
    explicit ScriptWriterRegistration(ScriptWriter writer) { register_script_writer(writer); }
};

}  // namespace galdren

#define GALDREN_SCRIPT_WRITER(function)                                                                                \
    static const ::galdren::ScriptWriterRegistration galdren_script_writer_registration { function }
