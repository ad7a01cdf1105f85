#!/usr/bin/env python3
"""Checks that a caught exception reaches a box only through MontrerException:
no message box call (Alerter, AfficherErreur, Informer, ChoisirParmi,
Dialogue, Confirmer, DemanderEnregistrer…, and the report windows'
MontrerMessage and DemanderConfirmation) receives, anywhere in its arguments, .what(),
MessageDe(, TexteException( or TraduireErreurOuMessage(; and in ui/ and
screens/ no .what() becomes a text (only a print to stderr may use it).
ui/foundation/MessagesErreur.cpp, the one helper, is exempt. Comments and
the insides of literals are ignored; a call may span several lines.

    erreurs-boites.py <racine des sources>

Before the tree, the check runs on a planted copy of bad and good lines and
fails if it misses one bad line or flags one good line.
"""
import os
import re
import sys
import tempfile

DOSSIERS = ["core", "data", "ui", "report", "screens", "einvoice", "assistant", "maintenance", "games", "migration",
            "platform"]
DOSSIERS_TEXTE = ["ui", "screens"]
EXEMPTE = "ui/foundation/MessagesErreur.cpp"
EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")

BOITES = ["Alerter", "AfficherErreur", "Informer", "ChoisirParmi", "Dialogue", "Confirmer", r"DemanderEnregistrer\w*",
          "MontrerMessage", "DemanderConfirmation"]
BOITE = re.compile(r"(?<!\w)(?:\w+::)*(" + "|".join(BOITES) + r")\s*\(")
INTERDIT = re.compile(r"(?:\.|->)\s*what\s*\(\s*\)|\b(?:MessageDe|TexteException|TraduireErreurOuMessage)\s*\(")
WHAT = re.compile(r"(?:\.|->)\s*what\s*\(\s*\)")
# Where .what() may go in ui/ and screens/: a print to the console.
SORTIES_PERMISES = {"fprintf", "printf", "puts", "fputs"}


def code_seul(texte):
    """The text with comments and the insides of string and character literals
    blanked, line breaks kept, so that positions and lines stay the same."""
    sortie = []
    i, n = 0, len(texte)

    def blanc(s):
        return "".join(c if c == "\n" else " " for c in s)

    while i < n:
        c = texte[i]
        if texte.startswith("//", i):
            j = texte.find("\n", i)
            j = n if j < 0 else j
            sortie.append(blanc(texte[i:j]))
            i = j
        elif texte.startswith("/*", i):
            j = texte.find("*/", i + 2)
            j = n if j < 0 else j + 2
            sortie.append(blanc(texte[i:j]))
            i = j
        elif c == "R" and texte.startswith('"', i + 1) and (
                i == 0 or not (texte[i - 1].isalnum() or texte[i - 1] == "_") or texte[i - 1] in "uUL8"):
            m = re.match(r'R"([^()\\\s]{0,16})\(', texte[i:])
            if not m:
                sortie.append(c)
                i += 1
                continue
            fin = ")" + m.group(1) + '"'
            j = texte.find(fin, i + m.end())
            j = n if j < 0 else j + len(fin)
            sortie.append('R"' + blanc(texte[i + 2:j - 1]) + '"')
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and texte[i - 1].isalnum() and texte[i - 1] not in "uUL8":
                # A digit separator (1'000), not a character literal.
                sortie.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and texte[j] != c and texte[j] != "\n":
                j += 2 if texte[j] == "\\" else 1
            j = min(j + 1, n)
            sortie.append(c + blanc(texte[i + 1:j - 1]) + (texte[j - 1] if j - 1 > i else ""))
            i = j
        else:
            sortie.append(c)
            i += 1
    return "".join(sortie)


def fin_appel(code, ouvrante):
    """The position just after the parenthesis closing the one at ouvrante."""
    profondeur = 0
    for j in range(ouvrante, len(code)):
        if code[j] == "(":
            profondeur += 1
        elif code[j] == ")":
            profondeur -= 1
            if profondeur == 0:
                return j + 1
    return len(code)


def appel_englobant(code, pos):
    """The name of the innermost call whose parentheses hold pos, if any."""
    profondeur = 0
    for j in range(pos - 1, -1, -1):
        c = code[j]
        if c == ")":
            profondeur += 1
        elif c == "(":
            if profondeur == 0:
                m = re.search(r"(\w+)\s*$", code[:j])
                return m.group(1) if m else ""
            profondeur -= 1
        elif c in ";{}" and profondeur == 0:
            return ""
    return ""


def ligne_de(code, pos):
    return code.count("\n", 0, pos) + 1


def verifier_texte(chemin_relatif, texte):
    """The faults of one file, as "chemin:ligne: message"."""
    if chemin_relatif == EXEMPTE:
        return []
    code = code_seul(texte)
    fautes = []
    for m in BOITE.finditer(code):
        ouvrante = m.end() - 1
        fin = fin_appel(code, ouvrante)
        interdit = INTERDIT.search(code, ouvrante, fin)
        if interdit:
            fautes.append("%s:%d: %s( reçoit %s : passez par MontrerException" %
                          (chemin_relatif, ligne_de(code, interdit.start()), m.group(1),
                           re.sub(r"\s+", "", interdit.group(0)).lstrip(".->")))
    if chemin_relatif.split("/")[0] in DOSSIERS_TEXTE:
        for m in WHAT.finditer(code):
            if appel_englobant(code, m.start()) in SORTIES_PERMISES:
                continue
            debut = max(code.rfind(";", 0, m.start()), code.rfind("{", 0, m.start()), code.rfind("}", 0, m.start()))
            if re.search(r"std::c(?:err|log)\s*<<", code[debut + 1:m.start()]):
                continue
            fautes.append("%s:%d: what() devient un texte : passez par TexteException ou MontrerException" %
                          (chemin_relatif, ligne_de(code, m.start())))
    return fautes


def verifier_arbre(racine):
    fautes = []
    for dossier in DOSSIERS:
        base = os.path.join(racine, dossier)
        for parent, sous, fichiers in os.walk(base):
            sous.sort()
            for nom in sorted(fichiers):
                if not nom.endswith(EXTENSIONS):
                    continue
                chemin = os.path.join(parent, nom)
                relatif = os.path.relpath(chemin, racine).replace(os.sep, "/")
                with open(chemin, encoding="utf-8", errors="replace") as f:
                    fautes.extend(verifier_texte(relatif, f.read()))
    return fautes


# The planted copy: each bad sample must be flagged at the line marked
# FAUTE, no good sample may be.
MAUVAIS = {
    "ui/lists/A.cpp": 'void f() {\n  try { g(); } catch (const std::exception& e) {\n'
                      '    Alerter(TxConnexion::TraduireErreurOuMessage(e)); // FAUTE\n  }\n}\n',
    "screens/01-x/B.cpp": 'void f(const std::exception& e) {\n  AfficherErreur(Traduire("Échec (total) :") + u\' \'\n'
                          '                 + QString::fromUtf8(e.what())); // FAUTE\n}\n',
    "report/C.cpp": 'void f(const std::exception& e) {\n  if (zov::ChoisirParmi(Format("%s", {\n'
                    '        TexteException(e)}), {}) == 0) // FAUTE\n    return;\n}\n',
    "core/D.cpp": 'void f(const std::exception* e) {\n  Informer(MessageDe(*e)); // FAUTE\n}\n',
    "ui/designer/H.cpp": 'void f(const std::exception& e) {\n  MontrerMessage(\n'
                         '      e.what(), QString(), sqErreur); // FAUTE\n}\n',
    "ui/forms/E.cpp": 'QString f(const std::exception& e) {\n  QString t = e.what(); // FAUTE\n  return t;\n}\n',
}
BONS = {
    "ui/lists/F.cpp": 'void f(const std::exception& e) {\n  // Alerter(TexteException(e)) is what not to do\n'
                      '  /* AfficherErreur(e.what()); */\n  Alerter(") TexteException(e) (");\n'
                      '  MontrerException(e, {}, EchecDe("La suppression", "la banque"));\n'
                      '  Dire(TexteException(e));\n  std::fprintf(stderr, "%s\\n", e.what());\n'
                      '  std::cerr << "x" << e.what();\n}\n',
    "core/G.cpp": 'QString f(const std::exception& e) { return QString::fromUtf8(e.what()); }\n',
    EXEMPTE: 'int f(const std::exception& e) { return Alerter(TexteException(e)); }\n',
}


def essayer_sur_copie():
    erreurs = []
    with tempfile.TemporaryDirectory() as racine:
        for chemin, texte in list(MAUVAIS.items()) + list(BONS.items()):
            os.makedirs(os.path.dirname(os.path.join(racine, chemin)), exist_ok=True)
            with open(os.path.join(racine, chemin), "w", encoding="utf-8") as f:
                f.write(texte)
        fautes = verifier_arbre(racine)
        for chemin, texte in MAUVAIS.items():
            ligne = next(i + 1 for i, l in enumerate(texte.split("\n")) if "FAUTE" in l)
            if not any(x.startswith("%s:%d:" % (chemin, ligne)) for x in fautes):
                erreurs.append("faute plantée non vue : %s:%d" % (chemin, ligne))
        for x in fautes:
            if x.split(":")[0] in BONS:
                erreurs.append("ligne saine signalée : " + x)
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
        print("%d exception(s) montrée(s) hors de MontrerException" % len(fautes))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
