"""Runs as a second real user (nobody) for the tests of whose settings are
whose: the prefix that drops to that user, folders of the scratch tree made
reachable by it, a home of its own, and a settings place that no save can
use."""
import os
import stat
import subprocess

import pytest

import harness
from fault_util import _prefixed

NOBODY = 65534
NOGROUP = 65534


def ordinary_user_prefix():
    """The prefix that runs a command as nobody with the environment as it
    is, or None when there is no way to (not root, or no setpriv)."""
    if os.geteuid() != 0:
        return None
    prefix = ["/usr/bin/setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOGROUP, "--clear-groups"]
    try:
        ok = subprocess.run(prefix + ["/bin/true"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, timeout=10).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        ok = False
    return prefix if ok else None


def needs_ordinary_user():
    """The prefix of ordinary_user_prefix, or a skip of the test."""
    prefix = ordinary_user_prefix()
    if prefix is None:
        pytest.skip("running as another user needs root and setpriv")
    return prefix


def reachable(path):
    """Lets other users search every folder from the suite's scratch folder
    down to path (pytest makes them 0700); skips the test when a folder
    above the scratch folder keeps them out."""
    path = os.path.realpath(str(path))
    above = os.path.dirname(harness.SCRATCH)
    while above != "/":
        if not os.stat(above).st_mode & stat.S_IXOTH:
            pytest.skip("%s cannot be searched by other users" % above)
        above = os.path.dirname(above)
    folder = path
    while True:
        os.chmod(folder, os.stat(folder).st_mode | stat.S_IXOTH | stat.S_IXGRP)
        if folder == harness.SCRATCH or folder == "/":
            break
        folder = os.path.dirname(folder)
    return path


def home_of(folder, uid=NOBODY, gid=NOGROUP):
    """A home for the user in folder, owned by it and reachable by it."""
    os.makedirs(folder, exist_ok=True)
    os.chown(folder, uid, gid)
    reachable(folder)
    return str(folder)


def run_pipe_as(prefix, args, cwd, env=None, uid=None, errors=False):
    """run_pipe with the command behind prefix (the one that drops to the
    user uid), without the fake clock."""
    with _prefixed(prefix):
        return harness.run_pipe(args, cwd, env=env, fake_now=None, uid=uid, errors=errors)


def env_of(home, extra=None, **kwargs):
    """A run's environment with home as HOME and its .config as the user's
    folder of settings."""
    env = {"HOME": str(home), "XDG_CONFIG_HOME": os.path.join(str(home), ".config")}
    env.update(extra or {})
    return harness.base_env(env, **kwargs)


def no_place_of_ones_own(tmp_path):
    """Variables under which the user's own folder cannot be made: its
    XDG_CONFIG_HOME lies below a regular file."""
    blocker = os.path.join(str(tmp_path), "not-a-folder")
    with open(blocker, "wb"):
        pass
    return {"XDG_CONFIG_HOME": os.path.join(blocker, "config")}
