/*
 * Manages fields that users add to existing tables: a field is a definition row in
 * ZONES_SUPPLEMENTAIRES plus a real column named ZS_ and the field's name in the target table.
 * Lists come from a cache held per connection, while Lire goes to the row itself before a change
 * or a removal. A change alters the column first, through Ddl, and the row last, through
 * EcrireMeta, which then empties the caches and reads the row back. The two are separate
 * transactions, so the order of steps and the undo statements keep row and column in agreement.
 * Stored definitions are checked against the built-in placements before use, because their names
 * end up in SQL text.
 */
#include "core/EnregistrementIncertain.h"
#include "core/Zones.h"
#include "core/ZonesCommun.h"
#include "core/CacheConnexion.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Postes.h"
#include "core/TacheFond.h"
#include "platform/rtl/JournalErreurs.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>

#include <unistd.h>

namespace zov {

namespace {

// ---------------------------------------------------------------------------
// Placements

TxEmplacementZone VersEmplacement(const zones_detail::Placement& p)
{
    TxEmplacementZone e;
    e.Code = QString::fromLatin1(p.Code);
    e.Table = QString::fromLatin1(p.Table);
    e.Cle = QString::fromLatin1(p.Cle);
    // Translated here, on each call, because the table holds only the source text.
    e.Libelle = Traduire(QString::fromUtf8(p.Libelle));
    e.Pro = p.Pro;
    return e;
}

// Finds a placement by its code, ignoring case and outer blanks. The pointer leads into the
// built-in table, so the caller does not own it; nullptr means the code is unknown.
const zones_detail::Placement* Trouver(const QString& code)
{
    const QString c = Rogner(code);
    for (const zones_detail::Placement& p : zones_detail::LesPlacements)
        if (c.compare(QLatin1String(p.Code), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Process-wide state

// Per connection: whether the table is there and the definitions read.
struct EtatZones {
    // Each value has its own "seen" flag, because false and an empty list are valid answers: a
    // database without any field is not queried again on every call.
    bool TableVue = false;
    bool Table = false;
    bool CacheVu = false;
    QVector<TxZone> Cache;
};

TxCacheConnexion<EtatZones>& Etats()
{
    // Built at the first call, so it does not depend on the order in which static objects of other
    // units are set up.
    static TxCacheConnexion<EtatZones> c;
    return c;
}

// Goes up by one at each Invalider. A caller that keeps the last number it saw can tell that its
// own copy of the definitions is out of date.
std::atomic<int32_t> gGenerationZones{0};

// ---------------------------------------------------------------------------
// Rows

const char* const ColonnesDefinition =
    "ID_ZONE, EMPLACEMENT, TABLE_CIBLE, NOM, COLONNE, LIBELLE, TYPE_ZONE, LONGUEUR, DECIMALES, MINIMUM, MAXIMUM, "
    "MAJUSCULES, BLANC_SI_ZERO, CHOIX, OBLIGATOIRE, EN_COLONNE, ORDRE, TYPES_PIECES, CREE_LE, VERSION_LIGNE";

// Fields are read by name, so the order of ColonnesDefinition is free, but a column missing from
// that list would break this function for both Toutes and Lire.
TxZone LireLigne(const TxRequete& q)
{
    TxZone z;
    z.Id = q.Champ(QStringLiteral("ID_ZONE")).Entier();
    z.Emplacement = Rogner(q.Champ(QStringLiteral("EMPLACEMENT")).Texte());
    z.TableCible = Rogner(q.Champ(QStringLiteral("TABLE_CIBLE")).Texte());
    z.Nom = Rogner(q.Champ(QStringLiteral("NOM")).Texte());
    z.Colonne = Rogner(q.Champ(QStringLiteral("COLONNE")).Texte());
    z.Libelle = q.Champ(QStringLiteral("LIBELLE")).Texte();
    z.TypeZone = Rogner(q.Champ(QStringLiteral("TYPE_ZONE")).Texte());
    z.Longueur = q.Champ(QStringLiteral("LONGUEUR")).Entier();
    z.Decimales = q.Champ(QStringLiteral("DECIMALES")).Entier();
    // Whether a bound exists is kept apart from its value, since 0 is a valid bound. EcrireMeta
    // writes NULL again when the flag is false, whatever the number holds.
    z.AvecMinimum = !q.Champ(QStringLiteral("MINIMUM")).EstNull();
    z.AvecMaximum = !q.Champ(QStringLiteral("MAXIMUM")).EstNull();
    z.Minimum = q.Champ(QStringLiteral("MINIMUM")).Double();
    z.Maximum = q.Champ(QStringLiteral("MAXIMUM")).Double();
    z.Majuscules = Rogner(q.Champ(QStringLiteral("MAJUSCULES")).Texte());
    z.BlancSiZero = q.Champ(QStringLiteral("BLANC_SI_ZERO")).Booleen();
    z.Choix = q.Champ(QStringLiteral("CHOIX")).Texte();
    z.Obligatoire = q.Champ(QStringLiteral("OBLIGATOIRE")).Booleen();
    z.EnColonne = q.Champ(QStringLiteral("EN_COLONNE")).Booleen();
    z.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier();
    z.TypesPieces = Rogner(q.Champ(QStringLiteral("TYPES_PIECES")).Texte());
    z.CreeLe = q.Champ(QStringLiteral("CREE_LE")).Date();
    z.VersionLigne = q.Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    return z;
}

// Why a stored definition cannot be used (edited by hand, say); empty when
// it can: a known placement, its table, a valid upper-case name, its column.
QString DefautDefinition(const TxZone& z)
{
    const zones_detail::Placement* p = Trouver(z.Emplacement);
    // Trouver ignores case, but PourEmplacement compares stored codes exactly with an upper-case
    // one. A row spelled otherwise would match no screen, so it is refused here.
    if (!p || z.Emplacement != QLatin1String(p->Code))
        return zones_detail::Inconnu(z.Emplacement);
    if (z.TableCible != QLatin1String(p->Table))
        return zones_detail::Inconnu(z.TableCible);
    const QString m = zones_detail::MessageNom(z.Nom);
    if (!m.isEmpty())
        return m;
    // NomPris looks for the upper-case form, so a name stored in lower case could escape the check
    // for duplicates.
    if (z.Nom != z.Nom.toUpper())
        return Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {z.Nom});
    // The column must follow from the name: COULEUR goes with ZS_COULEUR and nothing else. An
    // edited row therefore cannot point an ALTER or DROP at another column of the table.
    if (z.Colonne != QStringLiteral("ZS_") + z.Nom)
        return Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {z.Colonne});
    return QString();
}

QString Conflit()
{
    return Traduire(QStringLiteral("Cette zone a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant d'enregistrer."));
}

// ---------------------------------------------------------------------------
// Structure statements

// Another attachment is in the way: its work on the same rows or the same
// structure conflicts with ours. A refusal of the statement itself (a
// scale that cannot change, a name already taken) is not one.
bool GeneParAilleurs(const std::exception& e) { return EstObjetUtilise(e) || EstConflitVerrou(e); }

// The French sentence for the person, the engine's own words to the log.
[[noreturn]] void LeverRefus(const QString& phrase, const std::exception& e)
{
    // Logged before the throw, because the new exception carries only the sentence and the
    // engine's text would be lost.
    JournaliserErreur(QString(), ClasserEchec(e).Brut);
    throw EZov(phrase);
}

[[noreturn]] void AutresPostesDoiventFermer(const std::exception& e)
{
    LeverRefus(Traduire(QStringLiteral("Les autres postes doivent fermer le dossier : la structure d'une table ne "
                                       "change pas tant qu'elle est utilisée ailleurs.")),
               e);
}

// A field's column or its shortening copy.
QString ColonneOuCopieSure(const QString& colonne)
{
    // The ending alone does not settle what the name is: ZS_POIDS_T can be the copy of ZS_POIDS or
    // the column of a field called POIDS_T. It is tried as a copy first, and a refusal only means
    // that it must pass as a column.
    if (colonne.endsWith(QLatin1String("_T"))) {
        try {
            return zones_detail::CopieSure(colonne.chopped(2));
        } catch (const EZov&) {
        }
    }
    return zones_detail::ColonneSure(colonne);
}

QString SqlAjouter(const QString& table, const QString& colonne, const QString& domaine)
{
    // Identifiers cannot be bound as parameters, so both names pass through a check before they
    // enter the text. The domain is inserted as it comes and must be built by DomaineSql or
    // DomaineTexte.
    return QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(zones_detail::TableSure(table), ColonneOuCopieSure(colonne), domaine);
}

QString SqlRetirer(const QString& table, const QString& colonne)
{
    return QStringLiteral("ALTER TABLE %1 DROP %2").arg(zones_detail::TableSure(table), ColonneOuCopieSure(colonne));
}

QString DomaineTexte(int32_t longueur)
{
    // The collation makes comparisons in the database ignore case and accents.
    return QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI").arg(zones_detail::Borner(longueur, 1, 255));
}

// The six steps that shorten a text column through its copy. When a step
// fails after the column was dropped, the copy takes the column's name back
// so that no value is lost.
void Raccourcir(const TxZone& s, int32_t n)
{
    const QString table = zones_detail::TableSure(s.TableCible);
    const QString col = zones_detail::ColonneSure(s.Colonne);
    const QString copie = zones_detail::CopieSure(s.Colonne);
    const QString domaine = DomaineTexte(n);
    // Copies one column into the other for every row of the table. A conflict with another
    // workstation becomes the request to close the file there; other errors go on unchanged.
    auto copier = [&](const QString& vers, const QString& depuis) {
        try {
            TxZones::EcrireSansTrace(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, vers, depuis));
        } catch (const EZov&) {
            throw;
        } catch (const std::exception& e) {
            if (GeneParAilleurs(e))
                AutresPostesDoiventFermer(e);
            throw;
        }
    };
    // Runs an undo statement and swallows its failure, so that the throw which follows in the
    // caller's handler still passes on the first error, the one that explains what happened.
    auto auMieux = [](const QString& sql) {
        try {
            TxZones::Ddl(sql);
        } catch (...) {
        }
    };
    // Gives the copy the column's own name. It can only work while no column has that name, hence
    // the drops that come before it.
    const QString renommer = QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(table, copie, col);

    // Shortening ZS_COULEUR from 60 to 30 adds ZS_COULEUR_T as VARCHAR(30), fills it, drops
    // ZS_COULEUR, adds it again as VARCHAR(30), fills it from the copy and drops the copy. A
    // failure of this first step has changed nothing, so it needs no undo.
    TxZones::Ddl(SqlAjouter(table, copie, domaine));
    try {
        copier(copie, col);
        TxZones::Ddl(SqlRetirer(table, col));
    } catch (...) {
        // The original column is still there with its values, so only the copy has to go.
        auMieux(SqlRetirer(table, copie));
        throw;
    }
    try {
        TxZones::Ddl(SqlAjouter(table, col, domaine));
    } catch (...) {
        // The original is gone and the copy is the only holder of the values. It already has the
        // shorter type, so renaming it gives the result that was wanted.
        auMieux(renommer);
        throw;
    }
    try {
        copier(col, copie);
    } catch (...) {
        // The new column is not filled, yet it occupies the name; it has to be dropped before the
        // copy can take that name.
        auMieux(SqlRetirer(table, col));
        auMieux(renommer);
        throw;
    }
    TxZones::Ddl(SqlRetirer(table, copie));
}

} // namespace

// ---------------------------------------------------------------------------

int32_t GenerationZones() { return gGenerationZones.load(); }

void TxZone::Vider()
{
    *this = TxZone();
    // These values replace the plain member defaults: a new field starts as a text of 60
    // characters that is kept as typed. Nouvelle builds on this.
    TypeZone = QStringLiteral("TEXTE");
    Longueur = 60;
    Majuscules = QStringLiteral("AUCUNE");
}

QStringList TxZone::ListeChoix() const
{
    QStringList r;
    // Accepts the three usual line endings. Lines are trimmed and blank ones dropped, so Rouge, an
    // empty line and an indented Bleu give just Rouge and Bleu.
    for (const QString& l : Choix.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString t = Rogner(l);
        if (!t.isEmpty())
            r << t;
    }
    return r;
}

QString TxZone::DefautChoix() const
{
    const QStringList l = ListeChoix();
    // The column of a choice field is created with exactly this length by DomaineSql, so a longer
    // value could be offered but not stored.
    for (const QString& v : l)
        if (zones_detail::NbCaracteres(v) > TxZones::LongueurChoixMax)
            return Format(Traduire(QStringLiteral("La valeur « %s » dépasse %d caractères.")), {v, TxZones::LongueurChoixMax});
    // Each value is compared with those before it, so the message quotes the later of the two.
    // Case is ignored: Rouge followed by ROUGE is a duplicate.
    for (qsizetype i = 0; i < l.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (l[i].compare(l[j], Qt::CaseInsensitive) == 0)
                return Format(Traduire(QStringLiteral("La valeur « %s » est en double dans la liste.")), {l[i]});
    return QString();
}

bool TxZone::SAppliqueA(const QString& typePiece) const
{
    const QString types = Rogner(TypesPieces);
    const QString t = Rogner(typePiece);
    // A field without a list of types applies to every document, and a caller that gives no type
    // gets every field.
    if (types.isEmpty() || t.isEmpty())
        return true;
    QString liste = types.toUpper();
    liste.remove(QRegularExpression(QStringLiteral("\\s")));
    // The commas on both sides make only whole codes match: in "FAC, AVO", read as ",FAC,AVO,",
    // the code AVO is found but FA is not.
    return (u',' + liste + u',').contains(u',' + t.toUpper() + u',');
}

TxTypeColonne TxZone::TypeColonne() const
{
    // A number with 0 decimals is shown as an integer, although its column is still a
    // NUMERIC(18,0).
    if (zones_detail::Egal(TypeZone, "NOMBRE"))
        return Decimales > 0 ? tcDecimal : tcEntier;
    if (zones_detail::Egal(TypeZone, "DATE"))
        return tcDate;
    if (zones_detail::Egal(TypeZone, "OUI_NON"))
        return tcBooleen;
    // Choice fields land here as well, since they store the chosen text; so does a type that is
    // not recognised.
    return tcTexte;
}

QString TxZone::DomaineSql() const
{
    if (zones_detail::Egal(TypeZone, "NOMBRE"))
        return QStringLiteral("NUMERIC(18,%1)").arg(zones_detail::Borner(Decimales, 0, 6));
    if (zones_detail::Egal(TypeZone, "DATE"))
        return QStringLiteral("DATE");
    if (zones_detail::Egal(TypeZone, "OUI_NON"))
        return QStringLiteral("BOOLEAN");
    // Longueur has no effect on a choice field: the column is wide enough for the longest value
    // DefautChoix accepts, so the list can change later without touching the structure.
    if (zones_detail::Egal(TypeZone, "CHOIX"))
        return DomaineTexte(TxZones::LongueurChoixMax);
    return DomaineTexte(Longueur);
}

int32_t TxZone::LargeurColonne() const
{
    if (zones_detail::Egal(TypeZone, "NOMBRE"))
        return 90;
    if (zones_detail::Egal(TypeZone, "DATE"))
        return 100;
    if (zones_detail::Egal(TypeZone, "OUI_NON"))
        return 70;
    if (zones_detail::Egal(TypeZone, "CHOIX"))
        return 140;
    // Allows 7 units per character within fixed limits: 5 characters give 35, raised to 80; 20
    // give 140; 60 give 420, cut to 260. The 64-bit product keeps a huge length from overflowing.
    return int32_t(std::clamp<qint64>(7 * qint64(Longueur), 80, 260));
}

// ---------------------------------------------------------------------------
// Definitions

bool TxZones::Disponible(TxConnexion* connexion)
{
    TxConnexion& c = connexion ? *connexion : ConnexionCourante();
    if (!c.EstOuverte())
        return false;
    const auto e = Etats().De(c);
    // The catalog is asked once and the answer is kept with the connection's state. Invalider
    // leaves this answer in place for the current connection.
    if (!e->TableVue) {
        e->Table = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ZONES_SUPPLEMENTAIRES'"), {}, 0) > 0;
        e->TableVue = true;
    }
    return e->Table;
}

QVector<TxEmplacementZone> TxZones::Emplacements()
{
    QVector<TxEmplacementZone> r;
    for (const zones_detail::Placement& p : zones_detail::LesPlacements)
        r.push_back(VersEmplacement(p));
    return r;
}

TxEmplacementZone TxZones::EmplacementDe(const QString& code)
{
    const zones_detail::Placement* p = Trouver(code);
    // Raises on an unknown code, because callers go on to use the table name. LibelleEmplacement,
    // which only feeds the display, returns the code itself instead.
    if (!p)
        throw EZov(zones_detail::Inconnu(code));
    return VersEmplacement(*p);
}

QString TxZones::LibelleEmplacement(const QString& code)
{
    const zones_detail::Placement* p = Trouver(code);
    return p ? Traduire(QString::fromUtf8(p->Libelle)) : code;
}

QString TxZones::LibelleType(const QString& type)
{
    if (zones_detail::Egal(type, "NOMBRE"))
        return Traduire(QStringLiteral("Nombre"));
    if (zones_detail::Egal(type, "DATE"))
        return Traduire(QStringLiteral("Date"));
    if (zones_detail::Egal(type, "OUI_NON"))
        return Traduire(QStringLiteral("Oui / Non"));
    if (zones_detail::Egal(type, "CHOIX"))
        return Traduire(QStringLiteral("Choix dans une liste"));
    // An unknown type is called text, in line with TypeColonne and DomaineSql, which treat it as
    // text too.
    return Traduire(QStringLiteral("Texte"));
}

QString TxZones::LibelleMajuscules(const QString& regle)
{
    if (zones_detail::Egal(regle, "PREMIERE"))
        return Traduire(QStringLiteral("Première lettre en majuscule"));
    if (zones_detail::Egal(regle, "TOUTES"))
        return Traduire(QStringLiteral("Tout en majuscules"));
    return Traduire(QStringLiteral("Tel quel"));
}

QVector<TxZone> TxZones::Toutes()
{
    if (!Disponible())
        return {};
    TxConnexion& c = ConnexionCourante();
    const auto e = Etats().De(c);
    // The flag is tested rather than the list, which may rightly be empty.
    if (e->CacheVu)
        return e->Cache;
    QVector<TxZone> l;
    auto q = c.Requete(QStringLiteral("SELECT %1 FROM ZONES_SUPPLEMENTAIRES ORDER BY ORDRE, NOM").arg(QLatin1String(ColonnesDefinition)));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxZone z = LireLigne(*q);
        // A defective row is left out without a message, so that it does not take the other fields
        // away from every screen. Lire raises for the same row.
        if (DefautDefinition(z).isEmpty())
            l.push_back(z);
    }
    // Stored only once the whole result has been read: an exception halfway leaves CacheVu false,
    // and the next call starts again.
    e->Cache = l;
    e->CacheVu = true;
    return l;
}

void TxZones::Invalider()
{
    // Other connections read their definitions again; this one keeps knowing
    // whether the table is there.
    TxConnexion& c = ConnexionCourante();
    Etats().Vider(&c);
    if (const auto e = Etats().Derniere(c)) {
        e->CacheVu = false;
        e->Cache.clear();
    }
    // Raised after the caches were emptied, so that whoever notices the new number does not find
    // the former list in this connection's cache.
    ++gGenerationZones;
}

QVector<TxZone> TxZones::PourEmplacement(const QString& code, const QString& typePiece)
{
    QVector<TxZone> r;
    // Stored codes are known to be in their exact form after DefautDefinition, so bringing the
    // request to upper case is enough for a plain comparison.
    const QString c = Rogner(code).toUpper();
    if (c.isEmpty())
        return r;
    const bool tiers = c == QLatin1String("CLIENT") || c == QLatin1String("FOURNISSEUR");
    for (const TxZone& z : Toutes()) {
        // Customers and suppliers also receive the fields defined for both. It does not work the
        // other way: asking for CLIENT_FOURNISSEUR gives only the shared ones.
        const bool garde = z.Emplacement == c || (tiers && z.Emplacement == QLatin1String("CLIENT_FOURNISSEUR"));
        if (!garde)
            continue;
        // The document type matters only for sales and purchase documents; elsewhere a list left
        // in TypesPieces is ignored.
        if ((z.Emplacement == QLatin1String("PIECE_VENTE") || z.Emplacement == QLatin1String("PIECE_ACHAT")) && !z.SAppliqueA(typePiece))
            continue;
        r.push_back(z);
    }
    return r;
}

QVector<TxZone> TxZones::PourEmplacementTypes(const QString& code, const QStringList& typesPieces)
{
    QVector<TxZone> r;
    // The empty type brings in every field of the placement, and the list is applied afterwards. A
    // field that suits several of the types appears once, in its usual order.
    for (const TxZone& z : PourEmplacement(code, QString())) {
        const bool garde = typesPieces.isEmpty()
            || std::any_of(typesPieces.begin(), typesPieces.end(), [&](const QString& t) { return z.SAppliqueA(t); });
        if (garde)
            r.push_back(z);
    }
    return r;
}

int32_t TxZones::NombrePour(const QString& code)
{
    // A shared field appears on both forms, so the fuller form counts: with 4 shared fields, 3 for
    // customers and 2 for suppliers, the result is the larger of 7 and 6.
    if (zones_detail::Egal(Rogner(code), "CLIENT_FOURNISSEUR"))
        return int32_t(std::max(PourEmplacement(QStringLiteral("CLIENT")).size(), PourEmplacement(QStringLiteral("FOURNISSEUR")).size()));
    return int32_t(PourEmplacement(code).size());
}

TxZone TxZones::Lire(int32_t id)
{
    // Goes past the cache on purpose: Modifier compares the version found here with the one being
    // edited, and a cached version could be behind.
    auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM ZONES_SUPPLEMENTAIRES WHERE ID_ZONE = ?").arg(QLatin1String(ColonnesDefinition)));
    q->LierPositions({id});
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette zone supplémentaire n'existe plus.")));
    const TxZone z = LireLigne(*q);
    const QString defaut = DefautDefinition(z);
    // Stops here so that Modifier and Supprimer do not build a structure statement from a row
    // whose table or column is not what it should be.
    if (!defaut.isEmpty())
        throw EZov(defaut);
    return z;
}

TxZone TxZones::Nouvelle(const QString& code)
{
    TxZone z;
    z.Vider();
    z.Emplacement = Rogner(code).toUpper();
    // Without a code the field has no table yet, which is accepted; an unknown code raises in
    // EmplacementDe.
    if (!z.Emplacement.isEmpty())
        z.TableCible = EmplacementDe(z.Emplacement).Table;
    return z;
}

bool TxZones::NomValide(const QString& nom, QString& message)
{
    message.clear();
    // The upper-case form is what gets checked, so couleur is accepted. The caller's text is not
    // changed; Creer converts it itself before storing.
    const QString n = Rogner(nom).toUpper();
    if (n.isEmpty() || n.size() > LongueurNomMax) {
        message = Format(Traduire(QStringLiteral("De 1 à %d caractères")), {LongueurNomMax});
        return false;
    }
    // Only the plain letters A to Z count, so a name that starts with an accented letter is
    // refused as well.
    if (!(n[0] >= u'A' && n[0] <= u'Z')) {
        message = Traduire(QStringLiteral("Commence par une lettre"));
        return false;
    }
    for (qsizetype i = 0; i < n.size(); ++i) {
        const QChar ch = n[i];
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'_')
            continue;
        if (ch == u' ') {
            message = Traduire(QStringLiteral("Pas d'espace : un tiret bas à la place"));
        } else {
            // A character outside the basic plane takes two UTF-16 units. Both are quoted, so that
            // the message does not show half a character.
            const qsizetype l = ch.isHighSurrogate() && i + 1 < n.size() ? 2 : 1;
            message = Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {n.mid(i, l)});
        }
        return false;
    }
    return true;
}

bool TxZones::NomPris(const QString& table, const QString& nom, int32_t id)
{
    // The field's own id is left out, so that an existing field does not collide with itself; a
    // new one passes 0.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ZONES_SUPPLEMENTAIRES WHERE TABLE_CIBLE = ? AND NOM = ? AND ID_ZONE <> ?"),
                                      {Rogner(table).toUpper(), Rogner(nom).toUpper(), id}, 0)
        > 0;
}

bool TxZones::ColonneExiste(const QString& table, const QString& colonne)
{
    // Asks the system catalog and not the definitions, so it also sees the table's ordinary
    // columns and any column left without a definition.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                                      {Rogner(table).toUpper(), Rogner(colonne).toUpper()}, 0)
        > 0;
}

int32_t TxZones::Creer(TxZone& zone)
{
    if (!Disponible())
        throw EZov(Traduire(QStringLiteral("Ce dossier n'a pas la table des zones supplémentaires : mettez-le à jour.")));
    const TxEmplacementZone e = EmplacementDe(zone.Emplacement);
    // The code in its exact spelling and the table both come from the built-in placement; whatever
    // table the caller had filled in is overwritten.
    zone.Emplacement = e.Code;
    zone.TableCible = e.Table;
    zone.Nom = Rogner(zone.Nom).toUpper();
    QString message;
    if (!NomValide(zone.Nom, message))
        throw EZov(message);
    zone.Colonne = QStringLiteral("ZS_") + zone.Nom;
    zone.TypeZone = Rogner(zone.TypeZone).toUpper();
    // DomaineSql applies the same limits to the column. Limiting the value here too keeps the row
    // in agreement with it: a length of 400 becomes 255 in both.
    if (zone.TypeZone == QLatin1String("TEXTE"))
        zone.Longueur = zones_detail::Borner(zone.Longueur, 1, 255);
    if (zone.TypeZone == QLatin1String("NOMBRE"))
        zone.Decimales = zones_detail::Borner(zone.Decimales, 0, 6);
    if (NomPris(zone.TableCible, zone.Nom, 0))
        throw EZov(Format(Traduire(QStringLiteral("Une zone « %s » existe déjà sur cette table.")), {zone.Nom}));
    // A second check, because the column may be there without any definition row, which NomPris
    // cannot see.
    if (ColonneExiste(zone.TableCible, zone.Colonne))
        throw EZov(Format(Traduire(QStringLiteral("La colonne %s existe déjà dans la table %s : choisissez un autre nom.")),
                          {zone.Colonne, zone.TableCible}));
    if (NombrePour(zone.Emplacement) >= MaxParEmplacement())
        throw EZov(Format(Traduire(QStringLiteral("La limite est de %d zones par emplacement.")), {MaxParEmplacement()}));
    // Refused before the column is added rather than after.
    if (zone.TypeZone == QLatin1String("CHOIX") && !zone.DefautChoix().isEmpty())
        throw EZov(zone.DefautChoix());
    // An id of 0 makes EcrireMeta insert a row instead of updating one.
    zone.Id = 0;
    const QString table = zones_detail::TableSure(zone.TableCible);
    const QString colonne = zones_detail::ColonneSure(zone.Colonne);
    // The column comes before its row, so other workstations do not read a definition whose column
    // is still missing.
    Ddl(SqlAjouter(table, colonne, zone.DomaineSql()));
    try {
        EcrireMeta(zone);
    } catch (...) {
        // The undo has its own handler: if dropping the column fails too, the caller still
        // receives the error that stopped the row from being written.
        try {
            Ddl(SqlRetirer(table, colonne));
        } catch (...) {
        }
        throw;
    }
    return zone.Id;
}

void TxZones::Modifier(TxZone& zone)
{
    const TxZone s = Lire(zone.Id);
    // Checked before the structure is touched, since a column altered in its own transaction would
    // not come back if the row were refused later. EcrireMeta tests the version again when it
    // writes.
    if (s.VersionLigne != zone.VersionLigne)
        throw EZov(Conflit());
    if (s.TypeZone.compare(zone.TypeZone, Qt::CaseInsensitive) != 0)
        throw EZov(Traduire(QStringLiteral("Changer le type d'une zone passe par ChangerType : les valeurs sont perdues.")));
    // Placement, table, name, column and type are fixed once the field exists. They are restored
    // from the stored row, so a change the caller made to them is dropped without an error.
    zone.Emplacement = s.Emplacement;
    zone.TableCible = s.TableCible;
    zone.Nom = s.Nom;
    zone.Colonne = s.Colonne;
    zone.TypeZone = s.TypeZone;
    if (zones_detail::Egal(zone.TypeZone, "CHOIX") && !zone.DefautChoix().isEmpty())
        throw EZov(zone.DefautChoix());
    const QString table = zones_detail::TableSure(s.TableCible);
    const QString colonne = zones_detail::ColonneSure(s.Colonne);

    if (zones_detail::Egal(s.TypeZone, "TEXTE")) {
        const int32_t n = zones_detail::Borner(zone.Longueur, 1, 255);
        zone.Longueur = n;
        // Widening is done in place. An unchanged length matches neither branch and causes no
        // structure change, so editing just the label does not require the other workstations to
        // close.
        if (n > s.Longueur) {
            // Firebird 3 takes no COLLATE here; the column keeps its own.
            Ddl(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE VARCHAR(%3) CHARACTER SET UTF8").arg(table, colonne).arg(n));
        } else if (n < s.Longueur) {
            // Counted first because the copy into the shorter column would fail on such a value.
            // Going from 60 to 30, a single text of 31 characters is enough to refuse, before
            // anything was altered.
            const int32_t c = NbValeursPlusLongues(s, n);
            if (c > 0)
                throw EZov(Format(TraduirePluriel(QStringLiteral("%d enregistrement porte une valeur plus longue que %d caractères : "
                                                                 "la zone ne peut pas être raccourcie."),
                                                  QStringLiteral("%d enregistrements portent une valeur plus longue que %d "
                                                                 "caractères : la zone ne peut pas être raccourcie."),
                                                  c),
                                  {c, n}));
            Raccourcir(s, n);
        }
    } else {
        // The length means nothing for the other types, so the stored one is kept whatever the
        // caller sent.
        zone.Longueur = s.Longueur;
    }

    if (zones_detail::Egal(s.TypeZone, "NOMBRE")) {
        const int32_t n = zones_detail::Borner(zone.Decimales, 0, 6);
        zone.Decimales = n;
        if (n != s.Decimales) {
            try {
                Ddl(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE NUMERIC(18,%3)").arg(table, colonne).arg(n));
            } catch (const EZov&) {
                // Ddl has already turned a conflict with another workstation into its own
                // sentence. Without this handler, the advice about decimals below could replace
                // it.
                throw;
            } catch (const std::exception& e) {
                LeverRefus(Traduire(QStringLiteral("Firebird refuse de changer les décimales de cette zone en place : "
                                                   "changez son type (les valeurs sont perdues) ou créez une autre "
                                                   "zone.")),
                           e);
            }
        }
    } else {
        zone.Decimales = s.Decimales;
    }
    // Written last, so that the row announces the new length or scale only once the column has it.
    EcrireMeta(zone);
}

void TxZones::Supprimer(int32_t id)
{
    const TxZone z = Lire(id);
    // The column may already be gone, for instance when an earlier removal stopped between the two
    // steps. Skipping the drop lets the row be deleted on a second try. In the usual case the
    // column goes first, so a refused drop leaves the definition intact.
    if (ColonneExiste(z.TableCible, z.Colonne))
        Ddl(SqlRetirer(zones_detail::TableSure(z.TableCible), zones_detail::ColonneSure(z.Colonne)));
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM ZONES_SUPPLEMENTAIRES WHERE ID_ZONE = ?"), {id}); });
    Invalider();
}

bool TxZones::SeulSurLeDossier(int32_t& nombre, bool avecCeProgramme)
{
    TxConnexion& c = Connexion();
    // No process has the id -1, so with that value the comparison excludes nobody and this
    // program's other connections are counted. With the real id they are left out.
    const qint64 p = avecCeProgramme ? -1 : qint64(getpid());
    // Ends whatever the connection had left open.
    c.DansTransaction([] {});
    // Counted in a transaction of its own: a fresh monitoring snapshot even
    // when the caller's transaction is still running.
    TxTxCourte t(c, true);
    // The connection that asks and the engine's own attachments do not count. A client that gave
    // no process id has NULL there and is counted as someone else, which the explicit IS NULL is
    // needed for.
    fb::Instruction& q = t.Q(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                            "AND MON$SYSTEM_FLAG = 0 AND (MON$REMOTE_PID IS NULL OR MON$REMOTE_PID <> ?)"));
    q.Lier(0, p);
    q.Executer();
    nombre = q.Suivante() ? int32_t(q[0].Entier64()) : 0;
    return nombre == 0;
}

int32_t TxZones::NbValeursPlusLongues(const TxZone& zone, int32_t n)
{
    // CHAR_LENGTH counts characters, as the VARCHAR limit does, so été counts 3 and not its 5
    // bytes. Rows where the field is NULL are not counted.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CHAR_LENGTH(%2) > ?")
                                          .arg(zones_detail::TableSure(zone.TableCible), zones_detail::ColonneSure(zone.Colonne)),
                                      {n}, 0);
}

void TxZones::Ddl(const QString& instruction)
{
    TxConnexion& c = Connexion();
    try {
        // The handlers enclose the whole transaction and not just the statement, because Firebird
        // carries out much of a structure change at commit and may report an object in use only
        // then.
        c.DansTransaction([&] { c.Executer(instruction); });
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        if (GeneParAilleurs(e))
            AutresPostesDoiventFermer(e);
        throw;
    }
}

void TxZones::EcrireSansTrace(const QString& instruction)
{
    TxConnexion& c = Connexion();
    // Errors leave here as they are; Raccourcir sorts them in its own copying step.
    zones_detail::SansTrace(c, [&] { c.Executer(instruction); });
}

void TxZones::EcrireMeta(TxZone& zone)
{
    if (zones_detail::Egal(zone.TypeZone, "CHOIX")) {
        // Repeated at the point of writing, so the rule holds for whichever path leads here.
        const QString d = zone.DefautChoix();
        if (!d.isEmpty())
            throw EZov(d);
    }
    TxConnexion& c = Connexion();
    int32_t id = 0;
    c.DansTransaction([&] {
        // The insert uses the same parameter names, so one series of bindings serves both
        // statements. CREE_LE and VERSION_LIGNE are not in the list; the final Lire fetches what
        // the database holds for them.
        const QString valeurs =
            QStringLiteral("EMPLACEMENT = :EMPLACEMENT, TABLE_CIBLE = :TABLE_CIBLE, NOM = :NOM, COLONNE = :COLONNE, LIBELLE = :LIBELLE, "
                           "TYPE_ZONE = :TYPE_ZONE, LONGUEUR = :LONGUEUR, DECIMALES = :DECIMALES, MINIMUM = :MINIMUM, MAXIMUM = :MAXIMUM, "
                           "MAJUSCULES = :MAJUSCULES, BLANC_SI_ZERO = :BLANC_SI_ZERO, CHOIX = :CHOIX, OBLIGATOIRE = :OBLIGATOIRE, "
                           "EN_COLONNE = :EN_COLONNE, ORDRE = :ORDRE, TYPES_PIECES = :TYPES_PIECES");
        auto q = zone.Id > 0
            ? c.Requete(QStringLiteral("UPDATE ZONES_SUPPLEMENTAIRES SET %1 WHERE ID_ZONE = :ID AND VERSION_LIGNE = :VERSION RETURNING ID_ZONE")
                            .arg(valeurs))
            : c.Requete(QStringLiteral("INSERT INTO ZONES_SUPPLEMENTAIRES (EMPLACEMENT, TABLE_CIBLE, NOM, COLONNE, LIBELLE, TYPE_ZONE, "
                                       "LONGUEUR, DECIMALES, MINIMUM, MAXIMUM, MAJUSCULES, BLANC_SI_ZERO, CHOIX, OBLIGATOIRE, EN_COLONNE, "
                                       "ORDRE, TYPES_PIECES) VALUES (:EMPLACEMENT, :TABLE_CIBLE, :NOM, :COLONNE, :LIBELLE, :TYPE_ZONE, "
                                       ":LONGUEUR, :DECIMALES, :MINIMUM, :MAXIMUM, :MAJUSCULES, :BLANC_SI_ZERO, :CHOIX, :OBLIGATOIRE, "
                                       ":EN_COLONNE, :ORDRE, :TYPES_PIECES) RETURNING ID_ZONE"));
        q->Lier(QStringLiteral("EMPLACEMENT"), zone.Emplacement);
        q->Lier(QStringLiteral("TABLE_CIBLE"), zone.TableCible);
        q->Lier(QStringLiteral("NOM"), zone.Nom);
        q->Lier(QStringLiteral("COLONNE"), zone.Colonne);
        q->Lier(QStringLiteral("LIBELLE"), Rogner(zone.Libelle));
        q->Lier(QStringLiteral("TYPE_ZONE"), zone.TypeZone);
        q->Lier(QStringLiteral("LONGUEUR"), zone.Longueur);
        q->Lier(QStringLiteral("DECIMALES"), zone.Decimales);
        // The flag decides, not the number: a minimum of 0 is stored as 0, and no minimum as NULL.
        q->Lier(QStringLiteral("MINIMUM"), zone.AvecMinimum ? QVariant(zone.Minimum) : QVariant());
        q->Lier(QStringLiteral("MAXIMUM"), zone.AvecMaximum ? QVariant(zone.Maximum) : QVariant());
        q->Lier(QStringLiteral("MAJUSCULES"), zone.Majuscules);
        q->Lier(QStringLiteral("BLANC_SI_ZERO"), zone.BlancSiZero);
        q->Lier(QStringLiteral("CHOIX"), zone.Choix);
        q->Lier(QStringLiteral("OBLIGATOIRE"), zone.Obligatoire);
        q->Lier(QStringLiteral("EN_COLONNE"), zone.EnColonne);
        q->Lier(QStringLiteral("ORDRE"), zone.Ordre);
        q->Lier(QStringLiteral("TYPES_PIECES"), zone.TypesPieces);
        // These two parameters exist only in the UPDATE.
        if (zone.Id > 0) {
            q->Lier(QStringLiteral("ID"), zone.Id);
            q->Lier(QStringLiteral("VERSION"), zone.VersionLigne);
        }
        if (q->Executer() > 0 && !q->Eof())
            id = q->Champ(0).Entier();
        // An update whose row was deleted, or no longer has the version that was read, matches
        // nothing; RETURNING then gives no row and id stays 0.
        if (id <= 0)
            throw EZov(Conflit());
        if (zone.Id <= 0)
            NoterCreation(QStringLiteral("ZONES_SUPPLEMENTAIRES"), QStringLiteral("ID_ZONE"), id);
    });
    // Comes after the transaction, so that lists read again from now on include the change.
    Invalider();
    // The caller's object takes over the stored row, with its id and current version, so it can be
    // edited and saved again without a false conflict.
    zone = Lire(id);
}

} // namespace zov
