#include "core/Verrous.h"
#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Postes.h"
#include "core/Session.h"

namespace zov {

namespace {

qsizetype Longueur(const QString& s) { return s.toUcs4().size(); }

// The keys as they are stored; a key no row can hold is a fault of the caller.
void Cles(const QString& ecran, const QString& cle, QString& e, QString& k)
{
    e = Rogner(ecran);
    k = Rogner(cle);
    if (e.isEmpty() || k.isEmpty() || Longueur(e) > TxVerrous::LongueurEcranMax || Longueur(k) > TxVerrous::LongueurCleMax)
        throw EZov(Format(Traduire(QStringLiteral("Verrou de fiche impossible : écran « %s », clé « %s ».")), {e, k}));
}

// Who writes the lock, from the session.
struct Identite {
    int32_t Id = 0;
    QString Nom;
    QString Poste;
    qint64 Connexion = 0;
};

Identite Moi(TxConnexion& c)
{
    Identite i;
    const TxSession& s = Session();
    if (s.EstOuverte()) {
        i.Id = s.Utilisateur().Id;
        i.Nom = CouperCaracteres(Rogner(s.Utilisateur().Nom), 120);
    }
    if (i.Nom.isEmpty())
        i.Nom = Traduire(QStringLiteral("un utilisateur"));
    i.Poste = CouperCaracteres(Rogner(s.Poste()), 60);
    if (i.Poste.isEmpty())
        i.Poste = Traduire(QStringLiteral("un poste"));
    i.Connexion = c.IdConnexion();
    return i;
}

// The row of the record; vieux when it was not refreshed for 20 minutes.
bool LireLigne(TxConnexion& c, const QString& e, const QString& k, TxVerrouInfo& info, bool& vieux)
{
    auto q = c.Requete(QStringLiteral(
        "SELECT ECRAN, CLE, ID_UTILISATEUR, UTILISATEUR, POSTE, CONNEXION, DEPUIS, VU_LE, "
        "       IIF(VU_LE IS NULL OR VU_LE < DATEADD(-%1 MINUTE TO CURRENT_TIMESTAMP), TRUE, FALSE) AS VIEUX "
        "  FROM VERROUS WHERE ECRAN = ? AND CLE = ?")
                           .arg(TxVerrous::MinutesPeremption));
    q->LierPositions({e, k});
    info.Vider();
    vieux = false;
    if (!q->Ouvrir())
        return false;
    info.Ecran = Rogner(q->Champ(0).Texte());
    info.Cle = Rogner(q->Champ(1).Texte());
    info.IdUtilisateur = q->Champ(2).Entier();
    info.Utilisateur = Rogner(q->Champ(3).Texte());
    info.Poste = Rogner(q->Champ(4).Texte());
    info.Connexion = q->Champ(5).Entier64();
    info.Depuis = q->Champ(6).Date();
    info.VuLe = q->Champ(7).Date();
    vieux = q->Champ(8).Booleen();
    return true;
}

// Whether an attachment still exists, read in a transaction of its own so
// that the monitoring snapshot is taken now. A failed read counts as alive:
// a lock is never taken over on a guess.
bool Vivant(TxConnexion& c, qint64 idAttachement)
{
    if (idAttachement <= 0)
        return false;
    try {
        TxTxCourte t(c, true);
        fb::Instruction& q = t.Q(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"));
        q.Lier(0, idAttachement);
        q.Executer();
        return !q.Suivante() || q[0].Entier64() > 0;
    } catch (...) {
        return true;
    }
}

// Runs sql on the caller's own row of the lock, if it still has it; the
// parameters are the screen key, the record key and the attachment.
void SurMaLigne(const QString& ecran, const QString& cle, TxConnexion* connexion, const QString& sql)
{
    TxConnexion& c = ConnexionChoisie(connexion);
    if (!TxVerrous::Disponible(c))
        return;
    QString e, k;
    Cles(ecran, cle, e, k);
    const qint64 id = c.IdConnexion();
    TxTenuePoste::DansTransaction(c, [&] { c.Executer(sql, {e, k, id}); });
}

// The locks the process-wide connection holds, as (screen, record) keys, so
// that a new attachment can take them again, with the database they are in.
struct Tenu {
    QString Ecran, Cle, Base;
    bool operator==(const Tenu& o) const { return Ecran == o.Ecran && Cle == o.Cle && Base == o.Base; }
};

QVector<Tenu>& Tenus()
{
    static QVector<Tenu> t;
    return t;
}

bool EstProcessus(const TxConnexion& c) { return &c == &TxConnexion::Instance(); }

void Noter(const TxConnexion& c, const QString& e, const QString& k)
{
    const Tenu t{e, k, c.Params().Chemin};
    if (EstProcessus(c) && !Tenus().contains(t))
        Tenus().push_back(t);
}

void Oublier(const TxConnexion& c, const QString& e, const QString& k)
{
    if (EstProcessus(c))
        Tenus().removeAll(Tenu{e, k, c.Params().Chemin});
}

} // namespace

QString TxVerrouInfo::Libelle() const
{
    return Format(Traduire(QStringLiteral("%s sur %s depuis %s")), {Utilisateur, Poste, MomentCourt(Depuis)});
}

bool TxVerrous::Disponible(TxConnexion& c)
{
    static TxTablePresente table("VERROUS");
    return table.Dans(c);
}

bool TxVerrous::Prendre(const QString& ecran, const QString& cle, TxVerrouInfo& info, TxConnexion* connexion)
{
    info.Vider();
    TxConnexion& c = ConnexionChoisie(connexion);
    if (!Disponible(c))
        return true;
    QString e, k;
    Cles(ecran, cle, e, k);
    const Identite moi = Moi(c);
    bool succes = true;
    try {
        TxTenuePoste::DansTransaction(c, [&] {
            TxVerrouInfo ligne;
            bool vieux = false;
            if (!LireLigne(c, e, k, ligne, vieux)) {
                // A colliding insert of another workstation fails here.
                c.Executer(QStringLiteral("INSERT INTO VERROUS (ECRAN, CLE, ID_UTILISATEUR, UTILISATEUR, POSTE, CONNEXION) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"),
                           {e, k, moi.Id, moi.Nom, moi.Poste, moi.Connexion});
                return;
            }
            if (ligne.Connexion == moi.Connexion || vieux || !Vivant(c, ligne.Connexion)) {
                // Only while the row still names the holder just read: of two
                // workstations taking over at once, one wins.
                const int n = c.Executer(QStringLiteral("UPDATE VERROUS SET ID_UTILISATEUR = ?, UTILISATEUR = ?, POSTE = ?, CONNEXION = ?, "
                                                        "       DEPUIS = CURRENT_TIMESTAMP, VU_LE = CURRENT_TIMESTAMP "
                                                        " WHERE ECRAN = ? AND CLE = ? AND CONNEXION = ?"),
                                         {moi.Id, moi.Nom, moi.Poste, moi.Connexion, e, k, ligne.Connexion});
                if (n == 0)
                    succes = false;
                return;
            }
            succes = false;
        });
    } catch (...) {
        succes = false;
    }
    if (succes) {
        Noter(c, e, k);
        return true;
    }
    Oublier(c, e, k);
    bool vieux = false;
    if (!LireLigne(c, e, k, info, vieux)) {
        info.Ecran = e;
        info.Cle = k;
        info.Utilisateur = Traduire(QStringLiteral("un autre poste"));
        info.Poste = Traduire(QStringLiteral("le réseau"));
        info.Depuis = DateHeure::Maintenant();
    }
    return false;
}

void TxVerrous::Forcer(const QString& ecran, const QString& cle, TxConnexion* connexion)
{
    TxConnexion& c = ConnexionChoisie(connexion);
    if (!Disponible(c))
        return;
    QString e, k;
    Cles(ecran, cle, e, k);
    const Identite moi = Moi(c);
    TxTenuePoste::DansTransaction(c, [&] {
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO VERROUS (ECRAN, CLE, ID_UTILISATEUR, UTILISATEUR, POSTE, CONNEXION, DEPUIS, VU_LE) "
                                  "VALUES (?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP) MATCHING (ECRAN, CLE)"),
                   {e, k, moi.Id, moi.Nom, moi.Poste, moi.Connexion});
    });
    Noter(c, e, k);
}

void TxVerrous::Battre(const QString& ecran, const QString& cle, TxConnexion* connexion)
{
    SurMaLigne(ecran, cle, connexion,
               QStringLiteral("UPDATE VERROUS SET VU_LE = CURRENT_TIMESTAMP WHERE ECRAN = ? AND CLE = ? AND CONNEXION = ?"));
}

void TxVerrous::Relacher(const QString& ecran, const QString& cle, TxConnexion* connexion)
{
    Oublier(ConnexionChoisie(connexion), Rogner(ecran), Rogner(cle));
    SurMaLigne(ecran, cle, connexion, QStringLiteral("DELETE FROM VERROUS WHERE ECRAN = ? AND CLE = ? AND CONNEXION = ?"));
}

void TxVerrous::RelacherTous(TxConnexion* connexion)
{
    TxConnexion& c = ConnexionChoisie(connexion);
    if (EstProcessus(c))
        Tenus().clear();
    if (!Disponible(c))
        return;
    const qint64 id = c.IdConnexion();
    TxTenuePoste::DansTransaction(c, [&] { c.Executer(QStringLiteral("DELETE FROM VERROUS WHERE CONNEXION = ?"), {id}); });
}

QVector<TxVerrouInfo> TxVerrous::Reprendre()
{
    QVector<TxVerrouInfo> perdus;
    const QString base = Connexion().Params().Chemin;
    const QVector<Tenu> tenus = Tenus();
    for (const Tenu& t : tenus) {
        if (t.Base != base)
            continue;
        TxVerrouInfo info;
        // The former attachment is gone: its rows are stale and Prendre takes
        // them over, unless another workstation did first.
        if (!Prendre(t.Ecran, t.Cle, info))
            perdus << info;
    }
    // Those of another dossier will never be taken again.
    Tenus().removeIf([&](const Tenu& t) { return t.Base != base; });
    return perdus;
}

bool TxVerrous::TenuAilleurs(const QString& ecran, const QString& cle, TxVerrouInfo& info, TxConnexion* connexion)
{
    info.Vider();
    TxConnexion& c = ConnexionChoisie(connexion);
    if (!Disponible(c))
        return false;
    QString e, k;
    Cles(ecran, cle, e, k);
    TxVerrouInfo ligne;
    bool vieux = false;
    if (!LireLigne(c, e, k, ligne, vieux))
        return false;
    if (ligne.Connexion == c.IdConnexion() || vieux || !Vivant(c, ligne.Connexion))
        return false;
    info = ligne;
    return true;
}

int32_t AutresPostes(QStringList& hotes, TxConnexion* connexion)
{
    // The same groups as the open instances, the caller's own left out; read
    // in a transaction of its own so that the monitoring snapshot is fresh.
    hotes.clear();
    for (const TxFenetreOuverte& f : FenetresOuvertes(connexion))
        hotes << f.Hote;
    return int32_t(hotes.size());
}

} // namespace zov
