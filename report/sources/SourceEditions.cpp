/*
 * Turns the table, view and field names of a report template into SELECT statements on a Firebird
 * database and hands back their rows as lists. The opening methods resolve names against the
 * catalogue, choose the sort columns, then go through OuvrirListe, which gets its statement from
 * NouvelleRequete and so runs in the source's one transaction. Catalogue answers are cached per
 * source. Readable labels share one map, filled with fixed names at creation and with extra-field
 * names at the first lookup. Creation must set FConnexion before Initialiser, and a shared_ptr
 * must own the source, since lists are built with shared_from_this.
 */
#include "report/sources/SourceEditions.h"
#include "report/sources/ControleExecute.h"

#include "core/ErreursRequete.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <QRegularExpression>

namespace zov::report {

namespace {

// A template's statements are written by a person: said as such, the
// failure kept as its cause (a lost server stays one). Called in its handler.
ExReport ErreurBase(const std::exception& e) { return ExReport(TraduireErreurRequete(e), 0); }

} // namespace

// The connection is borrowed: FConnexionPossedee stays null, so the destructor leaves the
// application's connection open.
PxSourceEditions TxSourceEditions::Creer()
{
    TxConnexion& c = Connexion();
    if (!c.EstOuverte())
        throw ExReport(Traduire(QStringLiteral("Aucune base ouverte : la source des éditions n'a rien à lire")));
    // A plain new, because the private constructor is out of reach of make_shared.
    PxSourceEditions s(new TxSourceEditions());
    s->FConnexion = &c;
    s->FChemin = c.Params().Chemin;
    s->Initialiser();
    return s;
}

// Shared end of both Creer overloads. FConnexion must already point to an open connection, as the
// transaction is taken from it.
void TxSourceEditions::Initialiser()
{
    FTransaction = FConnexion->TransactionLecture();
    DeclarerNomsStandard();
}

// Releases in dependency order: roots, in-memory document and other dossiers' sources, then the
// transaction, and last the connection it runs on. Errors are swallowed because an exception
// leaving a destructor ends the program.
TxSourceEditions::~TxSourceEditions()
{
    FRacineSociete.reset();
    FRacinesDocument.clear();
    FDocument.reset();
    FAutres.clear();
    // FTransaction is still null when Creer failed before Initialiser, for instance on a database
    // that would not open.
    if (FTransaction && FTransaction->EstActive()) {
        try {
            FTransaction->Valider();
        } catch (...) {
        }
    }
    FTransaction.reset();
    // Set only for a source opened on a path of its own.
    if (FConnexionPossedee) {
        try {
            FConnexionPossedee->Fermer();
        } catch (...) {
        }
    }
}

// Runs at creation, so a later declaration under the same table and field replaces the label given
// here.
void TxSourceEditions::DeclarerNomsStandard()
{
    static const char* const tables[][2] = {
        {"V_CLIENTS", "Clients (la liste)"},
        {"V_FOURNISSEURS", "Fournisseurs (la liste)"},
        {"V_ARTICLES", "Articles (la liste)"},
        {"TIERS", "Tiers"},
        {"TIERS_CLIENT", "Fiche client"},
        {"TIERS_ADRESSES", "Adresses des tiers"},
        {"TIERS_CONTACTS", "Contacts des tiers"},
        {"SOCIETES", "Société (le dossier)"},
        {"PAYS", "Pays"},
        {"CIVILITES", "Civilités"},
        {"FAMILLES_CLIENT", "Familles de clients"},
        {"ARTICLES", "Articles"},
        {"PIECES_VENTE", "Documents de vente"},
        {"PIECES_VENTE_LIGNES", "Lignes des documents de vente"},
        {"DefSte", "Définition de la société"},
    };
    // An empty field makes the entry the label of the table itself.
    for (const auto& t : tables)
        DeclarerNomEnClair(QString::fromUtf8(t[0]), QString(), Traduire(QString::fromUtf8(t[1])));
    static const char* const champs[][2] = {
        {"Code", "Code du dossier"},
        {"Nom", "Raison sociale"},
        {"Adr", "Adresse"},
        {"Adr1", "Complément d'adresse"},
        {"CodePostal", "Code postal"},
        {"Ville", "Ville"},
        {"Pays", "Pays"},
        {"Telephone", "Téléphone"},
        {"E-Mail", "E-mail"},
        {"Siret", "SIRET"},
        {"NIntracommunautaire", "N° TVA intracommunautaire"},
        {"DevisePivot", "Devise pivot"},
        {"FormeJuridique", "Forme juridique (SAS, SARL…)"},
        {"Capital", "Capital social"},
        {"Registre", "Registre (RCS, RM)"},
        {"RegistreVille", "Ville du registre"},
        {"CodeAPE", "Code APE / NAF"},
        {"IBAN", "IBAN"},
        {"BIC", "BIC"},
        {"DebutExercice", "Début d'exercice"},
        {"FinExercice", "Fin d'exercice"},
        {"Siren", "SIREN (tiré du SIRET)"},
        {"MentionFormeCapital", "Mention « SAS au capital de … »"},
        {"MentionRegistre", "Mention « RCS … - NAF … »"},
        {"AdresseFE", "Adresse électronique de facturation de la société, celle que la facture électronique "
                      "transmet (« 123456789 »)"},
        {"AdresseFESchema", "Schéma de l'adresse électronique de la société (« 0225 » : l'annuaire français), "
                            "vide sans adresse"},
        {"Logo", "Logo du dossier"},
        {"Bandeau", "Bandeau du dossier (image, en haut à droite)"},
        {"Partenaires", "Partenaires du dossier (planche de logos, en pied)"},
    };
    // These fields belong to the company root, which Racine serves under the name DefSte, not to a
    // table of the database.
    for (const auto& c : champs)
        DeclarerNomEnClair(QStringLiteral("DefSte"), QString::fromUtf8(c[0]), Traduire(QString::fromUtf8(c[1])));
}

std::unique_ptr<TxRequete> TxSourceEditions::NouvelleRequete(const QString& sql)
{
    // Every statement of the source passes here, the template's own reads too.
    if (const QString refus = RefusLectureEdition(sql); !refus.isEmpty())
        throw ExReport(refus);
    // The transaction is started on demand, so a caller never has to check its state before asking
    // for a statement.
    if (!FTransaction->EstActive())
        FTransaction->Demarrer();
    return std::make_unique<TxRequete>(*FConnexion, *FTransaction, sql, true);
}

// Same transaction as NouvelleRequete but without the RefusLectureEdition check, so sql has to be
// a constant text of the program and not something a template supplies.
std::unique_ptr<TxRequete> TxSourceEditions::RequeteGardee(const QString& sql)
{
    if (!FTransaction->EstActive())
        FTransaction->Demarrer();
    return std::make_unique<TxRequete>(*FConnexion, *FTransaction, sql, fb::ModePreparation::Gardee);
}

// Common end of the opening methods. An empty table means the rows come from a free query;
// segments are the columns the rows are sorted by.
PxListe TxSourceEditions::OuvrirListe(const QString& sql, const TxValeurs& valeurs, bool avecValeurs,
                                      const QString& table, const QStringList& segments, int32_t plafond)
{
    std::shared_ptr<TxResultatFD> r;
    try {
        auto q = NouvelleRequete(sql);
        QVariantList liees;
        if (avecValeurs)
            LierParametres(*q, valeurs, &liees);
        // The request ends with this block, so the result has to carry what the list needs,
        // including the values that were bound.
        r = LireResultat(*q, plafond, !avecValeurs);
        r->Parametres = liees;
    } catch (const ExReport&) {
        // Refusals already worded for the reader pass unchanged; without this handler the next one
        // would translate them again as database errors.
        throw;
    } catch (const std::exception& e) {
        throw ErreurBase(e);
    }
    return std::make_shared<TxListeFD>(shared_from_this(), r, table, segments);
}

// ---------------------------------------------------------------------------
// Catalogue

void TxSourceEditions::LireRelations()
{
    // The catalogue is read once, at the first name to resolve. The flag is set after the loop, so
    // a failed read is tried again at the next call.
    if (FRelationsLues)
        return;
    // VUE is 1 for a view and 0 for a table, so the descending sort puts views first, each group
    // by name; FOrdreRelations keeps that order.
    auto q = NouvelleRequete(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) AS NOM, IIF(RDB$VIEW_BLR IS NULL, 0, 1) AS VUE FROM RDB$RELATIONS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 2 DESC, 1"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const QString nom = q->Champ(0).Texte();
        // The key is the folded name and the value the catalogue's spelling, which the generated
        // SQL needs because it quotes its names.
        FRelations.insert(SansAccents(nom), nom);
        // Relations with this prefix stay out of the ordered list, yet NomReel still resolves
        // them.
        if (!nom.startsWith(QLatin1String("IA_")))
            FOrdreRelations << nom;
        if (q->Champ(1).Entier() == 1)
            FVues.insert(nom, true);
    }
    FRelationsLues = true;
}

// Accepts a quoted name or one with other accents and returns the catalogue's spelling, or an
// empty string when the relation is unknown.
QString TxSourceEditions::NomReel(const QString& relation)
{
    LireRelations();
    return FRelations.value(SansAccents(SansGuillemets(relation)));
}

// For callers that cannot go on without the relation. The context opens the message: "Liste ABC"
// gives "Liste ABC : la table ou la vue ABC n'existe pas dans la base".
QString TxSourceEditions::ExigerNomReel(const QString& relation, const QString& contexte)
{
    const QString n = NomReel(relation);
    if (n.isEmpty())
        throw ExReport(Format(Traduire(QStringLiteral("%s : la table ou la vue %s n'existe pas dans la base")),
                              {contexte, relation}));
    return n;
}

// Expects the spelling returned by NomReel, since FVues is keyed on it. An unknown name gives
// false, just as a table does.
bool TxSourceEditions::EstVue(const QString& relation)
{
    LireRelations();
    return FVues.value(relation, false);
}

// Fields in their catalogue order, for an exact relation name. An unknown relation gives an empty
// list, and that answer is cached too.
QVector<TxChampDecrit> TxSourceEditions::ChampsReels(const QString& relation)
{
    auto it = FChampsMeta.constFind(relation);
    if (it != FChampsMeta.constEnd())
        return *it;
    QVector<TxChampDecrit> champs;
    // The type sits on the domain, not on the column, hence the join through RDB$FIELD_SOURCE.
    auto q = NouvelleRequete(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOM, F.RDB$FIELD_TYPE AS GENRE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0) AS "
        "SOUS_GENRE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
        "RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"));
    q->Lier(0, relation);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        champs.push_back({q->Champ(0).Texte(), QString(), SorteDeTypeFirebird(q->Champ(1).Entier(), q->Champ(2).Entier())});
    FChampsMeta.insert(relation, champs);
    return champs;
}

// Returns the catalogue's spelling of a field, or an empty string when the relation has no such
// field.
QString TxSourceEditions::ChampReel(const QString& relation, const QString& champ)
{
    const QString c = SansGuillemets(champ);
    for (const auto& d : ChampsReels(relation))
        if (MemeTexteSansAccents(d.Reference, c))
            return d.Reference;
    return {};
}

// Columns of the primary key in key order. A view or a table without a key gives an empty list.
QStringList TxSourceEditions::ClePrimaire(const QString& relation)
{
    auto it = FClesPrimaires.constFind(relation);
    if (it != FClesPrimaires.constEnd())
        return *it;
    QStringList cle;
    auto q = NouvelleRequete(QStringLiteral(
        "SELECT TRIM(S.RDB$FIELD_NAME) AS NOM FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON "
        "S.RDB$INDEX_NAME = C.RDB$INDEX_NAME WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "ORDER BY S.RDB$FIELD_POSITION"));
    q->Lier(0, relation);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        cle << q->Champ(0).Texte();
    FClesPrimaires.insert(relation, cle);
    return cle;
}

// Active indexes with their columns. The query returns one row per column, so an index without
// column rows does not appear.
QVector<TxIndexDecrit> TxSourceEditions::IndexReels(const QString& relation)
{
    auto it = FIndexMeta.constFind(relation);
    if (it != FIndexMeta.constEnd())
        return *it;
    QVector<TxIndexDecrit> index;
    auto q = NouvelleRequete(QStringLiteral(
        "SELECT TRIM(I.RDB$INDEX_NAME) AS NOM, TRIM(S.RDB$FIELD_NAME) AS CHAMP FROM RDB$INDICES I JOIN "
        "RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME = ? AND "
        "COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"));
    q->Lier(0, relation);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const QString nom = q->Champ(0).Texte();
        // A change of name starts a new index, which works only because the query sorts by index
        // name. Rows (IX1, A), (IX1, B), (IX2, C) give IX1 with A and B, then IX2 with C.
        if (index.isEmpty() || index.last().Nom.compare(nom, Qt::CaseInsensitive) != 0)
            index.push_back({nom, {}});
        index.last().Segments << q->Champ(1).Texte();
    }
    FIndexMeta.insert(relation, index);
    return index;
}

// Finds the sort columns for what a template wrote as index: nothing means the primary key, then
// come declared indexes, indexes of the database and finally a list of fields. A declared index
// therefore hides a database index of the same name.
QStringList TxSourceEditions::SegmentsIndex(const QString& relation, const QString& index)
{
    const QString nom = Rogner(index);
    if (nom.isEmpty())
        return ClePrimaire(relation);
    for (const auto& d : FIndexDeclares.value(SansAccents(relation)))
        if (MemeTexteSansAccents(d.Nom, nom))
            return d.Segments;
    for (const auto& d : IndexReels(relation))
        if (MemeTexteSansAccents(d.Nom, nom))
            return d.Segments;
    // The text is now taken as field names: "NOM;VILLE" gives NOM and VILLE. One unknown piece
    // refuses the whole text, and so does an empty piece such as the one after a trailing comma.
    static const QRegularExpression separateurs(QStringLiteral("[,;+]"));
    QStringList champs;
    for (const QString& morceau : index.split(separateurs)) {
        const QString c = ChampReel(relation, morceau);
        if (c.isEmpty())
            throw ExReport(Format(Traduire(QStringLiteral(
                                      "Index %s inconnu pour %s : ni un index de la base, ni un index déclaré, ni un "
                                      "champ de la table (classée par accepte aussi CHAMP1, CHAMP2)")),
                                  {index, relation}));
        champs << c;
    }
    return champs;
}

// ---------------------------------------------------------------------------
// Opening

void TxSourceEditions::VerifierVolume(const QString& sql)
{
    // Counts the rows before any are read, so an oversized list is refused early.
    qint64 n = 0;
    try {
        // The line break keeps a closing comment of the statement from
        // swallowing the parenthesis.
        auto q = NouvelleRequete(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral("\n) X"));
        if (q->OuvrirSansParametres())
            n = q->Champ(0).Entier64();
    } catch (const std::exception&) {
        // A statement that cannot be counted is let through; if it is faulty, opening it reports
        // the error on the statement itself and not on this wrapped form.
        return;
    }
    // Tested outside the try block, whose handler would swallow the refusal. 200000 rows pass,
    // 200001 are refused.
    if (n > LignesMax)
        throw ExReport(MessageVolume(FormaterDecimales(double(n), 0)));
}

PxListe TxSourceEditions::OuvrirTable(const QString& table, const QString& index)
{
    // A table of the declared document comes before a database table of the same name; it needs
    // neither index nor count.
    TxTableMemoire* document = nullptr;
    if (ChercherTableDocument(table, document))
        return OuvrirTableDocument(*document);
    const QString nom = ExigerNomReel(table, QStringLiteral("Liste ") + table);
    const QStringList segments = SegmentsIndex(nom, index);
    const QString base = QStringLiteral("SELECT * FROM ") + EntreGuillemets(nom);
    // Counted without the ORDER BY, which would not change the number of rows.
    VerifierVolume(base);
    return OuvrirListe(base + ClauseOrdre(segments), {}, false, nom, segments, LignesMax);
}

// The sort columns are read from the statement's own text, as there is no table or index to take
// them from.
PxListe TxSourceEditions::OuvrirRequete(const QString& sql)
{
    VerifierVolume(sql);
    return OuvrirListe(sql, {}, false, QString(), ColonnesDeTri(sql), LignesMax);
}

// Takes no count: VerifierVolume opens its statement without parameters, so the "?" would have no
// values.
PxListe TxSourceEditions::OuvrirRequeteParametree(const QString& sql, const TxValeurs& valeurs)
{
    return OuvrirListe(sql, valeurs, true, QString(), ColonnesDeTri(sql));
}

// The condition goes into the SQL as written, and its "?" receive valeurs. Only relations of the
// database are searched here, not the document's in-memory tables, and no count is taken.
PxListe TxSourceEditions::OuvrirTableFiltree(const QString& table, const QString& index, const QString& condition,
                                             const TxValeurs& valeurs)
{
    const QString nom = ExigerNomReel(table, Traduire(QStringLiteral("Filtre de")) + QLatin1Char(' ') + table);
    const QStringList segments = SegmentsIndex(nom, index);
    return OuvrirListe(QStringLiteral("SELECT * FROM ") + EntreGuillemets(nom) + QStringLiteral(" WHERE (") + condition +
                           QStringLiteral(")") + ClauseOrdre(segments),
                       valeurs, true, nom, segments);
}

// ---------------------------------------------------------------------------
// Names, indexes, roots, formats

void TxSourceEditions::DeclarerNomEnClair(const QString& table, const QString& champ, const QString& nom)
{
    // A blank label is ignored, so it cannot erase an existing one.
    const QString n = Rogner(nom);
    if (!n.isEmpty())
        FNomsEnClair.insert(CleNomEnClair(table, champ), n);
}

QString TxSourceEditions::NomEnClair(const QString& table, const QString& champ)
{
    // Loads the extra-field labels before the first lookup. With no label found, the answer is the
    // field name, or the table name when the field is blank.
    LireNomsZones();
    const auto it = FNomsEnClair.constFind(CleNomEnClair(table, champ));
    if (it != FNomsEnClair.constEnd())
        return *it;
    return Rogner(champ).isEmpty() ? table : champ;
}

void TxSourceEditions::LireNomsZones()
{
    if (FNomsZonesLus)
        return;
    // Set before the read, so there is a single attempt: labels are a convenience, and a failure
    // leaves the plain names in use.
    FNomsZonesLus = true;
    try {
        if (NomReel(QStringLiteral("ZONES_SUPPLEMENTAIRES")).isEmpty())
            return;
        auto q = NouvelleRequete(QStringLiteral("SELECT TABLE_CIBLE, COLONNE, LIBELLE FROM ZONES_SUPPLEMENTAIRES"));
        const QString suffixe = Traduire(QStringLiteral("(zone supplémentaire)"));
        // Goes through the common declaration, so a label read here replaces one already held for
        // the same table and column.
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            DeclarerNomEnClair(Rogner(q->Champ(0).Texte()), Rogner(q->Champ(1).Texte()),
                               Rogner(q->Champ(2).Texte()) + QLatin1Char(' ') + suffixe);
    } catch (const std::exception&) {
    }
}

// Adds to the table's declared indexes without checking the columns. SegmentsIndex takes the first
// match, so a second declaration of the same name has no effect.
void TxSourceEditions::DeclarerIndex(const QString& table, const QString& nom, const QStringList& segments)
{
    FIndexDeclares[SansAccents(table)].push_back({nom, segments});
}

// The company root is built at the first request and then shared; any other name is looked up
// among the document's roots.
PxListe TxSourceEditions::Racine(const QString& nom)
{
    if (MemeTexteSansAccents(Rogner(nom), QStringLiteral("DefSte"))) {
        if (!FRacineSociete)
            FRacineSociete = ConstruireRacineSociete();
        return FRacineSociete;
    }
    return RacineDocument(nom);
}

QStringList TxSourceEditions::Racines() { return QStringList{QStringLiteral("DefSte")} + FNomsRacinesDocument; }

// Amounts show two fixed decimals, numbers and quantities up to two optional ones. An unknown kind
// gives an empty format.
QString TxSourceEditions::FormatParDefaut(const QString& sorte)
{
    if (MemeTexteSansAccents(sorte, QStringLiteral("date")))
        return QStringLiteral("dd/mm/yyyy");
    if (MemeTexteSansAccents(sorte, QStringLiteral("montant")))
        return QStringLiteral("#,##0.00");
    if (MemeTexteSansAccents(sorte, QStringLiteral("nombre")) || MemeTexteSansAccents(sorte, QStringLiteral("quantite")))
        return QStringLiteral("#,##0.##");
    return {};
}

// Also false while no transaction is active, so false does not by itself mean that writing is
// possible.
bool TxSourceEditions::EnLectureSeule() const
{
    return FTransaction && FTransaction->EstActive() && FTransaction->LectureSeule();
}

} // namespace zov::report
