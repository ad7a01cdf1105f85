# Vérifie, à partir des seuls fichiers qu'a reçus le comptable, les empreintes des règlements clients et des
# clôtures d'un garage, en suivant le document « Contrôler les règlements d'un garage à partir de ses
# fichiers » (controle-des-reglements.md, à côté de ce script) et lui seul. Python 3, sa bibliothèque seule.
#
#   python3 verifier-reglements.py DOSSIER_OU_FICHIER...
#
# Rend 0 quand tout tient, 1 à un écart, 4 quand un fichier qu'un autre nomme manque (rien d'autre n'est alors dit
# de lui : l'ensemble n'est pas vérifié), 2 quand aucun fichier des règlements n'est trouvé.

import hashlib
import os
import sys
import unicodedata
from decimal import Decimal, InvalidOperation

ZEROS = "0" * 64
DEBUT = "# Zov Rorade "
SUJET_TETES = "têtes des clôtures des règlements clients, transfert du "
SUJET_ARCHIVE = "archive des règlements clients de l'année "
COLONNES_FEC = ("JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\tCompAuxLib\t"
                "PieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\tValidDate\tMontantdevise\tIdevise")
LONGUEUR_ECR = 1282


def sha256(octets):
    return hashlib.sha256(octets).hexdigest()


def empreinte(precedente, ecriture):
    return sha256((precedente + "|" + ecriture).encode("utf-8"))


def sujet(premiere):
    """Le sujet d'une première ligne « # Zov Rorade <version> - <sujet> » (partie 2)."""
    if not premiere.startswith(DEBUT):
        return ""
    p = premiere.find(" - ", len(DEBUT))
    return "" if p < 0 else premiere[p + 3:]


def lignes(texte):
    """Les lignes d'un texte, leurs CR LF retirés, sans dernière ligne vide."""
    r = [l[:-1] if l.endswith("\r") else l for l in texte.split("\n")]
    if r and r[-1] == "":
        r.pop()
    return r


def champs(ligne):
    """Les champs d'une ligne « ; », guillemets retirés et guillemets doublés rendus simples (partie 2)."""
    r, champ, cite, i = [], "", False, 0
    while i < len(ligne):
        c = ligne[i]
        if cite:
            if c == '"' and i + 1 < len(ligne) and ligne[i + 1] == '"':
                champ += c
                i += 1
            elif c == '"':
                cite = False
            else:
                champ += c
        elif c == '"' and champ == "":
            cite = True
        elif c == ";":
            r.append(champ)
            champ = ""
        else:
            champ += c
        i += 1
    r.append(champ)
    return r


def texte_exact(champ):
    """Un texte exact relu : « \\\\ », « \\r » et « \\n » défaits (partie 2)."""
    r, i = [], 0
    while i < len(champ):
        c = champ[i]
        if c == "\\" and i + 1 < len(champ):
            s = champ[i + 1]
            r.append({"r": "\r", "n": "\n"}.get(s, s))
            i += 2
        else:
            r.append(c)
            i += 1
    return "".join(r)


def blanc(c):
    """Ce que le bord d'un texte ordinaire perd : un caractère jusqu'au blanc (U+0020) ou un caractère de contrôle."""
    return c <= " " or unicodedata.category(c) == "Cc"


def nettoye(texte):
    """Un texte ordinaire comme le fichier l'écrit : retours à la ligne en blancs, blancs et contrôles de bords retirés
    (partie 2) ; rien d'autre ne change, ni la casse, ni les accents, ni leur forme Unicode."""
    t = texte.replace("\r\n", " ").replace("\r", " ").replace("\n", " ")
    debut, fin = 0, len(t)
    while debut < fin and blanc(t[debut]):
        debut += 1
    while fin > debut and blanc(t[fin - 1]):
        fin -= 1
    return t[debut:fin]


def montant(texte):
    try:
        return Decimal(texte.replace(",", "."))
    except InvalidOperation:
        return None


def date_iso(texte):
    """« AAAA-MM-JJ » en « jj/mm/aaaa »."""
    return "%s/%s/%s" % (texte[8:10], texte[5:7], texte[0:4]) if len(texte) >= 10 else ""


def horodatage_iso(texte):
    """« AAAA-MM-JJ hh:mm:ss.ffff » en « jj/mm/aaaa hh:mm:ss »."""
    return date_iso(texte) + " " + texte[11:19] if len(texte) >= 19 else ""


def date_jour(texte):
    """« jj/mm/aaaa » (et son heure) en « aaaammjj », pour comparer des jours."""
    return texte[6:10] + texte[3:5] + texte[0:2] if len(texte) >= 10 else ""


class Verdict:
    def __init__(self):
        self.ecarts = []
        self.manques = []
        self.notes = []

    def ecart(self, texte):
        self.ecarts.append(texte)

    def manque(self, texte):
        self.manques.append(texte)

    def note(self, texte):
        self.notes.append(texte)


# ---- Lecture des fichiers (parties 3 et 4)

class Tetes:
    def __init__(self, nom, octets, texte):
        self.nom = nom
        self.octets = octets
        self.lignes = lignes(texte)
        self.empreinte_dite = ""
        self.avant_empreinte = b""
        self.depart = None  # (rang, empreinte)
        self.au = sujet(self.lignes[0])[len(SUJET_TETES):].partition(" au ")[2] if self.lignes else ""  # fin de sa période
        self.precedent = None  # (texte, empreinte de son fichier des têtes ou "") de la ligne « # Envoi précédent : »
        self.fichiers = []  # (nom, empreinte) : cet envoi, puis les premiers envois
        self.colonnes = []
        self.clotures = []  # dictionnaires
        fin = texte.rfind("\r\n# Empreinte de ce fichier : ")
        if fin >= 0:
            self.avant_empreinte = texte[:fin + 2].encode("utf-8")
            self.empreinte_dite = texte[fin + len("\r\n# Empreinte de ce fichier : "):].strip()
        dans_colonnes = False
        for l in self.lignes[1:]:
            if l.startswith("# Empreinte de ce fichier : "):
                break
            if dans_colonnes:
                if l:
                    self.clotures.append(dict(zip(self.colonnes, champs(l))))
            elif l.startswith("# Chaîne des règlements au départ de ce fichier : rang "):
                reste = l[len("# Chaîne des règlements au départ de ce fichier : rang "):]
                rang, _, e = reste.partition(", empreinte ")
                self.depart = (rang, e)
            elif l.startswith("# Envoi précédent : "):
                reste = l[len("# Envoi précédent : "):]
                texte, _, e = reste.partition(", fichier des têtes SHA-256 ")
                self.precedent = (texte, e)
            elif l.startswith("# Fichier de cet envoi : ") or l.startswith("# Fichier du premier envoi : "):
                reste = l.split(" : ", 1)[1]
                n, _, e = reste.rpartition(", SHA-256 ")
                self.fichiers.append((n, e))
            elif l.startswith("Clôture;Nature;"):
                dans_colonnes = True
                self.colonnes = l.split(";")


class Archive:
    def __init__(self, nom, octets, texte):
        self.nom = nom
        self.octets = octets
        self.annee = sujet(lignes(texte)[0])[len(SUJET_ARCHIVE):]
        self.empreinte_cloture = ""
        self.colonnes = []
        self.reglements = []
        dans_colonnes = False
        for l in lignes(texte)[1:]:
            if dans_colonnes:
                if l:
                    self.reglements.append(dict(zip(self.colonnes, champs(l))))
            elif l.startswith("# Empreinte de la clôture : "):
                self.empreinte_cloture = l[len("# Empreinte de la clôture : "):].strip()
            elif l.startswith("Ordre;Numéro;"):
                dans_colonnes = True
                self.colonnes = l.split(";")


def montant_ecr(zone):
    """Un montant ECR : 20 blancs pour 0, sinon « 00000000000001234.50 »."""
    return montant(zone.strip() or "0")


class Journal:
    """Un journal d'import (partie 4 bis) : ses écritures, chacune avec son numéro, sa date et ses lignes (débit,
    crédit, pièce ECR)."""

    def __init__(self, nom, octets, ecr):
        self.nom = nom
        self.octets = octets
        self.ecr = ecr
        self.ecritures = []  # dictionnaires : numero, date (jj/mm/aaaa), lignes
        if ecr:
            texte = octets.decode("cp1252", errors="replace")
            for p in range(0, len(texte) - LONGUEUR_ECR + 1, LONGUEUR_ECR + 2):
                l = texte[p:p + LONGUEUR_ECR]
                numero = l[1252:1282].strip()
                if l[871] == "1" or not self.ecritures or self.ecritures[-1]["numero"] != numero:
                    d = l[17:23]
                    self.ecritures.append({"numero": numero, "date": "%s/%s/20%s" % (d[0:2], d[2:4], d[4:6]), "lignes": []})
                self.ecritures[-1]["lignes"].append((montant_ecr(l[83:103]), montant_ecr(l[103:123]), l[0:8].strip()))
        else:
            texte = octets.decode("iso-8859-15", errors="replace")
            for l in texte.split("\r\n")[1:]:
                c = l.split("\t")
                if len(c) != 18:
                    continue
                if not self.ecritures or self.ecritures[-1]["journal"] != c[0] or self.ecritures[-1]["numero"] != c[2]:
                    self.ecritures.append({"journal": c[0], "numero": c[2], "date": "%s/%s/%s" % (c[3][6:8], c[3][4:6], c[3][0:4]),
                                           "lignes": []})
                self.ecritures[-1]["lignes"].append((montant(c[11] or "0"), montant(c[12] or "0"), ""))


def est_ecr(octets):
    """Des enregistrements de 1282 caractères et CR LF, chacun signé du logiciel à sa zone (partie 4 bis)."""
    n = LONGUEUR_ECR + 2
    return bool(octets) and len(octets) % n == 0 and all(
        octets[p + 922:p + 931] == b"ZovRivura" and octets[p + LONGUEUR_ECR:p + n] == b"\r\n" for p in range(0, len(octets), n))


def lire(chemins):
    fichiers = []
    for c in chemins:
        if os.path.isdir(c):
            for dossier, _, noms in os.walk(c):
                fichiers += [os.path.join(dossier, n) for n in sorted(noms)]
        else:
            fichiers.append(c)
    tetes, archives, journaux, empreintes = [], [], [], {}
    for f in fichiers:
        with open(f, "rb") as flux:
            octets = flux.read()
        nom = os.path.basename(f)
        empreintes.setdefault(sha256(octets), set()).add(nom)
        if octets.startswith((COLONNES_FEC + "\r\n").encode("iso-8859-15")):
            journaux.append(Journal(f, octets, False))
            continue
        if est_ecr(octets):
            journaux.append(Journal(f, octets, True))
            continue
        try:
            texte = octets.decode("utf-8")
        except UnicodeDecodeError:
            continue
        premiere = lignes(texte)[0] if texte else ""
        if sujet(premiere).startswith(SUJET_TETES):
            tetes.append(Tetes(f, octets, texte))
        elif sujet(premiere).startswith(SUJET_ARCHIVE):
            archives.append(Archive(f, octets, texte))
    return tetes, archives, journaux, empreintes


# ---- Les écritures (partie 5)

def lire_longueur(reste):
    """« L:texte » en tête de reste : (texte, suite après le « | » qui le suit)."""
    n, _, suite = reste.partition(":")
    n = int(n)
    return suite[:n], suite[n + 1:]


def ecriture_reglement(e):
    """Les valeurs d'une écriture de règlement (partie 5.2), ou None."""
    v2 = e.startswith("V2|")
    corps = e[3:] if v2 else e
    parts = corps.split("|", 10)
    if len(parts) < 10:
        return None
    r = dict(zip(["ID", "NUMERO", "NATURE", "ID_TIERS", "DATE", "MONTANT", "ID_ANNULE", "VALIDE_LE", "GESTE",
                  "SUPPRIME_LE"], parts[:10]))
    if v2:
        if len(parts) < 11:
            return None
        try:
            r["MOYEN"], reste = lire_longueur(parts[10])
            r["NORME"], reste = lire_longueur(reste)
            r["REFERENCE"], _ = lire_longueur(reste)
        except ValueError:
            return None
    return r


def ecriture_cloture(e):
    """Les valeurs d'une écriture de clôture (partie 5.3), ou None ; POSTE peut contenir « | »."""
    v2 = e.startswith("V2|")
    corps = e[3:] if v2 else e
    fin = {}
    if v2:
        corps, _, empreinte_chaine = corps.rpartition("|")
        corps, _, ordre = corps.rpartition("|")
        fin = {"CHAINE_ORDRE": ordre, "CHAINE_EMPREINTE": empreinte_chaine}
    parts = corps.split("|", 9)
    if len(parts) < 10:
        return None
    r = dict(zip(["ID", "NATURE", "DU", "AU", "NB", "TOTAL", "CUMUL", "CREE_LE", "ID_UTILISATEUR", "POSTE"], parts))
    r.update(fin)
    return r


def nom_cloture(c):
    return "la clôture de %s" % c.get("Période", "?")


# ---- Les vérifications (partie 6)

def verifier_tetes(t, empreintes, premiere_fin, v):
    # 1. Son empreinte.
    if not t.empreinte_dite or sha256(t.avant_empreinte) != t.empreinte_dite.lower():
        v.ecart("%s : ne redonne pas l'empreinte de sa dernière ligne." % t.nom)
    # 2. Les fichiers qu'il nomme, cherchés par leur empreinte, quel que soit leur nom ; puis l'envoi qui le précède.
    noms = set().union(*empreintes.values()) if empreintes else set()
    for nom, e in t.fichiers:
        if e.lower() in empreintes:
            continue
        if nom in noms:
            v.ecart("%s : nomme %s avec l'empreinte %s, qu'aucun fichier ne redonne." % (t.nom, nom, e))
        else:
            v.manque("%s (que nomme %s)" % (nom, t.nom))
    if t.precedent and t.precedent[1] and t.precedent[1].lower() not in empreintes:
        # Avant toute période de l'ensemble, il n'en borne que le début (partie 6 bis).
        au = t.precedent[0].partition(" au ")[2][:10]
        if date_jour(au) < premiere_fin:
            v.note("%s nomme comme l'envoi qui le précède %s, avant toute période de l'ensemble : ce qui le précède "
                   "n'est pas vérifié ici." % (t.nom, t.precedent[0]))
        else:
            v.manque("le fichier des têtes de l'envoi précédent, %s (que nomme %s)" % (t.precedent[0], t.nom))
    # 3. Chaque clôture.
    precedente = ZEROS
    avec_ecritures = "Écriture de l'empreinte" in t.colonnes
    for c in t.clotures:
        nom = nom_cloture(c)
        if not avec_ecritures:
            precedente = c.get("Empreinte de la clôture", "")
            continue
        if c.get("Empreinte précédente", "") != precedente:
            v.ecart("%s, %s : empreinte précédente %s, la clôture d'avant a %s." % (t.nom, nom, c.get("Empreinte précédente"),
                                                                                 precedente))
        ecriture = texte_exact(c.get("Écriture de l'empreinte", ""))
        if empreinte(c.get("Empreinte précédente", ""), ecriture) != c.get("Empreinte de la clôture", "").lower():
            v.ecart("%s, %s : son écriture ne redonne pas son empreinte." % (t.nom, nom))
        valeurs = ecriture_cloture(ecriture)
        if valeurs is None:
            v.ecart("%s, %s : écriture illisible." % (t.nom, nom))
        else:
            attendus = [("ID", c.get("Clôture")), ("NATURE", c.get("Nature")), ("DU", c.get("Du")), ("AU", c.get("Au")),
                        ("NB", c.get("Règlements")), ("TOTAL", c.get("Total")), ("CUMUL", c.get("Cumul")),
                        ("CREE_LE", c.get("Close le"))]
            if "CHAINE_ORDRE" in valeurs:
                attendus += [("CHAINE_ORDRE", c.get("Rang de la chaîne")),
                             ("CHAINE_EMPREINTE", c.get("Empreinte de la chaîne"))]
            for cle, colonne in attendus:
                dite = valeurs[cle]
                if cle in ("DU", "AU"):
                    dite = date_iso(dite)
                elif cle == "CREE_LE":
                    dite = horodatage_iso(dite)
                if cle in ("TOTAL", "CUMUL"):
                    juste = montant(dite) == montant(colonne or "")
                elif cle == "CHAINE_ORDRE":
                    juste = (dite or "0") == (colonne or "0")  # la colonne est vide pour le rang 0
                else:
                    juste = dite == (colonne or "")
                if not juste:
                    v.ecart("%s, %s : son écriture dit %s %s, sa colonne %s." % (t.nom, nom, cle, dite, colonne))
        precedente = c.get("Empreinte de la clôture", "")


def comparer_tetes(tetes, v):
    # 4. Une même clôture, la même dans chaque fichier.
    vues = {}
    gardes = ["Clôture", "Au", "Règlements", "Total", "Cumul", "Close le", "Rang de la chaîne", "Empreinte de la chaîne",
              "Empreinte de la clôture"]
    for t in tetes:
        for c in t.clotures:
            cle = (c.get("Nature"), c.get("Du"))
            if cle not in vues:
                vues[cle] = (t, c)
                continue
            autre, d = vues[cle]
            differe = [g for g in gardes if c.get(g) != d.get(g)]
            if differe:
                v.ecart("%s : %s dans %s, %s dans %s (%s)." % (
                    nom_cloture(c), "/".join(d.get(g, "") for g in differe), autre.nom,
                    "/".join(c.get(g, "") for g in differe), t.nom, ", ".join(differe)))


def verifier_archives(archives, tetes, v):
    rangs = {}  # rang : (empreinte, précédente, archive)
    for a in archives:
        if "Écriture de l'empreinte" not in a.colonnes:
            v.note("%s : archive d'avant la 1.6, ses empreintes ne se recalculent pas hors du logiciel." % a.nom)
            continue
        # 5. Chaque règlement validé.
        for r in a.reglements:
            if not r.get("Ordre"):
                continue
            numero = r.get("Numéro", "")
            ecriture = texte_exact(r.get("Écriture de l'empreinte", ""))
            precedente = r.get("Empreinte précédente", "")
            if empreinte(precedente, ecriture) != r.get("Empreinte", "").lower():
                v.ecart("%s, %s : son écriture ne redonne pas son empreinte." % (a.nom, numero))
            valeurs = ecriture_reglement(ecriture)
            if valeurs is None:
                v.ecart("%s, %s : écriture illisible." % (a.nom, numero))
            else:
                attendus = [("NUMERO", valeurs["NUMERO"], r.get("Numéro")), ("NATURE", valeurs["NATURE"], r.get("Nature")),
                            ("DATE", date_iso(valeurs["DATE"]), r.get("Date")),
                            ("VALIDE_LE", horodatage_iso(valeurs["VALIDE_LE"]), r.get("Validé le")),
                            ("GESTE", valeurs["GESTE"], r.get("Geste"))]
                if "NORME" in valeurs:
                    attendus += [("NORME", nettoye(valeurs["NORME"]), r.get("Moyen")),
                                 ("REFERENCE", nettoye(valeurs["REFERENCE"]), r.get("Référence"))]
                for cle, dite, colonne in attendus:
                    if dite != (colonne or ""):
                        v.ecart("%s, %s : son écriture dit %s %s, sa colonne %s." % (a.nom, numero, cle, dite, colonne))
                if montant(valeurs["MONTANT"]) != montant(r.get("Montant", "")):
                    v.ecart("%s, %s : son écriture dit MONTANT %s, sa colonne %s." % (a.nom, numero, valeurs["MONTANT"],
                                                                                  r.get("Montant")))
            rangs[int(r["Ordre"])] = (r.get("Empreinte", "").lower(), precedente.lower(), a.nom, numero)
        # 6. La clôture de l'année et les totaux de chaque période.
        for t in tetes:
            for c in t.clotures:
                du, au = c.get("Du", ""), c.get("Au", "")
                if du[6:] != a.annee or au[6:] != a.annee:
                    continue
                if c.get("Nature") == "ANNEE" and c.get("Empreinte de la clôture") != a.empreinte_cloture:
                    v.ecart("%s : l'empreinte de sa clôture n'est pas celle de l'année dans %s." % (a.nom, t.nom))
                jours = lambda d: d[6:10] + d[3:5] + d[0:2]
                dans = [r for r in a.reglements if jours(du) <= jours(r.get("Date", "")) <= jours(au)]
                total = sum((montant(r.get("Montant", "0")) or Decimal(0) for r in dans), Decimal(0))
                if str(len(dans)) != c.get("Règlements") or total != montant(c.get("Total", "")):
                    v.ecart("%s, %s : %d règlements pour %s dans l'archive, %s pour %s dans le fichier." % (
                        t.nom, nom_cloture(c), len(dans), str(total).replace(".", ","), c.get("Règlements"), c.get("Total")))
    # 5. La chaîne d'un rang au suivant.
    for rang, (e, precedente, nom, numero) in sorted(rangs.items()):
        if rang - 1 in rangs and rangs[rang - 1][0] != precedente:
            v.ecart("%s, %s : son empreinte précédente n'est pas celle du rang %d." % (nom, numero, rang - 1))
        if rang == 1 and precedente != ZEROS:
            v.ecart("%s, %s : le rang 1 suit 64 zéros." % (nom, numero))
    # 7. Les têtes de la chaîne que gardent les clôtures et les fichiers.
    for t in tetes:
        reperes = [(c.get("Rang de la chaîne", ""), c.get("Empreinte de la chaîne", ""), nom_cloture(c)) for c in t.clotures]
        if t.depart:
            reperes.append((t.depart[0], t.depart[1], "le départ du fichier"))
        for rang, e, quoi in reperes:
            if rang.isdigit() and int(rang) in rangs and rangs[int(rang)][0] != e.lower():
                v.ecart("%s, %s : la tête de la chaîne au rang %s a l'empreinte %s, l'archive %s y porte %s (%s)." % (
                    t.nom, quoi, rang, e, rangs[int(rang)][2], rangs[int(rang)][0], rangs[int(rang)][3]))


def piece_ecr(numero):
    """La pièce ECR d'un numéro (partie 4 bis) : 8 caractères au plus."""
    t = numero.strip()
    if len(t) <= 8:
        return t
    s = "".join(c for c in t if c not in "- /._")
    debut = len(s)
    while debut > 0 and s[debut - 1].isdigit():
        debut -= 1
    while len(s) > 8 and len(s) - debut > 1 and s[debut] == "0":
        s = s[:debut] + s[debut + 1:]
    return s[-8:] if len(s) > 8 else s


def verifier_journaux(journaux, archives, tetes, empreintes, v):
    # 8. Chaque écriture d'un règlement d'une archive : sa date, son montant, ce qu'il a payé.
    reglements = {}
    for a in archives:
        for r in a.reglements:
            reglements[r.get("Numéro", "")] = (r, a.nom)
    for j in journaux:
        for e in j.ecritures:
            if e["numero"] not in reglements or not e["lignes"]:
                continue
            r, archive = reglements[e["numero"]]
            if e["date"] != r.get("Date", ""):
                v.ecart("%s : date %s dans %s, %s dans %s." % (e["numero"], e["date"], j.nom, r.get("Date"), archive))
            debit, credit, piece = e["lignes"][0]
            if debit - credit != montant(r.get("Montant", "")):
                v.ecart("%s : montant %s dans %s, %s dans %s." % (e["numero"], str(debit - credit).replace(".", ","), j.nom,
                                                                r.get("Montant"), archive))
            if j.ecr and piece != piece_ecr(e["numero"]):
                documents = [d.rpartition(" ")[0] for d in r.get("Documents payés", "").split(" / ") if d]
                if piece not in [piece_ecr(d) for d in documents]:
                    v.ecart("%s : document payé %s dans %s, « %s » dans %s." % (e["numero"], piece, j.nom,
                                                                                r.get("Documents payés", ""), archive))
    # 9. Un journal dont toutes les écritures suivent la période d'un envoi qui portait un fichier des têtes est
    #    parti après lui, et en portait un aussi : que nul ne le nomme, c'est que le sien manque.
    nommes = set(e.lower() for t in tetes for _, e in t.fichiers)
    fin = min((date_jour(t.au) for t in tetes if t.au), default="")
    for j in journaux:
        debut = min((date_jour(e["date"]) for e in j.ecritures), default="")
        if fin and debut and sha256(j.octets) not in nommes and debut > fin:
            v.manque("le fichier des têtes de l'envoi de %s (ses écritures suivent la période d'un envoi qui en portait un)"
                     % j.nom)


def main(arguments):
    if not arguments:
        sys.stderr.write("usage : python3 verifier-reglements.py DOSSIER_OU_FICHIER...\n")
        return 2
    tetes, archives, journaux, empreintes = lire(arguments)
    if not tetes and not archives:
        print("Aucun fichier des têtes des clôtures ni archive des règlements parmi ces fichiers.")
        return 2
    v = Verdict()
    premiere_fin = min((date_jour(t.au) for t in tetes if t.au), default="")
    for t in tetes:
        verifier_tetes(t, empreintes, premiere_fin, v)
    comparer_tetes(tetes, v)
    verifier_archives(archives, tetes, v)
    verifier_journaux(journaux, archives, tetes, empreintes, v)
    print("Fichiers des têtes des clôtures : %d ; archives : %d ; journaux : %d." % (len(tetes), len(archives), len(journaux)))
    for n in v.notes:
        print("Note : " + n)
    for m in v.manques:
        print("Manque : " + m + ".")
    for e in v.ecarts:
        print("Écart : " + e)
    if v.ecarts:
        print("Verdict : %d écart(s) : un fichier a changé depuis son départ, ou le dossier a été réécrit entre deux envois."
              % len(v.ecarts))
        return 1
    if v.manques:
        print("Verdict : non vérifié : %s manque%s." % (v.manques[0], "" if len(v.manques) == 1 else
                                                        ", et %d autre(s) fichier(s)" % (len(v.manques) - 1)))
        return 4
    print("Verdict : chaque empreinte se recalcule, chaque fichier redonne la sienne et chaque fichier qu'un autre nomme est là.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
