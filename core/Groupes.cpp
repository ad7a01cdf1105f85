/*
 * Manages user groups and the rights attached to them. Each write of TxGroupes runs in a
 * transaction that first requires an active administrator, then changes the rows and adds an audit
 * line; the reads make no such check. The rights rows of accounts and groups share one reader and
 * one writer, with TxProprioDroits choosing the table and the owner column. Keys are trimmed and
 * normalised on both paths, so that what is saved is found again under the same key.
 */
#include "core/EnregistrementIncertain.h"
#include "core/Groupes.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Utilisateurs.h"

#include <QLocale>

namespace zov {

namespace {

// The position of a column is the numeric value of its TxDroit: reading and writing both loop over
// 0 to 7 and cast the index. Reordering this list or the enum alone would attach rights to the
// wrong columns.
const char* const ColonnesDroits[] = {"PEUT_VOIR",    "PEUT_CREER", "PEUT_MODIFIER", "PEUT_SUPPRIMER",
                                      "PEUT_VALIDER", "PEUT_TOUT",  "PEUT_EXPORTER", "PEUT_IMPRIMER"};

QString ListeColonnesDroits()
{
    QStringList l;
    for (const char* c : ColonnesDroits)
        l << QString::fromLatin1(c);
    return l.join(QStringLiteral(", "));
}

QString TableDroits(TxProprioDroits p) { return p == pdCompte ? QStringLiteral("DROITS") : QStringLiteral("GROUPES_DROITS"); }
QString ColonneProprio(TxProprioDroits p) { return p == pdCompte ? QStringLiteral("ID_UTILISATEUR") : QStringLiteral("ID_GROUPE"); }

// Ends with a space because callers append their WHERE or ORDER BY directly.
const char* const SqlGroupes =
    "SELECT G.ID_GROUPE, G.CODE, G.LIBELLE, G.VOIT_PRIX_ACHAT, G.REMISE_MAX, "
    "(SELECT COUNT(*) FROM UTILISATEURS U WHERE U.ID_GROUPE = G.ID_GROUPE) AS NB "
    "FROM GROUPES G ";

TxGroupe LireGroupe(const TxRequete& q)
{
    TxGroupe g;
    g.Id = q.Champ(QStringLiteral("ID_GROUPE")).Entier();
    g.Code = Rogner(q.Champ(QStringLiteral("CODE")).Texte());
    g.Libelle = Rogner(q.Champ(QStringLiteral("LIBELLE")).Texte());
    g.NbUtilisateurs = q.Champ(QStringLiteral("NB")).Entier();
    g.VoitPrixAchat = q.Champ(QStringLiteral("VOIT_PRIX_ACHAT")).Booleen(true);
    // NULL means no discount limit and is read as -1; PoserOptionsFines turns a negative value
    // back into NULL.
    g.RemiseMax = q.Champ(QStringLiteral("REMISE_MAX")).EstNull() ? -1 : q.Champ(QStringLiteral("REMISE_MAX")).Double();
    return g;
}

[[noreturn]] void GroupeDisparu() { throw EZov(Traduire(QStringLiteral("Ce groupe n'existe plus."))); }

bool GroupeExiste(int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GROUPES WHERE ID_GROUPE = ?"), {id}, 0) > 0;
}

// Rewrites code and libelle in place, so callers pass copies and must store those, not their own
// arguments. Trimming comes first: a code made of blanks counts as empty, and the 20 characters
// are counted without the outer blanks.
void ValiderGroupe(int32_t id, QString& code, QString& libelle)
{
    code = Rogner(code);
    libelle = Rogner(libelle);
    if (code.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le code du groupe est obligatoire.")));
    if (code.size() > 20)
        throw EZov(Traduire(QStringLiteral("Le code du groupe tient en 20 caractères au plus.")));
    for (QChar c : code)
        if (c.category() == QChar::Other_Control)
            throw EZov(Traduire(QStringLiteral("Le code du groupe ne peut pas contenir de caractère de contrôle.")));
    if (libelle.isEmpty())
        libelle = code;
    // The comparison ignores case and leaves out the group itself, so renaming "vente" to "VENTE"
    // passes for its owner but is refused for another group. Creer passes 0, as its group has no
    // id yet.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GROUPES "
                                                  "WHERE UPPER(CODE) = UPPER(CAST(? AS VARCHAR(20))) AND ID_GROUPE <> ?"),
                                   {code, id}, 0)
        > 0)
        throw EZov(Traduire(QStringLiteral("Ce code de groupe est déjà pris.")));
}

void RefuserAdministration(const QVector<TxDroitFonction>& droits, const QString& message)
{
    for (const TxDroitFonction& d : droits)
        if (EstCleAdministration(d.Cle))
            throw EZov(Traduire(message));
}

} // namespace

// Matches ADMIN itself or a key below it. The dot keeps out a key that merely begins with those
// letters. The second test is case-sensitive and relies on the form that CleDroitNormalisee gives.
bool EstCleAdministration(const QString& cle)
{
    const QString k = Rogner(cle);
    return k.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0
        || CleDroitNormalisee(k).startsWith(QLatin1String("ADMIN."));
}

// Adds to the dictionary without emptying it first. A row with no right granted still gives an
// entry, with an empty set.
void LireLignesDroits(TxProprioDroits proprio, int32_t id, TxDictionnaireDroits& droits)
{
    TxRequete q(Connexion(), QStringLiteral("SELECT CLE_FONCTION, %1 FROM %2 WHERE %3 = ?")
                                 .arg(ListeColonnesDroits(), TableDroits(proprio), ColonneProprio(proprio)));
    q.Lier(0, id);
    for (q.Ouvrir(); !q.Eof(); q.Suivant()) {
        TxDroits d;
        // Field 0 is the function key, hence the shift by one.
        for (int i = 0; i < 8; ++i)
            if (q.Champ(i + 1).Booleen(false))
                d.Ajouter(TxDroit(i));
        droits.insert(CleDroitNormalisee(Rogner(q.Champ(0).Texte())), d);
    }
}

// Replaces the owner's whole list: keys missing from droits lose their row, and an empty list
// removes them all. The DELETE runs before the INSERTs and no transaction is opened here, so call
// it inside one, as EnregistrerDroits does. Returns the number of distinct keys written: A, B, A
// gives 2, with the rights of the last A.
int RemplacerLignesDroits(TxProprioDroits proprio, int32_t id, const QVector<TxDroitFonction>& droits)
{
    // One row per key: a later element of the same key replaces an earlier one.
    QStringList ordre;
    // The hash has no order of its own; ordre keeps the keys as first met, for the inserts.
    QHash<QString, TxDroits> parCle;
    for (const TxDroitFonction& d : droits) {
        const QString k = CleDroitNormalisee(Rogner(d.Cle));
        if (k.isEmpty())
            continue;
        if (!parCle.contains(k))
            ordre << k;
        parCle.insert(k, d.Droits);
    }
    Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(TableDroits(proprio), ColonneProprio(proprio)), {id});
    TxRequete ins(Connexion(), QStringLiteral("INSERT INTO %1 (%2, CLE_FONCTION, %3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                   .arg(TableDroits(proprio), ColonneProprio(proprio), ListeColonnesDroits()));
    for (const QString& k : ordre) {
        const TxDroits d = parCle.value(k);
        // Two values and eight rights fill the ten placeholders, in the column order of the
        // INSERT.
        QVariantList v{id, k};
        for (int i = 0; i < 8; ++i)
            v << d.Contient(TxDroit(i));
        ins.LierPositions(v);
        ins.Executer();
    }
    return int(ordre.size());
}

// Follows the default QLocale, unlike FormaterAuPlus and its fixed comma. With a decimal comma,
// 12.5 goes from "12,50" to "12,5" and 10 from "10,00" to "10".
QString RemiseLisible(double remise)
{
    QLocale l;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    QString t = l.toString(remise, 'f', 2);
    const QString sep = l.decimalPoint();
    if (t.contains(sep)) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(sep))
            t.chop(sep.size());
    }
    return t;
}

QVector<TxGroupe> TxGroupes::Lister()
{
    QVector<TxGroupe> r;
    TxRequete q(Connexion(), QString::fromLatin1(SqlGroupes) + QStringLiteral("ORDER BY G.CODE"));
    for (q.Ouvrir(); !q.Eof(); q.Suivant())
        r << LireGroupe(q);
    return r;
}

TxGroupe TxGroupes::Lire(int32_t id)
{
    TxRequete q(Connexion(), QString::fromLatin1(SqlGroupes) + QStringLiteral("WHERE G.ID_GROUPE = ?"));
    q.Lier(0, id);
    if (!q.Ouvrir())
        GroupeDisparu();
    return LireGroupe(q);
}

int32_t TxGroupes::Creer(const QString& code, const QString& libelle)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        // The check, the code's uniqueness test, the insert and the audit line share one
        // transaction. The audit line comes after the insert because it reads the group's row.
        TxUtilisateurs::ExigerAdministrateurActif();
        QString c = code, l = libelle;
        ValiderGroupe(0, c, l);
        TxRequete q(Connexion(), QStringLiteral("INSERT INTO GROUPES (CODE, LIBELLE) VALUES (?, ?) RETURNING ID_GROUPE"));
        q.LierPositions({c, l});
        q.Executer();
        id = q.Eof() ? 0 : q.Champ(0).Entier();
        NoterCreation(QStringLiteral("GROUPES"), QStringLiteral("ID_GROUPE"), id);
        if (id > 0)
            JournaliserModifGroupe(id, QStringLiteral("Groupe créé"));
    });
    if (id <= 0)
        throw EZov(Traduire(QStringLiteral("Le groupe n'a pas été créé.")));
    return id;
}

void TxGroupes::Renommer(int32_t id, const QString& code, const QString& libelle)
{
    Connexion().DansTransaction([&] {
        TxUtilisateurs::ExigerAdministrateurActif();
        QString c = code, l = libelle;
        ValiderGroupe(id, c, l);
        // No row updated means that the group is gone. The audit line is written afterwards and so
        // carries the new code and label.
        if (Connexion().Executer(QStringLiteral("UPDATE GROUPES SET CODE = ?, LIBELLE = ?, MODIFIE_LE = LOCALTIMESTAMP, "
                                                "VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_GROUPE = ?"),
                                 {c, l, id})
            == 0)
            GroupeDisparu();
        JournaliserModifGroupe(id, QStringLiteral("Groupe renommé : ") + c + QStringLiteral(" - ") + l);
    });
}

void TxGroupes::Supprimer(int32_t id)
{
    Connexion().DansTransaction([&] {
        TxUtilisateurs::ExigerAdministrateurActif();
        // Accounts still attached block the deletion, and the message gives their number.
        const int n = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE ID_GROUPE = ?"), {id}, 0);
        if (n > 0)
            throw EZov(Denombrer(n, QStringLiteral("%d compte suit ce groupe : il ne se supprime pas tant qu'il le suit."),
                                 QStringLiteral("%d comptes suivent ce groupe : il ne se supprime pas tant qu'ils le suivent.")));
        // Journalled first, while the group is still there to give its label.
        JournaliserModifGroupe(id, QStringLiteral("Groupe supprimé"));
        if (Connexion().Executer(QStringLiteral("DELETE FROM GROUPES WHERE ID_GROUPE = ?"), {id}) == 0)
            GroupeDisparu();
    });
}

// An unknown group gives an empty dictionary, not an error.
TxDictionnaireDroits TxGroupes::LireDroits(int32_t id)
{
    TxDictionnaireDroits d;
    LireLignesDroits(pdGroupe, id, d);
    return d;
}

void TxGroupes::EnregistrerDroits(int32_t id, const QVector<TxDroitFonction>& droits)
{
    RefuserAdministration(droits, QStringLiteral("L'Administration reste aux administrateurs : elle ne s'associe pas."));
    Connexion().DansTransaction([&] {
        TxUtilisateurs::ExigerAdministrateurActif();
        // Checked explicitly because RemplacerLignesDroits does not report a missing group: with
        // an empty list it would simply return 0.
        if (!GroupeExiste(id))
            GroupeDisparu();
        const int n = RemplacerLignesDroits(pdGroupe, id, droits);
        JournaliserModifGroupe(id, Denombrer(n, QStringLiteral("Droits : %d fonction"), QStringLiteral("Droits : %d fonctions")));
    });
}

void TxGroupes::PoserOptionsFines(int32_t id, bool voitPrixAchat, double remiseMax)
{
    // Written as a negation so that NaN, which fails every comparison, also counts as no limit.
    const bool sansLimite = !(remiseMax >= 0);
    Connexion().DansTransaction([&] {
        TxUtilisateurs::ExigerAdministrateurActif();
        // The limit is bound as text with two decimals and a point, whatever the locale: 12.5 is
        // sent as "12.50". The audit detail uses the readable form instead.
        if (Connexion().Executer(QStringLiteral("UPDATE GROUPES SET VOIT_PRIX_ACHAT = ?, REMISE_MAX = ?, "
                                                "MODIFIE_LE = LOCALTIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                "WHERE ID_GROUPE = ?"),
                                 {voitPrixAchat, sansLimite ? QVariant() : QVariant(QString::number(remiseMax, 'f', 2)), id})
            == 0)
            GroupeDisparu();
        QString detail = QStringLiteral("Prix d'achat ") + (voitPrixAchat ? QStringLiteral("visibles") : QStringLiteral("caches"));
        detail += sansLimite ? QStringLiteral(" ; remise max : sans limite")
                             : QStringLiteral(" ; remise max ") + RemiseLisible(remiseMax) + QStringLiteral(" %");
        JournaliserModifGroupe(id, detail);
    });
}

// Takes the target's id and label from GROUPES within the INSERT itself, so a group that does not
// exist adds no line and raises no error here. COALESCE is needed because joining a NULL would
// make the whole label NULL. The author, workstation and function are SQL expressions placed in
// the statement, while detail and id are bound.
void TxGroupes::JournaliserModifGroupe(int32_t id, const QString& detail)
{
    Connexion().Executer(
        QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, ID_CIBLE, "
                       "LIBELLE_CIBLE, DETAIL) "
                       "SELECT %1, %2, %3, 'MODIF', 'GROUPES', G.ID_GROUPE, "
                       "LEFT(TRIM(COALESCE(G.CODE, '') || ' ' || COALESCE(G.LIBELLE, '')), 120), CAST(? AS BLOB SUB_TYPE TEXT) "
                       "FROM GROUPES G WHERE G.ID_GROUPE = ?")
            .arg(SqlContexteAuteur(), SqlContextePoste(), SqlContexteFonction()),
        {detail, id});
}

} // namespace zov
