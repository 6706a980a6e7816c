#!/usr/bin/env python3
"""A start maps only the shared libraries its first screen needs.

The libraries opened when first needed (SDL with a window, libcurl with the
first transfer, ICU with the first date written or read) and those the
program no longer links (the TLS libraries, the RPC library) must not be
among those the dynamic loader maps for a headless start that shows the home
screen and quits. (That each opens when needed, the tests of its callers
show: their programs do not link it either.)

Usage: mapped_libraries.py TOLVEK
"""
import os
import re
import subprocess
import sys
import tempfile

NEVER_AT_START = ("libSDL2", "libcurl", "libicu", "libcrypto", "libssl", "libthrift")


def mapped(program, home, script):
    """The file names of the objects the loader maps while the script runs."""
    with open(os.path.join(home, "script.txt"), "w") as f:
        f.write(script)
    log = os.path.join(home, "loader")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               LD_DEBUG="files", LD_DEBUG_OUTPUT=log)
    # In the sanitizer build the program's end would report the font caches
    # that fontconfig keeps for the life of the process; what it maps is
    # the question here.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    run = subprocess.run([program, "--headless", "--script", os.path.join(home, "script.txt")], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=120)
    if run.returncode != 0:
        sys.exit("the start failed (%d): %s" % (run.returncode, run.stderr))
    names = set()
    for entry in os.listdir(home):
        if not entry.startswith("loader."):
            continue
        with open(os.path.join(home, entry)) as f:
            for line in f:
                m = re.search(r"file=(\S+)", line)
                if m and "generating link map" in line:
                    names.add(os.path.basename(m.group(1)))
        os.remove(os.path.join(home, entry))
    return names


def main():
    program = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as home:
        start = mapped(program, home, "quit\n")
        if not any(n.startswith("libsqlite3") for n in start):
            failures.append("the loader's log names no libsqlite3: the check reads nothing")
        for name in sorted(start):
            if name.startswith(NEVER_AT_START):
                failures.append("a start that shows the home screen maps %s" % name)
    for f in failures:
        print(f)
    print("%d objects mapped by a start; %s" % (len(start), "FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
