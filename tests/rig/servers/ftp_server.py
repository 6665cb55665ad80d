"""ftp_server.py <command log> <root folder> <user> <password>

Prints its port, then takes a fault's name from each line of its standard input.
"""
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

log, root, user, password = sys.argv[1:]
fault = "none"
REFUSED = {"refuse-passive": ("PASV", "EPSV"), "refuse-active": ("PORT", "EPRT"), "refuse-store": ("STOR",)}
FILE_COMMANDS = ("STOR", "RETR")


class Data(DTPHandler):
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
    fault = request.strip()
    print("ok", flush=True)
