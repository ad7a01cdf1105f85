#!/usr/bin/python3
"""Pair des contrôles d'identifiants : le verdict de python-stdnum.

  pair_stdnum.py ibans GRAINE N   N IBAN justes par pays du registre de stdnum,
                                  leur BBAN tiré selon la structure du pays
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
from stdnum.exceptions import ValidationError
from stdnum.fr import siren, siret, tva

MODULES = {"SIREN": siren, "SIRET": siret, "TVA": tva, "BIC": bic}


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
    else:
        juger(sys.argv[2])
