#!/usr/bin/env python3
"""A MySQL-protocol proxy on loopback that a test arms to break one link at
the worst moment for a write: right after the server has run a COMMIT (or a
given change that commits by itself) and before its answer reaches the
client. The server holds the change; the client only sees its link close.

    commit_cutter.py LISTEN_PORT TARGET_PORT

Commands, one a line on standard input (fields separated by tabs):

    arm PREFIX SKIP PID THEN
                          the next statement text sent by any client that
                          holds a statement starting with PREFIX (letters of
                          either case; "commit" for a commit, which may come
                          anywhere in a statement batch), after SKIP such texts
                          have passed: it is forwarded, the server's whole
                          answer is read and dropped, then both sides of that
                          link are closed. With a PID other than 0 that
                          process is killed (SIGKILL) before the link closes,
                          as a server dying right after its commit would.
                          THEN "gone": the proxy then closes every link and
                          listens no more, as a network down for good;
                          "stay": it goes on serving.
    disarm                forget the armed cut

It prints "ready" once it listens and "cut" after each cut. Only 127.0.0.1
is listened on and connected to; it ends on SIGTERM, SIGINT or the end of its
standard input.
"""

import asyncio
import os
import signal
import sys

HOST = "127.0.0.1"
COM_QUERY = 0x03
CLIENT_SSL = 0x800
CLIENT_DEPRECATE_EOF = 1 << 24
SERVER_MORE_RESULTS_EXISTS = 0x0008
ANSWER_WAIT = 30.0   # seconds a cut waits for the server's answer at most


class Armed:
    """The one cut a test asked for."""

    def __init__(self):
        self.prefix = None
        self.skip = 0
        self.pid = 0
        self.gone = False

    def set(self, prefix, skip, pid, gone):
        self.prefix, self.skip, self.pid, self.gone = prefix.lower(), skip, pid, gone

    def clear(self):
        self.prefix = None

    def take(self, statements):
        """True when this statement text is the one to cut (and disarms)."""
        if self.prefix is None or not any(s.startswith(self.prefix) for s in statements):
            return False
        if self.skip > 0:
            self.skip -= 1
            return False
        self.prefix = None
        return True


ARMED = Armed()
LINKS = set()
SERVERS = []


def split_statements(text):
    """The statements of a text sent at once, each lower-cased without its
    leading blanks and comments; ';' inside quotes and comments is passed over."""
    out, start, i, n = [], 0, 0, len(text)
    while i < n:
        c = text[i]
        if c in "'\"`":
            i += 1
            while i < n and text[i] != c:
                i += 2 if text[i] == "\\" and c != "`" else 1
            i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c == "#" or text.startswith("-- ", i):
            end = text.find("\n", i)
            i = n if end < 0 else end + 1
        elif c == ";":
            out.append(text[start:i])
            start = i = i + 1
        else:
            i += 1
    out.append(text[start:])
    return [strip_head(s) for s in out if s.strip()]


def strip_head(statement):
    s = statement.lstrip()
    while s.startswith("/*") or s.startswith("#") or s.startswith("-- "):
        end = s.find("*/") + 2 if s.startswith("/*") else s.find("\n") + 1
        s = s[end:].lstrip() if end > 0 else ""
    return " ".join(s.split()).lower()


def lenenc(data, at):
    """A length-encoded integer of the protocol: (value, next position)."""
    first = data[at]
    if first < 0xFB:
        return first, at + 1
    size = {0xFC: 2, 0xFD: 3, 0xFE: 8}.get(first, 0)
    return int.from_bytes(data[at + 1:at + 1 + size], "little"), at + 1 + size


def ok_status(payload):
    """The status flags of an OK packet (header byte 0x00 or 0xFE)."""
    _, at = lenenc(payload, 1)
    _, at = lenenc(payload, at)
    return int.from_bytes(payload[at:at + 2], "little")


class Answer:
    """Follows the packets of the server's answer to one statement text (its
    results one after another) until its last one."""

    def __init__(self, deprecate_eof):
        self.deprecate_eof = deprecate_eof
        self.state, self.columns = "start", 0

    def feed(self, payload):
        """Takes one packet; True once the answer is complete."""
        first = payload[0] if payload else 0
        if self.state == "start":
            if first == 0x00:
                return not ok_status(payload) & SERVER_MORE_RESULTS_EXISTS
            if first in (0xFF, 0xFB):
                return True
            self.columns, _ = lenenc(payload, 0)
            self.state = "columns"
            return False
        if self.state == "columns":
            self.columns -= 1
            if self.columns == 0:
                self.state = "rows" if self.deprecate_eof else "column end"
            return False
        if self.state == "column end":
            self.state = "rows"
            return False
        if first == 0xFF:
            return True
        if first == 0xFE and (len(payload) < 9 or (self.deprecate_eof and len(payload) < 0xFFFFFF)):
            status = ok_status(payload) if self.deprecate_eof else int.from_bytes(payload[3:5], "little")
            if status & SERVER_MORE_RESULTS_EXISTS:
                self.state = "start"
                return False
            return True
        return False


def packets(buffer):
    """Splits off the complete packets at the front of the buffer: a list of
    (whole packet bytes, sequence number, payload)."""
    out = []
    while len(buffer) >= 4:
        length = int.from_bytes(buffer[:3], "little")
        if len(buffer) < 4 + length:
            break
        out.append((bytes(buffer[:4 + length]), buffer[3], bytes(buffer[4:4 + length])))
        del buffer[:4 + length]
    return out


class Link:
    def __init__(self, client_writer, server_writer):
        self.client_writer, self.server_writer = client_writer, server_writer
        self.handshake_seen = False
        self.opaque = False          # encrypted: passed on unread
        self.deprecate_eof = False
        self.cut = None              # Answer being dropped, with the kill pid
        self.cut_done = asyncio.Event()

    def close(self):
        for w in (self.client_writer, self.server_writer):
            try:
                w.close()
            except (OSError, RuntimeError):
                pass


async def from_client(link, reader):
    buffer = bytearray()
    while True:
        data = await reader.read(65536)
        if not data:
            break
        if link.opaque:
            link.server_writer.write(data)
            await link.server_writer.drain()
            continue
        buffer += data
        for whole, seq, payload in packets(buffer):
            if not link.handshake_seen:
                link.handshake_seen = True
                caps = int.from_bytes(payload[:4], "little")
                link.deprecate_eof = bool(caps & CLIENT_DEPRECATE_EOF)
                link.opaque = bool(caps & CLIENT_SSL)
            elif seq == 0 and payload[:1] == bytes([COM_QUERY]) and link.cut is None:
                text = payload[1:].decode("gbk", errors="replace")
                if ARMED.take(split_statements(text)):
                    link.cut = (Answer(link.deprecate_eof), ARMED.pid, ARMED.gone)
            link.server_writer.write(whole)
            await link.server_writer.drain()
            if link.cut is not None:
                # Nothing more of this client reaches the server.
                try:
                    await asyncio.wait_for(link.cut_done.wait(), ANSWER_WAIT)
                except asyncio.TimeoutError:
                    pass
                finish_cut(link)
                return
        if link.opaque and buffer:
            link.server_writer.write(bytes(buffer))
            buffer.clear()
    link.close()


def finish_cut(link):
    _, pid, gone = link.cut
    if pid:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    link.close()
    if gone:
        for server in SERVERS:
            server.close()
        for other in LINKS:
            other.close()
    print("cut", flush=True)


async def from_server(link, reader):
    buffer = bytearray()
    while True:
        data = await reader.read(65536)
        if not data:
            break
        if link.cut is None:
            link.client_writer.write(data)
            await link.client_writer.drain()
            continue
        # The answer of the cut statement is read to its end, never passed on.
        buffer += data
        answer = link.cut[0]
        for _, _, payload in packets(buffer):
            if answer.feed(payload):
                link.cut_done.set()
                return
    link.cut_done.set()
    if link.cut is None:
        link.close()


async def main():
    listen_port, target_port = int(sys.argv[1]), int(sys.argv[2])

    async def handle(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection(HOST, target_port)
        except OSError:
            client_writer.close()
            return
        link = Link(client_writer, server_writer)
        LINKS.add(link)
        await asyncio.gather(from_client(link, client_reader), from_server(link, server_reader),
                             return_exceptions=True)
        link.close()
        LINKS.discard(link)

    server = await asyncio.start_server(handle, HOST, listen_port)
    SERVERS.append(server)
    loop = asyncio.get_running_loop()
    stop = asyncio.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)

    async def commands():
        reader = asyncio.StreamReader()
        await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
        while True:
            line = await reader.readline()
            if not line:
                break
            fields = line.decode("utf-8").rstrip("\n").split("\t")
            if fields[0] == "arm" and len(fields) == 5:
                ARMED.set(" ".join(fields[1].split()), int(fields[2]), int(fields[3]), fields[4] == "gone")
            elif fields[0] == "disarm":
                ARMED.clear()
        stop.set()

    print("ready", flush=True)
    command_task = asyncio.create_task(commands())
    await stop.wait()
    command_task.cancel()
    server.close()
    await server.wait_closed()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    asyncio.run(main())
