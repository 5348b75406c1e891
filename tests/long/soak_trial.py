#!/usr/bin/env python3
"""Ten hours of game time played by the bot at fixed frames from a fresh store, the process's
resident memory sampled all along (every quarter of a wall second, which is every half game
minute or so at the headless speed). Fails when the bot is stuck, the run fails, or memory
grows beyond noise: the median of the last tenth of the samples may exceed the median of the
tenth after the first game hour by at most 10 % + 8 MiB. With --asan-binary the same for a
shorter run of the sanitizer build, which must also print no sanitizer report."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def soak(binary, minutes, label):
    with tempfile.TemporaryDirectory() as folder:
        prefs = os.path.join(folder, "prefs.sqlite3")
        start = time.monotonic()
        log = open(os.path.join(folder, "stderr.txt"), "w+")
        proc = subprocess.Popen([binary, "--headless", "--autoplay", "--until", "minutes:%g" % minutes,
                                 "--prefs", prefs], stdout=subprocess.DEVNULL, stderr=log)
        samples = []
        while proc.poll() is None:
            kib = rss_kib(proc.pid)
            if kib:
                samples.append((time.monotonic() - start, kib))
            time.sleep(0.25)
        log.seek(0)
        err = log.read()
        log.close()
        wall = time.monotonic() - start
    problems = []
    if proc.returncode != 0:
        problems.append("%s exited %d: %s" % (label, proc.returncode, err.strip()[-600:]))
    if "ERROR: AddressSanitizer" in err or "runtime error:" in err or "LeakSanitizer" in err:
        problems.append("%s: sanitizer report:\n%s" % (label, err[-2000:]))
    if len(samples) >= 20:
        n = len(samples)
        warm = [k for _, k in samples[n // 10: n // 5]]
        last = [k for _, k in samples[-(n // 10):]]
        a, b = statistics.median(warm), statistics.median(last)
        print("%s: %g game minutes in %.0f s wall; memory %d KiB at the start, %d KiB after warm-up, %d KiB at "
              "the end (%d samples)" % (label, minutes, wall, samples[0][1], a, samples[-1][1], n))
        if b > a * 1.10 + 8192:
            problems.append("%s: memory grew from %d KiB to %d KiB" % (label, a, b))
    else:
        print("%s: %g game minutes in %.0f s wall (too short to sample memory)" % (label, minutes, wall))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--asan-binary")
    parser.add_argument("--minutes", type=float, default=600)
    parser.add_argument("--asan-minutes", type=float, default=60)
    args = parser.parse_args()
    problems = soak(args.binary, args.minutes, "soak")
    if args.asan_binary and os.path.exists(args.asan_binary):
        problems += soak(args.asan_binary, args.asan_minutes, "asan soak")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
