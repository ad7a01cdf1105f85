#pragma once
// The small reference tables that classify customers, suppliers, articles
// and documents, one holder per table. Code-keyed holders (sectors, price
// types, sales categories, civilities, countries, units, rounding policies,
// currencies) find their row by CODE and keep no row version; id-keyed
// holders (binders, follow-up states, record states) use a generated id and
// refuse an update that finds another row version. The holders check
// neither uniqueness nor usage: the screens ask Existe / CodePris and
// NbUtilisations first. All work on the process-wide connection.
#include "data/reference/FormatMonnaie.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// --- Records of the code-keyed holders

struct TxSecteurGeo {
    QString Code;
    QString Libelle;
    bool Existant = false;
    void Vider() { *this = TxSecteurGeo(); }
};

struct TxTypeTarif {
    QString Code;
    QString Libelle;
    int32_t Ordre = 0;
    bool Actif = true;
    bool Ttc = false; // prices stated with VAT included
    QString Devise;
    QString Arrondi; // rounding-policy code
    bool Existant = false;
    void Vider() { *this = TxTypeTarif(); }
};

struct TxCategorieVente {
    QString Code;
    QString Libelle;
    bool SoumisTva = true;
    QString CodeTva;
    QString Zone = QStringLiteral("FR");
    bool Systeme = false; // laid by the software, never written here
    bool Existant = false;
    void Vider() { *this = TxCategorieVente(); }
};

struct TxCivilite {
    QString Code;
    QString Libelle;
    int32_t Ordre = 0;
    bool Existant = false;
    void Vider() { *this = TxCivilite(); }
};

struct TxPays {
    QString Code;
    QString Nom;
    QString Zone = QStringLiteral("HORS_UE"); // "FR", "UE", "DOM_TOM", "HORS_UE"
    QString PrefixeTva;
    bool Actif = true;
    QString CircuitFe = QStringLiteral("EREPORTING"); // or "FACTURE"
    bool Existant = false;
    void Vider() { *this = TxPays(); }
};

struct TxUniteMesure {
    QString Code;
    QString Libelle;
    int32_t Decimales = 2;
    QString CodeNorme; // UN/ECE Recommendations 20 and 21
    bool Existant = false;
    void Vider() { *this = TxUniteMesure(); }
};

struct TxCodeNormeUnite {
    QString Code;
    QString Libelle;
};

struct TxPolitiqueArrondi {
    QString Code;
    QString Libelle;
    Monnaie Pas = Monnaie::DepuisUnites(100); // 0.01
    QString Mode = QStringLiteral("PROCHE");
    bool Existant = false;
    void Vider() { *this = TxPolitiqueArrondi(); }
};

struct TxDevise {
    QString Code;
    QString Libelle;
    QString Symbole;
    int32_t Decimales = 2;
    bool Actif = true;
    QVector<TxCoursDevise> Cours; // ascending dates
    bool Existant = false;
    void Vider() { *this = TxDevise(); }
    // One euro in this currency at the date: 1 for the euro itself.
    double CoursAu(DateHeure date) const;
};

// --- Records of the id-keyed holders

struct TxClasseur {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    bool Actif = true;
    DateHeure CreeLe;
    int32_t VersionLigne = 0;
    void Vider() { *this = TxClasseur(); }
    bool EstNouveau() const { return Id <= 0; }
};

struct TxEtatSuivi {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    int32_t Ordre = 0;
    bool BloqueTransfert = false;
    bool Actif = true;
    DateHeure CreeLe;
    int32_t VersionLigne = 0;
    void Vider() { *this = TxEtatSuivi(); }
    bool EstNouveau() const { return Id <= 0; }
};

struct TxEtat {
    int32_t Id = 0;
    QString Domaine = QStringLiteral("ARTICLE"); // "ARTICLE", "CLIENT", "FOURNISSEUR"
    QString Code;
    QString Libelle;
    int32_t Ordre = 0;
    bool RendsActif = true;
    bool Actif = true;
    DateHeure CreeLe;
    int32_t VersionLigne = 0;
    void Vider() { *this = TxEtat(); }
    bool EstNouveau() const { return Id <= 0; }
};

// --- Code-keyed holders: Lire gives the defaults (Existant false, Code
// empty) for an unknown code; Enregistrer updates when Existant, else
// inserts, and returns the stored code (a code never changes).

class TxSecteursGeo {
public:
    TxSecteursGeo() = delete;
    static TxSecteurGeo Nouveau();
    static TxSecteurGeo Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QString Enregistrer(TxSecteurGeo& fiche);
    static void Supprimer(const QString& code);
};

class TxTypesTarif {
public:
    TxTypesTarif() = delete;
    static TxTypeTarif Nouveau();
    static TxTypeTarif Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QString Enregistrer(TxTypeTarif& fiche);
    static void Supprimer(const QString& code);
};

// Supprimer refuses a category laid by the software.
class TxCategoriesVente {
public:
    TxCategoriesVente() = delete;
    static TxCategorieVente Nouveau();
    static TxCategorieVente Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QString Enregistrer(TxCategorieVente& fiche);
    static void Supprimer(const QString& code);
};

class TxCivilites {
public:
    TxCivilites() = delete;
    static TxCivilite Nouveau();
    static TxCivilite Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QString Enregistrer(TxCivilite& fiche);
    static void Supprimer(const QString& code);
};

class TxListePays {
public:
    TxListePays() = delete;
    static TxPays Nouveau();
    static TxPays Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    // A renamed country renames the companies that carry its former name
    // (ancienNom), in the same transaction.
    static QString Enregistrer(TxPays& fiche, const QString& ancienNom = {});
    static void Supprimer(const QString& code);
};

// Nouveau proposes "C62"; a new unit saved without standard code gets it.
class TxUnitesMesure {
public:
    TxUnitesMesure() = delete;
    static TxUniteMesure Nouveau();
    static TxUniteMesure Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QString Enregistrer(TxUniteMesure& fiche);
    static void Supprimer(const QString& code);
    // The standard unit codes the unit form offers.
    static QVector<TxCodeNormeUnite> CodesNorme();
};

class TxPolitiquesArrondi {
public:
    TxPolitiquesArrondi() = delete;
    static TxPolitiqueArrondi Nouveau();
    static TxPolitiqueArrondi Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QString Enregistrer(TxPolitiqueArrondi& fiche);
    static void Supprimer(const QString& code);
};

// Enregistrer rewrites the rates (dated, above 0) in the same transaction.
class TxDevises {
public:
    TxDevises() = delete;
    static TxDevise Nouveau();
    static TxDevise Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QString Enregistrer(TxDevise& fiche);
    static void Supprimer(const QString& code);
    // Sets the dossier's money (MonnaieDossier) from the currency of that
    // code: the default money when the code is blank, unknown or cannot be
    // read. Never raises.
    static void ChargerMonnaie(const QString& code);
};

// --- Id-keyed holders: Lire raises for a missing row; Enregistrer updates
// on condition of the row version (refused as a change made by another
// workstation) or inserts, and returns the id. VersionLigne is not
// refreshed: a caller that saves the same row again reads it first.

// NbUtilisations counts the documents, customers and price exceptions that
// carry the binder.
class TxClasseurs {
public:
    TxClasseurs() = delete;
    static TxClasseur Nouveau();
    static TxClasseur Lire(int32_t id);
    static bool CodePris(const QString& code, int32_t id);
    static int32_t NbUtilisations(int32_t id);
    static int32_t Enregistrer(TxClasseur& fiche);
    static void Supprimer(int32_t id);
};

// Enregistrer moves the row version on and reads it back, and carries a
// changed code over to the documents that carry it.
class TxEtatsSuivi {
public:
    TxEtatsSuivi() = delete;
    static TxEtatSuivi Nouveau();
    static TxEtatSuivi Lire(int32_t id);
    static bool CodePris(const QString& code, int32_t id);
    static int32_t NbUtilisations(int32_t id);
    static int32_t Enregistrer(TxEtatSuivi& fiche);
    static void Supprimer(int32_t id);
};

// A state code is unique over all domains; the domain of a state that
// articles or third parties carry no longer changes. Enregistrer moves the
// row version on, reads it back and carries a changed code over to the
// records of its domain.
class TxEtats {
public:
    TxEtats() = delete;
    static TxEtat Nouveau(const QString& domaine);
    static TxEtat Lire(int32_t id);
    static bool CodePris(const QString& code, int32_t id);
    static int32_t NbUtilisations(int32_t id);
    static int32_t Enregistrer(TxEtat& fiche);
    static void Supprimer(int32_t id);
    static QString LibelleDomaine(const QString& domaine);
    // Whether a record placed in the state of that code is active (true
    // for a blank or unknown code).
    static bool RendActif(const QString& code);
};

} // namespace zov
