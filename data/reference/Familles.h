#pragma once
// Families of customers, articles and suppliers, each kind a tree of its
// own through CODE_PARENT. A customer family carries its customers'
// commercial defaults; an article family its articles' defaults and, per
// VAT code, the sale and purchase accounts its articles and sub-families
// inherit. A save that would make a family its own ancestor is refused,
// also when another workstation is changing the chain at the same time.
// No row version: the last save wins.
#include "core/Types.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxFamilleClient {
    QString Code;
    QString Libelle;
    QString CodeParent;
    QString TypeTarif;
    QString CategorieVente;
    QString ModeReglement;
    Monnaie FraisFacturation;
    QString SecteurGeo;
    int32_t IdRepresentant = 0;
    bool UneFactureParBl = false;
    bool UneFactureParCde = false;
    bool Existant = false;

    void Vider() { *this = TxFamilleClient(); }
};

struct TxFamilleArticle {
    QString Code;
    QString Libelle;
    QString CodeParent;
    int32_t Niveau = 1;
    double Coefficient = 0;
    QString Valorisation; // "PAMP", "DERPA", "FIFO", "LIFO", "LOT" or empty
    QString UniteVente;
    QString UniteStockage;
    double EquivStockageVente = 0;
    bool GestionStock = true;
    double CoeffFacturation = 1.0;
    DateHeure ModifieLe; // set by the database
    bool Existant = false;

    void Vider() { *this = TxFamilleArticle(); }
};

struct TxFamilleFournisseur {
    QString Code;
    QString Libelle;
    QString CodeParent;
    bool Existant = false;

    void Vider() { *this = TxFamilleFournisseur(); }
};

struct TxCompteFamille {
    QString CodeTva;
    QString LibelleTva;
    double Taux = 0;
    QString CompteVente;
    QString CompteAchat;

    bool EstVide() const;
};

struct TxClientDeFamille {
    int32_t Id = 0;
    QString Code;
    QString Nom;
    QString Adresse; // first line only
    QString CodePostal;
    QString Ville;
    QString Pays; // the country's name, else its code
    bool Actif = false;
};

class TxFamillesClient {
public:
    TxFamillesClient() = delete;
    static TxFamilleClient Nouveau();
    static TxFamilleClient Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    // The families that may become the parent of the edited one.
    static QVector<TxCodeLibelle> Parents(const QString& code);
    static QString Enregistrer(TxFamilleClient& famille);
    static void Supprimer(const QString& code);
    // The first customers of the family by code; a maximum <= 0 counts as 1.
    static QVector<TxClientDeFamille> Clients(const QString& code, int32_t maximum);
};

class TxFamillesArticle {
public:
    TxFamillesArticle() = delete;
    static TxFamilleArticle Nouveau();
    static TxFamilleArticle Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QVector<TxCodeLibelle> Parents(const QString& code);
    static QString Enregistrer(TxFamilleArticle& famille);
    static void Supprimer(const QString& code);
    // One line per VAT code that is active or has accounts for the family.
    static QVector<TxCompteFamille> Comptes(const QString& code);
    // Replaces the family's accounts as one unit.
    static void EnregistrerComptes(const QString& code, const QVector<TxCompteFamille>& comptes);
    // The accounts of the nearest family up the chain that sets one of them.
    static bool ComptesHerites(const QString& code, const QString& codeTva, QString& vente, QString& achat);
};

class TxFamillesFournisseur {
public:
    TxFamillesFournisseur() = delete;
    static TxFamilleFournisseur Nouveau();
    static TxFamilleFournisseur Lire(const QString& code);
    static bool Existe(const QString& code);
    static int32_t NbUtilisations(const QString& code);
    static QVector<TxCodeLibelle> Parents(const QString& code);
    static QString Enregistrer(TxFamilleFournisseur& famille);
    static void Supprimer(const QString& code);
};

} // namespace zov
