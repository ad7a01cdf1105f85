#!/usr/bin/env python3
"""Writes data/reference/donnees/villes-fr.txt: the postal codes and towns of
France, its overseas departments and Monaco that the program proposes while
an address is typed.

The rows come from the npm package codes-postaux 4.1.2 (MIT licence), whose
table of postal codes and communes is built from INSEE's Code officiel
géographique and the DGFiP's FIMOCT, both under the Licence Ouverte. The
package is fetched by the ordinary npm client (npm pack) and checked against
its published integrity before it is read. Monaco, which that table does not
hold, is one line of its own.

Each line is "postal code;town;country[;locality]", every name in the file's
own comparison form (the one data/reference/Villes.cpp compares under: upper
case, accents folded, one blank between words, SAINT shortened to ST): the
town is La Poste's routing label, the locality the commune's name when it
differs (never a municipal arrondissement of Paris, Lyon or Marseille).
Run it once, or when the source changes, and commit its output: the build
never runs it. "--source FILE.tgz" reads an already fetched package;
"--sortie FILE" writes elsewhere.
"""
import argparse
import base64
import hashlib
import io
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SORTIE = os.path.join(RACINE, "data", "reference", "donnees", "villes-fr.txt")

PAQUET = "codes-postaux@4.1.2"
# The integrity the npm registry publishes for that version.
INTEGRITE = "sha512-naSV2sect0t5YmX9GhQgvBD/eLGtdhbhMSEu2eYx7Gwd2zpzH2qY2CQI2r41zb5/97YOuIwLVbuHxA1TCDuIZA=="
TABLE = "package/codes-postaux.json"
# The package's table holds 35,684 rows; fewer means a broken download.
LIGNES_MIN = 35000

# Overseas departments and communities, by the first three digits of the
# commune's code; every other commune is in France.
PAYS_OUTRE_MER = {
    "971": "GP", "972": "MQ", "973": "GF", "974": "RE", "975": "PM", "976": "YT",
    "977": "BL", "978": "MF", "986": "WF", "987": "PF", "988": "NC",
}
MONACO = ("98000", "MONACO", "MC")

# The letters the program folds, exactly as TxVilles::Normaliser does;
# any other character separates words.
PLIS = {}
for lettres, pli in (("ÀÁÂÃÄàáâãä", "A"), ("Ææ", "AE"), ("Çç", "C"), ("ÈÉÊËèéêë", "E"), ("ÍÎÏíîï", "I"),
                     ("Ññ", "N"), ("ÓÔÕÖóôõö", "O"), ("ÙÚÛÜùúûü", "U"), ("ÿŸ", "Y"), ("Œœ", "OE")):
    for c in lettres:
        PLIS[c] = pli
SAINTS = {"SAINT": "ST", "SAINTE": "STE", "SAINTS": "STS", "SAINTES": "STES"}

# "GRANGE (LA)": La Poste's label puts the article last, a person first.
ARTICLE_FINAL = re.compile(r"^(.*\S)\s*\((LA|LE|LES|L|L')\s*\)\s*$")


def normaliser(texte):
    """The comparison form of a name, as the program computes it."""
    sortie = []
    separe = True
    for c in texte:
        if "0" <= c <= "9" or "A" <= c <= "Z" or "a" <= c <= "z":
            sortie.append(c.upper())
            separe = False
        elif c in PLIS:
            sortie.append(PLIS[c])
            separe = False
        else:
            if c.isalpha():
                raise SystemExit(f"villes : lettre {c!r} que le programme ne plie pas, dans « {texte} ».")
            if not separe:
                sortie.append(" ")
            separe = True
    mots = "".join(sortie).strip().split(" ")
    return " ".join(SAINTS.get(m, m) for m in mots if m)


def libelle(acheminement):
    m = ARTICLE_FINAL.match(acheminement)
    if m:
        acheminement = f"{m.group(2)} {m.group(1)}"
    return normaliser(acheminement)


def arrondissement(code_commune):
    """A municipal arrondissement of Paris, Lyon or Marseille."""
    return code_commune[:3] in ("751", "132") or code_commune[:4] == "6938"


def telecharger(dossier):
    try:
        sortie = subprocess.run(["npm", "pack", PAQUET, "--silent", "--pack-destination", dossier],
                                check=True, capture_output=True, text=True).stdout
    except FileNotFoundError:
        raise SystemExit("villes : npm manque (apt-get install npm).")
    except subprocess.CalledProcessError as e:
        raise SystemExit(f"villes : npm pack {PAQUET} a échoué : {e.stderr.strip()}")
    return os.path.join(dossier, sortie.strip().splitlines()[-1])


def lire_table(archive):
    with open(archive, "rb") as f:
        octets = f.read()
    integrite = "sha512-" + base64.b64encode(hashlib.sha512(octets).digest()).decode()
    if integrite != INTEGRITE:
        raise SystemExit(f"villes : {os.path.basename(archive)} n'est pas le paquet {PAQUET} publié ({integrite}).")
    with tarfile.open(fileobj=io.BytesIO(octets), mode="r:gz") as t:
        return json.load(t.extractfile(TABLE))


def lignes(table):
    vues = set()
    r = []
    for rang in table:
        code = rang["codePostal"].strip()
        commune = rang["codeCommune"].strip()
        if not re.fullmatch(r"\d{5}", code):
            raise SystemExit(f"villes : code postal illisible : {rang!r}")
        pays = PAYS_OUTRE_MER.get(commune[:3], "FR")
        ville = libelle(rang["libelleAcheminement"])
        nom = "" if arrondissement(commune) else normaliser(rang["nomCommune"])
        lieu = nom if nom and nom != ville else ""
        cle = (code, ville, pays, lieu)
        if ville and cle not in vues:
            vues.add(cle)
            r.append(cle)
    if len(table) < LIGNES_MIN:
        raise SystemExit(f"villes : {len(table)} lignes seulement dans {TABLE}.")
    r.append(MONACO + ("",))
    r.sort()
    return r


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--source", help="le paquet codes-postaux déjà téléchargé (.tgz)")
    p.add_argument("--sortie", default=SORTIE)
    a = p.parse_args()
    with tempfile.TemporaryDirectory() as travail:
        table = lire_table(a.source or telecharger(travail))
    texte = [
        "# Villes livrées avec le programme : code postal;ville;pays[;nom de la commune quand il diffère]\n",
        "# Écrit par tools/villes-fr.py depuis le paquet npm codes-postaux 4.1.2 (licence MIT), table tirée du Code\n",
        "# officiel géographique de l'INSEE et du FIMOCT de la DGFiP (Licence Ouverte) ; Monaco ajouté.\n",
    ]
    for code, ville, pays, lieu in lignes(table):
        texte.append(f"{code};{ville};{pays};{lieu}\n" if lieu else f"{code};{ville};{pays}\n")
    temporaire = a.sortie + ".partiel"
    with open(temporaire, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(texte)
    os.replace(temporaire, a.sortie)
    print(f"{a.sortie} : {len(texte) - 3} lignes.")


if __name__ == "__main__":
    sys.exit(main())
