#!/usr/bin/env python3
"""The figures of bench/ as tools/mesurer.sh reads them, without running any
measure: every line a bench prints with an objective has the line format of
the script (its own pattern, read from it), and the script's summary counts
the figures met, missed, to be judged and the programs that failed, on a
construction folder of fake programs.

    essai_mesures.py <racine des sources>
"""
import os
import re
import subprocess
import sys
import tempfile


def motif_du_script(script):
    with open(script, encoding="utf-8") as f:
        for ligne in f:
            m = re.match(r"^motif='(.*)'$", ligne.rstrip("\n"))
            if m:
                return re.compile(m.group(1).replace("[[:space:]]", r"\s"))
    raise SystemExit("motif introuvable dans " + script)


def litteraux_avec_objectif(source):
    """The format strings of printf calls (adjacent literals joined), line by line."""
    for appel in re.finditer(r'printf\s*\((?:\s*std(?:out|err)\s*,)?\s*((?:"(?:[^"\\]|\\.)*"\s*)+)', source):
        texte = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', appel.group(1)))
        for ligne in texte.split("\\n"):
            if "(objectif" in ligne:
                yield ligne


def exemple(format_):
    """The line the format gives with plausible values."""
    t = re.sub(r"%[-+ #0]*[0-9]*(?:\.[0-9]+)?(?:l|ll|z)?[fgdiu]", "1.5", format_)
    return t.replace("%s", "Libellé").replace("%%", "%")


def verifier_formats(racine, motif):
    fautes = []
    dossier = os.path.join(racine, "bench")
    for nom in sorted(os.listdir(dossier)):
        if not nom.endswith((".cpp", ".h")):
            continue
        with open(os.path.join(dossier, nom), encoding="utf-8") as f:
            source = f.read()
        for ligne in litteraux_avec_objectif(source):
            if not motif.match(exemple(ligne)):
                fautes.append(f"{nom} : « {ligne} » n'est pas au format « <libellé> : <valeur> (objectif : <borne> au plus) »")
    return fautes


def verifier_bilan(racine):
    with tempfile.TemporaryDirectory() as construction:
        with open(os.path.join(construction, "build.ninja"), "w") as f:
            f.write("rule rien\n  command = true\nbuild rien: rien\n")
        bench = os.path.join(construction, "bench")
        os.mkdir(bench)
        programmes = {
            "bench_a": 'echo "Un : 12,5 ms (objectif : 15 au plus)"\n'
                       'echo "Deux : x20.1 (objectif : 15 au plus)"\n'
                       'echo "Trois : 4 (objectif : environ 10)"\n',
            "bench_b": 'echo "Quatre : 3 (objectif : 2 au moins)"\nexit 1\n',
            "bench_c": 'echo "aucun chiffre"\n',
        }
        for nom, corps in programmes.items():
            chemin = os.path.join(bench, nom)
            with open(chemin, "w") as f:
                f.write("#!/bin/sh\n" + corps)
            os.chmod(chemin, 0o755)
        env = dict(os.environ, ZOV_MESURES=construction, ZOV_TACHES="1")
        r = subprocess.run(["bash", os.path.join(racine, "tools", "mesurer.sh")], env=env,
                           capture_output=True, text=True, timeout=120)
        lignes = r.stdout.strip().splitlines()
        attendu = "Chiffres : 2 atteints, 1 manqués, 1 à juger ; programmes : 3 lancés, 2 en échec."
        fautes = []
        if not lignes or not lignes[-1].startswith(attendu):
            fautes.append(f"bilan de tools/mesurer.sh : {lignes[-1] if lignes else r.stderr!r}, attendu « {attendu} »")
        if r.returncode != 1:
            fautes.append(f"tools/mesurer.sh sort en {r.returncode}, attendu 1")
        return fautes


def main():
    racine = sys.argv[1]
    motif = motif_du_script(os.path.join(racine, "tools", "mesurer.sh"))
    fautes = verifier_formats(racine, motif) + verifier_bilan(racine)
    for f in fautes:
        print(f)
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
