#!/usr/bin/env python3
"""Les chemins par lesquels le logiciel ouvre une transaction qui peut écrire.

Usage : portes-ecriture.py RACINE

Toute écriture d'une personne passe par la porte : TxConnexion::DansTransaction et DansPointDeReprise (core/
Connexion.cpp), qui portent dans la transaction le droit que nomme l'appelant, que la base relit avec le compte à la
première écriture (SP_ECRITURE_ADMISE, les déclencheurs générés TR_DRT_). Une transaction qui écrit ouverte autrement
(une transaction du moteur à soi, ExecuterIsole, la transaction courte de la tenue des postes en écriture, un script
de mise à niveau) n'est admise qu'à la place que nomme la liste ci-dessous, avec sa raison : une nouvelle fait échouer
le cas, qui la nomme. Le compte des unités qui passent par la porte est dit, dossier par dossier.

La vérification s'essaie d'abord sur des sources plantées : si elle y manque un chemin ou en voit un de trop, le cas
échoue.
"""
import os
import re
import sys
import tempfile

# (fichier, motif du chemin) : sa raison.
ADMIS = {
    ("core/Connexion.cpp", "fb::Transaction"): "la porte elle-même : la transaction de la connexion et ExecuterIsole",
    ("core/Connexion.cpp", "ExecuterIsole"): "la porte elle-même",
    ("core/Postes.cpp", "fb::Transaction"): "la transaction courte de la tenue des postes",
    ("core/Postes.cpp", "TxTxCourte"): "la session du poste (POSTES_SESSIONS, hors de la porte de la base : tenue)",
    ("report/sources/SourceEditionsBases.cpp", "ExecuterIsole"):
        "l'Execute d'un modèle : ses tables de travail X_ seulement (hors de la porte de la base)",
    ("einvoice/Plateformes.cpp", "fb::Transaction"):
        "les jetons de la plateforme, renouvelés sous un verrou attendu ; la base relit le compte à l'écriture",
    ("maintenance/MiseANiveau.cpp", "ExecuterScript"): "les étapes de la mise à niveau, marquées MISE_A_NIVEAU",
    ("maintenance/programmes/construire-modele.cpp", "fb::Transaction"): "la base modèle, bâtie par son outil",
}

PORTE = re.compile(r"\b(DansTransaction|DansPointDeReprise)\s*\(")
CHEMINS = [
    # A transaction of the engine's own that is not read-only.
    ("fb::Transaction", re.compile(r"\bfb::Transaction\s+\w+\s*\(([^;]*)\)\s*;")),
    ("fb::Transaction", re.compile(r"make_unique<fb::Transaction>\s*\(([^;]*)\)\s*;")),
    ("ExecuterIsole", re.compile(r"[.>]ExecuterIsole\s*\(()")),
    ("TxTxCourte", re.compile(r"\bTxTxCourte\s+\w+\s*\(([^;]*)\)\s*;")),
    ("ExecuterScript", re.compile(r"\bfb::ExecuterScript\s*\(()")),
]
LECTURE = re.compile(r",\s*(true|lectureSeule)\s*(,|$)")


def sources(racine):
    for dossier, sous, fichiers in os.walk(racine):
        rel = os.path.relpath(dossier, racine)
        premier = rel.split(os.sep)[0]
        if premier in ("build", "tests", "bench", "platform", ".git") or premier.startswith("build"):
            sous[:] = []
            continue
        for f in fichiers:
            if f.endswith((".cpp", ".h")):
                yield os.path.normpath(os.path.join(rel, f)).replace(os.sep, "/")


def sans_commentaires(texte):
    return re.sub(r"//[^\n]*", "", texte)


def examiner(racine):
    """(chemins hors de la liste, unités par dossier qui passent par la porte)."""
    fautes, porte = [], {}
    for rel in sorted(sources(racine)):
        with open(os.path.join(racine, rel), encoding="utf-8", errors="replace") as f:
            texte = sans_commentaires(f.read())
        if PORTE.search(texte) and rel.endswith(".cpp"):
            dossier = rel.rsplit("/", 1)[0]
            porte[dossier] = porte.get(dossier, 0) + 1
        for genre, motif in CHEMINS:
            for m in motif.finditer(texte):
                if genre in ("fb::Transaction", "TxTxCourte") and LECTURE.search(m.group(1).strip()):
                    continue
                if (rel, genre) in ADMIS:
                    continue
                ligne = texte.count("\n", 0, m.start()) + 1
                fautes.append("%s:%d : %s ouvre une transaction qui peut écrire hors de la porte "
                              "(TxConnexion::DansTransaction) ; passez par elle, ou nommez ce chemin et sa raison dans "
                              "tools/portes-ecriture.py." % (rel, ligne, genre))
    return fautes, porte


def essayer_plantes():
    """The check on planted sources: each path found, and nothing more."""
    with tempfile.TemporaryDirectory() as d:
        os.makedirs(os.path.join(d, "data", "essai"))
        plantes = {
            "data/essai/Ecrit.cpp": "void f(TxConnexion& c) { fb::Transaction t(c.Attachement(), false, 3); }\n"
                                    "void g(TxConnexion& c) { c.ExecuterIsole(QStringLiteral(\"DELETE FROM T\")); }\n"
                                    "void h(TxConnexion& c) { TxTxCourte t(c, false); }\n"
                                    "void i(TxConnexion& c) { auto t = std::make_unique<fb::Transaction>(c.Attachement()); }\n",
            "data/essai/Lit.cpp": "void f(TxConnexion& c) { fb::Transaction t(c.Attachement(), true); }\n"
                                  "void g(TxConnexion& c) { TxTxCourte t(c, true); }\n"
                                  "// c.ExecuterIsole(x) in a comment\n"
                                  "void h(TxConnexion& c) { c.DansTransaction([&] { c.Executer(x); }); }\n",
        }
        for rel, texte in plantes.items():
            with open(os.path.join(d, rel), "w", encoding="utf-8") as f:
                f.write(texte)
        fautes, porte = examiner(d)
        attendues = {("data/essai/Ecrit.cpp", n) for n in (1, 2, 3, 4)}
        vues = {(x.split(":")[0], int(x.split(":")[1].split(" ")[0])) for x in fautes}
        if vues != attendues or porte != {"data/essai": 1}:
            return ["la vérification se trompe sur les sources plantées : vus %s, attendus %s ; porte %s"
                    % (sorted(vues), sorted(attendues), porte)]
    return []


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    racine = sys.argv[1]
    fautes = essayer_plantes()
    if not fautes:
        trouvees, porte = examiner(racine)
        fautes += trouvees
        total = sum(porte.values())
        print("portes des écritures : %d unités passent par la porte (%s)."
              % (total, ", ".join("%s %d" % (k, v) for k, v in sorted(porte.items()))))
        for (rel, genre), raison in sorted(ADMIS.items()):
            if not os.path.exists(os.path.join(racine, rel)):
                fautes.append("%s, admis pour %s (%s), n'existe plus : retirez-le de la liste." % (rel, genre, raison))
    for f in fautes:
        print(f)
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
