#pragma once
// Selling the vehicles of the new and used vehicle stock through ordinary
// sales documents: the link text that ties a document line to a stock
// vehicle or to a trade-in, the line that sells a stock vehicle, the line
// that takes a vehicle in part exchange, and the search of the vehicles for
// sale. Nothing here writes to the database.
#include "data/documents/Ventes.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/Vehicules.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// What one document line means to the vehicle trade.
struct TxLienVO {
    QString Role;        // "VENTE", "REPRISE" or empty
    int32_t IdParc = 0;  // stock vehicle sold by a VENTE line
    int32_t IdVehicule = 0; // vehicle taken in trade by a REPRISE line
    QString TypeTva;     // "TVA" or "MARGE" for a REPRISE line

    // Never fails: an unreadable text gives an empty Role.
    static TxLienVO De(const QString& texte);
    static QString Vente(int32_t idParc);
    static QString Reprise(int32_t idVehicule, const QString& typeTva);
    bool EstVente() const { return Role == QLatin1String("VENTE"); }
    bool EstReprise() const { return Role == QLatin1String("REPRISE"); }
};

// A stock vehicle offered for sale.
struct TxVehiculeAVendre {
    int32_t IdParc = 0;
    int32_t IdVehicule = 0;
    QString Immatriculation;
    QString Vin;
    QString Designation;
    QString Statut;
    Monnaie PrixVenteTTC;

    QString Reference() const;
};

// A trade-in asked for on a prepared sale.
struct TxReprise {
    int32_t IdVehicule = 0; // 0: none
    Monnaie ValeurTTC;
    QString TypeTva;        // "TVA", anything else the margin scheme
};

// A vehicle a credit note can give back.
struct TxRetourVO {
    QString Role;
    int32_t IdParc = 0;
    QString Reference;
    QString Designation;
};

// A wanted link with its line.
struct TxVoulu {
    TxLienVO Lien;
    TxLigneVente Ligne;
};

class TxVentesVO {
public:
    TxVentesVO() = delete;

    // The dossier has the link tables of the trade (asked once per
    // attachment); false on any failure.
    static bool Disponible();
    static bool EstPieceVO(const TxPieceVente& piece);
    static bool PieceVendable(const TxPieceVente& piece);

    static QString ReferenceVehicule(const TxVehicule& vehicule);
    static QString DesignationVehicule(const TxVehicule& vehicule);
    static QString LibelleVente(const TxVehicule& vehicule, bool surLaMarge);
    static QString CodeTvaDuTaux(double taux);

    static TxLigneVente LignePourVendre(int32_t idParc);
    static TxLigneVente LignePourReprendre(const TxReprise& reprise);
    static bool LigneDeVente(const TxPieceVente& piece, TxLigneVente& ligne);
    // What the document charges for the vehicle of its line `index`: the
    // line's amount less its share of the discounts that reduce what the
    // customer pays (the discount lines of its block, the footer discount,
    // the cash discount, the negative free lines), each spread over the lines
    // of positive amount in proportion; a trade-in, a purchase, takes none.
    // The price including tax follows the line's rate (none on the margin).
    static void PrixFacture(const TxPieceVente& piece, int index, Monnaie& ht, Monnaie& ttc);
    // A deposit asked on a margin-scheme vehicle carries no VAT.
    static void TvaAcompte(const TxPieceVente& piece, QString& codeTva, double& tauxTva);

    static QString LirePreference(const QString& cle);
    static void EcrirePreference(const QString& cle, const QString& valeur);

    // Stock vehicles for sale (PREPARATION, VENTE, RESERVE).
    static QVector<TxVehiculeAVendre> Chercher(const QString& texte, int32_t maximum);
    // 0 when none or several match.
    static int32_t TrouverParReference(const QString& texte);
    static QString SqlAVendre();

    // Unsaved sale documents of one stock vehicle, with an optional
    // trade-in: the sale line first, the trade-in line second. A price or
    // date of 0 is not given (the asking price, today); a price includes VAT.
    // Refusals raise EZov; nothing is written.
    static TxPieceVente FactureDeVente(int32_t idParc, int32_t idAcheteur, DateHeure date, Monnaie prixTtc,
                                       const TxReprise& reprise);
    // The same as an order; a reservation for someone else is refused
    // first, a deposit above the order's total last.
    static TxPieceVente CommandeDeVente(int32_t idParc, int32_t idAcheteur, DateHeure date, Monnaie prixTtc,
                                        const TxReprise& reprise, DateHeure livraisonPrevue, Monnaie acompte);
    // What to tell before numbering a deposit invoice drawn from a vehicle
    // sale; empty otherwise.
    static QString AvertissementAcompte(const TxPieceVente& acompte);

    // The template variant to print an order with; 0 when none is forced.
    static int32_t ModeleCommande(bool modeVehicules);
    static int32_t NumeroModele(const QString& valeur);
};

} // namespace zov
