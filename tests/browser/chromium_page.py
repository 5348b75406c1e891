"""Loads a page in headless Chromium and gives back what a page test looks at: the console
messages and the DOM after load. The one piece of the report's page test that drives the
browser; a shared browser driver can take its place behind the same function."""
import os
import re
import shutil
import subprocess

CONSOLE = re.compile(r':(INFO|WARNING|ERROR):CONSOLE(?:[:(]\d+\)?)?\] "(.*)", source: (.*)')


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def load(url, chromium, timeout=60):
    """Returns (console messages as (level, text), the serialised DOM)."""
    args = [chromium, "--headless=new", "--disable-gpu", "--enable-logging=stderr", "--v=0",
            "--virtual-time-budget=2000", "--dump-dom", url]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=timeout)
    messages = [(m.group(1), m.group(2)) for m in map(CONSOLE.search, r.stderr.splitlines()) if m]
    return messages, r.stdout
