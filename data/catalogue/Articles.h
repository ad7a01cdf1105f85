#pragma once
// The article record with its accounts per VAT code, components, suppliers
// and packagings, and its store: reading, saving whole in one transaction,
// deleting, the questions screens ask before acting, and the bulk moves of
// family and VAT-code accounts onto articles.
#include "core/Types.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxCompteArticle {
    QString CodeTva; // key, compared without regard to case
    QString LibelleTva;
    double Taux = 0;
    QString CompteVente;
    QString CompteAchat;
    bool Propose = false;
    bool ProposeParFamille = false;
    QString ProposeVente;
    QString ProposeAchat;
};

struct TxComposanteArticle {
    int32_t IdComposant = 0; // lines with 0 are not stored
    QString CodeComposant;   // read only, like the component's figures below
    QString LibelleComposant;
    QString TypeComposant;
    QString UniteComposant;
    QString Designation;
    double Quantite = 0;
    int32_t Decimales = 0;
    bool Imprimer = false;
    int32_t Ordre = 0;
    Monnaie DernierPrixAchat;
    Monnaie Pamp;
    Monnaie Frais;
    Monnaie PrixRevientRef;
    QString Valorisation;
    Monnaie PrixVenteHt;
};

struct TxFournisseurArticle {
    int32_t IdTiers = 0; // rows with 0 are not stored
    QString CodeTiers;   // read only
    QString NomTiers;    // read only
    QString Reference;
    QString LibelleFourn;
    Monnaie PrixAchat;
    DateHeure DatePrixAchat;
    QString Devise;
    QString UniteAchat;
    double EquivStockageAchat = 0;
    int32_t DelaiLivraison = 0;
    double MiniCommande = 0;
    bool Principal = false;
    bool Actif = false;
};

struct TxConditionnementArticle {
    QString Code;
    QString Libelle;     // read only
    QString UniteMesure; // read only
    double Quantite = 0;
    QString CodeBarre;
    bool ParDefaut = false;
};

struct TxArticle {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    QString TypeArticle; // fixed once the article exists
    QString Famille;
    QString CodeBarre;
    bool Actif = false;
    QString Etat;
    QString Nature; // BIEN, SERVICE, or empty for composed, nomenclature and text types
    int32_t IdGamme1 = 0;
    int32_t IdGamme2 = 0;
    Monnaie DernierPrixAchat;
    Monnaie Pamp;
    Monnaie Frais;
    Monnaie PrixRevientRef;
    double Coefficient = 0;
    Monnaie PrixBaseHt;
    Monnaie PrixBaseTtc;
    QString Valorisation;
    DateHeure DateMajDernierPa; // read, never written by the store
    QString UniteVente;
    QString UniteStockage;
    double EquivStockageVente = 0;
    double CoeffFacturation = 0;
    bool GestionStock = false;
    double StockMinimum = 0;
    double StockMaximum = 0;
    int32_t JoursAvantPeremption = 0;
    double Longueur = 0;
    double Largeur = 0;
    double Epaisseur = 0;
    double PoidsBrut = 0;
    double Tare = 0;
    double PoidsNet = 0;
    double NbParColis = 0;
    QString FacturationPoids;
    bool FabricationPrealable = false;
    bool PrestationHoraire = false;
    bool ComposeImpose = false;
    double QteMiniFacturation = 0;
    QString CodeTva;
    QString Descriptif;
    QString DesignationRtf;
    QString Note;
    int32_t VersionLigne = 0;
    bool Existant = false;
    QVector<TxCompteArticle> Comptes;
    QVector<TxComposanteArticle> Composantes;
    QVector<TxFournisseurArticle> Fournisseurs;
    QVector<TxConditionnementArticle> Conditionnements;

    // Everything cleared, then DERPA, coefficients 1, stock managed and
    // components imposed.
    void Vider();
    bool ACompte(const QString& codeTva) const;
    TxCompteArticle CompteDe(const QString& codeTva) const;
    // Replaces the entry of the code (any case) or appends one; Propose when
    // both trimmed accounts equal the proposals given (any case).
    void DefinirCompte(const QString& codeTva, const QString& vente, const QString& achat,
                       const QString& proposeVente, const QString& proposeAchat);
};

struct TxApercuPublicationTva {
    int32_t NbArticles = 0;        // reached by default
    int32_t NbArticlesFamille = 0; // reached only when the family's accounts are overridden
    int32_t NbFamilles = 0;
    QVector<TxCodeLibelle> Types;
};

class TxArticles {
public:
    TxArticles() = delete;

    // Restart of an article's stock at zero when its stock management is
    // switched back on (article id, description; the number of stock-takings
    // validated). Empty, the stock-taking's own reset runs; a test may put
    // another in its place.
    static std::function<int32_t(int32_t, const QString&)> xRepriseAZero;

    // --- Record rules

    static void UnSeulPrincipal(QVector<TxFournisseurArticle>& fournisseurs, int32_t index);
    static void UnSeulConditionnementParDefaut(QVector<TxConditionnementArticle>& conditionnements, int32_t index);
    // SERVICE, BIEN or empty, from the type's behaviour.
    static QString Comportement(const QString& typeArticle);
    static bool TypeCompose(const QString& typeArticle);
    static TxArticle Nouveau(const QString& typeArticle);
    // One entry per active VAT code, with the article's accounts or the proposals.
    static QVector<TxCompteArticle> ComptesParTva(const TxArticle& article);
    static void CompleterComptes(TxArticle& article);

    // --- Store

    // Raises EZov for an unknown id.
    static TxArticle Lire(int32_t id);
    // The whole article in one transaction (joins the caller's); the record
    // gets its id, Existant and the advanced version. Raises EZov.
    static int32_t Enregistrer(TxArticle& article);
    // The article's row only; the schema takes its satellites with it and
    // refuses when documents, movements or nomenclatures name it.
    static void Supprimer(int32_t id);
    static bool CodeExiste(const QString& code, int32_t id);
    static QString RaisonNonSupprimable(int32_t id);
    static int32_t NbNomenclatures(int32_t id);
    // Named by a sales or purchase line or, where the stock tables exist, a movement.
    static bool EstReference(int32_t id);
    static bool ComposeImpose(int32_t id);
    static bool EstActif(int32_t id);

    // --- Family and VAT-code accounts

    // Applies the family's accounts to the record; the number of VAT codes changed.
    static int32_t AppliquerComptesFamille(TxArticle& article, const QString& famille);
    // Selects the columns of the articles (alias A) of the family given as
    // the one parameter and of its sub-families.
    static QString SqlArticlesDeFamille(const QString& colonnes);
    static int32_t NbArticlesDeFamille(const QString& famille);
    static int32_t ReprendreComptesFamille(const QString& famille);
    // sql lists article ids in its first column; the number of articles written.
    static int32_t ReprendreComptesFamilleEnMasse(const QString& sql, const QVariantList& parametres = {});
    static TxApercuPublicationTva ApercuPublicationTva(const QString& codeTva);
    static int32_t PublierComptesTva(const QString& codeTva, bool articles, bool avecFamilleImposee, bool familles,
                                     const QString& typeFamilles);
};

} // namespace zov
