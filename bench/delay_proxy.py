#!/usr/bin/env python3
"""A TCP proxy on loopback that holds every chunk of data for a fixed delay in
each direction, so a local database server looks like one at the far end of a
real link (10 ms each way = a 20 ms round trip).

    delay_proxy.py LISTEN_PORT TARGET_PORT DELAY_MS[,DELAY_MS...]

With several delays, the i-th (from 0) is served on LISTEN_PORT + i
("10,25" gives round trips of 20 ms on LISTEN_PORT and 50 ms on the next).
Only 127.0.0.1 is listened on and connected to. The order of the bytes is
kept; data is read only while less than a bounded amount waits in a
direction, and at most MAX_CONNECTIONS links are open at once. Prints
"ready" on its own line once it listens; ends on SIGTERM or SIGINT.

SIGUSR1 silences every link open at that moment, as a router that has
forgotten an idle link does: its bytes are read and dropped in both
directions and neither end is closed, so neither end learns of it. Links
made later are served as usual. Prints "silenced" once done.
"""

import asyncio
import signal
import sys

HOST = "127.0.0.1"
MAX_CONNECTIONS = 64
MAX_WAITING = 8 * 1024 * 1024   # bytes held back per direction
CHUNK = 256 * 1024


class Links:
    """Serial numbers of the links, and up to which one they are silenced."""

    def __init__(self):
        self.opened = 0
        self.silenced = 0

    def new(self):
        self.opened += 1
        return self.opened

    def silence_open_ones(self):
        self.silenced = self.opened
        print("silenced", flush=True)

    def silent(self, serial):
        return serial <= self.silenced


async def pump(reader, writer, delay, slots, links, serial):
    """Copies reader to writer, each chunk sent `delay` seconds after it came;
    drops what comes once the link is silenced."""
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def sender():
        while True:
            due, data = await queue.get()
            if data is None:
                break
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            writer.write(data)
            await writer.drain()
            slots.release_bytes(len(data))
        try:
            writer.write_eof()
        except (OSError, RuntimeError):
            pass

    task = asyncio.create_task(sender())
    try:
        while True:
            await slots.wait_for_room()
            data = await reader.read(CHUNK)
            if not data:
                break
            if links.silent(serial):
                continue
            slots.hold_bytes(len(data))
            queue.put_nowait((loop.time() + delay, data))
    except (ConnectionError, OSError):
        pass
    queue.put_nowait((0, None))
    try:
        await task
    except (ConnectionError, OSError):
        pass


class Budget:
    """Bytes held back in one direction; reading pauses while it is full."""

    def __init__(self):
        self.held = 0
        self.room = asyncio.Event()
        self.room.set()

    def hold_bytes(self, n):
        self.held += n
        if self.held >= MAX_WAITING:
            self.room.clear()

    def release_bytes(self, n):
        self.held -= n
        if self.held < MAX_WAITING:
            self.room.set()

    async def wait_for_room(self):
        await self.room.wait()


async def main():
    listen_port, target_port = int(sys.argv[1]), int(sys.argv[2])
    delays = [float(d) / 1000.0 for d in sys.argv[3].split(",") if d.strip()]
    open_links = asyncio.Semaphore(MAX_CONNECTIONS)
    links = Links()

    def handler(delay):
        async def handle(client_reader, client_writer):
            async with open_links:
                serial = links.new()
                try:
                    server_reader, server_writer = await asyncio.open_connection(HOST, target_port)
                except OSError:
                    client_writer.close()
                    return
                await asyncio.gather(
                    pump(client_reader, server_writer, delay, Budget(), links, serial),
                    pump(server_reader, client_writer, delay, Budget(), links, serial))
                for w in (client_writer, server_writer):
                    w.close()
        return handle

    servers = [await asyncio.start_server(handler(delay), HOST, listen_port + i)
               for i, delay in enumerate(delays)]
    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    loop.add_signal_handler(signal.SIGUSR1, links.silence_open_ones)
    print("ready", flush=True)
    await stop.wait()
    for server in servers:
        server.close()
        await server.wait_closed()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    asyncio.run(main())
