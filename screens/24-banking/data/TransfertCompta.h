#pragma once
// The accounting transfer of a period: the records of a prepared transfer
// (entries with their signed lines, the elements they carry, the journals)
// and of the recorded ones, and the preparer that turns the period's
// documents, payments and cheque deposits into balanced entries. The
// preparer only reads: every problem it meets becomes a French message of
// the result, never an exception. Its passes are split by subject:
// EcrituresPieces.cpp (sales and purchase documents), EcrituresTresorerie.cpp
// (payments and cheque deposits); recording is TransfertsCompta.h.
//
// An amount is one signed value: a debit is positive, a credit negative; an
// entry is balanced when its lines add up to exactly zero. Every share the
// preparation computes is brought to the cent, a half going to the even cent.
#include "data/reference/Comptabilite.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxPieceVente;
struct TxLigneVente;

struct TxLigneEcriture {
    QString Compte; // "?" for a document line without account
    QString CompteLib;
    QString CompteAux; // auxiliary account under a collective one
    QString CompteAuxLib;
    Monnaie Montant;       // debit > 0, credit < 0
    Monnaie MontantDevise; // in the entry's currency, when it has one
    bool Tiers = false;
    QString Reference; // ECR: the invoice a payment line settles
    TxSorteLigne Sorte = llProduit;
    QString Taux; // "20", "5,5"; empty when none
    QString Libelle;

    Monnaie Debit() const;
    Monnaie Credit() const;
};

// What an entry carries: the keys of TRANSFERTS_COMPTA_ELEMENTS.
struct TxElementTransfert {
    QString Nature; // VENTE, ACHAT, REG_CLIENT, REG_FOU, REMISE
    qint64 Id = 0;
    bool AValider = false; // still provisional: the transfer validates it
};

struct TxEcriture {
    QString Journal; // upper case
    QString JournalLib;
    QString Numero;
    DateHeure DateEcriture;
    QString PieceRef;
    DateHeure PieceDate;
    QString Libelle;
    QString Devise; // empty for the euro
    QVector<TxLigneEcriture> Lignes;
    QVector<TxElementTransfert> Elements;
    QString TypePiece; // FACCLI... REGCLI, REGFOU, REMISE
    DateHeure CreeLe;
    QString CreePar;

    Monnaie Solde() const;
    Monnaie TotalDebit() const;
};

struct TxJournalTransfert {
    QString Code;
    QString Libelle;
    int32_t NbEcritures = 0;
    Monnaie TotalDebit;
    Monnaie TotalCredit;
};

struct TxPreparationTransfert {
    DateHeure Du;
    DateHeure Au;
    QVector<TxEcriture> Ecritures;
    QVector<TxJournalTransfert> Journaux; // in order of first appearance
    QStringList Erreurs;                  // each once, in the order found
    int32_t NbAValider = 0;
    bool Reprise = false;
    int32_t NbDejaParties = 0; // entries already sent, counted when taking again

    // No message and at least one entry.
    bool PeutPartir() const;
};

// One recorded transfer, as the history reads it.
struct TxTransfertFait {
    qint64 Id = 0;
    DateHeure Du;
    DateHeure Au;
    QString Journaux;
    int32_t NbEcritures = 0;
    Monnaie TotalDebit;
    DateHeure CreeLe;
    QString Utilisateur;
    QString Poste;
    bool Reprise = false;
};

// One file of a transfer: one journal, or a yearly payment archive that
// goes with it (IdArchive, no journal), or the closures file that goes
// with every transfer (Tetes, no journal; IdCloture its last closure, 0
// before the first).
struct TxFichierTransfert {
    QString Journal;
    QString Libelle;
    QString NomFichier;
    QByteArray Contenu;
    int32_t NbEcritures = 0;
    Monnaie TotalDebit;
    qint64 IdArchive = 0;
    qint64 IdCloture = 0;
    bool Tetes = false;
};

struct TxBanqueCompta {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    QString Compte;
    QString Journal;
};

// The account a payment means names, with its label; empty when none.
struct TxMoyenCompta {
    QString Compte;
    QString Libelle;
};

struct TxRegLu;

struct TxTiersCompta {
    QString Code;
    QString Nom;
    QString Compte;
    QString CompteAcompte;
};

// The day the transfers take as today (the validation date of the files,
// the proposed start): the system's unless a test sets another; an empty
// function restores it.
void DefinirHorlogeTransfert(std::function<DateHeure()> aujourdhui);
DateHeure AujourdhuiTransfert();

// x x 100 to the nearest integer, an exact half to the even one, / 100.
// Beyond what an amount holds (infinite or not a number included): Exception.
Monnaie MontantAuCentime(double x);
// a x b / c brought to the cent the same way, computed exactly; 0 when c is 0;
// the same Exception out of range.
Monnaie PartAuCentime(Monnaie a, Monnaie b, Monnaie c);
// "0.##" with the decimal comma: 20, 5,5, 2,1.
QString TexteTauxCompta(double taux);
// TexteTauxCompta and " %".
QString TexteTauxPourcent(double taux);

class TxPreparateur {
public:
    // A preparer of the period, both days included; reprendre takes again
    // what earlier transfers carried. The caller makes sure du <= au.
    TxPreparateur(DateHeure du, DateHeure au, bool reprendre);
    TxPreparateur(const TxPreparateur&) = delete;
    TxPreparateur& operator=(const TxPreparateur&) = delete;

    // The whole preparation, once. A database error raises.
    TxPreparationTransfert Executer();

    // --- Primitives of the entry builders

    // The condition that keeps elements not yet transferred (every element
    // when taking again), bound to the parameter N.
    QString FiltreNonTransferes(const QString& alias, const QString& colonne) const;
    // An id of 0 or less is the default bank.
    TxBanqueCompta BanqueCompta(int32_t id);
    TxTiersCompta TiersCompta(int32_t id, bool fournisseur);
    TxLigneEcriture LigneTiers(int32_t id, bool fournisseur, bool acompte, Monnaie montant, const QString& taux);
    TxLigneEcriture NouvelleLigne(const QString& compte, const QString& libelleCompte, Monnaie montant, TxSorteLigne sorte,
                                  const QString& taux) const;
    // Labels the line and adds it, merged with a line of the same account,
    // side, flag, reference and label; a line of 0 is dropped.
    void AjouterLigne(TxEcriture& ecriture, TxLigneEcriture ligne) const;
    QString LibelleDeLigne(const TxEcriture& ecriture, const TxLigneEcriture& ligne) const;
    QString CompteTva(const QString& codeTva, bool deductible);

    // --- Documents (EcrituresPieces.cpp)

    // The period's documents to write, in the order of their entries
    // (parameters :F, :A, :AC, :AA, :B, :DU, :AU, :ANN and :N).
    QString SqlPieces(bool achats) const;
    void PreparerPieces(bool achats);
    void EcrirePiece(const TxPieceVente& piece);
    void DeduireAcomptes(TxEcriture& ecriture, const TxPieceVente& piece);
    QString CompteDeLigne(const TxPieceVente& piece, const TxLigneVente& ligne) const;
    QString CodeTvaDuTaux(const TxPieceVente& piece, double taux) const;
    double CoursDevise(const QString& devise, DateHeure date) const;

    // --- Payments and cheque deposits (EcrituresTresorerie.cpp)

    void PreparerReglementsClients();
    void PreparerRemises();
    void PreparerReglementsFournisseurs();
    QString FacturesDuReglement(qint64 idReglement, bool fournisseur) const;
    TxMoyenCompta MoyenCompta(const QString& code);
    // The treasury line of a payment: on the account its means names (cash
    // on the cash account), else on its bank's.
    TxLigneEcriture LigneDuMoyen(const TxRegLu& source, const TxBanqueCompta& banque, Monnaie montant);
    QString FactureUnique(qint64 idReglement, bool fournisseur) const;

    // Third parties whose lines name one same account of theirs: each
    // shared account is a point to correct.
    void SignalerComptesPartages();
    // The last checks, the unique messages and the journals.
    void Controler();

    const TxOptionsComptables& Options() const { return FO; }
    const TxPreparationTransfert& Resultat() const { return FP; }

private:
    void Signaler(const QString& message) { FP.Erreurs << message; }
    void ImposerLongueur();

    TxOptionsComptables FO;
    TxPreparationTransfert FP;
    QHash<int32_t, TxBanqueCompta> FBanques;
    int32_t FBanqueDefaut = 0;
    QHash<int32_t, TxTiersCompta> FClients;
    QHash<int32_t, TxTiersCompta> FFournisseurs;
    // Side, kind and account of a third-party line -> code -> id.
    QHash<QString, QMap<QString, int32_t>> FComptesTiers;
    QHash<QString, TxMoyenCompta> FMoyens;
    QHash<QString, QString> FTvaCollectee;
    QHash<QString, QString> FTvaDeductible;
    TxLibellesEcritures FL;
    TxSorteEcriture FSorte = leFacture;
    TxValeursLibelle FV;
    bool FAvecFacture = false;
    int32_t FLongueur = 0;
};

} // namespace zov
