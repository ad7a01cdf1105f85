#pragma once
// The payment dialogs without their widgets: the labels of natures and
// states, the instalment lines offered and what each cell shows and takes,
// the proposal of an amount over them, the summary, the state text and
// which buttons stand. The dialogs put them on their controls; the tests
// read them on tables.
#include "data/payments/Financier.h"

#include <QString>
#include <QVector>

namespace zov {

// One instalment offered to the payment.
struct TxLigneAPoser {
    qint64 IdEcheance = 0;
    QString Piece;
    DateHeure DatePiece;
    DateHeure DateEcheance;
    Monnaie Montant;     // negative for a credit note
    Monnaie RegleAutres; // paid by other payments
    Monnaie Propre;      // this payment's allocation when the dialog opened
    Monnaie APoser;      // what the save writes
    bool Litige = false;

    Monnaie Reste() const { return Montant - RegleAutres; }
};

// Columns of the instalment table.
enum TxColonnePose { cpPoser, cpPiece, cpDate, cpEcheance, cpMontant, cpDeja, cpReste, cpAPoser };

QString LibelleNatureReglement(const QString& nature);
QString LibelleEtatReglement(const TxReglement& r);

// "#,##0.00", no currency symbol.
QString TexteMontantReglement(Monnaie m);
QString TexteDateReglement(DateHeure d);
Monnaie AuCentime(Monnaie m);

// The document's kind and number, the instalment's rank above 1, and the
// billing name when another than the party's.
QString LibelleLigneAPoser(const TxEcheance& e);
TxLigneAPoser LigneAPoser(const TxEcheance& e, Monnaie propre);
// A purchase instalment: the supplier's own reference of the document
// before the rank.
QString LibelleLigneAPayer(const TxEcheance& e, const QString& referenceFournisseur);

// A typed amount: blanks dropped, "." or "," as the decimal separator,
// rounded to the cent, empty text for 0; false when it is no number.
bool LireMontantTape(const QString& texte, Monnaie& valeur);
// What a typed amount leaves for a tick: the payment's amount and what the
// other lines do not take of it.
struct TxApportReglement {
    Monnaie Montant;
    Monnaie Disponible;
};
// A write in the table; false with the message, the line unchanged. A
// tick poses what is left to pay, or only what the payment still leaves
// unposed when that is less: a cheque of 300,00 ticked on an invoice of
// 604,80 poses 300,00; once the payment is all posed, a line it would pay
// takes nothing and the tick is refused with the sentence that says so. A
// line of the other sign (a credit note on a receipt) poses its whole rest:
// it brings money to the payment. Without an amount typed, a tick poses
// what is left to pay.
bool EcrireLigneAPoser(TxLigneAPoser& ligne, int colonne, const QString& texte, QString& message,
                       const TxApportReglement* apport = nullptr);
QString LireLigneAPoser(const TxLigneAPoser& ligne, int colonne);
// Every field of the line joined, for the search.
QString TexteRechercheLigne(const TxLigneAPoser& ligne);

// The amount put on the lines in order: an exact remainder first, else the
// oldest lines, disputed lines and lines of the other sign passed over. What
// is left of the amount.
Monnaie Proposer(QVector<TxLigneAPoser>& lignes, Monnaie montant);
Monnaie TotalPose(const QVector<TxLigneAPoser>& lignes);
// Some lines positive, some negative, summing to zero.
bool LignesSAnnulent(const QVector<TxLigneAPoser>& lignes);
// The supplier side has no compensation and speaks of the supplier.
QString ResumePose(const QVector<TxLigneAPoser>& lignes, Monnaie montant, bool nouveau, bool fournisseur = false);
// The allocations asked for; only the lines not yet paid by it when asked.
QVector<TxPose> PosesDesLignes(const QVector<TxLigneAPoser>& lignes, bool nouvellesSeules);

// Where a payment stands in the dialog; all false for a new one.
struct TxEtatReglement {
    bool Existe = false;
    bool Fige = false;
    bool DansRemise = false;
    bool SansArgent = false;
    bool Annule = false;
    bool Supprime = false;
    bool CreditEpuise = false;

    // The header does not move; only the remaining credit is allocated.
    bool LectureSeule() const { return Existe && (Fige || Annule || Supprime || DansRemise || SansArgent); }
};
// A supplier payment is only free, frozen or cancelled.
TxEtatReglement EtatReglement(const TxReglement& r, bool fournisseur = false);
bool LigneAPoserFigee(const TxEtatReglement& etat, const TxLigneAPoser& ligne);

// The buttons of the dialog.
struct TxBoutonsReglement {
    bool Supprimer = false;
    bool AnnulerReglement = false;
    bool Declarer = false;
    QString LibelleDeclarer;
    QString LibelleEnregistrer;
    bool EnregistrerActif = true;
    bool ProposerActif = true;
};
TxBoutonsReglement BoutonsReglement(const TxReglement& r, bool avecDeclarations, bool parApi, bool fournisseur = false);

// What the dialog says of the payment; motif and geste come from the data
// layer (why a deposited payment is blocked, the validation gesture).
struct TxContexteEtatReglement {
    QString MotifBlocage;
    QString Geste;
    Monnaie Declare;
    Monnaie ADeclarer;
};
QString TexteEtatReglement(const TxReglement& r, const TxContexteEtatReglement& contexte, bool fournisseur = false);

} // namespace zov
