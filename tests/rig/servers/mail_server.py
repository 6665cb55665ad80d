"""mail_server.py <mailbox file> [<user> <password>]

Prints its port, then takes an order from each line of its standard input: a fault's name, which strikes every
connection from then on; "once" and a fault's name, which strikes the next connection only; or "refuse-address" and an
address, which is refused as a recipient whatever the fault (with no address none is). Each accepted message becomes
one line of JSON in the mailbox file, decoded by Python's own mail parser.
"""
import asyncio
import email
import email.header
import email.policy
import email.utils
import json
import sys

from aiosmtpd.smtp import SMTP, AuthResult

mailbox, account = sys.argv[1], sys.argv[2:]
fault = "none"
# The fault of the next connection alone, when there is one.
next_fault = None
refused_address = None


def decoded(text):
    return str(email.header.make_header(email.header.decode_header(text)))


class Handler:
    def __init__(self, own_fault):
        self.own_fault = own_fault

    @property
    def fault(self):
        return self.own_fault or fault

    async def handle_RCPT(self, server, session, envelope, address, options):
        if self.fault == "refuse-recipient" or address.casefold() == refused_address:
            return "550 No such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.fault == "refuse-data":
            return "554 Message refused"
        if self.fault == "hang-up":
            server.transport.abort()
        if self.fault in ("hang-up", "stall"):
            await asyncio.Event().wait()
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        name, _ = email.utils.parseaddr(dict(message.raw_items())["From"].replace("\r\n", ""))
        record = {
            "from": envelope.mail_from,
            "to": envelope.rcpt_tos,
            "name": decoded(name),
            "subject": str(message["Subject"]),
            "body": message.get_content().replace("\r\n", "\n"),
            "raw": envelope.content.decode("latin-1"),
        }
        with open(mailbox, "a", encoding="ascii") as file:
            print(json.dumps(record), file=file)
        return "250 Accepted"

    async def handle_QUIT(self, server, session, envelope):
        if self.fault == "stall-at-quit":
            await asyncio.Event().wait()
        return "221 Bye"


def authenticate(server, session, envelope, mechanism, data):
    given = [data.login.decode(), data.password.decode()]
    return AuthResult(success=mechanism == "LOGIN" and given == account, handled=False)


def new_connection():
    global next_fault
    own_fault, next_fault = next_fault, None
    if (own_fault or fault) == "silent":
        return asyncio.Protocol()
    return SMTP(Handler(own_fault), hostname="localhost", authenticator=authenticate, auth_required=bool(account),
                auth_require_tls=False)


async def main():
    global fault, next_fault, refused_address
    loop = asyncio.get_running_loop()
    server = await loop.create_server(new_connection, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    while line := await loop.run_in_executor(None, sys.stdin.readline):
        order, _, argument = line.strip().partition(" ")
        if order == "once":
            next_fault = argument
        elif order == "refuse-address":
            refused_address = argument.casefold() or None
        else:
            fault = order
        print("ok", flush=True)


asyncio.run(main())
