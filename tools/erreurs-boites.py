#!/usr/bin/env python3
"""Checks that a caught exception reaches a person only as its French sentence,
and a box only through MontrerException:
- no message box call (Alerter, AfficherErreur, Informer, ChoisirParmi,
  Dialogue, Confirmer, DemanderEnregistrer…, AfficherDetails, the report
  windows' MontrerMessage and DemanderConfirmation, QMessageBox) receives,
  anywhere in its arguments, .what(), MessageDe(, TexteException( or
  TraduireErreurOuMessage(, nor a variable given one of them just before;
- the progress window (ExecuterAvecSuivi) receives no .what() nor MessageDe(;
- in ui/ and screens/, no .what() nor MessageDe( becomes a text (a label,
  a status line…), and in core/, data/ and report/ none goes into a text a
  person reads (a message, a stored error, an exception of its own): only a
  print to stderr and the error log (JournaliserErreur) may take the raw
  text; the same for the engine's own message text, Message() of an
  fb::EBase or fb::EPilote, outside the units that translate it;
- no box receives the raw text of a classified failure (TxEchec::Brut),
  nor a variable given it just before;
- a sentence never decides behaviour: in ui/, screens/ and report/ no text
  is tested by startsWith(Traduire(, endsWith(Traduire( (the object comes
  with its article, TxObjet) or contains(Traduire( (a refusal names its
  field), nor a message, a refusal, a reason or an exception's text by a
  literal of French words (a refusal carries its code or its value);
- a sentence's case is decided by who wrote it: SuiteApresDeuxPoints and
  TxPhrase::DuProgramme never receive a text this code did not write (an
  exception's raw message, a library's, the system's), and the sentence of
  a classified failure (TexteException, TraduireErreurOuMessage,
  TraduireErreurRequete) never follows a colon written out: a heading and
  its reason meet only in PhraseAvecRaison (core/Echecs.h);
- no sentence of the program (a Traduire literal) speaks of Windows: on
  this system the system asks for an administrator's authorization;
- a sentence names a record as the garage knows it (a number, a code), never
  by its row id: no id (id, idReglement, p.IdPiece, Id64(id)…) fills a
  placeholder of a Traduire text (Format, .arg) or of a sentence given with
  its values to any call (« Refus("Article %d …", {id}) »), the error log and
  the console aside, unless IDS_PERMIS names that function and value with its
  reason.
ui/foundation/MessagesErreur.cpp and core/Echecs.cpp, which make the
sentence from the raw text, are exempt, and so is each place of EXCEPTIONS
with its reason. Comments and the insides of literals are ignored; a call
may span several lines.

What the compiler holds is not checked here: an exception made in a handler
keeps its cause (Exception's constructor), SuiteApresDeuxPoints is internal
to core/Echecs.cpp, and Confirmer answers « Non » to Enter unless told.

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
DOSSIERS_DONNEES = ["core", "data", "report"]
EXEMPTES = {"ui/foundation/MessagesErreur.cpp", "core/Echecs.cpp"}
# The units that read the engine's own text to translate it by its codes.
TRADUCTEURS = {"core/Echecs.cpp", "core/ConnexionErreurs.cpp", "core/ErreursBase.cpp"}
# Raw text a unit hands on on purpose, with the function that does it.
EXCEPTIONS = {
    # The class and the raw text tell a repeated fault from a new one; never shown.
    ("screens/31-maintenance/Signalement.cpp", "MontrerErreurImprevue"),
}
# Ids a sentence may carry: the file, the function and the value, with the reason.
IDS_PERMIS = {
    # The yearly archive's file names its closure as the dossier keeps it:
    # its format does not change, the verification reads it back.
    ("data/payments/ArchivesReglements.cpp", "Construire", "idCloture"),
    # The platform's own identifier of the invoice, which the garage reads there.
    ("screens/26-einvoicing/Textes.cpp", "ResumeFlux", "flux.IdPlateforme"),
}
EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")

BOITES = ["Alerter", "AfficherErreur", "Informer", "ChoisirParmi", "Dialogue", "Confirmer", r"DemanderEnregistrer\w*",
          "MontrerMessage", "DemanderConfirmation", "AfficherDetails",
          r"QMessageBox::(?:critical|warning|information|question|about)"]
BOITE = re.compile(r"(?<![\w:])(?:\w+::)*(" + "|".join(BOITES) + r")\s*\(")
SUIVI = re.compile(r"(?<![\w:])(?:\w+::)*(ExecuterAvecSuivi)\s*\(")
INTERDIT = re.compile(r"(?:\.|->)\s*what\s*\(\s*\)|\b(?:MessageDe|TexteException|TraduireErreurOuMessage)\s*\("
                      r"|(?:\.|->)\s*Brut\b(?!\s*\()")
BRUT = re.compile(r"(?:\.|->)\s*what\s*\(\s*\)|\bMessageDe\s*\(")
# A variable given a forbidden text: « t = TexteException(e); », « QString t(e.what()); ».
AFFECTATION = re.compile(r"\b(\w+)\s*(?:=(?!=)|\()")
# Where the raw text may go: a print to the console, the error log.
SORTIES_PERMISES = {"fprintf", "printf", "puts", "fputs", "JournaliserErreur"}
# A variable holding the engine's exception: « catch (const fb::EBase& b) »,
# « const auto* b = dynamic_cast<const fb::EBase*>(&e) ».
MOTEUR = re.compile(r"\bfb::E(?:Base|Pilote)\s*[&*]\s*(\w+)"
                    r"|\b(\w+)\s*=\s*(?:dynamic|static)_cast\s*<\s*const\s+fb::E(?:Base|Pilote)\s*[&*]\s*>")
# A sentence tested to decide: its beginning or end, or a word inside it.
BORD_DE_PHRASE = re.compile(r"(?:\.|->)\s*(startsWith|endsWith)\s*\(\s*Traduire(?:Pluriel)?\s*\(")
DANS_LA_PHRASE = re.compile(r"(?:\.|->)\s*(contains)\s*\(\s*Traduire(?:Pluriel)?\s*\(")
DOSSIERS_BORD = ("ui/", "screens/", "report/")
DOSSIERS_DANS = ("ui/", "screens/", "report/")
# A sentence tested by a literal of its words: a message, a refusal, a
# reason, an exception's text, against French words.
PHRASE_TESTEE = re.compile(r"(?:(?<![\w.>])(?:m|msg|\w*[Mm]essage\w*|\w*[Rr]aison\w*|\w*[Rr]efus\w*|\w*[Pp]hrase\w*|"
                           r"\w*[Ee]rreur\w*|\w*[Mm]otif\w*)|(?:\.|->)\s*(?:Message|what)\s*\(\s*\)|(?:\.|->)\s*Phrase)"
                           r"\s*(?:\.|->)\s*(startsWith|endsWith|contains|indexOf|lastIndexOf)\s*\(")
MOTS_DE_PHRASE = re.compile(r"[A-Za-zÀ-ÿ]{3,}")
# Where a library says a fact only in its text, with the reason.
PHRASES_DE_BIBLIOTHEQUE = {
    # Qt's platform plugins say a lost display only in a warning's words.
    ("ui/shell/FinDuProgramme.cpp", "PerteDeLEcran"),
}
# A sentence of the program that names Windows (the literal's text is read raw).
WINDOWS = re.compile(r'\bTraduire(?:Pluriel)?\s*\(\s*(?:QStringLiteral\s*\(\s*)?"(?:[^"\\]|\\.)*\bWindows\b')


PAS_FIN_DE_LIGNE = re.compile(r"[^\n]")
OUVRANT = re.compile(r"[/\"'R]")


def code_seul(texte):
    """The text with comments and the insides of string and character literals
    blanked, line breaks kept, so that positions and lines stay the same."""
    sortie = []
    i, n = 0, len(texte)

    def blanc(s):
        return PAS_FIN_DE_LIGNE.sub(" ", s)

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
            # Up to the next character that may open a comment or a literal.
            m = OUVRANT.search(texte, i + 1)
            j = m.start() if m else n
            sortie.append(texte[i:j])
            i = j
    return "".join(sortie)


def fermeture(code, debut, ouvre, ferme):
    """The position of the ferme that closes the nesting open just before
    debut (ouvre and ferme pairs inside are stepped over)."""
    profondeur = 0
    for j in range(debut, len(code)):
        if code[j] == ouvre:
            profondeur += 1
        elif code[j] == ferme:
            profondeur -= 1
            if profondeur < 0:
                return j
    return len(code)


def fin_appel(code, ouvrante):
    """The position just after the parenthesis closing the one at ouvrante."""
    return fermeture(code, ouvrante + 1, "(", ")") + 1


def appels_englobants(code, pos):
    """The names of the calls whose parentheses hold pos, innermost first,
    within the statement."""
    noms = []
    profondeur = 0
    for j in range(pos - 1, -1, -1):
        c = code[j]
        if c == ")":
            profondeur += 1
        elif c == "(":
            if profondeur == 0:
                m = re.search(r"(\w+)\s*$", code[:j])
                noms.append(m.group(1) if m else "")
            else:
                profondeur -= 1
        elif c in ";{}" and profondeur == 0:
            break
    return noms


def debut_instruction(code, pos):
    """Just after the ;, { or } that opens the statement holding pos."""
    profondeur = 0
    for j in range(pos - 1, -1, -1):
        c = code[j]
        if c in ")]":
            profondeur += 1
        elif c in "([":
            profondeur -= 1
        elif c in ";{}" and profondeur <= 0:
            return j + 1
    return 0


def fin_bloc(code, pos):
    """The position of the brace closing the block that holds pos."""
    return fermeture(code, pos, "{", "}")


ENTETE_FONCTION = re.compile(r"(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:->[^;{}]*)?$")
MOTS_CLES = {"if", "for", "while", "switch", "catch", "do", "else"}


def accolade_de_fonction(code, pos):
    """The brace opening the body of the function that holds pos, and the
    match of its header; (0, None) outside any function."""
    profondeur = 0
    for j in range(pos - 1, -1, -1):
        c = code[j]
        if c == "}":
            profondeur += 1
        elif c == "{":
            if profondeur > 0:
                profondeur -= 1
                continue
            m = ENTETE_FONCTION.search(code[max(0, j - 400):j])
            if m and m.group(1) not in MOTS_CLES:
                return j, m
    return 0, None


def fonction_englobante(code, pos):
    """The name of the function whose body holds pos, if any."""
    m = accolade_de_fonction(code, pos)[1]
    return m.group(1) if m else ""


def ligne_de(code, pos):
    return code.count("\n", 0, pos) + 1


def sortie_permise(code, pos):
    """The raw text at pos goes to the console or to the error log."""
    if any(n in SORTIES_PERMISES for n in appels_englobants(code, pos)):
        return True
    return re.search(r"std::c(?:err|log)\s*<<", code[debut_instruction(code, pos):pos]) is not None


def nom_court(texte):
    return re.sub(r"\s+", "", texte).lstrip(".->").rstrip("(")


def arguments(code, ouvrante, fin):
    """The spans of the top-level arguments of the call whose parenthesis is
    at ouvrante and that ends at fin."""
    spans = []
    debut = ouvrante + 1
    profondeur = 0
    for j in range(ouvrante + 1, fin - 1):
        c = code[j]
        if c in "([{":
            profondeur += 1
        elif c in ")]}":
            profondeur -= 1
        elif c == "," and profondeur == 0:
            spans.append((debut, j))
            debut = j + 1
    spans.append((debut, fin - 1))
    return spans


def sources(racine):
    """Each source file of the checked folders: its path from the root, its text."""
    for dossier in DOSSIERS:
        for parent, sous, fichiers in os.walk(os.path.join(racine, dossier)):
            sous.sort()
            for nom in sorted(fichiers):
                if not nom.endswith(EXTENSIONS):
                    continue
                chemin = os.path.join(parent, nom)
                with open(chemin, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(chemin, racine).replace(os.sep, "/"), f.read()


# --- Who wrote a sentence decides its case; a failure keeps its cause.
# A sentence re-cased: its first letter lowered after a colon, or raised.
RECASSE = re.compile(r"(?<![\w:])(?:\w+::)*(SuiteApresDeuxPoints|DuProgramme|PremiereMajuscule)\s*\(")
# A text this code did not write, or whose writer it no longer knows: an
# exception's message read raw, a library's, the system's, a peer's.
ETRANGER = re.compile(r"(?:\.|->)\s*(?:what|Message|errorString|readAll\w*)\s*\(\s*\)"
                      r"|\b(?:MessageDe|MessageSysteme|strerror|qt_error_string)\s*\(|(?:\.|->)\s*Brut\b(?!\s*\()")
# A classified failure's sentence: it knows who wrote it.
CLASSEE = re.compile(r"(?<![\w:])(?:\w+::)*(TexteException|TraduireErreurOuMessage|TraduireErreurRequete)\s*\(")
DEUX_POINTS_VALEUR = re.compile(r":\s*%(?:\d+:)?s|:\s*%\d")
DEUX_POINTS_AVANT = re.compile(r'"[^"\n]*:\s*"\s*\)?\s*\+\s*$')


def appel_de_l_argument(code, pos):
    """The name and the opening parenthesis of the call whose argument holds
    pos (an initializer list between them stepped over), within the statement."""
    profondeur = 0
    for j in range(pos - 1, -1, -1):
        c = code[j]
        if c in ")}":
            profondeur += 1
        elif c == "{" and profondeur > 0:
            profondeur -= 1
        elif c == "(":
            if profondeur > 0:
                profondeur -= 1
                continue
            m = re.search(r"(\w+)\s*$", code[:j])
            return (m.group(1) if m else ""), j
        elif c == "{" or (c in ";" and profondeur == 0):
            if c == "{" and re.search(r"[,(]\s*$", code[:j]):
                continue
            return "", -1
    return "", -1


PLACE = re.compile(r"%(?:(\d+):)?-?\d*(?:\.\d*)?[dusfnxegDUSFNXEG]|%(\d)")


def apres_deux_points(texte, code, pos):
    """The value at pos follows a colon: after a literal that ends with one
    (« " : " + v »), or at a placeholder that does in the template of the
    Format or the .arg it is given to."""
    debut = debut_instruction(code, pos)
    if DEUX_POINTS_AVANT.search(texte[debut:pos]):
        return True
    nom, ouvrante = appel_de_l_argument(code, pos)
    if nom not in ("Format", "arg"):
        return False
    args = arguments(code, ouvrante, fin_appel(code, ouvrante))
    if nom == "Format":
        if len(args) < 2 or not code[args[1][0]:args[1][1]].strip().startswith("{"):
            return False
        accolade = code.index("{", args[1][0])
        valeurs = arguments(code, accolade, fermeture(code, accolade + 1, "{", "}") + 1)
        rang = next((k for k, (d, f) in enumerate(valeurs) if d <= pos <= f), -1)
        modele = texte[args[0][0]:args[0][1]]
        places = [p for p in PLACE.finditer(modele) if not modele[:p.start()].endswith("%")]
        if rang < 0 or rang >= len(places):
            return False
        return re.search(r":\s*$", modele[:places[rang].start()]) is not None
    rang = next((k for k, (d, f) in enumerate(args) if d <= pos <= f), -1)
    avant = texte[debut:ouvrante]
    # A chain of .arg fills the lowest numbers first: this one's come after
    # those of the earlier links.
    numero = rang + 1
    for o in re.finditer(r"(?:\.|->)\s*arg\s*\(", code[debut:ouvrante]):
        lien = debut + o.end() - 1
        numero += len(arguments(code, lien, fin_appel(code, lien)))
    return re.search(r":\s*%" + str(numero) + r"(?!\d)", avant) is not None


def casse_etrangere(chemin_relatif, texte, code):
    """A sentence this code did not write re-cased; a classified one left
    with its capital after a colon."""
    fautes = []
    for m in RECASSE.finditer(code):
        ouvrante = m.end() - 1
        e = ETRANGER.search(code, ouvrante, fin_appel(code, ouvrante))
        if e:
            fautes.append("%s:%d: %s( change la casse de %s, une phrase que ce code n'a pas écrite : elle suit les "
                          "deux-points telle quelle, ou son échec passe par ClasserEchec" %
                          (chemin_relatif, ligne_de(code, m.start()), m.group(1), nom_court(e.group(0))))
    for m in CLASSEE.finditer(code):
        if "SuiteApresDeuxPoints" not in appels_englobants(code, m.start()) and apres_deux_points(texte, code, m.start()):
            fautes.append("%s:%d: %s( suit des deux-points écrits à la main : composez la phrase par "
                          "PhraseAvecRaison(tête, raison), qui met en minuscule un mot du programme" %
                          (chemin_relatif, ligne_de(code, m.start()), m.group(1)))
    # The same sentence held by a variable of the block, then put after a colon.
    for a in re.finditer(r"\b([a-z]\w*)\s*(?:=(?!=)|\()\s*(?:\w+::)*(TexteException|TraduireErreurOuMessage|"
                         r"TraduireErreurRequete)\s*\(", code):
        fin = fin_bloc(code, a.end())
        for v in re.finditer(r"\b" + re.escape(a.group(1)) + r"\b", code[a.end():fin]):
            pos = a.end() + v.start()
            if "SuiteApresDeuxPoints" not in appels_englobants(code, pos) and apres_deux_points(texte, code, pos):
                fautes.append("%s:%d: %s, tenu de %s(, suit des deux-points écrits à la main : composez la phrase par "
                              "PhraseAvecRaison(tête, raison), qui met en minuscule un mot du programme" %
                              (chemin_relatif, ligne_de(code, pos), a.group(1), a.group(2)))
    return fautes


def verifier_texte(chemin_relatif, texte):
    """The faults of one file, as "chemin:ligne: message"."""
    if chemin_relatif in EXEMPTES:
        return []
    code = code_seul(texte)
    fautes = []
    boites = []
    for m in BOITE.finditer(code):
        ouvrante = m.end() - 1
        fin = fin_appel(code, ouvrante)
        boites.append((m.group(1), ouvrante, fin))
        interdit = INTERDIT.search(code, ouvrante, fin)
        if interdit:
            fautes.append("%s:%d: %s( reçoit %s : passez par MontrerException" %
                          (chemin_relatif, ligne_de(code, interdit.start()), m.group(1), nom_court(interdit.group(0))))
    for m in WINDOWS.finditer(texte):
        if code[m.start():m.start() + 8] == "Traduire":
            fautes.append("%s:%d: une phrase du programme parle de Windows" % (chemin_relatif, ligne_de(code, m.start())))
    for m in SUIVI.finditer(code):
        ouvrante = m.end() - 1
        brut = BRUT.search(code, ouvrante, fin_appel(code, ouvrante))
        if brut:
            fautes.append("%s:%d: ExecuterAvecSuivi( reçoit %s : passez par TexteException" %
                          (chemin_relatif, ligne_de(code, brut.start()), nom_court(brut.group(0))))
    # A text held by a variable, then given to a box of the same block.
    for interdit in INTERDIT.finditer(code):
        debut = debut_instruction(code, interdit.start())
        a = AFFECTATION.search(code, debut, interdit.start())
        if not a or a.group(1) in ("return", "throw"):
            continue
        variable = re.compile(r"\b" + re.escape(a.group(1)) + r"\b")
        fin = fin_bloc(code, interdit.end())
        for nom, ouvrante, fin_boite in boites:
            if interdit.end() < ouvrante < fin and variable.search(code, ouvrante, fin_boite):
                fautes.append("%s:%d: %s( reçoit %s, tenu de %s : passez par MontrerException" %
                              (chemin_relatif, ligne_de(code, ouvrante), nom, a.group(1), nom_court(interdit.group(0))))
    for m in BORD_DE_PHRASE.finditer(code):
        if chemin_relatif.startswith(DOSSIERS_BORD):
            fautes.append("%s:%d: %s(Traduire( : une phrase décide ; l'objet vient avec son article (TxObjet)" %
                          (chemin_relatif, ligne_de(code, m.start()), m.group(1)))
    for m in DANS_LA_PHRASE.finditer(code):
        if chemin_relatif.startswith(DOSSIERS_DANS):
            fautes.append("%s:%d: contains(Traduire( : une phrase décide ; le refus donne son champ" %
                          (chemin_relatif, ligne_de(code, m.start())))
    for m in PHRASE_TESTEE.finditer(code):
        if not chemin_relatif.startswith(DOSSIERS_DANS) or \
                (chemin_relatif, fonction_englobante(code, m.start())) in PHRASES_DE_BIBLIOTHEQUE:
            continue
        ouvrante = m.end() - 1
        litteral = re.search(r'"((?:[^"\\]|\\.)*)"', texte[ouvrante:fin_appel(code, ouvrante)])
        if litteral and MOTS_DE_PHRASE.search(litteral.group(1)) and \
                (" " in litteral.group(1).strip() or re.search(r"[À-ÿ]", litteral.group(1))):
            fautes.append("%s:%d: %s(« %s » : une phrase décide ; le refus donne son code ou sa valeur" %
                          (chemin_relatif, ligne_de(code, m.start()), m.group(1), litteral.group(1)))
    racine = chemin_relatif.split("/")[0]
    if (racine in DOSSIERS_TEXTE or racine in DOSSIERS_DONNEES) and chemin_relatif not in TRADUCTEURS:
        noms = {a or b for a, b in MOTEUR.findall(code)}
        for nom in sorted(noms):
            for m in re.finditer(r"\b" + re.escape(nom) + r"\s*(?:\.|->)\s*Message\s*\(\s*\)", code):
                # The log, or the engine's exception made again (it stays the
                # engine's, classified where it is shown).
                if sortie_permise(code, m.start()) or any(n in ("EBase", "EPilote") for n in appels_englobants(code, m.start())):
                    continue
                fautes.append("%s:%d: le texte du moteur (%s) devient un texte : passez par ClasserEchec ou "
                              "TraduireErreurRequete, le texte brut au journal des erreurs" %
                              (chemin_relatif, ligne_de(code, m.start()), nom_court(m.group(0))))
    if racine in DOSSIERS_TEXTE or racine in DOSSIERS_DONNEES:
        for m in BRUT.finditer(code):
            if sortie_permise(code, m.start()):
                continue
            if (chemin_relatif, fonction_englobante(code, m.start())) in EXCEPTIONS:
                continue
            conseil = "TexteException ou MontrerException" if racine in DOSSIERS_TEXTE else \
                "TxConnexion::TraduireErreurOuMessage, le texte brut au journal des erreurs"
            fautes.append("%s:%d: %s devient un texte : passez par %s" %
                          (chemin_relatif, ligne_de(code, m.start()), nom_court(m.group(0)), conseil))
    fautes.extend(casse_etrangere(chemin_relatif, texte, code))
    fautes.extend(ids_dans_les_phrases(chemin_relatif, code, texte))
    return fautes


# A row id, once its conversions are taken off: « id », « idReglement »,
# « p.IdPiece », « e->ID_TIERS ».
ID_DE_LIGNE = re.compile(r"^(?:\w+(?:\.|->))*(?:id|Id|ID)(?:[A-Z_]\w*)?$")
CONVERSION = re.compile(r"^(?:Id64|qlonglong|qulonglong|qint64|int64_t|int32_t|int|long|QVariant(?:::fromValue(?:<[\w:]+>)?)?|"
                        r"QString::number|static_cast<[\w:]+>)\s*\((.*)\)$", re.S)
FORMAT = re.compile(r"(?<![\w:])(?:\w+::)*Format\s*\(")
PHRASE = re.compile(r"\bTraduire(?:Pluriel)?\s*\(")
# A call whose first argument is a sentence with placeholders, its values in a
# list after it: Format, or a unit's own refusal (« Refus("Article %d …", {id}) »).
APPEL = re.compile(r"(?<![\w:])(?:\w+::)*(\w+)\s*\(")
A_TROUS = re.compile(r'^(?:u8?|QStringLiteral\(\s*u?)?"(?=[^"]*[A-Za-zÀ-ÿ]{3})(?=[^"]*%[ds1-9])(?!\s*(?:SELECT|INSERT|UPDATE|DELETE|EXECUTE)\b)')


def sans_conversion(expression):
    e = expression.strip()
    while True:
        m = CONVERSION.match(e)
        if not m:
            return e
        e = m.group(1).strip()


def ids_dans_les_phrases(chemin_relatif, code, texte):
    """Each row id given to a placeholder of a translated sentence."""
    fautes = []
    valeurs = []  # (start, end) of each value
    for m in APPEL.finditer(code):
        ouvrante = m.end() - 1
        args = arguments(code, ouvrante, fin_appel(code, ouvrante))
        if len(args) < 2:
            continue
        if not (m.group(1) == "Format" and PHRASE.search(code, args[0][0], args[0][1])) and \
                not A_TROUS.match(texte[args[0][0]:args[0][1]].strip()):
            continue
        # The error log and the console may name a row: a developer reads them.
        if sortie_permise(code, m.start()):
            continue
        liste = code[args[1][0]:args[1][1]]
        if not liste.strip().startswith("{"):
            continue
        ouvre = args[1][0] + liste.index("{")
        valeurs += arguments(code, ouvre, fermeture(code, ouvre + 1, "{", "}") + 1)
    for m in PHRASE.finditer(code):
        fin = fin_appel(code, m.end() - 1)
        while True:
            suite = re.match(r"\s*\.\s*arg\s*\(", code[fin:])
            if not suite:
                break
            ouvrante = fin + suite.end() - 1
            fin = fin_appel(code, ouvrante)
            valeurs += arguments(code, ouvrante, fin)
    for debut, fin in valeurs:
        valeur = re.sub(r"\s+", "", sans_conversion(code[debut:fin]))
        if ID_DE_LIGNE.match(valeur) and (chemin_relatif, fonction_englobante(code, debut), valeur) not in IDS_PERMIS:
            fautes.append("%s:%d: une phrase donne l'id %s : nommez la fiche par son numéro ou son code" %
                          (chemin_relatif, ligne_de(code, debut), valeur))
    return fautes


def verifier_arbre(racine):
    fautes = []
    for relatif, texte in sources(racine):
        fautes.extend(verifier_texte(relatif, texte))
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
    "ui/forms/I.cpp": 'void V::f(const std::exception& e) {\n  FEtiquette->SetTexte(MessageDe(e)); // FAUTE\n}\n',
    "screens/02-y/J.cpp": 'void f(const std::exception& e) {\n  AfficherDetails(Traduire("Import"),\n'
                          '                  TexteException(e), QString()); // FAUTE\n}\n',
    "ui/shell/K.cpp": 'bool f(QString& j, QString& r) {\n  return ExecuterAvecSuivi(QString(), QString(), {},\n'
                      '      [](const std::exception& e) { return MessageDe(e); }, j, r); // FAUTE\n}\n',
    "ui/foundation/L.cpp": 'void f(const std::exception& e) {\n'
                           '  QMessageBox::critical(nullptr, QStringLiteral("Z"), TexteException(e)); // FAUTE\n}\n',
    "data/reference/M.cpp": 'void f(R& r) {\n  try { g(); } catch (const std::exception& e) {\n'
                            '    r.Message = Format(Traduire("Échec : %s"), {MessageDe(e)}); // FAUTE\n  }\n}\n',
    "core/N.cpp": 'void f() {\n  try { g(); } catch (const std::exception& e) {\n'
                  '    throw EZov(Traduire("Refus.") + QString::fromUtf8(e.what())); // FAUTE\n  }\n}\n',
    "screens/03-z/O.cpp": 'void f() {\n  try { g(); } catch (const std::exception& e) {\n'
                          '    const QString message = TexteException(e);\n    Journal(message);\n'
                          '    Alerter(EchecDe(Traduire("L\'envoi"), QString()) + " : " + message); // FAUTE\n  }\n}\n',
    "ui/shell/T.cpp": 'QString f() {\n  return Traduire("Zov Rorade se ferme, puis Windows demande l\'autorisation."); // FAUTE\n}\n',
    "ui/shell/V.cpp": 'void f(const std::exception& e) {\n  const TxEchec x = ClasserEchec(e);\n  Alerter(x.Brut); // FAUTE\n}\n',
    "screens/04-w/W.cpp": 'void f(const std::exception& e) {\n  const QString t = ClasserEchec(e).Brut;\n  JournaliserErreur({}, t);\n'
                          '  Informer(Traduire("Échec : ") + t); // FAUTE\n}\n',
    "data/lists/Source.cpp": 'bool TxSourceListe::EssayerRequete(const QString& t, QString& message) const\n{\n'
                             '  try { g(); } catch (const std::exception& e) {\n'
                             '    const auto* b = dynamic_cast<const fb::EBase*>(&e);\n'
                             '    message = b ? b->Message() : QString(); // FAUTE\n  }\n  return true;\n}\n',
    "ui/lists/X.cpp": 'void f() {\n  try { g(); } catch (const fb::EBase& b) {\n    Etat(b.Message()); // FAUTE\n  }\n}\n',
    "report/templates/Y.cpp": 'QString MessageErreur(const std::exception* erreur)\n{\n  return MessageDe(*erreur); // FAUTE\n}\n',
    "ui/forms/Z.cpp": 'QString f(const QString& designation) {\n'
                      '  if (designation.startsWith(Traduire("La fiche du "))) // FAUTE\n    return Traduire("le ");\n'
                      '  return {};\n}\n',
    "ui/editor/AE.cpp": 'void V::f(const QString& refus) {\n  Alerter(refus);\n'
                        '  if (refus.contains(Traduire("validité"))) // FAUTE\n    DtValidite->Focaliser();\n}\n',
    # A sentence decides, outside ui/forms too.
    "ui/designer/AD.cpp": 'QString f(const QString& x) {\n  return x.startsWith(Traduire("Script, ")) ? x.mid(8) : x; // FAUTE\n}\n',
    "screens/29-x/AG.cpp": 'void f(const QString& message) {\n'
                           '  if (message.contains(QStringLiteral("ambiguë"), Qt::CaseInsensitive)) // FAUTE\n    g();\n}\n',
    "report/designer/AH.cpp": 'void f(const QString& message) {\n  const QString m = message;\n'
                              '  if (m.startsWith(QStringLiteral("demander hors"))) // FAUTE\n    g();\n}\n',
    # A sentence this code did not write, re-cased.
    "core/AI.cpp": 'QString f(const std::exception& e) {\n'
                   '  return Traduire("Échec : ") + SuiteApresDeuxPoints(TxPhrase::DuProgramme(e.what())); // FAUTE\n}\n',
    "maintenance/AJ.cpp": 'QString f(int n) {\n  return Format(Traduire("La sauvegarde a échoué : %s"),\n'
                          '                {SuiteApresDeuxPoints(TxPhrase::DuProgramme(MessageSysteme(n)))}); // FAUTE\n}\n',
    # A classified sentence after a colon keeps the program's capital.
    "screens/31-x/AK.cpp": 'void V::f(const std::exception& e) {\n  Noter(Traduire("Échec : ") + TexteException(e)); // FAUTE\n}\n',
    "ui/shell/AL.cpp": 'QString f(const std::exception& e, const QString& c) {\n'
                       '  return Format(Traduire("Le dossier %s ne s\'ouvre pas : %s"),\n'
                       '                {c, TxConnexion::TraduireErreurOuMessage(e)}); // FAUTE\n}\n',
    "ui/shell/AM.cpp": 'QString f(const std::exception& e) {\n  QString m = TexteException(e);\n  m = Rogner(m);\n'
                       '  return Format(Traduire("Ce dossier ne s\'ouvre pas : %s"), {m}); // FAUTE\n}\n',
    "data/payments/BA.cpp": 'QString Refus(qint64 id) {\n  return Format(Traduire(QStringLiteral("Le règlement %d n\'est pas '
                            'un chèque à remettre.")),\n                {Id64(id)}); // FAUTE\n}\n',
    "data/catalogue/BB.cpp": 'void f(const TxLigne& d) {\n  throw EZov(Format(Traduire("Article %d introuvable."), {d.IdArticle})); // FAUTE\n}\n',
    "report/sources/BC.cpp": 'QString f(qint64 idPiece) {\n  return Traduire(QStringLiteral("Le document %1 n\'existe plus."))'
                             '.arg(qlonglong(idPiece)); // FAUTE\n}\n',
    "screens/21-x/BD.cpp": 'void f(qint64 id) {\n  if (id < 0)\n    throw Refus("Document de fabrication %d introuvable.", {qlonglong(id)}); // FAUTE\n}\n',
}
BONS = {
    "ui/lists/F.cpp": 'void f(const std::exception& e) {\n  // Alerter(TexteException(e)) is what not to do\n'
                      '  /* AfficherErreur(e.what()); */\n  Alerter(") TexteException(e) (");\n'
                      '  MontrerException(e, {}, EchecDe("La suppression", TxObjet::La("banque")));\n'
                      '  Dire(TexteException(e));\n  std::fprintf(stderr, "%s\\n", e.what());\n'
                      '  std::cerr << "x" << e.what();\n}\n',
    "core/G.cpp": 'void f(const std::exception& e) {\n  JournaliserErreur(QString(), QStringLiteral("brut : ") + MessageDe(e));\n'
                  '  std::fprintf(stderr, "%s\\n", e.what());\n}\n',
    "ui/editor/P.cpp": 'void f(const std::exception& e) {\n  JournaliserErreur(QStringLiteral("Envoi"), MessageDe(e));\n'
                       '  const QString t = TexteException(e);\n  FBande->Dire(t);\n}\nvoid g() {\n  Alerter(t);\n}\n',
    "platform/net/Q.cpp": 'QString f(const std::exception& e) { return QString::fromUtf8(e.what()); }\n',
    "core/ConnexionErreurs.cpp": 'QString f(const std::exception& e) {\n  const auto* b = dynamic_cast<const fb::EBase*>(&e);\n'
                                 '  return b && b->Message().contains(QLatin1String("E_X")) ? b->Message() : QString();\n}\n',
    "data/lists/AB.cpp": 'bool f(const std::exception& e, const TxEchec& x) {\n  JournaliserErreur(QString(), x.Brut);\n'
                         '  const auto* b = dynamic_cast<const fb::EBase*>(&e);\n  JournaliserErreur(QString(), b->Message());\n'
                         '  v.Brut = 3.5;\n  const QString n = l.Brut("NOTE");\n  return b && b->Genre() == fb::ekUKViolated;\n}\n',
    "ui/forms/AC.cpp": 'void f(const TxObjet& o, const QString& t, const EZov& z) {\n'
                       '  if (t.startsWith(QStringLiteral("x")) || o.Texte().contains(u\' \'))\n    Alerter(z.Message());\n'
                       '  const QString s = ClasserEchec(z).Phrase;\n  Informer(s);\n}\n',
    "core/AF.cpp": 'EIncertaine::EIncertaine(const fb::EBase& origine)\n'
                   '    : fb::EBase(origine.Message(), origine.Statut(), origine.SqlState())\n{\n}\n',
    "ui/foundation/MessagesErreur.cpp": 'int f(const std::exception& e) { return Alerter(TexteException(e)); }\n',
    "core/Echecs.cpp": 'QString f(const std::exception& e) { return QStringLiteral("X : ") + MessageDe(e); }\n',
    "ui/shell/U.cpp": 'QString f() {\n  // Traduire("Windows demande") was the old text\n'
                      '  return Traduire("Le système demande l\'autorisation.") + QStringLiteral("Windows");\n}\n',
    # Who wrote it known; the cause kept; a code or a library's known text tested.
    "screens/31-y/AR.cpp": 'void V::f(const std::exception& e, const QString& v) {\n'
                           '  // Noter(Traduire("Échec : ") + SuiteApresDeuxPoints(TexteException(e))); was the old way\n'
                           '  Noter(PhraseAvecRaison(Traduire("Échec"), TexteException(e)));\n'
                           '  Noter(PhraseAvecRaison(Traduire("Site"), TxPhrase::DuProgramme(TexteVersion(v))));\n'
                           '  Noter(Format(Traduire("L\'envoi a échoué : %s"), {Rogner(x.Message())}));\n'
                           '  Noter(Format(Traduire("Le fichier %s"), {TexteException(e)}));\n'
                           '  Noter(Traduire("Voyez SuiteApresDeuxPoints(x) : rien."));\n'
                           '  const QString t = PhraseAvecRaison(Format(Traduire("%s ne se lit pas"), {v}), ClasserEchec(e).Phrase,\n'
                           '                                     Traduire(" (rien n\'a changé)")).Texte();\n'
                           '  if (t.startsWith(QLatin1String("E_")) || v.contains(QStringLiteral("SELECT")))\n    g();\n}\n',
    "ui/shell/FinDuProgramme.cpp": 'bool PerteDeLEcran(const QString& message) {\n'
                                   '  return message.startsWith(QLatin1String("The X11 connection broke"));\n}\n',
    "data/payments/AJ.cpp": 'QString f(const TxCheque& c, const QVector<qint64>& ids, const QString& identifiant) {\n'
                            '  JournaliserErreur(QString(), Format(QStringLiteral("règlement %d"), {Id64(c.Id)}));\n'
                            '  Format(Traduire("Mot de passe de %s"), {Rogner(identifiant)});\n'
                            '  Format(Traduire("%s n\'est pas échue."), {LibellePiece(c.IdPiece)});\n'
                            '  Format(Traduire("%d lignes choisies"), {int(ids.size())});\n'
                            '  return Format(Traduire("Le règlement %s n\'est pas à remettre."), {c.Numero});\n}\n',
    "data/documents/AL.cpp": 'QString f(const TxPiece& p) {\n  Executer(QStringLiteral("DELETE FROM X WHERE ID = %d"), {p.Id});\n'
                             '  return Format(QStringLiteral("%d|%s|%d"), {p.IdTiers, p.Code, p.IdDepot});\n}\n',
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
        print("%d faute%s de la règle des boîtes" % (len(fautes), "s" if len(fautes) > 1 else ""))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
