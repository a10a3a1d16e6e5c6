#!/usr/bin/env python3
"""Loads a page in Debian's headless Chromium in real time and waits for it.

Drives the browser over the DevTools protocol on a pipe (no extra packages,
no network port): opens the URL, echoes the page's console, polls a
JavaScript expression until it gives a non-empty text, then optionally takes
a screenshot. Prints that text as the last line; exits 1 on a time-out.

A command-line `chromium --dump-dom --virtual-time-budget` is not used here:
under virtual time Chromium runs animation frames only now and then, so a
page driven by requestAnimationFrame may not get past its first frame.

usage: load_page.py URL --until EXPR [--timeout S] [--screenshot PNG]
                    [--width W] [--height H]
"""
import argparse
import base64
import json
import os
import subprocess
import sys
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"
FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--hide-scrollbars", "--remote-debugging-pipe",
]


class Browser:
    """One Chromium process and its DevTools pipe (fd 3 in, fd 4 out)."""

    def __init__(self, width, height, profile):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Move the child's ends to high numbers first, so dup2 onto 3 and 4
        # cannot overwrite one with the other.
        high_r = os.dup2(to_browser_r, 100)
        high_w = os.dup2(from_browser_w, 101)
        os.close(to_browser_r)
        os.close(from_browser_w)

        def child_fds():
            os.dup2(high_r, 3)
            os.dup2(high_w, 4)

        self.proc = subprocess.Popen(
            [CHROMIUM, *FLAGS, f"--user-data-dir={profile}", f"--window-size={width},{height}", "about:blank"],
            pass_fds=(3, 4, high_r, high_w), preexec_fn=child_fds,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(high_r)
        os.close(high_w)
        self._buffer = b""
        self._next_id = 0
        self.session = None
        self.events = []

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("no answer from the browser")
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self._buffer += chunk
        raw, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(raw)

    def call(self, method, params=None, timeout=30, session=True):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def console_lines(events):
    for event in events:
        if event.get("method") == "Runtime.consoleAPICalled":
            args = event["params"].get("args", [])
            yield " ".join(str(a.get("value", a.get("description", ""))) for a in args)
        elif event.get("method") == "Runtime.exceptionThrown":
            details = event["params"]["exceptionDetails"]
            yield "exception: " + details.get("exception", {}).get("description", details.get("text", ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("--until", required=True, help="JavaScript expression; waits until it gives a non-empty text")
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--screenshot")
    parser.add_argument("--width", type=int, default=1440)
    parser.add_argument("--height", type=int, default=900)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(args.width, args.height, profile)
        try:
            targets = browser.call("Target.getTargets", session=False)["targetInfos"]
            page = next(t for t in targets if t["type"] == "page")
            browser.session = browser.call(
                "Target.attachToTarget", {"targetId": page["targetId"], "flatten": True}, session=False)["sessionId"]
            browser.call("Runtime.enable")
            browser.call("Page.enable")
            # The viewport itself, not the window around it, gets the size.
            browser.call("Emulation.setDeviceMetricsOverride",
                         {"width": args.width, "height": args.height, "deviceScaleFactor": 1, "mobile": False})
            browser.call("Page.navigate", {"url": args.url})
            deadline = time.monotonic() + args.timeout
            value = ""
            while time.monotonic() < deadline:
                result = browser.call("Runtime.evaluate", {"expression": f"String(({args.until}) || '')",
                                                           "returnByValue": True})
                value = result.get("result", {}).get("value", "")
                if value:
                    break
                time.sleep(0.1)
            for line in console_lines(browser.events):
                print(f"console: {line}")
            if args.screenshot:
                shot = browser.call("Page.captureScreenshot", {"format": "png"})
                with open(args.screenshot, "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
        finally:
            browser.close()
    print(value)
    return 0 if value else 1


if __name__ == "__main__":
    sys.exit(main())
