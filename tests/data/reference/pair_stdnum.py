#!/usr/bin/python3
"""Pair des contrôles d'identifiants : le verdict de python-stdnum.

  pair_stdnum.py ibans GRAINE N   N IBAN justes par pays du registre de stdnum,
                                  leur BBAN tiré selon la structure du pays
  pair_stdnum.py tvaue GRAINE N   N numéros de TVA justes par État membre de
                                  l'Union européenne (EL pour la Grèce, XI pour
                                  l'Irlande du Nord), tirés selon sa forme
  pair_stdnum.py juger FICHIER    pour chaque ligne « GENRE<tab>VALEUR » du
                                  fichier : GENRE, VALEUR, 1 ou 0, la raison du
                                  refus, puis pour un IBAN le verdict avec le
                                  contrôle national du pays (1 ou 0)
"""
import os
import random
import re
import sys

from stdnum import bic, iban
from stdnum.eu import vat
from stdnum.exceptions import ValidationError
from stdnum.fr import siren, siret, tva

MODULES = {"SIREN": siren, "SIRET": siret, "TVA": tva, "BIC": bic, "TVAUE": vat}

# Les formes des numéros de chaque État : « 9 » un chiffre, « A » une lettre,
# « X » une lettre ou un chiffre, tout autre caractère tel quel.
FORMES_TVAUE = {
    "AT": ["U99999999"], "BE": ["0999999999", "1999999999"], "BG": ["999999999", "9999999999"],
    "CY": ["99999999A"], "CZ": ["99999999", "699999999", "999999999", "9999999999"], "DE": ["999999999"],
    "DK": ["99999999"], "EE": ["999999999"], "EL": ["999999999"], "ES": ["A9999999X", "99999999A", "X9999999A"],
    "FI": ["99999999"], "FR": ["99999999999", "XX999999999"], "HR": ["99999999999"], "HU": ["99999999"],
    "IE": ["9999999A", "9999999AA", "9A99999A"], "IT": ["99999999999"], "LT": ["999999999", "999999999999"],
    "LU": ["99999999"], "LV": ["99999999999"], "MT": ["99999999"], "NL": ["999999999B99"],
    "PL": ["9999999999"], "PT": ["999999999"], "RO": ["99", "999999", "9999999999", "9999999999999"],
    "SE": ["999999999901"], "SI": ["99999999"], "SK": ["9999999999"], "XI": ["999999999", "999999999999", "GD999", "HA999"],
}
CLASSES = {"9": "0123456789", "A": "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "X": "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"}


def tvaue(graine, n):
    hasard = random.Random(graine)
    for etat, formes in sorted(FORMES_TVAUE.items()):
        trouves = set()
        essais = 0
        while len(trouves) < n and essais < 200000:
            essais += 1
            forme = hasard.choice(formes)
            corps = [hasard.choice(CLASSES[c]) if c in CLASSES else c for c in forme]
            # La clé : le dernier caractère de sa classe (les deux derniers au Luxembourg,
            # les deux premiers en France) parcouru jusqu'à un numéro juste.
            places = [0, 1] if etat == "FR" else [len(forme) - 2, len(forme) - 1] if etat == "LU" else [len(forme) - 1]
            choix = [CLASSES.get(forme[p], forme[p]) for p in places]
            candidats = [""]
            for c in choix:
                candidats = [a + b for a in candidats for b in c]
            hasard.shuffle(candidats)
            for k in candidats:
                for p, c in zip(places, k):
                    corps[p] = c
                numero = etat + "".join(corps)
                if vat.is_valid(numero):
                    trouves.add(numero)
                    break
        for numero in sorted(trouves):
            print(numero)


def structures():
    chemin = os.path.join(os.path.dirname(iban.__file__), "iban.dat")
    with open(chemin, encoding="utf-8") as f:
        for ligne in f:
            m = re.match(r'^([A-Z]{2}) .*bban="([^"]*)"', ligne)
            if m:
                yield m.group(1), m.group(2)


def tirer(structure, hasard):
    classes = {"n": "0123456789", "a": "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
               "c": "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"}
    return "".join("".join(hasard.choice(classes[k]) for _ in range(int(n)))
                   for n, k in re.findall(r"(\d+)!([nac])", structure))


def ibans(graine, n):
    hasard = random.Random(graine)
    for pays, structure in structures():
        for _ in range(n):
            bban = tirer(structure, hasard)
            print(pays + iban.calc_check_digits(pays + "00" + bban) + bban)


def verdict(valider, valeur):
    try:
        valider(valeur)
        return "1", ""
    except ValidationError as e:
        return "0", type(e).__name__


def juger(fichier):
    with open(fichier, encoding="utf-8") as f:
        for ligne in f:
            genre, valeur = ligne.rstrip("\n").split("\t", 1)
            if genre == "IBAN":
                juste, raison = verdict(lambda v: iban.validate(v, check_country=False), valeur)
                national = "1" if iban.is_valid(valeur) else "0"
                print("\t".join((genre, valeur, juste, raison, national)))
            else:
                juste, raison = verdict(MODULES[genre].validate, valeur)
                print("\t".join((genre, valeur, juste, raison, "")))


if __name__ == "__main__":
    if sys.argv[1] == "ibans":
        ibans(int(sys.argv[2]), int(sys.argv[3]))
    elif sys.argv[1] == "tvaue":
        tvaue(int(sys.argv[2]), int(sys.argv[3]))
    else:
        juger(sys.argv[2])
