# What the page's browser tests share (page_test.py, shop_test.py, calibration_test.py):
# the tools they need (exit 77 where one is missing), their tally of
# checks, a scratch folder with the browser's own home in it, the server
# started there on a port range of the test's own, headless Chromium with
# its files in the scratch folder, axe-core fetched from npm into it, a
# picture of the window and a file the page downloads.
import base64
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    webdriver = None


def require_tools(tools):
    """Exits 77 (1 where LABELGEN_REQUIRE_TOOLS=1) if a tool or selenium is missing."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if webdriver is None:
        missing.append("python3-selenium")
    if missing:
        print("skipped: not installed:", " ".join(missing))
        sys.exit(1 if os.environ.get("LABELGEN_REQUIRE_TOOLS") == "1" else 77)


class Checks:
    def __init__(self):
        self.passed = self.failed = 0

    def __call__(self, name, condition, detail=""):
        if condition:
            self.passed += 1
            print("ok:", name)
        else:
            self.failed += 1
            print("FAIL:", name, detail)

    def finish(self):
        print(self.passed, "passed,", self.failed, "failed")
        sys.exit(1 if self.failed else 0)


class Scratch:
    """A folder of the test's own, with the browser's home, its TMPDIR and
    the environment its driver runs in; remove() takes all of it away."""

    def __init__(self, prefix):
        self.path = tempfile.mkdtemp(prefix=prefix)
        self.home = os.path.join(self.path, "home")
        self.downloads = os.path.join(self.path, "downloads")
        # Chromium makes its one-instance socket in its TMPDIR, and a
        # socket's path holds at most 107 bytes: under a scratch folder too
        # deep for that (in a deep build tree), its TMPDIR is a folder of
        # its own in /tmp, which scripts/test also checks for.
        self.browser_tmp = os.path.join(self.path, "tmp")
        if len(self.browser_tmp) > 50:
            self.browser_tmp = tempfile.mkdtemp(prefix="labelgen-page-", dir="/tmp")
        for folder in (self.home, self.downloads, os.path.join(self.path, "tmp")):
            os.makedirs(folder)
        self.browser_env = dict(os.environ, HOME=self.home, TMPDIR=self.browser_tmp,
                                XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                                XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                                XDG_DATA_HOME=os.path.join(self.home, ".local", "share"))

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)
        shutil.rmtree(self.browser_tmp, ignore_errors=True)


def server_env(scratch, port, **more):
    """The server's: no browser opened, its settings in the scratch folder,
    no print service unless `more` names one, serve mode's ports from `port`."""
    env = dict(os.environ, LABELGEN_NO_BROWSER="1", XDG_CONFIG_HOME=os.path.join(scratch.home, ".config"),
               CUPS_SERVER=os.path.join(scratch.path, "no-cups.sock"), LABELGEN_SERVE_PORT=str(port))
    env.update(more)
    return env


def start_server(program, scratch, env):
    """`labelgen --serve` in the scratch folder: the process and the page's address."""
    started = subprocess.Popen([program, "--serve"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               env=env, cwd=scratch.path)
    return started, started.stdout.readline().decode().strip()


def stop_server(running):
    """Ctrl-C, as a user ends it: its exit status."""
    running.send_signal(signal.SIGINT)
    try:
        return running.wait(timeout=10)
    except subprocess.TimeoutExpired:
        running.kill()
        return running.wait()


def open_browser(scratch, width, height, hide_scrollbars=False):
    """Headless Chromium at `width` x `height`, downloading into scratch.downloads."""
    options = webdriver.ChromeOptions()
    flags = ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--no-first-run", "--disable-dev-shm-usage", "--window-size=%d,%d" % (width, height),
             "--user-data-dir=" + os.path.join(scratch.path, "profile")]
    for flag in flags + (["--hide-scrollbars"] if hide_scrollbars else []):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
    options.binary_location = shutil.which("chromium")
    options.add_experimental_option("prefs", {"download.default_directory": scratch.downloads,
                                              "download.prompt_for_download": False})
    service = Service(executable_path=shutil.which("chromedriver"), env=scratch.browser_env,
                      log_path=os.path.join(scratch.path, "chromedriver.log"))
    browser = webdriver.Chrome(service=service, options=options)
    browser.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": scratch.downloads})
    return browser


def axe_source(scratch):
    """axe-core's script, installed from npm into the scratch folder (a few
    tries: the registry answers slowly at times), or None."""
    axe = os.path.join(scratch.path, "axe", "node_modules", "axe-core", "axe.min.js")
    for _ in range(3 if shutil.which("npm") is not None else 0):
        try:
            installed = subprocess.run(["npm", "install", "--prefix", os.path.join(scratch.path, "axe"), "--no-audit",
                                        "--no-fund", "--loglevel=error", "axe-core@4"],
                                       env=scratch.browser_env, capture_output=True, timeout=180)
        except subprocess.TimeoutExpired:
            print("npm install axe-core: no answer in 180 s")
            continue
        if os.path.exists(axe):
            break
        print("npm install axe-core:", installed.stderr.decode(errors="replace")[-500:])
    if not os.path.exists(axe):
        return None
    with open(axe, encoding="utf-8") as source:
        return source.read()


def axe_violations(browser, source):
    """axe-core's violations on the page as it is: [rule, [targets]] each."""
    browser.set_script_timeout(120)  # a loaded machine takes a while
    browser.execute_script(source)
    return browser.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then((r) => done(r.violations.map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))])));")


def screenshot(browser, folder, name):
    """The window at 60 % (small enough for the manual, the words still
    readable) as FOLDER/page-NAME.png, once the preview is redrawn."""
    time.sleep(0.6)
    size = browser.execute_script("return [innerWidth, innerHeight]")
    shot = browser.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
        "x": 0, "y": 0, "width": size[0], "height": size[1], "scale": 0.6}})
    with open(os.path.join(folder, "page-" + name + ".png"), "wb") as out:
        out.write(base64.b64decode(shot["data"]))


def downloaded(browser, button, folder, name):
    """The file a click on the page's BUTTON downloads as FOLDER/NAME, the
    folder emptied first (its bytes, or b"" where none comes in 30 s)."""
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    browser.find_element("id", button).click()
    path = os.path.join(folder, name)
    for _ in range(300):
        if os.path.exists(path) and not [n for n in os.listdir(folder) if n.endswith(".crdownload")]:
            with open(path, "rb") as got:
                return got.read()
        time.sleep(0.1)
    return b""
