#!/usr/bin/env bash
# Scale run: a directory of 1,000,000 entries (and one of a tenth of that,
# to see whether the cost grows in step) listed by qlst to a pipe and into a
# pseudo-terminal of 80 by 25, pause off; wall time and peak memory from
# /usr/bin/time -v, beside a floor that only reads and stats the directory.
# Run by hand; takes a few minutes and about 300 MB of disk for the names.
#
#   bash bench/scale_1m.sh [build-dir] [scratch-dir]
#
# The directories are kept in the scratch folder (default /tmp/qlst-scale)
# and reused by later runs; remove it to make them anew.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=${2:-/tmp/qlst-scale}
qlst=$build/qlst
py=/usr/bin/python3

if [ ! -x /usr/bin/time ]; then
  apt-get install -y time >/dev/null
fi
[ -x "$qlst" ] || { echo "no $qlst: build first" >&2; exit 1; }
mkdir -p "$scratch"

# Settings beside the directories, found along PATH: the defaults with the
# pause off (byte 5 is 'a').
cfg=$scratch/cfg
mkdir -p "$cfg"
$py - "$build/qlst.cfg" "$cfg/qlst.cfg" <<'EOF'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[5] = ord("a")
open(sys.argv[2], "wb").write(data)
EOF

# count entries: 8-character names with a mix of extensions, every 50th a
# directory, every 10th file with a size.
make_dir() {
  local dir=$1 count=$2
  [ -e "$dir.done" ] && return
  rm -rf "$dir"
  mkdir -p "$dir"
  $py - "$dir" "$count" <<'EOF'
import os, sys
path, count = sys.argv[1], int(sys.argv[2])
exts = ["txt", "cpp", "exe", "h", "md", "", "json", "o"]
os.chdir(path)
for k in range(count):
    name = "f%07d" % k + ("." + exts[k % len(exts)] if exts[k % len(exts)] else "")
    if k % 50 == 0:
        os.mkdir(name)
        continue
    fd = os.open(name, os.O_CREAT | os.O_WRONLY, 0o644)
    if k % 10 == 0:
        os.ftruncate(fd, k)
    os.close(fd)
EOF
  touch "$dir.done"
}

# Runs a command under /usr/bin/time -v with standard output on a pipe
# (drained by wc) or on a pseudo-terminal (drained by the driver below,
# which keeps what it read in $capture when that is set); prints
# "seconds peak-kB output-bytes".
measure() {
  local where=$1 dir=$2
  shift 2
  local report
  report=$(mktemp)
  local bytes
  if [ "$where" = pipe ]; then
    bytes=$(cd "$dir" && PATH="$cfg:/usr/bin:/bin" /usr/bin/time -v -o "$report" "$@" | wc -c)
  else
    bytes=$(cd "$dir" && PATH="$cfg:/usr/bin:/bin" $py - "$report" "${capture:-}" "$@" <<'EOF'
import fcntl, os, struct, subprocess, sys, termios
report, capture, cmd = sys.argv[1], sys.argv[2], sys.argv[3:]
keep = open(capture, "wb") if capture else None
master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
def child():
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)
p = subprocess.Popen(["/usr/bin/time", "-v", "-o", report] + cmd, stdin=slave,
                     stdout=slave, stderr=slave, preexec_fn=child, close_fds=True)
os.close(slave)
total = 0
while True:
    try:
        data = os.read(master, 1 << 16)
    except OSError:
        break
    if not data:
        break
    total += len(data)
    if keep:
        keep.write(data)
p.wait()
print(total)
EOF
)
  fi
  local wall peak
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report" |
         awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
  rm -f "$report"
  echo "$wall $peak $bytes"
}

# The floors: read the directory and stat every entry, nothing else; and
# for the terminal, cat of the bytes that qlst /2 sent it.
floor=(find . -mindepth 1 -maxdepth 1 -printf "%s %T@ %f\n")
sent=$scratch/pty-bytes

printf '%-9s %-6s %-12s %9s %10s %12s\n' entries output command seconds "peak kB" "bytes out"
for count in 100000 1000000; do
  dir=$scratch/entries-$count
  make_dir "$dir" "$count"
  measure pipe "$dir" "$qlst" >/dev/null          # warm the caches
  for where in pipe pty; do
    for args in "" "/2"; do
      keep=
      [ "$where$args" = pty/2 ] && keep=$sent
      read -r wall peak bytes < <(capture=$keep measure "$where" "$dir" "$qlst" $args)
      printf '%-9s %-6s %-12s %9s %10s %12s\n' "$count" "$where" "qlst ${args:-(auto)}" "$wall" "$peak" "$bytes"
    done
  done
  read -r wall peak bytes < <(measure pipe "$dir" "${floor[@]}")
  printf '%-9s %-6s %-12s %9s %10s %12s\n' "$count" pipe "find+stat" "$wall" "$peak" "$bytes"
  read -r wall peak bytes < <(measure pty "$dir" cat "$sent")
  printf '%-9s %-6s %-12s %9s %10s %12s\n' "$count" pty "cat (/2 out)" "$wall" "$peak" "$bytes"
  rm -f "$sent"
done
