"""The shell completions: each file loads in its shell without a message and
offers the switches in both forms, the long options and paths."""
import os
import re
import shlex
import subprocess

import pytest

COMPLETIONS = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", "..", "completions"))


def bash_array(pattern):
    """The words of the array that follows pattern in the bash completion,
    which a unit test holds to the program's switch tables."""
    with open(os.path.join(COMPLETIONS, "qlst.bash")) as f:
        return shlex.split(re.search(re.escape(pattern) + r"\(([^)]*)\)", f.read()).group(1))


LETTERS = bash_array("local letters=")
SLASH = {"/" + letter for letter in LETTERS}
DASH = {"-" + letter for letter in LETTERS}
# The long switches after "--": those offered whole (not "--width=", whose
# number follows it), and the values of --color.
LONG_WORDS = bash_array("--*) candidates=")
LONG = {word for word in LONG_WORDS if "=" not in word}
COLOR = {word for word in LONG_WORDS if word.startswith("--color=")}

# bash with the completion loaded, called as for the words after the line.
BASH = r"""
source /usr/share/bash-completion/bash_completion
source "$1/qlst.bash"
complete -p qlst >/dev/null
COMP_LINE=$2 COMP_POINT=${#2}
shift 2
COMP_WORDS=("$@") COMP_CWORD=$(($# - 1))
_qlst qlst "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
"""

# zsh completes only inside its line editor: an interactive zsh on a
# pseudo-terminal gets the line and a Tab, and compadd writes down every
# match that it is handed to offer. The list is shown without asking first
# (LISTMAX): a "do you wish to see all" question, which zsh asks now and then
# on the pseudo-terminal, would take the ^U typed next as its answer.
ZSH = r"""
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "PS1='READY%# '; LISTMAX=100000; fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z "compadd() { if [[ \${(j: :)@} != *-[OAD]* ]]; then local -a hits; builtin compadd -O hits \"\$@\"; print -rl -- \$hits >>${(q)2}; fi; builtin compadd \"\$@\"; }"
zpty -r z out '*READY\# *READY\# '
zpty -w -n z "$3"$'\t'
zpty -w -n z $'\x15echo END-$((6*7))-LIST\r'
zpty -r z out '*END-42-LIST'
zpty -d z
"""


def complete(shell, line, cwd, home):
    """The candidates the shell offers for the end of line, typed in cwd,
    each with a directory's trailing "/" dropped. The shell's own files go
    to home (fish's runtime folder too, else it makes one in /tmp)."""
    run = dict(cwd=cwd, capture_output=True, text=True, timeout=60,
               env=dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=home))
    if shell == "bash":
        # The words as bash splits them: at blanks, and around "=" and ":".
        words = re.findall(r"[=:]|[^\s=:]+", line) + ([""] if line.endswith(" ") else [])
        done = subprocess.run(["bash", "--norc", "-c", BASH, "bash", COMPLETIONS, line] + words, **run)
        # bash replaces only what follows the "=" of a long option, so it
        # offers the value alone.
        word = line.split(" ")[-1]
        prefix = word[:word.index("=") + 1] if "=" in word else ""
        candidates = [prefix + c for c in done.stdout.splitlines() if c]
    elif shell == "zsh":
        matches = os.path.join(home, "matches")
        if os.path.exists(matches):  # from an earlier call
            os.unlink(matches)
        done = subprocess.run(["zsh", "-f", "-c", ZSH, "zsh", COMPLETIONS, matches, line], **run)
        candidates = []
        if os.path.exists(matches):
            with open(matches) as f:
                candidates = f.read().splitlines()
    else:
        script = "source $argv[1]/qlst.fish; complete -C $argv[2]"
        done = subprocess.run(["fish", "--no-config", "-c", script, COMPLETIONS, line], **run)
        candidates = [c.split("\t")[0] for c in done.stdout.splitlines()]
    assert done.returncode == 0 and done.stderr == "", done.stderr
    return {c.rstrip("/") for c in candidates if c}


@pytest.fixture
def folders(tmp_path):
    """A folder to complete in, and a home for the shell."""
    work = tmp_path / "work"
    (work / "src").mkdir(parents=True)
    (work / "hello.txt").write_text("")
    (work / "-x.txt").write_text("")
    (tmp_path / "home").mkdir()
    return str(work), str(tmp_path / "home")


# line, what must be offered, what must not
CASES = [
    ("qlst /", SLASH, DASH),
    ("qlst /n -", DASH | LONG, SLASH | {"-x.txt"}),
    ("qlst --", LONG, DASH),
    ("qlst --color=", COLOR, LONG),
    ("qlst --color=a", {"--color=always", "--color=auto"}, {"--color=never"}),
    ("qlst ", {"hello.txt", "src"}, SLASH | DASH | LONG),
    ("qlst -- -", {"-x.txt"}, DASH | LONG),
]


@pytest.mark.parametrize("shell", ["bash", "zsh", "fish"])
@pytest.mark.parametrize("line,offered,not_offered", CASES, ids=[c[0] for c in CASES])
def test_completion(shell, line, offered, not_offered, folders):
    candidates = complete(shell, line, *folders)
    assert offered <= candidates, sorted(offered - candidates)
    assert not candidates & not_offered, sorted(candidates & not_offered)


# How each shell offers --width: bash and zsh with the "=" its number
# follows, fish as it offers every long option that takes a value.
WIDTH = {"bash": "--width=", "zsh": "--width=", "fish": "--width"}


@pytest.mark.parametrize("shell", sorted(WIDTH))
def test_width_takes_a_number(shell, folders):
    for line in ("qlst --w", "qlst -"):
        assert WIDTH[shell] in complete(shell, line, *folders), line
    assert complete(shell, "qlst --width=4", *folders) == set()
