#include "support/pex_backend.h"

#include "support/alloc_or_exit.h"
#include "support/concat.h"
#include "support/temp_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace {

constexpr char unique_marker[] = "XXXXXX";

bool ends_with_unique_marker(const char* text)
{
    std::size_t length = std::strlen(text);
    std::size_t marker = sizeof unique_marker - 1;
    return length >= marker && std::strcmp(text + length - marker, unique_marker) == 0;
}

// A new, created file named from the temporary-file base; null on failure.
char* unique_name_from_base(const char* base)
{
    char* name = ends_with_unique_marker(base) ? strdup_or_exit(base) : concat_strings(base, unique_marker, nullptr);
    int descriptor = mkstemps(name, 0);
    if (descriptor < 0) {
        std::free(name);
        return nullptr;
    }
    close(descriptor);
    return name;
}

// The name a program's output file gets: the given name itself, or a new
// text (which the caller then owns).
char* temp_name(pex_pipeline* pipeline, int flags, const char* name)
{
    const char* base = pipeline->temp_base;
    if (name == nullptr)
        return base == nullptr ? make_temporary_file(nullptr) : unique_name_from_base(base);
    if ((flags & PEX_OUTPUT_SUFFIX) != 0)
        return base == nullptr ? make_temporary_file(name) : concat_strings(base, name, nullptr);
    return const_cast<char*>(name);
}

// The list owns the name from now on.
void add_file_to_remove(pex_pipeline* pipeline, char* name)
{
    pipeline->remove_names =
        static_cast<char**>(realloc_or_exit(pipeline->remove_names, (pipeline->remove_count + 1) * sizeof(char*)));
    pipeline->remove_names[pipeline->remove_count++] = name;
}

void forget_next_input_name(pex_pipeline* pipeline)
{
    if (pipeline->next_input_name_owned)
        std::free(pipeline->next_input_name);
    pipeline->next_input_name = nullptr;
    pipeline->next_input_name_owned = 0;
}

// Waits for every program not yet waited for; false when a wait failed.
bool wait_all(pex_pipeline* pipeline, int done, const char** message, int* error_number)
{
    if (pipeline->children_waited == pipeline->child_count)
        return true;
    std::size_t count = static_cast<std::size_t>(pipeline->child_count);
    pipeline->statuses = static_cast<int*>(realloc_or_exit(pipeline->statuses, count * sizeof(int)));
    if ((pipeline->flags & PEX_RECORD_TIMES) != 0)
        pipeline->times =
            static_cast<pex_child_times*>(realloc_or_exit(pipeline->times, count * sizeof(pex_child_times)));
    bool all_waited = true;
    for (int i = pipeline->children_waited; i < pipeline->child_count; ++i) {
        pex_child_times* times = (pipeline->flags & PEX_RECORD_TIMES) != 0 ? &pipeline->times[i] : nullptr;
        if (times != nullptr)
            *times = pex_child_times{};
        pipeline->statuses[i] = 0;
        if (pipeline->backend->wait(pipeline, pipeline->children[i], &pipeline->statuses[i], times, done, message,
                                    error_number) < 0)
            all_waited = false;
    }
    pipeline->children_waited = pipeline->child_count;
    return all_waited;
}

bool input_already_chosen(const pex_pipeline* pipeline)
{
    return pipeline->child_count > 0 || pipeline->next_input != 0 || pipeline->next_input_name != nullptr;
}

// A read stream on the descriptor, which the pipeline forgets (-1); null
// when there is none above 0 or the stream cannot be made.
std::FILE* take_read_stream(pex_pipeline* pipeline, int& descriptor, int binary)
{
    if (descriptor <= 0)
        return nullptr;
    int taken = descriptor;
    descriptor = -1;
    std::FILE* stream = pipeline->backend->read_stream(pipeline, taken, binary);
    if (stream == nullptr)
        pipeline->backend->close(pipeline, taken);
    return stream;
}

}  // namespace

pex_pipeline* pex_init_common(int flags, const char* program_name, const char* temp_base, const pex_backend* backend)
{
    auto* pipeline = static_cast<pex_pipeline*>(calloc_or_exit(1, sizeof(pex_pipeline)));
    pipeline->flags = flags;
    pipeline->program_name = program_name;
    pipeline->temp_base = temp_base;
    pipeline->next_input = 0;
    pipeline->error_pipe = -1;
    pipeline->backend = backend;
    return pipeline;
}

pex_pipeline* pex_create(int flags, const char* program_name, const char* temp_base)
{
    return pex_init_common(flags, program_name, temp_base, &pex_posix_backend);
}

const char* pex_run_stage(pex_pipeline* pipeline, int flags, const char* program, char* const* argv,
                          const char* output_name, const char* error_name, int* error_number)
{
    return pex_run_stage_with_environment(pipeline, flags, program, argv, nullptr, output_name, error_name,
                                          error_number);
}

const char* pex_run_stage_with_environment(pex_pipeline* pipeline, int flags, const char* program, char* const* argv,
                                           char* const* environment, const char* output_name, const char* error_name,
                                           int* error_number)
{
    const pex_backend& backend = *pipeline->backend;
    if (pipeline->input_stream != nullptr) {
        std::FILE* stream = pipeline->input_stream;
        pipeline->input_stream = nullptr;
        if (std::fclose(stream) == EOF)
            return "closing pipeline input file";
    }

    int in = -1;
    int out = -1;
    int err = -1;
    char* owned_output_name = nullptr;
    const char* output_path = output_name;
    const char* message = nullptr;

    if (pipeline->next_input_name != nullptr) {
        if (!wait_all(pipeline, 0, &message, error_number))
            return message;
        in = backend.open_read(pipeline, pipeline->next_input_name, flags & PEX_BINARY_STDIN);
        if (in < 0) {
            *error_number = errno;
            return "open temporary file";
        }
        forget_next_input_name(pipeline);
    } else {
        in = pipeline->next_input;
        if (in < 0) {
            *error_number = 0;
            return "pipeline already complete";
        }
    }

    if ((flags & PEX_FINAL_STAGE) != 0) {
        if (output_name == nullptr)
            out = 1;
        else if ((flags & PEX_OUTPUT_SUFFIX) != 0)
            output_path = owned_output_name =
                concat_strings(pipeline->temp_base != nullptr ? pipeline->temp_base : "", output_name, nullptr);
        pipeline->next_input = -1;
    } else if ((pipeline->flags & PEX_USE_PIPES) == 0) {
        char* name = temp_name(pipeline, flags, output_name);
        if (name == nullptr) {
            *error_number = 0;
            message = "could not create temporary file";
            goto failed;
        }
        // The next program's input name and the removal list each own a
        // copy of their own, so each is freed exactly once, and a caller's
        // name need not outlive this call.
        if (name == output_name)
            name = strdup_or_exit(name);
        if ((pipeline->flags & PEX_KEEP_TEMPS) == 0)
            add_file_to_remove(pipeline, strdup_or_exit(name));
        pipeline->next_input_name = name;
        pipeline->next_input_name_owned = 1;
        output_path = name;
    } else {
        int descriptors[2];
        if (backend.pipe(pipeline, descriptors, flags & PEX_BINARY_STDOUT) < 0) {
            *error_number = errno;
            message = "pipe";
            goto failed;
        }
        out = descriptors[1];
        pipeline->next_input = descriptors[0];
    }

    if (out < 0) {
        out = backend.open_write(pipeline, output_path, flags & PEX_BINARY_STDOUT, flags & PEX_APPEND_STDOUT);
        if (out < 0) {
            *error_number = errno;
            message = "open temporary output file";
            goto failed;
        }
    }
    std::free(owned_output_name);
    owned_output_name = nullptr;

    if (error_name != nullptr && (flags & PEX_STDERR_TO_PIPE) != 0) {
        *error_number = 0;
        message = "both ERRNAME and PEX_STDERR_TO_PIPE specified.";
        goto failed;
    }
    if (pipeline->error_pipe >= 0) {
        *error_number = 0;
        message = "PEX_STDERR_TO_PIPE used in the middle of pipeline";
        goto failed;
    }
    if (error_name == nullptr) {
        if ((flags & PEX_STDERR_TO_PIPE) != 0) {
            int descriptors[2];
            if (backend.pipe(pipeline, descriptors, flags & PEX_BINARY_STDERR) < 0) {
                *error_number = errno;
                message = "pipe";
                goto failed;
            }
            err = descriptors[1];
            pipeline->error_pipe = descriptors[0];
        } else {
            err = 2;
        }
    } else {
        err = backend.open_write(pipeline, error_name, flags & PEX_BINARY_STDERR, flags & PEX_APPEND_STDERR);
        if (err < 0) {
            *error_number = errno;
            message = "open error file";
            goto failed;
        }
    }

    {
        int to_close = (pipeline->flags & PEX_USE_PIPES) != 0 ? pipeline->next_input : -1;
        pid_t pid = backend.start_child(pipeline, flags, program, argv, environment, in, out, err, to_close, &message,
                                        error_number);
        if (pid < 0)
            goto failed;
        pipeline->children =
            static_cast<pid_t*>(realloc_or_exit(pipeline->children, (pipeline->child_count + 1) * sizeof(pid_t)));
        pipeline->children[pipeline->child_count++] = pid;
    }
    return nullptr;

failed:
    if (in > 0) {
        backend.close(pipeline, in);
        if (pipeline->next_input == in)
            pipeline->next_input = -1;
    }
    if (out >= 0 && out != 1)
        backend.close(pipeline, out);
    if (err >= 0 && err != 2)
        backend.close(pipeline, err);
    std::free(owned_output_name);
    return message;
}

int pex_collect_statuses(pex_pipeline* pipeline, int count, int* statuses)
{
    const char* message;
    int error_number;
    if (!wait_all(pipeline, 0, &message, &error_number))
        return 0;
    int copied = count < pipeline->child_count ? count : pipeline->child_count;
    for (int i = 0; i < copied; ++i)
        statuses[i] = pipeline->statuses[i];
    for (int i = copied; i < count; ++i)
        statuses[i] = 0;
    return 1;
}

int pex_collect_times(pex_pipeline* pipeline, int count, pex_child_times* times)
{
    if ((pipeline->flags & PEX_RECORD_TIMES) == 0)
        return 0;
    const char* message;
    int error_number;
    if (!wait_all(pipeline, 0, &message, &error_number))
        return 0;
    if (pipeline->times == nullptr && pipeline->child_count > 0)
        return 0;
    int copied = count < pipeline->child_count ? count : pipeline->child_count;
    for (int i = 0; i < copied; ++i)
        times[i] = pipeline->times[i];
    for (int i = copied; i < count; ++i)
        times[i] = pex_child_times{};
    return 1;
}

void pex_release(pex_pipeline* pipeline)
{
    if (pipeline == nullptr)
        return;
    const pex_backend& backend = *pipeline->backend;
    if (pipeline->next_input > 0)
        backend.close(pipeline, pipeline->next_input);
    if (pipeline->error_pipe > 0)
        backend.close(pipeline, pipeline->error_pipe);
    for (std::FILE* stream : {pipeline->input_stream, pipeline->output_stream, pipeline->error_stream})
        if (stream != nullptr)
            std::fclose(stream);
    if (pipeline->children_waited < pipeline->child_count) {
        const char* message;
        int error_number;
        pipeline->flags &= ~PEX_RECORD_TIMES;
        wait_all(pipeline, 1, &message, &error_number);
    }
    forget_next_input_name(pipeline);
    std::free(pipeline->children);
    std::free(pipeline->statuses);
    std::free(pipeline->times);
    for (int i = 0; i < pipeline->remove_count; ++i) {
        std::remove(pipeline->remove_names[i]);
        std::free(pipeline->remove_names[i]);
    }
    std::free(pipeline->remove_names);
    backend.cleanup(pipeline);
    std::free(pipeline);
}

std::FILE* pex_open_input_file(pex_pipeline* pipeline, int flags, const char* name)
{
    if (input_already_chosen(pipeline)) {
        errno = EINVAL;
        return nullptr;
    }
    char* path = temp_name(pipeline, flags, name);
    if (path == nullptr)
        return nullptr;
    bool owned = path != name;
    std::FILE* stream = std::fopen(path, (flags & PEX_BINARY_STDOUT) != 0 ? "wb" : "w");
    if (stream == nullptr) {
        int error = errno;
        if (owned)
            std::free(path);
        errno = error;
        return nullptr;
    }
    // A name made here is a temporary file of the pipeline's own.
    if (owned && (pipeline->flags & PEX_KEEP_TEMPS) == 0)
        add_file_to_remove(pipeline, strdup_or_exit(path));
    pipeline->input_stream = stream;
    pipeline->next_input_name = owned ? path : strdup_or_exit(path);
    pipeline->next_input_name_owned = 1;
    return stream;
}

std::FILE* pex_open_input_pipe(pex_pipeline* pipeline, int binary)
{
    if (input_already_chosen(pipeline) || (pipeline->flags & PEX_USE_PIPES) == 0) {
        errno = EINVAL;
        return nullptr;
    }
    const pex_backend& backend = *pipeline->backend;
    int descriptors[2];
    if (backend.pipe(pipeline, descriptors, binary) < 0)
        return nullptr;
    std::FILE* stream = backend.write_stream(pipeline, descriptors[1], binary);
    if (stream == nullptr) {
        int error = errno;
        backend.close(pipeline, descriptors[0]);
        backend.close(pipeline, descriptors[1]);
        errno = error;
        return nullptr;
    }
    pipeline->next_input = descriptors[0];
    return stream;
}

std::FILE* pex_read_output_stream(pex_pipeline* pipeline, int binary)
{
    if (pipeline->next_input_name != nullptr) {
        const char* message;
        int error_number = 0;
        if (!wait_all(pipeline, 0, &message, &error_number)) {
            errno = error_number;
            return nullptr;
        }
        std::FILE* stream = std::fopen(pipeline->next_input_name, binary ? "rb" : "r");
        forget_next_input_name(pipeline);
        pipeline->output_stream = stream;
        return stream;
    }
    return pipeline->output_stream = take_read_stream(pipeline, pipeline->next_input, binary);
}

std::FILE* pex_read_error_stream(pex_pipeline* pipeline, int binary)
{
    return pipeline->error_stream = take_read_stream(pipeline, pipeline->error_pipe, binary);
}
