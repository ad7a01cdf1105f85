/*
 * Reads, checks, saves, deletes and reorders the entries of the MENU_TRAITEMENTS table, and fills
 * in the variables their texts may hold. Rows come in through LireLigne, which marks them as
 * existing; Enregistrer later uses that mark to choose between an update and an insert. The three
 * methods that change the table first ask the session for the matching right, then write inside a
 * transaction. The display order lives in the ORDRE column: an insert takes the next number and
 * Deplacer renumbers the list.
 */
#include "core/EnregistrementIncertain.h"
#include "core/MenuTraitements.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"

#include <QLocale>

namespace zov {

namespace {

// One kind of entry: the code stored in the SORTE column and its French label, translated only
// when it is asked for.
struct TxSorte {
    const char* Code;
    const char16_t* Libelle;
};

// The kinds Enregistrer accepts, in the order Sortes() returns them.
constexpr TxSorte CSortes[] = {
    {"EDITION", u"Script d'impression"}, {"SEPARATEUR", u"Séparateur"}, {"PROGRAMME", u"Programme"},
    {"ECRAN", u"Écran du logiciel"},     {"ADRESSE", u"Adresse web"},   {"DOCUMENT", u"Document"},
};

// Shared by Lister and Charger, which add their own WHERE and ORDER BY. LireLigne reads these
// columns by name, so both must change together.
const QString CColonnes = QStringLiteral("SELECT ID_TRAITEMENT, ORDRE, LIBELLE, SORTE, CIBLE, ARGUMENTS, MOTS_CLES, ACTIF "
                                         "FROM MENU_TRAITEMENTS");

TxTraitementMenu LireLigne(const TxRequete& q)
{
    TxTraitementMenu e;
    e.Vider();
    e.Id = q.Champ(QStringLiteral("ID_TRAITEMENT")).Entier();
    e.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier();
    e.Libelle = Rogner(q.Champ(QStringLiteral("LIBELLE")).Texte());
    e.Sorte = QLocale().toUpper(Rogner(q.Champ(QStringLiteral("SORTE")).Texte()));
    e.Cible = Rogner(q.Champ(QStringLiteral("CIBLE")).Texte());
    e.Arguments = Rogner(q.Champ(QStringLiteral("ARGUMENTS")).Texte());
    e.MotsCles = Rogner(q.Champ(QStringLiteral("MOTS_CLES")).Texte());
    e.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(false);
    // Makes a later Enregistrer update this row instead of inserting a new one.
    e.Existant = true;
    return e;
}

// Column lengths, counted in characters as the database counts them.
void ExigerLongueur(const QString& texte, int max, const char16_t* message)
{
    // A character beyond U+FFFF takes two QChar but counts as one here. The message is translated
    // before the limit is put in, so a translation must keep its "%d".
    if (texte.toUcs4().size() > max)
        throw EZov(Format(Traduire(QString::fromUtf16(message)), {max}));
}

void ExigerDroitMenu(TxDroit droit) { Session().Exiger(TxMenuTraitements::CleDroit, droit); }

} // namespace

void TxTraitementMenu::Vider()
{
    *this = TxTraitementMenu();
    // A blank entry is an active print script, not an entry without a kind, which Enregistrer
    // would refuse.
    Sorte = QStringLiteral("EDITION");
    Actif = true;
}

// Ignores case but not surrounding spaces, which Enregistrer trims before it asks.
bool TxTraitementMenu::EstSeparateur() const { return Sorte.compare(QLatin1String("SEPARATEUR"), Qt::CaseInsensitive) == 0; }

QString TxTraitementMenu::CleNav() const { return TxMenuTraitements::CleDeTraitement(Id); }

TxTraitementMenu TxMenuTraitements::Nouvelle()
{
    TxTraitementMenu e;
    e.Vider();
    return e;
}

QVector<TxTraitementMenu> TxMenuTraitements::Lister(bool activesSeules)
{
    QVector<TxTraitementMenu> r;
    // The id settles equal ORDRE values, so the list has one definite order; Deplacer relies on it
    // to find neighbours.
    TxRequete q(Connexion(), CColonnes + (activesSeules ? QStringLiteral(" WHERE ACTIF = TRUE") : QString())
                                 + QStringLiteral(" ORDER BY ORDRE, ID_TRAITEMENT"));
    for (q.Ouvrir(); !q.Eof(); q.Suivant())
        r.append(LireLigne(q));
    return r;
}

TxTraitementMenu TxMenuTraitements::Charger(int32_t id)
{
    TxRequete q(Connexion(), CColonnes + QStringLiteral(" WHERE ID_TRAITEMENT = :ID"));
    q.Lier(QStringLiteral("ID"), id);
    // A false result is taken to mean that the row is gone, for instance deleted since the list
    // was read.
    if (!q.Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette entrée du menu Traitements n'existe plus.")));
    return LireLigne(q);
}

// Checks and saves an entry, then returns its id. The work is done on a copy that replaces the
// caller's entry only at the end, so an exception leaves that entry as it was.
int32_t TxMenuTraitements::Enregistrer(TxTraitementMenu& entree)
{
    ExigerDroitMenu(dModifier);
    TxTraitementMenu e = entree;
    // Trimmed and upper-cased before the checks, as the comparison with "PROGRAMME" below is
    // case-sensitive.
    e.Sorte = QLocale().toUpper(Rogner(e.Sorte));
    e.Libelle = Rogner(e.Libelle);
    e.Cible = Rogner(e.Cible);
    e.Arguments = Rogner(e.Arguments);
    e.MotsCles = Rogner(e.MotsCles);
    if (!SorteValide(e.Sorte))
        throw EZov(Traduire(QStringLiteral("La sorte de l'entrée est inconnue.")));
    // A separator carries no text, so what was typed under another kind is dropped and neither the
    // label nor the target is required.
    if (e.EstSeparateur()) {
        e.Libelle.clear();
        e.Cible.clear();
        e.Arguments.clear();
        e.MotsCles.clear();
    } else {
        if (e.Libelle.isEmpty())
            throw EZov(Traduire(QStringLiteral("Le libellé de l'entrée est obligatoire.")));
        if (e.Cible.isEmpty())
            throw EZov(Traduire(QStringLiteral("Dites ce que l'entrée ouvre : un script d'impression, un programme, un écran, "
                                               "une adresse ou un document.")));
    }
    // Only a program takes arguments. Clearing them before the length checks keeps a leftover text
    // from blocking the save.
    if (e.Sorte != QLatin1String("PROGRAMME"))
        e.Arguments.clear();
    ExigerLongueur(e.Libelle, 60, u"Le libellé de l'entrée tient en %d caractères au plus.");
    ExigerLongueur(e.Cible, 250, u"Ce que l'entrée ouvre tient en %d caractères au plus.");
    ExigerLongueur(e.Arguments, 250, u"Les arguments de l'entrée tiennent en %d caractères au plus.");
    ExigerLongueur(e.MotsCles, 120, u"Les mots-clés de l'entrée tiennent en %d caractères au plus.");

    int32_t id = 0;
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (e.Existant) {
            // ORDRE is left out of the update: editing an entry does not move it, and a position
            // changed meanwhile is kept.
            q = c.Requete(QStringLiteral("UPDATE MENU_TRAITEMENTS SET LIBELLE = :LIB, SORTE = :SORTE, CIBLE = :CIBLE, "
                                         "ARGUMENTS = :ARGS, MOTS_CLES = :MOTS, ACTIF = :ACTIF, MODIFIE_LE = CURRENT_TIMESTAMP, "
                                         "VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_TRAITEMENT = :ID RETURNING ID_TRAITEMENT"));
            q->Lier(QStringLiteral("ID"), e.Id);
        } else {
            // A new entry goes last: 1 in an empty table, 6 when the highest ORDRE is 5.
            const int ordre = c.ScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(ORDRE), 0) + 1 FROM MENU_TRAITEMENTS"), {}, 1);
            q = c.Requete(QStringLiteral("INSERT INTO MENU_TRAITEMENTS (ORDRE, LIBELLE, SORTE, CIBLE, ARGUMENTS, MOTS_CLES, ACTIF) "
                                         "VALUES (:ORDRE, :LIB, :SORTE, :CIBLE, :ARGS, :MOTS, :ACTIF) RETURNING ID_TRAITEMENT"));
            q->Lier(QStringLiteral("ORDRE"), ordre);
        }
        // Both statements use these six names; only ID and ORDRE belong to one of them.
        q->Lier(QStringLiteral("LIB"), e.Libelle);
        q->Lier(QStringLiteral("SORTE"), e.Sorte);
        q->Lier(QStringLiteral("CIBLE"), e.Cible);
        q->Lier(QStringLiteral("ARGS"), e.Arguments);
        q->Lier(QStringLiteral("MOTS"), e.MotsCles);
        q->Lier(QStringLiteral("ACTIF"), e.Actif);
        // An update of an entry deleted meanwhile returns one row of NULLs:
        // the affected count decides.
        if (q->Executer() > 0 && !q->Eof())
            id = q->Champ(0).Entier();
        if (!e.Existant)
            NoterCreation(QStringLiteral("MENU_TRAITEMENTS"), QStringLiteral("ID_TRAITEMENT"), id);
    });
    // The id is still 0 when no row was written, as for an entry deleted meanwhile.
    if (id <= 0)
        throw EZov(Traduire(QStringLiteral("L'entrée du menu Traitements n'a pas pu être enregistrée.")));
    // With the id and the mark set, saving the same object again updates its row instead of adding
    // a second one.
    e.Id = id;
    e.Existant = true;
    entree = e;
    return id;
}

// The other entries keep their ORDRE, so a gap may stay until Deplacer next renumbers the list.
void TxMenuTraitements::Supprimer(int32_t id)
{
    ExigerDroitMenu(dSupprimer);
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM MENU_TRAITEMENTS WHERE ID_TRAITEMENT = ?"), {id}); });
}

// Moves an entry one place up (-1) or down (1) and tells whether it moved. The whole list is
// renumbered from 1, since swapping two equal ORDRE values would change nothing. With ids 10, 11,
// 12 at ORDRE 1, 3, 3, moving 12 up gives 10, 12, 11, and only 12 is rewritten, from 3 to 2.
bool TxMenuTraitements::Deplacer(int32_t id, int sens)
{
    ExigerDroitMenu(dModifier);
    if (sens != -1 && sens != 1)
        return false;
    bool deplace = false;
    Connexion().DansTransaction([&] {
        // Inactive entries are included: they hold a place too, and a move may step over one.
        // Reading inside the transaction keeps the list and the updates in one unit of work.
        QVector<TxTraitementMenu> liste = Lister(false);
        qsizetype p = -1;
        for (qsizetype i = 0; i < liste.size(); ++i)
            if (liste[i].Id == id) {
                p = i;
                break;
            }
        // Unknown id, or already at the end it would move past. This leaves only the lambda, with
        // deplace still false.
        if (p < 0 || p + sens < 0 || p + sens >= liste.size())
            return;
        std::swap(liste[p], liste[p + sens]);
        // The swap moved whole entries with their old Ordre, so comparing it with the new position
        // shows which rows need writing.
        for (qsizetype i = 0; i < liste.size(); ++i)
            if (liste[i].Ordre != i + 1)
                Connexion().Executer(QStringLiteral("UPDATE MENU_TRAITEMENTS SET ORDRE = ? WHERE ID_TRAITEMENT = ?"),
                                     {int(i + 1), liste[i].Id});
        deplace = true;
    });
    return deplace;
}

bool TxMenuTraitements::TableExiste()
{
    // Firebird stores unquoted names in upper case, hence the spelling of the table name in this
    // catalogue query.
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MENU_TRAITEMENTS'"), {}, 0)
        > 0;
}

bool TxMenuTraitements::SorteValide(const QString& sorte)
{
    const QString s = Rogner(sorte);
    for (const TxSorte& t : CSortes)
        if (s.compare(QLatin1String(t.Code), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TxMenuTraitements::LibelleSorte(const QString& sorte)
{
    const QString s = Rogner(sorte);
    for (const TxSorte& t : CSortes)
        if (s.compare(QLatin1String(t.Code), Qt::CaseInsensitive) == 0)
            return Traduire(QString::fromUtf16(t.Libelle));
    // An unknown kind is shown as it was given, spaces included.
    return sorte;
}

QVector<TxCodeLibelle> TxMenuTraitements::Sortes()
{
    // Built on each call, so the labels follow the language loaded at that moment.
    QVector<TxCodeLibelle> r;
    for (const TxSorte& t : CSortes)
        r.append({QString::fromLatin1(t.Code), Traduire(QString::fromUtf16(t.Libelle)), 0, QString()});
    return r;
}

TxVariablesTraitement TxMenuTraitements::Variables()
{
    TxVariablesTraitement v;
    TxConnexion& c = Connexion();
    if (c.EstOuverte()) {
        v.Base = c.Params().Chemin;
        v.Serveur = c.Params().Serveur;
        // The folder is recognised by the path of the open database, ignoring case; the first
        // match wins. Without a match the base and server are still filled in.
        for (const TxDossier& d : TxConnexion::Dossiers())
            if (d.Chemin.compare(v.Base, Qt::CaseInsensitive) == 0) {
                v.Dossier = d.Code;
                v.Repertoire = d.Repertoire;
                break;
            }
    }
    // Independent of the connection test above: the user code is filled in whenever a session is
    // open.
    if (Session().EstOuverte())
        v.Utilisateur = Session().Utilisateur().Code;
    return v;
}

QString TxMenuTraitements::Substituer(const QString& texte, const TxVariablesTraitement& variables)
{
    // Markers match in either case: with Repertoire "C:\D", "%repertoire%\a.pdf" gives
    // "C:\D\a.pdf". An empty variable removes its marker, while an unknown name between "%" signs
    // stays.
    QString r = texte;
    r.replace(QLatin1String("%DOSSIER%"), variables.Dossier, Qt::CaseInsensitive);
    r.replace(QLatin1String("%REPERTOIRE%"), variables.Repertoire, Qt::CaseInsensitive);
    r.replace(QLatin1String("%BASE%"), variables.Base, Qt::CaseInsensitive);
    r.replace(QLatin1String("%SERVEUR%"), variables.Serveur, Qt::CaseInsensitive);
    r.replace(QLatin1String("%UTILISATEUR%"), variables.Utilisateur, Qt::CaseInsensitive);
    return r;
}

// Id 12 gives "TRAIT.T12". CleNav goes through here too, so the format is set in one place.
QString TxMenuTraitements::CleDeTraitement(int32_t id) { return QStringLiteral("TRAIT.T%1").arg(id); }

} // namespace zov
