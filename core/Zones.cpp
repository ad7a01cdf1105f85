#include "core/Zones.h"
#include "core/CacheConnexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Postes.h"
#include "core/TacheFond.h"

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

struct Placement {
    const char* Code;
    const char* Table;
    const char* Cle;
    const char* Libelle;
    bool Pro;
};

const Placement LesPlacements[] = {
    {"CLIENT", "TIERS", "ID_TIERS", "Clients", false},
    {"FOURNISSEUR", "TIERS", "ID_TIERS", "Fournisseurs", false},
    {"CLIENT_FOURNISSEUR", "TIERS", "ID_TIERS", "Clients et fournisseurs", false},
    {"REPRESENTANT", "TIERS", "ID_TIERS", "Représentants", false},
    {"TRANSPORTEUR", "TIERS", "ID_TIERS", "Transporteurs", false},
    {"ARTICLE", "ARTICLES", "ID_ARTICLE", "Articles", false},
    {"DEPOT", "DEPOTS", "ID_DEPOT", "Dépôts", false},
    {"PIECE_VENTE", "PIECES_VENTE", "ID_PIECE", "Documents de vente (en-tête)", false},
    {"PIECE_VENTE_LIGNE", "PIECES_VENTE_LIGNES", "ID_LIGNE", "Lignes des documents de vente", true},
    {"PIECE_ACHAT", "PIECES_ACHAT", "ID_PIECE", "Documents d'achat (en-tête)", false},
    {"PIECE_ACHAT_LIGNE", "PIECES_ACHAT_LIGNES", "ID_LIGNE", "Lignes des documents d'achat", true},
    {"PIECE_STOCK", "PIECES_STOCK", "ID_PIECE", "Documents de stock (en-tête)", false},
};

TxEmplacementZone VersEmplacement(const Placement& p)
{
    TxEmplacementZone e;
    e.Code = QString::fromLatin1(p.Code);
    e.Table = QString::fromLatin1(p.Table);
    e.Cle = QString::fromLatin1(p.Cle);
    e.Libelle = Traduire(QString::fromUtf8(p.Libelle));
    e.Pro = p.Pro;
    return e;
}

const Placement* Trouver(const QString& code)
{
    const QString c = Rogner(code);
    for (const Placement& p : LesPlacements)
        if (c.compare(QLatin1String(p.Code), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

bool Egal(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString Inconnu(const QString& code)
{
    return Format(Traduire(QStringLiteral("Emplacement de zone inconnu : « %s ».")), {code});
}

// ---------------------------------------------------------------------------
// Names that go into SQL text

// A placement's table, exactly as the placements write it.
QString TableSure(const QString& table)
{
    for (const Placement& p : LesPlacements)
        if (table == QLatin1String(p.Table))
            return table;
    throw EZov(Inconnu(table));
}

QString MessageNom(const QString& nom)
{
    QString m;
    TxZones::NomValide(nom, m);
    return m;
}

// "ZS_" followed by a valid name, already upper-cased.
QString ColonneSure(const QString& colonne)
{
    if (!colonne.startsWith(QLatin1String("ZS_")))
        throw EZov(Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {colonne}));
    const QString nom = colonne.mid(3);
    const QString m = MessageNom(nom);
    if (!m.isEmpty())
        throw EZov(m);
    if (nom != nom.toUpper())
        throw EZov(Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {colonne}));
    return colonne;
}

// The copy column of a shortening: the column followed by "_T".
QString CopieSure(const QString& colonne) { return ColonneSure(colonne) + QStringLiteral("_T"); }

// A plain SQL name given by the program's own code (an alias, a column).
QString IdentifiantSur(const QString& nom)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!re.match(nom).hasMatch())
        throw EZov(Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {nom}));
    return nom;
}

// ---------------------------------------------------------------------------
// Text helpers

int32_t Borner(int32_t v, int32_t mini, int32_t maxi) { return std::clamp(v, mini, maxi); }

qsizetype NbCaracteres(const QString& s) { return s.toUcs4().size(); }

bool EstVariantTexte(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

bool EstSansValeur(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The shortest decimal form, with the program's decimal comma.
QString NombreCourt(double x)
{
    QString t = QString::number(x, 'f', QLocale::FloatingPointShortest);
    t.replace(u'.', QChar(SeparateurDecimal));
    return t;
}

// A typed number: blanks and no-break spaces (thin ones too) removed, "."
// and "," both the decimal separator.
bool LireNombre(const QString& texte, double& x)
{
    QString t = Rogner(texte);
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.replace(u',', u'.');
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    x = t.toDouble(&ok);
    return ok && std::isfinite(x);
}

// The short date "jj/mm/aaaa"; "jj/mm/aa" takes the year within fifty years
// of today's, "jj/mm" this year.
bool LireDate(const QString& texte, DateHeure& d)
{
    const QStringList p = Rogner(texte).split(u'/');
    if (p.size() < 2 || p.size() > 3)
        return false;
    static const QRegularExpression chiffres(QStringLiteral("^\\d{1,4}$"));
    int v[3] = {0, 0, QDate::currentDate().year()};
    for (int i = 0; i < int(p.size()); ++i) {
        const QString x = p[i].trimmed();
        if (!chiffres.match(x).hasMatch() || (i < 2 && x.size() > 2))
            return false;
        v[i] = x.toInt();
        if (i == 2 && x.size() <= 2) {
            const int base = QDate::currentDate().year() - 50;
            v[2] += base / 100 * 100;
            if (v[2] < base)
                v[2] += 100;
        } else if (i == 2 && x.size() == 3) {
            return false;
        }
    }
    const QDate q(v[2], v[1], v[0]);
    if (!q.isValid())
        return false;
    d = DateHeure::Depuis(q);
    return true;
}

bool EstOui(const QString& l)
{
    static const char* const oui[] = {"oui", "o", "1", "yes", "true", "vrai", "x"};
    if (l == Traduire(QStringLiteral("Oui")).toLower())
        return true;
    return std::any_of(std::begin(oui), std::end(oui), [&](const char* m) { return l == QLatin1String(m); });
}

bool EstNon(const QString& l)
{
    static const char* const non[] = {"non", "n", "0", "no", "false", "faux"};
    if (l == Traduire(QStringLiteral("Non")).toLower())
        return true;
    return std::any_of(std::begin(non), std::end(non), [&](const char* m) { return l == QLatin1String(m); });
}

QString MessageNombre(const TxZone& z) { return Format(Traduire(QStringLiteral("« %s » : un nombre est attendu.")), {z.Libelle}); }
QString MessageDate(const TxZone& z)
{
    return Format(Traduire(QStringLiteral("« %s » : une date est attendue (jj/mm/aaaa).")), {z.Libelle});
}
QString MessageOuiNon(const TxZone& z) { return Format(Traduire(QStringLiteral("« %s » : Oui ou Non.")), {z.Libelle}); }

bool VersDouble(const QVariant& v, double& x)
{
    const int id = v.metaType().id();
    if (id == QMetaType::QString)
        return LireNombre(v.toString(), x);
    if (id == qMetaTypeId<Monnaie>()) {
        x = v.value<Monnaie>().VersDouble();
        return true;
    }
    if (id == QMetaType::Bool)
        return false;
    bool ok = false;
    x = v.toDouble(&ok);
    return ok && std::isfinite(x);
}

bool VersDate(const QVariant& v, DateHeure& d)
{
    const int id = v.metaType().id();
    if (id == qMetaTypeId<DateHeure>()) {
        d = v.value<DateHeure>();
        return true;
    }
    if (id == QMetaType::QDate) {
        d = DateHeure::Depuis(v.toDate());
        return true;
    }
    if (id == QMetaType::QDateTime) {
        d = DateHeure::Depuis(v.toDateTime());
        return true;
    }
    if (id == QMetaType::QString)
        return LireDate(v.toString(), d);
    if (id == QMetaType::Bool)
        return false;
    bool ok = false;
    const double j = v.toDouble(&ok);
    if (!ok || !std::isfinite(j))
        return false;
    d = DateHeure(j);
    return true;
}

bool VersBooleen(const QVariant& v, bool& b)
{
    const int id = v.metaType().id();
    if (id == QMetaType::Bool) {
        b = v.toBool();
        return true;
    }
    if (id == QMetaType::QString) {
        const QString l = Rogner(v.toString()).toLower();
        if (EstOui(l) || EstNon(l)) {
            b = EstOui(l);
            return true;
        }
        return false;
    }
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok)
        return false;
    b = x != 0;
    return true;
}

double Arrondir(double x, int decimales)
{
    const double p = std::pow(10.0, decimales);
    const double r = std::floor(std::fabs(x) * p + 0.5 + 1e-9) / p;
    return x < 0 ? -r : r;
}

QString PremiereMajuscule(const QString& t)
{
    if (t.isEmpty())
        return t;
    const qsizetype n = t[0].isHighSurrogate() && t.size() > 1 ? 2 : 1;
    return QLocale().toUpper(t.left(n)) + t.mid(n);
}

// ---------------------------------------------------------------------------
// Process-wide state

// Per connection: whether the table is there and the definitions read.
struct EtatZones {
    bool TableVue = false;
    bool Table = false;
    bool CacheVu = false;
    QVector<TxZone> Cache;
};

TxCacheConnexion<EtatZones>& Etats()
{
    static TxCacheConnexion<EtatZones> c;
    return c;
}

std::atomic<int32_t> gGenerationZones{0};

// ---------------------------------------------------------------------------
// Rows

const char* const ColonnesDefinition =
    "ID_ZONE, EMPLACEMENT, TABLE_CIBLE, NOM, COLONNE, LIBELLE, TYPE_ZONE, LONGUEUR, DECIMALES, MINIMUM, MAXIMUM, "
    "MAJUSCULES, BLANC_SI_ZERO, CHOIX, OBLIGATOIRE, EN_COLONNE, ORDRE, TYPES_PIECES, CREE_LE, VERSION_LIGNE";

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
    const Placement* p = Trouver(z.Emplacement);
    if (!p || z.Emplacement != QLatin1String(p->Code))
        return Inconnu(z.Emplacement);
    if (z.TableCible != QLatin1String(p->Table))
        return Inconnu(z.TableCible);
    const QString m = MessageNom(z.Nom);
    if (!m.isEmpty())
        return m;
    if (z.Nom != z.Nom.toUpper())
        return Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {z.Nom});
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

[[noreturn]] void AutresPostesDoiventFermer(const std::exception& e)
{
    throw EZov(Traduire(QStringLiteral("Les autres postes doivent fermer le dossier : la structure d'une table ne change pas "
                                       "tant qu'elle est utilisée ailleurs."))
               + QStringLiteral("\r\n") + MessageDe(e));
}

// A field's column or its shortening copy.
QString ColonneOuCopieSure(const QString& colonne)
{
    if (colonne.endsWith(QLatin1String("_T"))) {
        try {
            return CopieSure(colonne.chopped(2));
        } catch (const EZov&) {
        }
    }
    return ColonneSure(colonne);
}

QString SqlAjouter(const QString& table, const QString& colonne, const QString& domaine)
{
    return QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(TableSure(table), ColonneOuCopieSure(colonne), domaine);
}

QString SqlRetirer(const QString& table, const QString& colonne)
{
    return QStringLiteral("ALTER TABLE %1 DROP %2").arg(TableSure(table), ColonneOuCopieSure(colonne));
}

QString DomaineTexte(int32_t longueur)
{
    return QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI").arg(Borner(longueur, 1, 255));
}

// A data statement with row versions and the per-row journal switched off;
// the two variables get back what they held before, the caller's batch mark
// included, also when the work fails.
void SansTrace(TxConnexion& c, const std::function<void()>& travail)
{
    c.DansTransaction([&] {
        auto lire = c.Requete(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION'), "
                                             "       RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT') FROM RDB$DATABASE"));
        lire->Ouvrir();
        const QVariant sansVersion = lire->Champ(0).Valeur();
        const QVariant lot = lire->Champ(1).Valeur();
        lire->Fermer();
        auto poser = [&](const QVariant& a, const QVariant& b) {
            auto q = c.Requete(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION', CAST(? AS VARCHAR(255))), "
                                              "       RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', CAST(? AS VARCHAR(255))) "
                                              "  FROM RDB$DATABASE"));
            q->LierPositions({a, b});
            q->Ouvrir();
        };
        poser(QStringLiteral("1"), QStringLiteral("ZONES"));
        try {
            travail();
        } catch (...) {
            try {
                poser(sansVersion, lot);
            } catch (...) {
            }
            throw;
        }
        poser(sansVersion, lot);
    });
}

// The six steps that shorten a text column through its copy. When a step
// fails after the column was dropped, the copy takes the column's name back
// so that no value is lost.
void Raccourcir(const TxZone& s, int32_t n)
{
    const QString table = TableSure(s.TableCible);
    const QString col = ColonneSure(s.Colonne);
    const QString copie = CopieSure(s.Colonne);
    const QString domaine = DomaineTexte(n);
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
    auto auMieux = [](const QString& sql) {
        try {
            TxZones::Ddl(sql);
        } catch (...) {
        }
    };
    const QString renommer = QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(table, copie, col);

    TxZones::Ddl(SqlAjouter(table, copie, domaine));
    try {
        copier(copie, col);
        TxZones::Ddl(SqlRetirer(table, col));
    } catch (...) {
        auMieux(SqlRetirer(table, copie));
        throw;
    }
    try {
        TxZones::Ddl(SqlAjouter(table, col, domaine));
    } catch (...) {
        auMieux(renommer);
        throw;
    }
    try {
        copier(col, copie);
    } catch (...) {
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
    TypeZone = QStringLiteral("TEXTE");
    Longueur = 60;
    Majuscules = QStringLiteral("AUCUNE");
}

QStringList TxZone::ListeChoix() const
{
    QStringList r;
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
    for (const QString& v : l)
        if (NbCaracteres(v) > TxZones::LongueurChoixMax)
            return Format(Traduire(QStringLiteral("La valeur « %s » dépasse %d caractères.")), {v, TxZones::LongueurChoixMax});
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
    if (types.isEmpty() || t.isEmpty())
        return true;
    QString liste = types.toUpper();
    liste.remove(QRegularExpression(QStringLiteral("\\s")));
    return (u',' + liste + u',').contains(u',' + t.toUpper() + u',');
}

TxTypeColonne TxZone::TypeColonne() const
{
    if (Egal(TypeZone, "NOMBRE"))
        return Decimales > 0 ? tcDecimal : tcEntier;
    if (Egal(TypeZone, "DATE"))
        return tcDate;
    if (Egal(TypeZone, "OUI_NON"))
        return tcBooleen;
    return tcTexte;
}

QString TxZone::DomaineSql() const
{
    if (Egal(TypeZone, "NOMBRE"))
        return QStringLiteral("NUMERIC(18,%1)").arg(Borner(Decimales, 0, 6));
    if (Egal(TypeZone, "DATE"))
        return QStringLiteral("DATE");
    if (Egal(TypeZone, "OUI_NON"))
        return QStringLiteral("BOOLEAN");
    if (Egal(TypeZone, "CHOIX"))
        return DomaineTexte(TxZones::LongueurChoixMax);
    return DomaineTexte(Longueur);
}

int32_t TxZone::LargeurColonne() const
{
    if (Egal(TypeZone, "NOMBRE"))
        return 90;
    if (Egal(TypeZone, "DATE"))
        return 100;
    if (Egal(TypeZone, "OUI_NON"))
        return 70;
    if (Egal(TypeZone, "CHOIX"))
        return 140;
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
    if (!e->TableVue) {
        e->Table = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ZONES_SUPPLEMENTAIRES'"), {}, 0) > 0;
        e->TableVue = true;
    }
    return e->Table;
}

QVector<TxEmplacementZone> TxZones::Emplacements()
{
    QVector<TxEmplacementZone> r;
    for (const Placement& p : LesPlacements)
        r.push_back(VersEmplacement(p));
    return r;
}

TxEmplacementZone TxZones::EmplacementDe(const QString& code)
{
    const Placement* p = Trouver(code);
    if (!p)
        throw EZov(Inconnu(code));
    return VersEmplacement(*p);
}

QString TxZones::LibelleEmplacement(const QString& code)
{
    const Placement* p = Trouver(code);
    return p ? Traduire(QString::fromUtf8(p->Libelle)) : code;
}

QString TxZones::LibelleType(const QString& type)
{
    if (Egal(type, "NOMBRE"))
        return Traduire(QStringLiteral("Nombre"));
    if (Egal(type, "DATE"))
        return Traduire(QStringLiteral("Date"));
    if (Egal(type, "OUI_NON"))
        return Traduire(QStringLiteral("Oui / Non"));
    if (Egal(type, "CHOIX"))
        return Traduire(QStringLiteral("Choix dans une liste"));
    return Traduire(QStringLiteral("Texte"));
}

QString TxZones::LibelleMajuscules(const QString& regle)
{
    if (Egal(regle, "PREMIERE"))
        return Traduire(QStringLiteral("Première lettre en majuscule"));
    if (Egal(regle, "TOUTES"))
        return Traduire(QStringLiteral("Tout en majuscules"));
    return Traduire(QStringLiteral("Tel quel"));
}

QVector<TxZone> TxZones::Toutes()
{
    if (!Disponible())
        return {};
    TxConnexion& c = ConnexionCourante();
    const auto e = Etats().De(c);
    if (e->CacheVu)
        return e->Cache;
    QVector<TxZone> l;
    auto q = c.Requete(QStringLiteral("SELECT %1 FROM ZONES_SUPPLEMENTAIRES ORDER BY ORDRE, NOM").arg(QLatin1String(ColonnesDefinition)));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxZone z = LireLigne(*q);
        if (DefautDefinition(z).isEmpty())
            l.push_back(z);
    }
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
    ++gGenerationZones;
}

QVector<TxZone> TxZones::PourEmplacement(const QString& code, const QString& typePiece)
{
    QVector<TxZone> r;
    const QString c = Rogner(code).toUpper();
    if (c.isEmpty())
        return r;
    const bool tiers = c == QLatin1String("CLIENT") || c == QLatin1String("FOURNISSEUR");
    for (const TxZone& z : Toutes()) {
        const bool garde = z.Emplacement == c || (tiers && z.Emplacement == QLatin1String("CLIENT_FOURNISSEUR"));
        if (!garde)
            continue;
        if ((z.Emplacement == QLatin1String("PIECE_VENTE") || z.Emplacement == QLatin1String("PIECE_ACHAT")) && !z.SAppliqueA(typePiece))
            continue;
        r.push_back(z);
    }
    return r;
}

QVector<TxZone> TxZones::PourEmplacementTypes(const QString& code, const QStringList& typesPieces)
{
    QVector<TxZone> r;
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
    if (Egal(Rogner(code), "CLIENT_FOURNISSEUR"))
        return int32_t(std::max(PourEmplacement(QStringLiteral("CLIENT")).size(), PourEmplacement(QStringLiteral("FOURNISSEUR")).size()));
    return int32_t(PourEmplacement(code).size());
}

TxZone TxZones::Lire(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM ZONES_SUPPLEMENTAIRES WHERE ID_ZONE = ?").arg(QLatin1String(ColonnesDefinition)));
    q->LierPositions({id});
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette zone supplémentaire n'existe plus.")));
    const TxZone z = LireLigne(*q);
    const QString defaut = DefautDefinition(z);
    if (!defaut.isEmpty())
        throw EZov(defaut);
    return z;
}

TxZone TxZones::Nouvelle(const QString& code)
{
    TxZone z;
    z.Vider();
    z.Emplacement = Rogner(code).toUpper();
    if (!z.Emplacement.isEmpty())
        z.TableCible = EmplacementDe(z.Emplacement).Table;
    return z;
}

bool TxZones::NomValide(const QString& nom, QString& message)
{
    message.clear();
    const QString n = Rogner(nom).toUpper();
    if (n.isEmpty() || n.size() > LongueurNomMax) {
        message = Format(Traduire(QStringLiteral("De 1 à %d caractères")), {LongueurNomMax});
        return false;
    }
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
            const qsizetype l = ch.isHighSurrogate() && i + 1 < n.size() ? 2 : 1;
            message = Format(Traduire(QStringLiteral("« %s » n'est pas permis ici")), {n.mid(i, l)});
        }
        return false;
    }
    return true;
}

bool TxZones::NomPris(const QString& table, const QString& nom, int32_t id)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ZONES_SUPPLEMENTAIRES WHERE TABLE_CIBLE = ? AND NOM = ? AND ID_ZONE <> ?"),
                                      {Rogner(table).toUpper(), Rogner(nom).toUpper(), id}, 0)
        > 0;
}

bool TxZones::ColonneExiste(const QString& table, const QString& colonne)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                                      {Rogner(table).toUpper(), Rogner(colonne).toUpper()}, 0)
        > 0;
}

int32_t TxZones::Creer(TxZone& zone)
{
    if (!Disponible())
        throw EZov(Traduire(QStringLiteral("Ce dossier n'a pas la table des zones supplémentaires : mettez-le à jour.")));
    const TxEmplacementZone e = EmplacementDe(zone.Emplacement);
    zone.Emplacement = e.Code;
    zone.TableCible = e.Table;
    zone.Nom = Rogner(zone.Nom).toUpper();
    QString message;
    if (!NomValide(zone.Nom, message))
        throw EZov(message);
    zone.Colonne = QStringLiteral("ZS_") + zone.Nom;
    zone.TypeZone = Rogner(zone.TypeZone).toUpper();
    if (zone.TypeZone == QLatin1String("TEXTE"))
        zone.Longueur = Borner(zone.Longueur, 1, 255);
    if (zone.TypeZone == QLatin1String("NOMBRE"))
        zone.Decimales = Borner(zone.Decimales, 0, 6);
    if (NomPris(zone.TableCible, zone.Nom, 0))
        throw EZov(Format(Traduire(QStringLiteral("Une zone « %s » existe déjà sur cette table.")), {zone.Nom}));
    if (ColonneExiste(zone.TableCible, zone.Colonne))
        throw EZov(Format(Traduire(QStringLiteral("La colonne %s existe déjà dans la table %s : choisissez un autre nom.")),
                          {zone.Colonne, zone.TableCible}));
    if (NombrePour(zone.Emplacement) >= MaxParEmplacement())
        throw EZov(Format(Traduire(QStringLiteral("La limite est de %d zones par emplacement.")), {MaxParEmplacement()}));
    // Refused before the column is added rather than after.
    if (zone.TypeZone == QLatin1String("CHOIX") && !zone.DefautChoix().isEmpty())
        throw EZov(zone.DefautChoix());
    zone.Id = 0;
    const QString table = TableSure(zone.TableCible);
    const QString colonne = ColonneSure(zone.Colonne);
    Ddl(SqlAjouter(table, colonne, zone.DomaineSql()));
    try {
        EcrireMeta(zone);
    } catch (...) {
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
    if (s.VersionLigne != zone.VersionLigne)
        throw EZov(Conflit());
    if (s.TypeZone.compare(zone.TypeZone, Qt::CaseInsensitive) != 0)
        throw EZov(Traduire(QStringLiteral("Changer le type d'une zone passe par ChangerType : les valeurs sont perdues.")));
    zone.Emplacement = s.Emplacement;
    zone.TableCible = s.TableCible;
    zone.Nom = s.Nom;
    zone.Colonne = s.Colonne;
    zone.TypeZone = s.TypeZone;
    if (Egal(zone.TypeZone, "CHOIX") && !zone.DefautChoix().isEmpty())
        throw EZov(zone.DefautChoix());
    const QString table = TableSure(s.TableCible);
    const QString colonne = ColonneSure(s.Colonne);

    if (Egal(s.TypeZone, "TEXTE")) {
        const int32_t n = Borner(zone.Longueur, 1, 255);
        zone.Longueur = n;
        if (n > s.Longueur) {
            // Firebird 3 takes no COLLATE here; the column keeps its own.
            Ddl(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE VARCHAR(%3) CHARACTER SET UTF8").arg(table, colonne).arg(n));
        } else if (n < s.Longueur) {
            const int32_t c = NbValeursPlusLongues(s, n);
            if (c > 0)
                throw EZov(Format(Traduire(QStringLiteral("%d enregistrement(s) portent une valeur plus longue que %d caractères : "
                                                          "la zone ne peut pas être raccourcie.")),
                                  {c, n}));
            Raccourcir(s, n);
        }
    } else {
        zone.Longueur = s.Longueur;
    }

    if (Egal(s.TypeZone, "NOMBRE")) {
        const int32_t n = Borner(zone.Decimales, 0, 6);
        zone.Decimales = n;
        if (n != s.Decimales) {
            try {
                Ddl(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE NUMERIC(18,%3)").arg(table, colonne).arg(n));
            } catch (const EZov&) {
                throw;
            } catch (const std::exception& e) {
                throw EZov(Traduire(QStringLiteral("Firebird refuse de changer les décimales de cette zone en place : changez son type "
                                                   "(les valeurs sont perdues) ou créez une autre zone."))
                           + QStringLiteral("\r\n") + MessageDe(e));
            }
        }
    } else {
        zone.Decimales = s.Decimales;
    }
    EcrireMeta(zone);
}

void TxZones::Supprimer(int32_t id)
{
    const TxZone z = Lire(id);
    if (ColonneExiste(z.TableCible, z.Colonne))
        Ddl(SqlRetirer(TableSure(z.TableCible), ColonneSure(z.Colonne)));
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM ZONES_SUPPLEMENTAIRES WHERE ID_ZONE = ?"), {id}); });
    Invalider();
}

bool TxZones::SeulSurLeDossier(int32_t& nombre, bool avecCeProgramme)
{
    TxConnexion& c = Connexion();
    const qint64 p = avecCeProgramme ? -1 : qint64(getpid());
    // Ends whatever the connection had left open.
    c.DansTransaction([] {});
    // Counted in a transaction of its own: a fresh monitoring snapshot even
    // when the caller's transaction is still running.
    TxTxCourte t(c, true);
    fb::Instruction& q = t.Q(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                            "AND MON$SYSTEM_FLAG = 0 AND (MON$REMOTE_PID IS NULL OR MON$REMOTE_PID <> ?)"));
    q.Lier(0, p);
    q.Executer();
    nombre = q.Suivante() ? int32_t(q[0].Entier64()) : 0;
    return nombre == 0;
}

int32_t TxZones::NbValeursPlusLongues(const TxZone& zone, int32_t n)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CHAR_LENGTH(%2) > ?")
                                          .arg(TableSure(zone.TableCible), ColonneSure(zone.Colonne)),
                                      {n}, 0);
}

void TxZones::Ddl(const QString& instruction)
{
    TxConnexion& c = Connexion();
    try {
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
    SansTrace(c, [&] { c.Executer(instruction); });
}

void TxZones::EcrireMeta(TxZone& zone)
{
    if (Egal(zone.TypeZone, "CHOIX")) {
        const QString d = zone.DefautChoix();
        if (!d.isEmpty())
            throw EZov(d);
    }
    TxConnexion& c = Connexion();
    int32_t id = 0;
    c.DansTransaction([&] {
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
        q->Lier(QStringLiteral("MINIMUM"), zone.AvecMinimum ? QVariant(zone.Minimum) : QVariant());
        q->Lier(QStringLiteral("MAXIMUM"), zone.AvecMaximum ? QVariant(zone.Maximum) : QVariant());
        q->Lier(QStringLiteral("MAJUSCULES"), zone.Majuscules);
        q->Lier(QStringLiteral("BLANC_SI_ZERO"), zone.BlancSiZero);
        q->Lier(QStringLiteral("CHOIX"), zone.Choix);
        q->Lier(QStringLiteral("OBLIGATOIRE"), zone.Obligatoire);
        q->Lier(QStringLiteral("EN_COLONNE"), zone.EnColonne);
        q->Lier(QStringLiteral("ORDRE"), zone.Ordre);
        q->Lier(QStringLiteral("TYPES_PIECES"), zone.TypesPieces);
        if (zone.Id > 0) {
            q->Lier(QStringLiteral("ID"), zone.Id);
            q->Lier(QStringLiteral("VERSION"), zone.VersionLigne);
        }
        if (q->Executer() > 0 && !q->Eof())
            id = q->Champ(0).Entier();
        if (id <= 0)
            throw EZov(Conflit());
    });
    Invalider();
    zone = Lire(id);
}

// ---------------------------------------------------------------------------
// Values

QVariant TxZones::Valeur(const TxValeursZones& valeurs, const QString& nom)
{
    for (const TxValeurZone& v : valeurs)
        if (v.Nom.compare(nom, Qt::CaseInsensitive) == 0)
            return v.Valeur;
    return QVariant();
}

void TxZones::PoserValeur(TxValeursZones& valeurs, const QString& nom, const QVariant& valeur)
{
    for (TxValeurZone& v : valeurs)
        if (v.Nom.compare(nom, Qt::CaseInsensitive) == 0) {
            v.Valeur = valeur;
            return;
        }
    valeurs.push_back(TxValeurZone{Rogner(nom).toUpper(), valeur});
}

bool TxZones::ValeurVide(const QVariant& valeur)
{
    if (EstSansValeur(valeur))
        return true;
    return EstVariantTexte(valeur) && Rogner(valeur.toString()).isEmpty();
}

QVariantList TxZones::ValeursDesZones(const QVector<TxZone>& zones, const TxValeursZones& valeurs)
{
    QVariantList r;
    for (const TxZone& z : zones)
        r << Valeur(valeurs, z.Nom);
    return r;
}

QString TxZones::TexteValeur(const TxZone& zone, const QVariant& valeur)
{
    if (ValeurVide(valeur))
        return QString();
    if (Egal(zone.TypeZone, "NOMBRE")) {
        double x = 0;
        if (!VersDouble(valeur, x))
            return valeur.toString();
        if (zone.BlancSiZero && x == 0)
            return QString();
        return FormaterDecimales(x, zone.Decimales <= 0 ? 0 : std::min(zone.Decimales, 6));
    }
    if (Egal(zone.TypeZone, "DATE")) {
        DateHeure d;
        if (!VersDate(valeur, d) || d.EstVide())
            return EstVariantTexte(valeur) ? valeur.toString() : QString();
        return d.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (Egal(zone.TypeZone, "OUI_NON")) {
        bool b = false;
        VersBooleen(valeur, b);
        return b ? Traduire(QStringLiteral("Oui")) : Traduire(QStringLiteral("Non"));
    }
    return valeur.toString();
}

QVariant TxZones::Normaliser(const TxZone& zone, const QVariant& valeur)
{
    if (EstSansValeur(valeur))
        return QVariant();
    const bool texte = EstVariantTexte(valeur);
    if (Egal(zone.TypeZone, "TEXTE") || Egal(zone.TypeZone, "CHOIX")) {
        QString t = Rogner(valeur.toString());
        if (t.isEmpty())
            return QVariant();
        if (Egal(zone.Majuscules, "TOUTES"))
            t = QLocale().toUpper(t);
        else if (Egal(zone.Majuscules, "PREMIERE"))
            t = PremiereMajuscule(t);
        return t;
    }
    if (Egal(zone.TypeZone, "NOMBRE")) {
        if (texte && Rogner(valeur.toString()).isEmpty())
            return QVariant();
        double x = 0;
        if (!VersDouble(valeur, x))
            throw EZov(MessageNombre(zone));
        return Arrondir(x, Borner(zone.Decimales, 0, 6));
    }
    if (Egal(zone.TypeZone, "DATE")) {
        if (texte && Rogner(valeur.toString()).isEmpty())
            return QVariant();
        DateHeure d;
        if (!VersDate(valeur, d))
            throw EZov(MessageDate(zone));
        if (d.EstVide())
            return QVariant();
        return QVariant::fromValue(d.SansHeure());
    }
    if (Egal(zone.TypeZone, "OUI_NON")) {
        if (texte && Rogner(valeur.toString()).isEmpty())
            return QVariant();
        bool b = false;
        if (!VersBooleen(valeur, b))
            throw EZov(MessageOuiNon(zone));
        return b;
    }
    return QVariant();
}

bool TxZones::Controler(const TxZone& zone, const QVariant& valeur, QString& message)
{
    message.clear();
    QVariant v;
    try {
        v = Normaliser(zone, valeur);
    } catch (const EZov& e) {
        message = e.Message();
        return false;
    }
    if (!v.isValid()) {
        if (zone.Obligatoire && !Egal(zone.TypeZone, "OUI_NON"))
            message = Format(Traduire(QStringLiteral("« %s » est obligatoire.")), {zone.Libelle});
        return message.isEmpty();
    }
    if (Egal(zone.TypeZone, "TEXTE")) {
        if (NbCaracteres(v.toString()) > zone.Longueur)
            message = Format(Traduire(QStringLiteral("« %s » : %d caractères au plus.")), {zone.Libelle, zone.Longueur});
    } else if (Egal(zone.TypeZone, "NOMBRE")) {
        const double x = v.toDouble();
        if (zone.AvecMinimum && x < zone.Minimum)
            message = Format(Traduire(QStringLiteral("« %s » : au moins %s.")), {zone.Libelle, NombreCourt(zone.Minimum)});
        else if (zone.AvecMaximum && x > zone.Maximum)
            message = Format(Traduire(QStringLiteral("« %s » : au plus %s.")), {zone.Libelle, NombreCourt(zone.Maximum)});
    } else if (Egal(zone.TypeZone, "CHOIX")) {
        const QString t = v.toString();
        const QStringList l = zone.ListeChoix();
        if (std::none_of(l.begin(), l.end(), [&](const QString& c) { return c.compare(t, Qt::CaseInsensitive) == 0; }))
            message = Format(Traduire(QStringLiteral("« %s » : la valeur « %s » n'est pas dans la liste.")), {zone.Libelle, t});
    }
    return message.isEmpty();
}

bool TxZones::ValeurSaisie(const TxZone& zone, const QString& texte, QVariant& valeur, QString& message)
{
    valeur = QVariant();
    message.clear();
    const QString t = Rogner(texte);
    QVariant v;
    if (!t.isEmpty()) {
        if (Egal(zone.TypeZone, "NOMBRE")) {
            double x = 0;
            if (!LireNombre(t, x)) {
                message = MessageNombre(zone);
                return false;
            }
            v = x;
        } else if (Egal(zone.TypeZone, "DATE")) {
            DateHeure d;
            if (!LireDate(t, d)) {
                message = MessageDate(zone);
                return false;
            }
            v = QVariant::fromValue(d);
        } else if (Egal(zone.TypeZone, "OUI_NON")) {
            const QString l = t.toLower();
            if (EstOui(l)) {
                v = true;
            } else if (EstNon(l)) {
                v = false;
            } else {
                message = MessageOuiNon(zone);
                return false;
            }
        } else if (Egal(zone.TypeZone, "CHOIX")) {
            v = t;
            for (const QString& c : zone.ListeChoix())
                if (c.compare(t, Qt::CaseInsensitive) == 0) {
                    v = c;
                    break;
                }
        } else {
            v = t;
        }
    }
    if (!Controler(zone, v, message))
        return false;
    valeur = Normaliser(zone, v);
    return true;
}

namespace {

// A column value of a row, typed by its field's kind.
QVariant LireColonne(const TxZone& z, const fb::Champ& c)
{
    if (c.EstNull())
        return QVariant();
    if (Egal(z.TypeZone, "NOMBRE"))
        return c.Double();
    if (Egal(z.TypeZone, "DATE"))
        return QVariant::fromValue(c.Date());
    if (Egal(z.TypeZone, "OUI_NON"))
        return c.Booleen();
    return c.Texte();
}

QStringList ColonnesSures(const QVector<TxZone>& zones)
{
    QStringList l;
    for (const TxZone& z : zones)
        l << ColonneSure(z.Colonne);
    return l;
}

// The value bound for a field: DATE as a date, the others as they are.
QVariant PourLier(const TxZone& z, const QVariant& normale)
{
    if (!normale.isValid())
        return QVariant();
    if (Egal(z.TypeZone, "DATE"))
        return normale.value<DateHeure>().VersDate();
    return normale;
}

} // namespace

QVariantList TxZones::LireValeurs(const QString& code, qint64 id, const QVector<TxZone>& zones)
{
    QVariantList r;
    for (qsizetype i = 0; i < zones.size(); ++i)
        r << QVariant();
    if (zones.isEmpty() || id <= 0)
        return r;
    const TxEmplacementZone e = EmplacementDe(code);
    auto q = Connexion().Requete(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(ColonnesSures(zones).join(QStringLiteral(", ")), TableSure(e.Table), e.Cle));
    q->LierPositions({id});
    if (q->Ouvrir())
        for (qsizetype i = 0; i < zones.size(); ++i)
            r[i] = LireColonne(zones[i], q->Champ(int(i)));
    return r;
}

QHash<qint64, TxValeursZones> TxZones::LireValeursDe(const QString& code, const QString& colonne, qint64 id, const QVector<TxZone>& zones)
{
    QHash<qint64, TxValeursZones> r;
    if (zones.isEmpty() || id <= 0)
        return r;
    const TxEmplacementZone e = EmplacementDe(code);
    auto q = Connexion().Requete(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                     .arg(e.Cle, ColonnesSures(zones).join(QStringLiteral(", ")), TableSure(e.Table),
                                          IdentifiantSur(Rogner(colonne))));
    q->LierPositions({id});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxValeursZones v;
        for (qsizetype i = 0; i < zones.size(); ++i) {
            const fb::Champ c = q->Champ(int(i) + 1);
            if (!c.EstNull())
                PoserValeur(v, zones[i].Nom, LireColonne(zones[i], c));
        }
        r.insert(q->Champ(0).Entier64(), v);
    }
    return r;
}

void TxZones::Ecrire(const QString& code, qint64 id, const QVector<TxZone>& zones, const QVariantList& valeurs)
{
    if (zones.isEmpty() || id <= 0)
        return;
    if (valeurs.size() != zones.size())
        throw EZov(QStringLiteral("Zones et valeurs : nombres différents."));
    const TxEmplacementZone e = EmplacementDe(code);
    const QStringList colonnes = ColonnesSures(zones);
    QStringList affectations;
    for (qsizetype i = 0; i < colonnes.size(); ++i)
        affectations << QStringLiteral("%1 = :V%2").arg(colonnes[i]).arg(i);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :ID").arg(TableSure(e.Table), affectations.join(QStringLiteral(", ")), e.Cle);
    // A value that is not of its kind is refused before anything is written.
    QVariantList liees;
    for (qsizetype i = 0; i < zones.size(); ++i)
        liees << PourLier(zones[i], Normaliser(zones[i], valeurs[i]));
    TxConnexion& c = Connexion();
    SansTrace(c, [&] {
        auto q = c.Requete(sql);
        for (qsizetype i = 0; i < liees.size(); ++i)
            q->Lier(QStringLiteral("V%1").arg(i), liees[i]);
        q->Lier(QStringLiteral("ID"), id);
        q->Executer();
    });
}

TxValeursZones TxZones::ValeursDeLArticle(qint64 idArticle, const QString& emplacementLigne)
{
    TxValeursZones r;
    if (idArticle <= 0 || !Disponible())
        return r;
    const QVector<TxZone> lignes = PourEmplacement(emplacementLigne);
    if (lignes.isEmpty())
        return r;
    const QVector<TxZone> articles = PourEmplacement(QStringLiteral("ARTICLE"));
    QVector<TxZone> retenues;
    for (const TxZone& l : lignes)
        for (const TxZone& a : articles)
            if (a.Nom.compare(l.Nom, Qt::CaseInsensitive) == 0 && a.TypeZone.compare(l.TypeZone, Qt::CaseInsensitive) == 0) {
                retenues.push_back(a);
                break;
            }
    if (retenues.isEmpty())
        return r;
    const QVariantList v = LireValeurs(QStringLiteral("ARTICLE"), idArticle, retenues);
    for (qsizetype i = 0; i < retenues.size(); ++i)
        if (!ValeurVide(v[i]))
            PoserValeur(r, retenues[i].Nom, v[i]);
    return r;
}

QString TxZones::EmplacementPiece(bool achat) { return achat ? QStringLiteral("PIECE_ACHAT") : QStringLiteral("PIECE_VENTE"); }

QString TxZones::EmplacementLigne(bool achat) { return achat ? QStringLiteral("PIECE_ACHAT_LIGNE") : QStringLiteral("PIECE_VENTE_LIGNE"); }

// ---------------------------------------------------------------------------
// Lists

QString TxZones::SqlAvecZones(const QString& code, const QString& select, const QStringList& typesPieces, bool jointureGauche)
{
    const QVector<TxZone> d = PourEmplacementTypes(code, typesPieces);
    if (d.isEmpty())
        return select;
    const TxEmplacementZone e = EmplacementDe(code);
    QString colonnes;
    for (const QString& c : ColonnesSures(d))
        colonnes += QStringLiteral(", T.") + c;
    return QStringLiteral("SELECT X.*%1 FROM (%2) X %3 %4 T ON T.%5 = X.%5")
        .arg(colonnes, select, jointureGauche ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"), TableSure(e.Table), e.Cle);
}

QString TxZones::ColonnesSql(const QString& code, const QString& alias, const QStringList& typesPieces)
{
    const QVector<TxZone> d = PourEmplacementTypes(code, typesPieces);
    if (d.isEmpty())
        return QString();
    const QString a = IdentifiantSur(Rogner(alias));
    QString r;
    for (const QString& c : ColonnesSures(d))
        r += QStringLiteral(", ") + a + u'.' + c;
    return r;
}

QStringList TxZones::Colonnes(const QString& code, const QStringList& typesPieces)
{
    return ColonnesSures(PourEmplacementTypes(code, typesPieces));
}

std::vector<std::unique_ptr<TxColonneListe>> TxZones::ColonnesListe(const QString& code, const QString& groupe,
                                                                    const QStringList& typesPieces)
{
    std::vector<std::unique_ptr<TxColonneListe>> r;
    for (const TxZone& z : PourEmplacementTypes(code, typesPieces)) {
        auto c = std::make_unique<TxColonneListe>(ColonneSure(z.Colonne), z.Libelle, z.TypeColonne(), z.LargeurColonne());
        c->Totalisable = Egal(z.TypeZone, "NOMBRE");
        c->Visible = z.EnColonne;
        c->Groupe = groupe;
        r.push_back(std::move(c));
    }
    return r;
}

} // namespace zov
