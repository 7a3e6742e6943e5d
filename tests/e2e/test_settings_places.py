"""Whose settings are whose: the order of the places the settings file is
looked for in, where a save writes it, two real users (root and nobody) on
one machine, a file planted in a folder that everybody may write, a current
directory whose parent may not be searched, and a save killed half way."""
import os
import re
import signal
import time

import pytest

from config_util import finish, press, screen_message, start
from fault_util import WrappedSession, private_mounts_unavailable, shell_prefix
from harness import base_env, make_cfg, run_pipe, system_cfg, user_cfg
from listing_screen import path_in_header
from users_util import NOBODY, env_of, home_of, needs_ordinary_user, reachable, run_pipe_as


def cfg_of(columns):
    return make_cfg(columns=columns, auto_columns=0)


def put(path, data):
    os.makedirs(os.path.dirname(str(path)), exist_ok=True)
    with open(str(path), "wb") as f:
        f.write(data)


def listed_columns(out):
    """The number of columns of a listing on a pipe, from its top frame line
    (None when it stopped before one)."""
    for line in out.decode("utf-8", "replace").splitlines():
        if "\u252c" in line:
            return line.count("\u252c") + 1
    return None


def names_in(folder):
    return sorted(os.listdir(str(folder)))


def test_order_of_the_places(tmp_path):
    here, p1, s1, s2 = (tmp_path / n for n in ("here", "p1", "s1", "s2"))
    put(here / "a.txt", b"")
    # Places that are never looked at: a relative XDG_CONFIG_HOME and a
    # relative entry of XDG_CONFIG_DIRS.
    put(here / "relcfg" / "qlst" / "qlst.cfg", cfg_of(2))
    put(here / "rel" / "qlst" / "qlst.cfg", cfg_of(4))
    env = base_env({"XDG_CONFIG_HOME": "relcfg", "XDG_CONFIG_DIRS": "rel:%s::%s" % (s1, s2)},
                   path_dirs=[str(p1), "/usr/bin"])
    home_cfg = os.path.join(env["HOME"], ".config", "qlst", "qlst.cfg")
    # Each place in the order of the search, with the column count of its
    # file; each file is removed in turn, so the next place answers.
    places = [(here / "qlst.cfg", 6), (home_cfg, 4), (p1 / "qlst.cfg", 3),
              (s1 / "qlst" / "qlst.cfg", 2), (s2 / "qlst" / "qlst.cfg", 6)]
    for path, columns in places:
        put(path, cfg_of(columns))
    for path, columns in places:
        status, out = run_pipe([], cwd=here, env=env, fake_now=None)
        assert (status, listed_columns(out)) == (0, columns), path
        os.unlink(str(path))
    status, _, errors = run_pipe([], cwd=here, env=env, fake_now=None, errors=True)
    assert status == 1 and b"Cannot open QLST.CFG" in errors


def test_save_from_the_system_default_goes_to_the_users_own_file(tmp_path):
    put(system_cfg(), cfg_of(3))
    with start(tmp_path) as s:
        assert s.line(8)[42:47] == " : 3 "
        press(s, "enter")  # autodetect on
        assert finish(s) == 0
        assert screen_message(s) == "Changes written to " + user_cfg()
    assert open(user_cfg(), "rb").read() == make_cfg(columns=3)
    assert open(system_cfg(), "rb").read() == cfg_of(3)
    assert names_in(tmp_path) == []


# (keys, the settings changed by them): the ends by a save, and "Exit
# without saving"; autodetect toggled twice is no change.
UNCHANGED = [(["esc"], "esc"), (["q"], "q"), (["Q"], "Q"), (["down"] * 11 + ["enter"], "save item"),
             (["down"] * 12 + ["enter"], "exit item"), (["enter", "enter", "esc"], "toggled back, esc")]


@pytest.mark.parametrize("keys", [k for k, _ in UNCHANGED], ids=[i for _, i in UNCHANGED])
def test_a_save_that_changes_nothing_of_the_system_default_writes_nothing(tmp_path, keys):
    # As "Exit without saving": no message, status 0, no file of the
    # user's made (nor its folder), so later changes to the default reach
    # the user.
    put(system_cfg(), cfg_of(3))
    with start(tmp_path) as s:
        assert finish(s, keys) == 0
        assert s.text().strip() == ""
        assert s.mode_after == s.mode_before
    assert not os.path.exists(os.path.dirname(user_cfg()))
    assert open(system_cfg(), "rb").read() == cfg_of(3)
    assert names_in(tmp_path) == []


def test_two_users_save_from_the_system_default_at_once(tmp_path):
    # root and nobody start from the same default and save at the same
    # time: each gets a file of its own, the default and the other's stay.
    prefix = needs_ordinary_user()
    put(system_cfg(), cfg_of(3))
    reachable(os.path.dirname(system_cfg()))
    nobody_home = home_of(tmp_path / "nobody")
    work = tmp_path / "work"
    work.mkdir()
    put(work / "a.txt", b"")
    reachable(work)
    nobody_env = env_of(nobody_home)
    nobody_cfg = os.path.join(nobody_env["XDG_CONFIG_HOME"], "qlst", "qlst.cfg")
    sessions = [WrappedSession(["/k"], cwd=work, prefix=prefix, env=nobody_env, uid=NOBODY, fake_now=None),
                WrappedSession(["/k"], cwd=work, prefix=[], fake_now=None)]
    try:
        for s in sessions:
            s.wait_for("Exit without saving")
            s.wait_idle()
        press(sessions[0], ["down", "down", "enter"])   # nobody: commas off
        press(sessions[1], ["down", "enter"])           # root: clear screen on
        for s in sessions:
            s.send("esc", wait=False)
        assert [s.wait_exit() for s in sessions] == [0, 0]
    finally:
        for s in sessions:
            s.close()
    assert open(nobody_cfg, "rb").read() == make_cfg(columns=3, auto_columns=0, commas=0)
    assert os.stat(nobody_cfg).st_uid == NOBODY
    assert open(user_cfg(), "rb").read() == make_cfg(columns=3, auto_columns=0, clear_screen=1)
    assert open(system_cfg(), "rb").read() == cfg_of(3)
    assert names_in(os.path.dirname(nobody_cfg)) == names_in(os.path.dirname(user_cfg())) == ["qlst.cfg"]
    assert names_in(work) == ["a.txt"]


# (who puts qlst.cfg in a folder where others list, who lists there,
#  whether the file is used)
PLANTED = [("nobody", "root", False), ("root", "nobody", True), ("nobody", "nobody", True)]
# (the folder: its mode and its owner)
SHARED_FOLDERS = [("sticky folder writable by all", 0o1777, 0), ("folder writable by all", 0o777, 0),
                  ("nobody's own folder", 0o755, NOBODY)]


@pytest.mark.parametrize("place,mode,folder_owner", SHARED_FOLDERS, ids=[f[0] for f in SHARED_FOLDERS])
@pytest.mark.parametrize("owner,runner,used", PLANTED, ids=["%s's file, %s lists" % c[:2] for c in PLANTED])
def test_file_another_user_left(tmp_path, owner, runner, used, place, mode, folder_owner):
    # Another user's file is passed over wherever it stands; root's and the
    # user's own are used.
    prefix = needs_ordinary_user()
    shared = tmp_path / "shared"
    shared.mkdir()
    reachable(shared)
    os.chown(shared, folder_owner, folder_owner)
    os.chmod(shared, mode)
    put(shared / "qlst.cfg", cfg_of(6))
    if owner == "nobody":
        os.chown(shared / "qlst.cfg", NOBODY, NOBODY)
    uid, env, run_prefix = None, None, []
    if runner == "nobody":
        uid, run_prefix = NOBODY, prefix
        env = env_of(home_of(tmp_path / "nobody"))
    put(system_cfg(), cfg_of(3))
    reachable(os.path.dirname(system_cfg()))
    status, out = run_pipe_as(run_prefix, [], cwd=shared, env=env, uid=uid)
    assert (status, listed_columns(out)) == (0, 6 if used else 3)
    if not used:
        # The configuration program shows the default, and its save goes to
        # the user's own file: the planted one stays as it was.
        with start(shared) as s:
            assert s.line(8)[42:47] == " : 3 "
            press(s, "enter")  # autodetect on
            assert finish(s) == 0
        assert open(user_cfg(), "rb").read() == make_cfg(columns=3)
    assert open(shared / "qlst.cfg", "rb").read() == cfg_of(6)
    assert names_in(shared) == ["qlst.cfg"]


# (the user's own file, made by root in nobody's folder of settings)
UNUSABLE = ["unreadable", "in a folder the user may not write", "a FIFO", "a directory"]


@pytest.mark.parametrize("case", UNUSABLE)
def test_own_file_that_cannot_be_saved(tmp_path, case):
    # Never replaced with the defaults or the system's default: a clear
    # message, status 1, the file as it was.
    prefix = needs_ordinary_user()
    home = home_of(tmp_path / "nobody")
    env = env_of(home)
    folder = os.path.join(env["XDG_CONFIG_HOME"], "qlst")
    os.makedirs(folder)
    own = os.path.join(folder, "qlst.cfg")
    put(system_cfg(), cfg_of(3))
    if case == "a FIFO":
        os.mkfifo(own)
    elif case == "a directory":
        os.mkdir(own)
    else:
        put(own, cfg_of(6))
    if case == "unreadable":
        os.chmod(own, 0o600)                       # root's, and nobody's folder
        os.chown(folder, NOBODY, NOBODY)
    elif case == "in a folder the user may not write":
        os.chown(own, NOBODY, NOBODY)              # nobody's, in root's folder
    else:
        os.chown(folder, NOBODY, NOBODY)
    os.chown(env["XDG_CONFIG_HOME"], NOBODY, NOBODY)
    reachable(os.path.dirname(system_cfg()))
    s = WrappedSession(["/k"], cwd=home, prefix=prefix, env=env, uid=NOBODY, fake_now=None)
    try:
        s.wait_for("Exit without saving")
        s.wait_idle()
        loaded = 6 if case == "in a folder the user may not write" else 3
        assert s.line(8)[42:47] == " : %d " % loaded
        press(s, "enter")  # a change, so that the save writes
        assert finish(s) == 1
        assert "ERROR opening file" in s.text()
    finally:
        s.close()
    if os.path.isfile(own) and not os.path.islink(own):
        assert open(own, "rb").read() == cfg_of(6)
    assert names_in(folder) == ["qlst.cfg"]
    assert open(system_cfg(), "rb").read() == cfg_of(3)


def unsearchable_parent(tmp_path):
    """A/home/work, nobody's, with its settings (six columns) and a file,
    below A/home that only root may enter."""
    work = tmp_path / "A" / "home" / "work"
    work.mkdir(parents=True)
    put(work / "qlst.cfg", cfg_of(6))
    put(work / "f.txt", b"")
    for path in (work, work / "qlst.cfg", work / "f.txt"):
        os.chown(path, NOBODY, NOBODY)
    os.chmod(tmp_path / "A" / "home", 0o700)
    return work


def test_current_directory_below_a_parent_that_may_not_be_searched(tmp_path):
    # The current directory is used as ".": its settings are found and
    # kept, its files listed, though its absolute path cannot be followed.
    prefix = needs_ordinary_user()
    work = unsearchable_parent(tmp_path)
    env = env_of(home_of(tmp_path / "nobody"))
    status, out = run_pipe_as(prefix, [], cwd=work, env=env, uid=NOBODY)
    assert status == 0, out
    assert listed_columns(out) == 6
    assert re.search(rb"\bf +txt\b", out)
    # The header shows the absolute path (its last part when it would reach
    # the volume label).
    assert ("Path: " + path_in_header("C:" + str(work).replace("/", "\\") + "\\*.*")).encode() in out
    s = WrappedSession(["/k"], cwd=work, prefix=prefix, env=env, uid=NOBODY, fake_now=None)
    try:
        s.wait_for("Exit without saving")
        s.wait_idle()
        assert s.line(8)[42:47] == " : 6 "
        assert finish(s) == 0
        assert screen_message(s) == "Changes written to " + str(work / "qlst.cfg")
    finally:
        s.close()
    assert open(work / "qlst.cfg", "rb").read() == cfg_of(6)
    assert names_in(work) == ["f.txt", "qlst.cfg"]
    assert not os.path.exists(os.path.join(env["XDG_CONFIG_HOME"], "qlst"))


NO_NAMESPACE = private_mounts_unavailable()


@pytest.mark.skipif(NO_NAMESPACE is not None, reason=str(NO_NAMESPACE))
def test_current_directory_below_a_mount(tmp_path):
    # A file system mounted over a folder above the current directory
    # changes what its absolute path names, not the directory listed.
    work = tmp_path / "A" / "work"
    work.mkdir(parents=True)
    put(work / "qlst.cfg", cfg_of(6))
    put(work / "f.txt", b"")
    mount = 'mount -t tmpfs tmpfs "$1"; shift; exec "$@"'
    with WrappedSession([], cwd=work, prefix=["unshare", "-m"] + shell_prefix(mount, tmp_path / "A"),
                        fake_now=None) as s:
        assert s.wait_exit() == 0
        assert re.search(r"\bf +txt\b", s.text())
        assert s.text().count("\u252c") == 5


STRACE = "/usr/bin/strace"


@pytest.mark.skipif(not os.path.exists(STRACE), reason="strace is not installed")
def test_killed_save_is_cleaned_up_by_the_next(tmp_path):
    # SIGKILL at the first sync of the new file leaves it behind; the next
    # save removes it once it is a minute old, and leaves a younger one.
    put(tmp_path / "qlst.cfg", cfg_of(6))
    kill = [STRACE, "-f", "-o", "/dev/null", "-e", "trace=fsync",
            "-e", "inject=fsync:signal=SIGKILL:when=1"]
    s = WrappedSession(["/k"], cwd=tmp_path, prefix=kill, fake_now=None)
    try:
        s.wait_for("Exit without saving")
        s.wait_idle()
        press(s, "enter")
        s.send("esc", wait=False)
        assert s.wait_exit() in (-signal.SIGKILL, 128 + signal.SIGKILL)
    finally:
        s.close()
    leftovers = [n for n in names_in(tmp_path) if n.startswith(".qlst.cfg.")]
    assert len(leftovers) == 1 and len(leftovers[0]) == len(".qlst.cfg.") + 6
    assert open(tmp_path / "qlst.cfg", "rb").read() == cfg_of(6)
    young = tmp_path / ".qlst.cfg.Young1"
    put(young, b"")
    old = time.time() - 120
    os.utime(tmp_path / leftovers[0], (old, old))
    with start(tmp_path) as s:
        press(s, "enter")
        assert finish(s) == 0
    assert names_in(tmp_path) == [".qlst.cfg.Young1", "qlst.cfg"]
    assert open(tmp_path / "qlst.cfg", "rb").read() == make_cfg(columns=6)
