#!/usr/bin/python3
"""The browser build in Debian's headless chromium, driven through the DevTools protocol.

Serves build/web on a loopback port, opens the page with a phone's viewport (390 x 844, touch,
the device pixel ratio given), waits for the hall, taps START with touch events, lets the
autopilot fly the match to the settle screen, taps CONTINUE, waits for the hall's payment to be
stored, puts a damaged record into the browser's store, reloads and checks that gold and
experience were kept. With redis-server and skyhull-server at hand, both run privately on loopback
ports and the page is served by scripts/serve-web's handler passing the data server's channel
through (`?server=1`): the match's score must reach the board in Redis, the hall's RANKS button
opens the leaderboard (screenshot), and a channel POST with no server behind it answers 502.
Fails on any console error or uncaught exception. Prints the first-frame time and the requestAnimationFrame intervals over
20 s of the match; screenshots of hall, match and settle go to --out.
"""
import argparse
import base64
import functools
import importlib.machinery
import importlib.util
import socket
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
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


def serve_web_module():
    path = os.path.join(ROOT, "scripts", "serve-web")
    loader = importlib.machinery.SourceFileLoader("serve_web", path)
    found = importlib.util.spec_from_loader("serve_web", loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


def serve(folder, data_server=None):
    """The page served by scripts/serve-web's own handler, passing the channel to data_server."""
    base = serve_web_module().Handler

    class QuietHandler(base):
        def log_message(self, format, *args):
            pass

    QuietHandler.data_server = data_server
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def redis_cli(port, *command):
    return subprocess.run(["redis-cli", "-h", "127.0.0.1", "-p", str(port), *command], capture_output=True,
                          text=True, timeout=10).stdout


class DataServer:
    """A private redis-server and skyhull-server on loopback ports; None from start() without them."""

    def __init__(self):
        self.processes = []

    @staticmethod
    def start(binary):
        if not (shutil.which("redis-server") and shutil.which("redis-cli") and os.access(binary, os.X_OK)):
            return None
        data = DataServer()
        data.redis_port, data.port = free_port(), free_port()
        data.processes.append(subprocess.Popen(
            ["redis-server", "--bind", "127.0.0.1", "--port", str(data.redis_port), "--save", "", "--appendonly", "no",
             "--dir", tempfile.gettempdir()], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        data.wait(lambda: redis_cli(data.redis_port, "ping").strip() == "PONG", "redis-server")
        data.processes.append(subprocess.Popen(
            [binary, "--host", "127.0.0.1", "--port", str(data.port), "--redis-port", str(data.redis_port),
             "--threads", "2"], stdout=subprocess.DEVNULL))

        def listening():
            try:
                socket.create_connection(("127.0.0.1", data.port), timeout=1).close()
                return True
            except OSError:
                return False
        data.wait(listening, "skyhull-server")
        return data

    def wait(self, ready, what):
        deadline = time.monotonic() + 10
        while not ready():
            if time.monotonic() > deadline or any(p.poll() is not None for p in self.processes):
                self.stop()
                raise Failure(f"{what} did not start")
            time.sleep(0.05)

    def board(self):
        """(member, score) pairs of every board in Redis."""
        entries = []
        for key in redis_cli(self.redis_port, "--scan", "--pattern", "skyhull:*:board:*").split():
            flat = redis_cli(self.redis_port, "zrange", key, "0", "-1", "withscores").split()
            entries += list(zip(flat[0::2], (float(v) for v in flat[1::2])))
        return entries

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
        self.processes = []


def check_unreachable_is_502(site):
    """A channel POST through the pass-through with nothing listening behind it."""
    server = serve(site, f"http://127.0.0.1:{free_port()}")
    try:
        request = urllib.request.Request(f"http://127.0.0.1:{server.server_address[1]}/GameStatic.asmx/GameStaticData1",
                                         data=b"{}", method="POST")
        try:
            urllib.request.urlopen(request, timeout=10)
            status = 200
        except urllib.error.HTTPError as error:
            status = error.code
        if status != 502:
            raise Failure(f"a channel POST with no data server behind it answered {status}, not 502")
    finally:
        server.shutdown()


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
    data = DataServer.start(args.server_binary)
    if data is None:
        print("browser: data server part skipped (redis-server or skyhull-server missing)", flush=True)
    else:
        check_unreachable_is_502(site)
    server = serve(site, f"http://127.0.0.1:{data.port}" if data else None)
    url = f"http://127.0.0.1:{server.server_address[1]}/?autopilot=1" + ("&server=1" if data else "")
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
        if data:
            deadline = time.monotonic() + 20
            while not data.board() and time.monotonic() < deadline:
                time.sleep(0.2)
            board = data.board()
            if not board or max(score for _, score in board) <= 0:
                raise Failure(f"the match's score did not reach the board: {board}")
            print(f"browser: the board holds {board}", flush=True)
            tap(cdp, again, "BtnRank")
            wait_for(cdp, "the leaderboard", lambda s: "CloseBtn" in s["buttons"], 20)
            time.sleep(2.0)  # the board's reply and the screen's entrance
            screenshot(cdp, os.path.join(args.out, f"ranks-dpr{args.dpr}.png"))
            tap(cdp, probe(cdp), "CloseBtn")
            wait_for(cdp, "the hall again", lambda s: "CloseBtn" not in s["buttons"], 20)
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
        if data:
            data.stop()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-test"))
    parser.add_argument("--server-binary", default=os.path.join(ROOT, "build", "dev", "server", "skyhull-server"),
                        help="the data server to run behind the page (skipped when missing)")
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
