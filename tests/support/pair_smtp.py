#!/usr/bin/python3
"""Serveur SMTP d'essai sur 127.0.0.1 (python3-aiosmtpd).

Ouvre ses ports libres et les écrit sur une ligne JSON de la sortie
standard : "clair" (SMTP sans chiffrement ni STARTTLS), "muet" (accepte et ne
dit rien), "lent" (comme "clair", mais chaque réponse, l'accueil
compris, n'arrive qu'après --lenteur secondes, 20 par défaut), "sourd" (répond
jusqu'à la fin du message, puis plus rien, QUIT compris) et, quand
--certificat et --cle sont donnés, "tls" (TLS dès le premier octet) et
"starttls" (en clair, STARTTLS proposé). Chaque connexion
ajoute une ligne à <dossier>/connexions.txt ; chaque commande STARTTLS ou AUTH
reçue, une ligne « port COMMANDE chiffre|clair » à <dossier>/commandes.txt ;
chaque message reçu s'écrit dans <dossier>/message-N.json avec son enveloppe,
s'il est venu chiffré, et ce qu'en lit le module email de Python. Le serveur s'arrête quand son entrée standard se
ferme (le test qui l'a lancé est fini).

Avec --creer-autorite DOSSIER, il fabrique seulement, par openssl, une autorité
de certification jetable et le certificat du serveur qu'elle signe (127.0.0.1,
localhost) : DOSSIER/autorite.pem, DOSSIER/serveur.pem et DOSSIER/serveur.cle.
La clé de l'autorité n'est jamais gardée.
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword, syntax


def lire_arguments():
    p = argparse.ArgumentParser()
    p.add_argument("--creer-autorite", dest="creer_autorite")
    p.add_argument("--dossier")
    p.add_argument("--certificat")
    p.add_argument("--cle")
    p.add_argument("--identifiant")
    p.add_argument("--mot-de-passe", dest="mot_de_passe")
    p.add_argument("--refuser", action="append", default=[], help="destinataire refusé (550)")
    p.add_argument("--lenteur", type=float, default=20.0, help="secondes avant chaque réponse du port lent")
    return p.parse_args()


class Journal:
    def __init__(self, dossier):
        self.dossier = dossier
        self.verrou = threading.Lock()
        self.messages = 0

    def connexion(self, port):
        with self.verrou, open(os.path.join(self.dossier, "connexions.txt"), "a", encoding="utf-8") as f:
            f.write(port + "\n")

    def commande(self, port, nom, chiffre):
        with self.verrou, open(os.path.join(self.dossier, "commandes.txt"), "a", encoding="utf-8") as f:
            f.write("%s %s %s\n" % (port, nom, "chiffre" if chiffre else "clair"))

    def message(self, contenu):
        with self.verrou:
            self.messages += 1
            n = self.messages
        chemin = os.path.join(self.dossier, "message-%d.json" % n)
        with open(chemin + ".tmp", "w", encoding="utf-8") as f:
            json.dump(contenu, f, ensure_ascii=False, indent=1)
        os.replace(chemin + ".tmp", chemin)


def adresses(entete):
    if entete is None:
        return None
    return [{"nom": a.display_name, "adresse": a.addr_spec} for a in entete.addresses]


class SmtpJournalise(SMTP):
    """Note STARTTLS et AUTH, et si la connexion était déjà chiffrée."""

    def __init__(self, *args, journal, port, **kwargs):
        super().__init__(*args, **kwargs)
        self.journal_essai = journal
        self.port_essai = port

    def chiffre(self):
        return self.port_essai == "tls" or self._tls_protocol is not None

    @syntax("STARTTLS", when="tls_context")
    async def smtp_STARTTLS(self, arg):
        self.journal_essai.commande(self.port_essai, "STARTTLS", self.chiffre())
        return await super().smtp_STARTTLS(arg)

    @syntax("AUTH <mechanism>")
    async def smtp_AUTH(self, arg):
        self.journal_essai.commande(self.port_essai, "AUTH", self.chiffre())
        return await super().smtp_AUTH(arg)


class SmtpLent(SmtpJournalise):
    """Chaque réponse n'arrive qu'après la lenteur donnée : sa première ligne
    attend, les suivantes d'une réponse en plusieurs lignes (« 250-… ») la
    suivent aussitôt."""

    def __init__(self, *args, lenteur, **kwargs):
        super().__init__(*args, **kwargs)
        self.lenteur_essai = lenteur
        self.suite_essai = False

    async def push(self, status):
        if not self.suite_essai:
            await asyncio.sleep(self.lenteur_essai)
        self.suite_essai = status[3:4] == "-"
        await super().push(status)


class GestionnaireSourd:
    """Répond à tout jusqu'à la fin du message, puis plus rien."""

    async def handle_DATA(self, server, session, envelope):
        await asyncio.sleep(3600)
        return "250 OK"


class Gestionnaire:
    def __init__(self, journal, refuses):
        self.journal = journal
        self.refuses = {r.lower() for r in refuses}

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refuses:
            return "550 5.1.1 <%s>: destinataire refuse" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        brut = envelope.original_content or envelope.content
        msg = email.message_from_bytes(brut, policy=email.policy.default)
        corps = msg.get_body(preferencelist=("plain",))
        pieces = []
        for piece in msg.iter_attachments():
            pieces.append({
                "nom": piece.get_filename(),
                "type": piece.get_content_type(),
                "octets": base64.b64encode(piece.get_payload(decode=True) or b"").decode("ascii"),
            })
        self.journal.message({
            "enveloppe": {"de": envelope.mail_from, "a": envelope.rcpt_tos},
            "authentifie": bool(session.authenticated),
            "chiffre": server.chiffre(),
            "identifiant": (session.auth_data.login.decode("utf-8", "replace")
                            if isinstance(session.auth_data, LoginPassword) else None),
            "entetes": [k for k in msg.keys()],
            "objet": msg["subject"],
            "de": adresses(msg["from"]),
            "a": adresses(msg["to"]),
            "cc": adresses(msg["cc"]),
            "date": msg["date"],
            "id": msg["message-id"],
            "corps": corps.get_content() if corps is not None else None,
            "pieces": pieces,
            "brut": base64.b64encode(brut).decode("ascii"),
        })
        return "250 Message accepted for delivery"


class Muet(asyncio.Protocol):
    """Accepte la connexion et ne répond jamais."""

    def connection_made(self, transport):
        self.transport = transport


def creer_autorite(dossier):
    os.makedirs(dossier, exist_ok=True)
    travail = tempfile.mkdtemp(prefix="autorite-", dir=dossier)
    try:
        def ossl(*a):
            subprocess.run(["openssl", *a], check=True, cwd=travail,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        courbe = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        ossl("req", "-x509", *courbe, "-keyout", "ac.cle", "-out", "autorite.pem", "-days", "2",
             "-subj", "/CN=Autorite d'essai ZovRivura",
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        ossl("req", *courbe, "-keyout", "serveur.cle", "-out", "serveur.csr", "-subj", "/CN=127.0.0.1")
        with open(os.path.join(travail, "ext.cnf"), "w") as f:
            f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                    "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
        ossl("x509", "-req", "-in", "serveur.csr", "-CA", "autorite.pem", "-CAkey", "ac.cle",
             "-set_serial", "0x" + os.urandom(8).hex(), "-days", "2", "-extfile", "ext.cnf",
             "-out", "serveur.pem")
        # Chaque fichier remplace l'ancien d'un coup ; l'autorité en dernier.
        for nom in ("serveur.cle", "serveur.pem", "autorite.pem"):
            os.replace(os.path.join(travail, nom), os.path.join(dossier, nom))
    finally:
        shutil.rmtree(travail, ignore_errors=True)


def main():
    args = lire_arguments()
    if args.creer_autorite:
        creer_autorite(args.creer_autorite)
        return
    journal = Journal(args.dossier)
    gestionnaire = Gestionnaire(journal, args.refuser)

    def authentifier(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode("utf-8", "replace") == args.identifiant
              and auth_data.password.decode("utf-8", "replace") == args.mot_de_passe)
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    exiger = args.identifiant is not None

    def fabrique(port, starttls=None):
        def creer():
            journal.connexion(port)
            return SmtpJournalise(gestionnaire, hostname="essai.zov", authenticator=authentifier,
                                  auth_required=exiger, auth_require_tls=False, enable_SMTPUTF8=True,
                                  tls_context=starttls, journal=journal, port=port)
        return creer

    def fabrique_lent():
        journal.connexion("lent")
        return SmtpLent(gestionnaire, hostname="essai.zov", authenticator=authentifier,
                        auth_required=exiger, auth_require_tls=False, enable_SMTPUTF8=True,
                        journal=journal, port="lent", lenteur=args.lenteur)

    def fabrique_sourd():
        journal.connexion("sourd")
        return SmtpJournalise(GestionnaireSourd(), hostname="essai.zov", enable_SMTPUTF8=True,
                              journal=journal, port="sourd")

    def fabrique_muet():
        journal.connexion("muet")
        return Muet()

    boucle = asyncio.new_event_loop()
    asyncio.set_event_loop(boucle)
    ports = {}
    clair = boucle.run_until_complete(boucle.create_server(fabrique("clair"), "127.0.0.1", 0))
    ports["clair"] = clair.sockets[0].getsockname()[1]
    muet = boucle.run_until_complete(boucle.create_server(fabrique_muet, "127.0.0.1", 0))
    ports["muet"] = muet.sockets[0].getsockname()[1]
    lent = boucle.run_until_complete(boucle.create_server(fabrique_lent, "127.0.0.1", 0))
    ports["lent"] = lent.sockets[0].getsockname()[1]
    sourd = boucle.run_until_complete(boucle.create_server(fabrique_sourd, "127.0.0.1", 0))
    ports["sourd"] = sourd.sockets[0].getsockname()[1]
    if args.certificat:
        contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        contexte.load_cert_chain(args.certificat, args.cle)
        tls = boucle.run_until_complete(boucle.create_server(fabrique("tls"), "127.0.0.1", 0, ssl=contexte))
        ports["tls"] = tls.sockets[0].getsockname()[1]
        starttls = boucle.run_until_complete(
            boucle.create_server(fabrique("starttls", contexte), "127.0.0.1", 0))
        ports["starttls"] = starttls.sockets[0].getsockname()[1]

    def guetter_fin():
        sys.stdin.read()
        boucle.call_soon_threadsafe(boucle.stop)

    threading.Thread(target=guetter_fin, daemon=True).start()
    print(json.dumps(ports), flush=True)
    boucle.run_forever()


if __name__ == "__main__":
    main()
