#!/usr/bin/env python3
"""The reference score server: the tournament protocol as the game's client speaks it, over HTTPS.

It keeps the tournament table, the run reports and a record of every request in one SQLite file, and
serves on a loopback address only. Python's standard library and the openssl tool are all it needs.

    score_server.py make-certs DIR
        Writes a test authority and certificates for 127.0.0.1 into DIR: ca.pem (trust this one),
        server.pem/server.key (signed by it), wronghost.pem/.key (signed by it, for another host name),
        other-ca.pem (an authority that signed nothing the server shows).

    score_server.py serve --cert DIR/server.pem --key DIR/server.key --db FILE [--port 0] [--port-file F]
                          [--password P] [--version N] [--page-size N] [--demo] [--fault MODE]
        Serves https://127.0.0.1:PORT/test/ and /test/security.php until it is stopped (SIGTERM or ^C).
        Port 0 picks a free port; the port is printed and, with --port-file, written to that file.
        --demo fills an empty table with a few rows. --fault makes every answer misbehave, for tests:
        not-json, short, huge-numbers, deep, status-500, stall, close, oversize.

The password defaults to $BRAZIER_SCORE_PASSWORD, else the game's default.
"""

import argparse
import json
import os
import signal
import sqlite3
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DEFAULT_PASSWORD = "ravenkitz3"
FAULTS = ("not-json", "short", "huge-numbers", "deep", "status-500", "stall", "close", "oversize")

SCHEMA = """
CREATE TABLE IF NOT EXISTS rows (
    original_id INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id TEXT NOT NULL UNIQUE,
    score INTEGER NOT NULL,
    email TEXT,
    nickname TEXT
);
CREATE TABLE IF NOT EXISTS reports (
    n INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id TEXT NOT NULL,
    note_date TEXT, game_time TEXT, levels_count TEXT, ads_count TEXT, is_internet_enabled TEXT
);
-- Every request as it arrived: the field names in order and their decoded values. The password's value
-- is never kept, only whether it matched.
CREATE TABLE IF NOT EXISTS requests (
    n INTEGER PRIMARY KEY AUTOINCREMENT,
    path TEXT NOT NULL,
    content_type TEXT,
    fields TEXT NOT NULL,
    password_ok INTEGER NOT NULL
);
"""

DEMO_ROWS = [
    ("demo-01", 41, "ash@example.org", "Ashen Warden"),
    ("demo-02", 37, "bram@example.org", "Bram"),
    ("demo-03", 33, None, "Кирилл"),
    ("demo-04", 29, "lin@example.org", "林小雨"),
    ("demo-05", 26, None, "Cinder"),
    ("demo-06", 22, None, "<b>Markup</b> Mara"),
    ("demo-07", 19, None, "Oswin"),
    ("demo-08", 15, None, "Pell"),
    ("demo-09", 12, None, "Quill"),
    ("demo-10", 9, None, "Rook"),
    ("demo-11", 7, None, "Sable"),
    ("demo-12", 4, None, "Tamsin"),
    ("demo-13", 2, None, "Ulric"),
]


# ---- certificates

def run_openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certs(folder):
    os.makedirs(folder, exist_ok=True)
    p = lambda name: os.path.join(folder, name)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    for ca in ("ca", "other-ca"):
        run_openssl("req", "-x509", *ec, "-keyout", p(ca + ".key"), "-out", p(ca + ".pem"), "-days", "30",
                    "-subj", "/CN=Brazier test authority " + ca)
    for name, alt in (("server", "IP:127.0.0.1,DNS:localhost"), ("wronghost", "DNS:scores.elsewhere.invalid")):
        ext = p(name + ".ext")
        with open(ext, "w") as f:
            f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" % alt)
        run_openssl("req", *ec, "-keyout", p(name + ".key"), "-out", p(name + ".csr"), "-subj", "/CN=" + name)
        run_openssl("x509", "-req", "-in", p(name + ".csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
                    "-CAcreateserial", "-out", p(name + ".pem"), "-days", "30", "-extfile", ext)
    return 0


# ---- the table

class Store:
    def __init__(self, path, page_size, version):
        self.lock = threading.Lock()
        self.db = sqlite3.connect(path, check_same_thread=False, isolation_level=None)
        self.db.executescript(SCHEMA)
        self.page_size = page_size
        self.version = version

    def fill_demo(self):
        with self.lock:
            if self.db.execute("SELECT COUNT(*) FROM rows").fetchone()[0] == 0:
                self.db.executemany("INSERT INTO rows (player_id, score, email, nickname) VALUES (?, ?, ?, ?)",
                                    DEMO_ROWS)

    def record(self, path, content_type, fields, password_ok):
        kept = [[name, "" if name == "Password" else value] for name, value in fields]
        with self.lock:
            self.db.execute("INSERT INTO requests (path, content_type, fields, password_ok) VALUES (?, ?, ?, ?)",
                            (path, content_type, json.dumps(kept, ensure_ascii=False), int(password_ok)))

    def ranked(self):
        # Higher scores first; equal scores keep the order in which the rows were first written.
        return self.db.execute(
            "SELECT original_id, player_id, score, email, nickname FROM rows ORDER BY score DESC, original_id"
        ).fetchall()

    @staticmethod
    def row_json(row, place=None):
        original_id, player_id, score, email, nickname = row
        # The client takes the id and the score from their JSON text without the quotes, so both go as strings.
        out = {"id": original_id, "playerId": player_id, "score": str(score), "email": email,
               "nickName": nickname if nickname is not None else ""}
        if place is not None:
            out["place"] = str(place)
        return out

    def page(self, player_id, player_page, page):
        with self.lock:
            rows = self.ranked()
        size = self.page_size
        last = max(1, (len(rows) + size - 1) // size)
        mine = next((i for i, r in enumerate(rows) if r[1] == player_id), None)
        holds_player = mine // size + 1 if mine is not None else 1
        number = holds_player if player_page else min(max(1, page), last)
        start = (number - 1) * size
        shown = [self.row_json(r, start + i + 1) for i, r in enumerate(rows[start:start + size])]
        return {"rows": shown, "page": number, "playerPage": holds_player, "lastPage": last}

    def current(self, player_id):
        with self.lock:
            row = self.db.execute("SELECT original_id, player_id, score, email, nickname FROM rows WHERE player_id = ?",
                                  (player_id,)).fetchone()
        return [self.row_json(row)] if row else []

    def set_row(self, player_id, score, email, nickname):
        with self.lock:
            self.db.execute(
                "INSERT INTO rows (player_id, score, email, nickname) VALUES (?, ?, ?, ?) "
                "ON CONFLICT(player_id) DO UPDATE SET score = excluded.score, "
                "email = COALESCE(excluded.email, email), nickname = COALESCE(excluded.nickname, nickname)",
                (player_id, score, email, nickname))

    def delete_row(self, player_id):
        with self.lock:
            return self.db.execute("DELETE FROM rows WHERE player_id = ?", (player_id,)).rowcount

    def report(self, f):
        with self.lock:
            self.db.execute(
                "INSERT INTO reports (player_id, note_date, game_time, levels_count, ads_count, is_internet_enabled) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                (f.get("id", ""), f.get("NoteDate"), f.get("GameTime"), f.get("LevelsCount"), f.get("AdsCount"),
                 f.get("IsInternetEnabled")))


# ---- the protocol

class Handler(BaseHTTPRequestHandler):
    server_version = "BrazierScores/1"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # quiet: tests read what matters from the database
        pass

    def answer(self, status, payload):
        body = payload if isinstance(payload, bytes) else json.dumps(payload, ensure_ascii=False).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.answer(405, {"error": "POST only"})

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(min(length, 1 << 20)).decode("utf-8", "replace")
        try:
            fields = urllib.parse.parse_qsl(raw, keep_blank_values=True, strict_parsing=bool(raw), errors="strict")
        except ValueError:
            self.answer(400, {"error": "not a form"})
            return
        store, options = self.server.store, self.server.options
        values = dict(fields)
        password_ok = values.get("Password") == options.password
        store.record(self.path, self.headers.get("Content-Type"), fields, password_ok)
        if options.fault:
            self.misbehave(options.fault)
            return
        if not password_ok:
            self.answer(403, {"error": "wrong password"})
            return
        if self.path == "/test/security.php" and values.get("Type") == "Set" and values.get("id") is not None:
            store.report(values)
            self.answer(200, {"status": "stored"})
        elif self.path == "/test/":
            self.rating(store, values)
        else:
            self.answer(404, {"error": "unknown request"})

    def rating(self, store, v):
        kind, player = v.get("Type"), v.get("id")
        if kind == "VersionCheck":
            self.answer(200, {"status": "ok", "version": str(store.version)})
        elif kind == "GetRating" and player is not None:
            try:
                page = int(v.get("page", "1"))
            except ValueError:
                page = 1
            p = store.page(player, v.get("playerPage") == "true", page)
            self.answer(200, {"rows": p["rows"], "page": p["page"], "playerPage": p["playerPage"],
                              "lastPage": p["lastPage"]})
        elif kind == "GetCurrent" and player is not None:
            self.answer(200, store.current(player))
        elif kind == "SetRating" and player is not None:
            try:
                score = int(v.get("Score", ""))
            except ValueError:
                self.answer(400, {"error": "score is not a number"})
                return
            store.set_row(player, score, v.get("Email"), v.get("NickName"))
            self.answer(200, {"status": "stored"})
        elif kind == "Delete" and player is not None:
            self.answer(200, {"status": "deleted", "rows": store.delete_row(player)})
        else:
            self.answer(400, {"error": "unknown request type"})

    def misbehave(self, fault):
        if fault == "not-json":
            self.answer(200, b"<html><body>Service unavailable</body></html>")
        elif fault == "short":
            self.answer(200, ["only one member"])
        elif fault == "huge-numbers":
            big = "9" * 40
            self.answer(200, ("[[[%s, \"%s\", \"%s\", null, \"Big\", \"%s\"]], \"%s\", %s, %s]"
                              % (big, big, big, big, big, big, big)).encode())
        elif fault == "deep":
            self.answer(200, b"[" * 100000 + b"]" * 100000)
        elif fault == "status-500":
            self.answer(500, {"error": "internal error"})
        elif fault == "oversize":
            self.answer(200, b"[\"" + b"x" * (3 << 20) + b"\", 1]")
        elif fault == "stall":
            while not self.server.stopping.is_set():
                time.sleep(0.05)
            self.close_connection = True
        elif fault == "close":
            self.close_connection = True
            self.connection.shutdown(2)


class Server(ThreadingHTTPServer):
    daemon_threads = True  # a stalled answer never keeps the server from stopping


def serve(options):
    store = Store(options.db, options.page_size, options.version)
    if options.demo:
        store.fill_demo()
    server = Server(("127.0.0.1", options.port), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.cert, options.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.store, server.options, server.stopping = store, options, threading.Event()
    port = server.server_address[1]

    def stop(*_):
        server.stopping.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    if options.port_file:
        tmp = options.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % port)
        os.replace(tmp, options.port_file)
    print("score server: https://127.0.0.1:%d/test/ (database %s)" % (port, options.db), flush=True)
    server.serve_forever(poll_interval=0.1)
    server.server_close()
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    certs = sub.add_parser("make-certs")
    certs.add_argument("folder")
    s = sub.add_parser("serve")
    s.add_argument("--cert", required=True)
    s.add_argument("--key", required=True)
    s.add_argument("--db", required=True)
    s.add_argument("--port", type=int, default=0)
    s.add_argument("--port-file")
    s.add_argument("--password", default=os.environ.get("BRAZIER_SCORE_PASSWORD", DEFAULT_PASSWORD))
    s.add_argument("--version", type=int, default=1)
    s.add_argument("--page-size", type=int, default=10)
    s.add_argument("--demo", action="store_true")
    s.add_argument("--fault", choices=FAULTS)
    options = parser.parse_args(argv)
    if options.command == "make-certs":
        return make_certs(options.folder)
    return serve(options)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
