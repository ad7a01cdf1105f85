#!/usr/bin/env python3
"""Les aides propres à un fichier de test, qui ne portent jamais le nom d'une autre de son lot.

Usage : aides-essais.py RACINE                 les fichiers de test
        aides-essais.py --programme RACINE     les lots du programme (cmake/lots-programme.txt)
        aides-essais.py --ecrire RACINE        les calcule et les écrit

Les fichiers `test_*.cpp` d'un dossier de tests se compilent par lots en une seule unité, comme les planches de la
galerie (toutes ensemble, quel que soit leur dossier) : une aide définie hors d'un espace de noms nommé (dans un espace
de noms anonyme, `static` ou au niveau du fichier) est alors visible des fichiers qui la suivent dans le lot. Deux
aides du même nom y font une erreur de compilation quand leurs signatures sont les mêmes, et, quand elles diffèrent,
une surcharge : un appel peut prendre en silence l'aide d'un autre fichier. La composition d'un lot change quand un
fichier s'ajoute : le cas refuse tout nom défini ainsi dans deux fichiers du même groupe, et nomme les fichiers.

Les définitions se lisent par universal-ctags. Sans lui, le cas échoue sous CI=true et s'ignore ailleurs (code 77).
Les unités du programme se compilent aussi par lots, dans chaque dossier, mais par groupes calculés : deux fichiers
vont ensemble quand aucun ne définit un nom à lui (anonyme, `static`, qu'aucun en-tête du projet ne déclare, ou une
surcharge que seule sa source déclare) que l'autre définit aussi, ou que l'autre, ou un en-tête du projet qu'il
inclut, peut chercher hors d'une classe qui le porte. Un fichier qui laisse quelque chose derrière lui (une directive
`using` hors des fonctions, une macro, un opérateur libre à lui) reste seul : le suivant le verrait. Le fichier des
groupes est écrit par `--ecrire` et suivi par git ; `--programme` refuse un groupe où deux fichiers se gênent, ou qui
nomme un fichier qui n'est plus ; un fichier qui n'est dans aucun groupe se compile seul.

Chaque vérification s'essaie d'abord sur des sources plantées : si elle y manque un doublon ou en voit un de trop, le cas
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

# At most this many program units in a batch: a change recompiles its whole batch.
TAILLE_LOT = 24
LOTS = "cmake/lots-programme.txt"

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


def nettoyer(texte):
    """The text without comments, strings and character literals (a string left as "")."""
    sortie, i, n = [], 0, len(texte)
    while i < n:
        c = texte[i]
        brute = re.match(r'R"([^(\s]*)\(', texte[i:i + 20]) if c == "R" and (
            i == 0 or not (texte[i - 1].isalnum() or texte[i - 1] == "_")) else None
        if texte.startswith("//", i):
            j = texte.find("\n", i)
            i = n if j < 0 else j
        elif texte.startswith("/*", i):
            j = texte.find("*/", i + 2)
            i = n if j < 0 else j + 2
            sortie.append(" ")
        elif brute:
            fin = texte.find(")" + brute.group(1) + '"', i + brute.end())
            i = n if fin < 0 else fin + len(brute.group(1)) + 2
            sortie.append('""')
        elif c == "'" and re.search(r"(?<![\w.])\d[\w.]*$", texte[max(0, i - 40):i]):
            # A digit separator (1'000), not a prefixed character (u'{').
            sortie.append(" ")
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and texte[j] != c:
                j += 2 if texte[j] == "\\" else 1
            i = j + 1
            sortie.append('""')
        else:
            sortie.append(c)
            i += 1
    return "".join(sortie)


IDENT = re.compile(r"[A-Za-z_]\w*")
JETON = re.compile(r"[A-Za-z_]\w*|->|::|\S")
MOTS_CLES = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t
class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline int long
mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template this
thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor
xor_eq""".split())


def recherches(propre, membres=None):
    """The identifiers a text may look up at namespace scope: every one but a member named after ".", "->" or
    "::", a name declared after its type (an identifier that is not a keyword), and, in a class's body or in the
    definition of one of its members, a member of that class (found before any namespace's name)."""
    membres = membres or {}
    noms, avant, phrase, pile = set(), "", [], []
    for m in JETON.finditer(propre):
        t = m.group(0)
        if t == "{":
            classe = pile[-1] if pile else None
            for i, w in enumerate(phrase):
                if w in ("class", "struct", "union") and i + 1 < len(phrase) and IDENT.fullmatch(phrase[i + 1]):
                    classe = phrase[i + 1]
                    break
            else:
                for i in range(len(phrase) - 3):
                    if phrase[i + 1] == "::" and IDENT.fullmatch(phrase[i]) and phrase[i + 3] == "(":
                        classe = phrase[i]
                        break
            pile.append(classe)
            phrase = []
        elif t in ("}", ";"):
            if t == "}" and pile:
                pile.pop()
            phrase = []
        else:
            phrase.append(t)
        if IDENT.fullmatch(t) and avant not in (".", "->", "::") and not (
                IDENT.fullmatch(avant) and avant not in MOTS_CLES) and not (
                pile and pile[-1] and t in membres.get(pile[-1], ())):
            noms.add(t)
        avant = t
    return noms


def fuites(propre):
    """What a file leaves to the files after it in a batch besides its names: a using-directive, using-declaration
    or namespace alias outside any function or class, a macro it does not undefine."""
    raisons, pile, mots = [], [], []
    code = re.sub(r"^\s*#.*$", "", propre, flags=re.M)
    for m in re.finditer(r"[A-Za-z_]\w*|[{};=]|::", code):
        t = m.group(0)
        if t == "{":
            # A namespace's brace (or extern "C"'s), or any other.
            nom = mots[len(mots) - mots[::-1].index("namespace"):] if "namespace" in mots else None
            pile.append(mots[-1:] == ["extern"] or (nom is not None and all(w == "::" or IDENT.fullmatch(w) for w in nom)))
            mots = []
        elif t == "}":
            if pile:
                pile.pop()
            mots = []
        elif t == ";":
            if all(pile) and mots[:1] == ["using"] and "=" not in mots:
                raisons.append(" ".join(mots))
            elif all(pile) and mots[:1] == ["namespace"] and "=" in mots:
                raisons.append(" ".join(mots))
            mots = []
        else:
            mots.append(t)
    definies = re.findall(r"^\s*#\s*define\s+(\w+)", propre, re.M)
    retirees = set(re.findall(r"^\s*#\s*undef\s+(\w+)", propre, re.M))
    return raisons + ["#define " + d for d in definies if d not in retirees]


def etiquettes(racine, fichiers):
    """Every tag universal-ctags reads in the files, with its scope and properties (static)."""
    p = subprocess.run(["ctags", "--output-format=json", "--fields=+sKZS", "--fields-c++=+{properties}",
                        "--c++-kinds=+p", "--extras=-q", "--language-force=C++", "-f", "-"] + fichiers,
                       cwd=racine, capture_output=True, text=True)
    if p.returncode != 0:
        sys.exit(f"aides-essais : ctags a échoué : {p.stderr.strip()}")
    for ligne in p.stdout.splitlines():
        t = json.loads(ligne)
        if t.get("_type") == "tag":
            yield t


def au_niveau_espace(t):
    return t.get("scopeKind", "namespace") == "namespace" and t.get("kind") != "namespace"

def signature(t):
    """A function's parameter types as ctags gives them, without names, defaults, qualifiers nor spaces."""
    if t.get("kind") not in ("function", "prototype"):
        return None
    texte = t.get("signature", "").strip()
    texte = texte[1:texte.rfind(")")] if texte.startswith("(") else texte
    types, courant, niveau = [], "", 0
    for c in texte + ",":
        niveau += (c in "(<[{") - (c in ")>]}")
        if c == "," and niveau == 0:
            courant = courant.split("=")[0] if "=" in courant and niveau == 0 else courant
            if len(IDENT.findall(courant)) > 1:
                courant = re.sub(r"(?<=[\w>&*\s])\s*\b[A-Za-z_]\w*\s*$", "", courant)
            types.append(re.sub(r"\s+", "", re.sub(r"\b\w+::", "", courant)))
            courant = ""
        else:
            courant += c
    return ",".join(types)


def propres_programme(racine, sources, entetes):
    """Per source, the names it defines at namespace scope that are its own (in an anonymous namespace, static, or
    that no header of the project declares, a function with those parameters), the enumerators of an enumeration
    it defines so included; and the members of each class, by the class's last name."""
    publics, membres = collections.defaultdict(set), collections.defaultdict(set)
    for t in etiquettes(racine, entetes):
        if au_niveau_espace(t) and "__anon" not in t.get("scope", ""):
            publics[t["name"]].add(signature(t))
        elif t.get("scopeKind") in ("class", "struct", "union"):
            membres[t["scope"].split("::")[-1]].add(t["name"])
    noms = collections.defaultdict(set)
    for t in etiquettes(racine, sources):
        if t.get("scopeKind") in ("class", "struct", "union"):
            membres[t["scope"].split("::")[-1]].add(t["name"])
            continue
        if t.get("kind") == "enumerator" and t.get("scopeKind") == "enum":
            # Wherever the enumeration is (a class's ones are skipped above, as members).
            noms[t["path"]].add(t["name"])
            continue
        if not au_niveau_espace(t) or t["name"].startswith("__anon"):
            continue
        anonyme = "__anon" in t.get("scope", "")
        statique = "static" in t.get("properties", "")
        declare = t["name"] in publics and (signature(t) is None or signature(t) in publics[t["name"]])
        if anonyme or statique or not declare:
            noms[t["path"]].add(t["name"])
    return noms, membres


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def visibles(racine, fichier, cache, membres):
    """The identifiers a file reads: its own and those of every project header it includes, transitively."""
    vus, a_lire, mots = set(), [fichier], set()
    while a_lire:
        f = a_lire.pop()
        if f in vus:
            continue
        vus.add(f)
        if f not in cache:
            try:
                texte = open(os.path.join(racine, f), encoding="utf-8", errors="replace").read()
            except FileNotFoundError:
                cache[f] = (set(), [])
            else:
                inclus = []
                for i in INCLUDE.findall(texte):
                    for c in (os.path.normpath(os.path.join(os.path.dirname(f), i)), os.path.normpath(i)):
                        if os.path.isfile(os.path.join(racine, c)):
                            inclus.append(c)
                            break
                cache[f] = (recherches(nettoyer(texte), membres), inclus)
        mots |= cache[f][0]
        a_lire += cache[f][1]
    return mots


def lots(racine, sources, entetes, taille=TAILLE_LOT):
    """Per folder, its sources in groups, in path order: each joins the first group it does not hinder."""
    propres, membres = propres_programme(racine, sources, entetes)
    cache = {}
    vis = {f: visibles(racine, f, cache, membres) for f in sources}
    # A free operator of its own reaches any expression of the next files, which no name says: alone too.
    sig = {f: tuple(sorted(fuites(nettoyer(open(os.path.join(racine, f), encoding="utf-8", errors="replace").read()))
                           + [n for n in propres[f] if n.startswith("operator")])) for f in sources}
    par = collections.defaultdict(list)
    for f in sorted(sources):
        par[os.path.dirname(f)].append(f)
    resultat = {}
    for dossier, fs in sorted(par.items()):
        groupes = []
        for f in fs:
            for g in groupes:
                if len(g) < taille and not any(genes(propres, vis, sig, f, h) for h in g):
                    g.append(f)
                    break
            else:
                groupes.append([f])
        resultat[dossier] = groupes
    return resultat, propres, vis, sig


def genes(propres, vis, sig, a, b):
    """Why two sources may not share a batch (empty when they may)."""
    # What one leaves reaches the headers the next includes first (a using-directive makes their names ambiguous):
    # such a file stays alone.
    laisses = [f"{f} laisse {', '.join(sig[f])}" for f in (a, b) if sig[f]]
    if laisses:
        return laisses
    deux = propres[a] & propres[b]
    return [f"{x} (défini dans les deux)" for x in sorted(deux)] + [
        f"{x} ({d} le définit, {u} le cherche)" for d, u in ((a, b), (b, a)) for x in sorted((propres[d] & vis[u]) - deux)]


def sources_programme(racine):
    """The program's library units and the project's headers, as git lists them: every folder whose CMakeLists.txt
    makes a static library (tests, measures and tools are not the program), main.cpp aside."""
    suivis = subprocess.run(["git", "-C", racine, "ls-files", "*.cpp", "*.h"], capture_output=True, text=True,
                            check=True).stdout.split()
    suivis = [f for f in suivis if not f.startswith(("tests/", "bench/", "tools/"))]
    bibliotheques = set()
    for d in {os.path.dirname(f) for f in suivis}:
        chemin = os.path.join(racine, d, "CMakeLists.txt")
        if os.path.isfile(chemin) and re.search(r"zov_bibliotheque\(|add_library\(\S+ STATIC",
                                                open(chemin, encoding="utf-8").read()):
            bibliotheques.add(d)
    sources = [f for f in suivis if f.endswith(".cpp") and os.path.dirname(f) in bibliotheques
               and os.path.basename(f) != "main.cpp"]
    return sources, [f for f in suivis if f.endswith(".h")]


def lire_lots(racine):
    """The groups of the batches file: (folder, group, files) per line of two files or more."""
    chemin = os.path.join(racine, LOTS)
    if not os.path.isfile(chemin):
        return []
    lus = []
    for ligne in open(chemin, encoding="utf-8"):
        mots = ligne.split()
        if mots and not mots[0].startswith("#"):
            lus.append((mots[0], mots[1], [f"{mots[0]}/{f}" for f in mots[2:]]))
    return lus


ENTETE_LOTS = """# Les lots des unités du programme, une ligne par lot : dossier, numéro, fichiers.
# Écrit par tools/aides-essais.py --ecrire, vérifié par le cas dossiers.lots-programme ;
# un fichier absent d'ici se compile seul.
"""


def ecrire_lots(racine):
    sources, entetes = sources_programme(racine)
    groupes = lots(racine, sources, entetes)[0]
    with open(os.path.join(racine, LOTS), "w", encoding="utf-8") as s:
        s.write(ENTETE_LOTS)
        for dossier, gs in sorted(groupes.items()):
            n = 0
            for g in gs:
                if len(g) > 1:
                    n += 1
                    s.write(f"{dossier} {n} {' '.join(os.path.basename(f) for f in g)}\n")
    return groupes


def verifier_lots(racine):
    """The faults of the batches file: a group whose files hinder each other, a file that is no longer a unit of
    its folder's library; and how many units stay alone."""
    sources, entetes = sources_programme(racine)
    _, propres, vis, sig = lots(racine, sources, entetes)
    fautes, groupes = [], lire_lots(racine)
    for dossier, n, fs in groupes:
        for f in fs:
            if f not in sig:
                fautes.append(f"lot {dossier} {n} : {f} n'est pas une unité de la bibliothèque de son dossier")
        fs = [f for f in fs if f in sig]
        for i, a in enumerate(fs):
            for b in fs[i + 1:]:
                for raison in genes(propres, vis, sig, a, b):
                    fautes.append(f"lot {dossier} {n} : {raison}")
    en_lot = {f for _, _, fs in groupes for f in fs}
    return fautes, len(sources), len(groupes) + len([f for f in sources if f not in en_lot])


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


def planter(dossier, fichiers):
    for f, texte in fichiers.items():
        os.makedirs(os.path.join(dossier, os.path.dirname(f)), exist_ok=True)
        with open(os.path.join(dossier, f), "w", encoding="utf-8") as s:
            s.write(texte)


def essai_plante():
    with tempfile.TemporaryDirectory() as d:
        planter(d, PLANTES)
        vus = doublons(d, sorted(PLANTES))
    if vus != ATTENDUS:
        sys.exit(f"aides-essais : sur les sources plantées, trouvé {vus}, attendu {ATTENDUS}")


# A library folder of the program: who may share a batch with whom.
PLANTES_PROGRAMME = {
    "a/CMakeLists.txt": "zov_bibliotheque(zov_a)\n",
    "a/C.h": "namespace zov {\nclass TxC {\npublic:\n    int Texte() const;\n    int F() const;\n};\n"
             "int Public(int);\n}\n",
    "a/Aide.h": "namespace zov {\ninline int Appel(int x) { return Texte(x); }\n}\n",
    # The same helper in two files, other signatures: the silent overload.
    "a/Un.cpp": "namespace zov {\nnamespace {\nint Ligne(int a) { return a; }\n}\n}\n",
    "a/Deux.cpp": "namespace zov {\nnamespace {\nint Ligne(const char*) { return 0; }\n}\n}\n",
    # A helper that another file's header looks up.
    "a/Trois.cpp": "#include \"a/Aide.h\"\nnamespace zov {\nint Public(int x) { return Appel(x); }\n}\n",
    "a/Quatre.cpp": "namespace zov {\nstatic int Texte(int x) { return x; }\nenum Genre { gPremier };\n}\n",
    # A member's name, and a member found before any namespace's name: no hindrance.
    "a/Cinq.cpp": "#include \"a/C.h\"\nnamespace zov {\nint TxC::F() const { return Texte() + c.Ligne(); }\n}\n",
    # An enumerator another file reads.
    "a/Six.cpp": "namespace zov {\nint Six() { return gPremier; }\n}\n",
    # What a file leaves behind it (outside a function): alone; inside a function, nothing.
    "a/Sept.cpp": "namespace zov {\nusing namespace report;\nvoid Sept() {}\n}\n",
    "a/Huit.cpp": "#define OPENSSL_NO_FILENAMES\nnamespace zov {\nvoid Huit() {}\n}\n",
    "a/Neuf.cpp": "namespace zov {\nvoid Neuf() { using namespace std; }\n}\n",
    # An overload of a header's function that only its source declares: its own.
    "a/Douze.cpp": "namespace zov {\nint Public(int x) { return x; }\nint Public(const char*) { return 0; }\n}\n",
    "a/Treize.cpp": "namespace zov {\nint Treize() { return Public(0); }\n}\n",
    "a/Onze.cpp": "namespace zov {\nnamespace {\nbool operator==(const TxC&, int) { return false; }\n}\n}\n",
    "a/main.cpp": "int main() { return 0; }\n",
}
LOTS_ATTENDUS = {"a": [["a/Cinq.cpp", "a/Deux.cpp", "a/Neuf.cpp", "a/Quatre.cpp", "a/Treize.cpp"],
                       ["a/Douze.cpp", "a/Six.cpp", "a/Un.cpp"], ["a/Huit.cpp"], ["a/Onze.cpp"], ["a/Sept.cpp"],
                       ["a/Trois.cpp"]]}
# A batches file that puts hindering files together, and one that is no longer.
LOTS_PLANTES = "a 1 Un.cpp Deux.cpp\na 2 Trois.cpp Quatre.cpp Dix.cpp\na 3 Sept.cpp Huit.cpp\n"
FAUTES_ATTENDUES = [
    "lot a 1 : Ligne (défini dans les deux)",
    "lot a 2 : a/Dix.cpp n'est pas une unité de la bibliothèque de son dossier",
    "lot a 2 : Texte (a/Quatre.cpp le définit, a/Trois.cpp le cherche)",
    "lot a 3 : a/Sept.cpp laisse using namespace report",
    "lot a 3 : a/Huit.cpp laisse #define OPENSSL_NO_FILENAMES",
]


def essai_plante_programme():
    with tempfile.TemporaryDirectory() as d:
        planter(d, PLANTES_PROGRAMME)
        subprocess.run(["git", "init", "-q", d], check=True)
        subprocess.run(["git", "-C", d, "add", "."], check=True)
        os.makedirs(os.path.join(d, "cmake"))
        vus = ecrire_lots(d)
        with open(os.path.join(d, LOTS), "w", encoding="utf-8") as s:
            s.write(LOTS_PLANTES)
        fautes = verifier_lots(d)[0]
    if vus != LOTS_ATTENDUS or fautes != FAUTES_ATTENDUES:
        sys.exit(f"aides-essais : sur les sources plantées, lots {vus} (attendu {LOTS_ATTENDUS}), "
                 f"fautes {fautes} (attendu {FAUTES_ATTENDUES})")


def main():
    mode = sys.argv[1] if sys.argv[1].startswith("--") else ""
    racine = sys.argv[-1]
    if not shutil.which("ctags") or b"Universal Ctags" not in subprocess.run(
            ["ctags", "--version"], capture_output=True).stdout:
        print("aides-essais : universal-ctags manque (paquet universal-ctags).", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    if mode == "--ecrire":
        faits = ecrire_lots(racine)
        print(f"aides-essais : {LOTS} écrit, {sum(len(g) for g in faits.values())} unités de compilation pour "
              f"{sum(len(f) for g in faits.values() for f in g)} fichiers.")
        return
    if mode == "--programme":
        essai_plante_programme()
        fautes, n, unites = verifier_lots(racine)
        for faute in fautes:
            print(f"{LOTS} : {faute} ; relancez tools/aides-essais.py --ecrire .")
        print(f"aides-essais : {n} unités du programme en {unites} unités de compilation, {len(fautes)} faute(s).")
        sys.exit(1 if fautes else 0)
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
