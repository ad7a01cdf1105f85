#!/usr/bin/env python3
"""The release note (paquet/nouveautes.txt) and what it records of each release.

    nouveautes.py [--racine DOSSIER] verifier     the note against the tree and its history (the ctest case)
    nouveautes.py [--racine DOSSIER] livrer [AAAA-MM-JJ]  records the tree into the newest entry, in
                                                  preparation, checks it, then marks it delivered (dated
                                                  that day, today by default)
    nouveautes.py [--racine DOSSIER] enregistrer  records the tree into the entry in preparation (what
                                                  livrer would record; nothing needs it before)
    nouveautes.py [--racine DOSSIER] etiqueter    tags v<version> each delivered release the history shows
                                                  delivered and that has no tag yet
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
guard and expected value, and the script's bytes; from 1.7.0 on in a record
file of its own, paquet/livraisons/<version>.txt, that the entry names with
the file's digest) and the fingerprint of the sources of what the package
installs, all written by livrer: the entry in preparation needs none of them.

A release is the annotated git tag v<version> on its delivery commit, which
livrer makes in a git checkout (the note and its record committed alone).
The tree is compared with what the newest delivered entry recorded; in a git
checkout, also with every release as delivered: the tag's commit, and the
history of the note read from the first delivery livrer made that it holds
(1.5.0's, or a shallow clone's first commit, which it says). Tags and history
agree, or the tag moved. git failing where .git exists fails the check with
git's line; without .git, the check says what it cannot see, and the steps a
delivered entry lists are still held by the entries' digests.

As Debian's changelog says UNRELEASED, the entry being prepared says so in
its header, « Version X.Y.Z en préparation », and only the newest may; an
entry dated « Version X.Y.Z du AAAA-MM-JJ » is delivered and never recorded
again. A guarded step a delivered entry lists keeps the digest first
recorded for its level (1.4.0 recorded none: the entry above it holds them),
and renumbered, recognised by its guard, its script's bytes.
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
# The digests of the steps of each release delivered from 1.7.0 on, a file per release beside the note
# (RELEVES/<version>.txt), which the entry's « Scripts : » line names with the file's own digest: the
# garage's note no longer carries a machine line of thousands of characters.
RELEVES = "paquet/livraisons"
# The bullet an opening used to write: never delivered.
POINT_OUVERTURE = "Version en préparation : ce qui change pour le garage s'écrit ici."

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
# tools, the integration run and its clang-tidy configuration, build folders.
HORS = {"bench", "docs", "tests", "tools", "README.md", ".ci", ".clang-tidy", ".git", ".gitignore", "Testing"}

ENTETE = re.compile(r"^Version (\S+) du (\d{4}-\d{2}-\d{2})$")
# The mark of the entry being prepared, as Debian's UNRELEASED.
EN_PREPARATION = "en préparation"
ENTETE_PREPARATION = re.compile(r"^Version (\S+) %s$" % EN_PREPARATION)
CHAMP = re.compile(r"^(Niveau du schéma|Étapes|Scripts|Empreinte) :(.*)$")
# Hex digits kept of a step's digest: enough to tell any edit.
CHIFFRES_ETAPE = 16
ENTETE_RELEVE = ("# Les étapes de db/mise-a-niveau.txt que la %s livre, écrites par tools/nouveautes.py livrer, qui ne\n"
                 "# changent plus : niveau, empreinte de sa ligne et de son script, empreinte du seul script,\n"
                 "# empreinte de sa garde et de sa valeur attendue (« - » pour une étape rejouée), script.\n")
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


def chemin_script(racine, script):
    return os.path.join(racine, "db", script[3:] if script.startswith("db/") else script)


def lire_script(racine, script):
    """The script's bytes, None when it is missing."""
    try:
        with open(chemin_script(racine, script), "rb") as f:
            return f.read()
    except OSError:
        return None


def court(octets):
    return hashlib.sha256(octets).hexdigest()[:CHIFFRES_ETAPE]


def empreinte_ligne(script, garde, attendu, contenu):
    """A step's digest: its script, guard and expected value, then the script's bytes."""
    return court(("%s\n%s\n%s\n" % (script, garde, attendu)).encode("utf-8") + (b"\0absent" if contenu is None else contenu))


def empreinte_garde(garde, attendu):
    return court(("%s\n%s\n" % (garde, attendu)).encode("utf-8")) if garde else "-"


def empreintes_etapes(racine):
    """{level: digest} of each step (empreinte_ligne)."""
    return {niveau: empreinte_ligne(script, garde, attendu, lire_script(racine, script))
            for script, niveau, garde, attendu in lignes_etapes(racine)}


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
    if depot_git(racine):
        # A repository git refuses (another owner's) is never read as a plain tree: it fails with git's line.
        sortie = git(racine, ["ls-files", "-z", "--cached", "--others", "--exclude-standard", "--"] + presents)
        noms = [n.decode("utf-8") for n in sortie.split(b"\0") if n]
        # A file deleted but not yet committed is not there any more.
        return sorted(n for n in set(noms) if not est_releve(n) and os.path.lexists(os.path.join(racine, n)))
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
    return sorted(n for n in noms if not est_releve(n))


def est_releve(nom):
    """The note and the steps' records are what livrer writes, not sources of what is installed."""
    return nom == NOTE or nom.startswith(RELEVES + "/")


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
        # From 1.7.0 on, the record file the « Scripts : » line names: (path, digest written, digest of the file),
        # and {level: (line digest, script digest, guard digest or "-", script)}.
        self.releve = None
        self.etapes_releve = None
        self.empreinte = None
        self.texte = []  # the lines of the garage's text

    @property
    def livree(self):
        return self.date is not None

    def points(self):
        """The bullets, each joined on one line; the opening's placeholder is no news (1.6.0 delivered it)."""
        return [p for p in self.points_ecrits() if p != POINT_OUVERTURE]

    def points_ecrits(self):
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
                jetons = valeur.split()
                if len(jetons) == 2 and "=" not in valeur:
                    lire_releve(racine, e, jetons[0], jetons[1], i)
                    continue
                try:
                    e.scripts = {int(n): d for n, d in (t.split("=", 1) for t in jetons)}
                except ValueError:
                    raise Refus("%s, ligne %d : les scripts sont « niveau=empreinte », ou le relevé de la version et "
                                "son empreinte (%s/X.Y.Z.txt)." % (NOTE, i, RELEVES))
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
        # The entry being prepared may be opened empty: livrer refuses to deliver it so.
        if e.livree and not e.points_ecrits():
            raise Refus("%s, ligne %d : l'entrée de la %s ne dit pas ce qui change pour le garage." % (NOTE, e.ligne, e.version))
    return entrees


def lire_releve(racine, e, nom, empreinte_ecrite, i):
    """The record file an entry names, read into its digests; a missing or unreadable one is refused."""
    if nom != "%s/%s.txt" % (RELEVES, e.version):
        raise Refus("%s, ligne %d : le relevé des étapes de la %s est %s/%s.txt, pas %s." % (
            NOTE, i, e.version, RELEVES, e.version, nom))
    try:
        with open(os.path.join(racine, nom), "rb") as f:
            octets = f.read()
    except OSError:
        raise Refus("%s, ligne %d : le relevé des étapes de la %s, %s, manque (tools/nouveautes.py livrer l'écrit, "
                    "et il ne change plus)." % (NOTE, i, e.version, nom))
    e.releve = (nom, empreinte_ecrite, court(octets))
    e.scripts, e.etapes_releve = {}, {}
    for k, ligne in enumerate(octets.decode("utf-8", "replace").split("\n"), 1):
        if not ligne.strip() or ligne.startswith("#"):
            continue
        champs = ligne.split(" ", 4)
        if len(champs) != 5 or not champs[0].isdigit():
            raise Refus("%s, ligne %d : une étape s'y écrit « niveau empreinte empreinte-du-script "
                        "empreinte-de-la-garde script »." % (nom, k))
        n = int(champs[0])
        e.scripts[n] = champs[1]
        e.etapes_releve[n] = (champs[1], champs[2], champs[3], champs[4])


def texte_releve(version, racine, scripts, liste_lignes):
    """The record file of a release: each step's line digest (as recorded), script and guard digests, script."""
    lignes = [ENTETE_RELEVE % version]
    for script, n, garde, attendu in liste_lignes:
        contenu = lire_script(racine, script)
        lignes.append("%d %s %s %s %s\n" % (n, scripts[n], court(b"\0absent" if contenu is None else contenu),
                                              empreinte_garde(garde, attendu), script))
    return "".join(lignes)


def au_dessus(a, b):
    """a > b for dpkg."""
    r = subprocess.run(["dpkg", "--compare-versions", a, "gt", b])
    if r.returncode not in (0, 1):
        raise Refus("dpkg --compare-versions ne compare pas %s et %s." % (a, b))
    return r.returncode == 0


# --- The history

DB_ETAPES = "db/mise-a-niveau.txt"
# A release is marked by the annotated tag v<version> on its delivery commit, which livrer makes.
PREFIXE_ETIQUETTE = "v"


class ErreurGit(Refus):
    pass


def depot_git(racine):
    return os.path.lexists(os.path.join(racine, ".git"))


def git(racine, arguments, entree=None, codes=(0,)):
    """git's output; git failing (a repository it refuses, a revision it lacks) raises with git's own first line."""
    try:
        r = subprocess.run(["git", "-C", racine] + arguments, input=entree, capture_output=True)
    except OSError as e:
        raise ErreurGit("%s a un dossier .git, mais git ne se lance pas (%s) : l'historique des livraisons ne se lit "
                        "pas." % (racine, e.strerror))
    if r.returncode not in codes:
        ligne = next((l.strip() for l in r.stderr.decode("utf-8", "replace").split("\n") if l.strip()),
                     "git %s : code %d" % (arguments[0], r.returncode))
        raise ErreurGit("git ne lit pas l'historique de %s : « %s »" % (racine, ligne))
    return r.stdout if codes == (0,) else (r.returncode, r.stdout)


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


def champ_du_bloc(bloc, nom):
    for ligne in bloc.split("\n")[1:]:
        c = CHAMP.match(ligne)
        if c and c.group(1) == nom:
            return c.group(2).strip()
    return None


def etapes_du_bloc(bloc):
    try:
        return [int(n) for n in (champ_du_bloc(bloc, "Étapes") or "").split()]
    except ValueError:
        return []


def livree_par_livrer(version, livree, bloc):
    """A delivered entry that records its steps' digests: livrer delivered it (1.5.0 was the first)."""
    return livree and champ_du_bloc(bloc, "Scripts") is not None


class Livraison:
    """One release as delivered: its commit, its entry's text there, and the steps of db/mise-a-niveau.txt there."""

    def __init__(self, version, commit, bloc, lignes):
        self.version = version
        self.commit = commit
        self.bloc = bloc
        self.lignes = lignes  # {level: (script, guard, expected)}


class Histoire:
    """What the git history and its tags delivered: each release as first delivered, the steps each lists."""

    def __init__(self):
        self.livraisons = {}  # version: Livraison, the first delivery (the tag's commit when tagged)
        self.gardees = {}  # level: (script, guard, expected, version, commit)
        self.vues = set()  # levels a delivered entry lists that the history saw in its commit, guarded or not
        self.fautes = []  # git failing with .git present, a tag that moved
        self.remarques = []  # what is not checked, in French
        self.marques = {}  # version: (tag, commit)
        self.racine = None


def lire_objets(racine, noms):
    """{name: bytes or None} of "revision:path" names, by one git cat-file."""
    if not noms:
        return {}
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


def texte(octets):
    return octets.decode("utf-8", "replace") if octets is not None else None


def lignes_du_commit(objets, commit):
    brut = texte(objets.get(commit + ":" + DB_ETAPES))
    return {n: (script, garde, attendu) for script, n, garde, attendu in lignes_etapes_texte(brut or "")}


def etiquettes(racine):
    """{version: (tag, commit)} of the tags v<version> of the repository."""
    r = {}
    sortie = git(racine, ["for-each-ref", "--format=%(refname:strip=2) %(objectname) %(*objectname)",
                          "refs/tags/" + PREFIXE_ETIQUETTE + "*"]).decode()
    for ligne in sortie.split("\n"):
        champs = ligne.split()
        if len(champs) >= 2 and re.match(r"^%s\d+(\.\d+)*$" % PREFIXE_ETIQUETTE, champs[0]):
            r[champs[0][len(PREFIXE_ETIQUETTE):]] = (champs[0], champs[-1])
    return r


def parents(racine, commit):
    """The commit's parents this repository holds (none at a shallow clone's edge)."""
    return git(racine, ["rev-list", "--parents", "-n", "1", commit]).decode().split()[1:]


def lire_histoire(racine):
    """The releases as delivered, read from the tags and from the history of the note.

    The history is read from the first delivery livrer made that it holds (1.5.0's, found by what the note
    records, never by a hash written here): before it, an entry was dated while still being prepared. A tag
    v<version> names its release's delivery commit: the first commit of the history where the entry is
    delivered, none of its parents having it delivered. Where both are seen they agree, or the tag moved."""
    h = Histoire()
    h.racine = racine
    if not depot_git(racine):
        h.remarques.append("sans historique git (pas de dossier .git), les entrées livrées ne sont pas comparées à "
                           "leur livraison : une entrée livrée retouchée ou rouverte en préparation ne se voit pas "
                           "ici ; le niveau, les étapes livrées (nommées par les entrées livrées, retouchées, "
                           "renumérotées ou retirées) et l'empreinte de la version livrée se vérifient.")
        return h
    try:
        git(racine, ["rev-parse", "--git-dir"])
        if git(racine, ["rev-parse", "--verify", "-q", "HEAD"], codes=(0, 1))[0] != 0:
            h.remarques.append("le dépôt git n'a encore aucun commit : aucune livraison ne s'y lit.")
            return h
        lire_livraisons(racine, h)
    except ErreurGit as e:
        h.fautes.append(str(e))
    return h


def lire_livraisons(racine, h):
    superficiel = git(racine, ["rev-parse", "--is-shallow-repository"]).decode().strip() == "true"
    # Parents first: the first commit where an entry is delivered is its delivery.
    commits = git(racine, ["rev-list", "--full-history", "--topo-order", "--reverse", "HEAD", "--",
                           NOTE]).decode().split()
    objets = lire_objets(racine, [c + ":" + n for c in commits for n in (NOTE, DB_ETAPES)])
    notes = [(c, blocs_entrees(texte(objets[c + ":" + NOTE]))) for c in commits if objets.get(c + ":" + NOTE)]
    debut = next((k for k, (_, blocs) in enumerate(notes) if any(livree_par_livrer(*b) for b in blocs)), None)
    marques = etiquettes(racine)
    if debut is not None:
        if debut == 0:
            commit = notes[0][0]
            deja = ", ".join(v for v, livree, _ in notes[0][1] if livree) or "aucune"
            h.remarques.append("%s commence au commit %s : les livraisons s'y lisent depuis lui, qui en tient déjà "
                               "de livrées (%s) ; ce qui précède ce commit ne se voit pas." % (
                                   "ce clone superficiel de git" if superficiel else "l'historique git",
                                   commit[:12], deja))
        for commit, blocs in notes[debut:]:
            for version, livree, bloc in blocs:
                if livree and version not in h.livraisons:
                    h.livraisons[version] = Livraison(version, commit, bloc, lignes_du_commit(objets, commit))
    elif notes:
        h.remarques.append("l'historique git ne tient aucune livraison faite par tools/nouveautes.py livrer.")
    # The tags: each names the commit that delivered its release.
    objets_tags = lire_objets(racine, [c + ":" + n for _, c in marques.values() for n in (NOTE, DB_ETAPES)])
    for version, (nom, commit) in sorted(marques.items()):
        ici = etiquette_lue(racine, h, version, nom, commit, objets_tags)
        if ici is None:
            continue
        vue = h.livraisons.get(version)
        if vue is not None and vue.commit != commit and parents(racine, vue.commit):
            h.fautes.append("l'étiquette %s nomme le commit %s, mais la %s a d'abord été livrée par le commit %s : "
                            "une livraison ne se refait pas et son étiquette ne bouge pas. Remettez %s sur %s "
                            "(git tag -f -a %s %s), et l'entrée telle que ce commit l'a livrée." % (
                                nom, commit[:12], version, vue.commit[:12], nom, vue.commit[:12], nom, vue.commit[:12]))
            continue
        h.livraisons[version] = ici
    for l in h.livraisons.values():
        for n in etapes_du_bloc(l.bloc):
            if n not in l.lignes:
                continue
            script, garde, attendu = l.lignes[n]
            h.vues.add(n)
            if garde and n not in h.gardees:
                h.gardees[n] = (script, garde, attendu, l.version, l.commit)
    h.marques = marques


def etiquette_lue(racine, h, version, nom, commit, objets):
    """The release a tag names, or None with the fault: outside HEAD's history, where the entry is not delivered,
    or on a commit whose parent already had it delivered (moved)."""
    code, _ = git(racine, ["merge-base", "--is-ancestor", commit, "HEAD"], codes=(0, 1))
    if code != 0:
        h.fautes.append("l'étiquette %s nomme le commit %s, qui n'est pas dans l'historique de HEAD : la livraison "
                        "de la %s a été refaite ou l'historique réécrit ; une livraison ne se refait pas." % (
                            nom, commit[:12], version))
        return None
    bloc = next((b for v, livree, b in blocs_entrees(texte(objets.get(commit + ":" + NOTE)) or "")
                 if v == version and livree), None)
    if bloc is None:
        h.fautes.append("l'étiquette %s nomme le commit %s, où la %s n'est pas livrée : une étiquette nomme le commit "
                        "de la livraison, et ne bouge pas." % (nom, commit[:12], version))
        return None
    avant = parents(racine, commit)
    if not avant:
        h.remarques.append("les parents du commit %s de l'étiquette %s ne sont pas dans ce clone : qu'elle n'a pas "
                           "bougé depuis sa livraison ne se vérifie pas." % (commit[:12], nom))
    prec = lire_objets(racine, [p + ":" + NOTE for p in avant])
    for p in avant:
        if any(v == version and livree for v, livree, _ in blocs_entrees(texte(prec[p + ":" + NOTE]) or "")):
            h.fautes.append("l'étiquette %s a bougé : elle nomme le commit %s, dont le parent %s a déjà la %s livrée ; "
                            "elle nomme le commit de la livraison (git log --diff-filter=M -- %s le montre)." % (
                                nom, commit[:12], p[:12], version, NOTE))
            return None
    return Livraison(version, commit, bloc, lignes_du_commit(objets, commit))


def fautes_histoire(racine, h, liste_lignes):
    """The faults of the tree against what its history and tags delivered."""
    fautes = list(h.fautes)
    with open(os.path.join(racine, NOTE), encoding="utf-8") as f:
        arbre = {version: (livree, bloc) for version, livree, bloc in blocs_entrees(f.read())}
    for version, l in h.livraisons.items():
        court = l.commit[:12]
        if version not in arbre:
            fautes.append("la %s, livrée (commit %s), n'a plus son entrée dans %s : une entrée livrée reste telle "
                          "qu'elle a été livrée." % (version, court, NOTE))
        elif not arbre[version][0]:
            fautes.append("la %s a été livrée (commit %s) et se retrouve %s : une version livrée ne se rouvre pas, "
                          "elle est peut-être déjà installée dans un garage. Remettez son entrée telle qu'elle a été "
                          "livrée, montez la version (project() du CMakeLists.txt) et ouvrez son entrée en tête (« Version "
                          "X.Y.Z %s »)." % (version, court, EN_PREPARATION, EN_PREPARATION))
        elif arbre[version][1] != l.bloc:
            livre, actuel = l.bloc.split("\n"), arbre[version][1].split("\n")
            k = next((i for i, (a, b) in enumerate(zip(livre, actuel)) if a != b), min(len(livre), len(actuel)))
            fautes.append("l'entrée de la %s n'est plus celle livrée (commit %s), à partir de sa ligne %d (« %s ») : une "
                          "entrée livrée ne change plus ; remettez-la telle quelle (git show %s:%s)."
                          % (version, court, k + 1, (actuel[k] if k < len(actuel) else "")[:60], court, NOTE))
    par_niveau = {n: (script, garde, attendu) for script, n, garde, attendu in liste_lignes}
    par_garde = {(garde, attendu): (script, n) for script, n, garde, attendu in liste_lignes if garde}
    renumerotees = []
    for n, (script, garde, attendu, version, commit) in sorted(h.gardees.items()):
        ici = par_niveau.get(n)
        if ici and ici[1]:
            continue
        # Renumbered, the same guard and expected value stand for the step: its script keeps its bytes.
        if (garde, attendu) in par_garde:
            renumerotees.append((n, script, version, commit) + par_garde[(garde, attendu)])
            continue
        fautes.append("%s est une étape gardée livrée par la %s (niveau %d, commit %s) qui n'est plus dans %s : une "
                      "étape livrée reste, un dossier qu'elle a mis à niveau en dépend ; remettez-la, et mettez ce qui "
                      "change dans une étape nouvelle." % (script, version, n, commit[:12], DB_ETAPES))
    if renumerotees:
        objet = lambda c, s: "%s:db/%s" % (c, s[3:] if s.startswith("db/") else s)
        livres = lire_objets(racine, [objet(c, s) for _, s, _, c, _, _ in renumerotees])
        for n, script, version, commit, nouveau, m in renumerotees:
            avant = livres.get(objet(commit, script))
            if avant is not None and lire_script(racine, nouveau) != avant:
                fautes.append(faute_renumerotee(nouveau, m, script, n, version, "git show %s:%s" % (commit[:12], script)))
    return fautes


def faute_renumerotee(nouveau, m, script, n, version, remede):
    return ("%s (niveau %d) reprend par sa garde l'étape %s livrée par la %s (niveau %d), mais son script n'est plus "
            "celui livré : un dossier qui l'a déjà passée sauterait ce script changé, un dossier neuf le passerait ; "
            "une étape livrée garde son script octet pour octet sous tout numéro. Remettez %s tel que %s a été livré "
            "(%s) et mettez le changement dans une étape nouvelle." % (nouveau, m, script, version, n, nouveau,
                                                                        script, remede))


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


def fautes_etapes_nommees(racine, entrees, liste_lignes, h):
    """A step a delivered entry lists, that the history did not see (no .git, a shallow clone), stays in
    db/mise-a-niveau.txt, or, renumbered, keeps its guard and its script: the entries' records tell."""
    fautes = []
    presents = {n for _, n, _, _ in liste_lignes}
    # The entries livrer delivered (1.5.0 on, they record their steps): before, steps left without a record.
    livrees = etapes_livrees([e for e in entrees if e.scripts is not None])
    releves, premieres = {}, {}
    for e in reversed(entrees):
        if e.livree:
            for n, d in (e.scripts or {}).items():
                premieres.setdefault(n, (d, e.version))
            for n, t in (e.etapes_releve or {}).items():
                releves.setdefault(n, t + (e.releve[0],))
    nouvelles = [(script, n, garde, attendu) for script, n, garde, attendu in liste_lignes if n not in livrees]
    for n in sorted(livrees):
        if n in presents or n in h.vues:
            continue
        version = livrees[n]
        if n in releves:
            _, contenu, garde, script, releve = releves[n]
            if garde == "-":
                continue  # a replayed step may go
            meme = next(((s, m) for s, m, g, a in nouvelles if empreinte_garde(g, a) == garde), None)
            if meme is None:
                fautes.append("%s est une étape gardée livrée par la %s (niveau %d, %s) qui n'est plus dans %s : une "
                              "étape livrée reste, un dossier qu'elle a mis à niveau en dépend ; remettez-la, et mettez "
                              "ce qui change dans une étape nouvelle." % (script, version, n, releve, DB_ETAPES))
            else:
                octets = lire_script(racine, meme[0])
                if court(b"\0absent" if octets is None else octets) != contenu:
                    fautes.append(faute_renumerotee(meme[0], meme[1], script, n, version,
                                                    "son empreinte %s est dans %s" % (contenu, releve)))
            continue
        # Recorded by its line's digest alone (1.5.0, 1.6.0): renumbered unchanged, the step under its delivered
        # number gives that digest again.
        d = premieres.get(n)
        if d and any(empreinte_ligne(re.sub(r"^(.*/)?\d+", lambda x: (x.group(1) or "") + str(n), s, 1), g, a,
                                     lire_script(racine, s)) == d[0] for s, _, g, a in nouvelles):
            continue
        gardees = [s for s, _, g, _ in nouvelles if g]
        fautes.append("l'étape du niveau %d, que la %s a livrée%s, n'est plus dans %s, ni renumérotée telle qu'elle a "
                      "été livrée (même garde, même script%s) : une étape gardée livrée reste, un dossier qu'elle a mis "
                      "à niveau en dépend, et garde son script octet pour octet sous tout numéro ; remettez-la, et "
                      "mettez ce qui change dans une étape nouvelle (sans l'historique git, une étape rejouée qu'on "
                      "retire se dit ici aussi)." % (
                          n, version, " (empreinte %s)" % d[0] if d else "", DB_ETAPES,
                          "" if not gardees else " ; étape gardée nouvelle : %s%s" % (
                              ", ".join(gardees[:3]), "…" if len(gardees) > 3 else "")))
    return fautes


def fautes_releves(entrees):
    """A delivered entry's record file is as it was written."""
    return ["%s, le relevé des étapes de la %s livrée, a changé (empreinte %s, la note en écrit %s) : il ne change "
            "plus ; remettez-le tel qu'il a été livré (git show %s%s:%s)." % (
                e.releve[0], e.version, e.releve[2], e.releve[1], PREFIXE_ETIQUETTE, e.version, e.releve[0])
            for e in entrees if e.livree and e.releve and e.releve[1] != e.releve[2]]


def champs_tete(racine, entrees, liste_lignes):
    """The head's recorded lines, its record file written beside the note."""
    tete = entrees[0]
    liste = [(script, n, garde != "") for script, n, garde, _ in liste_lignes]
    scripts = scripts_a_enregistrer(entrees, racine, liste)
    nom = "%s/%s.txt" % (RELEVES, tete.version)
    contenu = texte_releve(tete.version, racine, scripts, liste_lignes).encode("utf-8")
    os.makedirs(os.path.join(racine, RELEVES), exist_ok=True)
    with open(os.path.join(racine, nom + ".partiel"), "wb") as f:
        f.write(contenu)
    os.replace(os.path.join(racine, nom + ".partiel"), os.path.join(racine, nom))
    return ["Niveau du schéma : %d" % niveau_des_etapes(liste),
            "Étapes : " + " ".join(str(n) for _, n, _ in liste),
            "Scripts : %s %s" % (nom, court(contenu)),
            "Empreinte : " + empreinte(racine)]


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
    if not doubles:
        fautes += fautes_etapes_nommees(racine, entrees, lignes_etapes(racine), histoire)
    fautes += fautes_releves(entrees)
    remarques = histoire.remarques + remarques_etiquettes(entrees, histoire)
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
    lignes = lignes_etapes(racine)
    niveaux = [n for _, n, _, _ in lignes]
    if len(set(niveaux)) != len(niveaux):
        raise Refus("db/mise-a-niveau.txt a plusieurs étapes au même niveau : chaque étape a son niveau.")
    champs = champs_tete(racine, entrees, lignes)
    ecrire_tete(racine, tete, champs)
    if not quiet:
        print("%s : la %s enregistrée, %s (niveau %d, empreinte %s)." % (
            NOTE, projet, EN_PREPARATION, niveau_des_etapes(etapes(racine)), champs[3].split(" : ")[1][:12]))
    return champs


def ecrire_tete(racine, tete, champs, entete=None):
    """The head's fields (when given) and its header line (when given) replaced in the note."""
    chemin = os.path.join(racine, NOTE)
    with open(chemin, encoding="utf-8") as f:
        lignes = f.read().split("\n")
    debut = tete.ligne  # the header's line number: its fields follow it
    fin = debut
    while fin < len(lignes) and CHAMP.match(lignes[fin]):
        fin += 1
    if champs is not None:
        lignes[debut:fin] = champs
    if entete is not None:
        lignes[debut - 1] = entete
    with open(chemin + ".partiel", "w", encoding="utf-8") as f:
        f.write("\n".join(lignes))
    os.replace(chemin + ".partiel", chemin)


def livrer(racine, jour=None):
    """Records the head in preparation one last time, checks the tree, then dates it: delivered. In a git
    checkout, the note and its record are committed alone and the commit tagged v<version>."""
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
    if POINT_OUVERTURE in tete.points_ecrits():
        raise Refus("l'entrée de la %s garde le point de son ouverture (« %s ») : il irait tel quel au journal des "
                    "versions et dans la fiche AppStream du garage. Remplacez-le par ce qui change pour le garage, ou "
                    "retirez-le." % (tete.version, POINT_OUVERTURE))
    if not tete.points_ecrits():
        raise Refus("l'entrée de la %s ne dit pas ce qui change pour le garage : écrivez ses points (« - … ») avant "
                    "de la livrer." % tete.version)
    etiquette = PREFIXE_ETIQUETTE + tete.version if depot_git(racine) else None
    if etiquette:
        avant_livraison(racine, etiquette)
    enregistrer(racine, quiet=True)
    fautes, _ = verifier(racine)
    if fautes:
        raise Refus("la %s n'est pas livrée : %s" % (tete.version, " ; ".join(fautes)))
    entrees = lire_note(racine)
    tete = entrees[0]
    ecrire_tete(racine, tete, None, "Version %s du %s" % (tete.version, date.isoformat()))
    print("%s : la %s livrée le %s (niveau %d, empreinte %s) ; elle ne change plus." % (
        NOTE, tete.version, date.isoformat(), tete.niveau, tete.empreinte[:12]))
    if etiquette is None:
        print("nouveautés : sans dépôt git, la livraison n'est pas étiquetée : validez la note et %s/%s.txt, puis "
              "tools/nouveautes.py etiqueter dans le dépôt." % (RELEVES, tete.version))
        return
    releve = "%s/%s.txt" % (RELEVES, tete.version)
    try:
        git(racine, ["add", "--", NOTE, releve])
        git(racine, ["commit", "-q", "-m", "Nouveautés : la %s livrée" % tete.version, "--", NOTE, releve])
        git(racine, ["tag", "-a", etiquette, "-m", "ZovRivura %s du %s" % (tete.version, date.isoformat()), "HEAD"])
    except ErreurGit as e:
        raise Refus("la %s est livrée dans %s, mais %s : validez la note et %s, puis tools/nouveautes.py etiqueter."
                    % (tete.version, NOTE, e, releve))
    commit = git(racine, ["rev-parse", "HEAD"]).decode().strip()
    print("nouveautés : la livraison est le commit %s, étiqueté %s." % (commit[:12], etiquette))


def avant_livraison(racine, etiquette):
    """What a delivery commit needs, seen before anything is written: no tag of that name yet, what is installed
    all committed (the tag names those sources), and who commits."""
    if etiquette in (m[0] for m in etiquettes(racine).values()):
        raise Refus("l'étiquette %s existe déjà : une livraison ne se refait pas." % etiquette)
    presents = [c for c in INSTALLES if os.path.lexists(os.path.join(racine, c))]
    sortie = git(racine, ["status", "--porcelain", "-z", "--untracked-files=all", "--"] + presents).decode("utf-8")
    changes = sorted({t[3:] for t in sortie.split("\0") if len(t) > 3 and not est_releve(t[3:])})
    if changes:
        raise Refus("ce qui s'installe a des changements qui ne sont pas validés (%s%s) : la livraison étiquette un "
                    "commit, validez-les d'abord." % (", ".join(changes[:5]), "…" if len(changes) > 5 else ""))
    git(racine, ["var", "GIT_COMMITTER_IDENT"])


def etiqueter(racine):
    """Tags each delivered release whose delivery commit the history shows and that has no tag yet (1.5.0 and
    1.6.0 were delivered before livrer tagged, or a delivery whose commit livrer could not make)."""
    if not depot_git(racine):
        raise Refus("%s n'est pas un dépôt git : rien ne s'y étiquette." % racine)
    entrees = lire_note(racine)
    h = lire_histoire(racine)
    if h.fautes:
        raise Refus(" ; ".join(h.fautes))
    faites = 0
    for e in entrees:
        l = h.livraisons.get(e.version)
        if not e.livree or e.version in h.marques or l is None:
            continue
        avant = parents(racine, l.commit)
        prec = lire_objets(racine, [p + ":" + NOTE for p in avant])
        # A release the history already holds delivered at its start (1.4.0 and older) has no delivery commit.
        if not avant or any(v == e.version and livree for p in avant
                            for v, livree, _ in blocs_entrees(texte(prec[p + ":" + NOTE]) or "")):
            continue
        nom = PREFIXE_ETIQUETTE + e.version
        git(racine, ["tag", "-a", nom, "-m", "ZovRivura %s du %s" % (e.version, e.date.isoformat()), l.commit])
        print("nouveautés : la %s étiquetée %s, sur le commit de sa livraison %s." % (e.version, nom, l.commit[:12]))
        faites += 1
    if not faites:
        print("nouveautés : aucune livraison à étiqueter.")


def remarques_etiquettes(entrees, h):
    """What this checkout cannot see of a release that livrer tagged (its entry names a record file)."""
    if not depot_git(h.racine or "") or h.fautes:
        return []
    r = []
    for e in entrees:
        if e.livree and e.releve and e.version not in h.marques:
            r.append("la %s n'a pas son étiquette %s%s dans ce dépôt (un clone sans étiquettes ; git fetch --tags "
                     "l'apporte) : %s." % (e.version, PREFIXE_ETIQUETTE, e.version,
                                           "sa livraison se lit dans l'historique" if e.version in h.livraisons else
                                           "sa livraison n'est lue ni là ni dans l'historique, elle se vérifie par "
                                           "son relevé"))
    return r


def livraison(racine):
    tete = lire_note(racine)[0]
    if not tete.livree:
        sys.stderr.write("nouveautés : la %s est %s : ce qui s'intègre doit être livré. Qui livre la version lance "
                         "tools/nouveautes.py livrer à la fin, une fois tout fusionné.\n" % (tete.version, EN_PREPARATION))
        return 1
    etiquette = PREFIXE_ETIQUETTE + tete.version
    if not depot_git(racine):
        suite = "sans dépôt git, son étiquette %s ne se voit pas" % etiquette
    elif tete.version in etiquettes(racine):
        suite = "étiquetée %s" % etiquette
    else:
        suite = "ce clone n'a pas son étiquette %s (git fetch --tags l'apporte)" % etiquette
    print("nouveautés : la %s est livrée (du %s) ; %s." % (tete.version, tete.date, suite))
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
        # An entry opened without its points yet says so (a Debian entry has one change at least).
        for p in e.points() or ["Version %s %s." % (e.version, EN_PREPARATION)]:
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
        if e.points():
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
        elif commande == "etiqueter":
            etiqueter(racine)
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
