#include "data/payments/FinancierFournisseurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/ValeursSql.h"

#include <QHash>

namespace zov {

using namespace financier;

namespace {

const QString SqlEcheances = QStringLiteral(
    "SELECT E.ID_ECHEANCE, E.ID_PIECE, E.NUMERO, E.ID_TIERS, E.DATE_ECHEANCE, E.MONTANT, E.REGLE, "
    "E.MODE_REGLEMENT, E.LITIGE, E.NOTE, E.VERSION_LIGNE, P.TYPE_PIECE, P.NUMERO AS NUMERO_PIECE, P.DATE_PIECE, "
    "T.CODE AS CODE_TIERS, "
    "COALESCE((SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS "
    "AND A.FACTURATION_PRINCIPALE IS TRUE ORDER BY A.ID_ADRESSE), T.CODE) AS NOM_TIERS "
    "FROM PIECES_ACHAT_ECHEANCES E "
    "JOIN PIECES_ACHAT P ON P.ID_PIECE = E.ID_PIECE "
    "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS ");

Monnaie Somme(const QString& sql, const QVariantList& valeurs)
{
    return Connexion().ScalaireDevise(sql, valeurs, Monnaie());
}

void ExigerSansReglement(qint64 idPiece)
{
    if (Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT_ECHEANCES WHERE ID_PIECE = ? AND REGLE <> 0"), {idPiece}, 0)
        > 0)
        throw EZov(Format(Traduire("%s porte un règlement : elle ne se modifie ni ne se supprime tant qu'il y est posé."),
                          {Capitaliser(LibellePieceAchat(idPiece))}));
}

} // namespace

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
    TxReglement r;
    const auto date = [&](const char* c) { return q.Champ(QString::fromLatin1(c)).Date(); };
    r.Id = q.Champ(QStringLiteral("ID_REGLEMENT")).Entier64();
    r.Numero = TexteRogne(q, QStringLiteral("NUMERO"));
    r.Nature = TexteRogne(q, QStringLiteral("NATURE"));
    r.IdTiers = q.Champ(QStringLiteral("ID_TIERS")).Entier();
    r.DateReglement = date("DATE_REGLEMENT").SansHeure();
    r.Montant = q.Champ(QStringLiteral("MONTANT")).Devise();
    r.ModeReglement = TexteRogne(q, QStringLiteral("MODE_REGLEMENT"));
    r.MoyenNorme = TexteRogne(q, QStringLiteral("MOYEN_NORME"));
    r.Moyen = TexteRogne(q, QStringLiteral("MOYEN"));
    r.Reference = q.Champ(QStringLiteral("REFERENCE")).Texte();
    r.IdBanque = q.Champ(QStringLiteral("ID_BANQUE")).Entier();
    r.IdAnnule = q.Champ(QStringLiteral("ID_ANNULE")).Entier64();
    r.Motif = q.Champ(QStringLiteral("MOTIF")).Texte();
    r.IdPiece = q.Champ(QStringLiteral("ID_PIECE")).Entier64();
    r.Note = q.Champ(QStringLiteral("NOTE")).Texte();
    r.CreeLe = date("CREE_LE");
    r.ValideLe = date("FIGE_LE");
    r.GesteValidation = TexteRogne(q, QStringLiteral("GESTE_FIGE"));
    r.Annule = q.Champ(QStringLiteral("NB_ANNULE")).Entier() > 0;
    r.Affecte = q.Champ(QStringLiteral("AFFECTE")).Devise();
    r.Existant = true;
    return r;
}

QVector<TxEcheance> EcheancesFournisseurDeRequete(const QString& sql, const QVariantList& valeurs)
{
    QVector<TxEcheance> r;
    auto q = Connexion().Requete(sql);
    q->LierPositions(valeurs);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back(EcheanceFournisseurDeRequete(*q));
    return r;
}

void TxEcheancierFournisseurs::Generer(qint64 idPiece)
{
    if (!Connexion().DansUneTransaction())
        throw EZov(Traduire("Les échéances se posent dans la transaction qui enregistre le document."));
    auto p = Connexion().Requete(QStringLiteral(
        "SELECT TYPE_PIECE, ETAT, COALESCE(SUIVI, '') AS SUIVI, COALESCE(MODE_REGLEMENT, '') AS MODE_REGLEMENT, "
        "NET_A_PAYER, COALESCE(DATE_DOCUMENT_FOURNISSEUR, DATE_PIECE) AS DATE_BASE, DATE_ECHEANCE, ID_TIERS, "
        "COALESCE(ID_TIERS_PAYEUR, 0) AS ID_TIERS_PAYEUR FROM PIECES_ACHAT WHERE ID_PIECE = ?"));
    p->Lier(0, idPiece);
    if (!p->Ouvrir())
        return;
    const QString type = TexteRogne(*p, QStringLiteral("TYPE_PIECE"));
    const QString etat = TexteRogne(*p, QStringLiteral("ETAT"));
    const QString suivi = TexteRogne(*p, QStringLiteral("SUIVI"));
    const QString mode = TexteRogne(*p, QStringLiteral("MODE_REGLEMENT"));
    const Monnaie net = p->Champ(QStringLiteral("NET_A_PAYER")).Devise();
    const DateHeure base = p->Champ(QStringLiteral("DATE_BASE")).Date().SansHeure();
    const DateHeure dateEcheance = p->Champ(QStringLiteral("DATE_ECHEANCE")).Date().SansHeure();
    const int32_t idTiers = p->Champ(QStringLiteral("ID_TIERS")).Entier();
    const int32_t idPayeur = p->Champ(QStringLiteral("ID_TIERS_PAYEUR")).Entier();
    p->Fermer();

    const bool avoir = type == QLatin1String("AVOFOU") || type == QLatin1String("AVAFOU");
    if (!avoir && type != QLatin1String("FACFOU") && type != QLatin1String("ACOFOU"))
        return;
    ExigerSansReglement(idPiece);

    // Only the dispute flag and the note live on across a regeneration here.
    QHash<int32_t, bool> litiges;
    QHash<int32_t, QString> notes;
    auto v = Connexion().Requete(QStringLiteral(
        "SELECT NUMERO, LITIGE, COALESCE(NOTE, '') FROM PIECES_ACHAT_ECHEANCES WHERE ID_PIECE = ?"));
    v->Lier(0, idPiece);
    for (bool l = v->Ouvrir(); l; l = v->Suivant()) {
        const int32_t n = v->Champ(0).Entier();
        if (v->Champ(1).Booleen())
            litiges.insert(n, true);
        const QString note = v->Champ(2).Texte();
        if (!note.isEmpty())
            notes.insert(n, note);
    }
    v->Fermer();
    Connexion().Executer(QStringLiteral("DELETE FROM PIECES_ACHAT_ECHEANCES WHERE ID_PIECE = ?"), {idPiece});
    if (etat == QLatin1String("BROUILLON") || suivi.compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0
        || net.EstNul())
        return;
    const int32_t proprietaire = idPayeur > 0 ? idPayeur : idTiers;

    QVector<Monnaie> montants;
    QVector<DateHeure> dates;
    if (EcheancesSaisiesAjustees(true, idPiece, net, montants, dates)) {
        if (avoir)
            for (Monnaie& m : montants)
                m = -m;
    } else if (avoir) {
        montants = {-net};
        dates = {dateEcheance.EstVide() ? base : dateEcheance};
    } else {
        const QVector<TxLigneMode> lignes = TxEcheancier::LignesDuMode(mode);
        if (lignes.size() > 1) {
            montants = TxEcheancier::RepartirMontant(net, lignes);
            for (const TxLigneMode& l : lignes)
                dates.push_back(TxEcheancier::DateDeLigne(base, l));
        } else {
            montants = {net};
            dates = {!dateEcheance.EstVide() ? dateEcheance
                                             : (lignes.isEmpty() ? base : TxEcheancier::DateDeLigne(base, lignes[0]))};
        }
    }

    auto ins = Connexion().Requete(QStringLiteral(
        "INSERT INTO PIECES_ACHAT_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE, MODE_REGLEMENT, "
        "LITIGE, NOTE) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)"));
    int32_t numero = 0;
    DateHeure premiere;
    for (int i = 0; i < montants.size(); ++i) {
        if (montants[i].EstNul())
            continue;
        ++numero;
        ins->LierPositions({idPiece, numero, proprietaire, DateSql(dates[i]), QVariant::fromValue(montants[i]),
                            TexteOuNull(mode), litiges.value(numero, false),
                            notes.contains(numero) ? QVariant(notes.value(numero)) : QVariant()});
        ins->Executer();
        if (numero == 1)
            premiere = dates[i];
    }
    if (montants.size() > 1 && !premiere.EstVide() && Jour(premiere) != dateEcheance)
        Connexion().Executer(QStringLiteral("UPDATE PIECES_ACHAT SET DATE_ECHEANCE = ? WHERE ID_PIECE = ?"),
                             {DateSql(premiere), idPiece});
}

void TxEcheancierFournisseurs::SupprimerDuDocument(qint64 idPiece)
{
    ExigerSansReglement(idPiece);
    Connexion().Executer(QStringLiteral("DELETE FROM PIECES_ACHAT_ECHEANCES WHERE ID_PIECE = ?"), {idPiece});
}

TxEcheance TxEcheancierFournisseurs::Lire(qint64 id)
{
    const QVector<TxEcheance> r =
        EcheancesFournisseurDeRequete(SqlEcheances + QStringLiteral("WHERE E.ID_ECHEANCE = ?"), {id});
    return r.isEmpty() ? TxEcheance() : r.first();
}

QVector<TxEcheance> TxEcheancierFournisseurs::DuDocument(qint64 idPiece)
{
    return EcheancesFournisseurDeRequete(SqlEcheances + QStringLiteral("WHERE E.ID_PIECE = ? ORDER BY E.NUMERO"),
                                         {idPiece});
}

QVector<TxEcheance> TxEcheancierFournisseurs::Ouvertes(int32_t idTiers)
{
    return EcheancesFournisseurDeRequete(
        SqlEcheances
            + QStringLiteral("WHERE E.MONTANT <> E.REGLE AND E.ID_TIERS = ? ORDER BY E.DATE_ECHEANCE, E.ID_ECHEANCE"),
        {idTiers});
}

Monnaie TxEcheancierFournisseurs::Du(int32_t idTiers)
{
    return Somme(QStringLiteral("SELECT COALESCE(SUM(MONTANT - REGLE), 0) FROM PIECES_ACHAT_ECHEANCES WHERE ID_TIERS = ?"),
                 {idTiers});
}

Monnaie TxEcheancierFournisseurs::ResteDuDocument(qint64 idPiece)
{
    return Somme(QStringLiteral("SELECT COALESCE(SUM(MONTANT - REGLE), 0) FROM PIECES_ACHAT_ECHEANCES WHERE ID_PIECE = ?"),
                 {idPiece});
}

Monnaie TxEcheancierFournisseurs::RegleDuDocument(qint64 idPiece)
{
    return Somme(QStringLiteral("SELECT COALESCE(SUM(REGLE), 0) FROM PIECES_ACHAT_ECHEANCES WHERE ID_PIECE = ?"),
                 {idPiece});
}

void TxEcheancierFournisseurs::Reporter(qint64 id, DateHeure nouvelleDate)
{
    if (nouvelleDate.EstVide())
        throw EZov(Traduire("La nouvelle date d'échéance est vide."));
    Connexion().DansTransaction([&] {
        const TxEcheance e = Lire(id);
        if (e.Id == 0)
            throw EZov(Traduire("Cette échéance n'existe plus."));
        if (e.Soldee())
            throw EZov(Traduire("Une échéance soldée ne se reporte pas."));
        Connexion().Executer(QStringLiteral("UPDATE PIECES_ACHAT_ECHEANCES SET DATE_ECHEANCE = ? WHERE ID_ECHEANCE = ?"),
                             {DateSql(nouvelleDate), id});
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT_ECHEANCES WHERE ID_PIECE = ?"),
                                       {e.IdPiece}, 0)
            == 1)
            Connexion().Executer(QStringLiteral("UPDATE PIECES_ACHAT SET DATE_ECHEANCE = ? WHERE ID_PIECE = ?"),
                                 {DateSql(nouvelleDate), e.IdPiece});
        MemoriserEcheancesSaisies(true, e.IdPiece);
    });
}

qint64 TxEcheancierFournisseurs::Fractionner(qint64 id, Monnaie montant, DateHeure date)
{
    if (date.EstVide())
        throw EZov(Traduire("La date de la nouvelle échéance est vide."));
    qint64 nouvelle = 0;
    Connexion().DansTransaction([&] {
        const TxEcheance e = Lire(id);
        if (e.Id == 0)
            throw EZov(Traduire("Cette échéance n'existe plus."));
        nouvelle = financier::DetacherPart(true, e, montant, date);
    });
    return nouvelle;
}

void TxEcheancierFournisseurs::PoserLitige(qint64 id, bool litige, const QString& note)
{
    Connexion().DansTransaction([&] {
        if (Connexion().Executer(QStringLiteral("UPDATE PIECES_ACHAT_ECHEANCES SET LITIGE = ?, NOTE = ? WHERE ID_ECHEANCE = ?"),
                                 {litige, TexteOuNull(note), id})
            != 1)
            throw EZov(Traduire("Cette échéance n'existe plus."));
    });
}

} // namespace zov
