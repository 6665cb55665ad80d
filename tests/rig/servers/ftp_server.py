"""ftp_server.py <command log> <root folder> <user> <password>

Prints its port, then takes a fault's name from each line of its standard input, or "listing" and a JSON list of the
lines that LIST is to send in place of the folder's own (an empty list sends the folder's again).
"""
import json
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

log, root, user, password = sys.argv[1:]
fault = "none"
listing = []
REFUSED = {"refuse-passive": ("PASV", "EPSV"), "refuse-active": ("PORT", "EPRT"), "refuse-store": ("STOR",)}
FILE_COMMANDS = ("STOR", "RETR")


class Data(DTPHandler):
    def handle_close(self):
        # The data came, and found no room: the reply says so, and nothing of the file is kept.
        if fault == "storage-full" and self.receive and not self._closed:
            self._resp = ("552 Requested file action aborted. Exceeded storage allocation.", lambda *_: None)
            name = self.file_obj.name
            self.close()
            os.remove(name)
            return
        super().handle_close()

    def recv(self, size):
        chunk = super().recv(size)
        if fault == "die-in-transfer":
            os._exit(1)
        return chunk

    def send(self, data):
        if fault == "die-in-transfer" and self.file_obj:
            super().send(data[: len(data) // 2])
            os._exit(1)
        return super().send(data)


class Handler(FTPHandler):
    authorizer = DummyAuthorizer()
    dtp_handler = Data
    auth_failed_timeout = 0.001
    use_sendfile = False
    use_gmt_times = False

    def handle(self):
        if fault != "silent":
            super().handle()

    def ftp_LIST(self, path):
        if not listing:
            return super().ftp_LIST(path)
        self.push_dtp_data("".join(line + "\r\n" for line in listing).encode("utf-8"), cmd="LIST")
        return path

    def pre_process_command(self, line, command, argument):
        with open(log, "a", encoding="utf-8") as file:
            print(line, file=file)
        if command in REFUSED.get(fault, ()):
            self.respond("550 Not allowed.")
        elif fault != "silent" and not (fault == "stall" and command in FILE_COMMANDS):
            super().pre_process_command(line, command, argument)


Handler.authorizer.add_user(user, password, root, perm="elradfmw")
server = FTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()
print(server.address[1], flush=True)
for request in sys.stdin:
    order, _, argument = request.strip().partition(" ")
    if order == "listing":
        listing = json.loads(argument)
    else:
        fault = order
    print("ok", flush=True)
