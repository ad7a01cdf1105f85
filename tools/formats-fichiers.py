#!/usr/bin/env python3
# Un format de fichier a une seule unité qui l'écrit et le lit : le texte de sa première ligne (son sujet) et
# celui de sa ligne de colonnes ne s'écrivent en littéral que dans elle. Ailleurs, on demande à l'unité
# (EstPremiereLigne…, LireArchive, ColonnesFec…). La vérification s'essaie d'abord sur des sources plantées.
#
#   tools/formats-fichiers.py RACINE
import os
import re
import sys

# Le format, l'unité qui le tient, les textes qui ne s'écrivent qu'en elle.
FORMATS = [
    ("l'en-tête commun des fichiers des règlements", "data/payments/FormesFichiers.cpp",
     ["# Zov Rorade ", "article 286, I, 3° bis"]),
    ("l'archive annuelle des règlements", "data/payments/FichierArchive.cpp",
     ["archive des règlements clients de l'année", "Ordre;Numéro;Nature"]),
    ("le fichier des têtes des clôtures", "data/payments/TetesClotures.cpp",
     ["têtes des clôtures des règlements clients", "Clôture;Nature;Période", "# Empreinte de ce fichier"]),
    ("le journal aux colonnes du FEC", "screens/24-banking/data/FichiersTransfert.cpp", ["JournalCode", "EcritureNum"]),
]
HORS = {"tests", "bench", "build", ".git", "Testing"}
LITTERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
COMMENTAIRE = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def ecarts(sources):
    """Les textes d'un format écrits hors de son unité : « fichier : texte (format, unité) »."""
    r = []
    for chemin, texte in sorted(sources.items()):
        litteraux = " ".join(m.group(0) for m in LITTERAL.finditer(COMMENTAIRE.sub(" ", texte)))
        for nom, unite, marques in FORMATS:
            if chemin == unite:
                continue
            for m in marques:
                if m in litteraux:
                    r.append("%s : « %s » de %s, qui ne s'écrit que dans %s" % (chemin, m, nom, unite))
    return r


def sources(racine):
    r = {}
    for dossier, sous, noms in os.walk(racine):
        rel = os.path.relpath(dossier, racine)
        premier = rel.split(os.sep)[0]
        if premier in HORS or premier.startswith("build"):
            sous[:] = []
            continue
        for n in noms:
            if n.endswith((".cpp", ".h")):
                chemin = os.path.join(dossier, n)
                with open(chemin, encoding="utf-8", errors="replace") as f:
                    r[os.path.relpath(chemin, racine).replace(os.sep, "/")] = f.read()
    return r


def essayer():
    """La vérification sur des sources plantées : elle voit ce qu'elle doit voir, et rien d'autre."""
    plantees = {
        "data/payments/TetesClotures.cpp": 'const QString S = QStringLiteral("têtes des clôtures des règlements clients, ");',
        "data/payments/VerificationFichiers.cpp": 'if (l.contains(QStringLiteral(" - têtes des clôtures des règlements clients")))',
        "screens/x/Ecran.cpp": '// archive des règlements clients de l\'année, dans un commentaire\nint a = 0; /* "Ordre;Numéro;Nature" */',
    }
    trouves = ecarts(plantees)
    if len(trouves) != 1 or not trouves[0].startswith("data/payments/VerificationFichiers.cpp : "):
        print("La vérification des formats ne voit pas ses cas plantés : %s" % trouves)
        return False
    return True


def main(arguments):
    if len(arguments) != 1:
        print("usage : formats-fichiers.py RACINE")
        return 2
    if not essayer():
        return 1
    trouves = ecarts(sources(arguments[0]))
    for t in trouves:
        print(t)
    if trouves:
        print("%d texte(s) d'un format écrit(s) hors de son unité : demandez-les à l'unité du format." % len(trouves))
        return 1
    print("Chaque format de fichier s'écrit dans sa seule unité.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
