#!/bin/sh
# A set-user-ID runner started by an ordinary user must not run what that
# user chooses: the executor is found on the system search path only and
# starts with a cleaned environment and with root as its real user.
if [ -z "${PRIVILEGED_TEST_INSIDE:-}" ]; then
  PRIVILEGED_TEST_INSIDE=1 exec "$TARVEL_TESTLIB/private-mounts" --tmpfs /etc/galdren --tmpfs /var/log/galdren \
    --tmpfs /usr/local/sbin --tmpfs /opt/runner-setuid -- sh "$0" "$@"
fi
. "$TARVEL_TESTLIB/testlib.sh"
command -v setpriv >/dev/null 2>&1 || { echo "setpriv missing: skipped"; exit 77; }
chmod 755 "$WORK"

# The runner with its set-user-ID bit, on a file system that honours it.
cp "$TARVEL_BIN/galdren-run-qt5" /opt/runner-setuid/
chown root:root /opt/runner-setuid/galdren-run-qt5
chmod 4755 /opt/runner-setuid/galdren-run-qt5

# The trusted executor on the system path reports how it was started.
cat >/usr/local/sbin/gscript-executor <<'SCRIPT'
#!/bin/sh
{ echo "real-uid $(id -ru)"; echo "effective-uid $(id -u)"; env; } >/var/log/galdren/probe
exit 0
SCRIPT
chmod 755 /usr/local/sbin/gscript-executor

# The caller's own executor, first on the caller's PATH.
mkdir "$WORK/caller"
cat >"$WORK/caller/gscript-executor" <<'SCRIPT'
#!/bin/sh
touch /var/log/galdren/hijacked
exit 0
SCRIPT
chmod 755 "$WORK/caller" "$WORK/caller/gscript-executor"

# A caller-chosen plug-in directory is refused before anything starts.
mkdir "$WORK/plugins"
chmod 755 "$WORK/plugins"
run setpriv --reuid=65534 --regid=65534 --clear-groups \
  env QT_QPA_PLATFORM=offscreen timeout 40 /opt/runner-setuid/galdren-run-qt5 -platformpluginpath "$WORK/plugins"
expect_status 1 "plug-in directory refused"
expect_grep 'a plug-in directory cannot be given to a privileged runner' "$WORK/err" "refusal message"
[ ! -e /var/log/galdren/probe ] || fail "the executor started despite the refused option"

run setpriv --reuid=65534 --regid=65534 --clear-groups \
  env PATH="$WORK/caller:/usr/bin:/bin" CALLER_CHOSEN=yes QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$WORK/plugins" \
  timeout 40 /opt/runner-setuid/galdren-run-qt5 --automatic
expect_status 0 "installation through the set-user-ID runner"
[ ! -e /var/log/galdren/hijacked ] || fail "the caller's executor ran with the runner's rights"
[ -f /var/log/galdren/probe ] || { fail "the system executor did not run"; finish; }
expect_grep '^real-uid 0$' /var/log/galdren/probe "the executor's real user is its effective one"
expect_grep '^PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin$' /var/log/galdren/probe "fixed search path"
expect_no_grep '^CALLER_CHOSEN=' /var/log/galdren/probe "the caller's environment is not passed on"
expect_no_grep '^QT_QPA_PLATFORM=' /var/log/galdren/probe "only the kept variables are passed on"
expect_no_grep '^QT_PLUGIN_PATH=' /var/log/galdren/probe "no caller plug-in path"
finish
