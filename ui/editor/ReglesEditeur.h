#pragma once
// The document editor's rules that need no widget: the view keys and the
// record keys it opens under, its titles, what a document kind shows, which
// controls stay open, the page layout in 96-dpi units, the columns of the
// lines sheet, the number texts of its cells, the slots of the lines and the
// order of the checks before a save. The editor applies them to its
// controls; the tests read them on tables.
#include "core/Objet.h"
#include "core/Zones.h"
#include "data/documents/Ventes.h"
#include "ui/forms/ClesFiche.h"
#include "ui/forms/Feuille.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

// ----- Keys ------------------------------------------------------------------

// The 13 view keys of the editor, in their registration order.
const QStringList& ClesVuesEditeur();
// The kind of a new document opened under a view key (case ignored);
// "DEVCLI" for any other key.
QString TypeDeLaVue(const QString& cleVue);

enum class TxFormeCle { fcNouvelle, fcStockee, fcCopie, fcAttente };
// What a record key asks for; `id` is the stored or copied document
// (0 when the copy suffix is not a number).
TxFormeCle FormeDeCle(const QString& cle, qint64& id);
// Empty, "NOUVEAU:", "COPIER:" and "ATTENTE:" keys (case ignored); a number
// is never new, even below 1.
bool EstCleNouvelle(const QString& cle);

// ----- Titles ----------------------------------------------------------------

// "Devis (nouveau)", "Facture F-12", "Facture en brouillon", then
// "  -  " and the billing name (else the third party's name) when set.
QString TitreDocument(const TxPieceVente& piece);
// The number as shown, else the kind's label, else "Devis".
QString TitreOngletDocument(const TxPieceVente& piece);
// State, follow-up, date and subject, joined by "  -  ".
QString SousTitreDocument(const TxPieceVente& piece);
// The noun put before "a été modifiée." in the record form's questions.
TxObjet DesignationDocument(const TxPieceVente& piece);
// The document as a failure's box names it: "la facture FA-000008", "le
// devis" while it has no number, in the forms its kind gives.
TxObjet ObjetDocument(const TxPieceVente& piece);
// The same with whom it is for and how much, as a save without its answer
// names it: « la facture FA-000008 (DUPONT Jean, 120,00 €) »; without a
// number yet, its place kept for the one read once it landed.
TxObjet ObjetDocumentNomme(const TxPieceVente& piece);
TxObjet ObjetType(const QString& typePiece);

// "Valider la facture FA-000008 ?": the kind with its article.
QString QuestionValiderDocument(const QString& typePiece, const QString& numero);
// "La facture est datée du …" / "Le devis est daté du …", then whether to
// number it on today's date (dates as shown).
QString QuestionDateNumerotation(const QString& typePiece, const QString& date, const QString& aujourdhui);
// The same when an earlier number of the series bears a later date: only
// today's date keeps the numbers in date order.
QString QuestionDateAvantDernier(const QString& typePiece, const QString& date, const QString& numero, const QString& numeroLe,
                                 const QString& aujourdhui);
// Numbering refused while the series' last number bears a date after today.
QString TexteNumerotationAttendue(const QString& typePiece, const QString& numero, const QString& numeroLe);
// "La facture FA-1 est déjà validée, le …" / "L'avoir AV-1 est déjà validé, le …".
QString TexteDejaValide(const QString& typePiece, const QString& numero, const QString& le);

// The first four labels joined by ", ", then " et %d autre" / " et %d autres".
QString TexteDesIssus(const QStringList& libelles);

// The periodic-invoicing line of a quote: the last document generated (date
// 0: none yet), then the due dates after the next one when known.
QString TexteInfoPeriode(DateHeure derniere, const QVector<DateHeure>& suivantes);

// ----- Kind table ------------------------------------------------------------

enum class TxChampVariable { cvAucun, cvLivraison, cvReference, cvNature, cvValidite };

// Invoices, deposit invoices and repair orders: the reference in the first row.
bool ReferenceEnTete(const TxPieceVente& piece);
// Every kind but invoices, credit notes and deposit documents.
bool AvecSuivi(const TxPieceVente& piece);
// "ACHAT", "CESSION" or "DEVIS": the prefix of the sheet's settings.
QString CleFeuille(const TxPieceVente& piece);
// The pair that fills the header's variable place (none on returns and
// deposit credit notes).
TxChampVariable ChampVariable(const TxPieceVente& piece);

// What the kind adaptation gives the controls.
struct TxAdaptationType {
    QString Client, Reference, Categorie, TitreFact, TitreLivr, BoutonAdresses, BoutonConditions, Livraison;
    bool Tarif = false;         // EtTarif, LsTarif, LsRepresentant
    bool ModeLivraison = false; // LsModeLivraison, EtDocument, DtDocument
    bool TvaForcee = false;
    bool Periodique = false;
    bool SurReleve = false;
    bool Suivi = false;
    bool Echeancier = false;
    TxChampVariable Variable = TxChampVariable::cvAucun;
    // Deposit: 0 hidden, 1 read-only amount without rate, 2 editable with rate.
    int Acompte = 0;
    QString LibelleAcompte;
    QString Nature;
    bool Cession = false;
};
TxAdaptationType AdaptationDuType(const TxPieceVente& piece);

// ----- Editing state ---------------------------------------------------------

// The document changes freely: modifiable and the form not read-only.
bool EditionOuverte(const TxPieceVente& piece, bool consultation);
// A validated sales invoice, credit note or deposit document the form may
// still touch up.
bool EnRetouche(const TxPieceVente& piece, bool consultation);
// The owner list: an administrator, on a stored document.
bool UtilisateurModifiable(bool administrateur, const TxPieceVente& piece);
// "Prix de vente %s sous le prix de revient %s." or empty.
QString AlertePrixLigne(const TxLigneVente& ligne, bool alerteActive, bool voitPrixAchat, int decimalesPrix);
// "%s de %s : se consulte. ..." for a stored document of another owner.
QString MessageProprietaire(const TxPieceVente& piece);

// ----- Layout ----------------------------------------------------------------

// The geometry of the general page for a client size in 96-dpi units.
struct TxDispositionGenerale {
    bool Placee = false; // false: 599 wide or 319 high, nothing moves
    int R = 0, G = 0, X = 0; // reference width, right column width and x
    int C = 0, Y0 = 0, TX = 0, VX = 0, CX = 0; // footer width, top and columns
    int HauteurConditions = 0;
    int YEtat = 0, YFeuille = 0, HauteurFeuille = 0;
    int Tiers = 270; // the third party's list
};
TxDispositionGenerale DisposerGenerale(int largeur, int hauteur, int bande, bool resteVisible);
// The header's lists widen to the widths their chosen texts ask, at the
// reference's expense down to its least (118): the third party's first
// (the first row moves right), then the right column's (it moves left).
void ElargirEnTete(TxDispositionGenerale& d, int tiers, int colonneDroite);

// ----- Lines sheet -----------------------------------------------------------

// The 28 standard columns, then nothing else (the extra fields come after).
QVector<TxColonneFeuille> ColonnesLignes(bool achat, bool cession, int decimalesPrix, bool ingredients,
                                         const QString& mentionCompte, int longueurCompte,
                                         const QVector<TxCodeLibelle>& tauxTva,
                                         const QVector<TxCodeLibelle>& representants);
// The column of a line's extra field, after the standard ones: optional
// and hidden unless the field is shown as a column.
TxColonneFeuille ColonneDeZone(const TxZone& zone);
// "ACHAT;FRAISPCT;PR;COEF;MARGE" for a user who may not see purchase prices.
QString ColonnesInterdites(bool voitPrixAchat);
// The shown optional columns without the forbidden ones, each followed by
// ";"; the text unchanged when none of them was shown.
QString VisiblesPermises(const QString& visibles, const QString& interdites);

// "#,##0.####" in the program's number format.
QString FormaterNombreFeuille(double valeur);
// A typed cell: thousand separators dropped unless it is a calculation.
bool LireNombreFeuille(const QString& texte, double& valeur);
// The text of a number in a column (positions of the standard columns).
QString TexteNombre(int colonne, double valeur, int decimalesPrix);
// Rounded to the unit's decimals (halves to even); unchanged without unit
// (decimales below 0).
double ArrondirQuantite(double valeur, int decimales);
// The fewest decimals from the unit's up to 4 that show the quantity.
QString TexteQuantite(double quantite, int decimales);

// The lines in their slots: one per order up to the highest, gaps as "VIDE"
// lines, lines without a free slot appended; Ordre set to the position.
QVector<TxLigneVente> RangerLignes(const QVector<TxLigneVente>& lignes);
TxLigneVente NouvelleLigneVide(int ordre);

// ----- Checks before a save --------------------------------------------------

// What the checks that need no question read of the form.
struct TxEtatControle {
    bool Modifiable = true;
    bool Retouche = false;
    bool Regle = false;        // a payment is posted
    bool TiersChoisi = false;  // or, on a transfer, a vehicle
    DateHeure Date, Validite, Livraison;
};
// The field a refusal is about, which the form then focuses.
enum class TxChampControle : uint8_t { ccAucun, ccTiers, ccDate, ccValidite, ccLivraison };
struct TxRefusControle {
    TxChampControle Champ = TxChampControle::ccAucun;
    QString Phrase; // empty: no refusal
};
// The first refusal of the checks in their order, with its field; `retouche`
// tells that the document passes at once in touch-up mode.
TxRefusControle PremierRefus(const TxPieceVente& piece, const TxEtatControle& etat, bool& retouche);

} // namespace zov
