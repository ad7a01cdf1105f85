#pragma once
// Purge of old documents and records of the open dossier, up to a date:
// the purgeable kinds, what to purge, the result and its summary, and the
// run itself (a real purge or a counting run that changes nothing).
#include "core/Types.h"

#include <QDate>
#include <QStringList>
#include <QVector>

#include <functional>
#include <utility>

namespace zov {

// One purgeable document kind.
struct TxSortePurge {
    QString Table;     // "PIECES_VENTE" or "PIECES_ACHAT"
    QString TypePiece; // TYPE_PIECE code
    QString Libelle;
    bool Achat = false;
    bool Financiere = false; // invoice or credit note
};

TxSortePurge SortePurge(const QString& table, const QString& typePiece, const QString& libelle, bool achat,
                        bool financiere);

// What to purge.
struct TxParamsPurge {
    QDate DateLimite;  // last day purged
    QStringList Types; // ticked kind codes, upper-case, each once
    // Only what has been passed on (transformed in full, transferred to
    // accounting); also keeps the invoices e-invoicing still holds.
    bool TransferesSeulement = false;
    // The element options.
    bool Stock = false;
    bool ReglementsClients = false;
    bool Remises = false;
    bool Prelevements = false;
    bool Relances = false;
    bool TvaEncaissements = false;
    bool ReglementsFournisseurs = false;
    bool Virements = false;
    bool TransfertsCompta = false;
    bool Journal = false;
    bool Assistant = false;

    bool Coche(const QString& typePiece) const;
    // Drops every copy of the code (any case), then appends it upper-cased when oui.
    void Cocher(const QString& typePiece, bool oui);
    // Every kind and every option, the restriction included.
    void Tout();
    bool RienDeCoche() const;
};

// One line of a result.
struct TxComptePurge {
    QString Cle;
    QString Libelle;
    int Nb = 0;
    int NbLignes = 0;
    int Retenues = 0; // of that kind, dated up to the limit, staying
    bool Feminin = false; // « gardées » agrees with the kind
};

struct TxBilanPurge {
    QVector<TxComptePurge> Comptes;
    int NbPieces = 0;
    int NbLignes = 0;
    int NbRetenues = 0;
    int NbAutres = 0;
    QString AncreNumero; // customer payment the chain's anchor moved onto

    // A kind of document (cle its code) agrees with its own gender, any
    // other line with feminin.
    void Ajouter(const QString& cle, const QString& libelle, int nb, int nbLignes, int retenues, bool feminin = false);
    TxComptePurge Compte(const QString& cle) const;
    // The summary shown to the user, lines joined by CR LF.
    QString Texte() const;
};

// Ends a counting run so that its transaction rolls back; never shown.
class ExSimulationPurge : public Exception {
public:
    ExSimulationPurge() : Exception(QStringLiteral("simulation")) {}
};

using TxJournalPurge = std::function<void(const QString&)>;

// What a run keeps while it deletes: rows removed per table (in the order
// tables first come), its result and its journal callback.
class TxCumulsPurge {
public:
    explicit TxCumulsPurge(TxJournalPurge journal = {}) : FJournal(std::move(journal)) {}

    void CompterTable(const QString& table, int nb);
    void AjouterAutre(const QString& cle, const QString& libelle, int nb);
    void Journaliser(const QString& texte) const;

    const QVector<std::pair<QString, int>>& ParTable() const { return FParTable; }
    int ParTable(const QString& table) const;
    TxBilanPurge Bilan;

private:
    QVector<std::pair<QString, int>> FParTable;
    TxJournalPurge FJournal;
};

class TxPurge {
public:
    static QVector<TxSortePurge> Sortes();
    // Raises EZov when the parameters are refused or the database refuses;
    // nothing is then removed.
    static TxBilanPurge Executer(const TxParamsPurge& params, bool simulation, const TxJournalPurge& journal);
    static TxBilanPurge Simuler(const TxParamsPurge& params);
    static TxBilanPurge Purger(const TxParamsPurge& params, const TxJournalPurge& journal);
    // Today: the latest limit a purge accepts.
    static QDate DateMaximale();
    static int DerniereAnneeArchivee();
    // Tests fix today's date (an invalid date gives the clock back).
    static void DefinirAujourdhui(const QDate& jour);
};

} // namespace zov
