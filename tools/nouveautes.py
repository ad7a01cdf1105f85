#!/usr/bin/env python3
"""The release note (paquet/nouveautes.txt) and what it records of each release.

    nouveautes.py [--racine DOSSIER] verifier     the note against the tree (the ctest case)
    nouveautes.py [--racine DOSSIER] enregistrer  records the tree into the newest entry
    nouveautes.py [--racine DOSSIER] changelog [VERSION]  the Debian changelog of the package
                                                  (from the entry of VERSION down, for a test package)
    nouveautes.py [--racine DOSSIER] appstream    the <releases> of the AppStream file
    nouveautes.py [--racine DOSSIER] empreinte    the fingerprint of the installed sources

The note is French and the garage's: one entry per release, newest first.
Each entry records the schema level of its release, the levels of every step
of db/mise-a-niveau.txt it shipped and the fingerprint of the sources of what
the package installs. The check needs no git history: the tree is compared
with what the newest entry recorded.
"""
import datetime
import hashlib
import os
import re
import subprocess
import sys
import textwrap
from xml.sax.saxutils import escape

NOTE = "paquet/nouveautes.txt"

# What the package installs is made from these (relative to the source root):
# the build's own files, every folder compiled into the programs or copied
# beside them (db, editions, exemples, the villes file under data), the
# packaging files, and the two tools that write the control data, the
# changelog and the AppStream releases. The note itself is the record, not
# a source of it.
INSTALLES = [
    "CMakeLists.txt", "cmake", "assistant", "core", "data", "db", "editions", "einvoice", "exemples", "games",
    "lang", "maintenance", "migration", "paquet", "platform", "report", "screens", "ui",
    "tools/paquet.sh", "tools/nouveautes.py",
]
# Nothing of these reaches the package: tests, measures, documents, the other
# tools, the integration run, build folders.
HORS = {"bench", "docs", "tests", "tools", "README.md", ".ci", ".git", ".gitignore", "Testing"}

ENTETE = re.compile(r"^Version (\S+) du (\d{4}-\d{2}-\d{2})$")
CHAMP = re.compile(r"^(Niveau du schéma|Étapes|Empreinte) :(.*)$")
MAINTENEUR = "L'équipe ZovRivura <contact@zovrivura.fr>"
RELEASES_APPSTREAM = 8


class Refus(Exception):
    pass


# --- The tree

def version_projet(racine):
    with open(os.path.join(racine, "CMakeLists.txt"), encoding="utf-8") as f:
        for ligne in f:
            m = re.match(r"^project\(ZovRivura VERSION ([0-9.]+)", ligne)
            if m:
                return m.group(1)
    raise Refus("CMakeLists.txt ne donne pas project(ZovRivura VERSION …).")


def etapes(racine):
    """(level, guarded) of each line of db/mise-a-niveau.txt, as MiseANiveau reads it."""
    r = []
    with open(os.path.join(racine, "db/mise-a-niveau.txt"), encoding="utf-8-sig") as f:
        for brute in f:
            ligne = brute.strip()
            if not ligne or ligne.startswith("#"):
                continue
            champs = [c.strip() for c in ligne.split("|")]
            if not champs[0]:
                continue
            nom = champs[0].replace("\\", "/").rsplit("/", 1)[-1]
            m = re.match(r"^(\d+)", nom)
            niveau = int(m.group(1)) if m and int(m.group(1)) < 2**31 else 0
            gardee = len(champs) > 1 and champs[1] != ""
            r.append((champs[0], niveau, gardee))
    return r


def niveau_des_etapes(liste):
    return max([n for _, n, g in liste if g] or [0])


def fichiers_installes(racine):
    """The files of the installed set, relative, sorted."""
    hors_liste = sorted(n for n in os.listdir(racine)
                        if n not in HORS and not n.startswith("build") and n not in INSTALLES)
    if hors_liste:
        raise Refus("À la racine des sources, %s n'est ni dans ce qui s'installe ni dans ce qui ne s'installe pas : "
                    "rangez-le dans INSTALLES ou HORS de tools/nouveautes.py." % ", ".join(hors_liste))
    presents = [c for c in INSTALLES if os.path.lexists(os.path.join(racine, c))]
    if os.path.isdir(os.path.join(racine, ".git")) or os.path.isfile(os.path.join(racine, ".git")):
        try:
            sortie = subprocess.run(["git", "-C", racine, "ls-files", "-z", "--cached", "--others",
                                     "--exclude-standard", "--"] + presents,
                                    check=True, capture_output=True).stdout
            noms = [n.decode("utf-8") for n in sortie.split(b"\0") if n]
            # A file deleted but not yet committed is not there any more.
            return sorted(n for n in set(noms) if n != NOTE and os.path.lexists(os.path.join(racine, n)))
        except (OSError, subprocess.CalledProcessError):
            pass
    noms = []
    for c in presents:
        chemin = os.path.join(racine, c)
        if not os.path.isdir(chemin) or os.path.islink(chemin):
            noms.append(c)
            continue
        for dossier, sous, contenu in os.walk(chemin):
            sous[:] = [s for s in sous if s != "__pycache__"]
            for n in contenu:
                if n.endswith((".tmp", ".pyc")):
                    continue
                noms.append(os.path.relpath(os.path.join(dossier, n), racine).replace(os.sep, "/"))
    return sorted(n for n in noms if n != NOTE)


def empreinte(racine):
    """sha256 of the sha256sum lines of the installed set, sorted by name."""
    lignes = []
    for nom in fichiers_installes(racine):
        chemin = os.path.join(racine, nom)
        if os.path.islink(chemin):
            contenu = ("lien:" + os.readlink(chemin)).encode("utf-8")
        else:
            with open(chemin, "rb") as f:
                contenu = f.read()
        lignes.append("%s  %s\n" % (hashlib.sha256(contenu).hexdigest(), nom))
    return hashlib.sha256("".join(lignes).encode("utf-8")).hexdigest()


# --- The note

class Entree:
    def __init__(self, version, date, ligne):
        self.version = version
        self.date = date
        self.ligne = ligne
        self.niveau = None
        self.etapes = None
        self.empreinte = None
        self.texte = []  # the lines of the garage's text

    def points(self):
        """The bullets, each joined on one line."""
        r = []
        for l in self.texte:
            if l.startswith("- "):
                r.append(l[2:].strip())
            elif l.strip() and r:
                r[-1] += " " + l.strip()
            elif l.strip():
                r.append(l.strip())
        return r


def lire_note(racine, complete=True):
    chemin = os.path.join(racine, NOTE)
    with open(chemin, encoding="utf-8") as f:
        lignes = f.read().split("\n")
    entrees = []
    for i, brute in enumerate(lignes, 1):
        ligne = brute.rstrip()
        if ligne.startswith("#") and not entrees:
            continue
        m = ENTETE.match(ligne)
        if m:
            try:
                date = datetime.date.fromisoformat(m.group(2))
            except ValueError:
                raise Refus("%s, ligne %d : la date %s n'existe pas." % (NOTE, i, m.group(2)))
            entrees.append(Entree(m.group(1), date, i))
            continue
        if not entrees:
            if ligne.strip():
                raise Refus("%s, ligne %d : une entrée commence par « Version X.Y.Z du AAAA-MM-JJ »." % (NOTE, i))
            continue
        e = entrees[-1]
        c = CHAMP.match(ligne)
        if c and not e.texte:
            cle, valeur = c.group(1), c.group(2).strip()
            if cle == "Niveau du schéma":
                if not valeur.isdigit() and complete:
                    raise Refus("%s, ligne %d : le niveau du schéma est un nombre." % (NOTE, i))
                e.niveau = int(valeur) if valeur.isdigit() else None
            elif cle == "Étapes":
                try:
                    e.etapes = [int(n) for n in valeur.split()]
                except ValueError:
                    if complete:
                        raise Refus("%s, ligne %d : les étapes sont les niveaux de leurs scripts." % (NOTE, i))
            else:
                e.empreinte = valeur
            continue
        e.texte.append(ligne)
    if not entrees:
        raise Refus("%s n'a aucune entrée." % NOTE)
    for k, e in enumerate(entrees):
        while e.texte and not e.texte[-1].strip():
            e.texte.pop()
        while e.texte and not e.texte[0].strip():
            e.texte.pop(0)
        if (complete or k > 0) and (e.niveau is None or e.etapes is None or e.empreinte is None):
            raise Refus("%s, ligne %d : l'entrée de la %s n'a pas son niveau du schéma, ses étapes et son empreinte "
                        "(tools/nouveautes.py enregistrer les écrit dans la plus récente)." % (NOTE, e.ligne, e.version))
        if not e.points():
            raise Refus("%s, ligne %d : l'entrée de la %s ne dit pas ce qui change pour le garage." % (NOTE, e.ligne, e.version))
    return entrees


def au_dessus(a, b):
    """a > b for dpkg."""
    r = subprocess.run(["dpkg", "--compare-versions", a, "gt", b])
    if r.returncode not in (0, 1):
        raise Refus("dpkg --compare-versions ne compare pas %s et %s." % (a, b))
    return r.returncode == 0


# --- The commands

def verifier(racine):
    fautes = []
    entrees = lire_note(racine)
    projet = version_projet(racine)
    tete = entrees[0]
    for plus, moins in zip(entrees, entrees[1:]):
        if not au_dessus(plus.version, moins.version):
            fautes.append("la %s (ligne %d) n'est pas au-dessus de la %s qui la suit (dpkg --compare-versions) : "
                          "les entrées vont de la plus récente à la plus ancienne, chaque version plus haute que la "
                          "précédente." % (plus.version, plus.ligne, moins.version))
        if plus.date < moins.date:
            fautes.append("la %s est datée du %s, avant la %s (%s)." % (plus.version, plus.date, moins.version, moins.date))
    if tete.version != projet:
        fautes.append("l'entrée la plus récente est la %s, la version du projet (CMakeLists.txt) est la %s : "
                      "écrivez l'entrée de la %s en tête de %s, puis tools/nouveautes.py enregistrer."
                      % (tete.version, projet, projet, NOTE))
    liste = etapes(racine)
    niveaux = [n for _, n, _ in liste]
    doubles = sorted({n for n in niveaux if niveaux.count(n) > 1})
    if doubles:
        fautes.append("db/mise-a-niveau.txt : plusieurs étapes au niveau %s ; chaque étape a son niveau."
                      % ", ".join(map(str, doubles)))
    if len(entrees) > 1:
        livree = entrees[1]
        connues = set(livree.etapes)
        for script, n, _ in liste:
            if n not in connues and n <= livree.niveau:
                fautes.append("%s est une étape nouvelle au niveau %d, au plus celui de la %s (%d) : une étape nouvelle "
                              "prend un niveau au-dessus de chaque niveau de la dernière version livrée."
                              % (script, n, livree.version, livree.niveau))
    actuelle = empreinte(racine)
    if tete.version == projet and actuelle != tete.empreinte:
        fautes.append("ce qui s'installe a changé depuis l'entrée de la %s (empreinte %s, celle des sources est %s) "
                      "sans que la version monte. Une version livrée ne change plus : montez la version "
                      "(project() du CMakeLists.txt) et écrivez son entrée en tête de %s ; tant que la %s n'est pas "
                      "livrée, tools/nouveautes.py enregistrer reprend ses sources."
                      % (tete.version, tete.empreinte[:12], actuelle[:12], NOTE, tete.version))
    if tete.niveau != niveau_des_etapes(liste) or tete.etapes != niveaux:
        fautes.append("l'entrée de la %s n'a pas le niveau (%d) ni les étapes de db/mise-a-niveau.txt : "
                      "tools/nouveautes.py enregistrer les reprend." % (tete.version, niveau_des_etapes(liste)))
    return fautes


def enregistrer(racine):
    entrees = lire_note(racine, complete=False) if os.path.exists(os.path.join(racine, NOTE)) else []
    projet = version_projet(racine)
    if not entrees or entrees[0].version != projet:
        raise Refus("la version du projet est la %s : écrivez d'abord son entrée en tête de %s "
                    "(« Version %s du AAAA-MM-JJ », puis ce qui change pour le garage)." % (projet, NOTE, projet))
    if len(entrees) > 1 and not au_dessus(entrees[0].version, entrees[1].version):
        raise Refus("la %s n'est pas au-dessus de la %s qui la suit." % (entrees[0].version, entrees[1].version))
    liste = etapes(racine)
    tete = entrees[0]
    champs = ["Niveau du schéma : %d" % niveau_des_etapes(liste),
              "Étapes : " + " ".join(str(n) for _, n, _ in liste),
              "Empreinte : " + empreinte(racine)]
    chemin = os.path.join(racine, NOTE)
    with open(chemin, encoding="utf-8") as f:
        lignes = f.read().split("\n")
    debut = tete.ligne  # the header's line number: its fields follow it
    fin = debut
    while fin < len(lignes) and CHAMP.match(lignes[fin]):
        fin += 1
    lignes[debut:fin] = champs
    with open(chemin + ".partiel", "w", encoding="utf-8") as f:
        f.write("\n".join(lignes))
    os.replace(chemin + ".partiel", chemin)
    print("%s : la %s enregistrée (niveau %d, empreinte %s)." % (NOTE, projet, niveau_des_etapes(liste),
                                                                champs[2].split(" : ")[1][:12]))


def changelog(racine, depuis=None):
    entrees = lire_note(racine)
    if depuis:
        rangs = [k for k, e in enumerate(entrees) if e.version == depuis]
        if not rangs:
            raise Refus("%s n'a pas d'entrée pour la %s." % (NOTE, depuis))
        entrees = entrees[rangs[0]:]
    sortie = []
    for e in entrees:
        sortie.append("zovrivura (%s) unstable; urgency=medium" % e.version)
        sortie.append("")
        for p in e.points():
            sortie.extend(textwrap.wrap(p, 78, initial_indent="  * ", subsequent_indent="    ",
                                        break_long_words=False, break_on_hyphens=False))
        quand = datetime.datetime(e.date.year, e.date.month, e.date.day, 12, 0, 0, tzinfo=datetime.timezone.utc)
        sortie.append("")
        sortie.append(" -- %s  %s" % (MAINTENEUR, quand.strftime("%a, %d %b %Y %H:%M:%S +0000")))
        sortie.append("")
    sys.stdout.write("\n".join(sortie))


def appstream(racine):
    lignes = []
    for e in lire_note(racine)[:RELEASES_APPSTREAM]:
        lignes.append('    <release version="%s" date="%s">' % (escape(e.version), e.date.isoformat()))
        lignes.append("      <description>")
        lignes.append("        <ul>")
        for p in e.points():
            lignes.append("          <li>%s</li>" % escape(p))
        lignes.append("        </ul>")
        lignes.append("      </description>")
        lignes.append("    </release>")
    sys.stdout.write("\n".join(lignes) + "\n")


def main(arguments):
    racine = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(arguments) >= 2 and arguments[0] == "--racine":
        racine = os.path.abspath(arguments[1])
        arguments = arguments[2:]
    if not arguments or len(arguments) > (2 if arguments[0] == "changelog" else 1):
        sys.stderr.write(__doc__)
        return 2
    commande = arguments[0]
    # The month and day names of the Debian changelog are English, whatever the locale.
    os.environ["LC_ALL"] = "C"
    try:
        if commande == "verifier":
            fautes = verifier(racine)
            for f in fautes:
                sys.stderr.write("nouveautés : %s\n" % f)
            if not fautes:
                e = lire_note(racine)[0]
                print("nouveautés : la %s du %s, niveau %d, empreinte %s : à jour." % (e.version, e.date, e.niveau,
                                                                                      e.empreinte[:12]))
            return 1 if fautes else 0
        if commande == "enregistrer":
            enregistrer(racine)
        elif commande == "changelog":
            changelog(racine, arguments[1] if len(arguments) > 1 else None)
        elif commande == "appstream":
            appstream(racine)
        elif commande == "empreinte":
            print(empreinte(racine))
        else:
            sys.stderr.write(__doc__)
            return 2
    except Refus as r:
        sys.stderr.write("nouveautés : %s\n" % r)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
