#!/usr/bin/env python3
"""Writes the shipped templates of the documents and of the lists.

Each kind of document's file is its layout with the kind's header (type,
label) and its root's tables in the script; each list's file is written from
its columns below. Run it after changing a layout or a list and commit its
output; "--verifier" only compares and exits 1 when a file is not current.
"""
import os
import sys

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EDITIONS = os.path.join(RACINE, "editions")

# type of edition, layout, root of the printed document, label
GENRES = [
    ("DEVIS", "vente", "Devis", "Devis"),
    ("COMMANDE", "vente", "Commande", "Commande"),
    ("ORDRE_REPARATION", "vente", "OrdreReparation", "Ordre de réparation"),
    ("BON_LIVRAISON", "vente", "BonLivraison", "Bon de livraison"),
    ("BON_RETOUR", "vente", "BonRetour", "Bon de retour"),
    ("FACTURE", "vente", "Facture", "Facture"),
    ("AVOIR", "vente", "Avoir", "Avoir"),
    ("FACTURE_ACOMPTE", "vente", "FactureAcompte", "Facture d'acompte"),
    ("AVOIR_ACOMPTE", "vente", "AvoirAcompte", "Avoir d'acompte"),
    ("DEMANDE_PRIX", "achat", "DemandePrix", "Demande de prix"),
    ("COMMANDE_FOURNISSEUR", "achat", "CommandeFournisseur", "Commande fournisseur"),
    ("BON_RECEPTION", "achat", "BonReception", "Bon de réception"),
    ("RENVOI", "achat", "Renvoi", "Renvoi de marchandises"),
    ("FACTURE_FOURNISSEUR", "achat", "FactureFournisseur", "Facture fournisseur"),
    ("AVOIR_FOURNISSEUR", "achat", "AvoirFournisseur", "Avoir fournisseur"),
    ("FACTURE_ACOMPTE_FOURNISSEUR", "achat", "FactureAcompteFournisseur", "Facture d'acompte fournisseur"),
    ("AVOIR_ACOMPTE_FOURNISSEUR", "achat", "AvoirAcompteFournisseur", "Avoir d'acompte fournisseur"),
]

ENTETE = "%s : modèle livré avec le logiciel, écrit par tools/modeles-usine.py depuis editions/dispositions/%s.disposition."

# What each release changed in the documents' templates, newest first: one
# comment line each, which the list of the parametrages reads to say which
# shipped templates changed in the running version (ModelesLivresChanges).
CHANGEMENTS = [
    ("1.7.0", "les prix unitaires gardent leurs décimales, un montant nul s'écrit « 0,00 », une ligne non comprise le dit, "
              "une ligne libre en taux dit son taux, la facture en franchise ou sur la marge ne montre pas de TVA, "
              "les acomptes déduits disent la part de chaque taux, la dernière page n'a plus d'en-tête de lignes vide"),
    ("1.6.0", "chaque ligne imprime sa remise, le pied chaque remise, escompte, port, frais et ligne libre "
              "jusqu'au total HT net, la ventilation le taux de chaque TVA, même nul"),
]
CHANGE = "; Changé dans la version %s : %s."


def Lire(chemin):
    with open(chemin, encoding="utf-8", newline="") as f:
        return f.read()


# ---------------------------------------------------------------- the lists

def Zone(sorte, x, y, largeur, hauteur, reste=""):
    """One zone line as the template writer writes it."""
    def mesure(v):
        return str(int(v)) if float(v).is_integer() else ("%.3f" % v).rstrip("0").rstrip(".")
    t = "  " + sorte.ljust(9) + "".join(" " + mesure(v).rjust(6) for v in (x, y, largeur, hauteur))
    return t + (" " + reste if reste else "")


def Cite(texte):
    return '"' + texte.replace('"', '""') + '"'


# A list prints the list as the screen shows it ("Liste courante"), one row
# per line. Each column: title, field, width, options of the row's cell; the
# columns follow one another from the left margin (PlacerColonnes). Widths
# hold the longest values of the sample dossier (the case
# ModelesLivres.ListesALaMesureDuDossierDExemple measures them).
COLONNES_TIERS = [
    ("Code", "CODE", 34, "taille 8"),
    ("Nom", "NOM", 48, "deborde taille 8"),
    ("CP", "CODE_POSTAL", 10, "taille 8"),
    ("Ville", "VILLE", 22, "deborde taille 8"),
    ("Téléphone", "TELEPHONE", 21, "taille 8"),
    ("E-mail", "EMAIL", 49, "taille 8"),
]


def PlacerColonnes(colonnes, gauche=1, ecart=1):
    """The columns with their x first: each one after the previous, ecart mm apart."""
    x, r = gauche, []
    for colonne in colonnes:
        r.append((x,) + colonne)
        x += colonne[2] + ecart
    return r


COMMENTAIRE_TIERS = [
    "La liste livrée avec le logiciel : la liste courante de l'écran, un tiers",
    "par ligne avec son code, son nom, sa ville, son téléphone et son e-mail ;",
    "les colonnes tiennent les plus longs du dossier d'exemple, le nom et la ville",
    "passent à la ligne.",
]


def ListeTiers(type_, libelle):
    largeur = 190
    colonnes = PlacerColonnes(COLONNES_TIERS)
    assert colonnes[-1][0] + colonnes[-1][3] <= largeur
    blocs = [
        ("Entete", 16, [
            Zone("champ", 0, 0, 95, 5, "[Nom] gras"),
            Zone("texte", 95, 0, 95, 6, Cite(libelle) + " gras aligne droite"),
            Zone("texte", 95, 6, 95, 5, Cite("Édité le [date edition]") + " aligne droite"),
        ]),
        ("EnteteTableau", 8, [Zone("cadre", 0, 0, largeur, 7, "fond E0E0E0")]
         + [Zone("texte", x, 1, l, 5, Cite(titre) + " gras") for x, titre, _, l, _ in colonnes]),
        ("Ligne", 5, [Zone("champ", x, 0, l, 5, "Tiers." + champ + " " + o) for x, _, champ, l, o in colonnes]),
        # The count says what it counts: never a bare figure under the table.
        ("Total", 8, [Zone("ligne", 0, 1, largeur, 1),
                      Zone("texte", 0, 2, 45, 5, Cite("Nombre de " + libelle.split(" des ", 1)[1] + " :") + " gras"),
                      Zone("champ", 46, 2, 30, 5, "Tiers.CODE stat nombre gras")]),
    ]
    script = ["Tiers = Liste courante", "Pour Chaque Tiers", "  Imprimer Ligne", "Boucler", "Imprimer Total"]
    return Liste(type_, libelle, COMMENTAIRE_TIERS, "A4 portrait", largeur, blocs, script)


# The calculation of commissions: per representative, one bold row with the
# commission and the turnover of the period (NIVEAU "TOTAL"), then one row
# per scale line reached (NIVEAU "DETAIL"); the margin stays off the paper,
# the screen shows it only to those who see purchase prices. Each column:
# title, field, width, the rows that print it ("representant", "detail", or
# "total": the representative's row and the sum at the end), options of its
# cells; placed as the customers' columns. Numbers and their titles are
# aligned right, so a total ends where its title does.
MONTANT = 'format "#,##0.00"'
COLONNES_COMMISSIONS = [
    ("Représentant", "REP_CODE", 22, "representant", ""),
    ("Nom", "REP_NOM", 40, "representant", "deborde"),
    ("Barème", "CODE_BAREME", 18, "detail", ""),
    ("Ligne du barème", "LIGNE", 46, "detail", "deborde"),
    ("Valeur atteinte", "VALEUR", 22, "detail", MONTANT),
    ("Base de calcul", "BASE_CALCUL", 22, "detail", MONTANT),
    ("Taux %", "TAUX", 12, "detail", 'format "#,##0.####"'),
    ("Fixe", "FIXE", 16, "detail", MONTANT),
    ("Montant", "MONTANT", 18, "detail", MONTANT),
    ("Commission", "COMMISSION", 22, "total", MONTANT),
    ("Chiffre d'affaires", "CA", 27, "total", MONTANT),
]


def ListeCommissions(type_, libelle):
    largeur = 277
    colonnes = PlacerColonnes(COLONNES_COMMISSIONS)
    assert colonnes[-1][0] + colonnes[-1][3] <= largeur

    def aligne(options):
        return " aligne droite" if "format" in options else ""

    def cellules(lignes, y, hauteur, gras="", somme=False):
        zones = []
        for x, _, champ, l, ligne, options in colonnes:
            if ligne not in lignes:
                continue
            if somme:
                # A total of zero prints as such: a blank would pass for a missing total.
                options = options.replace('"#,##0.00"', '"#,##0.00;-#,##0.00;0.00" stat somme')
            reste = " ".join(o for o in ("Lignes." + champ, options, "taille 8", gras) if o)
            zones.append(Zone("champ", x, y, l, hauteur, reste + aligne(options)))
        return zones

    premiere = colonnes[0]
    blocs = [
        ("Entete", 16, [
            Zone("champ", 0, 0, 138, 5, "[Nom] gras"),
            Zone("texte", 138, 0, 139, 6, Cite(libelle) + " gras aligne droite"),
            Zone("texte", 138, 6, 139, 5, Cite("Du [Lignes.DU] au [Lignes.AU]") + " aligne droite"),
            Zone("texte", 138, 11, 139, 4, Cite("Édité le [date edition]") + " taille 8 aligne droite"),
        ]),
        ("EnteteTableau", 8, [Zone("cadre", 0, 0, largeur, 7, "fond E0E0E0")]
         + [Zone("texte", x, 1.5, l, 4, Cite(t) + " taille 8 gras" + aligne(o)) for x, t, _, l, _, o in colonnes]),
        ("Representant", 6, [Zone("ligne", 0, 0.5, largeur, 0.5, "encre C0C0C0 epaisseur 0.1")]
         + cellules(("representant", "total"), 1, 5, "gras")),
        ("Detail", 4.5, cellules(("detail",), 0, 4.5)),
        ("Total", 8, [Zone("ligne", 0, 1, largeur, 1),
                      Zone("texte", premiere[0], 2, premiere[3], 5, Cite("Total") + " taille 8 gras")]
         + cellules(("total",), 2, 5, "gras", True)),
    ]
    script = ["Lignes = Liste courante", "Pour Chaque Lignes", '  Si Lignes.NIVEAU = "TOTAL" alors',
              "    Imprimer Representant", "  Sinon", "    Imprimer Detail", "  FinSi", "Boucler", "Imprimer Total"]
    commentaire = [
        "La liste livrée avec le logiciel : le calcul des commissions de l'écran,",
        "pour chaque représentant sa ligne en gras (commission et chiffre",
        "d'affaires de la période), puis chaque ligne de barème atteinte, en A4",
        "paysage, et les totaux de la période sous leurs colonnes ; la marge, que",
        "l'écran ne montre qu'à qui voit les prix d'achat, n'est pas imprimée.",
    ]
    return Liste(type_, libelle, commentaire, "A4 paysage", largeur, blocs, script)


def Liste(type_, libelle, commentaire, page, largeur, blocs, script):
    t = ["; Modèle Zov Report"] + ["; " + c for c in commentaire]
    t += ["modele", "  type      " + type_, "  numero    1", "  libelle   " + Cite(libelle),
          "  page      " + page, "  marges    10 10 10 10", "  police    Arial 10", "fin", ""]
    for nom, hauteur, zones in blocs:
        t += ["bloc " + nom, "  hauteur   " + ("%g" % hauteur)] + zones + ["fin", ""]
    t += ["bloc Pied", "  hauteur   8", Zone("ligne", 0, 1, largeur, 1),
          Zone("texte", largeur - 50, 3, 50, 4, Cite("Page [page] / [nbpages]") + " aligne droite"), "fin", ""]
    t += ["script", 'PageDef "Entete, EnteteTableau...Pied"'] + script + ["fin", ""]
    return "\n".join(t)


# type of edition, label, writer
LISTES = [
    ("CLIENTS", "Liste des clients", ListeTiers),
    ("FOURNISSEURS", "Liste des fournisseurs", ListeTiers),
    ("PARAM_COMMISSIONS", "Calcul des commissions", ListeCommissions),
]


def Fichiers():
    dispositions = {}
    for type_, disposition, racine, libelle in GENRES:
        if disposition not in dispositions:
            dispositions[disposition] = Lire(os.path.join(EDITIONS, "dispositions", disposition + ".disposition"))
        entete = "\n".join([ENTETE % (libelle, disposition)] + [CHANGE % c for c in CHANGEMENTS])
        texte = (dispositions[disposition]
                 .replace("; @ENTETE@", "; " + entete)
                 .replace("@TYPE@", type_)
                 .replace("@LIBELLE@", libelle.replace('"', '""'))
                 .replace("@RACINE@", racine))
        yield os.path.join(EDITIONS, type_, "1 %s.modele" % libelle), texte
    for type_, libelle, ecrire in LISTES:
        yield os.path.join(EDITIONS, type_, "1 %s.modele" % libelle), ecrire(type_, libelle)


def main():
    verifier = "--verifier" in sys.argv[1:]
    perimes = []
    for chemin, texte in Fichiers():
        present = Lire(chemin) if os.path.isfile(chemin) else None
        if present == texte:
            continue
        if verifier:
            perimes.append(os.path.relpath(chemin, RACINE))
            continue
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        with open(chemin, "w", encoding="utf-8", newline="") as f:
            f.write(texte)
        print("écrit : " + os.path.relpath(chemin, RACINE))
    if perimes:
        print("Modèles livrés à réécrire (tools/modeles-usine.py) : " + ", ".join(perimes), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
