#!/usr/bin/env python3
"""A print service that takes the connection and never answers.

A listener on a free loopback port stands in for CUPS: it accepts every
connection, reads what comes and says nothing. Pointed at it with
CUPS_SERVER, `--print` gives up at the bound the README gives (10 s for a
small PDF) with its own line and status 69, the PDF kept; SIGTERM or SIGINT
while it waits ends the run within half a second, as a stop ends any run.
  silent_print_server.py PROGRAM
"""
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

program = sys.argv[1]
passed = failed = 0


def check(name, condition, detail=""):
    global passed, failed
    if condition:
        print("ok:", name)
        passed += 1
    else:
        print("FAIL:", name, detail)
        failed += 1


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(("127.0.0.1", 0))
listener.listen(16)
port = listener.getsockname()[1]
accepted = threading.Semaphore(0)
held = []  # every connection stays open, unanswered


def drain(connection):
    try:
        while connection.recv(65536):
            pass
    except OSError:
        pass


def serve():
    while True:
        try:
            connection, _ = listener.accept()
        except OSError:
            return
        held.append(connection)
        threading.Thread(target=drain, args=(connection,), daemon=True).start()
        accepted.release()


threading.Thread(target=serve, daemon=True).start()

work = tempfile.mkdtemp()
os.chmod(work, 0o755)
for folder in ("home", "tmp"):
    os.mkdir(os.path.join(work, folder))
with open(os.path.join(work, "l.txt"), "w") as f:
    f.write("9780306406157\n979-10-90636-07-1\n")
env = dict(os.environ, LC_ALL="C", CUPS_SERVER=f"127.0.0.1:{port}", HOME=os.path.join(work, "home"),
           TMPDIR=os.path.join(work, "tmp"), XDG_CONFIG_HOME=os.path.join(work, "home", "config"))
for name in ("PRINTER", "LPDEST"):
    env.pop(name, None)
command = [program, "--sheet", "a4-3x7", "--print=oficina", "l.txt"]


def start():
    return subprocess.Popen(command, cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            stdin=subprocess.DEVNULL, start_new_session=True)


# The bound: the wait ends after 10 s, not before, told as the service's
# silence (never as the printer's absence).
began = time.monotonic()
run = start()
output, _ = run.communicate(timeout=60)
took = time.monotonic() - began
text = " ".join(output.decode().split("\n")).strip()
expected = ("Hoja: l-etiquetas.pdf (2 etiquetas, 1 página) labelgen: no responde el servicio de impresión en "
            "127.0.0.1 tras 10 s de espera; el PDF queda en l-etiquetas.pdf")
check("a silent service: status 69 after the 10 s bound, its line, the sheet kept",
      run.returncode == 69 and 10 <= took < 14 and text == expected
      and os.path.getsize(os.path.join(work, "l-etiquetas.pdf")) > 0,
      f"status {run.returncode}, {took:.1f} s, {text!r}")

# A stop while it waits ends the run at once, as the signal's own end.
for stop in (signal.SIGTERM, signal.SIGINT):
    while accepted.acquire(blocking=False):
        pass  # the earlier runs' connections
    run = start()
    got = accepted.acquire(timeout=10)
    time.sleep(0.5)  # well into the wait for an answer
    still = run.poll() is None
    sent = time.monotonic()
    run.send_signal(stop)
    try:
        run.wait(timeout=5)
    except subprocess.TimeoutExpired:
        run.kill()
        run.wait()
    ended = time.monotonic() - sent
    check(f"{stop.name} while the service is silent ends the run within half a second",
          got and still and ended < 0.5 and run.returncode == -stop,
          f"connected {got}, waiting {still}, {ended:.2f} s, status {run.returncode}")

listener.close()
for connection in held:
    connection.close()
subprocess.run(["rm", "-rf", work])
print(f"{passed} passed, {failed} failed")
sys.exit(0 if failed == 0 else 1)
