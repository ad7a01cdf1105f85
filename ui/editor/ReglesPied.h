#pragma once
// The footer of the document editor without its widgets: what each cell of
// the charges table shows and which are frozen, how a typed VAT code is
// found, the captions and hints of the totals, the state phrase, whether the
// payment state applies and when the credit limit is asked. The editor puts
// them on its controls; the tests read them on tables.
#include "core/Types.h"
#include "data/documents/Ventes.h"

#include <QString>
#include <QVector>

#include <functional>

namespace zov {

// Columns and rows of the charges table.
enum TxColonneCondition { ccLibelle = 0, ccTaux = 1, ccMontant = 2, ccTva = 3 };
enum TxRangCondition { rcRemise = 0, rcEscompte = 1, rcPort = 2, rcFrais = 3, rcLibre1 = 4, rcLibre2 = 5 };

// Where the paint ingredients stand on the free lines: the line that carries
// the computed amount and the line kept for them (-1: none).
struct TxPlaceIngredients {
    int Calculee = -1;
    int Reservee = -1;
};
// From the document and the dossier's preference; purchases have none.
TxPlaceIngredients PlaceDesIngredients(const TxPieceVente& piece, bool actifs);

bool LigneLibreDeduite(const TxPieceVente& piece, int libre);
bool CelluleIngredientsFigee(const TxPlaceIngredients& place, int libre, int colonne);

// A rate "0.00 %", an amount by the dossier's money; zero shows nothing.
QString TexteTauxCondition(double taux);
QString TexteMontantCondition(Monnaie montant);
QString LireCondition(const TxPieceVente& piece, const TxPlaceIngredients& place, int ligne, int colonne);
bool ConditionFigee(const TxPieceVente& piece, const TxPlaceIngredients& place, bool tvaImposee, int ligne, int colonne);
// The first rate of the list whose code, display or label is the text (case
// ignored); false when a non-empty text matches none.
bool CodeTvaSaisi(const QVector<TxCodeLibelle>& taux, const QString& texte, QString& code);

// The payment entry on a document's open instalments, under the rights key
// given; true when a payment was recorded. Installed by the payment screens;
// absent, "Règlement…" says the action is still to come.
inline std::function<bool(const QVector<qint64>& echeances, const QString& cleDroits)> SurReglerEcheances;
inline std::function<bool(const QVector<qint64>& echeances, const QString& cleDroits)> SurReglerEcheancesFournisseurs;

// ----- Totals

// "Avoir", "Acompte demandé", "Acompte reçu" or "versé", else "Net à payer".
QString IntituleDuNet(const TxPieceVente& piece, Monnaie regle);
bool NetEnAvertissement(const TxPieceVente& piece);
QString BulleHtNet(const TxPieceVente& piece);
// "TVA 20 %" for one rate, else "TVA".
QString IntituleTva(const QVector<TxVentilationTva>& ventilation);
QString BulleTva(const QVector<TxVentilationTva>& ventilation);
QString BulleNet(const TxPieceVente& piece);
// The rate shown for the deposit: the typed one, else what the amount makes
// of the total.
double TauxAcompteAffiche(const TxPieceVente& piece);
// A forced VAT off the rates by more than half a cent.
bool TvaForceeEnErreur(const TxPieceVente& piece, const QVector<TxVentilationTva>& ventilation);

// ----- State phrase and payment

// What the phrase takes beyond the document.
struct TxContextePhrase {
    bool Deposee = false;     // issued electronically
    bool Retouchable = false; // a validated invoice whose addresses and note still move
    Monnaie Regle;            // already paid
    QString Issus;            // documents issued from it, as listed
    QString PrisPar;          // documents that took a delivery or return note
    DateHeure Aujourdhui;
};
QString PhraseEtat(const TxPieceVente& piece, const TxContextePhrase& contexte);
// "Payeur : %s" when another third party pays; empty otherwise.
bool AutrePayeur(const TxPieceVente& piece);
// A stored, numbered invoice-kind document not cancelled.
bool AvecReglement(const TxPieceVente& piece);
// The credit check applies to this save: it numbers a draft, or the total grew.
bool EncoursAControler(const TxPieceVente& piece, Monnaie ttcEnregistre, bool garderBrouillon);

} // namespace zov
