#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs two sides of a benchmark interleaved (A B A B ...) and reports the median
and spread of each side and of the ratio A/B of each pair.

Interleaving puts both sides under the same load: a machine that slows down for a
minute slows both halves of the pairs run in that minute, so the ratio of a pair
holds still where the times do not.

From a shell script, each side is a command line run by bash -c (export -f the
shell functions it calls, and export the variables they use):

  bench/interleave.py [--pairs N] [--warmup N] [--row LABEL]
                      [--prepare-a CMD] [--prepare-b CMD]
                      NAME_A CMD_A NAME_B CMD_B

  e.g. bench/interleave.py --pairs 7 NKF "build/kit/NKF <big.txt" \\
           "nkf -s" "nkf -s <big.txt"

  Each side's standard output goes to /dev/null; a side that ends with a
  non-zero status stops the benchmark (status 1, its standard error shown).
  --prepare-a/--prepare-b run untimed before each run of that side (making a
  fresh tree, say). --warmup runs each side N times, untimed, first (default 1).
  --own-figures: each command times what it measures itself (the upload, not
  the simulator's start) and prints the seconds as the last line of its
  standard output, which is then compared instead of its wall time.
  Prints, for instance:
    NKF: 0.031 s median (0.030 to 0.034), peak 5.1 MB
    nkf -s: 0.262 s median (0.258 to 0.270), peak 2.9 MB
    ratio NKF / nkf -s: 0.12 median (0.11 to 0.13) over 7 pairs
  and with --row LABEL one Markdown table row instead:
    | LABEL | NKF: 0.031 s (0.030 to 0.034), 5.1 MB | nkf -s: 0.262 s (...), 2.9 MB | 0.12 (0.11 to 0.13) |
  Peak memory is the largest resident set of one more run of each side (the
  command and the processes it waited for), measured with GNU time.

From Python, import it and give two functions that each run one side once and
return the figure to compare (seconds of a data phase, say):

  sys.path.insert(0, os.path.join(os.path.dirname(__file__)))  # bench/
  import interleave
  result = interleave.pairs(run_a, run_b, pairs=5)
  result.a.median, result.a.low, result.a.high, result.ratio.median, ...
  interleave.describe(result.ratio)  -> "0.12 (0.11 to 0.13)"
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass


@dataclass
class Spread:
    """The median of some figures and the lowest and highest of them."""
    median: float
    low: float
    high: float


@dataclass
class Result:
    a: Spread
    b: Spread
    ratio: Spread  # of each pair, a / b
    pairs: int


def spread(values):
    return Spread(statistics.median(values), min(values), max(values))


def pairs(run_a, run_b, pairs=5, warmup=0):
    """Calls run_a and run_b alternately, pairs times each, after warmup untimed
    calls of each; every call returns the figure of one run."""
    for _ in range(warmup):
        run_a()
        run_b()
    a, b = [], []
    for _ in range(pairs):
        a.append(run_a())
        b.append(run_b())
    ratios = [x / y if y > 0 else float("inf") for x, y in zip(a, b)]
    return Result(spread(a), spread(b), spread(ratios), pairs)


def describe(s, digits=3, unit=""):
    f = "%%.%df" % digits
    return (f + "%s (" + f + " to " + f + ")") % (s.median, unit, s.low, s.high)


class ShellSide:
    """One side given as a command line: each call runs it once and gives its
    wall time."""

    def __init__(self, name, command, prepare=None, own_figures=False):
        self.name = name
        self.command = command
        self.prepare = prepare
        self.own_figures = own_figures

    def __call__(self):
        return self.run(["bash", "-c", self.command])

    def peak_mb(self):
        """Peak memory of one more run, from GNU time: a Python parent would put
        its own resident set into the child's (the figure outlives exec)."""
        with tempfile.NamedTemporaryFile("r") as f:
            self.run(["/usr/bin/time", "-f", "%M", "-o", f.name, "bash", "-c", self.command])
            return int(f.read().split()[-1]) / 1024

    def run(self, argv):
        if self.prepare:
            subprocess.run(["bash", "-c", self.prepare], check=True,
                           stdout=subprocess.DEVNULL)
        start = time.monotonic()
        done = subprocess.run(argv, stderr=subprocess.PIPE,
                              stdout=subprocess.PIPE if self.own_figures else subprocess.DEVNULL)
        elapsed = time.monotonic() - start
        if done.returncode != 0:
            sys.exit("%s failed (%s):\n%s" % (self.name, self.command,
                                               done.stderr.decode(errors="replace")))
        if self.own_figures:
            return float(done.stdout.decode().split()[-1])
        return elapsed


def main():
    p = argparse.ArgumentParser(description="Runs two command lines interleaved.")
    p.add_argument("--pairs", type=int, default=5)
    p.add_argument("--warmup", type=int, default=1)
    p.add_argument("--row", metavar="LABEL")
    p.add_argument("--prepare-a")
    p.add_argument("--prepare-b")
    p.add_argument("--own-figures", action="store_true")
    p.add_argument("name_a")
    p.add_argument("cmd_a")
    p.add_argument("name_b")
    p.add_argument("cmd_b")
    args = p.parse_args()
    a = ShellSide(args.name_a, args.cmd_a, args.prepare_a, args.own_figures)
    b = ShellSide(args.name_b, args.cmd_b, args.prepare_b, args.own_figures)
    r = pairs(a, b, args.pairs, args.warmup)
    mem_a = "%.1f MB" % a.peak_mb()
    mem_b = "%.1f MB" % b.peak_mb()
    if args.row:
        print("| %s | %s: %s, %s | %s: %s, %s | %s |" % (
            args.row, a.name, describe(r.a, unit=" s"), mem_a,
            b.name, describe(r.b, unit=" s"), mem_b, describe(r.ratio, 2)))
    else:
        print("%s: %s median, peak %s" % (a.name, describe(r.a, unit=" s"), mem_a))
        print("%s: %s median, peak %s" % (b.name, describe(r.b, unit=" s"), mem_b))
        print("ratio %s / %s: %s median over %d pairs" % (
            a.name, b.name, describe(r.ratio, 2), r.pairs))


if __name__ == "__main__":
    main()
