// The final consistency pass over all options of one values record.
#include <cstring>
#include <initializer_list>

#include "diagnostics/diagnostic.h"
#include "option_checks.h"
#include "option_values_access.h"
#include "options/decoded_option.h"
#include "options/common_options.h"
#include "options/option_finalization.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "options/target_option_hooks.h"

namespace {

// Tells an explicit choice, on or off, from a default; the value itself has to be read separately.
bool set_by_user(const option_values* was_set, std::size_t option) { return option_was_set(was_set, option); }

// True only for an explicit choice whose value is still nonzero. Once a pass has put an option to
// 0, this turns false, which keeps later checks from complaining about it again.
bool user_turned_on(const option_values* values, const option_values* was_set, std::size_t option)
{
    return set_by_user(was_set, option) && get(values, option) != 0;
}

// Joins the dump directory and base name with no separator, so the directory text must bring its
// own: "out/" and "a.c" give "out/a.c". A base name that already contains a slash is kept as
// given.
void prefix_dumpbase(option_values* values)
{
    if (values->x_dumpbase_adjusted || values->x_dumpbase == nullptr || values->x_dumpdir == nullptr)
        return;
    if (std::strchr(values->x_dumpbase, '/') == nullptr)
        values->x_dumpbase = option_concat(values->x_dumpdir, values->x_dumpbase, nullptr);
    // Guards against prefixing twice. With directory "x-" and base "a" the result "x-a" still has
    // no slash, and another run would make it "x-x-a".
    values->x_dumpbase_adjusted = 1;
}

// Resolves the two flags, where -1 means not chosen. With neither given, both become 2. With pic
// at 1 and pie at -1, pie becomes 0, pic stays 1 and the output counts as a shared library.
void settle_position_independence(option_values* values)
{
    if (values->x_pic_settled)
        return;
    values->x_pic_settled = 1;
    if (values->x_flag_pie == -1)
        values->x_flag_pie = values->x_flag_pic != -1 ? 0 : 2;
    // A nonzero pie level overrides pic, so pie has to be settled first.
    if (values->x_flag_pie != 0)
        values->x_flag_pic = values->x_flag_pie;
    // Still -1 here only if pie was explicitly 0 and pic was never chosen.
    if (values->x_flag_pic == -1)
        values->x_flag_pic = 0;
    if (values->x_flag_pic != 0 && values->x_flag_pie == 0)
        values->x_shared_library = 1;
}

// Reports sanitizer combinations that cannot work, then adjusts options that depend on the
// sanitizers in use. The mask is read once at the top, and the option changes below do not feed
// back into it.
void check_sanitizers(option_values* values, const option_values* was_set, location_t location)
{
    std::uint32_t mask = static_cast<std::uint32_t>(values->x_sanitize_mask);
    const std::uint32_t any_user_or_kernel = SANITIZE_USER_ADDRESS | SANITIZE_KERNEL_ADDRESS;
    if ((mask & SANITIZE_POINTER_COMPARE) && !(mask & any_user_or_kernel))
        error_at(location, "%<-fsanitize=pointer-compare%> must be combined with %<-fsanitize=address%> or "
                           "%<-fsanitize=kernel-address%>");
    if ((mask & SANITIZE_POINTER_SUBTRACT) && !(mask & any_user_or_kernel))
        error_at(location, "%<-fsanitize=pointer-subtract%> must be combined with %<-fsanitize=address%> or "
                           "%<-fsanitize=kernel-address%>");
    report_conflicting_sanitizer_options(values, location, SANITIZE_THREAD, SANITIZE_ADDRESS);
    report_conflicting_sanitizer_options(values, location, SANITIZE_THREAD, SANITIZE_HWADDRESS);
    report_conflicting_sanitizer_options(values, location, SANITIZE_LEAK, SANITIZE_THREAD);
    report_conflicting_sanitizer_options(values, location, SANITIZE_HWADDRESS, SANITIZE_ADDRESS);
    report_conflicting_sanitizer_options(values, location, SANITIZE_USER_HWADDRESS, SANITIZE_KERNEL_HWADDRESS);
    report_conflicting_sanitizer_options(values, location, SANITIZE_USER_ADDRESS, SANITIZE_KERNEL_ADDRESS);
    auto recover = static_cast<std::uint32_t>(values->x_sanitize_recover_mask);
    auto trap = static_cast<std::uint32_t>(values->x_sanitize_trap_mask);
    // Walks the whole table rather than stopping at the first hit, so each unsupported recover or
    // trap entry gets its own error. The entry named "vptr" is exempt from the trap error.
    for (const sanitizer_entry& entry : sanitizer_table) {
        if ((recover & entry.mask) && !entry.recoverable)
            error_at(location, "%<-fsanitize-recover=%s%> is not supported", entry.name);
        if ((trap & entry.mask) && !entry.trappable && std::strcmp(entry.name, "vptr") != 0)
            error_at(location, "%<-fsanitize-trap=%s%> is not supported", entry.name);
    }
    if (mask & 0x180400)
        put(values, OPT_fdelete_null_pointer_checks, 0);
    // Leak and unreachable checking alone leave this loop optimization as it was; any other
    // sanitizer bit switches it off, even against an explicit request.
    if (mask & ~(SANITIZE_LEAK | SANITIZE_UNREACHABLE))
        put(values, OPT_faggressive_loop_optimizations, 0);
    // Must precede the stack-reuse test, because the default set here can be what makes stack
    // reuse unacceptable.
    if (mask & (SANITIZE_USER_ADDRESS | SANITIZE_USER_HWADDRESS))
        put_unless_set(values, was_set, OPT_fsanitize_address_use_after_scope, 1);
    // Use-after-scope checking needs stack reuse at 0, its "none" setting. The value is forced to
    // 0 either way, but an error appears only if the user chose the reuse mode.
    if (get(values, OPT_fsanitize_address_use_after_scope) && get(values, OPT_fstack_reuse_) != 0) {
        if (set_by_user(was_set, OPT_fstack_reuse_))
            error_at(location, "%<-fsanitize-address-use-after-scope%> requires %<-fstack-reuse=none%> option");
        put(values, OPT_fstack_reuse_, 0);
    }
    if (get(values, OPT_fvam_tm) && (mask & SANITIZE_USER_ADDRESS))
        sorry_at_location(location, "transactional memory is not supported with %<-fsanitize=address%>");
    if (get(values, OPT_fvam_tm) && (mask & SANITIZE_KERNEL_ADDRESS))
        sorry_at_location(location, "transactional memory is not supported with %<-fsanitize=kernel-address%>");
}

// Switches off optimizations that conflict with live patching. Level 1, inline-only-static,
// restricts four more options than level 2, inline-clone. Any other level is an internal error, so
// callers must filter out 0 first.
void control_options_for_live_patching(option_values* values, const option_values* was_set, location_t location,
                                       std::int64_t level)
{
    if (level != 1 && level != 2)
        internal_check_failed(__FILE__, __LINE__, "control_options_for_live_patching");
    const char* both = "-flive-patching=inline-only-static|inline-clone";
    const char* only_static = "-flive-patching=inline-only-static";
    // An option the user turned on causes an error and keeps its value; one that was on by default
    // is silently cleared. The message takes its name from the option table.
    auto restrict_option = [&](std::size_t option, const char* live) {
        if (user_turned_on(values, was_set, option))
            error_at(location, "%qs is incompatible with %qs", option_table[option].text, live);
        else
            put(values, option, 0);
    };
    // These are refused only under level 1, so their message names that mode alone. With level 2,
    // for example, OPT_fipa_cp_clone is left untouched.
    if (level == 1)
        for (std::size_t option : {OPT_fipa_cp_clone, OPT_fipa_sra, OPT_fpartial_inlining, OPT_fipa_cp})
            restrict_option(option, only_static);
    for (std::size_t option : {OPT_fwhole_program, OPT_fipa_pta, OPT_fipa_reference, OPT_fipa_ra, OPT_fipa_icf,
                               OPT_fipa_icf_functions, OPT_fipa_icf_variables, OPT_fipa_bit_cp, OPT_fipa_vrp,
                               OPT_fipa_pure_const, OPT_fipa_reference_addressable, OPT_fipa_stack_alignment})
        restrict_option(option, both);
    if (user_turned_on(values, was_set, OPT_fipa_modref))
        error_at(location, "%<-fipa-modref%> is incompatible with %qs", both);
    else
        put(values, OPT_fipa_modref, 0);
}

void settle_debug_information(option_values* values, const option_values* was_set, location_t location)
{
    // Turns debug output on at level 2 if it was off, and off from any other level. It comes first
    // because everything below derives from the resulting level.
    if (get(values, OPT_gtoggle))
        values->x_debug_level = values->x_debug_level == 0 ? 2 : 0;
    bool debug_info = values->x_debug_level > 0 && values->x_debug_formats != DEBUG_FORMAT_NONE;
    bool dwarf = values->x_debug_formats & DEBUG_FORMAT_DWARF;
    // Without an explicit choice this is on only with DWARF debug info and a nonzero optimization
    // level.
    put_unless_set(values, was_set, OPT_gstatement_frontiers, debug_info && dwarf && values->x_optimize_level > 0);
    // OPT_fvar_tracking has to come first: the other two take its settled value as their default.
    for (std::size_t option : {OPT_fvar_tracking, OPT_fvar_tracking_uninit, OPT_fvar_tracking_assignments}) {
        if (!user_turned_on(values, was_set, option)) {
            // For OPT_fvar_tracking itself this keeps the current default if DWARF info is
            // produced and clears it otherwise. An explicit "off" is left alone.
            put_unless_set(values, was_set, option, debug_info && dwarf && get(values, OPT_fvar_tracking));
            continue;
        }
        // An explicit request that cannot be met gives a warning, not an error, and the option is
        // cleared so later passes see the real state.
        if (!debug_info) {
            warning_at(location, 0, "variable tracking requested, but useless unless producing debug info");
            put(values, option, 0);
        } else if (!dwarf) {
            warning_at(location, 0, "variable tracking requested, but not supported by this debug format");
            put(values, option, 0);
        }
    }
    // Inverts the value settled by the loop, so it cannot move ahead of it.
    if (get(values, OPT_fvar_tracking_assignments_toggle))
        put(values, OPT_fvar_tracking_assignments, !get(values, OPT_fvar_tracking_assignments));
    if (get(values, OPT_fvar_tracking_assignments) && get(values, OPT_fselective_scheduling))
        warning_at(location, 0, "var-tracking-assignments changes selective scheduling");
}

// Falls back from partitioned to plain block reordering when the target cannot support it. The
// hooks are optional, and a null hook counts as no objection.
void settle_partitioning(option_values* values, const option_values* was_set, location_t location)
{
    if (!get(values, OPT_freorder_blocks_and_partition))
        return;
    bool asked = user_turned_on(values, was_set, OPT_freorder_blocks_and_partition);
    const char* problem = nullptr;
    // The first matching objection wins. The exception and unwind hooks matter only when those
    // features are on, while the general hook is asked regardless of them.
    if (get(values, OPT_fexceptions) && option_target.exceptions_work_with_partitioning &&
        !option_target.exceptions_work_with_partitioning())
        problem = "%<-freorder-blocks-and-partition%> does not work with exceptions on this architecture";
    else if (get(values, OPT_funwind_tables) && option_target.unwind_info_works_with_partitioning &&
             !option_target.unwind_info_works_with_partitioning())
        problem = "%<-freorder-blocks-and-partition%> does not support unwind info on this architecture";
    else if (option_target.partitioning_works && !option_target.partitioning_works())
        problem = "%<-freorder-blocks-and-partition%> does not work on this architecture";
    if (problem == nullptr)
        return;
    // A user who asked for partitioning gets an error; a default is dropped without a word. Both
    // cases end with the same option values.
    if (asked)
        error_at(location, problem);
    put(values, OPT_freorder_blocks_and_partition, 0);
    put(values, OPT_freorder_blocks, 1);
}

}  // namespace

// Runs the checks in an order where later steps read what earlier ones settled. The was_set record
// is only consulted: values derived here are not marked as user choices, so the later tests still
// tell the two apart.
void finalize_options(option_values* values, option_values* was_set, location_t location)
{
    prefix_dumpbase(values);
    if (!get(values, OPT_funit_at_a_time)) {
        // Only an explicit request is handled here. Anchors on by default are cleared further
        // down, once toplevel reorder is 0. Clearing the value after the error also stops that
        // later step from reporting it again.
        if (user_turned_on(values, was_set, OPT_fsection_anchors)) {
            error_at(location, "section anchors must be disabled when unit-at-a-time is disabled");
            put(values, OPT_fsection_anchors, 0);
        }
        // Only 1 counts as a request that conflicts. The value 2, treated below as undecided, is
        // lowered to 0 silently.
        if (get(values, OPT_ftoplevel_reorder) == 1)
            error_at(location, "toplevel reorder must be disabled when unit-at-a-time is disabled");
        put(values, OPT_ftoplevel_reorder, 0);
    }
    if (values->x_fself_test != nullptr)
        put(values, OPT_fsyntax_only, 1);
    if (get(values, OPT_fvam_tm) && get(values, OPT_fnon_call_exceptions))
        sorry_at_location(location, "transactional memory is not supported with non-call exceptions");
    // Read only now, because the block above may just have set it to 0.
    std::int64_t toplevel = get(values, OPT_ftoplevel_reorder);
    if (values->x_optimize_level != 0 || toplevel != 2) {
        if (toplevel == 0 && get(values, OPT_fsection_anchors)) {
            if (set_by_user(was_set, OPT_fsection_anchors))
                error_at(location, "section anchors must be disabled when toplevel reorder is disabled");
            put(values, OPT_fsection_anchors, 0);
        }
    } else if (!user_turned_on(values, was_set, OPT_fsection_anchors)) {
        put(values, OPT_ftoplevel_reorder, 0);
        put(values, OPT_fsection_anchors, 0);
    }
    settle_position_independence(values);
    if (values->x_flag_stack_protect == -1)
        values->x_flag_stack_protect = 3;
    if (values->x_optimize_level == 0) {
        put(values, OPT_Winline, 0);
        put(values, OPT_finline, 1);
        put_unless_set(values, was_set, OPT_funreachable_traps, 1);
    } else if (values->x_optimize_debug) {
        put_unless_set(values, was_set, OPT_funreachable_traps, 1);
    }
    // Outer-loop pipelining has no meaning without pipelining itself, so it follows the main
    // option down.
    if (!get(values, OPT_fsel_sched_pipelining))
        put(values, OPT_fsel_sched_pipelining_outer_loops, 0);
    // Conserving stack only changes the defaults of these two limits, so values given on the
    // command line still hold.
    if (get(values, OPT_fconserve_stack)) {
        put_unless_set(values, was_set, OPT__param_large_stack_frame_, 100);
        put_unless_set(values, was_set, OPT__param_large_stack_frame_growth_, 40);
    }
    if (values->x_flto_text != nullptr) {
        // Clearing this before the live-patching step means that step no longer sees a
        // whole-program request to object to under LTO.
        put(values, OPT_fwhole_program, 0);
        // If the linker plugin was explicitly switched off, fat objects are forced on. The error
        // appears only when the user had also set the fat-objects option, which at this point must
        // have been its negative form.
        if (!get(values, OPT_ffat_lto_objects) && option_was_set(was_set, OPT_fuse_linker_plugin) &&
            !get(values, OPT_fuse_linker_plugin)) {
            if (set_by_user(was_set, OPT_ffat_lto_objects))
                error_at(location, "%<-fno-fat-lto-objects%> are supported only with linker plugin");
            put(values, OPT_ffat_lto_objects, 1);
        }
        // Dropped before the pubnames step below, which would otherwise set level 2 for a split
        // that is not going to happen.
        if (get(values, OPT_gsplit_dwarf)) {
            warning_at(location, 0, "%<-gsplit-dwarf%> is not supported with LTO, disabling");
            put(values, OPT_gsplit_dwarf, 0);
        }
    }
    // The undecided -1 would count as true in the next test and raise an error on targets without
    // split-stack support.
    if (get(values, OPT_fsplit_stack) == -1)
        put(values, OPT_fsplit_stack, 0);
    if (get(values, OPT_fsplit_stack)) {
        if (option_target.supports_split_stack == nullptr || !option_target.supports_split_stack()) {
            error_at(location, "%<-fsplit-stack%> is not supported by this compiler configuration");
            put(values, OPT_fsplit_stack, 0);
        } else {
            // Changes only the default, and has to run before the reorder-functions step and the
            // partitioning check, which both read it.
            put_unless_set(values, was_set, OPT_freorder_blocks_and_partition, 0);
        }
    }
    if (get(values, OPT_freorder_blocks_and_partition))
        put_unless_set(values, was_set, OPT_freorder_functions, 1);
    if (get(values, OPT_gsplit_dwarf))
        values->x_debug_pubnames = 2;
    check_sanitizers(values, was_set, location);
    std::int64_t live = get(values, OPT_flive_patching_);
    if (live != 0) {
        // Reports the combination but does not stop: the live-patching restrictions are still
        // applied.
        if (live == 1 && values->x_flto_text != nullptr)
            sorry_at_location(location, "live patching (with %qs) is not supported with LTO", "inline-only-static");
        control_options_for_live_patching(values, was_set, location, live);
    }
    if (get(values, OPT_fvtable_verify_) && values->x_flto_text != nullptr)
        sorry_at_location(location, "vtable verification is not supported with LTO");
    // Defaults to 1 if loops are unrolled or peeled, or the optimization level is 3 or more, and
    // to 0 otherwise.
    put_unless_set(values, was_set, OPT_funroll_completely_grow_size,
                   get(values, OPT_funroll_loops) || get(values, OPT_fpeel_loops) || values->x_optimize_level > 2);
    if (get(values, OPT_fcx_limited_range))
        values->x_complex_method = 0;
    // Placed after the limited-range case, so with both options on the method is 1.
    if (get(values, OPT_fcx_fortran_rules))
        values->x_complex_method = 1;
    // An explicit negative of either option has the last word and restores the default method,
    // even when the other option is on.
    if ((set_by_user(was_set, OPT_fcx_limited_range) && !get(values, OPT_fcx_limited_range)) ||
        (set_by_user(was_set, OPT_fcx_fortran_rules) && !get(values, OPT_fcx_fortran_rules)))
        values->x_complex_method = values->x_default_complex_method;
    settle_debug_information(values, was_set, location);
    // Follows the debug settlement on purpose: removing the formats earlier would make explicit
    // variable-tracking requests draw a warning that they are useless.
    if (get(values, OPT_fsyntax_only)) {
        values->x_debug_formats = DEBUG_FORMAT_NONE;
        put(values, OPT_fprofile, 0);
    }
    // Either spelling of the option, set in either direction, keeps the warning alive.
    if (get(values, OPT_Wstrict_flex_arrays) && !set_by_user(was_set, OPT_fstrict_flex_arrays_) &&
        !set_by_user(was_set, OPT_fstrict_flex_arrays)) {
        warning_at(location, 0, "%<-Wstrict-flex-arrays%> is ignored when %<-fstrict-flex-arrays%> is not present");
        put(values, OPT_Wstrict_flex_arrays, 0);
    }
    // Comes last so that it judges the partitioning value left by the split-stack step.
    settle_partitioning(values, was_set, location);
}
