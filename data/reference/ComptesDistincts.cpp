// A proposed account of a customer or supplier is never one that another
// third party of the same kind already holds: program-numbered codes
// ("CLI" and seven digits) share their first characters, so the rule's
// proposal of many of them is one same account. A taken proposal gives way
// to its right-justified form (the code's last characters); a typed account
// is the user's and is never refused here.
#include "data/reference/Comptabilite.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace zov {

namespace {

const char* Table(bool fournisseur) { return fournisseur ? "TIERS_FOURNISSEUR" : "TIERS_CLIENT"; }

const char* Colonne(bool acompte) { return acompte ? "COMPTE_ACOMPTE" : "COMPTE_COMPTABLE"; }

// Longer than one save of a third party, short enough for a user who waits.
constexpr int AttentePropositionsDefaut = 4000;
std::atomic<int> AttentePropositionsMs{AttentePropositionsDefaut};

} // namespace

QString TxComptabilite::CleCompte(const QString& compte) { return Rogner(compte).toUpper(); }

QString TxComptabilite::CompteDroite(const QString& code, bool fournisseur, bool acompte, const TxOptionsComptables& o)
{
    TxOptionsComptables d = o;
    d.JustifieDroite = true;
    QString c = acompte ? CompteAcompteTiers(code, fournisseur, d) : CompteTiers(code, fournisseur, d);
    if (o.LongueurImposee && c.size() <= o.Longueur)
        c = CompleterCompte(c, o.Longueur);
    return c;
}

QString TxComptabilite::CompteLibre(const QString& propose, const QString& droite, const QSet<QString>& pris)
{
    if (Rogner(propose).isEmpty() || !pris.contains(CleCompte(propose)))
        return propose;
    if (!Rogner(droite).isEmpty() && !pris.contains(CleCompte(droite)))
        return droite;
    return {};
}

int32_t TxComptabilite::TitulaireCompte(const QString& compte, bool fournisseur, bool acompte, int32_t idExclu)
{
    const QString cle = CleCompte(compte);
    if (cle.isEmpty())
        return 0;
    // Through the index of the compared account (the "+ 0" keeps the key's
    // index from being walked in order instead, whatever the statistics).
    return Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_TIERS FROM %1 WHERE UPPER(TRIM(%2)) = ? "
                                                     "AND ID_TIERS <> ? ORDER BY ID_TIERS + 0")
                                          .arg(QLatin1String(Table(fournisseur)), QLatin1String(Colonne(acompte))),
                                      {cle, idExclu}, 0);
}

QSet<QString> TxComptabilite::ComptesPris(bool fournisseur, bool acompte)
{
    QSet<QString> r;
    auto q = Connexion().Requete(QStringLiteral("SELECT UPPER(TRIM(%2)) FROM %1 WHERE TRIM(%2) <> ''")
                                     .arg(QLatin1String(Table(fournisseur)), QLatin1String(Colonne(acompte))));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
        r.insert(Rogner(q->Champ(0).Texte()));
    return r;
}

QString TxComptabilite::DesignerTiers(int32_t idTiers)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT T.CODE, (SELECT FIRST 1 A.NOM FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS "
        "ORDER BY CASE WHEN A.FACTURATION_PRINCIPALE THEN 0 ELSE 1 END, A.ID_ADRESSE) FROM TIERS T WHERE T.ID_TIERS = ?"));
    q->Lier(0, idTiers);
    if (!q->Ouvrir())
        return {};
    return Rogner(Rogner(q->Champ(0).Texte()) + u' ' + Rogner(q->Champ(1).Texte()));
}

QString TxComptabilite::DistinguerCompte(const QString& code, bool fournisseur, bool acompte, const QString& propose,
                                         int32_t idExclu)
{
    QString p = Rogner(propose);
    if (p.isEmpty())
        return p;
    const TxOptionsComptables o = Lire();
    // Compared as it will be written.
    if (o.LongueurImposee && p.size() <= o.Longueur)
        p = CompleterCompte(p, o.Longueur);
    const int32_t titulaire = TitulaireCompte(p, fournisseur, acompte, idExclu);
    if (titulaire == 0)
        return p;
    const QString droite = CompteDroite(code, fournisseur, acompte, o);
    if (!droite.isEmpty() && !EgauxSansCasse(droite, p) && TitulaireCompte(droite, fournisseur, acompte, idExclu) == 0)
        return droite;
    static const char* const Messages[2][2] = {
        {"Le compte %s est déjà celui du client %s : saisissez le compte de cette fiche (onglet Comptabilité).",
         "Le compte d'acompte %s est déjà celui du client %s : saisissez le compte d'acompte de cette fiche (onglet "
         "Comptabilité)."},
        {"Le compte %s est déjà celui du fournisseur %s : saisissez le compte de cette fiche (onglet Comptabilité).",
         "Le compte d'acompte %s est déjà celui du fournisseur %s : saisissez le compte d'acompte de cette fiche "
         "(onglet Comptabilité)."},
    };
    throw EZov(Format(Traduire(QString::fromUtf8(Messages[fournisseur ? 1 : 0][acompte ? 1 : 0])),
                      {p, DesignerTiers(titulaire)}));
}

void TxComptabilite::TenirPropositionsComptes(bool fournisseur, TxConnexion* cx)
{
    TxConnexion& c = cx ? *cx : Connexion();
    if (!c.DansUneTransaction())
        throw EZov(QStringLiteral("TenirPropositionsComptes doit être appelé dans la transaction qui enregistre le tiers."));
    // The kind's row of the audit catalogue, which every dossier holds and
    // nothing but an upgrade writes, stands for the kind's proposals. A
    // pessimistic lock fires no trigger and is released with the save.
    // Transactions never wait: a row held elsewhere fails at once, so ask
    // again, with short pauses a little random, until that save ends.
    QElapsedTimer attente;
    attente.start();
    int pause = 2;
    for (;;) {
        try {
            auto q = c.Requete(QStringLiteral("SELECT NOM_TABLE FROM CATALOGUE_AUDIT WHERE NOM_TABLE = ? WITH LOCK"));
            q->Lier(0, QString::fromLatin1(Table(fournisseur)));
            q->Ouvrir();
            return;
        } catch (const std::exception& e) {
            if (!EstConflitVerrou(e))
                throw;
            const qint64 reste = AttentePropositionsMs - attente.elapsed();
            if (reste <= 0)
                throw EchecExplique(EZov(fournisseur ? Traduire("Un autre poste enregistre un fournisseur au même instant : réessayez.")
                                       : Traduire("Un autre poste enregistre un client au même instant : réessayez.")));
            QThread::msleep(ulong(std::min<qint64>(reste, pause + QRandomGenerator::global()->bounded(pause + 1))));
            pause = std::min(pause * 2, 16);
        }
    }
}

void TxComptabilite::DefinirAttentePropositions(int ms) { AttentePropositionsMs = ms < 0 ? AttentePropositionsDefaut : ms; }

} // namespace zov
