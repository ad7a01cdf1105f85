#pragma once
// Price rules of the catalogue: price lines (an article's price for a price
// type and a range combination) and price exceptions (an article's or a
// family's price for a scope of customers, a period and a range
// combination), with their tiers; the resolution of a sales line's price
// from them; and the query of the price-exception list.
#include "core/Types.h"
#include "data/catalogue/Article.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

class TxRequete;

struct TxPalierTarif {
    double Borne = 0; // upper bound: a quantity, or a line amount for REMISE_MT
    Monnaie Valeur;   // net price, coefficient or discount percent, by mode
};

struct TxReglesTarif {
    QString Mode;
    double Coefficient = 0;
    Monnaie Prix;
    double Remise = 0; // percent
    bool PrixFixe = false;
    QString Arrondi; // rounding policy code, empty for none
    QVector<TxPalierTarif> Paliers;

    // Mode UNIQUE, fixed price.
    void Vider();
    bool AGrille() const;
    bool EstVide() const;
    QString LibelleMode() const;
    Monnaie Appliquer(Monnaie cout) const;
    // The price before the discount; remise and borne receive the discount
    // and the tier bound used.
    Monnaie PrixPourQuantite(double quantite, Monnaie cout, double& remise, double& borne) const;
    Monnaie PrixDuPalier(const TxPalierTarif& palier, Monnaie cout, bool ttc, double tauxTva, Monnaie& marge,
                         double& margePourcent) const;
};

struct TxLigneTarif {
    int32_t Id = 0;
    int32_t IdArticle = 0;
    QString TypeTarif;
    int32_t IdLigneGamme1 = 0; // 0 = any
    int32_t IdLigneGamme2 = 0;
    TxReglesTarif Regles;
    int32_t VersionLigne = 0;

    void Vider();
    bool EstNouvelle() const { return Id <= 0; }
};

struct TxExceptionTarif {
    int32_t Id = 0;
    int32_t IdArticle = 0;   // 0 for a family's exception
    QString FamilleArticle;  // empty for an article's exception
    int32_t IdLigneGamme1 = 0;
    int32_t IdLigneGamme2 = 0;
    QString Portee; // CLIENT, FAMILLE_CLIENT, CLASSEUR, TARIF, TOUS
    int32_t IdTiers = 0;
    QString FamilleClient;
    int32_t IdClasseur = 0;
    QString TypeTarif;
    TxReglesTarif Regles;
    DateHeure DateDebut; // 0 = open
    DateHeure DateFin;
    bool Actif = false;
    int32_t VersionLigne = 0;

    // Scope CLIENT, active.
    void Vider();
    bool EstNouvelle() const { return Id <= 0; }
    QString LibellePeriode() const;
};

struct TxCombinaisonGamme {
    int32_t Id1 = 0;
    int32_t Id2 = 0;
    QString Libelle;
};

struct TxDemandeTarif {
    int32_t IdArticle = 0;
    int32_t IdLigneGamme1 = 0;
    int32_t IdLigneGamme2 = 0;
    QString TypeTarif;
    DateHeure Date; // 0 = today
    int32_t IdTiers = 0;
    QString FamilleClient;
    int32_t IdClasseur = 0;
    double Quantite = 0;

    // Today, quantity 1.
    void Vider();
};

struct TxResultatTarif {
    Monnaie PrixHt; // before the discount
    double Remise = 0;
    QString Origine; // BASE, TARIF, EXCEPTION
    int32_t IdApplique = 0;
    QString Mode;
    bool Ttc = false;
    double Palier = 0;
    QString Detail;
};

struct TxFiltreExceptions {
    int32_t IdTiers = 0;
    bool AvecCeQuiSApplique = false;
    int32_t IdArticle = 0;
    QString FamilleArticle;
    QString Portee;
    QString Etat; // COURANT, ECHUES, INACTIVES; anything else filters nothing

    void Vider();
};

// Ascending bounds: the first tier whose bound (+0.000005) reaches the value,
// else the last one; false without tiers.
bool TrouverPalier(const QVector<TxPalierTarif>& paliers, double valeur, TxPalierTarif& palier);
QVector<TxPalierTarif> LirePaliers(const QString& table, const QString& colonne, int32_t id);
// Inside the caller's transaction; raises EZov on two equal bounds.
void EcrirePaliers(const QString& table, const QString& colonne, int32_t id, const QVector<TxPalierTarif>& paliers);
void TrierPaliers(QVector<TxPalierTarif>& paliers);
void LireRegles(const TxRequete& q, TxReglesTarif& regles);

class TxTarifs {
public:
    TxTarifs() = delete;

    static QVector<TxLigneTarif> LignesArticle(int32_t idArticle);
    static TxLigneTarif LireLigne(int32_t id);
    // Checks, then writes the line and its tiers in one transaction. Raises EZov.
    static int32_t Enregistrer(TxLigneTarif& ligne);
    static void Supprimer(int32_t id);
    static QVector<TxExceptionTarif> ExceptionsArticle(int32_t idArticle, bool avecFamille);
    static TxExceptionTarif LireException(int32_t id);
    static int32_t EnregistrerException(TxExceptionTarif& exception);
    static void SupprimerException(int32_t id);
    static void ActiverException(int32_t id, bool actif);
    static QString LibelleMode(const QString& code);
    static QString LibelleTypePortee(const QString& code);
    static QString LibellePortee(const TxExceptionTarif& exception);
    static QVector<TxCodeLibelle> LignesGamme(int32_t idGamme);
    static QVector<TxCombinaisonGamme> CombinaisonsGamme(int32_t idArticle);
    static QString LibelleGammes(int32_t idLigne1, int32_t idLigne2);

    // --- Resolution

    static TxResultatTarif Resoudre(const TxDemandeTarif& demande);
    static void ApercuPrix(const TxReglesTarif& regles, double quantite, Monnaie cout, bool ttc, double tauxTva,
                           Monnaie& prixHt, Monnaie& marge, double& margePourcent);
    static Monnaie CoutDeBase(const TxPrixArticle& prix);
    static Monnaie CoutDeBaseArticle(int32_t idArticle);
    static bool TypeTarifTtc(const QString& code);
    static TxDemandeTarif DemandePourClient(int32_t idTiers, int32_t idArticle, double quantite, DateHeure date);
    static QString TexteResultat(const TxResultatTarif& resultat);

    // --- Exception list

    static QString SqlExceptions(const TxFiltreExceptions& filtre);
};

} // namespace zov
