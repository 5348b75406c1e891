#!/usr/bin/env python3
"""The balance report's page in a real browser: a small report (one bot player to world 1) loads
in headless Chromium with no console error, and every plot on it has drawn paths.
Skipped (exit 77, one line saying why) when no Chromium is installed."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium_page  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    args = parser.parse_args()
    chromium = chromium_page.find_chromium()
    if not chromium:
        print("skipped: no chromium installed (apt-get install chromium)")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        page = os.path.join(folder, "report.html")
        r = subprocess.run([args.binary, "--balance-report", page, "--players", "1", "--styles", "careful",
                            "--until", "world:1"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                           timeout=300)
        if r.returncode != 0 or not os.path.exists(page):
            print("the report was not written (exit %d): %s" % (r.returncode, r.stderr[-400:]))
            return 1
        messages, dom = chromium_page.load("file://" + page, chromium)
    failures = []
    errors = [text for level, text in messages if level == "ERROR" or "Uncaught" in text]
    if errors:
        failures.append("console errors: %s" % errors)
    plots = re.findall(r'<svg class="plot".*?</svg>', dom, re.S)
    if len(plots) != 3:
        failures.append("expected 3 plots (coins, wood, lotus leaves), found %d" % len(plots))
    for i, svg in enumerate(plots):
        drawn = [d for d in re.findall(r'<path [^>]*d="([^"]*)"', svg) if re.match(r"M[-\d.]+,[-\d.]+( L[-\d.]+,[-\d.]+)+", d)]
        if len(drawn) < 2:
            failures.append("plot %d has no drawn band and line" % i)
    if "<h1>Hive Island balance report</h1>" not in dom:
        failures.append("the page did not load")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
