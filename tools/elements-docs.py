#!/usr/bin/env python3
"""Checks that each item of a list in README.md reads in one go, as a
technician follows it:
no bullet (« - ») nor numbered step (« 1. ») holds more than 500 characters of
text, its continuation lines counted, its code blocks (```) not. A step that
says more is cut into sub-items, each on its own line.

    elements-docs.py <racine des sources>

Before the tree, the check runs on a planted copy of long and short items and
fails if it misses one long item or flags one short one.
"""
import os
import re
import sys
import tempfile

LIMITE = 500
MARQUE = re.compile(r"^(\s*)(?:[-*]|\d+\.)\s+")


def elements(texte):
    """The items of the text, as (line of the item, characters of its text)."""
    resultat = []
    courant = None  # [line, indentation of its text, pieces]
    code = False
    for numero, ligne in enumerate(texte.split("\n"), 1):
        nue = ligne.strip()
        if nue.startswith("```"):
            code = not code
            continue
        if code:
            continue
        m = MARQUE.match(ligne)
        if m:
            if courant:
                resultat.append(courant)
            courant = [numero, m.end(), [ligne[m.end():].strip()]]
            continue
        if courant and nue and len(ligne) - len(ligne.lstrip()) >= courant[1]:
            courant[2].append(nue)
            continue
        if courant and not nue:
            continue
        if courant:
            resultat.append(courant)
            courant = None
    if courant:
        resultat.append(courant)
    return [(n, len(" ".join(p for p in pieces if p))) for n, _, pieces in resultat]


def fichiers(racine):
    return [os.path.join(racine, "README.md")]


def verifier_arbre(racine):
    fautes = []
    for chemin in fichiers(racine):
        if not os.path.isfile(chemin):
            continue
        with open(chemin, encoding="utf-8") as f:
            texte = f.read()
        relatif = os.path.relpath(chemin, racine).replace(os.sep, "/")
        for ligne, taille in elements(texte):
            if taille > LIMITE:
                fautes.append("%s:%d: élément de %d caractères (%d au plus) : coupez-le en sous-éléments" %
                              (relatif, ligne, taille, LIMITE))
    return fautes


# The planted copy: each item marked FAUTE must be flagged at its line, no
# other may be.
LONG = "mot " * 130  # 520 characters
MAUVAIS = {
    "README.md": "# Titre\n\nTexte.\n\n1. Première étape, courte.\n2. Deuxième étape : " + LONG[:250] + "\n   "
                 + LONG[:260] + "\n   suite. FAUTE\n3. Troisième.\n",
}
BONS = {
    "docs/b.md": "- " + LONG + LONG + "\n",
}
SAINS_README = {
    "README.md": "1. Une étape et son code :\n   ```\n   " + LONG + LONG + "\n   ```\n   puis la suite.\n"
                 "2. Une étape coupée :\n   - " + LONG[:400] + "\n   - " + LONG[:400] + "\n"
                 "\nUn paragraphe de texte ordinaire qui n'est pas un élément : " + LONG + LONG + "\n",
}


def ligne_plantee(texte):
    """The line of the item that holds the FAUTE mark."""
    lignes = texte.split("\n")
    fin = next(i for i, l in enumerate(lignes) if "FAUTE" in l)
    return next(i for i in range(fin, -1, -1) if MARQUE.match(lignes[i])) + 1


def planter(fichiers):
    """The faults the check finds in a copy holding these files."""
    with tempfile.TemporaryDirectory() as racine:
        for chemin, texte in fichiers.items():
            os.makedirs(os.path.dirname(os.path.join(racine, chemin)), exist_ok=True)
            with open(os.path.join(racine, chemin), "w", encoding="utf-8") as f:
                f.write(texte)
        return {":".join(x.split(":")[:2]) for x in verifier_arbre(racine)}


def essayer_sur_copie():
    # A long item of the README is seen at its line, and nothing else
    # (a long item of docs/ is not the README's).
    vus = planter({**MAUVAIS, **BONS})
    attendus = {"%s:%d" % (chemin, ligne_plantee(texte)) for chemin, texte in MAUVAIS.items()}
    erreurs = ["élément planté trop long non vu : " + x for x in sorted(attendus - vus)]
    erreurs += ["élément sain signalé : " + x for x in sorted(vus - attendus)]
    # Code blocks, sub-items and plain paragraphs are not long items.
    erreurs += ["élément sain signalé : " + x for x in sorted(planter(SAINS_README))]
    return erreurs


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    erreurs = essayer_sur_copie()
    if erreurs:
        print("La vérification elle-même est fausse :\n" + "\n".join(erreurs))
        return 2
    fautes = verifier_arbre(sys.argv[1])
    for x in fautes:
        print(x)
    if fautes:
        print("%d élément%s trop long%s" % (len(fautes), "s" if len(fautes) > 1 else "", "s" if len(fautes) > 1 else ""))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
