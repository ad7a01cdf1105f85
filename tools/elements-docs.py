#!/usr/bin/env python3
"""Checks that each item of README.md and of the pages of docs/ reads in one
go, as a technician follows it:
no bullet (« - »), numbered step (« 1. ») nor paragraph of prose holds more
than 500 characters of text, its continuation lines counted, its code blocks
(```), headings and table rows not. A step that says more is cut into
sub-items, each on its own line; a paragraph that says more becomes a list.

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
    """The items of the text (list items and paragraphs), as (line of the
    item, characters of its text)."""
    resultat = []
    courant = None  # [line, indentation of its text (None: a paragraph), pieces]
    code = False

    def finir():
        nonlocal courant
        if courant:
            resultat.append(courant)
        courant = None

    for numero, ligne in enumerate(texte.split("\n"), 1):
        nue = ligne.strip()
        if nue.startswith("```"):
            # A code block belongs to the item it follows, and counts for nothing.
            if courant and courant[1] is None:
                finir()
            code = not code
            continue
        if code:
            continue
        m = MARQUE.match(ligne)
        if m:
            finir()
            courant = [numero, m.end(), [ligne[m.end():].strip()]]
            continue
        if not nue:
            # A blank line ends a paragraph; a list item goes on past it.
            if courant and courant[1] is None:
                finir()
            continue
        if nue.startswith("#") or nue.startswith("|"):
            finir()
            continue
        if courant and (courant[1] is None or len(ligne) - len(ligne.lstrip()) >= courant[1]):
            courant[2].append(nue)
            continue
        finir()
        courant = [numero, None, [nue]]
    finir()
    return [(n, len(" ".join(p for p in pieces if p))) for n, _, pieces in resultat]


def fichiers(racine):
    pages = os.path.join(racine, "docs")
    docs = sorted(os.path.join(pages, n) for n in os.listdir(pages) if n.endswith(".md")) if os.path.isdir(pages) else []
    return [os.path.join(racine, "README.md")] + docs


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
                fautes.append("%s:%d: élément de %d caractères (%d au plus) : coupez-le en sous-éléments, en liste" %
                              (relatif, ligne, taille, LIMITE))
    return fautes


# The planted copy: each item marked FAUTE must be flagged at its line, no
# other may be.
LONG = "mot " * 130  # 520 characters
MAUVAIS = {
    "README.md": "# Titre\n\nTexte.\n\n1. Première étape, courte.\n2. Deuxième étape : " + LONG[:250] + "\n   "
                 + LONG[:260] + "\n   suite. FAUTE\n3. Troisième.\n",
    "docs/b.md": "# Page\n\n- Une règle courte.\n- Une règle trop longue : " + LONG + "FAUTE\n- Une autre.\n",
    "docs/c.md": "# Page\n\nUn paragraphe de prose qui dit quinze règles d'un trait : " + LONG[:300] + "\n" + LONG[:300]
                 + " FAUTE\n\nUn paragraphe court.\n",
}
BONS = {
    "docs/a.md": "- " + LONG[:400] + "\n  " + LONG[:80] + "\n",
}
SAINS = {
    "README.md": "1. Une étape et son code :\n   ```\n   " + LONG + LONG + "\n   ```\n   puis la suite.\n"
                 "2. Une étape coupée :\n   - " + LONG[:400] + "\n   - " + LONG[:400] + "\n"
                 "\nUn paragraphe court, puis un tableau :\n\n| a | " + LONG + LONG + " |\n|---|---|\n"
                 "\n## Un titre\n\n```\n" + LONG + LONG + "\n```\n",
    "docs/d.md": "Un paragraphe de " + LONG[:300] + "\n\net un autre de " + LONG[:300] + "\n",
}


def ligne_plantee(texte):
    """The line of the item that holds the FAUTE mark: its list mark, or the
    first line of its paragraph."""
    lignes = texte.split("\n")
    fin = next(i for i, l in enumerate(lignes) if "FAUTE" in l)
    for i in range(fin, -1, -1):
        if MARQUE.match(lignes[i]):
            return i + 1
        if i == 0 or not lignes[i - 1].strip():
            return i + 1
    return 1


def planter(fichiers):
    """The faults the check finds in a copy holding these files."""
    with tempfile.TemporaryDirectory() as racine:
        for chemin, texte in fichiers.items():
            os.makedirs(os.path.dirname(os.path.join(racine, chemin)), exist_ok=True)
            with open(os.path.join(racine, chemin), "w", encoding="utf-8") as f:
                f.write(texte)
        return {":".join(x.split(":")[:2]) for x in verifier_arbre(racine)}


def essayer_sur_copie():
    # A long item of the README or of docs/ (a list item, a paragraph) is
    # seen at its line, and nothing else.
    vus = planter({**MAUVAIS, **BONS})
    attendus = {"%s:%d" % (chemin, ligne_plantee(texte)) for chemin, texte in MAUVAIS.items()}
    erreurs = ["élément planté trop long non vu : " + x for x in sorted(attendus - vus)]
    erreurs += ["élément sain signalé : " + x for x in sorted(vus - attendus)]
    # Code blocks, sub-items, table rows and short paragraphs are not long items.
    erreurs += ["élément sain signalé : " + x for x in sorted(planter(SAINS))]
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
