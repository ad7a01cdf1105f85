/*
 * Gathers from the database what the closures file says and hands it to EcrireTetes as one
 * TxContenuTetes. EnvoisDuTransfert rebuilds the record of a transfer, asking PremiersEnvois for
 * more only on a retransfer, and Construire takes such a record and adds the closures, the company
 * and the current chain head. The closures are linked in id order, each given the fingerprint of
 * the one before it. Everything here only reads, and no transaction is opened, so reads that must
 * agree with each other depend on the caller's.
 */
#include "data/payments/TetesClotures.h"

#include "core/Connexion.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/payments/SocieteFichiers.h"

#include <utility>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// The Precedente of the oldest closure, which has none before it.
const QString Zeros = QString(64, u'0');

// Each fingerprint is computed from the stored bytes, not read from a column. The + 0 turns the
// sort key into an expression, so Firebird sorts the transfer's few rows instead of walking an
// index on ID_FICHIER.
QVector<TxFichierEnvoye> FichiersDuTransfert(qint64 idTransfert)
{
    QVector<TxFichierEnvoye> r;
    auto q = ConnexionCourante().Requete(
        QStringLiteral("SELECT NOM_FICHIER, FICHIER FROM TRANSFERTS_COMPTA_FICHIERS WHERE ID_TRANSFERT = ? ORDER BY ID_FICHIER + 0"));
    q->LierPositions({Id64(idTransfert)});
    // Ouvrir already stands on the first row, so the row is read before Suivant moves on; the
    // other loops here work the same way.
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        r << TxFichierEnvoye{Rogner(q->Champ(0).Texte()), EmpreinteFichier(q->Champ(1).Octets())};
    return r;
}

// A closure's row as its line carries it, with the rendering its fingerprint covers.
const QString SelectCloture = QStringLiteral(
    "SELECT ID_CLOTURE, NATURE, DU, AU, NB, TOTAL, CUMUL, CREE_LE, CHAINE_ORDRE, CHAINE_EMPREINTE, EMPREINTE, "
    "FN_CLOTURE_RENDU_SELON(RENDU_EMPREINTE, ID_CLOTURE, NATURE, DU, AU, NB, TOTAL, CUMUL, CREE_LE, ID_UTILISATEUR, POSTE, "
    "CHAINE_ORDRE, CHAINE_EMPREINTE) AS ECRITURE FROM CLOTURES_REGLEMENTS ");

// Fills neither Precedente nor Nouvelle: they depend on the other closures and on what has left,
// which one row can't tell.
TxTeteCloture LireCloture(const TxRequete& q)
{
    TxTeteCloture c;
    c.Id = q.Champ("ID_CLOTURE").Entier64();
    c.Nature = Rogner(q.Champ("NATURE").Texte());
    c.Du = q.Champ("DU").Date().SansHeure();
    c.Au = q.Champ("AU").Date().SansHeure();
    c.Nb = q.Champ("NB").Entier();
    c.Total = q.Champ("TOTAL").Devise();
    c.Cumul = q.Champ("CUMUL").Devise();
    c.CreeLe = q.Champ("CREE_LE").Date();
    c.ChaineOrdre = q.Champ("CHAINE_ORDRE").EstNull() ? 0 : q.Champ("CHAINE_ORDRE").Entier64();
    c.ChaineEmpreinte = Rogner(q.Champ("CHAINE_EMPREINTE").Texte());
    c.Empreinte = Rogner(q.Champ("EMPREINTE").Texte());
    // Taken without Rogner, unlike the other texts: the fingerprint covers this rendering, so
    // trimming it could make the two disagree.
    c.Ecriture = q.Champ("ECRITURE").Texte();
    return c;
}

} // namespace

// The outer parentheses matter: EnvoisDuTransfert appends this after an AND, and a bare OR would
// let in files of other transfers. TETES covers a closures file stored without any closure id.
QString TxTetesClotures::ConditionFichierTetes() { return QStringLiteral("(F.ID_CLOTURE IS NOT NULL OR F.TETES IS TRUE)"); }

QVector<TxTeteCloture> TxTetesClotures::Clotures()
{
    QVector<TxTeteCloture> r;
    auto q = ConnexionCourante().Requete(SelectCloture + QStringLiteral("ORDER BY ID_CLOTURE"));
    QString precedente = Zeros;
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxTeteCloture c = LireCloture(*q);
        // The link follows row order, not consecutive ids: with closures 3 and 5, closure 5 gets
        // the fingerprint of 3. The ORDER BY above is therefore part of the result.
        c.Precedente = precedente;
        precedente = c.Empreinte;
        r << c;
    }
    return r;
}

TxTeteCloture TxTetesClotures::Cloture(qint64 idCloture)
{
    auto q = ConnexionCourante().Requete(SelectCloture + QStringLiteral("WHERE ID_CLOTURE = ?"));
    q->LierPositions({Id64(idCloture)});
    return q->Ouvrir() ? LireCloture(*q) : TxTeteCloture();
}

qint64 TxTetesClotures::DerniereSortie()
{
    return ConnexionCourante().ScalaireInt64(
        QStringLiteral("SELECT COALESCE(MAX(ID_CLOTURE), 0) FROM TRANSFERTS_COMPTA_FICHIERS WHERE ID_CLOTURE IS NOT NULL"), {}, 0);
}

// Two periods meet when each starts no later than the other ends, bounds included, hence au bound
// before du. For 1 to 31 March, a transfer from 15 February to 1 March is kept and one ending on
// 28 February is not.
QVector<TxEnvoi> TxTetesClotures::PremiersEnvois(DateHeure du, DateHeure au, qint64 sauf)
{
    QVector<TxEnvoi> r;
    {
        auto q = ConnexionCourante().Requete(QStringLiteral(
            "SELECT T.ID_TRANSFERT, T.DATE_DU, T.DATE_AU, T.CREE_LE FROM TRANSFERTS_COMPTA T WHERE T.REPRISE IS FALSE "
            "AND T.DATE_DU <= ? AND T.DATE_AU >= ? AND T.ID_TRANSFERT <> ? "
            "AND EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_FICHIERS F WHERE F.ID_TRANSFERT = T.ID_TRANSFERT) ORDER BY T.ID_TRANSFERT"));
        q->LierPositions({au.VersDate(), du.VersDate(), Id64(sauf)});
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            TxEnvoi e;
            e.IdTransfert = q->Champ(0).Entier64();
            e.Du = q->Champ(1).Date().SansHeure();
            e.Au = q->Champ(2).Date().SansHeure();
            e.PartiLe = q->Champ(3).Date();
            r << e;
        }
    }
    for (TxEnvoi& e : r)
        e.Fichiers = FichiersDuTransfert(e.IdTransfert);
    return r;
}

TxEnvoiTetes TxTetesClotures::EnvoisDuTransfert(qint64 idTransfert)
{
    TxEnvoiTetes r;
    auto q = ConnexionCourante().Requete(
        QStringLiteral("SELECT REPRISE, DATE_DU, DATE_AU, CREE_LE FROM TRANSFERTS_COMPTA WHERE ID_TRANSFERT = ?"));
    q->LierPositions({Id64(idTransfert)});
    // An unknown transfer returns here, before Precedent.Dit is set.
    if (!q->Ouvrir())
        return r;
    r.Envoi.IdTransfert = idTransfert;
    r.Envoi.Reprise = q->Champ(0).Booleen();
    r.Envoi.Du = q->Champ(1).Date().SansHeure();
    r.Envoi.Au = q->Champ(2).Date().SansHeure();
    r.Envoi.PartiLe = q->Champ(3).Date();
    q.reset();
    r.Envoi.Fichiers = FichiersDuTransfert(idTransfert);
    // The sending before it, whatever its kind, and its own closures file.
    r.Precedent.Dit = true;
    // A transfer without stored files doesn't count as a sending: if 8 has none, the one before 9
    // is 7.
    auto p = ConnexionCourante().Requete(QStringLiteral(
        "SELECT FIRST 1 T.ID_TRANSFERT, T.REPRISE, T.CREE_LE, T.DATE_DU, T.DATE_AU FROM TRANSFERTS_COMPTA T WHERE T.ID_TRANSFERT < ? "
        "AND EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_FICHIERS F WHERE F.ID_TRANSFERT = T.ID_TRANSFERT) ORDER BY T.ID_TRANSFERT DESC"));
    p->LierPositions({Id64(idTransfert)});
    if (p->Ouvrir()) {
        r.Precedent.Envoi.IdTransfert = p->Champ(0).Entier64();
        r.Precedent.Envoi.Reprise = p->Champ(1).Booleen();
        r.Precedent.Envoi.PartiLe = p->Champ(2).Date();
        r.Precedent.Envoi.Du = p->Champ(3).Date().SansHeure();
        r.Precedent.Envoi.Au = p->Champ(4).Date().SansHeure();
        p.reset();
        auto f = ConnexionCourante().Requete(QStringLiteral("SELECT FIRST 1 F.FICHIER FROM TRANSFERTS_COMPTA_FICHIERS F WHERE F.ID_TRANSFERT = ? AND ")
                                             + ConditionFichierTetes() + QStringLiteral(" ORDER BY F.ID_FICHIER + 0"));
        f->LierPositions({Id64(r.Precedent.Envoi.IdTransfert)});
        if (f->Ouvrir())
            r.Precedent.EmpreinteTetes = EmpreinteFichier(f->Champ(0).Octets());
    } else {
        p.reset();
        // None left: the dossier's first, unless a purge took the earlier ones.
        r.Precedent.Purge = ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PURGES"), {}, 0) > 0;
    }
    p.reset();
    if (r.Envoi.Reprise)
        r.PremiersEnvois = PremiersEnvois(r.Envoi.Du, r.Envoi.Au, idTransfert);
    return r;
}

QString TxTetesClotures::Construire(DateHeure du, DateHeure au, qint64 derniereSortie, const TxEnvoiTetes& envois)
{
    QVector<TxTeteCloture> clotures = Clotures();
    // Strictly after: with 12 as the last one out, 12 is old and 13 is new; with 0, every closure
    // with a positive id is new.
    for (TxTeteCloture& c : clotures)
        c.Nouvelle = c.Id > derniereSortie;
    TxContenuTetes contenu;
    contenu.Du = du;
    contenu.Au = au;
    contenu.Societe = SocieteDesFichiers();
    {
        auto q = ConnexionCourante().Requete(QStringLiteral("SELECT TETE_ORDRE, TETE_EMPREINTE FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1"));
        if (q->Ouvrir()) {
            contenu.ChaineOrdre = q->Champ(0).Entier64();
            contenu.ChaineEmpreinte = Rogner(q->Champ(1).Texte());
        }
    }
    contenu.Envois = envois;
    contenu.Clotures = std::move(clotures);
    return EcrireTetes(contenu);
}

// The sort takes the highest closure id, then its lowest file id, so a later retransfer of the
// same closure doesn't move the date it left: for closure 12 in files 40 and 55, file 40 is kept.
TxTeteSortie TxTetesClotures::DerniereTeteSortie()
{
    TxTeteSortie s;
    s.NbClotures = ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS"), {}, 0);
    // The first transfer that carried the latest head that left.
    auto q = ConnexionCourante().Requete(QStringLiteral(
        "SELECT FIRST 1 F.ID_CLOTURE, C.NATURE, C.DU, C.EMPREINTE, T.CREE_LE, T.DATE_DU, T.DATE_AU "
        "FROM TRANSFERTS_COMPTA_FICHIERS F JOIN TRANSFERTS_COMPTA T ON T.ID_TRANSFERT = F.ID_TRANSFERT "
        "JOIN CLOTURES_REGLEMENTS C ON C.ID_CLOTURE = F.ID_CLOTURE "
        "WHERE F.ID_CLOTURE IS NOT NULL ORDER BY F.ID_CLOTURE DESC, F.ID_FICHIER"));
    if (q->Ouvrir()) {
        s.IdCloture = q->Champ(0).Entier64();
        s.Nature = Rogner(q->Champ(1).Texte());
        s.Du = q->Champ(2).Date().SansHeure();
        s.Empreinte = Rogner(q->Champ(3).Texte());
        s.PartieLe = q->Champ(4).Date();
        s.TransfertDu = q->Champ(5).Date().SansHeure();
        s.TransfertAu = q->Champ(6).Date().SansHeure();
    }
    q.reset();
    // Has to follow the read above, which sets IdCloture; when no head has left it compares with
    // 0.
    s.NbEnAttente = ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE > ?"),
                                                       {Id64(s.IdCloture)}, 0);
    return s;
}

} // namespace zov
