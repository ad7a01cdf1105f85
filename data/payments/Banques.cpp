/*
 * Loads, checks and stores the rows of BANQUES, with two kinds of refusal: a value that breaks a
 * rule, and a save that starts from a stale row. Both Lire and Nouveau hand out a record whose
 * Existant flag later decides, in Enregistrer, between an UPDATE and an INSERT. Enregistrer
 * normalises a copy, checks it, writes it in one transaction, then goes back through Lire so that
 * the caller holds the stored row and its new version. Deletion counts the payments first and
 * leaves the other references to the foreign keys of the database.
 */
#include "data/payments/Banques.h"
#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/reference/Comptabilite.h"

#include <QRegularExpression>

namespace zov {

namespace {

// The widths of the columns of BANQUES.
constexpr int LgCode = 20;
constexpr int LgLibelle = 100;
constexpr int LgIban = 34;
constexpr int LgBic = 11;
constexpr int LgJournal = 10;
constexpr int LgIcs = 35;

// Trimmed, every blank removed, upper-cased: IBAN, BIC and creditor id are
// typed in groups.
QString SansBlancs(const QString& s)
{
    // Static, so the pattern is compiled once and shared by the later calls.
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    QString r = Rogner(s);
    r.remove(blancs);
    return r.toUpper();
}

// A value of exactly max characters passes: a BIC of 11 is accepted, one of 12 is refused with
// both numbers in the message. Call it on the normalised value, since removed blanks must not
// count.
void ExigerLongueur(const QString& valeur, int max, const char* libelle)
{
    if (valeur.size() > max)
        throw EZov(Format(Traduire(QStringLiteral("%s : %d caractères au plus, %d saisis. Raccourcissez-le avant d'enregistrer.")),
                          {Traduire(QString::fromUtf8(libelle)), max, int(valeur.size())}));
}

// Reads the fields by name, so the SELECT that feeds it has to return every column named here; a
// column added to TxBanque must go into both.
TxBanque BanqueDeRequete(const TxRequete& q)
{
    TxBanque b;
    b.Id = q.Champ("ID_BANQUE").Entier();
    b.Code = Rogner(q.Champ("CODE").Texte());
    b.Libelle = Rogner(q.Champ("LIBELLE").Texte());
    b.Iban = Rogner(q.Champ("IBAN").Texte());
    b.Bic = Rogner(q.Champ("BIC").Texte());
    b.CompteComptable = Rogner(q.Champ("COMPTE_COMPTABLE").Texte());
    b.Journal = Rogner(q.Champ("JOURNAL").Texte());
    b.Caisse = q.Champ("CAISSE").Booleen(false);
    b.ParDefaut = q.Champ("PAR_DEFAUT").Booleen(false);
    b.Actif = q.Champ("ACTIF").Booleen(true);
    b.VersionLigne = q.Champ("VERSION_LIGNE").Entier();
    b.Ics = Rogner(q.Champ("ICS").Texte());
    // Marks the record as coming from a row: Enregistrer then updates by Id and VersionLigne
    // instead of inserting.
    b.Existant = true;
    return b;
}

} // namespace

TxBanque TxBanques::Nouveau()
{
    TxBanque b;
    b.Actif = true;
    // Only a bank created while the table is empty is proposed as the default; from the second one
    // on, the count is above 0 and the flag starts false.
    b.ParDefaut = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM BANQUES"), {}, 0) == 0;
    return b;
}

TxBanque TxBanques::Lire(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_BANQUE, CODE, LIBELLE, IBAN, BIC, COMPTE_COMPTABLE, JOURNAL, CAISSE, PAR_DEFAUT, ACTIF, "
        "VERSION_LIGNE, ICS FROM BANQUES WHERE ID_BANQUE = :ID"));
    q->Lier(QStringLiteral("ID"), id);
    // Without a row, the record returned has Id 0 and Existant false, so the caller has to test
    // Existant before using it as a stored bank.
    if (!q->Ouvrir())
        return TxBanque();
    return BanqueDeRequete(*q);
}

bool TxBanques::CodePris(const QString& code, int32_t id)
{
    // The argument is upper-cased but the column is compared as stored, which works because
    // Enregistrer writes the codes trimmed and upper-cased. Leaving out the bank's own id lets it
    // keep its code on a later save.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE CODE = ? AND ID_BANQUE <> ?"),
                                      {Rogner(code).toUpper(), id}, 0)
           > 0;
}

TxAvisChamps TxBanques::Avertissements(const TxBanque& banque)
{
    // Holds no entry, one or two, the IBAN first; each is tied to its field by the key in front of
    // the message.
    TxAvisChamps avis;
    if (const QString m = TxIdentifiants::AvisIban(banque.Iban); !m.isEmpty())
        avis.append({QStringLiteral("Iban"), m});
    if (const QString m = TxIdentifiants::AvisBic(banque.Bic); !m.isEmpty())
        avis.append({QStringLiteral("Bic"), m});
    return avis;
}

int32_t TxBanques::Enregistrer(TxBanque& banque)
{
    // All the work is done on a copy, so a refusal or a failed write leaves the caller's record as
    // it was typed.
    TxBanque b = banque;
    b.Code = Rogner(b.Code).toUpper();
    b.Libelle = Rogner(b.Libelle);
    // Blanks go before the widths are checked: an IBAN of 34 characters typed in groups of four
    // comes in as 42 with its 8 spaces, and would be refused otherwise.
    b.Iban = SansBlancs(b.Iban);
    b.Bic = SansBlancs(b.Bic);
    b.Ics = SansBlancs(b.Ics);
    b.Journal = Rogner(b.Journal).toUpper();
    if (b.Code.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le code de la banque est obligatoire.")));
    if (b.Libelle.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le libellé de la banque est obligatoire.")));
    ExigerLongueur(b.Code, LgCode, "Le code de la banque");
    ExigerLongueur(b.Libelle, LgLibelle, "Le libellé de la banque");
    ExigerLongueur(b.Iban, LgIban, "L'IBAN");
    ExigerLongueur(b.Bic, LgBic, "Le BIC");
    ExigerLongueur(b.Journal, LgJournal, "Le journal");
    ExigerLongueur(b.Ics, LgIcs, "L'identifiant de créancier SEPA");
    if (CodePris(b.Code, b.Existant ? b.Id : 0))
        throw EZov(Format(Traduire(QStringLiteral("Le code %s est déjà celui d'une autre banque.")), {b.Code}));
    // The returned text replaces the account, so what is written is the form that passed the
    // check.
    b.CompteComptable = TxComptabilite::ControlerLongueurCompte(b.CompteComptable, Traduire(QStringLiteral("Le compte de la banque")));

    // Stays 0 for a new bank until the INSERT returns its key.
    int32_t id = b.Existant ? b.Id : 0;
    Connexion().DansTransaction([&] {
        // The other default is cleared in the same transaction as the write, so a save that fails
        // does not leave the dossier without its former default.
        if (b.ParDefaut)
            Connexion().Executer(QStringLiteral("UPDATE BANQUES SET PAR_DEFAUT = FALSE WHERE PAR_DEFAUT AND ID_BANQUE <> ?"), {id});
        // One list serves both statements: its order has to follow the columns of the UPDATE and
        // of the INSERT, and the UPDATE adds the id and the version after it.
        const QVariantList valeurs = {b.Code, b.Libelle, TexteOuNull(b.Iban), TexteOuNull(b.Bic), TexteOuNull(b.CompteComptable),
                                      TexteOuNull(b.Journal), b.Caisse, b.ParDefaut, b.Actif, TexteOuNull(b.Ics)};
        if (b.Existant) {
            // The version read with the record is part of the condition. Two workstations open
            // version 3: the first save makes it 4, the second still asks for 3, matches no row
            // and gets n = 0. A row deleted in between ends the same way.
            const int n = Connexion().Executer(
                QStringLiteral("UPDATE BANQUES SET CODE = ?, LIBELLE = ?, IBAN = ?, BIC = ?, COMPTE_COMPTABLE = ?, JOURNAL = ?, "
                               "CAISSE = ?, PAR_DEFAUT = ?, ACTIF = ?, ICS = ?, VERSION_LIGNE = VERSION_LIGNE + 1 "
                               "WHERE ID_BANQUE = ? AND VERSION_LIGNE = ?"),
                valeurs + QVariantList{b.Id, b.VersionLigne});
            if (n != 1)
                throw EZovConflitMaj(Traduire(QStringLiteral(
                    "Cette banque a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant d'enregistrer.")));
        } else {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO BANQUES (CODE, LIBELLE, IBAN, BIC, COMPTE_COMPTABLE, JOURNAL, CAISSE, PAR_DEFAUT, ACTIF, ICS) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_BANQUE"));
            q->LierPositions(valeurs);
            q->Executer();
            id = q->Champ(0).Entier();
            NoterCreation(QStringLiteral("BANQUES"), QStringLiteral("ID_BANQUE"), id);
        }
    });
    // Brings back the raised version; without it, a second save of the same record would be taken
    // for a conflict.
    banque = Lire(id);
    return id;
}

int32_t TxBanques::NbUtilisations(int32_t id)
{
    // RDB$DATABASE is Firebird's one-row system table, so the two counts come back as one sum: 2
    // customer and 3 supplier payments give 5. The id is bound once for each subquery.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT (SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_BANQUE = ?) "
                                                     "+ (SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS WHERE ID_BANQUE = ?) "
                                                     "FROM RDB$DATABASE"),
                                      {id, id}, 0);
}

void TxBanques::Supprimer(int32_t id)
{
    try {
        Connexion().DansTransaction([&] {
            // Counted first so that the user gets a number and a way out, rather than a bare
            // foreign key error.
            const int32_t n = NbUtilisations(id);
            if (n > 0)
                throw EZov(Denombrer(n,
                                     QStringLiteral("%d règlement est arrivé sur cette banque : elle ne se supprime pas. "
                                                    "Décochez « Active » pour ne plus la proposer."),
                                     QStringLiteral("%d règlements sont arrivés sur cette banque : elle ne se supprime pas. "
                                                    "Décochez « Active » pour ne plus la proposer.")));
            Connexion().Executer(QStringLiteral("DELETE FROM BANQUES WHERE ID_BANQUE = ?"), {id});
        });
    } catch (const std::exception& e) {
        // A cheque deposit, or a payment written meanwhile, still holds it.
        if (EstCleEtrangere(e))
            throw EZov(TxConnexion::TraduireErreur(e));
        // Anything else goes up unchanged, the refusal thrown above included.
        throw;
    }
}

QVector<TxCodeLibelle> TxBanques::Choix()
{
    QVector<TxCodeLibelle> r;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT ID_BANQUE, LIBELLE, IBAN FROM BANQUES WHERE ACTIF ORDER BY PAR_DEFAUT DESC, LIBELLE"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxCodeLibelle c;
        c.Code = QString::number(q->Champ(0).Entier());
        c.Libelle = Rogner(q->Champ(1).Texte());
        // Only both ends of the IBAN are shown, enough to tell two accounts with the same label
        // apart: FR761234567890 gives FR76…7890. A bank without an IBAN keeps its label alone.
        const QString iban = Rogner(q->Champ(2).Texte());
        if (!iban.isEmpty())
            c.Libelle += QStringLiteral("  -  ") + iban.left(4) + QStringLiteral("…") + iban.right(4);
        r.append(c);
    }
    return r;
}

} // namespace zov
