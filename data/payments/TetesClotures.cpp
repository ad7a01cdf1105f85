#include "data/payments/TetesClotures.h"

#include "core/Connexion.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/payments/FormesFichiers.h"

#include <QDate>

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

const QString Zeros = QString(64, u'0');

// The fixed parts of the file's lines: what writes them reads them.
const QString SujetTetes = QStringLiteral("têtes des clôtures des règlements clients, transfert du ");
const QString Au = QStringLiteral(" au ");
const QString LigneNombre = QStringLiteral("# Clôtures : ");
const QString LigneChaine = QStringLiteral("# Chaîne des règlements au départ de ce fichier : rang ");
const QString EmpreinteDeChaine = QStringLiteral(", empreinte ");
const QString LigneEnvoi = QStringLiteral("# Envoi : ");
const QString LignePremierEnvoi = QStringLiteral("# Premier envoi : ");
const QString LigneFichierEnvoi = QStringLiteral("# Fichier de cet envoi : ");
const QString LigneFichierPremier = QStringLiteral("# Fichier du premier envoi : ");
const QString LignePrecedent = QStringLiteral("# Envoi précédent : ");
const QString Aucun = QStringLiteral("aucun, ce fichier part avec le premier envoi du dossier");
const QString Purge = QStringLiteral("aucun que le dossier garde encore, une purge y est passée");
const QString TetesSha = QStringLiteral(", fichier des têtes SHA-256 ");
const QString SansTetes = QStringLiteral(", sans fichier des têtes");
const QString Sha = QStringLiteral(", SHA-256 ");
const QString Transfert = QStringLiteral("transfert n° ");
const QString Retransfert = QStringLiteral("retransfert n° ");
const QString Du = QStringLiteral(" du ");
const QString PartiLe = QStringLiteral(", parti le ");
const QString LigneEmpreinte = QStringLiteral("# Empreinte de ce fichier : ");
const QString Colonnes = QStringLiteral("Clôture;Nature;Période;Du;Au;Règlements;Total;Cumul;Close le;Rang de la chaîne;"
                                        "Empreinte de la chaîne;Empreinte de la clôture;Nouvelle");
const QString ColonnesEcritures = QStringLiteral(";Empreinte précédente;Écriture de l'empreinte");

QString Champ(const QStringList& l, int rang) { return rang < l.size() ? l[rang] : QString(); }

QString LigneDeEnvoi(const TxEnvoi& e)
{
    return LigneEnvoi + (e.Reprise ? Retransfert : Transfert) + QString::number(e.IdTransfert) + PartiLe + HorodatageFichier(e.PartiLe);
}

// « transfert n° 3 du 01/01/2026 au 31/01/2026, parti le … ».
QString EnvoiDate(const TxEnvoi& e)
{
    return (e.Reprise ? Retransfert : Transfert) + QString::number(e.IdTransfert) + Du + DateFichier(e.Du) + Au + DateFichier(e.Au)
           + PartiLe + HorodatageFichier(e.PartiLe);
}

QString LigneDePremier(const TxEnvoi& e) { return LignePremierEnvoi + EnvoiDate(e); }

// « transfert n° 11 du … au …, parti le …, fichier des têtes SHA-256 … », « … sans fichier des têtes », « aucun… ».
QString LigneDePrecedent(const TxEnvoiPrecedent& p)
{
    if (p.Envoi.IdTransfert <= 0)
        return LignePrecedent + (p.Purge ? Purge : Aucun);
    return LignePrecedent + EnvoiDate(p.Envoi) + (p.EmpreinteTetes.isEmpty() ? SansTetes : TetesSha + p.EmpreinteTetes);
}

// « transfert n° 12, parti le … » and « transfert n° 3 du … au …, parti le … » read back.
TxEnvoi LireEnvoi(QString t)
{
    TxEnvoi e;
    e.Reprise = t.startsWith(Retransfert);
    t = t.mid((e.Reprise ? Retransfert : Transfert).size());
    const qsizetype parti = t.lastIndexOf(PartiLe);
    if (parti >= 0) {
        e.PartiLe = LireHorodatageFichier(t.mid(parti + PartiLe.size()));
        t = t.left(parti);
    }
    const qsizetype du = t.indexOf(Du);
    if (du >= 0) {
        const QString periode = t.mid(du + Du.size());
        e.Du = LireDateFichier(periode.section(Au, 0, 0));
        e.Au = LireDateFichier(periode.section(Au, 1, 1));
        t = t.left(du);
    }
    e.IdTransfert = t.toLongLong();
    return e;
}

TxEnvoiPrecedent LirePrecedent(QString t)
{
    TxEnvoiPrecedent p;
    p.Dit = true;
    p.Purge = t == Purge;
    if (p.Purge || t == Aucun)
        return p;
    const qsizetype sha = t.lastIndexOf(TetesSha);
    if (sha >= 0) {
        p.EmpreinteTetes = t.mid(sha + TetesSha.size());
        t = t.left(sha);
    } else if (t.endsWith(SansTetes)) {
        t.chop(SansTetes.size());
    }
    p.Envoi = LireEnvoi(t);
    return p;
}

TxFichierEnvoye LireFichierEnvoye(const QString& t)
{
    const qsizetype p = t.lastIndexOf(Sha);
    return p < 0 ? TxFichierEnvoye{t, QString()} : TxFichierEnvoye{t.left(p), t.mid(p + Sha.size())};
}

QVector<TxFichierEnvoye> FichiersDuTransfert(qint64 idTransfert)
{
    QVector<TxFichierEnvoye> r;
    auto q = ConnexionCourante().Requete(
        QStringLiteral("SELECT NOM_FICHIER, FICHIER FROM TRANSFERTS_COMPTA_FICHIERS WHERE ID_TRANSFERT = ? ORDER BY ID_FICHIER + 0"));
    q->LierPositions({Id64(idTransfert)});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        r << TxFichierEnvoye{Rogner(q->Champ(0).Texte()), EmpreinteFichier(q->Champ(1).Octets())};
    return r;
}

TxTeteCloture LireLigne(const QStringList& c)
{
    TxTeteCloture t;
    t.Champs = c;
    t.Id = Champ(c, ctId).toLongLong();
    t.Nature = Champ(c, ctNature);
    t.Du = LireDateFichier(Champ(c, ctDu));
    t.Au = LireDateFichier(Champ(c, ctAu));
    t.Nb = Champ(c, ctNb).toInt();
    t.Total = LireMontantFichier(Champ(c, ctTotal));
    t.Cumul = LireMontantFichier(Champ(c, ctCumul));
    t.CreeLe = LireHorodatageFichier(Champ(c, ctCreeLe));
    t.ChaineOrdre = Champ(c, ctChaineOrdre).toLongLong();
    t.ChaineEmpreinte = Champ(c, ctChaineEmpreinte);
    t.Empreinte = Champ(c, ctEmpreinte);
    t.Nouvelle = Champ(c, ctNouvelle) == u"oui";
    t.Precedente = Champ(c, ctPrecedente);
    t.Ecriture = LireTexteExactFichier(Champ(c, ctEcriture));
    return t;
}

QString Nouvelles(int n) { return n >= -1 && n <= 1 ? QStringLiteral("nouvelle") : QStringLiteral("nouvelles"); }

} // namespace

QString TxTetesClotures::NomFichier(DateHeure du, DateHeure au)
{
    const auto jour = [](DateHeure d) { return d.VersDate().toString(QStringLiteral("yyyyMMdd")); };
    return QStringLiteral("Clotures-reglements-%1-%2.csv").arg(jour(du), jour(au));
}

QString TxTetesClotures::Periode(const QString& nature, DateHeure du) { return PeriodeFichier(nature == u"ANNEE", du); }

bool TxTetesClotures::EstPremiereLigne(const QString& ligne) { return SujetPremiereLigne(ligne).startsWith(SujetTetes); }

QString TxTetesClotures::ConditionFichierTetes() { return QStringLiteral("(F.ID_CLOTURE IS NOT NULL OR F.TETES IS TRUE)"); }

namespace {

// A closure's row as its line carries it, with the rendering its fingerprint covers.
const QString SelectCloture = QStringLiteral(
    "SELECT ID_CLOTURE, NATURE, DU, AU, NB, TOTAL, CUMUL, CREE_LE, CHAINE_ORDRE, CHAINE_EMPREINTE, EMPREINTE, "
    "FN_CLOTURE_RENDU_SELON(RENDU_EMPREINTE, ID_CLOTURE, NATURE, DU, AU, NB, TOTAL, CUMUL, CREE_LE, ID_UTILISATEUR, POSTE, "
    "CHAINE_ORDRE, CHAINE_EMPREINTE) AS ECRITURE FROM CLOTURES_REGLEMENTS ");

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
    c.Ecriture = q.Champ("ECRITURE").Texte();
    return c;
}

} // namespace

QVector<TxTeteCloture> TxTetesClotures::Clotures()
{
    QVector<TxTeteCloture> r;
    auto q = ConnexionCourante().Requete(SelectCloture + QStringLiteral("ORDER BY ID_CLOTURE"));
    QString precedente = Zeros;
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxTeteCloture c = LireCloture(*q);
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

QStringList TxTetesClotures::Champs(const TxTeteCloture& c)
{
    return {QString::number(c.Id),
            c.Nature,
            Periode(c.Nature, c.Du),
            DateFichier(c.Du),
            DateFichier(c.Au),
            QString::number(c.Nb),
            MontantFichier(c.Total),
            MontantFichier(c.Cumul),
            HorodatageFichier(c.CreeLe),
            c.ChaineOrdre > 0 ? QString::number(c.ChaineOrdre) : QString(),
            c.ChaineEmpreinte,
            c.Empreinte,
            c.Nouvelle ? QStringLiteral("oui") : QStringLiteral("non"),
            c.Precedente,
            TexteExactFichier(c.Ecriture)};
}

qint64 TxTetesClotures::DerniereSortie()
{
    return ConnexionCourante().ScalaireInt64(
        QStringLiteral("SELECT COALESCE(MAX(ID_CLOTURE), 0) FROM TRANSFERTS_COMPTA_FICHIERS WHERE ID_CLOTURE IS NOT NULL"), {}, 0);
}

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
    int nouvelles = 0;
    for (TxTeteCloture& c : clotures) {
        c.Nouvelle = c.Id > derniereSortie;
        nouvelles += c.Nouvelle ? 1 : 0;
    }
    qint64 ordre = 0;
    QString chaine;
    {
        auto q = ConnexionCourante().Requete(QStringLiteral("SELECT TETE_ORDRE, TETE_EMPREINTE FROM REGLEMENTS_CLIENTS_CHAINE WHERE UN = 1"));
        if (q->Ouvrir()) {
            ordre = q->Champ(0).Entier64();
            chaine = Rogner(q->Champ(1).Texte());
        }
    }
    const QString& fin = FinLigneFichier;
    QString t;
    t += PremiereLigne(SujetTetes + DateFichier(du) + Au + DateFichier(au)) + fin;
    t += LigneLegale() + fin;
    t += LigneSociete() + fin;
    t += LigneNombre + QStringLiteral("%1, dont %2 %3 depuis le transfert précédent").arg(clotures.size()).arg(nouvelles).arg(Nouvelles(nouvelles))
         + fin;
    t += LigneChaine + QString::number(ordre) + EmpreinteDeChaine + chaine + fin;
    if (envois.Envoi.IdTransfert > 0) {
        t += LigneDeEnvoi(envois.Envoi) + fin;
        for (const TxFichierEnvoye& f : envois.Envoi.Fichiers)
            t += LigneFichierEnvoi + f.Nom + Sha + f.Empreinte + fin;
        if (envois.Precedent.Dit)
            t += LigneDePrecedent(envois.Precedent) + fin;
        for (const TxEnvoi& e : envois.PremiersEnvois) {
            t += LigneDePremier(e) + fin;
            for (const TxFichierEnvoye& f : e.Fichiers)
                t += LigneFichierPremier + f.Nom + Sha + f.Empreinte + fin;
        }
    }
    t += QStringLiteral("# Une ligne par clôture, telle que le dossier la garde, avec l'empreinte de la clôture qui la précède et "
                        "l'écriture exacte que couvre la sienne ; la dernière ligne donne l'empreinte de ce fichier (SHA-256 des "
                        "octets UTF-8 de toutes les lignes qui la précèdent).")
         + fin;
    t += Colonnes + ColonnesEcritures + fin;
    for (const TxTeteCloture& c : clotures)
        t += Champs(c).join(u';') + fin;
    t += LigneEmpreinte + EmpreinteTexte(t) + fin;
    return t;
}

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
    s.NbEnAttente = ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE > ?"),
                                                       {Id64(s.IdCloture)}, 0);
    return s;
}

TxFichierTetesLu TxTetesClotures::Lire(const QString& texte)
{
    TxFichierTetesLu f;
    const QStringList lignes = LignesFichier(texte);
    if (lignes.isEmpty() || !EstPremiereLigne(lignes.first()))
        return f;
    const QString periode = SujetPremiereLigne(lignes.first()).mid(SujetTetes.size());
    f.Du = LireDateFichier(periode.section(Au, 0, 0));
    f.Au = LireDateFichier(periode.section(Au, 1, 1));
    bool colonnes = false;
    bool empreinteVue = false;
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QString& l = lignes[i];
        if (l.startsWith(LigneEmpreinte)) {
            empreinteVue = true;
            break;
        }
        if (colonnes) {
            if (!l.isEmpty())
                f.Clotures << LireLigne(ChampsFichier(l));
        } else if (l.startsWith(LigneChaine)) {
            const QString reste = l.mid(LigneChaine.size());
            f.ChaineOrdre = reste.section(EmpreinteDeChaine, 0, 0).toLongLong();
            f.ChaineEmpreinte = reste.section(EmpreinteDeChaine, 1, 1);
        } else if (l.startsWith(LigneEnvoi)) {
            f.Envois.Envoi = LireEnvoi(l.mid(LigneEnvoi.size()));
        } else if (l.startsWith(LignePrecedent)) {
            f.Envois.Precedent = LirePrecedent(l.mid(LignePrecedent.size()));
        } else if (l.startsWith(LigneFichierEnvoi)) {
            f.Envois.Envoi.Fichiers << LireFichierEnvoye(l.mid(LigneFichierEnvoi.size()));
        } else if (l.startsWith(LignePremierEnvoi)) {
            f.Envois.PremiersEnvois << LireEnvoi(l.mid(LignePremierEnvoi.size()));
        } else if (l.startsWith(LigneFichierPremier) && !f.Envois.PremiersEnvois.isEmpty()) {
            f.Envois.PremiersEnvois.last().Fichiers << LireFichierEnvoye(l.mid(LigneFichierPremier.size()));
        } else if (l == Colonnes || l == Colonnes + ColonnesEcritures) {
            colonnes = true;
            f.AvecEcritures = l.size() > Colonnes.size();
        }
    }
    f.Valide = colonnes && empreinteVue;
    // The digest covers every byte before its own line, which ends the file.
    const qsizetype fin = texte.lastIndexOf(FinLigneFichier + LigneEmpreinte);
    if (f.Valide && fin >= 0) {
        const qsizetype debut = fin + FinLigneFichier.size() + LigneEmpreinte.size();
        const QString dite = texte.mid(debut).trimmed();
        f.EmpreinteJuste = texte.mid(debut).endsWith(FinLigneFichier) && dite.size() == 64
                           && dite.compare(EmpreinteTexte(texte.left(fin + FinLigneFichier.size())), Qt::CaseInsensitive) == 0;
    }
    return f;
}

} // namespace zov
