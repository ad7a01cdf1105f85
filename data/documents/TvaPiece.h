#pragma once
// VAT codes and accounts of document lines and charges: a category not
// subject to VAT imposes its code on every line; otherwise a line keeps its
// article's code, then takes the category's, then the highest active rate.
// Charges take the document's default code. A line's account comes from the
// article for that code, else its family, else the code's defaults for the
// article type.
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "data/reference/MotifsTva.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov::TxPiecesVente {

// False (subject, no code, rate 0) for a blank or unknown category.
bool TvaDeCategorie(const QString& categorie, bool& soumis, QString& codeTva, double& taux);
bool CategorieExoneree(const QString& categorie, QString& codeTva);
// The codes of the categories not subject to VAT.
QStringList CodesTvaExoneres();
QVector<TxCodeLibelle> TauxTvaProposes(const QString& categorie);
bool TvaArticle(int32_t idArticle, QString& codeTva, double& taux);
// The active code of the highest positive rate, the lower code first.
bool TvaNormale(QString& codeTva, double& taux);
// 0 for a blank or unknown code.
double TauxDuCode(const QString& codeTva);
QString CategorieDuDocument(const TxPieceVente& piece);
QString CodeTvaParDefaut(const TxPieceVente& piece);
// Blank charge codes take the default; every charge rate follows its code.
void CompleterTvaFrais(TxPieceVente& piece);
void PoserTvaLigne(const TxPieceVente& piece, TxLigneVente& ligne);
// A counted article line with an amount and no VAT code: a numbered
// document never carries one at 0 % unasked.
bool TvaManquante(const TxPieceVente& piece, const TxLigneVente& ligne);
// Each such line takes its article's code, else the document's rule
// (PoserTvaLigne: the category's, the highest active rate), else the
// dossier's default code (TxTvas::CodeParDefaut: a dossier in franchise marks
// its exempt one); its account follows the code it gets. A line no rule
// gives a code keeps none: the save that numbers refuses it. The rows of
// the lines given one.
QVector<int> CompleterTvaLignes(TxPieceVente& piece);
QString CompteDeLigne(const TxLigneVente& ligne, const QString& codeTva, bool achat);
QString CompteAchatDeLigne(const TxLigneVente& ligne, const QString& codeTva);

// The small-business exemption (TxTvas::SocieteEnFranchise): a sales document
// of such a company charges no VAT, whatever its articles' codes. Only a
// credit note drawn from an invoice keeps that invoice's codes.
bool SousFranchise(const TxPieceVente& piece);
// Under it, every article line and charge whose code carries a rate, or that
// has no code, takes TxTvas::CodeFranchise(), its account following; a
// zero-rated code keeps its own ground, a vehicle-trade line its price
// including tax. Recomputes the totals when something changed, and says so.
// The save runs it first, whoever saves (data/documents/EnregistrementPiece.h).
bool AppliquerFranchise(TxPieceVente& piece);

// The VAT code the document gives a rate: that of its first counted article
// line at the rate, else of its carriage, fees or free lines; empty when none.
QString CodeDuTaux(const TxPieceVente& piece, double taux);

// The VAT codes of the document's counted amounts (lines, carriage, fees,
// free footer lines) whose rate is 0 and whose amount is not, each once, in
// the order of the document.
QStringList CodesTvaNulle(const TxPieceVente& piece);
// What the document cites (data/reference/MotifsTva.h), with smEscompte when
// it grants a cash discount, and the franchise's 293 B only on a document
// without VAT: the print and the e-invoice ask this alone.
TxMotifsTvaNulle MotifsDuDocument(const TxPieceVente& piece, const QVector<TxCodeTvaMotif>& codes,
                                  const QString& regimeTva);

// Puts the dossier's VAT codes and paint ingredients behind the totals; the
// program calls it once at start.
void InstallerAppuisTotaux();

} // namespace zov::TxPiecesVente
