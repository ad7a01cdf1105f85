#pragma once
// The home figures: this month's turnover against last month's, the turnover
// per month of a period, quotes, orders and repair orders waiting, overdue
// invoices, the five best customers and articles and how the quotes were
// answered. The same for every user: no right, no purchase price. Each
// routine reads through the calling thread's connection (a background task's
// own), in a read-only transaction.
#include "core/Periode.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

namespace zov {

// One slice of a breakdown; Id 0 is the "Autres" slice.
struct TxPart {
    int32_t Id = 0;
    QString Libelle;
    QString Code;
    Monnaie Montant;

    // "CODE  Libellé", or the label alone without a code.
    QString Affiche() const;
};

enum TxGenreATraiter { gaDevis, gaCommande, gaFacture, gaCommandeFournisseur, gaOrdreReparation };

// The typed form of one to-do item; nothing fills it (the list reads the SQL).
struct TxATraiter {
    TxGenreATraiter Genre = gaDevis;
    qint64 IdPiece = 0;
    QString Numero;
    QString Tiers;
    Monnaie Montant;
    DateHeure DateLimite;
    QString Detail;
};

struct TxIndicateurs {
    bool Disponible = false;
    Monnaie CaMois;
    Monnaie CaMoisPrecedent;
    int32_t DevisEnCours = 0;
    Monnaie MontantDevis;
    int32_t CommandesALivrer = 0;
    Monnaie MontantCommandes;
    int32_t OrEnCours = 0;
    Monnaie MontantOr;
    int32_t OrEnAttente = 0;
    int32_t OrTermines = 0;
    int32_t FacturesEchues = 0;
    Monnaie MontantEchu;
    TxPeriode Periode;
    QVector<Monnaie> CaParMois;
    QStringList MoisLibelles;
    QVector<TxPart> CaParClient;
    QVector<TxPart> CaParArticle;
    std::array<Monnaie, 4> RetardsParTranche{};
    std::array<int32_t, 4> NbRetardsParTranche{};
    int32_t DevisAcceptes = 0;
    int32_t DevisRefuses = 0;
    int32_t DevisEnAttente = 0;
    QVector<TxATraiter> ATraiter;

    void Vider() { *this = TxIndicateurs(); }
    // Percent; 0 when last month is 0.
    double EvolutionCa() const;
    Monnaie CaMaxMois() const;
};

// Turnover: validated or transformed invoices, deposit invoices and their
// credit notes (negative), on their net total excluding VAT.
extern const QString SqlSigneCa;      // the signed net total
extern const QString SqlTypesCa;      // "('FACCLI', 'ACOCLI', 'AVOCLI', 'AVACLI')"
extern const QString SqlEtatsCa;      // "('VALIDE', 'TRANSFORME')"
// Line turnover of L on P: credit notes negative, the document's discount
// spread over the lines.
extern const QString SqlCaLigne;
// Overdue unpaid instalments before the server's date, per document (EC),
// read by the index of the instalments still to pay.
extern const QString SqlJointureEchues;
extern const QString SqlCondEchues;
QString xSqlTranche();
// A waiting quote is followed up until its validity (its date when it has
// none) is this many months past: the to-do list and the quotes' figure
// leave the older ones, which the home counts apart.
inline constexpr int MoisRelanceDevis = 3;
// The quotes of PIECES_VENTE still followed up, and those left: SQL
// conditions on the server's date.
QString xSqlDevisSuivis();
QString xSqlDevisLaisses();
// The validated quotes still waiting whose validity is past by more than
// MoisRelanceDevis months.
int32_t xCompterDevisLaisses();

TxIndicateurs xChargerIndicateurs(const TxPeriode& periode);
QVector<TxPart> xCaParClient(const TxPeriode& periode);
QVector<TxPart> xCaParArticle(const TxPeriode& periode);
// Adds the quotes of the period (and of the extra condition) to the three
// counts: transformed or "ACCEPTE", "REFUSE", "ATTENTE" or none.
void xCompterSuivis(const QString& condition, const TxPeriode& periode, int32_t& acceptes, int32_t& enAttente, int32_t& refuses);
void xCompterDevis(const TxPeriode& periode, int32_t& acceptes, int32_t& enAttente, int32_t& refuses);
// Top five at document level (key, name, extra condition " AND ..."), then "Autres".
QVector<TxPart> xTopPieces(const QString& cle, const QString& nom, const QString& condition, const TxPeriode& periode);
// Top five at line level, then "Autres".
QVector<TxPart> xTopLignes(const QString& cle, const QString& condition, const TxPeriode& periode);
void xCompleterParts(const QString& cle, QVector<TxPart>& parts);
// The FROM clause of lines L joined with their documents P.
QString xFromLignes(const QString& condition);
bool xVentesPresentes();
bool xAchatsPresents();

} // namespace zov
