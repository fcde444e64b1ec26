#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Benchmarks of the link: TELSOD uploading to orgsim over a pseudo-terminal.

  (a) a 1 MiB random file, unpaced, against cat copying the same wire bytes
      over a pseudo-terminal; and the lap exchange alone (the same bytes in
      as many round trips as the upload has laps, by two ends that do nothing
      else) against cat, the least any uploader and organiser holding to the
      laps could take;
  (b) the same upload with orgsim pacing at 38400 bit/s, against the wire time
      of those bytes at 3840 bytes/s;
  (c) TELSOD's CPU time while it waits 10 s for the organiser's call;
  (d) uploads of a 1 MiB file paced at 38400 bit/s through a cable that loses
      0.1 % of the bytes both ways: how long after the last byte that arrived
      a failed upload is reported, against the limit (10 s) plus the time of
      one packet on the line.

(a) runs its two sides interleaved (bench/interleave.py) and gives the median
and spread of the pairs; so does the lap exchange against cat.

Usage: bench/link_upload.py [BUILD_DIR] [--paced-kib=N] [--only=abcd]
                            [--uploader=PATH] [--seeds=N] [--pairs=N]
(BUILD_DIR default: build; --only picks the measurements, default all four;
--uploader runs another TELSOD, from an older build say; --seeds is the number
of lossy uploads of (d), default 4; --pairs the pairs of (a), default 5)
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import interleave  # noqa: E402

build = "build"
paced_kib = 1024
only = "abcd"
uploader = None
seeds = 4
pair_count = 5
for arg in sys.argv[1:]:
    if arg.startswith("--only="):
        only = arg.split("=", 1)[1]
    elif arg.startswith("--paced-kib="):
        paced_kib = int(arg.split("=", 1)[1])
    elif arg.startswith("--uploader="):
        uploader = arg.split("=", 1)[1]
    elif arg.startswith("--seeds="):
        seeds = int(arg.split("=", 1)[1])
    elif arg.startswith("--pairs="):
        pair_count = int(arg.split("=", 1)[1])
    else:
        build = arg
telsod = uploader or os.path.join(build, "kit", "TELSOD")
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


def upload(path, *options, speed="38400", may_fail=False):
    """Runs one upload; gives TELSOD's wall time, its CPU time, orgsim's output
    and TELSOD's status and standard error."""
    sim, log, line = start_simulator(*options)
    start = time.monotonic()
    child = subprocess.Popen([telsod, "-d" + line, "-s" + speed, path],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    sim.wait(timeout=30)
    log.seek(0)
    out = log.read()
    err = child.stderr.read().decode()
    code = os.waitstatus_to_exitcode(status)
    if not may_fail and (code != 0 or sim.returncode != 0):
        sys.exit("upload failed:\n" + out + err)
    return wall, usage.ru_utime + usage.ru_stime, out, code, err


def data_phase(out):
    m = re.search(r"data: (\d+) wire bytes in ([\d.]+) s", out)
    return int(m.group(1)), float(m.group(2))


def lap_exchange_over_pty(laps, lap_bytes):
    """Time for laps round trips through a pseudo-terminal: lap_bytes written,
    then three bytes back that the writer waits for (an ACK), by two ends that
    do nothing else: no coding, no checks, no progress line."""
    master, slave = pty.openpty()
    tty.setraw(slave)
    pid = os.fork()
    if pid == 0:  # the organiser's end
        try:
            for _ in range(laps):
                got = 0
                while got < lap_bytes:
                    got += len(os.read(master, 65536))
                os.write(master, b"\x0600")
        finally:
            os._exit(0)
    lap = bytes(lap_bytes)
    start = time.monotonic()
    for _ in range(laps):
        view = memoryview(lap)
        while view:
            view = view[os.write(slave, view):]
        got = 0
        while got < 3:
            got += len(os.read(slave, 3 - got))
    elapsed = time.monotonic() - start
    os.waitpid(pid, 0)
    os.close(slave)
    os.close(master)
    return elapsed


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
    _, _, recorded, _, _ = upload(big, "--record=" + wire)  # the wire bytes, for cat
    data_bytes = data_phase(recorded)[0]
    laps = int(re.search(r" (\d+) laps", recorded).group(1))
    walls = []

    def data_seconds():
        wall, _, out, _, _ = upload(big)
        walls.append(wall)
        return data_phase(out)[1]

    r = interleave.pairs(data_seconds, lambda: cat_over_pty(wire), pairs=pair_count, warmup=1)
    rows.append(("(a) 1 MiB upload, unpaced: data phase vs cat of the same %d wire bytes, "
                 "median (spread) of %d interleaved pairs" % (os.path.getsize(wire), r.pairs),
                 "%s vs %s" % (interleave.describe(r.a, unit=" s"), interleave.describe(r.b, unit=" s")),
                 interleave.describe(r.ratio, 2)))
    rows.append(("(a) the same, whole TELSOD run (0.5 s wake-up, hand-shake) vs cat",
                 "%.3f s vs %.3f s" % (sorted(walls)[len(walls) // 2], r.b.median),
                 "%.1f" % (sorted(walls)[len(walls) // 2] / r.b.median)))
    f = interleave.pairs(lambda: lap_exchange_over_pty(laps, data_bytes // laps), lambda: cat_over_pty(wire),
                         pairs=pair_count, warmup=1)
    rows.append(("(a) the lap exchange alone: the %d bytes of the data phase in %d round trips of %d bytes "
                 "and a 3-byte answer, ends that do nothing else, vs cat, median (spread) of %d interleaved "
                 "pairs" % (data_bytes, laps, data_bytes // laps, f.pairs),
                 "%s vs %s" % (interleave.describe(f.a, unit=" s"), interleave.describe(f.b, unit=" s")),
                 interleave.describe(f.ratio, 2)))

# (b)
if "b" in only:
    paced = big
    if paced_kib != 1024:
        paced = os.path.join(work, "PACED.ADI")
        with open(big, "rb") as src, open(paced, "wb") as dst:
            dst.write(src.read(paced_kib * 1024))
    _, _, out, _, _ = upload(paced, "--pace")
    wire_bytes, seconds = data_phase(out)
    theory = wire_bytes / 3840.0
    rows.append(("(b) %d KiB upload paced at 38400 bit/s: data phase vs %d wire bytes at 3840 bytes/s"
                 % (paced_kib, wire_bytes), "%.2f s vs %.2f s" % (seconds, theory), "%.3f" % (seconds / theory)))

# (c)
if "c" in only:
    small = os.path.join(work, "SMALL.ADI")
    with open(small, "wb") as f:
        f.write(b"x" * 100)
    wall, cpu, _, _, _ = upload(small, "--call-delay=10000")
    rows.append(("(c) TELSOD CPU while it waits 10 s for the call (whole run)",
                 "%.3f s CPU in %.2f s" % (cpu, wall), "%.3f%%" % (100 * cpu / wall)))

# (d)
if "d" in only:
    limit = 10.0
    packet = (1 + 2 + 4 + 6 + 1024 + 2) / 3840.0  # the longest DATA packet at 38400 bit/s
    excess = []
    delivered = 0
    for seed in range(1, seeds + 1):
        record = os.path.join(work, "lossy.bin")
        wall, _, out, code, err = upload(big, "--pace", "--both-ways", "--lose-rate=0.1",
                                         "--seed=%d" % seed, "--record=" + record, may_fail=True)
        if code == 0:
            delivered += 1
            continue
        # What crossed the line before the upload broke off: the uploader's
        # bytes the organiser took, the organiser's answers (three bytes an
        # ACK, one for each of its packets but the hand-shake's), and the
        # hand-shake at 9600 bit/s.
        uploader_bytes = os.path.getsize(record)
        hand_shake = 0.27
        wire_time = 0.5 + hand_shake + uploader_bytes / 3840.0
        excess.append(wall - wire_time)
    if excess:
        rows.append(("(d) %d lossy 1 MiB uploads paced at 38400 bit/s, 0.1 %% of the bytes lost both "
                     "ways: %d failed; time from the last byte that arrived to the report, against "
                     "the limit plus one packet (%.2f s)" % (seeds, len(excess), limit + packet),
                     "median %.2f s, at most %.2f s" % (sorted(excess)[len(excess) // 2], max(excess)),
                     "%.2f" % (max(excess) / (limit + packet))))
    else:
        rows.append(("(d) %d lossy uploads" % seeds, "all %d delivered" % delivered, "-"))

print("| Measurement | Figures | Ratio |")
print("|---|---|---|")
for r in rows:
    print("| %s | %s | %s |" % r)
