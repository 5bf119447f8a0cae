/*
 * Tests path resolution, scratch buffers, directory creation, ACL handling and the saved working
 * directory against real files. The tests that touch files work in a scratch_dir, whose directory
 * is the current one, and use relative names. Directory tests pass record_dir as the callback,
 * which notes each component in the global vector made, so that vector is cleared before each run.
 * A savewd_record is reset, used, restored where the directory may have changed, and then
 * finished.
 */
#include "fileutils/canonical_path.h"
#include "fileutils/dir_creation.h"
#include "fileutils/permissions.h"
#include "fileutils/savewd.h"
#include "scratch_dir.h"

#include <acl/libacl.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string canonical(const char* name, int mode = CANON_EXISTING)
{
    char* result = canonical_path_impl(name, mode);
    // Failure becomes text with the errno message, so one string comparison checks both results
    // and errors.
    if (!result)
        return std::string("error:") + strerror(errno);
    std::string text = result;
    free(result);
    return text;
}

std::vector<std::string> made;

int record_dir(const char*, const char* component, void*)
{
    // Noted before mkdir is tried, so a component that already exists, or cannot be made, shows up
    // in the list too.
    made.push_back(component);
    return mkdir(component, 0755);
}

}  // namespace

TEST(CanonicalPath, Names)
{
    scratch_dir dir;
    const std::string& base = dir.path();
    ASSERT_EQ(mkdir("a", 0755), 0);
    ASSERT_EQ(mkdir("a/b", 0755), 0);
    close(open("file", O_CREAT | O_WRONLY, 0644));
    EXPECT_EQ(canonical("/"), "/");
    // The parent of the root is the root itself.
    EXPECT_EQ(canonical("/.."), "/");
    // base starts with a slash, so the name begins with two. Repeated and trailing slashes must
    // vanish.
    EXPECT_EQ(canonical(("/" + base + "//a//b/").c_str()), base + "/a/b");
    EXPECT_EQ(canonical("a/../a/b"), base + "/a/b");
    EXPECT_EQ(canonical("x"), "error:No such file or directory");
    // The modes differ in what may be missing: CANON_EXISTING nothing, CANON_ALL_BUT_LAST the last
    // component, CANON_MISSING any. So "a/x" passes in the second mode, but "q/x" needs the third.
    EXPECT_EQ(canonical("x", CANON_MISSING), base + "/x");
    EXPECT_EQ(canonical("a/x", CANON_ALL_BUT_LAST), base + "/a/x");
    EXPECT_EQ(canonical("q/x", CANON_ALL_BUT_LAST), "error:No such file or directory");
    EXPECT_EQ(canonical("q/x", CANON_MISSING), base + "/q/x");
    // Dropping "." or ".." as mere text would hide that file is no directory, so both must fail.
    EXPECT_EQ(canonical("file/."), "error:Not a directory");
    EXPECT_EQ(canonical("file/.."), "error:Not a directory");
    ASSERT_EQ(symlink("a/b", "lnk"), 0);
    EXPECT_EQ(canonical("lnk"), base + "/a/b");
    // With CANON_NOLINKS the link's own name stays instead of its target.
    EXPECT_EQ(canonical("lnk", CANON_NOLINKS), base + "/lnk");
    // Two links that point at each other must end in an error, not an endless loop.
    ASSERT_EQ(symlink("p", "o"), 0);
    ASSERT_EQ(symlink("o", "p"), 0);
    EXPECT_EQ(canonical("o"), "error:Too many levels of symbolic links");
    EXPECT_EQ(canonical("", CANON_EXISTING), "error:No such file or directory");
    EXPECT_EQ(canonical("a", 3), "error:Invalid argument");
}

TEST(CanonicalPath, WorkingDirName)
{
    scratch_dir dir;
    ASSERT_EQ(mkdir("sub", 0755), 0);
    ASSERT_EQ(chdir("sub"), 0);
    char* name = working_dir_name(nullptr, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), dir.path() + "/sub");
    free(name);
    // "/sub" and its terminator fill five bytes by themselves, so no scratch path in front of it
    // can fit.
    char small[5];
    EXPECT_EQ(working_dir_name(small, sizeof small), nullptr);
    EXPECT_EQ(errno, ERANGE);
    ASSERT_EQ(chdir("/"), 0);
    name = working_dir_name(nullptr, 0);
    EXPECT_STREQ(name, "/");
    free(name);
    // Goes back into the scratch directory before the test ends.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

TEST(CanonicalPath, Scratch)
{
    scratch_area area;
    scratch_init(&area);
    // Fills the inline space to its last byte, so the check of byte 1023 shows that all 1024 were
    // carried over.
    memset(area.data, 'k', area.length);
    ASSERT_TRUE(scratch_grow_keep(&area));
    EXPECT_EQ(area.length, 2048u);
    EXPECT_EQ(area.data[1023], 'k');
    // This time the area is on the heap, so the old block is released rather than copied. The
    // length doubles again, from 2048 to 4096.
    ASSERT_TRUE(scratch_grow(&area));
    EXPECT_EQ(area.length, 4096u);
    scratch_free(&area);
    const char text[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Ten digits and 26 letters put 'z' at 35 and the terminator at 36.
    EXPECT_EQ(scan_for_byte(text, 'z'), text + 35);
    EXPECT_EQ(scan_for_byte(text + 3, '\0'), text + 36);
    // No terminator: the object ends with the byte looked for.
    const char unterminated[] = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(scan_for_byte(unterminated, 'e'), unterminated + 4);
}

TEST(DirCreation, TargetOperand)
{
    scratch_dir dir;
    struct stat status;
    // Each spelling names the current directory, for which AT_FDCWD stands in place of a new
    // descriptor.
    for (const char* here : {".", "./", "./.", ".//.//"})
        EXPECT_EQ(open_target_operand(here, &status), AT_FDCWD) << here;
    int fd = open_target_operand("..", &status);
    // A real descriptor must lie above the three standard streams.
    EXPECT_GE(fd, 3);
    close(fd);
    close(open("file", O_CREAT | O_WRONLY, 0644));
    EXPECT_EQ(open_target_operand("file", &status), -1);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(target_fd_usable(-1));
    // AT_FDCWD is negative as well, so a plain test for a value below 0 would wrongly refuse it.
    EXPECT_TRUE(target_fd_usable(AT_FDCWD));
}

TEST(DirCreation, Ancestors)
{
    scratch_dir dir;
    savewd_record wd;
    savewd_reset(&wd);
    made.clear();
    char name[] = "a/b/c";
    // The result is the offset of the last component: "c" starts at 4 in "a/b/c".
    EXPECT_EQ(make_ancestors(name, &wd, record_dir, nullptr), 4);
    // The name is passed as writable memory and must come back unchanged.
    EXPECT_STREQ(name, "a/b/c");
    // The second entry is "b", not "a/b", because the process has entered a by then.
    EXPECT_EQ(made, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(savewd_restore(&wd, 0), 0);
    savewd_finish(&wd);
    // Found by its relative path, which shows that the restore went back to the start.
    EXPECT_EQ(access("a/b", F_OK), 0);

    savewd_reset(&wd);
    made.clear();
    char dotted[] = "./x//y";
    // "." is not created and the doubled slash is skipped, so just "x" is made and "y" starts at
    // 5.
    EXPECT_EQ(make_ancestors(dotted, &wd, record_dir, nullptr), 5);
    EXPECT_EQ(made, (std::vector<std::string>{"x"}));
    savewd_restore(&wd, 0);
    savewd_finish(&wd);

    savewd_reset(&wd);
    made.clear();
    char plain[] = "z";
    // A name without a slash has no ancestors: the offset is 0, nothing is made, and there is
    // nothing to restore.
    EXPECT_EQ(make_ancestors(plain, &wd, record_dir, nullptr), 0);
    EXPECT_TRUE(made.empty());
    savewd_finish(&wd);
}

// make_ancestors from a subdirectory w of the scratch directory; the
// working directory is restored afterwards.
struct ancestor_case {
    std::string name;
    ptrdiff_t result;
    std::vector<std::string> made;
    // Compared with errno just when result is negative.
    int error;
};

TEST(DirCreation, AncestorEdgeCases)
{
    scratch_dir dir;
    ASSERT_EQ(mkdir("w", 0755), 0);
    ASSERT_EQ(mkdir("w/old", 0755), 0);
    close(open("w/file", O_CREAT | O_WRONLY, 0644));
    ASSERT_EQ(chdir("w"), 0);
    const std::string absolute = dir.path() + "/abs/y";
    // The expected list for the absolute name holds "/tmp" and then this last component, so the
    // scratch directory must lie directly below /tmp.
    const std::string scratch_base = dir.path().substr(dir.path().rfind('/') + 1);
    // Offsets again point at the last component: "b" is at 6 in "../up/b" and "leaf" at 8 in
    // "old/new/leaf". "old" and "file" are listed although mkdir fails for them, since record_dir
    // notes the name first.
    const ancestor_case cases[] = {
        // ".." is entered, never created.
        {"../up/b", 6, {"up"}, 0},
        // An absolute name: the first component keeps its slash.
        {absolute, static_cast<ptrdiff_t>(absolute.size() - 1), {"/tmp", scratch_base, "abs"}, 0},
        // An existing component is simply entered.
        {"old/new/leaf", 8, {"old", "new"}, 0},
        // A file in the way: the change into it fails.
        {"file/x/y", -1, {"file"}, ENOTDIR},
    };
    for (const ancestor_case& c : cases) {
        savewd_record wd;
        savewd_reset(&wd);
        made.clear();
        // make_ancestors needs writable, terminated text, so the constant case is copied.
        std::vector<char> name(c.name.begin(), c.name.end());
        name.push_back('\0');
        errno = 0;
        EXPECT_EQ(make_ancestors(name.data(), &wd, record_dir, nullptr), c.result) << c.name;
        if (c.result < 0) {
            EXPECT_EQ(errno, c.error) << c.name;
        }
        EXPECT_EQ(made, c.made) << c.name;
        // Restoring must work after a failed case too, or the next one would start in the wrong
        // directory.
        EXPECT_EQ(savewd_restore(&wd, 0), 0) << c.name;
        savewd_finish(&wd);
        // This file exists in w, so finding it by its bare name proves where the process is.
        EXPECT_EQ(access("file", F_OK), 0) << "back in the starting directory after " << c.name;
    }
    EXPECT_EQ(access("../up", F_OK), 0);
    EXPECT_EQ(access("old/new", F_OK), 0);
    // Cutting two characters removes "/y" and leaves the parent that should have been created.
    EXPECT_EQ(access(absolute.substr(0, absolute.size() - 2).c_str(), F_OK), 0);
}

TEST(DirCreation, NewDirOwnerMode)
{
    scratch_dir dir;
    savewd_record wd;
    savewd_reset(&wd);
    char name[] = "p/q";
    ASSERT_TRUE(make_dir_and_parents(
        name, &wd, record_dir, nullptr, 02750, [](const char*, void*) {}, 07777, static_cast<uid_t>(-1),
        static_cast<gid_t>(-1), false));
    savewd_restore(&wd, 0);
    savewd_finish(&wd);
    struct stat status;
    ASSERT_EQ(stat("p/q", &status), 0);
    // The mask keeps all twelve permission bits, so the set-group-ID bit of 02750 is checked along
    // with the rest.
    EXPECT_EQ(status.st_mode & 07777, 02750u);
    savewd_reset(&wd);
    // p/q now exists and no callback for ancestors is given. The call must fail, and its message
    // is captured to be compared.
    char again[] = "p/q";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(make_dir_and_parents(
        again, &wd, nullptr, nullptr, 0755, [](const char*, void*) {}, 0, static_cast<uid_t>(-1),
        static_cast<gid_t>(-1), true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot create directory 'p/q': File exists"),
              std::string::npos);
    savewd_finish(&wd);
}

TEST(Permissions, TrivialAcls)
{
    acl_t trivial = acl_from_text("u::rw-,g::r--,o::---");
    ASSERT_NE(trivial, nullptr);
    // The three base entries equal mode 0640, so nothing counts as extra.
    EXPECT_EQ(acl_has_extra_entries(trivial), 0);
    acl_free(trivial);
    // A named user brings a mask with it, and either entry is enough for the answer 1.
    acl_t named = acl_from_text("u::rw-,u:65534:r--,g::r--,m::r--,o::---");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(acl_has_extra_entries(named), 1);
    acl_free(named);
    for (int e : {EBUSY, EINVAL, ENOSYS, ENOTSUP})
        EXPECT_FALSE(acl_errno_is_real_error(e));
    EXPECT_TRUE(acl_errno_is_real_error(EACCES));
}

TEST(Permissions, SetModeWithAcl)
{
    scratch_dir dir;
    close(open("f", O_CREAT | O_WRONLY, 0600));
    // 04755 has a special bit, so this takes the path with the early chmod. The bit must still be
    // there after the ACL step.
    EXPECT_EQ(set_mode_with_acl("f", -1, 04755), 0);
    struct stat status;
    ASSERT_EQ(stat("f", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 04755u);
    ASSERT_EQ(mkdir("d", 0755), 0);
    acl_t with_default = acl_from_text("u::rwx,u:65534:rwx,g::r-x,m::rwx,o::r-x");
    // Where the file system has no ACL support this fails, and the check is skipped.
    if (acl_set_file("d", ACL_TYPE_DEFAULT, with_default) == 0) {
        // S_IFDIR is needed, because apply_acls_from_mode learns from the mode that d is a
        // directory and only then deletes the default ACL.
        EXPECT_EQ(set_mode_with_acl("d", -1, S_IFDIR | 0750), 0);
        acl_t left = acl_get_file("d", ACL_TYPE_DEFAULT);
        // A directory without a default ACL yields an empty ACL here, not a null pointer.
        ASSERT_NE(left, nullptr);
        EXPECT_FALSE(default_acl_present(left)) << "a directory's default ACL is removed";
        acl_free(left);
    }
    acl_free(with_default);
}

// The worker child of a starting directory that cannot be kept open: it
// does the work up to the restore and ends there with its status, which
// the parent's restore returns.
TEST(SaveWd, WorkerChildDoesTheWork)
{
    scratch_dir dir;
    ASSERT_EQ(mkdir("sub", 0755), 0);
    savewd_record wd;
    // Setting the phase by hand skips the attempt to open the start, so savewd_chdir forks at
    // once.
    wd.phase = SAVEWD_FORKING;
    wd.val.child = -1;
    int result = savewd_chdir(&wd, "sub", 0, nullptr);
    // Both processes return from savewd_chdir: the child with 0, the parent with -2.
    if (result == 0) {
        // The child, inside sub.
        int status = mkdir("made-by-child", 0755) == 0 ? 3 : 9;
        // Ends the child with 3 if its mkdir worked, or 9 if not.
        savewd_restore(&wd, status);
        // Should the restore return after all, the child must not run on into the other tests, and
        // 10 would show up in the parent.
        _exit(10);
    }
    ASSERT_EQ(result, -2);
    EXPECT_GT(wd.val.child, 0);
    // The 0 passed here is not used in the parent; the 3 comes from the child's exit status.
    EXPECT_EQ(savewd_restore(&wd, 0), 3);
    EXPECT_EQ(wd.val.child, -1);
    EXPECT_EQ(access("sub/made-by-child", F_OK), 0);
    // The child's change of directory does not touch the parent, so the new directory is not
    // visible without the sub prefix.
    EXPECT_EQ(access("made-by-child", F_OK), -1) << "the parent never changed directory";
    EXPECT_EQ(savewd_restore(&wd, 0), 0) << "no child any more";
    // Allowed now, because the restore set child back to -1; with a child still recorded this
    // would abort.
    savewd_finish(&wd);
    EXPECT_EQ(wd.phase, SAVEWD_DONE);
}
