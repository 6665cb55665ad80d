"""mail_server.py <mailbox file> [<user> <password>]

Prints its port, then takes a fault's name from each line of its standard input. Each accepted message becomes one
line of JSON in the mailbox file, decoded by Python's own mail parser.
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


def decoded(text):
    return str(email.header.make_header(email.header.decode_header(text)))


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, options):
        if fault == "refuse-recipient":
            return "550 No such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if fault == "refuse-data":
            return "554 Message refused"
        if fault == "hang-up":
            server.transport.abort()
        if fault in ("hang-up", "stall"):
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
        if fault == "stall-at-quit":
            await asyncio.Event().wait()
        return "221 Bye"


def authenticate(server, session, envelope, mechanism, data):
    given = [data.login.decode(), data.password.decode()]
    return AuthResult(success=mechanism == "LOGIN" and given == account, handled=False)


def new_connection():
    if fault == "silent":
        return asyncio.Protocol()
    return SMTP(Handler(), hostname="localhost", authenticator=authenticate, auth_required=bool(account),
                auth_require_tls=False)


async def main():
    global fault
    loop = asyncio.get_running_loop()
    server = await loop.create_server(new_connection, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    while line := await loop.run_in_executor(None, sys.stdin.readline):
        fault = line.strip()
        print("ok", flush=True)


asyncio.run(main())
