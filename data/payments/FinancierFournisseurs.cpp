#include "data/payments/FinancierFournisseurs.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "data/payments/CotesEcheances.h"
#include "data/reference/AdresseFacturation.h"

namespace zov {

namespace {

const QString SqlEcheances = QStringLiteral(
    "SELECT E.ID_ECHEANCE, E.ID_PIECE, E.NUMERO, E.ID_TIERS, E.DATE_ECHEANCE, E.MONTANT, E.REGLE, "
    "E.MODE_REGLEMENT, E.LITIGE, E.NOTE, E.VERSION_LIGNE, P.TYPE_PIECE, P.NUMERO AS NUMERO_PIECE, P.DATE_PIECE, "
    "T.CODE AS CODE_TIERS, "
    "COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS")) +
    QStringLiteral(", T.CODE) AS NOM_TIERS "
    "FROM PIECES_ACHAT_ECHEANCES E "
    "JOIN PIECES_ACHAT P ON P.ID_PIECE = E.ID_PIECE "
    "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS ");

// The supplier's document date counts first; the instalments belong to the
// payer when there is one.
bool LireDocumentFournisseur(qint64 idPiece, financier::TxDocumentEcheances& d)
{
    auto p = Connexion().Requete(QStringLiteral(
        "SELECT TYPE_PIECE, ETAT, COALESCE(SUIVI, '') AS SUIVI, COALESCE(MODE_REGLEMENT, '') AS MODE_REGLEMENT, "
        "NET_A_PAYER, COALESCE(DATE_DOCUMENT_FOURNISSEUR, DATE_PIECE) AS DATE_BASE, DATE_ECHEANCE, ID_TIERS, "
        "COALESCE(ID_TIERS_PAYEUR, 0) AS ID_TIERS_PAYEUR FROM PIECES_ACHAT WHERE ID_PIECE = ?"));
    p->Lier(0, idPiece);
    if (!p->Ouvrir())
        return false;
    d = financier::DocumentDeRequete(*p);
    const int32_t idPayeur = p->Champ(QStringLiteral("ID_TIERS_PAYEUR")).Entier();
    d.Proprietaire = idPayeur > 0 ? idPayeur : p->Champ(QStringLiteral("ID_TIERS")).Entier();
    return true;
}

} // namespace

const financier::TxCoteEcheances& financier::CoteFournisseurs()
{
    static const TxCoteEcheances cote{.Achat = true, .Pieces = QStringLiteral("PIECES_ACHAT"),
                                      .Echeances = QStringLiteral("PIECES_ACHAT_ECHEANCES"), .Suffixe = QStringLiteral("FOU"),
                                      .Lecture = SqlEcheances, .DeRequete = EcheanceFournisseurDeRequete,
                                      .LireDocument = LireDocumentFournisseur, .DateSuitEcheanceUnique = true};
    return cote;
}

TxEcheance EcheanceFournisseurDeRequete(const TxRequete& q)
{
    TxEcheance e = EcheanceDeRequete(q); // the dunning columns are absent and stay empty
    e.NiveauRelance = 0;
    e.RelanceeLe = DateHeure();
    e.IdPieceIndemnite = 0;
    e.NomPiece.clear();
    return e;
}

TxReglement ReglementFournisseurDeRequete(const TxRequete& q)
{
    TxReglement r = financier::ReglementCommunDeRequete(q);
    r.ValideLe = q.Champ(QStringLiteral("FIGE_LE")).Date();
    r.GesteValidation = financier::TexteRogne(q, QStringLiteral("GESTE_FIGE"));
    return r;
}

QVector<TxEcheance> EcheancesFournisseurDeRequete(const QString& sql, const QVariantList& valeurs)
{
    return financier::EcheancesLues(sql, valeurs, EcheanceFournisseurDeRequete);
}

void TxEcheancierFournisseurs::Generer(qint64 idPiece) { financier::GenererEcheances(financier::CoteFournisseurs(), idPiece); }

void TxEcheancierFournisseurs::SupprimerDuDocument(qint64 idPiece) { financier::SupprimerEcheances(financier::CoteFournisseurs(), idPiece); }

TxEcheance TxEcheancierFournisseurs::Lire(qint64 id) { return financier::LireEcheance(financier::CoteFournisseurs(), id); }

QVector<TxEcheance> TxEcheancierFournisseurs::DuDocument(qint64 idPiece)
{
    return financier::EcheancesDuDocument(financier::CoteFournisseurs(), idPiece);
}

QVector<TxEcheance> TxEcheancierFournisseurs::Ouvertes(int32_t idTiers) { return financier::EcheancesOuvertes(financier::CoteFournisseurs(), idTiers); }

Monnaie TxEcheancierFournisseurs::Du(int32_t idTiers) { return financier::DuTiers(financier::CoteFournisseurs(), idTiers); }

Monnaie TxEcheancierFournisseurs::ResteDuDocument(qint64 idPiece) { return financier::ResteDocument(financier::CoteFournisseurs(), idPiece); }

Monnaie TxEcheancierFournisseurs::RegleDuDocument(qint64 idPiece) { return financier::RegleDocument(financier::CoteFournisseurs(), idPiece); }

void TxEcheancierFournisseurs::Reporter(qint64 id, DateHeure nouvelleDate)
{
    financier::ReporterEcheance(financier::CoteFournisseurs(), id, nouvelleDate);
}

qint64 TxEcheancierFournisseurs::Fractionner(qint64 id, Monnaie montant, DateHeure date)
{
    return financier::FractionnerEcheance(financier::CoteFournisseurs(), id, montant, date);
}

void TxEcheancierFournisseurs::PoserLitige(qint64 id, bool litige, const QString& note)
{
    financier::PoserLitigeEcheance(financier::CoteFournisseurs(), id, litige, note);
}

} // namespace zov
