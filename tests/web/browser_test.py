#!/usr/bin/python3
"""The browser build in Debian's headless chromium, driven through the DevTools protocol.

Serves build/web on a loopback port, opens the page with a phone's viewport (390 x 844, touch,
the device pixel ratio given), waits for the hall, taps START with touch events, lets the
autopilot fly the match to the settle screen, taps CONTINUE, waits for the hall's payment to be
stored, puts a damaged record into the browser's store, reloads and checks that gold and
experience were kept. Fails on any console error or uncaught exception. Prints the first-frame time and the requestAnimationFrame intervals over
20 s of the match; screenshots of hall, match and settle go to --out.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket  # python3-websocket

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


SKIPPED = 77  # ctest's SKIP_RETURN_CODE


class Failure(Exception):
    pass


class Cdp:
    """A small DevTools client on one page target: commands by id, events kept in order."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == my_id:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"evaluate {expression!r}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        self.ws.close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript"})

    def log_message(self, format, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(profile):
    flags = ["--headless=new", "--disable-gpu-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1", f"--user-data-dir={profile}",
             "--autoplay-policy=no-user-gesture-required", "about:blank"]
    if os.geteuid() == 0:
        flags.insert(0, "--no-sandbox")
    binary = shutil.which("chromium") or shutil.which("chromium-browser")
    if not binary:
        raise Failure("chromium is not installed (scripts/install-deps installs it)")
    process = subprocess.Popen([binary] + flags, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 30
    while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
        if process.poll() is not None or time.monotonic() > deadline:
            process.kill()
            raise Failure("chromium did not open its DevTools port")
        time.sleep(0.05)
    port = int(open(port_file).read().split()[0])
    return process, port


def page_target(port):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as response:
                targets = json.loads(response.read())
            for target in targets:
                if target.get("type") == "page":
                    return target["webSocketDebuggerUrl"]
        except (OSError, ValueError):
            pass
        time.sleep(0.1)
    raise Failure("no page target in chromium")


def console_errors(cdp):
    errors = []
    for event in cdp.events:
        method, params = event["method"], event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            errors.append(details.get("exception", {}).get("description") or details.get("text", "exception"))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            errors.append(params["entry"].get("text", ""))
    return errors


def probe(cdp):
    return cdp.evaluate("window.skyhullProbe ? window.skyhullProbe() : null")


def wait_for(cdp, what, predicate, timeout):
    deadline = time.monotonic() + timeout
    state = None
    while time.monotonic() < deadline:
        state = probe(cdp)
        if state and predicate(state):
            return state
        errors = console_errors(cdp)
        if errors:
            raise Failure(f"console errors while waiting for {what}: {errors[:5]}")
        time.sleep(0.2)
    raise Failure(f"timed out waiting for {what}; last state {state}")


def tap(cdp, state, button):
    x, y = state["buttons"][button]
    x += state["canvas"][0]
    y += state["canvas"][1]
    point = {"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}
    cdp.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
    time.sleep(0.15)  # a few frames with the finger down, as a real tap
    cdp.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def screenshot(cdp, path):
    data = cdp.send("Page.captureScreenshot", format="png")["data"]
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))


RAF_PROBE = """
new Promise(resolve => {
  const gaps = [];
  let last = null;
  const end = performance.now() + %d;
  function step(now) {
    if (last !== null) gaps.push(now - last);
    last = now;
    if (now < end) requestAnimationFrame(step); else resolve(gaps);
  }
  requestAnimationFrame(step);
})
"""


DAMAGE_RECORD = """
new Promise((resolve, reject) => {
  const open = indexedDB.open('skyhull');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const t = open.result.transaction('prefs', 'readwrite');
    t.objectStore('prefs').put('not a record', 'Damaged');
    t.oncomplete = () => { open.result.close(); resolve(true); };
    t.onabort = () => reject(t.error);
  };
})
"""


def frame_summary(gaps):
    if not gaps:
        return "no frames"
    ordered = sorted(gaps)
    pick = lambda q: ordered[min(len(ordered) - 1, int(q * len(ordered)))]
    return (f"{len(gaps)} frames, mean {sum(gaps) / len(gaps):.1f} ms, median {pick(0.5):.1f} ms, "
            f"p95 {pick(0.95):.1f} ms, max {ordered[-1]:.1f} ms")


def run(args):
    site = os.path.abspath(args.site)
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"browser test skipped: {site} holds no build; run `make web` first", file=sys.stderr)
        return SKIPPED
    os.makedirs(args.out, exist_ok=True)
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/?autopilot=1"
    profile = tempfile.mkdtemp(prefix="skyhull-chromium-")
    process = None
    cdp = None
    try:
        process, port = start_chromium(profile)
        cdp = Cdp(page_target(port))
        for domain in ("Runtime", "Log", "Page"):
            cdp.send(f"{domain}.enable")
        cdp.send("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=args.dpr,
                 mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
        cdp.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

        started = time.monotonic()
        cdp.send("Page.navigate", url=url)
        hall = wait_for(cdp, "the hall", lambda s: s.get("status") == "Hall" and "StartBtn" in s["buttons"], 60)
        first_frame = cdp.evaluate("window.skyhullFirstFrame || 0")
        print(f"browser: first frame {first_frame:.0f} ms after navigation start "
              f"(hall ready {time.monotonic() - started:.1f} s after the navigate command)", flush=True)
        time.sleep(1.0)
        screenshot(cdp, os.path.join(args.out, f"hall-dpr{args.dpr}.png"))
        gold0, ex0 = hall["gold"], hall["ex"]

        tap(cdp, hall, "StartBtn")
        wait_for(cdp, "the match", lambda s: s.get("status") == "Play", 30)
        time.sleep(3.0)
        screenshot(cdp, os.path.join(args.out, f"match-dpr{args.dpr}.png"))
        gaps = cdp.evaluate(RAF_PROBE % (args.frame_seconds * 1000))
        print(f"browser: match frames at DPR {args.dpr} over {args.frame_seconds} s: {frame_summary(gaps)}", flush=True)

        settle = wait_for(cdp, "the settle screen", lambda s: "ResetBtn" in s["buttons"], 240)
        time.sleep(1.5)  # the settle screen's own entrance
        screenshot(cdp, os.path.join(args.out, f"settle-dpr{args.dpr}.png"))
        settle = probe(cdp)
        tap(cdp, settle, "ResetBtn")
        paid = wait_for(cdp, "the hall's payment, stored",
                        lambda s: s.get("status") == "Hall" and "StartBtn" in s["buttons"] and
                        (s["gold"], s["ex"]) != (gold0, ex0) and not s["unsaved"], 60)
        print(f"browser: paid: gold {gold0} -> {paid['gold']}, experience {ex0} -> {paid['ex']}", flush=True)

        # A record no version of the game writes, put beside the profile: the reload reads it as
        # absent (with a warning) and keeps everything else.
        cdp.evaluate(DAMAGE_RECORD)
        cdp.send("Page.reload", ignoreCache=True)
        time.sleep(0.5)
        again = wait_for(cdp, "the hall after the reload", lambda s: s.get("status") == "Hall" and "StartBtn" in s["buttons"], 60)
        if (again["gold"], again["ex"], again["exLevel"]) != (paid["gold"], paid["ex"], paid["exLevel"]):
            raise Failure(f"the reload lost the profile: before {paid}, after {again}")
        print(f"browser: after the reload: gold {again['gold']}, experience {again['ex']} (kept)", flush=True)
        errors = console_errors(cdp)
        if errors:
            raise Failure(f"console errors: {errors[:5]}")
    finally:
        if cdp:
            cdp.close()
        if process:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-test"))
    parser.add_argument("--dpr", type=float, default=1)
    parser.add_argument("--frame-seconds", type=int, default=20)
    args = parser.parse_args()
    if args.dpr == int(args.dpr):
        args.dpr = int(args.dpr)
    try:
        if run(args) == SKIPPED:
            return SKIPPED
    except Failure as failure:
        print(f"browser test FAILED: {failure}", file=sys.stderr)
        return 1
    print("browser test passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
