#!/usr/bin/env python3
"""The page's server under many clients at once, on loopback only, bounded in time.

Starts `tuckly-sim serve --port 0` on a fresh disk, then:
  1. opens 64 event streams at once (as 64 tabs of the page would) and counts how many are
     served (their first state arrives) and how many are refused, with the time to the first
     state;
  2. with the streams it was given still open, sends 200 `state` commands at once, each on a
     connection of its own, and gives the answers' times (median, 95th percentile, slowest)
     and the failures.
Every socket has a deadline, so the whole run ends within about a minute whatever the server
does. Usage: bench/serve_load.py [path/to/tuckly-sim]   (default build/release/tuckly-sim)
"""

import json
import os
import re
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

STREAMS = 64
CLIENTS = 200
DEADLINE = 20.0  # seconds any one socket may wait


def start_server(program, root):
    server = subprocess.Popen([program, "serve", "--port", "0", "--root", root],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    started = time.monotonic()
    while time.monotonic() - started < DEADLINE:
        line = server.stdout.readline()
        found = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if found:
            return server, int(found.group(1))
        if not line and server.poll() is not None:
            break
    server.kill()
    raise SystemExit("tuckly-sim serve did not start")


def request(port, method, path, body=b""):
    head = (f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
            "Sec-Fetch-Site: same-origin\r\nConnection: close\r\n")
    if body:
        head += f"Content-Type: application/json\r\nContent-Length: {len(body)}\r\n"
    return (head + "\r\n").encode() + body


def open_stream(port, results, index, opened):
    """Reads one event stream until its first state (or a refusal); keeps it open after."""
    began = time.monotonic()
    try:
        sock = socket.create_connection(("127.0.0.1", port), timeout=DEADLINE)
        sock.sendall(request(port, "GET", "/events"))
        received = b""
        while b"event: state" not in received:
            chunk = sock.recv(65536)
            if not chunk:
                break
            received += chunk
            if received.startswith(b"HTTP/1.1 503"):
                break
        status = received[9:12].decode(errors="replace") if received else "none"
        served = b"event: state" in received
        results[index] = ("served" if served else f"refused {status}", time.monotonic() - began)
        if served:
            opened.append(sock)
        else:
            sock.close()
    except OSError as error:
        results[index] = (f"error {error.__class__.__name__}", time.monotonic() - began)


def send_command(port, results, index, start):
    start.wait()
    began = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=DEADLINE) as sock:
            sock.sendall(request(port, "POST", "/command", b'{"cmd":"state"}'))
            received = b""
            while True:
                chunk = sock.recv(65536)
                if not chunk:
                    break
                received += chunk
        ok = received.startswith(b"HTTP/1.1 200") and b'"ok":true' in received
        results[index] = ("ok" if ok else f"status {received[9:12].decode(errors='replace')}",
                          time.monotonic() - began)
    except OSError as error:
        results[index] = (f"error {error.__class__.__name__}", time.monotonic() - began)


def summary(times):
    if not times:
        return "none"
    ordered = sorted(times)
    p95 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.95))]
    return (f"median {statistics.median(ordered) * 1000:.1f} ms, 95th {p95 * 1000:.1f} ms, "
            f"slowest {ordered[-1] * 1000:.1f} ms")


def split(results, wanted):
    """The times of the results that came out as wanted, and a count of each other outcome."""
    times = [t for outcome, t in results if outcome == wanted]
    others = {}
    for outcome, _ in results:
        if outcome != wanted:
            others[outcome] = others.get(outcome, 0) + 1
    return times, others


def run_threads(threads):
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(DEADLINE + 5)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/release/tuckly-sim"
    with tempfile.TemporaryDirectory(prefix="tuckly-load-") as scratch:
        server, port = start_server(program, os.path.join(scratch, "disk"))
        opened = []
        try:
            streams = [None] * STREAMS
            run_threads([threading.Thread(target=open_stream, args=(port, streams, i, opened))
                         for i in range(STREAMS)])
            served, others = split(streams, "served")
            print(f"{STREAMS} event streams at once: {len(served)} served "
                  f"(first state: {summary(served)}), others: {json.dumps(others)}")

            answers = [None] * CLIENTS
            start = threading.Event()
            threads = [threading.Thread(target=send_command, args=(port, answers, i, start))
                       for i in range(CLIENTS)]
            for thread in threads:
                thread.start()
            began = time.monotonic()
            start.set()
            for thread in threads:
                thread.join(DEADLINE + 5)
            wall = time.monotonic() - began
            good, failures = split(answers, "ok")
            print(f"{CLIENTS} state commands at once, {len(opened)} streams open: {len(good)} "
                  f"answered ({summary(good)}; all in {wall * 1000:.0f} ms), failures: "
                  f"{json.dumps(failures)}")
        finally:
            for sock in opened:
                sock.close()
            server.send_signal(signal.SIGINT)
            try:
                server.wait(DEADLINE)
            except subprocess.TimeoutExpired:
                server.kill()


if __name__ == "__main__":
    main()
