"""The settings save under faults, end to end through `qlst /k`: a folder
that cannot be written, a full file system, a file size limit, a rename that
fails, a signal in the middle of the save, and settings paths that are
symbolic links, planted ones included. A failed save leaves the old file
byte for byte as it was and no new file beside it, reports the failure and
ends with status 1, the terminal restored."""
import os
import signal
import subprocess

import pytest

from fault_util import UNDER_PTRACE, WrappedSession, _prefixed, last_sgr_is_reset, private_mounts_unavailable
from harness import base_env, make_cfg, run_pipe, user_cfg
from users_util import NOBODY, env_of, home_of, no_place_of_ones_own, ordinary_user_prefix, reachable

OLD = make_cfg(columns=4, min_files_3=10)
# Enter on the first item turns autodetection off, so a save that went
# through would change the file.
NEW = make_cfg(columns=4, min_files_3=10, auto_columns=0)

# Keys after the change on the first item that save: Esc, or up twice to
# "Save changes and quit" and Enter.
SAVE_ROUTES = {"esc": ["esc"], "menu item": ["up", "up", "enter"]}

NO_NAMESPACE = private_mounts_unavailable()
needs_namespace = pytest.mark.skipif(NO_NAMESPACE is not None, reason=str(NO_NAMESPACE))

# The fault is set up by a shell in front of qlst (in a private mount
# namespace where it mounts), which runs qlst in the settings folder $D and
# then reports the folder's names and the settings file's bytes to $R.
WRAPPER = r"""
set -e
D=$1 R=$2 OLD=$3
shift 3
%s
cd "$D"
set +e
( %s exec "$@" )
status=$?
ls -A "$D" > "$R/names"
cat "$D/qlst.cfg" > "$R/after"
exit $status
"""

FILE_SIZE_LIMIT = "trap '' XFSZ; ulimit -f 0;"

# (fault, set-up before qlst, set-up of qlst's own shell, private mounts,
#  message, names left in the folder)
FAULTS = [
    ("read-only folder",
     'mount --bind "$D" "$D"; mount -o remount,bind,ro "$D"', "", True,
     "ERROR opening file", ["qlst.cfg"]),
    ("full file system",
     'mount -t tmpfs -o size=8k tmpfs "$D"; cp "$OLD" "$D/qlst.cfg";'
     ' dd if=/dev/zero of="$D/filler" bs=1k count=64 2>/dev/null || true', "", True,
     "ERROR writing file", ["filler", "qlst.cfg"]),
    ("rename over a mount point",
     'mount --bind "$OLD" "$D/qlst.cfg"', "", True,
     "ERROR writing file", ["qlst.cfg"]),
    ("file size limit", "", FILE_SIZE_LIMIT, False,
     "ERROR writing file", ["qlst.cfg"]),
]


def run_config(tmp_path, keys, prefix, env=None, uid=None, on_menu=None):
    """qlst /k behind prefix: Enter on the first item, then keys; on_menu,
    when given, looks at the menu first."""
    s = WrappedSession(["/k"], cwd=tmp_path, prefix=prefix, fake_now=None, env=env, uid=uid)
    try:
        s.wait_for("Exit without saving")
        if on_menu:
            on_menu(s)
        s.send(["enter"] + keys)
        s.status = s.wait_exit()
    finally:
        s.close()
    return s


def assert_terminal_restored(s):
    assert s.mode_after == s.mode_before
    assert last_sgr_is_reset(s.raw)


@pytest.mark.parametrize("route", SAVE_ROUTES)
@pytest.mark.parametrize("fault,setup,limit,namespace,message,names",
                         FAULTS, ids=[f[0] for f in FAULTS])
def test_failed_save_keeps_the_old_file(tmp_path, route, fault, setup, limit, namespace,
                                        message, names):
    if namespace and NO_NAMESPACE:
        pytest.skip(NO_NAMESPACE)
    folder, report = tmp_path / "d", tmp_path / "report"
    folder.mkdir()
    report.mkdir()
    (folder / "qlst.cfg").write_bytes(OLD)
    (tmp_path / "old.cfg").write_bytes(OLD)
    shell = ["sh", "-c", WRAPPER % (setup, limit), "sh", str(folder), str(report),
             str(tmp_path / "old.cfg")]
    # With no folder of the user's own to fall back on when the file loaded
    # may not be replaced.
    s = run_config(tmp_path, SAVE_ROUTES[route], (["unshare", "-m"] if namespace else []) + shell,
                   env=base_env(no_place_of_ones_own(tmp_path)))
    assert s.status == 1
    assert message in s.text()
    assert "Changes written" not in s.text()
    assert (report / "after").read_bytes() == OLD
    assert sorted((report / "names").read_text().split()) == names
    assert_terminal_restored(s)


def names_in(folder):
    return sorted(os.listdir(folder))


# (case, links from the settings folder: name -> target, the file that the
#  save must write, relative to tmp_path)
LINKS = [
    ("link to another folder", {"qlst.cfg": "../real/qlst.cfg"}, "real/qlst.cfg"),
    ("absolute link", {"qlst.cfg": "{tmp}/real/qlst.cfg"}, "real/qlst.cfg"),
    ("chain of links", {"qlst.cfg": "second", "second": "../real/qlst.cfg"}, "real/qlst.cfg"),
]


@pytest.mark.parametrize("case,links,target", LINKS, ids=[c[0] for c in LINKS])
def test_save_through_a_link_writes_its_target(tmp_path, case, links, target):
    folder, real = tmp_path / "d", tmp_path / "real"
    folder.mkdir()
    real.mkdir()
    (tmp_path / target).write_bytes(OLD)
    os.chmod(tmp_path / target, 0o640)
    for name, to in links.items():
        os.symlink(to.format(tmp=tmp_path), folder / name)
    s = run_config(folder, ["esc"], [])
    assert s.status == 0
    assert "Changes written to" in s.text()
    for name, to in links.items():
        assert os.readlink(folder / name) == to.format(tmp=tmp_path)
    assert (tmp_path / target).read_bytes() == NEW
    assert os.stat(tmp_path / target).st_mode & 0o7777 == 0o640
    assert names_in(folder) == sorted(links)
    assert names_in(real) == ["qlst.cfg"]
    assert_terminal_restored(s)


def test_save_through_a_dangling_link_creates_its_target(tmp_path):
    # No settings file is found: the defaults are saved to the user's own
    # file, which is a link to a file not yet there.
    folder, real = tmp_path / "d", tmp_path / "real"
    folder.mkdir()
    real.mkdir()
    own = user_cfg()
    os.makedirs(os.path.dirname(own))
    os.symlink(str(real / "qlst.cfg"), own)
    s = run_config(folder, ["esc"], [])
    assert s.status == 0
    assert os.readlink(own) == str(real / "qlst.cfg")
    assert (real / "qlst.cfg").read_bytes() == make_cfg(auto_columns=0)
    assert names_in(real) == ["qlst.cfg"]
    assert names_in(folder) == [] and names_in(os.path.dirname(own)) == ["qlst.cfg"]


@needs_namespace
def test_link_into_a_read_only_folder_fails_and_keeps_both(tmp_path):
    folder, real, report = tmp_path / "d", tmp_path / "real", tmp_path / "report"
    for d in (folder, real, report):
        d.mkdir()
    (real / "qlst.cfg").write_bytes(OLD)
    os.symlink("../real/qlst.cfg", folder / "qlst.cfg")
    setup = 'mount --bind "$D/../real" "$D/../real"; mount -o remount,bind,ro "$D/../real"'
    shell = ["sh", "-c", WRAPPER % (setup, ""), "sh", str(folder), str(report), "/dev/null"]
    s = run_config(tmp_path, ["esc"], ["unshare", "-m"] + shell, env=base_env(no_place_of_ones_own(tmp_path)))
    assert s.status == 1
    assert "ERROR opening file" in s.text()
    assert os.readlink(folder / "qlst.cfg") == "../real/qlst.cfg"
    assert (real / "qlst.cfg").read_bytes() == OLD
    assert names_in(real) == ["qlst.cfg"] and names_in(folder) == ["qlst.cfg"]
    assert_terminal_restored(s)


@pytest.mark.parametrize("who", ["ordinary user", "root"])
@pytest.mark.parametrize("mode", [0o444, 0o200], ids=["may not write", "may not read"])
def test_settings_file_the_user_may_not_use(tmp_path, who, mode):
    # The save renames a new file over the old one, which needs only the
    # folder's permission; a file that the user may not write must still
    # not be replaced, as opening it for writing would fail. Nor one that
    # the user may not read: the defaults shown instead would replace it.
    # The save goes to the user's own file instead.
    env, uid = None, None
    if who == "root":
        if os.geteuid() != 0:
            pytest.skip("needs root")
        prefix = []
    elif os.geteuid() != 0:
        prefix = []
    else:
        prefix = ordinary_user_prefix()
        if prefix is None:
            pytest.skip("no ordinary user to run as")
        uid = NOBODY
        env = env_of(home_of(tmp_path / "home"))
    folder = tmp_path / "d"
    folder.mkdir()
    path = str(folder / "qlst.cfg")
    with open(path, "wb") as f:
        f.write(OLD)
    os.chmod(path, mode)
    if prefix:
        os.chown(folder, NOBODY, NOBODY)
        os.chown(path, NOBODY, NOBODY)
    s = run_config(folder, ["esc"], prefix, env=env, uid=uid)
    assert s.status == 0
    if who == "root":           # root may read and write any file: the save goes through
        assert open(path, "rb").read() == NEW
    else:
        own = os.path.join((env or base_env())["XDG_CONFIG_HOME"], "qlst", "qlst.cfg")
        assert open(path, "rb").read() == OLD
        assert open(own, "rb").read() == (NEW if mode == 0o444 else make_cfg(auto_columns=0))
    assert os.stat(path).st_mode & 0o7777 == mode
    assert os.listdir(folder) == ["qlst.cfg"]
    assert_terminal_restored(s)


def test_signal_in_the_middle_of_the_save_leaves_no_new_file(tmp_path):
    # With the file size limit and SIGXFSZ at its default, the first write
    # to the new file raises the signal between its creation and the rename.
    folder, report = tmp_path / "d", tmp_path / "report"
    folder.mkdir()
    report.mkdir()
    (folder / "qlst.cfg").write_bytes(OLD)
    shell = ["sh", "-c", WRAPPER % ("", "ulimit -c 0; ulimit -f 0;"), "sh", str(folder), str(report), "/dev/null"]
    s = run_config(tmp_path, ["esc"], shell)
    assert s.status == 128 + signal.SIGXFSZ
    assert (report / "names").read_text().split() == ["qlst.cfg"]
    assert (report / "after").read_bytes() == OLD
    assert_terminal_restored(s)


def test_failed_save_message_stands_on_its_own_row(tmp_path):
    # After the process the shell writes its prompt: it must come below the
    # message, on a row of its own, not over it or after it.
    (tmp_path / "qlst.cfg").write_bytes(OLD)
    s = run_config(tmp_path, ["esc"], ["sh", "-c", FILE_SIZE_LIMIT + ' exec "$@"', "sh"])
    assert s.status == 1
    s.stream.feed(b"$ ")
    assert [s.line(row).rstrip() for row in (1, 2)] == ["ERROR writing file", "$"]
    assert s.text().strip() == "ERROR writing file\n$"


# The folders another user can plant a link in: (case, mode, whose folder).
PLANTING_FOLDERS = [("sticky folder writable by all", 0o1777, 0), ("folder writable by all", 0o777, 0),
                    ("the other user's own folder", 0o755, NOBODY)]


def plant_link(folder, target, mode=0o1777, owner=0):
    """Gives folder the mode and owner and puts in it a link named qlst.cfg
    to target, made by the user nobody."""
    os.chown(folder, owner, owner)
    os.chmod(folder, mode)
    subprocess.run(ordinary_user_prefix() + ["/bin/ln", "-s", target, os.path.join(folder, "qlst.cfg")],
                   check=True, timeout=10)


# (case, whose link, whether its target exists)
LINK_OWNERS = [("planted link", "nobody", True), ("planted dangling link", "nobody", False),
               ("own link", "root", True)]


@pytest.mark.parametrize("place,mode,folder_owner", PLANTING_FOLDERS, ids=[f[0] for f in PLANTING_FOLDERS])
@pytest.mark.parametrize("case,owner,exists", LINK_OWNERS, ids=[c[0] for c in LINK_OWNERS])
def test_link_planted_by_another_user(tmp_path, case, owner, exists, place, mode, folder_owner):
    # A link that another user put where the user lists, in whatever
    # folder, is neither read nor written through: what it points to stays
    # byte for byte, and the defaults are saved to the user's own file.
    if ordinary_user_prefix() is None:
        pytest.skip("planting a link as another user needs root and setpriv")
    target = tmp_path / "root.cfg"
    if exists:
        target.write_bytes(make_cfg(columns=6))
    folder = str(tmp_path / "shared")
    os.mkdir(folder)
    reachable(folder)
    plant_link(folder, str(target), mode, folder_owner)
    link = os.path.join(folder, "qlst.cfg")
    if owner == "root":
        os.lchown(link, 0, 0)
    else:
        status, _, errors = run_pipe([], folder, errors=True)
        assert status == 1 and b"Cannot open QLST.CFG" in errors
    s = run_config(folder, ["esc"], [])
    assert s.status == 0
    if owner == "root":
        assert target.read_bytes() == make_cfg(columns=6, auto_columns=0)
    else:
        assert "Changes written to " + user_cfg()[:40] in s.text()
        assert target.read_bytes() == make_cfg(columns=6) if exists else not target.exists()
        # The defaults, not the target's 6 columns.
        assert open(user_cfg(), "rb").read() == make_cfg(auto_columns=0)
    assert os.readlink(link) == str(target)
    assert os.lstat(link).st_uid == (0 if owner == "root" else NOBODY)
    assert os.listdir(folder) == ["qlst.cfg"]
    assert_terminal_restored(s)


STRACE = "/usr/bin/strace"


@pytest.mark.skipif(not os.path.exists(STRACE), reason="strace is not installed")
@pytest.mark.parametrize("owner", ["nobody", "root"])
def test_settings_link_to_what_is_no_file_is_never_opened(tmp_path, owner):
    # A link to a FIFO or a device is judged before anything is opened
    # through it: opening one can act (a FIFO's writer goes on, /dev/ptmx
    # makes a terminal), whoever made the link.
    if owner == "nobody" and ordinary_user_prefix() is None:
        pytest.skip("planting a link as another user needs root and setpriv")
    folder = tmp_path / "shared"
    folder.mkdir()
    reachable(folder)
    os.mkfifo(tmp_path / "pipe-end")
    if owner == "nobody":
        plant_link(str(folder), str(tmp_path / "pipe-end"), 0o777)
    else:
        os.symlink(str(tmp_path / "pipe-end"), folder / "qlst.cfg")
    log = tmp_path / "calls"
    trace = [STRACE, "-f", "-o", str(log), "-e", "trace=open,openat,openat2"]
    with _prefixed(trace):
        status, _, errors = run_pipe([], str(folder), env=base_env(UNDER_PTRACE), errors=True, fake_now=None)
    assert status == 1 and b"Cannot open QLST.CFG" in errors
    calls = log.read_text()
    assert "openat" in calls
    assert "pipe-end" not in calls


@pytest.mark.skipif(not os.path.exists(STRACE), reason="strace is not installed")
def test_save_whose_folder_is_moved_meanwhile_completes_in_the_folder_it_opened(tmp_path):
    # The new file's sync waits three seconds; meanwhile the settings folder
    # is moved away and another one put in its place. The save finishes in
    # the folder it began in: no new file in either, nothing in the new one.
    own = user_cfg()
    folder = os.path.dirname(own)
    os.makedirs(folder)
    with open(own, "wb") as f:
        f.write(OLD)
    work = tmp_path / "work"
    work.mkdir()
    delay = [STRACE, "-f", "-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:delay_enter=3000000:when=1"]
    s = WrappedSession(["/k"], cwd=work, prefix=delay, fake_now=None, env=base_env(UNDER_PTRACE))
    try:
        s.wait_for("Exit without saving")
        s.wait_idle()
        s.send(["enter", "esc"], wait=False)

        def written_new_file():
            return [n for n in os.listdir(folder) if n.startswith(".qlst.cfg.") and
                    os.stat(os.path.join(folder, n)).st_size == len(NEW)]
        s.wait_until(lambda: written_new_file(), "the new file was never written")
        os.rename(folder, folder + ".moved")
        os.mkdir(folder)
        s.status = s.wait_exit()
    finally:
        s.close()
    assert s.status == 0, s.text()
    assert "Changes written to" in s.text()
    assert names_in(folder + ".moved") == ["qlst.cfg"]
    assert open(os.path.join(folder + ".moved", "qlst.cfg"), "rb").read() == NEW
    assert names_in(folder) == []
