#!/usr/bin/env python3
"""Benchmarks of the link: TELSOD uploading to orgsim over a pseudo-terminal.

  (a) a 1 MiB random file, unpaced, against cat copying the same wire bytes
      over a pseudo-terminal;
  (b) the same upload with orgsim pacing at 38400 bit/s, against the wire time
      of those bytes at 3840 bytes/s;
  (c) TELSOD's CPU time while it waits 10 s for the organiser's call.

Usage: bench/link_upload.py [BUILD_DIR] [--paced-kib=N] [--only=abc]
(BUILD_DIR default: build; --only picks the measurements, default all three)
Prints a Markdown table for docs/benchmarks.md.
"""
import os
import pty
import re
import subprocess
import sys
import tempfile
import time
import tty

build = "build"
paced_kib = 1024
only = "abc"
for arg in sys.argv[1:]:
    if arg.startswith("--only="):
        only = arg.split("=", 1)[1]
    elif arg.startswith("--paced-kib="):
        paced_kib = int(arg.split("=", 1)[1])
    else:
        build = arg
telsod = os.path.join(build, "kit", "TELSOD")
orgsim = os.path.join(build, "tools", "orgsim")
work = tempfile.mkdtemp(prefix="link_bench_")


def start_simulator(*options):
    log = open(os.path.join(work, "sim.out"), "w+")
    # The benchmarks send random bytes, not add-ins.
    sim = subprocess.Popen([orgsim, "--raw", "--out=" + work, *options], stdout=log,
                           stderr=subprocess.STDOUT)
    while True:
        log.seek(0)
        m = re.search(r"^orgsim: line (\S+)\n", log.read(), re.M)
        if m:
            return sim, log, m.group(1)
        time.sleep(0.005)


def upload(path, *options, speed="38400"):
    """Runs one upload; gives TELSOD's wall time, its CPU time and orgsim's output."""
    sim, log, line = start_simulator(*options)
    start = time.monotonic()
    child = subprocess.Popen([telsod, "-d" + line, "-s" + speed, path],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    sim.wait(timeout=30)
    log.seek(0)
    out = log.read()
    if os.waitstatus_to_exitcode(status) != 0 or sim.returncode != 0:
        sys.exit("upload failed:\n" + out + child.stderr.read().decode())
    return wall, usage.ru_utime + usage.ru_stime, out


def data_phase(out):
    m = re.search(r"data: (\d+) wire bytes in ([\d.]+) s", out)
    return int(m.group(1)), float(m.group(2))


def cat_over_pty(path):
    """Time for cat to copy the file through a pseudo-terminal to a reader."""
    master, slave = pty.openpty()
    tty.setraw(slave)
    peer = os.ttyname(slave)
    size = os.path.getsize(path)
    start = time.monotonic()
    with open(peer, "wb") as out:
        cat = subprocess.Popen(["cat", path], stdout=out)
    got = 0
    while got < size:
        got += len(os.read(master, 65536))
    cat.wait()
    elapsed = time.monotonic() - start
    os.close(slave)
    os.close(master)
    return elapsed


rows = []
big = os.path.join(work, "RANDOM.ADI")
with open(big, "wb") as f:
    f.write(os.urandom(1 << 20))

# (a)
if "a" in only:
    wire = os.path.join(work, "wire.bin")
    # Best of three runs each: the figures are of the code, not of whatever
    # else the machine is doing.
    runs = [upload(big, "--record=" + wire) for _ in range(3)]
    wall = min(r[0] for r in runs)
    seconds = min(data_phase(r[2])[1] for r in runs)
    cat_seconds = min(cat_over_pty(wire) for _ in range(3))
    rows.append(("(a) 1 MiB upload, unpaced: data phase vs cat of the same %d wire bytes" % os.path.getsize(wire),
                 "%.3f s vs %.3f s" % (seconds, cat_seconds), "%.2f" % (seconds / cat_seconds)))
    rows.append(("(a) the same, whole TELSOD run (0.5 s wake-up, hand-shake) vs cat",
                 "%.3f s vs %.3f s" % (wall, cat_seconds), "%.2f" % (wall / cat_seconds)))

# (b)
if "b" in only:
    paced = big
    if paced_kib != 1024:
        paced = os.path.join(work, "PACED.ADI")
        with open(big, "rb") as src, open(paced, "wb") as dst:
            dst.write(src.read(paced_kib * 1024))
    _, _, out = upload(paced, "--pace")
    wire_bytes, seconds = data_phase(out)
    theory = wire_bytes / 3840.0
    rows.append(("(b) %d KiB upload paced at 38400 bit/s: data phase vs %d wire bytes at 3840 bytes/s"
                 % (paced_kib, wire_bytes), "%.2f s vs %.2f s" % (seconds, theory), "%.3f" % (seconds / theory)))

# (c)
if "c" in only:
    small = os.path.join(work, "SMALL.ADI")
    with open(small, "wb") as f:
        f.write(b"x" * 100)
    wall, cpu, _ = upload(small, "--call-delay=10000")
    rows.append(("(c) TELSOD CPU while it waits 10 s for the call (whole run)",
                 "%.3f s CPU in %.2f s" % (cpu, wall), "%.3f%%" % (100 * cpu / wall)))

print("| Measurement | Figures | Ratio |")
print("|---|---|---|")
for r in rows:
    print("| %s | %s | %s |" % r)
