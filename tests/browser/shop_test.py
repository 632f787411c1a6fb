#!/usr/bin/python3
# shop_test.py LABELGEN [--screenshots FOLDER]: the page of `labelgen
# --serve` in headless Chromium at 1366x768, worked as a shop counter works
# it: bursts of scans (13 digits and Enter, as fast as WebDriver types)
# between clicks in quantity fields, Tab presses and an open question; a
# quantity confirmed with Enter; "Vaciar la lista" asked; a reload; a file
# picked onto scanned rows (asked: add or replace); a PDF picked by
# mistake; the program closed (the page says so) and started again (the
# same address, the page carries on by itself); a stock workbook picked,
# its title and price chosen as the stickers' lines (the downloaded sheet
# the command line's --with, byte for byte; the choice kept on a reload;
# the titles in the table), and a quantity typed while a late verdict
# comes (every key kept, the focus too). With --screenshots, a
# picture of each step in FOLDER (the manual's, docs/page-*.png).
# Everything stays in a scratch folder removed at the end. Exit 77 where a
# tool is missing.
import os
import shutil
import signal
import subprocess
import sys
import time

from browser_support import (Checks, Scratch, axe_source, axe_violations, open_browser, require_tools, server_env,
                             screenshot, start_server as start_serving, stop_server, downloaded)

require_tools(["chromium", "chromedriver"])
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait
from selenium.common.exceptions import StaleElementReferenceException

program = os.path.abspath(sys.argv[1])
pictures = sys.argv[sys.argv.index("--screenshots") + 1] if "--screenshots" in sys.argv else None
check = Checks()
work = Scratch("labelgen-shop-")
scratch, downloads = work.path, work.downloads
# The program's settings (its kept token) in the scratch folder too, and
# serve mode's own ports a range of this test's (the page test and the
# server's tests take others), so a restart finds its own free again.
serving = server_env(work, 8520)


def start_server():
    return start_serving(program, work, serving)


server, address = start_server()
browser = None
try:
    browser = open_browser(work, 1366, 768, hide_scrollbars=True)
    wait = WebDriverWait(browser, 20)

    def opened():
        browser.get(address)
        wait.until(lambda b: len(b.find_elements(By.CSS_SELECTOR, "#template option")) > 0)

    def rows():
        return browser.execute_script("""
            return [...document.querySelectorAll('#rows tbody tr')].map((tr) => ({
                number: tr.querySelector('.number').textContent, qty: tr.querySelector('.qty').value,
                state: tr.querySelector('.state').textContent}));""")

    def focused():
        return browser.execute_script("const a = document.activeElement; return a ? a.id || a.className : '';")

    def judged(numbers_and_quantities, within=20):
        try:
            WebDriverWait(browser, within).until(
                lambda b: [(r["number"], r["qty"]) for r in rows()] == numbers_and_quantities
                and all(r["state"] for r in rows()))
        except Exception:
            print("rows:", rows(), "focus:", focused(), "failure:", browser.find_element(By.ID, "failure").text)
            raise
        return True

    def picture(name):
        if pictures:
            screenshot(browser, pictures, name)

    def scanner(text):
        # A scanner's typing wherever the focus is: its digits and Enter
        # (found again should the focused element have just been replaced;
        # a late verdict no longer replaces any, as the check below shows).
        for _ in range(10):
            try:
                browser.switch_to.active_element.send_keys(text + Keys.ENTER)
                return
            except StaleElementReferenceException:
                time.sleep(0.3)
        raise RuntimeError("the focused element kept being drawn again")

    def quantity_box(index):
        return browser.find_elements(By.CSS_SELECTOR, "#rows tbody tr .qty")[index]

    def type_quantity(index, keys):
        # A late verdict changes its own row's cells alone (checked at the
        # end); the box is still found again should it ever be replaced.
        for _ in range(10):
            try:
                box = quantity_box(index)
                box.click()
                box.send_keys(Keys.CONTROL, "a")
                box.send_keys(keys)
                return
            except StaleElementReferenceException:
                time.sleep(0.3)
        raise RuntimeError("the quantity box kept being drawn again")

    def click_quantity(index):
        for _ in range(10):
            try:
                quantity_box(index).click()
                return
            except StaleElementReferenceException:
                time.sleep(0.3)
        raise RuntimeError("the quantity box kept being drawn again")

    opened()
    check("the page opens with the focus in the scan field", focused() == "isbn", focused())
    A, B, C, D = "9788437604947", "9788437604183", "9780306406157", "9788420471839"
    scanner(A)
    scanner(B)
    judged([(A, "1"), (B, "1")])
    check("a scan's verdict is announced", A in browser.find_element(By.ID, "said").text or
          B in browser.find_element(By.ID, "said").text, browser.find_element(By.ID, "said").text)

    # Everything of a step in sight at 1366x768, every remove button in its card.
    def in_sight():
        return browser.execute_script("""
        const list = document.getElementById('list-part').getBoundingClientRect();
        return {print: document.getElementById('print').getBoundingClientRect().bottom, height: innerHeight,
                scrolls: document.documentElement.scrollHeight > innerHeight,
                sections: [...document.querySelectorAll('section')].map((x) => [x.id, x.getBoundingClientRect().bottom]),
                outside: [...document.querySelectorAll('.remove')].filter((b) => b.getBoundingClientRect().right > list.right).length};""")
    layout = in_sight()
    check("at 1366x768 'Imprimir' shows without scrolling, the remove buttons inside their card",
          layout["print"] <= layout["height"] and not layout["scrolls"] and layout["outside"] == 0, layout)

    # The accessibility engine (axe-core, from npm, into the scratch folder) finds nothing.
    axe = axe_source(work)
    if axe is not None:
        def violations():
            return axe_violations(browser, axe)
        found = violations()
        check("axe-core finds no violation on the page with rows", found == [], found)
    elif os.environ.get("LABELGEN_REQUIRE_TOOLS") == "1":
        check("axe-core is there", False, "npm install axe-core failed")
    else:
        print("skipped: axe-core (npm could not install it)")

    # A click in a quantity, then a scan: the scan is a scan, the quantity stays.
    click_quantity(0)
    scanner(C)
    judged([(A, "1"), (B, "1"), (C, "1")])
    check("a scan typed into a quantity box goes to the list", True)
    check("the focus is back in the scan field after the scan", focused() == "isbn", focused())

    # Tab out of a quantity lands on its row's remove button: a scan there removes nothing.
    click_quantity(0)
    browser.switch_to.active_element.send_keys(Keys.TAB)
    check("Tab from a quantity reaches its remove button",
          browser.switch_to.active_element.get_attribute("aria-label") == "Quitar " + A,
          browser.switch_to.active_element.get_attribute("aria-label"))
    scanner(A)
    judged([(A, "2"), (B, "1"), (C, "1")])
    check("a scan with the focus on a remove button adds the book, removes nothing", True)

    # A quantity typed and confirmed with Enter: back in the scan field.
    type_quantity(1, "5" + Keys.ENTER)
    judged([(A, "2"), (B, "5"), (C, "1")])
    check("Enter in a quantity confirms it and returns to the scan field", focused() == "isbn", focused())
    for _ in range(3):
        browser.switch_to.active_element.send_keys(Keys.TAB)
    scanner(D)
    judged([(A, "2"), (B, "5"), (C, "1"), (D, "1")])
    check("a scan after Tab presses is still a scan", True)
    picture("escaneo")

    # "Vaciar la lista" asks; a scan while it asks is a scan, the list kept.
    browser.find_element(By.ID, "clear").click()
    wait.until(lambda b: b.find_element(By.ID, "ask").is_displayed())
    picture("vaciar")
    if axe is not None:
        found = violations()
        check("axe-core finds no violation with a question open", found == [], found)
    # Everything by the keyboard alone: the file chooser is reached with Tab.
    
    scanner(A)
    judged([(A, "3"), (B, "5"), (C, "1"), (D, "1")])
    check("a scan while emptying is asked dismisses the question, the list kept",
          not browser.find_element(By.ID, "ask").is_displayed())

    # The template search is the command line's: a size in either decimal
    # form, a grid; sizes with decimal commas, no English descriptions.
    def listed():
        return browser.execute_script("return [...document.getElementById('template').options].map((o) => o.textContent)")

    every_template = len(listed())

    def settled(done, text):
        # The list as it stands once it shows the search for `text` (the
        # page marks which search its list shows: an answer to a shorter
        # text typed on the way is no answer), `done` holds of it and it has
        # stood still a moment, however slow a loaded machine or a
        # sanitizer's build answers (30 s at most).
        seen, until = None, time.monotonic() + 30
        while time.monotonic() < until:
            now = listed()
            shows = browser.find_element(By.ID, "template").get_attribute("data-search") or ""
            if shows == text and done(now) and now == seen:
                return now
            seen = now
            time.sleep(0.4)
        return listed()

    def found_by(text, narrower=True):
        search = browser.find_element(By.ID, "template-search")
        # From the whole list again, so that each search's own answer is
        # the one read (two searches may find the same templates).
        search.send_keys(Keys.CONTROL, "a")
        search.send_keys(Keys.DELETE)
        settled(lambda now: len(now) == every_template, "")
        search.send_keys(text)
        return settled(lambda now: now and (len(now) < every_template or not narrower), text.strip())
    comma, point, grid = found_by("63,5x38,1"), found_by("63.5 x 38.1"), found_by("3x8")
    check("a size found in either decimal form, written with a comma", comma == point and comma
          and comma[0].startswith("a4-3x7 ") and all("63,5 × 38,1 mm" in o for o in comma), (comma, point))
    check("a grid finds the built-in and the database's", len(grid) > 1 and any(o.startswith("a4-3x8 ") for o in grid), grid)
    every = found_by("a", narrower=False)
    english = [o for o in every if any(w in o for w in ("Mailing", "Rectangular", "Address", "Shipping", "Business"))
               or "." in o.split(" · ")[-1]]
    check("no English description nor decimal point on the list", every and not english, english[:3])
    browser.find_element(By.ID, "template-search").send_keys(Keys.CONTROL, "a")
    browser.find_element(By.ID, "template-search").send_keys(Keys.DELETE)

    # The settings and the list survive a reload.
    browser.find_element(By.ID, "template-search").send_keys("5160")
    wait.until(lambda b: b.find_element(By.ID, "template").get_attribute("value") == "letter-3x10")
    start = browser.find_element(By.ID, "start")
    start.send_keys(Keys.CONTROL, "a")
    start.send_keys("4" + Keys.TAB)
    browser.refresh()
    wait.until(lambda b: len(b.find_elements(By.CSS_SELECTOR, "#template option")) > 0)
    judged([(A, "3"), (B, "5"), (C, "1"), (D, "1")])
    check("a reload keeps the template and the start",
          browser.find_element(By.ID, "template").get_attribute("value") == "letter-3x10"
          and browser.find_element(By.ID, "start").get_attribute("value") == "4")

    # A setting the sheet refuses: said in words, no option nor usage line.
    for value, words in [("99", "la primera etiqueta no está en la hoja"), ("4", "")]:
        start = browser.find_element(By.ID, "start")
        start.send_keys(Keys.CONTROL, "a")
        start.send_keys(value + Keys.TAB)
        wait.until(lambda b: words in b.find_element(By.ID, "pages").text if words
                   else b.find_element(By.ID, "pages").text.endswith("página"))
        if words:
            said = browser.find_element(By.ID, "pages").text + "\n" + browser.find_element(By.ID, "pages").get_attribute("title")
    check("a bad setting is told in words, without the command line's", "--" not in said and "uso:" not in said, said)

    # A PDF picked by mistake: refused with a line, the list as it was.
    pdf = os.path.join(scratch, "factura.pdf")
    with open(pdf, "wb") as out:
        out.write(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n" + bytes(range(256)) * 40)
    browser.find_element(By.ID, "file").send_keys(pdf)
    wait.until(lambda b: b.find_element(By.ID, "failure").is_displayed())
    said = browser.find_element(By.ID, "failure").text
    check("a PDF picked is refused with one line", "factura.pdf" in said and "es un PDF" in said, said)
    check("the list stays as it was", len(rows()) == 4 and not browser.find_element(By.ID, "ask").is_displayed())

    # A list picked onto scanned rows: asked, its rows added.
    stock = os.path.join(scratch, "pedido.csv")
    with open(stock, "w", encoding="utf-8") as out:
        out.write("ISBN;Cantidad\n979-10-90636-07-1;2\n")
    browser.find_element(By.ID, "file").send_keys(stock)
    wait.until(lambda b: b.find_element(By.ID, "ask").is_displayed())
    asked = browser.find_element(By.ID, "ask-words").text
    check("a file onto rows asks whether to add or replace", "4 filas" in asked and "pedido.csv" in asked, asked)
    picture("fichero")
    [add] = [b for b in browser.find_elements(By.CSS_SELECTOR, "#ask-buttons button") if b.text.startswith("Añadir")]
    add.click()
    judged([(A, "3"), (B, "5"), (C, "1"), (D, "1"), ("979-10-90636-07-1", "2")])
    check("its rows added after the scanned ones, the focus in the scan field", focused() == "isbn", focused())

    # The program closed: the page says so, in Spanish, and how to start it.
    status = stop_server(server)
    check("Ctrl-C ends the server (status 130)", status in (-signal.SIGINT, 130), status)
    scanner(C)
    try:
        wait.until(lambda b: b.find_element(By.ID, "failure").is_displayed()
                   and "no responde" in b.find_element(By.ID, "failure").text)
    except Exception:
        print("rows:", rows(), "focus:", focused(), "failure:", browser.find_element(By.ID, "failure").text)
        raise
    said = browser.find_element(By.ID, "failure").text
    check("with the program gone the page says so and how to open it again",
          "está cerrado" in said and "Etiquetas de libros" in said and "…" not in said, said)
    picture("cerrado")

    # Started again: the same address, and the page carries on by itself.
    server, again = start_server()
    check("a restart keeps the address", again == address, (address, again))
    WebDriverWait(browser, 30).until(lambda b: not b.find_element(By.ID, "failure").is_displayed())
    judged([(A, "3"), (B, "5"), (C, "2"), (D, "1"), ("979-10-90636-07-1", "2")])
    check("after the restart the scan made meanwhile is checked", all("✓" in r["state"] for r in rows()), rows())
    browser.get(address.split("?")[0])
    check("the address without its token says how to open the page",
          "Etiquetas de libros" in browser.find_element(By.TAG_NAME, "body").text
          and address.split("?t=")[1] not in browser.page_source, browser.page_source[:300])

    # The counter's day: the stock workbook (LibreOffice's, with a title and
    # a price column) picked onto the list, its title and price chosen as
    # the stickers' lines.
    from selenium.webdriver.support.ui import Select
    opened()
    judged([(A, "3"), (B, "5"), (C, "2"), (D, "1"), ("979-10-90636-07-1", "2")])
    book = os.path.join(scratch, "existencias.xlsx")
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "workbooks",
                             "libreoffice-stock.xlsx"), book)
    browser.find_element(By.ID, "file").send_keys(book)
    wait.until(lambda b: b.find_element(By.ID, "ask").is_displayed())
    [replace] = [b for b in browser.find_elements(By.CSS_SELECTOR, "#ask-buttons button") if b.text.startswith("Sustituir")]
    replace.click()
    stock = [("978-84-376-0494-7", "3"), ("9788437604183", ""), ("84-206-1718-0", "2"), ("9780306406157", "1"),
             ("9780306406157", "1"), ("080442957X", "4")]
    judged(stock)

    def titles():
        return browser.execute_script("""
            return [...document.querySelectorAll('#rows tbody tr .title')].filter((td) => td.offsetParent !== null)
                .map((td) => td.textContent);""")
    check("each row shows its title", titles() == ["Cien años de soledad", "La colmena", "Niebla, nivola", "Ensayo",
                                                   "Ensayo", "Ópera «prima»"], titles())
    offered = [o.text for o in Select(browser.find_element(By.ID, "text-1")).options]
    check("the lines are offered from the list's own columns, as the program names them",
          offered == ["ninguna", "Título (columna A)", "PVP (columna D, precio)"], offered)

    def preview_digest():
        return browser.find_element(By.ID, "preview").get_attribute("data-digest") or ""
    time.sleep(0.5)
    before = preview_digest()
    Select(browser.find_element(By.ID, "text-1")).select_by_visible_text("Título (columna A)")
    Select(browser.find_element(By.ID, "text-2")).select_by_visible_text("PVP (columna D, precio)")
    wait.until(lambda b: preview_digest() != before)
    wait.until(lambda b: b.find_element(By.ID, "pages").text == "1 página")
    check("the preview is drawn again with the lines", preview_digest() != before)
    picture("textos")
    layout = in_sight()
    check("with the lines' choice every step still shows at 1366x768",
          layout["print"] <= layout["height"] and not layout["scrolls"] and layout["outside"] == 0, layout)
    if axe is not None:
        found = violations()
        check("axe-core finds no violation with the lines' choice", found == [], found)

    def downloaded_sheet():
        return downloaded(browser, "download", downloads, "etiquetas.pdf")
    # The command line's sheet of the same workbook with the page's settings (letter-3x10 from cell 4).
    made = subprocess.run([program, "--sheet", "letter-3x10", "--start", "4", "--with", "Título,PVP", book],
                          cwd=scratch, capture_output=True)
    with open(os.path.join(scratch, "existencias-etiquetas.pdf"), "rb") as sheet:
        expected = sheet.read()
    check("the downloaded sheet is `labelgen --sheet --with Título,PVP`'s, byte for byte",
          made.returncode == 3 and downloaded_sheet() == expected, made.stdout.decode())

    # A template too small for a title and a price: refused in the page's words.
    custom = browser.find_element(By.ID, "custom")
    custom.send_keys("a4:5x13:38.1x21.2" + Keys.TAB)
    wait.until(lambda b: "Sin hoja" in b.find_element(By.ID, "pages").text)
    said = browser.find_element(By.ID, "pages").text
    check("lines a template cannot hold are refused in the page's words",
          "demasiado pequeñas para el código y esas líneas" in said and "--" not in said, said)
    custom.send_keys(Keys.CONTROL, "a")
    custom.send_keys(Keys.DELETE + Keys.TAB)
    wait.until(lambda b: b.find_element(By.ID, "pages").text == "1 página")

    # A reload keeps the choice, and the titles.
    browser.refresh()
    wait.until(lambda b: len(b.find_elements(By.CSS_SELECTOR, "#template option")) > 0)
    judged(stock)
    chosen = [browser.find_element(By.ID, "text-" + str(i)).get_attribute("value") for i in (1, 2, 3)]
    check("a reload keeps the lines chosen and the titles", chosen == ["1", "4", ""] and len(titles()) == 6, chosen)
    check("and its sheet is still the command line's", downloaded_sheet() == expected)

    # A late verdict (held back, then let go) while a quantity is typed in
    # another row: its row alone is drawn again, the box keeps the focus
    # and every key typed, before and after the verdict came.
    browser.execute_script("""
        window.heldVerdicts = [];
        const fetched = window.fetch.bind(window);
        window.fetch = (path, init) => {
          const answer = fetched(path, init);
          if (String(path).startsWith('api/rows')) return new Promise((go) => window.heldVerdicts.push(() => go(answer)));
          return answer;
        };""")
    scanner(D)
    wait.until(lambda b: b.execute_script("return window.heldVerdicts.length") == 1)
    box = quantity_box(2)
    box.click()
    box.send_keys(Keys.CONTROL, "a")
    box.send_keys("1")
    browser.execute_script("window.heldVerdicts.splice(0).forEach((go) => go());")
    box.send_keys("2")
    wait.until(lambda b: rows()[-1]["state"] == "✓")
    box.send_keys("3")
    kept = browser.execute_script("return [document.activeElement === arguments[0], arguments[0].value]", box)
    check("a late verdict keeps the quantity being typed: its focus and every key", kept == [True, "123"], kept)
    box.send_keys(Keys.ENTER)
    judged(stock[:2] + [("84-206-1718-0", "123")] + stock[3:] + [(D, "1")])
    check("the quantity typed is confirmed with Enter", focused() == "isbn", focused())
finally:
    if browser is not None:
        browser.quit()
    stop_server(server)
    work.remove()

check.finish()
