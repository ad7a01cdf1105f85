/*
 * Opens the Firebird dossier that receives the migration, decides whether it may be used, and puts
 * it in order before and after the rows are copied. Ouvrir settles the server, path and client
 * library and opens the shared Connexion(), through which the later steps run their SQL. Controler
 * then refuses a dossier that is outdated or in use, and must come before PurgerDemonstration,
 * which empties whole tables. RecalerIdentites and RecalculerStatistiques work from the rows
 * present, so they belong after the copy. Refusals are thrown as EMigration, a failed purge as
 * EBloquant.
 */
#include "migration/Cible.h"

#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/ErreursBase.h"
#include "core/Journal.h"
#include "core/StatistiquesIndex.h"
#include "core/Types.h"
#include "platform/fb/Firebird.h"
#include "platform/fb/Partage.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

namespace zov {

int64_t xScalaireEntier(const QString& sql, const QVariantList& params) { return Connexion().ScalaireInt64(sql, params, 0); }

QString xScalaireTexte(const QString& sql, const QVariantList& params)
{
    return Rogner(Connexion().ScalaireChaine(sql, params, QString()));
}

// Makes a delimited identifier, doubling inner quotes: A"B becomes "A""B". Firebird compares such
// names case for case, so the name must be given exactly as the system tables store it.
QString xNomSql(const QString& nom)
{
    QString n = nom;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

namespace {

const QString Poste = QStringLiteral("REPRISE");
// Controler recognises an earlier migration by journal keys that start with 'REPRISE.', so this
// prefix and that query must change together.
const QString Fonction = QStringLiteral("REPRISE.VELCOR");

// A table name cannot be a bound parameter, so it is joined into the SQL; pass only names written
// in the code.
int64_t Compter(const char* table) { return xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)); }

// Firebird stores unquoted names in upper case, so the name must be passed in upper case to be
// found.
bool TableExiste(const char* table)
{
    return xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                           {QString::fromLatin1(table)}) > 0;
}

// The monitoring tables are read in a read-only transaction of their own:
// a fresh snapshot, and nothing that could write.
int64_t AutresAttachements()
{
    TxConnexion& c = Connexion();
    std::unique_ptr<fb::Transaction> t = c.TransactionLecture();
    int64_t n = 0;
    {
        // Leaves out this connection and the engine's own system attachments. The inner block
        // destroys the query before its transaction is committed.
        TxRequete q(c, *t,
                    QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                   "AND MON$SYSTEM_FLAG = 0"));
        if (q.Ouvrir())
            n = q.Champ(0).Entier64();
    }
    t->Valider();
    return n;
}

} // namespace

TxCible::TxCible(TxRapport& rapport) : FRapport(rapport) {}

TxCible::~TxCible() = default;

// Returns an empty string when no client is found. A named library must be an existing file: if it
// is not, there is no fall-back to the system's library, so a wrong setting shows up as an error
// in Ouvrir.
QString TxCible::TrouverClient(const QString& clientLib)
{
    const QString lib = Rogner(clientLib);
    if (!lib.isEmpty()) {
        const QFileInfo f(lib);
        return f.isFile() ? f.absoluteFilePath() : QString();
    }
    // The library the connection loads when none is named; it stays loaded,
    // as the connection keeps it.
    for (const char* nom : {"libfbclient.so.2", "libfbclient.so"}) {
        void* h = dlopen(nom, RTLD_NOW | RTLD_GLOBAL);
        if (!h)
            continue;
        // The link map tells which file the loader really picked, for instance a full path under
        // /usr/lib for libfbclient.so.2. When it gives no path, the bare name is returned, which
        // still counts as found.
        link_map* carte = nullptr;
        if (dlinfo(h, RTLD_DI_LINKMAP, &carte) == 0 && carte && carte->l_name && *carte->l_name)
            return QFileInfo(QFile::decodeName(carte->l_name)).absoluteFilePath();
        return QString::fromLatin1(nom);
    }
    return {};
}

// Works from cheap checks to costly ones: settings file, server, model name, client library, trial
// opening, then the real connection. Each failure throws, so the steps below it can rely on what
// was settled above.
void TxCible::Ouvrir(const QString& ini, const QString& base)
{
    const QString fichier = Rogner(ini);
    if (fichier.isEmpty() || !QFileInfo(fichier).isFile())
        throw EMigration(QStringLiteral("Le fichier de réglages de Zov Rorade est introuvable : ") + ini);
    TxParamsConnexion p = TxConnexion::LireParams(fichier);
    if (!p.EstRenseigne())
        throw EMigration(QStringLiteral("Le fichier de réglages de Zov Rorade ne dit pas où est le serveur (section [Base])."));

    // A dossier of the configuration brings its own server; paths are
    // matched exactly, as the file system tells them apart.
    const QString chemin = Rogner(base);
    QVector<TxDossier> dossiers;
    // The list of dossiers only refines the settings. If it cannot be read it stays empty, and the
    // server of the ini file is used.
    try {
        dossiers = TxConnexion::Dossiers();
    } catch (const Exception&) {
    }
    for (const TxDossier& d : dossiers) {
        if (d.Chemin != chemin)
            continue;
        // The server, port and path of the list entry replace those from ParamsDossier. The result
        // is taken only if it is complete; otherwise the ini parameters stand. The search stops at
        // the first matching path in both cases.
        TxParamsConnexion q = TxConnexion::ParamsDossier(d.Chemin);
        q.Serveur = d.Serveur;
        q.Port = d.Port;
        q.Chemin = d.Chemin;
        if (q.EstRenseigne())
            p = q;
        break;
    }

    // Only the file name counts, in any folder and any case, so modele.fdb is refused too. The
    // test comes before anything opens the database.
    if (QFileInfo(chemin).fileName().compare(QStringLiteral("MODELE.FDB"), Qt::CaseInsensitive) == 0)
        throw EMigration(QStringLiteral("La base modèle ne reçoit jamais de reprise : créez un dossier."));

    const QString client = TrouverClient(p.ClientLib);
    if (client.isEmpty()) {
        if (!Rogner(p.ClientLib).isEmpty())
            throw EMigration(QStringLiteral("Le client Firebird est introuvable : ") + Rogner(p.ClientLib) +
                             QStringLiteral(" n'existe pas (ClientLib de la section [Base])."));
        throw EMigration(QStringLiteral("Le client Firebird est introuvable : réinstallez Zov Rorade (composant client de Firebird)."));
    }
    // A named library is loaded by the path that was checked, never looked
    // up again along the system's search path.
    if (!Rogner(p.ClientLib).isEmpty())
        p.ClientLib = client;
    // The dossier asked for replaces whatever path the ini file named.
    p.Chemin = chemin;
    FChemin = chemin;
    FClient = client;
    // The dossier may have been copied in: this machine's engine opens it
    // first in zov-moteur-isole, so that a damaged file takes down that
    // child, never the migration.
    if (Rogner(p.Utilisateur).isEmpty()) {
        // The trial takes place only when no user name is set. An fb::EBase is let through on two
        // conditions together: EstBaseOuverteAilleurs recognises it and VerrousEnService() is
        // empty. Any other error leaves Ouvrir before the real connection is tried.
        try {
            TxDossierAbime::EprouverDansMoteurIsole(chemin);
        } catch (const fb::EBase& e) {
            // Held by this process's own engine, which could not join the
            // workstation's: that engine has it open already.
            if (!EstBaseOuverteAilleurs(e) || !fb::VerrousEnService().isEmpty())
                throw;
        }
    }
    Connexion().Ouvrir(p);
    FOuverte = true;
}

// Closes only a connection that this object opened: FOuverte is set after Connexion().Ouvrir has
// succeeded, so a call after a failed opening, or a second call, closes nothing.
void TxCible::Fermer()
{
    if (FOuverte && Connexion().EstOuverte())
        Connexion().Fermer();
    FOuverte = false;
}

// Only reads, and throws at the first condition that fails. The structure is checked first,
// because the later counts name tables that an outdated dossier might lack.
void TxCible::Controler()
{
    FRapport.Etape(QStringLiteral("Contrôle du dossier Zov Rorade"));

    // One table and column per line, each of which the dossier must have. A missing table also
    // gives a count of 0, so it is reported the same way as a missing column.
    static const char* const Colonnes[][2] = {
        {"PIECES_VENTE", "REPRISE"},
        {"ARTICLES_RIVURA", "ID_ATELIER"},
        {"ATELIERS", "CODE"},
        {"VEHICULES_GARANTIES", "NATURE"},
        {"PIECES_VENTE_VEHICULES", "KILOMETRAGE"},
        {"PIECES_VENTE_LIGNES_VEHICULES", "ID_PIECE_VEHICULE"},
        {"PIECES_VENTE_LIGNES_RIVURA", "INGREDIENT"},
    };
    for (const auto& c : Colonnes) {
        const QString table = QString::fromLatin1(c[0]), colonne = QString::fromLatin1(c[1]);
        if (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                            {table, colonne}) == 0)
            throw EMigration(xFormat(QStringLiteral("Ce dossier n'est pas à jour (%s.%s manque) : ouvrez-le une fois dans Zov Rorade, "
                                                    "qui le met à niveau, puis relancez la reprise."),
                                     {table, colonne}));
    }

    // Up to 2 third parties and 5 articles are the model's sample records.
    if (Compter("TIERS") > 2 || Compter("ARTICLES") > 5)
        throw EMigration(QStringLiteral("Ce dossier porte déjà des clients, des fournisseurs ou des articles : la reprise ne se fait "
                                        "que dans un dossier neuf, jamais dans un dossier en service. Créez un dossier neuf."));

    // These tables must be wholly empty: unlike TIERS and ARTICLES, they have no allowance for
    // sample records. The second text completes the French message, so it carries its own article.
    static const char* const Vides[][2] = {
        {"VEHICULES", "des véhicules"},
        {"PIECES_VENTE", "des documents de vente"},
        {"PIECES_ACHAT", "des documents d'achat"},
        {"REGLEMENTS_CLIENTS", "des règlements"},
        {"STOCK", "du stock"},
        {"MOUVEMENTS_STOCK", "des mouvements de stock"},
        {"INVENTAIRES", "des inventaires"},
    };
    for (const auto& v : Vides)
        if (Compter(v[0]) > 0)
            throw EMigration(QStringLiteral("Ce dossier porte déjà ") + QString::fromUtf8(v[1]) +
                             QStringLiteral(" : la reprise ne se fait que dans un dossier vide, jamais dans un dossier en service. "
                                            "Créez un dossier neuf."));

    if (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE EXEMPLE")) > 0)
        throw EMigration(QStringLiteral("Ce dossier est un dossier d'exemple : la reprise se fait dans un dossier neuf."));
    // Looks at the audit journal rather than the data, so a dossier whose migrated rows were
    // deleted is still refused while its journal entries remain.
    if (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT' AND CLE_FONCTION STARTING WITH "
                                       "'REPRISE.'")) > 0)
        throw EMigration(QStringLiteral("Une reprise a déjà été appliquée à ce dossier."));
    if (AutresAttachements() > 0)
        throw EMigration(QStringLiteral("Quelqu'un est connecté à ce dossier (Zov Rorade ouvert sur un poste ?) : fermez-le partout, "
                                        "puis relancez la reprise."));
    FRapport.Noter(QStringLiteral("  dossier vide, à jour, personne d'autre connecté"));
}

// Names the session for what is written next, so it must follow Ouvrir and precede the writes.
// Firebird's USER_SESSION variables last as long as the connection, and a new connection would
// need the call again.
void TxCible::DeclarerSession()
{
    // Takes the lowest user id. Without a user of id 1 or more, only the workstation name is set,
    // through a SELECT, since RDB$SET_CONTEXT is a function; its result is of no use.
    const int64_t id = xScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_UTILISATEUR FROM UTILISATEURS ORDER BY ID_UTILISATEUR"));
    if (id >= 1)
        PoserContexteSession(int32_t(id), Poste);
    else
        xScalaireTexte(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZOV_POSTE', 'REPRISE') FROM RDB$DATABASE"));
    PoserFonctionJournal(Fonction);
}

// Deletes without any WHERE, so everything in the listed tables goes, sample or not. Controler
// must have accepted the dossier first.
void TxCible::PurgerDemonstration()
{
    FRapport.Etape(QStringLiteral("Purge de la démonstration du modèle"));
    const auto noter = [&](int64_t n, const QString& table) {
        if (n > 0)
            FRapport.Noter(xAccorder(n, QStringLiteral("  démonstration du modèle : %d ligne de %s supprimée"),
                                     QStringLiteral("  démonstration du modèle : %d lignes de %s supprimées"), {QString::number(n), table}));
    };
    // Empties the tables in the order given and passes over those the dossier does not have. A
    // list must name dependent tables before the one they refer to.
    const auto vider = [&](std::initializer_list<const char*> tables) {
        for (const char* t : tables)
            if (TableExiste(t))
                noter(Connexion().Executer(QStringLiteral("DELETE FROM ") + QLatin1String(t)), QString::fromLatin1(t));
    };
    // ARTICLES comes last, once the rows that hang on it are gone; TIERS closes its own list below
    // for the same reason.
    vider({"ARTICLES_COMPOSANTES", "ARTICLES_COMPTA", "ARTICLES_FOURNISSEURS", "ARTICLES_CONDITIONNEMENTS", "ARTICLES_EMPLACEMENTS",
           "ARTICLES_TARIFS", "TARIFS_EXCEPTIONS", "ARTICLES_RIVURA", "ARTICLES"});
    // The families from the leaves up, one level a pass.
    int64_t familles = 0;
    // A tree of three levels takes three deleting passes and a fourth that deletes nothing and
    // ends the loop. Families that named each other as parents would never be leaves, and the loop
    // would end with them still there.
    for (int passe = 0; passe < 30; ++passe) {
        const int n = Connexion().Executer(QStringLiteral(
            "DELETE FROM FAMILLES_ARTICLE F WHERE NOT EXISTS (SELECT 1 FROM FAMILLES_ARTICLE E WHERE E.CODE_PARENT = F.CODE)"));
        if (n == 0)
            break;
        familles += n;
    }
    noter(familles, QStringLiteral("FAMILLES_ARTICLE"));
    vider({"CONDITIONNEMENTS", "TIERS_BANQUE", "TIERS_CLIENT", "TIERS_FOURNISSEUR", "TIERS_TRANSPORTEUR", "TIERS_ADRESSES", "TIERS_CONTACTS",
           "TIERS"});
    if (Compter("TIERS") + Compter("ARTICLES") > 0)
        throw EBloquant(QStringLiteral("la démonstration du modèle ne s'est pas purgée"));
}

// Rows inserted with their own ids do not move the identity generators, so the next automatic id
// could repeat one already taken. This lifts each generator that lags behind its column's highest
// id and leaves the others alone.
void TxCible::RecalerIdentites()
{
    FRapport.Etape(QStringLiteral("Recalage des identifiants"));
    struct TxIdentite {
        QString Table, Colonne, Generateur;
    };
    QVector<TxIdentite> identites;
    {
        // RDB$GENERATOR_NAME is filled for identity columns only. TRIM removes the padding of the
        // system names, which would otherwise end up inside the quotes.
        TxRequete q(Connexion(), QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), TRIM(RF.RDB$GENERATOR_NAME) "
                                                "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                                "WHERE RF.RDB$GENERATOR_NAME IS NOT NULL AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
        for (bool ok = q.Ouvrir(); ok; ok = q.Suivant())
            identites.push_back({q.Champ(0).Texte(), q.Champ(1).Texte(), q.Champ(2).Texte()});
    }
    // Names come from the system tables: quoted, so that any name a table
    // was given reads as itself.
    QStringList instructions;
    for (const TxIdentite& i : identites) {
        const int64_t plusHaut = xScalaireEntier(QStringLiteral("SELECT MAX(%1) FROM %2").arg(xNomSql(i.Colonne), xNomSql(i.Table)));
        // A step of 0 reads the generator without moving it.
        const int64_t generateur = xScalaireEntier(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(xNomSql(i.Generateur)));
        // With a highest id of 120 and a generator at 5, the column restarts with 121. A generator
        // already at 120 needs nothing, as its next value is 121.
        if (generateur < plusHaut)
            instructions << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 RESTART WITH %3")
                                .arg(xNomSql(i.Table), xNomSql(i.Colonne), QString::number(plusHaut + 1));
    }
    // The statements were gathered beforehand, so the reads are over when the tables are altered,
    // and the changes share one transaction.
    Connexion().DansTransaction([&] {
        for (const QString& i : instructions)
            Connexion().Executer(i);
    });
    FRapport.Noter(xAccorder(instructions.size(), QStringLiteral("  %d colonne d'identité recalée"),
                             QStringLiteral("  %d colonnes d'identité recalées"), {QString::number(instructions.size())}));
}

// Firebird does not refresh index selectivity as rows are inserted, so after a bulk copy the
// optimizer would still plan with the figures of the nearly empty dossier. Call it once the rows
// are in.
void TxCible::RecalculerStatistiques()
{
    FRapport.Etape(QStringLiteral("Statistiques des index"));
    RecalculerStatistiquesIndex(Connexion());
}

} // namespace zov
