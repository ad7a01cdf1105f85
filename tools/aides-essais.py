#!/usr/bin/env python3
"""Les aides propres à un fichier de test, qui ne portent jamais le nom d'une autre de son lot.

Usage : aides-essais.py RACINE

Les fichiers `test_*.cpp` d'un dossier de tests se compilent par lots en une seule unité, comme les planches de la
galerie (toutes ensemble, quel que soit leur dossier) : une aide définie hors d'un espace de noms nommé (dans un espace
de noms anonyme, `static` ou au niveau du fichier) est alors visible des fichiers qui la suivent dans le lot. Deux
aides du même nom y font une erreur de compilation quand leurs signatures sont les mêmes, et, quand elles diffèrent,
une surcharge : un appel peut prendre en silence l'aide d'un autre fichier. La composition d'un lot change quand un
fichier s'ajoute : le cas refuse tout nom défini ainsi dans deux fichiers du même groupe, et nomme les fichiers.

Les définitions se lisent par universal-ctags. Sans lui, le cas échoue sous CI=true et s'ignore ailleurs (code 77).
La vérification s'essaie d'abord sur des sources plantées : si elle y manque un doublon ou en voit un de trop, le cas
échoue.
"""
import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# What ctags reports: functions, variables, classes, structs, unions, typedefs, enums, enumerators, macros.
GENRES = "fvcsutgedp"
# gtest's macros, which ctags reads as functions or prototypes.
MACROS_GTEST = re.compile(r"^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_\w+|REGISTER_\w+)$")


def groupes(racine, fichiers):
    """The batches' groups: the test files of each folder, and every sheet of the gallery together."""
    par = collections.defaultdict(list)
    for f in fichiers:
        nom = os.path.basename(f)
        if "/galerie/" in f"/{f}" and nom != "galerie.cpp":
            par["galerie"].append(f)
        elif nom.startswith("test_") and nom.endswith(".cpp"):
            par[os.path.dirname(f)].append(f)
    return par


def locales(racine, fichiers):
    """Per file, the names it defines outside any named namespace."""
    p = subprocess.run(["ctags", "--output-format=json", "--fields=+sKZ", f"--c++-kinds={GENRES}", "--extras=-q",
                        "--language-force=C++", "-f", "-"] + fichiers, cwd=racine, capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit(f"aides-essais : ctags a échoué : {p.stderr.strip()}")
    noms = collections.defaultdict(set)
    for ligne in p.stdout.splitlines():
        t = json.loads(ligne)
        if t.get("_type") != "tag" or t.get("kind") == "prototype":
            continue
        portee = t.get("scope", "")
        # The file's own level (also inside zov and zov::test, whose constants are the file's own) and
        # anonymous namespaces (ctags names them __anon…), wherever.
        parts = portee.split("::") if portee else []
        if not any(p.startswith("__anon") for p in parts) and not all(p in ("zov", "test") for p in parts):
            continue
        if t.get("scopeKind", "namespace") != "namespace":
            continue
        nom = t["name"]
        if MACROS_GTEST.match(nom) or nom.startswith("__anon"):
            continue
        # Two files see each other's helper only under the same named namespaces; zov and zov::test count as the
        # file's own level, which every test file opens by `using namespace`.
        noms["::".join([p for p in parts if not p.startswith("__anon") and p not in ("zov", "test")] + [nom])].add(
            t["path"])
    return noms


def doublons(racine, fichiers):
    trouves = []
    for groupe, fs in sorted(groupes(racine, fichiers).items()):
        if len(fs) < 2:
            continue
        for nom, ou in sorted(locales(racine, sorted(fs)).items()):
            if len(ou) > 1:
                trouves.append((groupe, nom, sorted(ou)))
    return trouves


PLANTES = {
    # Same name, other signature: the silent overload.
    "tests/a/test_un.cpp": "namespace {\nint Ligne(int a) { return a; }\nstruct Garde {};\n}\nTEST(A, B) {}\n",
    "tests/a/test_deux.cpp": "namespace {\nint Ligne(const char* t) { return 0; }\n}\nstatic int Seul() { return 1; }\n"
                             "TEST(A, C) {}\n",
    # A type of the same name as another file's function.
    "tests/a/test_trois.cpp": "namespace zov {\nnamespace {\nstruct Garde { int x; };\n}\n}\n"
                              "namespace zov {\nnamespace {\nint Seul() { return 2; }\n}\n}\n",
    # Named namespaces, members and a helper file outside the batches: admitted.
    "tests/a/test_quatre.cpp": "namespace essai_quatre {\nint Ligne(double) { return 0; }\n}\n"
                               "struct Fixture { int Seul(); };\n",
    "tests/a/Aide.cpp": "namespace {\nint Ligne(int a) { return a; }\n}\n",
    "tests/d/galerie/PlancheZ.cpp": "namespace galerie_planche_z {\nnamespace {\nvoid Poser() {}\n}\n}\n",
    # The gallery's sheets go together across folders.
    "tests/b/galerie/PlancheX.cpp": "namespace {\nvoid Poser() {}\n}\n",
    "tests/c/galerie/PlancheY.cpp": "namespace {\nvoid Poser() {}\n}\nnamespace zov::test {\nconst bool Inscrite = true;\n}\n",
    "tests/c/galerie/PlancheW.cpp": "namespace zov::test {\nconst bool Inscrite = true;\n}\n",
    "tests/c/galerie/galerie.cpp": "namespace {\nvoid Poser() {}\n}\n",
}
ATTENDUS = [
    ("galerie", "Inscrite", ["tests/c/galerie/PlancheW.cpp", "tests/c/galerie/PlancheY.cpp"]),
    ("galerie", "Poser", ["tests/b/galerie/PlancheX.cpp", "tests/c/galerie/PlancheY.cpp"]),
    ("tests/a", "Garde", ["tests/a/test_trois.cpp", "tests/a/test_un.cpp"]),
    ("tests/a", "Ligne", ["tests/a/test_deux.cpp", "tests/a/test_un.cpp"]),
    ("tests/a", "Seul", ["tests/a/test_deux.cpp", "tests/a/test_trois.cpp"]),
]


def essai_plante():
    with tempfile.TemporaryDirectory() as d:
        for f, texte in PLANTES.items():
            os.makedirs(os.path.join(d, os.path.dirname(f)), exist_ok=True)
            with open(os.path.join(d, f), "w", encoding="utf-8") as s:
                s.write(texte)
        vus = doublons(d, sorted(PLANTES))
    if vus != ATTENDUS:
        sys.exit(f"aides-essais : sur les sources plantées, trouvé {vus}, attendu {ATTENDUS}")


def main():
    racine = sys.argv[1]
    if not shutil.which("ctags") or b"Universal Ctags" not in subprocess.run(
            ["ctags", "--version"], capture_output=True).stdout:
        print("aides-essais : universal-ctags manque (paquet universal-ctags).", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    essai_plante()
    fichiers = subprocess.run(["git", "-C", racine, "ls-files", "tests/*.cpp"], capture_output=True, text=True,
                              check=True).stdout.split()
    trouves = doublons(racine, fichiers)
    for groupe, nom, ou in trouves:
        print(f"{groupe} : l'aide « {nom} » est définie dans {', '.join(ou)} ; "
              "donnez-lui un nom propre à son fichier, ou mettez-la dans un en-tête partagé.")
    n = sum(len(fs) for fs in groupes(racine, fichiers).values())
    print(f"aides-essais : {n} fichiers compilés par lots lus, {len(trouves)} doublon(s).")
    sys.exit(1 if trouves else 0)


if __name__ == "__main__":
    main()
