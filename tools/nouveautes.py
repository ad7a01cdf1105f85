#!/usr/bin/env python3
"""The release note (paquet/nouveautes.txt) and what it records of each release.

    nouveautes.py [--racine DOSSIER] verifier     the note against the tree and its history (the ctest case)
    nouveautes.py [--racine DOSSIER] livrer [AAAA-MM-JJ]  records the tree into the newest entry, in
                                                  preparation, checks it, then marks it delivered (dated
                                                  that day, today by default)
    nouveautes.py [--racine DOSSIER] enregistrer  records the tree into the entry in preparation (what
                                                  livrer would record; nothing needs it before)
    nouveautes.py [--racine DOSSIER] livraison    fails while the newest entry is in preparation (.ci/run)
    nouveautes.py [--racine DOSSIER] version-paquet  the package's version: the release's once delivered,
                                                  below it (X.Y.Z~pre…) while in preparation
    nouveautes.py [--racine DOSSIER] changelog [VERSION]  the Debian changelog of the package
                                                  (from the entry of VERSION down, for a test package)
    nouveautes.py [--racine DOSSIER] appstream    the <releases> of the AppStream file
    nouveautes.py [--racine DOSSIER] empreinte    the fingerprint of the installed sources

The note is French and the garage's: one entry per release, newest first.
Each entry records the schema level of its release, the levels of every step
of db/mise-a-niveau.txt it shipped, a digest of each step (its line's script,
guard and expected value, and the script's bytes) and the fingerprint of the
sources of what the package installs, all written by livrer: the entry in
preparation needs none of them. The tree is compared with what the newest
delivered entry recorded; where it is a git checkout, also with every entry
as it was first delivered in its history (a delivered entry edited, reopened
or gone, a delivered guarded step gone), and the check says what it cannot
see without that history.

As Debian's changelog says UNRELEASED, the entry being prepared says so in
its header, « Version X.Y.Z en préparation », and only the newest may; an
entry dated « Version X.Y.Z du AAAA-MM-JJ » is delivered and never recorded
again. A guarded step a delivered entry lists keeps the digest first
recorded for its level (1.4.0 recorded none: the entry above it holds them).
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
# The mark of the entry being prepared, as Debian's UNRELEASED.
EN_PREPARATION = "en préparation"
ENTETE_PREPARATION = re.compile(r"^Version (\S+) %s$" % EN_PREPARATION)
CHAMP = re.compile(r"^(Niveau du schéma|Étapes|Scripts|Empreinte) :(.*)$")
CHAMPS = ["Niveau du schéma", "Étapes", "Scripts", "Empreinte"]
# Hex digits kept of a step's digest: enough to tell any edit.
CHIFFRES_ETAPE = 16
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


def lignes_etapes(racine):
    """(script, level, guard, expected) of each line of db/mise-a-niveau.txt, as MiseANiveau reads it."""
    with open(os.path.join(racine, "db/mise-a-niveau.txt"), encoding="utf-8-sig") as f:
        return lignes_etapes_texte(f.read())


def lignes_etapes_texte(texte):
    r = []
    for brute in texte.lstrip("\ufeff").split("\n"):
        ligne = brute.strip()
        if not ligne or ligne.startswith("#"):
            continue
        champs = [c.strip() for c in ligne.split("|")]
        if not champs[0]:
            continue
        nom = champs[0].replace("\\", "/").rsplit("/", 1)[-1]
        m = re.match(r"^(\d+)", nom)
        niveau = int(m.group(1)) if m and int(m.group(1)) < 2**31 else 0
        champs += [""] * (3 - len(champs))
        r.append((champs[0], niveau, champs[1], champs[2]))
    return r


def etapes(racine):
    """(script, level, guarded) of each step."""
    return [(script, niveau, garde != "") for script, niveau, garde, _ in lignes_etapes(racine)]


def empreintes_etapes(racine):
    """{level: digest} of each step: its script, guard and expected value, then the script's bytes."""
    r = {}
    for script, niveau, garde, attendu in lignes_etapes(racine):
        h = hashlib.sha256(("%s\n%s\n%s\n" % (script, garde, attendu)).encode("utf-8"))
        chemin = os.path.join(racine, "db", script[3:] if script.startswith("db/") else script)
        try:
            with open(chemin, "rb") as f:
                h.update(f.read())
        except OSError:
            h.update(b"\0absent")
        r[niveau] = h.hexdigest()[:CHIFFRES_ETAPE]
    return r


def niveau_des_etapes(liste):
    return max([n for _, n, g in liste if g] or [0])


def classer_racine(racine):
    """Refuses a name of the source root that is neither installed nor left out."""
    hors_liste = sorted(n for n in os.listdir(racine)
                        if n not in HORS and not n.startswith("build") and n not in INSTALLES)
    if hors_liste:
        raise Refus("À la racine des sources, %s n'est ni dans ce qui s'installe ni dans ce qui ne s'installe pas : "
                    "rangez-le dans INSTALLES ou HORS de tools/nouveautes.py." % ", ".join(hors_liste))


def fichiers_installes(racine):
    """The files of the installed set, relative, sorted."""
    classer_racine(racine)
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
        self.date = date  # None while in preparation
        self.ligne = ligne
        self.niveau = None
        self.etapes = None
        self.scripts = None  # {level: digest}; 1.4.0 and older have none
        self.empreinte = None
        self.texte = []  # the lines of the garage's text

    @property
    def livree(self):
        return self.date is not None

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
        m = ENTETE_PREPARATION.match(ligne)
        if m:
            if entrees:
                raise Refus("%s, ligne %d : seule l'entrée de tête peut être %s ; la %s est sous la %s, qui est "
                            "déjà là." % (NOTE, i, EN_PREPARATION, m.group(1), entrees[0].version))
            entrees.append(Entree(m.group(1), None, i))
            continue
        if ligne.startswith("Version "):
            raise Refus("%s, ligne %d : une entrée commence par « Version X.Y.Z du AAAA-MM-JJ » (livrée) ou "
                        "« Version X.Y.Z %s »." % (NOTE, i, EN_PREPARATION))
        if not entrees:
            if ligne.strip():
                raise Refus("%s, ligne %d : une entrée commence par « Version X.Y.Z du AAAA-MM-JJ » (livrée) ou "
                            "« Version X.Y.Z %s »." % (NOTE, i, EN_PREPARATION))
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
            elif cle == "Scripts":
                try:
                    e.scripts = {int(n): d for n, d in (t.split("=", 1) for t in valeur.split())}
                except ValueError:
                    raise Refus("%s, ligne %d : les scripts sont « niveau=empreinte »." % (NOTE, i))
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
        # What a delivered entry records, livrer wrote; the entry in preparation needs none of it.
        if e.livree and (e.niveau is None or e.etapes is None or e.empreinte is None):
            raise Refus("%s, ligne %d : l'entrée livrée de la %s n'a pas son niveau du schéma, ses étapes et son "
                        "empreinte (tools/nouveautes.py livrer les écrit)." % (NOTE, e.ligne, e.version))
        # Once an entry records its steps' digests, every newer one does.
        if e.livree and e.scripts is None and (k == 0 or any(d.scripts is not None for d in entrees[k + 1:])):
            raise Refus("%s, ligne %d : l'entrée livrée de la %s n'a pas l'empreinte de ses étapes (Scripts : …, "
                        "tools/nouveautes.py livrer l'écrit)." % (NOTE, e.ligne, e.version))
        if not e.points():
            raise Refus("%s, ligne %d : l'entrée de la %s ne dit pas ce qui change pour le garage." % (NOTE, e.ligne, e.version))
    return entrees


def au_dessus(a, b):
    """a > b for dpkg."""
    r = subprocess.run(["dpkg", "--compare-versions", a, "gt", b])
    if r.returncode not in (0, 1):
        raise Refus("dpkg --compare-versions ne compare pas %s et %s." % (a, b))
    return r.returncode == 0


# --- The history

# The delivery of the 1.5.0, the first that livrer made: before it, an entry
# was dated while still being prepared. A history that does not hold this
# commit (a copy made since, the planted cases) is read whole.
DEBUT_HISTOIRE = "f3a8bd5cc6156fbb9764b8f5c77a3397a841b154"
DB_ETAPES = "db/mise-a-niveau.txt"


def blocs_entrees(texte):
    """[(version, delivered, text)] of a note's entries, read leniently: each from its header line to the line
    before the next header, trailing blank lines left out."""
    blocs = []
    for ligne in texte.split("\n"):
        m = ENTETE.match(ligne.rstrip()) or ENTETE_PREPARATION.match(ligne.rstrip())
        if m:
            blocs.append([m.group(1), bool(ENTETE.match(ligne.rstrip())), [ligne]])
        elif blocs:
            blocs[-1][2].append(ligne)
    r = []
    for version, livree, lignes in blocs:
        while lignes and not lignes[-1].strip():
            lignes.pop()
        r.append((version, livree, "\n".join(lignes)))
    return r


def etapes_du_bloc(bloc):
    for ligne in bloc.split("\n")[1:]:
        c = CHAMP.match(ligne)
        if c and c.group(1) == "Étapes":
            try:
                return [int(n) for n in c.group(2).split()]
            except ValueError:
                return []
    return []


class Histoire:
    """What the git history delivered: each entry as first delivered, and the guarded steps each lists."""

    def __init__(self):
        self.entrees = {}  # version: (commit, text of the entry)
        self.gardees = {}  # level: (script, guard, expected, version, commit)
        self.remarques = []  # what is not checked, in French


def git(racine, arguments, entree=None):
    return subprocess.run(["git", "-C", racine] + arguments, input=entree, capture_output=True, check=True).stdout


def lire_objets(racine, noms):
    """{name: bytes or None} of "commit:path" names, by one git cat-file."""
    sortie = git(racine, ["cat-file", "--batch"], "".join(n + "\n" for n in noms).encode("utf-8"))
    r, i = {}, 0
    for nom in noms:
        fin = sortie.index(b"\n", i)
        tete = sortie[i:fin].split()
        i = fin + 1
        if len(tete) == 3 and tete[1] == b"blob":
            taille = int(tete[2])
            r[nom] = sortie[i:i + taille]
            i += taille + 1
        else:
            r[nom] = None
    return r


def lire_histoire(racine):
    h = Histoire()
    sans = ("sans historique git, les entrées livrées ne sont pas comparées à leur livraison : une entrée livrée "
            "retouchée ou rouverte en préparation, une étape gardée livrée retirée de %s ne se voient pas ici "
            "(le niveau, les étapes livrées retouchées et l'empreinte de la version livrée se vérifient)." % DB_ETAPES)
    if not os.path.exists(os.path.join(racine, ".git")):
        h.remarques.append(sans)
        return h
    try:
        git(racine, ["rev-parse", "--verify", "-q", "HEAD"])
        try:
            git(racine, ["merge-base", "--is-ancestor", DEBUT_HISTOIRE, "HEAD"])
            debut, plage = [DEBUT_HISTOIRE], ["--ancestry-path", DEBUT_HISTOIRE + "..HEAD"]
        except subprocess.CalledProcessError:
            debut, plage = [], ["HEAD"]
        # Oldest first: the first delivered form of an entry is the one kept.
        commits = debut + git(racine, ["rev-list", "--full-history", "--reverse"] + plage + ["--", NOTE]).decode().split()
        superficiel = git(racine, ["rev-parse", "--is-shallow-repository"]).decode().strip() == "true"
        objets = lire_objets(racine, [c + ":" + n for c in commits for n in (NOTE, DB_ETAPES)])
    except (OSError, subprocess.CalledProcessError, ValueError):
        h.remarques.append(sans)
        return h
    if superficiel and not debut:
        h.remarques.append("clone superficiel de git : les livraisons plus anciennes que son premier commit ne sont "
                           "pas lues.")
    for c in commits:
        note = objets.get(c + ":" + NOTE)
        if note is None:
            continue
        etapes_commit = None
        for version, livree, bloc in blocs_entrees(note.decode("utf-8", "replace")):
            if not livree or version in h.entrees:
                continue
            h.entrees[version] = (c, bloc)
            if etapes_commit is None:
                texte = objets.get(c + ":" + DB_ETAPES)
                etapes_commit = {n: (script, garde, attendu) for script, n, garde, attendu in
                                 lignes_etapes_texte(texte.decode("utf-8", "replace") if texte else "")}
            for n in etapes_du_bloc(bloc):
                script, garde, attendu = etapes_commit.get(n, ("", "", ""))
                if garde and n not in h.gardees:
                    h.gardees[n] = (script, garde, attendu, version, c)
    return h


def fautes_histoire(racine, h, liste_lignes):
    """The faults of the tree against what its history delivered."""
    fautes = []
    with open(os.path.join(racine, NOTE), encoding="utf-8") as f:
        arbre = {version: (livree, bloc) for version, livree, bloc in blocs_entrees(f.read())}
    for version, (commit, bloc) in h.entrees.items():
        court = commit[:12]
        if version not in arbre:
            fautes.append("la %s, livrée (commit %s), n'a plus son entrée dans %s : une entrée livrée reste telle "
                          "qu'elle a été livrée." % (version, court, NOTE))
        elif not arbre[version][0]:
            fautes.append("la %s a été livrée (commit %s) et se retrouve %s : une version livrée ne se rouvre pas, "
                          "elle est peut-être déjà installée dans un garage. Remettez son entrée telle qu'elle a été "
                          "livrée, montez la version (project() du CMakeLists.txt) et ouvrez son entrée en tête (« Version "
                          "X.Y.Z %s »)." % (version, court, EN_PREPARATION, EN_PREPARATION))
        elif arbre[version][1] != bloc:
            livre, actuel = bloc.split("\n"), arbre[version][1].split("\n")
            k = next((i for i, (a, b) in enumerate(zip(livre, actuel)) if a != b), min(len(livre), len(actuel)))
            fautes.append("l'entrée de la %s n'est plus celle livrée (commit %s), à partir de sa ligne %d (« %s ») : une "
                          "entrée livrée ne change plus ; remettez-la telle quelle (git show %s:%s)."
                          % (version, court, k + 1, (actuel[k] if k < len(actuel) else "")[:60], court, NOTE))
    par_niveau = {n: (script, garde, attendu) for script, n, garde, attendu in liste_lignes}
    presentes = {(garde, attendu) for _, _, garde, attendu in liste_lignes if garde}
    for n, (script, garde, attendu, version, commit) in sorted(h.gardees.items()):
        ici = par_niveau.get(n)
        # Renumbered, the same guard and expected value stand for the step.
        if (ici and ici[1]) or (garde, attendu) in presentes:
            continue
        fautes.append("%s est une étape gardée livrée par la %s (niveau %d, commit %s) qui n'est plus dans %s : une "
                      "étape livrée reste, un dossier qu'elle a mis à niveau en dépend ; remettez-la, et mettez ce qui "
                      "change dans une étape nouvelle." % (script, version, n, commit[:12], DB_ETAPES))
    return fautes


# --- The commands

def etapes_livrees(entrees):
    """{level: version} of each step a delivered entry lists, the oldest such release."""
    r = {}
    for e in reversed(entrees):
        if e.livree:
            for n in e.etapes or []:
                r.setdefault(n, e.version)
    return r


def empreintes_gelees(entrees, liste):
    """{level: (digest, version)}: the guarded steps a delivered entry lists, with the digest the oldest entry
    that records one gave them. They never change again."""
    livrees = etapes_livrees(entrees)
    premieres = {}
    for e in reversed(entrees):
        for n, d in (e.scripts or {}).items():
            premieres.setdefault(n, (d, e.version))
    return {n: premieres[n] for _, n, gardee in liste if gardee and n in livrees and n in premieres}


def scripts_a_enregistrer(entrees, racine, liste):
    """The digests the head records: those of the delivered steps as they were first recorded, the others as
    the tree has them."""
    gelees = empreintes_gelees(entrees, liste)
    actuelles = empreintes_etapes(racine)
    return {n: gelees[n][0] if n in gelees else actuelles[n] for _, n, _ in liste}


def texte_scripts(scripts, liste):
    return " ".join("%d=%s" % (n, scripts[n]) for _, n, _ in liste)


def verifier(racine):
    fautes = []
    classer_racine(racine)
    entrees = lire_note(racine)
    projet = version_projet(racine)
    tete = entrees[0]
    for plus, moins in zip(entrees, entrees[1:]):
        if not au_dessus(plus.version, moins.version):
            fautes.append("la %s (ligne %d) n'est pas au-dessus de la %s qui la suit (dpkg --compare-versions) : "
                          "les entrées vont de la plus récente à la plus ancienne, chaque version plus haute que la "
                          "précédente." % (plus.version, plus.ligne, moins.version))
        if plus.livree and plus.date < moins.date:
            fautes.append("la %s est datée du %s, avant la %s (%s)." % (plus.version, plus.date, moins.version, moins.date))
    if tete.version != projet:
        fautes.append("l'entrée la plus récente est la %s, la version du projet (CMakeLists.txt) est la %s : "
                      "ouvrez l'entrée de la %s en tête de %s (« Version %s %s »), puis tools/nouveautes.py "
                      "enregistrer." % (tete.version, projet, projet, NOTE, projet, EN_PREPARATION))
    liste = etapes(racine)
    niveaux = [n for _, n, _ in liste]
    doubles = sorted({n for n in niveaux if niveaux.count(n) > 1})
    if doubles:
        fautes.append("db/mise-a-niveau.txt : plusieurs étapes au niveau %s ; chaque étape a son niveau."
                      % ", ".join(map(str, doubles)))
    # The newest delivered release other than the head: a new step goes above its level.
    livree = next((e for e in entrees[1:] if e.livree), None)
    if livree is not None:
        connues = set(livree.etapes)
        for script, n, _ in liste:
            if n not in connues and n <= livree.niveau:
                fautes.append("%s est une étape nouvelle au niveau %d, au plus celui de la %s (%d) : une étape nouvelle "
                              "prend un niveau au-dessus de chaque niveau de la dernière version livrée."
                              % (script, n, livree.version, livree.niveau))
    if not doubles:
        actuelles = empreintes_etapes(racine)
        livrees = etapes_livrees(entrees)
        gelees = empreintes_gelees(entrees, liste)
        for script, n, _ in liste:
            gelee = gelees.get(n)
            if gelee and actuelles[n] != gelee[0]:
                fautes.append("%s est une étape livrée (par la %s) dont le script, la garde ou la valeur attendue ont "
                              "changé (empreinte %s, enregistrée %s par la %s) : une étape livrée ne change plus, "
                              "remettez-la telle qu'elle a été livrée et mettez le changement dans une étape nouvelle."
                              % (script, livrees[n], actuelles[n], gelee[0], gelee[1]))
    # A release's level is what its dossiers carry: the next may not fall below it, or it would refuse them.
    niveau = niveau_des_etapes(liste)
    for e in entrees:
        if e.livree and e.version != tete.version and e.niveau is not None and niveau < e.niveau:
            fautes.append("le niveau du schéma de db/mise-a-niveau.txt (%d) est sous celui de la %s livrée (%d) : un "
                          "dossier qu'elle a mis à niveau serait refusé. Une étape gardée livrée ne se retire pas."
                          % (niveau, e.version, e.niveau))
            break
    histoire = lire_histoire(racine)
    fautes += fautes_histoire(racine, histoire, lignes_etapes(racine))
    remarques = histoire.remarques
    # The entry in preparation records nothing until livrer: only a delivered head is held to its record.
    if tete.livree and tete.version == projet:
        actuelle = empreinte(racine)
        if actuelle != tete.empreinte:
            fautes.append("ce qui s'installe a changé depuis la livraison de la %s (empreinte %s, celle des sources est "
                          "%s) : une version livrée ne change plus. Montez la version (project() du CMakeLists.txt) et "
                          "ouvrez son entrée en tête de %s (« Version X.Y.Z %s »)."
                          % (tete.version, tete.empreinte[:12], actuelle[:12], NOTE, EN_PREPARATION))
        if tete.niveau != niveau or tete.etapes != niveaux or (
                tete.scripts is not None and not doubles and tete.scripts != scripts_a_enregistrer(entrees, racine, liste)):
            fautes.append("l'entrée de la %s n'a pas le niveau (%d), les étapes ni leurs empreintes de "
                          "db/mise-a-niveau.txt : une version livrée ne change plus, montez la version."
                          % (tete.version, niveau))
    return fautes, remarques


def enregistrer(racine, quiet=False):
    entrees = lire_note(racine, complete=False) if os.path.exists(os.path.join(racine, NOTE)) else []
    projet = version_projet(racine)
    if not entrees or entrees[0].version != projet:
        raise Refus("la version du projet est la %s : ouvrez d'abord son entrée en tête de %s "
                    "(« Version %s %s », puis ce qui change pour le garage)." % (projet, NOTE, projet, EN_PREPARATION))
    tete = entrees[0]
    if tete.livree:
        raise Refus("la %s est livrée (« Version %s du %s ») : son entrée ne s'enregistre plus. Ce qui change ce qui "
                    "s'installe monte la version (project() du CMakeLists.txt) et ouvre son entrée en tête de %s "
                    "(« Version X.Y.Z %s »)." % (tete.version, tete.version, tete.date, NOTE, EN_PREPARATION))
    if len(entrees) > 1 and not au_dessus(entrees[0].version, entrees[1].version):
        raise Refus("la %s n'est pas au-dessus de la %s qui la suit." % (entrees[0].version, entrees[1].version))
    liste = etapes(racine)
    niveaux = [n for _, n, _ in liste]
    if len(set(niveaux)) != len(niveaux):
        raise Refus("db/mise-a-niveau.txt a plusieurs étapes au même niveau : chaque étape a son niveau.")
    champs = ["Niveau du schéma : %d" % niveau_des_etapes(liste),
              "Étapes : " + " ".join(str(n) for n in niveaux),
              "Scripts : " + texte_scripts(scripts_a_enregistrer(entrees, racine, liste), liste),
              "Empreinte : " + empreinte(racine)]
    ecrire_tete(racine, tete, champs)
    if not quiet:
        print("%s : la %s enregistrée, %s (niveau %d, empreinte %s)." % (
            NOTE, projet, EN_PREPARATION, niveau_des_etapes(liste), champs[3].split(" : ")[1][:12]))


def ecrire_tete(racine, tete, champs, entete=None):
    """The head's fields (and its header line when given) replaced in the note."""
    chemin = os.path.join(racine, NOTE)
    with open(chemin, encoding="utf-8") as f:
        lignes = f.read().split("\n")
    debut = tete.ligne  # the header's line number: its fields follow it
    fin = debut
    while fin < len(lignes) and CHAMP.match(lignes[fin]):
        fin += 1
    lignes[debut:fin] = champs
    if entete is not None:
        lignes[debut - 1] = entete
    with open(chemin + ".partiel", "w", encoding="utf-8") as f:
        f.write("\n".join(lignes))
    os.replace(chemin + ".partiel", chemin)


def livrer(racine, jour=None):
    """Records the head in preparation one last time, checks the tree, then dates it: delivered."""
    entrees = lire_note(racine, complete=False)
    tete = entrees[0]
    if tete.livree:
        raise Refus("la %s est déjà livrée (du %s)." % (tete.version, tete.date))
    try:
        date = datetime.date.fromisoformat(jour) if jour else datetime.date.today()
    except ValueError:
        raise Refus("la date %s n'est pas une date AAAA-MM-JJ." % jour)
    precedente = entrees[1] if len(entrees) > 1 else None
    if precedente is not None and precedente.date and date < precedente.date:
        raise Refus("la %s ne se livre pas le %s, avant la %s (%s)." % (tete.version, date, precedente.version,
                                                                         precedente.date))
    enregistrer(racine, quiet=True)
    fautes, _ = verifier(racine)
    if fautes:
        raise Refus("la %s n'est pas livrée : %s" % (tete.version, " ; ".join(fautes)))
    entrees = lire_note(racine)
    tete = entrees[0]
    champs = ["%s : %s" % (c, v) for c, v in zip(CHAMPS, [
        str(tete.niveau), " ".join(map(str, tete.etapes)), texte_scripts(tete.scripts, etapes(racine)), tete.empreinte])]
    ecrire_tete(racine, tete, champs, "Version %s du %s" % (tete.version, date.isoformat()))
    print("%s : la %s livrée le %s (niveau %d, empreinte %s) ; elle ne change plus." % (
        NOTE, tete.version, date.isoformat(), tete.niveau, tete.empreinte[:12]))


def livraison(racine):
    tete = lire_note(racine)[0]
    if not tete.livree:
        sys.stderr.write("nouveautés : la %s est %s : ce qui s'intègre doit être livré. Qui livre la version lance "
                         "tools/nouveautes.py livrer à la fin, une fois tout fusionné.\n" % (tete.version, EN_PREPARATION))
        return 1
    print("nouveautés : la %s est livrée (du %s)." % (tete.version, tete.date))
    return 0


def date_de(e):
    """An entry's date; the day it is built for the one in preparation."""
    return e.date or datetime.date.today()


def version_paquet(racine):
    """The package's version: the release's once delivered; while in preparation, a preview's, below the release
    for dpkg (X.Y.Z~pre<time of the head commit, or of the newest installed file>.<fingerprint>), so that the
    release installs over it."""
    tete = lire_note(racine)[0]
    if tete.livree:
        return tete.version
    quand = None
    if os.path.exists(os.path.join(racine, ".git")):
        try:
            quand = int(git(racine, ["log", "-1", "--format=%ct"]).decode().strip())
        except (OSError, subprocess.CalledProcessError, ValueError):
            quand = None
    if quand is None:
        quand = int(max(os.lstat(os.path.join(racine, n)).st_mtime for n in fichiers_installes(racine)))
    moment = datetime.datetime.fromtimestamp(quand, datetime.timezone.utc).strftime("%Y%m%d%H%M%S")
    return "%s~pre%s.%s" % (tete.version, moment, empreinte(racine)[:8])


def heure_changelog(entrees, k):
    """The time of entry k in the changelog: noon, a minute later for each older entry of the same day, so that
    releases of one day stay in order (lintian wants the newest entry dated after the one below it)."""
    jour = date_de(entrees[k])
    rang = sum(1 for e in entrees[k + 1:] if date_de(e) == jour)
    return datetime.datetime(jour.year, jour.month, jour.day, 12, 0, 0, tzinfo=datetime.timezone.utc) + \
        datetime.timedelta(minutes=rang)


def changelog(racine, depuis=None):
    entrees = lire_note(racine)
    if depuis:
        rangs = [k for k, e in enumerate(entrees) if e.version == depuis]
        if not rangs:
            raise Refus("%s n'a pas d'entrée pour la %s." % (NOTE, depuis))
        entrees = entrees[rangs[0]:]
    sortie = []
    for k, e in enumerate(entrees):
        # Debian's own mark of an entry not yet released, under the preview's version.
        sortie.append("zovrivura (%s) %s; urgency=medium" % (e.version if e.livree else version_paquet(racine),
                                                             "unstable" if e.livree else "UNRELEASED"))
        sortie.append("")
        for p in e.points():
            sortie.extend(textwrap.wrap(p, 78, initial_indent="  * ", subsequent_indent="    ",
                                        break_long_words=False, break_on_hyphens=False))
        sortie.append("")
        sortie.append(" -- %s  %s" % (MAINTENEUR, heure_changelog(entrees, k).strftime("%a, %d %b %Y %H:%M:%S +0000")))
        sortie.append("")
    sys.stdout.write("\n".join(sortie))


def appstream(racine):
    lignes = []
    for e in lire_note(racine)[:RELEASES_APPSTREAM]:
        lignes.append('    <release version="%s" date="%s"%s>' % (escape(e.version), date_de(e).isoformat(),
                                                                    "" if e.livree else ' type="development"'))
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
    if not arguments or len(arguments) > (2 if arguments[0] in ("changelog", "livrer") else 1):
        sys.stderr.write(__doc__)
        return 2
    commande = arguments[0]
    # The month and day names of the Debian changelog are English, whatever the locale.
    os.environ["LC_ALL"] = "C"
    try:
        if commande == "verifier":
            fautes, remarques = verifier(racine)
            for f in fautes:
                sys.stderr.write("nouveautés : %s\n" % f)
            for r in remarques:
                print("nouveautés : %s" % r)
            if not fautes:
                e = lire_note(racine)[0]
                if e.livree:
                    print("nouveautés : la %s du %s, niveau %d, empreinte %s : à jour." % (
                        e.version, e.date, e.niveau, e.empreinte[:12]))
                else:
                    print("nouveautés : la %s %s, niveau %d : à jour (livrer enregistre son empreinte)." % (
                        e.version, EN_PREPARATION, niveau_des_etapes(etapes(racine))))
            return 1 if fautes else 0
        if commande == "version-paquet":
            print(version_paquet(racine))
            return 0
        if commande == "livraison":
            return livraison(racine)
        if commande == "enregistrer":
            enregistrer(racine)
        elif commande == "livrer":
            livrer(racine, arguments[1] if len(arguments) > 1 else None)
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
