# A private FTP server for the purchasing tests: one account whose home is
# ROOT, listening on 127.0.0.1:PORT, passive data ports PASV_FROM..PASV_TO.
#   ftp_server.py PORT USER PASSWORD ROOT PASV_FROM PASV_TO
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

port, user, password, root, pasv_from, pasv_to = sys.argv[1:7]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmw")
handler = FTPHandler
handler.authorizer = authorizer
handler.passive_ports = range(int(pasv_from), int(pasv_to) + 1)
server = FTPServer(("127.0.0.1", int(port)), handler)
server.serve_forever()
