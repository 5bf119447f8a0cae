// The SARIF log: the writer's life, its hooks in the engine and the
// document skeleton around the results.
#include <cstdlib>
#include <set>
#include <string>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/client_data_provider.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/sarif_output.h"
#include "diagnostics/source_file_cache.h"
#include "file_uri.h"
#include "output_file.h"
#include "sarif_writer.h"
#include "support/alloc_or_exit.h"
#include "support/filenames.h"

// The log being collected, or null before initialization and after the log has been written or
// dropped. Hooks reach it through sarif_current_writer.
sarif_writer* active_sarif_writer = nullptr;

namespace {

const char SARIF_SCHEMA[] =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";

void sarif_begin_nothing(diagnostic_engine*, diagnostic_item*) {}
void sarif_begin_group_nothing(diagnostic_engine*) {}

// The next diagnostic then begins a result of its own; the current result itself is not deleted
// here.
void sarif_end_group(diagnostic_engine*) { sarif_current_writer().current_group_result = nullptr; }

// Finishing comes first, so that whatever it writes to standard error stands ahead of this notice.
void sarif_on_internal_error(diagnostic_engine* engine)
{
    diagnostic_engine_finish(engine);
    fnotice(stderr, "Internal compiler error:\n");
}

bool omit_empty = false;

void delete_writer(sarif_writer* writer);

// An empty log that is not to be written: the writer is deleted unwritten.
bool omitted_empty_log()
{
    // Notifications count as content too: a log without results is still written when the
    // invocation has one.
    sarif_writer& writer = sarif_current_writer();
    if (!omit_empty || writer.results->length() != 0 || writer.invocation->notifications->length() != 0)
        return false;
    // Cleared before the deletion, so that the global does not point at a deleted writer.
    active_sarif_writer = nullptr;
    delete_writer(&writer);
    return true;
}

void sarif_stderr_final_cb(diagnostic_engine*)
{
    if (omitted_empty_log())
        return;
    sarif_flush_to_file(stderr);
}

void sarif_file_final_cb(diagnostic_engine*)
{
    if (omitted_empty_log())
        return;
    // When the file cannot be opened, sarif_flush_to_file does not run and the writer stays active
    // until install_writer deletes it.
    write_output_file(sarif_current_writer().base_file_name, ".sarif", sarif_flush_to_file);
}

void delete_writer(sarif_writer* writer);

// Shared by both outputs. The final hook is left to the caller, since it alone decides where the
// log goes.
void install_writer(diagnostic_engine* engine)
{
    // A writer left by an engine whose log could not be written.
    if (active_sarif_writer)
        delete_writer(active_sarif_writer);
    active_sarif_writer = new sarif_writer(engine);
    engine->begin_hook = sarif_begin_nothing;
    engine->end_hook = sarif_end_diagnostic;
    engine->begin_group_hook = sarif_begin_group_nothing;
    engine->end_group_hook = sarif_end_group;
    engine->internal_error_handler_hook = sarif_on_internal_error;
    engine->print_path_hook = nullptr;
    engine->show_cwe = false;
    engine->show_rules = false;
    engine->show_option_name = false;
    engine->printer->show_color = false;
}

// A tool component with those of its texts that are not null.
json_object* tool_component(const char* name, const char* full_name, const char* version, const char* information_uri)
{
    json_object* component = new json_object;
    if (name)
        component->set_string("name", name);
    if (full_name)
        component->set_string("fullName", full_name);
    if (version)
        component->set_string("version", version);
    if (information_uri)
        component->set_string("informationUri", information_uri);
    return component;
}

// The driver is named by the provider, or else by the program's name.
json_object* driver_component(const tool_version_info* info)
{
    // A provider whose tool_name() is null falls back to the program's name as well, and to an
    // empty text if that is null too.
    const char* name = info && info->tool_name() ? info->tool_name() : program_name;
    if (!name)
        name = "";
    if (!info)
        return tool_component(name, nullptr, nullptr, nullptr);
    char* full_name = info->make_full_name();
    char* information_uri = info->make_information_uri();
    json_object* driver = tool_component(name, full_name, info->version_text(), information_uri);
    // tool_component has copied the texts into JSON strings, so the provider's allocated ones can
    // go.
    std::free(full_name);
    std::free(information_uri);
    return driver;
}

json_object* tool_object(sarif_writer& writer, const tool_version_info* info)
{
    json_object* tool = new json_object;
    json_object* driver = driver_component(info);
    // The driver owns the rules from here on. The writer's pointer is cleared so that
    // delete_writer does not delete them a second time.
    driver->set("rules", writer.rules);
    writer.rules = nullptr;
    tool->set("driver", driver);
    // "extensions" is left out altogether when there are no plugins.
    if (!info || info->plugin_count() == 0)
        return tool;
    json_array* extensions = new json_array;
    for (unsigned i = 0; i < info->plugin_count(); i++) {
        const plugin_version_info plugin = info->plugin_at(i);
        // A tool component must have a name.
        const char* name = plugin.short_name ? plugin.short_name : plugin.full_name;
        extensions->append(tool_component(name ? name : "", plugin.full_name, plugin.version, nullptr));
    }
    tool->set("extensions", extensions);
    return tool;
}

json_object* cwe_taxonomy(sarif_writer& writer)
{
    json_object* taxonomy = new json_object;
    taxonomy->set_string("name", "CWE");
    taxonomy->set_string("version", "4.7");
    taxonomy->set_string("organization", "MITRE");
    taxonomy->set("shortDescription", sarif_message_object("The MITRE Common Weakness Enumeration"));
    json_array* taxa = new json_array;
    // One entry for each CWE number collected in the writer, with the number as its id and a help
    // link.
    writer.cwe_ids.for_each([&](int id) {
        json_object* descriptor = new json_object;
        descriptor->set("id", sarif_id_text(id));
        char* url = cwe_definition_url(id);
        descriptor->set_string("helpUri", url);
        std::free(url);
        taxa->append(descriptor);
    });
    taxonomy->set("taxa", taxa);
    return taxonomy;
}

// An unknown working directory gives an empty object rather than no object, so the base id "PWD"
// is still defined in the run.
json_object* working_directory_location()
{
    json_object* location = new json_object;
    const char* directory = get_working_directory();
    if (!directory)
        return location;
    std::string uri = absolute_file_uri(directory);
    if (uri.back() != '/')
        uri.push_back('/');
    location->set("uri", new json_string(uri.data(), uri.size()));
    return location;
}

// Describes one source file. Contents are added only if the file can be read through the engine's
// cache and is valid UTF-8, because JSON text cannot carry other bytes unchanged.
json_object* artifact_object(sarif_writer& writer, const client_data_provider* provider, const char* file)
{
    json_object* artifact = new json_object;
    artifact->set("location", sarif_artifact_location(writer, file));
    if (source_file_cache_slot* slot = diagnostic_source_cache(writer.engine)->slot_of(file)) {
        const text_span content = slot->whole_content();
        if (utf8_is_valid(reinterpret_cast<const unsigned char*>(content.data()), content.length())) {
            json_object* contents = new json_object;
            // Empty content may come with a null pointer, which json_string does not accept even
            // for length 0.
            contents->set("text", new json_string(content.data() ? content.data() : "", content.length()));
            artifact->set("contents", contents);
        }
    }
    if (provider)
        if (const char* language = provider->source_language(file))
            artifact->set_string("sourceLanguage", language);
    return artifact;
}

// Moves the invocation, rules and results out of the writer into the returned object, clearing
// each pointer as it goes. It can therefore run only once for a writer.
json_object* run_object(sarif_writer& writer)
{
    const client_data_provider* provider = engine_client_data_provider(writer.engine);
    json_array* artifacts = new json_array;
    // Equal names held at different addresses make one artifact.
    std::set<std::string> names;
    // Has to run before seen_relative_path is tested below, because building an artifact's
    // location may set that flag.
    writer.file_names.for_each([&](const char* file) {
        if (names.insert(file).second)
            artifacts->append(artifact_object(writer, provider, file));
    });

    json_object* run = new json_object;
    run->set("tool", tool_object(writer, provider ? provider->version_info() : nullptr));
    if (writer.cwe_ids.elements() > 0) {
        json_array* taxonomies = new json_array;
        taxonomies->append(cwe_taxonomy(writer));
        run->set("taxonomies", taxonomies);
    }
    json_array* invocations = new json_array;
    invocations->append(writer.invocation);
    writer.invocation = nullptr;
    run->set("invocations", invocations);
    // The base is defined only if some location refers to it by "uriBaseId".
    if (writer.seen_relative_path) {
        json_object* bases = new json_object;
        bases->set("PWD", working_directory_location());
        run->set("originalUriBaseIds", bases);
    }
    run->set_string("columnKind", SARIF_COLUMN_KIND);
    run->set("artifacts", artifacts);
    run->set("results", writer.results);
    writer.results = nullptr;
    return run;
}

// Works for a writer in either state: after a written log the moved members are null, and deleting
// null does nothing; for a dropped log they are still owned and are deleted here.
void delete_writer(sarif_writer* writer)
{
    // The set holds the rule ids as allocated strings of its own, so they are freed one by one
    // before the writer goes.
    writer->rule_ids.for_each([](const char* id) { std::free(const_cast<char*>(id)); });
    // An invocation that was never written does not own its notifications yet.
    if (writer->invocation)
        delete writer->invocation->notifications;
    delete writer->invocation;
    delete writer->results;
    delete writer->rules;
    std::free(writer->base_file_name);
    delete writer;
}

}  // namespace

sarif_writer::sarif_writer(diagnostic_engine* engine)
    : engine(engine), invocation(new sarif_invocation_object), results(new json_array), rules(new json_array)
{
}

// For code that needs a writer to exist; calling it before initialization or after the log is
// written fails the internal check.
sarif_writer& sarif_current_writer()
{
    if (!active_sarif_writer)
        internal_check_failed(__FILE__, __LINE__, "sarif_current_writer");
    return *active_sarif_writer;
}

json_object* sarif_message_object(const char* text)
{
    json_object* message = new json_object;
    message->set_string("text", text);
    return message;
}

// The longest int, -2147483648, takes 11 characters and the NUL, which fit the 16 bytes.
json_string* sarif_id_text(int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", number);
    return new json_string(text);
}

json_object* sarif_artifact_location(sarif_writer& writer, const char* file)
{
    json_object* location = new json_object;
    const bool relative = file[0] != '/';
    const std::string uri = relative ? relative_file_uri(file) : absolute_file_uri(file);
    location->set("uri", new json_string(uri.data(), uri.size()));
    if (relative) {
        location->set_string("uriBaseId", "PWD");
        writer.seen_relative_path = true;
    }
    return location;
}

// Completes the invocation, writes the whole log as one line and ends the writer's life.
// Afterwards there is no active writer, so nothing may be added until the next initialization.
void sarif_flush_to_file(FILE* stream)
{
    sarif_writer& writer = sarif_current_writer();
    sarif_invocation_object* invocation = writer.invocation;
    invocation->set_bool("executionSuccessful", invocation->execution_successful);
    // From here the invocation owns the notifications, and they are deleted along with it. This
    // has to happen before run_object moves the invocation into the run.
    invocation->set("toolExecutionNotifications", invocation->notifications);

    // The log is a local object that owns the whole tree, so everything moved out of the writer is
    // freed on return.
    json_object log;
    log.set_string("$schema", SARIF_SCHEMA);
    log.set_string("version", "2.1.0");
    json_array* runs = new json_array;
    runs->append(run_object(writer));
    log.set("runs", runs);
    log.dump(stream);
    std::fputc('\n', stream);
    std::fflush(stream);

    active_sarif_writer = nullptr;
    // Frees what the log did not take over: the rule ids, the base name and the writer itself.
    delete_writer(&writer);
}

void sarif_output_omit_empty(bool omit) { omit_empty = omit; }

void sarif_init_for_stderr(diagnostic_engine* engine)
{
    install_writer(engine);
    engine->final_hook = sarif_stderr_final_cb;
}

void sarif_init_for_file(diagnostic_engine* engine, const char* base_file_name)
{
    install_writer(engine);
    // Has to follow install_writer, which creates the writer that holds the name. The copy is
    // freed by delete_writer.
    active_sarif_writer->base_file_name = strdup_or_exit(base_file_name ? base_file_name : "");
    engine->final_hook = sarif_file_final_cb;
}
