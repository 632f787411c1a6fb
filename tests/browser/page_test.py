#!/usr/bin/python3
# page_test.py LABELGEN [--screenshot PNG]: the page of `labelgen --serve`
# in headless Chromium driven by WebDriver: ISBNs scanned (typed with
# Enter), one twice and one refused; a stock list picked and another
# dropped; a template found by searching; the preview redrawn; the sheet
# downloaded and every cell decoded by zbarimg from pdftoppm's rendering;
# the sheet printed where no print service answers: the refusal shown.
# Then lists with repeated ISBNs and repeated, zero and blank quantities,
# from a file and typed, and one of 5,000 rows: each downloaded sheet is
# byte for byte the command line's PDF of the same list; a file past the
# server's bound is refused with a message on the page.
# Everything (the browser's profile, caches, downloads) stays in a scratch
# folder removed at the end. Exit 77 where a tool is missing.
import os
import signal
import subprocess
import sys
import time

from browser_support import (Checks, Scratch, downloaded, open_browser, require_tools, server_env, start_server,
                             stop_server)

require_tools(["chromium", "chromedriver", "pdftoppm", "zbarimg"])
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

program = os.path.abspath(sys.argv[1])
screenshot = sys.argv[sys.argv.index("--screenshot") + 1] if "--screenshot" in sys.argv else None
check = Checks()
work = Scratch("labelgen-page-")
scratch, downloads = work.path, work.downloads
# Serve mode's ports a range of this test's own.
server, address = start_server(program, work, server_env(work, 8500))
browser = None
try:
    check("the first line is the page's address", address.startswith("http://127.0.0.1:") and "/?t=" in address
          and len(address.split("?t=")[1]) >= 16, address)
    browser = open_browser(work, 1500, 1100)
    wait = WebDriverWait(browser, 20)
    browser.get(address)
    wait.until(lambda b: len(b.find_elements(By.CSS_SELECTOR, "#template option")) > 0)

    def preview_digest():
        return browser.find_element(By.ID, "preview").get_attribute("data-digest") or ""

    def rows():
        # Read in one go: the table is drawn anew on every change.
        return browser.execute_script("""
            return [...document.querySelectorAll('#rows tbody tr')].map((tr) => ({
                number: tr.querySelector('.number').textContent, caption: tr.querySelector('.caption').textContent,
                qty: tr.querySelector('.qty').value, state: tr.querySelector('.state').textContent,
                refused: tr.classList.contains('refused')}));""")

    def answer_question(words):
        # The page's own question (a list onto rows, emptying the list): the answer clicked.
        wait.until(lambda b: b.find_element(By.ID, "ask").is_displayed())
        [button] = [b for b in browser.find_elements(By.CSS_SELECTOR, "#ask-buttons button") if words in b.text]
        button.click()

    def settled(condition):
        # Each change redraws the preview a moment later: wait for both.
        wait.until(lambda b: condition())
        time.sleep(0.5)

    first_preview = preview_digest()
    field = browser.find_element(By.ID, "isbn")
    for scanned in ["978-84-376-0494-7", "9788437604183", "978-84-376-0494-7", "978-0-306-40615-8"]:
        field.send_keys(scanned + Keys.ENTER)
    settled(lambda: len(rows()) == 3 and all(r["state"] for r in rows()))
    shown = rows()
    check("a book scanned twice is one row of quantity 2",
          [(r["number"], r["qty"]) for r in shown]
          == [("978-84-376-0494-7", "2"), ("9788437604183", "1"), ("978-0-306-40615-8", "1")], shown)
    check("the caption as it prints", shown[1]["caption"] == "ISBN 978-84-376-0418-3", shown)
    check("a wrong check digit is a refused row, with its reason", shown[2]["refused"] and not shown[0]["refused"]
          and "no es un ISBN válido (su carácter de control sería 7)" in shown[2]["state"], shown)
    wait.until(lambda b: preview_digest() not in ("", first_preview))
    check("the preview shows the scanned books", preview_digest() != first_preview)

    # A stock list picked with the file picker: a spreadsheet export.
    stock = os.path.join(scratch, "existencias.csv")
    with open(stock, "w", encoding="utf-8") as out:
        out.write("Título;ISBN;Cantidad\r\n\"Cien años de soledad\";978-84-376-0494-7;3\r\n"
                  "\"La colmena\";9788437604183;\r\n\"Revista\";ISSN 0317-8471;1\r\n")
    browser.find_element(By.ID, "file").send_keys(stock)
    answer_question("Sustituir")
    settled(lambda: len(rows()) == 3 and rows()[2]["number"] == "ISSN 0317-8471" and all(r["state"] == "✓" for r in rows()))
    messages = browser.find_element(By.ID, "messages").text
    check("the picked list's rows and the reader's header line", [r["qty"] for r in rows()] == ["3", "", "1"]
          and "Cabecera: ISBN en la columna 2 (ISBN), cantidad en la 3 (Cantidad)" in messages, messages)

    # A plain list dropped on the page, with a line that is no ISBN.
    browser.execute_script("""
        const list = new DataTransfer();
        list.items.add(new File(['9780306406157\\r\\nsin número\\r\\n'], 'lista.txt', {type: 'text/plain'}));
        document.getElementById('drop').dispatchEvent(new DragEvent('drop', {dataTransfer: list, bubbles: true, cancelable: true}));
    """)
    answer_question("Sustituir")
    settled(lambda: len(rows()) == 2 and rows()[1]["refused"])
    check("a dropped list with a bad line: the reader's words",
          "línea 2: no es un ISBN: sin número" in browser.find_element(By.ID, "messages").text
          and "no es un ISBN: sin número" in rows()[1]["state"], rows())

    # Back to the stock list, then a template found by its maker's code.
    browser.find_element(By.ID, "file").send_keys(stock)
    answer_question("Sustituir")
    settled(lambda: len(rows()) == 3 and all(r["state"] == "✓" for r in rows()))
    before = preview_digest()
    browser.find_element(By.ID, "template-search").send_keys("5160")
    wait.until(lambda b: b.find_element(By.ID, "template").get_attribute("value") == "letter-3x10")
    wait.until(lambda b: preview_digest() != before)
    check("a template chosen by searching redraws the preview", preview_digest() != before)
    wait.until(lambda b: b.find_element(By.ID, "pages").text == "1 página")
    check("the page count", browser.find_element(By.ID, "pages").text == "1 página")

    if screenshot:
        browser.save_screenshot(screenshot)

    browser.find_element(By.ID, "download").click()
    sheet = os.path.join(downloads, "etiquetas.pdf")
    for _ in range(100):
        if os.path.exists(sheet) and not [n for n in os.listdir(downloads) if n.endswith(".crdownload")]:
            break
        time.sleep(0.1)
    check("the sheet is downloaded", os.path.exists(sheet), os.listdir(downloads))
    if os.path.exists(sheet):
        # Each cell of letter-3x10 rendered alone (zbar takes a symbol seen
        # twice in one picture for one), in list order, then the empty ones.
        dots = 300 / 25.4
        decoded = []
        for cell in range(30):
            x, y = 4.7625 + (cell % 3) * 69.85, 12.7 + (cell // 3) * 25.4
            picture = os.path.join(scratch, "cell")
            subprocess.run(["pdftoppm", "-r", "300", "-gray", "-singlefile", "-f", "1", "-x", str(round(x * dots)),
                            "-y", str(round(y * dots)), "-W", str(round(66.675 * dots)), "-H", str(round(25.4 * dots)),
                            sheet, picture], check=True)
            decoded.append(subprocess.run(["zbarimg", "-q", "--raw", picture + ".pgm"], capture_output=True,
                                          text=True).stdout.strip())
        expected = ["9788437604947"] * 3 + ["9788437604183", "9770317847001"] + [""] * 25
        check("every cell of the downloaded sheet scans as its book", decoded == expected, decoded)

    # No print service answers: the printer's refusal is shown, the PDF left
    # in the folder the server was started in, as the download's.
    browser.find_element(By.ID, "print").click()
    wait.until(lambda b: b.find_element(By.ID, "print-result").text)
    said = browser.find_element(By.ID, "print-result").text.split("\n")[-1]
    printed = os.path.join(scratch, "lista-etiquetas.pdf")
    check("printing with no print service shows the refusal", said.startswith("labelgen: ")
          and said.endswith("el PDF queda en lista-etiquetas.pdf"), said)
    check("the printed PDF is the download's", os.path.exists(printed) and os.path.exists(sheet)
          and open(printed, "rb").read() == open(sheet, "rb").read())

    # A PNG cover of the first book, downloaded: it scans as that book.
    from selenium.webdriver.support.ui import Select
    Select(browser.find_element(By.ID, "cover-format")).select_by_value("png")
    browser.find_element(By.ID, "cover").click()
    cover = os.path.join(downloads, "portada.png")
    for _ in range(100):
        if os.path.exists(cover) and not [n for n in os.listdir(downloads) if n.endswith(".crdownload")]:
            break
        time.sleep(0.1)
    scanned = subprocess.run(["zbarimg", "-q", "--raw", cover], capture_output=True, text=True).stdout.strip() \
        if os.path.exists(cover) else ""
    check("a PNG cover downloads and scans as the first book", scanned == "9788437604947", (os.listdir(downloads), scanned))

    def command_line_sheet(name, text):
        # The command line's sheet of the same list, on the page's template.
        path = os.path.join(scratch, name + ".csv")
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        subprocess.run([program, "--sheet", "letter-3x10", path], cwd=scratch, check=True, capture_output=True)
        with open(os.path.join(scratch, name + "-etiquetas.pdf"), "rb") as made:
            return path, made.read()

    def downloaded_sheet():
        return downloaded(browser, "download", downloads, "etiquetas.pdf")

    def all_judged(count):
        shown = rows()
        return len(shown) == count and all(r["state"] for r in shown)

    # Repeated ISBNs, repeated quantities, a zero and blanks, from a file.
    repeated = ("ISBN;Cantidad\n978-84-376-0494-7;3\n9788437604183;3\n978-84-376-0494-7;0\n9788437604183;\n"
                "978-84-376-0494-7;3\n9780306406157;\n")
    path, expected_sheet = command_line_sheet("repetidos", repeated)
    browser.find_element(By.ID, "file").send_keys(path)
    answer_question("Sustituir")
    settled(lambda: all_judged(6) and rows()[5]["number"] == "9780306406157")
    shown = rows()
    check("every row of the file is its own, its quantity as the file has it",
          [(r["number"], r["qty"]) for r in shown] == [
              ("978-84-376-0494-7", "3"), ("9788437604183", "3"), ("978-84-376-0494-7", "0"),
              ("9788437604183", ""), ("978-84-376-0494-7", "3"), ("9780306406157", "")]
          and all(r["state"] == "✓" for r in shown), shown)
    wait.until(lambda b: b.find_element(By.ID, "pages").text == "1 página")
    check("the file's sheet is the command line's, byte for byte", downloaded_sheet() == expected_sheet)

    def type_quantity(index, quantity):
        # Typed over, then left: the page reads a quantity once it changes.
        box = browser.find_elements(By.CSS_SELECTOR, "#rows tbody tr .qty")[index]
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.DELETE)
        if quantity:
            box.send_keys(quantity)
        box.send_keys(Keys.TAB)

    # The same kind of list typed: quantities set by hand, one left blank.
    browser.find_element(By.ID, "clear").click()
    answer_question("Sí, vaciar")
    settled(lambda: len(rows()) == 0)
    field = browser.find_element(By.ID, "isbn")
    for scanned in ["978-84-376-0494-7", "9788437604183", "9780306406157", "ISSN 0317-8471"]:
        field.send_keys(scanned + Keys.ENTER)
    settled(lambda: all_judged(4))
    for index, quantity in [(0, "3"), (1, "3"), (2, "0"), (3, "")]:
        type_quantity(index, quantity)
        settled(lambda: rows()[index]["qty"] == quantity and all_judged(4))
    shown = rows()
    check("typed quantities stay as typed, a blank blank and a zero zero",
          [r["qty"] for r in shown] == ["3", "3", "0", ""] and all(r["state"] == "✓" for r in shown), shown)
    _, typed_sheet = command_line_sheet(
        "tecleados", "isbn;cantidad\n978-84-376-0494-7;3\n9788437604183;3\n9780306406157;0\nISSN 0317-8471;\n")
    check("the typed list's sheet is the command line's, byte for byte", downloaded_sheet() == typed_sheet)
    type_quantity(1, "1000")
    settled(lambda: rows()[1]["refused"])
    check("a quantity past 999 is refused as the command line refuses it",
          "cantidad no válida (de 0 a 999): 1000" in rows()[1]["state"], rows()[1])

    # 5,000 rows: every verdict, the summary and the preview come back.
    long_list = "ISBN;Cantidad\n" + "".join(
        ["978-84-376-0494-7;1\n", "9788437604183;\n", "9780306406157;2\n", "ISSN 0317-8471;0\n"][i % 4]
        for i in range(5000))
    path, long_sheet = command_line_sheet("largo", long_list)
    before = preview_digest()
    started = time.monotonic()
    browser.find_element(By.ID, "file").send_keys(path)
    answer_question("Sustituir")
    WebDriverWait(browser, 120).until(lambda b: all_judged(5000))
    WebDriverWait(browser, 120).until(lambda b: b.find_element(By.ID, "pages").text == "167 páginas"
                                      and preview_digest() != before)
    print("5,000 rows judged, summed up and previewed in %.1f s" % (time.monotonic() - started))
    check("a list of 5,000 rows: every row judged, the summary and the preview back",
          all(r["state"] == "✓" for r in rows()), browser.find_element(By.ID, "pages").text)
    check("the 5,000 rows' sheet is the command line's, byte for byte", downloaded_sheet() == long_sheet)
    check("no failure shown", not browser.find_element(By.ID, "failure").is_displayed(),
          browser.find_element(By.ID, "failure").text)

    # A file past the server's bound: refused, and the page says so.
    huge = os.path.join(scratch, "enorme.csv")
    with open(huge, "wb") as out:
        out.write(b"9780306406157\n" * (21 * 1024 * 1024 // 14 + 1))
    browser.find_element(By.ID, "file").send_keys(huge)
    answer_question("Sustituir")
    wait.until(lambda b: b.find_element(By.ID, "failure").is_displayed())
    said = browser.find_element(By.ID, "failure").text
    check("a file too large is refused with a message on the page", "demasiado grande" in said, said)
    check("the list shown stays as it was", len(rows()) == 5000)
finally:
    if browser is not None:
        browser.quit()
    status = stop_server(server)
    check("Ctrl-C ends the server as any run (status 130)", status == -signal.SIGINT or status == 130, status)
    work.remove()

check.finish()
