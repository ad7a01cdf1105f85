/*
 * Reads, checks and writes the rows of MOYENS_PAIEMENT, and picks the means that answers for a
 * norm. A record starts from Nouveau or Lire, is changed by the caller, and goes through
 * Enregistrer, which inserts or updates according to Existant and hands back the row as stored.
 * The VersionLigne that was read must come back unchanged, as it is what reveals a save made
 * meanwhile from elsewhere. Supprimer refuses a means that payments carry; clearing Actif
 * withdraws it instead. MoyenPourNorme goes from a norm to a means, NormeDe and Banque from a
 * means to its norm and bank.
 */
#include "data/payments/MoyensPaiement.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/reference/Comptabilite.h"

namespace zov {

namespace {

constexpr int LgCode = 20;
constexpr int LgLibelle = 100;
constexpr int LgNorme = 3;

// The norms a means may serve for `norme`, itself first.
QStringList Famille(const QString& norme)
{
    // Each norm of a group gives the same list in the same order, so a means of one can stand in
    // for another: 58 gives 30, 42, 58, as 30 does. A norm outside both groups stands alone.
    if (norme == u"30" || norme == u"42" || norme == u"58")
        return {QStringLiteral("30"), QStringLiteral("42"), QStringLiteral("58")};
    if (norme == u"49" || norme == u"59")
        return {QStringLiteral("49"), QStringLiteral("59")};
    return {norme};
}

TxMoyenPaiement MoyenDeRequete(const TxRequete& q)
{
    TxMoyenPaiement m;
    m.Code = Rogner(q.Champ("CODE").Texte());
    m.Libelle = Rogner(q.Champ("LIBELLE").Texte());
    m.Norme = Rogner(q.Champ("NORME").Texte());
    m.IdBanque = q.Champ("ID_BANQUE").Entier(0);
    m.Compte = Rogner(q.Champ("COMPTE_COMPTABLE").Texte());
    m.Ordre = q.Champ("ORDRE").Entier(0);
    m.Actif = q.Champ("ACTIF").Booleen(true);
    m.VersionLigne = q.Champ("VERSION_LIGNE").Entier(0);
    // Marks a row that came from the table; Enregistrer takes it as the sign to update rather than
    // insert.
    m.Existant = true;
    return m;
}

} // namespace

TxMoyenPaiement TxMoyensPaiement::Nouveau()
{
    TxMoyenPaiement m;
    m.Norme = QStringLiteral("1");
    m.Actif = true;
    // Highest order 7 gives 8, an empty table 1. The number is only proposed, not reserved: two
    // new records opened together can get the same one.
    m.Ordre = Connexion().ScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(ORDRE), 0) + 1 FROM MOYENS_PAIEMENT"), {}, 1);
    return m;
}

TxMoyenPaiement TxMoyensPaiement::Lire(const QString& code)
{
    // The code is trimmed but not upper-cased, so it is expected as stored; an unknown one gives a
    // record with Existant false.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT CODE, LIBELLE, NORME, ID_BANQUE, COMPTE_COMPTABLE, ORDRE, ACTIF, VERSION_LIGNE FROM MOYENS_PAIEMENT "
        "WHERE CODE = :C"));
    q->Lier(QStringLiteral("C"), Rogner(code));
    if (!q->Ouvrir())
        return TxMoyenPaiement();
    return MoyenDeRequete(*q);
}

bool TxMoyensPaiement::Existe(const QString& code)
{
    // Compared in the form Enregistrer stores, trimmed and upper-cased, so that « cb » meets an
    // existing « CB ».
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MOYENS_PAIEMENT WHERE CODE = ?"),
                                      {Rogner(code).toUpper()}, 0)
           > 0;
}

QString TxMoyensPaiement::Enregistrer(TxMoyenPaiement& moyen)
{
    // The work is done on a copy: a refused or failed save leaves the caller's record as typed.
    TxMoyenPaiement m = moyen;
    m.Code = Rogner(m.Code).toUpper();
    m.Libelle = Rogner(m.Libelle);
    m.Norme = Rogner(m.Norme);
    if (m.Code.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le code du moyen de paiement est obligatoire.")));
    if (m.Libelle.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le libellé du moyen de paiement est obligatoire.")));
    if (m.Code.size() > LgCode || m.Libelle.size() > LgLibelle)
        throw EZov(Format(Traduire(QStringLiteral("Le code du moyen de paiement tient en %d caractères au plus, "
                                                  "son libellé en %d.")),
                          {LgCode, LgLibelle}));
    bool normeConnue = false;
    for (const TxCodeLibelle& n : Normes())
        normeConnue = normeConnue || n.Code == m.Norme;
    if (!normeConnue)
        throw EZov(Traduire(QStringLiteral("Choisissez ce que le moyen de paiement est pour la norme.")));
    // Only a new record can clash: an update finds its row by CODE, which it does not rewrite.
    if (!m.Existant && Existe(m.Code))
        throw EZov(Format(Traduire(QStringLiteral("Le code %s est déjà celui d'un autre moyen de paiement.")), {m.Code}));
    if (m.IdBanque > 0
        && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE ID_BANQUE = ?"), {m.IdBanque}, 0) == 0)
        throw EZov(Traduire(QStringLiteral("Cette banque n'existe plus.")));
    m.Compte = TxComptabilite::ControlerLongueurCompte(Rogner(m.Compte).toUpper(), Traduire(QStringLiteral("Le compte")));
    // Plain A to Z and 0 to 9 only: an É, still accented after toUpper, is refused. An empty
    // account passes, and the means then has none of its own.
    for (QChar c : m.Compte)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            throw EZov(Traduire(QStringLiteral("Un compte ne porte que des lettres et des chiffres.")));
    if (m.Compte.size() > TxComptabilite::LongueurCompteMax)
        throw EZov(Traduire(QStringLiteral("Un compte tient en 20 caractères au plus.")));

    Connexion().DansTransaction([&] {
        if (m.Existant) {
            // The version read with the record guards the update: read at 3 and saved elsewhere
            // meanwhile, the row is at 4, nothing matches, and n is 0.
            const int n = Connexion().Executer(
                QStringLiteral("UPDATE MOYENS_PAIEMENT SET LIBELLE = ?, NORME = ?, ID_BANQUE = ?, COMPTE_COMPTABLE = ?, "
                               "ORDRE = ?, ACTIF = ?, VERSION_LIGNE = VERSION_LIGNE + 1 WHERE CODE = ? AND VERSION_LIGNE = ?"),
                {m.Libelle, m.Norme, IdOuNull(m.IdBanque), TexteOuNull(m.Compte), m.Ordre, m.Actif, m.Code,
                 m.VersionLigne});
            if (n != 1)
                throw EZovConflitMaj(Traduire(QStringLiteral("Ce moyen de paiement a été modifié par un autre poste depuis son "
                                                             "ouverture. Rechargez-le avant d'enregistrer.")));
        } else {
            Connexion().Executer(QStringLiteral("INSERT INTO MOYENS_PAIEMENT (CODE, LIBELLE, NORME, ID_BANQUE, "
                                                "COMPTE_COMPTABLE, ORDRE, ACTIF) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                 {m.Code, m.Libelle, m.Norme, IdOuNull(m.IdBanque), TexteOuNull(m.Compte), m.Ordre, m.Actif});
        }
    });
    // Read again for the new VERSION_LIGNE and for Existant, without which a second save of the
    // same record would be refused as a conflict or a duplicate.
    moyen = Lire(m.Code);
    return m.Code;
}

int32_t TxMoyensPaiement::NbUtilisations(const QString& code)
{
    const QString c = Rogner(code);
    // RDB$DATABASE holds a single row in Firebird, so the two counts come back as one sum; the
    // code is bound once for each.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT (SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE MOYEN = ?) "
                                                     "+ (SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS WHERE MOYEN = ?) "
                                                     "FROM RDB$DATABASE"),
                                      {c, c}, 0);
}

void TxMoyensPaiement::Supprimer(const QString& code)
{
    Connexion().DansTransaction([&] {
        const int32_t n = NbUtilisations(code);
        if (n > 0)
            throw EZov(Denombrer(n,
                                 QStringLiteral("%d règlement porte ce moyen de paiement : il ne se supprime pas. "
                                                "Décochez « Actif » pour ne plus le proposer."),
                                 QStringLiteral("%d règlements portent ce moyen de paiement : il ne se supprime pas. "
                                                "Décochez « Actif » pour ne plus le proposer.")));
        Connexion().Executer(QStringLiteral("DELETE FROM MOYENS_PAIEMENT WHERE CODE = ?"), {Rogner(code)});
    });
}

QVector<TxCodeLibelle> TxMoyensPaiement::Choix(const QString& code)
{
    QVector<TxCodeLibelle> r;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT CODE, LIBELLE FROM MOYENS_PAIEMENT WHERE ACTIF OR CODE = :I ORDER BY ORDRE, LIBELLE"));
    q->Lier(QStringLiteral("I"), Rogner(code));
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxCodeLibelle c;
        c.Code = Rogner(q->Champ(0).Texte());
        c.Libelle = Rogner(q->Champ(1).Texte());
        r.append(c);
    }
    return r;
}

QString TxMoyensPaiement::NormeDe(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return {};
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NORME FROM MOYENS_PAIEMENT WHERE CODE = ?"), {c}, {}));
}

QString TxMoyensPaiement::MoyenPourNorme(const QString& norme)
{
    const QString n = Rogner(norme);
    // No norm of the list is longer than NORME holds.
    if (n.isEmpty() || n.size() > LgNorme)
        return {};
    // The family's norms are bound, never pasted into the statement.
    const QStringList famille = Famille(n);
    QStringList marques;
    QVariantList valeurs;
    for (const QString& f : famille) {
        marques << QStringLiteral("?");
        valeurs << f;
    }
    valeurs << n;
    // For 30 the marks are « ?, ?, ? » and the values 30, 42, 58, then 30 again for the CASE,
    // which comes after them in the statement. The CASE, not the order of the family, puts an
    // exact match first: a means of norm 30 with ORDRE 5 beats one of norm 58 with ORDRE 1.
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 CODE FROM MOYENS_PAIEMENT WHERE ACTIF AND NORME IN (%1) "
                       "ORDER BY CASE WHEN NORME = ? THEN 0 ELSE 1 END, ORDRE, CODE")
            .arg(marques.join(QStringLiteral(", "))),
        valeurs, {}));
}

QStringList TxMoyensPaiement::FamilleDeNorme(const QString& norme) { return Famille(Rogner(norme)); }

int32_t TxMoyensPaiement::Banque(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return 0;
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COALESCE(ID_BANQUE, 0) FROM MOYENS_PAIEMENT WHERE CODE = ?"), {c}, 0);
}

QVector<TxCodeLibelle> TxMoyensPaiement::Normes()
{
    // Enregistrer accepts only the codes listed here, so a code taken out would block the saving
    // of means that carry it. The labels hold accents, hence UTF-8; the codes are plain digits.
    const char* const normes[][2] = {{"10", "Espèces"},
                                     {"48", "Carte bancaire"},
                                     {"20", "Chèque"},
                                     {"58", "Virement SEPA"},
                                     {"30", "Virement"},
                                     {"59", "Prélèvement SEPA"},
                                     {"49", "Prélèvement"},
                                     {"42", "Paiement sur compte"},
                                     {"1", "Autre (ticket restaurant, chèque vacances…)"}};
    QVector<TxCodeLibelle> r;
    for (const auto& n : normes) {
        TxCodeLibelle c;
        c.Code = QString::fromLatin1(n[0]);
        c.Libelle = Traduire(QString::fromUtf8(n[1]));
        r.append(c);
    }
    return r;
}

} // namespace zov
