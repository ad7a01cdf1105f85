#pragma once
// Manufacturing: an order plans the making of finished products (its
// reliquats are posed, no stock moves); a slip makes them: its components
// leave the depot, the products enter it at the cost the exits found plus
// the services'. Stored with the stock documents; never changed, cancelled.
#include "data/catalogue/PiecesStock.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxBesoinComposante {
    int32_t IdArticle = 0;
    QString Code, Libelle, TypeArticle, Valorisation, UniteStockage;
    bool Prestation = false; // moves no stock: its cost rides on the product
    double Quantite = 0;     // for the whole line
    Monnaie PrixUnitaire;    // a service's last purchase price
    QVector<TxVentilation> Ventilation;
    int64_t IdMouvement = 0;
    Monnaie CoutUnitaire;

    bool SuiviLot() const;
    double QuantiteVentilee() const;
    // The need as a stock line, for the lots dialog.
    TxLignePiece EnLignePiece() const;
};

struct TxLigneFabrication {
    int64_t Id = 0;
    int32_t Ordre = 0;
    int32_t IdArticle = 0;
    QString CodeArticle, LibelleArticle, UniteStockage, Valorisation;
    double Quantite = 0;
    Monnaie PrixUnitaire;
    QString NumeroLot;
    QVector<TxBesoinComposante> Besoins;
    int64_t IdMouvement = 0;
    double StockApres = 0;
    QString Etat = QStringLiteral("BROUILLON");

    bool SuiviLot() const;
    // The services' cost per unit made.
    Monnaie CoutPrestations() const;
    void CalculerBesoins();
};

struct TxPieceFabrication {
    int64_t Id = 0;
    QString TypePiece;
    QString Numero;
    DateHeure DatePiece;
    int32_t IdDepot = 0;
    QString CodeDepot;
    QString Description;
    QString Etat = QStringLiteral("BROUILLON");
    int64_t IdPieceOrigine = 0;
    QString NumeroOrigine;
    QVector<TxLigneFabrication> Lignes;
    bool Existant = false;
    // The key the validation writes in its row (a lost answer looked up by
    // it); kept by the caller until the validation is known to have landed.
    QString CleEnregistrement;

    void Vider() { *this = TxPieceFabrication(); }
    bool EstOrdre() const;
    bool EstBon() const;
};

// A component as read from a nomenclature, for the explosion.
struct TxComposanteLue {
    int32_t IdArticle = 0;
    QString Code, Libelle, TypeArticle, Valorisation, UniteStockage;
    bool GestionStock = false;
    bool FabricationPrealable = false;
    Monnaie DernierPrixAchat;
    double Quantite = 0; // per unit of the nomenclature
};

// Rounded to four places, half to even.
double ArrondiPair4(double valeur);

class TxFabrication {
public:
    TxFabrication() = delete;

    static TxPieceFabrication Nouvelle(const QString& type);
    static TxPieceFabrication Lire(int64_t id);
    static TxLigneFabrication NouvelleLigne(int32_t idArticle, double quantite);
    static QVector<TxBesoinComposante> Besoins(int32_t idArticle, double quantite);
    // The explosion over a reader of components (pure: tests give their own).
    static QVector<TxBesoinComposante> Exploser(int32_t idArticle, double quantite,
                                               const std::function<QVector<TxComposanteLue>(int32_t)>& composantes);
    // The products' unit cost: what the exits cost over the quantity made, plus the services.
    static Monnaie CoutUnitaire(double totalSorties, double quantite, Monnaie prestations);
    static TxPieceFabrication Transformer(int64_t idOrdre);
    static int64_t Valider(TxPieceFabrication& piece);
    static void Annuler(int64_t id, const QString& raison);
    static bool TypeEtEtat(int64_t id, QString& type, QString& etat);
    static bool EstTypeFabrication(const QString& type);
    static void PoserReliquats(const TxPieceFabrication& piece, int signe);
    static void AjusterReliquats(int32_t idArticle, int32_t idDepot, double fournisseur, double client);
};

} // namespace zov
