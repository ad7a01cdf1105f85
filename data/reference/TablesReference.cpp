/*
 * Reads, saves, counts and deletes the rows of the small reference tables. Two families of helpers
 * do the SQL, one for tables keyed by CODE and one for tables keyed by a numeric id; each table
 * adds its column list and a function that fills its record. The order of a column list is a
 * contract, since the values of a save are bound by position. A missing code gives a cleared
 * record, whereas a missing id raises an error. Id-keyed rows also carry a version number that an
 * update must match.
 */
#include "data/reference/TablesReference.h"
#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

#include <QLocale>

#include <functional>

namespace zov {

namespace {

QString Colonne(const TxRequete& q, const char* nom) { return q.Champ(QString::fromLatin1(nom)).Texte(); }

// Marques(3) gives "?, ?, ?"; the count must equal the number of values bound afterwards.
QString Marques(qsizetype n)
{
    QStringList l;
    for (qsizetype i = 0; i < n; ++i)
        l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

// Builds the SET part of an UPDATE: LIBELLE and ORDRE give "LIBELLE = ?, ORDRE = ?". The values
// must follow in the order of the columns.
QString Affectations(const QStringList& colonnes)
{
    QStringList l;
    for (const QString& c : colonnes)
        l << c + QStringLiteral(" = ?");
    return l.join(QStringLiteral(", "));
}

// --- Code-keyed tables

template <class R>
R LireParCode(const char* table, const QStringList& colonnes, const std::function<void(const TxRequete&, R&)>& remplir,
              const QString& code)
{
    // R must offer Vider, Code and Existant. An unknown code is no error: the caller gets the
    // record as Vider leaves it and has to look at Existant.
    R r;
    r.Vider();
    // Table and column names are joined into the statement text, so they must stay constants of
    // this file; the code itself is bound as a parameter.
    auto q = Connexion().Requete(QStringLiteral("SELECT CODE, %1 FROM %2 WHERE CODE = ?")
                                     .arg(colonnes.join(QStringLiteral(", ")), QLatin1String(table)));
    q->Lier(0, Rogner(code));
    if (!q->Ouvrir())
        return r;
    r.Code = Colonne(*q, "CODE");
    remplir(*q, r);
    // Set last, once the row has been found and read; EnregistrerParCode later uses this flag to
    // choose between UPDATE and INSERT.
    r.Existant = true;
    return r;
}

bool ExisteCode(const char* table, const QString& code)
{
    // Compares with the trimmed code, as the reading and saving helpers do, so outer blanks never
    // make a code look free.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODE = ?").arg(QLatin1String(table)),
                                      {Rogner(code)}, 0) > 0;
}

// One count per (table, column) that holds the code, added up in one statement.
int32_t CompterUsages(std::initializer_list<std::pair<const char*, const char*>> usages, const QString& code)
{
    // Two pairs give "SELECT (SELECT COUNT(*) ...) + (SELECT COUNT(*) ...) FROM RDB$DATABASE",
    // with the code bound twice. RDB$DATABASE is the Firebird system table with a single row, so
    // the sum comes back once.
    QStringList sommes;
    QVariantList valeurs;
    for (const auto& [table, colonne] : usages) {
        sommes << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = ?)").arg(QLatin1String(table), QLatin1String(colonne));
        valeurs << Rogner(code);
    }
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(sommes.join(QStringLiteral(" + "))), valeurs, 0);
}

// Updates the row of the code when it exists, else inserts it; `suite` runs
// in the same transaction once the row is written. Without a row written
// the save fails with the table's message: after the transaction, or at
// once (rolling everything back) when the save goes on with `suite`.
QString EnregistrerParCode(const char* table, const QStringList& colonnes, const QString& code,
                           const QVariantList& valeurs, bool existant, const QString& echec,
                           const std::function<void(const QString&)>& suite = {})
{
    // Both variables are filled inside the transaction and read after it, which is why they live
    // outside the lambda.
    bool ecrit = false;
    QString stocke;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (existant) {
            // CODE is not among the columns set, so this path cannot rename a row; the code serves
            // only to find it. Its value is bound last here, but first in the INSERT below.
            q = Connexion().Requete(QStringLiteral("UPDATE %1 SET %2 WHERE CODE = ? RETURNING CODE")
                                        .arg(QLatin1String(table), Affectations(colonnes)));
            q->LierPositions(valeurs + QVariantList{Rogner(code)});
        } else {
            // One placeholder more than there are columns in the list, for CODE: with two columns
            // the statement has three.
            q = Connexion().Requete(QStringLiteral("INSERT INTO %1 (CODE, %2) VALUES (%3) RETURNING CODE")
                                        .arg(QLatin1String(table), colonnes.join(QStringLiteral(", ")),
                                             Marques(colonnes.size() + 1)));
            q->LierPositions(QVariantList{Rogner(code)} + valeurs);
        }
        q->Executer();
        ecrit = !q->Eof();
        // The code as the row holds it, taken from RETURNING, and not the text the caller passed;
        // this is what `suite` and the caller receive.
        if (ecrit)
            stocke = q->Champ(0).Texte();
        // Releases the statement before other statements run in the same transaction. The returned
        // code must have been copied by then.
        q.reset();
        // Only an insert is noted; an update creates no row.
        if (ecrit && !existant)
            NoterCreation(QLatin1String(table), QStringLiteral("CODE"), stocke);
        if (suite) {
            // Thrown inside the transaction so that `suite` never works for a row that was not
            // written.
            if (!ecrit)
                throw EZov(echec);
            suite(stocke);
        }
    });
    if (!ecrit)
        throw EZov(echec);
    return stocke;
}

void SupprimerParCode(const char* table, const QString& code)
{
    // Counts no usages and does not report a code that matched nothing; a caller that cares about
    // either has to ask NbUtilisations or Existe first.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE CODE = ?").arg(QLatin1String(table)), {Rogner(code)});
    });
}

// --- Id-keyed tables

template <class R>
R LireParId(const char* table, const char* cle, const QStringList& colonnes,
            const std::function<void(const TxRequete&, R&)>& remplir, int32_t id, const QString& absent)
{
    // R must offer Vider, Id, CreeLe and VersionLigne. Unlike LireParCode, this raises `absent`
    // when the row is gone, so a returned record always comes from a stored row.
    R r;
    r.Vider();
    auto q = Connexion().Requete(QStringLiteral("SELECT %1, %2, CREE_LE, VERSION_LIGNE FROM %3 WHERE %1 = ?")
                                     .arg(QLatin1String(cle), colonnes.join(QStringLiteral(", ")), QLatin1String(table)));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(absent);
    // Read by position: the key is the first column of the SELECT, whatever its name in the table.
    r.Id = q->Champ(0).Entier();
    remplir(*q, r);
    r.CreeLe = q->Champ(QStringLiteral("CREE_LE")).Date();
    // The version read here must travel with the record until the save, because the UPDATE
    // compares it with the stored one.
    r.VersionLigne = q->Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    return r;
}

bool CodePrisId(const char* table, const char* cle, const QString& code, int32_t id)
{
    // Leaves the row with this id out of the count, so a record does not clash with its own code.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODE = ? AND %2 <> ?")
                                          .arg(QLatin1String(table), QLatin1String(cle)),
                                      {Rogner(code), id}, 0) > 0;
}

int32_t EnregistrerParId(const char* table, const char* cle, const QStringList& colonnes, const QVariantList& valeurs,
                         int32_t id, int32_t version, bool monterVersion, const QString& conflit)
{
    int32_t stocke = 0;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        // A positive id means a stored row to update; zero or less means a new one.
        if (id > 0) {
            const QString monte = monterVersion ? QStringLiteral(", VERSION_LIGNE = VERSION_LIGNE + 1") : QString();
            // The version in the WHERE clause detects a change made by someone else. If a form
            // read version 3 and another save has moved the row to 4, no row matches, RETURNING is
            // empty and `conflit` is thrown. A row deleted meanwhile ends the same way.
            q = Connexion().Requete(QStringLiteral("UPDATE %1 SET %2%3 WHERE %4 = ? AND VERSION_LIGNE = ? RETURNING %4")
                                        .arg(QLatin1String(table), Affectations(colonnes), monte, QLatin1String(cle)));
            // The id and then the version close the list, in the order of the two conditions of
            // the WHERE clause.
            q->LierPositions(valeurs + QVariantList{id, version});
        } else {
            q = Connexion().Requete(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                        .arg(QLatin1String(table), colonnes.join(QStringLiteral(", ")),
                                             Marques(colonnes.size()), QLatin1String(cle)));
            q->LierPositions(valeurs);
        }
        q->Executer();
        if (!q->Eof())
            stocke = q->Champ(0).Entier(0);
        // Thrown inside the transaction, so that the creation is not noted and, when a caller has
        // opened a transaction around this one, its later steps do not run.
        if (stocke <= 0)
            throw EZov(conflit);
        if (id <= 0)
            NoterCreation(QLatin1String(table), QLatin1String(cle), stocke);
    });
    return stocke;
}

void SupprimerParId(const char* table, const char* cle, int32_t id)
{
    // Neither the version nor the usages are looked at, so a delete goes through even if the row
    // has changed since it was read.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(cle)), {id});
    });
}

QString Majuscules(const QString& s) { return QLocale().toUpper(s); }

} // namespace

// --- Sectors

namespace {
const QStringList ColonnesSecteur = {QStringLiteral("LIBELLE")};
void RemplirSecteur(const TxRequete& q, TxSecteurGeo& r) { r.Libelle = Colonne(q, "LIBELLE"); }
} // namespace

TxSecteurGeo TxSecteursGeo::Nouveau() { return TxSecteurGeo(); }
TxSecteurGeo TxSecteursGeo::Lire(const QString& code)
{
    // The record type is named at the call because it cannot be deduced from a plain function
    // handed over as std::function. The other Lire methods do the same.
    return LireParCode<TxSecteurGeo>("SECTEURS_GEO", ColonnesSecteur, RemplirSecteur, code);
}
bool TxSecteursGeo::Existe(const QString& code) { return ExisteCode("SECTEURS_GEO", code); }
int32_t TxSecteursGeo::NbUtilisations(const QString& code) { return CompterUsages({{"TIERS_CLIENT", "SECTEUR_GEO"}}, code); }
QString TxSecteursGeo::Enregistrer(TxSecteurGeo& f)
{
    // Existant must still say how the record was obtained: true leads to an UPDATE of the row with
    // this code, false to an INSERT.
    f.Code = EnregistrerParCode("SECTEURS_GEO", ColonnesSecteur, f.Code, {Rogner(f.Libelle)}, f.Existant,
                                Traduire(QStringLiteral("Le secteur n'a pas pu être enregistré.")));
    // Reached only when the save has succeeded. After an exception the record still counts as new,
    // so the next attempt inserts again. The other code-keyed saves keep this order too.
    f.Existant = true;
    return f.Code;
}
void TxSecteursGeo::Supprimer(const QString& code) { SupprimerParCode("SECTEURS_GEO", code); }

// --- Price types

namespace {
const QStringList ColonnesTypeTarif = {QStringLiteral("LIBELLE"), QStringLiteral("ORDRE"), QStringLiteral("ACTIF"),
                                       QStringLiteral("TTC"), QStringLiteral("DEVISE"), QStringLiteral("ARRONDI")};
void RemplirTypeTarif(const TxRequete& q, TxTypeTarif& r)
{
    r.Libelle = Colonne(q, "LIBELLE");
    r.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier(0);
    r.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
    r.Ttc = q.Champ(QStringLiteral("TTC")).Booleen(false);
    r.Devise = Rogner(Colonne(q, "DEVISE"));
    r.Arrondi = Rogner(Colonne(q, "ARRONDI"));
}
} // namespace

TxTypeTarif TxTypesTarif::Nouveau() { return TxTypeTarif(); }
TxTypeTarif TxTypesTarif::Lire(const QString& code)
{
    return LireParCode<TxTypeTarif>("TYPES_TARIF", ColonnesTypeTarif, RemplirTypeTarif, code);
}
bool TxTypesTarif::Existe(const QString& code) { return ExisteCode("TYPES_TARIF", code); }
int32_t TxTypesTarif::NbUtilisations(const QString& code) { return CompterUsages({{"TIERS_CLIENT", "TYPE_TARIF"}}, code); }
QString TxTypesTarif::Enregistrer(TxTypeTarif& f)
{
    // The six values follow ColonnesTypeTarif one for one: label, order, active, tax included,
    // currency, rounding.
    f.Code = EnregistrerParCode("TYPES_TARIF", ColonnesTypeTarif, f.Code,
                                {Rogner(f.Libelle), f.Ordre, f.Actif, f.Ttc, TexteOuNull(f.Devise), TexteOuNull(f.Arrondi)}, f.Existant,
                                Traduire(QStringLiteral("Le type de tarif n'a pas pu être enregistré.")));
    f.Existant = true;
    return f.Code;
}
void TxTypesTarif::Supprimer(const QString& code) { SupprimerParCode("TYPES_TARIF", code); }

// --- Sales categories

namespace {
const QStringList ColonnesCategorie = {QStringLiteral("LIBELLE"), QStringLiteral("SOUMIS_TVA"), QStringLiteral("CODE_TVA"),
                                       QStringLiteral("ZONE")};
void RemplirCategorie(const TxRequete& q, TxCategorieVente& r)
{
    r.Libelle = Colonne(q, "LIBELLE");
    r.SoumisTva = q.Champ(QStringLiteral("SOUMIS_TVA")).Booleen(true);
    r.CodeTva = Colonne(q, "CODE_TVA");
    r.Zone = Colonne(q, "ZONE");
    // SYSTEME is not in ColonnesCategorie, so this function works only with a SELECT that adds it,
    // as Lire does.
    r.Systeme = q.Champ(QStringLiteral("SYSTEME")).Booleen(false);
}
} // namespace

TxCategorieVente TxCategoriesVente::Nouveau() { return TxCategorieVente(); }
TxCategorieVente TxCategoriesVente::Lire(const QString& code)
{
    // SYSTEME is added for reading only. Left out of the shared list, it is never written by
    // Enregistrer, and a save cannot set or clear the mark.
    return LireParCode<TxCategorieVente>("CATEGORIES_VENTE", ColonnesCategorie + QStringList{QStringLiteral("SYSTEME")},
                                         RemplirCategorie, code);
}
bool TxCategoriesVente::Existe(const QString& code) { return ExisteCode("CATEGORIES_VENTE", code); }
int32_t TxCategoriesVente::NbUtilisations(const QString& code)
{
    // One list of codes serves both sides: customers use it as their sales category, suppliers as
    // their purchase category, and both are counted.
    return CompterUsages({{"TIERS_CLIENT", "CATEGORIE_VENTE"}, {"TIERS_FOURNISSEUR", "CATEGORIE_ACHAT"}}, code);
}
QString TxCategoriesVente::Enregistrer(TxCategorieVente& f)
{
    f.Code = EnregistrerParCode("CATEGORIES_VENTE", ColonnesCategorie, f.Code,
                                {Rogner(f.Libelle), f.SoumisTva, TexteOuNull(f.CodeTva), TexteOuNull(f.Zone)}, f.Existant,
                                Traduire(QStringLiteral("La catégorie n'a pas pu être enregistrée.")));
    f.Existant = true;
    return f.Code;
}
void TxCategoriesVente::Supprimer(const QString& code)
{
    // The mark is read from the table and not from a record, as the method gets just a code. An
    // unknown code counts 0 and goes on to a DELETE that matches nothing.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CATEGORIES_VENTE WHERE CODE = ? AND SYSTEME = TRUE"),
                                   {Rogner(code)}, 0) > 0)
        throw EZov(Traduire(QStringLiteral("Cette catégorie de vente est posée par le logiciel : elle ne se supprime pas.")));
    SupprimerParCode("CATEGORIES_VENTE", code);
}

// --- Civilities

namespace {
const QStringList ColonnesCivilite = {QStringLiteral("LIBELLE"), QStringLiteral("ORDRE")};
void RemplirCivilite(const TxRequete& q, TxCivilite& r)
{
    r.Libelle = Colonne(q, "LIBELLE");
    r.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier(0);
}
} // namespace

TxCivilite TxCivilites::Nouveau() { return TxCivilite(); }
TxCivilite TxCivilites::Lire(const QString& code)
{
    return LireParCode<TxCivilite>("CIVILITES", ColonnesCivilite, RemplirCivilite, code);
}
bool TxCivilites::Existe(const QString& code) { return ExisteCode("CIVILITES", code); }
int32_t TxCivilites::NbUtilisations(const QString& code)
{
    return CompterUsages({{"TIERS_ADRESSES", "CIVILITE"}, {"TIERS_CONTACTS", "CIVILITE"}}, code);
}
QString TxCivilites::Enregistrer(TxCivilite& f)
{
    f.Code = EnregistrerParCode("CIVILITES", ColonnesCivilite, f.Code, {Rogner(f.Libelle), f.Ordre}, f.Existant,
                                Traduire(QStringLiteral("La civilité n'a pas pu être enregistrée.")));
    f.Existant = true;
    return f.Code;
}
void TxCivilites::Supprimer(const QString& code) { SupprimerParCode("CIVILITES", code); }

// --- Countries

namespace {
const QStringList ColonnesPays = {QStringLiteral("NOM"), QStringLiteral("ZONE"), QStringLiteral("PREFIXE_TVA"),
                                  QStringLiteral("ACTIF"), QStringLiteral("CIRCUIT_FE")};
void RemplirPays(const TxRequete& q, TxPays& r)
{
    r.Nom = Colonne(q, "NOM");
    r.Zone = Colonne(q, "ZONE");
    r.PrefixeTva = Colonne(q, "PREFIXE_TVA");
    r.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
    // An empty column keeps the value the record already holds, instead of replacing it with an
    // empty text.
    const QString circuit = Rogner(Colonne(q, "CIRCUIT_FE"));
    if (!circuit.isEmpty())
        r.CircuitFe = circuit;
}
} // namespace

TxPays TxListePays::Nouveau() { return TxPays(); }
TxPays TxListePays::Lire(const QString& code) { return LireParCode<TxPays>("PAYS", ColonnesPays, RemplirPays, code); }
bool TxListePays::Existe(const QString& code) { return ExisteCode("PAYS", code); }
int32_t TxListePays::NbUtilisations(const QString& code)
{
    return CompterUsages({{"TIERS_ADRESSES", "PAYS"}, {"SOCIETES", "PAYS"}}, code);
}
QString TxListePays::Enregistrer(TxPays& f, const QString& ancienNom)
{
    // Just two values can be stored: "FACTURE" in any letter case is written in capitals, and
    // everything else, an empty text included, becomes "EREPORTING".
    const bool facture = Rogner(f.CircuitFe).compare(QLatin1String("FACTURE"), Qt::CaseInsensitive) == 0;
    const bool existant = f.Existant;
    // Both names are trimmed before they are compared, so a blank added at the end does not count
    // as a new name.
    const QString nom = Rogner(f.Nom), ancien = Rogner(ancienNom);
    f.Code = EnregistrerParCode("PAYS", ColonnesPays, f.Code,
                                {nom, Rogner(f.Zone), TexteOuNull(f.PrefixeTva), f.Actif,
                                 facture ? QStringLiteral("FACTURE") : QStringLiteral("EREPORTING")},
                                f.Existant, Traduire(QStringLiteral("Le pays n'a pas pu être enregistré.")),
                                [&](const QString&) {
                                    // Nothing more is written for a new country, an empty former
                                    // name or an unchanged one. Otherwise this runs in the
                                    // transaction of the save, so an error here also undoes the
                                    // change to the country.
                                    if (existant && !ancien.isEmpty() && ancien != nom)
                                        Connexion().Executer(QStringLiteral("UPDATE SOCIETES SET PAYS = ? WHERE PAYS = ?"),
                                                             {nom, ancien});
                                });
    f.Existant = true;
    return f.Code;
}
void TxListePays::Supprimer(const QString& code) { SupprimerParCode("PAYS", code); }

// --- Units of measure

namespace {
const QStringList ColonnesUnite = {QStringLiteral("LIBELLE"), QStringLiteral("DECIMALES"), QStringLiteral("CODE_NORME")};
void RemplirUnite(const TxRequete& q, TxUniteMesure& r)
{
    r.Libelle = Colonne(q, "LIBELLE");
    r.Decimales = q.Champ(QStringLiteral("DECIMALES")).Entier(2);
    r.CodeNorme = Rogner(Colonne(q, "CODE_NORME"));
}
} // namespace

TxUniteMesure TxUnitesMesure::Nouveau()
{
    TxUniteMesure u;
    // The same code that Enregistrer gives to a new unit left without one, so the form shows
    // beforehand what would be stored.
    u.CodeNorme = QStringLiteral("C62");
    return u;
}
TxUniteMesure TxUnitesMesure::Lire(const QString& code)
{
    return LireParCode<TxUniteMesure>("UNITES_MESURE", ColonnesUnite, RemplirUnite, code);
}
bool TxUnitesMesure::Existe(const QString& code) { return ExisteCode("UNITES_MESURE", code); }
int32_t TxUnitesMesure::NbUtilisations(const QString& code)
{
    // ARTICLES appears twice because it holds two unit columns. The result counts uses, not
    // records: an article sold and stocked in the same unit adds 2.
    return CompterUsages({{"ARTICLES", "UNITE_VENTE"},
                          {"ARTICLES", "UNITE_STOCKAGE"},
                          {"ARTICLES_FOURNISSEURS", "UNITE_ACHAT"},
                          {"CONDITIONNEMENTS", "UNITE_MESURE"}},
                         code);
}
QString TxUnitesMesure::Enregistrer(TxUniteMesure& f)
{
    // Only a new unit gets the default. On a stored unit an empty code is left empty, so a user
    // can clear it. The change is made in the caller's record, which therefore shows the code
    // after the save.
    if (Rogner(f.CodeNorme).isEmpty() && !f.Existant)
        f.CodeNorme = QStringLiteral("C62");
    f.Code = EnregistrerParCode("UNITES_MESURE", ColonnesUnite, f.Code,
                                {Rogner(f.Libelle), f.Decimales, TexteOuNull(Majuscules(Rogner(f.CodeNorme)))}, f.Existant,
                                Traduire(QStringLiteral("L'unité de mesure n'a pas pu être enregistrée.")));
    f.Existant = true;
    return f.Code;
}
void TxUnitesMesure::Supprimer(const QString& code) { SupprimerParCode("UNITES_MESURE", code); }

QVector<TxCodeNormeUnite> TxUnitesMesure::CodesNorme()
{
    // The labels contain accented letters and are decoded as UTF-8 below; the codes are plain
    // ASCII, for which Latin-1 is enough. The French label is also the text handed to Traduire, so
    // changing its wording changes what is looked up.
    static const std::pair<const char*, const char*> codes[] = {
        {"C62", "Unité"},        {"H87", "Pièce"},       {"KGM", "Kilogramme"},  {"GRM", "Gramme"},
        {"TNE", "Tonne"},        {"MTR", "Mètre"},       {"LM", "Mètre linéaire"}, {"CMT", "Centimètre"},
        {"MMT", "Millimètre"},   {"KMT", "Kilomètre"},   {"MTK", "Mètre carré"}, {"MTQ", "Mètre cube"},
        {"LTR", "Litre"},        {"MLT", "Millilitre"},  {"HUR", "Heure"},       {"MIN", "Minute"},
        {"DAY", "Jour"},         {"WEE", "Semaine"},     {"MON", "Mois"},        {"ANN", "Année"},
        {"KWH", "Kilowattheure"}, {"XPK", "Colis"},      {"XCT", "Carton"},      {"XBX", "Boîte"},
        {"XPX", "Palette"},      {"SET", "Lot, jeu"},    {"PR", "Paire"},        {"LS", "Forfait"},
    };
    // The pairs are static but the list is built on every call, so each call translates the labels
    // anew.
    QVector<TxCodeNormeUnite> l;
    for (const auto& [code, libelle] : codes)
        l.append({QString::fromLatin1(code), Traduire(QString::fromUtf8(libelle))});
    return l;
}

// --- Rounding policies

namespace {
const QStringList ColonnesArrondi = {QStringLiteral("LIBELLE"), QStringLiteral("PAS"), QStringLiteral("MODE_ARRONDI")};
void RemplirArrondi(const TxRequete& q, TxPolitiqueArrondi& r)
{
    r.Libelle = Colonne(q, "LIBELLE");
    // Passes the step already in the record as the fallback, so the default is defined in one
    // place, the record type.
    r.Pas = q.Champ(QStringLiteral("PAS")).Devise(r.Pas);
    r.Mode = Rogner(Colonne(q, "MODE_ARRONDI"));
}
} // namespace

TxPolitiqueArrondi TxPolitiquesArrondi::Nouveau() { return TxPolitiqueArrondi(); }
TxPolitiqueArrondi TxPolitiquesArrondi::Lire(const QString& code)
{
    return LireParCode<TxPolitiqueArrondi>("POLITIQUES_ARRONDI", ColonnesArrondi, RemplirArrondi, code);
}
bool TxPolitiquesArrondi::Existe(const QString& code) { return ExisteCode("POLITIQUES_ARRONDI", code); }
int32_t TxPolitiquesArrondi::NbUtilisations(const QString& code)
{
    // Three statements added up here, one per column that can name a rounding policy: the price
    // type, the price of an article and the price exception.
    return CompterUsages({{"TYPES_TARIF", "ARRONDI"}}, code) + CompterUsages({{"ARTICLES_TARIFS", "ARRONDI"}}, code) +
           CompterUsages({{"TARIFS_EXCEPTIONS", "ARRONDI"}}, code);
}
QString TxPolitiquesArrondi::Enregistrer(TxPolitiqueArrondi& f)
{
    // The step is a Monnaie, not a type QVariant knows by itself, hence fromValue.
    f.Code = EnregistrerParCode("POLITIQUES_ARRONDI", ColonnesArrondi, f.Code,
                                {Rogner(f.Libelle), QVariant::fromValue(f.Pas), Rogner(f.Mode)}, f.Existant,
                                Traduire(QStringLiteral("La politique d'arrondi n'a pas pu être enregistrée.")));
    f.Existant = true;
    return f.Code;
}
void TxPolitiquesArrondi::Supprimer(const QString& code) { SupprimerParCode("POLITIQUES_ARRONDI", code); }

// --- Currencies

namespace {
const QStringList ColonnesDevise = {QStringLiteral("LIBELLE"), QStringLiteral("SYMBOLE"), QStringLiteral("DECIMALES"),
                                    QStringLiteral("ACTIF")};
void RemplirDevise(const TxRequete& q, TxDevise& r)
{
    r.Libelle = Colonne(q, "LIBELLE");
    r.Symbole = Colonne(q, "SYMBOLE");
    r.Decimales = q.Champ(QStringLiteral("DECIMALES")).Entier(2);
    r.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
}
} // namespace

// The euro is answered before any lookup and needs no entry in Cours; for other currencies the
// result rests on the list that Lire has loaded.
double TxDevise::CoursAu(DateHeure date) const { return EstEuro(Code) ? 1.0 : CoursALaDate(Cours, date); }

TxDevise TxDevises::Nouveau() { return TxDevise(); }
TxDevise TxDevises::Lire(const QString& code)
{
    TxDevise d = LireParCode<TxDevise>("DEVISES", ColonnesDevise, RemplirDevise, code);
    // An unknown currency stops here, without a query for its rates.
    if (!d.Existant)
        return d;
    d.Code = Rogner(d.Code);
    // Rates come oldest first, and those of the same day in the order of ID_COURS, so the list has
    // a fixed order from one reading to the next.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT DATE_COURS, VALEUR_EURO FROM DEVISES_COURS WHERE CODE = ? ORDER BY DATE_COURS, ID_COURS"));
    q->Lier(0, d.Code);
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        d.Cours.append({q->Champ(0).Date(), q->Champ(1).Double(0)});
    return d;
}
bool TxDevises::Existe(const QString& code) { return ExisteCode("DEVISES", code); }
int32_t TxDevises::NbUtilisations(const QString& code)
{
    return CompterUsages({{"SOCIETES", "DEVISE"}, {"TIERS", "DEVISE"}, {"ARTICLES_FOURNISSEURS", "DEVISE"}}, code);
}
QString TxDevises::Enregistrer(TxDevise& f)
{
    f.Code = EnregistrerParCode(
        "DEVISES", ColonnesDevise, f.Code, {Rogner(f.Libelle), Rogner(f.Symbole), f.Decimales, f.Actif}, f.Existant,
        Traduire(QStringLiteral("La devise n'a pas pu être enregistrée.")), [&](const QString& code) {
            // The stored rates are replaced as a whole by f.Cours. A caller must therefore load
            // the currency with Lire before saving it: a record with an empty list deletes every
            // rate. Being in the transaction of the save, the deletion is undone if an insert
            // fails.
            Connexion().Executer(QStringLiteral("DELETE FROM DEVISES_COURS WHERE CODE = ?"), {code});
            // Entries without a date or with a value of zero or less are skipped silently: three
            // lines of which one has the value 0 leave two rows. They stay in f.Cours until the
            // currency is read again.
            for (const TxCoursDevise& c : f.Cours)
                if (!c.Date.EstVide() && c.ValeurEuro > 0)
                    Connexion().Executer(
                        QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES (?, ?, ?)"),
                        {code, c.Date.VersDate(), c.ValeurEuro});
        });
    f.Existant = true;
    return f.Code;
}
void TxDevises::Supprimer(const QString& code) { SupprimerParCode("DEVISES", code); }

void TxDevises::ChargerMonnaie(const QString& code)
{
    // The default money is set before anything can fail, so an empty or unknown code leaves the
    // dossier with it and not with the money of the dossier opened before.
    TxMonnaie m;
    m.Vider();
    DefinirMonnaieDossier(m);
    const QString c = Rogner(code);
    if (c.isEmpty())
        return;
    try {
        // ACTIF is not looked at, so a dossier kept in a currency since switched off still gets
        // its symbol and decimals.
        auto q = Connexion().Requete(QStringLiteral("SELECT CODE, SYMBOLE, DECIMALES FROM DEVISES WHERE CODE = ?"));
        q->Lier(0, c);
        // The new money takes effect only after its three fields are read; it is never set half
        // filled.
        if (q->Ouvrir()) {
            m.Code = Rogner(q->Champ(0).Texte());
            m.Symbole = Rogner(q->Champ(1).Texte());
            m.Decimales = q->Champ(2).Entier(2);
            DefinirMonnaieDossier(m);
        }
    } catch (...) {
        // The login goes on with the default money.
        m.Vider();
        DefinirMonnaieDossier(m);
    }
}

// --- Binders

namespace {
const QStringList ColonnesClasseur = {QStringLiteral("CODE"), QStringLiteral("LIBELLE"), QStringLiteral("ACTIF")};
void RemplirClasseur(const TxRequete& q, TxClasseur& r)
{
    r.Code = Rogner(Colonne(q, "CODE"));
    r.Libelle = Rogner(Colonne(q, "LIBELLE"));
    r.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
}
} // namespace

TxClasseur TxClasseurs::Nouveau() { return TxClasseur(); }
TxClasseur TxClasseurs::Lire(int32_t id)
{
    // The two names are the table and its key column; ColonnesClasseur leaves out the key, which
    // LireParId selects by itself.
    return LireParId<TxClasseur>("CLASSEURS", "ID_CLASSEUR", ColonnesClasseur, RemplirClasseur, id,
                                 Traduire(QStringLiteral("Ce classeur n'existe plus.")));
}
bool TxClasseurs::CodePris(const QString& code, int32_t id) { return CodePrisId("CLASSEURS", "ID_CLASSEUR", code, id); }
int32_t TxClasseurs::NbUtilisations(int32_t id)
{
    // Documents, customers' default binder and price exceptions.
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_CLASSEUR = ?) + (SELECT COUNT(*) FROM PIECES_ACHAT "
                       "WHERE ID_CLASSEUR = ?) + (SELECT COUNT(*) FROM TIERS_CLIENT WHERE ID_CLASSEUR_DEFAUT = ?) + "
                       "(SELECT COUNT(*) FROM TARIFS_EXCEPTIONS WHERE ID_CLASSEUR = ?) FROM RDB$DATABASE"),
        {id, id, id, id}, 0);
}
int32_t TxClasseurs::Enregistrer(TxClasseur& f)
{
    // The id and version in f must be those read with the record. An id of 0 inserts, in which
    // case the version is not used.
    f.Id = EnregistrerParId("CLASSEURS", "ID_CLASSEUR", ColonnesClasseur, {Rogner(f.Code), Rogner(f.Libelle), f.Actif}, f.Id,
                            f.VersionLigne, true,
                            Traduire(QStringLiteral("Ce classeur a été modifié par un autre poste depuis son ouverture. "
                                                    "Rechargez-le avant d'enregistrer.")));
    return f.Id;
}
void TxClasseurs::Supprimer(int32_t id) { SupprimerParId("CLASSEURS", "ID_CLASSEUR", id); }

// --- Follow-up states

namespace {
const QStringList ColonnesSuivi = {QStringLiteral("CODE"), QStringLiteral("LIBELLE"), QStringLiteral("ORDRE"),
                                   QStringLiteral("BLOQUE_TRANSFERT"), QStringLiteral("ACTIF")};
void RemplirSuivi(const TxRequete& q, TxEtatSuivi& r)
{
    r.Code = Rogner(Colonne(q, "CODE"));
    r.Libelle = Rogner(Colonne(q, "LIBELLE"));
    r.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier(0);
    r.BloqueTransfert = q.Champ(QStringLiteral("BLOQUE_TRANSFERT")).Booleen(false);
    r.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
}
} // namespace

TxEtatSuivi TxEtatsSuivi::Nouveau() { return TxEtatSuivi(); }
TxEtatSuivi TxEtatsSuivi::Lire(int32_t id)
{
    return LireParId<TxEtatSuivi>("ETATS_SUIVI", "ID_ETAT_SUIVI", ColonnesSuivi, RemplirSuivi, id,
                                  Traduire(QStringLiteral("Cet état de suivi n'existe plus.")));
}
bool TxEtatsSuivi::CodePris(const QString& code, int32_t id) { return CodePrisId("ETATS_SUIVI", "ID_ETAT_SUIVI", code, id); }
int32_t TxEtatsSuivi::NbUtilisations(int32_t id)
{
    // PIECES_VENTE stores the code of the state and not its id, so the id is first turned into a
    // code by the join.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P JOIN ETATS_SUIVI E ON E.CODE = P.SUIVI "
                                                     "WHERE E.ID_ETAT_SUIVI = ?"),
                                      {id}, 0);
}
int32_t TxEtatsSuivi::Enregistrer(TxEtatSuivi& f)
{
    // A renamed state takes its documents along, in the same transaction,
    // and the version moves on so that a form left open sees the change.
    Connexion().DansTransaction([&] {
        // Must come before the UPDATE, after which the old code can no longer be read. Lire raises
        // its own message if the state was deleted meanwhile; a new state has no former code.
        const QString ancien = f.Id > 0 ? Rogner(Lire(f.Id).Code) : QString();
        f.Id = EnregistrerParId("ETATS_SUIVI", "ID_ETAT_SUIVI", ColonnesSuivi,
                                {Rogner(f.Code), Rogner(f.Libelle), f.Ordre, f.BloqueTransfert, f.Actif}, f.Id,
                                f.VersionLigne, true,
                                Traduire(QStringLiteral("Cet état de suivi a été modifié par un autre poste depuis son "
                                                        "ouverture. Rechargez-le avant d'enregistrer.")));
        // Without this, documents would keep a code that no state has any more. The comparison is
        // case-sensitive, so a change from "Attente" to "ATTENTE" is carried over as well.
        if (!ancien.isEmpty() && ancien != Rogner(f.Code))
            Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = ? WHERE SUIVI = ?"), {Rogner(f.Code), ancien});
        // The UPDATE has raised the stored version, say from 3 to 4. Reading it back lets the same
        // record be saved again; with 3 still in it the next save would be refused as a conflict.
        f.VersionLigne = Lire(f.Id).VersionLigne;
    });
    return f.Id;
}
void TxEtatsSuivi::Supprimer(int32_t id) { SupprimerParId("ETATS_SUIVI", "ID_ETAT_SUIVI", id); }

// --- Record states

namespace {
const QStringList ColonnesEtat = {QStringLiteral("DOMAINE"), QStringLiteral("CODE"), QStringLiteral("LIBELLE"),
                                  QStringLiteral("ORDRE"), QStringLiteral("RENDS_ACTIF"), QStringLiteral("ACTIF")};
void RemplirEtat(const TxRequete& q, TxEtat& r)
{
    r.Domaine = Rogner(Colonne(q, "DOMAINE"));
    r.Code = Rogner(Colonne(q, "CODE"));
    r.Libelle = Rogner(Colonne(q, "LIBELLE"));
    r.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier(0);
    r.RendsActif = q.Champ(QStringLiteral("RENDS_ACTIF")).Booleen(true);
    r.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen(true);
}
} // namespace

TxEtat TxEtats::Nouveau(const QString& domaine)
{
    TxEtat e;
    const QString d = Rogner(domaine);
    // A blank domain leaves the default of TxEtat in place.
    if (!d.isEmpty())
        e.Domaine = Majuscules(d);
    return e;
}
TxEtat TxEtats::Lire(int32_t id)
{
    return LireParId<TxEtat>("ETATS", "ID_ETAT", ColonnesEtat, RemplirEtat, id, Traduire(QStringLiteral("Cet état n'existe plus.")));
}
// The domain plays no part: a code used for articles is also taken for customers and suppliers.
// RendActif, which looks up a state by its code alone, relies on this.
bool TxEtats::CodePris(const QString& code, int32_t id) { return CodePrisId("ETATS", "ID_ETAT", code, id); }
int32_t TxEtats::NbUtilisations(int32_t id)
{
    // Counts the records carrying the code in both tables, whatever the domain of the state. An id
    // without a row gives no result row at all, hence the default of 0.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT (SELECT COUNT(*) FROM ARTICLES A WHERE A.ETAT = E.CODE) "
                                                     "+ (SELECT COUNT(*) FROM TIERS T WHERE T.ETAT = E.CODE) "
                                                     "FROM ETATS E WHERE E.ID_ETAT = ?"),
                                      {id}, 0);
}
int32_t TxEtats::Enregistrer(TxEtat& f)
{
    // Capitals first, because the tests below compare the domain exactly: "article" would
    // otherwise look like a change of domain and send a rename to TIERS. The caller's record keeps
    // the new spelling even if the save fails.
    f.Domaine = Majuscules(Rogner(f.Domaine));
    Connexion().DansTransaction([&] {
        QString ancien;
        if (f.Id > 0) {
            // Read before the UPDATE, as both the stored domain and the former code are needed and
            // would be overwritten by it.
            const TxEtat stocke = Lire(f.Id);
            // A used state cannot change domain, since its records sit in the table of the old
            // one. Usages are counted only when the domain differs, so an ordinary save skips that
            // query.
            if (stocke.Domaine != f.Domaine && NbUtilisations(f.Id) > 0)
                throw EZov(Traduire(QStringLiteral("Cet état est porté par des fiches : son domaine ne change plus.")));
            ancien = Rogner(stocke.Code);
        }
        f.Id = EnregistrerParId("ETATS", "ID_ETAT", ColonnesEtat,
                                {f.Domaine, Rogner(f.Code), Rogner(f.Libelle), f.Ordre, f.RendsActif, f.Actif}, f.Id,
                                f.VersionLigne, true,
                                Traduire(QStringLiteral("Cet état a été modifié par un autre poste depuis son ouverture. "
                                                        "Rechargez-le avant d'enregistrer.")));
        // The records of its domain follow a renamed state.
        if (!ancien.isEmpty() && ancien != Rogner(f.Code))
            Connexion().Executer(f.Domaine == QLatin1String("ARTICLE")
                                     ? QStringLiteral("UPDATE ARTICLES SET ETAT = ? WHERE ETAT = ?")
                                     : QStringLiteral("UPDATE TIERS SET ETAT = ? WHERE ETAT = ?"),
                                 {Rogner(f.Code), ancien});
        // Brings back the version raised by the UPDATE, so that the record can be saved again
        // without being reopened.
        f.VersionLigne = Lire(f.Id).VersionLigne;
    });
    return f.Id;
}
void TxEtats::Supprimer(int32_t id) { SupprimerParId("ETATS", "ID_ETAT", id); }

QString TxEtats::LibelleDomaine(const QString& domaine)
{
    // The comparison is exact and expects the capitals that Enregistrer stores. A domain outside
    // these three comes back as it is, untranslated.
    if (domaine == QLatin1String("ARTICLE"))
        return Traduire(QStringLiteral("Article"));
    if (domaine == QLatin1String("CLIENT"))
        return Traduire(QStringLiteral("Client"));
    if (domaine == QLatin1String("FOURNISSEUR"))
        return Traduire(QStringLiteral("Fournisseur"));
    return domaine;
}

bool TxEtats::RendActif(const QString& code)
{
    const QString c = Rogner(code);
    // A record without a state counts as active, and so does one whose code is not found in ETATS;
    // only a state that says otherwise makes it inactive.
    if (c.isEmpty())
        return true;
    auto q = Connexion().Requete(QStringLiteral("SELECT RENDS_ACTIF FROM ETATS WHERE CODE = ?"));
    q->Lier(0, c);
    if (!q->Ouvrir())
        return true;
    return q->Champ(0).Booleen(true);
}

} // namespace zov
