/*
 * Opens the detail rows of a master list's current record by following the foreign keys declared
 * in the database, describes tables, fields and indexes, and turns the user's extra fields into
 * report values. OuvrirLiee takes its candidate keys from ClesEtrangeres and, when the master is a
 * view, the table behind it from TableDeVue. Champs answers for the company root, documents and
 * the current list before it turns to real relations. Extra fields arrive by two paths, from a
 * line's values in memory or from a row read by its key, and both apply the same type codes.
 */
#include "report/sources/SourceEditionsLiees.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/sources/SourceEditions.h"

namespace zov::report {

// ValeursZonesLigne and LireValeursZones test the same codes, so a new code has to be added in all
// three places; otherwise the declared kind and the value would disagree.
TxSorteChamp SorteZone(const zov::TxZone& zone)
{
    if (zone.TypeZone == QLatin1String("NOMBRE"))
        return scNombre;
    if (zone.TypeZone == QLatin1String("DATE"))
        return scDate;
    if (zone.TypeZone == QLatin1String("OUI_NON"))
        return scBooleen;
    return scTexte;
}

namespace {

// A date may come under several variant types, so the type is tested before any conversion. What
// remains is taken as DateHeure's numeric form.
DateHeure DateDe(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<DateHeure>())
        return v.value<DateHeure>();
    if (v.metaType().id() == QMetaType::QDate)
        return DateHeure::Depuis(v.toDate());
    if (v.metaType().id() == QMetaType::QDateTime)
        return DateHeure::Depuis(v.toDateTime());
    return DateHeure(v.toDouble());
}

} // namespace

TxValeurs ValeursZonesLigne(const zov::TxValeursZones& valeurs, const QVector<zov::TxZone>& zones)
{
    TxValeurs r;
    for (const zov::TxZone& z : zones) {
        const QVariant v = zov::TxZones::Valeur(valeurs, z.Nom);
        // Emptiness is tested before the conversions, which would turn a missing number into 0 and
        // a missing yes or no into false. An empty value is still added, so the result stays
        // aligned with zones.
        if (zov::TxZones::ValeurVide(v))
            r << TxValeur::Vide();
        else if (z.TypeZone == QLatin1String("NOMBRE"))
            r << TxValeur::DeNombre(v.toDouble());
        else if (z.TypeZone == QLatin1String("DATE"))
            r << TxValeur::DeDate(DateDe(v));
        else if (z.TypeZone == QLatin1String("OUI_NON"))
            r << TxValeur::DeBooleen(v.toBool());
        else
            r << TxValeur::DeTexte(v.toString());
    }
    return r;
}

// Reads the foreign keys of a relation from Firebird's system tables. The name is compared as it
// stands, so it has to be the stored one. Child and parent columns are matched by their position
// in the two indexes: a key (A, B) referring to (X, Y) arrives as the rows A-X and B-Y.
QVector<TxCleEtrangere> TxSourceEditions::ClesEtrangeres(const QString& relation)
{
    QVector<TxCleEtrangere> cles;
    auto q = NouvelleRequete(QStringLiteral(
        "SELECT TRIM(C.RDB$CONSTRAINT_NAME) AS NOM, TRIM(PK.RDB$RELATION_NAME) AS PARENT, TRIM(SF.RDB$FIELD_NAME) AS "
        "FILLE, TRIM(SP.RDB$FIELD_NAME) AS MERE FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$REF_CONSTRAINTS R ON "
        "R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME JOIN RDB$RELATION_CONSTRAINTS PK ON PK.RDB$CONSTRAINT_NAME = "
        "R.RDB$CONST_NAME_UQ JOIN RDB$INDEX_SEGMENTS SF ON SF.RDB$INDEX_NAME = C.RDB$INDEX_NAME JOIN "
        "RDB$INDEX_SEGMENTS SP ON SP.RDB$INDEX_NAME = PK.RDB$INDEX_NAME   AND SP.RDB$FIELD_POSITION = "
        "SF.RDB$FIELD_POSITION WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY "
        "C.RDB$CONSTRAINT_NAME, SF.RDB$FIELD_POSITION"));
    q->Lier(0, relation);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const QString nom = q->Champ(0).Texte();
        // The rows are sorted by constraint name, so a change of name starts a new key and the two
        // rows of a two-column key fill a single entry. Without that sort one key could be split
        // into several.
        if (cles.isEmpty() || cles.last().Nom.compare(nom, Qt::CaseInsensitive) != 0)
            cles.push_back({nom, q->Champ(1).Texte(), {}, {}});
        cles.last().Filles << q->Champ(2).Texte();
        cles.last().Meres << q->Champ(3).Texte();
    }
    return cles;
}

// The relation with the lowest context number stands for the whole view, so a view that joins
// several tables is linked through that one only. A name without an entry gives an empty string.
QString TxSourceEditions::TableDeVue(const QString& vue)
{
    auto q = NouvelleRequete(QStringLiteral("SELECT FIRST 1 TRIM(RDB$RELATION_NAME) AS NOM FROM RDB$VIEW_RELATIONS "
                                            "WHERE RDB$VIEW_NAME = ? ORDER BY RDB$VIEW_CONTEXT"));
    q->Lier(0, vue);
    return q->Ouvrir() ? q->Champ(0).Texte() : QString();
}

// Opens the rows of table that belong to the current record of de. The key values are read from
// the master during this call, so it has to be on the wanted record beforehand.
PxListe TxSourceEditions::OuvrirLiee(const QString& table, const PxListe& de)
{
    const QString fille = ExigerNomReel(table, Traduire(QStringLiteral("Liste liée")) + QLatin1Char(' ') + table);
    if (!de)
        throw ExReport(Format(Traduire(QStringLiteral("Liste %s de ... : la liste maître manque")), {table}));
    const QString maitre = NomReel(de->Table());
    if (maitre.isEmpty())
        throw ExReport(Format(Traduire(QStringLiteral(
                                  "Liste %s de %s : la liste maître n'est ni une table ni une vue de la base ; écrire "
                                  "ListeParam avec SELECT * FROM %s WHERE <champ> = ? et le champ de la liste maître")),
                              {table, de->Table(), fille}));
    // Foreign keys refer to tables, so a view is replaced by the table behind it before the
    // parents are compared.
    const QString parent = EstVue(maitre) ? TableDeVue(maitre) : maitre;
    QVector<TxCleEtrangere> candidates;
    for (const auto& c : ClesEtrangeres(fille)) {
        if (c.Parent.compare(parent, Qt::CaseInsensitive) != 0)
            continue;
        // The values will be read from the master list, so a key is usable only if that list has
        // all the parent columns. A view that leaves one of them out rules the key out.
        bool tous = true;
        for (const QString& m : c.Meres)
            tous = tous && de->ChampExiste(m);
        if (tous)
            candidates << c;
    }
    const QStringList cle = ClePrimaire(fille);
    // A negative choice covers two cases, told apart by the candidates: none links the two tables,
    // or several do and none could be preferred. The messages differ because the second can name
    // the competing keys.
    const int32_t choix = CleEtrangereDuMaitre(candidates, cle);
    if (choix < 0) {
        if (candidates.isEmpty())
            throw ExReport(Format(Traduire(QStringLiteral(
                                      "Liste %s de %s : aucune clé étrangère ne relie %s à %s ; écrire ListeParam avec "
                                      "SELECT * FROM %s WHERE <champ> = ?")),
                                  {table, de->Table(), fille, parent, fille}));
        throw ExReport(Format(Traduire(QStringLiteral("Liste %s de %s : plusieurs clés étrangères relient %s à %s (%s) ; "
                                                      "écrire ListeParam avec la condition voulue")),
                              {table, de->Table(), fille, parent, TexteClesEtrangeres(candidates)}));
    }
    const TxCleEtrangere& c = candidates[choix];
    QString condition;
    TxValeurs valeurs;
    // A master at its end has no record to read, so the loop below must not run at all.
    bool vide = de->Fin();
    for (int i = 0; i < c.Filles.size() && !vide; ++i) {
        if (i > 0)
            condition += QStringLiteral(" AND ");
        condition += EntreGuillemets(c.Filles[i]) + QStringLiteral(" = ?");
        const TxValeur v = de->Valeur(c.Meres[i]);
        // A null, absent or empty text value cannot point to a parent, so the loop stops and the
        // half-built condition is dropped. With a key (A, B), the values 7 and 2 give a condition
        // on both columns joined by AND; 7 and null give the empty list.
        vide = v.EstVide() || v.EstAbsente() || (v.Sorte == svTexte && v.Texte.isEmpty());
        valeurs << v;
    }
    // The empty list is still opened through the database, so that it has the child's columns even
    // without rows.
    if (vide)
        return OuvrirListe(QStringLiteral("SELECT * FROM ") + EntreGuillemets(fille) + QStringLiteral(" WHERE 1 = 0"), {},
                           false, fille, cle);
    return OuvrirListe(QStringLiteral("SELECT * FROM ") + EntreGuillemets(fille) + QStringLiteral(" WHERE ") + condition +
                           ClauseOrdre(cle),
                       valeurs, true, fille, cle);
}

QStringList TxSourceEditions::Tables()
{
    // The relations are read before FOrdreRelations is used; the tables held in memory follow
    // them.
    LireRelations();
    return FOrdreRelations + FNomsTablesMemoire;
}

QString TxSourceEditions::NomEnClairTable(const QString& table) { return NomEnClair(table, QString()); }

// The order of the tests decides what a name means: the company root, then a document, then the
// current list, then a relation of the database. A name that matches none of them gives no fields
// rather than an error.
QVector<TxChampDecrit> TxSourceEditions::Champs(const QString& table)
{
    const QString t = Rogner(table);
    if (MemeTexteSansAccents(t, QStringLiteral("DefSte"))) {
        // ConstruireRacineSociete pairs the kinds returned here with its own names by position, so
        // moving or inserting a name on one side only would give fields the wrong kinds.
        static const char* const noms[] = {"Code", "Nom", "Adr", "Adr1", "CodePostal", "Ville", "Pays", "Telephone",
                                           "E-Mail", "Siret", "NIntracommunautaire", "DevisePivot", "FormeJuridique",
                                           "Capital", "Registre", "RegistreVille", "CodeAPE", "IBAN", "BIC",
                                           "DebutExercice", "FinExercice", "Siren", "MentionFormeCapital",
                                           "MentionRegistre", "AdresseFE", "AdresseFESchema", "Logo", "Bandeau",
                                           "Partenaires"};
        QVector<TxChampDecrit> champs;
        for (const char* n : noms) {
            const QString nom = QString::fromLatin1(n);
            TxSorteChamp s = scTexte;
            if (nom == QLatin1String("Capital"))
                s = scNombre;
            else if (nom == QLatin1String("DebutExercice") || nom == QLatin1String("FinExercice"))
                s = scDate;
            else if (nom == QLatin1String("Logo") || nom == QLatin1String("Bandeau") || nom == QLatin1String("Partenaires"))
                s = scImage;
            champs.push_back({nom, NomEnClair(QStringLiteral("DefSte"), nom), s});
        }
        return champs;
    }
    QVector<TxChampDecrit> document;
    if (ChampsDocument(table, document))
        return document;
    // The reserved name applies only while a list is set; otherwise it is looked up as an ordinary
    // relation.
    if (MemeTexteSansAccents(t, QStringLiteral("LISTE_COURANTE")) && !Rogner(FListeCourante.Sql).isEmpty())
        return ChampsListeCourante();
    const QString nom = NomReel(table);
    if (nom.isEmpty())
        return {};
    QVector<TxChampDecrit> champs = ChampsReels(nom);
    for (auto& c : champs)
        c.NomEnClair = NomEnClair(nom, c.Reference);
    return champs;
}

QVector<TxIndexDecrit> TxSourceEditions::Index(const QString& table)
{
    const QString nom = NomReel(table);
    if (nom.isEmpty())
        return {};
    // Declared indexes are filed under the accent-free form of the real name and come before those
    // of the database.
    return FIndexDeclares.value(SansAccents(nom)) + IndexReels(nom);
}

// Reads one record's extra fields, one value per definition. The result starts full of empty
// values, so an id of 0, a missing row, a NULL or an unusable column leaves its place empty
// instead of shifting the others.
TxValeurs TxSourceEditions::LireValeursZones(const QString& table, const QString& colonneCle, qint64 id,
                                             const QVector<zov::TxZone>& zones)
{
    TxValeurs valeurs(zones.size(), TxValeur::Vide());
    if (zones.isEmpty() || id <= 0)
        return valeurs;
    // The names go into the statement: only plain identifiers are written.
    if (!EstIdentifiant(table) || !EstIdentifiant(colonneCle))
        return valeurs;
    QStringList colonnes;
    QVector<int> rangs;
    // rangs links a selected column back to its definition. With three zones of which the second
    // has no valid column, rangs is 0, 2, and the second column read goes into the third value.
    for (int k = 0; k < zones.size(); ++k)
        if (EstIdentifiant(zones[k].Colonne)) {
            colonnes << zones[k].Colonne;
            rangs << k;
        }
    if (colonnes.isEmpty())
        return valeurs;
    auto q = NouvelleRequete(Format(QStringLiteral("SELECT %s FROM %s WHERE %s = ?"),
                                    {colonnes.join(QStringLiteral(", ")), table, colonneCle}));
    q->Lier(0, id);
    if (!q->Ouvrir())
        return valeurs;
    for (int i = 0; i < rangs.size(); ++i) {
        const fb::Champ c = q->Champ(i);
        if (c.EstNull())
            continue;
        const zov::TxZone& z = zones[rangs[i]];
        if (z.TypeZone == QLatin1String("NOMBRE"))
            valeurs[rangs[i]] = TxValeur::DeNombre(c.Double());
        else if (z.TypeZone == QLatin1String("DATE"))
            valeurs[rangs[i]] = TxValeur::DeDate(c.Date());
        else if (z.TypeZone == QLatin1String("OUI_NON"))
            valeurs[rangs[i]] = TxValeur::DeBooleen(c.Booleen());
        else
            valeurs[rangs[i]] = TxValeur::DeTexte(c.Texte());
    }
    return valeurs;
}

} // namespace zov::report
