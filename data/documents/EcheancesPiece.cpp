/*
 * Computes the due dates and instalments of a document from the document in memory, or reads the
 * stored ones. Payment terms, date rules and the splitting of amounts come through one shared set
 * of functions, installed by DefinirAppuisEcheances and tested before each use. Until they are
 * set, the code falls back on the base date and a single instalment.
 */
#include "data/documents/EcheancesPiece.h"

#include "core/Types.h"

namespace zov::TxPiecesVente {

namespace {

TxAppuisEcheances& Appuis()
{
    // Built on first use, so installing the functions does not depend on the initialisation order
    // of other globals.
    static TxAppuisEcheances a;
    return a;
}

QVector<TxLigneMode> Lignes(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty() || !Appuis().LignesDuMode)
        return {};
    return Appuis().LignesDuMode(c);
}

DateHeure DateDe(DateHeure base, const TxLigneMode& l)
{
    return Appuis().DateDeLigne ? Appuis().DateDeLigne(base, l) : base;
}

bool AEcheances(const TxPieceVente& p) { return !p.HorsFacturation(); }

bool EstAvoirOuAvoirAcompte(const TxPieceVente& p) { return p.EstAvoir() || p.EstAvoirAcompte(); }

} // namespace

void DefinirAppuisEcheances(const TxAppuisEcheances& appuis) { Appuis() = appuis; }

DateHeure DateBaseEcheances(const TxPieceVente& piece)
{
    // A purchase runs from the date on the supplier's own document when that is known.
    if (piece.EstAchat() && !piece.DateDocumentFournisseur.EstVide())
        return piece.DateDocumentFournisseur;
    return piece.DatePiece;
}

DateHeure PremiereEcheanceDuMode(const QString& code, DateHeure date)
{
    if (date.EstVide())
        return {};
    const QVector<TxLigneMode> l = Lignes(code);
    return l.isEmpty() ? DateHeure() : DateDe(date, l.first());
}

DateHeure EcheanceCalculee(const TxPieceVente& piece)
{
    if (!(piece.EstFacture() || piece.EstAcompte()))
        return {};
    const DateHeure b = DateBaseEcheances(piece);
    if (b.EstVide() || Rogner(piece.ModeReglement).isEmpty())
        return b;
    const DateHeure d = PremiereEcheanceDuMode(piece.ModeReglement, b);
    // Terms without lines give no date, so the base date itself becomes the due date.
    return d.EstVide() ? b : d;
}

bool ModeAEcheanceUnique(const QString& code)
{
    // Blank or unknown terms count as a single due date too.
    return Rogner(code).isEmpty() || Lignes(code).size() < 2;
}

QVector<TxEcheancePiece> Echeances(const TxPieceVente& piece)
{
    QVector<TxEcheancePiece> r;
    // Nothing is due on a zero or cancelled document.
    if (!AEcheances(piece) || piece.NetAPayer.EstNul()
        || Rogner(piece.Suivi).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0)
        return r;
    const DateHeure b = DateBaseEcheances(piece);
    const bool avoir = EstAvoirOuAvoirAcompte(piece);
    QVector<TxEcheanceSaisie> ajustees;
    // Typed instalments win over computed ones when the adjustment accepts them against the net
    // amount.
    if (Appuis().AjusterEcheancesSaisies
        && Appuis().AjusterEcheancesSaisies(piece.EcheancesSaisies, piece.NetAPayer, ajustees)) {
        for (const auto& s : ajustees) {
            TxEcheancePiece e;
            e.Numero = int32_t(r.size()) + 1;
            e.DateEcheance = s.DateEcheance;
            e.Montant = avoir ? Monnaie() - s.Montant : s.Montant;
            r << e;
        }
        return r;
    }
    if (avoir) {
        TxEcheancePiece e;
        e.Numero = 1;
        // Credit notes count as negative instalments: a net of 120 gives -120.
        e.Montant = Monnaie() - piece.NetAPayer;
        e.DateEcheance = piece.DateEcheance.EstVide() ? b : piece.DateEcheance;
        return {e};
    }
    const QVector<TxLigneMode> lignes = Lignes(piece.ModeReglement);
    if (lignes.size() > 1 && Appuis().RepartirMontant) {
        const QVector<Monnaie> parts = Appuis().RepartirMontant(piece.NetAPayer, lignes);
        for (int i = 0; i < lignes.size() && i < parts.size(); ++i) {
            // Zero shares are skipped without leaving a gap in the numbers: 100, 0, 50 become
            // instalments 1 and 2.
            if (parts[i].EstNul())
                continue;
            TxEcheancePiece e;
            e.Numero = int32_t(r.size()) + 1;
            e.DateEcheance = DateDe(b, lignes[i]);
            e.Montant = parts[i];
            r << e;
        }
        return r;
    }
    TxEcheancePiece e;
    e.Numero = 1;
    e.Montant = piece.NetAPayer;
    // The document's own due date takes precedence over the one its terms give.
    if (!piece.DateEcheance.EstVide())
        e.DateEcheance = piece.DateEcheance;
    else if (lignes.size() == 1)
        e.DateEcheance = DateDe(b, lignes.first());
    else
        e.DateEcheance = b;
    return {e};
}

QVector<TxEcheancePiece> EcheancesEnregistrees(const TxPieceVente& piece)
{
    if (!piece.Existant || piece.EstBrouillon() || !AEcheances(piece) || !Appuis().EcheancesStockees)
        return {};
    return Appuis().EcheancesStockees(piece.EstAchat(), piece.Id);
}

} // namespace zov::TxPiecesVente
