#!/usr/bin/python3
# page_search.py LABELGEN [ROUNDS] [ROWS...]: the template search of the
# page of `labelgen --serve` in headless Chromium (driven by WebDriver, as
# tests/browser/page_test.py starts it), timed: with a list of ROWS rows
# on the page (by default 1 and 5,000, a stock list picked with the file
# picker), a search typed key by key at a typist's pace ("herma 4677",
# 180 ms between keys), from the last key (its event's time) to the last
# preview drawn (the preview's image loaded), in the page's own clock. A
# key goes in once the page takes it: where the page is busy the keys come
# further apart than a typist's (each round's line says how far). Each
# round starts from no search and the first template, the page at rest;
# the median of ROUNDS (5) rounds. Prints each round, then a line a list:
#   page_search rows=ROWS median=SECONDS rounds=S1,S2,...
# A measurement, not a test: it checks only that the search ended on the
# template typed. Everything (profile, caches) stays in a scratch folder
# removed at the end. Exit 77 where a tool is missing.
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

missing = [tool for tool in ["chromium", "chromedriver"] if shutil.which(tool) is None]
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    missing.append("python3-selenium")
if missing:
    print("page_search: not installed:", " ".join(missing))
    sys.exit(77)

program = os.path.abspath(sys.argv[1])
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
sizes = [int(n) for n in sys.argv[3:]] or [1, 5000]
SEARCH = "herma 4677"
CHOSEN = "Herma 4677"
KEY_GAP = 0.18  # seconds between keys: a quick typist
QUIET = 3.0     # no preview for this long after the last key: the search has ended

scratch = tempfile.mkdtemp(prefix="labelgen-search-")
home = os.path.join(scratch, "home")
browser_tmp = tempfile.mkdtemp(prefix="labelgen-search-", dir="/tmp")
os.makedirs(home)
browser_env = dict(os.environ, HOME=home, TMPDIR=browser_tmp,
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
# Serve mode's own ports, a range the tests leave alone.
server = subprocess.Popen([program, "--serve"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          env=dict(os.environ, LABELGEN_NO_BROWSER="1", XDG_CONFIG_HOME=os.path.join(home, ".config"),
                                   CUPS_SERVER=os.path.join(scratch, "no-cups.sock"), LABELGEN_SERVE_PORT="8660"),
                          cwd=scratch)
browser = None
status = 0
try:
    address = server.stdout.readline().decode().strip()
    options = webdriver.ChromeOptions()
    for flag in ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--disable-dev-shm-usage", "--window-size=1500,1100",
                 "--user-data-dir=" + os.path.join(scratch, "profile")]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
    options.binary_location = shutil.which("chromium")
    service = Service(executable_path=shutil.which("chromedriver"), env=browser_env,
                      log_path=os.path.join(scratch, "chromedriver.log"))
    browser = webdriver.Chrome(service=service, options=options)
    wait = WebDriverWait(browser, 120)
    browser.get(address)
    wait.until(lambda b: len(b.find_elements(By.CSS_SELECTOR, "#template option")) > 0)
    # The page's clock at every key of the search and every preview drawn.
    browser.execute_script("""
        window.benchKeys = []; window.benchDrawn = [];
        document.getElementById('template-search').addEventListener('keydown', (event) => benchKeys.push(event.timeStamp), true);
        document.getElementById('preview').addEventListener('load', () => benchDrawn.push(performance.now()));""")

    def judged(count):
        return browser.execute_script("""
            const rows = [...document.querySelectorAll('#rows tbody tr .state')];
            return rows.length === arguments[0] && rows.every((state) => state.textContent !== '');""", count)

    def at_rest():
        # Nothing drawn for a while: the last change's preview is in.
        before = browser.execute_script("return benchDrawn.length")
        time.sleep(QUIET)
        return browser.execute_script("return benchDrawn.length") == before

    def empty_search():
        # No search, and the page's first template chosen again.
        browser.execute_script("""
            const search = document.getElementById('template-search');
            search.value = ''; search.dispatchEvent(new Event('input'));""")
        wait.until(lambda b: at_rest())
        browser.execute_script("""
            const template = document.getElementById('template');
            template.value = 'a4-3x7'; template.dispatchEvent(new Event('change'));""")
        wait.until(lambda b: at_rest())

    for size in sizes:
        stock = os.path.join(scratch, "existencias-%d.csv" % size)
        with open(stock, "w", encoding="utf-8") as out:
            out.write("ISBN;Cantidad\n" + "".join(
                ["978-84-376-0494-7;1\n", "9788437604183;\n", "9780306406157;2\n", "ISSN 0317-8471;1\n"][i % 4]
                for i in range(size)))
        empty_search()
        browser.find_element(By.ID, "file").send_keys(stock)
        if browser.find_element(By.ID, "ask").is_displayed():
            [button] = [b for b in browser.find_elements(By.CSS_SELECTOR, "#ask-buttons button") if "Sustituir" in b.text]
            button.click()
        wait.until(lambda b: judged(size))
        wait.until(lambda b: at_rest())
        times = []
        for r in range(rounds):
            empty_search()
            browser.execute_script("benchKeys.length = 0; benchDrawn.length = 0;")
            search = browser.find_element(By.ID, "template-search")
            for key in SEARCH:
                search.send_keys(key)
                time.sleep(KEY_GAP)
            wait.until(lambda b: at_rest())
            chosen = browser.find_element(By.ID, "template").get_attribute("value")
            keys, drawn = browser.execute_script("return [benchKeys, benchDrawn]")
            if chosen != CHOSEN or len(keys) != len(SEARCH) or not drawn or drawn[-1] < keys[-1]:
                print("page_search: round %d with %d rows: the search ended on %r, %d keys, %d previews"
                      % (r + 1, size, chosen, len(keys), len(drawn)))
                status = 1
                continue
            times.append((drawn[-1] - keys[-1]) / 1000)
            print("  %d rows, round %d: last key to last preview %.3f s (keys %.0f ms apart, %d previews drawn)"
                  % (size, r + 1, times[-1], (keys[-1] - keys[0]) / (len(keys) - 1), len(drawn)))
        if times:
            print("page_search rows=%d median=%.3f rounds=%s" % (size, statistics.median(times),
                                                                 ",".join("%.3f" % t for t in times)))
finally:
    if browser is not None:
        browser.quit()
    server.send_signal(signal.SIGINT)
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
    shutil.rmtree(scratch, ignore_errors=True)
    shutil.rmtree(browser_tmp, ignore_errors=True)
sys.exit(status)
