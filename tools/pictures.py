#!/usr/bin/python3
"""Makes the README's pictures from real runs of the built qlst: each run
goes through a pseudo-terminal and a terminal emulator, and the emulator's
screen is written out as an SVG of coloured cells.

    /usr/bin/python3 tools/pictures.py [build-dir]
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
os.environ["QLST_BIN"] = os.path.join(build, "qlst")
os.environ["QLST_BUILD_DIR"] = build
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import Session, base_env, install_default_cfg  # noqa: E402

# The PC palette as a VGA text screen shows it.
PALETTE = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
           "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"]
CELL_W, CELL_H = 9, 18


def svg_of(session, rows):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'font-family="DejaVu Sans Mono, monospace" font-size="15">'
           % (session.cols * CELL_W, rows * CELL_H),
           '<rect width="100%" height="100%" fill="#000000"/>']
    for r in range(1, rows + 1):
        for c in range(1, session.cols + 1):
            cell = session.cell(c, r)
            fg, bg, _ = session.colours(c, r)
            x, y = (c - 1) * CELL_W, (r - 1) * CELL_H
            if bg:
                out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                           % (x, y, CELL_W, CELL_H, PALETTE[bg]))
            ch = cell.data
            if ch == "\u2580":  # the swatch's upper half block
                out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                           % (x, y, CELL_W, CELL_H // 2, PALETTE[fg]))
            elif ch.strip():
                text = ch.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                out.append('<text x="%d" y="%d" fill="%s">%s</text>' % (x, y + 14, PALETTE[fg], text))
    out.append("</svg>")
    return "\n".join(out)


def make_entries(root, files, directories):
    """Files of the given sizes and directories, of fixed times, in root."""
    for name, size in files.items():
        with open(os.path.join(root, name), "wb") as f:
            f.truncate(size)
        os.utime(os.path.join(root, name), (1766232000, 1766232000))
    for d in directories:
        os.mkdir(os.path.join(root, d))
        os.utime(os.path.join(root, d), (1766230000, 1766230000))


def demo_directory(root):
    files = {
        "README.TXT": 2400, "qlst.exe": 187392, "setup.cmd": 912, "install.bat": 310,
        "config.sys": 1210, "notes.doc": 48128, "logo.bmp": 1440054, "banner.gif": 23811,
        "main.cpp": 15872, "console.cpp": 9210, "Makefile": 1804, "archive.zip": 5242880,
        "command.com": 54645, "changes.txt": 7021, "photo.jpg": 734003,
    }
    make_entries(root, files, ("src", "docs", "tests"))
    os.chmod(os.path.join(root, "config.sys"), 0o444)
    with open(os.path.join(root, ".profile"), "w") as f:
        f.write("export PATH\n")
    os.utime(os.path.join(root, ".profile"), (1766232000, 1766232000))


def today_directory(root):
    """Names of today: long, with long extensions, in other scripts."""
    files = {
        "Track 01 - Overture.flac": 31457280, "Track 02 - The Long Way Home.flac": 44040192,
        "cover.jpeg": 734003, "notes.markdown": 4102, "package.json": 1210, "package-lock.json": 187392,
        "tsconfig.json": 512, "vite.config.ts": 903, "index.html": 2400, "README.md": 7021,
        "LICENSE": 1071, "deploy-production.sh": 2210, "\u65e5\u672c\u8a9e\u306e\u30e1\u30e2.txt": 960,
        "screenshot-2026-03-15.png": 1440054, "backup.tar.gz": 5242880, "python3.11-config": 3120,
    }
    make_entries(root, files, ("node_modules", "src", "x86_64-linux-gnu"))


def picture(args, cwd, env, cols, name):
    """The screen of a listing run to its end, as far as it holds anything."""
    with Session(args, cwd=cwd, env=env, cols=cols, rows=30) as s:
        s.wait_exit()
        rows = max(r for r in range(1, s.rows + 1) if s.line(r).strip()) + 1
        with open(name, "w") as f:
            f.write(svg_of(s, rows))


def main():
    out_dir = os.path.join(ROOT, "docs", "pictures")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        # A fixed path, so the pictures show the same Path: line every time.
        demo = "/tmp/qlst-demo"
        shutil.rmtree(demo, ignore_errors=True)
        os.mkdir(demo)
        demo_directory(demo)
        install_default_cfg(tmp)
        env = base_env(path_dirs=[tmp, "/usr/bin", "/bin"])
        picture(["/n"], demo, env, 80, os.path.join(out_dir, "listing.svg"))
        with Session(["/k"], cwd=demo, env=env) as s:
            s.wait_idle()
            s.send(["down", "down"])
            with open(os.path.join(out_dir, "configuration.svg"), "w") as f:
                f.write(svg_of(s, 19))
            s.send(["down"] * 7 + ["enter"])  # item 9: the colour screen
            with open(os.path.join(out_dir, "colours.svg"), "w") as f:
                f.write(svg_of(s, 17))
            s.send(["esc"] + ["down"] * 3 + ["enter"])  # back, then "Exit without saving"
            s.wait_exit()
        shutil.rmtree(demo, ignore_errors=True)
        # The names of today on 80 columns and on 160.
        os.mkdir(demo)
        today_directory(demo)
        for cols in (80, 160):
            picture(["/n"], demo, env, cols, os.path.join(out_dir, "today-%d.svg" % cols))
        shutil.rmtree(demo, ignore_errors=True)


if __name__ == "__main__":
    main()
