"""Runs the built qlst in a pseudo-terminal and reads the screen through a
terminal emulator (pyte), or with standard output on a pipe.

Under pytest every run is sealed off from the machine (conftest.py): HOME,
XDG_CONFIG_HOME, XDG_CONFIG_DIRS and PATH point into the test's scratch
folder in the build tree, and a run that would find a settings file outside
the suite's scratch folder (an installed default the program would look
in among them, which no variable moves), or save the user's own one
there, fails before it starts."""
import fcntl
import glob
import os
import pwd
import select
import signal
import struct
import subprocess
import termios
import time
from collections import namedtuple

import pyte

QLST = os.environ.get("QLST_BIN") or os.path.join(
    os.path.dirname(__file__), "..", "..", "build", "qlst")
BUILD_DIR = os.environ.get("QLST_BUILD_DIR") or os.path.dirname(QLST)
# qlst with the drive figures of QLST_FAKE_DISK ("available total unit").
QLST_FAKE_DISK = os.environ.get("QLST_FAKE_DISK_BIN") or os.path.join(
    BUILD_DIR, "tests", "qlst_fake_disk")
DEFAULT_CFG = os.path.join(BUILD_DIR, "qlst.cfg")


def installed_xdg_folder(program):
    """The folder of the default an install put down, which the program
    looks in after XDG_CONFIG_DIRS: below the prefix of the folder of
    programs it is in (the build's QLST_INSTALL_BINDIR and
    QLST_INSTALL_SYSCONFDIR, from ctest); None for a program in none, as in
    the build's tree."""
    bindir = os.environ.get("QLST_INSTALL_BINDIR", "bin")
    sysconfdir = os.environ.get("QLST_INSTALL_SYSCONFDIR", "etc")
    folder = os.path.dirname(os.path.realpath(program))
    if os.path.isabs(bindir) or not folder.endswith("/" + bindir):
        return None
    prefix = folder[:-len(bindir) - 1]
    if os.path.isabs(sysconfdir):
        return os.path.join(sysconfdir, "xdg")
    return "/etc/xdg" if prefix in ("", "/usr") else os.path.join(prefix, sysconfdir, "xdg")


INSTALLED_XDG_DIR = installed_xdg_folder(QLST)
FAKE_NOW = "2026-12-20 14:30:00"

# Keys as a terminal sends them.
KEYS = {
    "up": b"\x1b[A", "down": b"\x1b[B", "right": b"\x1b[C", "left": b"\x1b[D",
    "pgup": b"\x1b[5~", "pgdn": b"\x1b[6~", "enter": b"\r", "esc": b"\x1b",
    "space": b" ", "backspace": b"\x7f", "ctrl_c": b"\x03",
    "f1": b"\x1bOP", "home": b"\x1b[H", "end": b"\x1b[F",
}

# pyte colour names back to the PC colour numbers.
_FG = {"black": 0, "blue": 1, "green": 2, "cyan": 3, "red": 4, "magenta": 5,
       "brown": 6, "white": 7, "default": 7}
_BRIGHT = {"brightblack": 8, "brightblue": 9, "brightgreen": 10, "brightcyan": 11,
           "brightred": 12, "brightmagenta": 13, "brightyellow": 14, "brightwhite": 15,
           "brightbrown": 14}  # PcScreen names SGR 93 after the base colour 33
_BG = {"default": 0, "black": 0, "blue": 1, "green": 2, "cyan": 3, "red": 4,
       "magenta": 5, "brown": 6, "white": 7}


def pc_colours(char):
    """(foreground, background, blink) of a pyte cell in PC colour numbers."""
    fg = _BRIGHT.get(char.fg)
    if fg is None:
        fg = _FG[char.fg]
    return fg, _BG[char.bg], bool(getattr(char, "blink", False))


# A pyte cell that also records blink (SGR 5, 25).
PcChar = namedtuple("PcChar", pyte.screens.Char._fields + ("blink",))
_ANSI_NAMES = {30: "black", 31: "red", 32: "green", 33: "brown", 34: "blue",
               35: "magenta", 36: "cyan", 37: "white"}


class PcScreen(pyte.Screen):
    """pyte's screen with blink kept and SGR 90-97 as the bright colours
    (pyte itself turns them into the base colour plus bold)."""

    @property
    def default_char(self):
        return PcChar(*pyte.Screen.default_char.fget(self), False)

    def reset(self):
        super().reset()
        self.cursor.attrs = self.default_char

    def select_graphic_rendition(self, *attrs, **kwargs):
        blink = bool(getattr(self.cursor.attrs, "blink", False))
        bright = None
        rest = []
        k = 0
        while k < len(attrs):
            a = attrs[k]
            if a in (38, 48):            # extended colour: pass through whole
                rest += attrs[k:k + (3 if k + 1 < len(attrs) and attrs[k + 1] == 5 else 5)]
                k += 3 if k + 1 < len(attrs) and attrs[k + 1] == 5 else 5
                continue
            if a == 0:
                blink, bright = False, None
                rest.append(0)
            elif a == 5:
                blink = True
            elif a == 25:
                blink = False
            elif 90 <= a <= 97:
                bright = "bright" + _ANSI_NAMES[a - 60]
            else:
                if 30 <= a <= 39:
                    bright = None
                rest.append(a)
            k += 1
        if rest or not attrs:
            super().select_graphic_rendition(*rest, **kwargs)
        cell = self.cursor.attrs
        if not isinstance(cell, PcChar):
            cell = PcChar(*cell[:len(pyte.screens.Char._fields)], False)
        cell = cell._replace(blink=blink)
        if bright:
            cell = cell._replace(fg=bright, bold=False)
        self.cursor.attrs = cell


# The sealed surroundings of the test under way (conftest.py sets them):
# the suite's scratch folder, the folder of programs that stands in for the
# system's on PATH, and the test's own home and system folder.
SCRATCH = None
SEALED = None
# The system's folders of programs, which a sealed PATH replaces by links.
SYSTEM_BIN_DIRS = ("/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin")


def make_program_folder(folder):
    """Fills folder with a link to every program of the system's folders,
    but qlst and its settings file: a PATH that holds it runs the same
    programs, and no installed qlst.cfg is found there."""
    os.makedirs(folder, exist_ok=True)
    for source in SYSTEM_BIN_DIRS:
        try:
            names = os.listdir(source)
        except OSError:
            continue
        for name in names:
            link = os.path.join(folder, name)
            if name in ("qlst", "qlst.cfg") or os.path.lexists(link):
                continue
            os.symlink(os.path.join(source, name), link)


def seal(folder, program_folder):
    """Seals the runs of one test: its home and system folder in folder."""
    global SEALED
    SEALED = {"HOME": os.path.join(folder, "home"), "XDG_CONFIG_DIRS": os.path.join(folder, "system"),
              "bin": program_folder}
    SEALED["XDG_CONFIG_HOME"] = os.path.join(SEALED["HOME"], ".config")
    for d in (SEALED["HOME"], SEALED["XDG_CONFIG_DIRS"]):
        os.makedirs(d, exist_ok=True)


def user_cfg():
    """The sealed user's own settings file."""
    return os.path.join(SEALED["XDG_CONFIG_HOME"], "qlst", "qlst.cfg")


def system_cfg():
    """The sealed system's default settings file."""
    return os.path.join(SEALED["XDG_CONFIG_DIRS"], "qlst", "qlst.cfg")


def _path_of(path_dirs):
    if SEALED is None:
        return ":".join(path_dirs) if path_dirs is not None else "/usr/bin:/bin"
    if path_dirs is None:
        return SEALED["bin"]
    entries = []
    for d in path_dirs:
        d = SEALED["bin"] if d in SYSTEM_BIN_DIRS else d
        if d not in entries:
            entries.append(d)
    return ":".join(entries)


def base_env(extra=None, path_dirs=None):
    """The environment of a run: PATH of path_dirs (the system's folders of
    programs stand for the sealed one), extra on top (None removes)."""
    env = {
        "HOME": os.environ.get("HOME", "/root"),
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "TZ": "UTC",
        "PATH": _path_of(path_dirs),
    }
    if SEALED is not None:
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"):
            env[name] = SEALED[name]
    if extra:
        env.update(extra)
    return {k: v for k, v in env.items() if v is not None}


def settings_candidates(env, cwd, uid=None):
    """The settings file's candidates of a run, in the order of the search,
    as absolute paths; and the user's own file (None with no home)."""
    def absolute(entry):
        return entry.startswith("/")
    home = env.get("HOME", "")
    if not absolute(home):
        try:
            home = pwd.getpwuid(os.geteuid() if uid is None else uid).pw_dir
        except KeyError:
            home = ""
    config_home = env.get("XDG_CONFIG_HOME", "")
    if not absolute(config_home):
        config_home = os.path.join(home, ".config") if absolute(home) else ""
    own = os.path.join(config_home, "qlst", "qlst.cfg") if config_home else None
    found = [os.path.join(cwd, "qlst.cfg")] + ([own] if own else [])
    if "PATH" in env:
        found += [os.path.join(cwd, entry, "qlst.cfg") for entry in env["PATH"].split(":")]
    dirs = env.get("XDG_CONFIG_DIRS") or "/etc/xdg"
    system = [os.path.join(d, "qlst", "qlst.cfg") for d in dirs.split(":") if absolute(d)]
    if INSTALLED_XDG_DIR:
        system.append(os.path.join(INSTALLED_XDG_DIR, "qlst", "qlst.cfg"))
    return found + system, own


def _inside_scratch(path):
    real = os.path.realpath(path)
    return real == SCRATCH or real.startswith(SCRATCH + os.sep)


def check_sealed(env, cwd, uid=None):
    """Fails at once when a run would find a settings file outside the
    suite's scratch folder, or would save the user's own one outside it."""
    if SCRATCH is None:
        return
    found, own = settings_candidates(env, str(cwd), uid)
    for path in found:
        if os.path.lexists(path) and not _inside_scratch(os.path.dirname(path)):
            raise AssertionError("a settings file outside the scratch folder: %s" % path)
    if own is not None and not _inside_scratch(os.path.dirname(os.path.dirname(own))):
        raise AssertionError("the user's own settings would be saved outside the scratch folder: %s" % own)


def _run_env(env, cwd=None, uid=None):
    """The environment a run gets: faketime preloads its library ahead of a
    sanitizer build's runtime, which the sanitizer must be told to accept.
    With cwd, the run is checked to be sealed (uid: the user it runs as)."""
    env = dict(env if env is not None else base_env())
    env.setdefault("ASAN_OPTIONS", "verify_asan_link_order=0")
    if cwd is not None:
        check_sealed(env, cwd, uid)
    return env


def _faketime_library():
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
    if not found:
        raise RuntimeError("libfaketime is not installed (Debian package faketime)")
    return found[0]


def command(args, fake_now=FAKE_NOW, frozen=False, program=None):
    """The command line; a frozen clock stands still at fake_now, else it
    starts there and runs. The fake clock is libfaketime preloaded through
    env, which execs qlst in its own place: the process started is qlst
    itself (its pid, its exit status), and no state is shared between runs
    (the faketime wrapper keeps semaphores per pid that a killed run leaves
    behind for a later run of the same pid to trip over)."""
    cmd = [program or QLST] + list(args)
    if fake_now:
        cmd = ["/usr/bin/env", "LD_PRELOAD=" + _faketime_library(),
               "FAKETIME=" + ("" if frozen else "@") + fake_now] + cmd
    return cmd


# What libfaketime makes in /dev/shm for each process it is loaded into:
# a semaphore and a shared memory object named after the pid. It removes
# them in its destructor, which qlst's quick exit and a death by a signal
# never run, so they are removed here once their process has ended.
_FAKETIME_SHM = ("faketime_shm_", "sem.faketime_sem_")


def _pid_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def remove_faketime_leftovers(shm="/dev/shm"):
    """Removes the faketime objects in shm whose process has ended."""
    try:
        names = os.listdir(shm)
    except OSError:
        return
    for name in names:
        for prefix in _FAKETIME_SHM:
            number = name[len(prefix):] if name.startswith(prefix) else ""
            if number.isdigit() and not _pid_alive(int(number)):
                try:
                    os.unlink(os.path.join(shm, name))
                except OSError:
                    pass


# How long a wait may take before the test fails. A wait ends as soon as
# what it waits for holds; this only bounds a wait for what never comes.
WAIT_LIMIT = 20.0


def wait_until(predicate, what, limit=WAIT_LIMIT, between=None):
    """Returns once predicate() holds. between() runs before each new look
    (by default a pause of 10 ms); after limit seconds the wait fails with
    what (a text, or a function that gives one)."""
    end = time.monotonic() + limit
    while not predicate():
        if time.monotonic() > end:
            raise AssertionError(what() if callable(what) else what)
        if between is None:
            time.sleep(0.01)
        else:
            between()


def process_state(pid):
    """The state letter of a process (R, S, T, Z, ...), None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


# The key wait, poll on the terminal without a timeout, as /proc/PID/syscall
# shows it: the call's number and its third argument (poll's timeout of -1,
# ppoll's null timeout), by machine.
KEY_WAIT_CALLS = {
    "x86_64": {(7, 0xFFFFFFFF), (7, 0xFFFFFFFFFFFFFFFF), (271, 0)},
    "aarch64": {(73, 0)},
    "riscv64": {(73, 0)},
}.get(os.uname().machine)


def in_key_wait(pid):
    """True while the process waits for a key: asleep in poll without a
    timeout (the wait for the rest of an Esc sequence has one)."""
    if KEY_WAIT_CALLS is None:
        raise RuntimeError("the key wait's system call is not known on %s" % os.uname().machine)
    try:
        with open("/proc/%d/syscall" % pid) as f:
            fields = f.read().split()
    except OSError:
        return False
    if len(fields) < 4 or not fields[0].isdigit() or process_state(pid) != "S":
        return False
    return (int(fields[0]), int(fields[3], 16)) in KEY_WAIT_CALLS


def _children(pid):
    found = []
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                found += [int(child) for child in f.read().split()]
    except OSError:
        pass
    return found


class Session:
    """qlst running in a pseudo-terminal of cols x rows."""

    def __init__(self, args, cwd, env=None, cols=80, rows=25, fake_now=FAKE_NOW,
                 stdin_pipe=False, tty_mode=None, frozen=False, program=None, uid=None,
                 controlling_tty=True, reported=None):
        """tty_mode, when given, changes the terminal's termios attributes
        (the list of termios.tcgetattr) before qlst starts; uid is the user
        qlst runs as when a wrapper changes it. Without controlling_tty the
        session has no controlling terminal, as under su -: the
        pseudo-terminal is only its standard streams. reported, when given,
        is the size (cols, rows) the terminal reports instead of its own."""
        self.cols, self.rows = cols, rows
        self.fake_now = fake_now
        self.screen = PcScreen(cols, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.raw = bytearray()
        master, slave = os.openpty()
        self.master, self.slave = master, slave
        self.report_size(*(reported or (cols, rows)))
        if tty_mode is not None:
            termios.tcsetattr(slave, termios.TCSANOW, tty_mode(termios.tcgetattr(slave)))
        self.mode_before = termios.tcgetattr(slave)
        program_file = os.stat(program or QLST)
        self._program_file = (program_file.st_dev, program_file.st_ino)
        self._program_pid = None

        def child_setup():
            # As from a terminal's shell, whatever the test run was started
            # from (a background job ignores SIGINT and SIGQUIT, nohup SIGHUP).
            for sig in (signal.SIGINT, signal.SIGQUIT, signal.SIGHUP):
                signal.signal(sig, signal.SIG_DFL)
            os.setsid()
            if controlling_tty:
                fcntl.ioctl(0 if not stdin_pipe else 1, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(
            command(args, fake_now, frozen, program), cwd=cwd, env=_run_env(env, cwd, uid),
            stdin=subprocess.PIPE if stdin_pipe else slave, stdout=slave, stderr=slave,
            preexec_fn=child_setup, close_fds=True)
        if stdin_pipe:
            self.proc.stdin.close()

    def _pump(self, timeout):
        """Reads what the program wrote, waiting up to timeout seconds for
        it; False when nothing came. What a write of the program has
        returned from is always there to read: the kernel's poll of a
        pseudo-terminal first hands on the bytes still on their way."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        if not data:
            return False
        self.raw += data
        self.stream.feed(data)
        return True

    def read_written(self):
        """Reads everything the program has written so far."""
        while self._pump(0):
            pass

    def wait_until(self, predicate, what, limit=WAIT_LIMIT, read=True):
        """wait_until with the program's output read meanwhile (unless
        read is False: a terminal nobody reads); a failure shows the screen."""
        wait_until(predicate, lambda: "%s:\n%s" % (what, self.text()), limit,
                   (lambda: self._pump(0.01)) if read else None)

    def wait_for(self, text, limit=WAIT_LIMIT):
        """Waits until text is on the screen."""
        self.wait_until(lambda: text in self.text(), "never saw %r on screen" % text, limit)

    def _find_program(self):
        """The pid of qlst: the process started or the first of its
        descendants that runs the program (a wrapper may run it as a child);
        None while it has not started."""
        if self._program_pid is None:
            pids = [self.proc.pid]
            while pids:
                pid = pids.pop(0)
                try:
                    exe = os.stat("/proc/%d/exe" % pid)
                except OSError:
                    exe = None
                if exe is not None and (exe.st_dev, exe.st_ino) == self._program_file:
                    self._program_pid = pid
                    break
                pids += _children(pid)
        return self._program_pid

    def program_pid(self):
        """The pid of qlst, once it has started."""
        self.wait_until(lambda: self._find_program() is not None, "qlst never started", read=False)
        return self._program_pid

    def ended(self):
        """True once qlst has ended (a wrapper around it may still run)."""
        if self.proc.poll() is not None:
            return True
        pid = self._find_program()
        return pid is not None and process_state(pid) in (None, "Z", "X")

    def keys_unread(self):
        """True while keys sent are still waiting to be read by the program."""
        return bool(select.select([self.slave], [], [], 0)[0])

    def waiting_for_key(self):
        """True when the program has read every key sent and waits for the
        next one; all it drew before is then written."""
        pid = self._find_program()
        return pid is not None and not self.keys_unread() and in_key_wait(pid)

    def wait_idle(self, limit=WAIT_LIMIT):
        """Waits until the program waits for a key with every key sent
        taken, or has ended; then reads all it wrote."""
        self.wait_until(lambda: self.waiting_for_key() or self.ended(),
                        "qlst neither waits for a key nor ended", limit)
        self.read_written()

    def in_raw_mode(self):
        return not termios.tcgetattr(self.slave)[3] & termios.ICANON

    def wait_count(self, text, count, limit=WAIT_LIMIT, or_exit=False):
        """Waits until TEXT (bytes) has been written COUNT times and the
        program waits for a key. With or_exit, the program's end also ends
        the wait; returns whether the count was reached."""
        self.wait_until(lambda: self.raw.count(text) >= count or (or_exit and self.ended()),
                        "saw %r %d times" % (text, self.raw.count(text)), limit)
        self.wait_idle()
        return self.raw.count(text) >= count

    def send(self, keys, wait=True):
        """Sends key names of KEYS or raw bytes, one key at a time; with
        wait, after each key until the program has dealt with it
        (wait_idle)."""
        if isinstance(keys, (bytes, str)):
            keys = [keys]
        for key in keys:
            data = KEYS.get(key, key) if isinstance(key, str) else key
            if isinstance(data, str):
                data = data.encode()
            os.write(self.master, data)
            if wait:
                self.wait_idle()

    def wait_exit(self, limit=WAIT_LIMIT):
        """Waits for the end of the process started, reads all it wrote and
        keeps the terminal's mode after it; returns the exit status."""
        try:
            self.wait_until(lambda: self.proc.poll() is not None, "qlst did not end", limit)
        except AssertionError:
            self._kill()
            raise
        self.read_written()
        self.mode_after = termios.tcgetattr(self.slave)
        return self.proc.returncode

    def report_size(self, cols, rows):
        """The size the terminal reports from now on (a resize of a
        terminal window: the foreground processes get SIGWINCH)."""
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def resize(self, cols, rows):
        """The terminal's window made cols x rows, as a user drags it."""
        self.cols, self.rows = cols, rows
        self.screen.resize(rows, cols)
        self.report_size(cols, rows)

    def kill(self, sig):
        """Sends sig to qlst."""
        os.kill(self.program_pid(), sig)

    def _kill(self):
        self.proc.kill()
        self.proc.wait()

    def close(self):
        if self.proc.poll() is None:
            self._kill()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    # Reading the screen.
    def line(self, row):
        """Row (1-based) as text, trailing blanks kept."""
        return "".join(self.screen.buffer[row - 1][c].data for c in range(self.cols))

    def text(self):
        return "\n".join(self.line(r).rstrip() for r in range(1, self.rows + 1))

    def cell(self, column, row):
        return self.screen.buffer[row - 1][column - 1]

    def colours(self, column, row):
        return pc_colours(self.cell(column, row))

    def cursor(self):
        return self.screen.cursor.x + 1, self.screen.cursor.y + 1

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def run_pty(args, cwd, env=None, cols=80, rows=25, keys=(), fake_now=FAKE_NOW, limit=20.0,
            frozen=False, program=None, uid=None, reported=None):
    """Runs qlst to its end in a pseudo-terminal; returns the closed Session."""
    s = Session(args, cwd, env=env, cols=cols, rows=rows, fake_now=fake_now, frozen=frozen,
                program=program, uid=uid, reported=reported)
    try:
        s.wait_idle(limit)
        s.send(keys)
        s.status = s.wait_exit(limit)
    finally:
        s.close()
    return s


def run_pipe(args, cwd, env=None, fake_now=FAKE_NOW, limit=60.0, frozen=False, program=None, uid=None,
             errors=False):
    """Runs qlst with standard output on a pipe; returns (status, stdout
    bytes), with errors (status, stdout bytes, stderr bytes)."""
    p = subprocess.run(command(args, fake_now, frozen, program), cwd=cwd, env=_run_env(env, cwd, uid),
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=limit)
    return (p.returncode, p.stdout, p.stderr) if errors else (p.returncode, p.stdout)


def install_default_cfg(directory):
    """Copies the build's default settings file into directory."""
    with open(DEFAULT_CFG, "rb") as f:
        data = f.read()
    path = os.path.join(directory, "qlst.cfg")
    with open(path, "wb") as f:
        f.write(data)
    return path


# The settings file with every default, as the tests state it independently
# of the program: (field, coding, value) in the file's order.
DEFAULT_SETTINGS = os.path.join(os.path.dirname(__file__), "..", "support", "default_settings.txt")


def _read_default_settings():
    fields = []
    with open(DEFAULT_SETTINGS) as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            name, coding, values = words[0], words[1], words[2:]
            if coding == "pair":
                value = (int(values[0]), int(values[1]))
            elif coding == "text":
                value = values[0]
            else:
                value = int(values[0])
            fields.append((name, coding, value))
    return fields


SETTINGS_FIELDS = _read_default_settings()
# The fields that stand once in the file, with their codings and defaults.
CFG_FIELDS = [(n, c, v) for n, c, v in SETTINGS_FIELDS if n not in ("ext_colour", "ext_name")]
DEFAULTS = {name: value for name, _, value in CFG_FIELDS}
DEFAULT_EXT_NAMES = [v for n, _, v in SETTINGS_FIELDS if n == "ext_name"]
DEFAULT_EXT_COLOURS = [v for n, _, v in SETTINGS_FIELDS if n == "ext_colour"]
DEFAULT_EXT_FG = [fg for fg, _ in DEFAULT_EXT_COLOURS]


def _coded(coding, value):
    if coding == "letter":
        return bytes([(value + 97) & 0xFF])
    if coding == "plain":
        return bytes([value & 0xFF])
    if coding == "pair":
        return _coded("letter", value[0]) + _coded("letter", value[1])
    return value.encode("latin-1").ljust(3, b"\0")


def make_cfg(ext_names=None, ext_colours=None, **fields):
    """The bytes of a settings file with the defaults and the given fields
    (ext_names and ext_colours: the ten of each)."""
    values = dict(DEFAULTS)
    for name in fields:
        if name not in values:
            raise TypeError("unknown settings field: %s" % name)
    values.update(fields)
    lists = {"ext_name": iter(ext_names or DEFAULT_EXT_NAMES),
             "ext_colour": iter(ext_colours or DEFAULT_EXT_COLOURS)}
    return b"".join(_coded(coding, next(lists[name]) if name in lists else values[name])
                    for name, coding, _ in SETTINGS_FIELDS)


def write_cfg(directory, **fields):
    path = os.path.join(directory, "qlst.cfg")
    with open(path, "wb") as f:
        f.write(make_cfg(**fields))
    return path
