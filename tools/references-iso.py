#!/usr/bin/env python3
"""Writes db/3191-pays-devises.sql: the countries (ISO 3166-1) and currencies
(ISO 4217) that every dossier ships with, named in French; and
db/3194-devises-noms-francais.sql: the French name of a currency an earlier
version shipped under iso-codes' untranslated name, where a dossier still has
that very name.

The codes and the French names come from Debian's iso-codes package
(/usr/share/iso-codes/json and its translations); what ISO does not say
(zones, VAT prefixes, e-invoice circuit, decimals, symbols) is kept here.
Run it after a change of these tables or of iso-codes and commit its output:
the build never runs it. "--sortie DOSSIER" writes both files elsewhere.
"""
import gettext
import json
import os
import subprocess
import sys

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DB = os.path.join(RACINE, "db")
SCRIPT_REFERENCES = "3191-pays-devises.sql"
SCRIPT_NOMS = "3194-devises-noms-francais.sql"
JSON = "/usr/share/iso-codes/json"
LOCALES = "/usr/share/locale"

# The 27 members of the European Union; France has its own zone.
UE = set("AT BE BG CY CZ DE DK EE ES FI FR GR HR HU IE IT LT LU LV MT NL PL PT RO SE SI SK".split())
# Greece's VAT numbers start with EL, not with its ISO code.
PREFIXES_TVA = {"GR": "EL"}
# French overseas departments and territories.
DOM_TOM = set("BL GF GP MF MQ NC PF PM RE TF WF YT".split())
# Sales to these reach the tax administration by e-invoice: France and the
# overseas departments where French VAT applies; every other by e-reporting.
CIRCUIT_FACTURE = set("FR GP MQ RE".split())

# ISO 4217 minor units other than 2; the codes without any (precious metals,
# units of account, test and "no currency" codes) are no money to invoice in.
DECIMALES = {
    "BIF": 0, "CLP": 0, "DJF": 0, "GNF": 0, "ISK": 0, "JPY": 0, "KMF": 0, "KRW": 0, "PYG": 0, "RWF": 0,
    "UGX": 0, "UYI": 0, "VND": 0, "VUV": 0, "XAF": 0, "XOF": 0, "XPF": 0,
    "BHD": 3, "IQD": 3, "JOD": 3, "KWD": 3, "LYD": 3, "OMR": 3, "TND": 3,
    "CLF": 4, "UYW": 4,
}
SANS_UNITE = set("XAG XAU XBA XBB XBC XBD XDR XPD XPT XSU XTS XUA XXX".split())
# Symbols as French usage writes them; the others show their code.
SYMBOLES = {
    "EUR": "€", "USD": "$ US", "GBP": "£", "CHF": "CHF", "JPY": "¥", "CNY": "¥", "CAD": "$ CA", "AUD": "$ AU",
    "NZD": "$ NZ", "HKD": "$ HK", "SGD": "$ SG", "SEK": "kr", "NOK": "kr", "DKK": "kr", "ISK": "kr", "PLN": "zł",
    "CZK": "Kč", "HUF": "Ft", "RON": "lei", "BGN": "лв", "TRY": "₺", "RUB": "₽", "UAH": "₴", "INR": "₹",
    "ILS": "₪", "KRW": "₩", "VND": "₫", "THB": "฿", "PHP": "₱", "NGN": "₦", "BRL": "R$", "ZAR": "R",
    "MAD": "DH", "TND": "DT", "DZD": "DA", "XOF": "F CFA", "XAF": "FCFA", "XPF": "F CFP", "MXN": "$ MX",
}
# The dossier's currency comes first in lists.
DEVISE_DOSSIER = "EUR"
# French names of the currencies iso-codes' French catalogue leaves in
# English or Spanish; the names that read the same in French stay ISO's.
# Earlier versions shipped iso-codes' name of these: the rename script turns
# exactly that name into this one.
NOMS_DEVISES = {
    "AZN": "Manat azerbaïdjanais",
    "CHE": "Euro WIR",
    "CHW": "Franc WIR",
    "CLF": "Unité de compte du Chili",
    "COU": "Unité de valeur réelle (Colombie)",
    "LAK": "Kip laotien",
    "MXV": "Unité d'investissement mexicaine (UDI)",
    "USN": "Dollar américain (jour suivant)",
    "UYI": "Peso uruguayen en unités indexées",
    "UYW": "Unité de prévoyance (Uruguay)",
    "VED": "Bolivar souverain",
    "VES": "Bolivar souverain",
}


def Arreter(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def Charger(norme, cle):
    chemin = os.path.join(JSON, "iso_%s.json" % norme)
    try:
        with open(chemin, encoding="utf-8") as f:
            entrees = json.load(f)[cle]
        francais = gettext.translation("iso_" + norme, LOCALES, ["fr"])
    except (OSError, KeyError, ValueError):
        Arreter("Les codes ISO %s de Debian manquent ou sont illisibles (%s et leur traduction française) : "
                "installez le paquet iso-codes. Rien n'a été écrit." % (norme, chemin))
    return entrees, francais


def Sql(texte):
    if texte is None:
        return "NULL"
    return "'" + texte.replace("'", "''") + "'"


def Version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", "iso-codes"], capture_output=True, text=True,
                              check=True).stdout.strip() or "?"
    except (OSError, subprocess.CalledProcessError):
        return "?"


def Pays():
    entrees, fr = Charger("3166-1", "3166-1")
    lignes = []
    for e in sorted(entrees, key=lambda x: x["alpha_2"]):
        code = e["alpha_2"]
        # The short name where ISO has one ("Bolivie", not "Bolivie, état plurinational de").
        nom = fr.gettext(e["name"])
        if "common_name" in e and fr.gettext(e["common_name"]) != e["common_name"]:
            nom = fr.gettext(e["common_name"])
        if code == "FR":
            zone = "FR"
        elif code in UE:
            zone = "UE"
        elif code in DOM_TOM:
            zone = "DOM_TOM"
        else:
            zone = "HORS_UE"
        prefixe = PREFIXES_TVA.get(code, code) if code in UE else None
        circuit = "FACTURE" if code in CIRCUIT_FACTURE else "EREPORTING"
        lignes.append("  EXECUTE PROCEDURE P(%s, %s, %s, %s, %s);" % (Sql(code), Sql(nom[:100]), Sql(zone), Sql(prefixe), Sql(circuit)))
    return lignes


def Devises():
    entrees, fr = Charger("4217", "4217")
    lignes = []
    for e in sorted(entrees, key=lambda x: (x["alpha_3"] != DEVISE_DOSSIER, x["alpha_3"])):
        code = e["alpha_3"]
        if code in SANS_UNITE:
            continue
        nom = NOMS_DEVISES.get(code) or fr.gettext(e["name"])
        # Only the dossier's currency is active: the others are there for
        # the day the dossier trades in them.
        lignes.append("  EXECUTE PROCEDURE P(%s, %s, %s, %d, %s);"
                      % (Sql(code), Sql(nom[:100]), Sql(SYMBOLES.get(code, code)), DECIMALES.get(code, 2),
                         "TRUE" if code == DEVISE_DOSSIER else "FALSE"))
    return lignes


def Renommages():
    """(code, shipped name, French name) of each currency named here rather
    than by iso-codes: what earlier versions wrote is iso-codes' name."""
    entrees, fr = Charger("4217", "4217")
    r = []
    for e in sorted(entrees, key=lambda x: x["alpha_3"]):
        code = e["alpha_3"]
        if code in SANS_UNITE or code not in NOMS_DEVISES:
            continue
        ancien, nouveau = fr.gettext(e["name"])[:100], NOMS_DEVISES[code][:100]
        if ancien != nouveau:
            r.append((code, ancien, nouveau))
    return r


def ScriptNoms():
    lignes = ["  UPDATE DEVISES SET LIBELLE = %s WHERE CODE = %s AND LIBELLE = %s;" % (Sql(n), Sql(c), Sql(a))
              for c, a, n in Renommages()]
    return "\n".join([
        "-- Devises que les versions précédentes livraient sous le nom anglais ou",
        "-- espagnol que laisse le catalogue français d'iso-codes : chacune prend son",
        "-- nom français là où son nom est encore exactement celui qui a été livré ;",
        "-- un nom que le garage a changé reste le sien. Écrit avec",
        "-- db/%s par tools/references-iso.py depuis le paquet" % SCRIPT_REFERENCES,
        "-- iso-codes %s de Debian : on relance le générateur et on valide sa" % Version(),
        "-- sortie, jamais à la main. Rejouable : une devise déjà renommée ne répond",
        "-- plus.",
        "SET TERM ^ ;",
        "EXECUTE BLOCK",
        "AS",
        "BEGIN",
    ] + lignes + [
        "END^",
        "SET TERM ; ^",
        "",
    ])


def Script():
    pays, devises = Pays(), Devises()
    return "\n".join([
        "-- Pays (ISO 3166-1) et devises (ISO 4217) livrés avec chaque dossier, noms",
        "-- en français. Écrit par tools/references-iso.py depuis le paquet iso-codes",
        "-- %s de Debian : on relance le générateur et on valide sa sortie, jamais" % Version(),
        "-- à la main. Rejouable : une ligne ne s'ajoute que lorsque son code manque,",
        "-- si bien qu'une ligne que l'utilisateur a changée garde ses valeurs et",
        "-- qu'une ligne supprimée revient à la mise à niveau suivante.",
        "-- Seule la devise du dossier (%s) est active : les autres s'activent le" % DEVISE_DOSSIER,
        "-- jour où le dossier en gère une.",
        "SET TERM ^ ;",
        "EXECUTE BLOCK",
        "AS",
        "  DECLARE PROCEDURE P (C VARCHAR(10), N VARCHAR(100), Z VARCHAR(10), T VARCHAR(5), F VARCHAR(10))",
        "  AS",
        "  BEGIN",
        "    IF (NOT EXISTS (SELECT 1 FROM PAYS WHERE CODE = :C)) THEN",
        "      INSERT INTO PAYS (CODE, NOM, ZONE, PREFIXE_TVA, ACTIF, CIRCUIT_FE) VALUES (:C, :N, :Z, :T, TRUE, :F);",
        "  END",
        "BEGIN",
    ] + pays + [
        "END^",
        "",
        "EXECUTE BLOCK",
        "AS",
        "  DECLARE PROCEDURE P (C VARCHAR(10), N VARCHAR(100), S VARCHAR(10), D INTEGER, A BOOLEAN)",
        "  AS",
        "  BEGIN",
        "    IF (NOT EXISTS (SELECT 1 FROM DEVISES WHERE CODE = :C)) THEN",
        "      INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE, DECIMALES, ACTIF) VALUES (:C, :N, :S, :D, :A);",
        "  END",
        "BEGIN",
    ] + devises + [
        "END^",
        "SET TERM ; ^",
        "",
    ])


def main(arguments):
    dossier = DB
    if arguments[:1] == ["--sortie"] and len(arguments) == 2:
        dossier = arguments[1]
    elif arguments:
        Arreter("usage : tools/references-iso.py [--sortie DOSSIER]")
    # Both texts first: a missing iso-codes writes neither.
    textes = [(SCRIPT_REFERENCES, Script()), (SCRIPT_NOMS, ScriptNoms())]
    for nom, texte in textes:
        sortie = os.path.join(dossier, nom)
        with open(sortie, "w", encoding="utf-8", newline="\n") as f:
            f.write(texte)
        print("Écrit : %s" % sortie)


if __name__ == "__main__":
    main(sys.argv[1:])
