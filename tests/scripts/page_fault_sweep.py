#!/usr/bin/env python3
"""The page's answers with each of their system calls failed in turn.

`labelgen --serve` (no browser, CUPS_SERVER at a closed loopback port, so
nothing is printed and the print step fails fast; a default printer saved,
whose correction every sheet takes) is sent one fixed
sequence of requests: prints to warm up, then a dropped workbook
(POST /api/list), a sheet (POST /api/sheet), two prints (POST /api/print,
which writes lista-etiquetas.pdf in the server's folder: the first anew,
the second over it), a printer's correction saved (POST /api/correction,
which replaces printers.conf under its lock) and a last list that follows
them. A clean run records every call of the thread that
answers them (strace -f). Then the server is run once for a sample of the
calls of each kind that the answers make, each failed with each error it
can return (strace's fault injection, as fault_sweep.sh does).

strace counts the calls of each thread apart and fails the call of that
number in every thread, so a call is failed only where no other thread
(the start-up's, the connections') reaches its number: the warm-up prints
carry the answering thread's count past theirs. After each run:
- every request is answered with a status: the clean run's answer, or an
  error (4xx or 5xx with a JSON or empty body); or the server ended with
  status 1 and its one error report;
- no request waits past its bound (10 s; what is left running is killed);
- every file in the folder is absent or byte for byte the clean run's (no
  partial PDF, no temporary file), and printers.conf is the one it was or
  the clean run's;
- where the server lived on, the request after it gets the clean answer.
A case of a known fault (known_faults) is run and shown, not failed.
  page_fault_sweep.py PROGRAM   (LABELGEN_SWEEP_SHOW=1: every case and call)
"""
import concurrent.futures
import http.client
import json
import os
import re
import selectors
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

program = os.path.realpath(sys.argv[1])
here = os.path.dirname(os.path.abspath(__file__))
if not shutil.which("strace"):
    print("skipped: strace is not installed")
    sys.exit(1 if os.environ.get("LABELGEN_REQUIRE_TOOLS") == "1" else 77)

jobs = min(os.cpu_count() or 1, 6)  # the machine is shared
most_per_kind = int(os.environ.get("LABELGEN_SWEEP_PAGE_CALLS", "24"))  # calls of one kind failed in one answer
request_bound = 10  # seconds a request may take, the case's time bound
warm_up_prints = 30
show = os.environ.get("LABELGEN_SWEEP_SHOW") == "1"  # every case's outcome and the answers' calls

# The kinds of call failed, and the errors each can return.
errors = {
    "openat": "EACCES EINTR EIO EMFILE ENOMEM ENOSPC EDQUOT",
    "read": "EIO EINTR",
    "write": "EIO ENOSPC EDQUOT EINTR",
    "pwrite64": "EIO ENOSPC EDQUOT EINTR",
    "close": "EIO EINTR ENOSPC EDQUOT",
    "newfstatat": "EACCES EIO ENOMEM",
    "statx": "EACCES EIO ENOMEM",
    "fstatfs": "EIO ENOMEM",
    "linkat": "EACCES EIO ENOMEM ENOSPC EDQUOT EXDEV",
    "renameat": "EACCES EIO ENOMEM ENOSPC EDQUOT EXDEV",
    "renameat2": "EACCES EIO ENOMEM ENOSPC EDQUOT EXDEV",
    "unlinkat": "EACCES EIO ENOMEM",
    "fsync": "EIO ENOSPC EDQUOT EINTR",
    "fdatasync": "EIO ENOSPC EDQUOT EINTR",
    "ftruncate": "EACCES EIO EINTR",
    "mkdir": "EACCES EIO ENOSPC EDQUOT",
    "faccessat2": "EACCES EIO ENOMEM",
    "lseek": "EIO",
}
kinds = ",".join(errors)

rows = [{"text": "9780306406157", "quantity": "2"}, {"text": "9788437604183", "quantity": ""}]
sheet_ask = json.dumps({"settings": {"sheet": "a4-3x7"}, "rows": rows}).encode()
print_ask = json.dumps({"settings": {"sheet": "a4-3x7"}, "rows": rows, "print_to": "", "what": "sheet"}).encode()
with open(os.path.join(here, "..", "data", "workbooks", "libreoffice-stock.xlsx"), "rb") as f:
    workbook = f.read()
# A printer saved as the default: every sheet and print is corrected by it.
printers = "default = oficina\n\n[oficina]\nshift = 1,5;-0,5\n"
correction_ask = json.dumps({"correction": {"printer": "oficina", "shift_right": "0,5", "shift_down": "-1,25",
                                           "scale_right": "100,2", "scale_down": "99,8"}}).encode()
requests = {
    "print": ("/api/print", print_ask, "application/json"),
    "correction": ("/api/correction", correction_ask, "application/json"),
    "sheet": ("/api/sheet", sheet_ask, "application/json"),
    "list": ("/api/list", workbook, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
}
# The sequence every run sends; the last request only follows the others.
# The first of the two prints writes lista-etiquetas.pdf anew (the folder is
# emptied before it), the second replaces it.
sequence = ["print"] * warm_up_prints + ["list", "sheet", "print", "print", "correction", "list"]
targets = range(warm_up_prints, len(sequence) - 1)
emptied = warm_up_prints + 2

work = tempfile.mkdtemp(prefix="labelgen-page-sweep-")
report_line = re.compile(rb"^Error [0-9]* *at pgm-ctr: [0-9]* *$", re.M)


def closed_port():
    # A loopback port that nothing listens on: bound, then let go.
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


cups = f"127.0.0.1:{closed_port()}"


class Server:
    """labelgen --serve under strace in its own folder."""

    def __init__(self, case, strace_options):
        self.case = case
        self.dir = os.path.join(case, "dir")
        home = os.path.join(case, "home")
        os.makedirs(self.dir)
        os.makedirs(os.path.join(home, ".config", "labelgen"))
        self.settings = os.path.join(home, ".config", "labelgen", "printers.conf")
        with open(self.settings, "w") as f:
            f.write(printers)
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(LABELGEN_NO_BROWSER="1", CUPS_SERVER=cups, HOME=home, LC_ALL="C")
        self.out = open(os.path.join(case, "out"), "wb+")
        self.strace = subprocess.Popen(["strace", "-f", "-o", os.path.join(case, "trace")] + strace_options
                                       + [program, "--serve"], stdout=subprocess.PIPE, stderr=self.out,
                                       env=env, cwd=self.dir)
        self.first_line = b""
        self.port = self.token = None

    def start(self):
        # The address with its token is the first line.
        deadline = time.time() + request_bound
        selector = selectors.DefaultSelector()
        selector.register(self.strace.stdout, selectors.EVENT_READ)
        while not self.first_line.endswith(b"\n") and time.time() < deadline:
            if not selector.select(deadline - time.time()):
                break
            byte = os.read(self.strace.stdout.fileno(), 1)
            if not byte:
                break
            self.first_line += byte
        selector.close()
        m = re.match(rb"http://127\.0\.0\.1:([0-9]+)/\?t=([0-9A-Za-z]+)\n$", self.first_line)
        if m:
            self.port, self.token = int(m.group(1)), m.group(2).decode()
        return m is not None

    def ask(self, name):
        """(status, body), or None where no answer came; "hung" past the bound."""
        path, body, media = requests[name]
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=request_bound)
        try:
            connection.request("POST", path, body=body, headers={"X-Labelgen-Token": self.token, "Content-Type": media})
            answer = connection.getresponse()
            return answer.status, answer.read()
        except socket.timeout:
            return "hung"
        except (OSError, http.client.HTTPException):
            return None
        finally:
            connection.close()

    def program_pid(self):
        try:
            with open(f"/proc/{self.strace.pid}/task/{self.strace.pid}/children") as f:
                children = f.read().split()
            return int(children[0]) if children else None
        except OSError:
            return None

    def ended(self, within):
        try:
            self.strace.wait(within)
            return True
        except subprocess.TimeoutExpired:
            return False

    def stop(self, kill=False):
        """Ends what was started, by its PIDs: the server, then strace."""
        pid = self.program_pid()
        if pid:
            try:
                os.kill(pid, signal.SIGKILL if kill else signal.SIGTERM)
            except ProcessLookupError:
                pass
        if not self.ended(request_bound):
            pid = self.program_pid()
            if pid:
                os.kill(pid, signal.SIGKILL)
            if not self.ended(2):
                self.strace.kill()
                self.strace.wait()
        self.rest = self.strace.stdout.read()
        self.strace.stdout.close()
        self.out.seek(0)
        self.console = self.first_line + self.rest + self.out.read()
        self.out.close()


def files_of(folder):
    found = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            found[name] = f.read()
    return found


def settings_of(server):
    try:
        with open(server.settings) as f:
            return f.read()
    except FileNotFoundError:
        return None


def clear(folder):
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))


# The clean run: every answer and the calls of every thread, timed.
clean_case = os.path.join(work, "clean")
clean = Server(clean_case, ["-qq", "-ttt", "-yy", "-e", "trace=" + kinds])
if not clean.start():
    print("FAIL: the clean server did not give its address:", clean.first_line)
    sys.exit(1)
windows, answers, clean_files = [], [], {}
for i, name in enumerate(sequence):
    if i == emptied:
        clear(clean.dir)
    sent = time.time()
    answer = clean.ask(name)
    windows.append(sent)
    answers.append(answer)
    if i in targets:
        clean_files[i] = files_of(clean.dir)
    if not isinstance(answer, tuple) or answer[0] != 200:
        print(f"FAIL: the clean run's request {i} ({name}) was answered {answer!r}")
        clean.stop(kill=True)
        sys.exit(1)
finished = time.time()
clean.stop()
clean_settings = settings_of(clean)

# Each call: thread, kind, its number in that thread, the request it falls in.
calls = []
count = {}
with open(os.path.join(clean_case, "trace"), errors="replace") as f:
    for line in f:
        m = re.match(r"(\d+) +(\d+\.\d+) ([a-z0-9_]+)\((.*)", line)
        if not m or m.group(3) not in errors:
            continue
        thread, at, kind = int(m.group(1)), float(m.group(2)), m.group(3)
        if at > finished:
            break
        count[thread, kind] = count.get((thread, kind), 0) + 1
        request = max((i for i, sent in enumerate(windows) if sent <= at), default=-1)
        calls.append((thread, kind, count[thread, kind], request, line.strip()))
# The answering thread: the one with the most calls in the answers.
by_thread = {}
for thread, _, _, request, _ in calls:
    if request >= 0:
        by_thread[thread] = by_thread.get(thread, 0) + 1
answering = max(by_thread, key=by_thread.get)
reached = {}  # each kind's highest number in the other threads
for thread, kind, n, _, _ in calls:
    if thread != answering:
        reached[kind] = max(reached.get(kind, 0), n)

# Known faults of the program, each case still run and shown: a failed look
# at the saved printers' file (its path's stat) is taken for no file, so the
# sheet is made and printed without the default printer's correction.
known_faults = []


def known_fault(target, call):
    return next((why for why, requests_of, pattern in known_faults
                 if sequence[target] in requests_of and pattern.search(call)), None)


cases = []
for target in targets:
    for kind in errors:
        line_of = {n: line for thread, k, n, request, line in calls
                   if thread == answering and k == kind and request == target and n > reached.get(kind, 0)}
        numbers = sorted(line_of)
        if len(numbers) > most_per_kind:
            numbers = [numbers[i * (len(numbers) - 1) // (most_per_kind - 1)] for i in range(most_per_kind)]
        for n in sorted(set(numbers)):
            for error in errors[kind].split():
                cases.append((target, kind, n, error, known_fault(target, line_of[n])))
if show:
    print("the answering thread:", answering, "; the other threads' highest numbers:", reached)
    for thread, kind, n, request, line in calls:
        if thread == answering and request >= warm_up_prints - 1:
            print(f"call of request {request}: {kind} #{n}: {line[:150]}")
if not cases:
    print("FAIL: no call of the answers can be failed apart from the other threads'")
    sys.exit(1)


def judge_answer(i, answer):
    """Why request I's answer is wrong, or ""."""
    if answer == "hung":
        return f"request {i} ({sequence[i]}) had no answer within {request_bound} s"
    status, body = answer
    if status == 200:
        if sequence[i] in ("print", "correction"):
            try:
                json.loads(body)
                return ""
            except ValueError:
                return f"request {i} ({sequence[i]}) answered 200 with no JSON"
        return "" if body == answers[i][1] else f"request {i} ({sequence[i]}) answered 200 unlike the clean run"
    if not 400 <= status <= 599:
        return f"request {i} ({sequence[i]}) answered {status}"
    if body:
        try:
            json.loads(body)
        except ValueError:
            return f"request {i} ({sequence[i]}) answered {status} with a body that is no JSON"
    return ""


def one_case(target, kind, n, error, known):
    name = f"{sequence[target]} {kind} #{n} {error}"
    case = os.path.join(work, f"case-{target}-{kind}-{n}-{error}")
    server = Server(case, ["--quiet=all", "-e", "trace=" + kind, "-e", f"inject={kind}:error={error}:when={n}"])
    why = []
    gone = False  # the server ended before the run's end
    told = ""  # the failed request's answer, for the log
    if not server.start():
        why.append(f"no address: {server.first_line!r}")
        gone = True
    else:
        for i in range(target + 2):
            if i == emptied:
                clear(server.dir)
            answer = server.ask(sequence[i])
            if answer is None:
                # No answer: the server must have ended, with its report.
                gone = True
                if not server.ended(request_bound):
                    why.append(f"request {i} ({sequence[i]}) had no answer, the server still running")
                break
            if i == target and answer != "hung":
                told = f"{answer[0]} {answer[1][:160]!r}" if sequence[i] != "sheet" or answer[0] != 200 else "200 the PDF"
            wrong = judge_answer(i, answer)
            if wrong:
                why.append(wrong)
                if answer == "hung":
                    break
            if i == target:
                for file, content in files_of(server.dir).items():
                    if content != clean_files[target].get(file):
                        why.append(f"{file} is left, not the clean run's")
            if i == target + 1 and answer != answers[i]:
                why.append(f"the request after it ({sequence[i]}) was not answered as in the clean run")
    hung = any("within" in w or "still running" in w for w in why)
    server.stop(kill=hung)
    if settings_of(server) not in (printers, clean_settings):
        why.append("printers.conf is neither the one it was nor the clean run's")
    status = server.strace.returncode
    with open(os.path.join(case, "trace"), errors="replace") as f:
        injected = "INJECTED" in f.read()
    if gone and not hung:
        reports = len(report_line.findall(server.console))
        if status != 1 or reports != 1:
            why.append(f"the server ended with status {status} and {reports} error reports")
    if not injected and not why:
        shutil.rmtree(case)
        return f"unreached {name}"
    if why:
        if known:
            shutil.rmtree(case)
            return f"known {name}: {'; '.join(why)}"
        return f"FAIL {name}: {'; '.join(why)} (kept in {case})"
    shutil.rmtree(case)
    return f"ok {name}: {'ended with status 1' if gone else 'answered ' + told}"


start = time.time()
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    results = list(pool.map(lambda c: one_case(*c), cases))
elapsed = time.time() - start
for line in results:
    if line.startswith(("FAIL", "known")) or show:
        print(line)
runs = sum(1 for r in results if not r.startswith("unreached"))
unreached = len(results) - runs
failures = sum(1 for r in results if r.startswith("FAIL"))
for why, _, _ in known_faults:
    shown = sum(1 for c, r in zip(cases, results) if c[4] == why and r.startswith("known"))
    passing = sum(1 for c, r in zip(cases, results) if c[4] == why and r.startswith("ok"))
    print(f"known fault, {shown} cases: {why}" + (f" ({passing} of its cases pass now)" if passing else ""))
kinds_failed = sorted({c[1] for c, r in zip(cases, results) if not r.startswith("unreached")})
ended = sum(1 for r in results if r.endswith("ended with status 1"))
print(f"{len(cases)} cases: {runs} runs ({unreached} not reached, {ended} ended the server), "
      f"kinds {' '.join(kinds_failed)}, in {elapsed:.0f}s on {jobs} jobs")
passed = failed = 0
for check_name, ok in [("every failed call of an answer is answered or ends the server cleanly", failures == 0),
                       ("the sweep reached its calls", runs > 0 and unreached * 10 < len(cases))]:
    print(("ok: " if ok else "FAIL: ") + check_name)
    passed, failed = passed + ok, failed + (not ok)
if failures:
    print("cases kept in", work)
else:
    shutil.rmtree(work)
print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
