#!/usr/bin/python3
# calibration_test.py LABELGEN [--screenshots FOLDER]: the counter's
# printer and its calibration on the page of `labelgen --serve`, in
# headless Chromium at 1366x768, against a private CUPS scheduler
# (tests/scripts/private_cupsd.sh) whose two printers' jobs land in files.
# The system's default printer is chosen at first; another is picked with
# the keyboard and kept through a reload; its calibration page printed (the
# job caught is the command line's `--calibrate` PDF, byte for byte) and
# downloaded; offsets out of bounds or no number are told in the page's
# words and save nothing; good ones, typed with a decimal comma or point,
# are saved as `--printer NAME --shift … --scale … --save` saves them; the
# sheet printed next is byte for byte `--sheet … --printer NAME`. Every
# step in sight at 1366x768, worked with the keyboard alone, every control
# named, and axe-core finds nothing. With --screenshots, the manual's
# pictures (docs/page-impresora.png, docs/page-calibrado.png). Everything
# stays in a scratch folder removed at the end. Exit 77 where a tool is
# missing.
import os
import re
import subprocess
import sys
import time

from browser_support import (Checks, Scratch, axe_source, axe_violations, open_browser, require_tools, server_env,
                             screenshot, start_server, stop_server)

require_tools(["chromium", "chromedriver", "cupsd", "lpadmin", "lpstat", "setpriv"])
if not os.access("/usr/lib/cups/filter/gziptoany", os.X_OK):
    print("skipped: CUPS's filters are not installed (/usr/lib/cups/filter/gziptoany)")
    sys.exit(1 if os.environ.get("LABELGEN_REQUIRE_TOOLS") == "1" else 77)
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

program = os.path.abspath(sys.argv[1])
pictures = sys.argv[sys.argv.index("--screenshots") + 1] if "--screenshots" in sys.argv else None
check = Checks()
work = Scratch("labelgen-calibration-")
os.chmod(work.path, 0o755)  # the scheduler's user (nobody, for root) reaches its folders
sched = os.path.join(work.path, "sched")
# The scheduler runs as long as its script reads its input: closing it stops it.
SCHEDULER = r'''
source "$2"
trap stop_private_cupsd EXIT
start_private_cupsd "$1" >&2 || exit 1
write_pdf_ppd "$1/file.ppd"
add_file_printer etiquetas "$1/out/etiquetas.pdf" "$1/file.ppd"
add_file_printer almacen "$1/out/almacen.pdf" "$1/file.ppd"
lpadmin -d etiquetas
echo "$CUPS_SERVER"
read -r _
'''
scheduler = subprocess.Popen(["bash", "-c", SCHEDULER, "scheduler", sched,
                              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                                           "private_cupsd.sh")],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=dict(os.environ, LC_ALL="C"))
cups_server = scheduler.stdout.readline().decode().strip()
cups_env = dict(os.environ, LC_ALL="C", CUPS_SERVER=cups_server, HOME=work.home)
device = os.path.join(sched, "out", "almacen.pdf")
settings = os.path.join(work.home, ".config", "labelgen", "printers.conf")
# The command line's own files, beside the page's: its settings of its own.
own = os.path.join(work.path, "command-line")
os.makedirs(own)
own_env = dict(os.environ, HOME=work.home, XDG_CONFIG_HOME=os.path.join(own, "config"), CUPS_SERVER=cups_server)


def command_line(*arguments):
    made = subprocess.run([program, *arguments], cwd=own, env=own_env, capture_output=True, text=True)
    check("labelgen " + " ".join(arguments), made.returncode == 0, made.stdout + made.stderr)


def read(path):
    with open(path, "rb") as made:
        return made.read()


def caught():
    """The job the printer's device holds once the printer is idle (20 s at most)."""
    for _ in range(200):
        queued = subprocess.run(["lpstat", "-o", "almacen"], env=cups_env, capture_output=True, text=True).stdout
        if os.path.getsize(device) > 0 and not queued.strip():
            return read(device)
        time.sleep(0.1)
    return b""


def emptied():
    with open(device, "wb"):
        pass


server = browser = None
try:
    check("a private scheduler with two printers", cups_server.startswith("127.0.0.1:"), cups_server)
    # Serve mode's ports a range of this test's own; the print service the private one.
    server, address = start_server(program, work, server_env(work, 8640, CUPS_SERVER=cups_server, HOME=work.home))
    browser = open_browser(work, 1366, 768, hide_scrollbars=True)
    wait = WebDriverWait(browser, 20)
    def focused():
        return browser.switch_to.active_element.get_attribute("id")

    def said(id):
        return browser.find_element(By.ID, id).text

    def printer():
        return browser.execute_script("return document.getElementById('print-to').value")

    def opened():
        browser.get(address)
        wait.until(lambda b: len(b.find_elements(By.CSS_SELECTOR, "#template option")) > 0
                   and len(b.find_elements(By.CSS_SELECTOR, "#print-to option")) == 2)

    def in_sight(ids, box=None):
        """What of `ids` is not wholly inside the window (or `box`), and whether the page scrolls."""
        return browser.execute_script("""
            const [ids, box] = arguments;
            const frame = box ? document.getElementById(box).getBoundingClientRect()
                              : {top: 0, left: 0, bottom: innerHeight, right: innerWidth};
            const out = ids.filter((id) => { const r = document.getElementById(id).getBoundingClientRect();
              return r.top < frame.top || r.left < frame.left || r.bottom > frame.bottom || r.right > frame.right
                || r.bottom > innerHeight || r.width === 0; });
            const holder = box ? document.getElementById(box) : document.documentElement;
            return {out, scrolls: holder.scrollHeight > holder.clientHeight + 1 || document.documentElement.scrollHeight > innerHeight};""",
                                      ids, box)

    def picture(name):
        if pictures:
            screenshot(browser, pictures, name)

    def keys(*typed):
        browser.switch_to.active_element.send_keys(*typed)

    def tab_to(id, most=80):
        for _ in range(most):
            if focused() == id:
                return True
            keys(Keys.TAB)
        return focused() == id

    def back_to_offsets():
        # From "Guardar", Shift+Tab back to the first field.
        for _ in range(4):
            keys(Keys.SHIFT, Keys.TAB)
        check("Shift+Tab goes back to the first offset", focused() == "offset-right", focused())

    def typed_offsets(right, down, across, high):
        # From the first field, each value over the one shown, Tab to the next.
        for value in (right, down, across, high):
            keys(Keys.CONTROL, "a")
            keys(value, Keys.TAB)

    opened()
    check("the system's default printer is chosen at first", printer() == "etiquetas", printer())
    check("it is marked as the default", "etiquetas (la predeterminada)" in said("print-to"), said("print-to"))
    main_controls = ["print-to", "calibrate", "correction-shown", "print", "print-cover"]
    layout = in_sight(main_controls)
    check("at 1366x768 the printer, its correction and its buttons show without scrolling",
          layout == {"out": [], "scrolls": False}, layout)

    # Picked with the keyboard alone: Tab to the list, its first letter.
    check("Tab reaches the printer list", tab_to("print-to"), focused())
    keys("a")
    wait.until(lambda b: printer() == "almacen")
    check("a printer with no correction saved says so",
          said("correction-shown") == "«almacen»: sin corrección guardada (imprime sin corregir).", said("correction-shown"))
    opened()
    check("the printer chosen is kept through a reload", printer() == "almacen", printer())

    # The page's controls named (the page behind a dialog has no names while it is open).
    unnamed = [id for id in main_controls if id != "correction-shown"
               and not browser.find_element(By.ID, id).accessible_name.strip()]
    # The calibration, with the keyboard alone.
    sheet = browser.execute_script("return document.getElementById('template').value")
    check("Tab reaches the calibration's button", tab_to("calibrate"), focused())
    keys(Keys.ENTER)
    wait.until(lambda b: b.find_element(By.ID, "calibration").is_displayed())
    check("the calibration opens on its first step, for the printer and the template",
          focused() == "calibration-print" and "«almacen»" in said("calibration-title")
          and said("calibration-sheet") == sheet, (focused(), said("calibration-title"), said("calibration-sheet")))
    dialog_controls = ["calibration-print", "calibration-download", "offset-right", "offset-down", "scale-across",
                       "scale-high", "calibration-save", "calibration-close", "calibration-said"]
    layout = in_sight(dialog_controls, "calibration")
    check("at 1366x768 every step of the calibration shows without scrolling", layout == {"out": [], "scrolls": False},
          layout)
    unnamed += [id for id in dialog_controls[:-1] if not browser.find_element(By.ID, id).accessible_name.strip()]
    check("every control of the printer and its calibration has an accessible name", unnamed == [], unnamed)
    axe = axe_source(work)
    if axe is not None:
        found = axe_violations(browser, axe)
        check("axe-core finds no violation with the calibration open", found == [], found)
    elif os.environ.get("LABELGEN_REQUIRE_TOOLS") == "1":
        check("axe-core is there", False, "npm install axe-core failed")
    else:
        print("skipped: axe-core (npm could not install it)")

    command_line("--calibrate", sheet)
    made = [name for name in os.listdir(own) if name.endswith("-calibracion.pdf")]
    calibration = read(os.path.join(own, made[0])) if made else b""
    emptied()
    keys(Keys.ENTER)
    wait.until(lambda b: said("calibration-printed"))
    check("the calibration page is sent to the printer picked",
          re.search(r"^Impresión: trabajo [0-9]+ en almacen$", said("calibration-printed"), re.M) is not None,
          said("calibration-printed"))
    check("the job caught is the command line's calibration page, byte for byte",
          calibration != b"" and caught() == calibration)
    keys(Keys.TAB, Keys.ENTER)
    download = os.path.join(work.downloads, "calibracion.pdf")
    wait.until(lambda b: os.path.exists(download) and not [n for n in os.listdir(work.downloads)
                                                           if n.endswith(".crdownload")])
    check("its download is the same page", read(download) == calibration)

    # Offsets refused: the page's words, nothing saved.
    keys(Keys.TAB)
    check("Tab goes on to the offsets", focused() == "offset-right", focused())
    for offsets, words in [(("5,5", "0", "100", "100"), "desplazamiento: de -5 a 5 mm"),
                           (("0", "0", "100", "96,5"), "escala: de 97 a 103 %"),
                           (("0", "medio", "100", "100"), "desplazamiento hacia abajo: «medio» no es un número")]:
        typed_offsets(*offsets)
        check("Tab goes on to 'Guardar'", focused() == "calibration-save", focused())
        keys(Keys.ENTER)
        wait.until(lambda b: said("calibration-said"))
        check("offsets %s are refused in the page's words, nothing saved" % ";".join(offsets),
              said("calibration-said").startswith(words) and not os.path.exists(settings), said("calibration-said"))
        back_to_offsets()

    # Good ones, a decimal comma and a decimal point: saved as --save saves them.
    typed_offsets("0,5", "-1.25", "100,2", "99.8")
    keys(Keys.ENTER)
    wait.until(lambda b: said("calibration-said").startswith("Corrección guardada"))
    command_line("--printer", "almacen", "--shift", "0,5;-1,25", "--scale", "100,2;99,8", "--save")
    check("the correction saved is the command line's, in the user's printers.conf",
          os.path.exists(settings) and read(settings) == read(os.path.join(own, "config", "labelgen", "printers.conf")))
    check("the saved correction is said with decimal commas",
          "0,5 mm a la derecha y -1,25 mm hacia abajo, escala 100,2 % a lo ancho y 99,8 % a lo alto"
          in said("calibration-said"), said("calibration-said"))
    picture("calibrado")
    keys(Keys.ESCAPE)
    wait.until(lambda b: not b.find_element(By.ID, "calibration").is_displayed())
    wait.until(lambda b: said("correction-shown") == "«almacen»: corrección guardada, 0,5 mm a la derecha, -1,25 mm abajo, escala 100,2 % × 99,8 %.")
    check("the printer's correction is shown once saved", True)

    # A sheet printed next for that printer carries it: the command line's with --printer.
    browser.find_element(By.ID, "isbn").send_keys("9780306406157" + Keys.ENTER)
    wait.until(lambda b: b.find_elements(By.CSS_SELECTOR, "#rows tbody tr .state")
               and b.find_element(By.CSS_SELECTOR, "#rows tbody tr .state").text)
    with open(os.path.join(own, "l.txt"), "w") as out:
        out.write("9780306406157\n")
    command_line("--sheet", sheet, "--printer", "almacen", "l.txt")
    picture("impresora")
    emptied()
    browser.find_element(By.ID, "print").click()
    wait.until(lambda b: "Impresión: trabajo" in said("print-result"))
    check("the sheet printed is `--sheet %s --printer almacen`'s, byte for byte" % sheet,
          caught() == read(os.path.join(own, "l-etiquetas.pdf")), said("print-result"))
    if axe is not None:
        found = axe_violations(browser, axe)
        check("axe-core finds no violation on the page with the printer's correction", found == [], found)
finally:
    if browser is not None:
        browser.quit()
    if server is not None:
        stop_server(server)
    scheduler.stdin.close()
    scheduler.wait(timeout=20)
    work.remove()

check.finish()
