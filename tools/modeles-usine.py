#!/usr/bin/env python3
"""Writes the shipped templates of the documents from their two layouts.

Each kind's file is its layout with the kind's header (type, label) and its
root's tables in the script. Run it after changing a layout and commit its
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


def Lire(chemin):
    with open(chemin, encoding="utf-8", newline="") as f:
        return f.read()


def Fichiers():
    dispositions = {}
    for type_, disposition, racine, libelle in GENRES:
        if disposition not in dispositions:
            dispositions[disposition] = Lire(os.path.join(EDITIONS, "dispositions", disposition + ".disposition"))
        texte = (dispositions[disposition]
                 .replace("@ENTETE@", ENTETE % (libelle, disposition))
                 .replace("@TYPE@", type_)
                 .replace("@LIBELLE@", libelle.replace('"', '""'))
                 .replace("@RACINE@", racine))
        yield os.path.join(EDITIONS, type_, "1 %s.modele" % libelle), texte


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
