/*
 * Keeps one program-wide script writer in a function-local static, ready even for static
 * initializers elsewhere; the latest registration wins.
 */
#include "galdren_wizard/script_writer_registry.h"

namespace galdren {
namespace {

ScriptWriter& writer_slot()
{
    static ScriptWriter writer = nullptr;
    return writer;
}

}  // namespace

void register_script_writer(ScriptWriter writer) { writer_slot() = writer; }

ScriptWriter registered_script_writer() { return writer_slot(); }

}  // namespace galdren
